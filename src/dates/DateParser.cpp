/*
 * Reads a typed date into a TDateRec. ParseDate calls ParseDateText, which clears the record, runs
 * ParseInto and clears it again on any error, so a failed parse never leaves part of a date
 * behind. The returned DateError indexes DateErrorTexts for the message. ParseInto trims the text,
 * takes a phrase after an apostrophe, strips a leading qualifier and a trailing era, and splits
 * the rest at up to two separators. It then reads the parts in the order of the style's format,
 * checks ranges against the calendar and stores a day number.
 */
#include "dates/DateParser.h"

#include "dates/DateUtf8.h"

namespace sylvoran {

namespace {

constexpr size_t kMaxInputChars = 60;

// The text to parse as characters: at most 60 of them.
struct CharBuffer {
  // Only the first Size entries are written, and View never reaches past them.
  char32_t Chars[kMaxInputChars];
  size_t Size = 0;

  explicit CharBuffer(std::string_view text) {
    // ParseInto has already cut the text to 60 characters; the limit here keeps every write inside
    // the array.
    for (size_t pos = 0; pos < text.size() && Size < kMaxInputChars;)
      Chars[Size++] = utf8::DecodeNext(text, pos);
  }
  std::u32string_view View() const { return {Chars, Size}; }
};

std::u32string_view TrimChars(std::u32string_view v) {
  while (!v.empty() && utf8::IsBlank(v.front()))
    v.remove_prefix(1);
  while (!v.empty() && utf8::IsBlank(v.back()))
    v.remove_suffix(1);
  return v;
}

// The number of characters of `v` that `word` matches at its start, ignoring case; 0 when the
// word is empty or does not match.
size_t MatchWordAtStart(std::u32string_view v, std::string_view word) {
  // `i` counts characters of `v` and `pos` counts bytes of `word`, so a multibyte word is compared
  // character by character. Nothing after the match is checked, so a word also matches the start
  // of a longer word.
  size_t i = 0;
  for (size_t pos = 0; pos < word.size(); ++i) {
    if (i >= v.size())
      return 0;
    if (utf8::FoldCase(v[i]) != utf8::FoldCase(utf8::DecodeNext(word, pos)))
      return 0;
  }
  return i;
}

bool EndsWithNoCase(std::u32string_view v, std::u32string_view suffix) {
  if (v.size() < suffix.size())
    return false;
  const size_t start = v.size() - suffix.size();
  for (size_t i = 0; i < suffix.size(); ++i)
    if (utf8::FoldCase(v[start + i]) != utf8::FoldCase(suffix[i]))
      return false;
  return true;
}

bool AllQuestionMarks(std::u32string_view part) {
  if (part.empty())
    return false;
  for (const char32_t c : part)
    if (c != U'?')
      return false;
  return true;
}

// A part made only of the digits 0 to 9; a value beyond 99999 is kept as 99999 (out of every
// range).
bool ReadNumber(std::u32string_view part, int& value) {
  if (part.empty())
    return false;
  int v = 0;
  for (const char32_t c : part) {
    if (c < U'0' || c > U'9')
      return false;
    // Each step saturates once `v` reaches 99999, so the value never overflows. "123456" goes
    // 12345, then 123456, and the final line brings it to 99999.
    v = v >= 99999 ? 99999 : v * 10 + int(c - U'0');
  }
  value = v > 99999 ? 99999 : v;
  return true;
}

// A month name part: its first three characters against the first three of each month name,
// ignoring case; the first match wins. 0 when none matches.
int MatchMonthName(std::u32string_view part, const MonthNames& months) {
  // A part matches when its first three characters equal a name's first three, with the count of
  // characters mattering too. "Sep" and "Septembre" both match a name starting "Sep", but "Se"
  // matches only a name of exactly two characters.
  const std::u32string_view start = part.substr(0, 3);
  for (int m = 0; m < 12; ++m) {
    const std::string_view name = months[size_t(m)];
    size_t pos = 0;
    size_t i = 0;
    bool same = true;
    for (; i < 3 && pos < name.size(); ++i) {
      const char32_t c = utf8::DecodeNext(name, pos);
      if (i >= start.size() || utf8::FoldCase(c) != utf8::FoldCase(start[i])) {
        same = false;
        break;
      }
    }
    if (same && i == start.size())
      return m + 1;
  }
  return 0;
}

enum class PartResult { Known, Unknown, Invalid };

PartResult ReadNumberPart(std::u32string_view part, bool questionMarksAllowed, int& value) {
  if (questionMarksAllowed && AllQuestionMarks(part))
    return PartResult::Unknown;
  return ReadNumber(part, value) ? PartResult::Known : PartResult::Invalid;
}

// Only the first "%s" is replaced. A text without one is returned as it is.
std::string ReplaceSeparatorMarker(std::string_view text, char32_t separator) {
  std::string out;
  const size_t at = text.find("%s");
  if (at == std::string_view::npos)
    return std::string(text);
  out.append(text.substr(0, at));
  utf8::Append(out, separator);
  out.append(text.substr(at + 2));
  return out;
}

DateError ParseInto(TDateRec& rec, std::string_view text, const DateWords& words, bool required,
                    DateStyle style, const CalendarChange& calendar) {
  // 1. At most 60 characters, without blanks at either end.
  const std::string_view cut = utf8::Trim(utf8::CutToChars(text, kMaxInputChars));

  // 2. Nothing given.
  if (cut.empty())
    return required ? DateError::EntryRequired : DateError::None;

  // 3. A phrase: up to 60 characters after the apostrophe, so that a 60-character phrase written
  // with its apostrophe reads back whole.
  if (cut.front() == '\'') {
    // `cut` is a view into `text`, so the pointer difference finds the apostrophe in the original.
    // The phrase is taken from `text`, not `cut`, so it can run kMaxPhraseChars past the
    // apostrophe. Only trailing ASCII spaces and control bytes are dropped; blanks right after the
    // apostrophe stay.
    const size_t apostrophe = size_t(cut.data() - text.data());
    std::string_view phrase = utf8::CutToChars(text.substr(apostrophe + 1), kMaxPhraseChars);
    while (!phrase.empty() && static_cast<unsigned char>(phrase.back()) <= 0x20)
      phrase.remove_suffix(1);
    if (phrase.empty())
      return DateError::PhraseEmpty;
    rec.Phrase = std::string(phrase);
    rec.DayNumber = kPhraseDayNumber;
    return DateError::None;
  }

  const CharBuffer buffer(cut);
  std::u32string_view v = buffer.View();

  // 4. Qualifier: the first of the words about, after, before and estimated that begins the
  // text. An empty word matches nothing.
  int qualifier = QualifierNone;
  for (int q = QualifierAbout; q <= QualifierEstimated; ++q) {
    if (const size_t n = MatchWordAtStart(v, words.Qualifiers[size_t(q)]); n > 0) {
      qualifier = q;
      v = TrimChars(v.substr(n));
      break;
    }
  }

  // 5. Era.
  bool isAD = true;
  // The size checks require something before the era. "1900BC" is year 1900 before Christ, while
  // "BC" alone is kept and later fails as a year. "BC" is tried before "B.C.".
  if (v.size() > 2 && EndsWithNoCase(v, U"BC")) {
    isAD = false;
    v.remove_suffix(2);
  } else if (v.size() > 4 && EndsWithNoCase(v, U"B.C.")) {
    isAD = false;
    v.remove_suffix(4);
  } else if (v.size() > 2 && EndsWithNoCase(v, U"AD")) {
    v.remove_suffix(2);
  } else if (v.size() > 4 && EndsWithNoCase(v, U"A.D.")) {
    v.remove_suffix(4);
  }
  v = TrimChars(v);

  // 6. Nothing left.
  if (v.empty())
    return DateError::Invalid;

  // 7. Separators.
  const char32_t sep = style.Separator;
  size_t positions[3];
  size_t count = 0;
  // A third separator stops the scan at once, so TooManySeparators wins over every later error,
  // FormatInvalid included.
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == sep) {
      if (count == 2)
        return DateError::TooManySeparators;
      positions[count++] = i;
    }
  }
  // Refuses an empty part at the start, between two separators, or at the end after a second
  // separator.
  if (count > 0 && (positions[0] == 0 || (count == 2 && positions[1] == positions[0] + 1) ||
                    (count == 2 && positions[1] == v.size() - 1)))
    return DateError::NothingBetweenSeparators;

  // 8. Parts by the format.
  if (style.Format < 0 || style.Format >= kParsableDateFormatCount)
    return DateError::FormatInvalid;
  std::u32string_view parts[3];
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    parts[i] = v.substr(start, positions[i] - start);
    start = positions[i] + 1;
  }
  parts[count] = v.substr(start);

  const int format = style.Format;
  const bool yearFirst = format == 4 || format == 5;
  const bool monthByName = format == 1 || format == 3 || format == 5;
  const std::u32string_view* dayPart = nullptr;
  const std::u32string_view* monthPart = nullptr;
  const std::u32string_view* yearPart = nullptr;
  // No separator means a year only. One separator means month and year, with the year first in
  // formats 4 and 5. Two separators follow the format: 0-1 day-month-year, 2-3 month-day-year,
  // others year-month-day. With format 0 and "-", "?-9-1998" gives day "?", month "9" and year
  // "1998".
  if (count == 0) {
    yearPart = &parts[0];
  } else if (count == 1) {
    monthPart = yearFirst ? &parts[1] : &parts[0];
    yearPart = yearFirst ? &parts[0] : &parts[1];
  } else if (format <= 1) {
    dayPart = &parts[0];
    monthPart = &parts[1];
    yearPart = &parts[2];
  } else if (format <= 3) {
    monthPart = &parts[0];
    dayPart = &parts[1];
    yearPart = &parts[2];
  } else {
    yearPart = &parts[0];
    monthPart = &parts[1];
    dayPart = &parts[2];
  }

  int day = 1;
  int month = 1;
  int year = 1;
  bool dayKnown = false;
  bool monthKnown = false;
  bool yearKnown = false;
  if (dayPart != nullptr) {
    const PartResult r = ReadNumberPart(*dayPart, true, day);
    if (r == PartResult::Invalid)
      return DateError::Invalid;
    dayKnown = r == PartResult::Known;
  }
  // An all-"?" month stays unknown. Formats 1, 3 and 5 read the month by name; the others read it
  // as a number.
  if (monthPart != nullptr && !AllQuestionMarks(*monthPart)) {
    if (monthByName) {
      month = MatchMonthName(*monthPart, words.Months);
      if (month == 0)
        return DateError::MonthInvalid;
    } else if (!ReadNumber(*monthPart, month)) {
      return DateError::Invalid;
    }
    monthKnown = true;
  }
  {
    const PartResult r = ReadNumberPart(*yearPart, true, year);
    if (r == PartResult::Invalid)
      return DateError::Invalid;
    yearKnown = r == PartResult::Known;
  }

  // 9. Ranges.
  if (!yearKnown)
    return DateError::YearMissing;
  // Ranges are checked year, then month, then day, so a text with several bad parts reports the
  // year first.
  if (year < 1 || year > 9999)
    return DateError::YearInvalid;
  if (monthKnown && (month < 1 || month > 12))
    return DateError::MonthInvalid;
  if (dayKnown && (day < 1 || day > 31))
    return DateError::DayInvalid;
  // Unknown day and month are stored as 1, so the day number points at the first day of the month
  // or year.
  if (!dayKnown)
    day = 1;
  if (!monthKnown)
    month = 1;

  // 10. The day number, and the day against the length of the month in its calendar.
  const CivilDate date{day, month, year, isAD};
  // The month length follows whichever side of the calendar change this date falls on.
  const bool gregorian = IsGregorianDate(date, calendar);
  if (day > DaysInMonth(month, year, isAD, gregorian))
    return DateError::DayInvalid;

  // 11. Days the calendar change left out.
  if (IsInCalendarGap(date, calendar))
    return DateError::InCalendarGap;

  // 12. The qualifier moves the day number by one.
  int32_t number = DayNumber(date, calendar);
  // After and before move the day number one day later or earlier; about and estimated leave it as
  // read.
  if (qualifier == QualifierAfter)
    number += 1;
  else if (qualifier == QualifierBefore)
    number -= 1;

  rec.DayNumber = number;
  rec.Qualifier = uint8_t(qualifier);
  rec.DayUnknown = !dayKnown;
  rec.MonthUnknown = !monthKnown;
  rec.YearUnknown = false;
  return DateError::None;
}

} // namespace

const DateErrorTexts& EnglishDateErrorTexts() {
  // The table is built once, on first use. Entries are indexed by the DateError value, so their
  // order must follow the enum, starting with the empty text for None.
  static const DateErrorTexts texts{
      "",
      "Date entry required",
      "Date phrase empty",
      "Invalid date",
      "Nothing between separators",
      "Too many \"%s\" separators",
      "Date format invalid",
      "Year missing",
      "Year invalid",
      "Month invalid",
      "Day invalid",
      "Date does not exist. It is between the Julian/Gregorian calendar change",
  };
  return texts;
}

std::string DateErrorText(DateError error, char32_t separator, const DateErrorTexts& texts) {
  const auto index = size_t(error);
  // An error beyond the end of the table, as with a shorter language table, gives the empty text.
  if (error == DateError::None || index >= texts.size())
    return {};
  if (error == DateError::TooManySeparators)
    return ReplaceSeparatorMarker(texts[index], separator);
  return texts[index];
}

DateError ParseDateText(TDateRec& rec, std::string_view text, const DateWords& words, bool required,
                        DateStyle style, const CalendarChange& calendar) {
  // Clearing first makes a successful parse start from a blank record. Clearing again on error
  // undoes whatever ParseInto had already written, such as a phrase.
  ClearDate(rec);
  const DateError error = ParseInto(rec, text, words, required, style, calendar);
  if (error != DateError::None)
    ClearDate(rec);
  return error;
}

bool ParseDate(TDateRec& rec, std::string_view text, std::string& error, const DateWords& words,
               bool required, DateStyle style, const CalendarChange& calendar,
               const DateErrorTexts& texts) {
  const DateError e = ParseDateText(rec, text, words, required, style, calendar);
  // The error text is empty on success.
  error = DateErrorText(e, style.Separator, texts);
  return e == DateError::None;
}

} // namespace sylvoran
