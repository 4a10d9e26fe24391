// The payment form's arithmetic over the boxes' texts, without the window: reading and reformatting a
// box, tax and minimum, the balance with its interest and amount to deposit, the stored amounts of a
// posted advance, other advances of the month, the interest walk over the due-date table and the
// currency quote.
#include <QDate>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/sys/regional.h"
#include "printing/reglas_impresionddjjmensual01.h"
#include "support/database.h"

using namespace printing;

namespace {

// "2024/11:2024-12-16:3;..." -> rows of the due-date table (AnioAnticipo/Anticipo:FechaVto:PorcInteres).
std::vector<Vencimiento> Filas(const QString& texto) {
  std::vector<Vencimiento> filas;
  for (const QString& fila : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QStringList partes = fila.split(QLatin1Char(':'));
    const QStringList clave = partes[0].split(QLatin1Char('/'));
    Vencimiento v;
    v.AnioAnticipo = clave[0].toInt();
    v.Anticipo = clave[1].toInt();
    v.FechaVto = QDate::fromString(partes[1], Qt::ISODate);
    v.PorcInteres = partes[2].toDouble();
    filas.push_back(v);
  }
  return filas;
}

std::optional<Currency> Importe(const QString& texto) {
  if (texto == QLatin1String("null")) return std::nullopt;
  return Currency::FromText(texto);
}

}  // namespace

class TstReglasImpresionDDJJMensual01 : public QObject {
  Q_OBJECT

 private slots:
  void init() { sys::Regional() = sys::RegionalFormats{}; }
  void cleanup() { sys::Regional() = sys::RegionalFormats{}; }

  void reformatear_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("empty") << "" << "0.00";
    QTest::newRow("lone separator") << "." << "0.00";
    QTest::newRow("blanks") << "   " << "0.00";
    QTest::newRow("whole") << "200" << "200.00";
    QTest::newRow("thousands added") << "1234.5" << "1,234.50";
    QTest::newRow("formatted text reads back") << "1,234.56" << "1,234.56";
    QTest::newRow("separator last") << "12." << "12.00";
    QTest::newRow("third decimal rounds") << "0.005" << "0.01";
    QTest::newRow("letters pasted") << "12abc" << "0.00";
    QTest::newRow("sign pasted") << "-5" << "0.00";
  }
  void reformatear() {
    QFETCH(QString, texto);
    QFETCH(QString, mostrado);
    QCOMPARE(Reformatear(texto), mostrado);
  }

  void textoEditable_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("editable");
    QTest::newRow("thousands dropped") << "1,234,567.50" << "1234567.50";
    QTest::newRow("small amount unchanged") << "130.00" << "130.00";
    QTest::newRow("empty") << "" << "";
  }
  void textoEditable() {
    QFETCH(QString, texto);
    QTEST(TextoEditable(texto), "editable");
  }

  // A decimal comma in force: the boxes read and show it.
  void reformatearConComa() {
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    const QString mostrado = Reformatear(QStringLiteral("1.234,5"));
    const Currency leido = LeerImporte(QStringLiteral("0,5"));
    QCOMPARE(mostrado, QStringLiteral("1.234,50"));
    QCOMPARE(leido, Currency::FromText(QStringLiteral("0.5")));
  }

  void cargarImpuesto_data() {
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<QString>("impuesto");  // as Calcula_Impuesto_Anticipo gives it
    QTest::addColumn<QString>("txtImpuesto");
    QTest::addColumn<QString>("txtDifMinimo");
    QTest::addColumn<QString>("txtSubtotal");
    QTest::newRow("minimum above the tax") << "150" << "133.2" << "133.20" << "16.80" << "150.00";
    QTest::newRow("minimum below the tax") << "150" << "300" << "300.00" << "0.00" << "300.00";
    QTest::newRow("minimum equal to the tax") << "80" << "80" << "80.00" << "0.00" << "80.00";
    QTest::newRow("no lines") << "0" << "0" << "0.00" << "0.00" << "0.00";
    QTest::newRow("thousands") << "0" << "1234567.89" << "1,234,567.89" << "0.00" << "1,234,567.89";
  }
  void cargarImpuesto() {
    QFETCH(QString, minimo);
    QFETCH(QString, impuesto);
    CajasImportes c;
    CargarImpuesto(c, Currency::FromText(minimo), impuesto);
    QTEST(c.Impuesto, "txtImpuesto");
    QTEST(c.DifMinimo, "txtDifMinimo");
    QTEST(c.Subtotal, "txtSubtotal");
  }

  // The tax as the tax routine writes it under a decimal comma.
  void cargarImpuestoConComa() {
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    CajasImportes c;
    CargarImpuesto(c, Currency::FromInteger(150), QStringLiteral("133,2"));
    QCOMPARE(c.Impuesto, QStringLiteral("133,20"));
    QCOMPARE(c.DifMinimo, QStringLiteral("16,80"));
  }

  void recalcularSaldo_data() {
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("saldoAnterior");  // txtOS_0
    QTest::addColumn<QString>("retencion");
    QTest::addColumn<QString>("otAnticipos");
    QTest::addColumn<QString>("otrosPagos");     // txtOS_1
    QTest::addColumn<QString>("aPagar");         // txtOS_2 before
    QTest::addColumn<int>("origen");
    QTest::addColumn<int>("diasAtraso");         // payment date less due date
    QTest::addColumn<double>("figura");
    QTest::addColumn<double>("cotizacion");
    QTest::addColumn<QString>("txtSaldo");
    QTest::addColumn<QString>("txtOS2");
    QTest::addColumn<QString>("txtInteres");
    QTest::addColumn<QString>("txtTotalInteres");
    QTest::addColumn<QString>("txtImpDepositar");
    QTest::addColumn<double>("saldoCalculado");
    QTest::addColumn<bool>("interesPedido");

    QTest::newRow("worked advance") << "150.00" << "0.00" << "20.00" << "0.00" << "0.00" << "" << 0 << 38 << 103.2
                                    << 3.1 << "130.00" << "130.00" << "3.44" << "4.47" << "43.38" << 130.0 << true;
    QTest::newRow("credit above the subtotal") << "150.00" << "200.00" << "20.00" << "0.00" << "0.00" << "" << 0
                                               << 38 << 103.2 << 3.1 << "0.00" << "0.00" << "0.00" << "0.00"
                                               << "0.00" << -70.0 << false;
    QTest::newRow("quote 2") << "1,000.00" << "0.00" << "0.00" << "0.00" << "0.00" << "" << 0 << 10 << 30.0 << 2.0
                             << "1,000.00" << "1,000.00" << "1.00" << "10.00" << "505.00" << 1000.0 << true;
    QTest::newRow("typed amount to pay stays") << "150.00" << "0.00" << "20.00" << "0.00" << "0.00" << "50.00" << 2
                                               << 38 << 103.2 << 3.1 << "130.00" << "50.00" << "3.44" << "1.72"
                                               << "16.68" << 130.0 << true;
    QTest::newRow("other box puts the balance back") << "150.00" << "0.00" << "20.00" << "0.00" << "0.00" << "50.00"
                                                     << 1 << 38 << 103.2 << 3.1 << "130.00" << "130.00" << "3.44"
                                                     << "4.47" << "43.38" << 130.0 << true;
    QTest::newRow("typed zero to pay: no interest") << "150.00" << "0.00" << "0.00" << "0.00" << "0.00" << "0.00"
                                                    << 2 << 38 << 103.2 << 1.0 << "150.00" << "0.00" << "0.00"
                                                    << "0.00" << "0.00" << 150.0 << false;
    QTest::newRow("paid on the due date") << "150.00" << "0.00" << "0.00" << "0.00" << "0.00" << "" << 0 << 0 << 99.0
                                          << 1.0 << "150.00" << "150.00" << "0.00" << "0.00" << "150.00" << 150.0
                                          << false;
    QTest::newRow("one day late") << "150.00" << "0.00" << "0.00" << "0.00" << "0.00" << "" << 0 << 1 << 3.0 << 1.0
                                  << "150.00" << "150.00" << "0.10" << "0.15" << "150.15" << 150.0 << true;
    QTest::newRow("paid early") << "150.00" << "0.00" << "0.00" << "0.00" << "0.00" << "" << 0 << -5 << 99.0 << 1.0
                                << "150.00" << "150.00" << "0.00" << "0.00" << "150.00" << 150.0 << false;
    QTest::newRow("every credit counts") << "1,000.00" << "100.00" << "200.00" << "300.00" << "50.50" << "" << 0 << 0
                                         << 0.0 << 1.0 << "349.50" << "349.50" << "0.00" << "0.00" << "349.50"
                                         << 349.5 << false;
    QTest::newRow("empty and lone separator read as 0") << "150.00" << "" << "20.00" << "." << "" << "" << 0 << 0
                                                        << 0.0 << 1.0 << "130.00" << "130.00" << "0.00" << "0.00"
                                                        << "130.00" << 130.0 << false;
    QTest::newRow("quote 0: no division") << "150.00" << "0.00" << "20.00" << "0.00" << "0.00" << "" << 0 << 0 << 0.0
                                          << 0.0 << "130.00" << "130.00" << "0.00" << "0.00" << "" << 130.0 << false;
    QTest::newRow("negative quote") << "150.00" << "0.00" << "20.00" << "0.00" << "0.00" << "" << 0 << 0 << 0.0
                                    << -1.0 << "130.00" << "130.00" << "0.00" << "0.00" << "" << 130.0 << false;
  }
  void recalcularSaldo() {
    QFETCH(QString, subtotal);
    QFETCH(QString, saldoAnterior);
    QFETCH(QString, retencion);
    QFETCH(QString, otAnticipos);
    QFETCH(QString, otrosPagos);
    QFETCH(QString, aPagar);
    QFETCH(int, origen);
    QFETCH(int, diasAtraso);
    QFETCH(double, figura);
    QFETCH(double, cotizacion);
    QFETCH(double, saldoCalculado);
    QFETCH(bool, interesPedido);

    CajasImportes c;
    c.Subtotal = subtotal;
    c.OS = {saldoAnterior, otrosPagos, aPagar};
    c.Retencion = retencion;
    c.OtAnticipos = otAnticipos;
    Recalculo datos;
    datos.origen = origen;
    datos.fechaVto = QDate(2007, 4, 10);
    datos.fechaPago = datos.fechaVto.addDays(diasAtraso);
    bool pedido = false;
    datos.figuraInteres = [&] {
      pedido = true;
      return figura;
    };
    int cotizaciones = 0;
    datos.cotizacion = [&] {
      ++cotizaciones;
      return cotizacion;
    };
    const double saldo = Recalcular_Saldo(c, datos);
    QTEST(c.Saldo, "txtSaldo");
    QTEST(c.OS[kImportePagar], "txtOS2");
    QTEST(c.Interes, "txtInteres");
    QTEST(c.TotalInteres, "txtTotalInteres");
    QTEST(c.ImpDepositar, "txtImpDepositar");
    QCOMPARE(saldo, saldoCalculado);
    QCOMPARE(pedido, interesPedido);
    QCOMPARE(cotizaciones, 1);  // the quote is looked up on every recomputation
  }

  // An unknown due date (no due-date row) charges no interest.
  void sinVencimientoNoHayInteres() {
    CajasImportes c;
    c.Subtotal = QStringLiteral("150.00");
    Recalculo datos;
    datos.fechaPago = QDate(2007, 5, 18);
    datos.figuraInteres = [] { return 100.0; };
    Recalcular_Saldo(c, datos);
    QCOMPARE(c.Interes, QStringLiteral("0.00"));
    QCOMPARE(c.ImpDepositar, QStringLiteral("150.00"));
  }

  void cargarGuardado_data() {
    QTest::addColumn<QStringList>("guardado");  // SaldoAnterior, TotalRetenciones, OtrosAnticipos, OtrosPagos,
                                                // TasaInteres, TotalIntereses, TotalPago ("null" = Null)
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<double>("cotizacion");
    QTest::addColumn<QStringList>("cajas");  // txtOS_0, txtRetencion, txtOtAnticipos, txtOS_1, txtInteres,
                                             // txtTotalInteres, txtOS_2, txtSaldo, txtImpDepositar
    QTest::addColumn<double>("saldoCalculado");
    QTest::newRow("worked advance, posted")
        << QStringList{"0", "20", "0", "0", "3.44", "4.47", "130"} << "150.00" << 3.1
        << QStringList{"0.00", "20.00", "0.00", "0.00", "3.44", "4.47", "130.00", "130.00", "43.38"} << 130.0;
    QTest::newRow("null amounts show as 0.00")
        << QStringList{"null", "null", "null", "null", "null", "null", "null"} << "150.00" << 1.0
        << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "150.00", "0.00"} << 150.0;
    QTest::newRow("stored credit")
        << QStringList{"200", "20", "0", "0", "0", "0", "0"} << "150.00" << 1.0
        << QStringList{"200.00", "20.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"} << -70.0;
    QTest::newRow("quote 0") << QStringList{"0", "0", "0", "0", "0", "0", "150"} << "150.00" << 0.0
                             << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "150.00", "150.00", ""}
                             << 150.0;
  }
  void cargarGuardado() {
    QFETCH(QStringList, guardado);
    QFETCH(QString, subtotal);
    QFETCH(double, cotizacion);
    QFETCH(QStringList, cajas);
    QFETCH(double, saldoCalculado);
    AnticipoGuardado g;
    g.SaldoAnterior = Importe(guardado[0]);
    g.TotalRetenciones = Importe(guardado[1]);
    g.OtrosAnticipos = Importe(guardado[2]);
    g.OtrosPagos = Importe(guardado[3]);
    g.TasaInteres = Importe(guardado[4]);
    g.TotalIntereses = Importe(guardado[5]);
    g.TotalPago = Importe(guardado[6]);
    CajasImportes c;
    c.Subtotal = subtotal;
    const double saldo = CargarGuardado(c, g, cotizacion);
    const QStringList vistas = {c.OS[0], c.Retencion, c.OtAnticipos, c.OS[1], c.Interes,
                                c.TotalInteres, c.OS[2], c.Saldo, c.ImpDepositar};
    QCOMPARE(vistas, cajas);
    QCOMPARE(saldo, saldoCalculado);
  }

  void otrosAnticipos_data() {
    QTest::addColumn<QStringList>("anteriores");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("none") << QStringList{} << "0";
    QTest::newRow("500 then 0") << QStringList{"500", "0"} << "500";
    QTest::newRow("300 then 800: not added up") << QStringList{"300", "800"} << "800";
    QTest::newRow("null and zero skipped") << QStringList{"null", "200", "0", "null"} << "200";
  }
  void otrosAnticipos() {
    QFETCH(QStringList, anteriores);
    QFETCH(QString, esperado);
    std::vector<std::optional<Currency>> valores;
    for (const QString& a : anteriores) valores.push_back(Importe(a));
    QCOMPARE(OtrosAnticipos(valores), Currency::FromText(esperado));
  }

  void tasaInteres_data() {
    QTest::addColumn<QString>("filas");
    QTest::addColumn<int>("anticipo");
    QTest::addColumn<QDate>("vto");
    QTest::addColumn<QDate>("pago");
    QTest::addColumn<double>("figura");
    QTest::addColumn<QString>("tasa");  // figure / 30 as shown
    QTest::addColumn<QDate>("fechaVencimiento");

    const QString marzo = QStringLiteral("2023/2:2023-03-10:3;2023/3:2023-04-10:3;2023/4:2023-05-10:3");
    QTest::newRow("same month") << marzo << 2 << QDate(2023, 3, 10) << QDate(2023, 3, 25) << 45.0 << "1.50"
                                << QDate(2023, 3, 10);
    QTest::newRow("into the next month") << marzo << 2 << QDate(2023, 3, 10) << QDate(2023, 4, 5) << 78.0 << "2.60"
                                         << QDate(2023, 3, 10);
    QTest::newRow("paid on the due date") << marzo << 2 << QDate(2023, 3, 10) << QDate(2023, 3, 10) << 0.0 << "0.00"
                                          << QDate(2023, 3, 10);
    QTest::newRow("one day later") << marzo << 2 << QDate(2023, 3, 10) << QDate(2023, 3, 11) << 3.0 << "0.10"
                                   << QDate(2023, 3, 10);
    QTest::newRow("December ends through the next year")
        << "2024/10:2024-11-15:3;2024/11:2024-12-16:3;2024/12:2025-01-15:3" << 10 << QDate(2024, 11, 15)
        << QDate(2025, 1, 10) << 168.0 << "5.60" << QDate(2024, 11, 15);
    QTest::newRow("31 January to 1 March") << "2023/1:2023-01-31:3;2023/2:2023-02-28:3;2023/3:2023-03-31:3" << 1
                                           << QDate(2023, 1, 31) << QDate(2023, 3, 1) << 87.0 << "2.90"
                                           << QDate(2023, 1, 31);
    QTest::newRow("percentages per month") << "2007/3:2007-04-10:3;2007/4:2007-05-10:2.4" << 3 << QDate(2007, 4, 10)
                                           << QDate(2007, 5, 18) << 103.2 << "3.44" << QDate(2007, 4, 10);
    QTest::newRow("beyond the last row: whole months only") << marzo << 2 << QDate(2023, 3, 10)
                                                            << QDate(2023, 7, 20) << 246.0 << "8.20"
                                                            << QDate(2023, 3, 10);
    // December missing: a payment in December must not walk on into January, February...
    QTest::newRow("gap at the year change, paid in the gap")
        << "2024/10:2024-11-15:3;2024/12:2025-01-15:3;2025/1:2025-02-17:3;2025/2:2025-03-17:3" << 10
        << QDate(2024, 11, 15) << QDate(2024, 12, 20) << 45.0 << "1.50" << QDate(2024, 11, 15);
    QTest::newRow("gap at the year change, paid after it")
        << "2024/10:2024-11-15:3;2024/12:2025-01-15:3;2025/1:2025-02-17:3;2025/2:2025-03-17:3" << 10
        << QDate(2024, 11, 15) << QDate(2025, 1, 10) << 75.0 << "2.50" << QDate(2024, 11, 15);
    QTest::newRow("first row of a later month") << "2023/1:2023-02-10:3;2023/4:2023-05-10:3" << 2
                                                << QDate(2023, 3, 10) << QDate(2023, 5, 20) << 30.0 << "1.00"
                                                << QDate(2023, 5, 10);
    QTest::newRow("no rows") << "" << 2 << QDate(2023, 3, 10) << QDate(2023, 5, 20) << 0.0 << "0.00" << QDate();
  }
  void tasaInteres() {
    QFETCH(QString, filas);
    QFETCH(int, anticipo);
    QFETCH(QDate, vto);
    QFETCH(QDate, pago);
    QFETCH(double, figura);
    QFETCH(QString, tasa);
    QFETCH(QDate, fechaVencimiento);
    QDate vencimiento;
    const double calculada = Calcular_Tasa_Interes(Filas(filas), anticipo, vto, pago, &vencimiento);
    QCOMPARE(calculada, figura);
    QCOMPARE(FormatoTasa(calculada / 30.0), tasa);
    QCOMPARE(vencimiento, fechaVencimiento);
  }

  void cotizacion_data() {
    QTest::addColumn<QVariant>("moneda");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("exacta");
    QTest::newRow("row on the payment date") << QVariant(1) << QDate(2007, 5, 18) << 2.5 << true;
    QTest::newRow("latest earlier row") << QVariant(1) << QDate(2007, 5, 17) << 3.1 << false;
    QTest::newRow("earliest row on its date") << QVariant(1) << QDate(2007, 3, 1) << 3.0 << true;
    QTest::newRow("only a later row") << QVariant(2) << QDate(2007, 5, 18) << 1.0 << false;
    QTest::newRow("no row for the currency") << QVariant(3) << QDate(2007, 5, 18) << 1.0 << false;
    QTest::newRow("code as text") << QVariant(QStringLiteral("1")) << QDate(2007, 4, 30) << 3.1 << true;
    QTest::newRow("no currency chosen") << QVariant() << QDate(2007, 5, 18) << 1.0 << false;
    QTest::newRow("no date") << QVariant(1) << QDate() << 1.0 << false;
  }
  void cotizacion() {
    QFETCH(QVariant, moneda);
    QFETCH(QDate, fecha);
    testsupport::DomainDatabase db;
    QVERIFY(db.IsValid());
    testsupport::Exec(QStringLiteral("DELETE FROM Cotizacion"));
    const QString insert = QStringLiteral("INSERT INTO Cotizacion (Moneda, Fecha, Cotizacion) VALUES (?, ?, ?)");
    testsupport::Exec(insert, {1, QStringLiteral("2007-03-01"), 3.0});
    testsupport::Exec(insert, {1, QStringLiteral("2007-04-30"), 3.1});
    testsupport::Exec(insert, {1, QStringLiteral("2007-05-18"), 2.5});
    testsupport::Exec(insert, {2, QStringLiteral("2007-06-01"), 0.5});
    const Cotizacion c = Obtener_Cotizacion(core::de().cn, moneda, fecha);
    QTEST(c.valor, "valor");
    QTEST(c.exacta, "exacta");
  }
};

QTEST_GUILESS_MAIN(TstReglasImpresionDDJJMensual01)
#include "tst_reglas_impresionddjjmensual01.moc"
