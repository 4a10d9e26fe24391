// Which controls of the monthly window accept input in each of its states, without a window.
#include <QtTest>

#include "monthly/reglas_habilitacion.h"

using namespace monthly;

namespace {

// Every control, frame and tab the window switches (the amounts and withholdings tabs switch their own
// inputs).
const QStringList kTodos = {
    "tab_0", "tab_1", "tab_2", "tab_3", "Frame1", "Frame2", "Frame3", "DataGrid1", "cmdOtroContrib", "cmdNDDJJ",
    "DataGrid3", "DataGrid2", "DataGrid4", "cmdSalir", "cmdAgregar", "cmdBorrar", "cmdImprimirAnticipo",
    "cmdActualiza", "txtAnticipo", "txtNroAnticipo", "cmdGrabar", "cmdCancelar", "cmdAgregarMI", "cmdModifMI",
    "cmdBajasMI", "cmdAgregarR", "cmdModifR", "cmdBorrarR"};

// Every browsing row starts from this list, even the one for a taxpayer without declarations. The
// editing rows leave it out: during an edit tab_0, cmdSalir and the grids are expected to be off.
const QStringList kConsulta = {"tab_0", "Frame1", "Frame2", "Frame3", "DataGrid1", "cmdOtroContrib", "cmdNDDJJ",
                               "DataGrid3", "DataGrid2", "DataGrid4", "cmdSalir"};
// Switched as one block, for rows where changes are allowed. cmdActualiza stays out because it
// follows its own flag and can be on while this block is off.
const QStringList kCambios = {"cmdAgregar", "cmdBorrar", "cmdImprimirAnticipo", "cmdAgregarMI", "cmdModifMI",
                              "cmdBajasMI", "cmdAgregarR", "cmdModifR", "cmdBorrarR"};

// The five flags are positional and of one type, so two swapped arguments still compile. edicion
// and numeracionRechazada keep their defaults, which the browsing rows rely on to mean that no
// edit is open.
EstadoMensual Navegando(bool anuales, bool anticipos, bool ultimaDDJJ, bool ultimoAnticipo, bool actualizable) {
  EstadoMensual e;
  e.hayAnuales = anuales;
  e.hayAnticipos = anticipos;
  e.esUltimaDDJJ = ultimaDDJJ;
  e.esUltimoAnticipo = ultimoAnticipo;
  e.anticipoActualizable = actualizable;
  return e;
}

// Starts with all five flags true, the browsing state with the most controls on, so whatever an
// editing row expects to be off is off because of edicion or rechazada.
EstadoMensual Editando(Edicion ed, bool rechazada = false) {
  EstadoMensual e = Navegando(true, true, true, true, true);
  e.edicion = ed;
  e.numeracionRechazada = rechazada;
  return e;
}

}  // namespace

// Must stand outside any namespace, because the macro specializes a global Qt template, and before
// the class, whose addColumn and QFETCH use the type.
Q_DECLARE_METATYPE(monthly::EstadoMensual)

class TstReglasHabilitacion : public QObject {
  Q_OBJECT

 private slots:
  void table_data() {
    QTest::addColumn<EstadoMensual>("estado");
    QTest::addColumn<QStringList>("habilitados");  // every other control of the table is disabled
    const QStringList tabs = {"tab_1", "tab_2", "tab_3"};

    QTest::newRow("taxpayer without declarations") << Navegando(false, false, false, false, false) << kConsulta;
    // hayAnuales false outweighs both latest flags: the expected list equals that of the row
    // above.
    QTest::newRow("stale flags without declarations change nothing")
        << Navegando(false, false, true, true, false) << kConsulta;
    // Without advances tab_2 and tab_3 stay closed, while the kCambios block is already on.
    QTest::newRow("latest declaration without advances: only adding")
        << Navegando(true, false, true, true, false)
        << kConsulta + QStringList{"tab_1"} + kCambios;
    // An older declaration loses kCambios, yet anticipoActualizable still turns cmdActualiza on:
    // the two depend on different flags.
    QTest::newRow("declaration that is not the latest")
        << Navegando(true, true, false, true, true) << kConsulta + tabs + QStringList{"cmdActualiza"};
    QTest::newRow("older version of the month")
        << Navegando(true, true, true, false, false) << kConsulta + tabs;
    QTest::newRow("newest version, never printed")
        << Navegando(true, true, true, true, false) << kConsulta + tabs + kCambios;
    QTest::newRow("newest version, printed") << Navegando(true, true, true, true, true)
                                             << kConsulta + tabs + kCambios + QStringList{"cmdActualiza"};

    QTest::newRow("adding an advance")
        << Editando(Edicion::Anticipo) << QStringList{"tab_1", "Frame1", "txtAnticipo", "cmdGrabar", "cmdCancelar"};
    // A refused number takes away cmdGrabar alone, so the user can still type another month or
    // cancel.
    QTest::newRow("adding an advance whose month may not take a new version")
        << Editando(Edicion::Anticipo, true) << QStringList{"tab_1", "Frame1", "txtAnticipo", "cmdCancelar"};
    QTest::newRow("editing a taxable amount")
        << Editando(Edicion::Montos)
        << QStringList{"tab_2", "Frame2"};
    QTest::newRow("editing a withholding")
        << Editando(Edicion::Retenciones)
        << QStringList{"tab_3", "Frame3"};
  }
  void table() {
    QFETCH(EstadoMensual, estado);
    QFETCH(QStringList, habilitados);
    const QHash<QString, bool> h = Habilitacion(estado);
    for (const QString& nombre : kTodos) {
      // value() returns false for a missing key, so without this check a control dropped from the
      // table would pass as disabled.
      QVERIFY2(h.contains(nombre), qPrintable(nombre));
      QVERIFY2(h.value(nombre) == habilitados.contains(nombre), qPrintable(nombre));
    }
    // The loop above walks kTodos, so a misspelled name in an expected list would go unnoticed
    // there.
    for (const QString& nombre : habilitados) QVERIFY2(kTodos.contains(nombre), qPrintable(nombre));
    // The tabs' inputs are their own: the table never names them.
    for (const char* propio : {"dcActividad", "txtDetAct", "dcAlicuota", "txtimponible", "txtUnidades",
                               "cmdGrabarMI", "cmdCancelarMI", "dpFechaR", "txtComprobante", "txtAgenteRetencion", "cmdAyuda", "txtImporteRetenido",
                               "cmdGrabarR", "cmdCancelarR", "txtNAgente"})
      QVERIFY2(!h.contains(QLatin1String(propio)), propio);
  }
};

QTEST_GUILESS_MAIN(TstReglasHabilitacion)
#include "tst_reglas_habilitacion.moc"
