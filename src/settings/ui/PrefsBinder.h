#pragma once

// Connects a control of the preferences window to its row of the settings schema. The control
// edits the row's field and shows it again whenever the window refreshes; a number box takes
// the row's range; a change of a row that import profiles keep empties "Loaded profile"; and
// the page's own changed hook runs after every change.

#include "settings/SettingsSchema.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace sylvoran {

struct PrefsContext;

// The schema row of a key; a key the table lacks is a mistake of the program and stops it.
const SettingKey<Preferences>& PreferenceRow(const char* section, const char* key);
const SettingKey<FileSettings>& FileSettingRow(const char* section, const char* key);

class PrefsBinder {
public:
  using Hook = std::function<void()>;

  // Whether a change of a row that profiles keep empties "Loaded profile": as the row's profile
  // flag says, or never (for an option whose changes the window does not count).
  enum class ProfileChange { AsSchema, Ignore };

  // Controls are made with `parent`; they read and write the values of `context`.
  PrefsBinder(PrefsContext& context, QWidget* parent);

  // A check box over a yes/no row.
  template <class Root>
  QCheckBox* Check(const char* name, const QString& caption, const SettingKey<Root>& row,
                   Hook changed = {}, ProfileChange profile = ProfileChange::AsSchema);
  // A number box over a number row, limited to the row's range.
  template <class Root>
  QSpinBox* Spin(const char* name, const SettingKey<Root>& row, Hook changed = {});
  // A number box over a value the schema does not keep under a key of its own, limited to
  // `range` (the grid spacing in use, which every chart file keeps for itself).
  QSpinBox* Spin(const char* name, int32_t& field, SpinRange range, Hook changed = {});
  // A text box over a text row; only the user's typing changes the value.
  template <class Root> QLineEdit* Text(const char* name, const SettingKey<Root>& row);

  // The sample of a font row: the font's name and size, in that font and its colour.
  QLabel* FontSample(const char* name, const SettingKey<Preferences>& row);
  // The program's font dialog over a font row; on OK every control shows its value again.
  void ChooseFont(const SettingKey<Preferences>& row);
  // The colour dialog over a colour row; on OK the controls show their values again and the
  // drawing area is repainted.
  void ChooseColour(const SettingKey<Preferences>& row);
  // Empties "Loaded profile" when the row is one that profiles keep.
  void RowChanged(const SettingKey<Preferences>& row);

private:
  template <class Root> Root& RootOf() const;

  PrefsContext& ctx_;
  QWidget* parent_;
};

} // namespace sylvoran
