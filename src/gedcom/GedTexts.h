#pragma once

// The texts the GEDCOM import writes into its error log. The log is a technical record and is
// written in English whatever the program's language; the texts the user sees in windows come
// from the message catalogue.

#include <QString>

namespace sylvoran {

enum class GedMsg {
  NoTag,             // "Line has level number but no tag - ignoring sub tags"
  BadReference,      // "Couldn't parse reference"
  TagInvalid,        // " tag invalid" (after the tag)
  LevelJump,         // "Level %1 does not follow the line before it - ignoring sub tags"
  LevelOutOfRange,   // "Level %1 out of range"
  TagIgnored,        // "Tag ignored"
  InvalidCharset,    // "Invalid character set"
  InvalidHBCode,     // "Invalid H&B %1 code: %2"
  InvalidWinFamily,  // "Invalid WinFamily %1 code: %2"
  DuplicateRef,      // "Duplicate %1 reference: %2"
  CouldntProcess,    // "Couldn't process %1 tag"
  DuplicateNote,     // "Duplicate NOTE reference"
  YInvalid,          // "Y assertion invalid for this tag"
  DateFieldError,    // "Date field error: %1"
  InvalidQuay,       // "Invalid QUAY value"
  InvalidFamRect,    // "Invalid family rect position"
  FieldNotSpecified, // "Field not specified for data: %1"
  RecordNotFound,    // "%1 record reference %2 not found"
  ChildRemoved,      // "Child [P%1] removed from [F%2]"
  PersonNotFound,    // "Record for person [P%1] not found"
  ParentRemoved,     // "Parent [P%1] removed from [F%2]"
  AbortedByUser,     // "*** Aborted by user"
  ErrorsFound,       // " errors found"
  ErrorFound,        // " error found" (a count of 1)
  CrossRefsTitle,    // "Processing cross references..."
  IntegrityTitle,    // "Checking integrity..."
  NotANumber,        // "'%1' is not a valid integer value"
  NoHeader,          // "This is not a GEDCOM file: it does not begin with a header record ..."
  PartMissing,       // "*** The next part of the file, %1, was not found: ..."
  ExtensionNamed,    // "Extension tag %1 (named in the header's schema) passed over"
  ExtensionTag,      // "Extension tag %1 passed over"
  PictureNotTaken,   // "*** Picture %1 not taken from the archive: %2"
};

// The text with its "%1" and "%2" already in place: put in once, never scanned again.
QString GedText(GedMsg msg, const QString& a1 = {}, const QString& a2 = {});

} // namespace sylvoran
