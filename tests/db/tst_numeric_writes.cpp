// No write stores a text that is not a number in a numeric column: Execute, Query (PreparedStatement)
// and Recordset all bind through the connection's one bind point, which takes a number's text as that
// number, an empty text as Null and refuses any other text. The reading of write statements that tells
// which column a parameter is stored in is checked on its own.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/binding.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

// Stores values of many kinds in columns declared INTEGER, REAL, NUMERIC and TEXT and reads them
// back in the engine's own notation, so that the type stored shows as well as the value. The tests
// work on the single row with k = 1 that init puts into a new database, or delete it first where
// they insert. A refusal must come as a DbError and leave the row as it was. The last test needs
// no table: it hands statement texts to ReadWrittenColumns and writes the result out as a short
// text to compare.
class TestNumericWrites : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  db::Connection cn_;

  // The stored value as the engine quotes it ("12", "12.0", "'abc'", "NULL"), or "no row".
  QString Stored(const QString& column) {
    // quote() turns a stored Null into the text NULL, so a null result here can only mean that no
    // row matched. It also keeps 12, 12.0 and '12' apart, which toString() on the bare value would
    // not.
    const QVariant v = cn_.Scalar(QStringLiteral("SELECT quote(%1) FROM t WHERE k = 1").arg(column));
    return v.isNull() ? QStringLiteral("no row") : v.toString();
  }

 private slots:
  void init() {
    cn_.Create(QDir(dir_.path()).absoluteFilePath(QString::number(QRandomGenerator::global()->generate()) + ".db"));
    // The one row starts with Null in i, r and n.
    cn_.ExecuteScript(
        "CREATE TABLE t (k INTEGER PRIMARY KEY, i INTEGER, r REAL, n NUMERIC, s TEXT);"
        "INSERT INTO t (k, s) VALUES (1, 'x')");
  }
  void cleanup() { cn_.Close(); }

  void everyWritePathChecksNumericColumns_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");  // quote() of the column afterwards; "refused": kErrTypeMismatch
    const QStringList paths = {"Execute insert", "Execute update", "PreparedStatement", "Recordset"};
    struct Value {
      const char* name;
      QVariant value;
      const char* integer;
      const char* real;
      const char* numeric;
    };
    // A value has one expected result for each numeric column type. The whole number 12 reads 12.0
    // in a REAL column, while 1.5 stays 1.5 in an INTEGER one, since the engine keeps a real that
    // it cannot turn into a whole number without loss.
    const Value values[] = {
        {"'abc'", QVariant(QStringLiteral("abc")), "refused", "refused", "refused"},
        {"''", QVariant(QString()), "NULL", "NULL", "NULL"},
        {"'12'", QVariant(QStringLiteral("12")), "12", "12.0", "12"},
        {"'1.5'", QVariant(QStringLiteral("1.5")), "1.5", "1.5", "1.5"},
        {"' 7 '", QVariant(QStringLiteral(" 7 ")), "7", "7.0", "7"},
        {"'1,5'", QVariant(QStringLiteral("1,5")), "refused", "refused", "refused"},
        {"'inf'", QVariant(QStringLiteral("inf")), "refused", "refused", "refused"},
        {"NULL", QVariant(), "NULL", "NULL", "NULL"},
        {"12", QVariant(12), "12", "12.0", "12"},
    };
    // Four paths, nine values and three numeric columns give 108 rows; the two TEXT rows per path
    // bring the total to 116.
    for (const QString& path : paths) {
      for (const Value& v : values) {
        QTest::addRow("%s, INTEGER, %s", qPrintable(path), v.name) << path << "i" << v.value << v.integer;
        QTest::addRow("%s, REAL, %s", qPrintable(path), v.name) << path << "r" << v.value << v.real;
        QTest::addRow("%s, NUMERIC, %s", qPrintable(path), v.name) << path << "n" << v.value << v.numeric;
      }
      // A text column takes any text as it is.
      QTest::addRow("%s, TEXT, 'abc'", qPrintable(path)) << path << "s" << QVariant(QStringLiteral("abc")) << "'abc'";
      QTest::addRow("%s, TEXT, '12'", qPrintable(path)) << path << "s" << QVariant(QStringLiteral("12")) << "'12'";
    }
  }
  void everyWritePathChecksNumericColumns() {
    QFETCH(QString, path);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    // 99 differs from the expected results, so a write that did nothing cannot pass for one that
    // stored the value or a Null.
    cn_.Execute(QStringLiteral("UPDATE t SET %1 = 99 WHERE k = 1").arg(column));
    // The row with k = 1 has to go first, or the insert would fail on the key instead of on the
    // value. A refused insert must then leave no row at all.
    if (path == "Execute insert") cn_.Execute("DELETE FROM t");
    const QString before = path == "Execute insert" ? QStringLiteral("no row") : Stored(column);
    // Nothing is caught in here: the refusal may come while the value is bound or set, or when the
    // statement runs, and the caller treats these alike.
    auto write = [&] {
      if (path == "Execute insert") {
        cn_.Execute(QStringLiteral("INSERT INTO t (k, %1) VALUES (1, ?)").arg(column), {value});
      } else if (path == "Execute update") {
        cn_.Execute(QStringLiteral("UPDATE t SET %1 = ? WHERE k = ?").arg(column), {value, 1});
      } else if (path == "PreparedStatement") {
        db::PreparedStatement st(cn_, QStringLiteral("UPDATE t SET %1 = ? WHERE k = 1").arg(column));
        st.Bind(1, value).Execute();
      } else {
        db::Recordset rs;
        rs.Open(cn_, "SELECT * FROM t WHERE k = 1");
        rs.SetValue(column, value);
        rs.Update();
      }
    };
    if (stored == "refused") {
      try {
        write();
        QFAIL("the value was stored");
      } catch (const db::DbError& e) {
        QCOMPARE(e.Number(), db::kErrTypeMismatch);
        // The message has to name both the column and the value, so that a user can tell which
        // entry was refused.
        QVERIFY2(e.Description().contains(column) && e.Description().contains(value.toString()),
                 qPrintable(e.Description()));
      }
      QCOMPARE(Stored(column), before);
    } else {
      write();
      QCOMPARE(Stored(column), stored);
    }
  }

  // A query's typed binds (a number, a text, a date as they are) store exactly what the same value bound
  // as a QVariant stores, in a numeric and in a text column, and refuse what it refuses.
  void typedBindsStoreWhatVariantBindsStore_data() {
    QTest::addColumn<QVariant>("value");
    // This is -(2^53 + 1), which a double cannot hold: a detour through one would give a
    // neighbouring number.
    QTest::newRow("whole number") << QVariant(qint64(-9007199254740993));
    QTest::newRow("real") << QVariant(2.5);
    QTest::newRow("number text") << QVariant(QStringLiteral(" 12 "));
    QTest::newRow("real text") << QVariant(QStringLiteral("2.5"));
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    // A null QString, next to the empty but not null one above; typed and variant binds must agree
    // on both.
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("word") << QVariant(QStringLiteral("abc"));
    QTest::newRow("accents") << QVariant(QStringLiteral("Ñandú 1º"));
    QTest::newRow("long ASCII text") << QVariant(QString(300, QLatin1Char('x')));
    // 300 characters but 301 bytes in UTF-8, with the one character outside ASCII at the very end,
    // so a length counted in characters would cut it.
    QTest::newRow("long text with accents") << QVariant(QString(299, QLatin1Char('x')) + QStringLiteral("é"));
    QTest::newRow("text with a NUL") << QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    QTest::newRow("date") << QVariant(QDate(2016, 3, 7));
    QTest::newRow("first year") << QVariant(QDate(1, 1, 1));
    QTest::newRow("invalid date") << QVariant(QDate());
    QTest::newRow("year past 9999") << QVariant(QDate(12000, 5, 6));
  }

  void typedBindsStoreWhatVariantBindsStore() {
    QFETCH(QVariant, value);
    for (const char* column : {"i", "r", "n", "s"}) {
      const QString c = QString::fromLatin1(column);
      // Gives the result of one write as a text: either the stored value with its bytes, or the
      // refusal with its number and message. Comparing two such texts therefore checks that the
      // typed and the variant bind also fail with the same words. The column is set back to 99
      // first, so the second run cannot show what the first one stored.
      auto outcome = [&](bool typed) {
        cn_.Execute(QStringLiteral("UPDATE t SET %1 = 99 WHERE k = 1").arg(c));
        db::Query q(cn_, QStringLiteral("UPDATE t SET %1 = ? WHERE k = 1").arg(c));
        try {
          if (!typed) q.Bind(1, value);
          else if (value.typeId() == QMetaType::LongLong) q.Bind(1, value.toLongLong());
          else if (value.typeId() == QMetaType::Double) q.Bind(1, value.toDouble());
          else if (value.typeId() == QMetaType::QDate) q.Bind(1, value.toDate());
          else q.Bind(1, value.toString());
          q.Execute();
        } catch (const db::DbError& e) {
          return QStringLiteral("refused %1: %2").arg(e.Number()).arg(e.Description());
        }
        // quote() stops at a NUL inside a text, so hex() is added to show the bytes after it: a,
        // NUL, b gives 610062.
        return Stored(c) + QLatin1Char(' ') +
               cn_.Scalar(QStringLiteral("SELECT hex(%1) FROM t WHERE k = 1").arg(c)).toString();
      };
      QCOMPARE(outcome(true), outcome(false));
    }
  }

  // Only a value that is stored as it is gets checked: a text compared in a WHERE clause, or used inside
  // an expression, is the statement's business.
  void valuesThatAreNotStoredAreNotChecked() {
    // i is Null in the only row, so nothing matches and the result is 0 rows; the point is that
    // 'abc' against an INTEGER column raises no error.
    QCOMPARE(cn_.Execute("UPDATE t SET s = ? WHERE i = ?", {"y", "abc"}), 0);
    // The parameter goes into length(), and what reaches the column is the number 3.
    QCOMPARE(cn_.Execute("UPDATE t SET i = length(?) WHERE k = 1", {"abc"}), 1);
    QCOMPARE(Stored("i"), QStringLiteral("3"));
    db::Query q(cn_, "SELECT count(*) FROM t WHERE i = ?");
    q.Bind(1, QStringLiteral("abc"));
    QVERIFY(q.Next());
    QCOMPARE(q.Value(0).toLongLong(), qint64(0));
  }

  // An INSERT that names no columns is read against the table's columns in order; named parameters and
  // several rows are followed too.
  void insertsWithoutColumnsAndWithNamesAreChecked() {
    cn_.Execute("DELETE FROM t");
    // The literal 1 fills k, so the parameter belongs to the second column, i, which is INTEGER
    // and refuses 'abc'.
    QVERIFY_THROWS_EXCEPTION(db::DbError, cn_.Execute("INSERT INTO t VALUES (1, ?, 2.5, 3, 's')", {"abc"}));
    // The second parameter falls on s, a text column, where 'abc' is fine. This insert uses k = 1
    // again, so it would fail on the key if the refused one had left a row.
    cn_.Execute("INSERT INTO t VALUES (1, ?, 2.5, 3, ?)", {"12", "abc"});
    QCOMPARE(Stored("i") + Stored("s"), QStringLiteral("12'abc'"));
    // :n stands in both rows but is one parameter, bound once. With :k = 5 the rows get the keys 5
    // and 6.
    db::Query q(cn_, "INSERT INTO t (k, n) VALUES (:k, :n), (:k + 1, :n)");
    q.Bind(":k", 5);
    // The refusal comes from Bind itself, before the statement runs. The value bound to :k
    // outlives it, as the next Bind and Execute use it.
    QVERIFY_THROWS_EXCEPTION(db::DbError, q.Bind(":n", "abc"));
    q.Bind(":n", "").Execute();
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM t WHERE k IN (5, 6) AND n IS NULL").toLongLong(), qint64(2));
    // A name that the statement does not contain is an error, not a bind that is quietly dropped.
    QVERIFY_THROWS_EXCEPTION(db::DbError, q.Bind(":nothing", 1));
  }

  // A table made again with other types is read again.
  void aTableMadeAgainIsReadAgain() {
    // One text runs against three tables named u, whose column a is TEXT, then INTEGER, then TEXT.
    // Column types remembered from the first run would let 'abc' into the second table, and types
    // remembered from the second would refuse it in the third.
    const QString insert = QStringLiteral("INSERT INTO u (a) VALUES (?)");
    cn_.Execute("CREATE TABLE u (a TEXT)");
    cn_.Execute(insert, {"abc"});
    cn_.Execute("DROP TABLE u");
    cn_.Execute("CREATE TABLE u (a INTEGER)");
    QVERIFY_THROWS_EXCEPTION(db::DbError, cn_.Execute(insert, {"abc"}));
    cn_.ExecuteScript("DROP TABLE u; CREATE TABLE u (a TEXT)");
    cn_.Execute(insert, {"abc"});
    // The single row is the one from the last insert; the first went with its table.
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM u").toLongLong(), qint64(1));
  }

  void readsWhichColumnEachParameterIsStoredIn_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("read");  // table, then number=column (or =#position) of each stored parameter
    QTest::newRow("insert with columns") << "INSERT INTO t (a, b) VALUES (?, ?)" << "t 1=a 2=b";
    // The literals count as positions: 2017 is #0, so the two parameters stand at #1 and #2. With
    // no column list in the text there is only a position to report.
    QTest::newRow("insert without columns") << "INSERT INTO t VALUES (2017, ?, ?, 3.5)" << "t 1=#1 2=#2";
    // The parameter inside upper() still uses up number 2, so the last one is 3 and goes to c.
    QTest::newRow("expression left out") << "INSERT INTO t (a,b,c) VALUES (?, upper(?), ?)" << "t 1=a 3=c";
    // The question mark inside the quotes is text, which makes the real parameter number 1, not 2.
    QTest::newRow("text holding a mark") << "INSERT INTO t (a, b) VALUES ('x,?', ?)" << "t 1=b";
    QTest::newRow("several rows") << "INSERT INTO t (a,b) VALUES (?,?), (?,?)" << "t 1=a 2=b 3=a 4=b";
    QTest::newRow("or replace") << "INSERT OR REPLACE INTO t (a) VALUES (?)" << "t 1=a";
    QTest::newRow("replace") << "REPLACE INTO t (a) VALUES (?)" << "t 1=a";
    QTest::newRow("quoted names and schema") << "INSERT INTO main.\"t t\" (\"a b\", [c]) VALUES (?, ?)"
                                             << "main.t t 1=a b 2=c";
    QTest::newRow("named") << "INSERT INTO t (a, b) VALUES (:x, @y)" << "t 1=a 2=b";
    // The number written after the mark decides, not the order in the text: ?2 comes first and
    // belongs to a.
    QTest::newRow("numbered") << "INSERT INTO t (a, b) VALUES (?2, ?1)" << "t 1=b 2=a";
    QTest::newRow("select") << "INSERT INTO t (a) SELECT ? FROM u" << "t";
    // The third parameter, in the DO UPDATE part, is not reported although it is assigned to b.
    QTest::newRow("upsert") << "INSERT INTO t (a, b) VALUES (?, ?) ON CONFLICT(a) DO UPDATE SET b = ?" << "t 1=a 2=b";
    QTest::newRow("update") << "UPDATE t SET a = ?, b = ? WHERE c = ? AND d = ?" << "t 1=a 2=b";
    // Even a parameter that merely stands in parentheses counts as an expression and is left out.
    QTest::newRow("update expression") << "UPDATE t SET a = a + ?, b = (?) WHERE c = ?" << "t";
    QTest::newRow("update named") << "UPDATE OR IGNORE t SET a = :v WHERE k = :k" << "t 1=a";
    QTest::newRow("update comment") << "UPDATE t /* ? */ SET -- ?\n a = ?" << "t 1=a";
    QTest::newRow("update row value") << "UPDATE t SET (a, b) = (?, ?)" << "t";
    QTest::newRow("delete") << "DELETE FROM t WHERE a = ?" << "";
    QTest::newRow("select alone") << "SELECT ? FROM t" << "";
    // A statement that starts with WITH is not read, so neither its table nor its parameter is
    // reported.
    QTest::newRow("with") << "WITH x AS (SELECT 1) INSERT INTO t (a) VALUES (?)" << "";
  }
  void readsWhichColumnEachParameterIsStoredIn() {
    QFETCH(QString, sql);
    QFETCH(QString, read);
    const db::WrittenColumns w = db::ReadWrittenColumns(sql);
    QStringList out;
    if (!w.table.isEmpty()) out << (w.schema.isEmpty() ? w.table : w.schema + "." + w.table);
    // Parameters are numbered from 1, so slot 0 is passed over. Names and positions run in
    // parallel: a parameter that is not stored directly has an empty name and a negative position,
    // and adds nothing to the text.
    for (size_t p = 1; p < w.names.size(); ++p) {
      if (!w.names[p].isEmpty()) out << QStringLiteral("%1=%2").arg(p).arg(w.names[p]);
      if (w.positions[p] >= 0) out << QStringLiteral("%1=#%2").arg(p).arg(w.positions[p]);
    }
    QCOMPARE(out.join(' '), read);
  }
};

QTEST_GUILESS_MAIN(TestNumericWrites)
#include "tst_numeric_writes.moc"
