#pragma once

// "Import fields": the box-text templates of the seven data types, edited against the fields
// of the current family file.

#include "settings/ui/PrefsPage.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace sylvoran {

class TImportFieldsPage : public TPrefsPage {
  Q_OBJECT
public:
  TImportFieldsPage(PrefsContext& context, QWidget* parent);

  void PageShown() override;

  // The window closes: a template being edited is stored, and emptied templates take their
  // default lines back.
  void StoreTemplateBeingEdited();
  void RestoreEmptyTemplates();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void DataTypeChosen();
  void StoreTemplate();

  QLineEdit* databaseBox_ = nullptr;
  QListWidget* dataTypeList_ = nullptr;
  QListWidget* fieldList_ = nullptr;
  QPlainTextEdit* formatMemo_ = nullptr;
  QPushButton* defaultFormatBtn_ = nullptr;
  int templateType_ = -1;
};

} // namespace sylvoran
