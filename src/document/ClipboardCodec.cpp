/*
 * Turns a chart selection into the clipboard byte form and back through the chart file writer and
 * reader. It then fits pasted text links into the receiving chart's link table and normalizes
 * pasted plain text. Encoding picks the single-byte or UTF-8 version from the links, the settings
 * and every selected text. Decoding reads with paste options and sorts failures into paste
 * results.
 */
#include "document/ClipboardCodec.h"

#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartStream.h"
#include "chart/ChartText.h"
#include "chart/Cp1252.h"
#include "document/ChartFile.h"

namespace sylvoran {

namespace {

// Kinds other than text, image and group count as fitting. A group fits only when every member
// does, checked recursively.
bool SelectionFitsSingleByte(const TChartElement& e) {
  if (e.Kind == ekText) {
    const auto& text = static_cast<const TChartText&>(e);
    bool fits = FitsCp1252(text.Text) && FitsCp1252(text.Font.Name) &&
                FitsCp1252(text.Link.TableName) && FitsCp1252(text.Link.ImportFormat);
    for (const QString& line : text.Lines) {
      fits = fits && FitsCp1252(line);
    }
    return fits;
  }
  if (e.Kind == ekImage) {
    return FitsCp1252(static_cast<const TChartImage&>(e).SourceFile);
  }
  if (e.Kind == ekGroup) {
    for (const auto& member : static_cast<const TChartGroup&>(e).Children) {
      if (!SelectionFitsSingleByte(*member)) {
        return false;
      }
    }
  }
  return true;
}

} // namespace

bool EncodeChartSelection(const std::vector<const TChartElement*>& selection,
                          const std::vector<TDBLink>& links, const FileSettings& settings,
                          QByteArray& out, QString* errorText) {
  // Single-byte strings when every text fits them, UTF-8 otherwise, as for files.
  ElementList none;
  // The empty element list leaves only links and settings to decide the version. The loop below
  // raises it for any selected element whose texts do not fit, and skips null entries.
  int32_t version = ChooseFileVersion(none, links, settings);
  for (const TChartElement* e : selection) {
    if (e && !SelectionFitsSingleByte(*e)) {
      version = ChartFile::Utf8Version;
    }
  }
  ChartWriteOptions options;
  options.Version = version;
  options.Selection = &selection;
  options.SelectedJoinsOnly = true;
  ChartWriter writer;
  ElementList unused;
  // The element list stays empty because Selection supplies what is written. On failure out is
  // left as it was.
  if (!WriteChart(writer, unused, links, settings, options, errorText)) {
    return false;
  }
  out = writer.Data();
  return true;
}

PasteDecodeResult DecodeChartBlock(const QByteArray& data, int32_t nextElementId,
                                   PastedChart& out) {
  // Cleared first, so every result but Ok leaves out empty.
  out = {};
  ChartFileData file;
  ChartReadOptions options;
  options.Paste = true;
  options.PasteNextElementId = nextElementId;
  options.AskNewerVersion = false;
  const ChartReadResult read = ReadChart(data, file, options);
  // Messages and Progress stay null. Any failure other than exhausted ids is reported as Damaged,
  // including a missing signature or a first-version block.
  if (read.Code != rcSuccess) {
    return read.IdsExhausted ? PasteDecodeResult::IdsExhausted : PasteDecodeResult::Damaged;
  }
  if (file.Elements.empty()) {
    return PasteDecodeResult::Empty;
  }
  out.Elements = std::move(file.Elements);
  out.Links = std::move(file.Links);
  out.NextElementId = file.NextElementId;
  return PasteDecodeResult::Ok;
}

namespace {

void ForEachText(TChartElement& e, const std::function<void(TChartText&)>& fn) {
  if (e.Kind == ekText) {
    fn(static_cast<TChartText&>(e));
  } else if (e.Kind == ekGroup) {
    for (auto& member : static_cast<TChartGroup&>(e).Children) {
      ForEachText(*member, fn);
    }
  }
}

} // namespace

void MergePastedLinks(std::vector<TDBLink>& chartLinks, const std::vector<TDBLink>& pastedLinks,
                      const std::vector<TChartElement*>& pasted) {
  // chartIndex caches, for each pasted link, its entry in chartLinks, with -1 until resolved. A
  // pasted link that no text uses is never added.
  std::vector<int> chartIndex(pastedLinks.size(), -1);
  auto indexOf = [&](size_t p) {
    if (chartIndex[p] < 0) {
      const QString& name = pastedLinks[p].FileName;
      for (size_t i = 0; i < chartLinks.size(); ++i) {
        // The search also covers entries appended earlier in this call, so two pasted names that
        // differ only in case share one entry.
        if (chartLinks[i].FileName.compare(name, Qt::CaseInsensitive) == 0) {
          chartIndex[p] = static_cast<int>(i);
          break;
        }
      }
      if (chartIndex[p] < 0) {
        TDBLink link;
        link.FileName = name;
        link.UseCount = 0;
        chartLinks.push_back(link);
        chartIndex[p] = static_cast<int>(chartLinks.size() - 1);
      }
    }
    return chartIndex[p];
  };
  for (TChartElement* e : pasted) {
    ForEachText(*e, [&](TChartText& text) {
      const int32_t index = text.Link.DatabaseIndex;
      if (index < 0) {
        return;
      }
      if (static_cast<size_t>(index) >= pastedLinks.size()) {
        text.Link.DatabaseIndex = -1;
        return;
      }
      const int target = indexOf(static_cast<size_t>(index));
      text.Link.DatabaseIndex = target;
      // Example: pasted ["a.db","b.db"] and chart ["B.DB"]. A text with index 1 gets 0 and raises
      // B.DB's count by one. A text with index 0 appends a.db at 1 and its count becomes 1.
      ++chartLinks[static_cast<size_t>(target)].UseCount;
    });
  }
}

QString TextFromClipboard(const QString& text) {
  QString t = text;
  // CRLF must be turned into LF before any lone CR is, or each CRLF would become two line ends.
  // Example: "a\r\nb\r\r\n" becomes "a\nb\n\n", then "a\nb", then "a\r\nb".
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  while (t.endsWith(QLatin1Char('\n'))) {
    t.chop(1);
  }
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return t;
}

} // namespace sylvoran
