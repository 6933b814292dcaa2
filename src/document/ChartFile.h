#pragma once

#include "chart/ChartStream.h"
#include "document/ChartState.h"
#include "settings/FileSettings.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace sylvoran {

class MessageService;
class ProgressService;

// The chart file (".syd"): signature, version, link table, the writing machine's resolution,
// the chart's file settings and the element records. The clipboard carries the same layout.
namespace ChartFile {

inline const char* const Signature = "##Sylvoran2_Data##";
// The first version of the program began its files (after two bytes) with this text.
inline const char* const FirstVersionSignature = "##Sylvoran_Data##";

// The version written when every text of the chart fits the single-byte code page, and the one
// written (with UTF-8 strings) when some text does not.
constexpr int32_t SingleByteVersion = 450;
constexpr int32_t Utf8Version = 460;

// Limits on counts read from a file, beyond what the remaining bytes allow anyway.
constexpr int32_t MaxLinks = 1 << 20;
constexpr int32_t MaxElements = 1 << 26;
// The largest file read as a chart: strings and pictures carry 32-bit lengths, and a chart
// anywhere near this size is no chart the program wrote.
constexpr qint64 MaxFileBytes = qint64{1} << 31;

} // namespace ChartFile

// Result codes of ReadChart.
enum ReadChartCode : int {
  rcSuccess = 0,      // read
  rcReadError = 1,    // damaged, refused newer version, or aborted
  rcNotChartFile = 2, // no chart signature
  rcFirstVersion = 3, // a file of the program's first version
};

// Everything a chart file holds, read here first and applied to the open chart only when the
// whole file has been read.
struct ChartFileData {
  int32_t Version = 0;
  std::vector<TDBLink> Links;
  int32_t ResolutionX = kScreenDpiX;
  int32_t ResolutionY = kScreenDpiY;
  FileSettings Settings;
  ElementList Elements;
  // Ids drawn for records without ids (files below version 400); after a paste the next free
  // id of the chart.
  int32_t NextElementId = 1;
};

struct ChartReadOptions {
  bool Paste = false; // clipboard data: no settings, no rescaling, no questions, ids shifted
  int32_t PasteNextElementId = 1; // the chart's NextElementId, for shifting pasted ids
  int32_t ScreenDpiX = kScreenDpiX;
  int32_t ScreenDpiY = kScreenDpiY;
  // When false, a file of a newer version is read after a warning with only an OK button
  // (jobs without a window, where nobody can answer).
  bool AskNewerVersion = true;
  MessageService* Messages = nullptr;  // the newer-version question and resolution notice
  ProgressService* Progress = nullptr; // a step per element record; may abort
};

struct ChartReadResult {
  int Code = rcSuccess;
  bool Aborted = false;      // the user aborted (Code is rcReadError)
  QString ErrorText;         // the reason of a read error, when there is one to tell
  bool IdsExhausted = false; // a paste whose shifted ids would pass the largest id
  bool Damaged = false;      // the data ends early or its records do not read (rcReadError)
};

// Reads a whole chart file or clipboard image into `out`. Joins are resolved: a join survives
// only when both sides name each other and its line is a straight line; any other is dropped.
// Text links past the link table are unlinked. On failure `out` holds whatever was read and
// is to be thrown away.
ChartReadResult ReadChart(const QByteArray& data, ChartFileData& out,
                          const ChartReadOptions& options);

struct ChartWriteOptions {
  int32_t Version = ChartFile::SingleByteVersion;
  // The clipboard form: only these top-level elements (each with its members) and the link
  // table with use counts 0. None for a whole chart.
  const std::vector<const TChartElement*>* Selection = nullptr;
  bool SelectedJoinsOnly = false;
  ProgressService* Progress = nullptr; // a step per top-level element
};

// Writes a chart (or the clipboard form) from the start of `out`. False when an element could
// not be written ("Stream write error" in `errorText`).
bool WriteChart(ChartWriter& out, const ElementList& elements, const std::vector<TDBLink>& links,
                const FileSettings& settings, const ChartWriteOptions& options,
                QString* errorText = nullptr);

// 450 when every text of the elements, the links and the settings has a single-byte character,
// else 460 (strings then written as UTF-8), so that nothing typed is lost on saving.
int32_t ChooseFileVersion(const ElementList& elements, const std::vector<TDBLink>& links,
                          const FileSettings& settings);

// Gives every element a new id from `first` upwards in list order (a group before its members)
// and brings the join ids up to date. Returns the next free id.
int32_t RenumberElements(ElementList& elements, int32_t first = 1);

// The version text shown to users: the digits of the number joined by points (460: "4.6.0").
QString VersionText(int32_t version);

} // namespace sylvoran
