// Long values and large sorts come back exactly as they went in: a value stored and read back, through a
// query and a recordset; a value the engine grows from a few bytes to megabytes; a value doubled where it
// is stored; and a sort that fills the engine's sort buffer many times over.
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/recordset.h"

class TestLargeValues : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  db::Connection cn_;

  // A text of `length` characters that tells where it was cut: the letters run on and wrap.
  static QString Pattern(int length) {
    QString s(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) s[i] = QChar(u'a' + i % 26);
    return s;
  }

 private slots:
  void init() {
    cn_.Create(QDir(dir_.path()).absoluteFilePath(QString::number(QRandomGenerator::global()->generate()) + ".db"));
    cn_.ExecuteScript("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
  }
  void cleanup() { cn_.Close(); }

  void valuesOfEverySize_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("small") << 100;
    QTest::newRow("longer than a page of the file") << 65'600;
    QTest::newRow("megabytes") << 5'000'000;
    QTest::newRow("doubled twice past 32 MB") << 9'000'000;
  }
  void valuesOfEverySize() {
    QFETCH(int, length);
    const QString text = Pattern(length);
    cn_.Execute("INSERT INTO t (k, v) VALUES (1, ?)", {text});
    QCOMPARE(cn_.Scalar("SELECT v FROM t WHERE k = 1").toString(), text);
    {
      db::Recordset rs;
      rs.Open(cn_, "SELECT k, v FROM t");
      QCOMPARE(rs.RecordCount(), 1);
      QCOMPARE(rs.Text("v"), text);
    }

    // The engine grows a text of its own, block after block, from a few bytes to the length asked.
    const QString grown = cn_.Scalar(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ? / 26 + 1) "
        "SELECT substr(group_concat('abcdefghijklmnopqrstuvwxyz', ''), 1, ?) FROM n", {length, length}).toString();
    QCOMPARE(grown.size(), length);
    QCOMPARE(grown, text);

    // Doubled in place twice, then cut back: every character where it was.
    cn_.Execute("UPDATE t SET v = v || v WHERE k = 1");
    cn_.Execute("UPDATE t SET v = v || v WHERE k = 1");
    QCOMPARE(cn_.Scalar("SELECT length(v) FROM t WHERE k = 1").toLongLong(), 4LL * length);
    QCOMPARE(cn_.Scalar("SELECT substr(v, ? + 1, ?) FROM t WHERE k = 1", {3 * length, length}).toString(), text);
  }

  // A sort larger than the engine's sort buffer, twice in a row: both give every row once, in order.
  void largeSortsInARow() {
    const int rows = 30'000;
    db::Transaction tx(cn_);
    db::Query add(cn_, "INSERT INTO t (k, v) VALUES (?, ?)");
    QRandomGenerator random(7);
    for (int k = 0; k < rows; ++k) {
      const QString key = QString::number(random.bounded(1'000'000'000)).rightJustified(10, u'0');
      add.Bind(1, k).Bind(2, key + QString(200, QChar(u'a' + k % 26))).Execute();
    }
    tx.Commit();
    for (int run = 0; run < 2; ++run) {
      db::Query sorted(cn_, "SELECT k, v FROM t ORDER BY v");
      QString last;
      qint64 count = 0, keys = 0;
      while (sorted.Next()) {
        const QString v = sorted.Value(1).toString();
        QVERIFY2(last <= v, qPrintable(QStringLiteral("row %1 out of order").arg(count)));
        QCOMPARE(v.size(), 210);
        last = v;
        keys += sorted.Value(0).toLongLong();
        ++count;
      }
      QCOMPARE(count, qint64(rows));
      QCOMPARE(keys, qint64(rows) * (rows - 1) / 2);
    }
  }
};

QTEST_GUILESS_MAIN(TestLargeValues)
#include "tst_large_values.moc"
