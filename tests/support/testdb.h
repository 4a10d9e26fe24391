#pragma once
// Test fixtures of the window tests: a fresh database (support/database.h) with the boxes and dialogs in
// test mode, a program folder as the main window finds it, and the active taxpayer.
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

#include "support/database.h"

namespace testsupport {

// One test's database (DomainDatabase) with the message boxes and dialogs in test mode and both their
// logs (and queues) empty. Made in a test's init() and dropped in its cleanup(): every recordset of de()
// and its connection are closed before the folder is removed.
//
//   std::unique_ptr<testsupport::TestDatabase> db_;
//   void init() { db_ = std::make_unique<testsupport::TestDatabase>(); QVERIFY(db_->IsValid()); ... }
//   void cleanup() { ...; db_.reset(); }
class TestDatabase : public DomainDatabase {
 public:
  explicit TestDatabase(Connect connect = Connect::Now);
};

// One test's program folder, as the main window finds it at start-up: a temporary folder holding a fresh
// database (VORKAL.mdb) and a settings file of its own (settings.ini), set as the program's folder and as
// the settings store; the user's formats taken from userFormats (a desktop that writes decimals with a
// comma, say); message boxes and dialogs in test mode with empty logs. The data environment is not
// pointed at the database: the start-up under test does that. Dropping the fixture closes de(), sets the
// database path, the program folder and the settings file back to none and takes the machine's own
// formats again before the folder goes.
class ProgramFolder {
 public:
  explicit ProgramFolder(const QLocale& userFormats);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  bool IsValid() const { return dir_.isValid(); }
  QString Path() const { return dir_.path(); }
  QString DatabasePath() const { return databasePath_; }
  // Runs a statement on the folder's database through a connection of its own, values bound.
  void Exec(const QString& sql, const QVariantList& params = {}) const;

 private:
  QTemporaryDir dir_;
  QString databasePath_;
};

// Makes the taxpayer with that registration number the active one, as the main window leaves it: the
// taxpayer list run and positioned on its row. Stops the test when there is no such taxpayer.
void ActivateTaxpayer(qint64 nibrutos);

}  // namespace testsupport
