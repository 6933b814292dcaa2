/*
 * Drives a tree import from a root person to chart elements. LayOutTree picks the geometry for the
 * kind, opens a progress display when it owns one, and builds the matching layout. It lays that
 * layout out from the root and passes the result to Emit, which flattens background, statistics
 * box and branches into elements. The walk pointer filled in by MakeLayout gives access to the run
 * counters afterwards. Two converters map the root-selection options to and from their settings
 * form field by field.
 */
#include "treeimport/TreeChart.h"

#include "messages/Catalogue.h"
#include "messages/ProgressService.h"
#include "treeimport/AncestralBuilder.h"
#include "treeimport/DescendantBuilder.h"
#include "treeimport/TreeFlattener.h"
#include "treeimport/WheelBuilder.h"

#include <type_traits>

namespace sylvoran {

namespace {

// Ends the progress display on every way out.
class ProgressScope {
public:
  // When own is false, the caller's progress display is neither begun nor ended here, so a nested
  // import does not close the outer display early.
  ProgressScope(ProgressService& progress, bool own, int maximum, const QString& caption)
      : progress_(progress), own_(own) {
    if (own_)
      progress_.BeginProgress(maximum, caption, true);
  }
  ~ProgressScope() {
    if (own_)
      progress_.EndProgress();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

private:
  ProgressService& progress_;
  bool own_;
};

} // namespace

// The two converters must stay mirror images: a field mapped in one direction but not the other
// does not survive a round trip.
RootSelectionSettings ToRootSelectionSettings(const RootSelectionOptions& o) {
  RootSelectionSettings s;
  s.Vertical = o.Vertical;
  s.Centred = o.Centre;
  s.ExtraWidth = o.ExtraWidth;
  s.Generations = o.Generations;
  s.AllGenerations = o.AllGenerations;
  s.PersonDetails = o.PersonDetails;
  s.MarriageDetails = o.MarriageDetails;
  s.IncludePictures = o.Pictures;
  s.PictureMax = o.PictureMax;
  s.PicturesNeedPrintFlag = o.PicturePrintFlag;
  s.FullResolution = o.FullSize;
  s.ConnectMarriages = o.ConnectMarriages;
  s.GroupElements = o.Group;
  s.AddStatistics = o.Statistics;
  s.FlagDuplicates = o.FlagDuplicates;
  s.Boxed = o.Boxed;
  s.JoinLines = o.JoinLines;
  s.KeepBirthsPrivate = o.KeepBirthsPrivate;
  s.ProbableLinks = o.ShowProbable;
  s.PrivacyLevel = o.PrivacyLevel;
  s.Events = o.Events;
  s.PrivateRecords = o.PrivateRecords;
  return s;
}

RootSelectionOptions ToRootSelectionOptions(const RootSelectionSettings& s) {
  RootSelectionOptions o;
  o.Vertical = s.Vertical;
  o.Centre = s.Centred;
  o.ExtraWidth = s.ExtraWidth;
  o.Generations = s.Generations;
  o.AllGenerations = s.AllGenerations;
  o.PersonDetails = s.PersonDetails;
  o.MarriageDetails = s.MarriageDetails;
  o.Pictures = s.IncludePictures;
  o.PictureMax = s.PictureMax;
  o.PicturePrintFlag = s.PicturesNeedPrintFlag;
  o.FullSize = s.FullResolution;
  o.ConnectMarriages = s.ConnectMarriages;
  o.Group = s.GroupElements;
  o.Statistics = s.AddStatistics;
  o.FlagDuplicates = s.FlagDuplicates;
  o.Boxed = s.Boxed;
  o.JoinLines = s.JoinLines;
  o.KeepBirthsPrivate = s.KeepBirthsPrivate;
  o.ShowProbable = s.ProbableLinks;
  o.PrivacyLevel = s.PrivacyLevel;
  o.Events = s.Events;
  o.PrivateRecords = s.PrivateRecords;
  return o;
}

namespace {

// The chart elements of a layout: the background first, behind everything, then the statistics
// box and the tree.
std::vector<std::unique_ptr<TChartElement>> Emit(TLaidOutTree laid, int32_t& nextId,
                                                 const TTreeGeometry& geo,
                                                 const TreeImportSettings& settings,
                                                 bool descendant) {
  TFlattenOptions flat;
  flat.Descendant = descendant;
  flat.JoinLines = settings.Root.JoinLines;
  flat.GroupElements = settings.Root.GroupElements;
  flat.NormalLine = settings.Import.NormalLine;
  flat.MarriageLine = settings.Import.MarriageLine;
  // The flattener draws ids from nextId by reference, so afterwards the caller's counter sits just
  // past the last id given out.
  TTreeFlattener flattener(nextId, geo, flat);
  flattener.PlaceElement(std::move(laid.Background));
  flattener.PlaceBox(std::move(laid.Statistics));
  flattener.Flatten(std::move(laid.Tree));
  return flattener.TakeElements();
}

std::unique_ptr<TTreeLayout> MakeLayout(ImportKind kind, const FamilySource& source,
                                        const TreeImportSettings& settings,
                                        const TTreeGeometry& geo, int32_t databaseIndex,
                                        int32_t& nextId, ProgressService& progress,
                                        MessageService& messages, const TreeLayoutOptions& o,
                                        TTreeImport*& walk) {
  // One generic lambda builds any of the three layout types with the same constructor arguments;
  // the null tag pointer only carries the type. It also sets the depth limit and stores the layout
  // as the walk whose run counters are read later.
  auto make = [&](auto* tag) -> std::unique_ptr<TTreeLayout> {
    using Layout = std::remove_pointer_t<decltype(tag)>;
    auto layout = std::make_unique<Layout>(source, settings, geo, databaseIndex, nextId, progress,
                                           messages, o.Pictures);
    layout->Walk().DepthLimit = o.DepthLimit;
    walk = layout.get();
    return layout;
  };
  switch (kind) {
  case ImportKind::Ancestral:
    return make(static_cast<TAncestralBuilder*>(nullptr));
  case ImportKind::Wheel:
    return make(static_cast<TWheelBuilder*>(nullptr));
  // Descendant breaks out to the shared fallback below, so a value outside the listed kinds also
  // gets a descendant layout.
  case ImportKind::Descendant:
    break;
  }
  return make(static_cast<TDescendantBuilder*>(nullptr));
}

} // namespace

TreeLayoutResult LayOutTree(ImportKind kind, const FamilySource& source, RecordId root,
                            const TreeImportSettings& settings, int32_t lineHeight,
                            int32_t databaseIndex, ProgressService& progress,
                            MessageService& messages, const TreeLayoutOptions& options) {
  TreeLayoutResult result;
  // Wheel charts use their own gridless geometry; the other kinds use the grid-aware tree
  // geometry.
  const TTreeGeometry geo = kind == ImportKind::Wheel ? ComputeWheelGeometry(settings, lineHeight)
                                                      : ComputeTreeGeometry(settings, lineHeight);
  const Catalogue& cat = Catalogue::Current();
  // The maximum is a quarter of the person rows, but at least 1: 10 rows give 2, and 3 rows give
  // 1.
  ProgressScope scope(
      progress, options.OwnProgress,
      std::max(1, source.RowCount(QString::fromLatin1(kPersonTable)) / 4),
      FillPlaceholders(cat.Str(Str::Arranging), {FamilyFileSession::KindWord(kind)}));

  // The elements number from 1; the apply step turns the numbers into the chart's.
  int32_t nextId = 1;
  TTreeImport* walk = nullptr;
  const std::unique_ptr<TTreeLayout> layout = MakeLayout(kind, source, settings, geo, databaseIndex,
                                                         nextId, progress, messages, options, walk);
  TLaidOutTree laid = layout->Lay(root, options.Today);
  // Abort is read after the layout, so whatever was built before it is still emitted and returned.
  result.Aborted = progress.AbortRequested();
  result.Elements = Emit(std::move(laid), nextId, geo, settings, layout->Descendant());

  // walk points into layout, which is still alive here.
  const TTreeRunState& run = walk->Run();
  result.People = run.People;
  result.Families = run.Families;
  // Deepest is taken as zero-based: a Deepest of 3 reports 4 generations.
  result.Generations = run.Deepest + 1;
  result.Incomplete = run.TooBigShown || run.ProblemShown;
  // nextId started at 1 and always holds the next free id, so ending at 8 means ids 1 to 7 were
  // used.
  result.IdsUsed = nextId - 1;
  return result;
}

} // namespace sylvoran
