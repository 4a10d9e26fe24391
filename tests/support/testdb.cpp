/*
 * Puts the state that tests share through globals (data environment, program folder, settings
 * file, user formats, dialog queues) into a known condition, and ProgramFolder puts its part back
 * when dropped. Both fixtures finish their set-up with QuietDialogs, and ActivateTaxpayer works on
 * whatever database core::de() uses at that moment.
 */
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

}  // namespace

// ---------------------------------------------------------------- TestDatabase

TestDatabase::TestDatabase(Connect connect) : DomainDatabase(connect) {
  if (IsValid()) QuietDialogs();
}

// ---------------------------------------------------------------- ProgramFolder

ProgramFolder::ProgramFolder(const QLocale& userFormats) {
  // Without a temporary folder no global setting is touched, and IsValid() returns false.
  if (!dir_.isValid()) return;
  databasePath_ = MakeDatabase(dir_);
  core::SetCarpetaPrograma(dir_.path());
  sys::SetSettingsFile(QDir(dir_.path()).absoluteFilePath(QStringLiteral("settings.ini")));
  sys::CaptureUserFormats(userFormats);
  QuietDialogs();
}

// This body runs before dir_ is destroyed, so the data environment is closed while the database
// file still exists.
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

void ActivateTaxpayer(qint64 nibrutos) {
  // The list is run first, so that Find searches its rows.
  core::de().Contribuyentes();
  if (!core::de().rsContribuyentes.Find(db::Criterion::Equals(QStringLiteral("NIbrutos"), nibrutos)))
    Stop(QStringLiteral("no taxpayer %1").arg(nibrutos));
}

}  // namespace testsupport
