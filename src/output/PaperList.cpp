/*
 * Keeps the page setup's paper list in one vector: the fixed papers from FixedPaperSizes come
 * first, with entry 0 holding the custom size typed last, and user-defined papers follow.
 * SetUserPapers and UserPapers move user papers to and from settings. CheckName, Add, Edit and
 * Remove serve the user-defined paper dialog. Lookups go either by the name the list shows or by a
 * chart's paper name.
 */
#include "output/PaperList.h"

#include "document/PaperTable.h"
#include "output/PageSetup.h"

namespace sylvoran {

PaperList::PaperList() {
  for (const TMyPaperSize& p : FixedPaperSizes()) {
    entries_.push_back({QString::fromLatin1(p.Name), p.Width, p.Height, false});
  }
}

QString PaperList::DisplayName(int index) const {
  const TLocalPaperSize& p = entries_.at(index);
  // The asterisk lets IndexOfDisplayName tell a user paper from a fixed paper of the same name.
  return p.UserDefined ? QLatin1Char('*') + p.Name : p.Name;
}

int PaperList::IndexOfDisplayName(const QString& displayName) const {
  for (int i = 0; i < Count(); ++i) {
    if (DisplayName(i) == displayName) {
      return i;
    }
  }
  return -1;
}

int PaperList::IndexOfPaperName(const QString& name) const {
  // Pass 0 looks only at fixed papers and pass 1 only at user-defined ones, so a fixed paper wins
  // over a user paper of the same name.
  for (int pass = 0; pass < 2; ++pass) {
    // Starts at 1 because entry 0, the custom size, never stands for a paper name.
    for (int i = 1; i < Count(); ++i) {
      if (entries_[i].UserDefined == (pass == 1) && entries_[i].Name == name) {
        return i;
      }
    }
  }
  return -1;
}

void PaperList::SetCustomSize(int32_t width, int32_t height) {
  entries_[0].Width = width;
  entries_[0].Height = height;
}

void PaperList::SetUserPapers(const std::vector<UserPaper>& papers) {
  // Shrinking to the fixed count drops every earlier user paper before the new ones are appended.
  entries_.resize(FixedPaperSizes().size());
  for (const UserPaper& p : papers) {
    // Sizes from a settings file are held to what the dialog accepts, so nothing wraps.
    entries_.push_back({p.Name, SizeAllowed(p.Width) ? p.Width : kMaxPaperLength,
                        SizeAllowed(p.Height) ? p.Height : kMaxPaperLength, true});
  }
}

std::vector<UserPaper> PaperList::UserPapers() const {
  std::vector<UserPaper> out;
  for (const TLocalPaperSize& p : entries_) {
    if (p.UserDefined) {
      out.push_back({p.Name, p.Width, p.Height});
    }
  }
  return out;
}

PaperList::NameCheck PaperList::CheckName(const QString& name, int editing) const {
  if (name.contains(QLatin1Char('*'))) {
    return NameCheck::Asterisk;
  }
  for (int i = 0; i < Count(); ++i) {
    if (i != editing && entries_[i].Name == name) {
      return NameCheck::Exists;
    }
  }
  return NameCheck::Ok;
}

bool PaperList::SizeAllowed(int64_t length) {
  return length >= 0 && length <= kMaxPaperLength;
}

std::optional<int> PaperList::Add(const QString& name, int32_t width, int32_t height) {
  auto taken = [&](const QString& candidate) {
    for (const TLocalPaperSize& p : entries_) {
      if (p.Name.compare(candidate, Qt::CaseInsensitive) == 0) {
        return true;
      }
    }
    return false;
  };
  QString unique = name;
  // With "Letter" and "letter (2)" taken, "Letter (2)" still clashes because case is ignored, so
  // "Letter (3)" is used. Once n passes 101, no name is left to try.
  for (int n = 2; taken(unique); ++n) {
    if (n > 101) {
      return std::nullopt;
    }
    unique = QStringLiteral("%1 (%2)").arg(name).arg(n);
  }
  entries_.push_back({unique, width, height, true});
  return Count() - 1;
}

void PaperList::Edit(int index, const QString& name, int32_t width, int32_t height) {
  TLocalPaperSize& p = entries_.at(index);
  p.Name = name;
  p.Width = width;
  p.Height = height;
}

void PaperList::Remove(int index) {
  // Index 0, fixed papers and indexes out of range are left alone.
  if (index > 0 && index < Count() && entries_[index].UserDefined) {
    entries_.erase(entries_.begin() + index);
  }
}

} // namespace sylvoran
