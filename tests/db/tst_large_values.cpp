// Long values and large sorts come back exactly as they went in. The engine keeps its blocks of 64 KB or
// more in memory of its own (large pages, reused by size); these cases cross every border of it: blocks
// asked of the engine's allocator at and around each border, a value that grows from a small block into a
// large one and on past the largest the pool keeps, a value grown in place, and a sort that fills the
// engine's sort buffer many times over.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/query.h"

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

  // A block of `from` bytes, filled, grown or shrunk to `to`: each time the engine is told at least the
  // room asked, and what the block held is still there. Under the address sanitizer every byte written is
  // also checked to lie inside the block.
  void blocksAroundEveryBorder_data() {
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    const qint64 k64 = 64 << 10, m32 = 32 << 20;
    QTest::newRow("small, grown small") << qint64(24) << qint64(4000);
    QTest::newRow("small, grown to the first large block") << qint64(4096) << k64 - 16;
    QTest::newRow("just past the first large block") << k64 - 15 << k64 + 1;
    QTest::newRow("a power of two, as sort buffers grow") << k64 << 2 * k64;
    QTest::newRow("within its block") << 3 * k64 << 4 * k64 - 16;
    QTest::newRow("to the next block") << 4 * k64 - 16 << 4 * k64 - 15;
    QTest::newRow("large, shrunk small") << qint64(1 << 20) << qint64(100);
    QTest::newRow("the largest block kept, grown past it") << m32 - 16 << m32 + 4096;
    QTest::newRow("past the largest, shrunk into a large block") << m32 + 1 << qint64(1 << 20);
  }
  void blocksAroundEveryBorder() {
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    auto* p = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(from)));
    QVERIFY(p);
    QVERIFY(qint64(sqlite3_msize(p)) >= from);
    for (qint64 i = 0; i < from; ++i) p[i] = static_cast<unsigned char>(i * 7 + 3);
    auto* q = static_cast<unsigned char*>(sqlite3_realloc64(p, static_cast<sqlite3_uint64>(to)));
    QVERIFY(q);
    QVERIFY(qint64(sqlite3_msize(q)) >= to);
    for (qint64 i = 0; i < std::min(from, to); ++i) {
      if (q[i] != static_cast<unsigned char>(i * 7 + 3)) QFAIL(qPrintable(QStringLiteral("byte %1 lost").arg(i)));
    }
    std::memset(q, 0xA5, static_cast<size_t>(to));
    sqlite3_free(q);
  }

  void valuesOfEverySize_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("small") << 100;
    QTest::newRow("just under the large blocks") << 65'500;
    QTest::newRow("just over") << 65'600;
    QTest::newRow("several large pages") << 5'000'000;
    QTest::newRow("doubled past the largest block kept") << 9'000'000;
  }
  void valuesOfEverySize() {
    QFETCH(int, length);
    const QString text = Pattern(length);
    cn_.Execute("INSERT INTO t (k, v) VALUES (1, ?)", {text});
    QCOMPARE(cn_.Scalar("SELECT v FROM t WHERE k = 1").toString(), text);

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

  // A sort larger than the engine's sort buffer, in two queries in a row so the second reuses what the
  // first gave back: both give every row once, in order.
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
