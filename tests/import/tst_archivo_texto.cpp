// The text file of the import without a database: its lines, the two readings of a field, every check of
// both kinds of record in its order, the question, the error file's name and the summary.
#include <QBuffer>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <map>

#include "import/archivo_texto.h"
#include "platform/db/renombres.h"

using namespace importacion;

namespace {

// A field padded with blanks to its width (a longer text is cut), as another program writes it.
QByteArray Ancho(const QByteArray& texto, int ancho) { return texto.left(ancho).leftJustified(ancho, ' '); }

// A withholding line, every field padded to its width; the defaults make a valid record of 95 bytes.
struct Linea1 {
  // Widths fix the 1-based positions: type 1, taxpayer 2-8, year 9-12, month 13-14, agent 15-20,
  // name 21-60, receipt 61-73, date 74-83, amount 84-95. The amount is in hundredths, so the
  // default 4550 stands for 45.50.
  QByteArray nib = "0023456", anio = "2024", mes = "05", agente = "100014",
             nombre = "BANCO PROVINCIAL DEL SUR S.A.", comprobante = "0000000012345", fecha = "20/05/2024",
             importe = "000000004550";
  // Padding happens at the call, not when a field is set, so a test can assign a shorter or longer
  // text and the fields behind it keep their positions.
  QByteArray operator()() const {
    return "1" + Ancho(nib, 7) + Ancho(anio, 4) + Ancho(mes, 2) + Ancho(agente, 6) + Ancho(nombre, 40) +
           Ancho(comprobante, 13) + Ancho(fecha, 10) + Ancho(importe, 12);
  }
};

// A taxable-amount line; the defaults make a valid record of 45 bytes.
struct Linea2 {
  // Positions are type 1, taxpayer 2-8, year 9-12, month 13-14, activity 15-20, rate 21-30, units
  // 31-33, amount 34-45. The default rate "2,00" has to match the 2.00 that Referencia holds for
  // activity 471121.
  QByteArray nib = "0023456", anio = "2024", mes = "05", actividad = "471121", alicuota = "2,00",
             unidades = "000", imponible = "000001234567";
  QByteArray operator()() const {
    return "2" + Ancho(nib, 7) + Ancho(anio, 4) + Ancho(mes, 2) + Ancho(actividad, 6) + Ancho(alicuota, 10) +
           Ancho(unidades, 3) + Ancho(imponible, 12);
  }
};

// The reference tables of 2024 in list 3 for the activities the lines use.
Consultas Referencia() {
  // Pairs of rate and code for each activity. Being static, the table outlives this call; the
  // lambdas below use it without capturing it and stay valid in the Consultas that is returned.
  static const std::map<qint64, QList<std::pair<QString, int>>> tasas = {
      {471121, {{"3.50", 1}, {"2.00", 2}, {"1.00", 3}}}, {473001, {{"3.00", 1}, {"2.00", 2}}}};
  Consultas c;
  c.existeActividad = [](qint64 actividad) { return tasas.count(actividad) != 0; };
  c.buscaAlicuota = [](qint64 anio, qint64 actividad, Currency porcentaje) -> std::optional<int> {
    // An unknown activity has to leave here, because at() below throws for a missing key.
    if (anio != 2024 || !tasas.count(actividad)) return std::nullopt;
    // Rates are compared as Currency values, not as text, so "3.5" in a line finds the table's
    // "3.50" and gives code 1.
    for (const auto& [importe, codigo] : tasas.at(actividad))
      if (Currency::FromText(importe) == porcentaje) return codigo;
    return std::nullopt;
  };
  return c;
}

// The message a line gets, whatever its kind.
QString Mensaje(const QByteArray& linea, double anio = 2024) {
  // The declaration's taxpayer is fixed at 23456, the number in the default lines; only the year
  // varies, so that a row can test 29 February of a year that is not a leap year.
  const Contexto ctx{23456, anio};
  // Both checks get nullptr for the record they could fill, since only the message counts here. An
  // empty message means that the line passed.
  switch (TipoDe(linea)) {
    case TipoRegistro::Retencion:
      return ChequearRetencion(linea, ctx, nullptr);
    case TipoRegistro::MontoImponible:
      return ChequearMontoImponible(linea, ctx, Referencia(), nullptr);
    case TipoRegistro::Indefinido:
      return msg::kRegistroIndefinido;
  }
  // The three cases above all return; this covers a value outside them, for which the language
  // still asks for a result.
  return QString();
}

// Calls the lambda at once, so that a table row can copy a valid record, change a field or two and
// give the bytes in one expression. The shared base record stays unchanged for the rows after it.
template <typename F>
QByteArray Con(F cambio) {
  return cambio();
}

// A device that hands out its bytes two at a time, as a slow disk or a pipe might: every line end
// falls on a piece's edge somewhere.
class Gotas : public QIODevice {
 public:
  explicit Gotas(QByteArray datos) : datos_(std::move(datos)) {}
  // A sequential device cannot be sought, so the reader has to cope with bytes that come once and
  // in order; the place is kept in pos_ alone.
  bool isSequential() const override { return true; }

 protected:
  // Gives the smallest of what was asked for, two bytes and what is left; at the end that is 0.
  // For "a\r\nb\r\n" the pieces are "a\r", "\nb" and "\r\n", so the first CR LF is split between
  // two reads and the reader must still count it as one line end.
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 n = std::min<qint64>({maxSize, 2, datos_.size() - pos_});
    memcpy(data, datos_.constData() + pos_, n);
    pos_ += n;
    return n;
  }
  // QIODevice declares this pure virtual, so it must exist; -1 reports an error to a caller that
  // tries to write.
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray datos_;
  // Index of the next byte to hand out. It grows only by what readData copied and so never passes
  // the size of datos_.
  qint64 pos_ = 0;
};

// Every line the reader gives of the device, and which of them were longer than the bound.
void Leer(QIODevice& d, QList<QByteArray>* lineas, QList<bool>* excedidas) {
  LectorLineas lector(d);
  // The same Linea is refilled on each round, so its text and mark are copied out before the next
  // call. The results are appended: a caller that reuses its lists must clear them first.
  for (Linea l; lector.Siguiente(&l);) {
    *lineas << l.texto;
    *excedidas << l.excedida;
  }
  // Siguiente returning false ends the loop without telling the end of the data from a read error,
  // so the error is asked for separately. QVERIFY in a helper returns from the helper only; the
  // calling test goes on to its own comparisons.
  QVERIFY(!lector.Fallo());
}

}  // namespace

// QtTest runs the private slots as tests and fills a test's rows from the slot of the same name
// plus _data, so the two names of a pair must change together. The class holds no data, and no
// test depends on another having run.
class TstArchivoTexto : public QObject {
  Q_OBJECT

 private slots:
  // This reading takes the number at the start of the field and stops at the first character that
  // cannot continue it; a field with no number gives 0, not an error. Blanks are skipped wherever
  // they stand, so " 12 34 " is 1234 and "- 5" is -5.
  void numericValueReadsTheLeadingNumber_data() {
    QTest::addColumn<QByteArray>("campo");
    QTest::addColumn<double>("valor");
    QTest::newRow("ceros delante") << QByteArray("0012345") << 12345.0;
    QTest::newRow("letra detrás") << QByteArray("3.5x") << 3.5;
    QTest::newRow("sin número") << QByteArray("abc") << 0.0;
    QTest::newRow("negativo") << QByteArray("-2") << -2.0;
    QTest::newRow("blancos en medio") << QByteArray(" 12 34 ") << 1234.0;
    QTest::newRow("vacío") << QByteArray() << 0.0;
    QTest::newRow("segundo punto") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("signo tras dígitos") << QByteArray("5-3") << 5.0;
    QTest::newRow("signo y blanco") << QByteArray("- 5") << -5.0;
    QTest::newRow("solo punto") << QByteArray(".") << 0.0;
    // The point is the only decimal mark of this reading: the comma ends the number, and 2,50
    // gives 2.
    QTest::newRow("coma no sigue") << QByteArray("2,50") << 2.0;
    QTest::newRow("barra") << QByteArray("23456/x") << 23456.0;
  }
  void numericValueReadsTheLeadingNumber() {
    QFETCH(QByteArray, campo);
    QFETCH(double, valor);
    // QCOMPARE compares doubles with a relative tolerance, which is nil around zero: the rows that
    // expect 0 accept nothing but 0.
    QCOMPARE(ValorNumerico(campo), valor);
  }

  // The strict counterpart of ValorNumerico: the field, apart from the blanks around it, must be a
  // number as a whole, or there is no value. "000000123 AB" gives nothing here, while a reading of
  // the leading number would give 123.
  void currencyValueTakesTheWholeField_data() {
    QTest::addColumn<QByteArray>("campo");
    QTest::addColumn<bool>("esNumero");
    QTest::addColumn<QString>("valor");
    // The number comes back as it stands in the file, 1234567; the division by 100 belongs to the
    // record checks, as the 1.05 read from "000000000105" further down shows.
    QTest::newRow("centavos") << QByteArray("000001234567") << true << "1234567";
    QTest::newRow("blancos alrededor") << QByteArray(" 4550 ") << true << "4550";
    QTest::newRow("negativo") << QByteArray("-100") << true << "-100";
    QTest::newRow("letras detrás") << QByteArray("000000123 AB") << false << "0";
    QTest::newRow("letras pegadas") << QByteArray("0000012345AB") << false << "0";
    QTest::newRow("vacío") << QByteArray() << false << "0";
    QTest::newRow("blancos") << QByteArray("            ") << false << "0";
    QTest::newRow("signo más") << QByteArray("+100") << true << "100";
    // Hundredths are whole: a decimal point or a comma in the field is no amount of the file.
    QTest::newRow("punto decimal") << QByteArray("000000123.45") << false << "0";
    QTest::newRow("coma") << QByteArray("00000012,345") << false << "0";
    QTest::newRow("coma de miles") << QByteArray("0001,234,567") << false << "0";
  }
  void currencyValueTakesTheWholeField() {
    QFETCH(QByteArray, campo);
    QFETCH(bool, esNumero);
    QFETCH(QString, valor);
    const std::optional<Currency> v = ValorMoneda(campo);
    QCOMPARE(v.has_value(), esNumero);
    // Compared only when there is a value; the "0" in the rows that expect none just fills the
    // column.
    if (v) QCOMPARE(v->ToString(), valor);
  }

  // A half goes to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2. std::round, which takes
  // halves away from zero, would give 3 for the first and -3 for the last.
  void wholeNumbersRoundHalfToEven_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<qint64>("entero");
    QTest::newRow("whole") << 12.0 << qint64(12);
    QTest::newRow("half to even down") << 2.5 << qint64(2);
    QTest::newRow("half to even up") << 3.5 << qint64(4);
    QTest::newRow("below half") << 1.4 << qint64(1);
    QTest::newRow("negative half") << -2.5 << qint64(-2);
  }
  void wholeNumbersRoundHalfToEven() {
    QFETCH(double, valor);
    QFETCH(qint64, entero);
    QCOMPARE(Entero(valor), entero);
  }

  // Lines end in CR LF, LF or CR; a line over the bound is given cut at it and marked, and the reading
  // goes on at the next line. Read from a file in large pieces and from a device in small ones alike.
  void linesEndInCrLfLfOrCrAndStopAtTheBound_data() {
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QList<QByteArray>>("lineas");
    QTest::addColumn<QList<bool>>("excedidas");
    using L = QList<QByteArray>;
    using E = QList<bool>;
    // Exactly as long as the bound, so that the rows can put the limit between this text and the
    // same text with one byte more.
    const QByteArray tope(kLargoMaximoLinea, 'x');
    // Begins like a withholding line and goes on with 1,048,576 blanks, so most of it has to be
    // skipped to find the next line.
    const QByteArray mega = "1002345620240510001" + QByteArray(1024 * 1024, ' ');
    QTest::newRow("CR LF, final end") << QByteArray("a\r\nb\r\n") << L{"a", "b"} << E{false, false};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << L{"a", "b"} << E{false, false};
    // The end of the file ends a line too: "b" is given although no line end follows it.
    QTest::newRow("CR only, no final end") << QByteArray("a\rb") << L{"a", "b"} << E{false, false};
    QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb") << L{"a", "", "b"} << E{false, false, false};
    // Only CR followed by LF counts as one end. Here LF ends "a", then the lone CR ends an empty
    // line, and "b" comes third.
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << L{"a", "", "b"} << E{false, false, false};
    QTest::newRow("one line end") << QByteArray("\r\n") << L{""} << E{false};
    // An empty file has no lines at all, unlike a file holding just CR LF, which has one empty
    // line.
    QTest::newRow("nothing") << QByteArray() << L{} << E{};
    // The reader gives raw bytes; turning them into text is a separate step, tested in
    // textIsCp1252.
    QTest::newRow("bytes kept") << QByteArray("\xd1o\xf1o\r\n") << L{"\xd1o\xf1o"} << E{false};
    // The bound counts the text without its line end: CR LF after a line of exactly that length
    // does not mark it.
    QTest::newRow("at the bound") << tope + "\r\nb" << L{tope, "b"} << E{false, false};
    // The "y" over the bound is dropped, and it does not come back as a line of its own: the next
    // line given is "b".
    QTest::newRow("one over the bound") << tope + "y\r\nb" << L{tope, "b"} << E{true, false};
    QTest::newRow("1 MB line, CR LF") << mega + "\r\nb\r\n" << L{mega.left(kLargoMaximoLinea), "b"} << E{true, false};
    // While the rest of a long line is skipped, a lone CR must still be seen as its end, or "b"
    // would be lost with it.
    QTest::newRow("1 MB line, CR") << mega + "\rb" << L{mega.left(kLargoMaximoLinea), "b"} << E{true, false};
    // A long line that the end of the file cuts off is still given and marked.
    QTest::newRow("1 MB line, no end") << "a\n" + mega << L{"a", mega.left(kLargoMaximoLinea)} << E{false, true};
  }
  void linesEndInCrLfLfOrCrAndStopAtTheBound() {
    QFETCH(QByteArray, contenido);
    QFETCH(QList<QByteArray>, lineas);
    QFETCH(QList<bool>, excedidas);
    // QBuffer works on the array it is pointed at, so contenido has to live as long as the buffer
    // does.
    QBuffer archivo(&contenido);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    QList<QByteArray> leidas;
    QList<bool> marcadas;
    Leer(archivo, &leidas, &marcadas);
    QCOMPARE(leidas, lineas);
    QCOMPARE(marcadas, excedidas);

    if (contenido.size() > 4096) return;  // a byte at a time would only be slow
    Gotas gotas(contenido);
    // Unbuffered bypasses QIODevice's own buffer, which could otherwise gather the small pieces
    // before the reader sees them.
    QVERIFY(gotas.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    // Leer appends, so without clearing, the lines of the first pass would be compared again along
    // with the new ones.
    leidas.clear();
    marcadas.clear();
    Leer(gotas, &leidas, &marcadas);
    QCOMPARE(leidas, lineas);
    QCOMPARE(marcadas, excedidas);
  }

  void textIsCp1252() {
    // The literal is split after \xd1 because a hexadecimal escape takes in every hex digit that
    // follows, and the A would become part of it; "D\xed" "a" below is split for the same reason.
    // Bytes 80, 93 and 94 are the euro sign and the curly quotes in CP1252 but control codes in
    // Latin-1, so they tell the two apart.
    QCOMPARE(DesdeCp1252("PE\xd1" "A \x80 \x93X\x94"), QStringLiteral("PEÑA € “X”"));
    QCOMPARE(ACp1252(msg::kComprobanteNulo), QByteArray(" N\xba de comprobante nulo"));
    QCOMPARE(ACp1252(QStringLiteral("Día €")), QByteArray("D\xed" "a \x80"));
  }

  // Every check of both kinds of record, in order: the first that holds gives the message.
  void checksRunInOrderAndTheFirstFailureGivesTheMessage_data() {
    QTest::addColumn<QByteArray>("linea");
    QTest::addColumn<double>("anio");
    QTest::addColumn<QString>("mensaje");
    // Valid base records. A row changes only what its check needs, or two faults at once where it
    // shows which check comes first.
    const Linea1 r;
    const Linea2 m;
    QTest::newRow("1 válido") << r() << 2024.0 << QString();
    // The least length is 94, one less than the full 95: a line may lack the last byte of the
    // amount, as the next row shows, but 93 bytes are refused.
    QTest::newRow("1 de 93") << r().left(93) << 2024.0 << msg::kFormatoIncompleto;
    QTest::newRow("1 de 94") << r().left(94) << 2024.0 << QString();
    // Two faults at once, 60 bytes and another taxpayer: the length is checked first, before
    // fields that might not be there are read.
    QTest::newRow("1 corto antes que otro contribuyente")
        << Con([&] { Linea1 x = r; x.nib = "0099999"; return x().left(60); }) << 2024.0 << msg::kFormatoIncompleto;
    QTest::newRow("1 otro contribuyente")
        << Con([&] { Linea1 x = r; x.nib = "0099999"; return x(); }) << 2024.0 << msg::kContribuyente;
    QTest::newRow("1 otro año") << Con([&] { Linea1 x = r; x.anio = "2023"; return x(); }) << 2024.0 << msg::kAnio;
    QTest::newRow("1 mes 00") << Con([&] { Linea1 x = r; x.mes = "00"; return x(); }) << 2024.0 << msg::kMes;
    QTest::newRow("1 mes 13 antes que agente")
        << Con([&] { Linea1 x = r; x.mes = "13"; x.agente = "000000"; return x(); }) << 2024.0 << msg::kMes;
    QTest::newRow("1 agente 0")
        << Con([&] { Linea1 x = r; x.agente = "000000"; return x(); }) << 2024.0 << msg::kAgenteNulo;
    QTest::newRow("1 comprobante 0")
        << Con([&] { Linea1 x = r; x.comprobante = "0000000000000"; return x(); }) << 2024.0 << msg::kComprobanteNulo;
    QTest::newRow("1 15-03-2024")
        << Con([&] { Linea1 x = r; x.fecha = "15-03-2024"; return x(); }) << 2024.0 << msg::kFechaSinBarras;
    // Both slashes are needed; one in its place and a dash in the other is refused just as two
    // dashes are.
    QTest::newRow("1 15/03-2024")
        << Con([&] { Linea1 x = r; x.fecha = "15/03-2024"; return x(); }) << 2024.0 << msg::kFechaSinBarras;
    QTest::newRow("1 15/13/2024")
        << Con([&] { Linea1 x = r; x.fecha = "15/13/2024"; return x(); }) << 2024.0 << msg::kMesRetencionNulo;
    QTest::newRow("1 00/03/2024")
        << Con([&] { Linea1 x = r; x.fecha = "00/03/2024"; return x(); }) << 2024.0 << msg::kDiaNulo;
    QTest::newRow("1 32/03/2024")
        << Con([&] { Linea1 x = r; x.fecha = "32/03/2024"; return x(); }) << 2024.0 << msg::kDiaNulo;
    // Year 0000 gets a message of its own, ahead of the one for a year that differs from the
    // declaration's.
    QTest::newRow("1 15/03/0000")
        << Con([&] { Linea1 x = r; x.fecha = "15/03/0000"; return x(); }) << 2024.0 << msg::kAnioRetencionNulo;
    // The line's own year field is still 2024; only the year inside the date differs, and that is
    // a separate check with a separate message.
    QTest::newRow("1 fecha de otro año")
        << Con([&] { Linea1 x = r; x.fecha = "15/03/2023"; return x(); }) << 2024.0 << msg::kAnioRetencionDistinto;
    // The 31 lies within 1 to 31 but April has 30 days, so it takes the calendar to refuse it; the
    // message is the same as for day 00 or 32.
    QTest::newRow("1 31/04/2024 no es un día")
        << Con([&] { Linea1 x = r; x.fecha = "31/04/2024"; return x(); }) << 2024.0 << msg::kDiaNulo;
    // The line, the date and the declaration all say 2023, so the year checks pass and only the
    // missing 29 February is left to fail.
    QTest::newRow("1 29/02/2023 no es un día")
        << Con([&] { Linea1 x = r; x.anio = "2023"; x.fecha = "29/02/2023"; return x(); }) << 2023.0
        << msg::kDiaNulo;
    QTest::newRow("1 29/02/2024 bisiesto")
        << Con([&] { Linea1 x = r; x.fecha = "29/02/2024"; return x(); }) << 2024.0 << QString();
    // The leading number of "1a" would be 1, a valid day; the parts of the date must be digits
    // throughout, so the letter is refused. The point, the "5x" and the sign in the next rows are
    // refused too.
    QTest::newRow("1 día con letra")
        << Con([&] { Linea1 x = r; x.fecha = "1a/05/2024"; return x(); }) << 2024.0 << msg::kDiaNulo;
    QTest::newRow("1 día con punto")
        << Con([&] { Linea1 x = r; x.fecha = "2./05/2024"; return x(); }) << 2024.0 << msg::kDiaNulo;
    QTest::newRow("1 mes con letra")
        << Con([&] { Linea1 x = r; x.fecha = "20/5x/2024"; return x(); }) << 2024.0 << msg::kMesRetencionNulo;
    QTest::newRow("1 mes con signo")
        << Con([&] { Linea1 x = r; x.fecha = "20/+5/2024"; return x(); }) << 2024.0 << msg::kMesRetencionNulo;
    // A blank before the digit is the one filling accepted: " 5" is day 5.
    QTest::newRow("1 día con blanco delante")
        << Con([&] { Linea1 x = r; x.fecha = " 5/05/2024"; return x(); }) << 2024.0 << QString();
    QTest::newRow("1 importe 0")
        << Con([&] { Linea1 x = r; x.importe = "000000000000"; return x(); }) << 2024.0 << msg::kImporteNulo;
    // The amount is checked before the date is read as a calendar day.
    QTest::newRow("1 31/04/2024 con importe 0")
        << Con([&] { Linea1 x = r; x.fecha = "31/04/2024"; x.importe = "000000000000"; return x(); }) << 2024.0
        << msg::kImporteNulo;
    QTest::newRow("1 día con letra con importe 0")
        << Con([&] { Linea1 x = r; x.fecha = "1a/05/2024"; x.importe = "0"; return x(); }) << 2024.0
        << msg::kImporteNulo;
    // With the zero-amount rows above, this fixes the order: an amount of 0 is reported before the
    // calendar day, but an amount with letters, whose leading number 123 is not 0, only after it.
    // With a good date, the next row, the same amount gets kImporteNulo.
    QTest::newRow("1 31/04/2024 con importe con letras")
        << Con([&] { Linea1 x = r; x.fecha = "31/04/2024"; x.importe = "000000123 AB"; return x(); }) << 2024.0
        << msg::kDiaNulo;
    QTest::newRow("1 importe con letras")
        << Con([&] { Linea1 x = r; x.importe = "000000123 AB"; return x(); }) << 2024.0 << msg::kImporteNulo;
    QTest::newRow("1 importe con punto")
        << Con([&] { Linea1 x = r; x.importe = "000000123.45"; return x(); }) << 2024.0 << msg::kImporteNulo;
    QTest::newRow("1 importe con coma")
        << Con([&] { Linea1 x = r; x.importe = "0000045,50"; return x(); }) << 2024.0 << msg::kImporteNulo;

    QTest::newRow("2 válido") << m() << 2024.0 << QString();
    // Here the whole 45 bytes are needed; unlike a withholding line, a taxable-amount line may not
    // lack its last byte.
    QTest::newRow("2 de 44") << m().left(44) << 2024.0 << msg::kFormatoIncompleto;
    QTest::newRow("2 de 45 con punto")
        << Con([&] { Linea2 x = m; x.alicuota = "3.5"; x.actividad = "471121"; return x(); }) << 2024.0
        << QString();
    QTest::newRow("2 otro contribuyente")
        << Con([&] { Linea2 x = m; x.nib = "0023457"; return x(); }) << 2024.0 << msg::kContribuyente;
    QTest::newRow("2 otro año") << Con([&] { Linea2 x = m; x.anio = "2025"; return x(); }) << 2024.0 << msg::kAnio;
    QTest::newRow("2 mes 13") << Con([&] { Linea2 x = m; x.mes = "13"; return x(); }) << 2024.0 << msg::kMes;
    // Both the activity and the rate are wrong: the activity is looked up first, since a rate is
    // searched for within its activity.
    QTest::newRow("2 actividad inexistente antes que alícuota")
        << Con([&] { Linea2 x = m; x.actividad = "999999"; x.alicuota = "abc"; return x(); }) << 2024.0
        << msg::kActividadInexistente;
    // The rate 1.00 exists in the table, but only for 471121; 473001 has 3.00 and 2.00, so a rate
    // known for another activity is not enough.
    QTest::newRow("2 alícuota que la actividad no tiene")
        << Con([&] { Linea2 x = m; x.actividad = "473001"; x.alicuota = "1,00"; return x(); }) << 2024.0
        << msg::kAlicuotaInexistente;
    QTest::newRow("2 alícuota sin número")
        << Con([&] { Linea2 x = m; x.alicuota = "abc"; return x(); }) << 2024.0 << msg::kAlicuotaInexistente;
    // An empty text is padded to ten blanks, so the line keeps its 45 bytes and gets the message
    // for the rate, not the one for an incomplete format.
    QTest::newRow("2 alícuota vacía")
        << Con([&] { Linea2 x = m; x.alicuota = ""; return x(); }) << 2024.0 << msg::kAlicuotaInexistente;
    QTest::newRow("2 imponible con letras")
        << Con([&] { Linea2 x = m; x.imponible = "0000012345AB"; return x(); }) << 2024.0 << msg::kImponibleErroneo;
    QTest::newRow("2 imponible con punto")
        << Con([&] { Linea2 x = m; x.imponible = "00012345.67"; return x(); }) << 2024.0 << msg::kImponibleErroneo;
    QTest::newRow("2 imponible con coma")
        << Con([&] { Linea2 x = m; x.imponible = "0012345,67"; return x(); }) << 2024.0 << msg::kImponibleErroneo;
    // Twelve blanks are not read as 0: the amount must be there, and the length of the line is
    // still right, so this check is the one that reports it.
    QTest::newRow("2 imponible en blanco")
        << Con([&] { Linea2 x = m; x.imponible = ""; return x(); }) << 2024.0 << msg::kImponibleErroneo;

    QTest::newRow("línea vacía") << QByteArray() << 2024.0 << msg::kRegistroIndefinido;
    // Only the first byte changes and the rest remains a valid withholding, so the type alone
    // decides the message.
    QTest::newRow("tipo X") << ("X" + r().mid(1)) << 2024.0 << msg::kRegistroIndefinido;
    QTest::newRow("tipo 3") << ("3" + r().mid(1)) << 2024.0 << msg::kRegistroIndefinido;
  }
  void checksRunInOrderAndTheFirstFailureGivesTheMessage() {
    QFETCH(QByteArray, linea);
    QFETCH(double, anio);
    QFETCH(QString, mensaje);
    // The year column is the declaration's, not the line's; an empty expected message stands for a
    // valid record.
    QCOMPARE(Mensaje(linea, anio), mensaje);
  }

  // What a record that passed its checks posts.
  void aWithholdingThatPassesIsReadFieldByField() {
    Linea1 x;
    x.nombre = "O'BRIEN Y CIA";
    x.importe = "00000001000";  // positions 84-94 of a 94-byte line
    // The eleven-digit amount is padded with one blank to twelve, and the cut to 94 takes off just
    // that blank. The digits 1000 are hundredths, hence the 10 expected below.
    const QByteArray linea = x().left(94);
    Retencion r;
    QCOMPARE(ChequearRetencion(linea, {23456, 2024}, &r), QString());
    QCOMPARE(r.anticipo, qint64(5));
    QCOMPARE(r.agente, qint64(100014));
    // The name stays as the file has it, apostrophe and trailing blanks included, at its full 40
    // bytes.
    QCOMPARE(r.nombreAgente, QByteArray("O'BRIEN Y CIA").leftJustified(40, ' '));
    // The receipt is kept as text with its leading zeros, while the agent and the month ("05" to
    // 5) are read as numbers.
    QCOMPARE(r.comprobante, QStringLiteral("0000000012345"));
    QCOMPARE(r.fecha, QDate(2024, 5, 20));
    QCOMPARE(r.importe.ToString(), QStringLiteral("10"));
  }

  void aTaxableAmountThatPassesIsReadFieldByField() {
    Linea2 x;
    x.alicuota = "1,00";
    x.unidades = "012";
    x.imponible = "000000000105";
    MontoImponible m;
    QCOMPARE(ChequearMontoImponible(x(), {23456, 2024}, Referencia(), &m), QString());
    QCOMPARE(m.anticipo, qint64(5));
    QCOMPARE(m.actividad, qint64(471121));
    // What is posted is the code of the rate, not the rate: 1,00 for activity 471121 is code 3 in
    // Referencia.
    QCOMPARE(m.alicuota, 3);
    QCOMPARE(m.unidades, qint64(12));
    // The digits 105 are hundredths, which gives 1.05.
    QCOMPARE(m.imponible.ToString(), QStringLiteral("1.05"));
  }

  // The name takes the seven bytes after the type as they are, without reading them as a number,
  // so zeros and blanks stay. Slashes of both kinds become underscores, as they would otherwise
  // act as path separators; a shorter line gives what it has, even nothing.
  void errorFileNameKeepsPositions2To8_data() {
    QTest::addColumn<QByteArray>("primera");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("ceros tal cual") << QByteArray("10012345202405") << "Import_0012345.err";
    QTest::newRow("blancos tal cual") << QByteArray("1  12345202405") << "Import_  12345.err";
    QTest::newRow("barras") << QByteArray("123456/\\2024") << "Import_23456__.err";
    QTest::newRow("línea corta") << QByteArray("1") << "Import_.err";
    // Positions count bytes, decoded as CP1252 for the name: two letters, a blank and 1234 make
    // seven, and the final 5 is left out.
    QTest::newRow("letras de la página de códigos") << QByteArray("1\xd1\x80 12345") << "Import_Ñ€ 1234.err";
  }
  void errorFileNameKeepsPositions2To8() {
    QFETCH(QByteArray, primera);
    QFETCH(QString, nombre);
    QCOMPARE(NombreArchivoErrores(primera), nombre);
    // The start-up knows every name the import gives (and renames nothing else).
    QVERIFY(db::EsArchivoErrores(nombre));
  }

  void questionBreaksWithSingleCarriageReturns() {
    QCOMPARE(PreguntaDeclaracion(Linea1()(), 0),
             QStringLiteral("Para agregar los datos a la DD.JJ. 2024/0 < Si > \rPara Agregarlos a una nueva DD.JJ. "
                            "< No > \rPara cancelar la operación < Cancelar >"));
    Linea1 x;
    // The year goes into the question as the line has it, blank included, so two blanks stand
    // before 024 in the expected text: one from the sentence and one from the field.
    x.anio = " 024";
    QVERIFY(PreguntaDeclaracion(x(), 3).startsWith(QStringLiteral("Para agregar los datos a la DD.JJ.  024/3 < Si")));
  }

  void summaryListsTheCounts_data() {
    QTest::addColumn<int>("agentes");
    QTest::addColumn<int>("actividades");
    QTest::addColumn<bool>("errores");
    // Empty means that the error file took its name; otherwise it holds the system's reason, and
    // the ending changes from the plain one to the one that tells where and why.
    QTest::addColumn<QString>("falloArchivo");
    QTest::addColumn<QString>("guardada");  // where the list waits for its name
    QTest::addColumn<QString>("texto");
    // The lines for agents and activities are left out when their count is 0, while those for
    // withholdings and taxable amounts are printed even at 0.
    QTest::newRow("sin agentes ni actividades, sin errores")
        << 0 << 0 << false << "" << ""
        << " Se Importaron:  \r\n     12    Retenciones\r\n     0    Montos Imponibles\r\n\r\n"
           " El proceso concluyó con éxito";
    QTest::newRow("todo, con errores")
        << 2 << 1 << true << "" << ""
        << " Se Importaron:  \r\n     2    Agentes de Retención \r\n     12    Retenciones\r\n"
           "     1    Actividades al Contribuyente\r\n     0    Montos Imponibles\r\n\r\n"
           " Se produjeron algunos errores, verifique los mismos en /p/Import_0023456.err";
    // The data stood but the error file could not take its name: never "verifique" a file that does not
    // list this import, and one text that says the data stand, where and why (the system's reason).
    QTest::newRow("con errores, archivo de errores sin grabar")
        << 0 << 0 << true << "en su lugar hay una carpeta" << ""
        << " Se Importaron:  \r\n     12    Retenciones\r\n     0    Montos Imponibles\r\n\r\n"
           " Los datos importados quedaron grabados, pero se produjeron algunos errores y no se pudo grabar su "
           "detalle en /p/Import_0023456.err: en su lugar hay una carpeta.";
    QTest::newRow("sin errores, archivo de errores sin vaciar")
        << 0 << 0 << false << "permiso denegado" << ""
        << " Se Importaron:  \r\n     12    Retenciones\r\n     0    Montos Imponibles\r\n\r\n"
           " El proceso concluyó con éxito y los datos importados quedaron grabados, pero no se pudo vaciar el "
           "archivo de errores /p/Import_0023456.err: permiso denegado. Si ese archivo existe, lo que contiene "
           "no corresponde a esta importación.";
    // The list could not take its name, but it stayed whole for the next start to give it its name.
    QTest::newRow("con errores, detalle guardado para el próximo inicio")
        << 0 << 0 << true << "en su lugar hay una carpeta" << "/p/.tmp"
        << " Se Importaron:  \r\n     12    Retenciones\r\n     0    Montos Imponibles\r\n\r\n"
           " Los datos importados quedaron grabados y se produjeron algunos errores, pero su detalle no pudo tomar "
           "el nombre /p/Import_0023456.err: en su lugar hay una carpeta. El detalle quedó guardado en /p/.tmp y "
           "tomará ese nombre la próxima vez que se inicie el programa.";
    // With no rejections the waiting list is empty, so the text does not mention /p/.tmp; it says
    // that the old file will be emptied and that its content until then is not about this import.
    QTest::newRow("sin errores, lista vacía guardada para el próximo inicio")
        << 0 << 0 << false << "en su lugar hay una carpeta" << "/p/.tmp"
        << " Se Importaron:  \r\n     12    Retenciones\r\n     0    Montos Imponibles\r\n\r\n"
           " El proceso concluyó con éxito y los datos importados quedaron grabados, pero no se pudo vaciar el "
           "archivo de errores /p/Import_0023456.err: en su lugar hay una carpeta. Se vaciará la próxima vez que "
           "se inicie el programa; hasta entonces, lo que contiene no corresponde a esta importación.";
  }
  void summaryListsTheCounts() {
    QFETCH(int, agentes);
    QFETCH(int, actividades);
    QFETCH(bool, errores);
    QFETCH(QString, falloArchivo);
    QFETCH(QString, texto);
    QFETCH(QString, guardada);
    // The count of taxable amounts is not set here; the 0 in the expected texts comes from the
    // default of Cuentas.
    Cuentas c;
    c.agentes = agentes;
    c.retenciones = 12;
    c.actividades = actividades;
    QCOMPARE(Resumen(c, errores, QStringLiteral("/p/Import_0023456.err"), falloArchivo, guardada), texto);
  }
};

// These tests need no window, so this main creates a QCoreApplication and they run without a
// display.
QTEST_GUILESS_MAIN(TstArchivoTexto)
#include "tst_archivo_texto.moc"
