// The database made from data/: every table with its columns in the program's order and its key, and
// how a key behaves when an insert leaves it out or gives it Null.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/database_file.h"

namespace {

// Builds a run of numbered names with both ends included: Numbered("Imponible", 1, 12) gives
// Imponible1 to Imponible12, with no zero padding. When from is greater than to, the list is
// empty.
QStringList Numbered(const QString& prefix, int from, int to, const QString& suffix = QString()) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << prefix + QString::number(i) + suffix;
  return out;
}

}  // namespace

// Builds one database for the whole run, then asks SQLite's own catalogue what it holds and
// compares that with lists written out here. The shape tests only read; the key test changes rows,
// but inside a transaction that is never committed, so the shared connection shows the same data
// to whichever row runs next. Row names double as table names in both data-driven tests, so
// renaming a row changes the table being tested.
class TestSchema : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Declared after dir_, so it is destroyed before the directory that holds the database is
  // removed.
  db::Connection cn_;

  // Reads the column names in declared order, cid being SQLite's position counted from 0. An
  // unknown table gives no rows rather than an error, so the result is an empty list and the
  // comparison in the caller fails.
  QStringList Columns(const QString& table) {
    QStringList out;
    db::Recordset rs;
    rs.Open(cn_, "SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
    for (; !rs.Eof(); rs.MoveNext()) out << rs.Text("name");
    return out;
  }

  // Here pk is 0 for a column outside the primary key and otherwise its place in the key, counted
  // from 1. Sorting by pk gives the order of the key, which can differ from the order of the
  // columns. A table without a primary key gives an empty list.
  QStringList Key(const QString& table) {
    QStringList out;
    db::Recordset rs;
    rs.Open(cn_, "SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", {table});
    for (; !rs.Eof(); rs.MoveNext()) out << rs.Text("name");
    return out;
  }

 private slots:
  // Qt Test runs this before the other slots; if the check or the opening fails here, none of the
  // tests run.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    cn_.Open(testsupport::MakeDatabase(dir_));
  }
  // Closes the connection while the directory still exists, since some platforms refuse to delete
  // a file that is open.
  void cleanupTestCase() { cn_.Close(); }

  // Each row gives a table's full column list and its key list, both in order. An empty key list
  // is an expectation too: it says the table has no primary key, so adding one makes the row fail.
  void everyTableHasItsColumnsInOrderAndItsKey_data() {
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("key");
    // The three columns that open the tables hanging from a declaration; anticipo adds two more
    // for the monthly ones. A change here moves the expected columns and keys of all the rows
    // built from them.
    const QStringList declaracion = {"NIbrutos", "AnioDDJJ", "NroDDJJ"};
    const QStringList anticipo = declaracion + QStringList{"Anticipo", "NroAnticipo"};

    QTest::newRow("Contribuyentes") << QStringList{
        "NIbrutos", "Nombre", "DomicilioFiscal", "CodPostalFiscal", "CodSubPostalFiscal", "CalleFiscal",
        "PuertaFiscal", "PisoFiscal", "DptoFiscal", "CodPostalNFiscal", "BarrioFiscal", "BarrioFiscalCod",
        "TeFiscal", "NombreFantasia", "DomicilioComercial", "CodPostalComercial", "CodSubPostalComercial",
        "CalleComercial", "PuertaComercial", "PisoComercial", "DptoComercial", "CodPostalNComercial",
        "BarrioComercial", "BarrioComercialCod", "TeComercial", "EstadoCivil", "TipoIva", "Cuit", "Sicop",
        "TipoEmpresa", "FechaInscripcion", "EstadoFirma", "FechaEstadoFirma", "NroAgenteRetencion",
        "EfectuaRetenciones", "CantidadSucursales", "TipoIngreso", "FechaCese", "CausaCese", "Suscriptor",
        "TipoDocS", "NroDocS", "EnCaracter"} << QStringList{"NIbrutos"};
    QTest::newRow("IntegrantesFirma") << QStringList{
        "NIbrutos", "TipoDoc", "NroDoc", "Nombre", "CodPostal", "CodSubPostal", "Calle", "Puerta", "Piso", "Dpto",
        "CodPostalN", "Domicilio", "Cargo", "EstadoCivil", "TipoDocC", "NroDocC", "NombreC"}
                                      << QStringList{"NIbrutos", "TipoDoc", "NroDoc"};
    QTest::newRow("ActividadesContribuyente")
        << QStringList{"NIbrutos", "Nomenclador", "TipoActividad", "Actividad", "FechaInicio", "FechaFinalizacion"}
        << QStringList{"NIbrutos", "Nomenclador", "TipoActividad"};
    QTest::newRow("Actividades") << QStringList{"Nomenclador", "Actividad", "Nombre", "DetalleIncluye",
                                                "DetalleNoIncluye"}
                                 << QStringList{"Nomenclador", "Actividad"};
    QTest::newRow("AlicuotasxActividad") << QStringList{"AnioDDJJ", "Actividad", "Alicuota", "Importe",
                                                        "MontoMinimo", "MontoxUnidad", "Maximo"}
                                         << QStringList{"AnioDDJJ", "Actividad", "Alicuota"};
    QTest::newRow("TSAnioNomenclador") << QStringList{"AnioDDJJ", "Nomenclador"} << QStringList{"AnioDDJJ"};
    QTest::newRow("TSNomenclador") << QStringList{"Nomenclador", "Descripcion"} << QStringList{"Nomenclador"};
    QTest::newRow("TSParametros") << QStringList{"Tipo", "Descripcion", "Valor"} << QStringList{"Tipo"};
    QTest::newRow("Vencimientos") << QStringList{"AnioAnticipo", "Anticipo", "FechaVto", "PorcInteres"}
                                  << QStringList{"AnioAnticipo", "Anticipo"};
    // The key starts with Moneda although Fecha is the first column, so the two lists must not be
    // made alike. The same happens in RetencionesxDDJJ, where AgenteRetencion comes before
    // Comprobante in the key only.
    QTest::newRow("Cotizacion") << QStringList{"Fecha", "Moneda", "Cotizacion"} << QStringList{"Moneda", "Fecha"};
    QTest::newRow("Proveedores") << QStringList{"Proveedor", "Nombre", "Domicilio", "CodPostal", "CodSubPostal",
                                                "Calle", "Puerta", "Piso", "Dpto", "CodPostalN", "NIbrutos", "Cuit"}
                                 << QStringList{"Proveedor"};
    QTest::newRow("AgentesRetencion") << QStringList{"AgenteRetencion", "Nombre", "Marca"}
                                      << QStringList{"AgenteRetencion"};
    QTest::newRow("HeadDDJJAnual") << declaracion + QStringList{"PeriodoDesde", "PeriodoHasta", "Descripcion"}
                                   << declaracion;
    // The months are interleaved, Fecha_1, Depositado_1, Fecha_2 and so on, which gives 4 + 2 * 12
    // = 28 columns. Two calls to Numbered would put the twelve dates first and fail the
    // comparison.
    QStringList pagos = declaracion + QStringList{"OtrosPagos"};
    for (int m = 1; m <= 12; ++m) pagos << QString("Fecha_%1").arg(m) << QString("Depositado_%1").arg(m);
    QTest::newRow("PagosDDJJ") << pagos << declaracion;
    // Here the months are grouped instead: the twelve Imponible columns come before the twelve
    // Unidades, and Nomenclador closes the list as column 30.
    QTest::newRow("MontosImponiblesDDJJAnual")
        << declaracion + QStringList{"Actividad", "Alicuota"} + Numbered("Imponible", 1, 12) +
               Numbered("Unidades", 1, 12) + QStringList{"Nomenclador"}
        << declaracion + QStringList{"Actividad", "Alicuota"};
    QTest::newRow("ProveedoresxDDJJ") << declaracion + QStringList{"Proveedor", "ModoCompra"}
                                      << declaracion + QStringList{"Proveedor"};
    QTest::newRow("RetencionesxDDJJ")
        << declaracion + QStringList{"Anticipo", "Fecha", "Comprobante", "AgenteRetencion", "ImporteRetenido"}
        << declaracion + QStringList{"Anticipo", "Fecha", "AgenteRetencion", "Comprobante"};
    QTest::newRow("HeadDDJJMensual")
        << anticipo + QStringList{"FechaPago", "TotalRetenciones", "OtrosAnticipos", "OtrosPagos", "TasaInteres",
                                  "TotalIntereses", "TotalPago", "SaldoAnterior", "Marca", "Saldo", "Moneda"}
        << anticipo;
    // Nomenclador is a plain column in this table, so two rows that differ only in it collide on
    // the key.
    QTest::newRow("MontoImponibleDDJJMensual")
        << anticipo + QStringList{"Nomenclador", "Actividad", "Alicuota", "ImponibleMensual", "Unidades"}
        << anticipo + QStringList{"Actividad", "Alicuota"};
    QTest::newRow("SaldosAnteriores") << QStringList{"NIbrutos", "Anticipo", "Saldo", "SaldoRetencion"}
                                      << QStringList{"NIbrutos", "Anticipo"};

    QTest::newRow("TSLocalidades") << QStringList{"CodPostal", "CodSubPostal", "Localidad", "Provincia"}
                                   << QStringList{"CodPostal", "CodSubPostal", "Localidad"};
    QTest::newRow("TSProvincias") << QStringList{"Provincia", "Nombre"} << QStringList{"Provincia"};
    QTest::newRow("TSCalles") << QStringList{"CodPostal", "CodSubPostal", "Calle", "Nombre"}
                              << QStringList{"CodPostal", "CodSubPostal", "Calle"};
    QTest::newRow("TSBarrios") << QStringList{"CodPostal", "CodSubPostal", "Barrio", "Nombre"}
                               << QStringList{"CodPostal", "CodSubPostal", "Barrio"};
    QTest::newRow("TSTipoIva") << QStringList{"TipoIva", "Abreviatura", "Detalle"} << QStringList{"TipoIva"};
    QTest::newRow("TSCausaCese") << QStringList{"CausaCese", "Detalle"} << QStringList{"CausaCese"};
    QTest::newRow("TSEstadoCivil") << QStringList{"EstadoCivil", "Detalle"} << QStringList{"EstadoCivil"};
    QTest::newRow("TSTipoEmpresa") << QStringList{"TipoEmpresa", "Detalle"} << QStringList{"TipoEmpresa"};
    QTest::newRow("TSEstadoFirma") << QStringList{"EstadoFirma", "Detalle"} << QStringList{"EstadoFirma"};
    QTest::newRow("TSTipoIngreso") << QStringList{"TipoIngreso", "Detalle"} << QStringList{"TipoIngreso"};
    QTest::newRow("TSModoCompra") << QStringList{"ModoCompra", "Detalle"} << QStringList{"ModoCompra"};
    QTest::newRow("TSTipoDocumento") << QStringList{"TipoDoc", "Abreviatura"} << QStringList{"TipoDoc"};
    QTest::newRow("TSMonedas") << QStringList{"Moneda", "Denominacion", "Abreviatura", "Simbolo"}
                               << QStringList{"Moneda"};

    // These nineteen names take positions 0 to 18, so the appends below must stay in this
    // sequence: the Extra columns at 19 to 21, the six bar code columns at 22 to 27 and
    // ImporteDepositar at 28.
    QStringList tmpHead = {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Anticipo", "NroAnticipo", "FechaPago",
                           "TotalImpuesto", "DifMinimo", "SaldoAnterior", "OtrosPagos", "OtrosAnticipos",
                           "TotalRetenciones", "TasaInteres", "TotalIntereses", "TotalPago", "FechaVto",
                           "MontoLetras", "SiVaBarra3", "Moneda"};
    tmpHead << "Extra1" << "Extra2" << "Extra3";  // positions 19-21, which no code names
    tmpHead << "Barra_1" << "Barra_2" << "Barra_3" << "SBarra_1" << "SBarra_2" << "SBarra_3";
    tmpHead << "ImporteDepositar";  // after the bar codes: their positions stay
    QTest::newRow("tmpHeadDDJJMensual") << tmpHead << QStringList{};
    QTest::newRow("tmpMovDDJJMensual") << QStringList{"Linea", "Actividad", "Nombre", "Alicuota", "Importe",
                                                      "ImponibleMensual", "Impuesto"}
                                       << QStringList{"Linea"};
    QTest::newRow("tmp1219Head") << QStringList{"Hoja", "NIbrutos", "TipoForm", "FechaCese", "CausaCese", "Lugar",
                                                "Fecha", "Observaciones", "Anticipo", "Anio", "Importe", "Monto"}
                                 << QStringList{"Hoja"};
    QStringList body1 = {"Hoja"};
    // Six groups of five columns follow Hoja, 31 in all, with the group number as the suffix:
    // Actividad1 to TipoAct1, then Actividad2 and onwards.
    for (int i = 1; i <= 6; ++i)
      body1 << QString("Actividad%1").arg(i) << QString("Nombre%1").arg(i) << QString("FechaInicio%1").arg(i)
            << QString("FechaFinal%1").arg(i) << QString("TipoAct%1").arg(i);
    QTest::newRow("tmp1219Body1") << body1 << QStringList{"Hoja"};
    QStringList body2 = {"Hoja"};
    // The outer loop is the group number, so all seven names ending in 1 come before those ending
    // in 2. With Hoja that makes 1 + 3 * 7 = 22 columns.
    for (int i = 1; i <= 3; ++i)
      for (const char* c : {"Doc", "Nombre", "Domicilio", "Cargo", "EstadoCivil", "DocC", "NombreC"})
        body2 << QString(c) + QString::number(i);
    QTest::newRow("tmp1219Body2") << body2 << QStringList{};
    QStringList hoja = {"Hoja", "NIbrutos", "AnioDDJJ", "NroDDJJ"};
    // Three columns for each of six groups follow the four leading ones; the Linea columns are
    // then added as a block of their own, not inside the groups, for 4 + 18 + 6 = 28.
    for (int i = 1; i <= 6; ++i)
      hoja << QString("Actividad%1").arg(i) << QString("Nombre%1").arg(i) << QString("ImpAlicuota%1").arg(i);
    hoja << Numbered("Linea", 1, 6);  // the lines' numbers, running on across the sheets
    QTest::newRow("tmpHoja") << hoja << QStringList{};
    QTest::newRow("tmpRubroII") << QStringList{"Hoja", "Mes", "NombreMes"} + Numbered("Imponible", 1, 6)
                                << QStringList{};
    QTest::newRow("tmpRubroIII") << QStringList{"Hoja", "Mes", "Fecha", "Impuesto", "DifMinimo", "Retenciones",
                                                "Depositado"}
                                 << QStringList{};
    QTest::newRow("tmpTRubroIII") << QStringList{"NIbrutos", "AnioDDJJ", "NroDDJJ", "Impuesto", "DifMinimo",
                                                 "Retenciones", "Depositado", "OtrosPagos", "Lugar", "Fecha",
                                                 "NroControl"}
                                  << QStringList{};
  }

  // Runs once for each row. The columns are compared first, so a table that does not exist fails
  // there even when its expected key is empty.
  void everyTableHasItsColumnsInOrderAndItsKey() {
    QFETCH(QStringList, columns);
    QFETCH(QStringList, key);
    const QString table = QString::fromLatin1(QTest::currentDataTag());
    QCOMPARE(Columns(table), columns);
    QCOMPARE(Key(table), key);
  }

  // Catches a table added without a row above, which the row-by-row test cannot notice; there are
  // 42 rows, and both have to change together. SQLite's internal tables count as well: using
  // AUTOINCREMENT, for example, would add sqlite_sequence and raise the total.
  void theDatabaseHoldsExactlyTheseTables() {
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt(), 42);
  }

  // A one-column whole-number key is a key like the others: left out it takes its default 0 (a second
  // such row is a duplicate), and a Null is refused; the engine never makes a number up for it.
  void aKeyLeftOutTakesItsDefaultAndIsNeverMadeUp_data() {
    // The tables listed have a key of one column. In SQLite a column declared exactly INTEGER
    // PRIMARY KEY stands for the rowid and is numbered by the engine when left out, which is the
    // behaviour these rows rule out.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("other");  // a column set on the inserted row
    QTest::newRow("Contribuyentes") << "NIbrutos" << "Nombre";
    QTest::newRow("Proveedores") << "Proveedor" << "Nombre";
    QTest::newRow("AgentesRetencion") << "AgenteRetencion" << "Nombre";
    QTest::newRow("TSParametros") << "Tipo" << "Descripcion";
    QTest::newRow("TSAnioNomenclador") << "AnioDDJJ" << "Nomenclador";
    QTest::newRow("tmp1219Head") << "Hoja" << "Lugar";
  }

  // Goes through four inserts on one table: without a key, without a key again, with a Null key,
  // and through a recordset. Names of tables and columns cannot be bound as SQL parameters, so
  // they are put into the text; they come only from the rows above.
  void aKeyLeftOutTakesItsDefaultAndIsNeverMadeUp() {
    QFETCH(QString, key);
    QFETCH(QString, other);
    const QString table = QString::fromLatin1(QTest::currentDataTag());
    db::Transaction tx(cn_);  // never committed: the table is as it was for the next row
    // Emptied first, so that a stored row with key 0 cannot make the first insert a duplicate and
    // the query for the key can only find the new row.
    cn_.Execute(QString("DELETE FROM %1").arg(table));
    cn_.Execute(QString("INSERT INTO %1 (%2) VALUES ('1')").arg(table, other));
    // An automatic number would show here as 1, the first rowid SQLite gives in an empty table.
    QCOMPARE(cn_.Scalar(QString("SELECT %1 FROM %2").arg(key, table)), QVariant(qlonglong(0)));
    // QFAIL is reached only when the insert goes through; it is not a DbError, so the catch cannot
    // hide it.
    try {
      cn_.Execute(QString("INSERT INTO %1 (%2) VALUES ('2')").arg(table, other));
      QFAIL("a second row without a key is a duplicate");
    } catch (const db::DbError& e) {
      // The number is checked so that some other database error does not pass for the duplicate.
      QCOMPARE(e.Number(), db::kErrDuplicateKey);
    }
    // Any DbError is accepted here, unlike the duplicate above, where the number matters too.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             cn_.Execute(QString("INSERT INTO %1 (%2, %3) VALUES (NULL, '3')").arg(table, key, other)));
    // Still one row, so neither refused insert left anything behind, and the transaction can go on
    // being used after them.
    QCOMPARE(cn_.Scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt(), 1);
    // Through a recordset: a new row whose key is not set is stored with key 0, as the table's default.
    cn_.Execute(QString("DELETE FROM %1").arg(table));
    // Declared after tx, so it is destroyed before the transaction ends. The table is empty again
    // at this point, so the recordset opens without rows and AddNew supplies the only one.
    db::Recordset rs;
    rs.Open(cn_, QString("SELECT * FROM %1").arg(table));
    rs.AddNew();
    rs.SetValue(other, "4");
    rs.Update();
    // The default has to be visible in two places: in the recordset's current row after Update,
    // without reopening it, and in the table itself, which the next line reads.
    QCOMPARE(rs.Value(key), QVariant(qlonglong(0)));
    QCOMPARE(cn_.Scalar(QString("SELECT %1 FROM %2").arg(key, table)), QVariant(qlonglong(0)));
  }
};

// Supplies a main with no graphical application, so the test runs without a display. The moc
// include after it is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
