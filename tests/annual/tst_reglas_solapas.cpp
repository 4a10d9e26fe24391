// The rules of the annual declaration's tabs without a window: the payment dates against their months,
// The rules of the annual declaration's tabs without a window: the payment dates against their months,
// the deposited amounts, the providers' checks, the copy's question and the enabled state of every
// control in each mode (the taxable amounts' and withholdings' checks: tests/core/tst_reglas_montos.cpp
// and tst_reglas_retencion.cpp).
#include <QtTest>

#include "annual/reglas_solapas.h"
#include "platform/sys/regional.h"

using namespace annual;

namespace {

// Plain lists and a state record go into the tab rules, and out come either a refusal, made of a
// message and the control to focus, or a map from control name to enabled. Month lists start at 0,
// so the suffix in a control name is the month minus one, while Meses counts from 1; the deposits
// have a thirteenth entry, index 12, for other payments. A null variant is a month without a
// payment date. Several tables change one list step by step, so a row depends on the lines above
// it.
QVariantList SinFechas() {
  QVariantList f;
  for (int i = 0; i < 12; ++i) f << QVariant();
  return f;
}

}  // namespace

class TstReglasSolapas : public QObject {
  Q_OBJECT

  QString decimal_;

 private slots:
  // The separator is read once, before the first test, and cleanup puts that same value back after
  // every row.
  void initTestCase() { decimal_ = sys::Regional().decimal; }
  void cleanup() { sys::Regional().decimal = decimal_; }

  // A payment may not fall in a year before the declaration's, nor in the same year before its own
  // month. Later dates are accepted.
  void pagos_data() {
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("hasta");
    QTest::addColumn<QVariantList>("fechas");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    QVariantList f = SinFechas();
    QTest::newRow("no dates") << 1 << 12 << f << QString() << QString();
    // Index 2 is March, so 15 February 2016 has the right year but comes a month too early.
    f[2] = QDate(2016, 2, 15);
    QTest::newRow("March paid in February") << 1 << 12 << f << kPagoAnteriorAlMes << "dpFecha_2";
    f[2] = QDate(2016, 3, 10);
    QTest::newRow("March paid in March") << 1 << 12 << f << QString() << QString();
    // January is a lower month number than March, but the year is later, so the month no longer
    // matters.
    f[2] = QDate(2017, 1, 10);
    QTest::newRow("March paid next January") << 1 << 12 << f << QString() << QString();
    f = SinFechas();
    // The month matches, December for December, and only the year is wrong, hence the other
    // message.
    f[11] = QDate(2015, 12, 20);
    QTest::newRow("December paid the year before") << 1 << 12 << f << kPagoOtroAnio << "dpFecha_11";
    f = SinFechas();
    // May is early by month and March by year. March is reported because the scan follows the
    // calendar, not the kind of error.
    f[4] = QDate(2016, 1, 5);
    f[2] = QDate(2015, 3, 5);
    QTest::newRow("first wrong month in calendar order") << 1 << 12 << f << kPagoOtroAnio << "dpFecha_2";
    f = SinFechas();
    // February paid in January would be refused, but a period from month 4 starts at index 3 and
    // the scan never reaches index 1.
    f[1] = QDate(2016, 1, 5);
    QTest::newRow("month outside the period not examined") << 4 << 12 << f << QString() << QString();
    // The early date at index 1 is still in the list, yet the refusal names index 5: June, paid on
    // 31 May.
    f[5] = QDate(2016, 5, 31);
    QTest::newRow("June paid in May, period from April") << 4 << 12 << f << kPagoAnteriorAlMes << "dpFecha_5";
  }
  void pagos() {
    QFETCH(int, desde);
    QFETCH(int, hasta);
    QFETCH(QVariantList, fechas);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    const auto r = ValidarPagos(2016, Meses{desde, hasta}, fechas);
    QCOMPARE(r.has_value(), !mensaje.isEmpty());
    if (r) {
      QCOMPARE(r->mensaje, mensaje);
      QCOMPARE(r->foco, foco);
    }
  }

  // The refusal names the first box that cannot be read as an amount. An empty box and a leading
  // minus are both accepted.
  void depositos_data() {
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    QStringList t;
    for (int i = 0; i < 13; ++i) t << "0";
    QTest::newRow("all zero") << t << QString() << QString();
    t[0] = "1.500,25";
    t[5] = "";
    t[12] = "-10";
    QTest::newRow("as typed, empty, negative") << t << QString() << QString();
    // The text is a well-formed number but too large: a Currency ends near 922,337,203,685,477.
    t[7] = "999999999999999";
    QTest::newRow("beyond a Currency") << t << kPagoNoValido << "txtDepositado_7";
    // Index 7 still holds the oversized amount. Index 3 comes first and is the one reported.
    t[3] = "1a";
    QTest::newRow("first unreadable one") << t << kPagoNoValido << "txtDepositado_3";
    // The list starts again from zeros, so the doubled sign at index 12 is the only error and
    // shows that the thirteenth box is checked too.
    t = QStringList();
    for (int i = 0; i < 13; ++i) t << "0";
    t[12] = "--5";
    QTest::newRow("other payments") << t << kPagoNoValido << "txtDepositado_12";
  }
  void depositos() {
    QFETCH(QStringList, textos);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    const auto r = ValidarDepositos(textos);
    QCOMPARE(r ? r->mensaje : QString(), mensaje);
    QCOMPARE(r ? r->foco : QString(), foco);
  }

  void proveedor_data() {
    QTest::addColumn<QString>("proveedor");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("none, with a mode") << "" << "Contado" << kProveedorObligatorio;
    // The purchase mode is demanded once a provider is given, with a message of its own.
    QTest::newRow("no mode") << "ACME" << "" << kModoCompraObligatorio;
    QTest::newRow("both") << "ACME" << "Contado" << QString();
  }
  void proveedor() {
    QFETCH(QString, proveedor);
    QFETCH(QString, modo);
    QFETCH(QString, mensaje);
    const auto r = ValidarProveedor(proveedor, modo);
    QCOMPARE(r ? r->mensaje : QString(), mensaje);
  }

  void confirmacionCopia() {
    // The source comes first, as text, and the destination second, as numbers. The order decides
    // which declaration the question says will be overwritten with data.
    QCOMPARE(ConfirmacionCopia("2005", "0", 2005, 1),
             QStringLiteral("¿Confirma la Copia de los datos de la DD.JJ. 2005/0 a la DD.JJ. 2005/1 ?"));
    QCOMPARE(kDestinoConDatos, QStringLiteral("Atención !!!  la DD.JJ. seleccionada ya posee datos\r"
                                              "                  Operación cancelada"));
  }

  // Which controls each mode enables.
  void habilitacion_data() {
    // The mode is stored as an int and cast back to Edicion in the test slot.
    QTest::addColumn<int>("edicion");
    QTest::addColumn<bool>("porUnidad");
    QTest::addColumn<QStringList>("habilitados");
    QTest::addColumn<QStringList>("deshabilitados");
    const QStringList entradas = {"txtAnioDDJJ", "dpPeriodoDesde", "txtDescripcion", "dcActividad", "dcAlicuota",
                                  "txtimponible_5", "txtUnidades_5", "dpFecha_5", "txtDepositado_5", "txtDepositado_12",
                                  "dcProveedor", "dcModoCompra", "txtAnticipo", "dpFechaR", "txtComprobante",
                                  "txtAgenteRetencion", "txtImporteRetenido", "cmdAyuda", "txtTotal", "txtNAgente",
                                  "txtNroDDJJ", "cmdGrabarMI", "cmdCancelarP", "cmdGrabarR"};
    // The rate is per unit here and the unit boxes stay closed all the same: outside an edit that
    // flag opens nothing.
    QTest::newRow("consult") << int(Edicion::Ninguna) << true
                             << QStringList{"cmdAgregarMI", "cmdModifP", "DataGrid2", "cmdSalir", "cmdPasaje",
                                            "cmdProveedores", "Frame2", "tab_5"}
                             << entradas;
    // The test uses the period April to December, so index 3 is the first open month and index 2
    // is closed. The grid, the exit button and the other tabs listed close during the edit.
    QTest::newRow("add amounts, rate per unit")
        << int(Edicion::AgregarMontos) << true
        << QStringList{"dcActividad", "dcAlicuota", "txtimponible_3", "txtUnidades_3", "txtimponible_11",
                       "cmdGrabarMI", "cmdCancelarMI", "Frame2", "tab_2"}
        << QStringList{"txtimponible_2", "txtUnidades_2", "cmdAgregarMI", "DataGrid2", "cmdSalir", "Frame3", "tab_3",
                       "tab_0", "dpFecha_5", "cmdGrabarP"};
    // The activity and the rate are locked while a row is modified. Without a rate per unit, the
    // units stay closed even inside the period, as index 3 shows.
    QTest::newRow("modify amounts, rate not per unit")
        << int(Edicion::ModificarMontos) << false << QStringList{"txtimponible_3", "cmdGrabarMI"}
        << QStringList{"dcActividad", "dcAlicuota", "txtUnidades_3", "txtUnidades_2", "txtimponible_2"};
    // Payments follow the same months, but box 12 belongs to none and opens as well.
    QTest::newRow("modify payments") << int(Edicion::ModificarPagos) << false
                                     << QStringList{"dpFecha_3", "txtDepositado_3", "txtDepositado_12", "cmdGrabarP"}
                                     << QStringList{"dpFecha_2", "txtDepositado_2", "txtTotal", "txtimponible_3"};
    QTest::newRow("add provider") << int(Edicion::AgregarProveedor) << false
                                  << QStringList{"dcProveedor", "dcModoCompra", "cmdGrabarPr"}
                                  << QStringList{"cmdProveedores", "cmdBajasPr", "DataGrid3"};
    QTest::newRow("modify provider") << int(Edicion::ModificarProveedor) << false << QStringList{"dcModoCompra"}
                                     << QStringList{"dcProveedor"};
    QTest::newRow("add withholding")
        << int(Edicion::AgregarRetencion) << false
        << QStringList{"txtAnticipo", "dpFechaR", "txtComprobante", "txtAgenteRetencion", "cmdAyuda",
                       "txtImporteRetenido"}
        << QStringList{"txtNAgente", "cmdPasaje", "DataGrid4"};
    // Of the entry boxes listed, only the amount can be changed on an existing withholding.
    QTest::newRow("modify withholding")
        << int(Edicion::ModificarRetencion) << false << QStringList{"txtImporteRetenido", "cmdGrabarR"}
        << QStringList{"txtAnticipo", "dpFechaR", "txtComprobante", "txtAgenteRetencion", "cmdAyuda"};
    QTest::newRow("modify header") << int(Edicion::ModificarCabecera) << false
                                   << QStringList{"dpPeriodoDesde", "txtDescripcion", "cmdGrabarC", "tab_1"}
                                   << QStringList{"txtAnioDDJJ", "txtNroDDJJ", "tab_0", "cmdAgregarMI"};
  }
  void habilitacion() {
    QFETCH(int, edicion);
    QFETCH(bool, porUnidad);
    QFETCH(QStringList, habilitados);
    QFETCH(QStringList, deshabilitados);
    EstadoVentana e;
    e.edicion = static_cast<Edicion>(edicion);
    // A header exists and it is the latest, so neither condition closes a control and the
    // differences between rows come from the mode and the rate.
    e.hayCabeceras = true;
    e.esUltima = true;
    e.periodo = Meses{4, 12};
    e.porUnidad = porUnidad;
    const QHash<QString, bool> h = Habilitacion(e);
    // The default is the opposite of what is expected, here and in the next loop, so a control
    // name absent from the map fails the test instead of passing unnoticed.
    for (const QString& n : habilitados) QVERIFY2(h.value(n, false), qPrintable(n));
    for (const QString& n : deshabilitados) QVERIFY2(!h.value(n, true), qPrintable(n));
  }

  // Without an activity of the year's list, adding opens no month; a row being modified has its own
  // activity and opens the period's months (and their units for a rate per unit).
  void habilitacionSinActividadesOfrecidas_data() {
    QTest::addColumn<int>("edicion");
    QTest::addColumn<bool>("abiertos");
    QTest::newRow("adding") << int(Edicion::AgregarMontos) << false;
    QTest::newRow("modifying") << int(Edicion::ModificarMontos) << true;
  }
  void habilitacionSinActividadesOfrecidas() {
    QFETCH(int, edicion);
    QFETCH(bool, abiertos);
    EstadoVentana e;
    e.hayCabeceras = true;
    e.esUltima = true;
    e.edicion = static_cast<Edicion>(edicion);
    e.sinActividades = true;
    e.porUnidad = true;
    e.periodo = Meses{4, 12};
    const QHash<QString, bool> h = Habilitacion(e);
    for (int i = 0; i < 12; ++i) {
      // Month 4 has index 3. When modifying, indexes 3 to 11 must be open and 0 to 2 closed; when
      // adding, all twelve must be closed.
      const bool enPeriodo = i >= 3;
      QCOMPARE(h.value(QStringLiteral("txtimponible_%1").arg(i)), abiertos && enPeriodo);
      QCOMPARE(h.value(QStringLiteral("txtUnidades_%1").arg(i)), abiertos && enPeriodo);
    }
  }

  // Not the latest declaration: nothing changes it; without activities no month takes amounts.
  void habilitacionSinCambios() {
    EstadoVentana e;
    e.hayCabeceras = true;
    e.esUltima = false;
    QHash<QString, bool> h = Habilitacion(e);
    for (const char* n : {"cmdModifC", "cmdBajasC", "cmdAgregarMI", "cmdModifMI", "cmdBajasMI", "cmdModifP",
                          "cmdAgregarPr", "cmdModifPr", "cmdBajasPr", "cmdAgregarR", "cmdModifR", "cmdBorrarR",
                          "cmdImprimirAnual"})
      QVERIFY2(!h.value(QLatin1String(n)), n);
    // A new declaration can still be added while an older one is selected.
    QVERIFY(h.value(QStringLiteral("cmdAgregarC")));
    e.esUltima = true;
    e.edicion = Edicion::AgregarMontos;
    e.sinActividades = true;
    e.porUnidad = true;
    // The map is worked out from the state passed in, so it has to be asked for again after each
    // change to e.
    h = Habilitacion(e);
    for (int i = 0; i < 12; ++i) {
      QVERIFY(!h.value(QStringLiteral("txtimponible_%1").arg(i)));
      QVERIFY(!h.value(QStringLiteral("txtUnidades_%1").arg(i)));
    }
    // A fresh state drops every flag set above. In it the first two tabs can be opened, while tabs
    // 2 and 5 are closed.
    e = EstadoVentana{};
    h = Habilitacion(e);
    QVERIFY(h.value(QStringLiteral("tab_0")) && h.value(QStringLiteral("tab_1")));
    QVERIFY(!h.value(QStringLiteral("tab_2")) && !h.value(QStringLiteral("tab_5")));
  }
};

QTEST_GUILESS_MAIN(TstReglasSolapas)
#include "tst_reglas_solapas.moc"
