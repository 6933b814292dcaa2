/*
 * Validates a box-text template by scanning its joined text one character at a time for balanced
 * angle-bracket references. When fields are given, each reference name is also checked against
 * them. The first fault found stops the scan and is reported with a catalogue message.
 */
#include "treeimport/TemplateCheck.h"

#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "treeimport/BoxTextEngine.h"

#include <QSet>

namespace sylvoran {

namespace {

QString Excerpt(const QString& text, qsizetype at) {
  // Quotes ten characters starting four before the fault; near the start, e.g. a fault at 2, the
  // quote begins at 0.
  return text.mid(std::max<qsizetype>(0, at - 4), 10);
}

} // namespace

TTemplateCheck CheckTemplate(const QStringList& lines, const QStringList& fields) {
  TTemplateCheck check;
  check.Lines = lines;
  if (!check.Lines.isEmpty() && check.Lines.last().isEmpty())
    check.Lines.removeLast();
  // Joined with CR LF so that the scan and its excerpts can run across line breaks.
  const QString text = check.Lines.join(QStringLiteral("\r\n"));
  QSet<QString> known;
  for (const QString& f : fields)
    known.insert(f.toCaseFolded());
  const Catalogue& cat = Catalogue::Current();
  auto fail = [&](const QString& detail) {
    check.Ok = false;
    check.Detail = detail;
    return check;
  };
  bool inReference = false;
  qsizetype opened = 0;
  QString name;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'<') {
      if (inReference)
        return fail(FillPlaceholders(cat.Str(Str::UnexpectedLess), {Excerpt(text, i)}));
      inReference = true;
      opened = i;
      name.clear();
    } else if (c == u'>') {
      if (!inReference)
        return fail(FillPlaceholders(cat.Str(Str::UnexpectedGreater), {Excerpt(text, i)}));
      inReference = false;
      if (!fields.isEmpty()) {
        const TFieldReference ref = ResolveReference(name);
        // Names are compared case-folded after ResolveReference has split the reference; a
        // reference it cannot resolve counts as unknown.
        if (!ref.Valid || !known.contains(ref.Field.toCaseFolded()))
          return fail(FillPlaceholders(cat.Str(Str::UnknownField), {name}));
      }
    } else if (inReference) {
      name += c;
    }
  }
  if (inReference)
    return fail(FillPlaceholders(cat.Str(Str::UnexpectedLess), {Excerpt(text, opened)}));
  return check;
}

void ShowTemplateError(MessageService& messages, const QString& detail) {
  const MessageText& m = Catalogue::Current().Msg(Msg::FormatInvalid);
  messages.ShowErrorHelp(m.Message + QStringLiteral("\r\n") + detail, m.Info, m.Todo,
                         MessageKind::Warning, ButtonOK, 0);
}

} // namespace sylvoran
