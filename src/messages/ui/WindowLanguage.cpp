/*
 * Links the texts a window shows to a language file. The window's objectName is the section. A
 * control's name, or "<buddy>Label" for a label, keys its caption; hints go under the section plus
 * "_hints"; a marked list has a section of its own with keys 1, 2, and so on. CollectWindowTexts
 * reads the current texts into these entries and reports texts that have no usable name.
 * TranslateWindow writes values back from a LanguageFile. The WindowLanguage singleton holds the
 * loaded file and Qt's own translators, and emits Changed so windows registered with
 * KeepTranslated translate again.
 */
#include "messages/ui/WindowLanguage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <functional>

namespace sylvoran {

namespace {

// Dynamic property names: one skips an object and everything under it, one marks a list whose
// items are translated, and one holds an action's last translated caption.
constexpr const char* kUntranslated = "sylvoranUntranslated";
constexpr const char* kTranslatedList = "sylvoranTranslatedList";
constexpr const char* kBaseCaption = "sylvoranBaseCaption";
const QString kCaptionKey = QStringLiteral("Form_Caption");
const QString kHintsSuffix = QStringLiteral("_hints");

// An empty name cannot be a key, and names starting with "qt_" belong to Qt's internal objects.
bool Usable(const QString& name) {
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Controls whose inner parts are Qt's own and show no text of ours.
bool IsClosedControl(QObject* o) {
  return qobject_cast<QTabBar*>(o) || qobject_cast<QComboBox*>(o) ||
         qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QScrollBar*>(o) ||
         qobject_cast<QAbstractItemView*>(o) || qobject_cast<QTextEdit*>(o) ||
         qobject_cast<QPlainTextEdit*>(o);
}

// Every object that belongs to `window`: its children, down to (not into) other windows.
void Walk(QObject* parent, const std::function<void(QObject*)>& visit) {
  for (QObject* child : parent->children()) {
    if (child->property(kUntranslated).toBool()) {
      continue;
    }
    // Other windows are skipped because they translate themselves; menus are windows in Qt but
    // belong to this window, so they are walked.
    if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow() && !qobject_cast<QMenu*>(w)) {
      continue;
    }
    visit(child);
    if (!IsClosedControl(child)) {
      Walk(child, visit);
    }
  }
}

// QAction gives its text, without "&" and "...", as its tool tip when none was set.
QString ExplicitToolTip(const QAction* a) {
  // The "&&" pairs are kept as a literal "&" by parking them on a private-use character while
  // single mnemonic "&" are removed. For example, "Fish && &Chips..." strips to "Fish & Chips". If
  // the tool tip equals that stripped text or the raw text, it is treated as derived and not
  // explicit, and an empty string is returned.
  QString stripped = a->text();
  stripped.replace(QLatin1String("&&"), QString(QChar(0xE000)));
  stripped.remove(u'&');
  stripped.replace(QChar(0xE000), u'&');
  stripped.replace(QLatin1String("..."), QString());
  stripped.replace(QChar(0x2026), QString());
  stripped = stripped.trimmed();
  const QString tip = a->toolTip();
  return tip == stripped || tip == a->text() ? QString() : tip;
}

// Walking up stops at the enclosing window. A standard box button gets no caption entry, so the
// language file never overrides its text.
bool IsStandardBoxButton(const QAbstractButton* b) {
  for (QObject* p = b->parent(); p; p = p->parent()) {
    if (auto* box = qobject_cast<QDialogButtonBox*>(p)) {
      return box->standardButton(const_cast<QAbstractButton*>(b)) != QDialogButtonBox::NoButton;
    }
    if (qobject_cast<QWidget*>(p) && static_cast<QWidget*>(p)->isWindow()) {
      break;
    }
  }
  return false;
}

// The action that a tool bar or dock window makes to show and hide itself.
bool IsToggleViewAction(const QAction* a) {
  if (auto* bar = qobject_cast<QToolBar*>(a->parent())) {
    return bar->toggleViewAction() == a;
  }
  if (auto* dock = qobject_cast<QDockWidget*>(a->parent())) {
    return dock->toggleViewAction() == a;
  }
  return false;
}

// When the submenu has a usable name, the QMenu's title carries the caption, so its action carries
// none.
bool IsMenuOfNamedMenu(const QAction* a) {
  return a->menu() && Usable(a->menu()->objectName());
}

// The key of a control's caption: its name, or "<buddy>Label" for a label of a named control.
QString CaptionKey(QObject* o) {
  if (Usable(o->objectName())) {
    return o->objectName();
  }
  if (auto* label = qobject_cast<QLabel*>(o);
      label && label->buddy() && Usable(label->buddy()->objectName())) {
    return label->buddy()->objectName() + QStringLiteral("Label");
  }
  return {};
}

// What one object shows: its caption (with a setter) and its hint.
struct Texts {
  QString Caption;
  std::function<void(const QString&)> SetCaption;
  QString Hint;
  std::function<void(const QString&)> SetHint;
};

// A missing setter means the object has nothing of that kind to translate. Separators and
// toggle-view actions have neither caption nor hint.
Texts TextsOf(QObject* o) {
  Texts t;
  if (auto* a = qobject_cast<QAction*>(o)) {
    if (a->isSeparator() || IsToggleViewAction(a)) {
      return t;
    }
    if (!IsMenuOfNamedMenu(a)) {
      t.Caption = a->text();
      t.SetCaption = [a](const QString& s) {
        // A hint that only repeats the caption follows the new caption.
        const bool hintFollows = ExplicitToolTip(a).isEmpty();
        // Stored so BaseCaption can return the translated text even after the code changes the
        // action's text.
        a->setProperty(kBaseCaption, s);
        a->setText(s);
        if (hintFollows) {
          a->setToolTip(QString());
        }
      };
    }
    t.Hint = ExplicitToolTip(a);
    t.SetHint = [a](const QString& s) { a->setToolTip(s); };
    return t;
  }
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) {
    return t;
  }
  t.Hint = w->toolTip();
  t.SetHint = [w](const QString& s) { w->setToolTip(s); };
  if (auto* m = qobject_cast<QMenu*>(w)) {
    if (!Usable(m->objectName()) && Usable(m->menuAction()->objectName())) {
      return t; // the menu's action carries its caption
    }
    t.Caption = m->title();
    t.SetCaption = [m](const QString& s) { m->setTitle(s); };
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    auto* tb = qobject_cast<QToolButton*>(w);
    // A tool button that shows an action takes its caption and hint from that action, which is
    // visited on its own.
    if (!IsStandardBoxButton(b) && !(tb && tb->defaultAction())) {
      t.Caption = b->text();
      t.SetCaption = [b](const QString& s) { b->setText(s); };
    }
    if (tb && tb->defaultAction()) {
      t.Hint.clear(); // the action's hint
    }
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    t.Caption = l->text();
    t.SetCaption = [l](const QString& s) { l->setText(s); };
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    t.Caption = g->title();
    t.SetCaption = [g](const QString& s) { g->setTitle(s); };
  } else if (qobject_cast<QToolBar*>(w) || qobject_cast<QDockWidget*>(w)) {
    t.Caption = w->windowTitle();
    t.SetCaption = [w](const QString& s) { w->setWindowTitle(s); };
  }
  return t;
}

// For example, a QLabel showing Name: is described as QLabel "Name:".
QString Describe(QObject* o, const QString& text) {
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(o->metaObject()->className()), text);
}

QStringList ListItemsOf(QObject* o) {
  QStringList items;
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    for (int i = 0; i < c->count(); ++i) {
      items << c->itemText(i);
    }
  } else if (auto* l = qobject_cast<QListWidget*>(o)) {
    for (int i = 0; i < l->count(); ++i) {
      items << l->item(i)->text();
    }
  }
  return items;
}

// Signals are blocked so that swapping the items fires no selection-change handlers. The old index
// is clamped to the new count: index 4 with 3 items becomes 2, and with no items it becomes -1.
void SetListItems(QObject* o, const QStringList& items) {
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    const int index = c->currentIndex();
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(std::min(index, static_cast<int>(items.size()) - 1));
  } else if (auto* l = qobject_cast<QListWidget*>(o)) {
    if (l->count() == items.size()) {
      // Only the texts change; the items keep their icons and selection.
      for (int i = 0; i < l->count(); ++i) {
        l->item(i)->setText(items[i]);
      }
      return;
    }
    const int row = l->currentRow();
    const QSignalBlocker block(l);
    l->clear();
    l->addItems(items);
    l->setCurrentRow(std::min(row, static_cast<int>(items.size()) - 1));
  }
}

} // namespace

// The window's title is included only when it is non-empty and not marked untranslated. A caption
// uses the CaptionKey, but a hint needs the object's own name. Tab texts are keyed by their page's
// name. Texts with no usable key go to `unnamed` when it is given, and are otherwise dropped.
std::vector<WindowText> CollectWindowTexts(QWidget* window, QStringList* unnamed) {
  std::vector<WindowText> out;
  const QString section = window->objectName();
  const QString hints = section + kHintsSuffix;
  if (!window->windowTitle().isEmpty() && !window->property(kUntranslated).toBool()) {
    out.push_back({section, kCaptionKey, window->windowTitle()});
  }
  auto report = [unnamed](QObject* o, const QString& text) {
    if (unnamed) {
      unnamed->append(Describe(o, text));
    }
  };
  Walk(window, [&](QObject* o) {
    const Texts t = TextsOf(o);
    const QString key = CaptionKey(o);
    if (!t.Caption.isEmpty()) {
      key.isEmpty() ? report(o, t.Caption) : out.push_back({section, key, t.Caption});
    }
    if (!t.Hint.isEmpty()) {
      Usable(o->objectName()) ? out.push_back({hints, o->objectName(), t.Hint}) : report(o, t.Hint);
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
      for (int i = 0; i < tabs->count(); ++i) {
        const QString name = tabs->widget(i)->objectName();
        Usable(name) ? out.push_back({section, name, tabs->tabText(i)})
                     : report(tabs->widget(i), tabs->tabText(i));
      }
    }
    if (o->property(kTranslatedList).toBool()) {
      const QStringList items = ListItemsOf(o);
      for (int i = 0; i < items.size(); ++i) {
        // List items are numbered from 1 under a section named after the list.
        out.push_back({o->objectName(), QString::number(i + 1), items[i]});
      }
    }
  });
  return out;
}

void TranslateWindow(QWidget* window, const LanguageFile& file) {
  const QString section = window->objectName();
  // Without a usable section name nothing can be looked up, so the window stays as it is. Keys
  // missing from the file leave their texts unchanged throughout.
  if (!Usable(section)) {
    return;
  }
  const QString hints = section + kHintsSuffix;
  if (auto caption = file.Value(section, kCaptionKey);
      caption && !window->property(kUntranslated).toBool()) {
    window->setWindowTitle(*caption);
  }
  Walk(window, [&](QObject* o) {
    const Texts t = TextsOf(o);
    const QString key = CaptionKey(o);
    // A tool bar button that shows an action's hint as its text keeps showing it.
    auto* action = qobject_cast<QAction*>(o);
    const bool iconTextIsHint = action && action->iconText() == action->toolTip();
    // The guard runs at the end of every visit, including the early return below. If the icon text
    // equalled the tool tip before, it is set to the new tool tip after translation.
    const auto keepIconText = qScopeGuard([&] {
      if (iconTextIsHint && action->iconText() != action->toolTip()) {
        action->setIconText(action->toolTip());
      }
    });
    if (t.SetCaption && !key.isEmpty()) {
      if (auto text = file.Value(section, key)) {
        t.SetCaption(*text);
      }
    }
    const QString name = o->objectName();
    // Hints, tabs and lists are keyed by the object's own name; a caption key taken from a buddy
    // is not enough for them.
    if (!Usable(name)) {
      return;
    }
    if (t.SetHint) {
      if (auto text = file.Value(hints, name)) {
        t.SetHint(*text);
      }
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
      for (int i = 0; i < tabs->count(); ++i) {
        if (auto text = file.Value(section, tabs->widget(i)->objectName())) {
          tabs->setTabText(i, *text);
        }
      }
    }
    // Items are replaced only when the file has a section for this list; otherwise the built-in
    // items stay.
    if ((qobject_cast<QComboBox*>(o) || qobject_cast<QListWidget*>(o)) && file.HasSection(name)) {
      SetListItems(o, file.ListItems(name));
    }
  });
}

// Returns the caption last set from the language file, or `fallback` when the action was never
// translated.
QString BaseCaption(const QAction* action, const QString& fallback) {
  const QVariant v = action->property(kBaseCaption);
  return v.isValid() ? v.toString() : fallback;
}

void MarkUntranslated(QObject* object) {
  object->setProperty(kUntranslated, true);
}

void MarkTranslatedList(QWidget* list) {
  list->setProperty(kTranslatedList, true);
}

// Section and key are read as Latin-1. The English text is returned when no file is loaded or the
// key is missing.
QString LanguageText(const char* section, const char* key, const QString& english) {
  if (const LanguageFile* file = WindowLanguage::Instance().File()) {
    if (auto text = file->Value(QString::fromLatin1(section), QString::fromLatin1(key))) {
      return *text;
    }
  }
  return english;
}

// The window is translated at once if a file is loaded. The connection uses the window as its
// context, so Qt drops it when the window is destroyed.
void KeepTranslated(QWidget* window) {
  WindowLanguage& language = WindowLanguage::Instance();
  if (const LanguageFile* file = language.File()) {
    TranslateWindow(window, *file);
  }
  QObject::connect(&language, &WindowLanguage::Changed, window, [window] {
    if (const LanguageFile* file = WindowLanguage::Instance().File()) {
      TranslateWindow(window, *file);
    }
  });
}

WindowLanguage& WindowLanguage::Instance() {
  static WindowLanguage* instance = new WindowLanguage; // lives as long as the program
  return *instance;
}

// Any language other than 2 loads language 1's file. When the chosen file fails, `error` names it
// and the reason, and the English file is tried instead; if that load also fails, the previously
// loaded file_ is kept. Changed is emitted in every case, and the return value says only whether
// the requested file loaded.
bool WindowLanguage::ReadLanguageFile(int language, const QString& dataFolder, QString* error) {
  QString reason;
  const int fileLanguage = language == 2 ? 2 : 1;
  QString folder = dataFolder;
  // For example, "data" becomes "data/", while an empty folder stays empty and the bare file name
  // is used.
  if (!folder.isEmpty() && !folder.endsWith(u'/')) {
    folder += u'/';
  }
  std::optional<LanguageFile> file =
      LanguageFile::Load(folder + LanguageFileName(fileLanguage), &reason);
  bool ok = file.has_value();
  int used = fileLanguage;
  if (!ok) {
    if (error) {
      *error = QStringLiteral("%1: %2").arg(LanguageFileName(fileLanguage), reason);
    }
    used = 1;
    if (fileLanguage != 1) {
      file = LanguageFile::Load(folder + LanguageFileName(1));
    }
  }
  InstallQtTranslations(used);
  if (file) {
    file_ = std::move(file);
  }
  fileLanguage_ = used;
  emit Changed();
  return ok;
}

void WindowLanguage::SetFile(LanguageFile file) {
  file_ = std::move(file);
  emit Changed();
}

void WindowLanguage::InstallQtTranslations(int language) {
  // Dates and numbers follow the user's locale; a German window on a system set to another
  // language writes them the German way, as its words are.
  const QLocale system = QLocale::system();
  // The locale is de_DE only for a German window on a system whose locale is not German; otherwise
  // it is the system locale.
  QLocale::setDefault(language == 2 && system.language() != QLocale::German
                          ? QLocale(QLocale::German, QLocale::Germany)
                          : system);
  // Earlier translators are removed and deleted first, so switching languages repeatedly never
  // stacks them up.
  for (QTranslator* t : translators_) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  translators_.clear();
  if (language != 2) {
    return;
  }
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Qt's German catalogue is looked for in Qt's translations folder, first as "qtbase" and then as
  // "qt". Only the first one that loads is installed.
  for (const char* catalogue : {"qtbase", "qt"}) {
    auto* t = new QTranslator;
    if (t->load(QLocale(QLocale::German), QString::fromLatin1(catalogue), QStringLiteral("_"),
                folder)) {
      QCoreApplication::installTranslator(t);
      translators_.push_back(t);
      break;
    }
    delete t;
  }
}

} // namespace sylvoran
