// Provisional and real registration numbers: the one boundary at 1000.
#include <QtTest>

#include "core/numero_inscripcion.h"

class TstNumeroInscripcion : public QObject {
  Q_OBJECT

 private slots:
  void boundary_data() {
    QTest::addColumn<double>("numero");
    QTest::addColumn<bool>("provisorio");
    QTest::addColumn<bool>("real");
    QTest::newRow("first provisional") << 1.0 << true << false;
    QTest::newRow("last provisional") << 999.0 << true << false;
    QTest::newRow("1000 is neither") << 1000.0 << false << false;
    QTest::newRow("first real") << 1001.0 << false << true;
    QTest::newRow("a fraction above 1000") << 1000.5 << false << true;
    QTest::newRow("a large real number") << 9999999.0 << false << true;
    QTest::newRow("none (0)") << 0.0 << true << false;
  }
  void boundary() {
    QFETCH(double, numero);
    QFETCH(bool, provisorio);
    QFETCH(bool, real);
    QCOMPARE(core::EsNumeroProvisorio(numero), provisorio);
    QCOMPARE(core::EsNumeroReal(numero), real);
  }
};

QTEST_GUILESS_MAIN(TstNumeroInscripcion)
#include "tst_numero_inscripcion.moc"
