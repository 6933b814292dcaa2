#pragma once

// The temporary database: the SQLite file "temp.db" in the folder "Sylvoran_Temp" under the
// program's data folder (AppPaths::TempDbFolder), holding a GEDCOM import in the table layout of
// TempDbSchema.

#include "gedcom/SqlDb.h"
#include "gedcom/TempDbSchema.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace sylvoran {

// The tables whose next free code can be asked for.
enum class TempTableKind { People = 1, Families = 2, Documents = 3, Repositories = 4 };

struct TempColumn {
  QString Name;
  TempFieldType Type = TempFieldType::String;
  int Size = 0; // characters of a string (0: no limit), bytes of a bytes field
  bool UserDefined = false;
};

// The columns of one table, found by name without regard to case.
struct TempTableColumns {
  QList<TempColumn> Columns;
  QHash<QString, int> ByName;   // as the table spells them
  QHash<QString, int> ByFolded; // lower case
  // For each column, the indexes of its date companions (text, day number, record) when the
  // table has all three, else -1s.
  struct DateParts {
    int Text = -1, Day = -1, Rec = -1;
    bool Complete() const { return Text >= 0 && Day >= 0 && Rec >= 0; }
  };
  std::vector<DateParts> Dates;

  // The index of a column; -1 when the table has none of that name. Names spelt as the table
  // spells them are found without making a single string.
  int IndexOf(const QString& name) const {
    const auto it = ByName.constFind(name);
    if (it != ByName.constEnd())
      return it.value();
    return ByFolded.value(name.toLower(), -1);
  }
};

class TTempDatabase {
public:
  static inline const QString kFolderName = QStringLiteral("Sylvoran_Temp");
  static inline const QString kFileName = QStringLiteral("temp.db");

  TTempDatabase() = default;
  TTempDatabase(const TTempDatabase&) = delete;
  TTempDatabase& operator=(const TTempDatabase&) = delete;

  // Makes the folder when needed and opens (or creates) the database file in it. A file that
  // is not a database or is damaged is replaced by a new, empty one.
  bool Open(const QString& folder);
  // A database of its own in memory, gone when closed (for tests and fuzzing).
  bool OpenInMemory();
  // Opens an existing database without writing to it.
  bool OpenReadOnly(const QString& folder);
  void Close();
  bool IsOpen() const { return db_.IsOpen(); }

  SqlDb& Db() { return db_; }
  const QString& Folder() const { return folder_; }
  QString PicturesFolder() const;
  QString LastError() const { return db_.LastError(); }

  // True when the people table exists.
  bool HasTables();
  // Creates the thirteen tables; the database's user version becomes major.minor.
  bool CreateTempTables(int major, int minor);
  // Empties People, Families, Notes, Pictures, Links, Aliases, Repositories, Sources and
  // Documents (UFields, Objects, Layers and PLayers keep their rows) and deletes the files of
  // the "Pictures" subfolder. The tables keep their user-defined fields.
  bool ClearTempDatabase();
  // Drops the secondary indexes of the tables an import fills (people, families, aliases,
  // links, citations, documents, repositories); RestoreIndexes() makes them again, of one table
  // or of all. Building an index once over all rows is much faster than keeping it up to date
  // row by row.
  bool DropImportIndexes();
  bool RestoreIndexes(const QString& table = QString());

  // The highest code of the table plus 1, or 1 when it is empty.
  int NextFreeCode(TempTableKind kind);
  int RowCount(const QString& table);

  // The columns of a table: the schema's fields, then any user-defined fields the table has.
  // Empty for a table that does not exist. The list stays valid after ForgetColumns().
  std::shared_ptr<const TempTableColumns> TableColumns(const QString& table);
  const QList<TempColumn>& Columns(const QString& table);
  // The index of a column found without regard to case; -1 when the table has none.
  int ColumnIndex(const QString& table, const QString& name);
  // Forget the cached column lists (after the tables were changed).
  void ForgetColumns();
  // Forget them when the database's schema changed since they were read (a column added, a
  // table or an index made or dropped, by this program or another).
  void ForgetColumnsIfChanged();

private:
  // Writes a new file with the schema of the open one (user-defined fields included) and the
  // rows of the tables an import keeps, and puts it in the old one's place.
  bool RebuildEmpty();
  void SetPragmas();
  // The file cannot be read as a database, or its pages are damaged.
  bool IsDamaged();
  // Deletes the database file (and its journal) and opens a new, empty one in its place.
  bool StartAfresh();
  bool ClearPictures();
  qint64 SchemaVersion();

  SqlDb db_;
  QString folder_;
  QHash<QString, std::shared_ptr<const TempTableColumns>> columns_; // by folded table name
  qint64 columnsSchema_ = -1; // the schema version when the first of them was read
};

} // namespace sylvoran
