/*
 * Maps the preferences and the chart file settings to sections and keys of an INI file through
 * tables of SettingKey entries. Each entry names a section, a key and an encoding, and holds
 * either a field accessor or its own reader and writer. ReadAll and WriteAll walk a table in order
 * and pass each entry to ReadKey or WriteKey. On reading, each key falls back to a
 * default-constructed root, not to the value held before. The tables are built once and can be
 * searched by section and key; entries marked as profile entries form the import options.
 */
#include "settings/SettingsSchema.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

namespace sylvoran {

namespace {

// Section and key names are plain ASCII literals, so Latin-1 conversion is enough.
QString L1(const char* s) {
  return QString::fromLatin1(s);
}

// For example, Numbered("Rep", 3, "Find") gives "Rep3Find", and Numbered("Btn", 0) gives "Btn0".
QString Numbered(const char* prefix, int n, const char* suffix = "") {
  return L1(prefix) + QString::number(n) + L1(suffix);
}

// Gives nullopt for a missing key and for text that is not a whole base-10 number. Surrounding
// spaces are trimmed first, so " 42 " gives 42 and "4x" gives nullopt. A number too large for
// qlonglong also fails to convert.
std::optional<int64_t> ReadNumber(const TIniFile& ini, const QString& section, const QString& key) {
  const std::optional<QString> v = ini.Value(section, key);
  if (!v) {
    return std::nullopt;
  }
  bool ok = false;
  const qlonglong n = v->trimmed().toLongLong(&ok, 10);
  if (!ok) {
    return std::nullopt;
  }
  return n;
}

// Clamps while still 64-bit, then narrows. For example, 5000000000 with range {0, 100} becomes 100
// rather than a wrapped int32 value.
int32_t ClampTo(int64_t v, SpinRange range) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, range.Min, range.Max));
}

// With defaultOutside false, an out-of-range value is clamped: 12 in {1, 8} gives 8. With
// defaultOutside true, it gives def instead. A missing or unreadable key always gives def. def
// itself is never checked against the range.
int32_t ReadIntIn(const TIniFile& ini, const QString& section, const QString& key, int32_t def,
                  SpinRange range, bool defaultOutside) {
  const std::optional<int64_t> n = ReadNumber(ini, section, key);
  if (!n) {
    return def;
  }
  if (defaultOutside && (*n < range.Min || *n > range.Max)) {
    return def;
  }
  return ClampTo(*n, range);
}

void WriteInt(TIniFile& ini, const QString& section, const QString& key, int64_t value) {
  ini.WriteString(section, key, QString::number(value));
}

// A count read from the file, brought into 0..limit before anything is made from it.
int ReadCount(const TIniFile& ini, const QString& section, const QString& key, int limit) {
  // A missing, unreadable or negative count gives 0, so the caller reads no numbered keys. A count
  // above limit becomes limit.
  return ReadIntIn(ini, section, key, 0, {0, limit}, false);
}

// Removes numbered keys prefix + n + suffix for n from `from` to `to`.
void DeleteNumbered(TIniFile& ini, const QString& section, const char* prefix, const char* suffix,
                    int from, int to) {
  // Both ends are included; from greater than to deletes nothing.
  for (int n = from; n <= to; ++n) {
    ini.DeleteKey(section, Numbered(prefix, n, suffix));
  }
}

// ---- Entry builders: each checks that the field has the type its encoding needs ----

template <class Root, class T, class F> T& (*Accessor())(Root&) {
  // Fails the build when the accessor does not return exactly T& for the root, for example a
  // lambda returning an int32_t field given to YesNo.
  static_assert(std::is_same_v<std::invoke_result_t<F, Root&>, T&>,
                "the field does not have the type of its encoding");
  // Turns the accessor into a plain function pointer by default-constructing F inside a
  // captureless lambda. This requires each accessor to be a captureless lambda, so it can be
  // stored in the table without state.
  return [](Root& r) -> T& { return F{}(r); };
}

// Each factory fixes both the SettingType and the field type it accepts. YesNo stores a bool as
// "Y"/"N", while Digit stores a bool as the number 1 or 0.
template <class Root> struct Builder {
  template <class F> static SettingKey<Root> YesNo(const char* s, const char* k, F) {
    return {s, k, SettingType::YesNo, Accessor<Root, bool, F>()};
  }
  template <class F> static SettingKey<Root> Digit(const char* s, const char* k, F) {
    return {s, k, SettingType::Digit, Accessor<Root, bool, F>()};
  }
  template <class F>
  static SettingKey<Root> Int(const char* s, const char* k, F, SpinRange range,
                              bool defaultOutside = false) {
    return {s, k, SettingType::Int, Accessor<Root, int32_t, F>(), range, defaultOutside};
  }
  template <class F> static SettingKey<Root> Real(const char* s, const char* k, F) {
    return {s, k, SettingType::Real, Accessor<Root, double, F>()};
  }
  template <class F> static SettingKey<Root> String(const char* s, const char* k, F) {
    return {s, k, SettingType::String, Accessor<Root, QString, F>()};
  }
  template <class F> static SettingKey<Root> Colour(const char* s, const char* k, F) {
    return {s, k, SettingType::Colour, Accessor<Root, uint32_t, F>()};
  }
  // The key is empty because a font fills a whole section with its own key names.
  template <class F> static SettingKey<Root> Font(const char* section, F) {
    return {section, "", SettingType::Font, Accessor<Root, FontSetting, F>()};
  }
  // The key field holds a prefix. "BoxLine" is stored as BoxLineStyle, BoxLineWidth and
  // BoxLineColor.
  template <class F> static SettingKey<Root> Line(const char* s, const char* prefix, F) {
    return {s, prefix, SettingType::LineStyle, Accessor<Root, LineStyleSetting, F>()};
  }
  template <class F> static SettingKey<Root> Align(const char* s, const char* k, F) {
    return {s, k, SettingType::AlignTag, Accessor<Root, TextAlign, F>()};
  }
  // Has no field accessor: the reader gets the root to fill and the defaults, and the writer gets
  // the root. Between them they handle every key of their group.
  static SettingKey<Root> Custom(const char* s, const char* k,
                                 void (*read)(const TIniFile&, Root&, const Root&),
                                 void (*write)(TIniFile&, const Root&)) {
    SettingKey<Root> key{s, k, SettingType::Custom};
    key.ReadCustom = read;
    key.WriteCustom = write;
    return key;
  }
};

// ReadImportOptions and WriteImportOptions touch only entries marked here.
template <class Root> SettingKey<Root> InProfile(SettingKey<Root> key) {
  key.Profile = true;
  return key;
}

// ---- The generic loop ----

template <class Root>
void ReadKey(const TIniFile& ini, const SettingKey<Root>& k, Root& root, const Root& defaults) {
  // Custom entries are handled before the switch, because they have no field for Field<> to reach.
  if (k.Type == SettingType::Custom) {
    k.ReadCustom(ini, root, defaults);
    return;
  }
  const QString section = L1(k.Section);
  const QString key = L1(k.Key);
  switch (k.Type) {
  case SettingType::YesNo:
    *k.template Field<bool>(root) = ReadYesNo(ini, section, key, *k.template Field<bool>(defaults));
    break;
  // Read over the whole int32 range, so nothing is clamped. Any nonzero number is true: "2" gives
  // true, "0" gives false, and text that is not a number keeps the default.
  case SettingType::Digit:
    *k.template Field<bool>(root) =
        ReadIntIn(ini, section, key, *k.template Field<bool>(defaults) ? 1 : 0,
                  {INT32_MIN, INT32_MAX}, false) != 0;
    break;
  case SettingType::Int:
    *k.template Field<int32_t>(root) = ReadIntIn(
        ini, section, key, *k.template Field<int32_t>(defaults), k.Range, k.DefaultOutside);
    break;
  // Text that does not parse, or parses to NaN or infinity, gives the default instead of a number
  // the program cannot use.
  case SettingType::Real: {
    const double d = *k.template Field<double>(defaults);
    bool ok = false;
    const double v = ini.ReadString(section, key).trimmed().toDouble(&ok);
    *k.template Field<double>(root) = ok && std::isfinite(v) ? v : d;
    break;
  }
  case SettingType::String:
    *k.template Field<QString>(root) =
        ini.ReadString(section, key, *k.template Field<QString>(defaults));
    break;
  case SettingType::Colour:
    *k.template Field<uint32_t>(root) =
        ReadINIColor(ini, section, *k.template Field<uint32_t>(defaults), key);
    break;
  case SettingType::Font:
    *k.template Field<FontSetting>(root) =
        ReadINIFont(ini, section, *k.template Field<FontSetting>(defaults));
    break;
  case SettingType::LineStyle:
    *k.template Field<LineStyleSetting>(root) =
        ReadINILineStyle(ini, section, key, *k.template Field<LineStyleSetting>(defaults));
    break;
  // Only tags 1..3 are taken; with defaultOutside, 0 or 4 keep the default alignment rather than
  // falling through to left in TextAlignFromTag.
  case SettingType::AlignTag: {
    const int32_t tag = ReadIntIn(
        ini, section, key, TagFromTextAlign(*k.template Field<TextAlign>(defaults)), {1, 3}, true);
    *k.template Field<TextAlign>(root) = TextAlignFromTag(tag);
    break;
  }
  // Never reached, because Custom returns above; it is listed only so that the switch names every
  // SettingType.
  case SettingType::Custom:
    break;
  }
}

template <class Root> void WriteKey(TIniFile& ini, const SettingKey<Root>& k, const Root& root) {
  if (k.Type == SettingType::Custom) {
    k.WriteCustom(ini, root);
    return;
  }
  const QString section = L1(k.Section);
  const QString key = L1(k.Key);
  switch (k.Type) {
  case SettingType::YesNo:
    WriteYesNo(ini, section, key, *k.template Field<bool>(root));
    break;
  case SettingType::Digit:
    WriteInt(ini, section, key, *k.template Field<bool>(root) ? 1 : 0);
    break;
  case SettingType::Int:
    WriteInt(ini, section, key, *k.template Field<int32_t>(root));
    break;
  case SettingType::Real:
    // Always written with five decimals in fixed notation. For example, 2.5 becomes "2.50000", and
    // any finer part is rounded.
    ini.WriteString(section, key, QString::number(*k.template Field<double>(root), 'f', 5));
    break;
  case SettingType::String:
    ini.WriteString(section, key, *k.template Field<QString>(root));
    break;
  case SettingType::Colour:
    WriteINIColor(ini, section, *k.template Field<uint32_t>(root), key);
    break;
  case SettingType::Font:
    // This takes the font before the section, unlike the other writers.
    WriteINIFont(ini, *k.template Field<FontSetting>(root), section);
    break;
  case SettingType::LineStyle:
    WriteINILineStyle(ini, section, *k.template Field<LineStyleSetting>(root), key);
    break;
  case SettingType::AlignTag:
    WriteInt(ini, section, key, TagFromTextAlign(*k.template Field<TextAlign>(root)));
    break;
  case SettingType::Custom:
    break;
  }
}

// Every entry that is processed overwrites its field in root, with the file's value or the
// default-constructed one. A root filled earlier does not keep its old values for keys missing
// from this file.
template <class Root>
void ReadAll(const TIniFile& ini, std::span<const SettingKey<Root>> keys, Root& root,
             bool profileOnly) {
  const Root defaults{};
  for (const SettingKey<Root>& k : keys) {
    if (!profileOnly || k.Profile) {
      ReadKey(ini, k, root, defaults);
    }
  }
}

// Keys are written in table order, so the table order sets the order of keys in a new file.
template <class Root>
void WriteAll(TIniFile& ini, std::span<const SettingKey<Root>> keys, const Root& root,
              bool profileOnly) {
  for (const SettingKey<Root>& k : keys) {
    if (!profileOnly || k.Profile) {
      WriteKey(ini, k, root);
    }
  }
}

// ---- Keys with a reader and writer of their own ----

using P = Preferences;

const QString kPrefs = QStringLiteral("Prefs");

// The range for window and tool window positions on screen, which may be negative.
constexpr SpinRange kCoordinateRange{-100000, 100000};
constexpr SpinRange kPaperRange{1, PageChoices::kMaxPaperSize};

// Takes a position only when all four keys read as numbers; otherwise the whole rectangle comes
// from the defaults. Width is kept to at least 310 and height to at least 150, so a saved window
// can never be too small to use.
void ReadMainGeometry(const TIniFile& ini, P& p, const P& d) {
  const QString s = QStringLiteral("Window");
  const auto left = ReadNumber(ini, s, QStringLiteral("Left"));
  const auto top = ReadNumber(ini, s, QStringLiteral("Top"));
  const auto width = ReadNumber(ini, s, QStringLiteral("Width"));
  const auto height = ReadNumber(ini, s, QStringLiteral("Height"));
  if (left && top && width && height) {
    p.Windows.MainGeometry =
        QRect(ClampTo(*left, kCoordinateRange), ClampTo(*top, kCoordinateRange),
              ClampTo(*width, {310, 20000}), ClampTo(*height, {150, 20000}));
  } else {
    p.Windows.MainGeometry = d.Windows.MainGeometry;
  }
}

// With no geometry set, nothing is written, and any Left/Top/Width/Height already in the file stay
// as they are.
void WriteMainGeometry(TIniFile& ini, const P& p) {
  if (!p.Windows.MainGeometry) {
    return;
  }
  const QString s = QStringLiteral("Window");
  const QRect& r = *p.Windows.MainGeometry;
  WriteInt(ini, s, QStringLiteral("Left"), r.left());
  WriteInt(ini, s, QStringLiteral("Top"), r.top());
  WriteInt(ini, s, QStringLiteral("Width"), r.width());
  WriteInt(ini, s, QStringLiteral("Height"), r.height());
}

// The three tool windows, by their key prefix.
template <int Which> std::optional<QPoint>& ToolPos(WindowSettings& w) {
  if constexpr (Which == 0) {
    return w.NavigatorPos;
  } else if constexpr (Which == 1) {
    return w.PalettePos;
  } else {
    return w.MagnifierPos;
  }
}
constexpr const char* kToolPrefix[3] = {"Nav", "Pal", "Mag"};

// Reads keys such as NavLeft and NavTop. Both must be numbers, or the position comes from the
// defaults. The const_cast is needed only because ToolPos takes a non-const reference; the default
// is only copied.
template <int Which> void ReadToolPos(const TIniFile& ini, P& p, const P& d) {
  const QString s = QStringLiteral("Windows");
  const auto x = ReadNumber(ini, s, L1(kToolPrefix[Which]) + QStringLiteral("Left"));
  const auto y = ReadNumber(ini, s, L1(kToolPrefix[Which]) + QStringLiteral("Top"));
  ToolPos<Which>(p.Windows) = x && y ? std::optional<QPoint>(QPoint(ClampTo(*x, kCoordinateRange),
                                                                    ClampTo(*y, kCoordinateRange)))
                                     : ToolPos<Which>(const_cast<P&>(d).Windows);
}

// An unset position writes nothing, so older keys for it stay in the file.
template <int Which> void WriteToolPos(TIniFile& ini, const P& p) {
  const std::optional<QPoint>& pos = ToolPos<Which>(const_cast<P&>(p).Windows);
  if (!pos) {
    return;
  }
  const QString s = QStringLiteral("Windows");
  WriteInt(ini, s, L1(kToolPrefix[Which]) + QStringLiteral("Left"), pos->x());
  WriteInt(ini, s, L1(kToolPrefix[Which]) + QStringLiteral("Top"), pos->y());
}

// The index in this array is the ToolBarPosition value: reading casts the index to the enum, and
// writing indexes the array with the enum, so the enum values must stay within 0..3.
constexpr const char* kBarPositions[4] = {"top", "bottom", "left", "right"};

void ReadBarPosition(const TIniFile& ini, P& p, const P& d) {
  const QString v = ini.ReadString(QStringLiteral("ToolBar"), QStringLiteral("Position")).trimmed();
  p.Windows.ToolBarAt = d.Windows.ToolBarAt;
  // Case is ignored, so "Bottom" matches. Text that matches none of the names keeps the default
  // position.
  for (int i = 0; i < 4; ++i) {
    if (v.compare(L1(kBarPositions[i]), Qt::CaseInsensitive) == 0) {
      p.Windows.ToolBarAt = static_cast<ToolBarPosition>(i);
    }
  }
}

void WriteBarPosition(TIniFile& ini, const P& p) {
  ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("Position"),
                  L1(kBarPositions[static_cast<int>(p.Windows.ToolBarAt)]));
}

// The ToolBarBtns section wins whenever it exists. Its keys Btn0, Btn1 and so on are read until
// the first missing one. An entry that is too short or has no Y/N is skipped without ending the
// list.
void ReadButtons(const TIniFile& ini, P& p, const P&) {
  std::vector<ToolBarButtonSetting>& buttons = p.Windows.ToolBarButtons;
  buttons.clear();
  const QString s = QStringLiteral("ToolBarBtns");
  if (ini.HasSection(s)) {
    for (int n = 0; n < kMaxToolBarButtons; ++n) {
      const std::optional<QString> v = ini.Value(s, Numbered("Btn", n));
      if (!v) {
        break;
      }
      // Two digits of position, "Y" or "N", the button's name.
      bool ok = false;
      // For example, "07YSave" gives position 7, visible, and the name "Save". The check on size
      // needs at least one character after the flag.
      const int pos = v->left(2).toInt(&ok);
      if (!ok || v->size() < 4 || (v->at(2) != u'Y' && v->at(2) != u'N')) {
        continue;
      }
      buttons.push_back({pos, v->at(2) == u'Y', v->mid(3).trimmed()});
    }
    return;
  }
  // The older form: a position of four digits per button, across or down the bar.
  const QString old = QStringLiteral("Buttons");
  if (!ini.HasSection(old)) {
    return;
  }
  // The older section numbers its buttons from 0 up to and including Qty.
  const int count = ReadCount(ini, old, QStringLiteral("Qty"), kMaxToolBarButtons);
  struct OldButton {
    int Place;
    bool Visible;
    QString Name;
  };
  std::vector<OldButton> found;
  for (int n = 0; n <= count; ++n) {
    const QString name = ini.ReadString(old, Numbered("BtnName", n)).trimmed();
    if (name.isEmpty()) {
      continue;
    }
    const auto left = ReadNumber(ini, old, Numbered("BtnLeft", n));
    const auto top = ReadNumber(ini, old, Numbered("BtnTop", n));
    // BtnLeft is used when present, then BtnTop; a button with neither sorts last at 9999.
    const int place = ClampTo(left ? *left : top ? *top : 9999, {0, 9999});
    found.push_back({place, ReadYesNo(ini, old, Numbered("BtnVis", n), true), name});
  }
  // The sort is stable, so buttons with equal places keep their order in the file. For example,
  // places 120, 40 and 9999 come out as the second, first and third button, renumbered 0, 1 and 2;
  // numbers stop rising at 98.
  std::stable_sort(found.begin(), found.end(),
                   [](const OldButton& a, const OldButton& b) { return a.Place < b.Place; });
  for (size_t i = 0; i < found.size(); ++i) {
    buttons.push_back(
        {static_cast<int32_t>(std::min<size_t>(i, 98)), found[i].Visible, found[i].Name});
  }
}

void WriteButtons(TIniFile& ini, const P& p) {
  const QString s = QStringLiteral("ToolBarBtns");
  // The older section is erased so that a ToolBarBtns section left with no keys does not bring the
  // older buttons back on the next read.
  ini.EraseSection(QStringLiteral("Buttons"));
  const auto& buttons = p.Windows.ToolBarButtons;
  const int count = static_cast<int>(std::min<size_t>(buttons.size(), kMaxToolBarButtons));
  for (int n = 0; n < count; ++n) {
    const ToolBarButtonSetting& b = buttons[static_cast<size_t>(n)];
    // Each entry is a two-digit position clamped to 0..99, then Y or N, then the name. For
    // example, position 7, visible, "Open" gives "07YOpen".
    ini.WriteString(s, Numbered("Btn", n),
                    QStringLiteral("%1").arg(std::clamp(b.Position, 0, 99), 2, 10, QChar(u'0')) +
                        QChar(b.Visible ? u'Y' : u'N') + b.Name);
  }
  // Removes Btn{count} up to the highest number, so reading stops right after the last button
  // written.
  DeleteNumbered(ini, s, "Btn", "", count, kMaxToolBarButtons);
}

// Keys are numbered from 1. Blank names and exact duplicates are skipped. Reading stops once
// kMaxRecentFiles names are kept, even if NoOfFiles claims more keys.
void ReadRecent(const TIniFile& ini, P& p, const P&) {
  const QString s = QStringLiteral("Files");
  const int count = ReadCount(ini, s, QStringLiteral("NoOfFiles"), kMaxRecentFileKeys);
  p.RecentFiles.clear();
  for (int n = 1; n <= count && p.RecentFiles.size() < P::kMaxRecentFiles; ++n) {
    const QString name = ini.ReadString(s, Numbered("File", n)).trimmed();
    if (!name.isEmpty() && !p.RecentFiles.contains(name)) {
      p.RecentFiles << name;
    }
  }
}

void WriteRecent(TIniFile& ini, const P& p) {
  const QString s = QStringLiteral("Files");
  const int count = static_cast<int>(std::min<qsizetype>(p.RecentFiles.size(), P::kMaxRecentFiles));
  WriteInt(ini, s, QStringLiteral("NoOfFiles"), count);
  for (int n = 1; n <= count; ++n) {
    ini.WriteString(s, Numbered("File", n), p.RecentFiles.at(n - 1));
  }
  // Removes stale File keys above the new count, up to the highest number a read would look at.
  DeleteNumbered(ini, s, "File", "", count + 1, kMaxRecentFileKeys);
}

// Every key of the section is read, whatever its name, in the order Keys gives. Each value is hex
// no greater than FFFFFF; "ff8000" gives 0xFF8000. When no valid colour is found, the defaults are
// used rather than an empty list.
void ReadCustomColours(const TIniFile& ini, P& p, const P& d) {
  const QString s = QStringLiteral("CustColours");
  p.CustomColours.clear();
  for (const QString& key : ini.Keys(s)) {
    if (p.CustomColours.size() >= static_cast<size_t>(P::kMaxCustomColours)) {
      break;
    }
    bool ok = false;
    const uint v = ini.ReadString(s, key).trimmed().toUInt(&ok, 16);
    if (ok && v <= 0xFFFFFF) {
      p.CustomColours.push_back(v);
    }
  }
  if (p.CustomColours.empty()) {
    p.CustomColours = d.CustomColours;
  }
}

void WriteCustomColours(TIniFile& ini, const P& p) {
  const QString s = QStringLiteral("CustColours");
  // The section is erased first, so no colours from a longer earlier list remain.
  ini.EraseSection(s);
  const size_t count = std::min<size_t>(p.CustomColours.size(), P::kMaxCustomColours);
  for (size_t i = 0; i < count; ++i) {
    // Keys run ColorA, ColorB and so on, each holding six upper-case hex digits; 0x00FF80 is
    // written as "00FF80".
    ini.WriteString(
        s, QStringLiteral("Color") + QChar(u'A' + static_cast<char16_t>(i)),
        QStringLiteral("%1").arg(p.CustomColours[i] & 0xFFFFFF, 6, 16, QChar(u'0')).toUpper());
  }
}

// The default line: the older "PenStyle" keys are taken over when the new ones are missing.
void ReadDefaultLine(const TIniFile& ini, P& p, const P& d) {
  // The older keys are used only when DefaultLineWidth, the new width key, is missing and PenStyle
  // is present.
  const QString s = QStringLiteral("Graphics");
  if (!ini.HasKey(s, QStringLiteral("DefaultLineWidth")) &&
      ini.HasKey(s, QStringLiteral("PenStyle"))) {
    const int old = ReadIntIn(ini, s, QStringLiteral("PenStyle"), 5, {INT32_MIN, INT32_MAX}, false);
    LineStyleSetting line;
    // Older codes 1 and 2 swap to 2 and 1, codes 3 and 4 stay the same, and any other value gives
    // solid. An unreadable PenStyle reads as 5 and so also gives solid.
    switch (old) {
    case 1:
      line.Style = 2;
      break;
    case 2:
      line.Style = 1;
      break;
    case 3:
      line.Style = 3;
      break;
    case 4:
      line.Style = 4;
      break;
    default:
      line.Style = 0;
    }
    // Older codes 1..4 always give width 1, whatever PenWidth says. For example, PenStyle=2 gives
    // style 1 with width 1, while PenStyle=0 takes PenWidth.
    line.Width = old >= 1 && old <= 4
                     ? 1
                     : ReadIntIn(ini, s, QStringLiteral("PenWidth"), 1, {0, 10000}, false);
    line.Colour = ReadINIColor(ini, s, 0, QStringLiteral("PenColor"));
    p.DefaultLineStyle = line;
    return;
  }
  p.DefaultLineStyle = ReadINILineStyle(ini, s, QStringLiteral("DefaultLine"), d.DefaultLineStyle);
}

void WriteDefaultLine(TIniFile& ini, const P& p) {
  const QString s = QStringLiteral("Graphics");
  // The older keys are removed, so the next read takes the new DefaultLine keys.
  for (const char* old : {"PenStyle", "PenWidth", "PenColor"}) {
    ini.DeleteKey(s, L1(old));
  }
  WriteINILineStyle(ini, s, p.DefaultLineStyle, QStringLiteral("DefaultLine"));
}

// Keys are numbered from 1. A paper with no name is dropped. A width or height that is missing
// keeps UserPaper's own default, and one out of range is clamped to the paper range.
void ReadUserPapers(const TIniFile& ini, P& p, const P&) {
  const int count = ReadCount(ini, kPrefs, QStringLiteral("UserPapers"), kMaxUserPapers);
  p.Page.UserPapers.clear();
  for (int n = 1; n <= count; ++n) {
    UserPaper paper;
    paper.Name = ini.ReadString(kPrefs, Numbered("UserPaperN", n)).trimmed();
    paper.Width =
        ReadIntIn(ini, kPrefs, Numbered("UserPaperW", n), paper.Width, kPaperRange, false);
    paper.Height =
        ReadIntIn(ini, kPrefs, Numbered("UserPaperH", n), paper.Height, kPaperRange, false);
    if (!paper.Name.isEmpty()) {
      p.Page.UserPapers.push_back(paper);
    }
  }
}

void WriteUserPapers(TIniFile& ini, const P& p) {
  // The old count must be read before WriteInt replaces it; without it, keys count+1..old could
  // not be found and deleted. For example, an old count of 5 and a new count of 2 delete keys 3 to
  // 5 of each kind.
  const int old = ReadCount(ini, kPrefs, QStringLiteral("UserPapers"), kMaxUserPapers);
  const int count = static_cast<int>(std::min<size_t>(p.Page.UserPapers.size(), kMaxUserPapers));
  WriteInt(ini, kPrefs, QStringLiteral("UserPapers"), count);
  for (int n = 1; n <= count; ++n) {
    const UserPaper& paper = p.Page.UserPapers[static_cast<size_t>(n - 1)];
    ini.WriteString(kPrefs, Numbered("UserPaperN", n), paper.Name);
    WriteInt(ini, kPrefs, Numbered("UserPaperW", n), paper.Width);
    WriteInt(ini, kPrefs, Numbered("UserPaperH", n), paper.Height);
  }
  for (const char* key : {"UserPaperN", "UserPaperW", "UserPaperH"}) {
    DeleteNumbered(ini, kPrefs, key, "", count + 1, old);
  }
}

void ReadDates(const TIniFile& ini, P& p, const P& d) {
  // Starts from the defaults, so any date key the file lacks keeps its default value.
  p.Dates = d.Dates;
  // ReadDateSettings asks for values by section and key as UTF-8 views; a missing key reaches it
  // as nullopt.
  ReadDateSettings(p.Dates, [&ini](std::string_view section, std::string_view key) {
    const std::optional<QString> v =
        ini.Value(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())),
                  QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    return v ? std::optional<std::string>(v->toStdString()) : std::nullopt;
  });
}

void WriteDates(TIniFile& ini, const P& p) {
  WriteDateSettings(
      p.Dates, [&ini](std::string_view section, std::string_view key, std::string_view value) {
        ini.WriteString(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())),
                        QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                        QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
      });
}

// The output style alone, as import profiles keep it.
void ReadDateOutput(const TIniFile& ini, P& p, const P& d) {
  // The full date settings are read into a scratch copy, and only Output is taken from it, so the
  // other date settings in p stay untouched.
  P read;
  ReadDates(ini, read, d);
  p.Dates.Output = read.Dates.Output;
}

// Writes only the three output keys, so a profile does not carry the rest of the date settings.
void WriteDateOutput(TIniFile& ini, const P& p) {
  const QString s = QStringLiteral("Dates");
  ini.WriteString(s, QStringLiteral("OPSep"),
                  QString::fromStdString(DateSeparatorToSetting(p.Dates.Output.Separator)));
  WriteInt(ini, s, QStringLiteral("OPFormat"), p.Dates.Output.Format);
  WriteYesNo(ini, s, QStringLiteral("OPZeros"), p.Dates.Output.LeadingZeros);
}

void ReadReplace(const TIniFile& ini, P& p, const P&) {
  const QString s = QStringLiteral("Replace");
  const int count = ReadCount(ini, s, QStringLiteral("NoOfReps"), kMaxReplacements);
  p.Replace.Rules.clear();
  for (int n = 1; n <= count; ++n) {
    TReplacement rule;
    rule.Find = ini.ReadString(s, Numbered("Rep", n, "Find"));
    rule.With = ini.ReadString(s, Numbered("Rep", n, "With"));
    rule.MatchCase = ReadYesNo(ini, s, Numbered("Rep", n, "Case"), false);
    // Find and With are not trimmed, so leading and trailing spaces are part of a rule. A rule
    // with an empty Find is dropped.
    if (!rule.Find.isEmpty()) {
      p.Replace.Rules.push_back(rule);
    }
  }
}

void WriteReplace(TIniFile& ini, const P& p) {
  const QString s = QStringLiteral("Replace");
  // The old count is read before it is overwritten, so that rules from count+1 to old can be
  // removed for each suffix.
  const int old = ReadCount(ini, s, QStringLiteral("NoOfReps"), kMaxReplacements);
  const int count = static_cast<int>(std::min<size_t>(p.Replace.Rules.size(), kMaxReplacements));
  WriteInt(ini, s, QStringLiteral("NoOfReps"), count);
  for (int n = 1; n <= count; ++n) {
    const TReplacement& rule = p.Replace.Rules[static_cast<size_t>(n - 1)];
    ini.WriteString(s, Numbered("Rep", n, "Find"), rule.Find);
    ini.WriteString(s, Numbered("Rep", n, "With"), rule.With);
    WriteYesNo(ini, s, Numbered("Rep", n, "Case"), rule.MatchCase);
  }
  for (const char* suffix : {"Find", "With", "Case"}) {
    DeleteNumbered(ini, s, "Rep", suffix, count + 1, old);
  }
}

// Passwords found in an older file are taken for the run; they are never written back.
void ReadPasswords(const TIniFile& ini, P& p, const P&) {
  const QString s = QStringLiteral("PDF");
  p.Pdf.OwnerPassword = ini.ReadString(s, QStringLiteral("OwnerPW"));
  p.Pdf.UserPassword = ini.ReadString(s, QStringLiteral("UserPW"));
}

// Only deletes, so passwords read from an older file disappear from it at the next save.
void WritePasswords(TIniFile& ini, const P&) {
  const QString s = QStringLiteral("PDF");
  ini.DeleteKey(s, QStringLiteral("OwnerPW"));
  ini.DeleteKey(s, QStringLiteral("UserPW"));
}

void ReadTemplates(const TIniFile& ini, P& p, const P&) {
  for (int t = 0; t < ImportTemplate::Count; ++t) {
    // Template t keeps its line count under ImportFormat{t} and its lines under
    // ImportFormat{t}L{n}. For example, t=2, n=3 gives "ImportFormat2L3".
    const int count = ReadCount(ini, kPrefs, Numbered("ImportFormat", t), kMaxTemplateLines);
    QStringList lines;
    bool anyText = false;
    for (int n = 1; n <= count; ++n) {
      const QString line = ini.ReadString(kPrefs, Numbered("ImportFormat", t) + Numbered("L", n));
      anyText = anyText || !line.trimmed().isEmpty();
      lines << line;
    }
    // If every line is blank, or the count is 0, the default lines are used. Once any line has
    // text, blank lines are kept as they are.
    p.Import.Templates[static_cast<size_t>(t)] = anyText ? lines : DefaultTemplateLines(t);
  }
}

void WriteTemplates(TIniFile& ini, const P& p) {
  for (int t = 0; t < ImportTemplate::Count; ++t) {
    const QString key = Numbered("ImportFormat", t);
    // Reads the old count before overwriting it, so that lines count+1..old can be removed.
    const int old = ReadCount(ini, kPrefs, key, kMaxTemplateLines);
    const QStringList& lines = p.Import.Templates[static_cast<size_t>(t)];
    const int count = static_cast<int>(std::min<qsizetype>(lines.size(), kMaxTemplateLines));
    WriteInt(ini, kPrefs, key, count);
    for (int n = 1; n <= count; ++n) {
      ini.WriteString(kPrefs, key + Numbered("L", n), lines.at(n - 1));
    }
    for (int n = count + 1; n <= old; ++n) {
      ini.DeleteKey(kPrefs, key + Numbered("L", n));
    }
  }
}

void ReadStamp(const TIniFile& ini, P& p, const P& d) {
  const QString s = QStringLiteral("Stamp");
  // A missing count keeps the default stamp, but a count of 0 that is present gives an empty
  // stamp.
  if (!ini.HasKey(s, QStringLiteral("NoOfLines"))) {
    p.Import.StampText = d.Import.StampText;
    return;
  }
  const int count = ReadCount(ini, s, QStringLiteral("NoOfLines"), kMaxStampLines);
  p.Import.StampText.clear();
  for (int n = 1; n <= count; ++n) {
    p.Import.StampText << ini.ReadString(s, Numbered("Line", n));
  }
}

void WriteStamp(TIniFile& ini, const P& p) {
  const QString s = QStringLiteral("Stamp");
  // The old count is read before it is overwritten, so that lines above the new count can be
  // removed.
  const int old = ReadCount(ini, s, QStringLiteral("NoOfLines"), kMaxStampLines);
  const int count =
      static_cast<int>(std::min<qsizetype>(p.Import.StampText.size(), kMaxStampLines));
  WriteInt(ini, s, QStringLiteral("NoOfLines"), count);
  for (int n = 1; n <= count; ++n) {
    ini.WriteString(s, Numbered("Line", n), p.Import.StampText.at(n - 1));
  }
  DeleteNumbered(ini, s, "Line", "", count + 1, old);
}

// The order of entries is the order of writing. FindKey matches each entry by its section and key;
// for a Custom entry that key is only one key of the group it handles.
std::vector<SettingKey<P>> MakePreferenceKeys() {
  using B = Builder<P>;
  // The zoom percent range is shared by GridKill and ETSpin.
  constexpr SpinRange kPercent = P::kZoomPercentRange;
  std::vector<SettingKey<P>> k = {
      // Import options first: they are written before everything else.
      InProfile(B::Int(
          "Prefs", "BoxStyle", [](P & p) -> auto& { return p.Import.BoxPattern; }, {1, 8}, true)),
      InProfile(B::Colour(
          "Prefs", "BoxColor", [](P & p) -> auto& { return p.Import.BoxColour; })),
      InProfile(B::Line(
          "Prefs", "BoxLine", [](P & p) -> auto& { return p.Import.BoxLine; })),
      InProfile(B::Digit(
          "Prefs", "ImpWrap", [](P & p) -> auto& { return p.Import.WordWrap; })),
      InProfile(B::Align(
          "Prefs", "ImpAlign", [](P & p) -> auto& { return p.Import.Alignment; })),
      InProfile(B::Int(
          "Prefs", "ImpTextWidth", [](P & p) -> auto& { return p.Import.TextWidth; },
          ImportOptions::kTextWidthRange)),
      InProfile(B::Int(
          "Prefs", "LinkLength", [](P & p) -> auto& { return p.Import.LinkLength; },
          ImportOptions::kLinkLengthRange)),
      InProfile(B::Font(
          "NamesFont", [](P & p) -> auto& { return p.Import.NamesFont; })),
      InProfile(B::Font(
          "DetailsFont", [](P & p) -> auto& { return p.Import.DetailsFont; })),
      InProfile(B::Font(
          "MarriageFont", [](P & p) -> auto& { return p.Import.MarriageFont; })),
      InProfile(B::Line(
          "Prefs", "NormalLine", [](P & p) -> auto& { return p.Import.NormalLine; })),
      InProfile(B::Line(
          "Prefs", "MarrLine", [](P & p) -> auto& { return p.Import.MarriageLine; })),
      InProfile(B::Line(
          "Prefs", "ProbLine", [](P & p) -> auto& { return p.Import.ProbableLine; })),
      InProfile(B::Custom("Prefs", "ImportFormat", ReadTemplates, WriteTemplates)),
      InProfile(B::Digit(
          "Prefs", "IgnoreBlank", [](P & p) -> auto& { return p.Import.IgnoreBlankLines; })),
      InProfile(B::Digit(
          "Prefs", "ShortLoc", [](P & p) -> auto& { return p.Import.ShortLocations; })),
      InProfile(B::Custom("Stamp", "NoOfLines", ReadStamp, WriteStamp)),
      InProfile(B::Custom("Dates", "OPFormat", ReadDateOutput, WriteDateOutput)),

      B::String(
          "Prefs", "ImpSetup", [](P & p) -> auto& { return p.ImportSetupName; }),
      B::Custom("Prefs", "UserPapers", ReadUserPapers, WriteUserPapers),
      B::YesNo(
          "Page", "Inches", [](P & p) -> auto& { return p.Page.MeasureInches; }),
      B::YesNo(
          "Page", "AccDown", [](P & p) -> auto& { return p.Page.PrintAcrossThenDown; }),
      B::YesNo(
          "Page", "Blank", [](P & p) -> auto& { return p.Page.PrintBlankPages; }),

      // Main window and tool windows.
      B::YesNo(
          "Window", "Maximized", [](P & p) -> auto& { return p.Windows.Maximized; }),
      B::Custom("Window", "Left", ReadMainGeometry, WriteMainGeometry),
      B::Custom("Windows", "NavLeft", ReadToolPos<0>, WriteToolPos<0>),
      B::Custom("Windows", "PalLeft", ReadToolPos<1>, WriteToolPos<1>),
      B::Custom("Windows", "MagLeft", ReadToolPos<2>, WriteToolPos<2>),
      B::Int(
          "Windows", "MagSize", [](P & p) -> auto& { return p.Windows.MagnifierSize; },
          WindowSettings::kMagnifierSizeRange),
      B::Real(
          "Windows", "MagZoom", [](P & p) -> auto& { return p.Windows.MagnifierZoom; }),
      B::YesNo(
          "Windows", "Nav", [](P & p) -> auto& { return p.Windows.ShowNavigator; }),
      B::YesNo(
          "Windows", "Palette", [](P & p) -> auto& { return p.Windows.ShowPalette; }),
      B::YesNo(
          "Windows", "ToolBar", [](P & p) -> auto& { return p.Windows.ShowToolBar; }),
      B::YesNo(
          "Windows", "Status", [](P & p) -> auto& { return p.Windows.ShowStatusBar; }),
      B::Custom("ToolBar", "Position", ReadBarPosition, WriteBarPosition),
      B::YesNo(
          "ToolBar", "SmallIcons", [](P & p) -> auto& { return p.Windows.SmallButtons; }),
      B::Custom("ToolBarBtns", "Btn0", ReadButtons, WriteButtons),

      B::Custom("Files", "NoOfFiles", ReadRecent, WriteRecent),
      B::YesNo(
          "Prefs", "ErrSound", [](P & p) -> auto& { return p.ErrorSound; }),
      B::YesNo(
          "Prefs", "ErrInfo", [](P & p) -> auto& { return p.ErrorInfoShown; }),
      B::String(
          "Prefs", "ChartDir", [](P & p) -> auto& { return p.ChartFolder; }),
      B::String(
          "Prefs", "GEDDir", [](P & p) -> auto& { return p.GedcomFolder; }),

      // Defaults for new elements.
      B::Colour(
          "Graphics", "BrushColor", [](P & p) -> auto& { return p.DefaultFillColour; }),
      B::Int(
          "Graphics", "BrushStyle", [](P & p) -> auto& { return p.DefaultFillPattern; }, {1, 8},
          true),
      B::YesNo(
          "Graphics", "Wrap", [](P & p) -> auto& { return p.DefaultWordWrap; }),
      B::Align(
          "Graphics", "Align", [](P & p) -> auto& { return p.DefaultAlignment; }),
      B::Int("Graphics", "TextRot", [](P & p) -> auto& { return p.DefaultRotation; },
             {-3599, 3599}),
      B::Custom("Graphics", "DefaultLineStyle", ReadDefaultLine, WriteDefaultLine),
      B::Custom("CustColours", "ColorA", ReadCustomColours, WriteCustomColours),

      // Grid and display.
      B::YesNo(
          "Prefs", "GridLines", [](P & p) -> auto& { return p.GridLines; }),
      B::YesNo(
          "Prefs", "GridVis", [](P & p) -> auto& { return p.GridVisible; }),
      B::YesNo(
          "Prefs", "GridOn", [](P & p) -> auto& { return p.GridOn; }),
      B::Int(
          "Prefs", "GridKill", [](P & p) -> auto& { return p.GridHideBelowZoom; }, kPercent),
      B::Colour(
          "Prefs", "GridColour", [](P & p) -> auto& { return p.GridColour; }),
      B::YesNo(
          "Prefs", "BreaksOn", [](P & p) -> auto& { return p.ShowPageBreaks; }),
      B::YesNo(
          "Prefs", "Hints", [](P & p) -> auto& { return p.ShowHints; }),
      B::YesNo(
          "Prefs", "Updates", [](P & p) -> auto& { return p.CheckUpdates; }),
      B::YesNo(
          "Prefs", "Images", [](P & p) -> auto& { return p.DisplayImages; }),
      B::YesNo(
          "Prefs", "ThickLines", [](P & p) -> auto& { return p.ThickLines; }),
      B::Int(
          "Prefs", "HandleSpin", [](P & p) -> auto& { return p.HandleSize; }, P::kHandleSizeRange),
      B::YesNo(
          "Prefs", "HandleSnap", [](P & p) -> auto& { return p.SnapHandles; }),
      B::YesNo(
          "Prefs", "WheelZoom", [](P & p) -> auto& { return p.WheelZooms; }),
      B::Int(
          "Prefs", "UndoSpin", [](P & p) -> auto& { return p.UndoLevels; }, P::kUndoLevelsRange),
      B::YesNo(
          "Prefs", "ClearUndo", [](P & p) -> auto& { return p.SaveClearsUndo; }),
      B::YesNo(
          "Prefs", "AdjustGrid", [](P & p) -> auto& { return p.QueryGridOnImport; }),
      B::YesNo(
          "Prefs", "ClearPrep", [](P & p) -> auto& { return p.WarnClearPrepare; }),
      B::YesNo(
          "Prefs", "Splash", [](P & p) -> auto& { return p.ShowSplash; }),
      B::YesNo(
          "Prefs", "ETOn", [](P & p) -> auto& { return p.EnlargeText; }),
      B::YesNo(
          "Prefs", "EFSOn", [](P & p) -> auto& { return p.EnlargeElementFontStyle; }),
      B::Int(
          "Prefs", "ETSpin", [](P & p) -> auto& { return p.EnlargeBelowZoom; }, kPercent),
      B::Colour(
          "Prefs", "TextOver", [](P & p) -> auto& { return p.EnlargeBackColour; }),
      B::Font(
          "EnlargeFont", [](P & p) -> auto& { return p.EnlargeFont; }),
      B::Font(
          "FooterFont", [](P & p) -> auto& { return p.FooterFont; }),
      B::Font(
          "TextFont", [](P & p) -> auto& { return p.DefaultTextFont; }),
      B::Int(
          "Prefs", "TextWidth", [](P & p) -> auto& { return p.TextWidth; }, P::kTextWidthRange),

      B::Custom("Dates", "Month1", ReadDates, WriteDates),
      B::Custom("Replace", "NoOfReps", ReadReplace, WriteReplace),
      B::YesNo(
          "Replace", "RepImpCB", [](P & p) -> auto& { return p.Replace.DuringImport; }),
      B::YesNo(
          "Replace", "RepUpdCB", [](P & p) -> auto& { return p.Replace.DuringUpdate; }),

      // Root person selection.
      B::YesNo(
          "Prefs", "PSFVert", [](P & p) -> auto& { return p.RootSelection.Vertical; }),
      B::YesNo(
          "Prefs", "PSFCentre", [](P & p) -> auto& { return p.RootSelection.Centred; }),
      B::YesNo(
          "Prefs", "PSFAllGen", [](P & p) -> auto& { return p.RootSelection.AllGenerations; }),
      B::YesNo(
          "Prefs", "PSFPerson", [](P & p) -> auto& { return p.RootSelection.PersonDetails; }),
      B::YesNo(
          "Prefs", "PSFMarriage", [](P & p) -> auto& { return p.RootSelection.MarriageDetails; }),
      B::YesNo(
          "Prefs", "PSFMarrLine", [](P & p) -> auto& { return p.RootSelection.ConnectMarriages; }),
      B::YesNo(
          "Prefs", "PSFGroup", [](P & p) -> auto& { return p.RootSelection.GroupElements; }),
      B::YesNo(
          "Prefs", "PSFStats", [](P & p) -> auto& { return p.RootSelection.AddStatistics; }),
      B::YesNo(
          "Prefs", "PSFDups", [](P & p) -> auto& { return p.RootSelection.FlagDuplicates; }),
      B::YesNo(
          "Prefs", "PSFJoin", [](P & p) -> auto& { return p.RootSelection.JoinLines; }),
      B::YesNo(
          "Prefs", "PSFProbable", [](P & p) -> auto& { return p.RootSelection.ProbableLinks; }),
      B::YesNo(
          "Prefs", "PSFEvents", [](P & p) -> auto& { return p.RootSelection.Events; }),
      B::YesNo(
          "Prefs", "PSFPics", [](P & p) -> auto& { return p.RootSelection.IncludePictures; }),
      B::YesNo(
          "Prefs", "PSFPicFlag",
          [](P & p) -> auto& { return p.RootSelection.PicturesNeedPrintFlag; }),
      B::YesNo(
          "Prefs", "PSFFullSize", [](P & p) -> auto& { return p.RootSelection.FullResolution; }),
      B::YesNo(
          "Prefs", "PSFBox", [](P & p) -> auto& { return p.RootSelection.Boxed; }),
      B::YesNo(
          "Prefs", "PSFPrivate", [](P & p) -> auto& { return p.RootSelection.KeepBirthsPrivate; }),
      B::YesNo(
          "Prefs", "PSFPrivRec", [](P & p) -> auto& { return p.RootSelection.PrivateRecords; }),
      B::Int("Prefs", "PSFCWidth", [](P & p) -> auto& { return p.RootSelection.ExtraWidth; },
             {0, 10000}),
      B::Int("Prefs", "PSFGens", [](P & p) -> auto& { return p.RootSelection.Generations; },
             {0, 999}),
      B::Int("Prefs", "PSFPriv", [](P & p) -> auto& { return p.RootSelection.PrivacyLevel; },
             {0, 999}),
      B::Int(
          "Prefs", "PSFPicMax", [](P & p) -> auto& { return p.RootSelection.PictureMax; },
          RootSelectionSettings::kPictureMaxRange),

      // GEDCOM import.
      B::YesNo(
          "Prefs", "GEDIStats", [](P & p) -> auto& { return p.Gedcom.DisplayStatistics; }),
      B::YesNo(
          "Prefs", "GEDINotes", [](P & p) -> auto& { return p.Gedcom.AddNotes; }),
      B::YesNo(
          "Prefs", "GEDIErrFile", [](P & p) -> auto& { return p.Gedcom.AddErrorFile; }),
      B::YesNo(
          "Prefs", "GEDIDates", [](P & p) -> auto& { return p.Gedcom.InvalidDatesAsText; }),
      B::YesNo(
          "Prefs", "GEDICONC", [](P & p) -> auto& { return p.Gedcom.SpaceConcs; }),
      B::YesNo(
          "Prefs", "GEDITags", [](P & p) -> auto& { return p.Gedcom.DuplicateTagsFirst; }),
      B::YesNo(
          "Prefs", "GEDICaps", [](P & p) -> auto& { return p.Gedcom.CapitaliseSurnames; }),
      B::Int(
          "Prefs", "GEDICodePage", [](P & p) -> auto& { return p.Gedcom.IbmCodePage; },
          {0, GedcomImportSettings::kIbmCodePageCount - 1}, true),

      // Prepare to send.
      B::String(
          "Prefs", "PrepDir", [](P & p) -> auto& { return p.Prepare.Folder; }),
      B::YesNo(
          "Prefs", "PrepCopy", [](P & p) -> auto& { return p.Prepare.CopyChart; }),
      B::YesNo(
          "Prefs", "PrepClear", [](P & p) -> auto& { return p.Prepare.ClearFirst; }),

      // The scanner last scanned from, by its device name.
      B::String(
          "Prefs", "Scanner", [](P & p) -> auto& { return p.ScannerDevice; }),

      // PDF export.
      B::String(
          "PDF", "Title", [](P & p) -> auto& { return p.Pdf.Title; }),
      B::String(
          "PDF", "Subject", [](P & p) -> auto& { return p.Pdf.Subject; }),
      B::String(
          "PDF", "Keywords", [](P & p) -> auto& { return p.Pdf.Keywords; }),
      B::String(
          "PDF", "Author", [](P & p) -> auto& { return p.Pdf.Author; }),
      B::Int(
          "PDF", "Compression", [](P & p) -> auto& { return p.Pdf.Compression; },
          PdfSettings::kCompressionRange, true),
      B::Int(
          "PDF", "JPEGQuality", [](P & p) -> auto& { return p.Pdf.JpegQuality; },
          PdfSettings::kJpegQualityRange, true),
      B::Int(
          "PDF", "Encode", [](P & p) -> auto& { return p.Pdf.Encode; }, PdfSettings::kEncodeRange,
          true),
      B::Int(
          "PDF", "PageMode", [](P & p) -> auto& { return p.Pdf.PageMode; },
          PdfSettings::kPageModeRange, true),
      B::Int(
          "PDF", "FontMode", [](P & p) -> auto& { return p.Pdf.FontMode; },
          PdfSettings::kFontModeRange, true),
      B::YesNo(
          "PDF", "Thumbs", [](P & p) -> auto& { return p.Pdf.Thumbnails; }),
      B::YesNo(
          "PDF", "BigImages", [](P & p) -> auto& { return p.Pdf.BigImages; }),
      B::YesNo(
          "PDF", "Launch", [](P & p) -> auto& { return p.Pdf.Launch; }),
      B::YesNo(
          "PDF", "Encrypt", [](P & p) -> auto& { return p.Pdf.Encrypt; }),
      B::YesNo(
          "PDF", "Sec128", [](P & p) -> auto& { return p.Pdf.HighSecurity; }),
      B::YesNo(
          "PDF", "Encrypt1", [](P & p) -> auto& { return p.Pdf.AllowPrinting; }),
      B::YesNo(
          "PDF", "Encrypt2", [](P & p) -> auto& { return p.Pdf.AllowCopying; }),
      B::YesNo(
          "PDF", "Encrypt3", [](P & p) -> auto& { return p.Pdf.AllowChanges; }),
      B::Custom("PDF", "OwnerPW", ReadPasswords, WritePasswords),

      B::Int(
          "Prefs", "Language", [](P & p) -> auto& { return p.Language; }, P::kLanguageRange, true),
  };
  return k;
}

using FS = FileSettings;

std::vector<SettingKey<FS>> MakeFileSettingKeys() {
  using B = Builder<FS>;
  // Each range here bounds one kind of value read from a chart file: margins and distances, footer
  // and number alignment codes 0..2 (out of range gives the default), and the selected page.
  constexpr SpinRange kLength{0, 20000};
  constexpr SpinRange kAlign{0, 2};
  constexpr SpinRange kPage{-1000000, 1000000};
  return {
      B::Int(
          "Page", "LeftMargin", [](FS & f) -> auto& { return f.LeftMargin; }, kLength),
      B::Int(
          "Page", "TopMargin", [](FS & f) -> auto& { return f.TopMargin; }, kLength),
      B::Int(
          "Page", "RightMargin", [](FS & f) -> auto& { return f.RightMargin; }, kLength),
      B::Int(
          "Page", "BottomMargin", [](FS & f) -> auto& { return f.BottomMargin; }, kLength),
      B::Int(
          "Page", "FooterDist", [](FS & f) -> auto& { return f.FooterDistance; }, kLength),
      B::String(
          "Page", "FooterText", [](FS & f) -> auto& { return f.FooterText; }),
      B::YesNo(
          "Page", "Footer", [](FS & f) -> auto& { return f.IncludeRevision; }),
      B::YesNo(
          "Page", "UseDate", [](FS & f) -> auto& { return f.WithDate; }),
      B::Int(
          "Page", "FooterAlign", [](FS & f) -> auto& { return f.FooterAlign; }, kAlign, true),
      B::YesNo(
          "Page", "Number", [](FS & f) -> auto& { return f.PageNumbers; }),
      B::String(
          "Page", "NumberText", [](FS & f) -> auto& { return f.NumberText; }),
      B::Int(
          "Page", "NumberAlign", [](FS & f) -> auto& { return f.NumberAlign; }, kAlign, true),
      B::String(
          "Page", "PrtSizeN", [](FS & f) -> auto& { return f.PaperName; }),
      B::Int(
          "Page", "PrtWidth", [](FS & f) -> auto& { return f.PaperWidth; }, kPaperRange),
      B::Int(
          "Page", "PrtLength", [](FS & f) -> auto& { return f.PaperHeight; }, kPaperRange),
      B::YesNo(
          "Page", "PrtOrient", [](FS & f) -> auto& { return f.Portrait; }),
      B::YesNo(
          "Prefs", "AutoUpdate", [](FS & f) -> auto& { return f.AutoUpdate; }),
      B::String(
          "Prefs", "ImgFolder", [](FS & f) -> auto& { return f.ImageFolder; }),
      B::Int(
          "Prefs", "GridX", [](FS & f) -> auto& { return f.GridX; }, FS::kGridRange),
      B::Int(
          "Prefs", "GridY", [](FS & f) -> auto& { return f.GridY; }, FS::kGridRange),
      B::Int(
          "Prefs", "SelPageLeft", [](FS & f) -> auto& { return f.SelPageLeft; }, kPage),
      B::Int(
          "Prefs", "SelPageTop", [](FS & f) -> auto& { return f.SelPageTop; }, kPage),
      B::Int(
          "Prefs", "SelPageRight", [](FS & f) -> auto& { return f.SelPageRight; }, kPage),
      B::Int(
          "Prefs", "SelPageBottom", [](FS & f) -> auto& { return f.SelPageBottom; }, kPage),
  };
}

} // namespace

// ---- Value encodings ----

bool ReadYesNo(const TIniFile& ini, const QString& section, const QString& key, bool def) {
  // A missing key gives def. Otherwise only "Y" after trimming is true, and case matters, so "y"
  // or "Yes" gives false.
  const std::optional<QString> v = ini.Value(section, key);
  if (!v) {
    return def;
  }
  return v->trimmed() == QStringLiteral("Y");
}

void WriteYesNo(TIniFile& ini, const QString& section, const QString& key, bool value) {
  ini.WriteString(section, key, value ? QStringLiteral("Y") : QStringLiteral("N"));
}

// Values out of range are clamped, never replaced by def.
int32_t ReadInt(const TIniFile& ini, const QString& section, const QString& key, int32_t def,
                SpinRange range) {
  return ReadIntIn(ini, section, key, def, range, false);
}

uint32_t ReadINIColor(const TIniFile& ini, const QString& section, uint32_t def,
                      const QString& key) {
  // The default text has no commas, so a missing key fails the count of parts and gives def.
  const QString v = ini.ReadString(section, key, QStringLiteral("###"));
  const QStringList parts = v.split(u',');
  if (parts.size() != 3) {
    return def;
  }
  uint32_t rgb[3];
  // Each of the three parts must be a whole number in 0..255, or the whole colour is def. For
  // example, "255,128,0" gives RgbColour(255, 128, 0) = 0x0080FF, while "256,0,0" gives def.
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const int part = parts[i].trimmed().toInt(&ok);
    if (!ok || part < 0 || part > 255) {
      return def;
    }
    rgb[i] = static_cast<uint32_t>(part);
  }
  return RgbColour(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                   static_cast<uint8_t>(rgb[2]));
}

void WriteINIColor(TIniFile& ini, const QString& section, uint32_t colour, const QString& key) {
  // Writes red, green and blue from the low byte up; RgbColour(255, 128, 0) is written as
  // "255,128,0".
  ini.WriteString(section, key,
                  QStringLiteral("%1,%2,%3")
                      .arg(colour & 0xFF)
                      .arg((colour >> 8) & 0xFF)
                      .arg((colour >> 16) & 0xFF));
}

// Words are matched without regard to case and their bits are OR-ed in. An unknown word is
// ignored.
void AddINIFontStyle(const QString& word, FontSetting& font) {
  const QString w = word.trimmed();
  struct Name {
    const char* Word;
    uint8_t Bit;
  };
  static constexpr Name kNames[] = {{"Bold", FontSetting::Bold},
                                    {"Italic", FontSetting::Italic},
                                    {"Underline", FontSetting::Underline},
                                    {"Strikeout", FontSetting::StrikeOut}};
  for (const Name& n : kNames) {
    if (w.compare(L1(n.Word), Qt::CaseInsensitive) == 0) {
      font.Style |= n.Bit;
    }
  }
}

// A blank name keeps the default name. Size is clamped to 1..1638 and Script to 0..255.
FontSetting ReadINIFont(const TIniFile& ini, const QString& section, const FontSetting& def) {
  FontSetting font = def;
  const QString name = ini.ReadString(section, QStringLiteral("Name")).trimmed();
  if (!name.isEmpty()) {
    font.Name = name;
  }
  font.Size = ReadIntIn(ini, section, QStringLiteral("Size"), def.Size, {1, 1638}, false);
  font.Colour = ReadINIColor(ini, section, def.Colour, QStringLiteral("Colour"));
  // A Style key that is present replaces the default style completely, so an empty value gives no
  // style bits. A missing key keeps the default bits.
  if (const std::optional<QString> style = ini.Value(section, QStringLiteral("Style"))) {
    font.Style = 0;
    for (const QString& word : style->split(u',')) {
      AddINIFontStyle(word, font);
    }
  }
  font.Charset = ReadIntIn(ini, section, QStringLiteral("Script"), def.Charset, {0, 255}, false);
  return font;
}

void WriteINIFont(TIniFile& ini, const FontSetting& font, const QString& section) {
  ini.WriteString(section, QStringLiteral("Name"), font.Name);
  WriteInt(ini, section, QStringLiteral("Size"), font.Size);
  WriteINIColor(ini, section, font.Colour, QStringLiteral("Colour"));
  QStringList words;
  if (font.Style & FontSetting::Bold) {
    words << QStringLiteral("Bold");
  }
  if (font.Style & FontSetting::Italic) {
    words << QStringLiteral("Italic");
  }
  if (font.Style & FontSetting::Underline) {
    words << QStringLiteral("Underline");
  }
  if (font.Style & FontSetting::StrikeOut) {
    words << QStringLiteral("Strikeout");
  }
  // Style is always written, even when empty, so a font with no style reads back with no style
  // bits, not with the default ones.
  ini.WriteString(section, QStringLiteral("Style"), words.join(u','));
  WriteInt(ini, section, QStringLiteral("Script"), font.Charset);
}

// Style must be 0..8, or the default is kept. Width is clamped to 0..10000. The colour key is
// spelled "Color".
LineStyleSetting ReadINILineStyle(const TIniFile& ini, const QString& section,
                                  const QString& prefix, const LineStyleSetting& def) {
  LineStyleSetting line;
  line.Style = static_cast<uint8_t>(
      ReadIntIn(ini, section, prefix + QStringLiteral("Style"), def.Style, {0, 8}, true));
  line.Width =
      ReadIntIn(ini, section, prefix + QStringLiteral("Width"), def.Width, {0, 10000}, false);
  line.Colour = ReadINIColor(ini, section, def.Colour, prefix + QStringLiteral("Color"));
  return line;
}

void WriteINILineStyle(TIniFile& ini, const QString& section, const LineStyleSetting& line,
                       const QString& prefix) {
  WriteInt(ini, section, prefix + QStringLiteral("Style"), line.Style);
  WriteInt(ini, section, prefix + QStringLiteral("Width"), line.Width);
  WriteINIColor(ini, section, line.Colour, prefix + QStringLiteral("Color"));
}

// ---- Tables ----

std::span<const SettingKey<Preferences>> PreferenceKeys() {
  // Built on first use; the span views a static vector that lives as long as the program.
  static const std::vector<SettingKey<Preferences>> keys = MakePreferenceKeys();
  return keys;
}

std::span<const SettingKey<FileSettings>> FileSettingKeys() {
  static const std::vector<SettingKey<FileSettings>> keys = MakeFileSettingKeys();
  return keys;
}

namespace {

// Searches the table in order and returns the first entry whose section and key match exactly, or
// nullptr.
template <class Root>
const SettingKey<Root>* FindKey(std::span<const SettingKey<Root>> keys, std::string_view section,
                                std::string_view key) {
  for (const SettingKey<Root>& k : keys) {
    if (section == k.Section && key == k.Key) {
      return &k;
    }
  }
  return nullptr;
}

} // namespace

const SettingKey<Preferences>* FindPreferenceKey(std::string_view section, std::string_view key) {
  return FindKey(PreferenceKeys(), section, key);
}

const SettingKey<FileSettings>* FindFileSettingKey(std::string_view section, std::string_view key) {
  return FindKey(FileSettingKeys(), section, key);
}

// ---- Reading and writing ----

void ReadPreferences(const TIniFile& ini, Preferences& prefs) {
  ReadAll(ini, PreferenceKeys(), prefs, false);
  // After the table is read, values read together are brought into the ranges Preferences defines.
  prefs.ClampToRanges();
}

void WritePreferences(TIniFile& ini, const Preferences& prefs) {
  WriteAll(ini, PreferenceKeys(), prefs, false);
  // The Info section is removed each time preferences are written.
  ini.EraseSection(QStringLiteral("Info"));
}

void ReadImportOptions(const TIniFile& ini, Preferences& prefs) {
  // Only entries marked for profiles are read, and only the import part is clamped afterwards.
  ReadAll(ini, PreferenceKeys(), prefs, true);
  prefs.Import.ClampToRanges();
}

void WriteImportOptions(TIniFile& ini, const Preferences& prefs) {
  WriteAll(ini, PreferenceKeys(), prefs, true);
}

void ReadFileSettings(const TIniFile& ini, FileSettings& settings) {
  // Fields missing from the file end up as a default-constructed FileSettings holds them, and then
  // the whole struct is clamped.
  ReadAll(ini, FileSettingKeys(), settings, false);
  settings.ClampToRanges();
}

void WriteFileSettings(TIniFile& ini, const FileSettings& settings) {
  WriteAll(ini, FileSettingKeys(), settings, false);
}

} // namespace sylvoran
