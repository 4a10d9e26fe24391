// The monthly window's rules without a window: numbering, the month's checks, the status texts, the
// carried balance and the attach window's amounts (the taxable amounts' and withholdings' checks are
// tests/core/tst_reglas_montos.cpp and tst_reglas_retencion.cpp).
#include <QtTest>

#include "core/rutinas_comunes.h"
#include "monthly/reglas_mensual.h"
#include "platform/sys/error.h"

using namespace monthly;


namespace {
// Amounts are given as text so that a decimal such as 100.25 does not pass through a double.
Currency C(const char* t) { return Currency::FromText(QString::fromLatin1(t)); }
}  // namespace

// QtTest pairs each slot with the one of the same name plus _data. Rename both together, or QFETCH
// and QTEST find no row to read.
class TstReglas : public QObject {
  Q_OBJECT

 private slots:
  void numbering_data() {
    QTest::addColumn<bool>("hay");
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<bool>("marca");
    QTest::addColumn<int>("nro");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("rechazada");
    QTest::newRow("first of the month") << false << 0 << false << 0 << "Original" << false;
    // A posted newest version gives the next number: 0 becomes 1, and any number above 0 is
    // expected as Rectificativo.
    QTest::newRow("original posted") << true << 0 << true << 1 << "Rectificativo" << false;
    QTest::newRow("second rectification") << true << 1 << true << 2 << "Rectificativo" << false;
    // The refusal returns the same number and type as the first version of a month, so rechazada
    // must be read before the other two fields are used.
    QTest::newRow("newest not posted") << true << 1 << false << 0 << "Original" << true;
  }
  void numbering() {
    QFETCH(bool, hay);
    QFETCH(int, ultimo);
    QFETCH(bool, marca);
    std::optional<VersionMes> v;
    // In the first row v stays empty, and the values of ultimo and marca there play no part.
    if (hay) v = VersionMes{ultimo, marca};
    const Numeracion n = Numerar_Anticipo(v);
    // QTEST requires the value's type to be exactly the column's type, hence the cast to int.
    QTEST(static_cast<int>(n.NroAnticipo), "nro");
    QTEST(n.tipo, "tipo");
    QTEST(n.rechazada, "rechazada");
  }

  // Two limits give two messages: 0 and 13 are not months, whereas 2 and 12 are months outside the
  // period. An empty message means the month is accepted.
  void monthChecks_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("empty") << "" << kAnticipoObligatorio;
    QTest::newRow("zero") << "0" << kAnticipoMeses;
    QTest::newRow("thirteen") << "13" << kAnticipoMeses;
    QTest::newRow("before the period") << "2" << kAnticipoFueraDeRango;
    QTest::newRow("first month of the period") << "3" << QString();
    QTest::newRow("last month of the period") << "11" << QString();
    QTest::newRow("after the period") << "12" << kAnticipoFueraDeRango;
  }
  void monthChecks() {
    QFETCH(QString, texto);
    // The period runs from March to November 2024 with both ends included, so 3 and 11 pass while
    // their neighbours 2 and 12 fail.
    QTEST(Validar_Mes_Anticipo(texto, QDate(2024, 3, 1), QDate(2024, 11, 30)), "mensaje");
  }

  void statusTexts() {
    QCOMPARE(Panel_DDJJ_Anio(2024), QStringLiteral("  DD.JJ. Anual Seleccionada - Año: 2024"));
    // The blanks at the start and between the parts belong to the text and are compared too.
    // Number 0 reads as the original, a higher one as a rectification.
    QCOMPARE(Panel_DDJJ_Numero(2), QStringLiteral(" Nº: 2   Rectificativa"));
    QCOMPARE(Panel_DDJJ_Numero(0), QStringLiteral(" Nº: 0   Original"));
    QCOMPARE(Panel_Anticipo_Numero(1), QStringLiteral(" Nº: 1   Rectificativo"));
    // A null value gives an empty caption even when the second argument is true. With 0 that
    // argument makes no difference, and 1 switches to the opposite action.
    QCOMPARE(Caption_Actualiza(QVariant(), true), QString());
    QCOMPARE(Caption_Actualiza(0, true), QStringLiteral("Afecta el Anticipo a la DD.JJ."));
    QCOMPARE(Caption_Actualiza(0, false), QStringLiteral("Afecta el Anticipo a la DD.JJ."));
    QCOMPARE(Caption_Actualiza(1, true), QStringLiteral("Desafecta el Anticipo de la DD.JJ."));
  }

  // The withholdings use up the balance down to zero: the part is the smaller of the two amounts
  // and the new balance is what remains. In each row the two results add up to the original
  // balance, as in 70 + 30 = 100.
  void carriedBalance_data() {
    QTest::addColumn<Currency>("saldo");
    QTest::addColumn<Currency>("retenciones");
    QTest::addColumn<Currency>("nuevo");
    QTest::addColumn<Currency>("parte");
    QTest::newRow("balance above withholdings") << C("100") << C("30") << C("70") << C("30");
    QTest::newRow("balance below withholdings") << C("30") << C("100") << C("0") << C("30");
    QTest::newRow("equal") << C("45.5") << C("45.5") << C("0") << C("45.5");
  }
  void carriedBalance() {
    QFETCH(Currency, saldo);
    QFETCH(Currency, retenciones);
    const SaldoArrastre s = Calcula_Saldo_Arrastre(saldo, retenciones);
    QTEST(s.saldo, "nuevo");
    QTEST(s.saldoRetencion, "parte");
  }

  void detachedOtherPayments() {
    QCOMPARE(OtrosPagos_Desafectados(C("100"), C("30")), C("70"));
    // Taking 100 from 30 stops at 0 instead of going to -70.
    QCOMPARE(OtrosPagos_Desafectados(C("30"), C("100")), C("0"));
  }

  void attachAmounts_data() {
    QTest::addColumn<Currency>("minimo");
    QTest::addColumn<QString>("impuesto");
    QTest::addColumn<Currency>("pagos");
    QTest::addColumn<Currency>("dif");
    QTest::addColumn<Currency>("subtotal");
    QTest::addColumn<Currency>("saldo");
    // The difference lifts the tax to the minimum: 150 - 100 = 50, so the subtotal is 100 + 50 =
    // 150. With no other payments the final balance is the same 150.
    QTest::newRow("minimum above the tax") << C("150") << "100" << C("0") << C("50") << C("150") << C("150");
    QTest::newRow("minimum below the tax") << C("80") << "100.25" << C("0") << C("0") << C("100.25") << C("100.25");
    // 150 - 200 would be -50, but the final balance stops at 0, while the subtotal is not touched
    // by the payments.
    QTest::newRow("paid beyond the subtotal") << C("150") << "100" << C("200") << C("50") << C("150") << C("0");
  }
  void attachAmounts() {
    // Fields not set below keep their defaults, and the expected amounts assume that those add
    // nothing.
    DatosAfectar d;
    QFETCH(Currency, minimo);
    QFETCH(QString, impuesto);
    QFETCH(Currency, pagos);
    d.minimo = minimo;
    d.impuesto = impuesto;
    d.otrosPagos = pagos;
    const ImportesAfectar r = Calcula_Importes_Afectar(d);
    QTEST(r.difMinimo, "dif");
    QTEST(r.subtotal, "subtotal");
    QTEST(r.saldoFinal, "saldo");
  }

  // A tax text that a Currency cannot hold is a failure the window reports, never an amount of 0.
  void attachAmountsTaxBeyondRange() {
    DatosAfectar d;
    // The tax is the sole field set, so the exception has to come from converting this text inside
    // the calculation.
    d.impuesto = QStringLiteral("99999999999999999");
    QVERIFY_THROWS_EXCEPTION(sys::Error, Calcula_Importes_Afectar(d));
  }
};

QTEST_GUILESS_MAIN(TstReglas)
#include "tst_reglas_mensual.moc"
