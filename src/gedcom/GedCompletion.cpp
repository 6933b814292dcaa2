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

int CountRows(SqlDb& db, const QString& sql) {
  SqlStmt q = db.Prepare(sql);
  return q.Next() ? int(q.Int(0)) : 0;
}

enum class Sex { Unknown, Male, Female };

Sex SexOf(const SqlStmt& q, int col) {
  if (q.IsNull(col))
    return Sex::Unknown;
  return q.Int(col) != 0 ? Sex::Male : Sex::Female;
}

} // namespace

TGedCompletion::TGedCompletion(TTempDatabase& db, TGedErrorLog& log, ProgressService* progress)
    : db_(db), log_(log), progress_(progress) {}

void TGedCompletion::BeginSteps(int count, const QString& caption) {
  stepEvery_ = qMax(1, count / 200);
  if (progress_)
    progress_->BeginProgress(count, caption, true);
}

bool TGedCompletion::Step(int row) {
  if (aborted_)
    return false;
  if (progress_ && row % stepEvery_ == 0 && !progress_->StepProgress(row))
    aborted_ = true;
  return !aborted_;
}

// ---------------------------------------------------------------------------------------------

void TGedCompletion::FlushOwnerNotes() {
  if (!haveOwner_ || lines_.isEmpty()) {
    lines_.clear();
    return;
  }
  SqlDb& db = db_.Db();
  const QString text = lines_.join(kMemoBreak);
  if (ownerType_ == QLatin1String("INDI") || ownerType_ == QLatin1String("FAM")) {
    SqlStmt ins = db.Prepare(QStringLiteral(
        "INSERT INTO \"Notes\" (\"RecordType\", \"RecordCode\", \"Code\", \"Description\", "
        "\"PrivacyLevel\", \"Notes\") VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    ins.Bind(1, ownerType_ == QLatin1String("INDI") ? QStringLiteral("P") : QStringLiteral("F"));
    ins.Bind(2, ownerCode_);
    ins.Bind(3, nextNoteCode_++);
    ins.Bind(4, memo_.left(60));
    ins.Bind(5, privacy_);
    ins.Bind(6, text);
    ins.Exec();
  } else if ((ownerType_ == QLatin1String("_CITN") || ownerType_ == QLatin1String("SOUR") ||
              ownerType_ == QLatin1String("REPO")) &&
             ownerCode_ > 0) {
    QString table, key, field;
    if (ownerType_ == QLatin1String("_CITN")) {
      table = QStringLiteral("Sources");
      key = QStringLiteral("Order");
      if (ownerNoteTag_ == QLatin1String("NOTE"))
        field = QStringLiteral("Notes");
    } else if (ownerType_ == QLatin1String("SOUR")) {
      table = QStringLiteral("Documents");
      key = QStringLiteral("Code");
      if (ownerNoteTag_ == QLatin1String("NOTE"))
        field = QStringLiteral("Notes");
      else if (ownerNoteTag_ == QLatin1String("PUBL"))
        field = QStringLiteral("Publication");
    } else {
      table = QStringLiteral("Repositories");
      key = QStringLiteral("Code");
      if (ownerNoteTag_ == QLatin1String("NOTE"))
        field = QStringLiteral("Notes");
      else if (ownerNoteTag_ == QLatin1String("ADDR"))
        field = QStringLiteral("Address");
    }
    if (!field.isEmpty()) {
      // Notes kept apart from each other are added after what the field already holds.
      const QString f = QuoteIdent(field);
      SqlStmt up = db.Prepare(
          QStringLiteral("UPDATE ") + QuoteIdent(table) + QStringLiteral(" SET ") + f +
          QStringLiteral(" = CASE WHEN ") + f + QStringLiteral(" IS NULL OR ") + f +
          QStringLiteral(" = '' THEN ?1 ELSE ") + f + QStringLiteral(" || ?2 || ?1 END WHERE ") +
          QuoteIdent(key) + QStringLiteral(" = ?3"));
      up.Bind(1, text);
      up.Bind(2, kMemoBreak);
      up.Bind(3, ownerCode_);
      up.Exec();
    }
  } else if (ownerType_ == QLatin1String("HEAD")) {
    submitterLines_ = lines_;
  }
  lines_.clear();
}

bool TGedCompletion::ResolveCrossReferences() {
  SqlDb& db = db_.Db();
  const int total = CountRows(db, QStringLiteral("SELECT COUNT(*) FROM Temp2"));
  {
    SqlStmt q = db.Prepare(QStringLiteral("SELECT MAX(\"Code\") FROM \"Notes\""));
    nextNoteCode_ = q.Next() && !q.IsNull(0) ? int(q.Int(0)) + 1 : 1;
  }
  SqlStmt linkExists = db.Prepare(QStringLiteral("SELECT 1 FROM \"Links\" WHERE \"RecType\" = ?1 "
                                                 "AND \"PersFam\" = ?2 AND \"ChildMarr\" = ?3"));
  SqlStmt addLink = db.Prepare(QStringLiteral(
      "INSERT OR IGNORE INTO \"Links\" (\"RecType\", \"PersFam\", \"ChildMarr\", \"Order\", "
      "\"Definite\") VALUES (?1, ?2, ?3, ?4, ?5)"));
  SqlStmt lastOrder = db.Prepare(QStringLiteral(
      "SELECT MAX(\"Order\") FROM \"Links\" WHERE \"RecType\" = ?1 AND \"PersFam\" = ?2"));
  SqlStmt setDocument =
      db.Prepare(QStringLiteral("UPDATE \"Sources\" SET \"Document\" = ?1 WHERE \"Order\" = ?2"));
  SqlStmt setRepository = db.Prepare(
      QStringLiteral("UPDATE \"Documents\" SET \"Repository\" = ?1 WHERE \"Code\" = ?2"));
  SqlStmt findNote = db.Prepare(QStringLiteral("SELECT \"NoteLines\", \"Memo\", \"Privacy\", "
                                               "\"SplitNotes\" FROM Temp3 WHERE \"GEDXRef\" = ?1"));

  auto addPass2Link = [&](const QString& type, int persFam, int childMarr) {
    linkExists.Reset();
    linkExists.Bind(1, type);
    linkExists.Bind(2, persFam);
    linkExists.Bind(3, childMarr);
    const bool exists = linkExists.Next();
    linkExists.Reset();
    if (exists)
      return;
    // At the end of the person's families or the family's children.
    lastOrder.Reset();
    lastOrder.Bind(1, type);
    lastOrder.Bind(2, persFam);
    double order = 10;
    if (lastOrder.Next() && !lastOrder.IsNull(0))
      order = lastOrder.Real(0) + 10;
    lastOrder.Reset();
    addLink.Reset();
    addLink.Bind(1, type);
    addLink.Bind(2, persFam);
    addLink.Bind(3, childMarr);
    addLink.Bind(4, order);
    addLink.Bind(5, true);
    addLink.Exec();
  };

  for (int pass = 1; pass <= 2; ++pass) {
    if (aborted_ || (progress_ && progress_->AbortRequested()))
      return false;
    BeginSteps(total, FillPlaceholders(Catalogue::Current().Str(Str::CrossRefPass),
                                       {QString::number(pass)}));
    haveOwner_ = false;
    ownerType_.clear();
    ownerNoteTag_.clear();
    ownerCode_ = 0;
    lines_.clear();
    // Links, citations and documents are written while Temp2 is read: other tables.
    SqlStmt rows = db.Prepare(QStringLiteral(
        "SELECT t2.\"CodeTag\", t2.\"Code\", t2.\"Tag\", t2.\"Order\", t2.\"XRefTag\", "
        "t2.\"GEDXRef\", t2.\"Definite\", t1.\"Code\" FROM Temp2 t2 LEFT JOIN Temp1 t1 ON "
        "t1.\"Tag\" = t2.\"XRefTag\" AND t1.\"GEDXRef\" = t2.\"GEDXRef\" ORDER BY t2.\"CodeTag\", "
        "t2.\"Code\", t2.\"Tag\", t2.\"Order\""));
    int row = 0;
    while (rows.Next()) {
      if (!Step(++row))
        return false;
      const QString codeTag = rows.Text(0);
      const int source = int(rows.Int(1));
      const QString tag = rows.Text(2);
      const double order = double(rows.Int(3));
      const QString xrefTag = rows.Text(4);
      const QString xref = rows.Text(5);
      const bool definite = rows.Int(6) != 0;
      if (xrefTag != QLatin1String("NOTE")) {
        FlushOwnerNotes();
        haveOwner_ = false;
        if (rows.IsNull(7)) {
          // Only the kinds of record the import keeps can be missed; pointers to multimedia
          // and submitter records have nothing to point to.
          if (xrefTag == QLatin1String("INDI") || xrefTag == QLatin1String("FAM") ||
              xrefTag == QLatin1String("SOUR") || xrefTag == QLatin1String("REPO")) {
            log_.SetCurrentLine({}, false);
            log_.LogError(GedText(GedMsg::RecordNotFound, xrefTag, xref));
          }
          continue;
        }
        const int target = int(rows.Int(7));
        if (pass == 1) {
          if (tag == QLatin1String("FAMS") || tag == QLatin1String("CHIL")) {
            addLink.Reset();
            addLink.Bind(1,
                         tag == QLatin1String("FAMS") ? QStringLiteral("P") : QStringLiteral("F"));
            addLink.Bind(2, source);
            addLink.Bind(3, target);
            addLink.Bind(4, order);
            addLink.Bind(5, definite);
            addLink.Exec();
          } else if (tag == QLatin1String("SOUR")) {
            setDocument.Reset();
            setDocument.Bind(1, target);
            setDocument.Bind(2, source);
            setDocument.Exec();
          } else if (tag == QLatin1String("REPO")) {
            setRepository.Reset();
            setRepository.Bind(1, target);
            setRepository.Bind(2, source);
            setRepository.Exec();
          }
        } else {
          if (tag == QLatin1String("FAMC"))
            addPass2Link(QStringLiteral("F"), target, source);
          else if (tag == QLatin1String("HUSB") || tag == QLatin1String("WIFE"))
            addPass2Link(QStringLiteral("P"), target, source);
        }
        continue;
      }
      if (pass != 1)
        continue;
      findNote.Reset();
      findNote.Bind(1, xref);
      if (!findNote.Next()) {
        findNote.Reset();
        continue;
      }
      const QString noteLines = findNote.Text(0);
      const QString memo = findNote.Text(1);
      const int privacy = int(findNote.Int(2));
      const bool split = findNote.Int(3) != 0;
      findNote.Reset();
      const bool sameOwner =
          haveOwner_ && codeTag == ownerType_ && source == ownerCode_ && tag == ownerNoteTag_;
      if (!sameOwner || split) {
        FlushOwnerNotes();
        ownerType_ = codeTag;
        ownerCode_ = source;
        ownerNoteTag_ = tag;
        haveOwner_ = true;
      }
      if (!noteLines.isEmpty())
        lines_ << noteLines.split(QLatin1Char('\n'));
      memo_ = memo;
      privacy_ = privacy;
    }
    FlushOwnerNotes();
    haveOwner_ = false;
  }
  return true;
}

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
    if (group.empty())
      return;
    std::vector<bool> keep(group.size(), false);
    int kept = 0;
    bool man = false, woman = false;
    for (size_t i = 0; i < group.size(); ++i) {
      const Partner& p = group[i];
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

  QString prevType;
  int prevChildMarr = 0;
  bool havePrev = false;
  int row = 0;
  while (rows.Next()) {
    if (!Step(++row))
      return false;
    const qint64 rowId = rows.Int(0);
    const QString type = rows.Text(1);
    const int persFam = int(rows.Int(2));
    const int childMarr = int(rows.Int(3));
    if (type != prevType) {
      closeFamily();
      havePrev = false;
      prevType = type;
    }
    const bool sameGroup = havePrev && childMarr == prevChildMarr;
    if (type == QLatin1String("F")) {
      if (sameGroup) {
        log_.SetCurrentLine({}, false);
        log_.LogError(
            GedText(GedMsg::ChildRemoved, QString::number(childMarr), QString::number(persFam)));
        doomed.push_back(rowId);
      }
    } else if (type == QLatin1String("P")) {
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

bool TGedCompletion::UpdateDescriptions() {
  if (aborted_ || (progress_ && progress_->AbortRequested()))
    return false;
  SqlDb& db = db_.Db();
  const int total = CountRows(db, QStringLiteral("SELECT COUNT(*) FROM Temp1"));
  BeginSteps(total, Catalogue::Current().Str(Str::UpdatingDescriptions));
  int row = 0;

  // People first: the families show their descriptions.
  {
    SqlStmt people = db.Prepare(QStringLiteral(
        "SELECT p.\"Code\", p.\"Firstnames\", p.\"Surname\", p.\"Birth date\", "
        "p.\"Birth date~D\", p.\"Birth date~J\", p.\"Birth date~B\", p.\"Birth place\", "
        "p.\"Christening date\", p.\"Christening date~D\", p.\"Christening date~J\", "
        "p.\"Christening date~B\", p.\"Christening place\" FROM Temp1 t JOIN \"People\" p ON "
        "p.\"Code\" = t.\"Code\" WHERE t.\"Tag\" = 'INDI' ORDER BY t.\"GEDXRef\" DESC"));
    SqlStmt update = db.Prepare(QStringLiteral(
        "UPDATE \"People\" SET \"Search date\" = ?1, \"Search date~D\" = ?2, \"Search date~J\" = "
        "?3, \"Search date~B\" = ?4, \"Search place\" = ?5, \"Description\" = ?6 WHERE \"Code\" = "
        "?7"));
    struct PersonUpdate {
      int Code;
      QVariant Date, DateText, DateDay, DateRec;
      QString Place, Description;
    };
    std::vector<PersonUpdate> batch;
    auto flush = [&]() {
      for (const PersonUpdate& u : batch) {
        update.Reset();
        update.BindValue(1, u.Date);
        update.BindValue(2, u.DateText);
        update.BindValue(3, u.DateDay);
        update.BindValue(4, u.DateRec);
        update.Bind(5, u.Place);
        update.Bind(6, u.Description.left(120));
        update.Bind(7, u.Code);
        update.Exec();
      }
      batch.clear();
    };
    while (people.Next()) {
      if (!Step(++row))
        return false;
      PersonUpdate u;
      u.Code = int(people.Int(0));
      const QString first = people.Text(1).trimmed();
      const QString surname = people.Text(2).trimmed();
      const QString birthText = people.Text(4);
      const QString birthPlace = people.Text(7);
      const QString chrText = people.Text(9);
      const QString chrPlace = people.Text(12);
      if (!birthText.isEmpty()) {
        u.Date = people.Value(3);
        u.DateText = people.Value(4);
        u.DateDay = people.Value(5);
        u.DateRec = people.Value(6);
        u.Place = birthPlace + QStringLiteral(" (b)");
      } else if (!chrText.isEmpty()) {
        u.Date = people.Value(8);
        u.DateText = people.Value(9);
        u.DateDay = people.Value(10);
        u.DateRec = people.Value(11);
        u.Place = chrPlace + QStringLiteral(" (c)");
      } else if (!birthPlace.isEmpty()) {
        u.Place = birthPlace + QStringLiteral(" (b)");
      } else if (!chrPlace.isEmpty()) {
        u.Place = chrPlace + QStringLiteral(" (c)");
      }
      QString event;
      if (!birthText.isEmpty() || !birthPlace.isEmpty()) {
        event = QStringLiteral("b. ") + birthText +
                (!birthText.isEmpty() && !birthPlace.isEmpty() ? QStringLiteral(", ") : QString()) +
                birthPlace;
      } else if (!chrText.isEmpty() || !chrPlace.isEmpty()) {
        event = QStringLiteral("c. ") + chrText +
                (!chrText.isEmpty() && !chrPlace.isEmpty() ? QStringLiteral(", ") : QString()) +
                chrPlace;
      }
      QString d = QStringLiteral("[P") + QString::number(u.Code) + QStringLiteral("] ") + first;
      if (!surname.isEmpty())
        d += QLatin1Char(' ') + surname;
      if (!event.isEmpty())
        d += QLatin1Char(' ') + event;
      u.Description = d.trimmed();
      batch.push_back(std::move(u));
      if (batch.size() >= 512)
        flush();
    }
    people.Reset();
    flush();
  }

  {
    SqlStmt families = db.Prepare(QStringLiteral(
        "SELECT f.\"Code\", f.\"Marriage date~D\", f.\"Marriage place\" FROM Temp1 t JOIN "
        "\"Families\" f ON f.\"Code\" = t.\"Code\" WHERE t.\"Tag\" = 'FAM' ORDER BY t.\"GEDXRef\" "
        "DESC"));
    SqlStmt partners = db.Prepare(QStringLiteral(
        "SELECT p.\"Male\", p.\"Description\" FROM \"Links\" l JOIN \"People\" p ON p.\"Code\" = "
        "l.\"PersFam\" WHERE l.\"RecType\" = 'P' AND l.\"ChildMarr\" = ?1 ORDER BY l.rowid"));
    SqlStmt update = db.Prepare(
        QStringLiteral("UPDATE \"Families\" SET \"Description\" = ?1 WHERE \"Code\" = ?2"));
    std::vector<std::pair<int, QString>> batch;
    auto flush = [&]() {
      for (const auto& [code, text] : batch) {
        update.Reset();
        update.Bind(1, text.left(120));
        update.Bind(2, code);
        update.Exec();
      }
      batch.clear();
    };
    while (families.Next()) {
      if (!Step(++row))
        return false;
      const int code = int(families.Int(0));
      const QString date = families.Text(1);
      const QString place = families.Text(2);
      QString husband, wife;
      bool haveHusband = false, haveWife = false;
      std::vector<QString> others;
      partners.Reset();
      partners.Bind(1, code);
      while (partners.Next()) {
        const Sex s = SexOf(partners, 0);
        const QString desc = partners.Text(1);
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
      partners.Reset();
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
      QString text = QStringLiteral("[F") + QString::number(code) + QStringLiteral("] - ") +
                     (haveHusband ? husband : QStringLiteral("[]")) + QStringLiteral(" = ") +
                     (haveWife ? wife : QStringLiteral("[]"));
      if (!date.isEmpty() || !place.isEmpty())
        text += QStringLiteral(" m. ") + date +
                (!date.isEmpty() && !place.isEmpty() ? QStringLiteral(", ") : QString()) + place;
      batch.emplace_back(code, text);
      if (batch.size() >= 512)
        flush();
    }
    families.Reset();
    flush();
  }
  return true;
}

} // namespace sylvoran
