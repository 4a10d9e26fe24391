// The fixed-point money type: conversions, exact sums, rounded products and quotients.
#include <QtTest>
#include <stdexcept>

#include "core/currency.h"

// Pins down Currency, an amount held as a 64-bit count of ten-thousandths, so 31.11 has a Raw() of
// 311100. Slots ending in _data fill a table, and Qt Test then calls the slot of the same name
// once per row. Amounts enter from doubles, text, variants or whole numbers and are compared as
// raw counts or as text, so a difference of one ten-thousandth shows. The slots share no state and
// may run in any order.
class TstCurrency : public QObject {
  Q_OBJECT

 private slots:

  void fromDouble_data();
  void fromDouble();
  void fromText_data();
  void fromText();
  void fromVariant();
  void text();
  void arithmetic();
  void exactProduct();
  void doubleText_data();
  void doubleText();
  void outOfRange();
};

void TstCurrency::fromDouble_data() {
  QTest::addColumn<double>("valor");
  QTest::addColumn<qint64>("raw");
  QTest::newRow("binary 31.11") << 1037.0 * 3.0 / 100.0 << qint64(311100);
  // The expected value is the decimal amount times 10000: 2.885 gives 28850, whatever the binary
  // neighbour of 2.885 is.
  QTest::newRow("2.885 as written") << 2.885 << qint64(28850);
  // Scaled this is 10000.5, an exact half, which goes up to 10001; the next row scales to 10000.4
  // and drops to 10000.
  QTest::newRow("fifth decimal rounds up") << 1.00005 << qint64(10001);
  QTest::newRow("fifth decimal rounds down") << 1.00004 << qint64(10000);
  QTest::newRow("half away from zero, negative") << -0.00005 << qint64(-1);
  QTest::newRow("zero") << 0.0 << qint64(0);
  QTest::newRow("tiny") << 1e-9 << qint64(0);
  QTest::newRow("large") << 12345678901.2345 << qint64(123456789012345);
  // At 15 digits the value reads 123456789012.346, so the raw count ends in 3460 and the sixteenth
  // digit is gone before scaling.
  QTest::newRow("read to 15 significant digits") << 123456789012.3456 << qint64(1234567890123460);
}

void TstCurrency::fromDouble() {
  QFETCH(double, valor);
  QFETCH(qint64, raw);
  QCOMPARE(Currency::FromDouble(valor).Raw(), raw);
}

void TstCurrency::fromText_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<qint64>("raw");
  QTest::newRow("plain") << "12345.67" << true << qint64(123456700);
  QTest::newRow("blanks and sign") << "  -5.5 " << true << qint64(-55000);
  QTest::newRow("plus sign") << "+3" << true << qint64(30000);
  // Commas are skipped as grouping marks and the point is the decimal mark: 1,234.56 gives
  // 12345600.
  QTest::newRow("thousands grouping") << "1,234.56" << true << qint64(12345600);
  QTest::newRow("leading point") << ".5" << true << qint64(5000);
  QTest::newRow("fifth decimal rounds") << "0.00005" << true << qint64(1);
  // Rounding must happen once, from the whole text: 1234.49 drops to 1234, while rounding first to
  // 0.12345 and then again would give 1235.
  QTest::newRow("fifth decimal 4 drops") << "0.123449" << true << qint64(1234);
  QTest::newRow("empty") << "" << false << qint64(0);
  QTest::newRow("sign only") << "-" << false << qint64(0);
  QTest::newRow("letters") << "12a" << false << qint64(0);
  QTest::newRow("two points") << "1.2.3" << false << qint64(0);
  // Times 10000 this is about 1e21, beyond 64 bits; text reports that through the flag with an
  // amount of 0, not by throwing.
  QTest::newRow("too large") << "99999999999999999" << false << qint64(0);
}

void TstCurrency::fromText() {
  QFETCH(QString, texto);
  QFETCH(bool, ok);
  QFETCH(qint64, raw);
  // Starts as the opposite of the expected flag, so the comparison fails if FromText never writes
  // it.
  bool leido = !ok;
  QCOMPARE(Currency::FromText(texto, &leido).Raw(), raw);
  QCOMPARE(leido, ok);
}

void TstCurrency::fromVariant() {
  QVERIFY(!Currency::FromVariant(QVariant()).has_value());
  // A null that carries the type Double must also count as no value; converting it blindly would
  // give 0, which is a real amount.
  QVERIFY(!Currency::FromVariant(QVariant(QMetaType(QMetaType::Double))).has_value());
  QCOMPARE(Currency::FromVariant(QVariant(7))->Raw(), qint64(70000));
  QCOMPARE(Currency::FromVariant(QVariant(31.109999999999999))->Raw(), qint64(311100));
  QCOMPARE(Currency::FromVariant(QVariant(QStringLiteral("12.5")))->Raw(), qint64(125000));
  // Text with an exponent is accepted too: 1E-02 is 0.01, a raw count of 100.
  QCOMPARE(Currency::FromVariant(QVariant(QStringLiteral("1E-02")))->Raw(), qint64(100));
  QVERIFY(!Currency::FromVariant(QVariant(QStringLiteral("abc"))).has_value());
}

// ToString drops trailing zeros, whereas ToFixed rounds half away from zero and pads to the digits
// asked for, so 2.885 becomes 2.89 and 90 becomes 90.00.
void TstCurrency::text() {
  QCOMPARE(Currency::FromText(QStringLiteral("12.30")).ToString(), QStringLiteral("12.3"));
  QCOMPARE(Currency::FromText(QStringLiteral("7")).ToString(), QStringLiteral("7"));
  QCOMPARE(Currency::FromText(QStringLiteral("-0.0005")).ToString(), QStringLiteral("-0.0005"));
  QCOMPARE(Currency().ToString(), QStringLiteral("0"));
  QCOMPARE(Currency::FromText(QStringLiteral("2.885")).ToFixed(2), QStringLiteral("2.89"));
  QCOMPARE(Currency::FromText(QStringLiteral("-2.885")).ToFixed(2), QStringLiteral("-2.89"));
  QCOMPARE(Currency::FromText(QStringLiteral("2.884")).ToFixed(2), QStringLiteral("2.88"));
  QCOMPARE(Currency::FromText(QStringLiteral("90")).ToFixed(2), QStringLiteral("90.00"));
  // An amount that rounds to zero loses its sign, so no "-0.00" is shown.
  QCOMPARE(Currency::FromText(QStringLiteral("-0.001")).ToFixed(2), QStringLiteral("0.00"));
  QCOMPARE(Currency::FromText(QStringLiteral("1234.5")).ToFixed(0), QStringLiteral("1235"));
  QCOMPARE(Currency::FromText(QStringLiteral("1234.5678")).Truncated().ToString(), QStringLiteral("1234"));
  QCOMPARE(Currency::FromText(QStringLiteral("0.1")).ToDouble(), 0.1);
}

void TstCurrency::arithmetic() {
  const Currency a = Currency::FromText(QStringLiteral("0.1"));
  const Currency b = Currency::FromText(QStringLiteral("0.2"));
  QCOMPARE((a + b), Currency::FromText(QStringLiteral("0.3")));  // exact, unlike binary doubles
  QCOMPARE((b - a - a).Raw(), qint64(0));
  QCOMPARE((-a).Raw(), qint64(-1000));
  // Products and quotients round half away from zero to four decimals.
  QCOMPARE((Currency::FromText(QStringLiteral("1.2345")) * Currency::FromText(QStringLiteral("0.5"))).ToString(),
           QStringLiteral("0.6173"));  // 0.61725
  // The exact product is -0.61725; the half moves away from zero to -0.6173, mirroring the
  // positive case.
  QCOMPARE((Currency::FromText(QStringLiteral("-1.2345")) * Currency::FromText(QStringLiteral("0.5"))).ToString(),
           QStringLiteral("-0.6173"));
  QCOMPARE((Currency::FromInteger(150) * Currency::FromInteger(10)).ToString(), QStringLiteral("1500"));
  QCOMPARE((Currency::FromInteger(10) / Currency::FromInteger(3)).ToString(), QStringLiteral("3.3333"));
  QCOMPARE((Currency::FromInteger(20) / Currency::FromInteger(3)).ToString(), QStringLiteral("6.6667"));
  QCOMPARE((Currency::FromInteger(1) / qint64(8)).ToString(), QStringLiteral("0.125"));
  QCOMPARE((Currency::FromInteger(3) * qint64(4)).ToString(), QStringLiteral("12"));
  QCOMPARE(Currency::FromInteger(1037).Percent(Currency::FromInteger(3)).ToString(), QStringLiteral("31.11"));
  // Percent rounds once, after dividing by 100: 12345.67 * 3.5 / 100 = 432.09845, which becomes
  // 432.0985.
  QCOMPARE(Currency::FromText(QStringLiteral("12345.67")).Percent(Currency::FromText(QStringLiteral("3.5"))).ToString(),
           QStringLiteral("432.0985"));  // 432.09845
  QVERIFY(a < b);
  QVERIFY(b >= a);
  QVERIFY(a != b);
  Currency s;
  s += a;
  s += b;
  s -= a;
  QCOMPARE(s, b);
  // Dividing by a zero amount throws, so callers need to check the divisor or catch
  // std::domain_error.
  QVERIFY_THROWS_EXCEPTION(std::domain_error, a / Currency());
}

// The wide product multiplies the raw counts without rounding: 123456700 * 35000 = 4320984500000.
// Each factor brings four decimals, and reading the result with ten instead of eight also divides
// by 100, giving the percentage 432.09845.
void TstCurrency::exactProduct() {
  const CurrencyWide p = Currency::ExactProduct(Currency::FromText(QStringLiteral("12345.67")),
                                                Currency::FromText(QStringLiteral("3.5")));
  QCOMPARE(Currency::ExactText(p, 10), QStringLiteral("432.09845"));
  // The third argument keeps the trailing zeros up to the ten decimals.
  QCOMPARE(Currency::ExactText(p, 10, true), QStringLiteral("432.0984500000"));
  QCOMPARE(Currency::ExactText(-p, 10), QStringLiteral("-432.09845"));
  QCOMPARE(Currency::ExactText(0, 10), QStringLiteral("0"));
  QCOMPARE(Currency::ExactText(5, 3), QStringLiteral("0.005"));
  // Products beyond 64 bits stay exact.
  const Currency big = Currency::FromInteger(900000000000LL);
  // The raw counts are 9e15 each and their product 8.1e31, far above the 64-bit limit of about
  // 9.2e18.
  QCOMPARE(Currency::ExactText(Currency::ExactProduct(big, big), 8), QStringLiteral("810000000000000000000000"));
}

void TstCurrency::doubleText_data() {
  QTest::addColumn<double>("valor");
  QTest::addColumn<QString>("texto");
  QTest::newRow("binary 31.11") << 31.109999999999999 << "31.11";
  // Small and large values are written out in full, without an exponent.
  QTest::newRow("tiny") << 1e-05 << "0.00001";
  QTest::newRow("negative whole") << -5.0 << "-5";
  QTest::newRow("zero") << 0.0 << "0";
  QTest::newRow("negative zero") << -0.0 << "0";
  QTest::newRow("large") << 1.5e16 << "15000000000000000";
  QTest::newRow("fifteen digits") << 123456789.123456 << "123456789.123456";
  // NaN has no decimal text, so the result is empty.
  QTest::newRow("NaN") << qQNaN() << "";
}

void TstCurrency::doubleText() {
  QFETCH(double, valor);
  QFETCH(QString, texto);
  QCOMPARE(Currency::DoubleText(valor), texto);
}

void TstCurrency::outOfRange() {
  // The largest amount is 922337203685477.5807; one more raw unit must throw, not wrap round to a
  // negative amount.
  const Currency max = Currency::FromRaw(std::numeric_limits<qint64>::max());
  QVERIFY_THROWS_EXCEPTION(std::overflow_error, max + Currency::FromRaw(1));
  QVERIFY_THROWS_EXCEPTION(std::overflow_error, max * qint64(2));
  QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::FromDouble(1e30));
  QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::FromDouble(qInf()));
}

QTEST_GUILESS_MAIN(TstCurrency)
#include "tst_currency.moc"
