/*
 * Builds the "Export PDF file" dialog on four tabs (file, document info, options, security) and
 * carries a PdfSettings through it: Load fills the controls, Store reads them back and accept
 * settles the file to write. The folder shown under the name comes from Load and is replaced by
 * Browse; accept joins it with the completed file name, asks before overwriting, and keeps the
 * result for FilePath and Folder. Compression and encoding are numbered from 1 in the settings,
 * image quality and show mode are list indices from 0; Load clamps all four into range. The font
 * mode is fixed and never stored.
 */
#include "output/ui/SavePdfForm.h"

#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"
#include "output/PdfOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

constexpr int kHelpTopic = 24; // "Export PDF file"

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// assigned in one expression.
template <typename T> T* Named(T* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

// Both are Qt name filters, the bracketed part being the pattern the file dialog matches; Browse
// joins the two combo entries with ";;" into one filter list.
const char* const kPdfFilter = "Adobe PDF files (*.pdf)";
const char* const kAllFilter = "All files (*)";

} // namespace

TSavePDFForm::TSavePDFForm(MessageService& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
  setObjectName("SavePDFForm");
  setWindowTitle(tr("Export PDF file"));
  auto* top = new QVBoxLayout(this);
  Tabs = Named(new QTabWidget(this), "PageControl");
  top->addWidget(Tabs);

  // File.
  auto* file = new QWidget(Tabs);
  auto* fl = new QFormLayout(file);
  FileNameEdit = Named(new QLineEdit(file), "FileNameEdit");
  auto* browse = Named(new QPushButton(tr("&Browse..."), file), "BrowseBtn");
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(FileNameEdit, 1);
  nameRow->addWidget(browse);
  FilterComboBox1 = Named(new QComboBox(file), "FilterComboBox1");
  // Index 0 is the PDF filter; accept tells CompletePdfFileName whether this entry is the one
  // selected.
  FilterComboBox1->addItem(QString::fromLatin1(kPdfFilter));
  FilterComboBox1->addItem(QString::fromLatin1(kAllFilter));
  MarkTranslatedList(FilterComboBox1);
  auto* nameLabel = new QLabel(tr("File &name"), file);
  nameLabel->setBuddy(FileNameEdit);
  fl->addRow(nameLabel, nameRow);
  FolderLabel = Named(new QLabel(file), "FolderLabel");
  // The folder is only shown, selectable for copying; it changes through Load and Browse, never by
  // typing.
  FolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FolderLabel->setWordWrap(true);
  fl->addRow(tr("Save in"), FolderLabel);
  fl->addRow(tr("File &type"), FilterComboBox1);
  connect(browse, &QPushButton::clicked, this, &TSavePDFForm::Browse);
  file->setObjectName("FileSheet");
  Tabs->addTab(file, tr("File"));

  // Info.
  auto* info = new QWidget(Tabs);
  auto* il = new QFormLayout(info);
  TitleEdit = Named(new QLineEdit(info), "TitleEdit");
  SubjectEdit = Named(new QLineEdit(info), "SubjectEdit");
  KeywordsEdit = Named(new QLineEdit(info), "KeywordsEdit");
  AuthorEdit = Named(new QLineEdit(info), "AuthorEdit");
  il->addRow(tr("&Title"), TitleEdit);
  il->addRow(tr("&Subject"), SubjectEdit);
  il->addRow(tr("&Keywords"), KeywordsEdit);
  il->addRow(tr("&Author"), AuthorEdit);
  info->setObjectName("InfoSheet");
  Tabs->addTab(info, tr("Info"));

  // Options.
  auto* options = new QWidget(Tabs);
  auto* ol = new QGridLayout(options);
  auto* comp = Named(new QGroupBox(tr("Compression"), options), "CompressionGroup");
  auto* cl = new QVBoxLayout(comp);
  CompRB1 = Named(new QRadioButton(tr("&None"), comp), "CompRB1");
  CompRB2 = Named(new QRadioButton(tr("&Run length"), comp), "CompRB2");
  CompRB3 = Named(new QRadioButton(tr("&Deflate text"), comp), "CompRB3");
  CompRB4 = Named(new QRadioButton(tr("F&ast deflate text"), comp), "CompRB4");
  for (QRadioButton* b : {CompRB1, CompRB2, CompRB3, CompRB4}) {
    cl->addWidget(b);
  }
  auto* enc = Named(new QGroupBox(tr("Encode binary"), options), "EncodeGroup");
  auto* el = new QVBoxLayout(enc);
  EncodeRB1 = Named(new QRadioButton(tr("N&o encoding"), enc), "EncodeRB1");
  EncodeRB2 = Named(new QRadioButton(tr("ASC&II85"), enc), "EncodeRB2");
  EncodeRB3 = Named(new QRadioButton(tr("H&ex"), enc), "EncodeRB3");
  for (QRadioButton* b : {EncodeRB1, EncodeRB2, EncodeRB3}) {
    el->addWidget(b);
  }
  ImageQualityList = Named(new QComboBox(options), "ImageQualityList");
  // The six entries match JpegQuality 0 to 5: Load clamps into that range and Store writes the
  // index back unchanged, so 0 means "No compression" and 2 means 75%.
  ImageQualityList->addItems({tr("No compression"), QStringLiteral("100%"), QStringLiteral("75%"),
                              QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%")});
  PageModeList = Named(new QComboBox(options), "PageModeList");
  // The four entries match PageMode 0 to 3, read and written as list indices in the same way.
  PageModeList->addItems({tr("Use None"), tr("Use Outlines"), tr("Use Thumbs"), tr("Full Screen")});
  FontModeList = Named(new QComboBox(options), "FontModeList");
  FontModeList->addItems({tr("Use TrueType Fonts"), tr("Embed TrueType Fonts"),
                          tr("Embed only Symbol TrueType Fonts"), tr("Use 14 Base Type1 Fonts"),
                          tr("TTF Subsets: only used codepages"),
                          tr("TTF Subsets: only used chars")});
  // Our PDF writer embeds the characters used of each font, always: the mode shows that and
  // cannot be changed.
  FontModeList->setCurrentIndex(kEmbeddedSubsets);
  FontModeList->setEnabled(false);
  FontModeList->setToolTip(
      tr("The PDF writer always embeds the characters used of every font, so that the file "
         "looks the same on every computer: the other modes cannot be chosen."));
  ThumbsCB = Named(new QCheckBox(tr("Create &thumbnails"), options), "ThumbsCB");
  BigImageCB = Named(new QCheckBox(tr("Full si&zed images"), options), "BigImageCB");
  LaunchCB = Named(new QCheckBox(tr("&Launch PDF viewer"), options), "LaunchCB");
  auto* lists = new QFormLayout;
  lists->addRow(tr("Image q&uality"), ImageQualityList);
  lists->addRow(tr("&Show mode"), PageModeList);
  lists->addRow(tr("&Fonts mode"), FontModeList);
  ol->addWidget(comp, 0, 0);
  ol->addWidget(enc, 0, 1);
  ol->addLayout(lists, 1, 0, 1, 2);
  ol->addWidget(ThumbsCB, 2, 0);
  ol->addWidget(BigImageCB, 2, 1);
  ol->addWidget(LaunchCB, 3, 0);
  options->setObjectName("OptionsSheet");
  Tabs->addTab(options, tr("Options"));

  // Security.
  auto* security = new QWidget(Tabs);
  auto* sl = new QVBoxLayout(security);
  EncryptCB = Named(new QCheckBox(tr("&Encrypt PDF File"), security), "EncryptCB");
  SecurityGroup = Named(new QGroupBox(security), "SecurityGroup");
  auto* sg = new QFormLayout(SecurityGroup);
  OwnerPWEdit = Named(new QLineEdit(SecurityGroup), "OwnerPWEdit");
  UserPWEdit = Named(new QLineEdit(SecurityGroup), "UserPWEdit");
  // The passwords are masked on screen only; Store copies them to the settings as typed.
  OwnerPWEdit->setEchoMode(QLineEdit::Password);
  UserPWEdit->setEchoMode(QLineEdit::Password);
  EncryptOpt1CB = Named(new QCheckBox(tr("Enable &printing"), SecurityGroup), "EncryptOpt1CB");
  EncryptOpt2CB = Named(new QCheckBox(tr("Enable &copying"), SecurityGroup), "EncryptOpt2CB");
  EncryptOpt3CB = Named(new QCheckBox(tr("Enable cha&nge"), SecurityGroup), "EncryptOpt3CB");
  HighSecurityCB =
      Named(new QCheckBox(tr("Use &128 bit security"), SecurityGroup), "HighSecurityCB");
  HighSecurityCB->setToolTip(tr("On: AES with 256-bit keys. Off: AES with 128-bit keys."));
  sg->addRow(tr("&Owner password"), OwnerPWEdit);
  sg->addRow(tr("&User password"), UserPWEdit);
  sg->addRow(EncryptOpt1CB);
  sg->addRow(EncryptOpt2CB);
  sg->addRow(EncryptOpt3CB);
  sg->addRow(HighSecurityCB);
  sl->addWidget(EncryptCB);
  sl->addWidget(SecurityGroup);
  sl->addStretch();
  // Ticking or unticking "Encrypt PDF File" enables or disables the whole group of passwords and
  // permissions together.
  connect(EncryptCB, &QCheckBox::toggled, this, &TSavePDFForm::EncryptChanged);
  security->setObjectName("SecuritySheet");
  Tabs->addTab(security, tr("Security"));

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TSavePDFForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TSavePDFForm::reject);
  ConnectHelpButton(buttons, kHelpTopic);
  top->addWidget(buttons);
  // Coming back to the File tab selects the whole name and focuses it so typing replaces it, as
  // Load and a failed accept also do.
  connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 0) {
      FileNameEdit->selectAll();
      FileNameEdit->setFocus();
    }
  });
  KeepTranslated(this);
}

void TSavePDFForm::EncryptChanged(bool on) {
  SecurityGroup->setEnabled(on);
}

void TSavePDFForm::Load(const PdfSettings& s, const QString& folder, const QString& fileName) {
  folder_ = folder;
  FolderLabel->setText(QDir::toNativeSeparators(folder_));
  // With no name given the field shows the pattern *.pdf, which the selectAll below leaves
  // selected for typing over.
  FileNameEdit->setText(fileName.isEmpty() ? QStringLiteral("*.pdf") : fileName);
  // The PDF filter is selected on every Load, whatever was picked the last time.
  FilterComboBox1->setCurrentIndex(0);
  TitleEdit->setText(s.Title);
  SubjectEdit->setText(s.Subject);
  KeywordsEdit->setText(s.Keywords);
  AuthorEdit->setText(s.Author);
  QRadioButton* const comp[] = {CompRB1, CompRB2, CompRB3, CompRB4};
  // The setting is 1-based and the array 0-based, hence the -1; clamping first keeps odd values in
  // bounds, e.g. 0 picks CompRB1 ("None") and 7 picks CompRB4.
  comp[std::clamp(s.Compression, 1, 4) - 1]->setChecked(true);
  QRadioButton* const enc[] = {EncodeRB1, EncodeRB2, EncodeRB3};
  // Same mapping for encoding: 1 to 3 become EncodeRB1 to EncodeRB3, anything lower picks the
  // first, anything higher the last.
  enc[std::clamp(s.Encode, 1, 3) - 1]->setChecked(true);
  ImageQualityList->setCurrentIndex(std::clamp(s.JpegQuality, 0, 5));
  PageModeList->setCurrentIndex(std::clamp(s.PageMode, 0, 3));
  FontModeList->setCurrentIndex(kEmbeddedSubsets); // whatever the settings say
  ThumbsCB->setChecked(s.Thumbnails);
  BigImageCB->setChecked(s.BigImages);
  LaunchCB->setChecked(s.Launch);
  EncryptCB->setChecked(s.Encrypt);
  // Called directly because setChecked emits toggled only when the state changes: loading Encrypt
  // false into an already unchecked box would otherwise leave the group enabled.
  EncryptChanged(s.Encrypt);
  OwnerPWEdit->setText(s.OwnerPassword);
  UserPWEdit->setText(s.UserPassword);
  EncryptOpt1CB->setChecked(s.AllowPrinting);
  EncryptOpt2CB->setChecked(s.AllowCopying);
  EncryptOpt3CB->setChecked(s.AllowChanges);
  HighSecurityCB->setChecked(s.HighSecurity);
  // Every Load opens on the File tab with the name selected and focused, whichever tab was showing
  // before.
  Tabs->setCurrentIndex(0);
  FileNameEdit->selectAll();
  FileNameEdit->setFocus();
}

void TSavePDFForm::Store(PdfSettings& s) const {
  s.Title = TitleEdit->text();
  s.Subject = SubjectEdit->text();
  s.Keywords = KeywordsEdit->text();
  s.Author = AuthorEdit->text();
  // Load checks exactly one button of the group, so the chain reads it back, e.g. CompRB3 checked
  // gives 3; the final branch stands for CompRB4.
  s.Compression = CompRB1->isChecked()   ? 1
                  : CompRB2->isChecked() ? 2
                  : CompRB3->isChecked() ? 3
                                         : 4;
  // Same reading for encoding: EncodeRB1 gives 1, EncodeRB2 gives 2, otherwise 3.
  s.Encode = EncodeRB1->isChecked() ? 1 : EncodeRB2->isChecked() ? 2 : 3;
  // Both lists store their index unchanged, the numbering Load reads back.
  s.JpegQuality = ImageQualityList->currentIndex();
  s.PageMode = PageModeList->currentIndex();
  // The font mode the settings hold stays as it is: the writer cannot honour another one.
  s.Thumbnails = ThumbsCB->isChecked();
  s.BigImages = BigImageCB->isChecked();
  s.Launch = LaunchCB->isChecked();
  s.Encrypt = EncryptCB->isChecked();
  s.OwnerPassword = OwnerPWEdit->text();
  s.UserPassword = UserPWEdit->text();
  s.AllowPrinting = EncryptOpt1CB->isChecked();
  s.AllowCopying = EncryptOpt2CB->isChecked();
  s.AllowChanges = EncryptOpt3CB->isChecked();
  s.HighSecurity = HighSecurityCB->isChecked();
}

void TSavePDFForm::Browse() {
  // Starts in folder_ and offers both filters; DontConfirmOverwrite leaves the overwrite question
  // to accept, which asks it once, for the completed name. No selected-filter pointer is passed,
  // so the file-type combo keeps its own choice.
  const QString chosen = QFileDialog::getSaveFileName(
      this, windowTitle(), folder_,
      FilterComboBox1->itemText(0) + QStringLiteral(";;") + FilterComboBox1->itemText(1), nullptr,
      QFileDialog::DontConfirmOverwrite);
  if (!chosen.isEmpty()) {
    // The chosen path is split: its folder becomes folder_ and the label, and the bare name goes
    // into the edit, so accept joins them again.
    folder_ = QFileInfo(chosen).absolutePath();
    FolderLabel->setText(QDir::toNativeSeparators(folder_));
    FileNameEdit->setText(QFileInfo(chosen).fileName());
  }
}

void TSavePDFForm::accept() {
  // CompletePdfFileName gets the typed name and whether the PDF filter is selected; an empty
  // result means there is no usable name, and the user is sent back to the name field with a
  // warning.
  const std::optional<QString> name =
      CompletePdfFileName(FileNameEdit->text(), FilterComboBox1->currentIndex() == 0);
  if (!name) {
    Tabs->setCurrentIndex(0);
    FileNameEdit->selectAll();
    FileNameEdit->setFocus();
    messages_.ShowMessage(Catalogue::Current().Msg(Msg::FilenameRequired), MessageKind::Warning,
                          ButtonOK);
    return;
  }
  // With no folder from Load or Browse the name is resolved against the process's current folder;
  // QDir::filePath returns an absolute name unchanged, so a full path typed in the name field wins
  // over folder_.
  const QString path = QDir(folder_.isEmpty() ? QDir::currentPath() : folder_).filePath(*name);
  if (QFileInfo::exists(path)) {
    const ModalResult r = messages_.ShowMessage(
        FillMessage(Catalogue::Current().Msg(Msg::OverwriteFile), {QFileInfo(path).fileName()}),
        MessageKind::Warning, ButtonYes | ButtonNo | ButtonCancel);
    // No returns to the dialog so another name can be typed; Cancel, or closing the message, ends
    // the export through reject, as the dialog's own Cancel would.
    if (r == ModalResult::No) {
      return;
    }
    if (r != ModalResult::Yes) {
      reject();
      return;
    }
  }
  filePath_ = path;
  // Recomputed from the final path, so a name that carried a subfolder, e.g. "out/tree.pdf", makes
  // Folder report that subfolder.
  folder_ = QFileInfo(path).absolutePath();
  QDialog::accept();
}

} // namespace sylvoran
