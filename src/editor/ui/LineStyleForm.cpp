/*
 * Provides the line style dialog: a list whose eight rows StyleItemDelegate paints as sample
 * lines, a width spin box, a colour button, and a Sample widget that redraws from the form's
 * record. SetStart loads the starting TLineStyle and the mixed flag while settingWidth_ silences
 * the widgets' change handlers. Each later user change updates record_, sets its own changed flag
 * and clears mixed_. Choice returns only the parts whose flag is set. Ask wraps this in a modal
 * run that yields nothing on cancel.
 */
#include "editor/ui/LineStyleForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include "chart/Colour.h"
#include "chart/LineStyle.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

// The row texts, in row order; a row's index is also its index into kLineStyleListCodes, so the
// two tables must keep the same order.
const char* const kStyleNames[8] = {"Dot",   "Dash",   "DashDot", "DashDotDot",
                                    "Solid", "Double", "Bullet",  "Square"};

// Each entry is drawn as a line of its style across the entry.
class StyleItemDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    const int row = index.row();
    // A row outside 0 to 7 falls back to the solid style rather than reading past the code table.
    const uint8_t code = row >= 0 && row < 8 ? kLineStyleListCodes[row] : uint8_t{lsSolid};
    const bool wide = code == lsDouble || code == lsBullet || code == lsSquare;
    // The line takes the palette's text colour, or its highlighted-text colour on the selected
    // row, so it stays visible against the fill drawn above.
    const QColor colour =
        selected ? option.palette.highlightedText().color() : option.palette.text().color();
    const TLineStyle style{code, wide ? 4 : 1, FromQColor(colour)};
    const int y = option.rect.center().y();
    DrawStyledLine(*painter, option.rect.left() + 3, y, option.rect.right() - 3, y, style, 1.0,
                   true);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Keeps the default width but fixes every row at 19 pixels high.
    return {QStyledItemDelegate::sizeHint(option, index).width(), 19};
  }
};

// The sample under "Current style".
class Sample final : public QWidget {
public:
  explicit Sample(TLineStyleForm& form) : QWidget(&form), form_(form) {
    setObjectName("SamplePB");
    setMinimumSize(160, 30);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // While the selection has no common style there is nothing to show, so only the white
    // background is drawn.
    if (!form_.Mixed()) {
      const int y = height() / 2;
      DrawStyledLine(p, 0, y, width(), y, form_.Record(), 1.0, true);
    }
  }

private:
  TLineStyleForm& form_;
};

} // namespace

TLineStyleForm::TLineStyleForm(QWidget* parent) : QDialog(parent) {
  setObjectName("LineStyleForm");
  LineStyleList = new QListWidget(this);
  LineStyleList->setObjectName("LineStyleList");
  // Adds one row per name, so the list always has eight rows.
  for (const char* name : kStyleNames) {
    LineStyleList->addItem(QString::fromLatin1(name));
  }
  LineStyleList->setItemDelegate(new StyleItemDelegate(LineStyleList));
  WidthSpin = new QSpinBox(this);
  WidthSpin->setObjectName("WidthSpin");
  // Allows widths from 0 to 1000; 0 is also what a mixed selection shows.
  WidthSpin->setRange(0, 1000);
  ColourBtn = new QPushButton(tr("C&olour"), this);
  ColourBtn->setObjectName("ColourBtn");
  SamplePB = new Sample(*this);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(LineStyleList);
  auto* right = new QVBoxLayout;
  auto* currentLabel = new QLabel(tr("Current style"), this);
  currentLabel->setObjectName("CurrentLabel");
  right->addWidget(currentLabel);
  right->addWidget(SamplePB);
  auto* form = new QFormLayout;
  form->addRow(tr("&Width"), WidthSpin);
  right->addLayout(form);
  right->addWidget(ColourBtn);
  right->addStretch();
  right->addWidget(buttons);
  layout->addLayout(right);

  ConnectHelpButton(buttons, kHelpTopic);
  KeepTranslated(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(LineStyleList, &QListWidget::currentRowChanged, this, [this](int row) {
    // settingWidth_ is true only inside SetStart, so its own setCurrentRow call is not taken as a
    // user change; row -1 comes from a cleared selection.
    if (settingWidth_ || row < 0 || row >= 8) {
      return;
    }
    record_.Style = kLineStyleListCodes[row];
    styleChanged_ = true;
    if (mixed_) {
      // The width shown (0) becomes the record's width only if the user sets it.
      mixed_ = false;
    }
    SamplePB->update();
  });
  // Any width the user sets clears mixed_, so the sample starts drawing the record from then on.
  connect(WidthSpin, &QSpinBox::valueChanged, this, [this](int value) {
    if (settingWidth_) {
      return;
    }
    record_.Width = value;
    widthChanged_ = true;
    mixed_ = false;
    SamplePB->update();
  });
  connect(ColourBtn, &QPushButton::clicked, this, [this] {
    // getColor returns an invalid colour when its dialog is cancelled, and the check below ignores
    // that case.
    const QColor c = QColorDialog::getColor(ToQColor(record_.Colour), this, tr("Colour"));
    if (c.isValid()) {
      PickColour(FromQColor(c));
    }
  });
}

// The colour button's handler and outside callers both come here, so each path marks the colour as
// changed in the same way.
void TLineStyleForm::PickColour(TColour colour) {
  record_.Colour = colour;
  colourChanged_ = true;
  mixed_ = false;
  SamplePB->update();
}

void TLineStyleForm::SetStart(const QString& caption, const LineStyleDialogState& start) {
  setWindowTitle(caption);
  record_ = start.Record;
  mixed_ = start.Mixed;
  // Clearing every changed flag makes Choice report only what happens after this call.
  styleChanged_ = widthChanged_ = colourChanged_ = false;
  settingWidth_ = true;
  // A mixed selection, or a style with no list entry (index below 0), ends with no current row.
  LineStyleList->setCurrentRow(mixed_ ? -1 : LineStyleListIndex(record_.Style));
  if (mixed_ || LineStyleListIndex(record_.Style) < 0) {
    // Clearing both the selection and the current item leaves no row highlighted.
    LineStyleList->clearSelection();
    LineStyleList->setCurrentItem(nullptr);
  }
  // A mixed selection shows width 0, but that value is not in the record: widthChanged_ stays
  // false unless the user changes the spin box.
  WidthSpin->setValue(mixed_ ? 0 : record_.Width);
  settingWidth_ = false;
  SamplePB->update();
}

// For example, if the user only picks a colour, then only Colour is set, and Style and Width stay
// as LineStyleChoice's defaults.
LineStyleChoice TLineStyleForm::Choice() const {
  LineStyleChoice c;
  if (styleChanged_) {
    c.Style = record_.Style;
  }
  if (widthChanged_) {
    c.Width = record_.Width;
  }
  if (colourChanged_) {
    c.Colour = record_.Colour;
  }
  return c;
}

std::optional<LineStyleChoice> TLineStyleForm::Ask(QWidget* parent, const QString& caption,
                                                   const LineStyleDialogState& start) {
  TLineStyleForm form(parent);
  form.SetStart(caption, start);
  // Any close other than OK returns nothing, and the changes are dropped.
  if (form.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return form.Choice();
}

} // namespace sylvoran
