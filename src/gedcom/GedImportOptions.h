#pragma once

// The choices of the GEDCOM import options window. The settings file keeps them in its
// section "Prefs" under the keys named below.

namespace sylvoran {

struct GedImportOptions {
  bool DisplayStats = true; // DisplayStatsCB "GEDIStats": show submitter/statistics when finished
  bool AddNotes = true;     // AddNotesCB "GEDINotes": put additional data in notes
  bool AddErrFile = true;   // AddErrFileCB "GEDIErrFile": list additional data in GEDERR.TXT
  bool InvalidDates = true; // InvalidDatesCB "GEDIDates": convert invalid dates to text
  bool SpaceCONCs = true;   // SpaceCONCsCB "GEDICONC": space out CONCed data for notes
  bool Caps = false;        // CapsCB "GEDICaps": capitalise surnames
  bool DupTagsFirst = true; // DupTagsFirstRB / DupTagsLastRB "GEDITags" (Y = first occurrence)
  int IBMCodePage = 0;      // IBMCodePage "GEDICodePage": position in the code page list

  bool operator==(const GedImportOptions&) const = default;
};

} // namespace sylvoran
