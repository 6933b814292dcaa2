#pragma once

// The character sets of GEDCOM files and their translation to Unicode. Tags, levels and
// identifiers are plain ASCII; only values go through the character set named by the header's
// CHAR line (or the IBM code page the user picks for "IBMPC" and "ASCII" files).

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace sylvoran {

enum class GedCharSet {
  Ansi,      // Windows-1252; also used before the header names a character set
  Ansel,     // ANSI Z39.47 with its combining marks written before the letter
  Macintosh, // Macintosh Roman
  Ibm437,
  Ibm850,
  Ibm860,
  Ibm863,
  Ibm865,
  Utf8, // UTF-8 (also the form UTF-16 lines take once they have been read)
};

// The IBM (DOS) code pages in the order of the import options' list.
inline constexpr int kIbmCodePageCount = 5;
// "437 - English", "850 - Latin I", "860 - Portuguese", "863 - Canadian-French", "865 - Nordic".
QStringList IbmCodePageCaptions();
// The code page at a list position; positions outside the list give code page 437.
GedCharSet IbmCodePageAt(int index);

// What a header's CHAR line names, ignoring case. "IBMPC" and "ASCII" leave the choice to the
// user's code page (`codePage` is set); a name that is none of the sets gives nothing.
std::optional<GedCharSet> GedCharSetFromName(const QString& name, bool* codePage = nullptr);

// Translates the bytes of a value to Unicode. Bytes below 0x80 stay as they are. ANSEL
// combining marks are moved behind the letter they mark and the result is composed (NFC), so
// that 0xE2 'e' gives U+00E9; a mark with no letter after it is dropped. UTF-8 sequences that
// are not well formed (also when cut off at the end) give each of their bytes as Windows-1252.
QString DecodeGedBytes(QByteArrayView bytes, GedCharSet charset);

// The character a single byte stands for in a one-byte character set (not ANSEL marks, not
// UTF-8): U+FFFD for codes the set leaves undefined.
char16_t GedCharFor(unsigned char byte, GedCharSet charset);

} // namespace sylvoran
