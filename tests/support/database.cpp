#include "support/database.h"

#include <QDir>
#include <QFile>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"

namespace testsupport {

void Stop(const QString& why) { qFatal("%s", qPrintable(why)); }

QStringList DatabaseScripts() { return QStringLiteral(VORKAL_DATABASE_SCRIPTS).split(QLatin1Char('|')); }

QString MakeDatabase(const QTemporaryDir& dir, const QString& fileName) {
  // The scripts run once per test program into a template; every test gets a copy of it, which is the
  // same file without running the scripts (and syncing the disk) again.
  static QTemporaryDir templates;
  static const QString plantilla = [] {
    const QString p = QDir(templates.path()).absoluteFilePath(QStringLiteral("plantilla.mdb"));
    if (!db::CreateDatabaseIfMissing(p, DatabaseScripts())) Stop(QStringLiteral("cannot make ") + p);
    return p;
  }();
  const QString path = QDir(dir.path()).absoluteFilePath(fileName);
  if (!QFile::copy(plantilla, path)) Stop(QStringLiteral("cannot copy the database to ") + path);
  return path;
}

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
  QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  return Scalar(sql, params).toLongLong();
}

}  // namespace testsupport
