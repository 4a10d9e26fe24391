// The one reader of typed amounts: separators as the amount boxes take them, four decimals, and a
// refusal (no value) for what a Currency cannot hold instead of a silent 0.
#include <QtTest>

#include "core/importe.h"
#include "core/rutinas_comunes.h"

class TstImporte : public QObject {
  Q_OBJECT

 private slots:
  void leer_data();
  void leer();
};

void TstImporte::leer_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<bool>("leido");
  QTest::addColumn<qint64>("raw");  // ten-thousandths
  QTest::newRow("empty is 0") << "" << true << qint64(0);
  QTest::newRow("blanks are 0") << "   " << true << qint64(0);
  QTest::newRow("whole") << "1500" << true << qint64(15000000);
  QTest::newRow("comma decimals") << "1234,56" << true << qint64(12345600);
  QTest::newRow("point decimals") << "1234.56" << true << qint64(12345600);
  QTest::newRow("thousands then comma") << "12.500,5" << true << qint64(125005000);
  QTest::newRow("thousands then point") << "12,500.5" << true << qint64(125005000);
  QTest::newRow("negative") << "-1.234,56" << true << qint64(-12345600);
  QTest::newRow("four decimals kept") << "0,1234" << true << qint64(1234);
  QTest::newRow("fifth decimal rounds up") << "0,12345" << true << qint64(1235);
  QTest::newRow("fifth decimal below half") << "0,12344" << true << qint64(1234);
  QTest::newRow("largest amount") << "922337203685477,5807" << true << qint64(INT64_MAX);
  QTest::newRow("past the largest amount") << "922337203685477,5808" << false << qint64(0);
  QTest::newRow("far past the range") << "99999999999999999999" << false << qint64(0);
  QTest::newRow("no digits") << "-" << false << qint64(0);
  QTest::newRow("a letter") << "12a5" << false << qint64(0);
  QTest::newRow("sign behind") << "12-" << false << qint64(0);
  QTest::newRow("sign inside") << "1-2" << false << qint64(0);
  // What the payment form's boxes used to be read with (the decimal separator in force, thousands
  // groups skipped, anything else 0), row by row where the one reader differs or might be thought to.
  QTest::newRow("blanks around") << " 12.5 " << true << qint64(125000);
  QTest::newRow("formatted amount") << "1,234,567.89" << true << qint64(12345678900);
  QTest::newRow("negative formatted") << "-5.00" << true << qint64(-50000);
  QTest::newRow("separator last") << "12." << true << qint64(120000);
  QTest::newRow("separator first") << ".5" << true << qint64(5000);
  QTest::newRow("one comma: decimal, not thousands") << "1,234" << true << qint64(12340);
  QTest::newRow("several groups: the last is decimal") << "1,2,3" << true << qint64(123000);
  QTest::newRow("blank inside is skipped") << "1 234" << true << qint64(12340000);
  QTest::newRow("leading plus is refused") << "+5" << false << qint64(0);
  QTest::newRow("lone separator is no amount") << "." << false << qint64(0);
  QTest::newRow("letters are no amount") << "abc" << false << qint64(0);
}

void TstImporte::leer() {
  QFETCH(QString, texto);
  QFETCH(bool, leido);
  QFETCH(qint64, raw);
  const std::optional<Currency> c = core::LeerImporte(texto);
  QCOMPARE(c.has_value(), leido);
  if (leido) QCOMPARE(c->Raw(), raw);
}

QTEST_GUILESS_MAIN(TstImporte)
#include "tst_importe.moc"
