#pragma once

// The file formats a chart can be written in, one row each: the name, the extensions (the
// first is the one added to a bare name), the file-dialog filter and whether the format holds
// pages of the page grid. Plain data, so that the small command-line program can list them in
// --help; the exporter registry gives each row its writer.

#include <cstddef>

namespace sylvoran {

struct ExportFormat {
  const char* Key; // the registry's name of the format
  const char* Name;
  const char* Extensions[3]; // lower case, without the dot; unused entries null
  const char* Filter;        // file-dialog filter, Qt style
  bool Paged;
};

inline constexpr ExportFormat kExportFormats[] = {
    {"chart", "Sylvoran chart", {"syd", nullptr, nullptr}, "Sylvoran chart (*.syd)", false},
    {"pdf", "PDF file", {"pdf", nullptr, nullptr}, "Adobe PDF files (*.pdf)", true},
    {"png", "PNG picture", {"png", nullptr, nullptr}, "PNG files (*.png)", false},
    {"bmp", "Bitmap", {"bmp", nullptr, nullptr}, "Bitmap files (*.bmp)", false},
    {"emf", "Metafile", {"emf", nullptr, nullptr}, "Windows metafiles (*.emf)", false},
    {"svg", "SVG file", {"svg", nullptr, nullptr}, "SVG files (*.svg)", false},
};

} // namespace sylvoran
