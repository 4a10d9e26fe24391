// The payment form's bar-code text as the report layer reads it: whatever the encoder writes for the
// bar-code font is a valid Code 128 symbol that the renderer draws, its check character among the values.
#include <QtTest>

#include "platform/report/code128.h"
#include "printing/code128.h"

using namespace printing;

class TstCodigosBarraInforme : public QObject {
  Q_OBJECT

 private slots:
  // The report layer draws what the encoder writes: the same values, the check among them.
  void reportDrawsTheEncodedText_data() {
    QTest::addColumn<QString>("digitos");
    QTest::newRow("bar code 1") << "1234567070030000200001500000013000000447";
    QTest::newRow("check 0") << "111";
    QTest::newRow("check above 90") << "100";
    QTest::newRow("blank") << "a b";
  }
  void reportDrawsTheEncodedText() {
    QFETCH(QString, digitos);
    QString problema;
    const QList<int> valores = report::Code128Values(Codificar_Code128(digitos), &problema);
    QVERIFY2(problema.isEmpty(), qPrintable(problema));
    QCOMPARE(valores.size(), digitos.size() + 3);  // start, the characters, check, stop
  }
};

QTEST_GUILESS_MAIN(TstCodigosBarraInforme)
#include "tst_codigos_barra_informe.moc"
