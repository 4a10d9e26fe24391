// The copy of an earlier version's folder into the database, run without the window.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "import/importacion_anterior.h"
#include "platform/db/error.h"
#include "platform/dbf/table.h"
#include "platform/sys/error.h"
#include "support/dbdump.h"
#include "support/dbf_fixture.h"
#include "support/testdb.h"

using testsupport::CarpetaAnterior;
using testsupport::ValoresDbf;

namespace {

// The values of one row as SQL quotes them, joined by "|".
QString Fila(const QString& table, const QString& columns, const QString& where) {
  // Builds one SQL expression: "Anticipo,Marca" becomes quote(Anticipo)||'|'||quote(Marca).
  // quote() keeps the types apart, giving 'text', 7.0, 7 or NULL, and turns NULL into a word; a
  // bare NULL would make the whole joined string NULL.
  QStringList q;
  for (const QString& c : columns.split(QLatin1Char(','))) q << QStringLiteral("quote(%1)").arg(c.trimmed());
  return testsupport::Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(q.join(QStringLiteral("||'|'||")), table, where))
      .toString();
}

// Runs f and returns the text of the exception it threw, or an empty string when it went through.
// Tests for failure look for names in that text, so an import that wrongly succeeds fails them
// too.
QString Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return sys::TextoDe(e);
  }
  return QString();
}

// The worked taxpayer of the earlier version.
ValoresDbf PenaHnos() {
  // Several one-letter values are stored as codes, as CopiesTheWorkedTaxpayer expects: sicop "S"
  // becomes 1, TipEmpresa "S" 2, estcivil "C" 2 and Efectret "N" 0.
  return {{"NIbrutos", "1234567"}, {"Nombre", "PEÑA HNOS. S.A."},   {"CodPostalf", "6300"},
          {"domiciliof", "AV. SAN MARTIN 1234"},                    {"barriof", "CENTRO"},
          {"tef", "02954-421234"},   {"tipoiva", "1"},             {"Cuit", "30-12345678-1"},
          {"sicop", "S"},            {"TipEmpresa", "S"},          {"Fechinscr", "19980401"},
          {"estcivil", "C"},         {"nombrefant", "LA PAMPEANA"}, {"CodPostal", "6360"},
          {"domicilio", "RUTA 5 KM 3"}, {"cantsuc", "2"},           {"Efectret", "N"},
          {"estado", " "}};
}

// The four fields that tie the rows of the declaration tables together. CodRectif belongs to the
// key: an original "O" and a rectification "R" may carry the same number. An empty nro leaves the
// field Null.
ValoresDbf Clave4(const char* nib, const char* anio, const char* nro, const char* rectif) {
  return {{"NIBrutos", nib}, {"AnioDDJJ", anio}, {"NroDDJJ", nro}, {"CodRectif", rectif}};
}

// The first argument is a copy, so one set of key values can serve for several rows.
ValoresDbf Mas(ValoresDbf a, const ValoresDbf& b) {
  for (auto it = b.begin(); it != b.end(); ++it) a.insert(it.key(), it.value());
  return a;
}

// Taxpayer 4321 with an original and a rectifying declaration of 2004 that both carry number 2.
CarpetaAnterior DosDeclaraciones() {
  CarpetaAnterior c;
  c.Fila("CONTRIB", {{"NIbrutos", "4321"}, {"Nombre", "GOMEZ"}, {"TipEmpresa", "U"}, {"estcivil", "C"},
                     {"Conyuge", "ANA O'BRIEN"}});
  c.Fila("INTFIRMA", {{"NIBrutos", "4321"}, {"CodDoc", "LE "}, {"nrodoc", "5000000"}, {"Nombre", "GOMEZ JUAN"}});
  // DNI and DIN both convert to code 96, so with one document number these two rows have the same
  // key and only the first, "A", is stored.
  c.Fila("INTFIRMA", {{"NIBrutos", "4321"}, {"CodDoc", "DNI"}, {"nrodoc", "7000000"}, {"Nombre", "A"}});
  c.Fila("INTFIRMA", {{"NIBrutos", "4321"}, {"CodDoc", "DIN"}, {"nrodoc", "7000000"}, {"Nombre", "B"}});
  c.Fila("ACTXCONT", {{"NIBrutos", "4321"}, {"milenio", "1"}, {"Tipo", "1"}, {"Actividad", "624004"}});
  // observ_1 and observ_2 end up joined in one Descripcion, the first padded to its width of 60.
  c.Fila("CABDDJJ", Mas(Clave4("4321", "2004", "2", "O"),
                        {{"periodod", "20040101"}, {"periodoh", "20041231"}, {"observ_1", "ORIGINAL "},
                         {"observ_2", "DE 2004"}}));
  // No period is given here, so the stored PeriodoDesde is expected to be the substitute date
  // 2100-12-31.
  c.Fila("CABDDJJ", Mas(Clave4("4321", "2004", "2", "R"), {{"observ_1", "RECTIFICA"}}));
  // Each detail table gets one row per declaration under the same number. Values differ between
  // "O" and "R", such as 100.50 and 200.25, so a row filed under the wrong declaration shows up.
  for (const char* r : {"O", "R"}) {
    const bool o = QByteArray(r) == "O";
    // The old row has a single unit count; the test expects that 7 in both Unidades1 and
    // Unidades12.
    c.Fila("MOVDDJJ", Mas(Clave4("4321", "2004", "2", r),
                          {{"Actividad", "624004"}, {"Alicuota", "1"}, {"ImpEnero", o ? "100.50" : "200.25"},
                           {"unidades", "7"}}));
    c.Fila("RETEDDJJ", Mas(Clave4("4321", "2004", "2", r),
                           {{"Anticipo", "3"}, {"fecha", "20040315"}, {"agretenc", "77"},
                            {"ncomprob", o ? "123" : "456"}, {"impretenc", "10.10"}}));
    c.Fila("PROVDDJJ", Mas(Clave4("4321", "2004", "2", r), {{"Proveedor", o ? "11" : "12"}, {"Modocompra", "1"}}));
    // The names shift on the way: mesanticip is stored as Anticipo and the old Anticipo as
    // NroAnticipo, so this original gives 3 and 0.
    c.Fila("HEADANTI", Mas(Clave4("4321", "2004", "2", r),
                           {{"mesanticip", "3"}, {"Anticipo", o ? "0" : "1"}, {"fechapago", "20040420"},
                            {"totPago", "55.55"}, {"Marca", o ? "T" : "F"}}));
    c.Fila("MOVANTI", Mas(Clave4("4321", "2004", "2", r),
                          {{"mesanticip", "3"}, {"Anticipo", o ? "0" : "1"}, {"Actividad", "624004"},
                           {"Alicuota", "1"}, {"unidades", "4"}, {"impmensual", o ? "1000" : "2000"},
                           {"milenio", "1"}}));
  }
  // The rectification has no payments row at all, which covers the case of a declaration stored
  // with its keys alone.
  c.Fila("PAGODDJJ", Mas(Clave4("4321", "2004", "2", "O"),
                         {{"OtrosPagos", "1.50"}, {"Fecha_1", "20040210"}, {"Deposit_1", "99.99"}}));
  c.Fila("PAGODDJJ", Mas(Clave4("4321", "2004", "2", "O"), {{"OtrosPagos", "777"}}));  // never read
  return c;
}

}  // namespace

// Each test writes a folder of old tables, runs ImportarVersionAnterior on it and a new database,
// and reads the result back with SQL. Tests of failures also take a dump of the database before
// the import and require the same dump afterwards, so that a partial copy cannot pass.
class TstImportacionAnterior : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;
  std::unique_ptr<QTemporaryDir> carpeta_;

  // For imports that must succeed, since an exception goes straight through. Tests that expect a
  // failure call the import inside Error instead.
  void Importar(const CarpetaAnterior& c) {
    c.Escribir(carpeta_->path());
    importacion::ImportarVersionAnterior(carpeta_->path(), db_->Path());
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    carpeta_ = std::make_unique<QTemporaryDir>();
  }
  void cleanup() {
    carpeta_.reset();
    db_.reset();
  }

  void CopiesTheWorkedTaxpayer() {
    CarpetaAnterior c;
    c.Fila("CONTRIB", PenaHnos());
    c.Fila("PROVEDOR", {{"Proveedor", "11"}, {"Nombre", "O'HIGGINS SRL "}, {"NIbrutos", "1234"}, {"CodPostal", "6300"}});
    c.Fila("PROVEDOR", {{"Proveedor", "12"}, {"Nombre", "SIN NUMERO"}});
    Importar(c);
    // Every value is listed, also those the old row does not supply, because the substitutes
    // differ by column: FechaEstadoFirma becomes 2100-12-31 while FechaCese stays NULL, and
    // PuertaFiscal is a blank while TeComercial is empty.
    QCOMPARE(Fila("Contribuyentes",
                  "NIbrutos,Nombre,CodPostalFiscal,CodSubPostalFiscal,CalleFiscal,PuertaFiscal,PisoFiscal,DptoFiscal,"
                  "CodPostalNFiscal,DomicilioFiscal,BarrioFiscalCod,BarrioFiscal,TeFiscal,TipoIva,Cuit,Sicop,"
                  "TipoEmpresa,FechaInscripcion,EstadoCivil,NombreFantasia,CodPostalComercial,CodSubPostalComercial,"
                  "CalleComercial,PuertaComercial,PisoComercial,DptoComercial,CodPostalNComercial,DomicilioComercial,"
                  "BarrioComercialCod,BarrioComercial,TeComercial,CantidadSucursales,NroAgenteRetencion,"
                  "EfectuaRetenciones,EstadoFirma,FechaEstadoFirma,TipoIngreso,FechaCese,Suscriptor,EnCaracter,"
                  "CausaCese,TipoDocS,NroDocS",
                  "NIbrutos = 1234567"),
             QStringLiteral("1234567|'PEÑA HNOS. S.A.'|6300|0|0|' '|' '|' '|' '|'AV. SAN MARTIN 1234'|0|'CENTRO'|"
                            "'02954-421234'|1|'30-12345678-1'|1|2|'1998-04-01'|2|'LA PAMPEANA'|6360|0|0|' '|' '|' '|' '|"
                            "'RUTA 5 KM 3'|0|''|''|2|0|0|0|'2100-12-31'|1|NULL|NULL|NULL|0|0|0"));
    // The trailing blank of the name is gone and the apostrophe survives; quote() shows it
    // doubled. The supplier's NIbrutos is text here, hence '1234' in quotes.
    QCOMPARE(Fila("Proveedores", "Proveedor,Nombre,CodPostal,CodSubPostal,Calle,Puerta,NIbrutos", "Proveedor = 11"),
             QStringLiteral("11|'O''HIGGINS SRL'|6300|0|0|' '|'1234'"));
    // A supplier without that number gets an empty text, not NULL.
    QCOMPARE(Fila("Proveedores", "NIbrutos", "Proveedor = 12"), QStringLiteral("''"));
  }

  void FilesBothDeclarationsOfOneNumber() {
    Importar(DosDeclaraciones());
    // The rectification of number 2 is stored as 52, that is 2 + 50, which keeps both declarations
    // under separate keys. The ifnull is needed because a NULL period would make the joined text
    // NULL, and group_concat would then drop that declaration silently.
    QCOMPARE(testsupport::Scalar("SELECT group_concat(NroDDJJ || ':' || Descripcion || ':' || ifnull(PeriodoDesde,'-'), ' ') "
                                 "FROM (SELECT * FROM HeadDDJJAnual ORDER BY NroDDJJ)").toString(),
             QStringLiteral("2:%1DE 2004:2004-01-01 52:RECTIFICA:2100-12-31")
                 .arg(QStringLiteral("ORIGINAL").leftJustified(60)));  // observ_1 joined as stored
    // Each declaration carries its own rows.
    QCOMPARE(Fila("MontosImponiblesDDJJAnual", "Imponible1,Unidades1,Unidades12,Imponible2,Nomenclador", "NroDDJJ = 2"),
             QStringLiteral("100.5|7.0|7.0|0.0|1"));
    QCOMPARE(Fila("MontosImponiblesDDJJAnual", "Imponible1", "NroDDJJ = 52"), QStringLiteral("200.25"));
    QCOMPARE(Fila("RetencionesxDDJJ", "Anticipo,Fecha,Comprobante,AgenteRetencion,ImporteRetenido", "NroDDJJ = 2"),
             QStringLiteral("3|'2004-03-15'|'123'|77|10.1"));
    QCOMPARE(Fila("RetencionesxDDJJ", "Comprobante", "NroDDJJ = 52"), QStringLiteral("'456'"));
    // The folder has no PROVEDOR rows, so the link to supplier 12 is copied without the supplier
    // itself being there.
    QCOMPARE(Fila("ProveedoresxDDJJ", "Proveedor,ModoCompra", "NroDDJJ = 52"), QStringLiteral("12|1"));
    QCOMPARE(Fila("HeadDDJJMensual", "Anticipo,NroAnticipo,FechaPago,TotalPago,Marca,Saldo,Moneda", "NroDDJJ = 2"),
             QStringLiteral("3|0|'2004-04-20'|55.55|1|0.0|0"));
    QCOMPARE(Fila("HeadDDJJMensual", "NroAnticipo,Marca", "NroDDJJ = 52"), QStringLiteral("1|0"));
    QCOMPARE(Fila("MontoImponibleDDJJMensual", "Anticipo,NroAnticipo,ImponibleMensual,Unidades,Nomenclador",
                  "NroDDJJ = 52"),
             QStringLiteral("3|1|2000.0|4.0|1"));
    // The first payments row only; a declaration without one gets its keys alone.
    QCOMPARE(Fila("PagosDDJJ", "OtrosPagos,Fecha_1,Depositado_1,Fecha_2", "NroDDJJ = 2"),
             QStringLiteral("1.5|'2004-02-10'|99.99|'2100-12-31'"));
    // With keys alone the date stays NULL and the amounts are 0.0. When a payments row was read,
    // as for number 2 above, its missing Fecha_2 is 2100-12-31 instead.
    QCOMPARE(Fila("PagosDDJJ", "OtrosPagos,Fecha_1,Depositado_1", "NroDDJJ = 52"), QStringLiteral("0.0|NULL|0.0"));
    // Members: "LE " is 89; "DNI" and "DIN" with one number are one member; a firm of kind "U" carries the
    // taxpayer's marital status and spouse, apostrophe included.
    QCOMPARE(testsupport::Scalar("SELECT group_concat(TipoDoc || ':' || NroDoc || ':' || Nombre || ':' || EstadoCivil "
                                 "|| ':' || NombreC, ' ') FROM (SELECT * FROM IntegrantesFirma ORDER BY TipoDoc)")
                 .toString(),
             QStringLiteral("89:5000000:GOMEZ JUAN:2:ANA O'BRIEN 96:7000000:A:2:ANA O'BRIEN"));
    // The activity has no start date in the old table, so the substitute date is stored.
    QCOMPARE(Fila("ActividadesContribuyente", "Nomenclador,TipoActividad,Actividad,FechaInicio", "NIbrutos = 4321"),
             QStringLiteral("1|1|624004|'2100-12-31'"));
  }

  void AThirdDeclarationOfOneNumberChangesNothing() {
    CarpetaAnterior c = DosDeclaraciones();
    // One number has room for two declarations, here stored as 2 and 52. A third one finds no free
    // place and has to stop the import.
    c.Fila("CABDDJJ", Clave4("4321", "2004", "2", "X"));
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (999, 'ANTES')");
    // Taken after the insert, so the comparison also shows that taxpayer 999, whom a successful
    // import would remove, is still there.
    const auto antes = testsupport::DumpDatabase(db_->Path());
    c.Escribir(carpeta_->path());
    const QString e = Error([&] { importacion::ImportarVersionAnterior(carpeta_->path(), db_->Path()); });
    // The message has to lead the user to the declaration: taxpayer, year and number.
    QVERIFY2(e.contains("4321") && e.contains("2004") && e.contains("número 2"), qPrintable(e));
    QCOMPARE(testsupport::DumpDatabase(db_->Path()), antes);
  }

  void SkipsTakenKeysSilently() {
    CarpetaAnterior c;
    // Agent 5 has mark "A" and outlives the import, so its number is taken when the old row 5
    // arrives. Agent 6 has mark "M" and is removed beforehand, which is why it is missing from the
    // expected list.
    testsupport::Exec("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (5, 'DE LA AGENCIA', 'A')");
    testsupport::Exec("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (6, 'A MANO', 'M')");
    c.Fila("AGRETENC", {{"agretenc", "5"}, {"Nombre", "VIEJO"}, {"Marca", "M"}});
    c.Fila("AGRETENC", {{"agretenc", "7"}, {"Nombre", "NUEVO"}, {"Marca", "M"}});
    // Number 8 is free, yet the row is not copied: of the old agents only those marked "M" come
    // over.
    c.Fila("AGRETENC", {{"agretenc", "8"}, {"Nombre", "DE LA AGENCIA VIEJA"}, {"Marca", "A"}});
    c.Fila("CONTRIB", {{"NIbrutos", "10"}, {"Nombre", "PRIMERO"}});
    c.Fila("CONTRIB", {{"NIbrutos", "10"}, {"Nombre", "REPETIDO"}});
    // Written as a deleted record; taxpayer 11 must not appear in the result.
    c.Fila("CONTRIB", {{"NIbrutos", "11"}, {"Nombre", "BORRADO"}}, true);
    c.Fila("INTFIRMA", {{"NIBrutos", "10"}, {"CodDoc", "PAS"}, {"nrodoc", "1"}, {"Nombre", "UNO"}});
    Importar(c);
    // Only numbers below 100 are compared, so other agents the database may hold do not affect the
    // result.
    QCOMPARE(testsupport::Scalar("SELECT group_concat(AgenteRetencion || ':' || Nombre || ':' || Marca, ' ') FROM "
                                 "(SELECT * FROM AgentesRetencion WHERE AgenteRetencion < 100 ORDER BY AgenteRetencion)")
                 .toString(),
             QStringLiteral("5:DE LA AGENCIA:A 7:NUEVO:M"));
    QCOMPARE(testsupport::Scalar("SELECT group_concat(NIbrutos || ':' || Nombre) FROM Contribuyentes").toString(),
             QStringLiteral("10:PRIMERO"));
    QCOMPARE(testsupport::CountRows("IntegrantesFirma"), 1);  // once, not once per repeated taxpayer row
    // The taxpayer row gives neither marital status nor spouse, so the member gets 3 and a blank;
    // "PAS" converts to 94.
    QCOMPARE(Fila("IntegrantesFirma", "TipoDoc,EstadoCivil,NombreC", "NIbrutos = 10"), QStringLiteral("94|3|' '"));
  }

  // A row whose key is already there is skipped before anything more of it is read: a repeated row with
  // a value the copy could not take (a postal code of 40000, 99999 units) leaves the import going, and
  // the first row's values are stored. The same value on a row of its own stops the import.
  void SkipsRepeatedRowsUnread_data() {
    // The rows come in two kinds. Repeated ones fill destino, columnas and guardado, to check what
    // was stored; the others fill only campo, the field the error message has to name.
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<bool>("repetida");
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("columnas");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("campo");
    QTest::newRow("taxpayer, postal code 40000, repeated")
        << "CONTRIB" << true << "Contribuyentes" << "NIbrutos,Nombre,CodPostalFiscal" << "10|'PRIMERO'|6300" << "";
    QTest::newRow("annual line, 99999 units, repeated")
        << "MOVDDJJ" << true << "MontosImponiblesDDJJAnual" << "Alicuota,Imponible1,Unidades1" << "1|100.5|7.0" << "";
    QTest::newRow("monthly line, 99999 units, repeated")
        << "MOVANTI" << true << "MontoImponibleDDJJMensual" << "Alicuota,ImponibleMensual,Unidades" << "1|1000.0|4.0"
        << "";
    QTest::newRow("taxpayer, postal code 40000, alone") << "CONTRIB" << false << "" << "" << "" << "CODPOSTALF";
    QTest::newRow("annual line, 99999 units, alone") << "MOVDDJJ" << false << "" << "" << "" << "UNIDADES";
    QTest::newRow("monthly line, 99999 units, alone") << "MOVANTI" << false << "" << "" << "" << "UNIDADES";
  }
  void SkipsRepeatedRowsUnread() {
    QFETCH(QString, tabla);
    QFETCH(bool, repetida);
    QFETCH(QString, destino);
    QFETCH(QString, columnas);
    QFETCH(QString, guardado);
    QFETCH(QString, campo);
    CarpetaAnterior c;
    // The declaration, its monthly header and its lines share this key, so everything hangs from
    // taxpayer 10.
    const ValoresDbf clave = Clave4("10", "2004", "0", "O");
    ValoresDbf contribuyente = {{"NIbrutos", "10"}, {"Nombre", "PRIMERO"}, {"CodPostalf", "6300"}};
    ValoresDbf anual = Mas(clave, {{"Actividad", "624004"}, {"Alicuota", "1"}, {"ImpEnero", "100.50"}, {"unidades", "7"}});
    ValoresDbf mensual = Mas(clave, {{"mesanticip", "3"}, {"Anticipo", "0"}, {"Actividad", "624004"}, {"Alicuota", "1"},
                                     {"unidades", "4"}, {"impmensual", "1000"}, {"milenio", "1"}});
    c.Fila("CABDDJJ", clave);
    c.Fila("HEADANTI", Mas(clave, {{"mesanticip", "3"}, {"Anticipo", "0"}}));
    c.Fila("MOVDDJJ", anual);
    c.Fila("MOVANTI", mensual);
    // The second row: the first one's key (or another) with a value that does not fit.
    if (tabla == "MOVDDJJ") {
      // 99999 lies beyond what the import accepts for units, so merely reading this field would
      // raise the error.
      anual.insert("unidades", "99999");
      // A different amount, so that storing the second row over the first would be noticed: 100.5
      // has to remain.
      anual.insert("ImpEnero", "555");
      // Alicuota is part of the line's key. Changing 1 to 2 makes the row a new one, which has to
      // be read in full and therefore fails.
      if (!repetida) anual.insert("Alicuota", "2");
      c.Fila("MOVDDJJ", anual);
    }
    if (tabla == "MOVANTI") {
      mensual.insert("unidades", "99999");
      mensual.insert("impmensual", "555");
      if (!repetida) mensual.insert("Alicuota", "2");
      c.Fila("MOVANTI", mensual);
    }
    c.Escribir(carpeta_->path());
    // CONTRIB written apart, with a postal code field wide enough for 40000.
    QList<testsupport::CampoDbf> campos = CarpetaAnterior::Campos("CONTRIB");
    for (auto& f : campos)
      if (f.nombre.compare("CodPostalf", Qt::CaseInsensitive) == 0) f.ancho = 5;
    testsupport::TablaDbf contrib(campos);
    // Puts the values in the order of the table's fields and leaves a field blank when v has no
    // value for it. Names are compared without regard to case because the fixtures spell them in
    // mixed case.
    auto agregar = [&](const ValoresDbf& v) {
      QStringList fila;
      for (const auto& f : campos) {
        QString x;
        for (auto it = v.begin(); it != v.end(); ++it)
          if (it.key().compare(f.nombre, Qt::CaseInsensitive) == 0) x = it.value();
        fila << x;
      }
      contrib.Fila(fila);
    };
    agregar(contribuyente);
    // The same number 10 makes the row a repeat that is skipped; number 11 makes it a taxpayer of
    // its own, whose postal code has to be read.
    if (tabla == "CONTRIB")
      agregar({{"NIbrutos", repetida ? "10" : "11"}, {"Nombre", "REPETIDO"}, {"CodPostalf", "40000"}});
    // Written after c, so that nothing c writes can replace the widened table.
    contrib.Escribir(carpeta_->path(), "CONTRIB.DBF");

    const QString e = Error([&] { importacion::ImportarVersionAnterior(carpeta_->path(), db_->Path()); });
    if (!repetida) {
      // Records are counted from 1: the row with the bad value is the second of its file in all
      // three cases.
      QVERIFY2(e.contains(tabla + ".DBF", Qt::CaseInsensitive) && e.contains(campo, Qt::CaseInsensitive) &&
                   e.contains("registro 2"),
               qPrintable(e));
      // The first, valid taxpayer is gone too: the error undoes the entire import, not just the
      // row at fault.
      QCOMPARE(testsupport::CountRows("Contribuyentes"), 0);
      return;
    }
    QVERIFY2(e.isEmpty(), qPrintable(e));
    // Exactly one row shows that the repeat was not added; the values compared next show that it
    // did not overwrite the first either.
    QCOMPARE(testsupport::CountRows(destino), 1);
    QCOMPARE(Fila(destino, columnas, "NIbrutos = 10"), guardado);
    // Everything else of the first taxpayer went in.
    QCOMPARE(testsupport::CountRows("Contribuyentes"), 1);
    QCOMPARE(testsupport::CountRows("HeadDDJJAnual"), 1);
    QCOMPARE(testsupport::CountRows("MontosImponiblesDDJJAnual"), 1);
    QCOMPARE(testsupport::CountRows("HeadDDJJMensual"), 1);
    QCOMPARE(testsupport::CountRows("MontoImponibleDDJJMensual"), 1);
  }

  // A broken folder, or a value the copy cannot take, stops the import with a message naming the file
  // (and record and field): the database is as it was, and a second attempt on a sound folder succeeds.
  void NothingHalfDone_data() {
    // nombrado lists the pieces the error message must contain; they are compared without regard
    // to case.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("nombrado");
    QTest::newRow("MOVANTI cut short") << "cortado" << QStringList{"MOVANTI.DBF"};
    QTest::newRow("MOVANTI lacks impmensual") << "sincampo" << QStringList{"MOVANTI", "IMPMENSUAL"};
    // DosDeclaraciones already writes two CABDDJJ rows, so the one added for this case is record
    // 3.
    QTest::newRow("CABDDJJ with a Null NroDDJJ") << "nronulo" << QStringList{"CABDDJJ.DBF", "NRODDJJ", "registro 3"};
    QTest::newRow("a withholding without a date") << "fechanula" << QStringList{"RETEDDJJ.DBF", "FECHA", "registro 1"};
    // Taxpayers 4321 and 1234567 come first in CONTRIB, which makes the added one record 3.
    QTest::newRow("a date that is no day") << "fechamala" << QStringList{"CONTRIB.DBF", "FECHINSCR", "registro 3"};
    QTest::newRow("an agent without number") << "agentenulo" << QStringList{"AGRETENC.DBF", "AGRETENC", "registro 1"};
    QTest::newRow("a code list out of range") << "desborde" << QStringList{"ACTXCONT.DBF", "MILENIO"};
    QTest::newRow("CONTRIB missing") << "sincontrib" << QStringList{"CONTRIB"};
    // Refused before it is opened: a pipe would wait for a writer.
    QTest::newRow("MOVANTI a named pipe") << "tuberia" << QStringList{"MOVANTI.DBF", "no es un archivo"};
    QTest::newRow("CONTRIB a named pipe") << "tuberiacontrib" << QStringList{"CONTRIB.DBF", "no es un archivo"};
    QTest::newRow("MOVANTI a folder") << "carpeta" << QStringList{"MOVANTI"};
  }
  void NothingHalfDone() {
    QFETCH(QString, caso);
    QFETCH(QStringList, nombrado);
    // A database holding rows in the tables the import empties.
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (999, 'ANTES')");
    testsupport::Exec("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (999, 2003, 0)");
    testsupport::Exec("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (999, 2003, 0)");
    testsupport::Exec("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (6, 'A MANO', 'M')");
    testsupport::Exec("INSERT INTO Proveedores (Proveedor, Nombre) VALUES (3, 'PROV')");
    // The dump includes taxpayer, declaration, payments, agent and supplier rows that a successful
    // import would clear, so an import that emptied a table and then failed would be caught.
    const auto antes = testsupport::DumpDatabase(db_->Path());

    CarpetaAnterior c = DosDeclaraciones();
    c.Fila("CONTRIB", PenaHnos());
    if (caso == "sincampo") c.SinCampo("MOVANTI", "impmensual");
    // The empty text leaves NroDDJJ Null; a declaration cannot be filed without its number.
    if (caso == "nronulo") c.Fila("CABDDJJ", Clave4("4321", "2005", "", "O"));
    // Replaces the whole folder with a minimal one, so that the withholding without a date is the
    // first record of RETEDDJJ, as the expected message says.
    if (caso == "fechanula") c = [] {
      CarpetaAnterior d;
      d.Fila("CONTRIB", {{"NIbrutos", "1"}});
      d.Fila("CABDDJJ", Clave4("1", "2004", "0", "O"));
      d.Fila("RETEDDJJ", Mas(Clave4("1", "2004", "0", "O"), {{"NIbrutos", "1"}, {"Anticipo", "1"}, {"agretenc", "2"}, {"ncomprob", "3"}}));
      return d;
    }();
    // 20060231 would be 31 February: eight proper digits that form no date, which is different
    // from an empty field.
    if (caso == "fechamala") c.Fila("CONTRIB", {{"NIbrutos", "77"}, {"Fechinscr", "20060231"}});
    if (caso == "agentenulo") c.Fila("AGRETENC", {{"Nombre", "SIN NUMERO"}, {"Marca", "M"}});
    c.Escribir(carpeta_->path());
    if (caso == "cortado") {
      QFile f(dbf::Table::FindFile(carpeta_->path(), "MOVANTI"));
      // The cut works on the file already on disk, so it has to come after Escribir. The header
      // still promises records whose last 20 bytes are missing.
      QVERIFY(f.resize(f.size() - 20));
    }
    if (caso == "desborde") {
      // A code list of 40000 cannot be a whole number of the database.
      testsupport::TablaDbf w({{"NIBrutos", 'N', 10, 0}, {"milenio", 'N', 6, 0}, {"Tipo", 'N', 2, 0},
                               {"Actividad", 'N', 8, 0}, {"Fechinicio", 'D', 8, 0}});
      // The table is built by hand with milenio six digits wide, so that 40000 fits in the file
      // and fails only on conversion, being above 32767.
      w.Fila({"4321", "40000", "1", "1", ""});
      w.Escribir(carpeta_->path(), "ACTXCONT.DBF");
    }
    if (caso == "sincontrib") QVERIFY(QFile::remove(dbf::Table::FindFile(carpeta_->path(), "CONTRIB")));
    if (caso.startsWith("tuberia") || caso == "carpeta") {
      // The path is looked up while the file still exists, so that the pipe or folder created next
      // takes exactly its name.
      const QString ruta = dbf::Table::FindFile(carpeta_->path(), caso == "tuberiacontrib" ? "CONTRIB" : "MOVANTI");
      QVERIFY(QFile::remove(ruta));
      if (caso == "carpeta")
        QVERIFY(QDir().mkdir(ruta));
      else
        QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
    }

    const QString e = Error([&] { importacion::ImportarVersionAnterior(carpeta_->path(), db_->Path()); });
    // An import that raised nothing leaves e empty, and an empty text contains none of these
    // names, so a missing error fails here.
    for (const QString& n : nombrado) QVERIFY2(e.contains(n, Qt::CaseInsensitive), qPrintable(e));
    QCOMPARE(testsupport::DumpDatabase(db_->Path()), antes);

    // The same process, a sound folder: the import goes through.
    QTemporaryDir buena;
    // Goes into the same database, which shows that the failed attempt left no lock or open
    // transaction behind.
    DosDeclaraciones().Escribir(buena.path());
    importacion::ImportarVersionAnterior(buena.path(), db_->Path());
    QCOMPARE(testsupport::CountRows("Contribuyentes"), 1);
    // Two is the original and the rectification of taxpayer 4321; the 2003 declaration of taxpayer
    // 999 was cleared this time.
    QCOMPARE(testsupport::CountRows("HeadDDJJAnual"), 2);
    // Agent 6 is the row with mark "M" from the start of the test; the sound folder brings no
    // agents, so none with that mark remains.
    QCOMPARE(testsupport::CountRows("AgentesRetencion", "Marca = 'M'"), 0);
  }

  // deC closed with a transaction left open whose rollback fails: the failure is logged and kept for the
  // box that shows the import's error, and closing the connection still undoes what was written.
  void aFailedRollbackOnClosingIsRecorded() {
    // Must be empty at the start, or the text read at the end could come from an earlier test.
    QVERIFY(db::TakeRollbackFailures().isEmpty());
    {
      // The inner block matters: deC is destroyed at its closing brace, and that is where the
      // rollback under test takes place.
      importacion::EntornoDatosC deC(db_->Path());
      deC.cn.BeginTrans();
      deC.cn.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (77, 'A MEDIAS')"));
      // A second level inside the first, held by a savepoint. The insert belongs to the outer
      // level, so it depends on the outer transaction being undone as well.
      deC.cn.BeginTrans();
      deC.cn.Execute(QStringLiteral("RELEASE lvl2"));  // the inner level's savepoint is gone: its rollback fails
      // Has to be announced before the block ends, because the warning is logged while deC is
      // destroyed. Qt Test also fails the test if the announced warning never comes.
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No se pudo deshacer la transacción")));
    }
    const QString fallas = db::TakeRollbackFailures();
    QVERIFY2(fallas.startsWith(QStringLiteral("No se pudo deshacer la transacción: no such savepoint")),
             qPrintable(fallas));
    // The row was never committed, so closing the connection discards it in spite of the failed
    // rollback.
    QCOMPARE(testsupport::CountRows("Contribuyentes", "NIbrutos = 77"), 0);
  }

  // The window follows the copy: the step in panel 1, the taxpayer in panel 2, both bars.
  void ReportsItsProgress() {
    // A recorder in place of the window: it keeps each position of the first bar, the highest
    // maximum of the second and the sequence of steps.
    struct Registro : importacion::AvanceImportacion {
      QStringList pasos;
      QStringList barra1;
      int maxBarra2 = 0;
      bool barras = false;
      void MostrarBarras() override { barras = true; }
      void Barra1(int v, int m) override { barra1 << QStringLiteral("%1/%2").arg(v).arg(m); }
      void Barra2(int v, int m) override { maxBarra2 = std::max(maxBarra2, m), Q_UNUSED(v); }
      void Panel1(const QString& t) override {
        // The same step reported several times in a row is kept once; a step that returns after
        // another one is listed again. That is why the steps of the two declarations appear twice.
        if (pasos.isEmpty() || pasos.last() != t) pasos << t;
      }
    } r;
    CarpetaAnterior c = DosDeclaraciones();
    c.Fila("AGRETENC", {{"agretenc", "7"}, {"Nombre", "NUEVO"}, {"Marca", "M"}});
    c.Fila("PROVEDOR", {{"Proveedor", "11"}});
    // A repeated taxpayer counts as a record for the first bar, which therefore runs to 2, but it
    // is skipped and adds no second "Contribuyente" step.
    c.Fila("CONTRIB", {{"NIbrutos", "4321"}, {"Nombre", "REPETIDO"}});
    c.Escribir(carpeta_->path());
    importacion::ImportarVersionAnterior(carpeta_->path(), db_->Path(), &r);
    QVERIFY(r.barras);
    QCOMPARE(r.barra1, (QStringList{"0/2", "1/2", "2/2"}));
    const QString p = QStringLiteral("  Importando Datos ....  ");
    const QStringList declaracion = {p + "Montos Imponibles", p + "Pagos", p + "Retenciones p/DD.JJ.",
                                     p + "Proveedores p/DD.JJ.", p + "DD.JJ. Mensual"};
    QCOMPARE(r.pasos, QStringList({"  Importando Datos .... ", p + "Agentes de Retención", p + "Proveedores",
                                   p + "Contribuyente", p + "Integrantes de Firma",
                                   p + "Actividades del Contribuyente", p + "DD.JJ. Anual"}) +
                          declaracion + declaracion);  // "DD.JJ. Anual" once per taxpayer
    // The bar counts rows read, not rows stored: DNI and DIN with one number are two of the three,
    // though only one member results from them.
    QCOMPARE(r.maxBarra2, 3);  // the three firm members
  }

  void ANullAmountIsZero() {
    CarpetaAnterior c;
    c.Fila("CONTRIB", {{"NIbrutos", "1"}});
    c.Fila("CABDDJJ", Clave4("1", "2016", "0", " "));
    c.Fila("MOVDDJJ", Mas(Clave4("1", "2016", "0", " "), {{"Actividad", "5"}, {"ImpMarzo", "3.5"}}));
    // Same key as the row before, so its 9 must not replace or add to the 3.5 of March.
    c.Fila("MOVDDJJ", Mas(Clave4("1", "2016", "0", " "), {{"Actividad", "5"}, {"ImpMarzo", "9"}}));  // skipped
    Importar(c);
    // The missing January amount and unit count become 0.0. The old row names no code list: this
    // declaration of 2016 is expected to get Nomenclador 2, where the 2004 ones in
    // DosDeclaraciones get 1.
    QCOMPARE(Fila("MontosImponiblesDDJJAnual", "Imponible1,Imponible3,Unidades5,Nomenclador", "NIbrutos = 1"),
             QStringLiteral("0.0|3.5|0.0|2"));
  }
};

QTEST_MAIN(TstImportacionAnterior)
#include "tst_importacion_anterior.moc"
