/*
 * Builds the chart of a person's ancestors as a tree of branch groups. Each group holds one
 * person's box, the lines to that box and the groups of the father and mother. Build resets the
 * walk state and starts the recursion at the geometry's start point. BuildAncestralBranch places a
 * box, hands ownership of its group to the child's group or to root_, then recurses into the
 * parents and lays them side by side along the sibling axis. The walk object decides whether a
 * person is entered, kept, expanded or taken deeper. Ahead turns the generation direction into a
 * sign, so the same arithmetic serves both upward and rightward trees.
 */
#include "treeimport/AncestralBuilder.h"

#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "messages/Catalogue.h"

#include <algorithm>

namespace sylvoran {

// The marriage comes from the person's parent family. A record id of 0 or less, or a missing
// family record, means no parents.
ParentsOf FindParents(const FamilySource& source, RecordId person) {
  ParentsOf p;
  const std::optional<RecordId> family = source.ParentFamily(person);
  if (!family || *family <= 0)
    return p;
  const FamilyRecord marriage = source.Family(*family);
  if (marriage.IsNull())
    return p;
  p.Marriage = *family;
  const RecordId husband = marriage.Int(u"IDIRHusb", 0);
  const RecordId wife = marriage.Int(u"IDIRWife", 0);
  if (husband > 0) {
    const FamilyRecord h = source.Person(husband);
    // A husband whose Gender is 1 is left out. A wife is kept only when her Gender is 1, so either
    // parent may stay 0 while the marriage is still set.
    if (!h.IsNull() && h.Int(u"Gender", 0) != 1)
      p.Father = husband;
  }
  if (wife > 0) {
    const FamilyRecord w = source.Person(wife);
    if (!w.IsNull() && w.Int(u"Gender", 0) == 1)
      p.Mother = wife;
  }
  return p;
}

TAncestralBuilder::TAncestralBuilder(const FamilySource& source, const TreeImportSettings& settings,
                                     const TTreeGeometry& geometry, int32_t databaseIndex,
                                     int32_t& nextElementId, ProgressService& progress,
                                     MessageService& messages, TPictureHooks pictures)
    : TTreeImport(source, settings, geometry, databaseIndex, nextElementId, progress, messages,
                  std::move(pictures)) {
  MiddleConnector = true;
  // With a vertical layout, Ahead subtracts. Ahead(100, 20) gives 80, moving towards the top;
  // horizontally it gives 120.
  dir_ = geo_.Vertical ? -1 : 1;
}

std::unique_ptr<TBranchGroup> TAncestralBuilder::Build(RecordId root) {
  // The walk state and root_ carry over from an earlier Build, so both are cleared first.
  walk_.Restart();
  root_.reset();
  if (source_.Person(root).IsNull())
    return nullptr;
  Place at;
  at.Sib = geo_.Sib(geo_.X0, geo_.Y0);
  at.Gen = geo_.Gen(geo_.X0, geo_.Y0);
  at.IsRoot = true;
  int32_t extent = at.Sib;
  BuildAncestralBranch(root, at, extent);
  // root_ stays empty when the root's branch was dropped by the walk, and then null is returned.
  return std::move(root_);
}

TBranchGroup* TAncestralBuilder::BuildAncestralBranch(RecordId person, const Place& at,
                                                      int32_t& sibExtent) {
  if (!walk_.EnterPerson())
    return nullptr;
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  const int32_t step = geo_.Step;
  // Every line of this branch runs along the connector, one step past the branch's sibling cursor.
  const int32_t connector = AddClamped(at.Sib, step);
  auto ownBox = std::make_unique<TChartGroup>();
  TChartGroup& box = *ownBox;

  // The line from the child's bar (or the child's own line, for a single parent) to the box.
  int32_t lineSide = 0; // the frame's edge towards the child
  int32_t boxStart = at.Gen;
  TChartLine* line = nullptr;
  if (at.IsRoot) {
    // The root has no incoming line, so the edge towards the child sits one BaseGap behind the
    // start point.
    lineSide = Ahead(at.Gen, -int64_t{geo_.BaseGap});
  } else {
    const int32_t lineEnd = Ahead(at.Gen, geo_.GenGap);
    if (at.Incoming) {
      // A single parent takes over the child's line and moves only its end to lineEnd. The start
      // stays at the child's box, so no second line is drawn.
      const ChartPoint end = geo_.At(geo_.Sib(at.Incoming->EndX, at.Incoming->EndY), lineEnd);
      at.Incoming->SetPoints(at.Incoming->StartX, at.Incoming->StartY, end.X, end.Y);
      line = at.Incoming;
    } else {
      line = AddLine(box, geo_.At(connector, at.Gen), geo_.At(connector, lineEnd), o.NormalLine);
    }
    lineSide = lineEnd;
    // The box starts one BaseGap beyond the line's end.
    boxStart = Ahead(lineEnd, geo_.BaseGap);
  }

  const bool wasPlaced = walk_.WasPlaced(person);
  const ChartPoint origin = geo_.At(at.Sib, boxStart);
  TTextStack stack{origin.X, origin.Y, origin.X};
  // The box's size before the texts are added marks the first element they add, which is the one
  // the line is joined to.
  const size_t before = box.Children.size();
  const int shownBefore = walk_.PeopleShown();
  AddAncestorBox(person, at.Marriage, box, stack, wasPlaced);
  // The line ends at the first element of the box, the one nearest to the child.
  if (line && root.JoinLines && box.Children.size() > before)
    box.Children[before]->AddJoin(line, false);
  // When the walk does not keep the box, ownBox and its elements are destroyed at return. The
  // handed-on line's EndElement is therefore cleared so that it names nothing in them.
  if (!walk_.KeepBox(shownBefore)) {
    if (at.Incoming)
      at.Incoming->EndElement = nullptr;
    return nullptr;
  }

  auto ownBranch = std::make_unique<TBranchGroup>(geo_.Vertical);
  TBranchGroup* branch = ownBranch.get();
  branch->SetBox(std::move(ownBox));
  branch->Connector = connector;
  // Each branch is owned by its child's branch; only the root branch is held in root_.
  if (at.Child)
    at.Child->AddBranch(std::move(ownBranch));
  else
    root_ = std::move(ownBranch);

  if (walk_.IsFlaggedDuplicate(wasPlaced))
    AddDuplicateMarker(box, stack.X, stack.Y, !Upward(), stack.Right);
  // Someone who is their own ancestor is shown but not walked again.
  const bool expand = walk_.Expand(person, wasPlaced);

  // The box's far edge along the generation axis and the frame's edge towards the parents.
  const int32_t boxEnd = Upward() ? stack.Y : geo_.RoundUpGen(stack.Right);
  const int32_t barSide = Ahead(boxEnd, geo_.BaseGap);
  // The sibling axis is X when upward and Y when rightward, so the box's far edge on it comes from
  // Right or from Y.
  int32_t branchExtent = std::max(sibExtent, Upward() ? stack.Right : stack.Y);

  if (expand && walk_.WithinGenerations()) {
    const ParentsOf parents = FindParents(source_, person);
    if (parents.Marriage > 0) {
      walk_.CountFamily();
      if (parents.Father > 0 || parents.Mother > 0) {
        // The parents' bar lies one GenGap beyond the box's far edge, and the up line joins the
        // box's last non-line element to it.
        const int32_t barLevel = Ahead(barSide, geo_.GenGap);
        TChartElement* last = LastNonLine(box);
        TChartLine* up =
            AddLine(box, geo_.At(connector, barSide), geo_.At(connector, barLevel), o.NormalLine);
        if (root.JoinLines && last)
          last->AddJoin(up, true);
        branch->BarLevel = barLevel;
        // With only one parent known, that parent takes over the up line as its incoming line
        // instead of starting a new one.
        const bool single = parents.Father <= 0 || parents.Mother <= 0;
        if (walk_.MayGoDeeper()) {
          walk_.EnterPath(person);
          walk_.Deeper();
          // The father starts at this branch's cursor, and the mother one step past the father's
          // extent. At.Sib 0, father extent 200 and step 10 place her at 210. A dropped father
          // leaves her at 0.
          int32_t cursor = at.Sib;
          TBranchGroup* father = nullptr;
          TBranchGroup* mother = nullptr;
          if (parents.Father > 0) {
            int32_t extent = cursor;
            father = BuildAncestralBranch(
                parents.Father,
                Place{branch, parents.Marriage, cursor, barLevel, single ? up : nullptr, false},
                extent);
            if (father) {
              branchExtent = std::max(branchExtent, extent);
              cursor = AddClamped(extent, step);
            }
          }
          if (parents.Mother > 0) {
            int32_t extent = cursor;
            // The marriage is shown once: in the father's box when he is known.
            mother = BuildAncestralBranch(parents.Mother,
                                          Place{branch, parents.Father > 0 ? 0 : parents.Marriage,
                                                cursor, barLevel, single ? up : nullptr, false},
                                          extent);
            if (mother)
              branchExtent = std::max(branchExtent, extent);
          }
          walk_.Shallower();
          walk_.LeavePath(person);
          // A bar is drawn only when both parents were built, and only when their connectors
          // differ.
          if (father && mother) {
            branch->BarStart = father->Connector;
            branch->BarEnd = mother->Connector;
            branch->HasBar = branch->BarStart != branch->BarEnd;
          }
        }
      }
    }
  }

  // The connector set before the recursion was used for the lines. It is replaced by the position
  // AlignBox returns.
  branch->Connector = AlignBox(box);
  if (root.Boxed)
    FrameBox(box, barSide, lineSide, step);
  branch->CalcGroupBounds();
  // The caller's extent grows to this branch's widest point, parents included, rounded up to the
  // sibling grid.
  sibExtent = std::max(sibExtent, geo_.RoundUpSib(branchExtent));
  return branch;
}

void TAncestralBuilder::AddAncestorBox(RecordId person, RecordId marriage, TChartGroup& box,
                                       TTextStack& stack, bool alreadyPlaced) {
  // Upward the box is stacked from the bottom: the marriage first, the name last, so that it
  // reads name, details, events, pictures, marriage from the top. Downward in reading order.
  if (Upward()) {
    if (marriage > 0)
      AddMarriagePart(marriage, box, stack);
    AddPersonPart(person, box, stack);
  } else {
    AddPersonPart(person, box, stack);
    if (marriage > 0)
      AddMarriagePart(marriage, box, stack);
  }
  // The person is counted after the texts are made, and the count notes whether they were already
  // placed.
  walk_.CountPerson(alreadyPlaced);
}

void TAncestralBuilder::AddMarriagePart(RecordId marriage, TChartGroup& box, TTextStack& stack) {
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  const bool down = !Upward();
  const QString table = QString::fromLatin1(kFamilyTable);
  const FamilyRecord family = source_.Family(marriage);
  // A private marriage is shown only as its indicator followed by the word for private, with
  // record id 0, and without events or pictures, unless private records are included.
  if (family.Int(u"Private", 0) > 0 && !root.PrivateRecords) {
    MakeTextElement(box, stack.X, stack.Y, down, stack.Right, o.MarriageFont, 0,
                    Template(ImportTemplate::MarriageIndicator) + QStringLiteral(" ") +
                        Catalogue::Current().Str(Str::Private),
                    table);
    return;
  }
  // A marriage without details still shows its indicator, as in descendant trees.
  auto details = [&] {
    // When the details template makes no element, the bare indicator is shown in its place.
    if (root.MarriageDetails &&
        !MakeTextElement(box, stack.X, stack.Y, down, stack.Right, o.MarriageFont, marriage,
                         Template(ImportTemplate::MarriageDetails), table))
      MakeTextElement(box, stack.X, stack.Y, down, stack.Right, o.MarriageFont, marriage,
                      Template(ImportTemplate::MarriageIndicator), table);
  };
  if (down)
    details();
  if (root.Events)
    AddEvents(box, stack, down, OwnerKind::Family, marriage);
  if (root.IncludePictures)
    AddPictures(box, stack, down, OwnerKind::Family, marriage, geo_.BaseGap);
  // Upward, the details are added last so that they sit on top of the marriage's events and
  // pictures.
  if (!down)
    details();
}

void TAncestralBuilder::AddPersonPart(RecordId person, TChartGroup& box, TTextStack& stack) {
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  const bool down = !Upward();
  const QString table = QString::fromLatin1(kPersonTable);
  // A private person is reduced to one text in the details font, with no name, events or pictures.
  if (source_.Person(person).Int(u"Private", 0) > 0 && !root.PrivateRecords) {
    MakeTextElement(box, stack.X, stack.Y, down, stack.Right, o.DetailsFont, 0,
                    Catalogue::Current().Str(Str::Private), table);
    return;
  }
  auto name = [&] {
    MakeTextElement(box, stack.X, stack.Y, down, stack.Right, o.NamesFont, person,
                    Template(ImportTemplate::Name), table);
  };
  auto details = [&] {
    if (root.PersonDetails)
      MakeTextElement(box, stack.X, stack.Y, down, stack.Right, o.DetailsFont, person,
                      Template(ImportTemplate::PersonDetails), table);
  };
  if (down) {
    name();
    details();
  }
  if (down) {
    if (root.Events)
      AddEvents(box, stack, true, OwnerKind::Person, person);
    if (root.IncludePictures)
      AddPictures(box, stack, true, OwnerKind::Person, person, geo_.BaseGap);
  } else {
    // Upward, the order is the reverse of downward, pictures to name, so that the stacked box
    // still reads name first from the top.
    if (root.IncludePictures)
      AddPictures(box, stack, false, OwnerKind::Person, person, geo_.BaseGap);
    if (root.Events)
      AddEvents(box, stack, false, OwnerKind::Person, person);
    details();
    name();
  }
}

} // namespace sylvoran
