/*
 * Builds the "Import fields" page, which edits one text template per imported data type. The row
 * chosen in dataTypeList_ becomes templateType_, an index into ctx_.Prefs.Import.Templates.
 * DataTypeChosen loads that template into formatMemo_ and asks the host for the field names.
 * StoreTemplate writes the memo back after the host checks it, on focus-out, after a field insert
 * and before the type changes. ctx_.Loading is raised whenever code fills the memo, so those fills
 * are not taken as edits. PageShown reloads the database name and fields each time the page is
 * shown and after browsing.
 */
#include "settings/ui/ImportFieldsPage.h"

#include "messages/ui/WindowLanguage.h"
#include "settings/ui/PrefsWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace sylvoran {

using namespace prefsui;

TImportFieldsPage::TImportFieldsPage(PrefsContext& context, QWidget* parent)
    : TPrefsPage(context, "ImportFieldsSheet", parent) {
  auto* grid = new QGridLayout(this);
  databaseBox_ = new QLineEdit(this);
  databaseBox_->setObjectName(QStringLiteral("DatabaseEdit"));
  databaseBox_->setReadOnly(true);
  auto* browse = Named(new QPushButton(tr("&Browse"), this), "BrowseDBBtn");
  browse->setToolTip(tr("Change database"));
  // PageShown runs after browsing whether or not the host changed the file, so the box and the
  // field list always match the current file.
  connect(browse, &QPushButton::clicked, this, [this] {
    if (ctx_.Host.BrowseFamilyFile) {
      ctx_.Host.BrowseFamilyFile();
    }
    PageShown();
  });
  dataTypeList_ = new QListWidget(this);
  dataTypeList_->setObjectName(QStringLiteral("DataTypeList"));
  MarkTranslatedList(dataTypeList_);
  // The row order is the template index, so row n edits Templates[n]. DataTypeChosen rejects any
  // row at or beyond ImportTemplate::Count.
  dataTypeList_->addItems({tr("Name"), tr("Child's name"), tr("Person details"),
                           tr("Marriage details"), tr("Marriage indicator"), tr("Event"),
                           tr("Address")});
  dataTypeList_->setMaximumHeight(140);
  // StoreTemplate must run first, while templateType_ still names the type being left. Once
  // DataTypeChosen has run, the memo holds the new type's text, and an unsaved edit would be lost.
  connect(dataTypeList_, &QListWidget::currentRowChanged, this, [this] {
    StoreTemplate();
    DataTypeChosen();
  });
  fieldList_ = new QListWidget(this);
  fieldList_->setObjectName(QStringLiteral("FieldList"));
  fieldList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fieldList_->setSortingEnabled(true);
  formatMemo_ = new QPlainTextEdit(this);
  formatMemo_->setObjectName(QStringLiteral("FormatMemo"));
  formatMemo_->installEventFilter(this);
  // A double click puts the chosen fields in at the cursor, as a drop does.
  connect(fieldList_, &QListWidget::itemDoubleClicked, this, [this] {
    // The memo is disabled when no data type is chosen, so there is no template to insert into.
    if (!formatMemo_->isEnabled()) {
      return;
    }
    QString insert;
    for (QListWidgetItem* item : fieldList_->selectedItems()) {
      // Each selected field becomes a space followed by its name in angle brackets; for example,
      // the field Surname becomes " <Surname>".
      insert += QStringLiteral(" <") + item->text() + QLatin1Char('>');
    }
    formatMemo_->insertPlainText(insert);
    // The text is stored right away because insertPlainText does not give the memo focus, so no
    // focus-out would follow to store it.
    StoreTemplate();
  });
  defaultFormatBtn_ = new QPushButton(tr("&Default"), this);
  defaultFormatBtn_->setObjectName(QStringLiteral("DefaultFormatBtn"));
  defaultFormatBtn_->setToolTip(tr("Default format for this data type"));
  connect(defaultFormatBtn_, &QPushButton::clicked, this, [this] {
    if (templateType_ < 0) {
      return;
    }
    // The default replaces the stored template directly, without CheckTemplate and without
    // ImportSetupHasChanged. Loading is raised so the memo refill below is not stored as an edit.
    ctx_.Prefs.Import.Templates[size_t(templateType_)] = DefaultTemplateLines(templateType_);
    ctx_.Loading = true;
    formatMemo_->setPlainText(ctx_.Prefs.Import.Templates[size_t(templateType_)].join(u'\n'));
    ctx_.Loading = false;
  });
  grid->addWidget(Named(new QLabel(tr("Current database"), this), "DatabaseLabel"), 0, 0);
  grid->addWidget(databaseBox_, 0, 1, 1, 2);
  grid->addWidget(browse, 0, 3);
  grid->addWidget(BuddyLabel(tr("Imported data &type"), dataTypeList_), 1, 0);
  grid->addWidget(Named(new QLabel(tr("Fields"), this), "FieldsLabel"), 1, 2);
  grid->addWidget(dataTypeList_, 2, 0, 1, 2);
  grid->addWidget(fieldList_, 2, 2, 3, 2);
  grid->addWidget(Named(new QLabel(tr("Format"), this), "FormatLabel"), 3, 0);
  grid->addWidget(formatMemo_, 4, 0, 1, 2);
  grid->addWidget(defaultFormatBtn_, 5, 0);
  grid->addWidget(bind_.Check("IgnoreBlankCB", tr("&Ignore lines with no data"),
                              PreferenceRow("Prefs", "IgnoreBlank")),
                  5, 1);
  // Profiles keep this option too, yet choosing it has never emptied "Loaded profile".
  grid->addWidget(bind_.Check("ShortLocCB", tr("&Use short locations"),
                              PreferenceRow("Prefs", "ShortLoc"), {},
                              PrefsBinder::ProfileChange::Ignore),
                  5, 2);
  // Registered so that a refresh of the context, such as the one after a profile load, reloads the
  // memo and fields for the chosen type.
  ctx_.Refreshers.push_back([this] { DataTypeChosen(); });
}

void TImportFieldsPage::PageShown() {
  const QString file = ctx_.Host.CurrentFamilyFile ? ctx_.Host.CurrentFamilyFile() : QString();
  databaseBox_->setText(file);
  const bool have = !file.isEmpty();
  fieldList_->setEnabled(have);
  // With no family file the field list is disabled and emptied, so DataTypeChosen then skips
  // asking the host for fields.
  if (!have) {
    fieldList_->clear();
  }
  DataTypeChosen();
}

void TImportFieldsPage::StoreTemplateBeingEdited() {
  // The memo's text is stored only while it has focus; otherwise the focus-out or the field insert
  // has already stored it.
  if (formatMemo_->hasFocus()) {
    StoreTemplate();
  }
}

void TImportFieldsPage::RestoreEmptyTemplates() {
  for (int t = 0; t < ImportTemplate::Count; ++t) {
    QStringList& lines = ctx_.Prefs.Import.Templates[size_t(t)];
    // A template counts as empty when its joined lines are only whitespace, so {"", "  "} is
    // replaced by the default lines.
    if (lines.join(QString()).trimmed().isEmpty()) {
      lines = DefaultTemplateLines(t);
    }
  }
  // The memo is reloaded so it shows any template that was restored for the current type.
  if (templateType_ >= 0) {
    formatMemo_->setPlainText(ctx_.Prefs.Import.Templates[size_t(templateType_)].join(u'\n'));
  }
}

bool TImportFieldsPage::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the template box stores its template.
  if (watched == formatMemo_ && event->type() == QEvent::FocusOut) {
    StoreTemplate();
  }
  // The event is always passed on, so this filter only watches focus and never blocks anything.
  return TPrefsPage::eventFilter(watched, event);
}

void TImportFieldsPage::DataTypeChosen() {
  // currentRow is -1 when no row is current. That value, or a row beyond Count, leaves
  // templateType_ at -1 and the memo disabled and empty.
  templateType_ = dataTypeList_->currentRow();
  const bool chosen = templateType_ >= 0 && templateType_ < ImportTemplate::Count;
  if (!chosen) {
    templateType_ = -1;
  }
  formatMemo_->setEnabled(chosen);
  defaultFormatBtn_->setEnabled(chosen);
  // The previous Loading value is restored rather than cleared, because this can run during a
  // refresh that has already raised Loading.
  const bool wasLoading = ctx_.Loading;
  ctx_.Loading = true;
  formatMemo_->setPlainText(chosen ? ctx_.Prefs.Import.Templates[size_t(templateType_)].join(u'\n')
                                   : QString());
  ctx_.Loading = wasLoading;
  if (chosen && fieldList_->isEnabled() && ctx_.Host.FieldsOf) {
    // The wait cursor stays up only while the host's FieldsOf builds the list, and it is restored
    // afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fieldList_->clear();
    fieldList_->addItems(ctx_.Host.FieldsOf(templateType_));
    QApplication::restoreOverrideCursor();
  }
}

void TImportFieldsPage::StoreTemplate() {
  // Nothing is stored with no type chosen, or while code is filling controls.
  if (templateType_ < 0 || ctx_.Loading) {
    return;
  }
  QStringList lines = formatMemo_->toPlainText().split(u'\n');
  // A trailing newline splits into an empty last line, which is dropped, so "A\nB\n" compares
  // equal to {"A","B"}.
  if (!lines.isEmpty() && lines.back().isEmpty()) {
    lines.removeLast();
  }
  // Leaving an unchanged memo stores nothing, so it neither runs the host check nor clears the
  // loaded profile name.
  if (lines == ctx_.Prefs.Import.Templates[size_t(templateType_)]) {
    return;
  }
  // A non-empty result from CheckTemplate means the template is rejected, and focus goes back to
  // the memo so it can be corrected.
  if (ctx_.Host.CheckTemplate && !ctx_.Host.CheckTemplate(lines, templateType_).isEmpty()) {
    formatMemo_->setFocus();
    return; // the check showed its message; nothing is stored
  }
  ctx_.Prefs.Import.Templates[size_t(templateType_)] = lines;
  // A stored change makes the options differ from any loaded import profile, so
  // ImportSetupHasChanged is told.
  ctx_.ImportSetupHasChanged();
}

} // namespace sylvoran
