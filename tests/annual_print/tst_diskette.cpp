// The annual diskette file as plain functions: naming, field encodings, records 1 to 7, the running
// control sum and the bytes on disk.
#include <QDate>
#include <QtTest>
#include <cmath>
#include <functional>

#include "annual_print/diskette.h"
#include "support/database_file.h"
#include "core/rutinas_comunes.h"
#include "platform/sys/vbformat.h"

using namespace annual_print;

namespace {

// Record 1 ends with these three numbers in two digits each: 010205.
const VersionPrograma kVersion{1, 2, 5};

// The period always spans the whole of the given year; a test that needs another start sets
// PeriodoDesde afterwards. nro 0 is an original, anything above it a rectification.
DeclaracionDiskette Declaracion(qint64 nib = 1234567, qint64 anio = 2023, qint64 nro = 0) {
  DeclaracionDiskette d;
  d.NIbrutos = nib;
  d.AnioDDJJ = anio;
  d.NroDDJJ = nro;
  d.PeriodoDesde = QDate(int(anio), 1, 1);
  d.PeriodoHasta = QDate(int(anio), 12, 31);
  return d;
}

// Returned by value, so a test can overwrite one column without touching the others' data. The
// columns mix numbers, texts, dates and Nulls; registro1 depends on the values it does not replace
// keeping their field widths, since it checks by position.
Fila Contribuyente() {
  return Fila{{"TipoIngreso", 1},
              {"Nombre", "Pérez y Cía"},
              {"DomicilioComercial", "san martín 123"},
              {"Expr2", "Córdoba"},
              {"CodPostalComercial", 5000},
              {"Expr1", "Córdoba"},
              {"BarrioComercial", "Centro"},
              {"TeComercial", "4221133"},
              {"FechaInscripcion", QDate(2001, 2, 3)},
              {"TipoIva", 1},
              {"Cuit", "20123456789"},
              {"Sicop", QVariant()},
              {"TipoEmpresa", 1},
              {"EstadoCivil", 2},
              {"NombreFantasia", QVariant()},
              {"DomicilioFiscal", "colón 45"},
              {"Localidad", "Villa María"},
              {"CodPostalFiscal", 6300},
              {"Expr3", "La Pampa"},
              {"BarrioFiscal", "Norte"},
              {"TeFiscal", "15-5555"},
              {"CantidadSucursales", 0},
              {"NroAgenteRetencion", 123456},
              {"EfectuaRetenciones", -1},
              {"EstadoFirma", 1},
              {"FechaEstadoFirma", QDate(2021, 3, 5)},
              {"CodSubPostalComercial", 0},
              {"CodPostalNComercial", "x5000abc"},
              {"CalleComercial", 12},
              {"PuertaComercial", "12b"},
              {"PisoComercial", "pb"},
              {"DptoComercial", "a"},
              {"BarrioComercialCod", 7},
              {"CodSubPostalFiscal", 1},
              {"CodPostalNFiscal", QVariant()},
              {"CalleFiscal", QVariant()},
              {"PuertaFiscal", "9"},
              {"PisoFiscal", "1"},
              {"DptoFiscal", "c"},
              {"BarrioFiscalCod", 3},
              {"FechaCese", QVariant()},
              {"CausaCese", 0}};
}

// Dates start as Null, which is written as ten blanks, but deposits start as 0.0: a Null deposit
// makes ArmarDiskette fail with error 94.
Fila Pagos() {
  Fila p{{"OtrosPagos", 10.0}};
  for (int i = 1; i <= 12; ++i) {
    p[QStringLiteral("Fecha_%1").arg(i)] = QVariant();
    p[QStringLiteral("Depositado_%1").arg(i)] = 0.0;
  }
  p[QStringLiteral("Depositado_4")] = 50.25;
  p[QStringLiteral("Fecha_4")] = QDate(2024, 5, 10);
  return p;
}

// Taxable amounts must be numbers, as a Null one stops the file with error 94. Units may be Null
// and are then written as 00.
Fila Monto(qint64 act, qint64 ali) {
  Fila m{{"Actividad", act}, {"Alicuota", ali}};
  for (int i = 1; i <= 12; ++i) {
    m[QStringLiteral("Imponible%1").arg(i)] = 0.0;
    m[QStringLiteral("Unidades%1").arg(i)] = QVariant();
  }
  return m;
}

Fila FilaRetencion(int anticipo, const QVariant& comprobante, qint64 agente, double importe) {
  return Fila{{"Anticipo", anticipo},
              {"Fecha", QDate(2024, 2, 15)},
              {"Comprobante", comprobante},
              {"AgenteRetencion", agente},
              {"ImporteRetenido", importe}};
}

// The Cuit holds an apostrophe and lower-case letters so that a test can see that record 5 copies
// it as it stands.
Fila Proveedor(const QVariant& nib) {
  return Fila{{"NIBProv", nib},      {"ModoCompra", 1},    {"Nombre", "Acme"},  {"Domicilio", "Ruta 9"},
              {"Localidad", "Jesús María"}, {"CodPostal", 5220}, {"Cuit", "30-7'ab-1"}, {"CodSubPostal", 0}};
}

// A tipoC of 0 stands for a member without a spouse: the spouse's document number is then Null and
// comes out as zeros.
Fila Integrante(const QString& nombre, qint64 tipoC, const QVariant& nombreC) {
  return Fila{{"TipoDoc", 96},      {"NroDoc", 12345678}, {"Nombre", nombre},   {"Domicilio", "Belgrano 1"},
              {"Cargo", "socio"},   {"EstadoCivil", 2},   {"NombreC", nombreC}, {"TipoDocC", tipoC},
              {"NroDocC", tipoC != 0 ? QVariant(87654321) : QVariant()}, {"CodPostal", 5000}, {"CodSubPostal", 0}};
}

// The worked declaration: one line 620100/3 with March 1000.50 and December 200.00, other payments
// 10.00, deposit of advance 4 50.25, a withholding of advance 2 by agent 30500 of 12.34, provider "123".
FilasDiskette Trabajada() {
  // The same figures as the worked declaration of the computation tests, so both ways of reaching
  // the control number must give 8584.
  FilasDiskette f;
  f.contribuyente = Contribuyente();
  Fila m = Monto(620100, 3);
  m[QStringLiteral("Imponible3")] = 1000.50;
  m[QStringLiteral("Imponible12")] = 200.00;
  f.montos = {m};
  f.pagos = {Pagos()};
  f.retenciones = {FilaRetencion(2, "0001-00000123", 30500, 12.34)};
  f.proveedores = {Proveedor("123")};
  return f;
}


// A sequence of its own, so that the large fixture below is the same on every machine.
class Secuencia {
 public:
  // A linear congruential step; unsigned arithmetic wraps at 2^32 by definition, so the sequence
  // is the same with any compiler. The low eight bits are dropped because they repeat after short
  // cycles, which leaves values below 2^24.
  quint32 Siguiente() {
    estado_ = estado_ * 1664525u + 1013904223u;
    return estado_ >> 8;
  }
  // Gives 0 to n - 1. n must be positive, since 0 would divide by zero.
  int Hasta(int n) { return int(Siguiente() % quint32(n)); }
  template <typename T>
  T Una(std::initializer_list<T> opciones) {
    // Takes exactly one draw whatever the list's length, but a longer list changes which entry is
    // picked, and so the recorded file. The list must not be empty.
    return *(opciones.begin() + Hasta(int(opciones.size())));
  }

 private:
  // The recorded file rests on this seed and on the exact order of the draws; one draw more or
  // less shifts the values that follow.
  quint32 estado_ = 20240531u;
};

// Amounts of every kind a column hands over: whole and fractional, halves of a cent on either side of
// the binary value, negative, wider than eight digits, as a text or a whole number.
QVariant Importe(Secuencia& s) {
  // One draw chooses the kind and some kinds draw again. No case gives Null, because a Null in an
  // amount that enters the control sum would stop the whole file.
  switch (s.Hasta(9)) {
    case 0: return 0.0;
    case 1: return double(s.Hasta(100000)) / 100.0;
    case 2: return double(s.Hasta(1000000)) / 1000.0;
    case 3: return -double(s.Hasta(100000)) / 100.0;
    // 1.005 and 2.675 are stored slightly below the half cent and 0.125 lies exactly on it, so the
    // rounding rule shows in the output. 99999999.995 sits at the edge of eight whole digits.
    case 4: return s.Una({1.005, 2.675, 0.125, 99999999.995, 0.004999, -0.005, 1e15, 12345678901.23, 0.1 + 0.2});
    case 5: return QString::number(s.Hasta(100000) / 100.0, 'f', 2);
    case 6: return qint64(s.Hasta(5000000));
    case 7: return double(s.Siguiente()) / 7.0;
    default: return double(s.Hasta(100)) + 0.5;
  }
}
// Numbers: whole, negative, wider than their field, fractions that round, numeric texts, Null.
QVariant Numero(Secuencia& s) {
  // Null is allowed here, so this may only feed columns that are written as zeros when missing,
  // not the ones the control sum insists on.
  switch (s.Hasta(8)) {
    case 0: return QVariant();
    case 1: return qint64(s.Hasta(100));
    case 2: return qint64(-s.Hasta(50));
    case 3: return qint64(s.Hasta(10000000));
    case 4: return s.Una({2.5, -1.5, 3.49, 7.0});
    case 5: return s.Una<QVariant>({QString("12"), QString(" 7 "), QString("abc"), QString("4.6"), QString("")});
    case 6: return int(s.Hasta(1000));
    default: return qint64(s.Hasta(10));
  }
}
QVariant Texto(Secuencia& s) {
  // The 53-character name overruns the fields it is put in, ß tests upper-casing without a change
  // of length, and ł and the emoji have no Windows-1252 byte.
  return s.Una<QVariant>({QVariant(), QString(), QString("San Martín 1234"), QString("O'Higgins \"El Sur\""),
                          QString("Straße"), QString("Núñez y Cía. ") + QString(40, QLatin1Char('x')),
                          QString::fromUtf8("€ “comillas” ł 😀"), QString("  a la izquierda"), QString("ñandú")});
}
QVariant Fecha(Secuencia& s) {
  // Dates come as a QDate, as ISO text and as Null; 2024-02-30 is text in the shape of a date that
  // no calendar has.
  switch (s.Hasta(5)) {
    case 0: return QVariant();
    case 1: return QDate(2024, 1, 1).addDays(s.Hasta(400));
    case 2: return QDate(2024, 1, 1).addDays(s.Hasta(400)).toString(Qt::ISODate);
    case 3: return QStringLiteral("2024-02-30");
    default: return QDate(1999, 12, 31);
  }
}

// Rows of one command share one list of names, as the commands' rows do; the names come in an order of
// their own, with columns no record reads and a name given twice (the later one is the one read).
QList<Fila> Filas(Secuencia& s, const QStringList& nombres, int cuantas,
                  const std::function<QVariant(Secuencia&, const QString&)>& valor) {
  // The rows hold a shared pointer to one list of names, so writing a new column into one row must
  // not reach the others; filaPorNombre checks that.
  const auto columnas = std::make_shared<const Fila::Columnas>(nombres);
  QList<Fila> filas;
  for (int i = 0; i < cuantas; ++i) {
    QList<QVariant> valores;
    // Values are drawn in the order of the names, also for columns no record reads. Reordering or
    // removing a name therefore changes the data of the columns after it.
    for (const QString& n : nombres) valores << valor(s, n);
    filas << Fila(columnas, valores);
  }
  return filas;
}

QStringList Meses(const QString& prefijo) {
  QStringList n;
  for (int i = 1; i <= 12; ++i) n << prefijo + QString::number(i);
  return n;
}

// A large declaration of every record type, with values of every kind each encoding meets.
FilasDiskette Grande(Secuencia& s) {
  // Takes the sequence by reference and advances it, so two calls in a row give two different
  // declarations. The order of the blocks below is part of the fixture.
  FilasDiskette f;
  f.contribuyente = Contribuyente();
  // Alicuota stands twice and receives two separate draws; the last one is what the records and
  // the control sum read.
  const QStringList montos = QStringList{"NIbrutos", "Alicuota", "Actividad"} + Meses("Unidades") +
                             Meses("Imponible") + QStringList{"Nomenclador", "Alicuota"};
  f.montos = Filas(s, montos, 40, [](Secuencia& s, const QString& n) -> QVariant {
    if (n.startsWith("Imponible")) return Importe(s);
    // Activity and rate are whole numbers and never Null here, because ArmarDiskette refuses a
    // line that lacks either. The range keeps activities at six digits, 600000 to 699998.
    if (n == "Actividad") return qint64(600000 + s.Hasta(99999));
    if (n == "Alicuota") return qint64(s.Hasta(12));
    return Numero(s);
  });
  const QStringList pagos = QStringList{"OtrosPagos"} + Meses("Depositado_") + Meses("Fecha_");
  f.pagos = Filas(s, pagos, 3, [](Secuencia& s, const QString& n) -> QVariant {
    return n.startsWith("Fecha_") ? Fecha(s) : Importe(s);
  });
  const QStringList retenciones = {"Comprobante", "AnioDDJJ", "ImporteRetenido", "Fecha", "AgenteRetencion",
                                   "Nombre", "Anticipo"};
  f.retenciones = Filas(s, retenciones, 80, [](Secuencia& s, const QString& n) -> QVariant {
    // The vouchers cover both halves of the split at eight characters: long and short ones,
    // letters, blanks, a tab, an empty text and Null.
    if (n == "Comprobante")
      return s.Una<QVariant>({QString("1234567890123"), QString("A1"), QString(""), QString("   "),
                              QString("ABCDEFGH12"), QString("0001-00000123"), QString("12 34\t5678 9"),
                              QString::number(s.Siguiente()), QVariant()});
    if (n == "ImporteRetenido") return Importe(s);
    if (n == "Fecha") return Fecha(s);
    if (n == "AgenteRetencion") return qint64(s.Hasta(1000000));
    if (n == "Anticipo") return qint64(1 + s.Hasta(12));
    return Texto(s);
  });
  const QStringList proveedores = {"Cuit", "CodSubPostal", "NIBProv", "Nombre", "ModoCompra", "Domicilio",
                                   "Localidad", "CodPostal", "Proveedor"};
  f.proveedores = Filas(s, proveedores, 40, [](Secuencia& s, const QString& n) -> QVariant {
    // Each choice can be read as a number, if in odd forms such as 1e3, +5 or with blanks around
    // it. A text like 12-3 would end the build with error 13 and leave nothing to compare.
    if (n == "NIBProv")
      return s.Una<QVariant>({QString::number(s.Hasta(100000000)), QString(" 123 "), QString("00042"),
                              QString("1e3"), QString("+5"), QString("12.5"), QString("-7"), qint64(98765),
                              12.75, QString("123456789012345678")});
    if (n == "Cuit")
      return s.Una<QVariant>({QString("30-71234567-1"), QString("30712345671"), QString("o'brien \"x\""),
                              QVariant(), QString("")});
    if (n == "Nombre" || n == "Domicilio" || n == "Localidad") return Texto(s);
    return Numero(s);
  });
  const QStringList integrantes = {"NombreC", "TipoDoc", "NroDoc", "Nombre", "Domicilio", "Cargo", "EstadoCivil",
                                   "TipoDocC", "NroDocC", "CodPostal", "CodSubPostal", "NIbrutos"};
  f.integrantes = Filas(s, integrantes, 20, [](Secuencia& s, const QString& n) -> QVariant {
    if (n.startsWith("Nombre") || n == "Domicilio" || n == "Cargo") return Texto(s);
    return Numero(s);
  });
  // Rows made one by one, each with its own names in another order, some lacking a column.
  for (int i = 0; i < 5; ++i) {
    // This row names just Unidades3, so the other eleven unit columns are missing and must read as
    // Null. Its shape differs from the shared-name rows already in the list.
    Fila m{{"Unidades3", Numero(s)}, {"Alicuota", qint64(i)}, {"Actividad", qint64(700000 + i)}};
    for (const QString& n : Meses("Imponible")) m[n] = Importe(s);
    f.montos << m;
    f.retenciones << FilaRetencion(1 + i, QString::number(s.Siguiente()), 30500 + i, 1.25 * i);
    // i also serves as the spouse's document type: member 0 has no spouse number, and odd ones get
    // a name while even ones get Null.
    f.integrantes << Integrante(QStringLiteral("Socia %1").arg(i), i, i % 2 ? QVariant("Cónyuge") : QVariant());
  }
  return f;
}

}  // namespace

// The slots build up from one row and one field to single records, then to ArmarDiskette with its
// control sum and failures, and last to the bytes. Each makes its own rows, so they can run alone
// or in any order.
class TstDiskette : public QObject {
  Q_OBJECT
 private slots:
  // Rows of one command share their column names: a later column of a repeated name is the one read, a
  // column the row lacks reads as Null, and a column added to one row is not added to the others.
  void filaPorNombre() {
    // A sits at both ends with B between, so a lookup that stopped at the first match would give 1
    // instead of 3.
    const auto columnas = std::make_shared<const Fila::Columnas>(QStringList{"A", "B", "A"});
    Fila f(columnas, {1, 2, 3});
    Fila g(columnas, {4, 5, 6});
    QCOMPARE(f.value("A"), QVariant(3));
    QCOMPARE(f.value("B"), QVariant(2));
    QVERIFY(!f.value("C").isValid());
    QVERIFY(!f.contains("C"));
    // f and g were made from the same list of names. Replacing a value and adding a column in f
    // must leave g with its 5 and without a C.
    f["B"] = 20;
    f["C"] = 30;
    QCOMPARE(f.value("B"), QVariant(20));
    QCOMPARE(f.value("C"), QVariant(30));
    QCOMPARE(g.value("B"), QVariant(5));
    QVERIFY(!g.contains("C"));
    const Fila h{{"X", 1}, {"X", 2}};
    QCOMPARE(h.value("X"), QVariant(2));
    QVERIFY(!Fila().value("X").isValid());
  }

  void nombre_data() {
    QTest::addColumn<qint64>("nib");
    QTest::addColumn<qint64>("anio");
    QTest::addColumn<qint64>("nro");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("extension");
    // The name is DJ and the first six digits of the taxpayer number, 1234567 giving DJ123456. The
    // extension is the year's last two digits and O for an original or R for a rectification,
    // whatever its number.
    QTest::newRow("original") << qint64(1234567) << qint64(2023) << qint64(0) << "DJ123456" << "23O";
    QTest::newRow("rectification") << qint64(1234567) << qint64(2023) << qint64(1) << "DJ123456" << "23R";
    QTest::newRow("five digits") << qint64(12345) << qint64(2024) << qint64(2) << "DJ12345" << "24R";
  }
  void nombre() {
    QFETCH(qint64, nib);
    QFETCH(qint64, anio);
    QFETCH(qint64, nro);
    QFETCH(QString, nombre);
    QFETCH(QString, extension);
    QCOMPARE(NombreDiskette(nib), nombre);
    QCOMPARE(ExtensionDiskette(anio, nro), extension);
    QCOMPARE(FiltroDiskette(extension), QStringLiteral("Archivo especial (*.%1)").arg(extension));
  }

  // Every encoding and variant through the one field helper.
  void codificar_data() {
    // The kind travels as an int and is turned back into the enumeration in codificar. Amounts and
    // dates are given a width of 0 and still come out at their own fixed size.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("limpiar");
    QTest::addColumn<bool>("mayusculas");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("esperado");
    const int T = int(Codificacion::Texto), N = int(Codificacion::Numero), I = int(Codificacion::Importe),
              F = int(Codificacion::Fecha);
    const QString b40(40, ' ');
    QTest::newRow("apostrophe") << T << 40 << true << true << QVariant("O'HARA") << QString("O HARA").leftJustified(40);
    QTest::newRow("double quote") << T << 6 << true << true << QVariant("a\"b") << "A B   ";
    QTest::newRow("null text") << T << 40 << true << true << QVariant() << b40;
    QTest::newRow("empty text") << T << 40 << true << true << QVariant("") << b40;
    QTest::newRow("upper-cased") << T << 10 << true << true << QVariant("san martín") << "SAN MARTÍN";
    QTest::newRow("case kept") << T << 2 << true << false << QVariant("pb") << "pb";
    QTest::newRow("not cleaned") << T << 6 << false << true << QVariant("o'h") << "O'H   ";
    QTest::newRow("not cleaned null") << T << 4 << false << true << QVariant() << "    ";
    QTest::newRow("cut to width") << T << 40 << true << true << QVariant(QString(45, 'x')) << QString(40, 'X');
    QTest::newRow("no width, the whole text") << T << -1 << true << true << QVariant("o'brien") << "O BRIEN";
    // Ordinary Unicode upper-casing turns ß into SS. That extra character would move the fields
    // behind it, so the letter stays as it is.
    QTest::newRow("sharp s stays one") << T << 6 << true << true << QVariant("Straße") << "STRAßE";
    QTest::newRow("Núñez") << T << 5 << true << true << QVariant("Núñez") << "NÚÑEZ";
    QTest::newRow("number padded") << N << 2 << true << true << QVariant(0) << "00";
    QTest::newRow("sub-code 0") << N << 3 << true << true << QVariant(0) << "000";
    QTest::newRow("postal code") << N << 4 << true << true << QVariant(6300) << "6300";
    // A number is padded to its width but never cut, so 1234567 in a field of six takes seven
    // places and the rest of the line moves by one.
    QTest::newRow("wider number whole") << N << 6 << true << true << QVariant(1234567) << "1234567";
    QTest::newRow("null number") << N << 4 << true << true << QVariant() << "0000";
    QTest::newRow("number as text") << N << 10 << true << true << QVariant("123") << "0000000123";
    // The width counts digits, not the sign: -5 in a field of four becomes -0005, five characters.
    QTest::newRow("negative number") << N << 4 << true << true << QVariant(-5) << "-0005";
    QTest::newRow("negative number whole") << N << 2 << true << true << QVariant(-123) << "-123";
    QTest::newRow("amount") << I << 0 << true << true << QVariant(1234.5) << "00001234.50";
    // Amounts follow the same rule: eight whole digits, a point and two decimals, with the minus
    // sign in front as an extra character.
    QTest::newRow("negative amount") << I << 0 << true << true << QVariant(-5.0) << "-00000005.00";
    QTest::newRow("large amount") << I << 0 << true << true << QVariant(123456789.5) << "123456789.50";
    QTest::newRow("null amount") << I << 0 << true << true << QVariant() << "00000000.00";
    QTest::newRow("date") << F << 0 << true << true << QVariant(QDate(2021, 3, 5)) << "05/03/2021";
    QTest::newRow("null date") << F << 0 << true << true << QVariant() << QString(10, ' ');
  }
  void codificar() {
    QFETCH(int, tipo);
    QFETCH(int, ancho);
    QFETCH(bool, limpiar);
    QFETCH(bool, mayusculas);
    QFETCH(QVariant, valor);
    QFETCH(QString, esperado);
    QCOMPARE(Codificar(Campo{Codificacion(tipo), ancho, limpiar, mayusculas}, valor), esperado);
  }

  // The amount and date fields are written without going through the general format patterns; they
  // give exactly what the patterns "00000000.00" and "dd/MM/yyyy" give, for every kind of value.
  void importeYFechaComoElFormato_data() {
    QTest::addColumn<double>("valor");
    for (double v : {0.0, -0.0, 0.005, 0.004999, -0.005, -0.004, 2.885, 1.005, 0.125, 99999999.995, 99999999.994,
                     -99999999.995, 12345678901.23, 1e15, 1.5e-9, -1234.565, 1000.5, 35.1, 12.34, 0.1 + 0.2,
                     // Where whole cents stop fitting a 64-bit number, and what is no amount at all.
                     9999999999999.995, 999999999999999.0, 9999999999999998.0, 1e16, -1e16, 1.2345678901234567e18,
                     1e300, 5e-15, -4.9999e-3, 1e-300, qInf(), -qInf(), qQNaN()})
      QTest::addRow("%.17g", v) << v;
    // Amounts of every size and sign, cents and fractions of a cent.
    quint32 x = 12345;
    for (int i = 0; i < 200; ++i) {
      x = x * 1103515245u + 12345u;
      // The remainder minus 1e9 lies between -1e9 and 1e9; dividing by 10 to the power 0 to 6
      // spreads the values from whole numbers down to fractions of a cent.
      const double v = (double(x % 2000000001u) - 1e9) / std::pow(10.0, double(x % 7));
      QTest::addRow("pseudo-random %d", i) << v;
    }
    // Whole cents of every size up to 10^13 and beyond, and the values a step of the binary number either
    // side of them: the ones whose hundredfold is a whole number take a shorter way than the others.
    quint64 y = 987654321;
    for (int i = 0; i < 100; ++i) {
      y = y * 6364136223846793005ull + 1442695040888963407ull;
      // The shift drops the low bits and the remainder stays below 2^52, so the conversion to
      // double is exact before the division.
      const double centavos = double((y >> 11) % (quint64(1) << 52)) / std::pow(10.0, double(y % 5));
      // Rounds to whole cents and then divides by 100, giving the double closest to a price in
      // cents; values of y divisible by three turn negative.
      const double v = std::round(centavos) / 100 * (y % 3 == 0 ? -1 : 1);
      QTest::addRow("cents %d", i) << v;
      // The neighbours one binary step away print the same to two decimals at ordinary sizes but
      // may no longer give a whole number when multiplied by 100, so they take the other way
      // through the code.
      QTest::addRow("cents %d, a step up", i) << std::nextafter(v, qInf());
      QTest::addRow("cents %d, a step down", i) << std::nextafter(v, -qInf());
    }
    // In binary 0.29 × 100 comes out as 28.999999999999996, so cutting it to whole cents would
    // lose one. The large values test the same near the limit of a double's precision.
    for (double v : {0.29, 0.57, 1.15, 4.35, 9999999999999.99, 10000000000000.01, 99999999999999.99})
      QTest::addRow("cents %.17g", v) << v;
  }
  void importeYFechaComoElFormato() {
    QFETCH(double, valor);
    // The general formatter is the reference here, so a change of the rounding in either one shows
    // up as a difference.
    QCOMPARE(CampoImporte(valor), OFormato(sys::FormatNumber(valor, QStringLiteral("00000000.00"))));
    // Derives a day from the amount, within 80000 days of 1900, which reaches into 2119. Infinity
    // and NaN take day 0, because their remainder is NaN and cannot be converted to a whole
    // number.
    const QDate d = QDate(1900, 1, 1).addDays(std::isfinite(valor) ? qint64(std::fmod(std::fabs(valor), 80000.0)) : 0);
    QCOMPARE(CampoFecha(d), d.toString(QStringLiteral("dd/MM/yyyy")));
  }

  void limpiarCampo() {
    // Null and an empty text become one blank, not nothing; the padding to the field's width comes
    // on top of that elsewhere.
    QCOMPARE(Limpiar_Campo(QVariant()), QStringLiteral(" "));
    QCOMPARE(Limpiar_Campo(QString()), QStringLiteral(" "));
    // Each quote, single or double, is replaced by a blank instead of being removed, so the length
    // is kept, and the outer blanks are not trimmed.
    QCOMPARE(Limpiar_Campo(QStringLiteral(" a\"'b ")), QStringLiteral(" a  b "));
  }

  void cuit_data() {
    QTest::addColumn<QVariant>("cuit");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("with dashes") << QVariant("20-12345678-9") << "20-12345678-9";
    QTest::newRow("digits only") << QVariant("20123456789") << "20-12345678-9";
    // Digits are split two, eight and one, and missing ones are blanks: 2012 gives 20, then 12
    // with six blanks, then one blank, 13 characters in all.
    QTest::newRow("short") << QVariant("2012") << "20-12      - ";
    // Null leaves the field blank throughout, while an empty text still gets its two dashes.
    QTest::newRow("null") << QVariant() << QString(13, ' ');
    QTest::newRow("empty") << QVariant("") << "  -        - ";
  }
  void cuit() {
    QFETCH(QVariant, cuit);
    QFETCH(QString, esperado);
    QCOMPARE(CampoCuit(cuit), esperado);
  }

  void registro1_data() {
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QVariant>("valor");
    // Positions count from 1 right after the 16-character prefix of quote, record type and key. A
    // field widened in front of them would shift these numbers.
    QTest::addColumn<int>("posicion");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("name") << "Nombre" << QVariant("O'HARA") << 22 << QString("O HARA").leftJustified(40);
    QTest::newRow("long name cut") << "Nombre" << QVariant(QString(45, 'n')) << 22 << QString(40, 'N');
    QTest::newRow("null trade name") << "NombreFantasia" << QVariant() << 236 << QString(40, ' ');
    QTest::newRow("address upper") << "DomicilioComercial" << QVariant("calle 1") << 62 << QString("CALLE 1").leftJustified(30);
    QTest::newRow("floor kept") << "PisoComercial" << QVariant("pb") << 503 << "pb";
    // A value that already has its dashes and one made of digits alone must give the same 13
    // characters.
    QTest::newRow("cuit as stored") << "Cuit" << QVariant("20-12345678-9") << 190 << "20-12345678-9";
    QTest::newRow("cuit digits") << "Cuit" << QVariant("20123456789") << 190 << "20-12345678-9";
    // The state of the firm maps to one letter, 1 to C and 2 to Q, while 0 leaves a blank so that
    // the date after it keeps its place.
    QTest::newRow("firm 0") << "EstadoFirma" << QVariant(0) << 401 << " ";
    QTest::newRow("firm 1") << "EstadoFirma" << QVariant(1) << 401 << "C";
    QTest::newRow("firm 2") << "EstadoFirma" << QVariant(2) << 401 << "Q";
    QTest::newRow("marital 3") << "EstadoCivil" << QVariant(3) << 205 << "O";
    QTest::newRow("marital 1") << "EstadoCivil" << QVariant(1) << 205 << "S";
    QTest::newRow("income 2") << "TipoIngreso" << QVariant(2) << 1 << "D";
    QTest::newRow("income 1") << "TipoIngreso" << QVariant(1) << 1 << "P";
    QTest::newRow("withholds 0") << "EfectuaRetenciones" << QVariant(0) << 400 << "N";
    QTest::newRow("withholds -1") << "EfectuaRetenciones" << QVariant(-1) << 400 << "S";
    // A missing yes/no value counts as no, and -1 counts as yes, as for EfectuaRetenciones above.
    QTest::newRow("sicop null") << "Sicop" << QVariant() << 203 << "N";
    QTest::newRow("sicop true") << "Sicop" << QVariant(-1) << 203 << "S";
    QTest::newRow("firm date null") << "FechaEstadoFirma" << QVariant() << 402 << QString(10, ' ');
    QTest::newRow("firm date") << "FechaEstadoFirma" << QVariant(QDate(2021, 3, 5)) << 402 << "05/03/2021";
    QTest::newRow("agent") << "NroAgenteRetencion" << QVariant(42) << 394 << "000042";
    QTest::newRow("agent whole") << "NroAgenteRetencion" << QVariant(1234567) << 394 << "1234567";
    QTest::newRow("branches 0") << "CantidadSucursales" << QVariant(0) << 392 << "00";
    QTest::newRow("sub-code 0") << "CodSubPostalComercial" << QVariant(0) << 482 << "000";
    // The fiscal locality keeps its apostrophe though it is upper-cased, while the name in the
    // first row has its apostrophe replaced by a blank.
    QTest::newRow("fiscal locality not cleaned") << "Localidad" << QVariant("o'brien") << 306 << QString("O'BRIEN").leftJustified(30);
  }
  void registro1() {
    QFETCH(QString, columna);
    QFETCH(QVariant, valor);
    QFETCH(int, posicion);
    QFETCH(QString, esperado);
    Fila c = Contribuyente();
    c[columna] = valor;
    const QString r = Registro1(Declaracion(), c, kVersion);
    const QString prefijo = QStringLiteral("\"112345672023001");
    QVERIFY(r.startsWith(prefijo));
    // The prefix is 16 characters long, so position 1 is index 16, the first character after the
    // key.
    QCOMPARE(r.mid(prefijo.size() - 1 + posicion, esperado.size()), esperado);
  }

  void registro1Marco() {
    const QString r = Registro1(Declaracion(), Contribuyente(), kVersion);
    QVERIFY(r.startsWith(QStringLiteral("\"112345672023001")));
    // 571 counts the quotes at both ends but not the line ending, which BytesDiskette adds.
    QCOMPARE(r.size(), 571);
    QVERIFY(r.endsWith(QStringLiteral("010205\"")));
    // An agent number wider than its field is written whole: the line grows by one.
    Fila c = Contribuyente();
    c[QStringLiteral("NroAgenteRetencion")] = 1234567;
    QCOMPARE(Registro1(Declaracion(), c, kVersion).size(), 572);
    const QString rect = Registro1(Declaracion(1234567, 2023, 1), Contribuyente(), kVersion);
    QVERIFY(rect.startsWith(QStringLiteral("\"1123456720230")));
    // Of these three digits the first two are the number of the rectification and the third is 1
    // for an original, 0 otherwise: 001 for number 0, 010 for number 1.
    QCOMPARE(rect.mid(13, 3), QStringLiteral("010"));
  }

  void registro4Comprobante_data() {
    QTest::addColumn<QVariant>("comprobante");
    QTest::addColumn<QString>("primera");
    QTest::addColumn<QString>("segunda");
    // The first eight characters go before the agent and the remainder after the amount, at the
    // end of the line: 12345678 and 90123.
    QTest::newRow("13 digits") << QVariant("1234567890123") << "12345678" << "90123";
    QTest::newRow("A1") << QVariant("A1") << "00000001" << "";
    QTest::newRow("empty") << QVariant("") << "00000000" << "";
    QTest::newRow("blank") << QVariant("   ") << "00000000" << "";
    // A first half made up of letters writes nothing, not even zeros, so the line is eight
    // characters shorter. The remainder 12 is still padded to five digits.
    QTest::newRow("letters then digits") << QVariant("ABCDEFGH12") << "" << "00012";
  }
  void registro4Comprobante() {
    QFETCH(QVariant, comprobante);
    QFETCH(QString, primera);
    QFETCH(QString, segunda);
    const QString r = Registro4(Declaracion(), FilaRetencion(2, comprobante, 30500, 12.34));
    const QString esperado = QStringLiteral("\"412345672023001") + "02" + "15/02/2024" + primera + "030500" +
                             "00000012.34" + segunda + "\"";
    QCOMPARE(r, esperado);
  }

  void registros2a7() {
    // Nothing but the header: records 1 and 7 only; 7654321, 2024, first rectification gives 8311.
    FilasDiskette vacio;
    vacio.contribuyente = Contribuyente();
    // 7654321 + 2024 + 1 + 125 = 7656471, and 7656471 / 0.0739125 is about 103588310.502. It
    // rounds to 103588311, whose last four digits are 8311; cutting instead of rounding would give
    // 8310.
    const ArchivoDiskette a = ArmarDiskette(Declaracion(7654321, 2024, 1), vacio, kVersion);
    QVERIFY(a.Ok());
    QCOMPARE(a.lineas.size(), 2);
    QCOMPARE(a.lineas.at(1), QStringLiteral("\"7765432120240108311\""));
    QCOMPARE(a.NroControl, 8311);
  }

  // Record 7 writes the control number as a number field of width 4; a negative sum whose rounded
  // quotient has three digits keeps its sign, and the digits are still padded to four.
  void registro7_data() {
    QTest::addColumn<int>("nroControl");
    QTest::addColumn<QString>("campo");
    QTest::newRow("four digits") << 8311 << "8311";
    QTest::newRow("leading zeros") << 42 << "0042";
    QTest::newRow("negative three digits") << -123 << "-0123";
  }
  void registro7() {
    QFETCH(int, nroControl);
    QFETCH(QString, campo);
    // The number is compared inside the whole line, so the minus sign is seen to lengthen the
    // record by one and not to push out a digit.
    QCOMPARE(Registro7(Declaracion(), nroControl), QStringLiteral("\"712345672023001") + campo + "\"");
  }
  void registro7SumaNegativa() {
    // Other payments that take the sum to -123 × 0.0739125 (the header term is 7656471).
    FilasDiskette f;
    f.contribuyente = Contribuyente();
    Fila p = Pagos();
    // Deposits enter the sum, so the 50.25 that Pagos puts in advance 4 must go for the other
    // payments alone to set the result.
    p[QStringLiteral("Depositado_4")] = 0.0;
    // The header term cancels out and leaves -9.0912375, which divided by 0.0739125 is -123.
    p[QStringLiteral("OtrosPagos")] = -7656471.0 - 123 * 0.0739125;
    f.pagos = {p};
    const ArchivoDiskette a = ArmarDiskette(Declaracion(7654321, 2024, 1), f, kVersion);
    QVERIFY(a.Ok());
    QCOMPARE(a.NroControl, -123);
    QCOMPARE(a.lineas.last(), QStringLiteral("\"776543212024010-0123\""));
  }

  void sumaTrabajada_data() {
    QTest::addColumn<QDate>("desde");
    QTest::newRow("whole year") << QDate(2024, 1, 1);
    QTest::newRow("from April") << QDate(2024, 4, 1);  // the file sums all twelve months whatever the period
  }
  void sumaTrabajada() {
    QFETCH(QDate, desde);
    DeclaracionDiskette d = Declaracion(7654321, 2024, 1);
    // CalcularNroControl gives 7975 for the same figures from April on; ArmarDiskette must stay at
    // 8584, because it does not filter the months by the period.
    d.PeriodoDesde = desde;
    const ArchivoDiskette a = ArmarDiskette(d, Trabajada(), kVersion);
    QVERIFY2(a.Ok(), qPrintable(a.ErrorDescripcion));
    QCOMPARE(a.NroControl, 8584);
    QCOMPARE(a.lineas.last(), QStringLiteral("\"7765432120240108584\""));
  }

  void ordenYConteo() {
    FilasDiskette f = Trabajada();
    // Two lines of one activity with different rates must stay two records in the order given,
    // neither merged nor sorted.
    f.montos = {Monto(620100, 1), Monto(620100, 3)};
    f.integrantes = {Integrante("Ana", 96, "Juan"), Integrante("Beto", 0, QVariant())};
    const ArchivoDiskette a = ArmarDiskette(Declaracion(), f, kVersion);
    QVERIFY(a.Ok());
    QStringList tipos;
    for (const QString& l : a.lineas) tipos << l.mid(1, 1);
    // One digit per line: the taxpayer, two amounts, payments, withholding, provider, two members
    // and the control record.
    QCOMPARE(tipos.join(QString()), QStringLiteral("12234566" "7"));
    QVERIFY(a.lineas.at(1).startsWith(QStringLiteral("\"21234567202300162010001")));
    QVERIFY(a.lineas.at(2).startsWith(QStringLiteral("\"21234567202300162010003")));
    // Members: no key prefix, numbered from 01; spouse type in two digits, the member's own in three.
    QVERIFY(a.lineas.at(6).startsWith(QStringLiteral("\"6123456701096")));
    QVERIFY(a.lineas.at(7).startsWith(QStringLiteral("\"6123456702096")));
    // 14 covers the quote, the type, seven digits of taxpayer number, two of count and three of
    // document type. The lengths after it are the number, name, address, post, marital status and
    // spouse's name.
    QCOMPARE(a.lineas.at(6).mid(14 + 8 + 30 + 30 + 15 + 1 + 40, 2), QStringLiteral("96"));
    // Without a spouse the fields are still written, blanks for the name and zeros for the type
    // and number, so what follows stays in place.
    QCOMPARE(a.lineas.at(7).mid(14 + 8 + 30 + 30 + 15 + 1, 50), QString(40, ' ') + "00" + "00000000");
    // The count starts again in the next file; a hundredth member is 100.
    const ArchivoDiskette b = ArmarDiskette(Declaracion(), f, kVersion);
    QVERIFY(b.lineas.at(6).startsWith(QStringLiteral("\"6123456701")));
    QVERIFY(Registro6(Declaracion(), Integrante("Z", 1, "Y"), 100).startsWith(QStringLiteral("\"61234567100")));
  }

  void registros2y3() {
    Fila m = Monto(620100, 3);
    for (int i = 1; i <= 12; ++i) {
      // Giving month i the value i makes any swapped or skipped month visible in the result.
      m[QStringLiteral("Imponible%1").arg(i)] = double(i);
      m[QStringLiteral("Unidades%1").arg(i)] = i;
    }
    QString esperado = QStringLiteral("\"212345672023001") + "620100" + "03" + "00";
    for (int i = 1; i <= 12; ++i) esperado += QStringLiteral("%1.00").arg(i, 8, 10, QLatin1Char('0'));
    for (int i = 1; i <= 12; ++i) esperado += QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(Registro2(Declaracion(), m), esperado + "\"");

    QString pagos = QStringLiteral("\"312345672023001") + "00000010.00";
    for (int i = 1; i <= 12; ++i)
      pagos += (i == 4 ? QStringLiteral("10/05/2024") + "00000050.25" : QString(10, ' ') + "00000000.00");
    QCOMPARE(Registro3(Declaracion(), Pagos()), pagos + "\"");

    QCOMPARE(Registro5(Declaracion(), Proveedor("123")),
             QStringLiteral("\"512345672023001") + "0000000123" + "1" + QString("ACME").leftJustified(30) +
                 QString("RUTA 9").leftJustified(20) + QString("JESÚS MARÍA").leftJustified(20) + "5220" +
                 QString("30-7'ab-1").leftJustified(14) + "000" + "\"");
  }

  void fallas_data() {
    // The case number picks the damage done in fallas; the other two columns are the error number
    // and a word the message must contain.
    QTest::addColumn<int>("caso");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("palabra");
    QTest::newRow("null deposit") << 0 << 94 << "Depositado_4";
    QTest::newRow("provider 12-3") << 1 << 13 << "12-3";
    // There is no number to quote in the message, so it has to name the provider. The row holds
    // Acme, which is why the check ignores case.
    QTest::newRow("empty provider") << 2 << 13 << "ACME";
    QTest::newRow("null amount withheld") << 3 << 94 << "ImporteRetenido";
    QTest::newRow("null taxable amount") << 4 << 94 << "Imponible3";
    // Qt's text-to-double conversion accepts nan and inf, so a successful conversion alone is not
    // enough: the number must also be finite, or the control sum would be lost.
    QTest::newRow("provider nan") << 5 << 13 << "nan";
    QTest::newRow("provider inf") << 6 << 13 << "inf";
    // The sum's terms in their order: the first value missing is the one named.
    QTest::newRow("null advance") << 7 << 94 << "Anticipo";
    QTest::newRow("null agent") << 8 << 94 << "AgenteRetencion";
    // With both values missing, the advance is the one reported, so it is looked at before the
    // amount withheld.
    QTest::newRow("null advance and amount withheld") << 9 << 94 << "Anticipo en las retenciones";
    QTest::newRow("null activity") << 10 << 94 << "Actividad";
    QTest::newRow("null rate") << 11 << 94 << "Alicuota en los montos";
    QTest::newRow("null other payments") << 12 << 94 << "OtrosPagos en los pagos";
    QTest::newRow("null deposit of advance 12") << 13 << 94 << "Depositado_12";
  }
  void fallas() {
    QFETCH(int, caso);
    QFETCH(int, numero);
    QFETCH(QString, palabra);
    FilasDiskette f = Trabajada();
    if (caso == 0) f.pagos[0][QStringLiteral("Depositado_4")] = QVariant();
    // Added behind the valid provider of the worked declaration, so the build must fail on a later
    // row and not just on the first.
    if (caso == 1) f.proveedores << Proveedor("12-3");
    if (caso == 2) f.proveedores << Proveedor("");
    if (caso == 3) f.retenciones[0][QStringLiteral("ImporteRetenido")] = QVariant();
    if (caso == 4) f.montos[0][QStringLiteral("Imponible3")] = QVariant();
    if (caso == 5) f.proveedores << Proveedor("nan");
    if (caso == 6) f.proveedores << Proveedor("inf");
    if (caso == 7 || caso == 9) f.retenciones[0][QStringLiteral("Anticipo")] = QVariant();
    if (caso == 8) f.retenciones[0][QStringLiteral("AgenteRetencion")] = QVariant();
    if (caso == 9) f.retenciones[0][QStringLiteral("ImporteRetenido")] = QVariant();
    if (caso == 10) f.montos[0][QStringLiteral("Actividad")] = QVariant();
    if (caso == 11) f.montos[0][QStringLiteral("Alicuota")] = QVariant();
    if (caso == 12) f.pagos[0][QStringLiteral("OtrosPagos")] = QVariant();
    if (caso == 13) f.pagos[0][QStringLiteral("Depositado_12")] = QVariant();
    const ArchivoDiskette a = ArmarDiskette(Declaracion(), f, kVersion);
    QVERIFY(!a.Ok());
    QCOMPARE(a.ErrorNumero, numero);
    QVERIFY2(a.ErrorDescripcion.contains(palabra, Qt::CaseInsensitive), qPrintable(a.ErrorDescripcion));
    // A failure returns no lines at all, not even the records before the bad value, so a
    // half-built file cannot be written out.
    QVERIFY(a.lineas.isEmpty());
  }

  void windows1252_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "AZ 09\"" << QByteArray("AZ 09\"");
    // The literal is split because a hexadecimal escape takes in any following hex digit, and the
    // E of EZ would become part of it.
    QTest::newRow("latin-1") << "NÚÑEZ" << QByteArray("N\xDA\xD1" "EZ");
    QTest::newRow("euro and quotes") << QString::fromUtf8("€“”Ÿ") << QByteArray("\x80\x93\x94\x9F");
    // The emoji is two UTF-16 units but gives a single question mark; together with the one for ł
    // that makes two.
    QTest::newRow("outside") << QString::fromUtf8("a€ł😀b") << QByteArray("a\x80??b");
    // 0x81 has no character in Windows-1252, so it is replaced and not passed through as a raw
    // byte.
    QTest::newRow("C1 control") << QString(QChar(0x81)) << QByteArray("?");
  }
  void windows1252() {
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1252(texto), bytes);
  }

  // A full declaration, byte for byte.
  void archivoCompleto() {
    FilasDiskette f = Trabajada();
    // A voucher of 13 digits fills both halves of record 4.
    f.retenciones = {FilaRetencion(2, "1234567890123", 30500, 12.34)};
    f.integrantes = {Integrante("Núñez", 96, "Ana")};
    const ArchivoDiskette a = ArmarDiskette(Declaracion(7654321, 2024, 1), f, kVersion);
    QVERIFY(a.Ok());
    const QByteArray esperado = QByteArray(
        "\"176543212024010P01/01/202431/12/2024P\xC9REZ Y C\xCD" "A                             SAN"
        " MART\xCDN 123                C\xD3RDOBA                       5000C\xD3RDOBA             "
        "CENTRO              4221133     03/02/20011120-12345678-9NUC                              "
        "                                        COL\xD3N 45                      VILLA MAR\xCD" "A"
        "                   6300LA PAMPA            NORTE               15-5555     00123456SC05/03"
        "/2021                                                                      000x5000abc0001"
        "212b  pba 007001        000009    1 c 003          0010205\"\r\n"
        "\"276543212024010620100030000000000.0000000000.0000001000.5000000000.0000000000.0000000000"
        ".0000000000.0000000000.0000000000.0000000000.0000000000.0000000200.00000000000000000000000"
        "000\"\r\n"
        "\"37654321202401000000010.00          00000000.00          00000000.00          00000000.0"
        "010/05/202400000050.25          00000000.00          00000000.00          00000000.00     "
        "     00000000.00          00000000.00          00000000.00          00000000.00          0"
        "0000000.00\"\r\n"
        "\"4765432120240100215/02/20241234567803050000000012.3490123\"\r\n"
        "\"57654321202401000000001231ACME                          RUTA 9              JES\xDAS MAR"
        "\xCD" "A         522030-7'ab-1     000\"\r\n"
        "\"676543210109612345678N\xDA\xD1" "EZ                         BELGRANO 1                  "
        "  SOCIO          2ANA                                     96876543215000000\"\r\n");
    const QByteArray bytes = BytesDiskette(a.lineas);
    // Compares line by line up to the expected length, so a failure points at the record and not
    // at one long block.
    const QList<QByteArray> lineas = bytes.left(esperado.size()).split('\n');
    const QList<QByteArray> esperadas = esperado.split('\n');
    QCOMPARE(lineas.size(), esperadas.size());
    for (int i = 0; i < lineas.size(); ++i) QCOMPARE(lineas.at(i), esperadas.at(i));
    // The remainder must be exactly the control record and its line ending, with no closing mark
    // after it. The number is still 8584 although the voucher differs and a member was added, so
    // neither takes part in the sum.
    QCOMPARE(bytes.mid(esperado.size()), QByteArray("\"7765432120240108584\"\r\n"));
  }

  // A large declaration of every record type and every kind of value is written as the file recorded in
  // diskette_grande.txt, byte for byte: the original and a rectification of another taxpayer, one after
  // the other. A file that differs is left in the temporary folder to compare.
  void unaDeclaracionGrandeDaLosBytesRegistrados() {
    Secuencia s;
    QByteArray bytes;
    // Both files draw from the one sequence, so the second declaration's rows depend on how many
    // draws the first used. The loop's order must match the recorded file.
    for (const DeclaracionDiskette& d : {Declaracion(7654321, 2024, 0), Declaracion(123456, 2023, 3)}) {
      const ArchivoDiskette a = ArmarDiskette(d, Grande(s), kVersion);
      QVERIFY2(a.Ok(), qPrintable(a.ErrorDescripcion));
      bytes += BytesDiskette(a.lineas);
    }
    // The path starts from a macro holding the source folder, which the build has to define, so
    // the test can run from any working folder.
    const QByteArray esperado =
        testsupport::FileBytes(QStringLiteral(VORKAL_SOURCE_DIR "/tests/annual_print/diskette_grande.txt"));
    if (bytes != esperado) {
      const QString copia = QDir::temp().absoluteFilePath(QStringLiteral("diskette_grande.txt"));
      // Written before the comparison, because the first failing check leaves the function.
      testsupport::WriteFileBytes(copia, bytes);
      const QList<QByteArray> lineas = bytes.split('\n'), esperadas = esperado.split('\n');
      // Only lines present in both are compared, which keeps the index valid when the counts
      // differ.
      for (int i = 0; i < std::min(lineas.size(), esperadas.size()); ++i)
        QVERIFY2(lineas.at(i) == esperadas.at(i), qPrintable(QStringLiteral("line %1 differs (the file built is %2):\n%3\n%4")
                                                                 .arg(i + 1)
                                                                 .arg(copia, QString::fromLatin1(lineas.at(i)),
                                                                      QString::fromLatin1(esperadas.at(i)))));
      // Reached when the shared lines all agree, which means that one of the two files has further
      // lines.
      QFAIL(qPrintable(QStringLiteral("%1 lines built, %2 recorded (the file built is %3)")
                           .arg(lineas.size())
                           .arg(esperadas.size())
                           .arg(copia)));
    }
  }
};

// No window is needed, so a QCoreApplication is enough; the generated .moc must be included after
// the class.
QTEST_GUILESS_MAIN(TstDiskette)
#include "tst_diskette.moc"
