#pragma once

#include <QString>
#include <cstddef>

namespace sylvoran {

class ChartEditor;

// "Find text": searches the chart's elements in order for a text and centres the view on each
// hit. The position advances past every element tested; it starts again at the first element
// when the find dialog is shown or the search text changes.
class TextFinder {
public:
  explicit TextFinder(ChartEditor& editor) : ed_(editor) {}

  // Shows the find dialog and starts the search over.
  void ShowDialog();
  // The dialog's find-next button. True on a hit; at the end of the chart the "not found"
  // message is shown (again on every further click) and the position stays there.
  bool FindNext(const QString& text, bool matchCase);

  size_t Position() const { return position_; }
  void Restart() { position_ = 0; }

private:
  ChartEditor& ed_;
  QString lastText_;
  size_t position_ = 0;
};

} // namespace sylvoran
