// The payment form's bar codes without the window: the Code 128 text for the bar-code font, and the
// three digit strings with the fields that would not fit their width.
#include <QtTest>

#include "platform/sys/regional.h"
#include "printing/code128.h"
#include "printing/codigos_barra.h"

using namespace printing;

namespace {

// The worked advance: taxpayer 1234567, 2007, declaration 0, March, version 0, withholdings 20.00,
// subtotal 150.00, amount to pay 130.00, interest 4.47, currency 1.
DatosBarra Ejemplo() {
  // The amount to pay agrees with the other fields: 150 - 20 = 130. Bar code 1 takes the last two
  // digits of the year, the withholdings in whole units and the other amounts in cents, so 4.47
  // becomes 000447.
  DatosBarra d;
  d.NIbrutos = 1234567;
  d.AnioDDJJ = QStringLiteral("2007");
  d.NroDDJJ = 0;
  d.Anticipo = 3;
  d.NroAnticipo = 0;
  d.TotalRetenciones = Currency::FromText(QStringLiteral("20"));
  d.Subtotal = Currency::FromText(QStringLiteral("150"));
  d.TotalPago = Currency::FromText(QStringLiteral("130"));
  d.TotalIntereses = Currency::FromText(QStringLiteral("4.47"));
  d.Moneda = QStringLiteral("1");
  return d;
}

// alicuota is the number of the rate, not its percentage; it goes into the bar code as two digits,
// so 2 becomes 02.
LineaBarra Linea(qint64 actividad, qint64 alicuota, const char* imponible) {
  return {actividad, alicuota, Currency::FromText(QString::fromLatin1(imponible))};
}

const std::vector<LineaBarra> kLineasEjemplo = {Linea(111111, 1, "3000"), Linea(222222, 2, "1234.56")};

}  // namespace

class TstCodigosBarra : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before every test function and every data row. The regional formats are
  // shared by the whole process, so each run starts from the same defaults.
  void init() { sys::Regional() = sys::RegionalFormats{}; }

  void code128_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codificado");  // "" : refused
    // The check starts at 104 and adds each character's value, its code minus 32, times its
    // position: 104 + 65 + 2*66 + 3*67 = 502. The remainder by 103 is 90, and 90 + 32 is the code
    // of z. The bars and the tilde are the start and stop marks.
    QTest::newRow("abc") << "abc" << "|abcz~";
    QTest::newRow("12") << "12" << "|12V~";
    // Nothing is added to 104, whose remainder is 1, written as an exclamation mark. An empty text
    // is therefore encoded, not refused.
    QTest::newRow("empty") << "" << "|!~";
    QTest::newRow("blank is ® and adds 0") << "a b" << QString::fromUtf8("|a®bZ~");
    // 104 + 17 + 34 + 51 = 206 is twice 103, so the remainder is 0, and value 0 is written as ®
    // instead of a blank.
    QTest::newRow("check 0 is ®") << "111" << QString::fromUtf8("|111®~");
    // 104 + 17 + 32 + 48 = 201 leaves 98, a value that no printable ASCII character has, so it
    // needs a character of its own in the font.
    QTest::newRow("check 98") << "100" << QString::fromUtf8("|100¨~");
    QTest::newRow("worked advance, bar code 1") << "1234567070030000200001500000013000000447"
                                                << "|1234567070030000200001500000013000000447<~";
    QTest::newRow("code 123 refused") << "a{" << "";
    QTest::newRow("control character refused") << "1\t2" << "";
  }
  void code128() {
    QFETCH(QString, texto);
    QFETCH(QString, codificado);
    bool ok = false;
    QCOMPARE(Codificar_Code128(texto, &ok), codificado);
    // Every accepted text yields at least its marks and check, so an empty result and ok false
    // must go together.
    QCOMPARE(ok, !codificado.isEmpty());
  }

  // The check characters of the worked advance's other two bar codes.
  void checkCharacters_data() {
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("control");
    QTest::newRow("bar code 2") << "1111110103000222222020123500000000000008" << "(";
    // 39 zeros of value 16 add 16 * 780 = 12480 and the final 1 adds 17 * 40 = 680. With 104 that
    // makes 13264, whose remainder is 80, the value of p.
    QTest::newRow("bar code 3") << QString(39, QLatin1Char('0')) + "1" << "p";
  }
  void checkCharacters() {
    QFETCH(QString, digitos);
    const QString texto = Codificar_Code128(digitos);
    QCOMPARE(texto.size(), digitos.size() + 3);
    // The stop mark is last, so the check is the character just before it.
    QTEST(texto.mid(texto.size() - 2, 1), "control");
  }

  void workedAdvance() {
    const CodigosBarra c = Armar_Codigos_Barra(Ejemplo(), kLineasEjemplo);
    QCOMPARE(c.codigo1, QStringLiteral("1234567070030000200001500000013000000447"));
    QCOMPARE(c.codigo2, QStringLiteral("1111110103000222222020123500000000000008"));  // 1234.56 -> 1235
    QCOMPARE(c.codigo3, QString(39, QLatin1Char('0')) + "1");
    // The total keeps the cents of the lines, although bar code 2 carries the second one rounded
    // to 1235.
    QCOMPARE(c.TotalImponible, Currency::FromText(QStringLiteral("4234.56")));
    QVERIFY(c.camposExcedidos.isEmpty());
  }

  void lines() {
    const CodigosBarra una = Armar_Codigos_Barra(Ejemplo(), {Linea(111111, 1, "3000")});
    // A line takes 13 digits: six for the activity, two for the rate and five for the amount in
    // whole units. Two missing lines leave 26 zeros, and a closing digit makes 40.
    QCOMPARE(una.codigo2, QStringLiteral("1111110103000") + QString(26, QLatin1Char('0')) + "8");
    QCOMPARE(una.codigo3, QString(39, QLatin1Char('0')) + "1");

    std::vector<LineaBarra> ocho;
    for (int i = 1; i <= 8; ++i) ocho.push_back(Linea(100000 + i, i, "100"));
    const CodigosBarra c = Armar_Codigos_Barra(Ejemplo(), ocho);
    QCOMPARE(c.codigo3, QStringLiteral("1000040400100") + QStringLiteral("1000050500100") +
                            QStringLiteral("1000060600100") + "1");
    QCOMPARE(c.TotalImponible, Currency::FromInteger(600));  // lines 7 and 8 are in no bar code
  }

  void fields_data() {
    QTest::addColumn<QString>("retenciones");
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<QString>("intereses");
    QTest::addColumn<QString>("codigo1Desde27");  // fields 6 to 9
    QTest::addColumn<QStringList>("excedidos");
    QTest::newRow("withholdings in whole units, subtotal in cents")
        << "123.40" << "1234.56" << "0" << "0" << "00123" "00123456" "00000000" "000000" << QStringList{};
    // A negative amount to pay is written as zero and is not reported as exceeding its field.
    QTest::newRow("nothing to pay, no interest") << "0" << "150" << "-5" << "0"
                                                 << "00000" "00015000" "00000000" "000000" << QStringList{};
    // A million is 100000000 in cents, nine digits for a width of eight. The field is not cut: the
    // code grows, and the field's name is reported.
    QTest::newRow("amount to pay of a million") << "0" << "1000000" << "1000000" << "0"
                                                << "00000" "100000000" "100000000" "000000"
                                                << QStringList{"Subtotal", "Importe a Pagar"};
    QTest::newRow("interest of 10000") << "0" << "150" << "130" << "10000"
                                       << "00000" "00015000" "00013000" "1000000" << QStringList{"Intereses"};
    QTest::newRow("withholdings of 100000") << "100000" << "150" << "0" << "0"
                                            << "100000" "00015000" "00000000" "000000"
                                            << QStringList{"Retenciones"};
    // The sign comes on top of the five digits, so any negative amount here is one character too
    // long.
    QTest::newRow("negative withholdings") << "-5" << "150" << "0" << "0"
                                           << "-00005" "00015000" "00000000" "000000"
                                           << QStringList{"Retenciones"};
  }
  void fields() {
    QFETCH(QString, retenciones);
    QFETCH(QString, subtotal);
    QFETCH(QString, pago);
    QFETCH(QString, intereses);
    DatosBarra d = Ejemplo();
    d.TotalRetenciones = Currency::FromText(retenciones);
    d.Subtotal = Currency::FromText(subtotal);
    d.TotalPago = Currency::FromText(pago);
    d.TotalIntereses = Currency::FromText(intereses);
    const CodigosBarra c = Armar_Codigos_Barra(d, kLineasEjemplo);
    // Skips the 13 digits of the keys: taxpayer 7, year 2, declaration 1, month 2 and version 1.
    QTEST(c.codigo1.mid(13), "codigo1Desde27");
    QTEST(c.camposExcedidos, "excedidos");
  }

  void keysThatDoNotFit() {
    DatosBarra d = Ejemplo();
    d.NroDDJJ = 10;
    d.NroAnticipo = 12;
    d.Moneda = QStringLiteral("10");
    const CodigosBarra c = Armar_Codigos_Barra(d, kLineasEjemplo);
    // Each of these keys has room for one digit. The inner parentheses keep the commas of the list
    // from splitting the macro's arguments.
    QCOMPARE(c.camposExcedidos, (QStringList{"Nº de DD.JJ.", "Nº de Anticipo", "Moneda"}));
  }
};

QTEST_GUILESS_MAIN(TstCodigosBarra)
#include "tst_codigos_barra.moc"
