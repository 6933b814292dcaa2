#pragma once

#include "editor/ButtonBarLayout.h"

#include <QDialog>
#include <QIcon>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QRadioButton;

namespace sylvoran {

class ButtonListWidget;

// How a button of the bar shows in the dialog's lists: its hint and its picture.
struct BarButtonLook {
  QString Text;
  QIcon Icon;
};

// "Customise button bar": the buttons not on the bar and the buttons on it, dragged from one
// list to the other (and along the bar list) to choose the bar's buttons and their order; the
// bar's position and its button size.
class TCustomButtonForm final : public QDialog {
  Q_OBJECT
public:
  using LookOf = std::function<BarButtonLook(const QString& name)>;

  explicit TCustomButtonForm(QWidget* parent = nullptr);
  ~TCustomButtonForm() override;

  // Fills the lists from the bar as it stands and sets the choices before showing.
  void Prepare(const std::vector<BarButton>& bar, LookOf look, ToolBarPosition at, bool small);

  // What the user chose.
  std::vector<BarButton> Bar() const;
  ToolBarPosition Position() const;
  bool SmallButtons() const;

  // A drop of `source`'s selected entries onto `target` at `row` (the row of the bar list the
  // entries go before; ignored for the available list). What a drag between the lists ends in.
  void Drop(QListWidget* source, QListWidget* target, int row);
  // Selects the entries at `rows` of `list` (and no others).
  static void Select(QListWidget* list, const std::vector<int>& rows);

  QListWidget* AvailableList = nullptr;
  QListWidget* BarList = nullptr;
  QRadioButton* TopRB = nullptr;
  QRadioButton* BottomRB = nullptr;
  QRadioButton* LeftRB = nullptr;
  QRadioButton* RightRB = nullptr;
  QRadioButton* LargeRB = nullptr;
  QRadioButton* SmallRB = nullptr;

private:
  void Refill();
  QString SpaceText() const;

  LookOf look_;
  std::unique_ptr<ButtonBarLists> lists_;
  QLabel* spaceText_ = nullptr; // the space entry's text in the current language
};

} // namespace sylvoran
