// Provisional and real registration numbers: the one boundary at 1000, and the number as printed.
#include <QtTest>

#include "core/numero_inscripcion.h"

// Each check pairs a slot with its _data slot: Qt Test runs the plain slot once per row, and
// QFETCH reads the columns by name, so the names and types must match on both sides.
class TstNumeroInscripcion : public QObject {
  Q_OBJECT

 private slots:
  // The two answers are separate columns because they are not opposites: 1000 gives false for
  // both, and 1000.5 is already real.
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
    // No number at all counts as provisional too, so EsNumeroProvisorio alone cannot tell the two
    // apart.
    QTest::newRow("none (0)") << 0.0 << true << false;
  }
  void boundary() {
    QFETCH(double, numero);
    QFETCH(bool, provisorio);
    QFETCH(bool, real);
    QCOMPARE(core::EsNumeroProvisorio(numero), provisorio);
    QCOMPARE(core::EsNumeroReal(numero), real);
  }

  // The number as the printed forms show it: the check digit after a hyphen, none for a provisional
  // number; a number held as text (a provider's) alike.
  void printedText_data() {
    // A QVariant column, because the text must come out the same whether the value is an integer,
    // a double or a string.
    QTest::addColumn<QVariant>("numero");
    QTest::addColumn<QString>("texto");
    QTest::newRow("provisional") << QVariant(qlonglong(457)) << QStringLiteral("457");
    QTest::newRow("last provisional") << QVariant(999) << QStringLiteral("999");
    QTest::newRow("first provisional") << QVariant(1) << QStringLiteral("1");
    // The last digit is the check digit, so 1000 splits into 100 and 0; 999 is the last number
    // printed whole.
    QTest::newRow("1000 is not provisional") << QVariant(1000) << QStringLiteral("100-0");
    QTest::newRow("six digits") << QVariant(qlonglong(765432)) << QStringLiteral("76543-2");
    QTest::newRow("seven digits") << QVariant(qlonglong(7654321)) << QStringLiteral("765432-1");
    QTest::newRow("stored as a double") << QVariant(1234567.0) << QStringLiteral("123456-7");
    QTest::newRow("held as text") << QVariant(QStringLiteral("1100007")) << QStringLiteral("110000-7");
    QTest::newRow("provisional held as text") << QVariant(QStringLiteral("457")) << QStringLiteral("457");
    // Text that cannot be read as a number comes back unchanged instead of being blanked.
    QTest::newRow("text that is no number") << QVariant(QStringLiteral("S/N")) << QStringLiteral("S/N");
    QTest::newRow("empty text") << QVariant(QString()) << QString();
    QTest::newRow("null") << QVariant() << QString();
  }
  void printedText() {
    QFETCH(QVariant, numero);
    QFETCH(QString, texto);
    QCOMPARE(core::TextoNumeroInscripcion(numero), texto);
  }
};

QTEST_GUILESS_MAIN(TstNumeroInscripcion)
#include "tst_numero_inscripcion.moc"
