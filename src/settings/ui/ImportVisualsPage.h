#pragma once

// "Import visuals": the fonts, text layout, line styles and box style of imported trees, and
// the text of the statistics box. Every option here is kept in import profiles.

#include "settings/ui/PrefsPage.h"

#include <vector>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace sylvoran {

class TImportVisualsPage : public TPrefsPage {
  Q_OBJECT
public:
  TImportVisualsPage(PrefsContext& context, QWidget* parent);

  void WindowShowing() override;

private:
  QWidget* MakeFontsGroup();
  QWidget* MakeTextGroup();
  QWidget* MakeLinesGroup();
  QWidget* MakeBoxGroup();
  QWidget* MakeStampGroup();
  // The line style dialog over a line style row; on OK the samples are repainted.
  void ChangeLine(const SettingKey<Preferences>& row, const QString& caption, bool boxOnly);

  std::vector<QWidget*> lineSamples_;
  QWidget* boxSample_ = nullptr;
  QListWidget* patternList_ = nullptr;
  QPushButton* getVisualsBtn_ = nullptr;
  QPlainTextEdit* stampMemo_ = nullptr;
};

} // namespace sylvoran
