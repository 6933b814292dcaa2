/*
 * Edits a chart text in place: a plain-text widget laid over the drawing area where the element's
 * text begins, sized in pixels from its chart size and the zoom. BeginEditText or BeginNewText set
 * font, wrap and alignment, place the widget and start editing. FinishEditingText writes the typed
 * text back, deletes an emptied element or adds a new one, then returns focus to the chart. After
 * each change CalcDimensions resizes the widget, so it grows with its text and never scrolls.
 */
#include "chart/ui/SylvoranEdit.h"

#include <QScrollBar>

#include "chart/TextMetrics.h"
#include "chart/ViewTransform.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace sylvoran {

// A plain frame and zero margins make TextOrigin just the frame width, which placement relies on.
TSylvoranEdit::TSylvoranEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setViewportMargins(0, 0, 0, 0);
  document()->setDocumentMargin(0);
  setTabChangesFocus(false);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  SetWrap(true, false);
  SetAlign(taLeft, false);
  hide();
}

float TSylvoranEdit::Zoom() const {
  // Falls back to 1 without a host or for a non-positive zoom, so divisions by it stay finite.
  if (!host_) {
    return 1.0f;
  }
  const float z = host_->EditingContext().Zoom();
  return z > 0 ? z : 1.0f;
}

void TSylvoranEdit::SetFont(const TFontInfo& font, bool recalc) {
  fullFont_ = font;
  // fullFont_ keeps the unscaled font for the element; the widget shows it divided by the zoom.
  const QFont shown = ToQFont(font, Zoom());
  setFont(shown);
  document()->setDefaultFont(shown);
  QPalette pal = palette();
  pal.setColor(QPalette::Text, ToQColor(font.Colour));
  setPalette(pal);
  const QFontMetrics fm(shown);
  // The width of W is the room CalcDimensions adds after the text; ten of them are the narrowest
  // unwrapped width.
  CharWidth = fm.horizontalAdvance(QLatin1Char('W'));
  MinWidth = 10 * CharWidth;
  // The text's lines are laid out at fractional heights: rounded up, the editor is never
  // shorter than its lines.
  const QFontMetricsF exact(shown);
  LineHeight = static_cast<int>(std::ceil(exact.height() + std::max(0.0, exact.leading())));
  if (recalc) {
    CalcDimensions();
  }
}

void TSylvoranEdit::SetWrap(bool wrap, bool recalc) {
  wrap_ = wrap;
  setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  if (recalc) {
    CalcDimensions();
  }
}

void TSylvoranEdit::SetAlign(int alignment, bool recalc) {
  alignment_ = alignment;
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(alignment == taRight    ? Qt::AlignRight
                      : alignment == taCentre ? Qt::AlignHCenter
                                              : Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document()->setDefaultTextOption(option);
  if (recalc) {
    CalcDimensions();
  }
}

QPoint TSylvoranEdit::TextOrigin() const {
  const int m = static_cast<int>(document()->documentMargin());
  return QPoint(frameWidth() + m, frameWidth() + m);
}

int TSylvoranEdit::TextAreaWidth() const {
  return width() - 2 * TextOrigin().x();
}

void TSylvoranEdit::ApplyWidth(int textAreaWidth) {
  resize(std::max(1, textAreaWidth) + 2 * TextOrigin().x(), height());
}

QString TSylvoranEdit::TextForElement() const {
  // Only hard breaks are kept: the wrapped display lines are the element's own business.
  QStringList lines = SplitHardLines(toPlainText());
  // Example: "a\nb\n" splits to "a" and "b", joins to "a\r\nb" and gets its final "\r\n" back
  // below.
  QString text = lines.join(QStringLiteral("\r\n"));
  const QString plain = toPlainText();
  if (!plain.isEmpty() &&
      (plain.endsWith(QLatin1Char('\n')) || plain.endsWith(QChar::ParagraphSeparator) ||
       plain.endsWith(QChar::LineSeparator))) {
    text += QStringLiteral("\r\n");
  }
  return text;
}

void TSylvoranEdit::CalcDimensions() {
  const QString plain = toPlainText();
  const QStringList hard = SplitHardLines(plain);
  const QFont shown = font();
  if (!wrap_) {
    int widest = 0;
    for (const QString& line : hard) {
      widest = std::max(widest, LineWidth(shown, line));
    }
    // Unwrapped, the width follows the widest line, at least MinWidth, plus one W of room for the
    // next character.
    ApplyWidth(std::max(MinWidth, widest) + CharWidth);
  }
  // Empty or blank text with no newline counts as one line.
  qsizetype n = 1;
  if (!TrimRight(plain).trimmed().isEmpty() || plain.contains(QLatin1Char('\n'))) {
    n = LayoutLines(shown, hard, TextAreaWidth(), wrap_).size();
    // LayoutLines drops the empty line after a final newline, but the cursor sits on it, so it
    // counts.
    if (plain.endsWith(QLatin1Char('\n'))) {
      ++n;
    }
    n = std::max<qsizetype>(n, 1);
  }
  // Example: 3 lines of 16 pixels give 52; the height is capped at 30000.
  const int64_t h = int64_t{n} * LineHeight + 4;
  resize(width(), static_cast<int>(std::min<int64_t>(h, 30000)));
  // The editor grows with its text: it never scrolls, so the first line stays in place
  // (a line that wrapped while typing scrolled it before the editor had grown).
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
}

void TSylvoranEdit::BeginEditText(TChartText* text) {
  if (!text || !host_) {
    return;
  }
  if (editing_) {
    // A text already being edited is committed before the next one starts.
    FinishEditingText(false);
  }
  const EditContext ctx = host_->EditingContext();
  const float zoom = Zoom();
  SetFont(text->Font, false);
  editedText_ = text;
  editing_ = true;
  // The editor's first character sits where the element's text begins.
  QPoint at(0, 0);
  if (ctx.view) {
    at = QPoint(ctx.view->ChartToScreenX(text->Left), ctx.view->ChartToScreenY(text->Top));
  }
  move(host_->DrawingAreaOffset() + at - TextOrigin());
  // Chart sizes divided by Zoom; e.g. TextWidth 200 at Zoom 2 gives a 100-pixel text area.
  resize(width(), Round32(text->Height / zoom) + 4);
  ApplyWidth(Round32(text->TextWidth / zoom));
  host_->SetUndoEnabled(false, false);
  FontChanged = false;
  SetWrap(text->WordWrap != 0, false);
  SetAlign(text->Alignment, false);
  // Hidden and repainted so that only the editor shows the text while it is edited.
  text->Visible = false;
  text->Invalidate(ctx);
  // Breaks become plain newlines in the editor, and a final newline is kept.
  setPlainText(SplitHardLines(text->Text).join(QLatin1Char('\n')) +
               (text->Text.endsWith(QLatin1Char('\n')) ? QStringLiteral("\n") : QString()));
  CalcDimensions();
  show();
  raise();
  selectAll();
  setFocus();
  host_->DeselectAll();
}

void TSylvoranEdit::BeginNewText(QPoint windowPoint, const TTextDefaults& defaults,
                                 int defaultWidth) {
  if (!host_) {
    return;
  }
  if (editing_) {
    FinishEditingText(false);
  }
  clear();
  editedText_ = nullptr;
  editing_ = true;
  SetFont(defaults.Font, false);
  FontChanged = false;
  SetWrap(defaults.WordWrap, false);
  SetAlign(defaults.Alignment, false);
  move(host_->DrawingAreaOffset() + windowPoint - TextOrigin());
  if (defaults.WordWrap) {
    // Only a wrapping text gets the default width; an unwrapped one is sized by CalcDimensions.
    ApplyWidth(Round32(defaultWidth / Zoom()));
  }
  CalcDimensions();
  host_->SetUndoEnabled(false, false);
  show();
  raise();
  setFocus();
}

void TSylvoranEdit::FinishEditingText(bool cancel) {
  if (!editing_) {
    return;
  }
  // Cleared before anything else, so a nested call returns at once.
  editing_ = false;
  hide();
  TChartText* text = editedText_;
  // Cleared first: the element may be destroyed below and must not be reached afterwards.
  editedText_ = nullptr;
  if (host_ && !cancel) {
    const EditContext ctx = host_->EditingContext();
    const QString typed = TextForElement();
    const bool hasText = !typed.trimmed().isEmpty();
    host_->ClearHotElement();
    if (text) {
      text->Visible = true;
      host_->TakeUndoSnapshot(false);
      if (hasText) {
        if (FontChanged) {
          // Written back only when FontChanged was set; both begin methods clear it.
          text->Font = fullFont_;
        }
        text->Text = typed;
        text->Alignment = static_cast<uint8_t>(alignment_);
        text->WordWrap = wrap_ ? 1 : 0;
        text->Select(ctx, false, true);
        text->CalcLayout();
        text->PlaceHandles(ctx);
      } else {
        // An existing text emptied by the edit is deleted and not touched again.
        host_->DeleteText(text);
        text = nullptr;
      }
    } else if (hasText) {
      const float zoom = Zoom();
      auto fresh = std::make_unique<TChartText>(-1);
      fresh->Font = fullFont_;
      fresh->Text = typed;
      fresh->Alignment = static_cast<uint8_t>(alignment_);
      fresh->WordWrap = wrap_ ? 1 : 0;
      // The widget's text origin relative to the drawing area, mapped back to chart units.
      const QPoint origin = pos() - host_->DrawingAreaOffset() + TextOrigin();
      if (ctx.view) {
        fresh->Left = ctx.view->ScreenToChartX(origin.x());
        fresh->Top = ctx.view->ScreenToChartY(origin.y());
      }
      // Multiplying by the zoom undoes the division used when editing starts.
      fresh->TextWidth = Round32(TextAreaWidth() * static_cast<double>(zoom));
      fresh->Rotation = NormalizeRotation(host_->DefaultRotation());
      host_->TakeUndoSnapshot(true);
      fresh->CalcLayout();
      // Ownership passes to the host; the returned pointer may be null.
      text = host_->AddText(std::move(fresh));
      if (text) {
        text->CalcLayout();
      }
    }
    // Reached on every finish that is not cancelled, even one that added nothing.
    host_->SetModified();
  }
  // On cancel the edited element just becomes visible again and is repainted.
  if (text) {
    text->Visible = true;
    if (host_) {
      text->Invalidate(host_->EditingContext());
    }
  }
  if (host_) {
    host_->RestoreUndoCaptions();
    host_->UpdateCommands();
    host_->FocusChart();
  }
}

void TSylvoranEdit::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter) {
    // Ctrl or Shift with Enter inserts a paragraph break; plain Enter commits, Escape cancels.
    if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
      // A new line (a paragraph break, never a line separator).
      textCursor().insertText(QStringLiteral("\n"));
      CalcDimensions();
      // Tells keyReleaseEvent that the size is already up to date.
      CharTyped = true;
    } else {
      FinishEditingText(false);
    }
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    FinishEditingText(true);
    e->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
  // Keys with no text are measured again on release instead.
  if (!e->text().isEmpty()) {
    CalcDimensions();
    CharTyped = true;
  }
}

void TSylvoranEdit::keyReleaseEvent(QKeyEvent* e) {
  if (CharTyped) {
    CharTyped = false;
  } else if (editing_) {
    CalcDimensions();
  }
  QPlainTextEdit::keyReleaseEvent(e);
  if (host_ && editing_) {
    host_->SetUndoEnabled(document()->isUndoAvailable(), false);
  }
}

void TSylvoranEdit::mouseReleaseEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseReleaseEvent(e);
  if (host_) {
    host_->UpdateCommands();
  }
}

} // namespace sylvoran
