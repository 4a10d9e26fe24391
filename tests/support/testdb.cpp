#include "support/testdb.h"

#include <QDir>
#include <QtTest>

#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/sys/regional.h"
#include "platform/sys/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"

namespace testsupport {

namespace {

// Message boxes and dialogs answer from their queues; nothing is left from an earlier test.
void QuietDialogs() {
  ui::testing::SetTestMode(true);
  ui::testing::ClearLog();
  ui::testing::ClearDialogs();
}

// The data environment lets go of its recordsets and its connection.
void CloseDataEnvironment() {
  core::de().CloseAll();
  core::de().cn.Close();
}

}  // namespace

QStringList DatabaseScripts() {
  return {QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QStringLiteral(VORKAL_DATA_DIR "/seed.sql")};
}

QString MakeDatabase(const QTemporaryDir& dir, const QString& fileName) {
  const QString path = QDir(dir.path()).absoluteFilePath(fileName);
  db::CreateDatabaseIfMissing(path, DatabaseScripts());
  return path;
}

// ---------------------------------------------------------------- TestDatabase

TestDatabase::TestDatabase(Connect connect) {
  if (!dir_.isValid()) return;
  path_ = MakeDatabase(dir_);
  core::de().SetDatabasePath(path_);
  if (connect == Connect::Now) core::de().EnsureOpen();
  QuietDialogs();
}

TestDatabase::~TestDatabase() { CloseDataEnvironment(); }

// ---------------------------------------------------------------- ProgramFolder

ProgramFolder::ProgramFolder(const QLocale& userFormats) {
  if (!dir_.isValid()) return;
  databasePath_ = MakeDatabase(dir_);
  core::SetCarpetaPrograma(dir_.path());
  sys::SetSettingsFile(QDir(dir_.path()).absoluteFilePath(QStringLiteral("settings.ini")));
  sys::CaptureUserFormats(userFormats);
  QuietDialogs();
}

ProgramFolder::~ProgramFolder() {
  CloseDataEnvironment();
  core::de().SetDatabasePath(QString());
  core::SetCarpetaPrograma(QString());
  sys::SetSettingsFile(QString());
  sys::CaptureUserFormats(QLocale::system());
}

void ProgramFolder::Exec(const QString& sql, const QVariantList& params) const {
  db::Connection cn;
  cn.Open(databasePath_);
  cn.Execute(sql, params);
}

// ---------------------------------------------------------------- statements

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

void ActivateTaxpayer(qint64 nibrutos) {
  core::de().Contribuyentes();
  QVERIFY(core::de().rsContribuyentes.Find(db::Criterion::Equals(QStringLiteral("NIbrutos"), nibrutos)));
}

}  // namespace testsupport
