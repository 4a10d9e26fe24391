// The data environment: every named command over the shipped database, the computed and shaped columns,
// the activities running in a month, the re-run rule, parameter binding, updatable recordsets and the
// current rows that windows share through it.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/sys/regional.h"
#include "platform/sys/vbformat.h"
#include "support/database.h"

using core::de;

namespace {

// Reference rows of the fixtures, with codes the shipped data does not use.
constexpr int kNom = 2;             // code list of the fixtures' activities
constexpr int kAct = 999010;        // activity with rates in 2004 and 2015
constexpr int kAct2 = 999020;       // second activity
constexpr int kCP = 9901;           // postal code with two sub-codes: 0 has a locality, 5 has none
constexpr int kProv = 99;           // province of the fixtures' locality

// Turns a computed column into decimal text so that a sum is compared by its digits, such as
// 150.75, and not by its nearest binary double.
QString DecimalText(const QVariant& v) { return sys::DecimalText(v.toDouble()); }

// Walks the recordset from its first row and leaves it at end of file, so a caller must move to a
// row again before reading fields. The order of the list is the order of the rows, which lets
// tests check sorting.
QStringList Names(db::Recordset& rs, const QString& column) {
  QStringList out;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out << rs.Text(column);
  return out;
}

}  // namespace

// Runs the environment's commands against a fresh database for every test and every data row. The
// Add helpers insert rows with plain SQL on the environment's own connection; a test then runs a
// command through de() and reads the rs member that belongs to it. That environment is shared, so
// state such as the open recordsets, the database path or the regional separators must not leak
// from one test to the next.
class TestDataEnvironment : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::DomainDatabase> db_;

  // The commands' own connection, not a second one, so rows inserted here are what the next
  // command reads.
  db::Connection& cn() { return de().cn; }

  // The values bind to the question marks in the order of the list.
  void Exec(const QString& sql, const QVariantList& params = {}) { cn().Execute(sql, params); }

  // By default both addresses use postal code 9901 with sub-code 0, which has a locality. Pass
  // other sub-codes to give the two addresses different localities, or none.
  void AddTaxpayer(qint64 nib, const QString& name, int cpFiscal = kCP, int subFiscal = 0, int cpCom = kCP,
                   int subCom = 0) {
    Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre, CodPostalFiscal, CodSubPostalFiscal, "
         "CodPostalComercial, CodSubPostalComercial, DomicilioFiscal, DomicilioComercial, Cuit) "
         "VALUES (?, ?, ?, ?, ?, ?, 'SARMIENTO 120', 'MITRE 45', '20123456786')",
         {nib, name, cpFiscal, subFiscal, cpCom, subCom});
  }

  // Stores the rows the commands join to: provinces, localities, activities, rates, a due date and
  // a withholding agent. It uses INSERT OR REPLACE so that a row already holding the same key is
  // overwritten and does not make the insert fail.
  void AddReferenceRows() {
    Exec("INSERT OR REPLACE INTO TSProvincias (Provincia, Nombre) VALUES (?, 'PROVINCIA DE PRUEBA')", {kProv});
    // A second province, so that the fiscal and commercial provinces of one taxpayer can be told
    // apart.
    Exec("INSERT OR REPLACE INTO TSProvincias (Provincia, Nombre) VALUES (98, 'OTRA PROVINCIA')");
    Exec("INSERT OR REPLACE INTO TSLocalidades (CodPostal, CodSubPostal, Localidad, Provincia) "
         "VALUES (?, 0, 'VILLA PRUEBA', ?)", {kCP, kProv});
    // Sub-code 1 lies in province 98 while sub-code 0 lies in 99; sub-code 5 is deliberately never
    // inserted.
    Exec("INSERT OR REPLACE INTO TSLocalidades (CodPostal, CodSubPostal, Localidad, Provincia) "
         "VALUES (?, 1, 'PUEBLO COMERCIAL', 98)", {kCP});
    Exec("INSERT OR REPLACE INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (?, ?, 'ACTIVIDAD UNO')",
         {kNom, kAct});
    Exec("INSERT OR REPLACE INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (?, ?, 'ACTIVIDAD DOS')",
         {kNom, kAct2});
    // Each year gets three rates with different minimums, 1234.5, 50 and 600, so an ordering by
    // minimum has one possible result. The percentages 3.5 and 3 of the first activity are what
    // the expected totals are worked out from.
    for (int year : {2004, 2015}) {
      Exec("INSERT OR REPLACE INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
           "MontoxUnidad, Maximo) VALUES (?, ?, 1, 3.5, 1234.5, 0, 0)", {year, kAct});
      Exec("INSERT OR REPLACE INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
           "MontoxUnidad, Maximo) VALUES (?, ?, 2, 3, 50, 0, 0)", {year, kAct});
      Exec("INSERT OR REPLACE INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
           "MontoxUnidad, Maximo) VALUES (?, ?, 1, 1.5, 600, 0, 0)", {year, kAct2});
    }
    // The due date and interest that the March 2015 advances are expected to show.
    Exec("INSERT OR REPLACE INTO Vencimientos (AnioAnticipo, Anticipo, FechaVto, PorcInteres) "
         "VALUES (2015, 3, '2015-04-15', 2.5)");
    Exec("INSERT OR REPLACE INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (990001, 'AGENTE UNO', 'M')");
  }

  // A null fin is stored as NULL and means the activity is still running. The start date is fixed
  // in 2000, before every month the tests ask about.
  void AddActivity(qint64 nib, int nomenclador, int tipo, int actividad, const QVariant& fin) {
    Exec("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, FechaInicio, "
         "FechaFinalizacion) VALUES (?, ?, ?, ?, '2000-01-01', ?)",
         {nib, nomenclador, tipo, actividad, fin});
  }

  // The period covers the whole year: 2015 gives 2015-01-01 to 2015-12-31.
  void AddHeadAnual(qint64 nib, int anio, int nro) {
    Exec("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
         "VALUES (?, ?, ?, ?, ?)",
         {nib, anio, nro, QString("%1-01-01").arg(anio), QString("%1-12-31").arg(anio)});
  }

  // One version of a month's advance: anticipo is the month and nroAnticipo the version. With
  // marca left at 0 the version is not posted, so its amounts do not count as earlier payments.
  void AddAdvance(qint64 nib, int anio, int nro, int anticipo, int nroAnticipo, int marca = 0,
                  double otrosAnticipos = 0, double otrosPagos = 0, double saldoAnterior = 0, double totalPago = 0) {
    Exec("INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Marca, OtrosAnticipos, "
         "OtrosPagos, SaldoAnterior, TotalPago) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {nib, anio, nro, anticipo, nroAnticipo, marca, otrosAnticipos, otrosPagos, saldoAnterior, totalPago});
  }

  // The date is the tenth of the month given by anticipo, padded to two digits: 2015 and 3 give
  // 2015-03-10. The agent is the one AddReferenceRows stores.
  void AddWithholding(qint64 nib, int anio, int nro, int anticipo, const QString& comprobante, double importe) {
    Exec("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
         "AgenteRetencion, ImporteRetenido) VALUES (?, ?, ?, ?, ?, ?, 990001, ?)",
         {nib, anio, nro, anticipo, QString("%1-%2-10").arg(anio).arg(anticipo, 2, 10, QChar('0')), comprobante,
          importe});
  }

 private slots:
  // Qt Test calls this before each test function and again before each data row, so no row sees
  // what another one wrote. The database must exist before the reference rows go in.
  void init() {
    db_ = std::make_unique<testsupport::DomainDatabase>();
    QVERIFY(db_->IsValid());
    AddReferenceRows();
  }

  // Also runs after a failed test, so the next init() starts without the old database.
  void cleanup() { db_.reset(); }

  // ---------------------------------------------------------------- the command list

  void everyCommandRunsOnTheShippedDatabase_data() {
    // One letter per parameter, in order: the commands marked T are given text below and those
    // marked L numbers. The string's length is therefore also the number of values the command
    // takes.
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("columns");  // checked when given

    // Column lists are compared as a whole, so the order counts as well as the names; adding or
    // moving a column in the command means changing the list here.
    const QStringList contribuyentes = {
        "NIbrutos", "Nombre", "DomicilioFiscal", "CodPostalFiscal", "CodSubPostalFiscal", "CalleFiscal",
        "PuertaFiscal", "PisoFiscal", "DptoFiscal", "CodPostalNFiscal", "BarrioFiscal", "BarrioFiscalCod",
        "TeFiscal", "NombreFantasia", "DomicilioComercial", "CodPostalComercial", "CodSubPostalComercial",
        "CalleComercial", "PuertaComercial", "PisoComercial", "DptoComercial", "CodPostalNComercial",
        "BarrioComercial", "BarrioComercialCod", "TeComercial", "EstadoCivil", "TipoIva", "Cuit", "Sicop",
        "TipoEmpresa", "FechaInscripcion", "EstadoFirma", "FechaEstadoFirma", "NroAgenteRetencion",
        "EfectuaRetenciones", "CantidadSucursales", "TipoIngreso", "FechaCese", "CausaCese", "Suscriptor",
        "TipoDocS", "NroDocS", "EnCaracter"};
    const QStringList actividades = {"NIbrutos",  "Nomenclador", "TipoActividad",    "Actividad",
                                     "FechaInicio", "Nombre",    "FechaFinalizacion"};
    const QStringList retenciones = {"NIbrutos",        "AnioDDJJ",        "NroDDJJ", "Anticipo", "Fecha",
                                     "Comprobante",     "AgenteRetencion", "ImporteRetenido", "Nombre"};
    const QStringList mensual = {"NIbrutos", "AnioDDJJ",    "NroDDJJ",   "Anticipo",         "NroAnticipo",
                                 "Nomenclador", "Actividad", "Alicuota", "ImponibleMensual", "Unidades"};
    // Builds thirty names: five keys, twelve taxable amounts, twelve unit counts and Nomenclador,
    // which comes last. The amounts are not interleaved with the units.
    QStringList montosAnual = {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Actividad", "Alicuota"};
    for (int m = 1; m <= 12; ++m) montosAnual << QString("Imponible%1").arg(m);
    for (int m = 1; m <= 12; ++m) montosAnual << QString("Unidades%1").arg(m);
    montosAnual << "Nomenclador";
    // Here the months are interleaved, unlike in the list above: Fecha_1, Depositado_1, Fecha_2,
    // Depositado_2 and so on.
    QStringList pagos = {"NIbrutos", "AnioDDJJ", "NroDDJJ", "OtrosPagos"};
    for (int m = 1; m <= 12; ++m) pagos << QString("Fecha_%1").arg(m) << QString("Depositado_%1").arg(m);
    const QStringList localidad = {"CodPostal", "CodSubPostal", "Localidad", "Provincia", "Nombre"};

    // The row's name is the command's name, which the test reads back from the data tag. Leaving
    // out cols gives an empty list, and then the columns are not checked.
    auto row = [](const char* name, const char* kinds, const QVariantList& values, const QStringList& cols = {}) {
      QTest::newRow(name) << QString(kinds) << values << cols;
    };
    row("Contribuyentes", "", {}, contribuyentes);
    row("Proveedores", "", {},
        {"Proveedor", "Nombre", "Domicilio", "CodPostal", "CodSubPostal", "Calle", "Puerta", "Piso", "Dpto",
         "CodPostalN", "NIbrutos", "Cuit"});
    row("AgentesRetencion", "", {}, {"AgenteRetencion", "Nombre", "Marca"});
    row("ActividadesxContribuyente", "T", {"1001"}, actividades);
    row("IntegrantesFirma", "L", {1001},
        {"NIbrutos", "TipoDoc", "Abreviatura", "NroDoc", "Nombre", "CodPostal", "CodSubPostal", "Calle", "Puerta",
         "Dpto", "Piso", "CodPostalN", "Domicilio", "Cargo", "EstadoCivil", "NombreC", "TipoDocC", "NroDocC", "TDC"});
    row("Vencimientos", "", {}, {"AnioAnticipo", "Anticipo", "FechaVto", "PorcInteres"});
    row("CargaLocalidad", "", {}, localidad);
    row("CargaTipoIva", "", {}, {"TipoIva", "Abreviatura"});
    row("CargaEstadoCivil", "", {}, {"EstadoCivil", "Detalle"});
    row("CargaTipoDocumento", "", {}, {"TipoDoc", "Abreviatura"});
    row("CargaTipoEmpresa", "", {}, {"TipoEmpresa", "Detalle"});
    row("CargaEstadoFirma", "", {}, {"EstadoFirma", "Detalle"});
    row("CargaTipoIngreso", "", {}, {"TipoIngreso", "Detalle"});
    row("HeadDDJJAnual", "L", {1001},
        {"NIbrutos", "AnioDDJJ", "NroDDJJ", "PeriodoDesde", "PeriodoHasta", "Descripcion"});
    row("NomencladorActividadesGral", "T", {"2"},
        {"Nomenclador", "Actividad", "Nombre", "DetalleIncluye", "DetalleNoIncluye"});
    row("CargaNomenclador", "", {}, {"Nomenclador", "Descripcion"});
    row("Actividad", "LL", {2, kAct}, {"Nomenclador", "Actividad", "Nombre"});
    row("MontosImponiblesDDJJAnual", "LLL", {1001, 2015, 0}, montosAnual);
    row("CargaAlicuotasxActividad", "LL", {2015, kAct},
        {"AnioDDJJ", "Actividad", "Alicuota", "Detalle", "Importe", "MontoMinimo", "MontoxUnidad", "Maximo"});
    row("PagosDDJJAnual", "LLL", {1001, 2015, 0}, pagos);
    row("CheckAlicuotasxActividad", "L", {2015},
        {"AnioDDJJ", "Actividad", "Alicuota", "Importe", "MontoMinimo", "MontoxUnidad", "Maximo"});
    row("ObtieneUltimoNroDDJJ", "LL", {1001, 2015}, {"NIbrutos", "AnioDDJJ", "NroDDJJ"});
    row("ObtieneNomenclador", "L", {2015}, {"AnioDDJJ", "Nomenclador"});
    row("ActxContribxNomencl", "TTTT", {"1001", "2", "2015", "6"}, actividades);
    row("ProveedoresxDDJJ", "LLL", {1001, 2015, 0},
        {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Proveedor", "ModoCompra", "Detalle", "Nombre", "NIBProv", "CodPostal",
         "CodSubPostal", "Domicilio", "Cuit", "Localidad"});
    row("CargaModoCompra", "", {}, {"ModoCompra", "Detalle"});
    row("RetencionesxDDJJ", "LLL", {1001, 2015, 0}, retenciones);
    row("CargaCalles", "", {}, {"CodPostal", "CodSubPostal", "Calle", "Nombre"});
    row("CargaBarrios", "", {}, {"CodPostal", "CodSubPostal", "Barrio", "Nombre"});
    row("BuscaLocalidadxCC", "LL", {6300, 0}, localidad);
    row("MontoImponibleDDJJMensual", "LLLLL", {1001, 2015, 0, 3, 0}, mensual);
    row("HeadDDJJMensual", "LLL", {1001, 2015, 0},
        {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Anticipo", "NroAnticipo", "FechaPago", "TotalRetenciones",
         "OtrosAnticipos", "OtrosPagos", "TasaInteres", "TotalIntereses", "TotalPago", "SaldoAnterior", "Marca",
         "Saldo", "Moneda"});
    row("ObtieneUltimoNroDDJJMensual", "TTTT", {"1001", "2015", "0", "3"},
        {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Anticipo", "NroAnticipo", "Marca"});
    row("RetencionesxDDJJxAnticipo", "LLLL", {1001, 2015, 0, 3}, retenciones);
    row("MuestraHeadDDJJMensual", "LL", {2015, 3},
        {"NIbrutos", "Nombre", "AnioDDJJ", "NroDDJJ", "Anticipo", "NroAnticipo", "FechaPago", "SaldoAnterior",
         "OtrosAnticipos", "OtrosPagos", "TotalRetenciones", "TasaInteres", "TotalIntereses", "TotalPago", "Marca",
         "FechaVto", "PorcInteres", "Saldo", "Moneda", "TRetenc"});
    row("ImpresionDDJJMovMensual", "TTTTT", {"1001", "2015", "0", "3", "0"},
        {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Anticipo", "NroAnticipo", "Actividad", "Alicuota", "ImponibleMensual",
         "Unidades", "Nomenclador", "Nombre", "Importe", "MontoMinimo", "MontoxUnidad", "Total", "Maximo"});
    row("ObtieneVtos", "L", {2015}, {"AnioAnticipo", "Anticipo", "FechaVto", "PorcInteres"});
    row("ObtieneAnticiposAnteriores", "LLLLL", {1001, 2015, 0, 3, 1},
        {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Anticipo", "NroAnticipo", "FechaPago", "OtrosAnticipos", "OtrosPagos",
         "SaldoAnterior", "TotalRetenciones", "TotalPago", "Saldo", "Moneda", "Marca", "TAntAnteriores"});
    row("CheckMontoImponibleDDJJAnual", "LLLLL", {1001, 2015, 0, kAct, 1},
        {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Actividad", "Alicuota"});
    // No columns are listed, so this row checks the parameters and that the command opens its
    // recordset, but not the shape of the result.
    row("tmpHeadDDJJMensual", "", {});
    row("MuestraHeadDDJJAnual", "T", {"2015"},
        {"NIbrutos", "Nombre", "AnioDDJJ", "NroDDJJ", "PeriodoDesde", "PeriodoHasta", "Descripcion", "Suscriptor",
         "TipoDocS", "NroDocS", "EnCaracter"});
    // The shared annual list followed by five columns about the activity and its rate; Nomenclador
    // therefore sits in the middle here.
    row("ImpresionDDJJMovAnual", "LLL", {1001, 2015, 0},
        montosAnual + QStringList{"Nombre", "Importe", "MontoMinimo", "MontoxUnidad", "Maximo"});
    row("GrabaDSKDDJJAnual", "L", {1001},
        {"NIbrutos", "Nombre", "CodPostalFiscal", "CodSubPostalFiscal", "CalleFiscal", "PuertaFiscal", "PisoFiscal",
         "DptoFiscal", "CodPostalNFiscal", "DomicilioFiscal", "BarrioFiscalCod", "BarrioFiscal", "Localidad",
         "TeFiscal", "TipoIva", "Cuit", "Sicop", "TipoEmpresa", "FechaInscripcion", "EstadoCivil", "NombreFantasia",
         "CodPostalComercial", "CodSubPostalComercial", "CalleComercial", "PuertaComercial", "PisoComercial",
         "DptoComercial", "CodPostalNComercial", "DomicilioComercial", "BarrioComercialCod", "BarrioComercial",
         "Expr2", "TeComercial", "CantidadSucursales", "NroAgenteRetencion", "EfectuaRetenciones", "EstadoFirma",
         "FechaEstadoFirma", "Expr1", "Expr3", "TipoIngreso", "CausaCese", "FechaCese"});
    row("Parametros", "L", {1}, {"Tipo", "Descripcion", "Valor"});
    row("ObtieneAgenteRetencion", "L", {990001}, {"AgenteRetencion", "Nombre", "Marca"});
    row("CargaCausaCese", "", {}, {"CausaCese", "Detalle"});
    row("CargaMonedas", "", {}, {"Moneda", "Denominacion", "Abreviatura", "Simbolo"});
    row("Cotizaciones", "", {}, {"Moneda", "Denominacion", "Fecha", "Cotizacion"});
    row("SaldosAnteriores", "L", {1001}, {"NIbrutos", "Anticipo", "Saldo", "SaldoRetencion"});
    row("UltimoAnticipo", "TTT", {"1001", "2", QString::number(kAct)}, mensual);
  }

  // Looks the command up by name, checks its description and runs it through the generic entry
  // point. Many results are empty, which is enough: a wrong table or column in the statement still
  // raises, and the column names are known without rows.
  void everyCommandRunsOnTheShippedDatabase() {
    QFETCH(QString, kinds);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, columns);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    // The shipped database (no taxpayer yet), with fresh recordsets: init runs for every row.
    const core::DataEnvironment::CommandInfo* c = de().Command(name);
    QVERIFY2(c, qPrintable(name));
    QCOMPARE(c->name, name);
    QCOMPARE(c->kinds, kinds);
    // The recordset must start closed; otherwise the open state checked after the run would prove
    // nothing.
    QCOMPARE(c->rs->State(), db::adStateClosed);
    try {
      // The error is caught here so that the failure message carries the command's name and the
      // database's own description.
      c->run(values);
    } catch (const db::DbError& e) {
      QFAIL(qPrintable(QString("%1: %2").arg(name, e.Description())));
    }
    QCOMPARE(c->rs->State(), db::adStateOpen);
    if (!columns.isEmpty()) QCOMPARE(c->rs->FieldNames(), columns);
  }

  // Putting names and recordset pointers into sets exposes duplicates: two commands sharing one
  // recordset would leave 49 pointers. A new command changes the count here and needs its own row
  // in the table above.
  void theCommandListHasFiftyCommandsEachWithItsOwnRecordset() {
    const auto& commands = de().Commands();
    QCOMPARE(static_cast<int>(commands.size()), 50);
    QSet<QString> names;
    QSet<const db::Recordset*> recordsets;
    for (const auto& c : commands) {
      names.insert(c.name);
      recordsets.insert(c.rs);
    }
    QCOMPARE(names.size(), 50);
    QCOMPARE(recordsets.size(), 50);
    // Lookup by name ignores case.
    QCOMPARE(de().Command("ContRIBuyentes")->rs, &de().rsContribuyentes);
    QCOMPARE(de().Command("tmpHeadDDJJMensual")->rs, &de().rstmpHeadDDJJMensual);
    QCOMPARE(de().Command("UltimoAnticipo")->rs, &de().rsUltimoAnticipo);
    // An unknown name gives a null pointer, not an exception, so callers must check it before use.
    QVERIFY(de().Command("NoExiste") == nullptr);
  }

  // ---------------------------------------------------------------- declarations and activities

  void obtieneUltimoNroDDJJGivesTheLatestFirst() {
    // Inserted out of order, so the expected 2, 1, 0 can only come from the command's sorting. The
    // next two rows have higher numbers but another year or another taxpayer, and would come first
    // if a condition were lost.
    for (int nro : {0, 2, 1}) AddHeadAnual(1001, 2015, nro);
    AddHeadAnual(1001, 2014, 5);
    AddHeadAnual(1002, 2015, 7);

    de().ObtieneUltimoNroDDJJ(1001, 2015);
    auto& rs = de().rsObtieneUltimoNroDDJJ;
    QCOMPARE(rs.RecordCount(), 3);
    QVERIFY(!rs.Eof());
    // Read before any move: a command leaves its recordset on the first row, so a caller finds the
    // latest number at once.
    QCOMPARE(rs.Long("NroDDJJ"), 2);
    QCOMPARE(Names(rs, "NroDDJJ"), (QStringList{"2", "1", "0"}));

    // A year without declarations: end of file at once.
    rs.Close();
    // The reference rs stays good across Close and a new run, because each command reuses its own
    // recordset member.
    de().ObtieneUltimoNroDDJJ(1001, 2016);
    QCOMPARE(rs.State(), db::adStateOpen);
    QVERIFY(rs.Eof());
    QVERIFY(rs.Bof());
    QCOMPARE(rs.RecordCount(), 0);

    // The values may come as text.
    de().ObtieneUltimoNroDDJJ("1001", " 2015 ");
    // The blanks around the year are ignored, and the run replaces the empty result of 2016
    // without a Close in between.
    QCOMPARE(rs.Long("NroDDJJ"), 2);
  }

  // The same question asked with four kinds of value; all must select the same rows. In the padded
  // row "02" is list 2 and "06" is June.
  void actxContribxNomenclKeepsActivitiesRunningInTheMonth_data() {
    QTest::addColumn<QVariant>("nib");
    QTest::addColumn<QVariant>("nomenclador");
    QTest::addColumn<QVariant>("anio");
    QTest::addColumn<QVariant>("mes");
    QTest::newRow("numbers") << QVariant(1001) << QVariant(kNom) << QVariant(2004) << QVariant(6);
    QTest::newRow("texts") << QVariant("1001") << QVariant(QString::number(kNom)) << QVariant("2004")
                           << QVariant("6");
    QTest::newRow("padded texts") << QVariant(" 1001") << QVariant("02") << QVariant("2004 ") << QVariant("06");
    QTest::newRow("doubles") << QVariant(1001.0) << QVariant(2.0) << QVariant(2004.0) << QVariant(6.0);
  }

  // An activity is kept when it has no end date or its end month is not before June 2004. Year and
  // month have to be weighed together: January 2010 stays although 1 is less than 6, and December
  // 2003 goes although 12 is greater.
  void actxContribxNomenclKeepsActivitiesRunningInTheMonth() {
    QFETCH(QVariant, nib);
    QFETCH(QVariant, nomenclador);
    QFETCH(QVariant, anio);
    QFETCH(QVariant, mes);
    // TipoActividad tells the activities apart.
    AddActivity(1001, kNom, 1, kAct, QVariant());         // still running: in
    AddActivity(1001, kNom, 2, kAct2, "2004-07-31");      // ended after the month, same year: in
    AddActivity(1001, kNom, 3, kAct, "2005-03-31");       // ended in March of the next year: in
    AddActivity(1001, kNom, 4, kAct2, "2004-05-31");      // ended the month before: out
    AddActivity(1001, kNom, 5, kAct, "2004-06-30");       // ended in the month itself: in
    AddActivity(1001, kNom, 6, kAct2, "2003-12-31");      // ended the year before, later month: out
    AddActivity(1001, kNom, 7, kAct, "2010-01-15");       // ended years later, earlier month: in
    AddActivity(1002, kNom, 1, kAct, QVariant());         // another taxpayer: out
    // The same activity number must exist in list 3 as well, so that the row of the other list is
    // left out because of its list and not for want of a matching activity.
    Exec("INSERT OR REPLACE INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (3, ?, 'OTRA LISTA')", {kAct});
    AddActivity(1001, 3, 1, kAct, QVariant());            // another code list: out

    de().ActxContribxNomencl(nib, nomenclador, anio, mes);
    auto& rs = de().rsActxContribxNomencl;
    // Numbers 4 and 6 ended too early; the activity of taxpayer 1002 and the one of list 3 also
    // carry type 1, so either would show up as a second "1".
    QCOMPARE(Names(rs, "TipoActividad"), (QStringList{"1", "2", "3", "5", "7"}));
    rs.MoveFirst();
    QCOMPARE(rs.Text("Nombre"), QString("ACTIVIDAD UNO"));
    QCOMPARE(rs.Long("NIbrutos"), 1001);
    QCOMPARE(rs.Long("Nomenclador"), kNom);
  }

  void actividadesxContribuyenteOrdersByListDescendingThenTypeAndActivity() {
    Exec("INSERT OR REPLACE INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (3, ?, 'OTRA LISTA')", {kAct});
    // Inserted neither in type order nor in list order, so the expected 3/1, 2/1, 2/2 comes from
    // the command. The ended activity is listed too: this command does not look at end dates.
    AddActivity(1001, kNom, 2, kAct2, QVariant());
    AddActivity(1001, 3, 1, kAct, QVariant());
    AddActivity(1001, kNom, 1, kAct, "2005-03-31");
    de().ActividadesxContribuyente("1001");
    auto& rs = de().rsActividadesxContribuyente;
    QStringList order;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
      order << QString("%1/%2").arg(rs.Long("Nomenclador")).arg(rs.Long("TipoActividad"));
    QCOMPARE(order, (QStringList{"3/1", "2/1", "2/2"}));
  }

  // ---------------------------------------------------------------- monthly advances

  void muestraHeadDDJJMensualGivesEveryRectificationTheMonthsWithholdings() {
    // Taxpayer 1001 has two versions of the March advance and 1002 has one without withholdings.
    // Withholdings belong to the declaration and month, not to a version, so both versions must
    // show the same two receipts.
    AddTaxpayer(1001, "PRIMERO SA");
    AddTaxpayer(1002, "SEGUNDO SRL");
    AddHeadAnual(1001, 2015, 0);
    AddHeadAnual(1001, 2015, 1);
    AddHeadAnual(1002, 2015, 0);
    // Version 1 goes in before version 0 to show that the command sorts by version.
    AddAdvance(1001, 2015, 0, 3, 1);
    AddAdvance(1001, 2015, 0, 3, 0);
    AddAdvance(1002, 2015, 0, 3, 0);
    AddAdvance(1001, 2015, 0, 4, 0);  // another month
    AddWithholding(1001, 2015, 0, 3, "0001-00000012", 100.25);
    AddWithholding(1001, 2015, 0, 3, "0001-00000013", 50.5);
    AddWithholding(1001, 2015, 0, 4, "0001-00000020", 999);  // another month
    AddWithholding(1001, 2015, 1, 3, "0001-00000030", 777);  // another declaration

    de().MuestraHeadDDJJMensual(2015, 3);
    auto& rs = de().rsMuestraHeadDDJJMensual;
    // Two versions of 1001 and one of 1002; the April advance is left out.
    QCOMPARE(rs.RecordCount(), 3);
    QStringList keys;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
      keys << QString("%1/%2/%3").arg(rs.Long("NIbrutos")).arg(rs.Long("NroDDJJ")).arg(rs.Long("NroAnticipo"));
    QCOMPARE(keys, (QStringList{"1001/0/0", "1001/0/1", "1002/0/0"}));

    QStringList first;
    QVariant firstTotal;
    rs.MoveFirst();
    // Covers the two rows of taxpayer 1001. The step in the loop header leaves the recordset on
    // the third row, which the checks after the loop rely on.
    for (int i = 0; i < 2; ++i, rs.MoveNext()) {
      QCOMPARE(rs.Text("Nombre"), QString("PRIMERO SA"));
      QCOMPARE(rs.Date("FechaVto"), QDate(2015, 4, 15));
      QCOMPARE(rs.Double("PorcInteres"), 2.5);
      // The child holds the detail rows of the parent's current row, so it has to be asked for
      // again after each move.
      db::Recordset* child = rs.Child("DetRetenciones");
      QVERIFY(child);
      QCOMPARE(child->FieldNames(), (QStringList{"NIbrutos", "AnioDDJJ", "NroDDJJ", "Anticipo", "AgenteRetencion",
                                                 "Fecha", "Comprobante", "ImporteRetenido"}));
      // Walks the child to its end without moving the parent, so the fields read from rs below
      // still belong to the same advance.
      const QStringList comprobantes = Names(*child, "Comprobante");
      QCOMPARE(comprobantes, (QStringList{"0001-00000012", "0001-00000013"}));
      // 100.25 + 50.5 = 150.75; the April 999 and the 777 of declaration 1 must not be added.
      QCOMPARE(DecimalText(rs.Value("TRetenc")), QString("150.75"));
      if (i == 0) {
        first = comprobantes;
        firstTotal = rs.Value("TRetenc");
      } else {
        QCOMPARE(comprobantes, first);
        QCOMPARE(rs.Value("TRetenc"), firstTotal);
      }
    }
    // A month without withholdings: no child rows and a total of 0, not Null.
    QCOMPARE(rs.Long("NIbrutos"), 1002);
    // A row without details still has a child recordset, only an empty one.
    QVERIFY(rs.Child("DetRetenciones")->Eof());
    QVERIFY(!rs.IsNull("TRetenc"));
    QCOMPARE(rs.Double("TRetenc"), 0.0);
  }

  // The rate number picks the percentage stored by AddReferenceRows: 1 is 3.5 % and 2 is 3 %. So
  // 1234.56 * 3.5 / 100 = 43.2096 and 0.01 * 3 / 100 = 0.0003, both kept unrounded.
  void impresionDDJJMovMensualComputesTotalInDecimals_data() {
    QTest::addColumn<double>("imponible");
    QTest::addColumn<int>("alicuota");
    QTest::addColumn<QString>("total");
    QTest::newRow("1037 at 3 %") << 1037.0 << 2 << "31.11";
    QTest::newRow("1234.56 at 3.5 %") << 1234.56 << 1 << "43.2096";
    QTest::newRow("0.01 at 3 %") << 0.01 << 2 << "0.0003";
  }

  void impresionDDJJMovMensualComputesTotalInDecimals() {
    QFETCH(double, imponible);
    QFETCH(int, alicuota);
    QFETCH(QString, total);
    Exec("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Nomenclador, "
         "Actividad, Alicuota, ImponibleMensual, Unidades) VALUES (1001, 2015, 0, 3, 0, ?, ?, ?, ?, 0)",
         {kNom, kAct, alicuota, imponible});
    de().ImpresionDDJJMovMensual("1001", "2015", "0", "3", "0");
    auto& rs = de().rsImpresionDDJJMovMensual;
    QCOMPARE(rs.RecordCount(), 1);
    // Compares all the digits, so a total such as 31.109999999999999 in place of 31.11 would only
    // pass if it reads as the same decimal.
    QCOMPARE(DecimalText(rs.Value("Total")), total);
    // Formatting to two decimals must agree with rounding the decimal text: 43.2096 shows as 43.21
    // and 0.0003 as 0.00.
    QCOMPARE(sys::Format(rs.Value("Total"), "0.00"), sys::RoundDecimalText(total, 2));
    QCOMPARE(rs.Text("Nombre"), QString("ACTIVIDAD UNO"));
  }

  void impresionDDJJMovMensualOrdersByMinimumDescending() {
    // The minimums go in as 600, 50 and 1234.5, which is neither ascending nor descending.
    for (const auto& [act, ali] : std::vector<std::pair<int, int>>{{kAct2, 1}, {kAct, 2}, {kAct, 1}}) {
      Exec("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Nomenclador, "
           "Actividad, Alicuota, ImponibleMensual, Unidades) VALUES (1001, 2015, 0, 3, 0, ?, ?, ?, 1000, 0)",
           {kNom, act, ali});
    }
    // A line whose rate is not in the table is not returned.
    Exec("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Nomenclador, "
         "Actividad, Alicuota, ImponibleMensual, Unidades) VALUES (1001, 2015, 0, 3, 0, ?, ?, 9, 1000, 0)",
         {kNom, kAct});
    de().ImpresionDDJJMovMensual(1001, 2015, 0, 3, 0);
    // The order is numeric. Sorted as text, 1234.5 would come last, because "1" is below "5" and
    // "6". The line with rate 9 is absent, so a missing rate drops a line from the printout.
    QCOMPARE(Names(de().rsImpresionDDJJMovMensual, "MontoMinimo"), (QStringList{"1234.5", "600", "50"}));
  }

  // The last argument names the version being printed. Unposted versions are still listed, but
  // their computed total is 0; only posted ones contribute their amounts.
  void obtieneAnticiposAnterioresCountsOnlyPostedVersions() {
    AddAdvance(1001, 2015, 0, 3, 0, 1, 10.1, 20.2, 30.3, 100.05);
    AddAdvance(1001, 2015, 0, 3, 1, 0, 1, 2, 3, 4);
    AddAdvance(1001, 2015, 0, 3, 2, 1, 5, 5, 5, 5);  // the one being printed: left out
    AddAdvance(1001, 2015, 0, 4, 0, 1, 9, 9, 9, 9);  // another month
    de().ObtieneAnticiposAnteriores(1001, 2015, 0, 3, 2);
    auto& rs = de().rsObtieneAnticiposAnteriores;
    QCOMPARE(Names(rs, "NroAnticipo"), (QStringList{"0", "1"}));
    rs.MoveFirst();
    // 10.1 + 20.2 + 30.3 + 100.05 = 160.65, the four amounts of version 0.
    QCOMPARE(DecimalText(rs.Value("TAntAnteriores")), QString("160.65"));
    rs.MoveNext();
    // Version 1 holds 1 + 2 + 3 + 4, yet counts as 0 because its marca is 0; it is a zero and not
    // Null, so totals can be added up without a check.
    QCOMPARE(rs.Double("TAntAnteriores"), 0.0);
    QVERIFY(!rs.IsNull("TAntAnteriores"));
  }

  // ---------------------------------------------------------------- rates and taxpayer records

  void cargaAlicuotasxActividadDetalleFollowsTheSeparators_data() {
    // The text is made of the rate number in two digits, the percentage, the minimum and the
    // amount per unit. Rate 1 has 3.5, 1234.5 and 0, so both the decimal and the thousands mark
    // appear.
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("thousands");
    QTest::addColumn<QString>("detalle");
    QTest::newRow("point decimals") << "." << "," << "(01) - % 3.50 - M.Mín. 1,234.50 - M.Un. 0.00";
    QTest::newRow("comma decimals") << "," << "." << "(01) - % 3,50 - M.Mín. 1.234,50 - M.Un. 0,00";
  }

  void cargaAlicuotasxActividadDetalleFollowsTheSeparators() {
    QFETCH(QString, decimal);
    QFETCH(QString, thousands);
    QFETCH(QString, detalle);
    // A copy, since the lines below change the settings shared by the whole process.
    const sys::RegionalFormats saved = sys::Regional();
    sys::Regional().decimal = decimal;
    sys::Regional().thousands = thousands;
    // Restores the settings in its destructor: a failed QCOMPARE returns from the function at once
    // and would skip a restoring line at the end, leaving later tests with the wrong separators.
    struct Restore {
      sys::RegionalFormats f;
      ~Restore() { sys::Regional() = f; }
    } restore{saved};

    // The separators have to be set before the command runs, because they go into the text it
    // computes.
    de().CargaAlicuotasxActividad(2004, kAct);
    auto& rs = de().rsCargaAlicuotasxActividad;
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.Long("Alicuota"), 1);
    QCOMPARE(rs.Text("Detalle"), detalle);
    rs.MoveNext();
    QCOMPARE(rs.Long("Alicuota"), 2);
    // Rate 2 holds whole numbers, 3 and 50, which still get two decimals.
    QVERIFY(rs.Text("Detalle").startsWith("(02) - % 3" + decimal + "00 - M.Mín. 50" + decimal + "00"));
  }

  // Sub-codes 0 and 1 have a locality, 5 has none. The first row uses a different locality for
  // each address, so that swapping the two would be noticed.
  void grabaDSKDDJJAnualResolvesBothAddresses_data() {
    QTest::addColumn<int>("subFiscal");
    QTest::addColumn<int>("subComercial");
    QTest::addColumn<bool>("found");
    QTest::newRow("both localities known") << 0 << 1 << true;
    QTest::newRow("commercial pair without locality") << 0 << 5 << false;
    QTest::newRow("fiscal pair without locality") << 5 << 0 << false;
  }

  // Both addresses must resolve to a locality: if either one is missing, the taxpayer gives no row
  // at all, not a row with blanks. Callers must therefore expect an empty result even for a
  // taxpayer that exists.
  void grabaDSKDDJJAnualResolvesBothAddresses() {
    QFETCH(int, subFiscal);
    QFETCH(int, subComercial);
    QFETCH(bool, found);
    AddTaxpayer(1001, "CONTRIBUYENTE UNO", kCP, subFiscal, kCP, subComercial);
    // A second taxpayer with two good addresses, who must not appear in the result of the first.
    AddTaxpayer(1002, "OTRO", kCP, 0, kCP, 0);
    de().GrabaDSKDDJJAnual(1001);
    auto& rs = de().rsGrabaDSKDDJJAnual;
    // Checked before the early return, since the columns are there even when no row is.
    QCOMPARE(rs.FieldCount(), 43);
    if (!found) {
      QVERIFY(rs.Eof());
      QCOMPARE(rs.RecordCount(), 0);
      return;
    }
    QCOMPARE(rs.RecordCount(), 1);
    // Some positions are pinned as well as names, because Expr1, Expr2 and Expr3 say nothing about
    // their content and are not in numeric order.
    QCOMPARE(rs.FieldName(0), QString("NIbrutos"));
    QCOMPARE(rs.FieldName(12), QString("Localidad"));
    QCOMPARE(rs.FieldName(31), QString("Expr2"));
    QCOMPARE(rs.FieldName(38), QString("Expr1"));
    QCOMPARE(rs.FieldName(39), QString("Expr3"));
    QCOMPARE(rs.FieldName(42), QString("FechaCese"));
    QCOMPARE(rs.Long("NIbrutos"), 1001);
    QCOMPARE(rs.Text("Localidad"), QString("VILLA PRUEBA"));
    // Expr2 is the commercial locality, Expr1 below is the commercial province and Expr3 the
    // fiscal one.
    QCOMPARE(rs.Text("Expr2"), QString("PUEBLO COMERCIAL"));
    QCOMPARE(rs.Text("Expr1"), QString("OTRA PROVINCIA"));
    QCOMPARE(rs.Text("Expr3"), QString("PROVINCIA DE PRUEBA"));
    QCOMPARE(rs.Text("DomicilioFiscal"), QString("SARMIENTO 120"));
    QCOMPARE(rs.Text("DomicilioComercial"), QString("MITRE 45"));
  }

  // ---------------------------------------------------------------- shared current rows, re-runs

  void aCurrentRowChosenInOneWindowIsCurrentInTheNext() {
    // Added in neither number nor name order, so that ARCE as first row shows the command sorts by
    // name.
    AddTaxpayer(1001, "ZAPATA");
    AddTaxpayer(1002, "ARCE");
    AddTaxpayer(1003, "MÉNDEZ");
    {
      // One window runs the command, chooses a taxpayer and closes.
      QObject window;
      // The recordset belongs to the environment and not to the window, which is why its position
      // outlives this block.
      de().Contribuyentes();
      QCOMPARE(de().rsContribuyentes.Text("Nombre"), QString("ARCE"));
      de().rsContribuyentes.MoveFirst();
      // Find moves the current row to the match; the column name is accepted in a different case.
      QVERIFY(de().rsContribuyentes.Find("NIBrutos = 1003"));
    }
    // Other commands run in between do not touch it.
    de().HeadDDJJAnual(1003);
    de().CargaTipoDocumento();
    // Another window reads the same recordset later.
    auto readActive = [] { return de().rsContribuyentes.Long("NIbrutos"); };
    // Reading without running the command again is what keeps the choice: a new run would go back
    // to the first row.
    QCOMPARE(readActive(), 1003);
    QCOMPARE(de().rsContribuyentes.Text("Nombre"), QString("MÉNDEZ"));

    // A filter and a sort set by one window stay for the next one.
    de().rsContribuyentes.SetSort("Nombre DESC");
    de().rsContribuyentes.SetFilter("NIbrutos > 1001");
    // The filter removes 1001, ZAPATA, and the descending sort puts MÉNDEZ before ARCE.
    QCOMPARE(Names(de().rsContribuyentes, "Nombre"), (QStringList{"MÉNDEZ", "ARCE"}));
    QCOMPARE(de().rsContribuyentes.Filter(), QString("NIbrutos > 1001"));
    QCOMPARE(de().rsContribuyentes.Sort(), QString("Nombre DESC"));
  }

  void runningAnOpenCommandAgainClosesItAndAppliesTheNewValues() {
    AddHeadAnual(1001, 2015, 0);
    AddHeadAnual(1002, 2014, 0);
    AddHeadAnual(1002, 2015, 0);
    auto& rs = de().rsHeadDDJJAnual;
    de().HeadDDJJAnual(1001);
    // Left in place on purpose: if the next run kept it, the 2014 declaration of taxpayer 1002
    // would be hidden.
    rs.SetFilter("AnioDDJJ = 2015");
    QCOMPARE(rs.RecordCount(), 1);

    // Without closing first.
    de().HeadDDJJAnual(1002);
    QCOMPARE(rs.State(), db::adStateOpen);
    QCOMPARE(rs.Filter(), QString());
    // Both years are back, latest first, so the new run dropped the filter along with the old
    // rows.
    QCOMPARE(Names(rs, "AnioDDJJ"), (QStringList{"2015", "2014"}));
    // Moves off the first row so that the position check below shows the next run starting at the
    // top again.
    rs.MoveLast();

    // The callers that close first see the same.
    if (rs.State() == db::adStateOpen) rs.Close();
    de().HeadDDJJAnual(1001);
    QCOMPARE(rs.RecordCount(), 1);
    // Positions count from 0, so this is the first row.
    QCOMPARE(rs.AbsolutePosition(), 0);
    QCOMPARE(rs.Long("NIbrutos"), 1001);
  }

  // A refused value must leave the earlier result untouched. The values are therefore to be
  // checked before the open recordset is closed, and a window can go on showing its rows after the
  // error.
  void aValueThatIsNotANumberIsRefusedAndTheRowsStay() {
    AddHeadAnual(1001, 2015, 0);
    de().ObtieneUltimoNroDDJJ(1001, 2015);
    // Plain text, empty text, a comma as decimal mark and a date: none is turned into 0 or into
    // some other number.
    for (const QVariant& bad : {QVariant("abc"), QVariant(""), QVariant("20,15"), QVariant(QDate(2015, 1, 1))}) {
      try {
        de().ObtieneUltimoNroDDJJ(1001, bad);
        // Reached only when nothing was thrown; without it, a value wrongly accepted would pass
        // unnoticed.
        QFAIL("a value that is not a number must be refused");
      } catch (const db::DbError& e) {
        QCOMPARE(e.Number(), db::kErrArgument);
      }
      QCOMPARE(de().rsObtieneUltimoNroDDJJ.State(), db::adStateOpen);
      QCOMPARE(de().rsObtieneUltimoNroDDJJ.RecordCount(), 1);
    }
    // A whole number written with decimals is that number.
    de().ObtieneUltimoNroDDJJ(1001.0, "2015.0");
    QCOMPARE(de().rsObtieneUltimoNroDDJJ.RecordCount(), 1);
    // A Null value selects nothing.
    de().ObtieneUltimoNroDDJJ(1001, QVariant());
    // Null is accepted, unlike empty text, and gives an open recordset without rows.
    QVERIFY(de().rsObtieneUltimoNroDDJJ.Eof());
    // A wrong number of values through the generic entry point.
    try {
      // The command takes two values and gets one. The generic entry point takes a list, so the
      // count can be checked only at run time.
      de().Command("ObtieneUltimoNroDDJJ")->run({1001});
      QFAIL("a wrong number of values must be refused");
    } catch (const db::DbError& e) {
      QCOMPARE(e.Number(), db::kErrArgument);
    }
  }

  // The command is declared with a text parameter; the number 2015 must find the same single
  // declaration, and the one of 2014 stays out both times.
  void aTextYearSelectsTheSameRowsAsANumber() {
    AddTaxpayer(1001, "UNO");
    AddHeadAnual(1001, 2015, 0);
    AddHeadAnual(1001, 2014, 0);
    de().MuestraHeadDDJJAnual("2015");
    QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 1);
    de().MuestraHeadDDJJAnual(2015);
    QCOMPARE(de().rsMuestraHeadDDJJAnual.RecordCount(), 1);
    de().rsMuestraHeadDDJJAnual.SetFilter("NIBrutos = 1001");
    QCOMPARE(de().rsMuestraHeadDDJJAnual.Text("Nombre"), QString("UNO"));
  }

  // ---------------------------------------------------------------- writing through the recordsets

  void recordsetsWriteToTheirBaseTable_data() {
    // Each row names a command, the values to run it with, a column to change and its new value.
    // The last column is a query that reads the table directly, past the recordset.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("check");  // reads the stored value back
    QTest::newRow("Contribuyentes") << "Contribuyentes" << QVariantList{} << "Nombre" << QVariant("NUEVO NOMBRE")
                                    << "SELECT Nombre FROM Contribuyentes WHERE NIbrutos = 1001";
    QTest::newRow("IntegrantesFirma") << "IntegrantesFirma" << QVariantList{1001} << "Cargo" << QVariant("Socio")
                                      << "SELECT Cargo FROM IntegrantesFirma WHERE NIbrutos = 1001";
    // The command and its table have different names here, and its rows also carry the activity's
    // Nombre from a joined table; the change must reach the base table.
    QTest::newRow("ActividadesxContribuyente")
        << "ActividadesxContribuyente" << QVariantList{"1001"} << "FechaInicio" << QVariant("2001-02-03")
        << "SELECT FechaInicio FROM ActividadesContribuyente WHERE NIbrutos = 1001";
    QTest::newRow("Cotizaciones") << "Cotizaciones" << QVariantList{} << "Cotizacion" << QVariant(1.75)
                                  << "SELECT Cotizacion FROM Cotizacion WHERE Moneda = 1";
    QTest::newRow("HeadDDJJAnual") << "HeadDDJJAnual" << QVariantList{1001} << "Descripcion" << QVariant("Nota")
                                   << "SELECT Descripcion FROM HeadDDJJAnual WHERE NIbrutos = 1001";
    QTest::newRow("RetencionesxDDJJxAnticipo")
        << "RetencionesxDDJJxAnticipo" << QVariantList{1001, 2015, 0, 3} << "ImporteRetenido" << QVariant(12.5)
        << "SELECT ImporteRetenido FROM RetencionesxDDJJ WHERE NIbrutos = 1001";
    QTest::newRow("HeadDDJJMensual") << "HeadDDJJMensual" << QVariantList{1001, 2015, 0} << "TotalPago"
                                     << QVariant(321.5)
                                     << "SELECT TotalPago FROM HeadDDJJMensual WHERE NIbrutos = 1001";
    QTest::newRow("MontoImponibleDDJJMensual")
        << "MontoImponibleDDJJMensual" << QVariantList{1001, 2015, 0, 3, 0} << "ImponibleMensual" << QVariant(2500.0)
        << "SELECT ImponibleMensual FROM MontoImponibleDDJJMensual WHERE NIbrutos = 1001";
    QTest::newRow("PagosDDJJAnual") << "PagosDDJJAnual" << QVariantList{1001, 2015, 0} << "Depositado_3"
                                    << QVariant(88.0) << "SELECT Depositado_3 FROM PagosDDJJ WHERE NIbrutos = 1001";
  }

  // Inserts one matching row for every command in the table, whichever one is being tested. Each
  // command must then return exactly one row, so the edit and the query that checks it concern the
  // same record.
  void recordsetsWriteToTheirBaseTable() {
    QFETCH(QString, command);
    QFETCH(QVariantList, values);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, check);
    AddTaxpayer(1001, "UNO");
    AddHeadAnual(1001, 2015, 0);
    Exec("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (1001, 2015, 0)");
    Exec("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, TipoDocC) VALUES (1001, 96, 123, 'A', 0)");
    AddActivity(1001, kNom, 1, kAct, QVariant());
    Exec("INSERT INTO Cotizacion (Fecha, Moneda, Cotizacion) VALUES ('2015-03-01', 1, 1.5)");
    AddWithholding(1001, 2015, 0, 3, "X-1", 10);
    AddAdvance(1001, 2015, 0, 3, 0);
    Exec("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Nomenclador, "
         "Actividad, Alicuota, ImponibleMensual) VALUES (1001, 2015, 0, 3, 0, ?, ?, 1, 100)", {kNom, kAct});

    const auto* c = de().Command(command);
    QVERIFY(c);
    c->run(values);
    db::Recordset& rs = *c->rs;
    // Guards the edit below: with more rows, the query could read a different one from the row
    // changed.
    QCOMPARE(rs.RecordCount(), 1);
    rs.SetValue(column, value);
    // SetValue changes the current row in the recordset; Update is what sends it to the database.
    rs.Update();
    // The first comparison reads the table itself, the second the recordset, which must show the
    // new value without being run again.
    QCOMPARE(cn().Scalar(check), value);
    QCOMPARE(rs.Value(column), value);
  }

  // A member is listed whatever its spouse's document type: none, an unknown code or a known one.
  void integrantesFirmaListsMembersWithoutASpouseDocument() {
    Exec("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, TipoDocC) VALUES (1001, 96, 1, 'A', NULL)");
    Exec("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, TipoDocC) VALUES (1001, 96, 2, 'B', 77)");
    Exec("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, TipoDocC) VALUES (1001, 96, 3, 'C', 96)");
    core::de().IntegrantesFirma(1001);
    db::Recordset& rs = core::de().rsIntegrantesFirma;
    // All three members must come back; a join that demanded a matching document type would lose
    // the first two, whose codes are NULL and 77.
    QCOMPARE(rs.RecordCount(), 3);
    // The first member has no spouse document, so the abreviation column is Null; the last one has
    // code 96, which the document table knows.
    QVERIFY(rs.IsNull("TDC"));
    rs.MoveLast();
    QVERIFY(!rs.Text("TDC").isEmpty());
  }

  // Follows the path of a new row: open the list, AddNew, set the fields, Update. The list has to
  // be run first even though it is empty, since that is what gives the recordset its columns and
  // its table.
  void aNewActivityIsStoredThroughItsRecordset() {
    de().ActividadesxContribuyente(1001);
    auto& rs = de().rsActividadesxContribuyente;
    QVERIFY(rs.Eof());
    rs.AddNew();
    rs.SetValue("NIbrutos", 1001);
    rs.SetValue("Nomenclador", kNom);
    rs.SetValue("TipoActividad", 1);
    rs.SetValue("Actividad", kAct);
    rs.SetValue("FechaInicio", QDate(2010, 5, 1));
    rs.Update();
    // Counts in the table itself, so a row that stayed in the recordset would not pass.
    QCOMPARE(cn().Scalar("SELECT count(*) FROM ActividadesContribuyente WHERE NIbrutos = 1001 AND Actividad = ?",
                         {kAct}).toInt(), 1);
    // Nombre comes from the activities table and was not set above; running the command again is
    // what fetches it.
    de().ActividadesxContribuyente(1001);
    QCOMPARE(rs.Text("Nombre"), QString("ACTIVIDAD UNO"));
  }

  // ---------------------------------------------------------------- list sources, connection

  void aListSourceOpensOnceAndKeepsItsRows() {
    // Asking for a list source runs the command if its recordset is closed, and returns that same
    // recordset, not a copy.
    auto& rs = de().RowSource("CargaTipoDocumento");
    QCOMPARE(&rs, &de().rsCargaTipoDocumento);
    QCOMPARE(rs.State(), db::adStateOpen);
    QVERIFY(rs.RecordCount() > 0);
    // Moves to a chosen row so that the next request can show whether the list was run again.
    QVERIFY(rs.Find("TipoDoc = 96"));
    // A second window binding the same list finds it open and where it was.
    QCOMPARE(&de().RowSource("cargatipodocumento"), &rs);
    // Still on 96: an open list is handed over as it is. Windows bound to the same list therefore
    // share its current row as well.
    QCOMPARE(rs.Long("TipoDoc"), 96);

    try {
      // A list source is run without values, so a command that needs a taxpayer number is refused
      // with the argument error; an unknown name below gives a different one.
      de().RowSource("HeadDDJJAnual");
      QFAIL("a command with parameters is not a list source");
    } catch (const db::DbError& e) {
      QCOMPARE(e.Number(), db::kErrArgument);
    }
    try {
      de().RowSource("NoExiste");
      QFAIL("an unknown command");
    } catch (const db::DbError& e) {
      QCOMPARE(e.Number(), db::kErrItemNotFound);
    }
  }

  void theConnectionOpensOnFirstUseAndFollowsTheDatabasePath() {
    // Recordsets are closed before the connection they read from.
    de().CloseAll();
    de().cn.Close();
    QVERIFY(!de().cn.IsOpen());
    de().CargaMonedas();  // the first command opens it
    QVERIFY(de().cn.IsOpen());
    QCOMPARE(de().cn.Path(), de().DatabasePath());

    // Another database: every recordset is closed and the next command opens the new file.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const QString path = testsupport::MakeDatabase(other, "OTRA.mdb");
    // Changing the path closes the recordsets and the connection but opens nothing yet; the new
    // file is opened by the next command.
    de().SetDatabasePath(path);
    QCOMPARE(de().DatabasePath(), path);
    QCOMPARE(de().rsCargaMonedas.State(), db::adStateClosed);
    QVERIFY(!de().cn.IsOpen());
    de().Contribuyentes();
    QCOMPARE(de().cn.Path(), path);
    // The second database lives in a temporary folder that is removed when this function ends,
    // before cleanup() runs, so its file has to be closed here.
    de().CloseAll();
    de().cn.Close();
  }

  void aMissingDatabaseFileRaisesTheDataLayersError() {
    de().CloseAll();
    de().cn.Close();
    // A name that does not exist in this test's own folder. Setting the path raises nothing; the
    // error comes when the first command tries to open the file.
    de().SetDatabasePath(QDir(db_->Folder()).absoluteFilePath("NOHAY.mdb"));
    try {
      de().Contribuyentes();
      QFAIL("a missing database must raise");
    } catch (const db::DbError& e) {
      QCOMPARE(e.Number(), db::kErrIo);
    }
    // After the failure the recordset is still closed, so a caller that tests its state does not
    // take it for an empty result.
    QCOMPARE(de().rsContribuyentes.State(), db::adStateClosed);
  }
};

// Runs without a graphical application, which is why the window in the shared-row test is a plain
// QObject.
QTEST_GUILESS_MAIN(TestDataEnvironment)
#include "tst_dataenvironment.moc"
