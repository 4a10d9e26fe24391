// The one lenient number reader: VB's Val over texts and values.
#include <QDate>
#include <QtTest>
#include <cmath>

#include "platform/sys/val.h"

// Reads numbers out of loose texts and values, and checks that the ways in agree. Val takes a text
// or a QVariant and ValLatin1 takes bytes; they read as far as the text makes a number and give
// zero when there is none. WholeDigits is the strict counterpart, accepting plain digits only, and
// ValEntero cuts a value to a whole number.
class TstVal : public QObject {
  Q_OBJECT

 private slots:
  void texts_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::newRow("whole") << "1234" << 1234.0;
    QTest::newRow("decimal point") << "12.5" << 12.5;
    // Only the point is a decimal mark, whatever the regional formats are: "1,5" stops at the
    // comma and gives 1.
    QTest::newRow("comma ends the number") << "1,5" << 1.0;
    // Blanks are skipped, not taken as an end, so " 1 2 .5 " joins up to 12.5.
    QTest::newRow("blanks anywhere") << " 1 2 .5 " << 12.5;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("negative") << "-7" << -7.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("leading point") << ".25" << 0.25;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("masked blanks") << "   12345" << 12345.0;
    QTest::newRow("sign after blanks") << "  - 5" << -5.0;
    // A sign counts only before the first digit; later it ends the number, so "5-3" is 5 and not
    // 2.
    QTest::newRow("sign after digits ends") << "5-3" << 5.0;
    // U+00A0 exists in Latin-1, so the byte reader meets the same blank as the text reader.
    QTest::newRow("non-breaking blank skipped") << QStringLiteral("1\u00a02") << 12.0;
    QTest::newRow("leading zeros") << "000000101940" << 101940.0;
    QTest::newRow("negative zero") << "-0" << -0.0;
    QTest::newRow("negative zero with decimals") << "-0.00" << -0.0;
    QTest::newRow("fifteen digits") << "999999999999999" << 999999999999999.0;
    // This is 2^53 + 1, which a double cannot hold; the nearest even neighbour, ending in 992, is
    // expected.
    QTest::newRow("sixteen digits") << "9007199254740993" << 9007199254740992.0;
    QTest::newRow("twenty digits") << "12345678901234567890" << 12345678901234567890.0;
  }
  void texts() {
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QCOMPARE(sys::Val(texto), valor);
    QCOMPARE(sys::Val(QVariant(texto)), valor);
    QCOMPARE(sys::ValLatin1(texto.toLatin1()), valor);
    // QCOMPARE takes -0.0 for 0.0: the sign is compared on its own ("-0" is negative zero, "" is zero).
    QCOMPARE(std::signbit(sys::Val(texto)), std::signbit(valor));
    QCOMPARE(std::signbit(sys::Val(QVariant(texto))), std::signbit(valor));
    QCOMPARE(std::signbit(sys::ValLatin1(texto.toLatin1())), std::signbit(valor));
  }

  // The reading of plain digits that the number reader and the diskette file's sum share.
  void wholeDigits_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("esEntero");
    QTest::addColumn<qint64>("numero");
    QTest::newRow("one digit") << "7" << true << qint64(7);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("leading zeros") << "000000000000042" << true << qint64(42);
    QTest::newRow("fifteen digits") << "999999999999999" << true << qint64(999999999999999);
    // Fifteen characters is the longest text accepted. Any number of that length is below 2^53, so
    // it also fits a double exactly.
    QTest::newRow("sixteen digits") << "1000000000000000" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign") << "-5" << false << qint64(0);
    QTest::newRow("plus sign") << "+5" << false << qint64(0);
    QTest::newRow("blank") << " 5" << false << qint64(0);
    QTest::newRow("point") << "5.0" << false << qint64(0);
    QTest::newRow("letter after") << "12a" << false << qint64(0);
    QTest::newRow("colon, the character after 9") << "1:" << false << qint64(0);
    QTest::newRow("slash, the character before 0") << "1/" << false << qint64(0);
    // These are digits to Unicode but not to this reader. toLatin1 has no place for them and puts
    // "?" instead, so the two overloads see different characters and both must refuse.
    QTest::newRow("digits of another script") << QStringLiteral("\u0661\u0662") << false << qint64(0);
  }
  void wholeDigits() {
    QFETCH(QString, texto);
    QFETCH(bool, esEntero);
    QFETCH(qint64, numero);
    // Kept in a variable because the Latin-1 view below only points at these bytes.
    const QByteArray latin1 = texto.toLatin1();
    // No row expects -1, so finding it afterwards proves that a refused text wrote nothing.
    qint64 leido = -1, leidoLatin1 = -1;
    QCOMPARE(sys::WholeDigits(QStringView(texto), &leido), esEntero);
    QCOMPARE(sys::WholeDigits(QLatin1StringView(latin1), &leidoLatin1), esEntero);
    // Refused, the value is left as it was.
    QCOMPARE(leido, esEntero ? numero : qint64(-1));
    QCOMPARE(leidoLatin1, esEntero ? numero : qint64(-1));
  }

  void values_data() {
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<double>("numero");
    QTest::addColumn<qint64>("entero");
    QTest::newRow("null") << QVariant() << 0.0 << qint64(0);
    // A QVariant can have a type and still be null; it counts as zero just like one without a
    // type.
    QTest::newRow("typed null") << QVariant(QMetaType(QMetaType::Int)) << 0.0 << qint64(0);
    QTest::newRow("int") << QVariant(42) << 42.0 << qint64(42);
    QTest::newRow("long long") << QVariant(qint64(9000000000)) << 9e9 << qint64(9000000000);
    QTest::newRow("double cut toward zero") << QVariant(12.9) << 12.9 << qint64(12);
    // Cutting goes toward zero, so -12.9 becomes -12, where rounding down would give -13.
    QTest::newRow("negative double cut toward zero") << QVariant(-12.9) << -12.9 << qint64(-12);
    QTest::newRow("text") << QVariant(QStringLiteral("1001")) << 1001.0 << qint64(1001);
    QTest::newRow("text with fraction") << QVariant(QStringLiteral("1000.5")) << 1000.5 << qint64(1000);
    QTest::newRow("yes") << QVariant(true) << 1.0 << qint64(1);
    // Infinity is turned into zero for the double reading too, not only for the whole number.
    QTest::newRow("not finite") << QVariant(qInf()) << 0.0 << qint64(0);
    // 1e16 would fit a qint64, yet ValEntero gives 0 for it while Val returns it unchanged.
    QTest::newRow("too large for a whole number") << QVariant(1e16) << 1e16 << qint64(0);
    QTest::newRow("a date is no number") << QVariant(QDate(2020, 1, 1)) << 0.0 << qint64(0);
  }
  void values() {
    QFETCH(QVariant, valor);
    QFETCH(double, numero);
    QFETCH(qint64, entero);
    QCOMPARE(sys::Val(valor), numero);
    QCOMPARE(sys::ValEntero(valor), entero);
  }
};

QTEST_GUILESS_MAIN(TstVal)
#include "tst_val.moc"
