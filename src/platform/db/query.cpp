/*
 * Wraps one SQLite statement from preparation to finalizing, with its values passed through the
 * connection's binding rules. Bind calls fill the parameters, then either Next walks the rows or
 * Execute or Exists runs the statement to its result and leaves it reset and cleared. Errors of a
 * run go through Fail, which resets the statement and throws. The connection is held by reference,
 * so it must outlive the query.
 */
#include "platform/db/query.h"

#include <sqlite3.h>

#include "platform/db/binding.h"
#include "platform/db/connection.h"

namespace db {

Query::Query(Connection& cn, const QString& sql) : cn_(cn), sql_(sql) {
  s_ = cn_.Prepare(sql);
  try {
    numeric_ = cn_.NumericParameters(s_);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the statement is
    // finalized here.
    sqlite3_finalize(s_);
    throw;
  }
}

Query::~Query() { sqlite3_finalize(s_); }

const QString& Query::Column(int i) const {
  static const QString none;
  // The index is the parameter's own number, as in Bind; a number outside the list gives an empty
  // name instead of failing.
  return i >= 0 && static_cast<size_t>(i) < numeric_.size() ? numeric_[i] : none;
}

void Query::Fail(int rc) {
  // The engine's description is taken before the reset, which would replace it.
  try {
    cn_.Throw(rc, sql_.simplified().left(200));
  } catch (...) {
    sqlite3_reset(s_);
    throw;
  }
}

int Query::ParameterCount() const { return sqlite3_bind_parameter_count(s_); }

Query& Query::BindNull(int i) { return Bind(i, QVariant()); }
Query& Query::Bind(int i, qint64 v) {
  cn_.BindValue(s_, i, v);
  return *this;
}

Query& Query::Bind(int i, double v) {
  cn_.BindValue(s_, i, v);
  return *this;
}

Query& Query::Bind(int i, const QString& v) {
  cn_.BindValue(s_, i, v, Column(i));
  return *this;
}

Query& Query::Bind(int i, const QDate& v) {
  cn_.BindValue(s_, i, v, Column(i));
  return *this;
}

Query& Query::Bind(int i, const QVariant& v) {
  cn_.BindValue(s_, i, v, Column(i));
  return *this;
}

Query& Query::BindColumn(int i, const Query& from, int column) {
  db::BindColumn(cn_, s_, i, from.s_, column, Column(i));
  return *this;
}

Query& Query::Bind(const QString& name, const QVariant& v) {
  const int i = sqlite3_bind_parameter_index(s_, name.toUtf8().constData());
  if (i == 0) {
    throw DbError(kErrSql, QStringLiteral("La instrucción no tiene el parámetro %1. [%2]")
                               .arg(name, sql_.simplified().left(200)));
  }
  return Bind(i, v);
}

Query& Query::BindAll(const QVariantList& values) {
  const int expected = ParameterCount();
  if (expected != values.size()) {
    throw DbError(kErrSql, QStringLiteral("La instrucción espera %1 parámetros y recibió %2.")
                               .arg(expected)
                               .arg(values.size()));
  }
  // Parameters count from 1 and the list from 0, so values[0] goes to parameter 1.
  for (int i = 0; i < values.size(); ++i) Bind(i + 1, values[i]);
  return *this;
}

void Query::ClearBindings() { sqlite3_clear_bindings(s_); }

bool Query::Next() {
  const int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Fail(rc);
  return false;
}

int Query::ColumnCount() const { return sqlite3_column_count(s_); }

QString Query::ColumnName(int i) const { return QString::fromUtf8(sqlite3_column_name(s_, i)); }

QVariant Query::Value(int i) const { return ColumnValue(s_, i); }

std::vector<QVariant> Query::Row() const {
  // The data count is 0 when there is no current row, so Row then returns an empty vector.
  const int n = sqlite3_data_count(s_);
  std::vector<QVariant> row;
  row.reserve(n);
  for (int i = 0; i < n; ++i) row.push_back(ColumnValue(s_, i));
  return row;
}

void Query::Reset() { sqlite3_reset(s_); }

int Query::Execute() {
  int rc;
  while ((rc = sqlite3_step(s_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    // Fail throws, so the values must be cleared before it; Next, by contrast, leaves them bound
    // after an error.
    sqlite3_clear_bindings(s_);
    Fail(rc);
  }
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
  return sqlite3_changes(cn_.Handle());
}

bool Query::Exists() {
  const int rc = sqlite3_step(s_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    sqlite3_clear_bindings(s_);
    Fail(rc);
  }
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
  return rc == SQLITE_ROW;
}

}  // namespace db
