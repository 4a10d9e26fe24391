// The recordset's row store: every kind of value comes back as it was written, texts read down a column
// share their characters without one cell's change reaching another, rows grow past many blocks and
// chunks without moving, and a store moved keeps every value and view.
#include <QByteArray>
#include <QDate>
#include <QtTest>
#include <cstring>
#include <limits>

#include "platform/db/row_store.h"

Q_DECLARE_METATYPE(db::Cell::Kind)

namespace {

// A text of `length` characters that tells where it was cut.
QString Pattern(int length, int seed = 0) {
  QString s(length, Qt::Uninitialized);
  for (int i = 0; i < length; ++i) s[i] = QChar(u'a' + (i + seed) % 26);
  return s;
}

// The same value and the same type; a real compares bit for bit, so that -0.0 and NaN are told apart.
bool Same(const QVariant& a, const QVariant& b) {
  if (a.isValid() != b.isValid() || a.isNull() != b.isNull() || a.typeId() != b.typeId()) return false;
  if (a.typeId() == QMetaType::QString && a.toString().isNull() != b.toString().isNull()) return false;
  if (a.typeId() == QMetaType::Double) {
    const double x = a.toDouble(), y = b.toDouble();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}

QString Show(const QVariant& v) {
  return QStringLiteral("%1 (%2%3)").arg(v.toString(), QString::fromLatin1(v.typeName() ? v.typeName() : "invalid"),
                                         v.isNull() ? QStringLiteral(", null") : QString());
}

}  // namespace

class TestRowStore : public QObject {
  Q_OBJECT

 private slots:
  void everyKindComesBackAsWritten_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<db::Cell::Kind>("kind");
    using K = db::Cell::Kind;
    const qint64 p60 = qint64(1) << 60;
    QTest::newRow("null") << QVariant() << K::Null;
    QTest::newRow("zero") << QVariant(qlonglong(0)) << K::Integer;
    QTest::newRow("minus one") << QVariant(qlonglong(-1)) << K::Integer;
    QTest::newRow("2^60 - 1") << QVariant(qlonglong(p60 - 1)) << K::Integer;
    QTest::newRow("2^60") << QVariant(qlonglong(p60)) << K::Integer;
    QTest::newRow("2^60 + 1") << QVariant(qlonglong(p60 + 1)) << K::Integer;
    QTest::newRow("-2^60 + 1") << QVariant(qlonglong(-p60 + 1)) << K::Integer;
    QTest::newRow("-2^60") << QVariant(qlonglong(-p60)) << K::Integer;
    QTest::newRow("-2^60 - 1") << QVariant(qlonglong(-p60 - 1)) << K::Integer;
    QTest::newRow("int64 max") << QVariant(qlonglong(std::numeric_limits<qint64>::max())) << K::Integer;
    QTest::newRow("int64 min") << QVariant(qlonglong(std::numeric_limits<qint64>::min())) << K::Integer;
    QTest::newRow("real") << QVariant(1234.5678) << K::Real;
    QTest::newRow("real zero") << QVariant(0.0) << K::Real;
    QTest::newRow("negative zero") << QVariant(-0.0) << K::Real;
    QTest::newRow("largest real") << QVariant(std::numeric_limits<double>::max()) << K::Real;
    QTest::newRow("smallest subnormal") << QVariant(std::numeric_limits<double>::denorm_min()) << K::Real;
    QTest::newRow("infinity") << QVariant(-std::numeric_limits<double>::infinity()) << K::Real;
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << K::Real;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << K::Text;
    QTest::newRow("text") << QVariant(QStringLiteral("CONTRIBUYENTE 00042")) << K::Text;
    QTest::newRow("accented text") << QVariant(QStringLiteral("Peñaloza, José — 1º")) << K::Text;
    QTest::newRow("text beyond the basic plane") << QVariant(QString::fromUtf8("\xF0\x9F\x98\x80 sí")) << K::Text;
    QTest::newRow("long text") << QVariant(Pattern(100'000)) << K::Text;
    QTest::newRow("null text") << QVariant(QString()) << K::Other;
    QTest::newRow("date") << QVariant(QDate(2004, 2, 29)) << K::Other;
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xFF", 3)) << K::Other;
    QTest::newRow("int") << QVariant(int(7)) << K::Other;
  }
  void everyKindComesBackAsWritten() {
    QFETCH(QVariant, value);
    QFETCH(db::Cell::Kind, kind);
    db::RowStore store;
    store.Reset(3);
    db::Cell* row = store.AppendRow();
    store.Put(row[0], QStringLiteral("before"));
    store.Put(row[1], value);
    store.Put(row[2], QStringLiteral("after"));
    QCOMPARE(store.At(0, 1).kind(), kind);
    QVERIFY2(Same(store.Get(store.At(0, 1)), value), qPrintable(Show(store.Get(store.At(0, 1)))));
    QVERIFY2(Same(store.View(store.At(0, 1)), value), qPrintable(Show(store.View(store.At(0, 1)))));
    QCOMPARE(store.At(0, 0).text(), QStringLiteral("before"));
    QCOMPARE(store.At(0, 2).text(), QStringLiteral("after"));
    // A value read is its own: it stays when the store goes.
    const QVariant kept = store.Get(store.At(0, 1));
    store.Reset(0);
    QVERIFY(Same(kept, value));
  }

  // Texts as the engine gives them, in UTF-8: each one, and the one written after it, read back whole.
  void utf8TextsComeBackDecoded_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain") << QByteArray("SANTA ROSA");
    QTest::newRow("plain, then accented") << QByteArray("GENERAL PICO ñandú");
    QTest::newRow("accented first") << QByteArray("Ñ");
    QTest::newRow("four-byte characters") << QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x98\x81");
    QTest::newRow("a long plain text") << Pattern(5000).toUtf8();
    QTest::newRow("a long accented text") << QString(3000, QChar(u'ñ')).toUtf8();
    QTest::newRow("a NUL inside") << QByteArray("a\0b", 3);
  }
  void utf8TextsComeBackDecoded() {
    QFETCH(QByteArray, utf8);
    const QString expected = QString::fromUtf8(utf8);
    db::RowStore store;
    store.Reset(2);
    for (int r = 0; r < 3; ++r) {
      db::Cell* row = store.AppendRow();
      store.PutUtf8(row[0], utf8.constData(), static_cast<size_t>(utf8.size()));
      const QByteArray next = "next " + QByteArray::number(r);
      store.PutUtf8(row[1], next.constData(), static_cast<size_t>(next.size()));
    }
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(store.At(r, 0).kind(), db::Cell::Kind::Text);
      const QVariant v = store.Get(store.At(r, 0));
      QCOMPARE(v.typeId(), int(QMetaType::QString));
      QVERIFY(!v.toString().isNull());
      QCOMPARE(v.toString(), expected);
      QCOMPARE(store.Get(store.At(r, 1)).toString(), QStringLiteral("next %1").arg(r));
    }
  }

  // Texts read down a column share their characters with the equal one above; writing one cell again
  // changes that cell alone, and a view taken before still reads what it viewed.
  void textsSharedDownAColumnThenOneReplaced() {
    const QList<QByteArray> first = {"LA PAMPA", "LA PAMPA", "LA PAMPA", "", "", "LA PAMPA"};
    const QList<QByteArray> second = {"A", "A", "B", "B", "A", "A"};
    db::RowStore store;
    store.Reset(2);
    for (int r = 0; r < first.size(); ++r) {
      db::Cell* row = store.AppendRow();
      store.PutUtf8Shared(row[0], 0, first[r].constData(), static_cast<size_t>(first[r].size()));
      store.PutUtf8Shared(row[1], 1, second[r].constData(), static_cast<size_t>(second[r].size()));
    }
    QCOMPARE(store.At(1, 0).text().data(), store.At(0, 0).text().data());
    QCOMPARE(store.At(2, 0).text().data(), store.At(0, 0).text().data());
    const QVariant view = store.View(store.At(1, 0));

    store.Put(store.Row(1)[0], QStringLiteral("SANTA ROSA"));
    store.Put(store.Row(4)[1], QVariant());
    store.Put(store.Row(3)[1], store.View(store.At(0, 1)));  // a text of this very store
    const QStringList expectedFirst = {"LA PAMPA", "SANTA ROSA", "LA PAMPA", "", "", "LA PAMPA"};
    const QVariantList expectedSecond = {"A", "A", "B", "A", QVariant(), "A"};
    for (int r = 0; r < first.size(); ++r) {
      QCOMPARE(store.Get(store.At(r, 0)).toString(), expectedFirst[r]);
      QVERIFY2(Same(store.Get(store.At(r, 1)), expectedSecond[r]), qPrintable(QStringLiteral("row %1").arg(r)));
    }
    QCOMPARE(view.toString(), QStringLiteral("LA PAMPA"));

    // Reading on down the column after the change shares no more than it should.
    db::Cell* row = store.AppendRow();
    store.PutUtf8Shared(row[0], 0, "LA PAMPA", 8);
    store.PutUtf8Shared(row[1], 1, "AB", 2);
    QCOMPARE(store.Get(store.At(6, 0)).toString(), QStringLiteral("LA PAMPA"));
    QCOMPARE(store.Get(store.At(6, 1)).toString(), QStringLiteral("AB"));
    QCOMPARE(store.Get(store.At(1, 0)).toString(), QStringLiteral("SANTA ROSA"));
  }

  // Many rows and many texts: past the first block of rows and the first chunks of characters, nothing
  // written before moves or changes; a column added is Null in every row.
  void growsWithoutMovingWhatItHolds() {
    const int rows = 2000;
    db::RowStore store;
    store.Reset(4);
    const db::Cell* firstRow = store.AppendRow();
    std::vector<QStringView> views;
    for (int r = 0; r < rows; ++r) {
      db::Cell* row = r == 0 ? store.Row(0) : store.AppendRow();
      store.PutInteger(row[0], r - 1000);
      store.PutReal(row[1], r / 4.0);
      const QByteArray text = Pattern(r % 700, r).toUtf8();
      store.PutUtf8(row[2], text.constData(), static_cast<size_t>(text.size()));
      if (r % 3 == 0) store.Put(row[3], QStringLiteral("ñ%1").arg(r));
      views.push_back(row[2].text());
    }
    QCOMPARE(store.Rows(), rows);
    QCOMPARE(store.Row(0), firstRow);
    store.Widen();
    QCOMPARE(store.Columns(), 5);
    for (int r = 0; r < rows; ++r) {
      const std::vector<QVariant> values = store.RowValues(r);
      QCOMPARE(values.size(), size_t(5));
      QCOMPARE(values[0], QVariant(qlonglong(r - 1000)));
      QCOMPARE(values[1], QVariant(r / 4.0));
      QCOMPARE(values[2].toString(), Pattern(r % 700, r));
      QCOMPARE(views[static_cast<size_t>(r)], Pattern(r % 700, r));
      QVERIFY(Same(values[3], r % 3 == 0 ? QVariant(QStringLiteral("ñ%1").arg(r)) : QVariant()));
      QVERIFY(!values[4].isValid());
    }
    // A row written from fewer values than it has columns keeps the rest.
    store.PutRow(rows - 2, {QVariant(qlonglong(1)), QVariant(), QStringLiteral("x")});
    const std::vector<QVariant> written = store.RowValues(rows - 2);
    QCOMPARE(written[0], QVariant(qlonglong(1)));
    QVERIFY(!written[1].isValid());
    QCOMPARE(written[2], QVariant(QStringLiteral("x")));
    QCOMPARE(written[3], QVariant(QStringLiteral("ñ%1").arg(rows - 2)));
  }

  // A store moved, by construction or by assignment over one that held rows, keeps every value, and the
  // views taken before still read; the store moved from is empty and writes into nothing of the other.
  void movedStoresKeepValuesAndViews_data() {
    QTest::addColumn<bool>("assign");
    QTest::newRow("constructed") << false;
    QTest::newRow("assigned over rows") << true;
  }
  void movedStoresKeepValuesAndViews() {
    QFETCH(bool, assign);
    db::RowStore from;
    from.Reset(2);
    for (int r = 0; r < 100; ++r) {
      db::Cell* row = from.AppendRow();
      from.Put(row[0], QStringLiteral("texto %1").arg(r));
      from.Put(row[1], QVariant(QDate(2000, 1, 1).addDays(r)));
    }
    const QVariant view = from.View(from.At(99, 0));

    db::RowStore to;
    if (assign) {
      to.Reset(1);
      AppendText(to, "lo que había");
      to = std::move(from);
    } else {
      db::RowStore moved(std::move(from));
      to = std::move(moved);
    }
    QCOMPARE(to.Rows(), 100);
    QCOMPARE(to.Columns(), 2);
    QCOMPARE(view.toString(), QStringLiteral("texto 99"));
    QCOMPARE(from.Rows(), 0);

    // The store moved from starts again on memory of its own.
    from.Reset(1);
    for (int r = 0; r < 50; ++r) AppendText(from, "X");
    for (int r = 0; r < 100; ++r) {
      QCOMPARE(to.Get(to.At(r, 0)).toString(), QStringLiteral("texto %1").arg(r));
      QCOMPARE(to.Get(to.At(r, 1)).toDate(), QDate(2000, 1, 1).addDays(r));
    }
    QCOMPARE(from.Get(from.At(49, 0)).toString(), QStringLiteral("X"));
  }

 private:
  static void AppendText(db::RowStore& store, const char* utf8) {
    db::Cell* row = store.AppendRow();
    store.PutUtf8(row[0], utf8, std::strlen(utf8));
  }
};

QTEST_GUILESS_MAIN(TestRowStore)
#include "tst_row_store.moc"
