#pragma once
// A statement prepared once and run many times with new values: for the loops that write or probe row
// after row inside one transaction (a Recordset per row, or a statement parsed per row, would be slow).
// Values are bound by position (1 = the first "?"); dates go in as ISO text, like everywhere else.
#include <QDate>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace db {

class Connection;

class PreparedStatement {
 public:
  PreparedStatement(Connection& cn, const QString& sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  PreparedStatement& BindNull(int i);
  PreparedStatement& Bind(int i, qint64 v);
  PreparedStatement& Bind(int i, int v) { return Bind(i, static_cast<qint64>(v)); }
  PreparedStatement& Bind(int i, double v);
  PreparedStatement& Bind(int i, const QString& v);
  PreparedStatement& Bind(int i, const QDate& v);  // an invalid date binds Null
  PreparedStatement& Bind(int i, const QVariant& v);

  // Runs the statement with the values bound and returns the number of rows it changed; the values are
  // then cleared for the next run. A failure raises DbError with the engine's description.
  int Execute();
  // Runs a query with the values bound and tells whether it returned a row.
  bool Exists();

 private:
  void Check(int rc);
  void Reset();
  [[noreturn]] void Fail(int rc);
  Connection& cn_;
  sqlite3_stmt* s_ = nullptr;
  QString sql_;
};

}  // namespace db
