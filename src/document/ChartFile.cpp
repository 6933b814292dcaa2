#include "document/ChartFile.h"

#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "chart/Cp1252.h"
#include "chart/ElementFactory.h"
#include "document/PaperTable.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <limits>
#include <unordered_set>

namespace sylvoran {

namespace {

const QString kStreamReadError = QStringLiteral("Stream read error");
const QString kStreamWriteError = QStringLiteral("Stream write error");

// Bytes that every element record takes at least (kind, brush, fill colour, pen, rectangle
// and one byte of its own part), whatever the version.
constexpr int kMinRecordBytes = 37;

// The first step of reading: is this a chart file at all? rcSuccess when the signature is
// there (the reader then stands after it).
int CheckSignature(const QByteArray& data, ChartReader& in) {
  const QString signature = in.ReadString();
  if (in.Ok() && signature == QLatin1String(ChartFile::Signature)) {
    return rcSuccess;
  }
  if (!in.Ok() && data.size() < 6) {
    return rcNotChartFile;
  }
  // Files of the first version kept their own signature after two bytes.
  const char* old = ChartFile::FirstVersionSignature;
  for (int i = 0; old[i] != '\0'; ++i) {
    const qsizetype at = 2 + i;
    if (at >= data.size()) {
      return rcReadError;
    }
    if (data.at(at) != old[i]) {
      return rcNotChartFile;
    }
  }
  return rcFirstVersion;
}

int32_t AlignmentOr(int32_t value, int32_t fallback) {
  return value >= 0 && value <= 2 ? value : fallback;
}

// Fields 6 to 22: the resolution (from version 300) and the file settings.
void ReadSettingsFields(ChartReader& in, int32_t version, int32_t screenDpiX, int32_t screenDpiY,
                        ChartFileData& out) {
  if (version >= 300) {
    out.ResolutionX = in.ReadInt32();
    out.ResolutionY = in.ReadInt32();
  } else {
    out.ResolutionX = screenDpiX;
    out.ResolutionY = screenDpiY;
  }
  FileSettings& s = out.Settings;
  s.LeftMargin = in.ReadInt32();
  s.TopMargin = in.ReadInt32();
  s.RightMargin = in.ReadInt32();
  s.BottomMargin = in.ReadInt32();
  s.FooterDistance = in.ReadInt32();
  s.FooterText = in.ReadString();
  s.IncludeRevision = in.ReadBool();
  s.WithDate = in.ReadBool();
  s.FooterAlign = AlignmentOr(in.ReadInt32(), 2);
  s.PageNumbers = in.ReadBool();
  s.NumberText = in.ReadString();
  s.NumberAlign = AlignmentOr(in.ReadInt32(), 0);
  if (version >= 300) {
    s.PaperName = in.ReadString();
    s.PaperWidth = in.ReadInt32();
    s.PaperHeight = in.ReadInt32();
  } else {
    // The platform's paper number and the size: a paper of the list within half a
    // millimetre of that paper, else the custom size with the stored size.
    const int32_t number = in.ReadInt32();
    s.PaperWidth = in.ReadInt32();
    s.PaperHeight = in.ReadInt32();
    const auto papers = FixedPaperSizes();
    int entry = -1;
    if (const auto size = PlatformPaperSize(number)) {
      entry = FindPaperBySize(size->Width, size->Height);
    }
    if (entry > 0) {
      s.PaperName = QString::fromLatin1(papers[entry].Name);
      s.PaperWidth = papers[entry].Width;
      s.PaperHeight = papers[entry].Height;
    } else {
      s.PaperName = QString::fromLatin1(papers[0].Name);
    }
  }
  s.Portrait = in.ReadBool();
  s.AutoUpdate = in.ReadBool();
  s.ImageFolder = in.ReadString();
  s.GridX = in.ReadInt32();
  s.GridY = in.ReadInt32();
  s.SelPageLeft = in.ReadInt32();
  s.SelPageTop = in.ReadInt32();
  s.SelPageRight = in.ReadInt32();
  s.SelPageBottom = in.ReadInt32();
  // A grid spacing of 0 (or less) would leave nothing to snap to.
  s.ClampToRanges();
}

void WriteSettingsFields(ChartWriter& out, const FileSettings& s) {
  out.WriteInt32(kScreenDpiX);
  out.WriteInt32(kScreenDpiY);
  out.WriteInt32(s.LeftMargin);
  out.WriteInt32(s.TopMargin);
  out.WriteInt32(s.RightMargin);
  out.WriteInt32(s.BottomMargin);
  out.WriteInt32(s.FooterDistance);
  out.WriteString(s.FooterText);
  out.WriteBool(s.IncludeRevision);
  out.WriteBool(s.WithDate);
  out.WriteInt32(s.FooterAlign);
  out.WriteBool(s.PageNumbers);
  out.WriteString(s.NumberText);
  out.WriteInt32(s.NumberAlign);
  out.WriteString(s.PaperName);
  out.WriteInt32(s.PaperWidth);
  out.WriteInt32(s.PaperHeight);
  out.WriteBool(s.Portrait);
  out.WriteBool(s.AutoUpdate);
  out.WriteString(s.ImageFolder);
  out.WriteInt32(s.GridX);
  out.WriteInt32(s.GridY);
  out.WriteInt32(s.SelPageLeft);
  out.WriteInt32(s.SelPageTop);
  out.WriteInt32(s.SelPageRight);
  out.WriteInt32(s.SelPageBottom);
}

// Asks whether a file of a newer version is to be read; false to stop.
bool AcceptNewerVersion(int32_t version, const ChartReadOptions& options) {
  if (!options.Messages) {
    return true;
  }
  const MessageText text = FillMessage(Catalogue::Current().Msg(Msg::NewerVersionFile),
                                       {VersionText(version), VersionText(ChartFile::Utf8Version)});
  if (!options.AskNewerVersion) {
    options.Messages->ShowMessage(text, MessageKind::Warning, ButtonOK);
    return true;
  }
  return options.Messages->ShowMessage(text, MessageKind::Warning, ButtonOK | ButtonCancel) ==
         ModalResult::OK;
}

void ShowResolutionNotice(const ChartFileData& data, const ChartReadOptions& options) {
  if (!options.Messages) {
    return;
  }
  const QString resolution =
      QStringLiteral("%1x%2 dpi").arg(data.ResolutionX).arg(data.ResolutionY);
  options.Messages->ShowMessage(
      FillMessage(Catalogue::Current().Msg(Msg::OtherResolution), {}, {resolution}),
      MessageKind::Warning, ButtonOK);
}

bool PastedIdsAreDistinct(const ElementList& elements) {
  std::unordered_set<int32_t> seen;
  bool distinct = true;
  ForEachElement(elements, [&](TChartElement& e) {
    distinct = distinct && e.Id > 0 && seen.insert(e.Id).second;
  });
  return distinct;
}

// Pasted ids move past the chart's own: element ids, line end ids and join ids. False when a
// shifted id would not fit.
bool ShiftPastedIds(ChartFileData& data, int32_t shift) {
  bool ok = true;
  int64_t largest = int64_t{shift} - 1;
  auto shifted = [&](int32_t id) -> int32_t {
    const int64_t v = int64_t{id} + shift;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) {
      ok = false;
      return 0;
    }
    return static_cast<int32_t>(v);
  };
  ForEachElement(data.Elements, [&](TChartElement& e) {
    e.Id = shifted(e.Id);
    largest = std::max<int64_t>(largest, e.Id);
    if (e.Kind == ekLine) {
      auto& line = static_cast<TChartLine&>(e);
      if (line.StartElementId > 0) {
        line.StartElementId = shifted(line.StartElementId);
      }
      if (line.EndElementId > 0) {
        line.EndElementId = shifted(line.EndElementId);
      }
    }
    for (TJoin& j : e.Joins) {
      j.LineId = shifted(j.LineId);
    }
  });
  if (!ok || largest >= std::numeric_limits<int32_t>::max()) {
    return false;
  }
  data.NextElementId = static_cast<int32_t>(largest + 1);
  return true;
}

bool ListsJoin(const TChartElement& e, int32_t lineId, uint8_t atStart) {
  for (const TJoin& j : e.Joins) {
    if (j.LineId == lineId && j.AtStart == atStart) {
      return true;
    }
  }
  return false;
}

// Turns the ids of lines and joins into references through one map from id to element, so
// that reading stays linear in the number of elements. A join is kept only when the line and
// the element name each other; a join to something that is not a straight line, a second
// copy of the same join and a line joined to itself are dropped.
void ResolveReferences(ElementList& elements) {
  const auto index = IndexById(elements);
  auto find = [&](int32_t id) -> TChartElement* {
    if (id <= 0) {
      return nullptr;
    }
    const auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
  };
  // Line ends first: the element at the end must list that end of this line.
  ForEachElement(elements, [&](TChartElement& e) {
    if (e.Kind != ekLine) {
      return;
    }
    auto& line = static_cast<TChartLine&>(e);
    TChartElement* start = find(line.StartElementId);
    TChartElement* end = find(line.EndElementId);
    line.StartElement = start && start != &line && ListsJoin(*start, line.Id, 1) ? start : nullptr;
    line.EndElement = end && end != &line && ListsJoin(*end, line.Id, 0) ? end : nullptr;
  });
  // Then the joins of every element: they must find a line that returns them.
  ForEachElement(elements, [&](TChartElement& e) {
    std::vector<TJoin> kept;
    kept.reserve(e.Joins.size());
    for (const TJoin& j : e.Joins) {
      TChartElement* target = find(j.LineId);
      if (!target || target->Kind != ekLine) {
        continue;
      }
      auto* line = static_cast<TChartLine*>(target);
      if ((j.AtStart ? line->StartElement : line->EndElement) != &e) {
        continue;
      }
      const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const TJoin& k) {
        return k.Line == line && k.AtStart == j.AtStart;
      });
      if (repeated) {
        continue;
      }
      TJoin resolved = j;
      resolved.Line = line;
      kept.push_back(resolved);
    }
    e.Joins = std::move(kept);
  });
  // A line end whose element kept no join back to it (ids repeated in a damaged file) is
  // cut, so that both sides always agree.
  ForEachElement(elements, [&](TChartElement& e) {
    if (e.Kind != ekLine) {
      return;
    }
    auto& line = static_cast<TChartLine&>(e);
    auto returned = [&](TChartElement* other, uint8_t atStart) {
      return other && std::any_of(other->Joins.begin(), other->Joins.end(), [&](const TJoin& j) {
               return j.Line == &line && j.AtStart == atStart;
             });
    };
    if (!returned(line.StartElement, 1)) {
      line.StartElement = nullptr;
    }
    if (!returned(line.EndElement, 0)) {
      line.EndElement = nullptr;
    }
    line.StartElementId = line.StartElement ? line.StartElement->Id : 0;
    line.EndElementId = line.EndElement ? line.EndElement->Id : 0;
  });
}

// Text linked to a database that is not in the link table is unlinked.
void CheckTextLinks(ElementList& elements, size_t linkCount) {
  ForEachElement(elements, [&](TChartElement& e) {
    if (e.Kind != ekText) {
      return;
    }
    auto& text = static_cast<TChartText&>(e);
    if (text.Link.DatabaseIndex < -1 ||
        (text.Link.DatabaseIndex >= 0 &&
         static_cast<size_t>(text.Link.DatabaseIndex) >= linkCount)) {
      text.Link.DatabaseIndex = -1;
    }
  });
}

bool Fits(const QString& text) {
  return FitsCp1252(text);
}

} // namespace

QString VersionText(int32_t version) {
  const QString digits = QString::number(version);
  QString out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && digits.at(i - 1) != QLatin1Char('-')) {
      out += QLatin1Char('.');
    }
    out += digits.at(i);
  }
  return out;
}

ChartReadResult ReadChart(const QByteArray& data, ChartFileData& out,
                          const ChartReadOptions& options) {
  ChartReadResult result;
  ChartReader in(data);
  in.Version = ChartFile::SingleByteVersion;
  in.Clipboard = options.Paste;
  // Records without ids (below version 400), group members included, draw ids from here.
  in.NextElementId = &out.NextElementId;
  auto fail = [&](const QString& text) {
    result.Code = rcReadError;
    result.ErrorText = text;
    result.Damaged = text == kStreamReadError;
    return result;
  };

  result.Code = CheckSignature(data, in);
  if (result.Code != rcSuccess) {
    return result;
  }
  const int32_t version = in.ReadInt32();
  if (!in.Ok()) {
    return fail(kStreamReadError);
  }
  out.Version = version;
  in.Version = version;
  // Only a version past the newest this program writes comes from a later program.
  if (version / 10 > ChartFile::Utf8Version / 10 && !options.Paste &&
      !AcceptNewerVersion(version, options)) {
    return fail({});
  }

  (void)in.ReadByte(); // mark
  const int32_t linkCount = in.ReadCount(ChartFile::MaxLinks, 8);
  for (int32_t i = 0; i < linkCount && in.Ok(); ++i) {
    TDBLink link;
    link.FileName = in.ReadString();
    link.UseCount = in.ReadInt32();
    out.Links.push_back(link);
  }
  if (!in.Ok()) {
    return fail(kStreamReadError);
  }

  if (options.Paste) {
    ChartFileData ignored;
    ReadSettingsFields(in, version, options.ScreenDpiX, options.ScreenDpiY, ignored);
    in.ScaleX = 1.0;
    in.ScaleY = 1.0;
  } else {
    ReadSettingsFields(in, version, options.ScreenDpiX, options.ScreenDpiY, out);
    if (in.Ok() && (out.ResolutionX <= 0 || out.ResolutionY <= 0)) {
      return fail(kStreamReadError);
    }
  }
  if (!in.Ok()) {
    return fail(kStreamReadError);
  }
  if (!options.Paste) {
    in.ScaleX = static_cast<double>(options.ScreenDpiX) / out.ResolutionX;
    in.ScaleY = static_cast<double>(options.ScreenDpiY) / out.ResolutionY;
    if (in.ScaleX != 1.0 || in.ScaleY != 1.0) {
      ShowResolutionNotice(out, options);
    }
  }

  const int32_t count = in.ReadCount(ChartFile::MaxElements, kMinRecordBytes);
  if (!in.Ok()) {
    return fail(kStreamReadError);
  }
  if (options.Progress) {
    options.Progress->SetProgressMax(count);
  }
  out.Elements.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    if (options.Progress && !options.Progress->StepProgress(i + 1)) {
      result.Aborted = true;
      return fail({});
    }
    std::unique_ptr<TChartElement> element = ReadElementRecord(in, &out.NextElementId);
    if (!element || !in.Ok()) {
      return fail(kStreamReadError);
    }
    element->Parent = nullptr;
    out.Elements.push_back(std::move(element));
  }

  // A block whose ids are distinct and above 0 (as this program writes them) keeps them, moved
  // past the chart's own. One that repeats an id or has one below 1 (an element written without
  // an id of its own) would paste elements under ids already used: its elements are numbered
  // anew after the chart's, once the joins are resolved.
  const bool shift = options.Paste && PastedIdsAreDistinct(out.Elements);
  if (shift && !ShiftPastedIds(out, options.PasteNextElementId)) {
    result.IdsExhausted = true;
    return fail(kStreamReadError);
  }
  ResolveReferences(out.Elements);
  if (options.Paste && !shift) {
    int64_t count = 0;
    ForEachElement(out.Elements, [&](TChartElement&) { ++count; });
    if (options.PasteNextElementId < 1 ||
        options.PasteNextElementId + count >= std::numeric_limits<int32_t>::max()) {
      result.IdsExhausted = true;
      return fail(kStreamReadError);
    }
    out.NextElementId = RenumberElements(out.Elements, options.PasteNextElementId);
  }
  CheckTextLinks(out.Elements, out.Links.size());
  return result;
}

bool WriteChart(ChartWriter& out, const ElementList& elements, const std::vector<TDBLink>& links,
                const FileSettings& settings, const ChartWriteOptions& options,
                QString* errorText) {
  const bool clipboard = options.Selection != nullptr;
  out.Version = options.Version;
  out.Clipboard = clipboard;
  out.SelectedJoinsOnly = options.SelectedJoinsOnly;
  out.WriteString(QLatin1String(ChartFile::Signature));
  out.WriteInt32(options.Version);
  out.WriteByte(0);
  out.WriteInt32(static_cast<int32_t>(links.size()));
  for (const TDBLink& link : links) {
    out.WriteString(link.FileName);
    out.WriteInt32(clipboard ? 0 : link.UseCount);
  }
  WriteSettingsFields(out, settings);

  std::vector<const TChartElement*> written;
  if (clipboard) {
    for (const TChartElement* e : *options.Selection) {
      if (e && !e->Parent) {
        written.push_back(e);
      }
    }
  } else {
    written.reserve(elements.size());
    for (const auto& e : elements) {
      written.push_back(e.get());
    }
  }
  out.WriteInt32(static_cast<int32_t>(written.size()));
  for (size_t i = 0; i < written.size(); ++i) {
    if (options.Progress) {
      options.Progress->StepProgress(static_cast<int>(i + 1));
    }
    if (!written[i]->WriteToStream(out)) {
      if (errorText) {
        *errorText = kStreamWriteError;
      }
      return false;
    }
  }
  return true;
}

int32_t ChooseFileVersion(const ElementList& elements, const std::vector<TDBLink>& links,
                          const FileSettings& settings) {
  bool fits = Fits(settings.FooterText) && Fits(settings.NumberText) && Fits(settings.PaperName) &&
              Fits(settings.ImageFolder);
  for (const TDBLink& link : links) {
    fits = fits && Fits(link.FileName);
  }
  if (fits) {
    ForEachElement(elements, [&](TChartElement& e) {
      if (!fits) {
        return;
      }
      if (e.Kind == ekText) {
        const auto& text = static_cast<const TChartText&>(e);
        fits = Fits(text.Text) && Fits(text.Font.Name) && Fits(text.Link.TableName) &&
               Fits(text.Link.ImportFormat);
        for (const QString& line : text.Lines) {
          fits = fits && Fits(line);
        }
      } else if (e.Kind == ekImage) {
        fits = Fits(static_cast<const TChartImage&>(e).SourceFile);
      }
    });
  }
  return fits ? ChartFile::SingleByteVersion : ChartFile::Utf8Version;
}

int32_t RenumberElements(ElementList& elements, int32_t first) {
  int32_t next = first;
  ForEachElement(elements, [&](TChartElement& e) { e.Id = NewElementId(next); });
  ForEachElement(elements, [&](TChartElement& e) {
    for (TJoin& j : e.Joins) {
      if (j.Line) {
        j.LineId = j.Line->Id;
      }
    }
    if (e.Kind == ekLine) {
      auto& line = static_cast<TChartLine&>(e);
      line.StartElementId = line.StartElement ? line.StartElement->Id : 0;
      line.EndElementId = line.EndElement ? line.EndElement->Id : 0;
    }
  });
  return next;
}

} // namespace sylvoran
