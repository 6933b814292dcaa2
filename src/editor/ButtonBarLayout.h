#pragma once

// The button bar's layout without widgets: which buttons it shows, in which order, with which
// separators; the stored form of that layout; and the two lists of the customising dialog
// ("Extra buttons available" and "Buttons on the button bar now") with the moves between them.

#include "settings/Preferences.h"

#include <QString>

#include <functional>
#include <vector>

namespace sylvoran {

// One button of the bar, in bar order. A separator is a button of its own with a name, so that
// the stored layout can place it; the separators that are hidden form the pool the dialog's
// "<space>" entry draws from.
struct BarButton {
  QString Name;
  bool Separator = false;
  bool Visible = true;
  bool operator==(const BarButton&) const = default;
};

// The designed bar rearranged by a stored layout: buttons are ordered by their stored
// position and shown or hidden by their stored letter; a stored name that is no longer a
// button is ignored; a button without an entry goes hidden to the end (in designed order).
// An empty stored layout leaves the designed bar as it is.
std::vector<BarButton> ApplyStoredLayout(const std::vector<BarButton>& designed,
                                         const std::vector<ToolBarButtonSetting>& stored);

// The stored form of a bar: each button at its place, with its visibility.
std::vector<ToolBarButtonSetting> StoredLayout(const std::vector<BarButton>& bar);

// The row a drop lands on: the row boundary nearest to `y` (item height `itemHeight`, first
// shown row `topRow`), at most `count`.
int DropRow(int y, int itemHeight, int topRow, int count);

// The two lists of the customising dialog. An entry is a button's name; the space entry (the
// pool of hidden separators) has an empty name. The available list is kept sorted by the
// entries' texts; the bar list is in bar order and holds separators by their own names.
class ButtonBarLists {
public:
  using TextOf = std::function<QString(const QString& name)>;

  // The lists as the bar stands: a shown button (or separator) goes into the bar list, a hidden
  // separator into the pool, any other hidden button into the available list. `text` gives the
  // text an entry is sorted by (the space entry's text is `spaceText`).
  ButtonBarLists(const std::vector<BarButton>& bar, TextOf text, QString spaceText);

  const std::vector<QString>& Available() const { return available_; }
  const std::vector<QString>& OnBar() const { return onBar_; }
  size_t PoolSize() const { return pool_.size(); }
  bool IsSeparator(const QString& name) const;
  static bool IsSpace(const QString& name) { return name.isEmpty(); }

  // Moves the available entries at `rows` (in list order) onto the bar, inserting them from
  // `row` on. The space entry inserts one pooled separator each time; it leaves the available
  // list when the pool is empty.
  void MoveToBar(std::vector<int> rows, int row);
  // Takes the bar entries at `rows` off the bar: buttons into the available list, separators
  // back into the pool (bringing back the space entry).
  void MoveToAvailable(std::vector<int> rows);
  // Moves the bar entries at `rows` to `row`, in their order (`row` counts the entries before
  // the move).
  void MoveWithinBar(std::vector<int> rows, int row);

  // The bar the lists describe: the bar list shown in its order, then the available buttons and
  // the pooled separators hidden.
  std::vector<BarButton> Bar() const;

private:
  void AddAvailable(const QString& name);
  static std::vector<int> Clean(std::vector<int> rows, size_t count);

  TextOf text_;
  QString spaceText_;
  std::vector<QString> available_;
  std::vector<QString> onBar_;
  std::vector<QString> pool_;       // hidden separators, first out first
  std::vector<QString> separators_; // every separator's name
};

} // namespace sylvoran
