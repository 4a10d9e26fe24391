// The payment form's arithmetic over the boxes' texts, without the window: reading and reformatting a
// box, tax and minimum, the balance with its interest and amount to deposit, the stored amounts of a
// posted advance, other advances of the month, the interest walk over the due-date table and the
// currency quote.
#include <QDate>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/importe.h"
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

// The word "null" becomes an empty optional, so a data row can tell a Null column from a stored 0.
// Other texts are read as an amount.
std::optional<Currency> Importe(const QString& texto) {
  if (texto == QLatin1String("null")) return std::nullopt;
  return Currency::FromText(texto);
}

}  // namespace

// Qt Test pairs a slot X with X_data: the _data slot fills the table and X runs once per row.
// Renaming one without the other separates the test from its rows. Since the Q_OBJECT class lives
// in a .cpp file, its .moc has to be included at the end.
class TstReglasImpresionDDJJMensual01 : public QObject {
  Q_OBJECT

 private slots:
  // The separators are shared state that the decimal comma tests overwrite through the returned
  // reference. Qt Test calls init before and cleanup after each data row, and cleanup also runs
  // when a failed QCOMPARE has left the test early, so a comma set in one test cannot leak into
  // the next.
  void init() { sys::Regional() = sys::RegionalFormats{}; }
  void cleanup() { sys::Regional() = sys::RegionalFormats{}; }

  void reformatear_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("empty") << "" << "0.00";
    // Texts holding no number, such as a single separator or blanks, come back as a formatted zero
    // and not as an empty box.
    QTest::newRow("lone separator") << "." << "0.00";
    QTest::newRow("blanks") << "   " << "0.00";
    QTest::newRow("whole") << "200" << "200.00";
    QTest::newRow("thousands added") << "1234.5" << "1,234.50";
    // Formatting must be stable on its own output: "1,234.56" goes in with its thousands separator
    // and comes out the same, so passing a box through twice does not change its amount.
    QTest::newRow("formatted text reads back") << "1,234.56" << "1,234.56";
    QTest::newRow("separator last") << "12." << "12.00";
    QTest::newRow("third decimal rounds") << "0.005" << "0.01";
    // There is no partial read: "12abc" gives 0.00, not 12.00.
    QTest::newRow("letters pasted") << "12abc" << "0.00";
    // A leading sign makes the whole text count as zero here. The check before generating differs,
    // as datosArchivoWeb passes it "-7.07" and gets a negative amount back.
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
    // Just the thousands separators go; the decimals stay as they were, and an empty text stays
    // empty, where Reformatear would turn it into 0.00.
    QTest::newRow("thousands dropped") << "1,234,567.50" << "1234567.50";
    QTest::newRow("small amount unchanged") << "130.00" << "130.00";
    QTest::newRow("empty") << "" << "";
  }
  void textoEditable() {
    QFETCH(QString, texto);
    // QTEST compares the value with the named column of the current data row, so the column needs
    // no QFETCH of its own. The name must match the one given to addColumn.
    QTEST(TextoEditable(texto), "editable");
  }

  // A decimal comma in force: the boxes read and show it.
  void reformatearConComa() {
    // Both separators have to be swapped together, otherwise the dot in "1.234,5" would not be
    // read as a thousands mark. The result keeps the same convention and gains its second decimal.
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    const QString mostrado = Reformatear(QStringLiteral("1.234,5"));
    QCOMPARE(mostrado, QStringLiteral("1.234,50"));
  }

  void cargarImpuesto_data() {
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<QString>("impuesto");  // as Calcula_Impuesto_Anticipo gives it
    QTest::addColumn<QString>("txtImpuesto");
    QTest::addColumn<QString>("txtDifMinimo");
    QTest::addColumn<QString>("txtSubtotal");
    // The difference tops the tax up to the minimum: 150 - 133.20 = 16.80, and 133.20 + 16.80
    // gives the subtotal of 150.00.
    QTest::newRow("minimum above the tax") << "150" << "133.2" << "133.20" << "16.80" << "150.00";
    // A tax over the minimum leaves the difference at 0.00, not at -150.00, and the subtotal is
    // then the tax itself.
    QTest::newRow("minimum below the tax") << "150" << "300" << "300.00" << "0.00" << "300.00";
    QTest::newRow("minimum equal to the tax") << "80" << "80" << "80.00" << "0.00" << "80.00";
    QTest::newRow("no lines") << "0" << "0" << "0.00" << "0.00" << "0.00";
    QTest::newRow("thousands") << "0" << "1234567.89" << "1,234,567.89" << "0.00" << "1,234,567.89";
  }
  void cargarImpuesto() {
    QFETCH(QString, minimo);
    QFETCH(QString, impuesto);
    CajasImportes c;
    // The minimum arrives as an amount, but the tax arrives as text and is read with the
    // separators in force. CargarImpuesto writes the three boxes of c, which start out fresh for
    // each row.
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
    // "133,2" must be read as 133.2 under these separators for the difference to the minimum to be
    // 150 - 133.2 = 16,80.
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
    // The number of the box that set off the recomputation. Of the values tried here, 2 keeps the
    // typed amount to pay, while 0 and 1 replace it with the balance.
    QTest::addColumn<int>("origen");
    QTest::addColumn<int>("diasAtraso");         // payment date less due date
    // Days late times monthly percentage, added up. Dividing by 30 gives the rate shown in
    // txtInteres, so 103.2 becomes 3.44.
    QTest::addColumn<double>("figura");
    QTest::addColumn<double>("cotizacion");
    QTest::addColumn<QString>("txtSaldo");
    QTest::addColumn<QString>("txtOS2");
    QTest::addColumn<QString>("txtInteres");
    QTest::addColumn<QString>("txtTotalInteres");
    QTest::addColumn<QString>("txtImpDepositar");
    QTest::addColumn<double>("saldoCalculado");
    QTest::addColumn<bool>("interesPedido");

    // Traced through: 150 - 20 = 130 to pay; 103.2 / 30 = 3.44 percent; 130 x 3.44 / 100 = 4.472,
    // shown as 4.47; (130 + 4.47) / 3.1 = 43.377, shown as 43.38.
    QTest::newRow("worked advance") << "150.00" << "0.00" << "20.00" << "0.00" << "0.00" << "" << 0 << 38 << 103.2
                                    << 3.1 << "130.00" << "130.00" << "3.44" << "4.47" << "43.38" << 130.0 << true;
    // 150 - 200 - 20 = -70. The boxes show 0.00, but the returned value keeps its sign, since
    // columnasAfectacion needs the negative figure to store the credit. With nothing to pay, the
    // interest figure is not asked for even though the payment is 38 days late.
    QTest::newRow("credit above the subtotal") << "150.00" << "200.00" << "20.00" << "0.00" << "0.00" << "" << 0
                                               << 38 << 103.2 << 3.1 << "0.00" << "0.00" << "0.00" << "0.00"
                                               << "0.00" << -70.0 << false;
    // The quote divides the amount with its interest: (1000 + 10) / 2 = 505. The subtotal has a
    // thousands separator, so the boxes must be read as formatted text.
    QTest::newRow("quote 2") << "1,000.00" << "0.00" << "0.00" << "0.00" << "0.00" << "" << 0 << 10 << 30.0 << 2.0
                             << "1,000.00" << "1,000.00" << "1.00" << "10.00" << "505.00" << 1000.0 << true;
    // Interest follows the amount being paid and not the balance: 50 x 3.44 / 100 = 1.72, and (50
    // + 1.72) / 3.1 = 16.68. The balance box still says 130.00.
    QTest::newRow("typed amount to pay stays") << "150.00" << "0.00" << "20.00" << "0.00" << "0.00" << "50.00" << 2
                                               << 38 << 103.2 << 3.1 << "130.00" << "50.00" << "3.44" << "1.72"
                                               << "16.68" << 130.0 << true;
    // Same figures as the row before except for the origin. A change in another box discards the
    // typed 50.00 and puts 130.00 back, so the results equal those of the worked advance.
    QTest::newRow("other box puts the balance back") << "150.00" << "0.00" << "20.00" << "0.00" << "0.00" << "50.00"
                                                     << 1 << 38 << 103.2 << 3.1 << "130.00" << "130.00" << "3.44"
                                                     << "4.47" << "43.38" << 130.0 << true;
    // A typed 0.00 is kept as a real choice and not taken for an empty box. The balance stays at
    // 150.00 while the rate, the interest and the deposit are all zero.
    QTest::newRow("typed zero to pay: no interest") << "150.00" << "0.00" << "0.00" << "0.00" << "0.00" << "0.00"
                                                    << 2 << 38 << 103.2 << 1.0 << "150.00" << "0.00" << "0.00"
                                                    << "0.00" << "0.00" << 150.0 << false;
    // The figure of 99 is there to show up in the boxes if it were used by mistake: on the due
    // date itself no interest is charged and the callback is not called.
    QTest::newRow("paid on the due date") << "150.00" << "0.00" << "0.00" << "0.00" << "0.00" << "" << 0 << 0 << 99.0
                                          << 1.0 << "150.00" << "150.00" << "0.00" << "0.00" << "150.00" << 150.0
                                          << false;
    // The first late day already counts: 3 / 30 = 0.10 percent, and 150 x 0.10 / 100 = 0.15 on top
    // of the 150.00.
    QTest::newRow("one day late") << "150.00" << "0.00" << "0.00" << "0.00" << "0.00" << "" << 0 << 1 << 3.0 << 1.0
                                  << "150.00" << "150.00" << "0.10" << "0.15" << "150.15" << 150.0 << true;
    QTest::newRow("paid early") << "150.00" << "0.00" << "0.00" << "0.00" << "0.00" << "" << 0 << -5 << 99.0 << 1.0
                                << "150.00" << "150.00" << "0.00" << "0.00" << "150.00" << 150.0 << false;
    // Four different credits, so that leaving one out changes the result: 1000 - 100 - 200 - 300 -
    // 50.50 = 349.50.
    QTest::newRow("every credit counts") << "1,000.00" << "100.00" << "200.00" << "300.00" << "50.50" << "" << 0 << 0
                                         << 0.0 << 1.0 << "349.50" << "349.50" << "0.00" << "0.00" << "349.50"
                                         << 349.5 << false;
    QTest::newRow("empty and lone separator read as 0") << "150.00" << "" << "20.00" << "." << "" << "" << 0 << 0
                                                        << 0.0 << 1.0 << "130.00" << "130.00" << "0.00" << "0.00"
                                                        << "130.00" << 130.0 << false;
    // Without a usable quote the deposit box is left empty and not at 0.00, so a missing
    // conversion cannot be read as nothing to deposit. The balance and the amount to pay are
    // worked out as usual. A negative quote is treated the same way.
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
    // OS holds three boxes by position: previous balance, other payments and amount to pay. The
    // constant kImportePagar, used further down, picks the last of them.
    c.OS = {saldoAnterior, otrosPagos, aPagar};
    c.Retencion = retencion;
    c.OtAnticipos = otAnticipos;
    Recalculo datos;
    datos.origen = origen;
    datos.fechaVto = QDate(2007, 4, 10);
    // Lateness is set relative to a fixed due date, so a negative number of days gives a payment
    // made early.
    datos.fechaPago = datos.fechaVto.addDays(diasAtraso);
    bool pedido = false;
    // The figure is passed as a callback and not as a number, so the walk over the table can be
    // left out when no interest is due. The flag records whether it was called, which the boxes
    // alone would not show.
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
    // The returned balance can be negative where txtSaldo shows 0.00, so both are checked.
    // QCOMPARE allows for the tiny rounding differences of doubles.
    QCOMPARE(saldo, saldoCalculado);
    QCOMPARE(pedido, interesPedido);
    QCOMPARE(cotizaciones, 1);  // the quote is looked up on every recomputation
  }

  // An unknown due date (no due-date row) charges no interest.
  void sinVencimientoNoHayInteres() {
    // fechaVto is left as a null QDate and no quote callback is given. The figure of 100 would
    // show as a rate of 3.33 if it were used. The deposit comes out equal to the 150.00 balance,
    // as it would with a quote of 1.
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
    // Stored amounts are shown as they are, while the balance and the deposit are worked out
    // again: 150 - 20 = 130 and (130 + 4.47) / 3.1 = 43.38.
    QTest::newRow("worked advance, posted")
        << QStringList{"0", "20", "0", "0", "3.44", "4.47", "130"} << "150.00" << 3.1
        << QStringList{"0.00", "20.00", "0.00", "0.00", "3.44", "4.47", "130.00", "130.00", "43.38"} << 130.0;
    // With nothing stored as paid the deposit is 0.00, though the balance is 150.00. The deposit
    // follows TotalPago and not the balance.
    QTest::newRow("null amounts show as 0.00")
        << QStringList{"null", "null", "null", "null", "null", "null", "null"} << "150.00" << 1.0
        << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "150.00", "0.00"} << 150.0;
    // 150 - 200 - 20 = -70 is returned with its sign while txtSaldo shows 0.00, the same split
    // that Recalcular_Saldo makes.
    QTest::newRow("stored credit")
        << QStringList{"200", "20", "0", "0", "0", "0", "0"} << "150.00" << 1.0
        << QStringList{"200.00", "20.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"} << -70.0;
    // The deposit box is empty here too, so a posted advance and a fresh one look alike when there
    // is no usable quote.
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
    // The order must match the cajas column, which mixes the OS boxes in among the others.
    // Comparing whole lists makes Qt Test report the first position that differs.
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
    // One of the amounts is taken, not the sum of 1100. Null and zero entries do not displace an
    // amount found earlier, as "500 then 0" shows.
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

    // Each row gives the percentage for the calendar month its due date falls in: 2023/2, due on
    // 10 March, covers March. The walk therefore starts at the row of the advance being paid.
    const QString marzo = QStringLiteral("2023/2:2023-03-10:3;2023/3:2023-04-10:3;2023/4:2023-05-10:3");
    // 10 to 25 March is 15 days, and 15 x 3 = 45, shown as 45 / 30 = 1.50.
    QTest::newRow("same month") << marzo << 2 << QDate(2023, 3, 10) << QDate(2023, 3, 25) << 45.0 << "1.50"
                                << QDate(2023, 3, 10);
    // 21 days to the end of March plus 5 in April make 26, and 26 x 3 = 78. The April due date
    // does not restart the count.
    QTest::newRow("into the next month") << marzo << 2 << QDate(2023, 3, 10) << QDate(2023, 4, 5) << 78.0 << "2.60"
                                         << QDate(2023, 3, 10);
    QTest::newRow("paid on the due date") << marzo << 2 << QDate(2023, 3, 10) << QDate(2023, 3, 10) << 0.0 << "0.00"
                                          << QDate(2023, 3, 10);
    QTest::newRow("one day later") << marzo << 2 << QDate(2023, 3, 10) << QDate(2023, 3, 11) << 3.0 << "0.10"
                                   << QDate(2023, 3, 10);
    // 15 days left in November, 31 in December and 10 in January make 56, and 56 x 3 = 168. The
    // month after December has to be January of the next year for the last 10 days to count.
    QTest::newRow("December ends through the next year")
        << "2024/10:2024-11-15:3;2024/11:2024-12-16:3;2024/12:2025-01-15:3" << 10 << QDate(2024, 11, 15)
        << QDate(2025, 1, 10) << 168.0 << "5.60" << QDate(2024, 11, 15);
    // The due date is the last day of its month, so January adds 0 days. February adds 28 and
    // March 1, and 29 x 3 = 87.
    QTest::newRow("31 January to 1 March") << "2023/1:2023-01-31:3;2023/2:2023-02-28:3;2023/3:2023-03-31:3" << 1
                                           << QDate(2023, 1, 31) << QDate(2023, 3, 1) << 87.0 << "2.90"
                                           << QDate(2023, 1, 31);
    // Each month uses its own percentage: 20 days of April x 3 = 60 and 18 days of May x 2.4 =
    // 43.2, together 103.2. This is the figure that the worked advance of recalcularSaldo starts
    // from.
    QTest::newRow("percentages per month") << "2007/3:2007-04-10:3;2007/4:2007-05-10:2.4" << 3 << QDate(2007, 4, 10)
                                           << QDate(2007, 5, 18) << 103.2 << "3.44" << QDate(2007, 4, 10);
    // The table ends with May, so 21 + 30 + 31 = 82 days are charged, and 82 x 3 = 246. June and
    // the 20 days of July have no percentage and add nothing.
    QTest::newRow("beyond the last row: whole months only") << marzo << 2 << QDate(2023, 3, 10)
                                                            << QDate(2023, 7, 20) << 246.0 << "8.20"
                                                            << QDate(2023, 3, 10);
    // December missing: a payment in December must not walk on into January, February...
    QTest::newRow("gap at the year change, paid in the gap")
        << "2024/10:2024-11-15:3;2024/12:2025-01-15:3;2025/1:2025-02-17:3;2025/2:2025-03-17:3" << 10
        << QDate(2024, 11, 15) << QDate(2024, 12, 20) << 45.0 << "1.50" << QDate(2024, 11, 15);
    // The 15 days of November give 45 and the 10 days of January give 30, so 75; December has no
    // row and adds nothing. Paid on 20 December, the same table gives just the 45 of November.
    QTest::newRow("gap at the year change, paid after it")
        << "2024/10:2024-11-15:3;2024/12:2025-01-15:3;2025/1:2025-02-17:3;2025/2:2025-03-17:3" << 10
        << QDate(2024, 11, 15) << QDate(2025, 1, 10) << 75.0 << "2.50" << QDate(2024, 11, 15);
    // Advance 2 has no row, so the walk starts at the next one, due on 10 May: 10 days x 3 = 30.
    // The due date handed back is that row's and not the 10 March passed in, which is why it is
    // checked apart.
    QTest::newRow("first row of a later month") << "2023/1:2023-02-10:3;2023/4:2023-05-10:3" << 2
                                                << QDate(2023, 3, 10) << QDate(2023, 5, 20) << 30.0 << "1.00"
                                                << QDate(2023, 5, 10);
    // With an empty table the figure is 0 and the due date handed back is a null QDate.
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
    // The function returns the undivided figure; the caller divides by 30, and FormatoTasa rounds
    // to the two decimals shown.
    QCOMPARE(FormatoTasa(calculada / 30.0), tasa);
    QCOMPARE(vencimiento, fechaVencimiento);
  }

  void cotizacion_data() {
    QTest::addColumn<QVariant>("moneda");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("exacta");
    QTest::newRow("row on the payment date") << QVariant(1) << QDate(2007, 5, 18) << 2.5 << true;
    // With no row on the 17th, the row of 30 April applies and exacta is false, so a caller can
    // tell a carried-over quote from one of the day itself.
    QTest::newRow("latest earlier row") << QVariant(1) << QDate(2007, 5, 17) << 3.1 << false;
    QTest::newRow("earliest row on its date") << QVariant(1) << QDate(2007, 3, 1) << 3.0 << true;
    // A quote dated after the payment is not used: currency 2 has just a June row, so the result
    // falls back to 1.0, the same as for a currency with no rows.
    QTest::newRow("only a later row") << QVariant(2) << QDate(2007, 5, 18) << 1.0 << false;
    QTest::newRow("no row for the currency") << QVariant(3) << QDate(2007, 5, 18) << 1.0 << false;
    // The currency code may come as text and must still match the numeric column.
    QTest::newRow("code as text") << QVariant(QStringLiteral("1")) << QDate(2007, 4, 30) << 3.1 << true;
    QTest::newRow("no currency chosen") << QVariant() << QDate(2007, 5, 18) << 1.0 << false;
    QTest::newRow("no date") << QVariant(1) << QDate() << 1.0 << false;
  }
  void cotizacion() {
    QFETCH(QVariant, moneda);
    QFETCH(QDate, fecha);
    testsupport::DomainDatabase db;
    QVERIFY(db.IsValid());
    // Clearing the table first leaves the four rows inserted below as its whole content. The
    // expected values depend on this, above all those that fall back to 1.0.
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
  // ---- "Generar": the check, the columns written and posted.

  // The worked advance's boxes as the window shows them.
  static EstadoGeneracion Estado() {
    // Shared starting point of the generation tests. The amounts are checked again by value in
    // verificarGeneracion, filaTrabajo and columnasAfectacion, so a change here has to be carried
    // over to them. Each call returns a new copy that a test may alter freely.
    EstadoGeneracion e;
    e.moneda = QStringLiteral("BOPRO");
    e.imprimir = true;
    e.cotizacionUsable = true;
    e.fechaPago = QDate(2007, 5, 18);
    CajasImportes& c = e.cajas;
    c.Impuesto = QStringLiteral("133.20");
    c.DifMinimo = QStringLiteral("16.80");
    c.Subtotal = QStringLiteral("150.00");
    c.OS = {QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("130.00")};
    c.OtAnticipos = QStringLiteral("0.00");
    c.Retencion = QStringLiteral("20.00");
    c.Saldo = QStringLiteral("130.00");
    c.Interes = QStringLiteral("3.44");
    c.TotalInteres = QStringLiteral("4.47");
    // The thousands separator is deliberate test input: the check has to read formatted boxes and
    // give back 1343.38.
    c.ImpDepositar = QStringLiteral("1,343.38");
    return e;
  }

  void verificarGeneracion_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");  // empty: it may be generated
    QTest::addColumn<QString>("foco");
    const auto caja = [](const char* nombre) { return ImporteNoValido(QString::fromUtf8(nombre)); };
    QTest::newRow("everything in order") << "" << QString() << QString();
    QTest::newRow("no currency") << "moneda" << kSinMoneda << "dcMoneda";
    QTest::newRow("no output") << "salida" << kSinSalida << "";
    // The message names the currency and the payment date, so these two arguments must equal the
    // ones Estado() sets.
    QTest::newRow("no usable quote") << "cotizacion" << SinCotizacion(QStringLiteral("BOPRO"), QDate(2007, 5, 18))
                                     << "";
    // Both faults are present at once. The currency is checked before the amounts, so its message
    // and its focus win over those of the box.
    QTest::newRow("no currency comes first") << "moneda+caja" << kSinMoneda << "dcMoneda";
    QTest::newRow("previous balance a lone separator") << "txtOS_0=." << caja("Saldos Anteriores") << "txtOS_0";
    QTest::newRow("other advances with a letter") << "txtOtAnticipos=1a" << caja("Otros Anticipos") << "txtOtAnticipos";
    QTest::newRow("other payments with a sign behind") << "txtOS_1=5-" << caja("Otros Pagos") << "txtOS_1";
    // Digits alone are not enough: an amount too large for Currency is refused and not cut down or
    // wrapped round.
    QTest::newRow("amount to pay beyond any amount") << "txtOS_2=99999999999999999999" << caja("Importe a Pagar")
                                                     << "txtOS_2";
    QTest::newRow("tax box garbled") << "txtImpuesto=x" << caja("Total Impuesto") << "txtImpuesto";
    QTest::newRow("interest rate garbled") << "txtInteres=-" << caja("Intereses") << "txtInteres";
    QTest::newRow("amount to deposit garbled") << "txtImpDepositar=," << caja("Importe a Depositar")
                                               << "txtImpDepositar";
    // The typed boxes are read before the computed ones, so txtOS_1 is reported although
    // txtImpuesto is garbled too.
    QTest::newRow("the first box met is named") << "txtOS_1=x;txtImpuesto=x" << caja("Otros Pagos") << "txtOS_1";
    // An empty box passes as 0, whereas a lone separator in the same box is refused.
    QTest::newRow("an empty typed box is 0") << "txtOS_0=" << QString() << QString();
  }
  void verificarGeneracion() {
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    EstadoGeneracion e = Estado();
    // Blanks stand for no currency, so the check has to trim the text and not merely test whether
    // it is empty.
    if (caso.startsWith(QLatin1String("moneda"))) e.moneda = QStringLiteral("  ");
    if (caso.endsWith(QLatin1String("+caja"))) e.cajas.OS[0] = QStringLiteral(".");
    if (caso == QLatin1String("salida")) e.imprimir = false;
    if (caso == QLatin1String("cotizacion")) e.cotizacionUsable = false;
    // Cases of the form box=text are applied one by one, and names without an equals sign, such as
    // "salida", fall through. An empty text after the sign is a valid assignment that clears the
    // box.
    for (const QString& asignacion : caso.split(QLatin1Char(';'))) {
      const int igual = asignacion.indexOf(QLatin1Char('='));
      if (igual < 0) continue;
      const QString caja = asignacion.left(igual);
      const QString texto = asignacion.mid(igual + 1);
      CajasImportes& c = e.cajas;
      if (caja == QLatin1String("txtOS_0")) c.OS[0] = texto;
      if (caja == QLatin1String("txtOS_1")) c.OS[1] = texto;
      if (caja == QLatin1String("txtOS_2")) c.OS[2] = texto;
      if (caja == QLatin1String("txtOtAnticipos")) c.OtAnticipos = texto;
      if (caja == QLatin1String("txtImpuesto")) c.Impuesto = texto;
      if (caja == QLatin1String("txtInteres")) c.Interes = texto;
      if (caja == QLatin1String("txtImpDepositar")) c.ImpDepositar = texto;
    }
    ImportesFormulario importes;
    // The value -1 cannot come from the test boxes, so finding it again after a refusal shows that
    // the tax was not overwritten by a partial read.
    importes.Impuesto = Currency::FromInteger(-1);  // a refusal leaves the amounts alone
    const std::optional<core::Rechazo> r = VerificarGeneracion(e, importes);
    if (mensaje.isEmpty()) {
      // The conditional keeps the failure message from reading an optional that is empty when the
      // check passes.
      QVERIFY2(!r, r ? qPrintable(r->mensaje) : "");
      QCOMPARE(importes.Impuesto, Currency::FromText(QStringLiteral("133.2")));
      QCOMPARE(importes.ImportePagar, Currency::FromInteger(130));
      QCOMPARE(importes.TasaInteres, Currency::FromText(QStringLiteral("3.44")));
      QCOMPARE(importes.ImpDepositar, Currency::FromText(QStringLiteral("1343.38")));
      QCOMPARE(importes.SaldoAnterior, Currency());
      return;
    }
    QVERIFY(r);
    QCOMPARE(r->mensaje, mensaje);
    QCOMPARE(r->foco, foco);
    QCOMPARE(r->titulo, core::kTituloAtencion);
    QCOMPARE(r->icono, core::Icono::Critico);
    QCOMPARE(importes.Impuesto, Currency::FromInteger(-1));
  }

  // Under a decimal comma the boxes read as the window shows them.
  void verificarGeneracionConComa() {
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    EstadoGeneracion e = Estado();
    e.cajas.ImpDepositar = QStringLiteral("1.343,38");
    e.cajas.Interes = QStringLiteral("3,44");
    ImportesFormulario importes;
    QVERIFY(!VerificarGeneracion(e, importes));
    QCOMPARE(importes.ImpDepositar, Currency::FromText(QStringLiteral("1343.38")));
    QCOMPARE(importes.TasaInteres, Currency::FromText(QStringLiteral("3.44")));
  }

  void siVaBarra3_data() {
    QTest::addColumn<qint64>("moneda");
    QTest::addColumn<int>("lineas");
    QTest::addColumn<int>("resultado");
    QTest::newRow("pesos, two lines") << qint64(0) << 2 << 2;
    QTest::newRow("pesos, five lines") << qint64(0) << 5 << 5;
    // For a currency other than 0 the result is 4 whatever the line count; with 0 it is the count
    // itself. Two lines are used here so that the two rules give different answers.
    QTest::newRow("another currency") << qint64(1) << 2 << 4;
  }
  void siVaBarra3() {
    QFETCH(qint64, moneda);
    QFETCH(int, lineas);
    QTEST(SiVaBarra3(moneda, lineas), "resultado");
  }

  // The work-table row by column name: the amounts as read, the due date Null when unknown.
  void filaTrabajo() {
    ImportesFormulario i;
    // The check is what fills the amounts, so it has to pass before the row can be built from
    // them.
    QVERIFY(!VerificarGeneracion(Estado(), i));
    // Filled by position: NIbrutos, year, return number, advance, advance number. The 0 is the
    // return number and the final 1 is the advance number.
    const ClavesAnticipo claves{qint64(1234567), 2007, 0, 3, 1};
    const Columnas conVto = FilaTrabajo(claves, QDate(2007, 5, 18), i, QDate(2007, 4, 10), QStringLiteral("Son X"), 4, 1);
    QCOMPARE(conVto.size(), size_t(19));
    QCOMPARE(Valor(conVto, QStringLiteral("NIbrutos")).toLongLong(), 1234567);
    QCOMPARE(Valor(conVto, QStringLiteral("NroAnticipo")).toInt(), 1);
    QCOMPARE(Valor(conVto, QStringLiteral("FechaPago")).toDate(), QDate(2007, 5, 18));
    QCOMPARE(Valor(conVto, QStringLiteral("TotalImpuesto")).toDouble(), 133.20);
    QCOMPARE(Valor(conVto, QStringLiteral("TotalRetenciones")).toDouble(), 20.00);
    QCOMPARE(Valor(conVto, QStringLiteral("TasaInteres")).toDouble(), 3.44);
    QCOMPARE(Valor(conVto, QStringLiteral("TotalIntereses")).toDouble(), 4.47);
    QCOMPARE(Valor(conVto, QStringLiteral("TotalPago")).toDouble(), 130.00);
    QCOMPARE(Valor(conVto, QStringLiteral("FechaVto")).toDate(), QDate(2007, 4, 10));
    QCOMPARE(Valor(conVto, QStringLiteral("MontoLetras")).toString(), QStringLiteral("Son X"));
    QCOMPARE(Valor(conVto, QStringLiteral("SiVaBarra3")).toInt(), 4);
    QCOMPARE(Valor(conVto, QStringLiteral("Moneda")).toLongLong(), 1);
    const Columnas sinVto = FilaTrabajo(claves, QDate(2007, 5, 18), i, QDate(), QString(), 2, 0);
    // An unknown due date keeps its column, so the row has the same 19 columns in both cases.
    QCOMPARE(sinVto.size(), conVto.size());
    // The column is read by position and its name checked first, because Valor gives an invalid
    // QVariant for a missing column, and that would pass isNull as well.
    QCOMPARE(sinVto[15].first, QStringLiteral("FechaVto"));
    QVERIFY(sinVto[15].second.isNull());
  }

  void columnasCodigosBarra() {
    CodigosBarra c;
    c.codigo1 = QStringLiteral("1234567070030000200001500000013000000447");
    c.codigo2 = QStringLiteral("11");
    c.codigo3 = QStringLiteral("22");
    const Columnas columnas = ColumnasCodigosBarra(c);
    QStringList nombres;
    for (const auto& col : columnas) nombres << col.first;
    // The order of the names is checked too, since the statements built from a column list bind
    // their values by position.
    QCOMPARE(nombres, QStringList({"Barra_1", "Barra_2", "Barra_3", "SBarra_1", "SBarra_2", "SBarra_3"}));
    // The Barra columns hold the code wrapped in the symbol's start and end marks, while the
    // SBarra columns hold the bare code.
    QCOMPARE(Valor(columnas, QStringLiteral("Barra_1")).toString(),
             QStringLiteral("|1234567070030000200001500000013000000447<~"));
    QCOMPARE(Valor(columnas, QStringLiteral("SBarra_3")).toString(), QStringLiteral("22"));
  }

  // Saldo keeps the credit carried forward as a positive amount, and 0 when the taxpayer owes.
  void columnasAfectacion_data() {
    QTest::addColumn<double>("saldoCalculado");
    QTest::addColumn<double>("saldo");
    // The sign is turned round when storing: a calculated balance of -150.25 is kept as a credit
    // of 150.25, while 130 owed is kept as 0.
    QTest::newRow("credit") << -150.25 << 150.25;
    QTest::newRow("owes") << 130.0 << 0.0;
    QTest::newRow("even") << 0.0 << 0.0;
  }
  void columnasAfectacion() {
    QFETCH(double, saldoCalculado);
    ImportesFormulario i;
    QVERIFY(!VerificarGeneracion(Estado(), i));
    const Columnas columnas = ColumnasAfectacion(QDate(2007, 5, 18), i, saldoCalculado, 1);
    QTEST(Valor(columnas, QStringLiteral("Saldo")).toDouble(), "saldo");
    QCOMPARE(Valor(columnas, QStringLiteral("TotalPago")).toDouble(), 130.00);
    QCOMPARE(Valor(columnas, QStringLiteral("TasaInteres")).toDouble(), 3.44);
    QCOMPARE(Valor(columnas, QStringLiteral("Moneda")).toLongLong(), 1);
    // An invalid QVariant means that the column is absent from the list, which is stricter than
    // being present with a Null.
    QVERIFY(!Valor(columnas, QStringLiteral("Marca")).isValid());  // posting is the monthly window's
  }

  // The web file's header takes each amount the check read into its own field, and the keys, the
  // currency, the payment date, the total taxable amount and the balance as given.
  void datosArchivoWeb() {
    EstadoGeneracion e = Estado();
    CajasImportes& c = e.cajas;
    // Each box gets a different amount, so two fields swapped on the way to the web header would
    // fail the comparison. The amounts need not add up, because the check reads the boxes and does
    // not compare them with each other.
    c.Impuesto = QStringLiteral("101.01");
    c.DifMinimo = QStringLiteral("2.02");
    c.OS = {QStringLiteral("3.03"), QStringLiteral("4.04"), QStringLiteral("1,105.05")};
    c.OtAnticipos = QStringLiteral("6.06");
    // A sign in front is accepted by the check and kept, unlike the "5-" and the lone "-" refused
    // in verificarGeneracion.
    c.Retencion = QStringLiteral("-7.07");
    c.Interes = QStringLiteral("8.08");
    c.TotalInteres = QStringLiteral("9.09");
    ImportesFormulario i;
    QVERIFY(!VerificarGeneracion(e, i));
    const ClavesAnticipo claves{qint64(1234567), 2007, 1, 3, 2};
    const DatosWeb d = DatosArchivoWeb(claves, QStringLiteral("1"), QDate(2007, 5, 18), i,
                                       Currency::FromText(QStringLiteral("4234.56")), -150.25);
    QCOMPARE(d.NIbrutos, qint64(1234567));
    QCOMPARE(d.AnioDDJJ, qint64(2007));
    QCOMPARE(d.NroDDJJ, qint64(1));
    QCOMPARE(d.Anticipo, qint64(3));
    QCOMPARE(d.NroAnticipo, qint64(2));
    QCOMPARE(d.Moneda, QStringLiteral("1"));
    QCOMPARE(d.FechaPago, QDate(2007, 5, 18));
    QCOMPARE(d.TotalImponible, Currency::FromText(QStringLiteral("4234.56")));
    QCOMPARE(d.Impuesto, Currency::FromText(QStringLiteral("101.01")));
    QCOMPARE(d.DifMinimo, Currency::FromText(QStringLiteral("2.02")));
    QCOMPARE(d.SaldoAnterior, Currency::FromText(QStringLiteral("3.03")));
    QCOMPARE(d.OtrosPagos, Currency::FromText(QStringLiteral("4.04")));
    QCOMPARE(d.ImportePagar, Currency::FromText(QStringLiteral("1105.05")));
    QCOMPARE(d.OtrosAnticipos, Currency::FromText(QStringLiteral("6.06")));
    QCOMPARE(d.Retencion, Currency::FromText(QStringLiteral("-7.07")));
    QCOMPARE(d.TasaInteres, Currency::FromText(QStringLiteral("8.08")));
    QCOMPARE(d.TotalInteres, Currency::FromText(QStringLiteral("9.09")));
    // The balance is passed through with its sign, so a credit stays negative here, while the
    // Saldo column of ColumnasAfectacion turns it positive.
    QCOMPARE(d.SaldoCalculado, -150.25);
  }

  void sentencias() {
    const Columnas columnas{{QStringLiteral("A"), 1}, {QStringLiteral("B"), QStringLiteral("x")}};
    QCOMPARE(SentenciaInsertar(QStringLiteral("T"), columnas), QStringLiteral("INSERT INTO T (A,B) VALUES (?,?)"));
    // With no condition given the statement has no WHERE and updates every row of the table.
    QCOMPARE(SentenciaActualizar(QStringLiteral("T"), columnas), QStringLiteral("UPDATE T SET A = ?, B = ?"));
    // The condition brings its own placeholder, which comes after those of the columns. Its value
    // is not part of Valores(columnas), so the caller has to bind it last.
    QCOMPARE(SentenciaActualizar(QStringLiteral("T"), columnas, QStringLiteral("K = ?")),
             QStringLiteral("UPDATE T SET A = ?, B = ? WHERE K = ?"));
    // The values come in the order of the column names, which is what ties each one to its
    // question mark.
    QCOMPARE(Valores(columnas), QVariantList({1, QStringLiteral("x")}));
  }

  // A field the symbol cannot hold refuses the payment form, naming the field.
  void codigosNoImprimibles() {
    CodigosBarra c;
    // An empty text means that the codes can be printed, so a caller tests the result for
    // emptiness.
    QCOMPARE(CodigosNoImprimibles(c), QString());
    c.camposExcedidos = QStringList{QStringLiteral("Importe a Pagar")};
    QVERIFY(CodigosNoImprimibles(c).contains(QStringLiteral("Importe a Pagar")));
  }
};

// Runs the slots under a QCoreApplication, without a graphical environment, which is enough
// because the rules under test work on texts and not on widgets.
QTEST_GUILESS_MAIN(TstReglasImpresionDDJJMensual01)
#include "tst_reglas_impresionddjjmensual01.moc"
