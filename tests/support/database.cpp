/*
 * Keeps one shared connection under every test statement: the fixture points the data environment
 * at a new file, and the helpers open it on demand before running SQL.
 */
#include "support/database.h"

#include "core/dataenvironment.h"
#include "platform/db/connection.h"

namespace testsupport {

void CloseDataEnvironment() {
  core::de().CloseAll();
  core::de().cn.Close();
}

DomainDatabase::DomainDatabase(Connect connect) {
  if (!dir_.isValid()) return;
  path_ = MakeDatabase(dir_);
  core::de().SetDatabasePath(path_);
  if (connect == Connect::Now) core::de().EnsureOpen();
}

// This body runs before the members are destroyed, so the file is closed before dir_ removes its
// folder.
DomainDatabase::~DomainDatabase() { CloseDataEnvironment(); }

void Exec(const QString& sql, const QVariantList& params) {
  core::de().EnsureOpen();
  core::de().cn.Execute(sql, params);
}

QVariant Scalar(const QString& sql, const QVariantList& params) {
  core::de().EnsureOpen();
  return core::de().cn.Scalar(sql, params);
}

qint64 CountRows(const QString& table, const QString& where, const QVariantList& params) {
  // The table and condition become part of the SQL text; only params are bound.
  QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  return Scalar(sql, params).toLongLong();
}

}  // namespace testsupport
