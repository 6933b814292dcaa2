/*
 * GedText picks one literal pattern per GedMsg in a switch and passes it, with both arguments, to
 * FillPlaceholders from the message catalogue. The switch has no default branch, so a value
 * outside the enumeration leaves the pattern empty. Messages without any marker are handed their
 * arguments all the same, which are empty unless the caller gives them.
 */
#include "gedcom/GedTexts.h"

#include "messages/Catalogue.h"

namespace sylvoran {

QString GedText(GedMsg msg, const QString& a1, const QString& a2) {
  QString f;
  switch (msg) {
  case GedMsg::NoTag:
    f = QStringLiteral("Line has level number but no tag - ignoring sub tags");
    break;
  case GedMsg::BadReference:
    f = QStringLiteral("Couldn't parse reference");
    break;
  case GedMsg::TagInvalid:
    // The leading blank separates this text from the tag written before it.
    f = QStringLiteral(" tag invalid");
    break;
  case GedMsg::LevelJump:
    f = QStringLiteral("Level %s does not follow the line before it - ignoring sub tags");
    break;
  case GedMsg::LevelOutOfRange:
    f = QStringLiteral("Level %s out of range");
    break;
  case GedMsg::TagIgnored:
    f = QStringLiteral("Tag ignored");
    break;
  case GedMsg::InvalidCharset:
    f = QStringLiteral("Invalid character set");
    break;
  case GedMsg::InvalidHBCode:
    f = QStringLiteral("Invalid H&B %s code: %s");
    break;
  case GedMsg::InvalidWinFamily:
    f = QStringLiteral("Invalid WinFamily %s code: %s");
    break;
  case GedMsg::DuplicateRef:
    f = QStringLiteral("Duplicate %s reference: %s");
    break;
  case GedMsg::CouldntProcess:
    f = QStringLiteral("Couldn't process %s tag");
    break;
  case GedMsg::DuplicateNote:
    f = QStringLiteral("Duplicate NOTE reference");
    break;
  case GedMsg::YInvalid:
    f = QStringLiteral("Y assertion invalid for this tag");
    break;
  case GedMsg::DateFieldError:
    f = QStringLiteral("Date field error: %s");
    break;
  case GedMsg::InvalidQuay:
    f = QStringLiteral("Invalid QUAY value");
    break;
  case GedMsg::InvalidFamRect:
    f = QStringLiteral("Invalid family rect position");
    break;
  case GedMsg::FieldNotSpecified:
    f = QStringLiteral("Field not specified for data: %s");
    break;
  case GedMsg::RecordNotFound:
    f = QStringLiteral("%s record reference %s not found");
    break;
  case GedMsg::ChildRemoved:
    f = QStringLiteral("Child [P%s] removed from [F%s]");
    break;
  case GedMsg::PersonNotFound:
    f = QStringLiteral("Record for person [P%s] not found");
    break;
  case GedMsg::ParentRemoved:
    f = QStringLiteral("Parent [P%s] removed from [F%s]");
    break;
  case GedMsg::AbortedByUser:
    // The asterisks set this line apart in the log, as they do for the other lines that report an
    // import cut short.
    f = QStringLiteral("*** Aborted by user");
    break;
  case GedMsg::ErrorsFound:
    // The leading blank joins this text to the count written before it; ErrorFound is the singular
    // form.
    f = QStringLiteral(" errors found");
    break;
  case GedMsg::ErrorFound:
    f = QStringLiteral(" error found");
    break;
  case GedMsg::CrossRefsTitle:
    f = QStringLiteral("Processing cross references...");
    break;
  case GedMsg::IntegrityTitle:
    f = QStringLiteral("Checking integrity...");
    break;
  case GedMsg::NotANumber:
    f = QStringLiteral("'%s' is not a valid integer value");
    break;
  case GedMsg::NoHeader:
    f = QStringLiteral("This is not a GEDCOM file: it does not begin with a header record "
                       "(\"0 HEAD\").");
    break;
  case GedMsg::PartMissing:
    f = QStringLiteral("*** The next part of the file, %s, was not found: only what was read "
                       "before it was imported");
    break;
  case GedMsg::ExtensionNamed:
    f = QStringLiteral("Extension tag %s (named in the header's schema) passed over");
    break;
  case GedMsg::ExtensionTag:
    f = QStringLiteral("Extension tag %s passed over");
    break;
  case GedMsg::PictureNotTaken:
    f = QStringLiteral("*** Picture %s not taken from the archive: %s");
    break;
  }
  // Both arguments are always passed, defaulting to empty strings.
  return FillPlaceholders(f, {a1, a2});
}

} // namespace sylvoran
