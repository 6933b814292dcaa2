/*
 * Checks the two calendar-change dates typed in the preferences window and, when they pass,
 * returns the new calendar change. CheckCalendarChange reads each field through ReadField, which
 * parses it with ParseDate in the given style, reads every date as Gregorian and refuses inexact
 * dates. It then compares the two day counts, and compares the first Gregorian date with the day
 * after the last Julian one. Each failure is built by Failure, which names the field to focus;
 * ReplaceTwo fills in WrongOffset's explanation.
 */
#include "dates/CalendarCheck.h"

#include "dates/DateFormatter.h"

namespace sylvoran {

namespace {

// Replaces the first two "%s" markers with `first` and `second`, in that order. Any later "%s" and
// any lone '%' are copied unchanged. For example, "after %s is %s" with "A" and "B" gives "after A
// is B".
std::string ReplaceTwo(std::string_view text, std::string_view first, std::string_view second) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && used < 2) {
      out += used == 0 ? first : second;
      ++used;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// HelpTopic and Calendar keep their defaults, so each failure carries the same help topic.
CalendarCheckResult Failure(CalendarCheckError error, CalendarField field, std::string message,
                            std::string moreInfo, std::string whatToDo) {
  CalendarCheckResult r;
  r.Error = error;
  r.Field = field;
  r.Message = std::move(message);
  r.MoreInfo = std::move(moreInfo);
  r.WhatToDo = std::move(whatToDo);
  return r;
}

// Parses one field; on failure fills `result`.
bool ReadField(std::string_view text, CalendarField field, const DateWords& words, DateStyle style,
               const CalendarCheckTexts& texts, const DateErrorTexts& errors, CivilDate& date,
               CalendarCheckResult& result) {
  TDateRec rec;
  std::string error;
  // `required` is true, so an empty field fails with the entry-required error instead of passing
  // as no date.
  if (!ParseDate(rec, text, error, words, true, style, kAllGregorian, errors)) {
    result = Failure(CalendarCheckError::ParseFailed, field, error, texts.ParseMoreInfo,
                     texts.ParseWhatToDo);
    return false;
  }
  // A phrase, a qualifier or an unknown day or month leaves the date without a single exact day,
  // so it cannot mark the change.
  if (IsPhrase(rec) || rec.Qualifier != QualifierNone || rec.DayUnknown || rec.MonthUnknown) {
    result = Failure(CalendarCheckError::NotExact, field, texts.NotExact, texts.NotExactMoreInfo,
                     texts.ParseWhatToDo);
    return false;
  }
  DecodeDate(rec, date, kAllGregorian);
  return true;
}

} // namespace

CalendarCheckResult CheckCalendarChange(std::string_view lastJulianText,
                                        std::string_view firstGregorianText, const DateWords& words,
                                        DateStyle style, const CalendarCheckTexts& texts,
                                        const DateErrorTexts& errors) {
  CalendarCheckResult result;
  CivilDate last;
  CivilDate first;
  // The || stops at the first failing field. An error in the last Julian date is therefore
  // reported before the first Gregorian date is even read.
  if (!ReadField(lastJulianText, CalendarField::LastJulian, words, style, texts, errors, last,
                 result) ||
      !ReadField(firstGregorianText, CalendarField::FirstGregorian, words, style, texts, errors,
                 first, result))
    return result;

  const int32_t lastCount = GregorianCount(last);
  const int32_t firstCount = GregorianCount(first);
  if (lastCount >= firstCount)
    return Failure(CalendarCheckError::NotBefore, CalendarField::LastJulian, texts.NotBefore,
                   texts.NotBeforeMoreInfo, texts.ReEnterWhatToDo);
  // The difference is taken in 64 bits so it cannot overflow. A difference of 20 passes and 21
  // fails.
  if (int64_t(firstCount) - lastCount >= 21)
    return Failure(CalendarCheckError::GapTooLarge, CalendarField::FirstGregorian,
                   texts.GapTooLarge, texts.GapTooLargeMoreInfo, texts.ReEnterWhatToDo);

  // The last Julian date, read in the Julian calendar, and the real day after it must be
  // consecutive day numbers; otherwise two dates share a number, or real dates are refused.
  const CalendarChange exact = CalendarChangeAfter(last);
  if (exact.FirstGregorian != firstCount) {
    const CalendarChangeTexts shown = FormatCalendarChange(exact, words, style);
    return Failure(CalendarCheckError::WrongOffset, CalendarField::FirstGregorian,
                   texts.WrongOffset,
                   ReplaceTwo(texts.WrongOffsetMoreInfo, shown.LastJulian, shown.FirstGregorian),
                   texts.ReEnterWhatToDo);
  }
  // Error is still None here, so Ok() is true and the caller takes Calendar as the new setting.
  result.Calendar = CalendarChange{firstCount, lastCount};
  return result;
}

} // namespace sylvoran
