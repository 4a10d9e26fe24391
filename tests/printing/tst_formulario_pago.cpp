// What the payment form and the web file write, without the window: the amount in words, the web
// records with their widths and control number, and the proposed file name and extension.
#include <QtTest>

#include "platform/sys/regional.h"
#include "printing/formulario_pago.h"

using namespace printing;

namespace {

Currency C(const char* texto) { return Currency::FromText(QString::fromLatin1(texto)); }

// The control number's worked example: taxpayer 1234567, 2007, declaration 0, March, version 0, tax and
// amount to pay 100.00, version 1.2.5, one line 111111 / 1 / 3000.00.
DatosWeb Ejemplo() {
  // The declaration and version numbers are not set here and keep their defaults, which the
  // expected records show as zeros.
  DatosWeb d;
  d.NIbrutos = 1234567;
  d.AnioDDJJ = 2007;
  d.Anticipo = 3;
  d.Moneda = QStringLiteral("0");
  d.FechaPago = QDate(2007, 4, 10);
  d.Impuesto = C("100");
  d.ImportePagar = C("100");
  d.VersionMayor = 1;
  d.VersionMenor = 2;
  d.VersionRevision = 5;
  return d;
}

// The values are activity, rate number, a count written in six digits, and taxable amount.
const std::vector<LineaWeb> kUnaLinea = {{111111, 1, 0, C("3000")}};

}  // namespace

class TstFormularioPago : public QObject {
  Q_OBJECT

 private slots:
  // The regional formats are process-wide state; resetting them before each row keeps one test's
  // settings out of the next.
  void init() { sys::Regional() = sys::RegionalFormats{}; }

  void amountInWords_data() {
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("letras");
    // Zero replaces the whole sentence, so the currency is not named.
    QTest::newRow("nothing to deposit") << "0" << "Pesos" << "NO DEPOSITA IMPORTE";
    // With no whole units the words are empty, which leaves two blanks in a row before CON.
    QTest::newRow("cents only") << "0.50" << "Pesos" << "Son Pesos:  CON  50/100";
    // The currency name arrives with blanks around it and is trimmed before it joins the sentence.
    QTest::newRow("worked advance") << "43.38" << " BOPRO " << "Son BOPRO: CUARENTA Y TRES CON  38/100";
    // The cents are not padded: five cents reads 5/100, not 05/100.
    QTest::newRow("five cents") << "1234.05" << "Pesos" << "Son Pesos: UN MIL DOSCIENTOS TREINTA Y CUATRO CON  5/100";
    // In binary floating point 0.29 * 100 falls just below 29, so cutting such a product would
    // print 28.
    QTest::newRow("29 cents, not 28") << "1234.29" << "Pesos"
                                      << "Son Pesos: UN MIL DOSCIENTOS TREINTA Y CUATRO CON  29/100";
    QTest::newRow("whole amount") << "7" << "Pesos" << "Son Pesos: SIETE CON  0/100";
  }
  void amountInWords() {
    QFETCH(QString, importe);
    QFETCH(QString, moneda);
    QTEST(MontoEnLetrasFormulario(Currency::FromText(importe), moneda), "letras");
  }

  void onlyOnTheWeb_data() {
    QTest::addColumn<bool>("mayor");
    QTest::addColumn<int>("lineas");
    QTest::addColumn<bool>("sicop");
    QTest::addColumn<QString>("impuesto");
    QTest::addColumn<QString>("difMinimo");
    QTest::addColumn<QString>("saldoAnterior");
    QTest::addColumn<QString>("retencion");
    QTest::addColumn<QString>("aPagar");
    QTest::addColumn<QString>("motivo");  // the distinctive words of the message; "" : the form prints
    // The amounts fit together: 133.20 + 16.80 - 20 = 130. Tax, something to pay and fewer than
    // four lines give no reason to refuse the form.
    QTest::newRow("worked advance prints") << false << 2 << false << "133.20" << "16.80" << "0" << "20" << "130"
                                           << "";
    // This row also has four lines and the permanent control, yet the message for the large line
    // is expected: that reason is looked at before those two.
    QTest::newRow("a. line of 10000") << true << 4 << true << "300" << "0" << "0" << "0" << "300"
                                      << "monto imponible mayor a $ 10.000";
    QTest::newRow("b. four lines") << false << 4 << false << "500" << "0" << "0" << "0" << "500"
                                   << "mas de 3 Actividades";
    QTest::newRow("c. permanent control") << false << 1 << true << "500" << "0" << "0" << "0" << "500"
                                          << "Control Permanente (Sicop)";
    QTest::newRow("d. withholdings without tax") << false << 1 << false << "0" << "0" << "0" << "120" << "0"
                                                 << "Por poseer Retenciones";
    // The earlier credit of 100 covers the minimum of 40, so nothing is left to pay and there is
    // no tax either.
    QTest::newRow("e. credit without tax") << false << 1 << false << "0" << "40" << "100" << "0" << "0"
                                           << "Saldo a Favor o nulo";
    // Here there is tax but nothing to pay, which has a message different from that of a credit
    // without tax.
    QTest::newRow("f. nothing to pay with tax") << false << 1 << false << "500" << "0" << "0" << "0" << "0"
                                                << "tiene Saldo nulo";
    // Tax of zero is not a reason by itself: with no withholdings and no credit, the minimum of 40
    // is still payable and the form prints.
    QTest::newRow("minimum only, nothing credited") << false << 1 << false << "0" << "40" << "0" << "0" << "40"
                                                    << "";
  }
  void onlyOnTheWeb() {
    QFETCH(bool, mayor);
    QFETCH(int, lineas);
    QFETCH(bool, sicop);
    QFETCH(QString, motivo);
    DatosSoloWeb d;
    d.HayImponibleMayor = mayor;
    d.Lineas = lineas;
    d.Sicop = sicop;
    QFETCH(QString, impuesto);
    QFETCH(QString, difMinimo);
    QFETCH(QString, saldoAnterior);
    QFETCH(QString, retencion);
    QFETCH(QString, aPagar);
    d.Impuesto = Currency::FromText(impuesto);
    d.DifMinimo = Currency::FromText(difMinimo);
    d.SaldoAnterior = Currency::FromText(saldoAnterior);
    d.Retencion = Currency::FromText(retencion);
    d.ImportePagar = Currency::FromText(aPagar);
    const QString texto = MotivoSoloWeb(d);
    // An empty reason means that the form may be printed. Otherwise the opening, the distinctive
    // words and the ending are checked, leaving the rest of the wording free.
    if (motivo.isEmpty()) {
      QCOMPARE(texto, QString());
    } else {
      QVERIFY2(texto.startsWith(QStringLiteral("Atención !!!  ")), qPrintable(texto));
      QVERIFY2(texto.contains(motivo), qPrintable(texto));
      QVERIFY(texto.endsWith(QStringLiteral("es obligatorio hacer la PRESENTACION WEB")));
    }
  }

  // The closing record must carry this same number for the same data, which records() checks.
  void controlNumber() { QCOMPARE(NumeroControlWeb(Ejemplo(), kUnaLinea), 2618); }

  void halfToEven_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("redondeado");
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where std::round
    // would give 3 and 4.
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("2.4") << 2.4 << 2.0;
    // The last four digits of the rounded value are the 2618 of the worked control number, so this
    // row covers numbers of that size.
    QTest::newRow("18282617.96") << 18282617.96 << 18282618.0;
  }
  void halfToEven() {
    QFETCH(double, valor);
    QTEST(RedondeoPar(valor), "redondeado");
  }

  void headerFields() {
    DatosWeb d = Ejemplo();
    d.Impuesto = C("1234.56");
    d.DifMinimo = C("0.10");
    d.TasaInteres = C("2.60");
    // Negative values are set on purpose, to show where the sign goes in a field of fixed width.
    d.Retencion = C("-5");
    d.SaldoCalculado = -150.25;
    const QStringList r = RegistrosWeb(d, kUnaLinea);
    const QString h = r.first();
    QVERIFY(h.startsWith('"') && h.endsWith('"'));
    // The quotes are removed first, so the offsets below count from the record type at 0.
    const QString campos = h.mid(1, h.size() - 2);
    QCOMPARE(campos.size(), 162);  // a 7-digit taxpayer and a one-digit currency
    // Record type, taxpayer and year take 12 characters and the keys with the currency 7 more; the
    // date fills the next 10, so the amounts start at 29.
    QCOMPARE(campos.left(29), QStringLiteral("1123456720070003000") + QStringLiteral("10/04/2007"));
    // The header holds the sum of the lines in cents, here the single line of 3000.00.
    QCOMPARE(campos.mid(29, 12), QStringLiteral("000000300000"));   // the lines' taxable amounts
    QCOMPARE(campos.mid(41, 12), QStringLiteral("000000123456"));   // tax 1,234.56
    QCOMPARE(campos.mid(53, 12), QStringLiteral("000000000010"));   // minimum difference 0.10
    // The sign uses one of the twelve places, so the field stays as wide as a positive one.
    QCOMPARE(campos.mid(101, 12), QStringLiteral("-00000000500"));  // withholdings -5.00
    // The rate has three implied decimals, unlike the amounts, which have two: 2.60 becomes 2600.
    QCOMPARE(campos.mid(113, 7), QStringLiteral("0002600"));        // rate 2.60
    QCOMPARE(campos.mid(144, 12), QStringLiteral("-00000015025"));  // balance -150.25
    // Each part of version 1.2.5 takes two digits.
    QCOMPARE(campos.right(6), QStringLiteral("010205"));

    // The taxpayer number is neither padded nor cut: an eighth digit lengthens the record by one
    // and moves every later field, so the offsets above hold for seven digits.
    d.NIbrutos = 12345678;
    const QString ocho = RegistrosWeb(d, kUnaLinea).first();
    QCOMPARE(ocho.size() - 2, 163);
  }

  void records() {
    const std::vector<LineaWeb> tres = {{111111, 1, 0, C("3000")}, {222222, 2, 12, C("1234.56")}, {333333, 3, 0, C("0")}};
    const QStringList r = RegistrosWeb(Ejemplo(), tres);
    // One header, one record for each line and one closing record; the line with amount 0 gets its
    // record too.
    QCOMPARE(r.size(), 5);
    QCOMPARE(r[1], QStringLiteral("\"21234567200700030011111101000000000000300000\""));
    // After the keys come activity 222222, rate 02, the count 12 as 000012 and the amount 1234.56
    // as twelve digits of cents.
    QCOMPARE(r[2], QStringLiteral("\"21234567200700030022222202000012000000123456\""));
    QVERIFY(r[3].startsWith(QStringLiteral("\"2123456720070003003333330")));
    QVERIFY(r[4].startsWith(QStringLiteral("\"31234567200700030")));
    // Two quotes, the record type, taxpayer, year, six digits of keys and four of control number.
    QCOMPARE(r[4].size(), 1 + 1 + 7 + 4 + 6 + 4 + 1);
    QCOMPARE(RegistrosWeb(Ejemplo(), kUnaLinea).last(), QStringLiteral("\"312345672007000300") + "2618\"");
  }

  // A line's tax on the printed form: cut to cents, never rounded, as the window's grid shows it.
  void lineTax_data() {
    QTest::addColumn<QString>("imponible");
    QTest::addColumn<QString>("alicuota");
    QTest::addColumn<QString>("impuesto");
    QTest::newRow("whole") << QStringLiteral("3000") << QStringLiteral("3") << QStringLiteral("90.00");
    // 1234.56 * 3.5 / 100 = 43.2096; both cutting and rounding give 43.20 here, so the next row is
    // the one that tells them apart.
    QTest::newRow("cut, not rounded") << QStringLiteral("1234.56") << QStringLiteral("3.5") << QStringLiteral("43.20");
    // 9998.99 * 3.33 / 100 = 332.966367, which rounding would turn into 332.97.
    QTest::newRow("just under a cent") << QStringLiteral("9998.99") << QStringLiteral("3.33") << QStringLiteral("332.96");
    QTest::newRow("four decimals of rate") << QStringLiteral("100000") << QStringLiteral("0.0001") << QStringLiteral("0.10");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("3") << QStringLiteral("0.00");
    // The exact tax is -3.0003. Rounding down would give -3.01, whereas dropping the extra
    // decimals gives -3.00.
    QTest::newRow("negative, cut toward zero") << QStringLiteral("-100.01") << QStringLiteral("3") << QStringLiteral("-3.00");
  }
  void lineTax() {
    QFETCH(QString, imponible);
    QFETCH(QString, alicuota);
    QFETCH(QString, impuesto);
    QCOMPARE(ImpuestoLinea(Currency::FromText(imponible), Currency::FromText(alicuota)).ToFixed(2), impuesto);
  }

  void fileName() {
    // A taxpayer number of nine digits keeps its first seven in the name, and the month is padded
    // to two.
    QCOMPARE(NombreArchivoWeb(123456789, 3), QStringLiteral("DJM_1234567_03"));
    // The extension joins the last two digits of the year with O for version 0 and R for a later
    // one.
    QCOMPARE(ExtensionArchivoWeb(QStringLiteral("2007"), 0), QStringLiteral("07O"));
    QCOMPARE(ExtensionArchivoWeb(QStringLiteral("2007"), 2), QStringLiteral("07R"));
  }
};

QTEST_GUILESS_MAIN(TstFormularioPago)
#include "tst_formulario_pago.moc"
