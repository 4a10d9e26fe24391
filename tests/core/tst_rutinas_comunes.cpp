// The shared routines: key filter, SQL literals, digits, zero padding, the tax-number check digits and
// the amount in words. No window and no box: the checks return their refusal.
#include <QDate>
#include <QtTest>

#include "core/rutinas_comunes.h"
#include "platform/sys/regional.h"

// Checks the shared routines against tables of input and expected result. QtTest runs a slot's
// _data() partner first, then the slot once per row; QFETCH reads the row's columns by name, so
// those names and types must agree in both. The routines that return text or a key code are
// compared directly, while the two number checks return a result that is empty on success and
// otherwise carries message, icon and title. The decimal separator in sys::Regional() is shared by
// the whole process, so it is set back to a point around the rows.
class TstRutinasComunes : public QObject {
  Q_OBJECT

 private slots:
  void init() { sys::Regional().decimal = QStringLiteral("."); }
  // Runs after a failed row too. QCOMPARE leaves the test function at once on a mismatch, so a
  // reset at the end of oformato() or teclaNumerica() would be skipped and a comma could leak into
  // later tests.
  void cleanup() { sys::Regional().decimal = QStringLiteral("."); }

  void oformato_data();
  void oformato();
  void soloNumeros_data();
  void soloNumeros();
  void formatoFecha_data();
  void formatoFecha();
  void rellenaCeros_data();
  void rellenaCeros();
  void teclaNumerica_data();
  void teclaNumerica();
  void validaCuit_data();
  void validaCuit();
  void validaInscripcion_data();
  void validaInscripcion();
  void montoEnLetras_data();
  void montoEnLetras();
  void centenasEnLetras_data();
  void centenasEnLetras();
};

void TstRutinasComunes::oformato_data() {
  QTest::addColumn<QString>("separador");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("esperado");
  const QString p = QStringLiteral(".");
  // The grouped rows fit one reading: the rightmost separator marks the decimals and the earlier
  // ones are grouping to be dropped. Here the comma comes last, so the point goes and the comma
  // becomes a point, although the point is the separator in force.
  QTest::newRow("comma decimals") << p << "1.234,56" << "1234.56";
  QTest::newRow("point decimals") << p << "1,234.56" << "1234.56";
  // With a single separator there is nothing to mark it as grouping, so 1.234 stays one and a
  // fraction and does not become 1234.
  QTest::newRow("single point is the decimal point") << p << "1.234" << "1.234";
  QTest::newRow("negative with comma") << p << "-5,5" << "-5.5";
  QTest::newRow("minus stays where it stands") << p << "12-3" << "12-3";
  QTest::newRow("currency sign and inner blanks") << p << " $ 1 234,5 " << "1234.5";
  QTest::newRow("several thousands groups") << p << "1.234.567,89" << "1234567.89";
  QTest::newRow("plain integer") << p << "42" << "42";
  QTest::newRow("empty") << p << "" << "";
  QTest::newRow("blanks only") << p << "   " << "";
  QTest::newRow("no digits") << p << "abc" << "";
  // The result carries a decimal point even while the comma is in force, because an SQL literal
  // does not follow the regional setting.
  QTest::newRow("separator comma in force") << QStringLiteral(",") << "1,5" << "1.5";
  QTest::newRow("separator comma, point grouping") << QStringLiteral(",") << "1.234,5" << "1234.5";
}

void TstRutinasComunes::oformato() {
  QFETCH(QString, separador);
  QFETCH(QString, texto);
  QFETCH(QString, esperado);
  sys::Regional().decimal = separador;
  QCOMPARE(OFormato(texto), esperado);
}

void TstRutinasComunes::soloNumeros_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("numeros");
  QTest::addColumn<QString>("numerosCeros");
  QTest::newRow("digits between blanks") << "  12-34  " << "1234" << "1234";
  // The two routines part only here and on the empty text: Solo_Numeros gives an empty string and
  // Solo_Numeros_Ceros gives eight zeros. Text that holds other characters but no digits, as in
  // the letters row, gives an empty string from both.
  QTest::newRow("blanks only") << "    " << "" << "00000000";
  QTest::newRow("empty") << "" << "" << "00000000";
  QTest::newRow("letters only") << "abc" << "" << "";
  QTest::newRow("mixed") << "A-0012/3" << "00123" << "00123";
  // Only blanks are trimmed: a tab is a character without digits, not an empty text.
  QTest::newRow("tab only") << "\t" << "" << "";
}

void TstRutinasComunes::soloNumeros() {
  QFETCH(QString, texto);
  QFETCH(QString, numeros);
  QFETCH(QString, numerosCeros);
  QCOMPARE(Solo_Numeros(texto), numeros);
  QCOMPARE(Solo_Numeros_Ceros(texto), numerosCeros);
}

void TstRutinasComunes::formatoFecha_data() {
  QTest::addColumn<QVariant>("valor");
  QTest::addColumn<QString>("esperado");
  // Day and month are both below 13, so swapping them would still make a real date; only the
  // expected text, 7 March as 03/07, reveals a wrong order.
  QTest::newRow("date, month first") << QVariant(QDate(2016, 3, 7)) << "#03/07/2016#";
  QTest::newRow("date and time drops the time")
      << QVariant(QDateTime(QDate(2004, 3, 5), QTime(13, 45))) << "#03/05/2004#";
  QTest::newRow("ISO text") << QVariant(QStringLiteral("2016-03-07")) << "#03/07/2016#";
  QTest::newRow("ISO text with time") << QVariant(QStringLiteral("2016-12-31 10:00:00")) << "#12/31/2016#";
  // Text with slashes is read day first and written month first: 07/03/2016 is 7 March and comes
  // out as #03/07/2016#.
  QTest::newRow("day-first text") << QVariant(QStringLiteral("07/03/2016")) << "#03/07/2016#";
  QTest::newRow("year 5 padded to four digits") << QVariant(QDate(5, 3, 7)) << "#03/07/0005#";
  QTest::newRow("Null") << QVariant() << "";
  // This variant has the date type but no value, unlike the row above, which has no type either.
  // Testing the type alone would let it through as a date.
  QTest::newRow("Null date") << QVariant(QMetaType(QMetaType::QDate)) << "";
  QTest::newRow("text that is no date") << QVariant(QStringLiteral("mañana")) << "";
  QTest::newRow("impossible day") << QVariant(QStringLiteral("31/02/2016")) << "";
  QTest::newRow("empty text") << QVariant(QString()) << "";
  // A number is not taken as a count of days; like the other values that give no date, it yields
  // an empty string and not an error.
  QTest::newRow("a number") << QVariant(42) << "";
}

void TstRutinasComunes::formatoFecha() {
  QFETCH(QVariant, valor);
  QFETCH(QString, esperado);
  QCOMPARE(Formato_Fecha(valor), esperado);
}

void TstRutinasComunes::rellenaCeros_data() {
  QTest::addColumn<qint64>("numero");
  QTest::addColumn<int>("ancho");
  QTest::addColumn<QString>("esperado");
  // The qint64 cast is needed: the value streamed into a row must have exactly the column's type,
  // and a bare 7 is an int.
  QTest::newRow("shorter") << qint64(7) << 2 << "07";
  QTest::newRow("exact") << qint64(2016) << 4 << "2016";
  // The width is a minimum. A longer number keeps its digits, so 123 in width 2 is not cut to 23.
  QTest::newRow("longer stays") << qint64(123) << 2 << "123";
  QTest::newRow("zero width") << qint64(5) << 0 << "5";
  QTest::newRow("year 5") << qint64(5) << 4 << "0005";
}

void TstRutinasComunes::rellenaCeros() {
  QFETCH(qint64, numero);
  QFETCH(int, ancho);
  QFETCH(QString, esperado);
  QCOMPARE(RellenaCeros(numero, ancho), esperado);
}

void TstRutinasComunes::teclaNumerica_data() {
  QTest::addColumn<QString>("separador");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("resultado");
  const QString p = QStringLiteral(".");
  // The text is what the box holds before the key arrives. The result is the key itself when
  // accepted and 0 when swallowed, so this point is refused because 12.5 already has one.
  QTest::newRow("second point swallowed") << p << "12.5" << int('.') << 0;
  QTest::newRow("first point accepted") << p << "125" << int('.') << int('.');
  QTest::newRow("point into empty box") << p << "" << int('.') << int('.');
  QTest::newRow("minus swallowed") << p << "125" << int('-') << 0;
  QTest::newRow("minus into empty box swallowed") << p << "" << int('-') << 0;
  QTest::newRow("digit 0") << p << "12.5" << int('0') << int('0');
  QTest::newRow("digit 9") << p << "" << int('9') << int('9');
  // Backspace is the one control key in this table that passes; enter, tab and ctrl+V give 0.
  QTest::newRow("backspace") << p << "12.5" << 8 << 8;
  // The other separator is the thousands separator: it types nothing.
  QTest::newRow("comma (thousands) swallowed") << p << "125" << int(',') << 0;
  QTest::newRow("comma after a separator swallowed") << p << "12.5" << int(',') << 0;
  QTest::newRow("letter swallowed") << p << "125" << int('a') << 0;
  QTest::newRow("enter swallowed") << p << "125" << 13 << 0;
  QTest::newRow("tab swallowed") << p << "125" << 9 << 0;
  QTest::newRow("ctrl+V swallowed") << p << "125" << 22 << 0;
  // The comma now plays the part the point has above: one is accepted, a second is not, and the
  // point becomes the grouping sign that types nothing.
  QTest::newRow("comma in force, second swallowed") << QStringLiteral(",") << "1,5" << int(',') << 0;
  QTest::newRow("comma in force, first accepted") << QStringLiteral(",") << "15" << int(',') << int(',');
  QTest::newRow("comma in force, point (thousands) swallowed") << QStringLiteral(",") << "15" << int('.') << 0;
}

void TstRutinasComunes::teclaNumerica() {
  QFETCH(QString, separador);
  QFETCH(QString, texto);
  QFETCH(int, tecla);
  QFETCH(int, resultado);
  sys::Regional().decimal = separador;
  QCOMPARE(Valida_Tecla_Numerica(texto, tecla), resultado);
}

namespace {
// These texts are compared character by character, so their accents, final points and blanks, such
// as the two blanks after the exclamation marks in kInsIncorrecto, are part of what is checked.
const QString kIncompleto = QStringLiteral("Atención !!! El número de C.U.I.T. no está completo.");
const QString kNulo = QStringLiteral("Atención !!! El número de C.U.I.T. no puede ser nulo");
const QString kPrefijo =
    QStringLiteral("Recuerde !!! Los prefijos válidos para el número de C.U.I.T. son: 20, 23, 27, 30 o 33.");
const QString kDigito = QStringLiteral("Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.");
const QString kInsIncompleto = QStringLiteral("Atención !!! El número de Inscripción no está completo");
const QString kInsIncorrecto = QStringLiteral("Atención !!!  Nº de Inscripción incorrecto");
// The icons as message box styles (OK only).
constexpr int kExclamacion = 48;
constexpr int kCritico = 16;
}  // namespace

void TstRutinasComunes::validaCuit_data() {
  QTest::addColumn<QString>("cuit");
  QTest::addColumn<bool>("valido");
  QTest::addColumn<QString>("mensaje");
  const QString none;
  // The first ten digits are weighted 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 and added:
  // 10+0+3+4+21+24+25+24+21+16 = 148. The remainder of 148 by 11 is 5, and 11 - 5 gives check
  // digit 6.
  QTest::newRow("masked, valid") << "20-12345678-6" << true << none;
  QTest::newRow("digits only, valid") << "20123456786" << true << none;
  QTest::newRow("prefix 30, valid") << "30-71234567-1" << true << none;
  QTest::newRow("prefix 24 accepted") << "24-00000000-7" << true << none;
  // The sum is 176, which is 16 times 11. Remainder 0 would give 11, which is no digit, so 0
  // stands for it.
  QTest::newRow("remainder 0 asks for 0") << "27-12345678-0" << true << none;
  QTest::newRow("remainder 0, digit 1 refused") << "27-12345678-1" << false << kDigito;
  // The sum is 10+3+10 = 23, remainder 1, and 11 - 1 = 10 does not fit in one digit. Such a number
  // has no valid check digit, so this row and the next refuse both 0 and 1.
  QTest::newRow("remainder 1 refused (0)") << "20-10000005-0" << false << kDigito;
  QTest::newRow("remainder 1 refused (1)") << "20-10000005-1" << false << kDigito;
  QTest::newRow("wrong check digit") << "20-12345678-7" << false << kDigito;
  // Without hyphens, blanks inside the number count as zeros: the document is 00234567, the sum
  // 114, the remainder 4 and the check digit 7.
  QTest::newRow("document padded with blanks") << "20  2345677" << true << none;
  QTest::newRow("document padded, wrong digit") << "20  2345678" << false << kDigito;
  // With prefix 25 the sum is 168 and the check digit would be 8, so this number fails on both
  // counts. The prefix message shows which test comes first.
  QTest::newRow("prefix 25 before check digit") << "25-12345678-6" << false << kPrefijo;
  QTest::newRow("prefix 21") << "21123456786" << false << kPrefijo;
  QTest::newRow("blanks and hyphens only") << "  -        - " << false << kNulo;
  // Blanks become zeros before the length test: fewer than eleven positions are incomplete, not null.
  QTest::newRow("hyphens only") << "--" << false << kIncompleto;
  QTest::newRow("blanks and hyphens, ten positions") << "  -       - " << false << kIncompleto;
  // All zeros also fails the prefix test, yet the null message is expected, so that test must come
  // before the prefix.
  QTest::newRow("zeros") << "00-00000000-0" << false << kNulo;
  QTest::newRow("eleven blanks") << "           " << false << kNulo;
  QTest::newRow("ten blanks") << "          " << false << kIncompleto;
  QTest::newRow("empty") << "" << false << kIncompleto;
  QTest::newRow("too short") << "2012345678" << false << kIncompleto;
  QTest::newRow("masked text without blanks, short") << "20-1234567-" << false << kIncompleto;
  QTest::newRow("masked text without blanks, check digit only") << "20--1" << false << kIncompleto;
  // Eleven positions, but the blanks sit in a masked text that has digits, so they count as not
  // typed. Read as zeros they would give 20123456700, whose sum of 132 asks for 0, and the
  // half-typed number would pass.
  QTest::newRow("partly typed, last groups blank") << "20-1234567 - " << false << kIncompleto;
  // The same trap: 20, eight zeros and 1 has sum 10, remainder 10 and check digit 1, so filling
  // the blanks with zeros would make it valid.
  QTest::newRow("partly typed, check digit only") << "20-        -1" << false << kIncompleto;
  QTest::newRow("partly typed, prefix only") << "20-        - " << false << kIncompleto;
  QTest::newRow("letter in the number") << "20-1234567A-6" << false << kDigito;
}

void TstRutinasComunes::validaCuit() {
  QFETCH(QString, cuit);
  QFETCH(bool, valido);
  QFETCH(QString, mensaje);
  const core::Resultado aviso = core::Verifica_Cuit(cuit);
  QCOMPARE(!aviso, valido);
  // A valid number returns an empty result, and the lines below dereference it. The rows without a
  // message are exactly the valid ones, so they must stop here.
  if (mensaje.isEmpty()) return;
  QCOMPARE(aviso->mensaje, mensaje);
  QCOMPARE(static_cast<int>(aviso->icono), kExclamacion);
  QCOMPARE(aviso->titulo, QStringLiteral("Error"));
}

void TstRutinasComunes::validaInscripcion_data() {
  QTest::addColumn<QString>("numero");
  QTest::addColumn<bool>("valido");
  QTest::addColumn<QString>("mensaje");
  QTest::addColumn<int>("estilo");
  QTest::addColumn<QString>("titulo");
  const QString none;
  const int excl = kExclamacion;
  const int crit = kCritico;
  const QString error = QStringLiteral("Error");
  const QString atencion = QStringLiteral("Atención");
  // The valid rows fit weights 9, 7, 1, 3, 9, 7 on the first six digits, adding only the units
  // digit of each product. Here 9, 14, 3, 12, 45 and 42 give 9+4+3+2+5+2 = 25, and the last digit
  // of the sum, 5, is the check digit.
  QTest::newRow("seven digits, valid") << "1234565" << true << none << 0 << none;
  QTest::newRow("units digits of 81 and 63 (sum 24)") << "9999994" << true << none << 0 << none;
  QTest::newRow("sum 24 counted whole refused") << "9999998" << false << kInsIncorrecto << crit << atencion;
  // With six digits the leading weight 9 falls away and the first digit takes 7: 1 times 7 gives
  // check digit 7. The next row refuses 9, which is what weights lined up from the left would
  // give.
  QTest::newRow("six digits, first weighted 7") << "100007" << true << none << 0 << none;
  QTest::newRow("six digits, first weighted 9 refused") << "100009" << false << kInsIncorrecto << crit << atencion;
  QTest::newRow("six digits, valid") << "123459" << true << none << 0 << none;
  QTest::newRow("seven digits, one weighted 9") << "1000009" << true << none << 0 << none;
  // 9 + 9 + 35 (units 5): a sum of 23 asks for check digit 3.
  QTest::newRow("sum 23 asks for 3") << "1000153" << true << none << 0 << none;
  QTest::newRow("sum 23, check digit 2 refused") << "1000152" << false << kInsIncorrecto << crit << atencion;
  QTest::newRow("six digits, sum 23 asks for 3") << "100113" << true << none << 0 << none;
  QTest::newRow("wrong check digit") << "1234566" << false << kInsIncorrecto << crit << atencion;
  QTest::newRow("five digits") << "12345" << false << kInsIncompleto << excl << error;
  QTest::newRow("empty") << "" << false << kInsIncompleto << excl << error;
  // Only too few characters count as incomplete, with the exclamation icon and the title Error.
  // Too many, or a character that is no digit, get the incorrect message with the critical icon
  // and the other title.
  QTest::newRow("eight digits") << "12345678" << false << kInsIncorrecto << crit << atencion;
  QTest::newRow("twelve digits") << "123456789012" << false << kInsIncorrecto << crit << atencion;
  QTest::newRow("letter") << "12A4565" << false << kInsIncorrecto << crit << atencion;
  QTest::newRow("hyphen of the mask") << "12345-5" << false << kInsIncorrecto << crit << atencion;
}

void TstRutinasComunes::validaInscripcion() {
  QFETCH(QString, numero);
  QFETCH(bool, valido);
  QFETCH(QString, mensaje);
  QFETCH(int, estilo);
  QFETCH(QString, titulo);
  const core::Resultado aviso = core::Verifica_Inscripcion(numero);
  QCOMPARE(!aviso, valido);
  if (mensaje.isEmpty()) return;
  QCOMPARE(aviso->mensaje, mensaje);
  QCOMPARE(static_cast<int>(aviso->icono), estilo);
  QCOMPARE(aviso->titulo, titulo);
}

void TstRutinasComunes::montoEnLetras_data() {
  QTest::addColumn<QString>("monto");
  QTest::addColumn<QString>("sufijo");
  QTest::addColumn<QString>("letras");
  const QString s;
  // The amount is split into groups of three from the right, 1, 234 and 567, and each is spelled
  // out and followed by its scale word.
  QTest::newRow("1234567") << "1234567" << s
                           << "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE";
  QTest::newRow("100000") << "100000" << s << "CIEN MIL";
  QTest::newRow("21001") << "21001" << s << "VEINTIUN MIL UN";
  QTest::newRow("1100") << "1100" << s << "UN MIL CIEN";
  QTest::newRow("1000") << "1000" << s << "UN MIL";
  QTest::newRow("1001000") << "1001000" << s << "UN MILLON UN MIL";
  // The thousands group is 000, so MIL is left out along with its number.
  QTest::newRow("2000005") << "2000005" << s << "DOS MILLONES CINCO";
  QTest::newRow("715") << "715" << s << "SETECIENTOS QUINCE";
  // Zero gives an empty string, not a word for zero; a caller that prints amounts has to allow for
  // that.
  QTest::newRow("0") << "0" << s << "";
  QTest::newRow("1") << "1" << s << "UN";
  QTest::newRow("10") << "10" << s << "DIEZ";
  QTest::newRow("16") << "16" << s << "DIECISEIS";
  QTest::newRow("20") << "20" << s << "VEINTE";
  QTest::newRow("21") << "21" << s << "VEINTIUN";
  QTest::newRow("30") << "30" << s << "TREINTA";
  QTest::newRow("31") << "31" << s << "TREINTA Y UN";
  QTest::newRow("100") << "100" << s << "CIEN";
  QTest::newRow("101") << "101" << s << "CIENTO UN";
  QTest::newRow("110") << "110" << s << "CIENTO DIEZ";
  QTest::newRow("500") << "500" << s << "QUINIENTOS";
  QTest::newRow("555") << "555" << s << "QUINIENTOS CINCUENTA Y CINCO";
  QTest::newRow("21000") << "21000" << s << "VEINTIUN MIL";
  QTest::newRow("1000000") << "1000000" << s << "UN MILLON";
  QTest::newRow("21000000") << "21000000" << s << "VEINTIUN MILLONES";
  QTest::newRow("nine characters with zeros") << "000001001" << s << "UN MIL UN";
  // The suffix is joined to the final UN without a blank, turning it into UNO. In the next row the
  // UN before MIL stays as it is, because only the last group receives the suffix.
  QTest::newRow("31 with suffix O") << "31" << "O" << "TREINTA Y UNO";
  QTest::newRow("suffix only in the last group") << "21021" << "O" << "VEINTIUN MIL VEINTIUNO";
  QTest::newRow("999999999") << "999999999" << s
                             << "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL "
                                "NOVECIENTOS NOVENTA Y NUEVE";
  QTest::newRow("ten digits") << "1000000000" << s << "Máximo permitido: 999999999";
  // The limit is on the number of characters, not the value: this text is worth 1 but has ten of
  // them, while 000001001 with nine is accepted. The refusal comes back as the result text itself.
  QTest::newRow("ten characters with zeros") << "0000000001" << s << "Máximo permitido: 999999999";
}

void TstRutinasComunes::montoEnLetras() {
  QFETCH(QString, monto);
  QFETCH(QString, sufijo);
  QFETCH(QString, letras);
  QCOMPARE(Monto_En_Letras(monto, sufijo), letras);
}

void TstRutinasComunes::centenasEnLetras_data() {
  QTest::addColumn<QString>("grupo");
  QTest::addColumn<QString>("letras");
  QTest::newRow("0") << "0" << "";
  QTest::newRow("000") << "000" << "";
  QTest::newRow("1") << "1" << "UN";
  QTest::newRow("10") << "10" << "DIEZ";
  QTest::newRow("16") << "16" << "DIECISEIS";
  QTest::newRow("20") << "20" << "VEINTE";
  QTest::newRow("21") << "21" << "VEINTIUN";
  QTest::newRow("29") << "29" << "VEINTINUEVE";
  QTest::newRow("30") << "30" << "TREINTA";
  QTest::newRow("31") << "31" << "TREINTA Y UN";
  QTest::newRow("100") << "100" << "CIEN";
  // CIEN is used only for exactly 100; with anything after it the word becomes CIENTO.
  QTest::newRow("101") << "101" << "CIENTO UN";
  QTest::newRow("110") << "110" << "CIENTO DIEZ";
  QTest::newRow("115") << "115" << "CIENTO QUINCE";
  QTest::newRow("200") << "200" << "DOSCIENTOS";
  QTest::newRow("500") << "500" << "QUINIENTOS";
  QTest::newRow("555") << "555" << "QUINIENTOS CINCUENTA Y CINCO";
  // Leading zeros add no words, which matters because the inner groups of a larger amount can
  // begin with them, such as 001 in 21001.
  QTest::newRow("005") << "005" << "CINCO";
  QTest::newRow("four characters") << "1000" << "Máximo permitido: 999";
}

void TstRutinasComunes::centenasEnLetras() {
  QFETCH(QString, grupo);
  QFETCH(QString, letras);
  QCOMPARE(Centenas_En_Letras(grupo), letras);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include that follows
// must stay, since the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstRutinasComunes)
#include "tst_rutinas_comunes.moc"
