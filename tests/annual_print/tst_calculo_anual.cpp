// The annual form's computations without a window: the line minimum, the month loop (every month, full
// precision, the lines' order), the control number's final step and the printed form's sum.
#include <QtTest>
#include <cmath>

#include "annual_print/calculo_anual.h"

using namespace annual_print;

namespace {

// Zeroes the units of months 1 to 12 so a test sets just the months it cares about; Imponible
// stays as LineaAnual constructs it. maximo is a QVariant, so a Null limit can be passed as well
// as a number.
LineaAnual Linea(qint64 actividad, qint64 alicuota, double importe, double minimo, double mxu = 0,
                 const QVariant& maximo = 0) {
  LineaAnual l;
  l.Actividad = actividad;
  l.Alicuota = alicuota;
  l.Importe = importe;
  l.MontoMinimo = minimo;
  l.MontoxUnidad = mxu;
  l.Maximo = maximo;
  for (int m = 1; m <= 12; ++m) l.Unidades[m] = 0;
  return l;
}

// The year of the worked example: three lines in command order.
std::vector<LineaAnual> AnioTrabajado() {
  // The rates 3, 3.5 and 2 are out of order on purpose of the minimum rule: in March the third
  // line comes after a higher rate, while in April it stands alone with an amount.
  LineaAnual a = Linea(111111, 1, 3, 150);
  LineaAnual b = Linea(222222, 2, 3.5, 80);
  LineaAnual c = Linea(333333, 1, 2, 60, 25, 4);
  a.Imponible[3] = 3000.00;
  b.Imponible[3] = 1234.56;
  c.Imponible[3] = 500.00;
  c.Unidades[3] = 8;
  c.Imponible[4] = 800.00;
  c.Unidades[4] = 8;
  a.Imponible[5] = 10000.00;
  return {a, b, c};
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. The class has no fields, so no slot depends on what another left behind.
class TstCalculoAnual : public QObject {
  Q_OBJECT

 private slots:
  void montoMinimo_data() {
    QTest::addColumn<QVariant>("minimo");
    QTest::addColumn<QVariant>("anterior");
    QTest::addColumn<QVariant>("mxu");
    QTest::addColumn<QVariant>("unidades");
    QTest::addColumn<QVariant>("limite");
    QTest::addColumn<double>("esperado");
    QTest::newRow("plain minimum") << QVariant(50) << QVariant(0) << QVariant(0) << QVariant(0) << QVariant(0) << 50.0;
    // 12 units pass the limit of 10, so 5 × 12 = 60 replaces the line's own 50.
    QTest::newRow("units above the limit") << QVariant(50) << QVariant(0) << QVariant(5) << QVariant(12) << QVariant(10) << 60.0;
    QTest::newRow("units at the limit") << QVariant(50) << QVariant(0) << QVariant(5) << QVariant(10) << QVariant(10) << 50.0;
    // The minimum found so far is an input too: the result is the larger of 70 and 50, so a later
    // line cannot lower it.
    QTest::newRow("earlier minimum larger") << QVariant(50) << QVariant(70) << QVariant(0) << QVariant(0) << QVariant(0) << 70.0;
    QTest::newRow("null per unit counts 0") << QVariant(50) << QVariant(0) << QVariant() << QVariant(12) << QVariant(10) << 50.0;
    QTest::newRow("null units never pass") << QVariant(50) << QVariant(0) << QVariant(5) << QVariant() << QVariant(10) << 50.0;
    QTest::newRow("null limit never passes") << QVariant(50) << QVariant(0) << QVariant(5) << QVariant(99) << QVariant() << 50.0;
  }
  void montoMinimo() {
    QFETCH(QVariant, minimo);
    QFETCH(QVariant, anterior);
    QFETCH(QVariant, mxu);
    QFETCH(QVariant, unidades);
    QFETCH(QVariant, limite);
    QFETCH(double, esperado);
    QCOMPARE(MontoMinimo(minimo, anterior, mxu, unidades, limite), esperado);
  }

  // One month (March) of one or two lines: tax, month minimum, difference.
  void mes_data() {
    QTest::addColumn<QList<double>>("linea1");  // rate, minimum, per unit, limit, amount, units
    QTest::addColumn<QList<double>>("linea2");  // empty: one line
    QTest::addColumn<double>("impuesto");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("diferencia");
    QTest::newRow("tax below minimum") << QList<double>{3, 50, 0, 0, 1000, 0} << QList<double>{} << 30.0 << 50.0 << 20.0;
    QTest::newRow("tax above minimum") << QList<double>{3, 50, 0, 0, 2000, 0} << QList<double>{} << 60.0 << 50.0 << 0.0;
    QTest::newRow("unit minimum 12 units") << QList<double>{3, 50, 5, 10, 1000, 12} << QList<double>{} << 30.0 << 60.0 << 30.0;
    QTest::newRow("unit minimum 10 units") << QList<double>{3, 50, 5, 10, 1000, 10} << QList<double>{} << 30.0 << 50.0 << 20.0;
    // The line's minimum is 50, yet without a taxable amount the month owes no minimum and no
    // difference.
    QTest::newRow("no amounts") << QList<double>{3, 50, 0, 0, 0, 0} << QList<double>{} << 0.0 << 0.0 << 0.0;
    // The tax is 3 + 2 = 5. The second line's 80 is ignored because its rate is below the 3
    // already met, so the minimum stays 40 and the difference is 35.
    QTest::newRow("lower rate after higher") << QList<double>{3, 40, 0, 0, 100, 0} << QList<double>{2, 80, 0, 0, 100, 0}
                                             << 5.0 << 40.0 << 35.0;
    // With the rates rising both lines count, and the larger minimum wins even though it belongs
    // to the lower rate: 80 - 5 = 75.
    QTest::newRow("higher rate after lower") << QList<double>{2, 80, 0, 0, 100, 0} << QList<double>{3, 40, 0, 0, 100, 0}
                                             << 5.0 << 80.0 << 75.0;
  }
  void mes() {
    QFETCH(QList<double>, linea1);
    QFETCH(QList<double>, linea2);
    QFETCH(double, impuesto);
    QFETCH(double, minimo);
    QFETCH(double, diferencia);
    std::vector<LineaAnual> lineas;
    for (const QList<double>& v : {linea1, linea2}) {
      if (v.isEmpty()) continue;
      LineaAnual l = Linea(100 + lineas.size(), 1, v[0], v[1], v[2], v[3]);
      l.Imponible[3] = v[4];
      l.Unidades[3] = v[5];
      lineas.push_back(l);
    }
    const ImpuestoAnual r = CalcularImpuesto(lineas);
    QCOMPARE(r.Impuesto[3], impuesto);
    QCOMPARE(r.Minimo[3], minimo);
    QCOMPARE(r.DifMinimo[3], diferencia);
    // Index 13 holds the year's total. Only March has amounts here, so the total must equal March.
    QCOMPARE(r.Impuesto[13], impuesto);
    QCOMPARE(r.DifMinimo[13], diferencia);
  }

  void anioTrabajado() {
    const ImpuestoAnual r = CalcularImpuesto(AnioTrabajado());
    // 90 + 43.2096 + 10 = 143.2096, with the terms added in the lines' order, since floating-point
    // sums can depend on it.
    const double marzo = 3000.00 * 3 / 100 + 1234.56 * 3.5 / 100 + 500.00 * 2 / 100;
    QCOMPARE(r.Impuesto[3], marzo);
    QVERIFY(std::fabs(r.Impuesto[3] - 143.2096) < 1e-9);
    QCOMPARE(r.Minimo[3], 150.0);  // the third line (2 < 3.5) does not count, though its unit minimum is 200
    QVERIFY(std::fabs(r.DifMinimo[3] - 6.7904) < 1e-9);
    // 800 at 2 % is 16. The 8 units pass the limit of 4, so the minimum is 25 × 8 = 200 instead of
    // 60, leaving 184. The higher rates of the other two lines do not shut this line out, because
    // they have no amount in April.
    QCOMPARE(r.Impuesto[4], 16.0);
    QCOMPARE(r.Minimo[4], 200.0);
    QCOMPARE(r.DifMinimo[4], 184.0);
    QCOMPARE(r.Impuesto[5], 300.0);
    // The tax of 300 exceeds the minimum, so the difference stops at 0 instead of going negative.
    QCOMPARE(r.DifMinimo[5], 0.0);
    for (int m : {1, 2, 6, 7, 8, 9, 10, 11, 12}) {
      QCOMPARE(r.Impuesto[m], 0.0);
      QCOMPARE(r.DifMinimo[m], 0.0);
    }
    QCOMPARE(r.Impuesto[13], marzo + 16.0 + 300.0);
    QVERIFY(std::fabs(r.Impuesto[13] - 459.2096) < 1e-9);
    // The yearly difference adds the months' differences, 6.7904 + 184 = 190.7904. Taking yearly
    // minimum less yearly tax would let May's surplus cancel them.
    QVERIFY(std::fabs(r.DifMinimo[13] - 190.7904) < 1e-9);
    QVERIFY(std::fabs(r.Impuesto[3] - 143.20) > 0.009);  // nothing cut to cents
  }

  void nroControlFinal_data() {
    QTest::addColumn<double>("redondeado");
    QTest::addColumn<int>("esperado");
    QTest::newRow("eight digits") << 12345678.0 << 5678;
    // The result is a number made of the last four digits, so 10042 leaves 0042, which is 42.
    // Padding is left to whoever writes it out.
    QTest::newRow("leading zeros") << 10042.0 << 42;
    QTest::newRow("three digits") << 123.0 << 123;
    QTest::newRow("below 100") << 57.0 << 57;
    QTest::newRow("zero") << 0.0 << 0;
  }
  void nroControlFinal() {
    QFETCH(double, redondeado);
    QFETCH(int, esperado);
    // The final step divides by 0.0739125: hand it the sum that gives the wanted quotient.
    QCOMPARE(NroControlFinal(redondeado * 0.0739125), esperado);
  }

  void cabeceraOriginalYRectificativa() {
    // An original (0) and a first rectification (1) share one header term, 7654321 + 2024 + 1 +
    // 125 = 7656471; from 2 on the number itself is added.
    QCOMPARE(TerminoCabecera(7654321, 2024, 0), TerminoCabecera(7654321, 2024, 1));
    QCOMPARE(TerminoCabecera(7654321, 2024, 2), 7654321.0 + 2024 + 2 + 125);
  }

  // The worked declaration, over the whole year and from April on.
  void declaracionTrabajada_data() {
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<int>("esperado");
    QTest::newRow("whole year") << QDate(2024, 1, 1) << 8584;
    // Starting in April leaves March's 1000.50 outside the period and the number changes. The
    // diskette's own sum ignores the period and gives 8584 for both starts.
    QTest::newRow("from April") << QDate(2024, 4, 1) << 7975;
  }
  void declaracionTrabajada() {
    QFETCH(QDate, desde);
    QFETCH(int, esperado);
    LineaAnual l = Linea(620100, 3, 3, 0);
    l.Imponible[3] = 1000.50;
    l.Imponible[12] = 200.00;
    DatosControl d;
    d.NIbrutos = 7654321;
    d.AnioDDJJ = 2024;
    d.NroDDJJ = 1;
    d.PeriodoDesde = desde;
    d.PeriodoHasta = QDate(2024, 12, 31);
    d.OtrosPagos = 10.00;
    d.Depositado[4] = 50.25;
    d.Retenciones = {{30500, 2, 12.34}};
    d.NIBProveedores = {QStringLiteral("123")};
    QCOMPARE(CalcularNroControl(d, {l}), esperado);
  }

  void proveedorNoNumerico() {
    DatosControl d;
    d.NIbrutos = 1;
    d.AnioDDJJ = 2024;
    DatosControl e = d;
    // Providers whose text is not a number add nothing here, so the result equals that of a
    // declaration without providers. ArmarDiskette instead stops with error 13 on an empty
    // provider number.
    e.NIBProveedores = {QStringLiteral("ABC"), QStringLiteral("")};
    QCOMPARE(CalcularNroControl(e, {}), CalcularNroControl(d, {}));
  }

  void hojas_data() {
    QTest::addColumn<int>("lineas");
    QTest::addColumn<int>("hojas");
    QTest::newRow("6") << 6 << 1;
    QTest::newRow("7") << 7 << 2;
    QTest::newRow("48") << 48 << 8;
    // Six lines fit a sheet and a started sheet counts whole: 55 lines fill nine sheets and leave
    // one line for a tenth.
    QTest::newRow("55") << 55 << 10;
  }
  void hojas() {
    QFETCH(int, lineas);
    QFETCH(int, hojas);
    QCOMPARE(CantidadHojas(lineas), hojas);
  }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstCalculoAnual)
#include "tst_calculo_anual.moc"
