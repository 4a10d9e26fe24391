#include "platform/db/statement.h"

#include <sqlite3.h>

#include "platform/db/connection.h"
#include "platform/sys/variant.h"

namespace db {

PreparedStatement::PreparedStatement(Connection& cn, const QString& sql) : cn_(cn), sql_(sql) {
  s_ = cn_.Prepare(sql);
}

PreparedStatement::~PreparedStatement() { sqlite3_finalize(s_); }

void PreparedStatement::Check(int rc) {
  if (rc != SQLITE_OK) cn_.Throw(rc);
}

void PreparedStatement::Fail(int rc) {
  // The engine's description is taken before the reset, which would replace it.
  try {
    cn_.Throw(rc, sql_.simplified().left(200));
  } catch (...) {
    Reset();
    throw;
  }
}

void PreparedStatement::Reset() {
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
}

PreparedStatement& PreparedStatement::BindNull(int i) {
  Check(sqlite3_bind_null(s_, i));
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int i, qint64 v) {
  Check(sqlite3_bind_int64(s_, i, v));
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int i, double v) {
  Check(sqlite3_bind_double(s_, i, v));
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int i, const QString& v) {
  const QByteArray b = v.toUtf8();
  Check(sqlite3_bind_text(s_, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT));
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int i, const QDate& v) {
  return Bind(i, QVariant(v));  // the ISO text the data layer writes for every date (ToStorage)
}

PreparedStatement& PreparedStatement::Bind(int i, const QVariant& v) {
  const QVariant s = ToStorage(v);
  if (sys::IsNullValue(s)) return BindNull(i);
  if (sys::IsIntegerValue(s)) return Bind(i, s.toLongLong());
  if (sys::IsNumericValue(s)) return Bind(i, s.toDouble());
  return Bind(i, s.toString());
}

int PreparedStatement::Execute() {
  int rc;
  while ((rc = sqlite3_step(s_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) Fail(rc);
  Reset();
  return sqlite3_changes(cn_.Handle());
}

bool PreparedStatement::Exists() {
  const int rc = sqlite3_step(s_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(rc);
  Reset();
  return rc == SQLITE_ROW;
}

}  // namespace db
