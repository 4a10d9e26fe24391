#include "support/testdb.h"

#include <QDir>

#include "platform/db/connection.h"

namespace testsupport {

QStringList DatabaseScripts() {
  return {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QStringLiteral(VORKAL_DATA_DIR "/seed.sql")};
}

QString MakeDatabase(const QTemporaryDir& dir, const QString& fileName) {
  const QString path = QDir(dir.path()).absoluteFilePath(fileName);
  db::CreateDatabaseIfMissing(path, DatabaseScripts());
  return path;
}

}  // namespace testsupport
