/*
 * Looks up rows of the settings schema by section and key and builds controls bound to the field a
 * row names inside Preferences or FileSettings. Each builder writes the control's value into the
 * field when it changes. It also pushes a refresher onto ctx_.Refreshers that copies the field
 * back into the control. Handlers hold references to the fields, so the context's Preferences and
 * FileSettings must outlive the controls. A missing key or a field of the wrong type stops the
 * program with qFatal. The template members are instantiated explicitly at the end for the Root
 * types listed there.
 */
#include "settings/ui/PrefsBinder.h"

#include "messages/ui/WindowLanguage.h"
#include "settings/ui/PrefsPage.h"
#include "settings/ui/PrefsWidgets.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtGlobal>

#include <type_traits>

namespace sylvoran {

using namespace prefsui;

namespace {

// A null row means the key is not in the schema; qFatal does not return, so the dereference below
// only runs for a found row.
template <class Root>
const SettingKey<Root>& Found(const SettingKey<Root>* row, const char* section, const char* key) {
  if (!row) {
    qFatal("The settings schema has no key %s/%s", section, key);
  }
  return *row;
}

// The row's field as the type a control needs; a row of another type is a mistake of the
// program and stops it.
template <class T, class Root> T& FieldOf(const SettingKey<Root>& row, Root& root) {
  // The template keyword is required because Field is a member template of a type that depends on
  // Root.
  T* field = row.template Field<T>(root);
  if (!field) {
    qFatal("The settings key %s/%s does not fit this control", row.Section, row.Key);
  }
  return *field;
}

} // namespace

const SettingKey<Preferences>& PreferenceRow(const char* section, const char* key) {
  return Found(FindPreferenceKey(section, key), section, key);
}

const SettingKey<FileSettings>& FileSettingRow(const char* section, const char* key) {
  return Found(FindFileSettingKey(section, key), section, key);
}

PrefsBinder::PrefsBinder(PrefsContext& context, QWidget* parent) : ctx_(context), parent_(parent) {}

// Any Root other than Preferences is served from ctx_.File.
template <class Root> Root& PrefsBinder::RootOf() const {
  if constexpr (std::is_same_v<Root, Preferences>) {
    return ctx_.Prefs;
  } else {
    return ctx_.File;
  }
}

template <class Root>
QCheckBox* PrefsBinder::Check(const char* name, const QString& caption, const SettingKey<Root>& row,
                              Hook changed, ProfileChange profile) {
  bool& field = FieldOf<bool>(row, RootOf<Root>());
  // Decided once when the control is built: ProfileChange::Ignore keeps even a profile row from
  // emptying "Loaded profile".
  const bool countsForProfile = row.Profile && profile == ProfileChange::AsSchema;
  auto* box = new QCheckBox(caption, parent_);
  box->setObjectName(QString::fromLatin1(name));
  QObject::connect(box, &QCheckBox::toggled, parent_,
                   [&ctx = ctx_, &field, countsForProfile, changed](bool on) {
                     // The field is written before the profile notice and the page hook, so both
                     // see the new value.
                     field = on;
                     if (countsForProfile) {
                       ctx.ImportSetupHasChanged();
                     }
                     if (changed) {
                       changed();
                     }
                   });
  ctx_.Refreshers.push_back([box, &field] { box->setChecked(field); });
  return box;
}

template <class Root>
QSpinBox* PrefsBinder::Spin(const char* name, const SettingKey<Root>& row, Hook changed) {
  int32_t& field = FieldOf<int32_t>(row, RootOf<Root>());
  // Rows that profiles do not keep pass the page hook through unchanged; profile rows wrap it so
  // the profile notice runs first.
  if (!row.Profile) {
    return Spin(name, field, row.Range, std::move(changed));
  }
  return Spin(name, field, row.Range, [&ctx = ctx_, changed] {
    ctx.ImportSetupHasChanged();
    if (changed) {
      changed();
    }
  });
}

QSpinBox* PrefsBinder::Spin(const char* name, int32_t& field, SpinRange range, Hook changed) {
  auto* spin = new QSpinBox(parent_);
  spin->setObjectName(QString::fromLatin1(name));
  // The box's limits are Min and Max of the range given; Qt adjusts a value outside them to fit.
  spin->setRange(range.Min, range.Max);
  QObject::connect(spin, &QSpinBox::valueChanged, parent_, [&field, changed](int v) {
    field = v;
    if (changed) {
      changed();
    }
  });
  ctx_.Refreshers.push_back([spin, &field] { spin->setValue(field); });
  return spin;
}

template <class Root> QLineEdit* PrefsBinder::Text(const char* name, const SettingKey<Root>& row) {
  QString& field = FieldOf<QString>(row, RootOf<Root>());
  auto* edit = new QLineEdit(parent_);
  edit->setObjectName(QString::fromLatin1(name));
  // textEdited fires only for the user's edits, not for setText, so the refresher never writes the
  // field back.
  QObject::connect(edit, &QLineEdit::textEdited, parent_,
                   [&field](const QString& text) { field = text; });
  ctx_.Refreshers.push_back([edit, &field] { edit->setText(field); });
  return edit;
}

QLabel* PrefsBinder::FontSample(const char* name, const SettingKey<Preferences>& row) {
  // The refresher reads the font through this reference each time, so it shows the new font once
  // ChooseFont has refreshed the context.
  const FontSetting& font = FieldOf<FontSetting>(row, ctx_.Prefs);
  auto* label = new QLabel(parent_);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(140);
  MarkUntranslated(label);
  // ConstructFontSample: the font's name and size in that font.
  ctx_.Refreshers.push_back([label, &font] {
    label->setFont(ToFont(font));
    // A font named "Serif" of size 12 shows as "Serif 12".
    label->setText(font.Name + QLatin1Char(' ') + QString::number(font.Size));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ToColor(font.Colour));
    label->setPalette(pal);
  });
  return label;
}

void PrefsBinder::ChooseFont(const SettingKey<Preferences>& row) {
  FontSetting& font = FieldOf<FontSetting>(row, ctx_.Prefs);
  // An empty EditFont or a cancelled dialog leaves the font and the controls unchanged.
  if (!ctx_.Host.EditFont || !ctx_.Host.EditFont(font)) {
    return;
  }
  ctx_.Refresh();
  RowChanged(row);
}

void PrefsBinder::ChooseColour(const SettingKey<Preferences>& row) {
  uint32_t& colour = FieldOf<uint32_t>(row, ctx_.Prefs);
  const QColor chosen = QColorDialog::getColor(ToColor(colour), ctx_.Window);
  // An invalid colour means the dialog was cancelled.
  if (!chosen.isValid()) {
    return;
  }
  // The chosen colour is stored first; the controls and the window then show it, the change is
  // counted for profiles, and the host repaints the chart if it asked to be told.
  colour = FromColor(chosen);
  ctx_.Refresh();
  ctx_.Window->update();
  RowChanged(row);
  if (ctx_.Host.InvalidateDrawingArea) {
    ctx_.Host.InvalidateDrawingArea();
  }
}

void PrefsBinder::RowChanged(const SettingKey<Preferences>& row) {
  if (row.Profile) {
    ctx_.ImportSetupHasChanged();
  }
}

// These are the only Root types the templates are compiled for, so a call with any other Root
// fails to link.
template QCheckBox* PrefsBinder::Check(const char*, const QString&, const SettingKey<Preferences>&,
                                       Hook, ProfileChange);
template QCheckBox* PrefsBinder::Check(const char*, const QString&, const SettingKey<FileSettings>&,
                                       Hook, ProfileChange);
template QSpinBox* PrefsBinder::Spin(const char*, const SettingKey<Preferences>&, Hook);
template QLineEdit* PrefsBinder::Text(const char*, const SettingKey<FileSettings>&);

} // namespace sylvoran
