#pragma once

// The temporary database: the SQLite file "temp.db" in the folder "Sylvoran_Temp" under the
// program's data folder, holding a GEDCOM import in the table layout of TempDbSchema.

#include "gedcom/SqlDb.h"
#include "gedcom/TempDbSchema.h"

#include <QHash>
#include <QList>
#include <QString>

namespace sylvoran {

// The tables whose next free code can be asked for.
enum class TempTableKind { People = 1, Families = 2, Documents = 3, Repositories = 4 };

struct TempColumn {
  QString Name;
  TempFieldType Type = TempFieldType::String;
  int Size = 0; // characters of a string (0: no limit), bytes of a bytes field
  bool UserDefined = false;
};

class TTempDatabase {
public:
  static inline const QString kFolderName = QStringLiteral("Sylvoran_Temp");
  static inline const QString kFileName = QStringLiteral("temp.db");

  // "<data folder>/Sylvoran_Temp" where the data folder is the program's application-data
  // folder; the home folder's ".local/share/Sylvoran" when the system names none.
  static QString DefaultFolder();

  TTempDatabase() = default;
  TTempDatabase(const TTempDatabase&) = delete;
  TTempDatabase& operator=(const TTempDatabase&) = delete;

  // Makes the folder when needed and opens (or creates) the database file in it.
  bool Open(const QString& folder);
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
  // the "Pictures" subfolder.
  bool ClearTempDatabase();
  // Drops the secondary indexes of the tables an import fills (people, families, aliases,
  // citations, documents, repositories); RestoreIndexes() makes them again. Building an index
  // once over all rows is much faster than keeping it up to date row by row.
  bool DropImportIndexes();
  bool RestoreIndexes();

  // The highest code of the table plus 1, or 1 when it is empty.
  int NextFreeCode(TempTableKind kind);
  int RowCount(const QString& table);

  // The columns of a table: the schema's fields, then any user-defined fields the table has.
  // Empty for a table that does not exist.
  const QList<TempColumn>& Columns(const QString& table);
  // The index of a column found without regard to case; -1 when the table has none.
  int ColumnIndex(const QString& table, const QString& name);
  // Forget the cached column lists (after the tables were changed).
  void ForgetColumns();

private:
  struct TableColumns {
    QList<TempColumn> Columns;
    QHash<QString, int> ByName; // folded name -> index
  };
  const TableColumns& Info(const QString& table);

  SqlDb db_;
  QString folder_;
  QHash<QString, TableColumns> columns_;
};

} // namespace sylvoran
