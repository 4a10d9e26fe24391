#pragma once
// Fixtures of the domain tests, which link no widgets: a fresh database made from data/ in a temporary
// folder (database_file.h) with the data environment pointed at it, and the statements tests run on the
// data environment's connection to lay out their rows and read back what was stored.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "support/database_file.h"

namespace testsupport {

// One test's database: a new file made from data/ in a temporary folder, with the data environment de()
// pointed at it. Made in a test's init() and dropped in its cleanup(): every recordset of de() and its
// connection are closed before the folder is removed, so the next test starts from a closed data
// environment. TestDatabase (testdb.h) adds the message boxes and dialogs in test mode.
class DomainDatabase {
 public:
  // Whether de().cn is opened on the new file at once or left for the first command (or EnsureOpen).
  enum class Connect { Now, OnFirstUse };

  explicit DomainDatabase(Connect connect = Connect::Now);
  ~DomainDatabase();
  DomainDatabase(const DomainDatabase&) = delete;
  DomainDatabase& operator=(const DomainDatabase&) = delete;

  // False when the temporary folder could not be made (nothing else was done then).
  bool IsValid() const { return dir_.isValid(); }
  // The folder and the database file in it.
  QString Folder() const { return dir_.path(); }
  QString Path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
};

// The data environment lets go of its recordsets and its connection.
void CloseDataEnvironment();

// A statement and a one-value query on de().cn, opened first when it is closed. Values are bound.
void Exec(const QString& sql, const QVariantList& params = {});
QVariant Scalar(const QString& sql, const QVariantList& params = {});
// The rows of a table, all of them or those that meet `where` (an SQL condition with ? for params).
qint64 CountRows(const QString& table, const QString& where = QString(), const QVariantList& params = {});

}  // namespace testsupport
