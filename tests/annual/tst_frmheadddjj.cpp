// The annual declaration window frmHeadDDJJ, driven by its controls: opening on a taxpayer with and
// without declarations, the selected declaration in the status bar, the latest-declaration rule, the
// refused change to a provisional taxpayer, the year box, the header Save with its checks, its one
// transaction and its duplicate message, Modify, Cancel, the delete of a declaration with all its rows
// and the tabs' loaders.
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "annual/frmheadddjj.h"
#include "declaraciones/panel_montos.h"
#include "declaraciones/panel_retenciones.h"
#include "annual/registro_ventanas.h"
#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "shell/ventanas.h"
#include "platform/db/criteria.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "annual/fixture_ddjj.h"

using annual::frmHeadDDJJ;
using core::de;
using testsupport::ActivateTaxpayer;
using testsupport::CountRows;
using testsupport::Exec;
using testsupport::Prompts;
using annualtest::Cabecera;
using annualtest::Contribuyente;
using annualtest::ElegirContribuyente;

namespace {

// Each taxpayer covers one situation, and init() lays them out before every test. The dates matter
// in the year cases: a registration in the middle of a year moves the start of the proposed
// period, and a cessation moves its end.
constexpr qint64 kActivo = 1500;     // registered 10/05/2016, no declarations
// Four headers in all, three of them for one year. The counts 4 (nothing added or deleted) and 3
// (one deleted) in the tests below rest on this.
constexpr qint64 kConDDJJ = 2500;    // declarations 2004/0, 2004/1, 2004/2 and 2016/0
constexpr qint64 kCesado = 3500;     // ceased 30/06/2017
// The number alone does not decide whether this taxpayer is refused: provisorioRechazado and
// provisorioConDeclaracionAceptado differ in a single header row and end in opposite ways.
constexpr qint64 kProvisorio = 999;  // provisional number, no declarations

// Title of the five frames outside an edit. The spaces at both ends are part of the text compared.
const QString kConsultar = QStringLiteral("  Consultar DD.JJ. Anual  ");
const QString kAtencion = QStringLiteral("Atención");

// Tables keyed by taxpayer, year and number that together hold one declaration. Cabecera() fills
// the first two and Anexos() the other five, so a declaration given both has exactly 2 + 5 = 7
// rows.
const char* const kSieteTablas[] = {"HeadDDJJAnual", "PagosDDJJ", "MontosImponiblesDDJJAnual", "ProveedoresxDDJJ",
                                    "RetencionesxDDJJ", "HeadDDJJMensual", "MontoImponibleDDJJMensual"};

// One row of every declaration table for a declaration.
void Anexos(qint64 nib, int anio, int nro) {
  // The same three values are bound to the first three placeholders of each INSERT below; the rest
  // of each row is literal. Cabecera() adds the header and payments rows separately.
  const QVariantList k = {nib, anio, nro};
  // The amount has one decimal on purpose: cargadores() expects it on screen with two decimals and
  // a thousands separator, and unchanged behind the text.
  Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                      "Imponible1) VALUES (?,?,?,611001,1,1500.5)"),
       k);
  Exec(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) "
                      "VALUES (?,?,?,1,1)"),
       k);
  Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                      "AgenteRetencion, ImporteRetenido) VALUES (?,?,?,1,'2016-01-20','A-1',10010,12.5)"),
       k);
  Exec(QStringLiteral("INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo) "
                      "VALUES (?,?,?,1,0)"),
       k);
  Exec(QStringLiteral("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, "
                      "Actividad, Alicuota, ImponibleMensual) VALUES (?,?,?,1,0,611001,1,300)"),
       k);
}

// Adds up the declaration's rows over the seven tables. After Cabecera() and Anexos() it gives 7,
// and after a complete delete 0; a value in between means that only some of the tables were
// changed.
qint64 FilasDe(qint64 nib, int anio, int nro) {
  qint64 n = 0;
  for (const char* t : kSieteTablas)
    n += CountRows(QLatin1String(t), QStringLiteral("NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?"), {nib, anio, nro});
  return n;
}

}  // namespace

// Drives the window through the helpers of FormTest, with a database of its own for each test. The
// usual course is to lay out rows, make a taxpayer active, call W() so that the window opens on
// that taxpayer, and then use the controls. The order matters: rows added and taxpayers activated
// after W() would not be what the window opened on. Results are read from three places: the
// controls, the shared recordsets of de() and the tables themselves. Modal boxes and pickers are
// answered by replies set up before the click that brings them up.
class TstFrmHeadDDJJ : public testsupport::FormTest<frmHeadDDJJ> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  QTabWidget* Tabs() { return W().SSTab1; }
  // Compares the enabled state of tabs 0 to 5 with the list, position by position, so the list
  // must hold six values.
  bool TabsEnabled(const QList<bool>& esperado) {
    for (int i = 0; i < 6; ++i)
      if (Tabs()->isTabEnabled(i) != esperado[i]) return false;
    return true;
  }
  // Selects a declaration in the header grid as a click on its row does.
  void Seleccionar(int anio, int nro) {
    // The recordset is searched by row number, and the selection is then made through the grid, so
    // that the window reacts to it by its own handlers.
    db::Recordset& rs = de().rsHeadDDJJAnual;
    for (int row = 0; row < rs.RecordCount(); ++row) {
      if (rs.ValueAt(row, rs.FieldIndex(QStringLiteral("AnioDDJJ"))).toInt() == anio &&
          rs.ValueAt(row, rs.FieldIndex(QStringLiteral("NroDDJJ"))).toInt() == nro) {
        // The row number found in the recordset is used as the row of the grid's model; this holds
        // while the grid shows the records in the recordset's order.
        W().DataGrid1->setCurrentIndex(W().DataGrid1->model()->index(row, 1));
        return;
      }
    }
    // Reached only when no row matched, so a wrong fixture is reported here and not as a puzzling
    // mismatch further on.
    testsupport::Stop(QStringLiteral("declaration %1/%2 not listed").arg(anio).arg(nro));
  }
  // Starts a new header and types its year, leaving the box as the user does.
  void NuevaCabecera(const QString& anio) {
    // Leaves the window in the middle of an edit: the caller has to finish with Save or Cancel, or
    // check the open edit.
    Tabs()->setCurrentIndex(1);
    Click(QStringLiteral("cmdAgregarC"));
    Type(QStringLiteral("txtAnioDDJJ"), anio);
    // Called directly because most tests do not open the window active, so no real change of focus
    // can be counted on. tecladoReal() covers the way through the Tab key.
    W().txtAnioDDJJ_LostFocus();
  }

 private slots:
  // Qt Test runs this before every test and before every row of a data-driven one, so each starts
  // from the same rows whatever the one before it stored or deleted.
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    Contribuyente(kActivo, QStringLiteral("ACTIVO SA"), QStringLiteral("2016-05-10"));
    Contribuyente(kConDDJJ, QStringLiteral("CON DDJJ SRL"), QStringLiteral("2000-01-01"));
    Contribuyente(kCesado, QStringLiteral("CESADO SH"), QStringLiteral("2000-01-01"), QStringLiteral("2017-06-30"));
    Contribuyente(kProvisorio, QStringLiteral("PROVISORIO"), QStringLiteral("2000-01-01"));
    // Three numbers in one year give a latest declaration (2) and two that are not, which the
    // latest-declaration rule needs. The deposit of 100.25 comes back in the payments total of
    // cargadores().
    for (int nro = 0; nro <= 2; ++nro) Cabecera(kConDDJJ, 2004, nro, 100.25);
    Cabecera(kConDDJJ, 2016, 0, 100.25);
    // The status bar's state is kept by core and not by the window or the database, so it would
    // otherwise carry over from the previous test.
    core::MostrarStatusBar2(false);
    core::SetPanelStatusBar2(1, QString());
    core::SetPanelStatusBar2(2, QString());
  }
  void cleanup() {
    // The window goes first, while the recordsets and the database it works on still exist; the
    // database goes last.
    w_.reset();
    ui::testing::ClearDialogs();
    // Window registrations outlast a test. An empty function under this name restores the state in
    // which imprimir() expects the box saying that the window is not available.
    core::RegistrarVentana(QStringLiteral("frmImpresionDDJJAnual"), core::MostrarVentanaFn{});
    db_.reset();
  }

  // Without a declaration only tabs 0 and 1 can be used: tab 1 is where the first header is added,
  // and the others have nothing to show until one is stored.
  void sinDeclaraciones() {
    ActivateTaxpayer(kActivo);
    W();
    QVERIFY(TabsEnabled({true, true, false, false, false, false}));
    QCOMPARE(Tabs()->currentIndex(), 0);
    QVERIFY(!core::StatusBar2Visible());
    QCOMPARE(W().Label1->text(), QString());
    // Qt reports a widget inside a disabled parent as disabled, and tabs 2 to 5 are disabled here,
    // so a plain isEnabled() would not tell the state of a frame on one of those pages.
    for (QGroupBox* f : {W().Frame1, W().Frame2, W().Frame3, W().Frame4, W().Frame5}) {
      QCOMPARE(f->title(), kConsultar);
      QVERIFY(ui::OwnEnabled(f));
    }
    // The consult mode: inputs, Save and Cancel disabled; the grid and the other buttons enabled.
    QVERIFY(!Enabled(QStringLiteral("txtAnioDDJJ")));
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarC")));
    QVERIFY(Ctl(QStringLiteral("cmdAgregarC"))->isEnabled());
    QVERIFY(Ctl(QStringLiteral("DataGrid1"))->isEnabled());
    QCOMPARE(W().txtNIbrutos->text(), QString::number(kActivo));
    // Opening on a taxpayer without declarations is a normal case and must not show any box.
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // The year orders before the number: 2016/0 is selected on opening although 2004/2 has the
  // higher number. Number 0 is labelled "Original" and a higher one "Rectificativa".
  void declaracionSeleccionada() {
    ActivateTaxpayer(kConDDJJ);
    W();
    QVERIFY(TabsEnabled({true, true, true, true, true, true}));
    // The newest first: 2016/0, then 2004/2.
    QCOMPARE(core::PanelStatusBar2(1), QStringLiteral("  DD.JJ. Anual Seleccionada - Año: 2016"));
    QCOMPARE(core::PanelStatusBar2(2), QStringLiteral(" Nº: 0   Original"));
    Seleccionar(2004, 2);
    QVERIFY(core::StatusBar2Visible());
    QCOMPARE(core::PanelStatusBar2(1), QStringLiteral("  DD.JJ. Anual Seleccionada - Año: 2004"));
    QCOMPARE(core::PanelStatusBar2(2), QStringLiteral(" Nº: 2   Rectificativa"));
    QCOMPARE(W().Label1->text(), QStringLiteral("Rectificativa"));
    QCOMPARE(W().txtAnioDDJJ->text(), QStringLiteral("2004"));
    QCOMPARE(W().txtNroDDJJ->text(), QStringLiteral("2"));
    // The rule works within each year: 2004/2 is the latest of 2004 even though 2016/0 is on file.
    QVERIFY(W().EsUltimaDDJJ);
    QVERIFY(Enabled(QStringLiteral("cmdImprimirAnual")));
  }

  // Only the latest declaration of a year can be changed or printed.
  void noEsLaUltima() {
    ActivateTaxpayer(kConDDJJ);
    W();
    // 2004/1 is followed by 2004/2, which is enough to lock it.
    Seleccionar(2004, 1);
    QVERIFY(!W().EsUltimaDDJJ);
    QVERIFY(!Enabled(QStringLiteral("cmdImprimirAnual")));
    // Tab 0 comes last because the window opens on it: setting the current index again gives no
    // change of tab, and it is the change that sets the buttons. Ending on 0 also makes the later
    // move to tab 1 a real change.
    for (int tab : {1, 2, 3, 4, 5, 0}) {
      Tabs()->setCurrentIndex(tab);
      // All twelve buttons are checked on every tab, so that the loader of one tab cannot enable a
      // button that belongs to another. cmdAgregarC is not among them, since the rule does not
      // concern adding a header.
      for (const char* b : {"cmdModifC", "cmdBajasC", "cmdAgregarMI", "cmdModifMI", "cmdBajasMI", "cmdModifP",
                            "cmdAgregarPr", "cmdModifPr", "cmdBajasPr", "cmdAgregarR", "cmdModifR", "cmdBorrarR"})
        QVERIFY2(!Ctl(QLatin1String(b))->isEnabled(), b);
    }
    // Modify refuses it even when called.
    W().cmdModifC_Click();
    COMPARE_ONLY_MESSAGE(QStringLiteral("no es la ultima"), ui::vbOKOnly, QStringLiteral("VORKAL"));
    // The refusal must come before the edit begins; Save enabled here would mean that the locked
    // header had been opened for change.
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarC")));
    // The latest one enables them again on the next change of tab.
    Seleccionar(2004, 2);
    Tabs()->setCurrentIndex(1);
    QVERIFY(Enabled(QStringLiteral("cmdModifC")));
    QVERIFY(Enabled(QStringLiteral("cmdBajasC")));
  }

  // A refused change has to be undone in full, because the picker has already moved the taxpayers'
  // recordset by the time the number is checked.
  void provisorioRechazado() {
    ActivateTaxpayer(kActivo);
    // Sets the panel's text beforehand, so that the comparison at the end can show that the
    // refused change left it alone.
    core::SetPanel1(core::TextoContribuyenteActivo(kActivo, QStringLiteral("ACTIVO SA")));
    W();
    // Registered before the click, because the picker is modal and the click does not return until
    // the picker is closed.
    ElegirContribuyente(kProvisorio);
    Tabs()->setCurrentIndex(0);
    Click(QStringLiteral("cmdOtroContrib"));
    QCOMPARE(Prompts(), QStringList{QStringLiteral(
                            "Atención !!!  El Nº del Contribuyente seleccionado es para Inscripción, por lo tanto, "
                            "no se le pueden ingresar DD.JJ. - Selección Cancelada")});
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QCOMPARE(ui::testing::LastMessage().title, kAtencion);
    // The previous taxpayer must be back in the recordset, in the main window's panel and in the
    // window's own box; one left behind would put later entries under the wrong number.
    QCOMPARE(de().rsContribuyentes.Long(QStringLiteral("NIbrutos")), kActivo);
    QCOMPARE(core::Panel1(), core::TextoContribuyenteActivo(kActivo, QStringLiteral("ACTIVO SA")));
    QCOMPARE(W().txtNIbrutos->text(), QString::number(kActivo));
  }

  void provisorioConDeclaracionAceptado() {
    // This header is the only difference in the taxpayer's data from the refused case, and it is
    // enough for the change to be accepted.
    Cabecera(kProvisorio, 2016, 0);
    ActivateTaxpayer(kActivo);
    W();
    ElegirContribuyente(kProvisorio);
    Click(QStringLiteral("cmdOtroContrib"));
    QVERIFY(Prompts().isEmpty());
    QCOMPARE(de().rsContribuyentes.Long(QStringLiteral("NIbrutos")), kProvisorio);
    QCOMPARE(de().rsHeadDDJJAnual.RecordCount(), 1);
    QVERIFY(TabsEnabled({true, true, true, true, true, true}));
  }

  // After a change to a taxpayer without declarations, Add shows a blank header: nothing of the
  // previous taxpayer's header reaches the new one.
  void agregarTrasCambioDeContribuyente() {
    // Marks all four headers, so the text is on screen whichever of them is selected on opening.
    Exec(QStringLiteral("UPDATE HeadDDJJAnual SET Descripcion = 'DE OTRO' WHERE NIbrutos = ?"), {kConDDJJ});
    ActivateTaxpayer(kConDDJJ);
    W();
    // Makes sure that the old text really was in the box; without this the blank found later would
    // prove nothing.
    QCOMPARE(W().txtDescripcion->text(), QStringLiteral("DE OTRO"));
    ElegirContribuyente(kActivo);
    Click(QStringLiteral("cmdOtroContrib"));
    QVERIFY(TabsEnabled({true, true, false, false, false, false}));
    QVERIFY(!core::StatusBar2Visible());
    NuevaCabecera(QStringLiteral("2016"));
    QCOMPARE(W().txtDescripcion->text(), QString());
    Click(QStringLiteral("cmdGrabarC"));
    // IFNULL lets both an empty text and a null pass: what counts is that the other taxpayer's
    // description was not stored.
    QCOMPARE(testsupport::Scalar(QStringLiteral("SELECT IFNULL(Descripcion, '') FROM HeadDDJJAnual WHERE NIbrutos = ?"),
                                 {kActivo})
                 .toString(),
             QString());
  }

  // The user's way: the year typed and left with Tab proposes period and number; Grabar stores it.
  void tecladoReal() {
    ActivateTaxpayer(kConDDJJ);
    // Real key presses and focus changes need an active window, which a bare W() is not relied on
    // for.
    OpenActive();
    Tabs()->setCurrentIndex(1);
    Click(QStringLiteral("cmdAgregarC"));
    QVERIFY(HasActiveFocus(QStringLiteral("txtAnioDDJJ")));
    // The leading letter must be dropped by the box while it is typed, leaving the four digits.
    QTest::keyClicks(W().txtAnioDDJJ, QStringLiteral("x2017"));
    QCOMPARE(W().txtAnioDDJJ->text(), QStringLiteral("2017"));
    // Leaving the box is what proposes the period and the number. With no declaration of 2017 on
    // file the number is 0, and a registration in 2000 lets the period start on 1 January.
    QTest::keyClick(W().txtAnioDDJJ, Qt::Key_Tab);
    QCOMPARE(W().txtNroDDJJ->text(), QStringLiteral("0"));
    QCOMPARE(W().dpPeriodoDesde->Date(), QDate(2017, 1, 1));
    Click(QStringLiteral("cmdGrabarC"));
    // Number 0 has no earlier declaration to copy from, so Save must not ask the migration
    // question.
    QVERIFY2(Prompts().isEmpty(), qPrintable(Prompts().join(QLatin1Char('|'))));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ? AND AnioDDJJ = 2017"), {kConDDJJ}), 1);
  }

  void anio_data() {
    // An empty "mensaje" means that the year is accepted. "etiqueta" is compared only for accepted
    // years, so the rows with a message, and year 0, leave it empty.
    QTest::addColumn<qint64>("nib");
    QTest::addColumn<QString>("anio");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    // A year that gives no proposal leaves both date boxes on today's date, so those rows expect
    // it twice.
    const QDate hoy = QDate::currentDate();
    // The year typed is compared with the year of cessation: 2018 is after 30/06/2017 and is
    // refused, and the box names 2017, not the year typed.
    QTest::newRow("after cessation") << kCesado << QStringLiteral("2018")
                                     << QStringLiteral("Atención !!!  El Contribuyente ha cesado sus actividades el año: 2017")
                                     << QStringLiteral("0") << QString() << hoy << hoy;
    // The year of cessation itself can still be declared, with the period cut short at the date of
    // cessation.
    QTest::newRow("the cessation year") << kCesado << QStringLiteral("2017") << QString() << QStringLiteral("0")
                                        << QStringLiteral("Original") << QDate(2017, 1, 1) << QDate(2017, 6, 30);
    // This taxpayer has not ceased, so the cessation check passes and the lack of rates for the
    // year is what refuses it.
    QTest::newRow("without rates") << kActivo << QStringLiteral("2030")
                                   << QStringLiteral("Atención !!!  El año de Ingresado no posee Alicuotas cargadas")
                                   << QStringLiteral("0") << QString() << hoy << hoy;
    // The period starts on the date of registration, 10/05/2016, because it falls inside the year;
    // a taxpayer registered in an earlier year gets 1 January.
    QTest::newRow("registered that year") << kActivo << QStringLiteral("2016") << QString() << QStringLiteral("0")
                                          << QStringLiteral("Original") << QDate(2016, 5, 10) << QDate(2016, 12, 31);
    // The number proposed follows the highest on file for that year: 2016/0 gives 1, which makes
    // the new one a rectification.
    QTest::newRow("0 on file") << kConDDJJ << QStringLiteral("2016") << QString() << QStringLiteral("1")
                               << QStringLiteral("Rectificativa") << QDate(2016, 1, 1) << QDate(2016, 12, 31);
    // Year 0 is neither refused with a box nor given a proposal.
    QTest::newRow("year 0") << kActivo << QStringLiteral("0") << QString() << QStringLiteral("0") << QString() << hoy
                            << hoy;
  }
  void anio() {
    QFETCH(qint64, nib);
    QFETCH(QString, anio);
    QFETCH(QString, mensaje);
    ActivateTaxpayer(nib);
    W();
    NuevaCabecera(anio);
    // Compares the whole list of boxes, so a second message, or one shown for an accepted year,
    // fails as well.
    QCOMPARE(Prompts(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    QTEST(W().txtNroDDJJ->text(), "numero");
    // The label is compared only where a proposal was made.
    if (mensaje.isEmpty() && anio != QStringLiteral("0")) QTEST(W().Label1->text(), "etiqueta");
    QTEST(W().dpPeriodoDesde->Date(), "desde");
    QTEST(W().dpPeriodoHasta->Date(), "hasta");
  }

  // Numbers 0 and 1 on file: the next one is 2, "Rectificativa", and its Save offers the copy of 1.
  void rectificativaNumeroDos() {
    // Added before the window opens, so that its recordset already holds both numbers when the
    // next one is worked out.
    Cabecera(kConDDJJ, 2016, 1);
    ActivateTaxpayer(kConDDJJ);
    W();
    NuevaCabecera(QStringLiteral("2016"));
    QCOMPARE(W().txtNroDDJJ->text(), QStringLiteral("2"));
    QCOMPARE(W().Label1->text(), QStringLiteral("Rectificativa"));
    // Queued ahead of the click, because the question comes up inside Save. Answering No declines
    // only the copy; the new header is stored all the same, as the count below shows.
    ui::testing::QueueAnswer(ui::vbNo);
    Click(QStringLiteral("cmdGrabarC"));
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.prompt, QStringLiteral("¿Confirma que se actualicen los datos de la DD.JJ. 2016/2 con la DD.JJ. 2016/1 ?"));
    QCOMPARE(m.title, QStringLiteral("Migración de Datos"));
    // The second button is the default, so pressing Enter without reading the question answers No.
    QCOMPARE(m.buttons, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ? AND AnioDDJJ = 2016 AND NroDDJJ = 2"),
                       {kConDDJJ}),
             1);
    // The grid shows it selected.
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("AnioDDJJ")), 2016);
    // After Save the recordset must stand on the new row, since the status bar and the other tabs
    // follow the current record.
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("NroDDJJ")), 2);
    QCOMPARE(core::PanelStatusBar2(2), QStringLiteral(" Nº: 2   Rectificativa"));
  }

  void grabarNueva() {
    ActivateTaxpayer(kActivo);
    W();
    NuevaCabecera(QStringLiteral("2016"));
    QCOMPARE(W().Frame1->title(), QStringLiteral("  Agregar Cabecera de DD.JJ.  "));
    // Only the tab being edited stays enabled, so the user cannot move to rows of a declaration
    // that is not stored yet.
    QVERIFY(TabsEnabled({false, true, false, false, false, false}));
    // While the header is edited only its inputs, Save and Cancel can be used.
    for (const char* b : {"cmdAgregarC", "cmdModifC", "cmdBajasC", "cmdSalir", "cmdOtroContrib"})
      QVERIFY2(!Ctl(QLatin1String(b))->isEnabled(), b);
    QVERIFY(Enabled(QStringLiteral("cmdGrabarC")));
    QVERIFY(Enabled(QStringLiteral("cmdCancelarC")));
    QVERIFY(Enabled(QStringLiteral("txtDescripcion")));
    // The number is proposed from what is on file and cannot be typed, even while adding.
    QVERIFY(!Enabled(QStringLiteral("txtNroDDJJ")));
    // The apostrophes would end a text literal early if the description were pasted into the SQL;
    // it must come back exactly as typed.
    Type(QStringLiteral("txtDescripcion"), QStringLiteral("L'original de O'Brien"));
    Click(QStringLiteral("cmdGrabarC"));
    QVERIFY2(Prompts().isEmpty(), qPrintable(Prompts().join(QLatin1Char('|'))));
    // In SQLite joining with a null gives null, so this one comparison also shows that none of the
    // three columns was left null.
    QCOMPARE(testsupport::Scalar(QStringLiteral("SELECT Descripcion || '|' || PeriodoDesde || '|' || PeriodoHasta "
                                                "FROM HeadDDJJAnual WHERE NIbrutos = ? AND AnioDDJJ = 2016 AND NroDDJJ = 0"),
                                 {kActivo})
                 .toString(),
             QStringLiteral("L'original de O'Brien|2016-05-10|2016-12-31"));
    QCOMPARE(testsupport::Scalar(QStringLiteral("SELECT OtrosPagos + Depositado_1 + Depositado_12 FROM PagosDDJJ "
                                                "WHERE NIbrutos = ? AND AnioDDJJ = 2016 AND NroDDJJ = 0"),
                                 {kActivo})
                 .toDouble(),
             0.0);
    // The header and its payments row are stored together; the payments tab needs that row from
    // the start.
    QCOMPARE(CountRows(QStringLiteral("PagosDDJJ"), QStringLiteral("NIbrutos = ?"), {kActivo}), 1);
    // Back in the consult mode on the stored header, every tab usable.
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarC")));
    // The year is part of the key, so it is locked again as soon as the header is stored.
    QVERIFY(!Enabled(QStringLiteral("txtAnioDDJJ")));
    QCOMPARE(W().Frame1->title(), kConsultar);
    QVERIFY(TabsEnabled({true, true, true, true, true, true}));
    QVERIFY(Enabled(QStringLiteral("cmdModifC")));
    QVERIFY(Enabled(QStringLiteral("cmdSalir")));
    QCOMPARE(core::PanelStatusBar2(1), QStringLiteral("  DD.JJ. Anual Seleccionada - Año: 2016"));
    QCOMPARE(W().Label1->text(), QStringLiteral("Original"));
  }

  // The checks run in order and leave the edit open with the focus on the field named.
  void grabarValidaciones_data() {
    // Each row gets past the checks that come before its own, so the message shows which check
    // stopped it.
    QTest::addColumn<QString>("anio");
    // QVariant and not QDate, so that a row can give an empty date box.
    QTest::addColumn<QVariant>("desde");
    QTest::addColumn<QVariant>("hasta");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("empty year") << QString() << QVariant(QDate(2016, 6, 1)) << QVariant(QDate(2016, 12, 31))
                                << QStringLiteral("Atención !!!  El Anio DD.JJ. es de ingreso obligatorio");
    QTest::newRow("no from-date") << QStringLiteral("2016") << QVariant() << QVariant(QDate(2016, 12, 31))
                                  << QStringLiteral("Atención !!!  El Periodo Desde no debe ser nulo");
    // 9 May is one day before the registration on 10 May 2016, the nearest date that must be
    // refused.
    QTest::newRow("before registration")
        << QStringLiteral("2016") << QVariant(QDate(2016, 5, 9)) << QVariant(QDate(2016, 12, 31))
        << QStringLiteral("Atención !!!  La Fecha de Inscripción del Contribuyente el mayor que el Período Desde");
    // Both dates lie after the registration, so that check passes and only their year, 2016
    // against 2017, is wrong.
    QTest::newRow("period of another year")
        << QStringLiteral("2017") << QVariant(QDate(2016, 6, 1)) << QVariant(QDate(2016, 12, 31))
        << QStringLiteral("Atención !!!  El año de los Períodos debe ser : 2017");
  }
  void grabarValidaciones() {
    QFETCH(QString, anio);
    QFETCH(QVariant, desde);
    QFETCH(QVariant, hasta);
    QFETCH(QString, mensaje);
    ActivateTaxpayer(kActivo);
    W();
    Tabs()->setCurrentIndex(1);
    Click(QStringLiteral("cmdAgregarC"));
    // The boxes are set directly and the year's lost-focus step is left out, because it would
    // propose a period over the dates under test.
    W().txtAnioDDJJ->setText(anio);
    W().dpPeriodoDesde->SetValue(desde);
    W().dpPeriodoHasta->SetValue(hasta);
    // Drops whatever was logged so far, so that the only message compared is the one from Save.
    ui::testing::ClearLog();
    W().cmdGrabarC_Click();
    COMPARE_ONLY_MESSAGE(mensaje, int(ui::vbCritical), kAtencion);
    QVERIFY(Enabled(QStringLiteral("cmdGrabarC")));
    // A failed check must stop Save before anything is written.
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ?"), {kActivo}), 0);
  }

  // A payments row left without its header makes the payments INSERT fail as a duplicate: the header
  // is not kept either, and the edit stays open.
  void grabarDuplicado() {
    // This taxpayer has no header for 2016, so the number proposed is 0, exactly the key of this
    // stray payments row. The header's own INSERT succeeds and the collision comes with the second
    // one.
    Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?, 2016, 0)"), {kActivo});
    ActivateTaxpayer(kActivo);
    W();
    NuevaCabecera(QStringLiteral("2016"));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabarC"));
    COMPARE_ONLY_MESSAGE(QStringLiteral("Atención !!!  Cabecera de DD.JJ. Existente"), int(ui::vbCritical), kAtencion);
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ?"), {kActivo}), 0);
    QVERIFY(Enabled(QStringLiteral("cmdGrabarC")));
    // The year typed is still there, so the user can correct it or cancel without starting over.
    QCOMPARE(W().txtAnioDDJJ->text(), QStringLiteral("2016"));
  }

  // Any failure after the header's INSERT takes the header back; once the cause is gone the same Save
  // stores it.
  void grabarFallaYReintento() {
    // RAISE(ABORT) in SQLite undoes only the statement that failed and leaves the transaction
    // open. The header inserted before it therefore disappears only if Save rolls the transaction
    // back.
    Exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON PagosDDJJ BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    ActivateTaxpayer(kActivo);
    W();
    NuevaCabecera(QStringLiteral("2016"));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabarC"));
    QCOMPARE(ui::testing::Log().size(), 1);
    // A failure other than a duplicate has to show the database's own text, not the message for an
    // existing header.
    QVERIFY(ui::testing::LastMessage().prompt.contains(QStringLiteral("disco lleno")));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ?"), {kActivo}), 0);
    QVERIFY(Enabled(QStringLiteral("cmdGrabarC")));
    Exec(QStringLiteral("DROP TRIGGER falla"));
    ui::testing::ClearLog();
    // Nothing is typed again: the edit left open must still hold all that Save needs, and the
    // rollback must have left the connection ready for a new transaction.
    Click(QStringLiteral("cmdGrabarC"));
    QVERIFY(Prompts().isEmpty());
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ?"), {kActivo}), 1);
    QCOMPARE(CountRows(QStringLiteral("PagosDDJJ"), QStringLiteral("NIbrutos = ?"), {kActivo}), 1);
  }

  void modificar() {
    ActivateTaxpayer(kConDDJJ);
    W();
    Seleccionar(2004, 2);
    Tabs()->setCurrentIndex(1);
    Click(QStringLiteral("cmdModifC"));
    QCOMPARE(W().Frame1->title(), QStringLiteral("  Modificar Cabecera de DD.JJ.  "));
    QVERIFY(W().Modificando);
    // Year and number are the key that the rows of the other declaration tables carry, so a change
    // there would cut them off from their header.
    QVERIFY(!Enabled(QStringLiteral("txtAnioDDJJ")));
    QVERIFY(!Enabled(QStringLiteral("txtNroDDJJ")));
    QVERIFY(Enabled(QStringLiteral("txtDescripcion")));
    W().dpPeriodoDesde->SetValue(QDate(2004, 3, 1));
    Type(QStringLiteral("txtDescripcion"), QStringLiteral("Rectifica 'marzo'"));
    Click(QStringLiteral("cmdGrabarC"));
    QVERIFY2(Prompts().isEmpty(), qPrintable(Prompts().join(QLatin1Char('|'))));
    QCOMPARE(testsupport::Scalar(QStringLiteral("SELECT PeriodoDesde || '|' || Descripcion FROM HeadDDJJAnual "
                                                "WHERE NIbrutos = ? AND AnioDDJJ = 2004 AND NroDDJJ = 2"),
                                 {kConDDJJ})
                 .toString(),
             QStringLiteral("2004-03-01|Rectifica 'marzo'"));
    // Counted over the whole table: exactly one description shows that the UPDATE reached 2004/2
    // and none of the other headers.
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("Descripcion IS NOT NULL AND Descripcion <> ''")), 1);
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("NroDDJJ")), 2);
    QVERIFY(!W().Modificando);
  }

  void cancelar() {
    ActivateTaxpayer(kConDDJJ);
    W();
    // A declaration other than the one selected on opening is chosen, so going back to 2004/2
    // after Cancel cannot be confused with a fresh load, which would select 2016/0.
    Seleccionar(2004, 2);
    Tabs()->setCurrentIndex(1);
    Click(QStringLiteral("cmdAgregarC"));
    Type(QStringLiteral("txtAnioDDJJ"), QStringLiteral("2016"));
    Click(QStringLiteral("cmdCancelarC"));
    // The four headers of the fixture, with none added.
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ?"), {kConDDJJ}), 4);
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("AnioDDJJ")), 2004);
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("NroDDJJ")), 2);
    QCOMPARE(W().txtAnioDDJJ->text(), QStringLiteral("2004"));
    QCOMPARE(W().Frame1->title(), kConsultar);
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarC")));
    QVERIFY(Enabled(QStringLiteral("cmdAgregarC")));
    QVERIFY(TabsEnabled({true, true, true, true, true, true}));
  }

  // After the header's Save or Cancel the focus stays on its tab, never on "Salir" (where Enter would
  // close the window).
  void focoTrasGrabarOCancelar_data() {
    QTest::addColumn<QString>("edicion");
    QTest::addColumn<QString>("fin");
    QTest::newRow("modify, save") << "cmdModifC" << "cmdGrabarC";
    QTest::newRow("modify, cancel") << "cmdModifC" << "cmdCancelarC";
    QTest::newRow("add, save") << "cmdAgregarC" << "cmdGrabarC";
    QTest::newRow("add, cancel") << "cmdAgregarC" << "cmdCancelarC";
  }
  void focoTrasGrabarOCancelar() {
    QFETCH(QString, edicion);
    QFETCH(QString, fin);
    ActivateTaxpayer(kConDDJJ);
    // Without an active window QApplication::focusWidget() can be null, and the check of the focus
    // would have nothing to look at.
    OpenActive();
    Seleccionar(2004, 2);
    Tabs()->setCurrentIndex(1);
    Click(edicion);
    if (edicion == QLatin1String("cmdAgregarC")) {
      // 2016/0 is on file, so the new header gets number 1; that is why the "add, save" row meets
      // the copy question.
      Type(QStringLiteral("txtAnioDDJJ"), QStringLiteral("2016"));
      W().txtAnioDDJJ_LostFocus();
    }
    Click(fin);  // a new rectification's copy question is answered No
    QCOMPARE(W().Frame1->title(), kConsultar);
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    // Being a descendant of page 1 is what counts, not a particular control, so the window may
    // choose which one gets the focus.
    QVERIFY2(foco != W().cmdSalir && Tabs()->widget(1)->isAncestorOf(foco), qPrintable(foco->objectName()));
    QVERIFY(foco->isEnabled());
    QCOMPARE(Tabs()->currentIndex(), 1);
  }

  // The second status bar's panels show their whole texts.
  void barraDeEstadoCompleta() {
    core::frmMenu menu;
    menu.show();
    // Widths mean something only once the menu has been laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    ActivateTaxpayer(kConDDJJ);
    W();
    Seleccionar(2004, 2);
    QVERIFY(core::StatusBar2Visible());
    for (int i : {1, 2}) {
      auto* panel = menu.findChild<QLabel*>(QStringLiteral("StatusBar2_Panel%1").arg(i));
      QVERIFY(panel);
      QVERIFY(!panel->text().isEmpty());
      // Tried repeatedly, because a new text changes the layout only when the event loop gets to
      // run. The width is that of the contents, without the frame, against the width of the text
      // in the panel's own font.
      QTRY_VERIFY2(panel->isVisible() &&
                       panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text()),
                   qPrintable(QStringLiteral("%1: %2 < %3")
                                  .arg(panel->text())
                                  .arg(panel->contentsRect().width())
                                  .arg(panel->fontMetrics().horizontalAdvance(panel->text()))));
    }
    // Closes the window while the local menu still exists; cleanup() would do it only after the
    // menu is gone.
    w_.reset();
  }

  // The first header of a taxpayer: Cancel leaves tabs 2 to 5 disabled.
  void cancelarSinCabeceras() {
    ActivateTaxpayer(kActivo);
    W();
    NuevaCabecera(QStringLiteral("2016"));
    Click(QStringLiteral("cmdCancelarC"));
    QVERIFY(TabsEnabled({true, true, false, false, false, false}));
    // Counted without a filter: the only headers are the four of the other taxpayer.
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual")), 4);
  }

  void borrar() {
    Anexos(kConDDJJ, 2004, 2);
    // A second declaration with the same taxpayer and year shows that the delete goes by number
    // too; a condition without it would take these rows along.
    Anexos(kConDDJJ, 2004, 1);
    ActivateTaxpayer(kConDDJJ);
    W();
    Seleccionar(2004, 2);
    Tabs()->setCurrentIndex(1);
    ui::testing::QueueAnswer(ui::vbCancel);
    Click(QStringLiteral("cmdBajasC"));
    COMPARE_ONLY_MESSAGE(QStringLiteral("¿Confirma el Borrado de la DD.JJ. con toda sus datos anexos 2004 - 2 ?"),
                         ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, QStringLiteral("Borrado de DD.JJ."));
    // One row in each of the seven tables, so Cancel has not deleted anything.
    QCOMPARE(FilasDe(kConDDJJ, 2004, 2), 7);
    // Cancel changes nothing: the chosen declaration stays chosen, on the same tab.
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("AnioDDJJ")), 2004);
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("NroDDJJ")), 2);
    QCOMPARE(Tabs()->currentIndex(), 1);
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBajasC"));
    QCOMPARE(FilasDe(kConDDJJ, 2004, 2), 0);
    QCOMPARE(FilasDe(kConDDJJ, 2004, 1), 7);
    // One of the four headers is gone and the rest remain.
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ?"), {kConDDJJ}), 3);
    // The tab being worked on belonged to the deleted declaration, so the window goes back to the
    // first one.
    QCOMPARE(Tabs()->currentIndex(), 0);
    QCOMPARE(de().rsHeadDDJJAnual.RecordCount(), 3);
  }

  void borrarConFalla() {
    Anexos(kConDDJJ, 2004, 2);
    // Blocks only the header's delete, so rows of the other tables may already have been deleted
    // when the failure comes.
    Exec(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON HeadDDJJAnual BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"));
    ActivateTaxpayer(kConDDJJ);
    W();
    Seleccionar(2004, 2);
    Tabs()->setCurrentIndex(1);
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBajasC"));
    // The two boxes are the confirmation, answered with OK, and the error.
    QCOMPARE(ui::testing::Log().size(), 2);
    QVERIFY(ui::testing::LastMessage().prompt.contains(QStringLiteral("bloqueada")));
    // All seven rows must be there again, whatever had been deleted before the header's turn.
    QCOMPARE(FilasDe(kConDDJJ, 2004, 2), 7);
  }

  void borrarUltimaCabecera() {
    Cabecera(kActivo, 2016, 0);
    ActivateTaxpayer(kActivo);
    W();
    Tabs()->setCurrentIndex(1);
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBajasC"));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ?"), {kActivo}), 0);
    // With the last header gone the window must return to the state it has for a taxpayer without
    // declarations, as in sinDeclaraciones().
    QVERIFY(TabsEnabled({true, true, false, false, false, false}));
    QVERIFY(!core::StatusBar2Visible());
  }

  void imprimir() {
    ActivateTaxpayer(kConDDJJ);
    W();
    // 2016/0, selected on opening, is the latest of its year, so the button is enabled and the
    // click gets as far as the missing print window.
    Click(QStringLiteral("cmdImprimirAnual"));
    COMPARE_ONLY_MESSAGE(core::kVentanaNoDisponible, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
  }

  // The loaders of tabs 2 to 5 show the selected declaration's rows; the payments tab sums its boxes.
  void cargadores() {
    Anexos(kConDDJJ, 2004, 2);
    // A date for the first instalment only, so that the filled and the empty date box can be
    // compared; the 10 goes into the total.
    Exec(QStringLiteral("UPDATE PagosDDJJ SET Fecha_1 = '2004-02-15', OtrosPagos = 10 WHERE NIbrutos = ? AND "
                        "AnioDDJJ = 2004 AND NroDDJJ = 2"),
         {kConDDJJ});
    ActivateTaxpayer(kConDDJJ);
    W();
    Seleccionar(2004, 2);
    Tabs()->setCurrentIndex(2);
    QCOMPARE(de().rsMontosImponiblesDDJJAnual.RecordCount(), 1);
    // Shown as the payments are, with the stored amount behind the text.
    QCOMPARE(W().Montos->txtimponible[0]->text(), QStringLiteral("1,500.50"));
    // The box shows a formatted text, so the amount has to be read through TextoImporte(); taking
    // the text itself would bring in the thousands separator.
    QCOMPARE(declaraciones::TextoImporte(W().Montos->txtimponible[0]), QStringLiteral("1500.5"));
    Tabs()->setCurrentIndex(3);
    QCOMPARE(W().dpFecha[0]->Date(), QDate(2004, 2, 15));
    // The covering box is hidden where there is a date (index 0 is Fecha_1) and shown where there
    // is none. isHidden() looks at the widget's own state, so it works even if the window is not
    // on screen.
    QVERIFY(W().txtOculta[0]->isHidden());
    QVERIFY(!W().txtOculta[1]->isHidden());
    // 100.25 of the first deposit plus 10 of other payments gives 110.25.
    QCOMPARE(W().txtTotal->text(), QStringLiteral("110.25"));
    Tabs()->setCurrentIndex(5);
    QCOMPARE(de().rsRetencionesxDDJJ.IsOpen(), true);
    Tabs()->setCurrentIndex(4);
    QVERIFY(de().rsProveedoresxDDJJ.IsOpen());
    QVERIFY(de().rsProveedores.IsOpen());
  }

  void salir() {
    ActivateTaxpayer(kConDDJJ);
    W();
    QVERIFY(core::StatusBar2Visible());
    Click(QStringLiteral("cmdSalir"));
    // The bar belongs to the main window and stays after this one closes, so leaving has to hide
    // it.
    QVERIFY(!core::StatusBar2Visible());
  }

  // The menu item opens the window through its registration.
  void abiertaDesdeElMenu() {
    ActivateTaxpayer(kConDDJJ);
    annual::RegistrarVentanas();
    QString titulo;
    // Set up before the window is shown, because MostrarVentana() returns only when the dialog
    // closes. That also keeps the reference to titulo valid for as long as the handler can run.
    ui::testing::OnModal(QStringLiteral("frmHeadDDJJ"), [&titulo](QDialog* d) {
      titulo = d->windowTitle();
      testsupport::ClickEnabled(d, QStringLiteral("cmdSalir"));
    });
    QVERIFY(core::MostrarVentana(QStringLiteral("frmHeadDDJJ"), nullptr));
    QCOMPARE(titulo, QStringLiteral("Declaración Jurada Anual"));
    // The same call registers the window for the list of declarations too.
    QVERIFY(core::VentanaRegistrada(QStringLiteral("frmNDDJJAnual")));
  }
};

// Provides main() with a QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(TstFrmHeadDDJJ)
#include "tst_frmheadddjj.moc"
