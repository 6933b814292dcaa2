/*
 * Converts the button bar between its designed form, its stored form and the customising dialog's
 * two lists. ApplyStoredLayout and StoredLayout map bar places to positions capped to 0..99 and
 * back. ButtonBarLists is built from a bar and keeps four name vectors: available, on the bar, the
 * pool of hidden separators, and every separator name. The Move calls change these vectors after
 * cleaning their row lists, and Bar() turns them back into a bar. AddAvailable keeps the available
 * list sorted by text, and the empty-name space entry stays in it while the pool holds a
 * separator.
 */
#include "editor/ButtonBarLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sylvoran {

std::vector<BarButton> ApplyStoredLayout(const std::vector<BarButton>& designed,
                                         const std::vector<ToolBarButtonSetting>& stored) {
  if (stored.empty()) {
    return designed;
  }
  // The first entry of a name counts; names that are no button are never looked at.
  std::map<QString, const ToolBarButtonSetting*> byName;
  for (const ToolBarButtonSetting& s : stored) {
    byName.emplace(s.Name, &s);
  }
  struct Placed {
    int Position;
    BarButton Button;
  };
  std::vector<Placed> placed;
  placed.reserve(designed.size());
  for (const BarButton& b : designed) {
    const auto it = byName.find(b.Name);
    // A button without an entry starts hidden at 99, after every smaller stored position. Example:
    // stored C=0 and A=3, with B absent, gives C, A, then B hidden.
    Placed p{99, b};
    p.Button.Visible = false;
    if (it != byName.end()) {
      // Out-of-range stored positions still sort: -5 becomes 0 and 250 becomes 99.
      p.Position = std::clamp(it->second->Position, 0, 99);
      p.Button.Visible = it->second->Visible;
    }
    placed.push_back(p);
  }
  // Stable sort, so equal positions (such as the 99s) keep designed order.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.Position < b.Position; });
  std::vector<BarButton> bar;
  bar.reserve(placed.size());
  for (const Placed& p : placed) {
    bar.push_back(p.Button);
  }
  return bar;
}

std::vector<ToolBarButtonSetting> StoredLayout(const std::vector<BarButton>& bar) {
  std::vector<ToolBarButtonSetting> stored;
  stored.reserve(bar.size());
  for (size_t i = 0; i < bar.size(); ++i) {
    // Places past 99 are capped to match the clamp on reading; the stable sort then keeps them in
    // bar order.
    stored.push_back({static_cast<int32_t>(std::min<size_t>(i, 99)), bar[i].Visible, bar[i].Name});
  }
  return stored;
}

int DropRow(int y, int itemHeight, int topRow, int count) {
  // A zero or negative height cannot divide, so the drop goes to the end.
  if (itemHeight <= 0) {
    return count;
  }
  // Rounds to the nearest boundary: y=25 with height 20 gives 1.25, so 1, plus topRow 3 gives 4;
  // y=31 gives 1.55, so 2, giving 5.
  const int row = static_cast<int>(std::lround(static_cast<double>(y) / itemHeight)) + topRow;
  return std::clamp(row, 0, count);
}

ButtonBarLists::ButtonBarLists(const std::vector<BarButton>& bar, TextOf text, QString spaceText)
    : text_(std::move(text)), spaceText_(std::move(spaceText)) {
  for (const BarButton& b : bar) {
    // Every separator name is recorded whatever its visibility, so IsSeparator still knows it
    // after moves.
    if (b.Separator) {
      separators_.push_back(b.Name);
    }
    if (b.Visible) {
      onBar_.push_back(b.Name);
    } else if (b.Separator) {
      pool_.push_back(b.Name);
    } else {
      AddAvailable(b.Name);
    }
  }
  // The space entry is added once, and only if some separator is hidden.
  if (!pool_.empty()) {
    AddAvailable(QString());
  }
}

bool ButtonBarLists::IsSeparator(const QString& name) const {
  return std::find(separators_.begin(), separators_.end(), name) != separators_.end();
}

void ButtonBarLists::AddAvailable(const QString& name) {
  if (std::find(available_.begin(), available_.end(), name) != available_.end()) {
    return; // the space entry is there once
  }
  const auto textOf = [this](const QString& n) { return IsSpace(n) ? spaceText_ : text_(n); };
  const QString t = textOf(name);
  // Inserts before the first entry whose text sorts after, case-insensitively, so equal texts keep
  // their insertion order.
  const auto at = std::find_if(available_.begin(), available_.end(), [&](const QString& other) {
    return QString::compare(t, textOf(other), Qt::CaseInsensitive) < 0;
  });
  available_.insert(at, name);
}

std::vector<int> ButtonBarLists::Clean(std::vector<int> rows, size_t count) {
  // Sort, dedupe, then drop rows outside 0..count-1. Example: {5,2,2,-1} with count 4 becomes {2}.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::erase_if(rows, [count](int r) { return r < 0 || static_cast<size_t>(r) >= count; });
  return rows;
}

void ButtonBarLists::MoveToBar(std::vector<int> rows, int row) {
  rows = Clean(std::move(rows), available_.size());
  row = std::clamp(row, 0, static_cast<int>(onBar_.size()));
  // Names are taken first because erasing from available_ shifts the rows.
  std::vector<QString> moving;
  for (int r : rows) {
    moving.push_back(available_[static_cast<size_t>(r)]);
  }
  for (const QString& name : moving) {
    QString inserted = name;
    // After Clean the space entry occurs at most once, so each call inserts at most one separator,
    // the oldest in the pool.
    if (IsSpace(name)) {
      if (pool_.empty()) {
        continue;
      }
      inserted = pool_.front();
      pool_.erase(pool_.begin());
      if (pool_.empty()) {
        std::erase(available_, QString());
      }
    } else {
      std::erase(available_, name);
    }
    onBar_.insert(onBar_.begin() + row, inserted);
    // Advancing the row keeps the moved entries in their list order.
    ++row;
  }
}

void ButtonBarLists::MoveToAvailable(std::vector<int> rows) {
  rows = Clean(std::move(rows), onBar_.size());
  std::vector<QString> moving;
  for (int r : rows) {
    moving.push_back(onBar_[static_cast<size_t>(r)]);
  }
  for (const QString& name : moving) {
    std::erase(onBar_, name);
    if (IsSeparator(name)) {
      // AddAvailable skips the space entry if it is already listed.
      pool_.push_back(name);
      AddAvailable(QString());
    } else {
      AddAvailable(name);
    }
  }
}

void ButtonBarLists::MoveWithinBar(std::vector<int> rows, int row) {
  rows = Clean(std::move(rows), onBar_.size());
  row = std::clamp(row, 0, static_cast<int>(onBar_.size()));
  std::vector<QString> moving;
  // Taken out from the last so that the rows stay valid; the target moves up for each entry
  // taken out above it.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    moving.insert(moving.begin(), onBar_[static_cast<size_t>(*it)]);
    onBar_.erase(onBar_.begin() + *it);
    if (*it < row) {
      --row;
    }
  }
  // Example: bar A B C D, rows {0,2}, row 4. C goes (row becomes 3), A goes (row becomes 2),
  // leaving B D; inserting gives B D A C.
  onBar_.insert(onBar_.begin() + row, moving.begin(), moving.end());
}

// Hidden buttons follow the shown ones, so StoredLayout gives them positions after the bar.
std::vector<BarButton> ButtonBarLists::Bar() const {
  std::vector<BarButton> bar;
  for (const QString& name : onBar_) {
    bar.push_back({name, IsSeparator(name), true});
  }
  for (const QString& name : available_) {
    if (!IsSpace(name)) {
      bar.push_back({name, false, false});
    }
  }
  for (const QString& name : pool_) {
    bar.push_back({name, true, false});
  }
  return bar;
}

} // namespace sylvoran
