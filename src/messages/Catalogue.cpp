/*
 * Loads the message catalogue from tables compiled into the program's resources and parses their
 * line format. Every load reads the English table first and then lays the chosen language's table
 * over it, so any entry a language omits keeps its English text. ApplyTable parses into a copy and
 * assigns it only after every line succeeds, and LoadLanguageTable likewise builds a fresh
 * catalogue and moves it in only on success, so a faulty table never changes the current one.
 * LineReader splits one trimmed line into a key word, an index and a value. FillPlaceholders
 * substitutes "%s" in a single pass.
 */
#include "messages/Catalogue.h"

#include <QFile>
#include <QtGlobal>

#include <set>
#include <utility>

namespace sylvoran {

namespace {

// The compiled-in tables, by language number.
QString TableResource(int language) {
  // Numbers outside 1 to 5 give an empty path, which LoadLanguageTable treats as an unknown
  // language.
  switch (language) {
  case Lang::English:
    return QStringLiteral(":/sylvoran/catalogue/English.txt");
  case Lang::German:
    return QStringLiteral(":/sylvoran/catalogue/German.txt");
  case Lang::Danish:
    return QStringLiteral(":/sylvoran/catalogue/Danish.txt");
  case Lang::Norwegian:
    return QStringLiteral(":/sylvoran/catalogue/Norwegian.txt");
  case Lang::Swedish:
    return QStringLiteral(":/sylvoran/catalogue/Swedish.txt");
  default:
    return {};
  }
}

bool ReadResource(const QString& path, QString* text) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  *text = QString::fromUtf8(file.readAll());
  return true;
}

// Reads the tokens of one table line.
class LineReader {
public:
  explicit LineReader(QStringView line) : line_(line) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= line_.size();
  }

  // A word also ends at a quote, so `title"x"` reads as the word "title" followed by a quoted
  // text; at a quote the word is empty.
  QStringView Word() {
    SkipBlanks();
    qsizetype start = pos_;
    while (pos_ < line_.size() && !line_[pos_].isSpace() && line_[pos_] != u'"')
      ++pos_;
    return line_.mid(start, pos_ - start);
  }

  bool Integer(int* value) {
    QStringView w = Word();
    bool ok = false;
    *value = w.toInt(&ok);
    return ok;
  }

  // A value made of quoted texts and the word `title`, joined. False with `error` set on a fault.
  bool Value(QString* value, QString* error) {
    value->clear();
    if (AtEnd()) {
      *error = QStringLiteral("value missing");
      return false;
    }
    // Blanks between pieces are skipped by AtEnd, so `"Run " title "!"` gives "Run " +
    // ProgramTitle() + "!".
    while (!AtEnd()) {
      if (line_[pos_] == u'"') {
        if (!Quoted(value, error))
          return false;
      } else {
        QStringView w = Word();
        if (w != u"title") {
          *error = QStringLiteral("unexpected \"%1\"").arg(w);
          return false;
        }
        value->append(Catalogue::ProgramTitle());
      }
    }
    return true;
  }

private:
  void SkipBlanks() {
    while (pos_ < line_.size() && line_[pos_].isSpace())
      ++pos_;
  }

  bool Quoted(QString* out, QString* error) {
    // The caller has already seen that pos_ is at a quote.
    ++pos_; // opening quote
    while (pos_ < line_.size()) {
      QChar c = line_[pos_++];
      if (c == u'"')
        return true;
      if (c != u'\\') {
        out->append(c);
        continue;
      }
      // A backslash at the very end of the line leaves the loop and is reported as "text not
      // closed".
      if (pos_ >= line_.size())
        break;
      QChar e = line_[pos_++];
      switch (e.unicode()) {
      case u'"':
        out->append(u'"');
        break;
      case u'\\':
        out->append(u'\\');
        break;
      case u'r':
        out->append(u'\r');
        break;
      case u'n':
        out->append(u'\n');
        break;
      case u't':
        out->append(u'\t');
        break;
      default:
        *error = QStringLiteral("unknown escape \\%1").arg(e);
        return false;
      }
    }
    *error = QStringLiteral("text not closed");
    return false;
  }

  QStringView line_;
  qsizetype pos_ = 0;
};

} // namespace

Catalogue& Catalogue::Current() {
  // Built once, on the first call; if English cannot be read, the catalogue stays empty with
  // language 0.
  static Catalogue current = [] {
    Catalogue c;
    if (!c.LoadLanguageTable(Lang::English))
      qWarning("The English message catalogue could not be read.");
    return c;
  }();
  return current;
}

QString Catalogue::ProgramTitle() {
  return QStringLiteral("Sylvoran Olbran Edition");
}

bool Catalogue::LoadLanguageTable(int language) {
  const QString path = TableResource(language);
  if (path.isEmpty())
    return false;
  Catalogue table;
  QString text;
  QString error;
  // English is read even for other languages, so their tables only override the entries they name.
  if (!ReadResource(TableResource(Lang::English), &text) || !table.ApplyTable(text, &error)) {
    qWarning("Message catalogue English: %s", qUtf8Printable(error));
    return false;
  }
  if (language != Lang::English) {
    if (!ReadResource(path, &text) || !table.ApplyTable(text, &error)) {
      qWarning("Message catalogue %d: %s", language, qUtf8Printable(error));
      return false;
    }
  }
  // Reached only when both tables parsed, so any failure above leaves *this as it was.
  table.language_ = language;
  *this = std::move(table);
  return true;
}

const MessageText& Catalogue::Msg(int index) const {
  static const MessageText empty;
  // Out-of-range indexes get a shared static empty entry, so the returned reference stays valid
  // for callers.
  return index >= 0 && index < MessageCount ? messages_[index] : empty;
}

const QString& Catalogue::Str(int index) const {
  static const QString empty;
  return index >= 0 && index < StringCount ? strings_[index] : empty;
}

const QString& Catalogue::QualifierWord(int index) const {
  static const QString empty;
  return index >= 0 && index < QualifierCount ? qualifiers_[index] : empty;
}

const QString& Catalogue::Month(int month) const {
  static const QString empty;
  // One-based: Month(1) reads months_[0], while 0 or 13 give the empty text.
  return month >= 1 && month <= MonthCount ? months_[month - 1] : empty;
}

const QString& Catalogue::Day(int day) const {
  static const QString empty;
  return day >= 1 && day <= DayCount ? days_[day - 1] : empty;
}

bool Catalogue::ApplyTable(const QString& text, QString* error) {
  Catalogue result = *this;
  // Keyed by key and index, with the two calendar keys using index 0. Duplicates are faults only
  // within one text, so a later ApplyTable call may still override an entry.
  std::set<std::pair<QString, int>> seen; // each entry once per table
  const QStringList lines = text.split(u'\n');
  for (qsizetype n = 0; n < lines.size(); ++n) {
    // Trimming also removes the '\r' that CRLF table files leave at each line end.
    QStringView line = QStringView(lines[n]).trimmed();
    if (line.isEmpty() || line.startsWith(u'#'))
      continue;
    LineReader reader(line);
    const QString key = reader.Word().toString();
    QString fault;
    auto fail = [&](const QString& why) {
      if (error)
        *error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
      return false;
    };

    if (key == u"first_gregorian" || key == u"last_julian") {
      int value = 0;
      if (!reader.Integer(&value) || !reader.AtEnd())
        return fail(QStringLiteral("a whole number expected"));
      if (!seen.insert({key, 0}).second)
        return fail(QStringLiteral("%1 given twice").arg(key));
      (key == u"first_gregorian" ? result.firstGregorian_ : result.lastJulian_) = value;
      continue;
    }

    int limit = 0;
    int first = 0;
    if (key == u"msg" || key == u"info" || key == u"todo") {
      limit = MessageCount;
    } else if (key == u"str") {
      limit = StringCount;
    } else if (key == u"qualifier") {
      limit = QualifierCount;
    } else if (key == u"month") {
      // Month and day indices count from 1: `month 12 "December"` passes 1 <= 12 < 13 and is
      // stored in months_[11].
      first = 1;
      limit = MonthCount;
    } else if (key == u"day") {
      first = 1;
      limit = DayCount;
    } else {
      return fail(QStringLiteral("unknown key \"%1\"").arg(key));
    }
    int index = 0;
    if (!reader.Integer(&index) || index < first || index >= first + limit)
      return fail(QStringLiteral("index of %1 missing or out of range").arg(key));
    if (!seen.insert({key, index}).second)
      return fail(QStringLiteral("%1 %2 given twice").arg(key).arg(index));
    QString value;
    if (!reader.Value(&value, &fault))
      return fail(fault);

    if (key == u"msg") {
      result.messages_[index].Message = value;
    } else if (key == u"info") {
      result.messages_[index].Info = value;
    } else if (key == u"todo") {
      result.messages_[index].Todo = value;
    } else if (key == u"str") {
      result.strings_[index] = value;
    } else if (key == u"qualifier") {
      result.qualifiers_[index] = value;
    } else {
      // The length limit applies only to month and day names.
      if (value.size() > MaxNameLength)
        return fail(QStringLiteral("name longer than %1 characters").arg(MaxNameLength));
      if (key == u"month")
        result.months_[index - 1] = value;
      else
        result.days_[index - 1] = value;
    }
  }
  *this = std::move(result);
  return true;
}

QString FillPlaceholders(const QString& format, const QStringList& args) {
  QString out;
  out.reserve(format.size());
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    // A '%' that is not followed by 's', including one at the end, is copied unchanged.
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's') {
      if (next < args.size())
        out.append(args[next]);
      ++next;
      // Skips the 's', so the text just inserted is never scanned: "Copy %s to %s" with {"a%s"}
      // gives "Copy a%s to ".
      ++i;
    } else {
      out.append(format[i]);
    }
  }
  return out;
}

MessageText FillMessage(const MessageText& text, const QStringList& messageArgs,
                        const QStringList& infoArgs, const QStringList& todoArgs) {
  // Each text counts its own placeholders, so the first "%s" of Info takes infoArgs[0].
  return {FillPlaceholders(text.Message, messageArgs), FillPlaceholders(text.Info, infoArgs),
          FillPlaceholders(text.Todo, todoArgs)};
}

} // namespace sylvoran
