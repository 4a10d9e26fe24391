// Execute keeps the texts it ran prepared: a text runs again correctly after it failed, after the
// connection was closed and opened, after its table changed, and while many other texts ran.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/error.h"

// Runs a few statement texts again and again on one connection and counts or reads the rows to see
// that a repeated run did its work. Before a test, init creates a database file under a random
// name with an empty table t, and cleanup closes it, so the tests share the directory and the
// members but no rows.
class TestConnectionExecute : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString path_;
  db::Connection cn_;
  const QString insert_ = QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?)");

  qint64 Count() { return cn_.Scalar("SELECT count(*) FROM t").toLongLong(); }

 private slots:
  void init() {
    path_ = QDir(dir_.path()).absoluteFilePath(QString::number(QRandomGenerator::global()->generate()) + ".db");
    cn_.Create(path_);
    cn_.ExecuteScript("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
  }
  void cleanup() { cn_.Close(); }

  void runsAgainAfterFailures() {
    QCOMPARE(cn_.Execute(insert_, {1, "a"}), 1);
    QVERIFY_THROWS_EXCEPTION(db::DbError, cn_.Execute(insert_, {1, "b"}));  // duplicate key
    QVERIFY_THROWS_EXCEPTION(db::DbError, cn_.Execute(insert_, {2}));       // one value short
    QCOMPARE(cn_.Execute(insert_, {2, "c"}), 1);
    QCOMPARE(cn_.Scalar("SELECT group_concat(v, '') FROM (SELECT v FROM t ORDER BY k)").toString(), QStringLiteral("ac"));
  }

  void runsAgainAfterReopenAndSchemaChange() {
    cn_.Execute(insert_, {1, "a"});
    cn_.Close();
    cn_.Open(path_);
    cn_.Execute(insert_, {2, "b"});
    // The new table puts k last, and the rows 1 and 2 go with the old one. The insert names its
    // columns, so 3 must still land in k, and the count ends at 1.
    cn_.ExecuteScript("DROP TABLE t; CREATE TABLE t (x TEXT, v TEXT, k INTEGER PRIMARY KEY)");
    cn_.Execute(insert_, {3, "c"});
    QCOMPARE(cn_.Scalar("SELECT v FROM t WHERE k = 3").toString(), QStringLiteral("c"));
    QCOMPARE(Count(), qint64(1));
  }

  void manyTexts() {
    // Numbers 0 to 199 modulo 70 give 70 different texts, run two or three times over. The last
    // one, 199, carries 199 - 2 * 70 = 59.
    for (int i = 0; i < 200; ++i)
      cn_.Execute(QStringLiteral("INSERT INTO t (k, v) VALUES (?, '%1')").arg(i % 70), {i});
    cn_.Execute(insert_, {1000, "z"});
    QCOMPARE(Count(), qint64(201));
    QCOMPARE(cn_.Scalar("SELECT v FROM t WHERE k = 199").toString(), QStringLiteral("59"));
  }
};

QTEST_GUILESS_MAIN(TestConnectionExecute)
#include "tst_connection_execute.moc"
