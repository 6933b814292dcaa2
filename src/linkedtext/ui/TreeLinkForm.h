#pragma once

#include "linkedtext/TextUpdate.h"
#include "linkedtext/TreeLinkEdit.h"

#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>

#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace sylvoran {

class MessageService;

// The mime types of fields and data types dragged into the format box.
inline constexpr const char* kFieldsMime = "application/x-sylvoran-link-fields";
inline constexpr const char* kDataTypeMime = "application/x-sylvoran-link-datatype";

// A list whose dragged rows carry their texts under `mime`, one per line, in list order.
class DragList final : public QListWidget {
public:
  DragList(const char* mime, QWidget* parent);

protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
  const char* mime_;
};

// The import format box: it takes only fields and data types dropped from the two lists.
class FormatMemo final : public QPlainTextEdit {
public:
  explicit FormatMemo(QWidget* parent);
  std::function<void(const QStringList&, int)> OnFields;
  std::function<void(const QString&)> OnDataType;

protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
};

// The texts of a record kind (select hint, captions, data types) in the current language.
LinkKindInfo KindTexts(LinkRecordKind kind);

// "Olbran database link": the link of one text element to a record of a family file.
class TreeLinkForm final : public QDialog {
  Q_OBJECT
public:
  TreeLinkForm(MessageService& messages, QWidget* parent = nullptr);
  ~TreeLinkForm() override;

  // Fills the dialog from the element's link and the chart's databases.
  void Prepare(const std::vector<TDBLink>& databases, const TChartText& text,
               const ImportOptions& import, const DateSettings& dates);
  // Opens family files (replaceable in tests).
  FamilySourceOpener Opener = OpenLinkedFamilySource;
  // Asks for a family file for "&Browse" (replaceable in tests); empty when cancelled.
  std::function<QString()> AskFamilyFile;

  // The link as the dialog holds it.
  LinkChoice Choice() const;

  // Steps a user takes, also for tests.
  void ChooseDatabase(int index, bool open = true);
  void ChooseKind(LinkRecordKind kind);
  void SetCode(const QString& code);
  void Browse(const QString& file);
  void Clear();
  // Drops the named fields (display names) at character `position` of the format box.
  void DropFields(const QStringList& names, int position);
  // Drops a data type: the format box takes its template.
  void DropDataType(int row);
  // OK: checks the format (asking whether to accept an invalid one) and closes with OK.
  bool TryAccept();

  QComboBox* DBCombo() const { return dbCombo_; }
  QLineEdit* CodeEdit() const { return codeEdit_; }
  QLineEdit* RecordDisplay() const { return recordDisplay_; }
  QListWidget* FieldList() const { return fieldList_; }
  QListWidget* DataTypeList() const { return dataTypeList_; }
  FormatMemo* Format() const { return formatMemo_; }
  QPushButton* OkButton() const { return okBtn_; }
  QPushButton* SelectButton() const { return selectBtn_; }

private:
  void ApplyDatabase(bool open);
  void ApplyKind();
  void CheckCode();
  void SelectRecord();
  const FamilySource* Source() const;
  LinkRecordKind Kind() const;
  void SetEnabledWhite(QWidget* w, bool on);

  MessageService& messages_;
  ImportOptions import_;
  DateSettings dates_;
  std::map<QString, std::unique_ptr<FamilySource>> sources_; // by file name
  std::map<QString, bool> failed_;
  int databaseCount_ = 0;

  QComboBox* dbCombo_;
  QPushButton* browseBtn_;
  QPushButton* clearBtn_;
  QRadioButton* personRB_;
  QRadioButton* familyRB_;
  QRadioButton* eventRB_;
  QLabel* codeLabel_;
  QLineEdit* codeEdit_;
  QPushButton* selectBtn_;
  QLabel* recordLabel_;
  QLineEdit* recordDisplay_;
  QCheckBox* lockedCB_;
  QLabel* dataTypeLabel_;
  QListWidget* dataTypeList_;
  QLabel* fieldLabel_;
  QListWidget* fieldList_;
  QLabel* formatLabel_;
  FormatMemo* formatMemo_;
  QPushButton* okBtn_;
};

} // namespace sylvoran
