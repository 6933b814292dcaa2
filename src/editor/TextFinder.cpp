/*
 * Implements "Find text": each FindNext call resumes at the stored element position, tests
 * elements in chart order, and scrolls the view so that the first hit sits in the middle of the
 * drawing area. The position is shared between ShowDialog, FindNext and the header's Restart, and
 * a changed search text resets it to the first element.
 */
#include "editor/TextFinder.h"

#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/EditorDialogs.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"

#include <algorithm>

namespace sylvoran {

void TextFinder::ShowDialog() {
  position_ = 0;
  if (ed_.Dialogs()) {
    ed_.Dialogs()->ShowFindDialog();
  }
}

bool TextFinder::FindNext(const QString& text, bool matchCase) {
  // While a long operation runs, the search refuses with a beep and neither moves the position nor
  // finishes text editing.
  if (ed_.Window().LongOperationRunning()) {
    ed_.Window().Beep();
    return false;
  }
  ed_.FinishTextEditing(false);
  if (text != lastText_) {
    position_ = 0;
    lastText_ = text;
  }
  // The needle is upper-cased when case is ignored and passed on together with the flag.
  const QString needle = matchCase ? text : text.toUpper();
  ElementList& list = ed_.Document().Elements();
  while (position_ < list.size()) {
    TChartElement* e = list[position_].get();
    // Advanced before testing, so the next call resumes after this hit instead of finding it
    // again.
    ++position_;
    ChartRect hit;
    if (!e->FindText(needle, matchCase, &hit)) {
      continue;
    }
    // The hit goes to the middle of the drawing area.
    ViewTransform& view = ed_.View();
    const double zoom = view.Zoom;
    // The visible width in chart units minus the hit's width; half of it goes on each side.
    // Example: area 800, zoom 2, hit 200 wide gives 1400, so the origin lands 700 left of the hit.
    const double spanX = view.AreaWidth * zoom - (static_cast<double>(hit.Right) - hit.Left);
    const double spanY = view.AreaHeight * zoom - (static_cast<double>(hit.Bottom) - hit.Top);
    view.WindowOrigin.X = std::max(0, Round32(hit.Left - spanX / 2));
    view.WindowOrigin.Y = std::max(0, Round32(hit.Top - spanY / 2));
    view.UpdateViewExtent();
    ed_.PlaceSingleHandles();
    ed_.Window().ScrollStateChanged();
    ed_.Host().InvalidateDrawingArea();
    return true;
  }
  // The position now equals the list size, so each further click shows this message again.
  const MessageText message = FillMessage(Catalogue::Current().Msg(Msg::TextNotFound), {text});
  ed_.Messages().ShowMessage(message, MessageKind::Information, ButtonOK);
  return false;
}

} // namespace sylvoran
