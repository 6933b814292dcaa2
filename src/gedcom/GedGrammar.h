#pragma once

// The GEDCOM grammar tree, read at run time from the grammar file GED55.GMR.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace sylvoran {

// One node of the grammar: the tags a GEDCOM line may carry at this place, whether the line
// carries its own record identifier, what kind of record its pointer must point to, and the
// action code the record mapper runs for it.
class TGmrNode {
public:
  int32_t Level = -1;
  QList<QByteArray> Tags; // accepted tags in upper case (at least one)
  QByteArray XRefType;    // record tag named after "XREF:", empty when none
  uint8_t HasXRefId = 0;  // 1 when the tag part began with "@"
  uint16_t Code = 0;      // action code, 0 when none
  QByteArray MapperTag;   // the tag the record mapper is given instead of the line's, if any
  std::vector<std::unique_ptr<TGmrNode>> Children;

  // The action code of a line that the grammar knows and that carries nothing the charts use:
  // it is read and counted, and passed over.
  static constexpr uint16_t kReadAndIgnored = 9990;

  // True when the tag is one of the accepted tags (ignoring case).
  bool Accepts(const QByteArray& tag) const;
};

class TGedGrammar {
public:
  // Reads the grammar file. On failure the tree is empty and Error() says why (with the line
  // number when a line could not be read).
  bool Load(const QString& path);
  // Reads a grammar from text (the same syntax as the file).
  bool LoadFromText(const QByteArray& text);

  bool IsLoaded() const { return loaded_; }
  const TGmrNode& Root() const { return root_; }
  const QString& Error() const { return error_; }
  const QByteArray& Signature() const { return signature_; }
  void Clear();

  // Builds the grammar of a GEDCOM 7 file from the standard's structure grammar (the text of a
  // ".gedstruct" file). A line takes the action code of the line with the same tags in
  // `classic` (the GEDCOM 5.5 grammar), so that both versions fill the database alike; a shared
  // note is handled as a note record. Structures that 5.5 does not know are read and ignored.
  bool LoadGedStruct(const QByteArray& gedstruct, const TGedGrammar& classic);

private:
  TGmrNode root_;
  bool loaded_ = false;
  QString error_;
  QByteArray signature_;
};

} // namespace sylvoran
