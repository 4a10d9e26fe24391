#pragma once
// Test fixtures: a fresh database made from data/ in a temporary folder, and the statements tests run on
// the data environment's connection to lay out their rows and read back what a window stored.
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

namespace testsupport {

// The scripts the shipped database is made from.
QStringList DatabaseScripts();
// Creates a new database file from data/ inside dir and returns its absolute path.
QString MakeDatabase(const QTemporaryDir& dir, const QString& fileName = QStringLiteral("VORKAL.mdb"));

// One test's database: a new file made from data/ in a temporary folder, with the data environment de()
// pointed at it, the message boxes and dialogs in test mode and both their logs (and queues) empty. Made
// in a test's init() and dropped in its cleanup(): every recordset of de() and its connection are closed
// before the folder is removed, so the next test starts from a closed data environment.
//
//   std::unique_ptr<testsupport::TestDatabase> db_;
//   void init() { db_ = std::make_unique<testsupport::TestDatabase>(); QVERIFY(db_->IsValid()); ... }
//   void cleanup() { ...; db_.reset(); }
class TestDatabase {
 public:
  // Whether de().cn is opened on the new file at once or left for the first command (or EnsureOpen).
  enum class Connect { Now, OnFirstUse };

  explicit TestDatabase(Connect connect = Connect::Now);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // False when the temporary folder could not be made (nothing else was done then).
  bool IsValid() const { return dir_.isValid(); }
  // The folder and the database file in it.
  QString Folder() const { return dir_.path(); }
  QString Path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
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

// A statement and a one-value query on de().cn, opened first when it is closed. Values are bound.
void Exec(const QString& sql, const QVariantList& params = {});
QVariant Scalar(const QString& sql, const QVariantList& params = {});
// The rows of a table, all of them or those that meet `where` (an SQL condition with ? for params).
qint64 CountRows(const QString& table, const QString& where = QString(), const QVariantList& params = {});

// Makes the taxpayer with that registration number the active one, as the main window leaves it: the
// taxpayer list run and positioned on its row. Fails the test when there is no such taxpayer.
void ActivateTaxpayer(qint64 nibrutos);

}  // namespace testsupport
