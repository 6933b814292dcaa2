/*
 * Turns a clipboard offer into new elements that follow the mouse until placed. The chart block is
 * tried first, then text, then a picture. Each successful path ends any in-place text edit,
 * records a paste undo step and hands the elements to the editor's BeginPasting. PlaceNewElements
 * is the shared tail for the text and picture paths and for elements made elsewhere. The chart
 * path inlines that tail so it can advance the id counter and merge links once placement ends.
 */
#include "editor/PasteCommands.h"

#include "chart/ChartImage.h"
#include "chart/ChartText.h"
#include "document/ChartDocument.h"
#include "document/ClipboardCodec.h"
#include "editor/ChartEditor.h"
#include "editor/Describe.h"
#include "editor/FormatChoices.h"
#include "messages/Catalogue.h"
#include "settings/Preferences.h"

namespace sylvoran {

QString IdsExhaustedText() {
  return Catalogue::Current().Msg(Msg::NoElementNumbersLeft).Message;
}

void PlaceNewElements(ChartEditor& editor, ElementList elements, int undoAction,
                      const QString& description, std::function<void()> onPlaced) {
  // An empty list records no undo step and starts no placement.
  if (elements.empty()) {
    return;
  }
  editor.FinishTextEditing(false);
  // The undo step is taken before BeginPasting adds the elements, so undoing returns to the chart
  // without them.
  editor.RecordUndo(undoAction, description);
  editor.BeginPasting(std::move(elements), std::move(onPlaced));
}

namespace {

std::unique_ptr<TChartText> NewText(ChartEditor& editor, const QString& text) {
  const Preferences& prefs = editor.Prefs();
  // The id of −1 is replaced by a fresh one on placement. The width is set only for wrapping
  // texts, and the layout is computed after all fields are set.
  auto t = std::make_unique<TChartText>(-1);
  t->Font = FontInfoFromSetting(prefs.DefaultTextFont);
  t->Alignment = static_cast<uint8_t>(prefs.DefaultAlignment);
  t->WordWrap = prefs.DefaultWordWrap ? 1 : 0;
  if (prefs.DefaultWordWrap) {
    t->TextWidth = prefs.TextWidth;
  }
  t->Text = TextFromClipboard(text);
  t->CalcLayout();
  return t;
}

} // namespace

PasteOutcome PasteOffer(ChartEditor& editor, const ClipboardOffer& offer) {
  ChartDocument& doc = editor.Document();
  if (offer.HasChart) {
    PastedChart pasted;
    switch (DecodeChartBlock(offer.Chart, doc.NextElementId(), pasted)) {
    case PasteDecodeResult::Ok:
      break;
    case PasteDecodeResult::IdsExhausted:
      return PasteOutcome::IdsExhausted;
    case PasteDecodeResult::Damaged:
    // An empty block counts as damaged. Neither failure records an undo step or changes the id
    // counter.
    case PasteDecodeResult::Empty:
      return PasteOutcome::Damaged;
    }
    // The raw pointers are taken before the elements are moved into BeginPasting. They are used to
    // describe the elements and to let the link merge find them later.
    std::vector<const TChartElement*> described;
    std::vector<TChartElement*> placed;
    for (const auto& e : pasted.Elements) {
      described.push_back(e.get());
      placed.push_back(e.get());
    }
    const QString description = DescribeElements(described);
    const int32_t next = pasted.NextElementId;
    // The state before the paste keeps the id counter it had; the pasted ids follow it.
    editor.FinishTextEditing(false);
    editor.RecordUndo(uaPaste, description);
    doc.NextElementId() = std::max(doc.NextElementId(), next);
    // The links go into a shared pointer so the copyable callback can carry them until the
    // elements are placed.
    auto links = std::make_shared<std::vector<TDBLink>>(std::move(pasted.Links));
    editor.BeginPasting(std::move(pasted.Elements), [&doc, links, placed] {
      MergePastedLinks(doc.DatabaseList(), *links, placed);
    });
    return PasteOutcome::Placing;
  }
  // Empty text falls through to the picture.
  if (offer.HasText && !offer.Text.isEmpty()) {
    auto text = NewText(editor, offer.Text);
    const QString description = DescribeElement(*text);
    ElementList list;
    list.push_back(std::move(text));
    PlaceNewElements(editor, std::move(list), uaPaste, description);
    return PasteOutcome::Placing;
  }
  if (!offer.Picture.isNull()) {
    auto image = std::make_unique<TChartImage>(-1);
    image->Picture = TPicture::FromImage(offer.Picture);
    // A picture that fails to convert pastes nothing and records no undo step.
    if (!image->Picture || image->Picture->IsNull()) {
      return PasteOutcome::Nothing;
    }
    image->Width = offer.Picture.width();
    image->Height = offer.Picture.height();
    ElementList list;
    list.push_back(std::move(image));
    PlaceNewElements(editor, std::move(list), uaPaste, QStringLiteral("image"));
    return PasteOutcome::Placing;
  }
  return PasteOutcome::Nothing;
}

} // namespace sylvoran
