#pragma once
// Connection to the program's database file: the stand-in for the Jet engine reached through ADO.
// Statements keep the SQL forms the program was written with: Jet date literals (#m/d/yyyy#) become ISO
// text before they run, and the Jet functions the program's SQL uses are registered on every connection.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <cstdint>
#include <vector>

#include "platform/db/error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Recordset;

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing database file by its absolute path, for reading and writing or for reading only. A
  // missing file is an error naming it; nothing is ever created here. What stands under the name is
  // checked first (CheckDatabaseFile), and a file the engine cannot read as a database, or finds cut
  // short, is refused as damaged (DamagedDatabase).
  void Open(const QString& absolutePath);
  void OpenReadOnly(const QString& absolutePath);
  // Creates a new database file (used by the build and the tests to lay out a fresh database).
  void Create(const QString& absolutePath);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  QString Path() const { return path_; }

  // Runs one statement with positional parameters; returns the number of rows changed. A text holding
  // more than one statement is refused (kErrSql) before anything runs. The connection keeps the last
  // texts it ran prepared, so a loop that runs one text row after row parses it once.
  int Execute(const QString& sql, const QVariantList& params = {});
  // Runs several statements separated by semicolons (a script without parameters).
  void ExecuteScript(const QString& sql);
  // Runs a query and returns the first column of the first row (a Null QVariant when there is none).
  QVariant Scalar(const QString& sql, const QVariantList& params = {});

  // Transactions nest: the outermost is a real transaction, inner ones are savepoints. Write them with
  // db::Transaction (below), not by hand. The level follows the engine: it goes down only once the
  // engine has rolled back or committed, and a transaction the engine ended by itself (some errors roll
  // back the whole transaction) counts as rolled back.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  int TransactionLevel() const { return level_; }

  // Jet date literals outside quotes become ISO date text: #3/7/2016# -> '2016-03-07'; Jet's
  // "DELETE * FROM t" becomes "DELETE FROM t".
  static QString TranslateSql(const QString& sql);

  // For the data layer itself (its own files include the engine's header; nothing above them does, and
  // the build refuses it there: code above the layer reads and writes through Query, Recordset and the
  // calls above).
  sqlite3* Handle() const { return db_; }
  sqlite3_stmt* Prepare(const QString& sql);  // caller finalizes
  // Binds all the values of a statement, in order; their number must be the statement's.
  void Bind(sqlite3_stmt* stmt, const QVariantList& params);
  // The one place where a value is bound: dates as ISO text, booleans as 0/1, and a value for a numeric
  // column (numericColumn names it) through NumberFor, so that no write stores a text that is not a number
  // in a numeric column (kErrTypeMismatch, nothing bound).
  void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value, const QString& numericColumn = QString());
  // The same for a value already of its kind, without a QVariant on the way (the loops that write row
  // after row bind through these): a number is bound as it is, in any column; a text or a date meant
  // for a numeric column goes through the rule above; a date is ISO text, an invalid one Null.
  void BindValue(sqlite3_stmt* stmt, int index, qint64 value);
  void BindValue(sqlite3_stmt* stmt, int index, double value);
  void BindValue(sqlite3_stmt* stmt, int index, const QString& text, const QString& numericColumn);
  void BindValue(sqlite3_stmt* stmt, int index, const QDate& date, const QString& numericColumn);
  // For each parameter number of a write statement (entry 0 unused), the numeric column it is stored in,
  // or an empty name; an empty list when it stores none (every read).
  std::vector<QString> NumericParameters(sqlite3_stmt* stmt);
  [[noreturn]] void Throw(int rc, const QString& context = QString()) const;
  void Attach(Recordset* rs);
  void Detach(Recordset* rs);
  int64_t LastInsertRowId() const;

 private:
  void OpenFile(const QString& absolutePath, bool readOnly);
  void Configure(bool readOnly = false);
  struct KeptStatement {
    sqlite3_stmt* stmt = nullptr;
    std::vector<QString> numeric;  // NumericParameters of the statement
  };
  // The prepared statement of a text Execute ran before, or a new one kept for the next run.
  const KeptStatement& Kept(const QString& sql);
  void DropKept();
  void FollowEngine();
  sqlite3* db_ = nullptr;
  QHash<QString, KeptStatement> kept_;
  QString path_;
  int level_ = 0;
  std::vector<Recordset*> recordsets_;
};

// Holds a prepared statement and finalizes it when it goes: the data layer's one statement holder.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();
};

// The transaction guard: the one way to make several writes one. The constructor begins a transaction
// (a savepoint inside another), Commit() makes it stand, and the destructor rolls it back unless it was
// committed, also when an error leaves the block:
//
//   db::Transaction tx(de().cn);
//   de().cn.Execute(...);
//   rs.Update();
//   tx.Commit();
//
// A rollback that fails is never silent: it is logged, and its text waits in TakeRollbackFailures()
// for the message the user is shown (ui::Guard and the windows' save boxes add it).
class Transaction {
 public:
  explicit Transaction(Connection& cn);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Commits this level. An inner guard still open is an error (nothing is committed then).
  void Commit();
  // Rolls this level (and any inner one left open) back now; raises the engine's error.
  void Rollback();
  bool Active() const { return !done_; }

 private:
  Connection& cn_;
  int level_;
  bool done_ = false;
};

// The texts of the rollbacks that failed since the last call, one a line (empty when none); taking them
// clears them.
QString TakeRollbackFailures();
// The description with the failed rollbacks' texts added on lines of their own.
QString WithRollbackFailures(const QString& description);
// Logs a rollback that failed where no error can be raised (a guard's or an owner's destructor) and keeps
// its text for TakeRollbackFailures().
void RecordRollbackFailure(const std::exception& e);

// Copies an SQL text, handing each position outside quotes ('...', "...", [...]) to token, which either
// appends a replacement to out and returns the index of the last character it used, or returns -1 to
// copy the character as it is.
QString RewriteOutsideQuotes(const QString& sql, const std::function<int(const QString& sql, int i, QString& out)>& token);

// Reads column i of the current row of a stepped statement: integer, real, text or Null.
QVariant ColumnValue(sqlite3_stmt* stmt, int i);
// The value as it is written into the database: dates as ISO text, booleans as 0/1.
QVariant ToStorage(const QVariant& v);

// What every open checks before the engine touches the file: the name must stand for a regular file (a
// link to one is followed: a user may keep the database elsewhere and link it into the program folder).
// A pipe would hang the engine's first read, a device would read as an empty database and swallow its
// writes, a folder or a socket cannot hold one: each is refused at once by an error that names the file
// and says what it is, and nothing is opened or changed. The same for the journal beside the file (and
// the other journal mode's two files), which the engine reads first: a regular file or nothing. A
// missing name (a dangling link too) is the error of a missing file. Raises DbError (kErrIo).
void CheckDatabaseFile(const QString& path);

// The error of a file that is not a whole database of the system: other contents, cut short, or without
// the tables the program reads. One wording for every such file, naming it.
DbError DamagedDatabase(const QString& path);

// Makes a database file private to its user (mode 0600): it holds taxpayers' tax data. Every database
// file the programs write (built, created, compacted) goes through here; a failure raises kErrIo.
void MakeFilePrivate(const QString& path);

// Builds a database file from SQL scripts when it is missing. Writes to a temporary file first and moves
// it into place, so a failed build never leaves a half-made database. Returns false when it already existed
// (it is then only made private).
bool CreateDatabaseIfMissing(const QString& path, const QStringList& scripts);

}  // namespace db
