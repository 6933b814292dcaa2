/*
 * Reads the grammar text into a tree of TGmrNode. GrammarParser goes through the text once:
 * ReadLine skips blank and ";" lines and upper-cases the rest, ReadLevel takes off the level,
 * FillNode reads the tags, the "XREF:" type and the "{...}" action code, and ReadNode builds
 * siblings and recurses into deeper levels. A SIGNATURE line is kept as the grammar's signature,
 * not as a node. TGedGrammar clears the tree whenever reading fails.
 */
#include "gedcom/GedGrammar.h"

#include <QFile>

namespace sylvoran {

namespace {

// Grammar levels never go deeper than this; deeper lines are a broken file.
constexpr int kMaxGrammarLevel = 99;

// Holds a reference to the text, which must outlive the parser.
class GrammarParser {
public:
  explicit GrammarParser(const QByteArray& text) : text_(text) {}

  bool Parse(TGmrNode& root, QByteArray& signature, QString& error) {
    // Lines before the first level-0 line are ignored.
    while (ReadLine()) {
      // Skips any lines before the first one that begins with "0".
      if (line_.startsWith('0'))
        break;
    }
    if (!have_) {
      error = QStringLiteral("The grammar holds no records");
      return false;
    }
    int next = ReadNode(root, signature);
    if (failed_) {
      error = QStringLiteral("Line %1: %2").arg(lineNo_).arg(error_);
      return false;
    }
    // A level left over is a line below the level of the first record, which no parent can take.
    if (next >= 0) {
      error = QStringLiteral("Line %1: level %2 does not fit below level 0").arg(lineNo_).arg(next);
      return false;
    }
    if (root.Children.empty()) {
      error = QStringLiteral("The grammar holds no records");
      return false;
    }
    return true;
  }

private:
  // Reads the next line that is not blank and not a comment, in upper case.
  bool ReadLine() {
    have_ = false;
    while (pos_ < text_.size()) {
      qsizetype end = text_.indexOf('\n', pos_);
      if (end < 0)
        end = text_.size();
      QByteArray line = text_.mid(pos_, end - pos_);
      pos_ = end + 1;
      // Skipped lines are counted too, so the line number in an error is the file's own.
      ++lineNo_;
      line.replace('\r', "");
      const QByteArray trimmed = line.trimmed();
      if (trimmed.isEmpty() || trimmed.startsWith(';'))
        continue;
      line_ = line.toUpper();
      have_ = true;
      return true;
    }
    return false;
  }

  // Returns false so that a caller can write "return Fail(...)".
  bool Fail(const QString& why) {
    failed_ = true;
    error_ = why;
    return false;
  }

  // An optional "+", one or two digits, then a space or the end of the line: "+2 NAME" gives level
  // 2 and rest "NAME"; "123 X" and "2NAME" fail.
  bool ReadLevel(int& level) {
    qsizetype i = 0;
    if (i < line_.size() && line_[i] == '+')
      ++i;
    qsizetype start = i;
    while (i < line_.size() && line_[i] >= '0' && line_[i] <= '9')
      ++i;
    if (i == start || i - start > 2 || (i < line_.size() && line_[i] != ' '))
      return Fail(QStringLiteral("the level is not a number"));
    level = line_.mid(start, i - start).toInt();
    if (level > kMaxGrammarLevel)
      return Fail(QStringLiteral("the level is too deep"));
    rest_ = line_.mid(i).trimmed();
    return true;
  }

  // Fills the node from the rest of the line after the level.
  bool FillNode(TGmrNode& node) {
    // "[BIRT DEAT]" gives two tags; otherwise the first word is the tag, after an optional word
    // starting with "@", which sets HasXRefId.
    QByteArray rest = rest_;
    if (rest.isEmpty())
      return Fail(QStringLiteral("the line has no tag"));
    if (rest.startsWith('[')) {
      const qsizetype close = rest.indexOf(']');
      if (close < 0)
        return Fail(QStringLiteral("missing \"]\""));
      for (const QByteArray& w : rest.mid(1, close - 1).split(' ')) {
        if (!w.isEmpty())
          node.Tags.append(w);
      }
      rest = rest.mid(close + 1);
    } else {
      QList<QByteArray> words = rest.split(' ');
      words.removeAll(QByteArray());
      qsizetype used = 0;
      if (words.value(0).startsWith('@')) {
        node.HasXRefId = 1;
        used = 1;
      }
      if (words.size() <= used)
        return Fail(QStringLiteral("the line has no tag"));
      node.Tags.append(words[used]);
    }
    if (node.Tags.isEmpty())
      return Fail(QStringLiteral("the line has no tag"));
    // The XREF type and the action code are searched for in the whole line, not only after the
    // tag.
    const qsizetype x = line_.indexOf("XREF:");
    if (x >= 0) {
      const qsizetype at = line_.indexOf('@', x + 5);
      if (at < 0)
        return Fail(QStringLiteral("missing \"@\" after XREF:"));
      // The text between "XREF:" and the next "@", trimmed.
      node.XRefType = line_.mid(x + 5, at - x - 5).trimmed();
    }
    const qsizetype open = line_.indexOf('{');
    if (open >= 0) {
      const qsizetype close = line_.indexOf('}', open);
      if (close < 0)
        return Fail(QStringLiteral("missing \"}\""));
      bool ok = false;
      // "{120}" gives code 120; anything that is not a number up to 65535 fails.
      const uint code = line_.mid(open + 1, close - open - 1).trimmed().toUInt(&ok);
      if (!ok || code > 65535)
        return Fail(QStringLiteral("the action code is not a number"));
      node.Code = static_cast<uint16_t>(code);
    }
    return true;
  }

  // Reads the node on the current line and its siblings and their sub-trees. Returns the level
  // of the first line after them, or -1 at the end of the text.
  int ReadNode(TGmrNode& parent, QByteArray& signature) {
    // The first line of a level must be deeper than its parent: root has -1, so level 0 lines
    // become its children.
    int level = 0;
    if (!ReadLevel(level))
      return -1;
    if (level <= parent.Level)
      return Fail(QStringLiteral("unexpected level")), -1;
    for (;;) {
      auto node = std::make_unique<TGmrNode>();
      node->Level = level;
      if (!FillNode(*node))
        return -1;
      TGmrNode* made = nullptr;
      if (node->Tags.first() == "SIGNATURE") {
        // The text after the 9 letters of "SIGNATURE", trimmed.
        signature = rest_.mid(9).trimmed();
      } else {
        made = node.get();
        parent.Children.push_back(std::move(node));
      }
      // End of text: -1, which Parse takes as a normal end once no error was set.
      if (!ReadLine())
        return -1;
      int next = 0;
      if (!ReadLevel(next))
        return -1;
      if (next > level) {
        if (made == nullptr)
          return Fail(QStringLiteral("the signature line must have no sub-lines")), -1;
        // A deeper line starts the children of the node just made; the result is the level of the
        // first line after them.
        next = ReadNode(*made, signature);
        if (failed_ || next < 0)
          return -1;
      }
      // A shallower line goes back to the caller; an equal one is the next sibling in this loop.
      if (next < level)
        return next;
      // A sibling: its level is already read and the rest is in rest_.
    }
  }

  const QByteArray& text_;
  qsizetype pos_ = 0;
  int lineNo_ = 0;
  QByteArray line_;
  QByteArray rest_;
  bool have_ = false;
  bool failed_ = false;
  QString error_;
};

} // namespace

// Compares first letters with bit 0x20 cleared as a quick filter, then the whole tag without case:
// "birt" matches "BIRT".
bool TGmrNode::Accepts(const QByteArray& tag) const {
  if (tag.isEmpty())
    return false;
  // Most candidates differ in their first letter, whatever the case.
  const char first = char(tag[0] & ~0x20);
  for (const QByteArray& t : Tags) {
    if (t.size() == tag.size() && char(t[0] & ~0x20) == first &&
        qstrnicmp(t.constData(), tag.constData(), t.size()) == 0)
      return true;
  }
  return false;
}

// Level -1 so that level-0 records sit below the root.
void TGedGrammar::Clear() {
  root_ = TGmrNode{};
  root_.Level = -1;
  root_.Tags = {QByteArrayLiteral("GRAMMAR")};
  loaded_ = false;
  signature_.clear();
}

bool TGedGrammar::Load(const QString& path) {
  Clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error_ = file.errorString();
    return false;
  }
  // The grammar file is small; a file of many megabytes is not a grammar.
  if (file.size() > 16 * 1024 * 1024) {
    error_ = QStringLiteral("The grammar file is too large");
    return false;
  }
  // LoadFromText clears the tree again, so nothing of an earlier grammar remains.
  return LoadFromText(file.readAll());
}

bool TGedGrammar::LoadFromText(const QByteArray& text) {
  Clear();
  GrammarParser parser(text);
  if (!parser.Parse(root_, signature_, error_)) {
    // A tree read in part is dropped; error_ keeps the reason.
    Clear();
    return false;
  }
  error_.clear();
  loaded_ = true;
  return true;
}

} // namespace sylvoran
