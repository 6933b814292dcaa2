#include "treeimport/DescendantBuilder.h"

#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"

#include <algorithm>

namespace sylvoran {

namespace {

int32_t Add(int32_t a, int64_t b) {
  return AddClamped(a, b);
}

} // namespace

TTextStack TDescendantBuilder::StackAt(int32_t sib, int32_t gen) const {
  const ChartPoint p = geo_.At(sib, gen);
  return TTextStack{p.X, p.Y, p.X};
}

std::unique_ptr<TBranchGroup> TDescendantBuilder::Build(RecordId root) {
  run_ = TTreeRunState{};
  root_.reset();
  path_.clear();
  if (source_.Person(root).IsNull())
    return nullptr;
  const int32_t sib = geo_.Sib(geo_.X0, geo_.Y0);
  const int32_t gen = geo_.Gen(geo_.X0, geo_.Y0);
  int32_t extent = sib;
  BuildDescendantBranch(root, nullptr, sib, extent, nullptr, true, gen);
  return std::move(root_);
}

QList<MarriageLink> TDescendantBuilder::MarriagesOf(RecordId person, SpouseRole role) {
  QList<MarriageLink> marriages = source_.Marriages(person, role);
  for (qsizetype i = 1; i < marriages.size(); ++i) {
    if (marriages[i].Order != marriages[i - 1].Order)
      continue;
    const Catalogue& cat = Catalogue::Current();
    const MessageText text = FillMessage(
        cat.Msg(Msg::FamilyFileProblem), {},
        {cat.Str(Str::MarriagesForPerson) + QStringLiteral(" #") + QString::number(person)});
    messages_.ShowErrorHelp(text.Message, text.Info, text.Todo, MessageKind::Error, ButtonOK, 0);
    run_.ProblemShown = true;
    marriages.resize(i);
    break;
  }
  return marriages;
}

TBranchGroup* TDescendantBuilder::BuildDescendantBranch(RecordId person, TBranchGroup* parent,
                                                        int32_t sib, int32_t& sibExtent,
                                                        TChartLine* incoming, bool isRoot,
                                                        int32_t gen) {
  if (AbortRequested() || run_.StoppedTooBig)
    return nullptr;
  if (run_.People >= kMaxPeople) {
    run_.StoppedTooBig = true;
    ReportTooBig();
    return nullptr;
  }
  run_.Deepest = std::max(run_.Deepest, run_.Depth);
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  const int32_t step = geo_.Step;
  auto ownBox = std::make_unique<TChartGroup>();
  TChartGroup& box = *ownBox;

  // The line from the parents' bar (or their down line, for an only child) to the box.
  int32_t frameStart = 0;
  int32_t boxGen = gen;
  TChartLine* line = nullptr;
  if (isRoot) {
    frameStart = Add(gen, -int64_t{geo_.BaseGap});
  } else {
    const int32_t lineEnd = Add(gen, geo_.GenGap);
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

  const bool wasPlaced = run_.Placed.count(person) > 0;
  TTextStack stack = StackAt(sib, boxGen);
  const int shownBefore = run_.People;
  AddPersonBox(person, box, stack, line, !isRoot, wasPlaced);
  if (!CountProgress()) {
    run_.People = shownBefore;
    // The box goes; the parents' down line no longer ends at one of its texts.
    if (incoming)
      incoming->EndElement = nullptr;
    return nullptr;
  }

  auto ownBranch = std::make_unique<TBranchGroup>(geo_.Vertical);
  TBranchGroup* branch = ownBranch.get();
  branch->SetBox(std::move(ownBox));
  branch->Connector = Add(sib, step);
  if (parent)
    parent->AddBranch(std::move(ownBranch));
  else
    root_ = std::move(ownBranch);

  bool expand = true;
  if (wasPlaced && root.FlagDuplicates) {
    AddDuplicateMarker(box, stack.X, stack.Y, true, stack.Right);
    expand = false;
  } else {
    run_.Placed.insert(person);
  }
  // Someone who descends from themselves is shown but not walked again.
  if (path_.count(person) > 0)
    expand = false;

  int32_t branchExtent = std::max(sibExtent, SibEnd(stack));
  const int32_t frameEnd = Add(GenEnd(stack), geo_.BaseGap);
  qsizetype marriageCount = 0;
  if (expand) {
    path_.insert(person);
    const bool wife = source_.Person(person).Int(u"Gender", 0) == 1;
    const QList<MarriageLink> marriages =
        MarriagesOf(person, wife ? SpouseRole::Wife : SpouseRole::Husband);
    marriageCount = marriages.size();
    if (marriageCount == 1) {
      BuildFamilyBranch(marriages.front(), wife, branch, &box, &stack, frameStart, sib,
                        branchExtent, gen);
    } else if (marriageCount >= 2) {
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
      if (root.ConnectMarriages && lastFamily) {
        branch->BarEnd = lastFamily->Connector;
        branch->HasBar = branch->BarEnd != branch->BarStart;
      }
    }
    path_.erase(person);
  }

  branch->Connector = AlignBox(box);
  if (root.Boxed && marriageCount != 1)
    FrameBox(box, frameStart, frameEnd, step);
  branch->CalcGroupBounds();
  sibExtent = std::max(sibExtent, geo_.RoundUpSib(branchExtent));
  return branch;
}

TBranchGroup* TDescendantBuilder::BuildFamilyBranch(const MarriageLink& marriage, bool personIsWife,
                                                    TBranchGroup* personBranch, TChartGroup* shared,
                                                    TTextStack* stack, int32_t frameStart,
                                                    int32_t sib, int32_t& sibExtent, int32_t gen) {
  if (!shared && AbortRequested())
    return nullptr;
  const RootSelectionSettings& root = settings_.Root;
  const ImportOptions& o = settings_.Import;
  const int32_t step = geo_.Step;
  ++run_.Families;

  std::unique_ptr<TChartGroup> ownBox;
  TChartGroup* box = shared;
  TTextStack texts;
  TChartLine* marriageLine = nullptr;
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
  if (!spouse.IsNull() && (spouse.Int(u"Gender", 0) == 1) != personIsWife) {
    AddPersonBox(spouseId, *box, texts, nullptr, false, run_.Placed.count(spouseId) > 0);
    // A spouse counts as placed: reached again as a descendant, they are a duplicate.
    run_.Placed.insert(spouseId);
  }
  if (marriageLine && root.JoinLines) {
    if (TChartElement* last = LastNonLine(*box))
      last->AddJoin(marriageLine, false);
  }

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
  if (root.AllGenerations || run_.Depth < root.Generations) {
    const QList<ChildLink> children = source_.Children(marriage.Family);
    if (!children.isEmpty()) {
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
        if (run_.Depth + 1 > std::min(DepthLimit, kMaxDepth)) {
          ReportTooBig();
          break;
        }
        int32_t childExtent = cursor;
        ++run_.Depth;
        TBranchGroup* c =
            BuildDescendantBranch(child.Child, branch, cursor, childExtent,
                                  children.size() == 1 ? down : nullptr, false, barLevel);
        --run_.Depth;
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
  if (shared)
    *stack = texts;
  else
    branch->CalcGroupBounds();
  sibExtent = std::max(sibExtent, geo_.RoundUpSib(familyExtent));
  return branch;
}

} // namespace sylvoran
