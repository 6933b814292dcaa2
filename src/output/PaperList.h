#pragma once

#include "settings/Preferences.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace sylvoran {

// One entry of the paper list: name and portrait size in tenths of a millimetre.
struct TLocalPaperSize {
  QString Name;
  int32_t Width = 0;
  int32_t Height = 0;
  bool UserDefined = false;
  bool operator==(const TLocalPaperSize&) const = default;
};

// The paper list of the page setup: the fixed papers (entry 0 is "Custom size", the size typed
// last) followed by the user-defined ones.
class PaperList {
public:
  PaperList();

  const std::vector<TLocalPaperSize>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const TLocalPaperSize& At(int index) const { return entries_.at(index); }
  // The name as the list shows it: "*" before a user-defined one.
  QString DisplayName(int index) const;
  // The entry whose shown name is `displayName`; -1 when none.
  int IndexOfDisplayName(const QString& displayName) const;
  // The entry a chart's paper name stands for: a fixed paper, else a user-defined one; -1 for
  // none (the chart's size is then a custom size).
  int IndexOfPaperName(const QString& name) const;

  void SetCustomSize(int32_t width, int32_t height);

  void SetUserPapers(const std::vector<UserPaper>& papers);
  std::vector<UserPaper> UserPapers() const;

  // The checks of the user-defined paper dialog, in their order.
  enum class NameCheck { Ok, Asterisk, Exists };
  NameCheck CheckName(const QString& name, int editing = -1) const;
  // A user-defined paper's size must be a length from 0 to 200 inches.
  static bool SizeAllowed(int64_t length);

  // Adds a user-defined paper, its name made unique without regard to case by " (2)" up to
  // " (101)"; the index of the new entry, or none when every such name is taken.
  std::optional<int> Add(const QString& name, int32_t width, int32_t height);
  void Edit(int index, const QString& name, int32_t width, int32_t height);
  void Remove(int index);

private:
  std::vector<TLocalPaperSize> entries_;
};

} // namespace sylvoran
