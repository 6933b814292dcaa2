#pragma once

// "Dates": the output style of dates with its sample, the month and weekday names, and the
// change from the Julian to the Gregorian calendar.

#include "settings/ui/PrefsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace sylvoran {

class TDatesPage : public TPrefsPage {
  Q_OBJECT
public:
  TDatesPage(PrefsContext& context, QWidget* parent);

private:
  QWidget* MakeCalendarGroup();
  void CheckCalendar();
  // Refills the format list with the names written with the separator, keeps the chosen one,
  // then applies the choice.
  void UpdateFormatList();
  void DateStyleChosen();
  void UpdateSampleDate();
  void FillDateGrids();

  QListWidget* formatList_ = nullptr;
  QLineEdit* sepEdit_ = nullptr;
  QCheckBox* zerosCB_ = nullptr;
  QLabel* sampleLabel_ = nullptr;
  QTableWidget* monthGrid_ = nullptr;
  QTableWidget* dayGrid_ = nullptr;
  QLineEdit* lastJulianEdit_ = nullptr;
  QLineEdit* firstGregEdit_ = nullptr;
  bool fillingGrids_ = false;
};

} // namespace sylvoran
