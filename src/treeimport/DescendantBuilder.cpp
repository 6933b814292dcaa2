/*
 * Builds the descendant tree of one root person as nested TBranchGroup objects whose coordinates
 * are given as sibling and generation values and converted by geo_. BuildDescendantBranch lays out
 * a person's box under the line from the parents. With one marriage the family goes into that same
 * box; with several, each marriage gets its own family branch side by side under a marriage bar.
 * BuildFamilyBranch adds the marriage text, events, pictures and spouse, then recurses into each
 * child under a bar. Each call widens the caller's sibExtent so the next sibling starts one Step
 * beyond it, while calls on walk_ bracket the recursion and record who was placed.
 */
#include "treeimport/DescendantBuilder.h"

#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "messages/Catalogue.h"

#include <algorithm>

namespace sylvoran {

namespace {

// Forwards to AddClamped, letting callers pass 64-bit offsets such as -BaseGap without a cast.
int32_t Add(int32_t a, int64_t b) {
  return AddClamped(a, b);
}

} // namespace

TTextStack TDescendantBuilder::StackAt(int32_t sib, int32_t gen) const {
  const ChartPoint p = geo_.At(sib, gen);
  // Right starts equal to X: the stack begins with zero width at the point.
  return TTextStack{p.X, p.Y, p.X};
}

std::unique_ptr<TBranchGroup> TDescendantBuilder::Build(RecordId root) {
  // The walk state is restarted and any previous tree dropped, so an early return yields null.
  walk_.Restart();
  root_.reset();
  if (source_.Person(root).IsNull())
    return nullptr;
  const int32_t sib = geo_.Sib(geo_.X0, geo_.Y0);
  const int32_t gen = geo_.Gen(geo_.X0, geo_.Y0);
  int32_t extent = sib;
  // With no parent the branch is stored in root_, which is handed to the caller.
  BuildDescendantBranch(root, nullptr, sib, extent, nullptr, true, gen);
  return std::move(root_);
}

QList<MarriageLink> TDescendantBuilder::MarriagesOf(RecordId person, SpouseRole role) {
  QList<MarriageLink> marriages = source_.Marriages(person, role);
  // The list is cut at the first marriage whose Order repeats the one before and the problem
  // reported once: orders 1, 2, 2, 3 keep the first two.
  for (qsizetype i = 1; i < marriages.size(); ++i) {
    if (marriages[i].Order != marriages[i - 1].Order)
      continue;
    walk_.ReportProblem(Catalogue::Current().Str(Str::MarriagesForPerson) + QStringLiteral(" #") +
                        QString::number(person));
    marriages.resize(i);
    break;
  }
  return marriages;
}

TBranchGroup* TDescendantBuilder::BuildDescendantBranch(RecordId person, TBranchGroup* parent,
                                                        int32_t sib, int32_t& sibExtent,
                                                        TChartLine* incoming, bool isRoot,
                                                        int32_t gen) {
  // When walk_ refuses another person no branch is made and the caller does not advance its
  // cursor.
  if (!walk_.EnterPerson())
    return nullptr;
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  const int32_t step = geo_.Step;
  auto ownBox = std::make_unique<TChartGroup>();
  TChartGroup& box = *ownBox;

  // The line from the parents' bar (or their down line, for an only child) to the box.
  int32_t frameStart = 0;
  int32_t boxGen = gen;
  TChartLine* line = nullptr;
  // The root has no incoming line. For anyone else the line runs GenGap from the parents' bar at
  // gen and the texts start BaseGap below it: gen 200, GenGap 20 and BaseGap 10 give a line to 220
  // and texts from 230.
  if (isRoot) {
    frameStart = Add(gen, -int64_t{geo_.BaseGap});
  } else {
    const int32_t lineEnd = Add(gen, geo_.GenGap);
    // An only child extends the parents' down line to lineEnd, keeping its sibling coordinate;
    // otherwise a new line is drawn at sib + step inside this box.
    if (incoming) {
      const ChartPoint end = geo_.At(geo_.Sib(incoming->EndX, incoming->EndY), lineEnd);
      incoming->SetPoints(incoming->StartX, incoming->StartY, end.X, end.Y);
      line = incoming;
    } else {
      line = AddLine(box, geo_.At(Add(sib, step), gen), geo_.At(Add(sib, step), lineEnd),
                     o.NormalLine);
    }
    frameStart = lineEnd;
    boxGen = Add(lineEnd, geo_.BaseGap);
  }

  // Captured before the box is added, then used for the box and again for the duplicate marker and
  // Expand.
  const bool wasPlaced = walk_.WasPlaced(person);
  TTextStack stack = StackAt(sib, boxGen);
  const int shownBefore = walk_.PeopleShown();
  AddPersonBox(person, box, stack, line, !isRoot, wasPlaced);
  // KeepBox compares with the count taken before the box was added. A refused box is freed with
  // the line it owns.
  if (!walk_.KeepBox(shownBefore)) {
    // The box goes; the parents' down line no longer ends at one of its texts.
    if (incoming)
      incoming->EndElement = nullptr;
    return nullptr;
  }

  auto ownBranch = std::make_unique<TBranchGroup>(geo_.Vertical);
  TBranchGroup* branch = ownBranch.get();
  branch->SetBox(std::move(ownBox));
  // A provisional connector; AlignBox replaces it once the box is complete.
  branch->Connector = Add(sib, step);
  if (parent)
    parent->AddBranch(std::move(ownBranch));
  else
    root_ = std::move(ownBranch);

  if (walk_.IsFlaggedDuplicate(wasPlaced))
    AddDuplicateMarker(box, stack.X, stack.Y, true, stack.Right);
  // Someone who descends from themselves is shown but not walked again.
  const bool expand = walk_.Expand(person, wasPlaced);

  // The extent never shrinks below the caller's, and the frame ends BaseGap past the last text.
  int32_t branchExtent = std::max(sibExtent, SibEnd(stack));
  const int32_t frameEnd = Add(GenEnd(stack), geo_.BaseGap);
  qsizetype marriageCount = 0;
  if (expand) {
    walk_.EnterPath(person);
    // Gender 1 is taken as female, and the person's marriages are looked up in that role.
    const bool wife = source_.Person(person).Int(u"Gender", 0) == 1;
    const QList<MarriageLink> marriages =
        MarriagesOf(person, wife ? SpouseRole::Wife : SpouseRole::Husband);
    marriageCount = marriages.size();
    // A single marriage is written into the person's own box and stack with no family branch of
    // its own, which is why the frame below is skipped when marriageCount is 1.
    if (marriageCount == 1) {
      BuildFamilyBranch(marriages.front(), wife, branch, &box, &stack, frameStart, sib,
                        branchExtent, gen);
    } else if (marriageCount >= 2) {
      // Several marriages hang from a bar GenGap below the frame. With ConnectMarriages a line
      // runs down to the bar, and the bar starts at the person's connector.
      const int32_t barLevel = Add(frameEnd, geo_.GenGap);
      if (root.ConnectMarriages) {
        TChartElement* last = LastNonLine(box);
        TChartLine* down = AddLine(box, geo_.At(Add(sib, step), frameEnd),
                                   geo_.At(Add(sib, step), barLevel), o.MarriageLine);
        if (root.JoinLines && last)
          last->AddJoin(down, true);
        branch->BarLevel = barLevel;
        branch->BarStart = Add(sib, step);
        branch->BarIsMarriage = true;
      }
      // Families are laid side by side: after each one built, the cursor moves one Step past its
      // extent; a family that is not built does not advance it.
      int32_t cursor = sib;
      TBranchGroup* lastFamily = nullptr;
      for (const MarriageLink& m : marriages) {
        int32_t familyExtent = cursor;
        if (TBranchGroup* family = BuildFamilyBranch(m, wife, branch, nullptr, nullptr, 0, cursor,
                                                     familyExtent, barLevel)) {
          lastFamily = family;
          branchExtent = std::max(branchExtent, familyExtent);
          cursor = Add(familyExtent, step);
        }
      }
      // The bar ends at the last family's connector and is drawn only if it spans some distance.
      if (root.ConnectMarriages && lastFamily) {
        branch->BarEnd = lastFamily->Connector;
        branch->HasBar = branch->BarEnd != branch->BarStart;
      }
    }
    walk_.LeavePath(person);
  }

  branch->Connector = AlignBox(box);
  if (root.Boxed && marriageCount != 1)
    FrameBox(box, frameStart, frameEnd, step);
  branch->CalcGroupBounds();
  // The caller's extent grows by this branch's extent rounded up by geo_, and never shrinks.
  sibExtent = std::max(sibExtent, geo_.RoundUpSib(branchExtent));
  return branch;
}

TBranchGroup* TDescendantBuilder::BuildFamilyBranch(const MarriageLink& marriage, bool personIsWife,
                                                    TBranchGroup* personBranch, TChartGroup* shared,
                                                    TTextStack* stack, int32_t frameStart,
                                                    int32_t sib, int32_t& sibExtent, int32_t gen) {
  // The abort check applies only to a separate family box; in the shared case the person's box
  // already exists and is completed.
  if (!shared && walk_.AbortRequested())
    return nullptr;
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  const int32_t step = geo_.Step;
  walk_.CountFamily();

  std::unique_ptr<TChartGroup> ownBox;
  TChartGroup* box = shared;
  TTextStack texts;
  TChartLine* marriageLine = nullptr;
  // A shared box continues the person's text stack. A separate box starts GenGap below gen, with
  // its texts BaseGap further and a marriage line from gen down to the frame.
  if (shared) {
    texts = *stack;
  } else {
    ownBox = std::make_unique<TChartGroup>();
    box = ownBox.get();
    frameStart = Add(gen, geo_.GenGap);
    texts = StackAt(sib, Add(frameStart, geo_.BaseGap));
    if (root.ConnectMarriages)
      marriageLine = AddLine(*box, geo_.At(Add(sib, step), gen),
                             geo_.At(Add(sib, step), frameStart), o.MarriageLine);
  }

  // The marriage text.
  const QString familyTable = QString::fromLatin1(kFamilyTable);
  const FamilyRecord family = source_.Family(marriage.Family);
  if (root.MarriageDetails) {
    // A private family without Private records shows the indicator and the private word with
    // record 0. Otherwise the details template is tried, falling back to the indicator when
    // MakeTextElement returns false.
    if (family.Int(u"Private", 0) > 0 && !root.PrivateRecords) {
      MakeTextElement(*box, texts.X, texts.Y, true, texts.Right, o.MarriageFont, 0,
                      Template(ImportTemplate::MarriageIndicator) + QStringLiteral(" ") +
                          Catalogue::Current().Str(Str::Private),
                      familyTable);
    } else if (!MakeTextElement(*box, texts.X, texts.Y, true, texts.Right, o.MarriageFont,
                                marriage.Family, Template(ImportTemplate::MarriageDetails),
                                familyTable)) {
      MakeTextElement(*box, texts.X, texts.Y, true, texts.Right, o.MarriageFont, marriage.Family,
                      Template(ImportTemplate::MarriageIndicator), familyTable);
    }
  } else {
    MakeTextElement(*box, texts.X, texts.Y, true, texts.Right, o.MarriageFont, marriage.Family,
                    Template(ImportTemplate::MarriageIndicator), familyTable);
  }
  if (root.Events)
    AddEvents(*box, texts, true, OwnerKind::Family, marriage.Family);
  if (root.IncludePictures)
    AddPictures(*box, texts, true, OwnerKind::Family, marriage.Family, geo_.BaseGap);

  // The spouse, when of the other sex.
  const RecordId spouseId = personIsWife ? marriage.Husband : marriage.Wife;
  const FamilyRecord spouse = spouseId > 0 ? source_.Person(spouseId) : FamilyRecord();
  // A spouse of the same sex as the person is not shown.
  if (!spouse.IsNull() && (spouse.Int(u"Gender", 0) == 1) != personIsWife) {
    AddPersonBox(spouseId, *box, texts, nullptr, false, walk_.WasPlaced(spouseId));
    // A spouse counts as placed: reached again as a descendant, they are a duplicate.
    walk_.MarkPlaced(spouseId);
  }
  if (marriageLine && root.JoinLines) {
    if (TChartElement* last = LastNonLine(*box))
      last->AddJoin(marriageLine, false);
  }

  // In the shared case the person's branch doubles as the family branch, so the bar and connector
  // below are set on it.
  TBranchGroup* branch = personBranch;
  if (!shared) {
    auto own = std::make_unique<TBranchGroup>(geo_.Vertical);
    own->SetBox(std::move(ownBox));
    branch = personBranch->AddBranch(std::move(own));
  }
  branch->BarStart = Add(sib, step);
  branch->Connector = Add(sib, step);

  int32_t familyExtent = std::max(sibExtent, SibEnd(texts));
  const int32_t boxEnd = GenEnd(texts);
  if (walk_.WithinGenerations()) {
    const QList<ChildLink> children = source_.Children(marriage.Family);
    if (!children.isEmpty()) {
      // The bar lies GenGap plus BaseGap past the texts, and the down line spans the GenGap above
      // it: boxEnd 300, GenGap 20 and BaseGap 10 give a bar at 330 and a line from 310.
      const int32_t barLevel = Add(boxEnd, int64_t{geo_.GenGap} + geo_.BaseGap);
      TChartElement* last = LastNonLine(*box);
      TChartLine* down =
          AddLine(*box, geo_.At(Add(sib, step), Add(barLevel, -int64_t{geo_.GenGap})),
                  geo_.At(Add(sib, step), barLevel), o.NormalLine);
      if (root.JoinLines && last)
        last->AddJoin(down, true);
      branch->BarLevel = barLevel;
      int32_t cursor = sib;
      TBranchGroup* lastChild = nullptr;
      for (const ChildLink& child : children) {
        // The depth limit is checked before each child, and Deeper and Shallower bracket the
        // recursive call. Only an only child receives the down line, to extend instead of drawing
        // its own.
        if (!walk_.MayGoDeeper())
          break;
        int32_t childExtent = cursor;
        walk_.Deeper();
        TBranchGroup* c =
            BuildDescendantBranch(child.Child, branch, cursor, childExtent,
                                  children.size() == 1 ? down : nullptr, false, barLevel);
        walk_.Shallower();
        if (c) {
          lastChild = c;
          familyExtent = std::max(familyExtent, childExtent);
          cursor = Add(childExtent, step);
        }
      }
      if (lastChild) {
        branch->BarEnd = lastChild->Connector;
        branch->HasBar = branch->BarEnd != branch->BarStart;
      }
    }
  }

  branch->Connector = AlignBox(*box);
  if (root.Boxed)
    FrameBox(*box, frameStart, Add(boxEnd, geo_.BaseGap), step);
  // A shared stack is written back so the person's caller sees the grown texts, and that branch
  // computes its bounds itself later.
  if (shared)
    *stack = texts;
  else
    branch->CalcGroupBounds();
  sibExtent = std::max(sibExtent, geo_.RoundUpSib(familyExtent));
  return branch;
}

} // namespace sylvoran
