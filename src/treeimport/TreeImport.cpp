/*
 * Builds the chart elements of one tree import: texts made from templates or linked records,
 * person boxes with their events and pictures, lines, frames and a statistics box. A TTreeImport
 * holds its own copy of the settings and geometry, a reference to the element-id counter shared
 * with the caller, and the walk that counts people. Texts and pictures are stacked through a
 * TTextStack, whose Y each call moves below the new element (downward) or above it (upward) and
 * whose Right grows to the widest element. AlignBox then lays a box's contents out by the text
 * alignment and returns the connector, and FrameBox adds a rectangle. Coordinate sums are done in
 * 64 bits and clamped to 32.
 */
#include "treeimport/TreeImport.h"

#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/TextMetrics.h"
#include "messages/Catalogue.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sylvoran {

namespace {

// Takes 64 bits so that a sum such as a y plus a gap can be checked before it is cast to 32 bits.
bool InRange(int64_t v) {
  return v >= kMinCoordinate && v <= kMaxCoordinate;
}

// Used when no Load hook is handed in; auto-transform applies the orientation stored in the file,
// and a read failure gives a null image, which AddPictures skips.
QImage DefaultLoad(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return reader.read();
}

// Stretches to exactly width by height, which is correct because AddPictures has already computed
// a size with the picture's proportions.
QImage DefaultResample(const QImage& image, int width, int height) {
  return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Lines move through SetPoints so both endpoints shift, groups pass the move on to their children,
// and any other element shifts its Left and Top and then resyncs its outline; every sum is clamped
// to 32 bits.
void MoveElementBy(TChartElement& e, int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0)
    return;
  if (e.Kind == ekLine) {
    auto& line = static_cast<TChartLine&>(e);
    line.SetPoints(ClampToInt32(int64_t{line.StartX} + dx), ClampToInt32(int64_t{line.StartY} + dy),
                   ClampToInt32(int64_t{line.EndX} + dx), ClampToInt32(int64_t{line.EndY} + dy));
    return;
  }
  if (e.Kind == ekGroup) {
    static_cast<TChartGroup&>(e).MoveChildren(dx, dy);
    return;
  }
  e.Left = ClampToInt32(int64_t{e.Left} + dx);
  e.Top = ClampToInt32(int64_t{e.Top} + dy);
  e.SyncOutline();
}

} // namespace

bool IsLineElement(const TChartElement& e) {
  return e.Kind == ekLine || e.Kind == ekArc;
}

// Searched from the back, so the most recently added non-line element wins; null for an empty box
// or one holding only lines and arcs.
TChartElement* LastNonLine(const TChartGroup& box) {
  for (auto it = box.Children.rbegin(); it != box.Children.rend(); ++it) {
    if (!IsLineElement(**it))
      return it->get();
  }
  return nullptr;
}

TTreeImport::TTreeImport(const FamilySource& source, const TreeImportSettings& settings,
                         const TTreeGeometry& geometry, int32_t databaseIndex,
                         int32_t& nextElementId, ProgressService& progress,
                         MessageService& messages, TPictureHooks pictures)
    : source_(source), settings_(settings), geo_(geometry),
      texts_(source, settings.Import, settings.Dates, settings.Replace,
             TBoxTextPrivacy{settings.Root.KeepBirthsPrivate, settings.Root.PrivateRecords}),
      databaseIndex_(databaseIndex), nextId_(nextElementId), pictures_(std::move(pictures)),
      walk_(TTreeWalkLimits{settings.Root.Generations, settings.Root.AllGenerations,
                            settings.Root.FlagDuplicates},
            progress, messages) {
  // Missing hooks get the Qt defaults here, so later calls to Load and Resample need no check.
  if (!pictures_.Load)
    pictures_.Load = DefaultLoad;
  if (!pictures_.Resample)
    pictures_.Resample = DefaultResample;
  // A template whose lines are all empty or whitespace is replaced by the built-in lines of its
  // type before it is turned into template text.
  for (int i = 0; i < ImportTemplate::Count; ++i) {
    QStringList lines = settings_.Import.Templates[static_cast<size_t>(i)];
    if (lines.join(QString()).trimmed().isEmpty())
      lines = DefaultTemplateLines(i);
    templates_[static_cast<size_t>(i)] = TBoxTextEngine::TemplateText(lines);
  }
}

void TTreeImport::AddDuplicateMarker(TChartGroup& group, int32_t x, int32_t& y, bool downward,
                                     int32_t& rightExtent) {
  constexpr TColour kRed = MakeColour(255, 0, 0);
  TChartText* dup = nullptr;
  // Record 0 makes the catalogue's string the literal text; the colours are set only if an element
  // was made, as an out-of-range position makes none.
  MakeTextElement(group, x, y, downward, rightExtent, settings_.Import.NamesFont, 0,
                  Catalogue::Current().Str(Str::Duplicate), QString(), &dup);
  if (dup) {
    dup->Font.Colour = kRed;
    dup->Pen.Colour = kRed;
  }
}

bool TTreeImport::MakeTextElement(TChartGroup& group, int32_t x, int32_t& y, bool downward,
                                  int32_t& rightExtent, const FontSetting& font, RecordId record,
                                  const QString& templ, const QString& table, TChartText** made) {
  // Cleared first so that a caller reads null whenever false is returned.
  if (made)
    *made = nullptr;
  if (!InRange(x) || !InRange(y) || templ.isEmpty())
    return false;
  TTreeLink link;
  QString text;
  // Only a positive record gets a link, and its text comes from the text engine with the template
  // as import format; record 0 or below shows the template string itself.
  if (record > 0) {
    link.DatabaseIndex = databaseIndex_;
    link.TableName = table;
    link.RecordId = record;
    link.ImportFormat = templ;
    link.Locked = 0;
    text = texts_.LinkText(link, false);
  } else {
    text = templ;
  }
  if (text.isEmpty())
    return false;
  // The id comes from the counter shared by the whole import.
  auto t = std::make_unique<TChartText>(0, &nextId_);
  const ChartPoint p = geo_.Snap({x, y});
  t->Left = p.X;
  t->Top = p.Y;
  const ImportOptions& o = settings_.Import;
  t->Fill.Style = PatternFromTag(o.BoxPattern);
  t->Fill.Colour = o.BoxColour;
  t->FillColour = o.BoxColour;
  t->Pen = ImportPen(o.NormalLine);
  t->Font = ImportFont(font);
  t->Alignment = static_cast<uint8_t>(o.Alignment);
  t->WordWrap = o.WordWrap ? 1 : 0;
  if (o.WordWrap)
    t->TextWidth = o.TextWidth;
  t->Text = text;
  if (record > 0)
    t->Link = link;
  t->CalcLayout();
  rightExtent = std::max(rightExtent, t->GetRight());
  if (downward) {
    // The next text starts on the grid line nearest to this one's bottom, but never above its
    // last line: with a grid spacing other than the line height, rounding down would lay the
    // next text over it.
    const int32_t bottom = t->GetBottom();
    const int32_t lastLine = ClampToInt32(int64_t{bottom} - MeasureFont(ToQFont(t->Font)).Descent);
    y = geo_.SnapY(bottom);
    if (y < lastLine)
      y = geo_.RoundUpY(lastLine);
  } else {
    // Stacked upward, the text's last line must stay above the text below it: the nearest grid
    // line may lie lower, then the one above is taken.
    const int32_t below = t->Top;
    // Example, grid 20: below 100, height 28, descent 4; 72 snaps to 80, but 80 + 28 - 4 = 104
    // passes 100, so the top becomes the grid line at or above 76, which is 60.
    t->Top = geo_.SnapY(ClampToInt32(int64_t{below} - t->Height));
    const int32_t descent = MeasureFont(ToQFont(t->Font)).Descent;
    if (int64_t{t->Top} + t->Height - descent > below)
      t->Top = geo_.RoundDownY(ClampToInt32(int64_t{below} - t->Height + descent));
    // The top changed after CalcLayout, so the outline is resynced; y becomes the new top so the
    // next upward text stacks above this one.
    t->SyncOutline();
    y = t->Top;
  }
  if (made)
    *made = t.get();
  group.AddChild(std::move(t));
  // Bounds are recomputed after every text so callers see the group's current extent.
  group.CalcGroupBounds();
  return true;
}

void TTreeImport::AddPersonBox(RecordId person, TChartGroup& box, TTextStack& stack,
                               TChartLine* incoming, bool childName, bool alreadyPlaced) {
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  const QString table = QString::fromLatin1(kPersonTable);
  const FamilyRecord rec = source_.Person(person);
  TChartText* first = nullptr;
  // A private person, while private records are hidden, gets only the catalogue's private text in
  // the details font, without a link, and nothing else of the record.
  if (rec.Int(u"Private", 0) > 0 && !root.PrivateRecords) {
    MakeTextElement(box, stack.X, stack.Y, true, stack.Right, o.DetailsFont, 0,
                    Catalogue::Current().Str(Str::Private), table, &first);
  } else {
    TChartText* made = nullptr;
    MakeTextElement(box, stack.X, stack.Y, true, stack.Right, o.NamesFont, person,
                    Template(childName ? ImportTemplate::ChildName : ImportTemplate::Name), table,
                    &made);
    first = made;
    if (root.PersonDetails) {
      MakeTextElement(box, stack.X, stack.Y, true, stack.Right, o.DetailsFont, person,
                      Template(ImportTemplate::PersonDetails), table, &made);
      if (!first)
        first = made;
    }
    // Taken after the name and details, so the search below only looks at elements the events and
    // pictures added.
    const auto before = box.Children.size();
    if (root.Events)
      AddEvents(box, stack, true, OwnerKind::Person, person);
    if (root.IncludePictures)
      AddPictures(box, stack, true, OwnerKind::Person, person, geo_.BaseGap);
    // When neither name nor details produced a text, the first text element added after them
    // becomes the join target.
    if (!first && box.Children.size() > before) {
      for (auto i = before; i < box.Children.size(); ++i) {
        if (box.Children[i]->Kind == ekText) {
          first = static_cast<TChartText*>(box.Children[i].get());
          break;
        }
      }
    }
  }
  // Without an incoming line or any text in the box, no join is made.
  if (incoming && first && root.JoinLines)
    first->AddJoin(incoming, false);
  // Counted even for a private person or when no element could be made.
  walk_.CountPerson(alreadyPlaced);
}

void TTreeImport::AddEvents(TChartGroup& box, TTextStack& stack, bool downward, OwnerKind kind,
                            RecordId owner) {
  QList<EventLink> events = source_.Events(kind, owner);
  // Upward each text lands above the previous one, so the list is reversed to keep the first event
  // on top.
  if (!downward)
    std::reverse(events.begin(), events.end());
  const QString table = QString::fromLatin1(kEventTable);
  for (const EventLink& ev : std::as_const(events)) {
    if (ev.Private && !settings_.Root.PrivateRecords)
      continue;
    MakeTextElement(box, stack.X, stack.Y, downward, stack.Right, settings_.Import.DetailsFont,
                    ev.Event, Template(ImportTemplate::Event), table);
  }
}

void TTreeImport::AddPictures(TChartGroup& box, TTextStack& stack, bool downward, OwnerKind kind,
                              RecordId owner, int32_t gap) {
  const RootSelectionSettings& root = settings_.Root;
  QList<PictureLink> rows = source_.Pictures(kind, owner);
  if (!downward)
    std::reverse(rows.begin(), rows.end());
  // At least 1, so every shown side comes out positive.
  const double maxSide = std::max(1, root.PictureMax);
  for (const PictureLink& row : std::as_const(rows)) {
    // A person's pictures are the rows with IDType 0 to 4; any other owner takes only rows whose
    // IDType equals the owner kind's value. Rows with a PicType other than 0, and unprinted rows
    // when the print flag is required, are skipped.
    const bool ownRow = kind == OwnerKind::Person ? (row.IDType >= 0 && row.IDType <= 4)
                                                  : row.IDType == static_cast<int>(kind);
    if (!ownRow || row.PicType != 0 || (root.PicturesNeedPrintFlag && !row.Print))
      continue;
    QImage image = pictures_.Load(row.FilePath);
    // A picture without pixels has no size to scale by.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
      continue;
    const double w = image.width();
    const double h = image.height();
    // The factor fits the longer side to maxSide and enlarges small pictures too. Example: 400 by
    // 200 with PictureMax 100 gives factor 0.25 and a shown size of 100 by 50.
    const double factor = std::min(maxSide / w, maxSide / h);
    int32_t shownW = 0;
    int32_t shownH = 0;
    // Without full resolution the pixels are resampled to the shown size; with it the image keeps
    // its pixels and only the shown size is set, the longer side exactly maxSide and the shorter
    // at least 1.
    if (!root.FullResolution) {
      shownW = Round32(w * factor);
      shownH = Round32(h * factor);
      if (shownW < 1 || shownH < 1)
        continue;
      image = pictures_.Resample(image, shownW, shownH);
      if (image.isNull())
        continue;
    } else if (w >= h) {
      shownW = Round32(maxSide);
      shownH = std::max(1, Round32(h * factor));
    } else {
      shownH = Round32(maxSide);
      shownW = std::max(1, Round32(w * factor));
    }
    // Downward the picture starts one gap below the stack; upward it starts at the stack and is
    // moved up by its height further below.
    const int64_t startY = downward ? int64_t{stack.Y} + gap : stack.Y;
    if (!InRange(stack.X) || !InRange(startY))
      continue;
    auto picture = TPicture::FromImage(image);
    if (!picture || picture->IsNull())
      continue;
    auto e = std::make_unique<TChartImage>(0, &nextId_);
    e->Picture = std::move(picture);
    e->SourceFile = row.FilePath;
    e->Width = shownW;
    e->Height = shownH;
    const ChartPoint p = geo_.Snap({stack.X, static_cast<int32_t>(startY)});
    e->Left = p.X;
    e->Top = p.Y;
    // Downward the next y is the snapped bottom when that lies below the picture, else the snapped
    // bottom plus the gap.
    if (downward) {
      const int32_t bottom = e->GetBottom();
      const int32_t snapped = geo_.SnapY(bottom);
      stack.Y = snapped > bottom ? snapped : ClampToInt32(int64_t{snapped} + gap);
    } else {
      // Upward the picture moves above its start, snapped, and the stack continues one gap above
      // its top.
      e->Top = geo_.SnapY(ClampToInt32(int64_t{e->Top} - e->Height));
      stack.Y = ClampToInt32(int64_t{e->Top} - gap);
    }
    stack.Right = std::max(stack.Right, e->GetRight());
    box.AddChild(std::move(e));
  }
  // Bounds are computed once after all pictures, also when none was added.
  box.CalcGroupBounds();
}

int32_t TTreeImport::AlignBox(TChartGroup& box) {
  // The extents start at the opposite limits so the first non-line element sets them; the text
  // extents leave out any box element, which sets frame instead.
  int64_t minLeft = std::numeric_limits<int64_t>::max();
  int64_t maxRight = std::numeric_limits<int64_t>::min();
  int64_t minTop = std::numeric_limits<int64_t>::max();
  int64_t maxBottom = std::numeric_limits<int64_t>::min();
  int64_t textLeft = std::numeric_limits<int64_t>::max();
  int64_t textRight = std::numeric_limits<int64_t>::min();
  bool frame = false;
  bool any = false;
  for (const auto& e : box.Children) {
    if (IsLineElement(*e))
      continue;
    any = true;
    minLeft = std::min<int64_t>(minLeft, e->GetLeft());
    maxRight = std::max<int64_t>(maxRight, e->GetRight());
    minTop = std::min<int64_t>(minTop, e->GetTop());
    maxBottom = std::max<int64_t>(maxBottom, e->GetBottom());
    if (e->Kind == ekBox) {
      frame = true;
    } else {
      textLeft = std::min<int64_t>(textLeft, e->GetLeft());
      textRight = std::max<int64_t>(textRight, e->GetRight());
    }
  }
  // With only lines and arcs, the first straight line's start fixes the connector on the sibling
  // axis, else the box's corner does; nothing is moved and bounds are not recomputed.
  if (!any) {
    // Nothing but lines: the connector stays where the lines are.
    for (const auto& e : box.Children) {
      if (e->Kind == ekLine) {
        const auto& l = static_cast<const TChartLine&>(*e);
        return geo_.Sib(l.StartX, l.StartY);
      }
    }
    return geo_.Sib(box.GetLeft(), box.GetTop());
  }
  const int64_t step = geo_.Step;
  // A box element pushes a left or top connector one more Step inward.
  const int64_t frameStep = frame ? step : 0;
  const TextAlign align = settings_.Import.Alignment;
  int64_t connector = 0;
  if (geo_.Vertical) {
    switch (align) {
    // Left alignment moves nothing, and this connector is not snapped.
    case TextAlign::Left:
      connector = minLeft + step + frameStep;
      break;
    case TextAlign::Right: {
      // Example, grid 20, Step 20, no frame: maxRight 300 gives connector 280, and every text and
      // picture is moved so its right edge is at 300; a box element stays.
      connector = geo_.SnapX(ClampToInt32(maxRight - step - frameStep));
      const int64_t edge = connector + step;
      for (const auto& e : box.Children) {
        if (!IsLineElement(*e) && e->Kind != ekBox)
          MoveElementBy(*e, ClampToInt32(edge - e->GetRight()), 0);
      }
      break;
    }
    case TextAlign::Centre: {
      // Example: minLeft 100 and maxRight 251 give middle 176 (175.5 rounded away from zero); an
      // element 51 wide gets left 176 - 26 = 150. Every non-line element, a box element too, is
      // centred on the unsnapped middle, while the connector is snapped.
      const int64_t middle = RoundHalfAway((static_cast<double>(minLeft) + maxRight) / 2);
      connector = geo_.SnapX(ClampToInt32(middle));
      for (const auto& e : box.Children) {
        if (IsLineElement(*e))
          continue;
        const int64_t left = middle - RoundHalfAway((int64_t{e->GetRight()} - e->GetLeft()) / 2.0);
        MoveElementBy(*e, ClampToInt32(left - e->GetLeft()), 0);
      }
      break;
    }
    }
  } else {
    // Here the connector is a y, and the alignment below moves elements only along x, never a box
    // element.
    connector =
        MiddleConnector
            ? geo_.SnapY(ClampToInt32(RoundHalfAway((static_cast<double>(minTop) + maxBottom) / 2)))
            : minTop + step + frameStep;
    if (align == TextAlign::Right) {
      for (const auto& e : box.Children) {
        if (!IsLineElement(*e) && e->Kind != ekBox)
          MoveElementBy(*e, ClampToInt32(textRight - e->GetRight()), 0);
      }
    } else if (align == TextAlign::Centre) {
      // Centred on the middle of the texts' extent, not of the whole box.
      const int64_t middle = RoundHalfAway((static_cast<double>(textLeft) + textRight) / 2);
      for (const auto& e : box.Children) {
        if (IsLineElement(*e) || e->Kind == ekBox)
          continue;
        const int64_t left = middle - RoundHalfAway((int64_t{e->GetRight()} - e->GetLeft()) / 2.0);
        MoveElementBy(*e, ClampToInt32(left - e->GetLeft()), 0);
      }
    }
  }
  const int32_t c = ClampToInt32(connector);
  // The box's lines run along the generation axis through the connector.
  for (const auto& e : box.Children) {
    if (e->Kind != ekLine)
      continue;
    auto& l = static_cast<TChartLine&>(*e);
    // Each straight line keeps its generation coordinates and is moved onto the connector; arcs
    // are left as they are.
    if (geo_.Vertical)
      l.SetPoints(c, l.StartY, c, l.EndY);
    else
      l.SetPoints(l.StartX, c, l.EndX, c);
  }
  box.CalcGroupBounds();
  return c;
}

void TTreeImport::FrameBox(TChartGroup& box, int32_t from, int32_t to, int32_t margin) {
  int64_t lo = std::numeric_limits<int64_t>::max();
  int64_t hi = std::numeric_limits<int64_t>::min();
  for (const auto& e : box.Children) {
    if (IsLineElement(*e))
      continue;
    // The sibling coordinate of the top-left and bottom-right corners gives the element's extent
    // across the sibling axis in either layout.
    lo = std::min<int64_t>(lo, geo_.Sib(e->GetLeft(), e->GetTop()));
    hi = std::max<int64_t>(hi, geo_.Sib(e->GetRight(), e->GetBottom()));
  }
  // A box without non-line elements leaves lo above hi, so no frame is made.
  if (lo > hi)
    return;
  lo -= margin;
  hi += margin;
  // Both corners are snapped, from and to included; min and abs below give a valid rectangle
  // whichever corner is larger, so from may exceed to.
  const ChartPoint a = geo_.Snap(geo_.At(ClampToInt32(lo), from));
  const ChartPoint b = geo_.Snap(geo_.At(ClampToInt32(hi), to));
  auto frame = std::make_unique<TChartShape>(0, &nextId_);
  frame->ShapeKind = skRectangle;
  frame->Left = std::min(a.X, b.X);
  frame->Top = std::min(a.Y, b.Y);
  frame->Width = ClampToInt32(std::abs(int64_t{b.X} - a.X));
  frame->Height = ClampToInt32(std::abs(int64_t{b.Y} - a.Y));
  const ImportOptions& o = settings_.Import;
  frame->Fill.Style = PatternFromTag(o.BoxPattern);
  frame->Fill.Colour = o.BoxColour;
  frame->FillColour = o.BoxColour;
  frame->Pen = ImportPen(o.BoxLine);
  // Inserted directly at the front rather than through AddChild, so the parent is set by hand; the
  // frame then comes before every other child.
  frame->Parent = &box;
  box.Children.insert(box.Children.begin(), std::move(frame));
  box.CalcGroupBounds();
}

TChartLine* TTreeImport::AddLine(TChartGroup& box, ChartPoint a, ChartPoint b,
                                 const LineStyleSetting& style) {
  // The box's bounds are not recomputed here, and the returned pointer is owned by the box.
  auto line = std::make_unique<TChartLine>(0, &nextId_);
  line->Pen = ImportPen(style);
  line->SetPoints(a.X, a.Y, b.X, b.Y);
  TChartLine* out = line.get();
  box.AddChild(std::move(line));
  return out;
}

TTreeStatistics TTreeImport::RunStatistics(const QDate& today) const {
  TTreeStatistics s;
  s.SourceFile = QFileInfo(source_.FileName()).fileName();
  s.Today = today;
  s.People = walk_.Run().People;
  s.Families = walk_.Run().Families;
  // Deepest is 0 at the root, so a root alone gives 1 generation.
  s.Generations = walk_.Run().Deepest + 1;
  return s;
}

std::unique_ptr<TChartGroup> TTreeImport::MakeStatisticsBox(int32_t x, int32_t y,
                                                            const TTreeStatistics& stats) {
  auto box = std::make_unique<TChartGroup>();
  const ImportOptions& o = settings_.Import;
  const QString none;
  int32_t right = x;
  // The stamp lines form one text joined by CRLF; when it is made, one LineHeight of space follows
  // it.
  const QString stamp = o.StampText.join(QStringLiteral("\r\n"));
  if (!o.StampText.isEmpty() &&
      MakeTextElement(*box, x, y, true, right, o.DetailsFont, 0, stamp, none))
    y = ClampToInt32(int64_t{y} + geo_.LineHeight);
  const Catalogue& cat = Catalogue::Current();
  const QString lines[] = {
      cat.Str(Str::StatsSourceFile) + stats.SourceFile,
      cat.Str(Str::StatsDate) + QLocale().toString(stats.Today, QLocale::ShortFormat),
      cat.Str(Str::StatsPeople) + QString::number(stats.People),
      cat.Str(Str::StatsFamilies) + QString::number(stats.Families),
      cat.Str(Str::StatsGenerations) + QString::number(stats.Generations),
  };
  // Each line is a literal text without a record, and y moves below it for the next.
  for (const QString& line : lines)
    MakeTextElement(*box, x, y, true, right, o.DetailsFont, 0, line, none);
  // When nothing could be placed the empty group is returned without a frame.
  if (box->Children.empty())
    return box;
  box->CalcGroupBounds();
  // The frame margin is one grid step each way with the grid on, else 10 units.
  const int32_t mx = geo_.GridOn ? geo_.GridX : 10;
  const int32_t my = geo_.GridOn ? geo_.GridY : 10;
  const int32_t textLeft = box->GetLeft();
  const int32_t textTop = box->GetTop();
  const int32_t textRight = box->GetRight();
  const int32_t textBottom = box->GetBottom();
  const ChartPoint a =
      geo_.Snap({ClampToInt32(int64_t{textLeft} - mx), ClampToInt32(int64_t{textTop} - my)});
  const ChartPoint b =
      geo_.Snap({ClampToInt32(int64_t{textRight} + mx), ClampToInt32(int64_t{textBottom} + my)});
  int64_t frameRight = b.X;
  if (geo_.GridOn) {
    // Snapping can carry the right edge away from the text, so it is pulled back a grid step at a
    // time until at most one step remains. Example, GridX 20: textRight 195 plus 20 snaps to 220,
    // 25 past the text, so the right becomes 200.
    while (frameRight - textRight > geo_.GridX)
      frameRight -= geo_.GridX;
  }
  auto frame = std::make_unique<TChartShape>(0, &nextId_);
  frame->ShapeKind = skRectangle;
  frame->Left = a.X;
  frame->Top = a.Y;
  frame->Width = ClampToInt32(frameRight - a.X);
  frame->Height = ClampToInt32(int64_t{b.Y} - a.Y);
  frame->Fill.Style = PatternFromTag(o.BoxPattern);
  frame->Fill.Colour = o.BoxColour;
  frame->FillColour = o.BoxColour;
  frame->Pen = ImportPen(o.BoxLine);
  frame->Parent = box.get();
  // Inserted at the front with its parent set by hand, as in FrameBox.
  box->Children.insert(box->Children.begin(), std::move(frame));
  box->CalcGroupBounds();
  return box;
}

} // namespace sylvoran
