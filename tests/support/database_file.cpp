#include "support/database_file.h"

#include <QDir>
#include <QFile>

#include "platform/db/connection.h"

namespace testsupport {

void Stop(const QString& why) { qFatal("%s", qPrintable(why)); }

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    Stop(QStringLiteral("cannot write ") + path);
}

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

}  // namespace testsupport
