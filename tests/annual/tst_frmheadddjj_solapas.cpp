// The annual declaration window's tabs driven by their controls: the payments of a declaration from
// April, the taxable amounts with a rate per unit and without, the providers and the withholdings with
// their duplicates, the deletes with a voucher holding an apostrophe, the copy of the withholdings to
// another declaration of the year, and no input enabled after any Save or Cancel.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "annual/frmheadddjj.h"
#include "declaraciones/panel_montos.h"
#include "annual/frmmigrardatos.h"
#include "annual/reglas_solapas.h"
#include "core/reglas_montos.h"
#include "core/dataenvironment.h"
#include "core/reglas_retencion.h"
#include "declaraciones/panel_retenciones.h"
#include "platform/sys/regional.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using namespace annual;
using core::de;
using testsupport::ActivateTaxpayer;
using testsupport::CountRows;
using testsupport::Exec;
using testsupport::Scalar;

namespace {

constexpr qint64 kNib = 2500;
constexpr int kActividad = 999990;
constexpr qint64 kAgente = 100014;
const QString kAtencion = QStringLiteral("Atención");

// The declaration number is left as a parameter: tests pass {1} for 2016/1 and {0} for 2016/0. The
// 2500 repeats kNib and the literals of the INSERTs in init, so they change together.
const QString kClave = QStringLiteral("NIbrutos = 2500 AND AnioDDJJ = 2016 AND NroDDJJ = ?");

}  // namespace

// Qt Test runs init and cleanup around each test and each data row, so every run has its own
// database and window. Tests seed extra rows with SQL, open the window with OpenActive, go to a
// tab with Solapa and press buttons by name. They then check either the refusal, through
// SoloMensaje, or an empty message log, and read the stored row back with SQL instead of trusting
// what the window shows.
class TstFrmHeadDDJJSolapas : public testsupport::FormTest<frmHeadDDJJ> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;
  // The formats found on entry. sys::Regional() is global, so cleanup puts these back for whatever
  // runs next.
  sys::RegionalFormats regional_;

  // The declaration 2016/nro, chosen in the header grid.
  void Seleccionar(int nro) {
    // The row is found by its NroDDJJ and not by a fixed position. The recordset's row number is
    // then used as the grid's, which holds as long as the grid lists the recordset in its own
    // order.
    db::Recordset& rs = de().rsHeadDDJJAnual;
    for (int row = 0; row < rs.RecordCount(); ++row)
      if (rs.ValueAt(row, rs.FieldIndex(QStringLiteral("NroDDJJ"))).toInt() == nro) {
        W().DataGrid1->setCurrentIndex(W().DataGrid1->model()->index(row, 1));
        return;
      }
    // QFAIL returns from this helper only. The calling test is marked as failed but goes on with
    // whatever declaration was current.
    QFAIL("declaration not listed");
  }
  // The tabs used here are 2 for the taxable amounts, 3 for the payments, 4 for the providers and
  // 5 for the withholdings.
  void Solapa(int tab) { W().SSTab1->setCurrentIndex(tab); }
  // Every input of every tab is disabled: the consult mode.
  void SinEntradasHabilitadas() {
    // The search goes through all descendants, so inputs on tabs that are not in front are checked
    // as well.
    for (QWidget* w : W().findChildren<QWidget*>()) {
      const bool entrada = qobject_cast<QLineEdit*>(w) || qobject_cast<ui::DataCombo*>(w) ||
                           qobject_cast<ui::NullableDateEdit*>(w);
      // Inputs without an object name are passed over; for the others a failure prints the name of
      // the one left enabled.
      if (entrada && w->objectName().size() > 0) QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }
  }
  // Checks a refusal: the critical message titled kAtencion and, unless foco is empty, where the
  // focus went. It clears the log at the end, so a test can chain several refused Saves and still
  // ask for an empty log after the one that succeeds.
  void SoloMensaje(const QString& texto, const QString& foco) {
    COMPARE_ONLY_MESSAGE(texto, ui::vbCritical, kAtencion);
    // The focus may be on an editor inside a composite control such as a date box, so the parent's
    // name is accepted too.
    if (!foco.isEmpty()) QVERIFY2(QApplication::focusWidget() && (QApplication::focusWidget()->objectName() == foco ||
                                                                  QApplication::focusWidget()->parentWidget()->objectName() == foco),
                                  qPrintable(foco));
    ui::testing::ClearLog();
  }

 private slots:
  void init() {
    // Saved before the two lines below change it; cleanup relies on this copy.
    regional_ = sys::Regional();
    // Comma for decimals and point for thousands: the typed texts such as 1234,56 and the expected
    // ones such as 1.386,06 are written for this pair.
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion) VALUES (2500,'CON DDJJ SRL',"
                        "'2000-01-01')"));
    // 2016/1 (the latest) from April, 2016/0 the whole year.
    Exec(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) VALUES "
                        "(2500,2016,1,'2016-04-01','2016-12-31'), (2500,2016,0,'2016-01-01','2016-12-31')"));
    // The latest declaration has 111.5 in January, before its period starts in April, and 40 in
    // April. That gives a total of 151,50 that includes an amount the window must not let the user
    // edit. The other declaration has no payments, so mixing the two up shows at once.
    Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Fecha_1, Depositado_1, Depositado_4) "
                        "VALUES (2500,2016,1,'2016-01-20',111.5,40), (2500,2016,0,NULL,0,0)"));
    Exec(QStringLiteral("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (2, 999990, 'PRUEBA')"));
    Exec(QStringLiteral("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, "
                        "FechaInicio) VALUES (2500, 2, 1, 999990, '2000-01-01')"));
    // The two rates differ in MontoxUnidad. Rate 1 has 0 and takes amounts alone; rate 2 has 5 and
    // also asks for units.
    Exec(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
                        "MontoxUnidad) VALUES (2016,999990,1,3.5,100,0), (2016,999990,2,1,0,5)"));
    Exec(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal) VALUES "
                        "(1,'ACME SA',6300,0), (2,'OTRO SRL',6300,0)"));
    ActivateTaxpayer(kNib);
  }
  void cleanup() {
    // The window is destroyed before the database it reads from, and the regional formats are
    // restored last, once no control is left to use them.
    w_.reset();
    ui::testing::ClearDialogs();
    db_.reset();
    sys::Regional() = regional_;
  }

  // ---- Payments.

  void pagos() {
    OpenActive();
    // Going to 2016/0 and back makes the payments tab load twice. The total checked below belongs
    // to 2016/1, so a tab that did not follow the header grid would fail.
    Seleccionar(0);
    Seleccionar(1);
    Solapa(3);
    // 111.50 of January plus 40 of April.
    QCOMPARE(W().txtTotal->text(), QStringLiteral("151,50"));
    Click(QStringLiteral("cmdModifP"));
    QCOMPARE(W().Frame3->title(), QStringLiteral("  Modificar Pagos de DD.JJ.  "));
    // The arrays start at 0, so indices 0 to 2 are January to March, the months before the period.
    for (int i = 0; i < 3; ++i) {
      QVERIFY(!W().dpFecha[i]->isEnabled());
      QVERIFY(!W().txtDepositado[i]->isEnabled());
    }
    QVERIFY(W().dpFecha[3]->isEnabled());
    // Index 12 is the box after the twelve months, stored in OtrosPagos.
    QVERIFY(W().txtDepositado[12]->isEnabled());
    // During an edit the user cannot leave for another tab.
    QVERIFY(!W().SSTab1->isTabEnabled(0));
    // Two wrong months: only the first in calendar order is reported.
    W().dpFecha[5]->SetValue(QDate(2016, 5, 31));
    // June has the last day of May, one day too early, and December has a date in the year before.
    // Both are wrong when Save is pressed.
    W().dpFecha[11]->SetValue(QDate(2015, 12, 20));
    Click(QStringLiteral("cmdGrabarP"));
    SoloMensaje(kPagoAnteriorAlMes, QStringLiteral("dpFecha_5"));
    W().dpFecha[5]->SetValue(QDate(2016, 6, 10));
    Click(QStringLiteral("cmdGrabarP"));
    // With June corrected, the same Save gets as far as December and reports its own, different
    // message.
    SoloMensaje(kPagoOtroAnio, QStringLiteral("dpFecha_11"));
    // December dated in January of the next year is accepted.
    W().dpFecha[11]->SetValue(QDate(2017, 1, 10));
    Type(W().txtDepositado[5], QStringLiteral("1234,56"));
    // The box is emptied, not set to 0; Save has to store 0 for it, as checked below.
    Type(W().txtDepositado[12], QString());
    Click(QStringLiteral("cmdGrabarP"));
    QVERIFY(ui::testing::Log().isEmpty());
    SinEntradasHabilitadas();
    // January keeps its stored date and amount; the typed ones arrive as typed.
    QCOMPARE(Scalar(QStringLiteral("SELECT Fecha_1 FROM PagosDDJJ WHERE ") + kClave, {1}).toString(),
             QStringLiteral("2016-01-20"));
    QCOMPARE(Scalar(QStringLiteral("SELECT Depositado_1 FROM PagosDDJJ WHERE ") + kClave, {1}).toDouble(), 111.5);
    QCOMPARE(Scalar(QStringLiteral("SELECT Fecha_6 FROM PagosDDJJ WHERE ") + kClave, {1}).toString(),
             QStringLiteral("2016-06-10"));
    QCOMPARE(Scalar(QStringLiteral("SELECT Depositado_6 FROM PagosDDJJ WHERE ") + kClave, {1}).toDouble(), 1234.56);
    QCOMPARE(Scalar(QStringLiteral("SELECT OtrosPagos FROM PagosDDJJ WHERE ") + kClave, {1}).toDouble(), 0.0);
    // A month left without a date is stored as NULL.
    QVERIFY(Scalar(QStringLiteral("SELECT Fecha_7 FROM PagosDDJJ WHERE ") + kClave, {1}).isNull());
    // 111.50 + 40 + 1234.56 + 0 = 1386.06, so the total was worked out again after Save.
    QCOMPARE(W().txtTotal->text(), QStringLiteral("1.386,06"));
  }

  void pagosCancelar() {
    // No declaration is chosen here: the window opens on the latest one, 2016/1, which is why the
    // queries below bind 1.
    OpenActive();
    Solapa(3);
    Click(QStringLiteral("cmdModifP"));
    // May has no date and an amount of 0, so anything typed into it has to be undone completely.
    Type(W().txtDepositado[4], QStringLiteral("999"));
    W().dpFecha[4]->SetValue(QDate(2016, 5, 5));
    Click(QStringLiteral("cmdCancelarP"));
    SinEntradasHabilitadas();
    QCOMPARE(W().txtDepositado[4]->text(), QStringLiteral("0,00"));
    QVERIFY(W().dpFecha[4]->IsNull());
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window being on screen.
    QVERIFY(W().txtOculta[4]->isVisibleTo(&W()));
    // Had the typed 999 been kept, the total would be 1.150,50.
    QCOMPARE(W().txtTotal->text(), QStringLiteral("151,50"));
    QVERIFY(Scalar(QStringLiteral("SELECT Fecha_5 FROM PagosDDJJ WHERE ") + kClave, {1}).isNull());
  }

  // ---- Taxable amounts.

  void montosPorUnidad() {
    OpenActive();
    Solapa(2);
    Click(QStringLiteral("cmdAgregarMI"));
    QCOMPARE(W().Frame2->title(), QStringLiteral("  Agregar Montos Imponibles de DD.JJ.  "));
    for (int i = 0; i < 3; ++i) QVERIFY(!W().Montos->txtimponible[i]->isEnabled());
    QVERIFY(W().Montos->txtimponible[3]->isEnabled());
    // The units stay closed even for April until a rate per unit is chosen.
    QVERIFY(!W().Montos->txtUnidades[3]->isEnabled());
    // Nothing chosen.
    Click(QStringLiteral("cmdGrabarMI"));
    // The refusals come one at a time: first the missing activity, then the missing rate, then the
    // missing units.
    SoloMensaje(kActividadObligatoria, QString());
    W().Montos->dcActividad->SetBoundValue(kActividad);
    Click(QStringLiteral("cmdGrabarMI"));
    SoloMensaje(kAlicuotaObligatoria, QString());
    W().Montos->dcAlicuota->SetBoundValue(2);
    QCOMPARE(W().Montos->AlicuotaSeleccionada, 2);
    // Choosing rate 2 opens the units, but again just for the months of the period.
    for (int i = 0; i < 3; ++i) QVERIFY(!W().Montos->txtUnidades[i]->isEnabled());
    QVERIFY(W().Montos->txtUnidades[3]->isEnabled());
    Type(W().Montos->txtimponible[3], QStringLiteral("1500,5"));
    Click(QStringLiteral("cmdGrabarMI"));
    // April has an amount and no units, which rate 2 does not allow; the focus goes to April's
    // units box.
    SoloMensaje(kRequiereUnidades, QStringLiteral("txtUnidades_3"));
    Type(W().Montos->txtUnidades[3], QStringLiteral("12"));
    Click(QStringLiteral("cmdGrabarMI"));
    QVERIFY(ui::testing::Log().isEmpty());
    SinEntradasHabilitadas();
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual"), kClave, {1}), qint64(1));
    // Index 3 of the boxes is column Imponible4, since the columns count the months from 1.
    QCOMPARE(Scalar(QStringLiteral("SELECT Imponible4 FROM MontosImponiblesDDJJAnual WHERE ") + kClave, {1}).toDouble(),
             1500.5);
    QCOMPARE(Scalar(QStringLiteral("SELECT Unidades4 FROM MontosImponiblesDDJJAnual WHERE ") + kClave, {1}).toInt(), 12);
    QCOMPARE(Scalar(QStringLiteral("SELECT Alicuota FROM MontosImponiblesDDJJAnual WHERE ") + kClave, {1}).toInt(), 2);
    // The test never enters a Nomenclador; the stored 2 is the one in the taxpayer's activity row.
    QCOMPARE(Scalar(QStringLiteral("SELECT Nomenclador FROM MontosImponiblesDDJJAnual WHERE ") + kClave, {1}).toInt(), 2);

    // The same activity and rate again.
    Click(QStringLiteral("cmdAgregarMI"));
    W().Montos->dcActividad->SetBoundValue(kActividad);
    W().Montos->dcAlicuota->SetBoundValue(2);
    Click(QStringLiteral("cmdGrabarMI"));
    // Activity and rate are enough to make a duplicate, although no amount was typed this time.
    // The edit stays open after the refusal, so Cancel is needed to get back to browsing.
    SoloMensaje(kAlicuotaExistente, QString());
    QVERIFY(Enabled(QStringLiteral("cmdGrabarMI")));
    Click(QStringLiteral("cmdCancelarMI"));
    SinEntradasHabilitadas();
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual"), kClave, {1}), qint64(1));

    // Modify: the activity and rate stay, the months of the period and their units open.
    Click(QStringLiteral("cmdModifMI"));
    QVERIFY(!W().Montos->dcActividad->isEnabled());
    QVERIFY(!W().Montos->dcAlicuota->isEnabled());
    QVERIFY(W().Montos->txtUnidades[3]->isEnabled());
    QVERIFY(!W().Montos->txtimponible[2]->isEnabled());
    Type(W().Montos->txtimponible[4], QStringLiteral("200"));
    Type(W().Montos->txtUnidades[4], QStringLiteral("3"));
    Click(QStringLiteral("cmdGrabarMI"));
    QVERIFY(ui::testing::Log().isEmpty());
    SinEntradasHabilitadas();
    QCOMPARE(Scalar(QStringLiteral("SELECT Imponible5 FROM MontosImponiblesDDJJAnual WHERE ") + kClave, {1}).toDouble(),
             200.0);
    // April was not touched in this edit and has to keep the amount from the first Save.
    QCOMPARE(Scalar(QStringLiteral("SELECT Imponible4 FROM MontosImponiblesDDJJAnual WHERE ") + kClave, {1}).toDouble(),
             1500.5);
  }

  void montosSinUnidades() {
    OpenActive();
    Solapa(2);
    Click(QStringLiteral("cmdAgregarMI"));
    W().Montos->dcActividad->SetBoundValue(kActividad);
    W().Montos->dcAlicuota->SetBoundValue(1);
    // Rate 1 has nothing per unit, so all the units boxes stay closed, those of the period
    // included.
    for (QLineEdit* u : W().Montos->txtUnidades) QVERIFY(!u->isEnabled());
    // December, without units: Save has to accept it for this rate.
    Type(W().Montos->txtimponible[11], QStringLiteral("10"));
    Click(QStringLiteral("cmdGrabarMI"));
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(Scalar(QStringLiteral("SELECT Imponible12 FROM MontosImponiblesDDJJAnual WHERE ") + kClave, {1}).toDouble(),
             10.0);
    // The delete removes that row only.
    Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota) "
                        "VALUES (2500,2016,0,999990,1)"));
    // The answer is queued before the click, because the question comes up while the click is
    // being handled.
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBajasMI"));
    // The question has Cancel as its default button, so pressing Enter does not delete.
    COMPARE_ONLY_MESSAGE(core::Textos(core::VarianteMontos::Anual).confirmacionBorrado, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2,
                         kTituloBorradoRegistros);
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual"), kClave, {1}), qint64(0));
    // The row of 2016/0 has the same activity and rate. A delete that left NroDDJJ out of its
    // condition would have removed it as well.
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual"), kClave, {0}), qint64(1));
  }

  // A rate the list does not hold changes nothing.
  void alicuotaInexistente() {
    OpenActive();
    Solapa(2);
    Click(QStringLiteral("cmdAgregarMI"));
    W().Montos->dcActividad->SetBoundValue(kActividad);
    W().Montos->dcAlicuota->SetBoundValue(2);
    // The rates go from the table and the list is then loaded again, so the bound value 2 no
    // longer has a row behind it. The change handler is called directly to make it look for that
    // missing rate; the earlier selection and its per-unit flag have to survive, with no message.
    Exec(QStringLiteral("DELETE FROM AlicuotasxActividad WHERE Actividad = 999990"));
    de().CargaAlicuotasxActividad(2016, kActividad);
    W().Montos->dcAlicuota_Change();
    QCOMPARE(W().Montos->AlicuotaSeleccionada, 2);
    QVERIFY(W().Montos->PorUnidad);
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // A row of an activity that ended in June (left by a posted advance) is no longer offered, yet it can
  // be modified: the combos show its activity and rate, the period's months open, and Save stores them.
  void montosDeActividadFinalizada_data() {
    QTest::addColumn<bool>("otraActividad");
    QTest::newRow("another activity still offered") << true;
    QTest::newRow("its only activity ended") << false;
  }
  void montosDeActividadFinalizada() {
    QFETCH(bool, otraActividad);
    // The delete comes before the next INSERT, so in this case the ended activity is the only one
    // the taxpayer has left.
    if (!otraActividad) Exec(QStringLiteral("DELETE FROM ActividadesContribuyente"));
    Exec(QStringLiteral("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, "
                        "FechaInicio, FechaFinalizacion) VALUES (2500, 2, 2, 888880, '2000-01-01', '2016-06-30')"));
    Exec(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
                        "MontoxUnidad) VALUES (2016,888880,3,2,0,0)"));
    // The amounts row is written straight to the table, since the window would not offer the ended
    // activity for a new one.
    Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                        "Nomenclador, Imponible4) VALUES (2500,2016,1,888880,3,2,100)"));
    OpenActive();
    Solapa(2);
    QCOMPARE(W().Montos->dcActividad->FindBound(888880), -1);  // not offered
    Click(QStringLiteral("cmdModifMI"));
    // The combo cannot find the activity in its list, yet it has to show its number.
    QCOMPARE(W().Montos->dcActividad->Text(), QStringLiteral("888880"));
    QVERIFY(!W().Montos->dcActividad->isEnabled());
    // The rate's text begins with its number in two digits, so rate 3 reads (03).
    QVERIFY(W().Montos->dcAlicuota->Text().startsWith(QStringLiteral("(03)")));
    QCOMPARE(W().Montos->AlicuotaSeleccionada, 3);
    QVERIFY(!W().Montos->txtimponible[2]->isEnabled());
    QVERIFY(W().Montos->txtimponible[4]->isEnabled());
    // Rate 3 has a MontoxUnidad of 0, so the units stay closed while May's amount is open.
    QVERIFY(!W().Montos->txtUnidades[4]->isEnabled());
    Type(W().Montos->txtimponible[4], QStringLiteral("250,5"));
    Click(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    SinEntradasHabilitadas();
    const QString fila = QStringLiteral(" FROM MontosImponiblesDDJJAnual WHERE Actividad = 888880 AND ") + kClave;
    QCOMPARE(Scalar(QStringLiteral("SELECT Imponible5") + fila, {1}).toDouble(), 250.5);
    // April's 100 was seeded and not edited, so the Save of May must leave it alone.
    QCOMPARE(Scalar(QStringLiteral("SELECT Imponible4") + fila, {1}).toDouble(), 100.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT Alicuota") + fila, {1}).toInt(), 3);
    // Back to browsing, the combo chooses from the list again; Add does not offer the ended activity.
    QVERIFY(!W().Montos->dcActividad->isEditable());
    Click(QStringLiteral("cmdAgregarMI"));
    QCOMPARE(W().Montos->dcActividad->FindBound(888880), -1);
    // Add opens May only when there is an activity to offer. In the second data row the list is
    // empty and the months stay closed.
    QCOMPARE(W().Montos->txtimponible[4]->isEnabled(), otraActividad);
    Click(QStringLiteral("cmdCancelarMI"));
    QVERIFY(!W().Montos->dcActividad->isEditable());
  }

  // ---- Providers.

  void proveedores() {
    OpenActive();
    Solapa(4);
    Click(QStringLiteral("cmdAgregarPr"));
    QVERIFY(W().dcProveedor->isEnabled());
    // The purchase mode is filled in first, so the refusal that follows can only be about the
    // provider.
    W().dcModoCompra->SetBoundValue(1);
    Click(QStringLiteral("cmdGrabarPr"));
    SoloMensaje(kProveedorObligatorio, QString());
    W().dcProveedor->SetBoundValue(1);
    // An empty QVariant clears the choice, which leaves the provider as the one field filled in.
    W().dcModoCompra->SetBoundValue(QVariant());
    Click(QStringLiteral("cmdGrabarPr"));
    SoloMensaje(kModoCompraObligatorio, QString());
    W().dcModoCompra->SetBoundValue(3);
    Click(QStringLiteral("cmdGrabarPr"));
    QVERIFY(ui::testing::Log().isEmpty());
    SinEntradasHabilitadas();
    QCOMPARE(Scalar(QStringLiteral("SELECT ModoCompra FROM ProveedoresxDDJJ WHERE Proveedor = 1 AND ") + kClave, {1})
                 .toInt(),
             3);
    Click(QStringLiteral("cmdAgregarPr"));
    W().dcProveedor->SetBoundValue(1);
    W().dcModoCompra->SetBoundValue(2);
    Click(QStringLiteral("cmdGrabarPr"));
    // The mode differs from the stored one, 2 against 3, and the row is still a duplicate: a
    // provider can appear once in a declaration.
    SoloMensaje(kProveedorExistente, QString());
    Click(QStringLiteral("cmdCancelarPr"));
    SinEntradasHabilitadas();
    // Modify changes the mode only.
    Click(QStringLiteral("cmdModifPr"));
    QVERIFY(!W().dcProveedor->isEnabled());
    W().dcModoCompra->SetBoundValue(4);
    Click(QStringLiteral("cmdGrabarPr"));
    QCOMPARE(Scalar(QStringLiteral("SELECT ModoCompra FROM ProveedoresxDDJJ WHERE Proveedor = 1 AND ") + kClave, {1})
                 .toInt(),
             4);
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBajasPr"));
    QCOMPARE(CountRows(QStringLiteral("ProveedoresxDDJJ"), kClave, {1}), qint64(0));
  }

  // A provider created in the register is offered at once.
  void registroDeProveedores() {
    OpenActive();
    Solapa(4);
    // The handler is registered before the click that opens the dialog. It plays the part of the
    // user adding a provider while the register is open.
    ui::testing::OnModal(QStringLiteral("frmProveedores"), [](QDialog*) {
      Exec(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal) VALUES "
                          "(3,'NUEVO SA',6300,0)"));
    });
    Click(QStringLiteral("cmdProveedores"));
    // FindBound gives -1 for a value that is not in the list, so 0 or more means the new provider
    // is offered.
    QVERIFY(W().dcProveedor->FindBound(3) >= 0);
  }

  // ---- Withholdings.

  void retenciones() {
    OpenActive();
    Solapa(5);
    Click(QStringLiteral("cmdAgregarR"));
    // Add starts with an anticipo of 0, which the next Save refuses as invalid.
    QCOMPARE(W().Retenciones->txtAnticipo->text(), QStringLiteral("0"));
    QVERIFY(W().Retenciones->txtAgenteRetencion->isEnabled());
    // The agent's name is filled in from the number and cannot be typed.
    QVERIFY(!W().Retenciones->txtNAgente->isEnabled());
    Click(QStringLiteral("cmdGrabarR"));
    SoloMensaje(core::kAnticipoInvalido, QStringLiteral("txtAnticipo"));
    Type(QStringLiteral("txtAnticipo"), QStringLiteral("4"));
    W().Retenciones->dpFechaR->SetValue(QDate(2016, 5, 15));
    Click(QStringLiteral("cmdGrabarR"));
    // For a date of 15 May an anticipo of 4 is refused, and 5 is accepted further down.
    SoloMensaje(core::kAnticipoNoCorresponde, QStringLiteral("txtAnticipo"));
    Type(QStringLiteral("txtAnticipo"), QStringLiteral("5"));
    Type(QStringLiteral("txtComprobante"), QStringLiteral("123"));
    // An agent no agent has, once all its digits are typed.
    Type(QStringLiteral("txtAgenteRetencion"), QStringLiteral("999999"));
    // No Save is pressed here: the sixth digit alone brings up the message.
    SoloMensaje(core::kAgenteInexistente, QString());
    Type(QStringLiteral("txtAgenteRetencion"), QString::number(kAgente));
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(W().Retenciones->txtNAgente->text(), QStringLiteral("BANCO PROVINCIAL DEL SUR S.A."));
    Type(QStringLiteral("txtImporteRetenido"), QStringLiteral("150,5"));
    Click(QStringLiteral("cmdGrabarR"));
    QVERIFY(ui::testing::Log().isEmpty());
    SinEntradasHabilitadas();
    // All the typed values are in the condition, so a count of 1 checks every column of the new
    // row at once.
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"),
                       kClave + QStringLiteral(" AND Anticipo = 5 AND Fecha = '2016-05-15' AND Comprobante = '123' "
                                               "AND AgenteRetencion = 100014 AND ImporteRetenido = 150.5"),
                       {1}),
             qint64(1));
    // The same again.
    Click(QStringLiteral("cmdAgregarR"));
    Type(QStringLiteral("txtAnticipo"), QStringLiteral("5"));
    W().Retenciones->dpFechaR->SetValue(QDate(2016, 5, 15));
    Type(QStringLiteral("txtComprobante"), QStringLiteral("123"));
    Type(QStringLiteral("txtAgenteRetencion"), QString::number(kAgente));
    // The amount differs from the stored 150.5, and the Save is refused all the same: the amount
    // does not count in telling two withholdings apart.
    Type(QStringLiteral("txtImporteRetenido"), QStringLiteral("1"));
    Click(QStringLiteral("cmdGrabarR"));
    SoloMensaje(core::kRetencionExistenteDDJJ, QString());
    Click(QStringLiteral("cmdCancelarR"));
    SinEntradasHabilitadas();
    // Modify: the amount only.
    Click(QStringLiteral("cmdModifR"));
    QVERIFY(!W().Retenciones->txtAnticipo->isEnabled());
    // The agent cannot change in a modification, so the button that opens the picker is disabled
    // too.
    QVERIFY(!Enabled(QStringLiteral("cmdAyuda")));
    // A negative amount is valid here and is stored with its sign.
    Type(QStringLiteral("txtImporteRetenido"), QStringLiteral("-20,25"));
    Click(QStringLiteral("cmdGrabarR"));
    SinEntradasHabilitadas();
    QCOMPARE(Scalar(QStringLiteral("SELECT ImporteRetenido FROM RetencionesxDDJJ WHERE ") + kClave, {1}).toDouble(),
             -20.25);
  }

  // The picker hands its agent to the box.
  void agenteElegido() {
    OpenActive();
    Solapa(5);
    Click(QStringLiteral("cmdAgregarR"));
    ui::testing::OnModal(QStringLiteral("frmAgenteRetencion"), [](QDialog* d) {
      // The picker takes the agent from the current row of this shared recordset, so the handler
      // chooses by moving that row. It goes to the first row before searching, so the search does
      // not start halfway down.
      db::Recordset& rs = de().rsAgentesRetencion;
      rs.MoveFirst();
      rs.Find(QStringLiteral("AgenteRetencion = 100021"));
      testsupport::Click(d, QStringLiteral("cmdSeleccion"));
    });
    Click(QStringLiteral("cmdAyuda"));
    QCOMPARE(W().Retenciones->txtAgenteRetencion->ClipText(), QStringLiteral("100021"));
    QCOMPARE(W().Retenciones->txtNAgente->text(), QStringLiteral("BANCO COOPERATIVO DEL CALDENAL LTDO."));
  }

  void borrarComprobanteConApostrofo() {
    // The doubled apostrophe is SQL's way of writing one. The two rows share agent, date and
    // anticipo, so the voucher is what tells them apart and the delete has to handle the
    // apostrophe in it.
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (2500,2016,1,5,'2016-05-15','O''Brien 1',100014,1),"
                        "(2500,2016,1,5,'2016-05-15','O''Brien 2',100014,2)"));
    OpenActive();
    Solapa(5);
    ui::testing::QueueAnswer(ui::vbCancel);
    Click(QStringLiteral("cmdBorrarR"));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"), kClave, {1}), qint64(2));
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrarR"));
    QCOMPARE(ui::testing::LastMessage().prompt, core::kBorrarRetencionDDJJ);
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"), kClave, {1}), qint64(1));
    // The first row was the current one, so the second has to be the survivor.
    QCOMPARE(Scalar(QStringLiteral("SELECT Comprobante FROM RetencionesxDDJJ WHERE ") + kClave, {1}).toString(),
             QStringLiteral("O'Brien 2"));
  }

  // A delete the database refuses is reported with its description; the row stays.
  void borradoFallido() {
    Exec(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) VALUES "
                        "(2500,2016,1,1,1)"));
    // RAISE(ABORT) makes the DELETE fail with the given text, which the window then has to pass
    // on. A TEMP trigger belongs to the connection and leaves the stored schema alone.
    Exec(QStringLiteral("CREATE TEMP TRIGGER noborra BEFORE DELETE ON ProveedoresxDDJJ BEGIN "
                        "SELECT RAISE(ABORT, 'borrado rechazado'); END"));
    OpenActive();
    Solapa(4);
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBajasPr"));
    // Two messages: the question, answered with OK, and then the error.
    QCOMPARE(ui::testing::Log().size(), 2);
    QVERIFY2(ui::testing::LastMessage().prompt.contains(QStringLiteral("borrado rechazado")),
             qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(CountRows(QStringLiteral("ProveedoresxDDJJ"), kClave, {1}), qint64(1));
    Exec(QStringLiteral("DROP TRIGGER noborra"));
  }

  // A declaration without its payments row: the Save says so and the edit stays open.
  void pagosSinRegistro() {
    // Only the payments row of 2016/1 goes; its header stays, so the window still opens on that
    // declaration.
    Exec(QStringLiteral("DELETE FROM PagosDDJJ WHERE ") + kClave, {1});
    OpenActive();
    Solapa(3);
    Click(QStringLiteral("cmdModifP"));
    Type(W().txtDepositado[4], QStringLiteral("10"));
    Click(QStringLiteral("cmdGrabarP"));
    QCOMPARE(ui::testing::Log().size(), 1);
    QVERIFY(Enabled(QStringLiteral("cmdGrabarP")));
    // What was typed is still in the box after the failed Save, shown with two decimals.
    QCOMPARE(W().txtDepositado[4]->text(), QStringLiteral("10,00"));
    // Save does not add the payments row by itself.
    QCOMPARE(CountRows(QStringLiteral("PagosDDJJ"), kClave, {1}), qint64(0));
  }

  // ---- Copy of the withholdings.

  void copia() {
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (2500,2016,1,5,'2016-05-15','O''Brien',100014,150.5),"
                        "(2500,2016,1,6,'2016-06-15','7',100021,10)"));
    OpenActive();
    Solapa(5);
    // The handler keeps what it reads in these variables, and the comparisons are made after the
    // dialog is done.
    QString origen, lista;
    ui::testing::OnModal(QStringLiteral("frmMigrarDatos"), [&](QDialog* d) {
      auto* m = static_cast<frmMigrarDatos*>(d);
      origen = m->txtAnioDDJJ->text() + "/" + m->txtNroDDJJ->text() + " " + m->lblDDJJ->text();
      // While the dialog is open the header recordset is narrowed to the possible targets. Of the
      // two declarations of 2016 one is the source, which leaves 1.
      lista = QString::number(de().rsHeadDDJJAnual.RecordCount());
      QCOMPARE(m->cmdGrabar->text(), QStringLiteral("Copiar Retenciones a DD.JJ. seleccionada"));
      ui::testing::QueueAnswer(ui::vbOK);
      testsupport::Click(d, QStringLiteral("cmdGrabar"));
    });
    Click(QStringLiteral("cmdPasaje"));
    QCOMPARE(origen, QStringLiteral("2016/1 Rectificativa"));
    QCOMPARE(lista, QStringLiteral("1"));
    // The whole list of prompts is compared, so an extra message would fail too. The confirmation
    // names the source first and the target second.
    QCOMPARE(testsupport::Prompts(),
             QStringList({QStringLiteral("¿Confirma la Copia de los datos de la DD.JJ. 2016/1 a la DD.JJ. 2016/0 ?"),
                          kCopiaRealizada}));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"), kClave, {0}), qint64(2));
    // The voucher with an apostrophe has to arrive in the target unchanged, together with its
    // amount.
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"),
                       kClave + QStringLiteral(" AND Comprobante = 'O''Brien' AND ImporteRetenido = 150.5"), {0}),
             qint64(1));
    // The window is back on the source, unfiltered.
    QCOMPARE(de().rsHeadDDJJAnual.Filter(), QString());
    // The filter was on the recordset the window browses, so the current row has to be put back on
    // 2016/1, and the withholdings with it.
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("NroDDJJ")), qint64(1));
    QCOMPARE(de().rsRetencionesxDDJJ.Long(QStringLiteral("NroDDJJ")), qint64(1));

    // A second copy finds the target holding withholdings: nothing is written.
    ui::testing::ClearLog();
    ui::testing::OnModal(QStringLiteral("frmMigrarDatos"), [](QDialog* d) {
      ui::testing::QueueAnswer(ui::vbOK);
      testsupport::Click(d, QStringLiteral("cmdGrabar"));
      // The refused copy leaves the dialog open, so the handler has to close it with cmdSalir.
      testsupport::Click(d, QStringLiteral("cmdSalir"));
    });
    Click(QStringLiteral("cmdPasaje"));
    QCOMPARE(ui::testing::LastMessage().prompt, kDestinoConDatos);
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"), kClave, {0}), qint64(2));
  }

  // The target's own rows count even when their agent is gone; a failing copy leaves the target empty.
  void copiarRetenciones() {
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (2500,2016,0,5,'2016-05-15','1',100014,1)"));
    // No window is opened in this test, so the connection that CopiarRetenciones receives has to
    // be opened by hand.
    de().EnsureOpen();
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (2500,2016,1,1,'2016-01-15','9',555555,1)"));
    // The source comes second and the target third, so this copies 2016/0 into 2016/1, the
    // opposite way to the test above. The function returns false, and does not throw, when the
    // target already has rows.
    QVERIFY(!CopiarRetenciones(de().cn, {kNib, 2016, 0}, {kNib, 2016, 1}));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"), kClave, {1}), qint64(1));
    Exec(QStringLiteral("DELETE FROM RetencionesxDDJJ WHERE ") + kClave, {1});
    // A trigger refuses the second row: the first does not stay.
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (2500,2016,0,6,'2016-06-15','2',100014,1)"));
    // The trigger looks at both the target's number and the anticipo: the row of anticipo 5 can go
    // in and the one of 6 fails, which stops the copy halfway.
    Exec(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON RetencionesxDDJJ WHEN NEW.NroDDJJ = 1 AND "
                        "NEW.Anticipo = 6 BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, CopiarRetenciones(de().cn, {kNib, 2016, 0}, {kNib, 2016, 1}));
    // The copy is all or nothing: a row inserted before the failure has to be undone.
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"), kClave, {1}), qint64(0));
    Exec(QStringLiteral("DROP TRIGGER falla"));
    // The same call succeeds once the trigger is gone, so the failed copy did not leave the
    // connection in a state that blocks the next one.
    QVERIFY(CopiarRetenciones(de().cn, {kNib, 2016, 0}, {kNib, 2016, 1}));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"), kClave, {1}), qint64(2));
  }

  void sinRetencionesNoAbre() {
    OpenActive();
    Solapa(5);
    Click(QStringLiteral("cmdPasaje"));
    // With no withholdings in the declaration there is nothing to copy, so the button opens no
    // dialog.
    QVERIFY(ui::testing::DialogLog().isEmpty());
  }

  // ---- What the user types is what is stored.

  // The amount withheld takes a "-" in front only, typed or pasted; whatever else is refused leaves the
  // box as it was.
  void importeRetenidoConSigno_data() {
    QTest::addColumn<bool>("pegar");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("enLaCaja");
    QTest::addColumn<double>("grabado");
    QTest::newRow("typed in front") << false << "-12" << "-12" << -12.0;
    // Typed keys are judged one by one: the digits stay and the late sign is dropped, leaving 12.
    QTest::newRow("typed after the digits") << false << "12-" << "12" << 12.0;
    QTest::newRow("typed between the digits") << false << "1-2" << "12" << 12.0;
    QTest::newRow("typed twice in front") << false << "--12" << "-12" << -12.0;
    QTest::newRow("typed with decimals") << false << "-12,5" << "-12,5" << -12.5;
    QTest::newRow("pasted in front") << true << "-12" << "-12" << -12.0;
    // A paste is judged as a whole: the same text is refused entirely, the box keeps its 0, and
    // Save stores 0.
    QTest::newRow("pasted after the digits") << true << "12-" << "0" << 0.0;
    QTest::newRow("pasted between the digits") << true << "1-2" << "0" << 0.0;
    QTest::newRow("pasted with decimals") << true << "-7,25" << "-7,25" << -7.25;
  }
  void importeRetenidoConSigno() {
    QFETCH(bool, pegar);
    QFETCH(QString, texto);
    QFETCH(QString, enLaCaja);
    QFETCH(double, grabado);
    OpenActive();
    Solapa(5);
    Click(QStringLiteral("cmdAgregarR"));
    Type(QStringLiteral("txtAnticipo"), QStringLiteral("5"));
    W().Retenciones->dpFechaR->SetValue(QDate(2016, 5, 15));
    Type(QStringLiteral("txtComprobante"), QStringLiteral("123"));
    Type(QStringLiteral("txtAgenteRetencion"), QString::number(kAgente));
    QLineEdit* box = W().Retenciones->txtImporteRetenido;
    box->setFocus(Qt::TabFocusReason);
    // Focus changes arrive through the event loop, so the test waits for them. Typing any earlier
    // could miss the selection checked next, and the text would be added to the 0 instead of
    // replacing it.
    QTRY_VERIFY(box->hasFocus());
    QTRY_COMPARE(box->selectedText(), QStringLiteral("0"));  // entering selects the "0" that Add put in
    if (pegar) {
      // The paste of the box's context menu.
      QGuiApplication::clipboard()->setText(texto);
      // paste() replaces the selected 0, as the typed keys do in the other branch.
      box->paste();
    } else {
      QTest::keyClicks(box, texto);
    }
    QCOMPARE(box->text(), enLaCaja);
    Click(QStringLiteral("cmdGrabarR"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(testsupport::Prompts().join('|')));
    QCOMPARE(Scalar(QStringLiteral("SELECT ImporteRetenido FROM RetencionesxDDJJ WHERE ") + kClave, {1}).toDouble(),
             grabado);
  }

  // An agent number that no agent has is refused by Save, whatever its length, with the focus on the
  // agent box; nothing is stored and the edit stays open.
  void agenteInexistenteAlGrabar_data() {
    QTest::addColumn<QString>("agente");
    // Shorter numbers do not bring up the message while they are being typed, so here Save is the
    // one to find that the agent does not exist.
    QTest::newRow("three digits") << "777";
    QTest::newRow("five digits") << "12345";
    QTest::newRow("six digits") << "999999";
  }
  void agenteInexistenteAlGrabar() {
    QFETCH(QString, agente);
    OpenActive();
    Solapa(5);
    Click(QStringLiteral("cmdAgregarR"));
    Type(QStringLiteral("txtAnticipo"), QStringLiteral("5"));
    W().Retenciones->dpFechaR->SetValue(QDate(2016, 5, 15));
    Type(QStringLiteral("txtComprobante"), QStringLiteral("123"));
    Type(QStringLiteral("txtAgenteRetencion"), agente);
    Type(QStringLiteral("txtImporteRetenido"), QStringLiteral("10"));
    // The focus is moved away from the agent box first. Finding it there after Save then shows
    // that Save put it back.
    W().Retenciones->cmdGrabarR->setFocus(Qt::TabFocusReason);
    ui::testing::ClearLog();  // a whole number is already refused as it is typed
    Click(QStringLiteral("cmdGrabarR"));
    SoloMensaje(core::kAgenteInexistente, QStringLiteral("txtAgenteRetencion"));
    QVERIFY(Enabled(QStringLiteral("cmdGrabarR")));
    QCOMPARE(W().Retenciones->txtAgenteRetencion->ClipText(), agente);
    // Counted over the whole table, with no condition, so a row stored under another declaration
    // would be noticed too.
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(0));
  }

  // A cancelled delete changes nothing: the row the user chose stays current (and is the one a second
  // Borrar asks about); after OK exactly that row is gone.
  void borradoCancelado_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");  // what tells the three rows apart
    // Each data row gives the tab, its grid, its delete button, the table behind it and a column
    // whose value is different in each of the three seeded rows.
    QTest::newRow("taxable amounts") << 2 << "DataGrid2" << "cmdBajasMI" << "MontosImponiblesDDJJAnual" << "Alicuota";
    QTest::newRow("providers") << 4 << "DataGrid3" << "cmdBajasPr" << "ProveedoresxDDJJ" << "Proveedor";
    QTest::newRow("withholdings") << 5 << "DataGrid4" << "cmdBorrarR" << "RetencionesxDDJJ" << "Comprobante";
  }
  void borradoCancelado() {
    QFETCH(int, tab);
    QFETCH(QString, grid);
    QFETCH(QString, boton);
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    // init gives the activity two rates; this third one lets it have three rows of amounts.
    Exec(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
                        "MontoxUnidad) VALUES (2016,999990,3,2,0,0)"));
    Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                        "Imponible1) VALUES (2500,2016,1,999990,1,10), (2500,2016,1,999990,2,20), "
                        "(2500,2016,1,999990,3,30)"));
    Exec(QStringLiteral("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal) VALUES "
                        "(3,'TERCERO SA',6300,0)"));
    Exec(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) VALUES "
                        "(2500,2016,1,1,1), (2500,2016,1,2,2), (2500,2016,1,3,3)"));
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (2500,2016,1,5,'2016-05-15','1',100014,1),"
                        "(2500,2016,1,6,'2016-06-15','2',100014,2), (2500,2016,1,7,'2016-07-15','3',100014,3)"));
    OpenActive();
    Solapa(tab);
    auto* g = Ctl<ui::DataGrid>(grid);
    db::Recordset* rs = g->DataSource();
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 3);
    // The user clicks the second row.
    g->setCurrentIndex(g->model()->index(1, 3));
    // AbsolutePosition counts from 0 here, so the second row is 1. This checks that a click in the
    // grid moves the recordset too.
    QCOMPARE(rs->AbsolutePosition(), 1);
    // Read from the recordset before the delete, so the test does not have to assume the order in
    // which the grid lists the rows.
    const QVariant elegida = rs->Value(columna);

    ui::testing::QueueAnswer(ui::vbCancel);
    Click(boton);
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(CountRows(tabla, kClave, {1}), qint64(3));
    // The current row is checked in the recordset and in the grid, as either could have moved
    // while the question was open.
    QCOMPARE(rs->Value(columna), elegida);
    QCOMPARE(g->currentIndex().row(), 1);

    ui::testing::QueueAnswer(ui::vbOK);
    Click(boton);
    QCOMPARE(CountRows(tabla, kClave, {1}), qint64(2));
    // The parameters follow the question marks: first the declaration number of kClave, then the
    // value of the chosen row. Together with the count of 2 above, this shows that exactly that
    // row went.
    QCOMPARE(CountRows(tabla, kClave + QStringLiteral(" AND ") + columna + QStringLiteral(" = ?"), {1, elegida}),
             qint64(0));
  }

  // ---- What the window shows.

  // The payments' amounts, their total and the amount withheld show two decimals and thousands
  // separators; entering a box gives the plain number to edit; what is stored is the number typed.
  void importesConFormato() {
    // Amounts above a thousand are needed to see the separators.
    Exec(QStringLiteral("UPDATE PagosDDJJ SET Depositado_5 = 15000.5, OtrosPagos = 40000 WHERE ") + kClave, {1});
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (2500,2016,1,5,'2016-05-15','1',100014,15000.5)"));
    OpenActive();
    Solapa(3);
    QCOMPARE(W().txtDepositado[0]->text(), QStringLiteral("111,50"));
    QCOMPARE(W().txtDepositado[4]->text(), QStringLiteral("15.000,50"));
    QCOMPARE(W().txtDepositado[5]->text(), QStringLiteral("0,00"));
    QCOMPARE(W().txtDepositado[12]->text(), QStringLiteral("40.000,00"));
    // 111.50 + 40 + 15000.50 + 40000 = 55152.00, so OtrosPagos counts in the total.
    QCOMPARE(W().txtTotal->text(), QStringLiteral("55.152,00"));
    // Entered, a box holds the number to edit; left, it shows it formatted again, and the total follows.
    Click(QStringLiteral("cmdModifP"));
    QLineEdit* mayo = W().txtDepositado[4];
    mayo->setFocus(Qt::TabFocusReason);
    // The plain number drops the thousands point and the trailing zero. It is also selected, so
    // the typing that follows replaces it.
    QTRY_COMPARE(mayo->text(), QStringLiteral("15000,5"));
    QTRY_COMPARE(mayo->selectedText(), QStringLiteral("15000,5"));
    QTest::keyClicks(mayo, QStringLiteral("1234567,891"));
    // Moving the focus to another box is what makes the one being left format its number again.
    W().txtDepositado[12]->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(mayo->text(), QStringLiteral("1.234.567,89"));
    Click(QStringLiteral("cmdGrabarP"));
    QVERIFY(ui::testing::Log().isEmpty());
    // The third decimal typed was refused: what the box showed is what is stored.
    QCOMPARE(Scalar(QStringLiteral("SELECT Depositado_5 FROM PagosDDJJ WHERE ") + kClave, {1}).toDouble(), 1234567.89);
    // 111.50 + 40 + 1234567.89 + 40000 = 1274719.39.
    QCOMPARE(W().txtTotal->text(), QStringLiteral("1.274.719,39"));

    Solapa(5);
    QCOMPARE(W().Retenciones->txtImporteRetenido->text(), QStringLiteral("15.000,50"));
    // Modify without a change stores the same amount.
    Click(QStringLiteral("cmdModifR"));
    // Modify shows the plain number without a click in the box. Save then has to read 15000,5 back
    // as the same 15000.5 that was stored.
    QTRY_COMPARE(W().Retenciones->txtImporteRetenido->text(), QStringLiteral("15000,5"));
    Click(QStringLiteral("cmdGrabarR"));
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(Scalar(QStringLiteral("SELECT ImporteRetenido FROM RetencionesxDDJJ WHERE ") + kClave, {1}).toDouble(),
             15000.5);
    QCOMPARE(W().Retenciones->txtImporteRetenido->text(), QStringLiteral("15.000,50"));
  }

  // The taxable-amounts tab names its months and shows an amount of 1,234,567.89 whole.
  void mesesDeMontos() {
    OpenActive();
    Solapa(2);
    const QStringList meses{"Enero:", "Febrero:", "Marzo:",   "Abril:",   "Mayo:",      "Junio:",
                            "Julio:", "Agosto:",  "Septiembre:", "Octubre:", "Noviembre:", "Diciembre:"};
    for (int i = 0; i < 12; ++i) {
      // The labels are looked up by name and index, so the test fails if one is missing or out of
      // order.
      auto* etiqueta = W().findChild<QLabel*>(ui::ArrayName(QStringLiteral("lblMes"), i));
      QVERIFY(etiqueta);
      QCOMPARE(etiqueta->text(), meses[i]);
      QLineEdit* box = W().Montos->txtimponible[i];
      QVERIFY(box->isVisibleTo(&W()));
      // Measured in the box's own font, so the check holds for whatever font the platform gives.
      // The box must also have 8 pixels to spare.
      const int texto = box->fontMetrics().horizontalAdvance(QStringLiteral("1,234,567.89"));
      QVERIFY2(box->width() >= texto + 8, qPrintable(QStringLiteral("%1: %2 < %3").arg(i).arg(box->width()).arg(texto)));
    }
  }

  // A declaration that is not the latest of its year cannot be changed from any tab.
  void noEsLaUltima() {
    OpenActive();
    // The window opens on 2016/1, so the earlier declaration has to be chosen.
    Seleccionar(0);
    QVERIFY(!W().EsUltimaDDJJ);
    for (int tab : {2, 3, 4, 5}) {
      Solapa(tab);
      // The buttons of all four tabs are checked on each one, so going to a tab must not enable a
      // button of another either.
      for (const char* b : {"cmdAgregarMI", "cmdModifMI", "cmdBajasMI", "cmdModifP", "cmdAgregarPr", "cmdModifPr",
                            "cmdBajasPr", "cmdAgregarR", "cmdModifR", "cmdBorrarR"})
        QVERIFY2(!Enabled(QLatin1String(b)), b);
      SinEntradasHabilitadas();
    }
  }
};

// The class with Q_OBJECT is declared in this .cpp, so the .moc has to be included here, after it.
QTEST_MAIN(TstFrmHeadDDJJSolapas)
#include "tst_frmheadddjj_solapas.moc"
