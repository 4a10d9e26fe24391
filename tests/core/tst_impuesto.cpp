// The monthly tax and minimum of an advance, and the cut to two decimals.
#include <QTemporaryDir>
#include <QtTest>

#include "core/impuesto.h"
#include "platform/db/connection.h"
#include "core/rutinas_comunes.h"
#include "platform/sys/regional.h"

namespace {

Currency C(const char* text) {
  bool ok = false;
  const Currency c = Currency::FromText(QString::fromLatin1(text), &ok);
  Q_ASSERT(ok);
  return c;
}

// One activity line: taxable amount, rate in percent, fixed minimum; optionally a per-unit minimum.
LineaAnticipo Linea(const char* imponible, const char* alicuota, const char* minimo, const char* unidades = "0",
                    const char* montoxUnidad = "0", const char* maximo = "0") {
  LineaAnticipo l;
  l.ImponibleMensual = C(imponible);
  l.Importe = C(alicuota);
  l.MontoMinimo = C(minimo);
  l.Unidades = C(unidades);
  l.MontoxUnidad = C(montoxUnidad);
  l.Maximo = C(maximo);
  return l;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<LineaAnticipo>)

class TstImpuesto : public QObject {
  Q_OBJECT

 private slots:
  void init() { sys::Regional().decimal = QStringLiteral("."); }
  void cleanup() { sys::Regional().decimal = QStringLiteral("."); }

  void truncaDecimales_data();
  void truncaDecimales();
  void truncaDecimalesCurrency();
  void impuestoAnticipo_data();
  void impuestoAnticipo();
  void impuestoConSeparadorComa();
  void minimoPorUnidad_data();
  void minimoPorUnidad();
  void lineaSinImporteNoCuenta();
  void desdeRecordset();
  void muchasLineas();
};

void TstImpuesto::truncaDecimales_data() {
  QTest::addColumn<QVariant>("valor");
  QTest::addColumn<int>("decimales");
  QTest::addColumn<QString>("separador");
  QTest::addColumn<QString>("esperado");
  const QString p = QStringLiteral(".");
  QTest::newRow("four decimals cut") << QVariant(1234.5678) << 2 << p << "1234.56";
  QTest::newRow("negative cut, not rounded") << QVariant(-0.129) << 2 << p << "-0.12";
  QTest::newRow("whole number keeps no zeros") << QVariant(12.0) << 2 << p << "12";
  QTest::newRow("one decimal stays") << QVariant(12.3) << 2 << p << "12.3";
  QTest::newRow("integer value") << QVariant(7) << 2 << p << "7";
  // 1037 × 3 / 100 in binary is 31.109999999999999: read as the runtime shows it, 31.11.
  QTest::newRow("binary double of 31.11") << QVariant(1037.0 * 3.0 / 100.0) << 2 << p << "31.11";
  QTest::newRow("tiny value, no exponent") << QVariant(1e-05) << 2 << p << "0.00";
  QTest::newRow("large value, no exponent") << QVariant(1.5e16) << 2 << p << "15000000000000000";
  QTest::newRow("text cut as it stands") << QVariant(QStringLiteral("90.009")) << 2 << p << "90.00";
  QTest::newRow("text with zeros keeps them") << QVariant(QStringLiteral("90.00")) << 2 << p << "90.00";
  QTest::newRow("text with comma decimals") << QVariant(QStringLiteral("1234,567")) << 2 << p << "1234.56";
  QTest::newRow("text in exponent form") << QVariant(QStringLiteral("1E-05")) << 2 << p << "0.00";
  QTest::newRow("written with comma") << QVariant(1234.5678) << 2 << QStringLiteral(",") << "1234,56";
  QTest::newRow("Null") << QVariant() << 2 << p << "";
  QTest::newRow("no decimals keeps the whole part") << QVariant(1234.5678) << 0 << p << "1234";
}

void TstImpuesto::truncaDecimales() {
  QFETCH(QVariant, valor);
  QFETCH(int, decimales);
  QFETCH(QString, separador);
  QFETCH(QString, esperado);
  QCOMPARE(Trunca_Decimales(valor, decimales, separador), esperado);
}

void TstImpuesto::truncaDecimalesCurrency() {
  QCOMPARE(Trunca_Decimales(C("432.0985"), 2, QStringLiteral(".")), QStringLiteral("432.09"));
  QCOMPARE(Trunca_Decimales(QVariant::fromValue(C("-31.119")), 2, QStringLiteral(".")), QStringLiteral("-31.11"));
}

void TstImpuesto::impuestoAnticipo_data() {
  QTest::addColumn<std::vector<LineaAnticipo>>("lineas");
  QTest::addColumn<QString>("minimo");
  QTest::addColumn<QString>("impuesto");

  QTest::newRow("no lines") << std::vector<LineaAnticipo>{} << "0" << "0";
  QTest::newRow("1037 at 3 %") << std::vector<LineaAnticipo>{Linea("1037", "3", "0")} << "0" << "31.11";
  QTest::newRow("12345.67 at 3.5 %") << std::vector<LineaAnticipo>{Linea("12345.67", "3.5", "0")} << "0"
                                     << "432.09";
  QTest::newRow("cut, not rounded") << std::vector<LineaAnticipo>{Linea("99.99", "0.99", "0")} << "0"
                                    << "0.98";  // 0.989901
  QTest::newRow("one decimal shown as such") << std::vector<LineaAnticipo>{Linea("410", "3", "0")} << "0"
                                             << "12.3";
  QTest::newRow("whole tax without decimals") << std::vector<LineaAnticipo>{Linea("200", "3.5", "0")} << "0"
                                              << "7";
  QTest::newRow("tiny tax in plain decimals") << std::vector<LineaAnticipo>{Linea("0.01", "0.1", "0")} << "0"
                                              << "0.00";  // 0.00001
  QTest::newRow("zeros kept inside the two decimals")
      << std::vector<LineaAnticipo>{Linea("3000.03", "3", "0")} << "0" << "90.00";  // 90.0009
  QTest::newRow("four-decimal amount and rate, summed exactly")
      << std::vector<LineaAnticipo>{Linea("1000.0001", "1.9999", "0"), Linea("0.0001", "0.0001", "0")} << "0"
      << "19.99";  // 19.99900001999... + 0.00000000001
  QTest::newRow("sum cut once, not per line")
      << std::vector<LineaAnticipo>{Linea("0.5", "1", "0"), Linea("0.5", "1", "0")} << "0" << "0.01";
  QTest::newRow("fixed minimum of the first line")
      << std::vector<LineaAnticipo>{Linea("1000", "3", "500")} << "500" << "30";
  // Minimum 500 rate 3, minimum 300 rate 4, minimum 200 rate 2: the first two count, the third does not.
  QTest::newRow("chain: rates 3, 4, 2")
      << std::vector<LineaAnticipo>{Linea("1000", "3", "500"), Linea("1000", "4", "300"),
                                    Linea("1000", "2", "200")}
      << "500" << "90";
  // The second line's per-unit minimum (50 units × 20 = 1000) exceeds 500: it counts and raises it.
  QTest::newRow("chain: higher rate with per-unit minimum raises it")
      << std::vector<LineaAnticipo>{Linea("1000", "3", "500"), Linea("1000", "4", "300", "50", "20", "10"),
                                    Linea("1000", "2", "200")}
      << "1000" << "90";
  // The third line's per-unit minimum (100 × 50 = 5000) would be the highest, but its rate 2 is below the
  // last counted rate 4: it never raises the minimum.
  QTest::newRow("chain: lower rate later does not raise it")
      << std::vector<LineaAnticipo>{Linea("1000", "3", "500"), Linea("1000", "4", "300"),
                                    Linea("1000", "2", "200", "100", "50", "10")}
      << "500" << "90";
  // Equal rates keep the chain going.
  QTest::newRow("chain: equal rate counts")
      << std::vector<LineaAnticipo>{Linea("1000", "3", "500"), Linea("1000", "3", "100", "100", "50", "10")}
      << "5000" << "60";
  // A line without tax neither counts nor breaks the chain.
  QTest::newRow("line with taxable amount 0 does not count")
      << std::vector<LineaAnticipo>{Linea("0", "3", "900"), Linea("1000", "2", "400")} << "400" << "20";
  QTest::newRow("first counted line sets the rate")
      << std::vector<LineaAnticipo>{Linea("1000", "5", "500"), Linea("1000", "1", "300", "100", "50", "10"),
                                    Linea("1000", "6", "100", "30", "40", "10")}
      << "1200" << "120";
}

void TstImpuesto::impuestoAnticipo() {
  QFETCH(std::vector<LineaAnticipo>, lineas);
  QFETCH(QString, minimo);
  QFETCH(QString, impuesto);
  Currency m = C("999");
  QString i = QStringLiteral("x");
  Calcula_Impuesto_Anticipo(lineas, m, i);
  QCOMPARE(m.ToString(), minimo);
  QCOMPARE(i, impuesto);
  const ImpuestoAnticipo r = Calcula_Impuesto_Anticipo(lineas);
  QCOMPARE(r.Minimo, m);
  QCOMPARE(r.Impuesto, i);
}

void TstImpuesto::impuestoConSeparadorComa() {
  sys::Regional().decimal = QStringLiteral(",");
  const ImpuestoAnticipo r = Calcula_Impuesto_Anticipo({Linea("12345.67", "3.5", "0")});
  QCOMPARE(r.Impuesto, QStringLiteral("432,09"));
}

void TstImpuesto::minimoPorUnidad_data() {
  QTest::addColumn<QString>("unidades");
  QTest::addColumn<QString>("montoxUnidad");
  QTest::addColumn<QString>("maximo");
  QTest::addColumn<QString>("minimoActual");
  QTest::addColumn<QString>("esperado");
  QTest::newRow("units above the limit") << "150" << "10" << "100" << "0" << "1500";
  QTest::newRow("units at the limit") << "100" << "10" << "100" << "0" << "400";
  QTest::newRow("units below the limit") << "99" << "10" << "100" << "0" << "400";
  QTest::newRow("no per-unit minimum") << "150" << "0" << "100" << "0" << "400";
  QTest::newRow("running minimum higher") << "150" << "10" << "100" << "2000" << "2000";
  // Above the limit the per-unit minimum replaces the fixed one, even when it is lower.
  QTest::newRow("per-unit replaces a higher fixed minimum") << "100.5" << "2.5" << "100" << "0" << "251.25";
  QTest::newRow("fractional units above") << "200.5" << "2.5" << "100" << "0" << "501.25";
}

void TstImpuesto::minimoPorUnidad() {
  QFETCH(QString, unidades);
  QFETCH(QString, montoxUnidad);
  QFETCH(QString, maximo);
  QFETCH(QString, minimoActual);
  QFETCH(QString, esperado);
  LineaAnticipo l = Linea("1000", "3", "400");
  l.Unidades = Currency::FromText(unidades);
  l.MontoxUnidad = Currency::FromText(montoxUnidad);
  l.Maximo = Currency::FromText(maximo);
  QCOMPARE(Calcula_Minimo(l, Currency::FromText(minimoActual)).ToString(), esperado);
}

void TstImpuesto::lineaSinImporteNoCuenta() {
  // Null taxable amount or rate: the line neither counts for the minimum nor adds to the tax.
  LineaAnticipo sinImponible = Linea("0", "3", "900");
  sinImponible.ImponibleMensual.reset();
  LineaAnticipo sinAlicuota = Linea("1000", "3", "800");
  sinAlicuota.Importe.reset();
  const ImpuestoAnticipo r = Calcula_Impuesto_Anticipo({sinImponible, sinAlicuota, Linea("100", "1", "10")});
  QCOMPARE(r.Minimo.ToString(), QStringLiteral("10"));
  QCOMPARE(r.Impuesto, QStringLiteral("1"));
  // Null units or unit limit: the fixed minimum applies.
  LineaAnticipo sinUnidades = Linea("1000", "3", "400", "0", "10", "100");
  sinUnidades.Unidades.reset();
  QCOMPARE(Calcula_Minimo(sinUnidades, Currency()).ToString(), QStringLiteral("400"));
}

void TstImpuesto::desdeRecordset() {
  // The lines as the advance's command gives them: amounts stored as binary REAL, minimum descending.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  db::Connection cn;
  cn.Create(dir.filePath(QStringLiteral("t.db")));
  cn.ExecuteScript(QStringLiteral(
      "CREATE TABLE Lineas (Actividad INTEGER, Alicuota INTEGER, ImponibleMensual REAL, Unidades REAL,"
      " Importe REAL, MontoMinimo REAL, MontoxUnidad REAL, Maximo REAL);"
      "INSERT INTO Lineas VALUES (11, 1, 1037, 0, 3, 500, 0, 0);"
      "INSERT INTO Lineas VALUES (12, 1, 12345.67, 150, 3.5, 300, 10, 100);"
      "INSERT INTO Lineas VALUES (13, 2, 1000, NULL, 2, 200, 50, NULL);"));
  db::Recordset rs;
  rs.Open(cn, QStringLiteral("SELECT Actividad, Alicuota, ImponibleMensual, Unidades, Importe, MontoMinimo,"
                             " MontoxUnidad, Maximo, ImponibleMensual * Importe / 100 AS Total"
                             " FROM Lineas ORDER BY MontoMinimo DESC"));
  rs.MoveNext();  // the walk starts from the first row wherever the cursor stands

  const std::vector<LineaAnticipo> lineas = LeerLineasAnticipo(rs);
  QVERIFY(rs.Eof());
  QCOMPARE(lineas.size(), size_t(3));
  QCOMPARE(lineas[0].Actividad, qint64(11));
  QCOMPARE(*lineas[0].ImponibleMensual, C("1037"));
  QCOMPARE(*lineas[1].ImponibleMensual, C("12345.67"));
  QCOMPARE(lineas[1].MontoxUnidad, C("10"));
  QVERIFY(!lineas[2].Unidades.has_value());
  QVERIFY(!lineas[2].Maximo.has_value());
  QCOMPARE(Trunca_Decimales(lineas[0].Total, 2, QStringLiteral(".")), QStringLiteral("31.11"));

  // The caller stands the recordset on its first row; the walk reads from there to the end.
  rs.MoveFirst();
  Currency minimo;
  QString impuesto;
  Calcula_Impuesto_Anticipo(rs, minimo, impuesto);
  QVERIFY(rs.Eof());
  // 31.11 + 432.09845 + 20 = 483.20845; the second line (rate 3.5 >= 3) counts: 150 units × 10 = 1500.
  QCOMPARE(impuesto, QStringLiteral("483.20"));
  QCOMPARE(minimo.ToString(), QStringLiteral("1500"));

  // The walk starts at the current row: it does not go back to the first one itself.
  rs.MoveFirst();
  rs.MoveNext();
  Calcula_Impuesto_Anticipo(rs, minimo, impuesto);
  QVERIFY(rs.Eof());
  QCOMPARE(impuesto, QStringLiteral("452.09"));  // 432.09845 + 20
  QCOMPARE(minimo.ToString(), QStringLiteral("1500"));
  // Already at its end: nothing left to read.
  Calcula_Impuesto_Anticipo(rs, minimo, impuesto);
  QCOMPARE(impuesto, QStringLiteral("0"));
  QCOMPARE(minimo.ToString(), QStringLiteral("0"));

  // An advance without lines.
  db::Recordset vacio;
  vacio.Open(cn, QStringLiteral("SELECT * FROM Lineas WHERE 0"));
  Calcula_Impuesto_Anticipo(vacio, minimo, impuesto);
  QCOMPARE(minimo.ToString(), QStringLiteral("0"));
  QCOMPARE(impuesto, QStringLiteral("0"));
  QVERIFY(vacio.Eof());
}

// An advance of thousands of lines, stored as binary REAL: the sum stays exact to the last cent. (How
// long the walk takes is measured by `make bench`.)
void TstImpuesto::muchasLineas() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  db::Connection cn;
  cn.Create(dir.filePath(QStringLiteral("t.db")));
  cn.ExecuteScript(QStringLiteral(
      "CREATE TABLE Lineas (Actividad INTEGER, Alicuota INTEGER, ImponibleMensual REAL, Unidades REAL,"
      " Importe REAL, MontoMinimo REAL, MontoxUnidad REAL, Maximo REAL);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
      " INSERT INTO Lineas SELECT i, 1, 1037, 0, 3, 5000 - i, 0, 0 FROM n;"));
  db::Recordset rs;
  rs.Open(cn, QStringLiteral("SELECT * FROM Lineas ORDER BY MontoMinimo DESC"));
  QCOMPARE(rs.RecordCount(), 5000);
  Currency minimo;
  QString impuesto;
  Calcula_Impuesto_Anticipo(rs, minimo, impuesto);
  QVERIFY(rs.Eof());
  QCOMPARE(impuesto, QStringLiteral("155550"));  // 5000 × 31.11
  QCOMPARE(minimo.ToString(), QStringLiteral("4999"));
}

QTEST_GUILESS_MAIN(TstImpuesto)
#include "tst_impuesto.moc"
