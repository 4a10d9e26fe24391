#pragma once
// Where every value meets a statement: the check that keeps texts out of numeric columns, and the reading
// of a write statement that tells which column each of its parameters is stored in. Every write of the
// data layer (Connection::Execute, Query, Recordset::Update) binds its values through
// Connection::BindValue, which applies NumberFor to a value bound for a numeric column.
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace db {

class Connection;

// Binds column `column` of the current row of another statement (of any connection): a number or Null as
// the engine holds it, without a round trip through QVariant; a text for a numeric column (and a byte
// array) through Connection::BindValue, so that it meets the same check as every other value.
void BindColumn(Connection& cn, sqlite3_stmt* stmt, int index, sqlite3_stmt* from, int column,
                const QString& numericColumn);

// The engine's rule for a declared type of numeric affinity: neither text ("CHAR", "CLOB", "TEXT") nor
// blob, and INT, REAL, FLOA, DOUB or NUMERIC-like.
bool NumericAffinity(const QString& declared);

// A value for a numeric column: numbers and Null as they are, a text that is a number as that number, an
// empty text as Null; anything else raises kErrTypeMismatch naming the column.
QVariant NumberFor(const QString& column, const QVariant& value);

// The columns an INSERT or UPDATE text stores its parameters in. A parameter counts only where it is the
// whole value of a column (an item of a VALUES row, or the right side of "column = ?" in SET); one inside
// an expression, a WHERE clause, a SELECT or an upsert is not stored as it is and is left out.
struct WrittenColumns {
  QString schema;  // as written before the table's name ("main", an attached name), or empty
  QString table;   // empty: not an INSERT or UPDATE this reading understands
  // Indexed by parameter number (1 = the first; entry 0 unused): the column by name, or, for an INSERT
  // that names no columns, by its position in the table (0 = the first). Empty name and -1: none.
  std::vector<QString> names;
  std::vector<int> positions;
};
// Parameters are numbered as the engine numbers them: "?NNN" is NNN, a plain "?" and a new name
// (":a", "@a", "$a") one more than the largest number given so far, a name seen before its first number.
WrittenColumns ReadWrittenColumns(const QString& sql);

}  // namespace db
