/*
 * Completes an import held in work tables. Temp1 holds records and Temp2 holds pointers; together
 * they become Links rows, document and repository references on Sources and Documents rows, and
 * notes, where Temp3 supplies each note's lines. CheckIntegrity then deletes links the family
 * model cannot hold, and UpdateDescriptions rebuilds each imported family's description from its
 * partner links, so both read the Links that ResolveCrossReferences fills. All passes share one
 * progress service through BeginSteps and Step. Once Step records an abort in aborted_, every
 * later Step and every later pass returns false. The owner fields carry one run of notes between
 * reads until FlushOwnerNotes writes it.
 */
#include "gedcom/GedCompletion.h"

#include "gedcom/GedErrorLog.h"
#include "gedcom/GedTexts.h"
#include "gedcom/TempDatabase.h"
#include "messages/Catalogue.h"
#include "messages/ProgressService.h"

#include <vector>

namespace sylvoran {

namespace {

// The line break inside memo fields.
const QString kMemoBreak = QStringLiteral("\r\n");

// Yields 0 when the query returns no row.
int CountRows(SqlDb& db, const QString& sql) {
  SqlStmt q = db.Prepare(sql);
  return q.Next() ? int(q.Int(0)) : 0;
}

enum class Sex { Unknown, Male, Female };

// A NULL column gives Unknown, any nonzero value Male and zero Female.
Sex SexOf(const SqlStmt& q, int col) {
  if (q.IsNull(col))
    return Sex::Unknown;
  return q.Int(col) != 0 ? Sex::Male : Sex::Female;
}

} // namespace

// The progress service may be null; each use checks it first.
TGedCompletion::TGedCompletion(TTempDatabase& db, TGedErrorLog& log, ProgressService* progress)
    : db_(db), log_(log), progress_(progress) {}

void TGedCompletion::BeginSteps(int count, const QString& caption) {
  // Progress is reported on about 200 rows per pass: a count of 10000 gives a step of 50, and any
  // count under 400 gives 1.
  stepEvery_ = qMax(1, count / 200);
  if (progress_)
    progress_->BeginProgress(count, caption, true);
}

bool TGedCompletion::Step(int row) {
  if (aborted_)
    return false;
  // A refused StepProgress sets aborted_ for good, so the next Step returns false before asking
  // the service again.
  if (progress_ && row % stepEvery_ == 0 && !progress_->StepProgress(row))
    aborted_ = true;
  return !aborted_;
}

// ---------------------------------------------------------------------------------------------

SqlStmt& TGedCompletion::NoteStatement(const QString& table, const QString& field,
                                       const QString& key) {
  // Statements are cached under "table.field", so each field gets one prepared UPDATE, reused for
  // every owner.
  const QString id = table + QLatin1Char('.') + field;
  auto it = noteStatements_.find(id);
  if (it != noteStatements_.end())
    return it->second;
  // Notes kept apart from each other are added after what the field already holds.
  const QString f = QuoteIdent(field);
  // A NULL or empty field gets the text itself; otherwise the break and the text are appended. A
  // field holding "a" with text "b" becomes "a" CRLF "b".
  SqlStmt up = db_.Db().Prepare(
      QStringLiteral("UPDATE ") + QuoteIdent(table) + QStringLiteral(" SET ") + f +
      QStringLiteral(" = CASE WHEN ") + f + QStringLiteral(" IS NULL OR ") + f +
      QStringLiteral(" = '' THEN ?1 ELSE ") + f + QStringLiteral(" || ?2 || ?1 END WHERE ") +
      QuoteIdent(key) + QStringLiteral(" = ?3"));
  // References into a std::map stay valid when later entries are added, so callers may keep the
  // returned statement.
  return noteStatements_.emplace(id, std::move(up)).first->second;
}

// Writes the lines collected for the current owner, then empties them whatever the owner was.
void TGedCompletion::FlushOwnerNotes() {
  // With no owner, or an owner whose notes had no lines, nothing is written.
  if (!haveOwner_ || lines_.isEmpty()) {
    lines_.clear();
    return;
  }
  SqlDb& db = db_.Db();
  const QString text = lines_.join(kMemoBreak);
  // Notes of people and families become new Notes rows, RecordType "P" or "F", each taking the
  // next free code.
  if (ownerType_ == "INDI" || ownerType_ == "FAM") {
    // Prepared on first use and kept for every later flush.
    if (!insertNote_.IsValid())
      insertNote_ = db.Prepare(QStringLiteral(
          "INSERT INTO \"Notes\" (\"RecordType\", \"RecordCode\", \"Code\", \"Description\", "
          "\"PrivacyLevel\", \"Notes\") VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    SqlStmt& ins = insertNote_;
    ins.Reset();
    ins.BindStatic(1, ownerType_ == "INDI" ? "P" : "F");
    ins.Bind(2, ownerCode_);
    ins.Bind(3, nextNoteCode_++);
    // memo_ and privacy_ are those of the last note row read for this owner.
    ins.Bind(4, memo_.left(60));
    ins.Bind(5, privacy_);
    ins.Bind(6, text);
    ins.Exec();
  } else if ((ownerType_ == "_CITN" || ownerType_ == "SOUR" || ownerType_ == "REPO") &&
             ownerCode_ > 0) {
    QString table, key, field;
    if (ownerType_ == "_CITN") {
      table = QStringLiteral("Sources");
      key = QStringLiteral("Order");
      if (ownerNoteTag_ == "NOTE")
        field = QStringLiteral("Notes");
    } else if (ownerType_ == "SOUR") {
      table = QStringLiteral("Documents");
      key = QStringLiteral("Code");
      if (ownerNoteTag_ == "NOTE")
        field = QStringLiteral("Notes");
      else if (ownerNoteTag_ == "PUBL")
        field = QStringLiteral("Publication");
    } else {
      table = QStringLiteral("Repositories");
      key = QStringLiteral("Code");
      if (ownerNoteTag_ == "NOTE")
        field = QStringLiteral("Notes");
      else if (ownerNoteTag_ == "ADDR")
        field = QStringLiteral("Address");
    }
    // A note tag with no field for this owner type, such as ADDR under a source, is dropped.
    if (!field.isEmpty()) {
      SqlStmt& up = NoteStatement(table, field, key);
      up.Reset();
      up.Bind(1, text);
      up.Bind(2, kMemoBreak);
      up.Bind(3, ownerCode_);
      up.Exec();
    }
  } else if (ownerType_ == "HEAD") {
    submitterLines_ = lines_;
  }
  lines_.clear();
}

bool TGedCompletion::ResolveCrossReferences() {
  SqlDb& db = db_.Db();
  // Every pointer with the code it points to (NULL when there is no such record), in the
  // order both passes read them: each identifier is looked up once, not once per pass.
  if (!db.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.Temp4")) ||
      !db.Exec(QStringLiteral(
          "CREATE TEMP TABLE Temp4 AS SELECT t2.\"CodeTag\", t2.\"Code\", t2.\"Tag\", "
          "t2.\"Order\", t2.\"XRefTag\", t2.\"GEDXRef\", t2.\"Definite\", t1.\"Code\" AS "
          "\"Target\" FROM Temp2 t2 LEFT JOIN Temp1 t1 ON t1.\"Tag\" = t2.\"XRefTag\" AND "
          "t1.\"GEDXRef\" = t2.\"GEDXRef\" ORDER BY t2.\"CodeTag\", t2.\"Code\", t2.\"Tag\", "
          "t2.\"Order\"")))
    return false;
  // The same total is used for both passes, although each pass reads only some of these rows.
  const int total = CountRows(db, QStringLiteral("SELECT COUNT(*) FROM Temp4"));
  {
    SqlStmt q = db.Prepare(QStringLiteral("SELECT MAX(\"Code\") FROM \"Notes\""));
    // Note codes continue after the largest in Notes, or start at 1 when the table is empty.
    nextNoteCode_ = q.Next() && !q.IsNull(0) ? int(q.Int(0)) + 1 : 1;
  }
  // OR IGNORE makes a row that breaks a constraint of Links be skipped rather than fail the
  // statement.
  SqlStmt addLink = db.Prepare(QStringLiteral(
      "INSERT OR IGNORE INTO \"Links\" (\"RecType\", \"PersFam\", \"ChildMarr\", \"Order\", "
      "\"Definite\") VALUES (?1, ?2, ?3, ?4, ?5)"));
  // A link the first pass did not make goes at the end of the person's families or the
  // family's children.
  SqlStmt findLink = db.Prepare(QStringLiteral(
      "SELECT EXISTS (SELECT 1 FROM \"Links\" WHERE \"RecType\" = ?1 AND \"PersFam\" = ?2 AND "
      "\"ChildMarr\" = ?3), (SELECT MAX(\"Order\") FROM \"Links\" WHERE \"RecType\" = ?1 AND "
      "\"PersFam\" = ?2)"));
  SqlStmt setDocument =
      db.Prepare(QStringLiteral("UPDATE \"Sources\" SET \"Document\" = ?1 WHERE \"Order\" = ?2"));
  SqlStmt setRepository = db.Prepare(
      QStringLiteral("UPDATE \"Documents\" SET \"Repository\" = ?1 WHERE \"Code\" = ?2"));

  // Adds a link only when none joins the two codes. Its Order is 10 past the largest for persFam:
  // families at 10 and 20 put the new one at 30, and a first link gets 10.
  auto linkAtEnd = [&](const char* type, int persFam, int childMarr) {
    findLink.Reset();
    findLink.BindStatic(1, type);
    findLink.Bind(2, persFam);
    findLink.Bind(3, childMarr);
    // The statement is reset on this early return too, so it does not stay open on its row.
    if (!findLink.Next() || findLink.Int(0) != 0) {
      findLink.Reset();
      return;
    }
    const double order = findLink.IsNull(1) ? 10 : findLink.Real(1) + 10;
    findLink.Reset();
    addLink.Reset();
    addLink.BindStatic(1, type);
    addLink.Bind(2, persFam);
    addLink.Bind(3, childMarr);
    addLink.Bind(4, order);
    addLink.Bind(5, true);
    addLink.Exec();
  };
  // Binds the target code as the value to set and the source code as the row to change.
  auto update = [](SqlStmt& st, int target, int source) {
    st.Reset();
    st.Bind(1, target);
    st.Bind(2, source);
    st.Exec();
  };

  // Pass 1 makes the FAMS and CHIL links, sets document and repository references and writes
  // notes. Pass 2 adds the reverse FAMC, HUSB and WIFE links still missing, so links named only
  // from the other side are not lost.
  for (int pass = 1; pass <= 2; ++pass) {
    if (aborted_ || (progress_ && progress_->AbortRequested()))
      return false;
    BeginSteps(total, FillPlaceholders(Catalogue::Current().Str(Str::CrossRefPass),
                                       {QString::number(pass)}));
    // Owner state is cleared so that a run of notes cannot carry over from the previous pass.
    haveOwner_ = false;
    ownerType_.clear();
    ownerNoteTag_.clear();
    ownerCode_ = 0;
    lines_.clear();
    // The bulk of the pointers is handled by SQLite in one statement: the first pass's links of
    // partners and children, in the order of the walk below (the first of two equal links
    // stays). Rows with work of their own are read one by one: notes, pointers to nothing,
    // and pointers of other kinds; in the second pass, only the links still missing. Pointers
    // left out never carry a note's tag, so they cannot split a run of notes.
    if (pass == 1 &&
        !db.Exec(QStringLiteral(
            "INSERT OR IGNORE INTO \"Links\" (\"RecType\", \"PersFam\", \"ChildMarr\", "
            "\"Order\", \"Definite\") SELECT CASE \"Tag\" WHEN 'FAMS' THEN 'P' ELSE 'F' END, "
            "\"Code\", \"Target\", \"Order\", \"Definite\" FROM Temp4 WHERE \"Target\" IS NOT "
            "NULL AND \"XRefTag\" <> 'NOTE' AND \"Tag\" IN ('FAMS', 'CHIL') ORDER BY rowid")))
      return false;
    // Temp3 is joined only for NOTE pointers. Column 12 tells whether the note record exists;
    // columns 8 to 11 give its lines, memo, privacy and split flag.
    SqlStmt rows = db.Prepare(
        QStringLiteral(
            "SELECT r.\"CodeTag\", r.\"Code\", r.\"Tag\", r.\"Order\", r.\"XRefTag\", "
            "r.\"GEDXRef\", r.\"Definite\", r.\"Target\", t3.\"NoteLines\", t3.\"Memo\", "
            "t3.\"Privacy\", t3.\"SplitNotes\", t3.\"GEDXRef\" IS NOT NULL FROM Temp4 r LEFT "
            "JOIN Temp3 t3 ON r.\"XRefTag\" = 'NOTE' AND t3.\"GEDXRef\" = r.\"GEDXRef\" ") +
        (pass == 1
             ? QStringLiteral("WHERE NOT (r.\"XRefTag\" <> 'NOTE' AND r.\"Target\" IS NOT NULL AND "
                              "r.\"Tag\" IN ('FAMS', 'CHIL', 'FAMC', 'HUSB', 'WIFE')) ")
             : QStringLiteral(
                   "WHERE r.\"XRefTag\" <> 'NOTE' AND (r.\"Target\" IS NULL OR (r.\"Tag\" IN "
                   "('FAMC', 'HUSB', 'WIFE') AND NOT EXISTS (SELECT 1 FROM \"Links\" l WHERE "
                   "l.\"RecType\" = CASE r.\"Tag\" WHEN 'FAMC' THEN 'F' ELSE 'P' END AND "
                   "l.\"PersFam\" = r.\"Target\" AND l.\"ChildMarr\" = r.\"Code\"))) ")) +
        QStringLiteral("ORDER BY r.rowid"));
    int row = 0;
    while (rows.Next()) {
      if (!Step(++row))
        return false;
      const int source = int(rows.Int(1));
      const QByteArrayView tag = rows.View(2);
      const QByteArrayView xrefTag = rows.View(4);
      // Any other pointer ends the run of notes being collected, so the run is written first.
      if (xrefTag != "NOTE") {
        FlushOwnerNotes();
        haveOwner_ = false;
        if (rows.IsNull(7)) {
          // Only the kinds of record the import keeps can be missed; pointers to multimedia
          // and submitter records have nothing to point to.
          if (xrefTag == "INDI" || xrefTag == "FAM" || xrefTag == "SOUR" || xrefTag == "REPO") {
            log_.SetCurrentLine({}, false);
            log_.LogError(GedText(GedMsg::RecordNotFound, QString::fromUtf8(xrefTag),
                                  QString::fromUtf8(rows.View(5))));
          }
          continue;
        }
        const int target = int(rows.Int(7));
        if (pass == 1) {
          // Partners and children were linked above.
          if (tag == "SOUR")
            update(setDocument, target, source);
          else if (tag == "REPO")
            update(setRepository, target, source);
        } else {
          if (tag == "FAMC")
            linkAtEnd("F", target, source);
          else if (tag == "HUSB" || tag == "WIFE")
            linkAtEnd("P", target, source);
        }
        continue;
      }
      // Pass 2 never selects NOTE pointers, so only pass 1 gets past this test. A pointer to a
      // note record absent from Temp3 is skipped without a message.
      if (pass != 1 || rows.Int(12) == 0)
        continue; // no such note
      const QByteArrayView codeTag = rows.View(0);
      // A run continues only while owner type, owner code and pointer tag all match the previous
      // note row.
      const bool sameOwner =
          haveOwner_ && codeTag == ownerType_ && source == ownerCode_ && tag == ownerNoteTag_;
      // A set split flag starts a new run even for the same owner. Two NOTE pointers of person 5
      // make one Notes row, unless the second is flagged, which gives two.
      if (!sameOwner || rows.Int(11) != 0) {
        FlushOwnerNotes();
        ownerType_ = codeTag.toByteArray();
        ownerCode_ = source;
        ownerNoteTag_ = tag.toByteArray();
        haveOwner_ = true;
      }
      // Multi-line note text adds one entry per line; empty text adds none.
      const QString noteLines = rows.Text(8);
      if (!noteLines.isEmpty())
        lines_ << noteLines.split(QLatin1Char('\n'));
      memo_ = rows.Text(9);
      privacy_ = int(rows.Int(10));
    }
    // Writes the last run of the pass.
    FlushOwnerNotes();
    haveOwner_ = false;
  }
  return true;
}

// Rows come grouped by RecType and then by ChildMarr, in rowid order within a group. For "F" rows
// a group is one child's family links; for "P" rows it is one family's partners.
bool TGedCompletion::CheckIntegrity() {
  if (aborted_ || (progress_ && progress_->AbortRequested()))
    return false;
  SqlDb& db = db_.Db();
  const int total = CountRows(db, QStringLiteral("SELECT COUNT(*) FROM \"Links\""));
  BeginSteps(total, Catalogue::Current().Str(Str::CheckingIntegrity));
  SqlStmt rows = db.Prepare(QStringLiteral(
      "SELECT l.rowid, l.\"RecType\", l.\"PersFam\", l.\"ChildMarr\", p.\"Code\", p.\"Male\" "
      "FROM \"Links\" l LEFT JOIN \"People\" p ON p.\"Code\" = l.\"PersFam\" "
      "ORDER BY l.\"RecType\", l.\"ChildMarr\", l.rowid"));

  // Found is false when no People row has the partner's code.
  struct Partner {
    qint64 RowId;
    int Person;
    bool Found;
    Sex S;
  };
  std::vector<qint64> doomed;
  std::vector<Partner> group;
  int groupFamily = 0;

  // A family keeps its first partner, then the first man and the first woman; when that makes
  // fewer than two, partners of unknown sex and then any others fill up to two.
  auto closeFamily = [&]() {
    // Judges one family's partners at once, since which to keep depends on the whole group.
    if (group.empty())
      return;
    std::vector<bool> keep(group.size(), false);
    int kept = 0;
    bool man = false, woman = false;
    for (size_t i = 0; i < group.size(); ++i) {
      const Partner& p = group[i];
      // The first partner is always kept, even when missing, and a missing one is logged. Its sex
      // counts as taken only when it exists.
      if (i == 0) {
        keep[i] = true;
        ++kept;
        if (!p.Found) {
          log_.SetCurrentLine({}, false);
          log_.LogError(GedText(GedMsg::PersonNotFound, QString::number(p.Person)));
        }
        man = p.Found && p.S == Sex::Male;
        woman = p.Found && p.S == Sex::Female;
        continue;
      }
      // Missing people after the first are never kept and so are always removed.
      if (kept >= 2 || !p.Found)
        continue;
      if (p.S == Sex::Male && !man) {
        keep[i] = true;
        man = true;
        ++kept;
      } else if (p.S == Sex::Female && !woman) {
        keep[i] = true;
        woman = true;
        ++kept;
      }
    }
    // Round 0 admits only partners of unknown sex and round 1 any found one. For men a, b and c, a
    // stays, b fills the second place in round 1, and c is removed.
    for (int round = 0; round < 2 && kept < 2; ++round) {
      for (size_t i = 1; i < group.size() && kept < 2; ++i) {
        const Partner& p = group[i];
        if (keep[i] || !p.Found || (round == 0 && p.S != Sex::Unknown))
          continue;
        keep[i] = true;
        ++kept;
      }
    }
    for (size_t i = 0; i < group.size(); ++i) {
      if (keep[i])
        continue;
      log_.SetCurrentLine({}, false);
      log_.LogError(GedText(GedMsg::ParentRemoved, QString::number(group[i].Person),
                            QString::number(groupFamily)));
      doomed.push_back(group[i].RowId);
    }
    group.clear();
  };

  QByteArray prevType;
  int prevChildMarr = 0;
  bool havePrev = false;
  int row = 0;
  while (rows.Next()) {
    if (!Step(++row))
      return false;
    const qint64 rowId = rows.Int(0);
    const QByteArrayView type = rows.View(1);
    const int persFam = int(rows.Int(2));
    const int childMarr = int(rows.Int(3));
    // A change of RecType closes the open family and restarts grouping, so an "F" group never runs
    // on into the "P" rows.
    if (type != prevType) {
      closeFamily();
      havePrev = false;
      prevType = type.toByteArray();
    }
    const bool sameGroup = havePrev && childMarr == prevChildMarr;
    // The first link of a child, by rowid, stays. Each later one in the same group is logged and
    // deleted.
    if (type == "F") {
      if (sameGroup) {
        log_.SetCurrentLine({}, false);
        log_.LogError(
            GedText(GedMsg::ChildRemoved, QString::number(childMarr), QString::number(persFam)));
        doomed.push_back(rowId);
      }
    } else if (type == "P") {
      // A new family code closes the previous family's group before the first partner of the next
      // is added.
      if (!sameGroup)
        closeFamily();
      groupFamily = childMarr;
      group.push_back(Partner{rowId, persFam, !rows.IsNull(4), SexOf(rows, 5)});
    }
    prevChildMarr = childMarr;
    havePrev = true;
  }
  closeFamily();
  // The links are deleted once the walk is over, never while it reads them.
  SqlStmt del = db.Prepare(QStringLiteral("DELETE FROM \"Links\" WHERE rowid = ?1"));
  for (qint64 id : doomed) {
    del.Reset();
    del.Bind(1, id);
    del.Exec();
  }
  return true;
}

// Families are read in code order alongside the partner links ordered by family code, and the two
// cursors advance together.
bool TGedCompletion::UpdateDescriptions() {
  if (aborted_ || (progress_ && progress_->AbortRequested()))
    return false;
  // The people's descriptions were made with their rows; a family's names its partners, which
  // are known only now.
  SqlDb& db = db_.Db();
  // The progress total counts Temp1's family records; a family without a Families row is counted
  // but never read.
  const int total =
      CountRows(db, QStringLiteral("SELECT COUNT(*) FROM Temp1 WHERE \"Tag\" = 'FAM'"));
  BeginSteps(total, Catalogue::Current().Str(Str::UpdatingDescriptions));
  int row = 0;

  // Families in the order of their codes, and beside them the partner links in the same
  // order: one pass over each instead of a query per family.
  SqlStmt families = db.Prepare(QStringLiteral(
      "SELECT f.\"Code\", f.\"Marriage date~D\", f.\"Marriage place\" FROM \"Families\" f WHERE "
      "f.\"Code\" IN (SELECT \"Code\" FROM Temp1 WHERE \"Tag\" = 'FAM') ORDER BY f.\"Code\""));
  SqlStmt partners = db.Prepare(QStringLiteral(
      "SELECT l.\"ChildMarr\", p.\"Male\", p.\"Description\" FROM \"Links\" l JOIN \"People\" p "
      "ON p.\"Code\" = l.\"PersFam\" WHERE l.\"RecType\" = 'P' ORDER BY l.\"ChildMarr\", "
      "l.rowid"));
  SqlStmt update = db.Prepare(
      QStringLiteral("UPDATE \"Families\" SET \"Description\" = ?1 WHERE \"Code\" = ?2"));
  // Updates are held and written in groups of 512, and the last group only after both reading
  // statements are reset.
  std::vector<std::pair<int, QString>> batch;
  auto flush = [&]() {
    for (const auto& [code, text] : batch) {
      update.Reset();
      // Descriptions are cut to 120 characters.
      update.Bind(1, text.left(120));
      update.Bind(2, code);
      update.Exec();
    }
    batch.clear();
  };
  bool partnerRow = partners.Next();
  while (families.Next()) {
    if (!Step(++row))
      return false;
    const int code = int(families.Int(0));
    const QString date = families.Text(1);
    const QString place = families.Text(2);
    QString husband, wife;
    bool haveHusband = false, haveWife = false;
    std::vector<QString> others;
    // Skips partner links of families that come before this one and were not read.
    while (partnerRow && partners.Int(0) < code)
      partnerRow = partners.Next();
    // Takes every partner link of this family. The first man becomes the husband, the first woman
    // the wife, and the rest wait in others.
    for (; partnerRow && partners.Int(0) == code; partnerRow = partners.Next()) {
      const Sex s = SexOf(partners, 1);
      const QString desc = partners.Text(2);
      if (s == Sex::Male && !haveHusband) {
        husband = desc;
        haveHusband = true;
      } else if (s == Sex::Female && !haveWife) {
        wife = desc;
        haveWife = true;
      } else {
        others.push_back(desc);
      }
    }
    // Partners of unknown or the same sex take the places still free, husband first.
    for (const QString& o : others) {
      if (!haveHusband) {
        husband = o;
        haveHusband = true;
      } else if (!haveWife) {
        wife = o;
        haveWife = true;
      }
    }
    // Family 12 with husband text "Smith, John", no wife, date "1850" and no place gives "[F12] -
    // Smith, John = [] m. 1850".
    QString text = QStringLiteral("[F") + QString::number(code) + QStringLiteral("] - ") +
                   (haveHusband ? husband : QStringLiteral("[]")) + QStringLiteral(" = ") +
                   (haveWife ? wife : QStringLiteral("[]"));
    // " m. " appears only when date or place is present. The comma appears only when both are.
    if (!date.isEmpty() || !place.isEmpty())
      text += QStringLiteral(" m. ") + date +
              (!date.isEmpty() && !place.isEmpty() ? QStringLiteral(", ") : QString()) + place;
    batch.emplace_back(code, text);
    if (batch.size() >= 512)
      flush();
  }
  partners.Reset();
  families.Reset();
  flush();
  return true;
}

} // namespace sylvoran
