#pragma once

#include "messages/LanguageFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QAction;
class QTranslator;
class QWidget;

namespace sylvoran {

// The texts of the windows in the current language.
//
// How a window gets its texts (for every new window):
//  1. Give the window and every control that shows a text an object name (setObjectName). The
//     window's name is its section in the language files; a control's name is its key.
//     A label that is the buddy of a named control X needs no name: its key is "XLabel".
//     Buttons of a QDialogButtonBox made from standard buttons (OK, Cancel, Help, ...) need
//     nothing: Qt's own translations give them.
//  2. At the end of the constructor call KeepTranslated(this): the window takes its texts from
//     the current language file now and again whenever the language changes.
//  3. Add the window's block to data/English_L.lng and data/German_L.lng:
//       [WindowName]         Form_Caption=..., then one line per control: Name=Caption
//       [WindowName_hints]   Name=tool tip, for controls and menu items with a hint
//       [ListName]           the items of a translated list control, one "1=Item" per line
//  4. Add the window to the table of tests/app/WindowTextsTest.cpp; the test names every
//     control whose text either file lacks.
// Texts that the program sets at run time (file names, numbers, texts from the message
// catalogue) are not in the files: mark such controls with MarkUntranslated().

// One text a window shows, under the section and key the language files use for it.
struct WindowText {
  QString Section; // the window's name, the window's name + "_hints", or a list's name
  QString Key;     // "Form_Caption", a control's name, or the item number of a list
  QString Text;
};

// The texts `window` shows now. Controls that show a text but have no name (and so cannot be
// translated) are described in `unnamed`, one entry each ("QGroupBox \"Data\"").
std::vector<WindowText> CollectWindowTexts(QWidget* window, QStringList* unnamed = nullptr);

// Sets the caption, the control captions, the hints and the list items of `window` from
// `file`; keys the file lacks leave their texts unchanged.
void TranslateWindow(QWidget* window, const LanguageFile& file);

// Keeps `object` (and everything below it) out of the language files: its text is set at run
// time. For a window itself this means its caption only.
void MarkUntranslated(QObject* object);

// Marks a combo box or list whose items are texts of the language files (section = its name).
void MarkTranslatedList(QWidget* list);

// The caption the language file gave `action`, or `fallback` when it gave none. Code that
// changes a caption for a while (an undo item naming what it undoes) goes back to this one.
QString BaseCaption(const QAction* action, const QString& fallback);

// A text that the program completes or shows at run time (a caption with a number, a text
// painted rather than shown by a control), from `section` and `key` of the current language
// file; `english` when the file has none.
QString LanguageText(const char* section, const char* key, const QString& english);

// Translates `window` now and whenever the language changes, for as long as it lives.
void KeepTranslated(QWidget* window);

// The current window language of the program.
class WindowLanguage : public QObject {
  Q_OBJECT
public:
  static WindowLanguage& Instance();

  // Reads the language file of `language` from `dataFolder` and translates every kept window,
  // and Qt's own dialogs through Qt's translations. When the file cannot be read, the English
  // file is tried; when that fails too the windows keep their texts. Returns false with the
  // reason in `error` when the file of `language` could not be used.
  bool ReadLanguageFile(int language, const QString& dataFolder, QString* error = nullptr);
  // Uses `file` as the current texts and translates every kept window (tests).
  void SetFile(LanguageFile file);

  const LanguageFile* File() const { return file_ ? &*file_ : nullptr; }
  // The language whose file is in use: 2 German, 1 English (also for the other catalogue
  // languages, which have no window texts).
  int FileLanguage() const { return fileLanguage_; }

signals:
  void Changed();

private:
  void InstallQtTranslations(int language);

  std::optional<LanguageFile> file_;
  int fileLanguage_ = 1;
  std::vector<QTranslator*> translators_;
};

} // namespace sylvoran
