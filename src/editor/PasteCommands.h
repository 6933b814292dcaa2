#pragma once

#include "document/ChartState.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace sylvoran {

class ChartEditor;

// What the clipboard offers, read by the window (which alone touches the clipboard).
struct ClipboardOffer {
  bool HasChart = false;
  QByteArray Chart; // the block under the program's own MIME type
  bool HasText = false;
  QString Text;
  QImage Picture; // null when there is none
};

enum class PasteOutcome {
  Placing,      // the pasted elements follow the mouse
  Nothing,      // nothing usable on the clipboard
  Damaged,      // the chart block could not be read: nothing pasted, no undo step
  IdsExhausted, // the chart has no ids left for the pasted elements: nothing pasted
};

// Paste: the first usable offer wins, in this order: the program's own elements, text (a new
// text element, wrapped at the default width when new texts wrap), a picture (a new image of
// its pixel size). On success the "paste" undo step is recorded and the placement begins; the
// chart's link table takes the pasted links when the elements are placed.
PasteOutcome PasteOffer(ChartEditor& editor, const ClipboardOffer& offer);

// New elements made elsewhere (pictures from files, linked texts) are placed like a paste: an
// undo step with the given action and description, then they follow the mouse from the
// centre of the window until a click places them; Esc takes them out again. `onPlaced` runs
// when they are placed. Ids of -1 are given fresh ids.
void PlaceNewElements(ChartEditor& editor, ElementList elements, int undoAction,
                      const QString& description, std::function<void()> onPlaced = {});

// The message shown when pasted ids would pass the largest id.
QString IdsExhaustedText();

} // namespace sylvoran
