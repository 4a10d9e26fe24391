// The monthly declaration window frmHeadDDJJm driven by its controls: the numbering of advances, the
// month's checks, a posted advance, the activities on offer, the taxable amounts and the withholdings of
// the month, the enabling on a declaration that is not the latest, the status bar, and a new annual
// declaration made through the dialog that the window opens by its form name.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "annual/frmnddjjanual.h"
#include "annual/registro_ventanas.h"
#include "core/dataenvironment.h"
#include "core/reglas_retencion.h"
#include "declaraciones/panel_retenciones.h"
#include "shell/frmmenu.h"
#include "shell/ventanas.h"
#include "monthly/frmheadddjjm.h"
#include "declaraciones/panel_montos.h"
#include "monthly/reglas_mensual.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/declaraciones.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using monthly::frmHeadDDJJm;
using namespace testsupport;

namespace {

// Taxpayer that owns the fixture rows; Abrir makes it the active one before the window opens.
constexpr qint64 kNib = 1001;
constexpr int kAnio = 2024;
constexpr qint64 kSuper = 471121;   // rates 1 (3.50 %), 2 and 3
// Rate 1 exists under both activities but means different things: a percentage for kSuper, a
// charge per unit here. Tests that pick a rate therefore pick the activity first.
constexpr qint64 kHotel = 551021;   // rate 1 charged per unit
constexpr qint64 kBanco = 100014;   // a registered withholding agent

// Condition for a single version of a single month. The values must be bound in the order
// taxpayer, year, declaration number, month, version: {1001, 2024, 0, 3, 1} is version 1 of March
// in the original declaration of 2024. The taxable amounts carry the same five columns, so it
// serves that table too.
QString Where5() {
  return QStringLiteral("NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND Anticipo = ? AND NroAnticipo = ?");
}

}  // namespace

// Fixture with a new database for each test. init() only stores rows; a test adds its own and then
// calls Abrir(), so that the window reads them as it opens. Rows written behind an open window
// need a reload such as Cargar_Anticipos().
class TstFrmHeadDDJJm : public FormTest<frmHeadDDJJm> {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;

  // Call it after the inserts the window is meant to list. The taxpayer is activated first because
  // the window works on the active one.
  void Abrir() {
    ActivateTaxpayer(kNib);
    OpenActive();
  }
  // The page indexes used below are 1 for the advances, 2 for the taxable amounts and 3 for the
  // withholdings.
  QTabWidget* Tabs() { return Ctl<QTabWidget>(QStringLiteral("SSTab1")); }
  void Tab(int i) { Tabs()->setCurrentIndex(i); }
  // Makes the row current as a click on its grid does.
  void Fila(db::Recordset& rs, const QString& a, const QVariant& va, const QString& b, const QVariant& vb) {
    // Rows are read by index and the position is set just once, on the match, so the window reacts
    // to a single move. Both keys are compared as integers, so this suits numeric columns only.
    for (int i = 0; i < rs.RecordCount(); ++i) {
      if (rs.ValueAt(i, rs.FieldIndex(a)).toLongLong() == va.toLongLong() &&
          rs.ValueAt(i, rs.FieldIndex(b)).toLongLong() == vb.toLongLong()) {
        // Positions count from 0, as the loop does.
        rs.SetAbsolutePosition(i);
        return;
      }
    }
    // QFAIL marks the test as failed but returns from this helper only; the statements after the
    // call in the test still run.
    QFAIL("row not listed");
  }
  void ElegirAnual(int anio, int nro) {
    Fila(de().rsHeadDDJJAnual, QStringLiteral("AnioDDJJ"), anio, QStringLiteral("NroDDJJ"), nro);
  }
  // Month and version identify a row only within the declaration that is current, so a test with
  // several declarations calls ElegirAnual first.
  void ElegirAnticipo(int mes, int nro) {
    Fila(de().rsHeadDDJJMensual, QStringLiteral("Anticipo"), mes, QStringLiteral("NroAnticipo"), nro);
  }
  // "Agregar", the month typed and the box left.
  void NuevoAnticipo(const QString& mes) {
    // The page is opened first, as a user would, because the button and the month box belong to
    // it.
    Tab(1);
    ClickEnabled(&W(), QStringLiteral("cmdAgregar"));
    Type(QStringLiteral("txtAnticipo"), mes);
    // The number and type are worked out when the month box loses the focus. Moving the focus to
    // Cancel does that without pressing it, and does not rely on Save, which a refused month
    // leaves disabled.
    W().cmdCancelar->setFocus(Qt::TabFocusReason);
  }
  // Selects by the bound value, not by the text on show. A value that is not listed gives a
  // negative index, reported with the value itself; as with Fila, the failure returns from this
  // helper only.
  void Elegir(ui::DataCombo* combo, const QVariant& valor) {
    const int i = combo->FindBound(valor);
    QVERIFY2(i >= 0, qPrintable(QStringLiteral("not listed: ") + valor.toString()));
    combo->setCurrentIndex(i);
  }
  // The texts as displayed, so callers compare them with the activity number turned into a string.
  QStringList Listadas(ui::DataCombo* combo) {
    QStringList l;
    for (int i = 0; i < combo->count(); ++i) l << combo->itemText(i);
    return l;
  }

 private slots:
  // Qt Test runs this before each test and before each data row of a test, so no row starts with
  // what another one stored.
  void init() {
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    InsertTaxpayer(kNib, QStringLiteral("ALMACEN LA ESQUINA"));
    // Both activities are open-ended and stand under code list 3, the list the tests expect for
    // 2024.
    InsertActivity(kNib, 3, 1, kSuper, QStringLiteral("2018-01-01"));
    InsertActivity(kNib, 3, 2, kHotel, QStringLiteral("2018-01-01"));
    // The period runs from 1 March to 31 December, so months 3 to 12 are accepted and month 2 is
    // not. monthRefusals depends on that start, and the tests that add or insert advances for 2024
    // keep to months inside it.
    InsertAnnual(kNib, kAnio, 0, QStringLiteral("2024-03-01"), QStringLiteral("2024-12-31"));
  }
  // Runs after a failed test as well. The window goes first, while the database it reads is still
  // open, and the database last. Clearing the form name in between keeps one test's dialog from
  // answering in the next.
  void cleanup() {
    w_.reset();
    core::RegistrarVentana(QStringLiteral("frmNDDJJAnual"), core::MostrarVentanaFn());
    db_.reset();
  }

  // ---------------------------------------------------------------- advances

  void numbering_data() {
    // nro and tipo are what the window shows once the month box is left; grabar tells whether Save
    // is then enabled, and so whether the test goes on to store the advance.
    QTest::addColumn<QList<int>>("versiones");
    QTest::addColumn<QString>("nro");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("grabar");
    QTest::newRow("first of the month") << QList<int>{} << "0" << "Original" << true;
    // Version 0 exists and is posted, so the next one is 0 + 1 = 1, a rectification.
    QTest::newRow("original posted") << QList<int>{1} << "1" << "Rectificativo" << true;
    // Version 1 exists and is not posted, so no version 2 may be started. The "0" and "Original"
    // are what the boxes show after the refusal, not a number given to a new advance.
    QTest::newRow("newest not posted") << QList<int>{1, 0} << "0" << "Original" << false;
  }
  // Each entry of versiones is one version of March, in order, 1 when posted.
  void numbering() {
    QFETCH(QList<int>, versiones);
    // The index in the list is the version number: {1, 0} stores version 0 as posted and version 1
    // as not posted.
    for (int i = 0; i < versiones.size(); ++i) InsertAdvance(kNib, kAnio, 0, 3, i, versiones[i] == 1);
    Abrir();
    // Adding starts from the newest version of the month.
    if (!versiones.isEmpty()) {
      Tab(1);
      // The newest version is the last index: 0 for {1}, 1 for {1, 0}.
      ElegirAnticipo(3, versiones.size() - 1);
    }
    NuevoAnticipo(QStringLiteral("3"));
    QTEST(Txt(QStringLiteral("txtNroAnticipo"))->text(), "nro");
    QTEST(Ctl<QLabel>(QStringLiteral("Label4"))->text(), "tipo");
    QTEST(Enabled(QStringLiteral("cmdGrabar")), "grabar");
    QFETCH(bool, grabar);
    if (!grabar) {
      // The refusal is a plain box, and Cancel leaves Save disabled as browsing wants it.
      COMPARE_ONLY_MESSAGE(monthly::kAnticipoSinAfectar, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
      Click(QStringLiteral("cmdCancelar"));
      QVERIFY(!Enabled(QStringLiteral("cmdGrabar")));
      QVERIFY(Enabled(QStringLiteral("cmdAgregar")));
      // Still the versions inserted at the start: the refused addition stored nothing.
      QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual")), qint64(versiones.size()));
      return;
    }
    // Empty before Save as well as after it, so that a message raised on leaving the month box is
    // not mistaken for one raised by Save.
    QVERIFY(ui::testing::Log().isEmpty());
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY(ui::testing::Log().isEmpty());
    QFETCH(QString, nro);
    // The version the window showed is also the one stored: with {1} the key ends in 3, 1.
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual"), Where5(), {kNib, kAnio, 0, 3, nro.toInt()}), qint64(1));
    // The new advance is the current row, and the window browses again.
    const db::Recordset& rs = de().rsHeadDDJJMensual;
    QCOMPARE(rs.Long(QStringLiteral("Anticipo")), qint64(3));
    QCOMPARE(rs.Long(QStringLiteral("NroAnticipo")), qint64(nro.toInt()));
    QVERIFY(!Enabled(QStringLiteral("cmdGrabar")));
    // Panel 4 follows the current advance, so it names the month just stored without a click on
    // the grid.
    QCOMPARE(core::PanelStatusBar2(4), QStringLiteral("  Anticipo Mensual Seleccionado: 3"));
  }

  void monthRefusals_data() {
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("mensaje");
    // 13 and 0 lie just outside the range 1 to 12 and get the message about months. Month 2 is a
    // real month, but it ends before the declaration starts on 1 March, so it gets the message
    // about the range instead.
    QTest::newRow("month 13") << "13" << monthly::kAnticipoMeses;
    QTest::newRow("month 0") << "0" << monthly::kAnticipoMeses;
    QTest::newRow("before the period") << "2" << monthly::kAnticipoFueraDeRango;
  }
  void monthRefusals() {
    Abrir();
    QFETCH(QString, mes);
    NuevoAnticipo(mes);
    Click(QStringLiteral("cmdGrabar"));
    QFETCH(QString, mensaje);
    COMPARE_ONLY_MESSAGE(mensaje, int(ui::vbCritical), monthly::kTituloAtencion);
    // Still adding, with nothing stored.
    QVERIFY(EditMode());
    // The focus goes back to the month box, ready for another month to be typed.
    QVERIFY(HasFocus(QStringLiteral("txtAnticipo")));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual")), qint64(0));
  }

  // While an advance is being added only its frame accepts input: the buttons outside it wait, also those
  // that browsing had disabled, and a click on them does nothing.
  void buttonsOutsideTheAdditionWait() {
    InsertAdvance(kNib, kAnio, 0, 3, 0);
    Abrir();
    Tab(1);
    // The advance of March was stored without a payment date, so there is nothing to attach and
    // browsing itself keeps this button disabled. It is the case in which the addition must leave
    // a disabled button as it was.
    QVERIFY(!Enabled(QStringLiteral("cmdActualiza")));
    NuevoAnticipo(QStringLiteral("4"));
    for (const char* b : {"cmdActualiza", "cmdImprimirAnticipo", "cmdAgregar", "cmdBorrar", "DataGrid3", "cmdSalir"})
      QVERIFY2(!Enabled(QLatin1String(b)), b);
    QVERIFY(Enabled(QStringLiteral("cmdGrabar")));
    // The other page is closed too; otherwise another declaration could be chosen while the
    // advance is being added.
    QVERIFY(!Tabs()->isTabEnabled(0));
    // Clicks on disabled buttons: neither a dialog nor a message may appear, and the addition must
    // still be open afterwards.
    Click(QStringLiteral("cmdActualiza"));
    Click(QStringLiteral("cmdImprimirAnticipo"));
    QVERIFY(ui::testing::DialogLog().isEmpty());
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(EditMode());
    Click(QStringLiteral("cmdGrabar"));
    // March, inserted at the start, and April, just saved.
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual")), qint64(2));
    // cmdActualiza is absent from this list: neither advance has a payment date, so browsing gives
    // no reason to enable it.
    for (const char* b : {"cmdImprimirAnticipo", "cmdAgregar", "cmdBorrar", "DataGrid3", "cmdSalir"})
      QVERIFY2(Enabled(QLatin1String(b)), b);
    QVERIFY(!Enabled(QStringLiteral("cmdGrabar")));
    QVERIFY(!Enabled(QStringLiteral("txtAnticipo")));
  }

  // An edit of a withholding closes the rest of the window; modifying opens the amount only; Cancel
  // gives back browsing with the changes of the newest version open.
  void aWithholdingEditClosesTheRestOfTheWindow() {
    InsertAdvance(kNib, kAnio, 0, 3, 0);
    InsertWithholding(kNib, kAnio, 0, 3, QStringLiteral("2024-03-10"), QStringLiteral("15"), kBanco, 100);
    Abrir();
    Tab(1);
    ElegirAnticipo(3, 0);
    Tab(3);
    ClickEnabled(&W(), QStringLiteral("cmdModifR"));
    // Only page 3 stays open, the one that holds the edit, so the advance the withholding belongs
    // to cannot change under it.
    for (int t : {0, 1, 2}) QVERIFY(!Tabs()->isTabEnabled(t));
    QVERIFY(Tabs()->isTabEnabled(3));
    // The date, voucher and agent are what a duplicate is recognised by, so modifying leaves them
    // shut along with the browsing buttons.
    for (const char* c : {"Frame1", "Frame2", "cmdSalir", "DataGrid4", "cmdAgregarR", "cmdModifR", "cmdBorrarR",
                          "dpFechaR", "txtComprobante", "txtAgenteRetencion", "cmdAyuda", "txtNAgente"})
      QVERIFY2(!Enabled(QLatin1String(c)), c);
    for (const char* c : {"Frame3", "txtImporteRetenido", "cmdGrabarR", "cmdCancelarR"})
      QVERIFY2(Enabled(QLatin1String(c)), c);
    W().reject();  // Escape waits for the edit to end
    QVERIFY(W().isVisible());
    // Escape has neither closed the window nor cancelled the edit: Save for the withholding is
    // still on offer.
    QVERIFY(Enabled(QStringLiteral("cmdGrabarR")));
    Click(QStringLiteral("cmdCancelarR"));
    for (int t : {0, 1, 2, 3}) QVERIFY(Tabs()->isTabEnabled(t));
    // The change buttons come back because version 0 is the newest of March and the declaration is
    // the latest; olderVersionDisablesChanges and notLatestDeclarationDisablesChanges cover the
    // other cases.
    for (const char* c : {"cmdSalir", "DataGrid4", "cmdAgregarR", "cmdModifR", "cmdBorrarR"})
      QVERIFY2(Enabled(QLatin1String(c)), c);
    for (const char* c : {"txtImporteRetenido", "cmdGrabarR", "cmdCancelarR", "dpFechaR"})
      QVERIFY2(!Enabled(QLatin1String(c)), c);
  }

  // What the boxes hold, typed or pasted: digits in the month, voucher and units, a decimal amount.
  void boxesHoldWhatTheyMay() {
    Abrir();
    NuevoAnticipo(QStringLiteral("4"));
    QLineEdit* mes = Txt(QStringLiteral("txtAnticipo"));
    // With everything selected, insert() acts as a paste over the 4. The text is refused as a
    // whole: the box keeps 4 and does not take the 1 out of "1x".
    mes->selectAll();
    mes->insert(QStringLiteral("1x"));
    QCOMPARE(mes->text(), QStringLiteral("4"));
    // The same rule by keyboard, where each character arrives alone: neither the sign nor the
    // letter gets in.
    QTest::keyClicks(mes, QStringLiteral("-a"));
    QCOMPARE(mes->text(), QStringLiteral("4"));
    Click(QStringLiteral("cmdCancelar"));
  }

  void duplicateAdvanceIsRefused() {
    // Another window left version 0 of May meanwhile: the store is refused and the edit stays open.
    Abrir();
    // The addition comes before the insert on purpose. May is still empty when the box is left, so
    // the window settles on version 0, and the row that appears next takes that same key. Inserted
    // first, it would be an unposted version, the case numbering() covers with another message.
    NuevoAnticipo(QStringLiteral("5"));
    InsertAdvance(kNib, kAnio, 0, 5, 0);
    Click(QStringLiteral("cmdGrabar"));
    COMPARE_ONLY_MESSAGE(monthly::kAnticipoExistente, int(ui::vbCritical), monthly::kTituloAtencion);
    // The edit survives the refusal, so nothing the user entered is lost.
    QVERIFY(EditMode());
  }

  void postedAdvanceRefusesAmountsButNotWithholdings() {
    // The advance is posted and has one taxable amount, so modifying and deleting have a row to be
    // refused on.
    InsertAdvance(kNib, kAnio, 0, 4, 0, true, QStringLiteral("2024-05-10"));
    InsertLine(kNib, kAnio, 0, 4, 0, kSuper, 1, 1000);
    Abrir();
    Tab(1);
    ElegirAnticipo(4, 0);
    Tab(2);
    for (const char* boton : {"cmdAgregarMI", "cmdModifMI", "cmdBajasMI"}) {
      // Emptied for each button, since the check below accepts a single message.
      ui::testing::ClearLog();
      Click(QString::fromLatin1(boton));
      COMPARE_ONLY_MESSAGE(monthly::kAnticipoAfectado, int(ui::vbCritical), monthly::kTituloAtencion);
      // The refusal comes before any edit opens, so Save for the amounts stays disabled.
      QVERIFY(!Enabled(QStringLiteral("cmdGrabarMI")));
    }
    QCOMPARE(CountRows(QStringLiteral("MontoImponibleDDJJMensual")), qint64(1));

    // Deleting it is refused.
    Tab(1);
    ui::testing::ClearLog();
    // No answer is queued: a posted advance is refused outright, without the question that an
    // unposted one gets.
    Click(QStringLiteral("cmdBorrar"));
    COMPARE_ONLY_MESSAGE(monthly::kAnticipoActualizado, int(ui::vbCritical), monthly::kTituloAtencion);
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual")), qint64(1));

    // The month's withholdings stay editable.
    Tab(3);
    ui::testing::ClearLog();
    // Withholdings belong to the month and not to one version of its advance, so posting a version
    // does not close them.
    Click(QStringLiteral("cmdAgregarR"));
    W().Retenciones->dpFechaR->SetValue(QDate(2024, 4, 20));
    Type(QStringLiteral("txtComprobante"), QStringLiteral("0042"));
    W().Retenciones->txtAgenteRetencion->SetText(QString::number(kBanco));
    Type(QStringLiteral("txtImporteRetenido"), QStringLiteral("12.5"));
    Click(QStringLiteral("cmdGrabarR"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(Scalar(QStringLiteral("SELECT ImporteRetenido FROM RetencionesxDDJJ WHERE Comprobante = '0042'")).toDouble(),
             12.5);
  }

  void deletingAnUnpostedAdvanceKeepsTheWithholdings() {
    // Version 0 is posted and version 1 is not. The one deleted is version 1, the newest, with two
    // amounts of its own; the withholding is stored for April as a whole.
    InsertAdvance(kNib, kAnio, 0, 4, 0, true);
    InsertAdvance(kNib, kAnio, 0, 4, 1);
    InsertLine(kNib, kAnio, 0, 4, 1, kSuper, 1, 1000);
    InsertLine(kNib, kAnio, 0, 4, 1, kSuper, 2, 500);
    InsertWithholding(kNib, kAnio, 0, 4, QStringLiteral("2024-04-10"), QStringLiteral("7"), kBanco, 30);
    Abrir();
    Tab(1);
    ElegirAnticipo(4, 1);
    // Cancel first: nothing goes.
    ui::testing::QueueAnswer(ui::vbCancel);
    // The answer has to be queued before the click, because the box is shown and answered inside
    // it.
    Click(QStringLiteral("cmdBorrar"));
    // OK and Cancel with the second button as default, so pressing Enter without reading keeps the
    // advance.
    COMPARE_ONLY_MESSAGE(monthly::kConfirmaBorradoAnticipo, int(ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2),
                         monthly::kTituloBorradoRegistros);
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual")), qint64(2));
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrar"));
    // After OK the header of version 1 goes and so do its two amounts, at rates 1 and 2. Version 0
    // stays, and so does the withholding, which version 0 still needs.
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual"), Where5(), {kNib, kAnio, 0, 4, 1}), qint64(0));
    QCOMPARE(CountRows(QStringLiteral("MontoImponibleDDJJMensual")), qint64(0));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual")), qint64(1));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(1));
  }

  void aFailedDeleteLeavesTheAdvanceWhole() {
    InsertAdvance(kNib, kAnio, 0, 6, 0);
    InsertLine(kNib, kAnio, 0, 6, 0, kSuper, 1, 1000);
    // SQLite refuses to delete the header and reports the trigger's text. ABORT undoes only the
    // failing statement, not earlier ones of the same transaction, so the amount can outlast this
    // only if the window treats the whole deletion as a unit.
    Exec(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON HeadDDJJMensual BEGIN "
                        "SELECT RAISE(ABORT, 'disco lleno'); END"));
    Abrir();
    Tab(1);
    ElegirAnticipo(6, 0);
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrar"));
    // The confirmation is logged first and the failure after it, so the last prompt is the one
    // that must carry the database's own text.
    QVERIFY(Prompts().last().contains(QStringLiteral("disco lleno")));
    // The taxable amount is the telling check: an advance left without its amounts would be a
    // half-done delete.
    QCOMPARE(CountRows(QStringLiteral("MontoImponibleDDJJMensual")), qint64(1));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual")), qint64(1));
  }

  // A cancelled delete changes nothing: the row the user chose stays current; after OK exactly that row
  // is gone. Every delete of the window: the advance, a taxable amount, a withholding.
  void cancelledDeleteKeepsTheChosenRow_data() {
    // One run for each delete button: tab is the page to open, grid the list to click in, and
    // tabla the table that must lose the row.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");  // what tells the three rows apart
    QTest::newRow("advance") << 1 << "DataGrid3" << "cmdBorrar" << "HeadDDJJMensual" << "Anticipo";
    QTest::newRow("taxable amount") << 2 << "DataGrid2" << "cmdBajasMI" << "MontoImponibleDDJJMensual" << "Alicuota";
    QTest::newRow("withholding") << 3 << "DataGrid4" << "cmdBorrarR" << "RetencionesxDDJJ" << "Comprobante";
  }
  void cancelledDeleteKeepsTheChosenRow() {
    QFETCH(int, tab);
    QFETCH(QString, grid);
    QFETCH(QString, boton);
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    // Three rows for each of the three lists. The amounts and withholdings all hang on May, which
    // is the middle month whether the list runs upwards or downwards.
    for (int mes : {4, 5, 6}) InsertAdvance(kNib, kAnio, 0, mes, 0);
    for (int alicuota : {1, 2, 3}) InsertLine(kNib, kAnio, 0, 5, 0, kSuper, alicuota, 100 * alicuota);
    for (const char* comprobante : {"1", "2", "3"})
      InsertWithholding(kNib, kAnio, 0, 5, QStringLiteral("2024-05-10"), QLatin1String(comprobante), kBanco, 10);
    Abrir();
    Tab(1);
    ElegirAnticipo(5, 0);
    Tab(tab);
    auto* g = Ctl<ui::DataGrid>(grid);
    // The recordset behind the grid, compared with it below to show that the two stay on the same
    // row.
    db::Recordset* rs = g->DataSource();
    QVERIFY(rs);
    // Without three rows the second would not be a middle row, and a jump to the first or the last
    // could pass unseen.
    QCOMPARE(rs->RecordCount(), 3);
    // The user clicks the second row.
    g->setCurrentIndex(g->model()->index(1, 0));
    // The click in the grid has moved the recordset as well; position 1 is the second row,
    // counting from 0.
    QCOMPARE(rs->AbsolutePosition(), 1);
    // Read before any delete, since afterwards the current row is another one and the value could
    // not be recovered.
    const QVariant elegida = rs->Value(columna);
    const qint64 antes = CountRows(tabla);

    ui::testing::QueueAnswer(ui::vbCancel);
    Click(boton);
    // The question alone: a cancelled delete adds no further message.
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(CountRows(tabla), antes);
    // Both sides are checked, because a reload could put the recordset back on its first row while
    // the grid still marks the second, or the reverse.
    QCOMPARE(rs->Value(columna), elegida);
    QCOMPARE(g->currentIndex().row(), 1);

    ui::testing::QueueAnswer(ui::vbOK);
    Click(boton);
    // One row fewer, and none left with the chosen value: together they show that the right row
    // went and that no other did.
    QCOMPARE(CountRows(tabla), antes - 1);
    QCOMPARE(CountRows(tabla, columna + QStringLiteral(" = ?"), {elegida}), qint64(0));
  }

  // ---------------------------------------------------------------- taxable amounts

  void activitiesOnOffer_data() {
    // ofrecida tells whether the activity that ended on 31 March 2025 is listed for the given year
    // and month.
    QTest::addColumn<int>("anio");
    QTest::addColumn<int>("mes");
    QTest::addColumn<bool>("ofrecida");
    // December is a later month number than March but belongs to an earlier year. Comparing the
    // month alone would wrongly drop the activity here.
    QTest::newRow("year before the end, any month") << 2024 << 12 << true;
    // The month of the end still counts in full; the month after it, in the next row, is the first
    // without the activity.
    QTest::newRow("month of the end") << 2025 << 3 << true;
    QTest::newRow("after the end") << 2025 << 4 << false;
  }
  // A third activity ended in March 2025.
  void activitiesOnOffer() {
    QFETCH(int, anio);
    QFETCH(int, mes);
    InsertActivity(kNib, 3, 3, 612001, QStringLiteral("2018-01-01"), QStringLiteral("2025-03-31"));
    // init() has already stored the declaration of 2024, so only another year needs one.
    if (anio != kAnio) InsertAnnual(kNib, anio, 0, QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"));
    InsertAdvance(kNib, anio, 0, mes, 0);
    Abrir();
    // The declaration comes first, then its advance, then the page: each choice decides what the
    // next one lists.
    ElegirAnual(anio, 0);
    Tab(1);
    ElegirAnticipo(mes, 0);
    Tab(2);
    const QStringList listadas = Listadas(W().Montos->dcActividad);
    // An activity without an end must be there in each run. It keeps an empty list from passing as
    // "not offered".
    QVERIFY(listadas.contains(QString::number(kSuper)));
    QTEST(listadas.contains(QStringLiteral("612001")), "ofrecida");
  }

  void perUnitRateNeedsUnits() {
    InsertAdvance(kNib, kAnio, 0, 3, 0);
    Abrir();
    Tab(1);
    ElegirAnticipo(3, 0);
    Tab(2);
    Click(QStringLiteral("cmdAgregarMI"));
    // Units stay shut until a rate charged per unit is chosen; no activity has been picked yet.
    QVERIFY(!Enabled(QStringLiteral("txtUnidades")));
    Elegir(W().Montos->dcActividad, kHotel);
    QCOMPARE(W().Montos->txtDetAct->text(), QStringLiteral("Servicios de alojamiento en hoteles"));
    Elegir(W().Montos->dcAlicuota, 1);
    QVERIFY(Enabled(QStringLiteral("txtUnidades")));
    Type(QStringLiteral("txtimponible"), QStringLiteral("2500.75"));
    Click(QStringLiteral("cmdGrabarMI"));
    COMPARE_ONLY_MESSAGE(monthly::kRequiereUnidades, int(ui::vbCritical), monthly::kTituloAtencion);
    // The refusal leaves the edit open, so only the units have to be added and the amount typed
    // before is kept.
    QVERIFY(Enabled(QStringLiteral("cmdGrabarMI")));
    // Emptied so that the next check sees only what the second Save says.
    ui::testing::ClearLog();
    Type(QStringLiteral("txtUnidades"), QStringLiteral("3"));
    Click(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(Scalar(QStringLiteral("SELECT ImponibleMensual FROM MontoImponibleDDJJMensual WHERE Actividad = ?"),
                    {kHotel})
                 .toDouble(),
             2500.75);
    // Read back from the table and not from the boxes: the units typed, and below them code list
    // 3, which the user never enters and the window supplies for 2024.
    QCOMPARE(Scalar(QStringLiteral("SELECT Unidades FROM MontoImponibleDDJJMensual WHERE Actividad = ?"), {kHotel})
                 .toInt(),
             3);
    QCOMPARE(Scalar(QStringLiteral("SELECT Nomenclador FROM MontoImponibleDDJJMensual WHERE Actividad = ?"), {kHotel})
                 .toInt(),
             3);
    QVERIFY(!Enabled(QStringLiteral("txtUnidades")));

    // The same activity and rate again is a duplicate; the edit stays open until cancelled.
    Click(QStringLiteral("cmdAgregarMI"));
    Elegir(W().Montos->dcActividad, kHotel);
    Elegir(W().Montos->dcAlicuota, 1);
    // Units are given this time, so the missing-units check cannot be what stops the Save; only
    // the repeated activity and rate can.
    Type(QStringLiteral("txtUnidades"), QStringLiteral("1"));
    Click(QStringLiteral("cmdGrabarMI"));
    COMPARE_ONLY_MESSAGE(monthly::kAlicuotaExistente, int(ui::vbCritical), monthly::kTituloAtencion);
    QVERIFY(Enabled(QStringLiteral("cmdGrabarMI")));
    Click(QStringLiteral("cmdCancelarMI"));
    // Only the first line exists, with the duplicate neither added nor merged into it.
    QCOMPARE(CountRows(QStringLiteral("MontoImponibleDDJJMensual")), qint64(1));
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarMI")));
  }

  void modifyChangesOnlyTheAmount() {
    InsertAdvance(kNib, kAnio, 0, 3, 0);
    InsertLine(kNib, kAnio, 0, 3, 0, kSuper, 2, 1000);
    Abrir();
    Tab(1);
    ElegirAnticipo(3, 0);
    Tab(2);
    // The line that is current when the page opens sets this value, here rate 2.
    QCOMPARE(W().Montos->AlicuotaActual, 2.0);
    Click(QStringLiteral("cmdModifMI"));
    // Activity and rate identify the line, so they are shut while it is modified; the units are
    // shut because rate 2 is not charged per unit.
    QVERIFY(!Enabled(QStringLiteral("dcActividad")));
    QVERIFY(!Enabled(QStringLiteral("dcAlicuota")));
    QVERIFY(!Enabled(QStringLiteral("txtUnidades")));
    Type(QStringLiteral("txtimponible"), QStringLiteral("1234.5"));
    Click(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    // Looking the row up by rate 2 also shows that the rate was left as it was.
    QCOMPARE(Scalar(QStringLiteral("SELECT ImponibleMensual FROM MontoImponibleDDJJMensual WHERE Alicuota = 2"))
                 .toDouble(),
             1234.5);
  }

  // A line stored under another code list than the declaration year's (3 for 2024) is out of the
  // print; modifying its amount puts it under the year's list, and the print then takes it.
  void modifyPutsTheLineUnderTheYearsCodeList() {
    InsertAdvance(kNib, kAnio, 0, 3, 0);
    // The last argument stores the line under code list 9.
    InsertLine(kNib, kAnio, 0, 3, 0, kSuper, 2, 1000, 0, 9);
    // Runs the query behind the print and returns how many lines it yields. It queries again at
    // each call, so it can be used before and after the change.
    const auto lineasImpresas = [] {
      de().ImpresionDDJJMovMensual(kNib, kAnio, 0, 3, 0);
      return de().rsImpresionDDJJMovMensual.RecordCount();
    };
    QCOMPARE(lineasImpresas(), 0);
    Abrir();
    Tab(1);
    ElegirAnticipo(3, 0);
    Tab(2);
    Click(QStringLiteral("cmdModifMI"));
    Type(QStringLiteral("txtimponible"), QStringLiteral("1500"));
    Click(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    // The list goes from 9 to 3 even though the user typed only an amount.
    QCOMPARE(Scalar(QStringLiteral("SELECT Nomenclador FROM MontoImponibleDDJJMensual WHERE ") + Where5(),
                    {kNib, kAnio, 0, 3, 0})
                 .toInt(),
             3);
    QCOMPARE(Scalar(QStringLiteral("SELECT ImponibleMensual FROM MontoImponibleDDJJMensual")).toDouble(), 1500.0);
    // Still one row: the line was moved to the year's list, not stored a second time beside the
    // old one.
    QCOMPARE(CountRows(QStringLiteral("MontoImponibleDDJJMensual")), qint64(1));
    QCOMPARE(lineasImpresas(), 1);
  }

  // ---------------------------------------------------------------- withholdings

  void withholdingRefusals_data() {
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("agente");
    QTest::addColumn<QString>("mensaje");
    // The date falls in 2023 while the declaration is for 2024; the agent is a registered one, so
    // the year alone is at fault.
    QTest::newRow("another year") << QDate(2023, 4, 10) << QString::number(kBanco) << core::kAnioRetencion;
    QTest::newRow("unknown agent") << QDate(2024, 4, 10) << "999999" << core::kAgenteInexistente;
    // Same date and agent as the withholding stored below, and the test types the same voucher,
    // 55, in each run. The amount differs, 20 against 10, and does not make it another
    // withholding.
    QTest::newRow("duplicate") << QDate(2024, 4, 10) << QString::number(kBanco) << core::kRetencionExistenteAnticipo;
  }
  void withholdingRefusals() {
    InsertAdvance(kNib, kAnio, 0, 4, 0);
    InsertWithholding(kNib, kAnio, 0, 4, QStringLiteral("2024-04-10"), QStringLiteral("55"), kBanco, 10);
    Abrir();
    Tab(1);
    ElegirAnticipo(4, 0);
    Tab(3);
    Click(QStringLiteral("cmdAgregarR"));
    QFETCH(QDate, fecha);
    QFETCH(QString, agente);
    W().Retenciones->dpFechaR->SetValue(fecha);
    Type(QStringLiteral("txtComprobante"), QStringLiteral("55"));
    W().Retenciones->txtAgenteRetencion->SetText(agente);
    Type(QStringLiteral("txtImporteRetenido"), QStringLiteral("20"));
    // An unknown agent is already announced when its number is complete, so the log is emptied to
    // keep only what Save says.
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabarR"));
    QFETCH(QString, mensaje);
    // value(0) gives an empty text when nothing was said, so a missing message shows up as a
    // failed comparison and not as an access past the end.
    QCOMPARE(Prompts().value(0), mensaje);
    QVERIFY(Enabled(QStringLiteral("cmdGrabarR")));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(1));
  }

  void typingAnUnknownAgentSaysSoOnce() {
    InsertAdvance(kNib, kAnio, 0, 4, 0);
    Abrir();
    Tab(1);
    ElegirAnticipo(4, 0);
    Tab(3);
    Click(QStringLiteral("cmdAgregarR"));
    // The box starts as "0"; typing from the keyboard replaces it.
    W().Retenciones->txtAgenteRetencion->setFocus(Qt::TabFocusReason);
    // Nothing is said while the number is still being typed; the sixth digit completes it.
    QTest::keyClicks(W().Retenciones->txtAgenteRetencion, QStringLiteral("99999"));
    // Five of the six digits are in, so the number is not yet looked up.
    QVERIFY(ui::testing::Log().isEmpty());
    QTest::keyClicks(W().Retenciones->txtAgenteRetencion, QStringLiteral("9"));
    QCOMPARE(W().Retenciones->txtAgenteRetencion->ClipText(), QStringLiteral("999999"));
    // Compared as a whole list, so a second copy of the message would fail too.
    QCOMPARE(Prompts(), QStringList{core::kAgenteInexistente});
    QVERIFY(HasActiveFocus(QStringLiteral("txtAgenteRetencion")));
    ui::testing::ClearLog();
    // Leaving the box with the same unknown number must not repeat the message.
    W().Retenciones->txtImporteRetenido->setFocus(Qt::TabFocusReason);
    QVERIFY(ui::testing::Log().isEmpty());
    // A registered agent's name shows as soon as its number is complete, before the box is left.
    W().Retenciones->txtAgenteRetencion->setFocus(Qt::TabFocusReason);
    // The box still holds 999999; selecting it lets the new number replace the old one.
    W().Retenciones->txtAgenteRetencion->selectAll();
    QTest::keyClicks(W().Retenciones->txtAgenteRetencion, QString::number(kBanco));
    // The focus is still in the box, which proves that the name was not brought by leaving it.
    QVERIFY(W().Retenciones->txtAgenteRetencion->hasFocus());
    QCOMPARE(W().Retenciones->txtNAgente->text(), QStringLiteral("BANCO PROVINCIAL DEL SUR S.A."));
    W().Retenciones->txtImporteRetenido->setFocus(Qt::TabFocusReason);
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void withholdingIsSharedByTheMonthsVersions() {
    // Version 0 posted and version 1 open: the withholding is entered under version 1 and then
    // looked for under version 0.
    InsertAdvance(kNib, kAnio, 0, 4, 0, true);
    InsertAdvance(kNib, kAnio, 0, 4, 1);
    Abrir();
    Tab(1);
    ElegirAnticipo(4, 1);
    Tab(3);
    // The agent comes from the register's picker.
    ui::testing::OnModal(QStringLiteral("frmAgenteRetencion"), [](QDialog* d) {
      // Plays the user inside the picker: makes the agent current in the register, then presses
      // Select. It is set up before cmdAyuda is clicked because the modal dialog runs within that
      // click.
      QVERIFY(de().rsAgentesRetencion.Find(QStringLiteral("AgenteRetencion = 100014")));
      ClickEnabled(d, QStringLiteral("cmdSeleccion"));
    });
    Click(QStringLiteral("cmdAgregarR"));
    W().Retenciones->dpFechaR->SetValue(QDate(2024, 4, 3));
    Type(QStringLiteral("txtComprobante"), QStringLiteral("881"));
    Click(QStringLiteral("cmdAyuda"));
    QCOMPARE(W().Retenciones->txtAgenteRetencion->ClipText(), QString::number(kBanco));
    QCOMPARE(W().Retenciones->txtNAgente->text(), QStringLiteral("BANCO PROVINCIAL DEL SUR S.A."));
    // A negative amount is accepted and must come back with its sign.
    Type(QStringLiteral("txtImporteRetenido"), QStringLiteral("-3.25"));
    Click(QStringLiteral("cmdGrabarR"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(de().rsRetencionesxDDJJxAnticipo.RecordCount(), 1);

    // Seen under version 0 and by the annual declaration.
    Tab(1);
    // Another version of the same month: the list is read again and still holds the one
    // withholding.
    ElegirAnticipo(4, 0);
    Tab(3);
    QCOMPARE(de().rsRetencionesxDDJJxAnticipo.RecordCount(), 1);
    QCOMPARE(de().rsRetencionesxDDJJxAnticipo.Double(QStringLiteral("ImporteRetenido")), -3.25);
    // The annual query takes no month, so it gathers the withholdings of the whole declaration.
    de().RetencionesxDDJJ(kNib, kAnio, 0);
    QCOMPARE(de().rsRetencionesxDDJJ.RecordCount(), 1);
    QCOMPARE(de().rsRetencionesxDDJJ.Text(QStringLiteral("Comprobante")), QStringLiteral("881"));
  }

  // ---------------------------------------------------------------- enabling

  void notLatestDeclarationDisablesChanges() {
    InsertAnnual(kNib, kAnio, 1, QStringLiteral("2024-03-01"), QStringLiteral("2024-12-31"));
    // Each declaration gets its own advance for March, so the buttons are disabled below because
    // of the declaration chosen and not for want of a row.
    InsertAdvance(kNib, kAnio, 0, 3, 0);
    InsertAdvance(kNib, kAnio, 1, 3, 0);
    Abrir();
    // cmdActualiza is left out: it also depends on a payment date, which these advances lack.
    const QStringList botones{"cmdAgregar", "cmdBorrar", "cmdImprimirAnticipo", "cmdAgregarMI", "cmdModifMI",
                              "cmdBajasMI", "cmdAgregarR", "cmdModifR", "cmdBorrarR"};
    // The latest declaration (number 1) comes first.
    for (const QString& b : botones) QVERIFY2(Enabled(b), qPrintable(b));
    QCOMPARE(core::PanelStatusBar2(2), QStringLiteral(" Nº: 1   Rectificativa"));
    ElegirAnual(kAnio, 0);
    for (const QString& b : botones) QVERIFY2(!Enabled(b), qPrintable(b));
    QCOMPARE(core::PanelStatusBar2(2), QStringLiteral(" Nº: 0   Original"));
  }

  void olderVersionDisablesChanges() {
    // Both versions have a payment date. Without it cmdActualiza would be disabled anyway, and the
    // check on the older version would prove nothing.
    InsertAdvance(kNib, kAnio, 0, 3, 0, true, QStringLiteral("2024-04-10"));
    InsertAdvance(kNib, kAnio, 0, 3, 1, false, QStringLiteral("2024-04-12"));
    Abrir();
    Tab(1);
    ElegirAnticipo(3, 0);
    QVERIFY(!Enabled(QStringLiteral("cmdAgregar")));
    QVERIFY(!Enabled(QStringLiteral("cmdAgregarR")));
    QVERIFY(!Enabled(QStringLiteral("cmdActualiza")));
    ElegirAnticipo(3, 1);
    QVERIFY(Enabled(QStringLiteral("cmdAgregar")));
    QVERIFY(Enabled(QStringLiteral("cmdAgregarR")));
    QVERIFY(Enabled(QStringLiteral("cmdActualiza")));
    // Version 1 is not posted, so the button offers to attach it; on a posted one its text changes
    // to detaching.
    QCOMPARE(W().cmdActualiza->text(), QStringLiteral("Afecta el Anticipo a la DD.JJ."));
    QCOMPARE(core::PanelStatusBar2(5), QStringLiteral(" Nº: 1   Rectificativo"));
  }

  void leavingHidesTheStatusBar() {
    Abrir();
    QVERIFY(core::StatusBar2Visible());
    // The declaration has no advances yet, so the panel shows the text for that case.
    QCOMPARE(core::PanelStatusBar2(4), monthly::kPanelSinAnticipo);
    Click(QStringLiteral("cmdSalir"));
    QVERIFY(!core::StatusBar2Visible());
    // The text is cleared as well as the bar hidden, so the next window that shows the bar does
    // not start with this one's month.
    QCOMPARE(core::PanelStatusBar2(4), QString());
  }

  // ---------------------------------------------------------------- attaching by hand

  void attachDetachAndAttachAgain() {
    // Stored with a payment date, which is what makes the advance attachable.
    InsertAdvance(kNib, kAnio, 0, 3, 0, false, QStringLiteral("2024-04-15"));
    InsertLine(kNib, kAnio, 0, 3, 0, kSuper, 1, 1000);
    // The amount that attaching should carry into the payments row of the annual declaration.
    Exec(QStringLiteral("UPDATE HeadDDJJMensual SET TotalPago = 80"));
    // Set once; it answers the dialog at each of the three openings below, since the same button
    // attaches and detaches.
    ui::testing::OnModal(QStringLiteral("frmAfectarDDJJAnual"),
                         [](QDialog* d) { ClickEnabled(d, QStringLiteral("cmdAfectarDesafectar")); });
    Abrir();
    Tab(1);
    ElegirAnticipo(3, 0);
    // Reads the March column of the payments row, straight from the database at each call, so it
    // does not depend on what the window has in memory.
    const auto deposito = [] {
      return Scalar(QStringLiteral("SELECT Depositado_3 FROM PagosDDJJ WHERE NIbrutos = ? AND AnioDDJJ = ?"),
                    {kNib, kAnio})
          .toDouble();
    };
    QCOMPARE(W().cmdActualiza->text(), QStringLiteral("Afecta el Anticipo a la DD.JJ."));
    ClickEnabled(&W(), QStringLiteral("cmdActualiza"));
    QCOMPARE(Prompts(), QStringList{monthly::kOperacionExitosa});
    QCOMPARE(deposito(), 80.0);
    // The list is read again: the first advance is current, and it is posted now.
    QCOMPARE(de().rsHeadDDJJMensual.Long(QStringLiteral("Marca")), qint64(1));
    QCOMPARE(W().cmdActualiza->text(), QStringLiteral("Desafecta el Anticipo de la DD.JJ."));
    ClickEnabled(&W(), QStringLiteral("cmdActualiza"));
    // Detaching takes the 80 out again and leaves 0.
    QCOMPARE(deposito(), 0.0);
    QCOMPARE(de().rsHeadDDJJMensual.Long(QStringLiteral("Marca")), qint64(0));
    // Detaching clears the money columns, the payment date included: there is nothing to attach until
    // the advance is printed again.
    QVERIFY(!Enabled(QStringLiteral("cmdActualiza")));
    // Puts back what printing would leave: the amount and the payment date that detaching cleared.
    Exec(QStringLiteral("UPDATE HeadDDJJMensual SET TotalPago = 80, FechaPago = '2024-04-16'"));
    // The update went past the window, which still has the cleared values in its list; without
    // this reload the button would stay disabled.
    W().Cargar_Anticipos();
    ClickEnabled(&W(), QStringLiteral("cmdActualiza"));
    QCOMPARE(deposito(), 80.0);
  }

  // ---------------------------------------------------------------- new annual declaration

  void newDeclarationThroughTheDialog() {
    // A stand-in for the dialog: it stores the header and its payments row and leaves it current.
    core::RegistrarVentana(QStringLiteral("frmNDDJJAnual"), [](QWidget*, int) {
      InsertAnnual(kNib, 2025, 0, QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"));
      // The query is run again so that the new header is in the list before it is looked for and
      // made current.
      de().HeadDDJJAnual(kNib);
      QVERIFY(de().rsHeadDDJJAnual.Find(QStringLiteral("AnioDDJJ = 2025")));
    });
    // A later year, so that the new declaration of 2025 lands between 2026 and 2024. If the window
    // simply took the first row, the check on the year would fail.
    InsertAnnual(kNib, 2026, 0, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"));
    Abrir();
    Click(QStringLiteral("cmdNDDJJ"));
    QCOMPARE(de().rsHeadDDJJAnual.RecordCount(), 3);
    // The new declaration stays chosen, although it is not the first of the list.
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("AnioDDJJ")), qint64(2025));
    QCOMPARE(core::PanelStatusBar2(1), QStringLiteral("  DD.JJ. Anual Seleccionada - Año: 2025"));
    QVERIFY(Enabled(QStringLiteral("cmdAgregar")));
    // January fits only because the declaration of 2025 starts on 1 January; that of 2024 starts
    // in March and would refuse it. The Save therefore also shows which declaration is in use.
    NuevoAnticipo(QStringLiteral("1"));
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual"), Where5(), {kNib, 2025, 0, 1, 0}), qint64(1));
  }

  // The whole road with the real dialog: a new year's declaration, March's advance with an amount and a
  // withholding, attached by hand into that declaration's payments row, then its rectification.
  void newYearThroughTheRealDialog() {
    // Registers the real dialog under its form name; cleanup() removes that registration again.
    annual::RegistrarVentanas();
    ui::testing::OnModal(QStringLiteral("frmNDDJJAnual"), [](QDialog* d) {
      auto* dlg = qobject_cast<annual::frmNDDJJAnual*>(d);
      // The cast gives null if another dialog opened under that name, and the steps below need
      // this class's own members.
      if (!dlg) Stop(QStringLiteral("not the new-declaration dialog"));
      Retype(dlg->txtAnioDDJJ, QStringLiteral("2025"));
      // Called directly because replacing the text does not leave the box, and leaving it is what
      // makes the dialog take the year in.
      dlg->txtAnioDDJJ_LostFocus();
      ClickEnabled(d, QStringLiteral("cmdGrabar"));
    });
    Abrir();
    Click(QStringLiteral("cmdNDDJJ"));
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("AnioDDJJ")), qint64(2025));
    // The dialog creates the payments row together with the header; attaching the advance later
    // writes into that row.
    QCOMPARE(CountRows(QStringLiteral("PagosDDJJ"), QStringLiteral("AnioDDJJ = 2025")), qint64(1));
    NuevoAnticipo(QStringLiteral("3"));
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual"), Where5(), {kNib, 2025, 0, 3, 0}), qint64(1));

    Tab(2);
    Click(QStringLiteral("cmdAgregarMI"));
    Elegir(W().Montos->dcActividad, kSuper);
    Elegir(W().Montos->dcAlicuota, 1);
    // At the 3.50 % of rate 1 this comes to 175, the total that the SQL further down writes as the
    // payment.
    Type(QStringLiteral("txtimponible"), QStringLiteral("5000"));
    Click(QStringLiteral("cmdGrabarMI"));
    Tab(3);
    Click(QStringLiteral("cmdAgregarR"));
    W().Retenciones->dpFechaR->SetValue(QDate(2025, 3, 20));
    Type(QStringLiteral("txtComprobante"), QStringLiteral("77"));
    W().Retenciones->txtAgenteRetencion->SetText(QString::number(kBanco));
    Type(QStringLiteral("txtImporteRetenido"), QStringLiteral("40"));
    Click(QStringLiteral("cmdGrabarR"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));

    // Printed meanwhile (the payment form leaves its date and amounts), then attached by hand.
    Exec(QStringLiteral("UPDATE HeadDDJJMensual SET FechaPago = '2025-04-15', TotalPago = 175 WHERE AnioDDJJ = 2025"));
    // Brings the payment date and total into the window's list; until then the attach button has
    // nothing to work with.
    W().Cargar_Anticipos();
    ui::testing::OnModal(QStringLiteral("frmAfectarDDJJAnual"),
                         [](QDialog* d) { ClickEnabled(d, QStringLiteral("cmdAfectarDesafectar")); });
    Tab(1);
    ClickEnabled(&W(), QStringLiteral("cmdActualiza"));
    // Attaching carries two things to the annual side, both in the columns for month 3: the
    // payment of 175 and the taxable amount of 5000.
    QCOMPARE(Scalar(QStringLiteral("SELECT Depositado_3 FROM PagosDDJJ WHERE AnioDDJJ = 2025")).toDouble(), 175.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT Imponible3 FROM MontosImponiblesDDJJAnual WHERE AnioDDJJ = 2025"))
                 .toDouble(),
             5000.0);

    ui::testing::ClearLog();
    // Allowed only because version 0 has just been posted; the new version is therefore 1 and its
    // type a rectification.
    NuevoAnticipo(QStringLiteral("3"));
    QCOMPARE(Ctl<QLabel>(QStringLiteral("Label4"))->text(), QStringLiteral("Rectificativo"));
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(CountRows(QStringLiteral("HeadDDJJMensual"), Where5(), {kNib, 2025, 0, 3, 1}), qint64(1));
    // The rectification sees the month's withholding.
    Tab(3);
    // Nothing was entered under version 1: it shows the withholding entered while version 0 was
    // the only version.
    QCOMPARE(de().rsRetencionesxDDJJxAnticipo.RecordCount(), 1);
  }

  void provisionalTaxpayerIsRefused() {
    InsertTaxpayer(999, QStringLiteral("EN TRAMITE"));
    Abrir();
    // Stands in for the window where a taxpayer is chosen: it only leaves taxpayer 999 current, as
    // a choice there would.
    core::RegistrarVentana(QStringLiteral("frmContribuyente"), [](QWidget*, int) {
      // If the first search finds nothing, the comma expression goes back to the first row and
      // searches again, so 999 is found whichever row was current.
      QVERIFY(de().rsContribuyentes.Find(QStringLiteral("NIbrutos = 999"), 0, true) ||
              (de().rsContribuyentes.MoveFirst(), de().rsContribuyentes.Find(QStringLiteral("NIbrutos = 999"))));
    });
    Click(QStringLiteral("cmdOtroContrib"));
    // Cleared here because cleanup() only clears the name frmNDDJJAnual.
    core::RegistrarVentana(QStringLiteral("frmContribuyente"), core::MostrarVentanaFn());
    COMPARE_ONLY_MESSAGE(monthly::kContribuyenteInscripcion, int(ui::vbCritical), monthly::kTituloAtencion);
    // After the refusal the window is back on the taxpayer it had, with that taxpayer's single
    // declaration still listed.
    QCOMPARE(de().rsContribuyentes.Long(QStringLiteral("NIbrutos")), kNib);
    QCOMPARE(de().rsHeadDDJJAnual.RecordCount(), 1);
  }
};

// Supplies main() with a QApplication and runs the slots above. The class with Q_OBJECT is defined
// in this .cpp, so the generated moc file has to be included after it.
QTEST_MAIN(TstFrmHeadDDJJm)
#include "tst_frmheadddjjm.moc"
