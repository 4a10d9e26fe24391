#pragma once
// A statement of the data layer, prepared once and owned by this object: values bound by position or by
// name, rows stepped and read as the layer's values, the statement reset for its next run. Code above the
// data layer runs its own SQL through a Query (or a Recordset, or the connection's Execute and Scalar):
//
//   db::Query q(cn, "SELECT Nombre, Marca FROM AgentesRetencion WHERE AgenteRetencion = ?");
//   q.Bind(1, agente);
//   while (q.Next()) nombres << q.Value(0).toString();
//
// and, for the loops that write or probe row after row inside one transaction:
//
//   db::Query agrega(cn, "INSERT INTO TSBarrios (CodPostal, CodSubPostal, Barrio, Nombre) VALUES (?, ?, ?, ?)");
//   for (const Fila& f : filas) agrega.Bind(1, f.cp).Bind(2, f.sub).Bind(3, f.barrio).Bind(4, f.nombre).Execute();
//
// Dates go in as ISO text and booleans as 0/1, like everywhere else; a text that is not a number, bound
// for a numeric column of an INSERT or UPDATE, raises kErrTypeMismatch (Connection::BindValue). Every
// failure is a DbError with the engine's description; the statement is then reset.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

struct sqlite3_stmt;

namespace db {

class Connection;

class Query {
 public:
  // Prepares the text (one statement); an error in it raises DbError at once.
  Query(Connection& cn, const QString& sql);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Values: 1 = the first parameter; a name as the text writes it (":NIbrutos"). A value stays bound
  // until it is bound again or the values are cleared (Execute and Exists clear them).
  int ParameterCount() const;
  Query& BindNull(int i);
  Query& Bind(int i, qint64 v);
  Query& Bind(int i, int v) { return Bind(i, static_cast<qint64>(v)); }
  Query& Bind(int i, double v);
  Query& Bind(int i, const QString& v);
  Query& Bind(int i, const QDate& v);  // an invalid date binds Null
  Query& Bind(int i, const QVariant& v);
  Query& Bind(const QString& name, const QVariant& v);  // an unknown name raises kErrSql
  // The value of a column of another query's current row (on this connection or another), as the engine
  // holds it: for the loops that copy rows from one database into another without reading them first.
  Query& BindColumn(int i, const Query& from, int column);
  // Every value at once, in order; their number must be the statement's (kErrSql otherwise).
  Query& BindAll(const QVariantList& values);
  void ClearBindings();

  // Rows: Next() steps to the next row and tells whether there is one; Value reads a column of it
  // (Null, a whole number, a real, a text or a byte array).
  bool Next();
  int ColumnCount() const;
  QString ColumnName(int i) const;
  QVariant Value(int i) const;
  std::vector<QVariant> Row() const;  // every column of the current row
  // Back before the first row, releasing what the statement holds; the values stay bound.
  void Reset();

  // Runs the statement with the values bound and returns the number of rows it changed; the statement
  // is then reset and its values cleared for the next run.
  int Execute();
  // Runs a query with the values bound and tells whether it returned a row; reset and cleared after.
  bool Exists();

 private:
  [[noreturn]] void Fail(int rc);
  const QString& Column(int i) const;
  Connection& cn_;
  sqlite3_stmt* s_ = nullptr;
  QString sql_;
  std::vector<QString> numeric_;  // Connection::NumericParameters
};

}  // namespace db
