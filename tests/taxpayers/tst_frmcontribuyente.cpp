// The taxpayer window frmContribuyente, driven by its controls: the register and picker modes, Select
// and Exit with the active taxpayer, the row display, browsing that never writes, the change rules while
// editing, Add, Modify, the provisional number, Delete with everything that hangs from a taxpayer, the
// key filters, the keyboard (the list focused at opening, Tab in screen order) and the fiscal address
// following the chosen locality.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "shell/ventanas.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "taxpayers/domicilio.h"
#include "taxpayers/frmcontribuyente.h"
#include "taxpayers/registro_ventanas.h"

using core::de;
using taxpayers::frmContribuyente;
using testsupport::Exec;
using testsupport::Scalar;

namespace {

// Compared as a whole with the message shown, so a change of one space or accent in the window's
// text has to be repeated here.
const QString kRecuerde = QStringLiteral(
    "¡¡ Recuerde !!  El Nº de Inscripción asignado por el sistema es provisorio. Para poder generar DD.JJ. "
    "deberá reemplazarlo por el Nº otorgado por la QZN e ingresar la CUIT, por la opción MOD./BAJA de esta "
    "pantalla");
// The two captions of one button. This one offers a provisional number; the next one, shown while
// the box holds a provisional number, offers to type the real one. Each press in the tests below
// switches between them.
const QString kProvisorio = QStringLiteral("Nº Ing.Brutos p/Inscripción");
const QString kNumeroReal = QStringLiteral("Cambio p/Nº Real");
// The status text of the active taxpayer. With 1002 and BETA it reads "  Contribuyente Activo :
// 1002   -   BETA", spaces included, as the comparisons are exact.
const QString kPanel = QStringLiteral("  Contribuyente Activo : %1   -   %2");

// The tables that hang from a taxpayer, with a row of each for a taxpayer number.
const QList<QPair<QString, QString>>& Anexos() {
  // Each statement has a single parameter, the taxpayer number, so the same list can fill the
  // tables for the taxpayer to be deleted and for the one that stays. The delete tests check just
  // the tables named here: a new table that hangs from a taxpayer needs an entry to be covered.
  static const QList<QPair<QString, QString>> t = {
      {"IntegrantesFirma", "INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, Cargo, TipoDocC) "
                           "VALUES (?, 96, 11111111, 'SOCIO', 'Socio', 0)"},
      {"ActividadesContribuyente",
       "INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad) VALUES (?, 3, 1, 1)"},
      {"HeadDDJJAnual", "INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?, 2020, 0)"},
      {"HeadDDJJMensual",
       "INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo) VALUES (?, 2020, 0, 1, 0)"},
      {"ProveedoresxDDJJ",
       "INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor) VALUES (?, 2020, 0, 1)"},
      {"RetencionesxDDJJ",
       "INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, AgenteRetencion) "
       "VALUES (?, 2020, 0, 1, '2020-01-15', 'A-1', 100014)"},
      {"PagosDDJJ", "INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?, 2020, 0)"},
      {"MontosImponiblesDDJJAnual",
       "INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota) "
       "VALUES (?, 2020, 0, 1, 1)"},
      {"MontoImponibleDDJJMensual",
       "INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Actividad, "
       "Alicuota) VALUES (?, 2020, 0, 1, 0, 1, 1)"},
      {"SaldosAnteriores", "INSERT INTO SaldosAnteriores (NIbrutos, Anticipo, Saldo) VALUES (?, 1, 10.5)"},
  };
  return t;
}

}  // namespace

class TstFrmContribuyente : public testsupport::FormTest<frmContribuyente> {
 protected:
  // The mode the next window opens in.
  core::ModoVentana modo_ = core::ModoVentana::Registro;
  // Reads modo_ at the moment the window is made. A test therefore sets the mode, and inserts its
  // rows, before its first call that needs the window; a later change of modo_ does not affect a
  // window already built.
  std::unique_ptr<frmContribuyente> MakeForm() override {
    return std::make_unique<frmContribuyente>(nullptr, modo_);
  }

  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // ---- Data.
  qint64 Count(const QString& table, qint64 nibrutos) {
    // The number is bound as a parameter but the table name is passed as text, and the condition
    // expects the table to have a column NIbrutos, as those of Anexos() do.
    return testsupport::CountRows(table, QStringLiteral("NIbrutos = ?"), {nibrutos});
  }
  // A taxpayer with the given columns besides its number and name.
  void Alta(qint64 nibrutos, const QString& nombre, const QVariantMap& columnas = {}) {
    // The names, values and markers grow together, so the nth marker belongs to the nth column.
    // With {{"TipoEmpresa", 1}} the statement is "(NIbrutos,Nombre,TipoEmpresa) VALUES (?,?,?)".
    // Columns that are not given are left to the table's own defaults, and an invalid QVariant is
    // a way to ask for Null.
    QStringList nombres = {QStringLiteral("NIbrutos"), QStringLiteral("Nombre")};
    QVariantList valores = {nibrutos, nombre};
    QStringList marcas = {QStringLiteral("?"), QStringLiteral("?")};
    for (auto it = columnas.begin(); it != columnas.end(); ++it) {
      nombres << it.key();
      valores << it.value();
      marcas << QStringLiteral("?");
    }
    Exec(QStringLiteral("INSERT INTO Contribuyentes (%1) VALUES (%2)").arg(nombres.join(','), marcas.join(',')),
         valores);
  }
  void Integrante(qint64 nibrutos, int tipoDoc, qint64 nroDoc, const QString& nombre, const QString& cargo,
                  int estadoCivil = 1, int tipoDocC = 0, qint64 nroDocC = 0, const QString& nombreC = QString()) {
    // Left at their defaults, the last three arguments describe a member without a spouse. The
    // tests tell the owner from an ordinary member by the cargo: 'Titular' against 'Socio'.
    Exec(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, Cargo, EstadoCivil, "
                        "TipoDocC, NroDocC, NombreC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {nibrutos, tipoDoc, nroDoc, nombre, cargo, estadoCivil, tipoDocC, nroDocC, nombreC});
  }
  // Every stored value of a table, row by row, as text.
  QStringList Volcado(const QString& table, const QString& order) {
    // Opens the connection if needed, as the dump may be the first use of the database, and reads
    // through a recordset of its own so that the taxpayer list and its current row are not
    // disturbed. The order given should be unique per row, or two dumps of equal data could
    // differ.
    de().EnsureOpen();
    db::Recordset rs;
    rs.Open(de().cn, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
    QStringList out;
    for (int r = 0; r < rs.RecordCount(); ++r) {
      QStringList row;
      for (int c = 0; c < rs.FieldCount(); ++c) {
        const QVariant v = rs.ValueAt(r, c);
        // Null is written differently from an empty text or a 0, so a dump also reveals a column
        // that went from Null to either of them.
        row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      }
      out << row.join('|');
    }
    rs.Close();
    return out;
  }
  // The taxpayer list as the main window leaves it: run, and on the active taxpayer when one is given.
  void Activo(qint64 nibrutos) {
    // Call it after the rows are inserted, since the list is read here. With 0 the list is run but
    // no taxpayer is made active, as at a start without a choice.
    if (nibrutos != 0)
      testsupport::ActivateTaxpayer(nibrutos);
    else
      de().Contribuyentes();
  }
  db::Recordset& Rs() { return de().rsContribuyentes; }
  // The result is -1 when the recordset has no current row, a number that no test gives to a
  // taxpayer, so a comparison fails cleanly instead of reading a missing row.
  qint64 Actual() { return Rs().HasCurrent() ? Rs().Long(QStringLiteral("NIbrutos")) : -1; }

  // ---- The window.
  bool Shown(const QString& name) { return !Ctl(name)->isHidden(); }
  // Used in place of isEnabled(), which in Qt is also false when an enclosing widget is disabled
  // and so would mix the state of a tab page with that of the control.
  bool OwnEnabled(const QString& name) { return ui::OwnEnabled(Ctl(name)); }
  ui::MaskedEdit* Masked(const QString& name) { return Ctl<ui::MaskedEdit>(name); }
  ui::DataCombo* Combo(const QString& name) { return Ctl<ui::DataCombo>(name); }
  ui::NullableDateEdit* Date(const QString& name) { return Ctl<ui::NullableDateEdit>(name); }
  // Selects a row of the grid as the user does.
  void Fila(int row) {
    ui::DataGrid* grid = W().DataGrid1;
    // The grid's rows run parallel to those of the recordset, which is why FilaDe can pass a
    // recordset index here. Making the cell current moves the recordset and refreshes the row
    // display.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    QApplication::processEvents();
  }
  // The control that holds a widget of the window: the widget itself, or the named control whose part it
  // is (the check box and the date box of a date picker).
  static QString Duenio(QWidget* w) {
    // These inner names are skipped while climbing, as are widgets without a name. With the focus
    // in the line edit inside the date box of dpFechaCese the climb ends at "dpFechaCese".
    const QStringList partes = {QStringLiteral("check"), QStringLiteral("date"), QStringLiteral("qt_spinbox_lineedit")};
    while (w && (w->objectName().isEmpty() || partes.contains(w->objectName()))) w = w->parentWidget();
    // The climb can run past the top window or start from a null focus widget; both give an empty
    // name.
    return w ? w->objectName() : QString();
  }
  // The controls that Tab reaches from `desde` up to `hasta`, in order (a date box that Tab walks section
  // by section counts once).
  QStringList CadenaDeTab(const QString& desde, const QString& hasta) {
    // Needs an active window, since the key goes to the application's focus widget, and the tab
    // page that holds the first control must be the current one. That is why its test opens with
    // OpenActive and selects the page first.
    QWidget* inicio = Ctl(desde);
    inicio->setFocus(Qt::TabFocusReason);
    QStringList nombres{Duenio(QApplication::focusWidget())};
    // The limit of 100 presses ends the walk when the last control is not reached, for example
    // because the focus goes round without touching it. The list returned then differs from the
    // expected one and the test fails instead of hanging.
    for (int i = 0; i < 100 && nombres.last() != hasta; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const QString n = Duenio(QApplication::focusWidget());
      // A name is added when it differs from the one before. Sections of one date box give the
      // same name several times in a row and collapse into one entry, while a control reached
      // again later would appear twice.
      if (n != nombres.last()) nombres << n;
    }
    return nombres;
  }
  void FilaDe(qint64 nibrutos) {
    // Looks through the rows by index, without moving the current one, and lets Fila make the
    // selection through the grid, so the window reacts as it does to the user.
    for (int i = 0; i < Rs().RecordCount(); ++i)
      if (Rs().ValueAt(i, Rs().FieldIndex(QStringLiteral("NIbrutos"))).toLongLong() == nibrutos) return Fila(i);
    // A number that is not in the list stops here with its own message; going on would test
    // whichever row happened to be current.
    testsupport::Stop(QStringLiteral("no row %1").arg(nibrutos));
  }

 private slots:
  void init() {
    // A new database per test and per data row, because QtTest calls init for each of them. The
    // member is replaced here and released in cleanup.
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    // Picker tests change the mode, and the test object lives through the whole run, so the
    // default has to be restored. The panel text below is kept outside the object and needs the
    // same care.
    modo_ = core::ModoVentana::Registro;
    core::SetPanel1(QString());
  }

  void cleanup() {
    // The window goes first: it works on the recordsets of the database, which therefore has to
    // outlive it.
    w_.reset();
    db_.reset();
  }

  // ---------------------------------------------------------------- modes

  void modesShowTheirButtons_data() {
    QTest::addColumn<bool>("administracion");
    QTest::newRow("register") << true;
    QTest::newRow("picker") << false;
  }
  void modesShowTheirButtons() {
    QFETCH(bool, administracion);
    Alta(1234, QStringLiteral("ALFA"));
    Activo(1234);
    // Set before the first W() of this test, which builds the window in this mode.
    modo_ = (administracion) ? core::ModoVentana::Registro : core::ModoVentana::Seleccion;
    frmContribuyente& w = W();
    QCOMPARE(w.objectName(), QStringLiteral("frmContribuyente"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Contribuyentes - Régimen General"));
    for (const char* b : {"cmdAgregar", "cmdModificar", "cmdBorrar", "cmdGrabar", "cmdCancelar"})
      QVERIFY2(Shown(b) == administracion, b);
    // These two buttons serve both modes. What separates the register from the picker is the group
    // of five editing buttons checked above.
    QVERIFY(Shown("cmdSeleccion"));
    QVERIFY(Shown("cmdSalir"));
    QCOMPARE(Ctl<QPushButton>("cmdModificar")->text(), QStringLiteral("Mod./Baja"));
    // View mode on tab 0.
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    QCOMPARE(w.SSTab1->tabText(1), QStringLiteral("Datos Fiscales"));
    for (const char* f : {"Frame1", "Frame2", "Frame3"})
      QCOMPARE(Ctl<QGroupBox>(f)->title(), QStringLiteral("  Consultar Contribuyente  "));
    for (const char* off : {"cmdGrabar", "cmdCancelar", "txtNIbrutos", "txtNombre", "dcTipoEmpresa", "cmdLocalidadF",
                            "dpFechaInscripcion", "chkSicop", "txtLocalidadFiscal"})
      QVERIFY2(!OwnEnabled(off), off);
    QVERIFY(OwnEnabled("DataGrid1"));
    QVERIFY(!Shown("cmdNIBrutosFicticio"));
    QCOMPARE(w.DataGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nº Ing.Brutos"));
    QCOMPARE(w.DataGrid1->model()->columnCount(), 4);
  }

  void opensOnTheActiveTaxpayerAndExitReturnsToIt() {
    Alta(1001, QStringLiteral("ALFA"));
    Alta(1002, QStringLiteral("BETA"));
    Alta(1003, QStringLiteral("GAMMA"));
    Activo(1002);
    core::SetPanel1(kPanel.arg(1002).arg("BETA"));
    // NIbrutosRetorno keeps the taxpayer that was active when the window opened. Browsing to 1003
    // below moves the list but not this value, and Exit uses it to go back to 1002, leaving the
    // panel text as it was.
    QCOMPARE(W().NIbrutosRetorno, 1002);
    QCOMPARE(Actual(), 1002);
    QCOMPARE(Ctl<QLineEdit>("txtNombre")->text(), QStringLiteral("BETA"));
    FilaDe(1003);
    QCOMPARE(Actual(), 1003);
    Click("cmdSalir");
    QVERIFY(!W().isVisible());
    QCOMPARE(Actual(), 1002);
    QCOMPARE(core::Panel1(), kPanel.arg(1002).arg("BETA"));
  }

  void selectMakesTheBrowsedRowActive_data() {
    QTest::addColumn<qint64>("nibrutos");
    QTest::addColumn<bool>("declaraciones");
    // The rows fix the limit for declarations: 1001 enables that menu item, 1000 does not, and
    // neither does a provisional number such as 12. The item for the firm's members is enabled in
    // the three cases.
    QTest::newRow("real number") << qint64(1001) << true;
    QTest::newRow("1000 is no declaration number") << qint64(1000) << false;
    QTest::newRow("provisional") << qint64(12) << false;
  }
  void selectMakesTheBrowsedRowActive() {
    QFETCH(qint64, nibrutos);
    QFETCH(bool, declaraciones);
    // Has to exist before the selection, which enables or disables its items; the test reads their
    // state afterwards.
    core::frmMenu menu;
    Alta(nibrutos, QStringLiteral("ELEGIDO"));
    // This taxpayer is active at opening and sorts before the chosen one, so ending on the chosen
    // number cannot be the result of staying on the opening row or on the first one.
    Alta(5000, QStringLiteral("AAA PRIMERO"));
    Activo(5000);
    modo_ = core::ModoVentana::Seleccion;
    FilaDe(nibrutos);
    Click("cmdSeleccion");
    QVERIFY(!W().isVisible());
    QCOMPARE(W().result(), int(QDialog::Accepted));
    QCOMPARE(Actual(), nibrutos);
    QCOMPARE(core::Panel1(), kPanel.arg(nibrutos).arg("ELEGIDO"));
    QVERIFY(menu.Menu("mnuIntegrantesdelaFirma")->isEnabled());
    QCOMPARE(menu.Menu("mnuDeclaracionJuradaAnual")->isEnabled(), declaraciones);
  }

  // In the picker, Enter on the list and a double click on a row choose the row, as "Seleccionar" does.
  void enterAndDoubleClickChoose_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Enter on the list") << false;
    QTest::newRow("double click on the row") << true;
  }
  void enterAndDoubleClickChoose() {
    QFETCH(bool, doubleClick);
    core::frmMenu menu;
    Alta(1001, QStringLiteral("ELEGIDO"));
    Alta(5000, QStringLiteral("AAA PRIMERO"));
    Activo(5000);
    modo_ = core::ModoVentana::Seleccion;
    // The window is opened as the active one because the Enter key and the double click are sent
    // to the list as real input.
    OpenActive();
    FilaDe(1001);
    ui::DataGrid* grid = W().DataGrid1;
    grid->setFocus();
    // Both ways must end as the button does: the dialog accepted, the browsed row current and the
    // panel naming it. The position passed for the double click is that of the row just selected.
    if (doubleClick)
      testsupport::DoubleClickRow(grid, Rs().AbsolutePosition());
    else
      QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(!W().isVisible());
    QCOMPARE(W().result(), int(QDialog::Accepted));
    QCOMPARE(Actual(), 1001);
    QCOMPARE(core::Panel1(), kPanel.arg(1001).arg("ELEGIDO"));
  }

  void emptyRegister() {
    // No taxpayer is inserted, so there is no row to show: the three data tabs are closed and just
    // the list tab can be used.
    frmContribuyente& w = W();
    for (int i = 1; i <= 3; ++i) QVERIFY(!w.SSTab1->isTabEnabled(i));
    QVERIFY(w.SSTab1->isTabEnabled(0));
    // Without a row these three buttons do nothing: there is no edit mode, no message and the
    // window stays open. A picker closed by the third one would have no taxpayer to make active.
    Click("cmdModificar");
    Click("cmdBorrar");
    Click("cmdSeleccion");
    QVERIFY(!EditMode());
    QVERIFY(w.isVisible());
    QVERIFY(ui::testing::Log().isEmpty());
    // Adding opens the tabs for the new row.
    Click("cmdAgregar");
    QVERIFY(EditMode());
    QCOMPARE(w.SSTab1->currentIndex(), 1);
    for (int i = 1; i <= 3; ++i) QVERIFY(w.SSTab1->isTabEnabled(i));
    // Cancelling the new row brings back the empty list, and the tabs have to close again with it.
    Click("cmdCancelar");
    QVERIFY(!EditMode());
    for (int i = 1; i <= 3; ++i) QVERIFY(!w.SSTab1->isTabEnabled(i));
    Click("cmdSalir");
    QVERIFY(!w.isVisible());
  }

  // The window opens with the list taking the keyboard: the arrows browse and the row display follows;
  // Escape leaves, and the taxpayer of the opening is still the active one.
  void theKeyboardBrowsesAndLeaves_data() {
    QTest::addColumn<bool>("administracion");
    QTest::newRow("register") << true;
    QTest::newRow("picker") << false;
  }
  void theKeyboardBrowsesAndLeaves() {
    QFETCH(bool, administracion);
    Alta(1001, QStringLiteral("ALFA"));
    Alta(1002, QStringLiteral("BETA"));
    Activo(1001);
    modo_ = (administracion) ? core::ModoVentana::Registro : core::ModoVentana::Seleccion;
    OpenActive();
    QVERIFY(HasActiveFocus(QStringLiteral("DataGrid1")));
    // The key goes to the widget that has the focus, not to the grid by name, so this also proves
    // that the list has the keyboard on opening.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(Actual(), 1002);
    QCOMPARE(Txt(QStringLiteral("txtNombre"))->text(), QStringLiteral("BETA"));
    // Escape counts as Exit and not as a choice, in the picker too: 1002 was browsed, but 1001 is
    // current again afterwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!W().isVisible());
    QCOMPARE(Actual(), 1001);
  }

  // While editing, Tab walks the fields of each tab in screen order, skipping the hidden and disabled
  // ones, and ends on "Grabar" and "Cancelar".
  void tabWalksEachTabInScreenOrder_data() {
    QTest::addColumn<int>("solapa");
    QTest::addColumn<QStringList>("orden");
    // The number box is missing from the walk because Modify leaves it disabled, and its button is
    // there because 999 is provisional. The street and barrio lists appear, and not the free
    // boxes, because the fiscal address is at 6300/0.
    QTest::newRow("fiscal data") << 1
                                 << QStringList{"cmdNIBrutosFicticio", "txtNombre", "txtCuit", "dcTipoIva", "chkSicop",
                                                "cmdLocalidadF", "dcCalleFiscal", "dcBarrioFiscal", "txtPuertaFiscal",
                                                "txtPisoFiscal", "txtDptoFiscal", "txtCodPostalNFiscal", "txtTeFiscal",
                                                "cmdGrabar", "cmdCancelar"};
    // The taxpayer has no commercial locality, so this address is in the free layout: the walk
    // goes through the free address and barrio boxes and skips the street list, door, floor and
    // flat.
    QTest::newRow("commercial data") << 2
                                     << QStringList{"txtNombreFantasia", "cmdLocalidadC", "txtDomicilioComercial",
                                                    "txtBarrioComercial", "txtCodPostalNComercial", "txtTeComercial",
                                                    "cmdGrabar", "cmdCancelar"};
    // The fields that depend on others are in the walk because the stored row opens them: status 2
    // the spouse, the agent number its check box, the firm state its date, and the cessation date
    // its cause.
    QTest::newRow("general data") << 3
                                  << QStringList{"dcTipoEmpresa", "dpFechaInscripcion", "dcEstadoCivil",
                                                 "txtCantidadSucursales", "txtNroAgenteRetencion",
                                                 "chkEfectuaRetenciones", "dcEstadoFirma", "dpFechaEstadoFirma",
                                                 "dcTipoIngreso", "dpFechaCese", "dcCausaCese", "dcTD", "txtND",
                                                 "txtConyuge", "dcTipoDocC", "txtNroDocC", "txtSuscriptor",
                                                 "dcTipoDocS", "txtNroDocS", "txtEnCaracter", "cmdGrabar",
                                                 "cmdCancelar"};
  }
  void tabWalksEachTabInScreenOrder() {
    QFETCH(int, solapa);
    QFETCH(QStringList, orden);
    // Every dependent field of this provisional one-owner taxpayer without members is open to editing.
    Alta(999, QStringLiteral("COMPLETO"),
         {{"TipoEmpresa", 1}, {"EstadoCivil", 2}, {"EstadoFirma", 1}, {"FechaEstadoFirma", "2015-02-01"},
          {"NroAgenteRetencion", 100014}, {"FechaInscripcion", "2010-05-01"}, {"FechaCese", "2020-01-31"},
          {"CausaCese", 1}, {"CodPostalFiscal", 6300}, {"CodSubPostalFiscal", 0}});
    Activo(999);
    OpenActive();
    Click(QStringLiteral("cmdModificar"));
    // The page is changed after Modify, which chooses its own page and focus. A control on a page
    // that is not current could not take the focus that starts the walk.
    W().SSTab1->setCurrentIndex(solapa);
    QCOMPARE(CadenaDeTab(orden.first(), orden.last()), orden);
  }

  // ---------------------------------------------------------------- row display and browsing

  void rowDisplayShowsTheDependentFields() {
    Alta(1001, QStringLiteral("A NADA"));  // every dependent column Null
    Alta(1002, QStringLiteral("B TODO"),
         {{"TipoEmpresa", 1}, {"EstadoCivil", 2}, {"EstadoFirma", 1}, {"FechaEstadoFirma", "2015-02-01"},
          {"NroAgenteRetencion", 100014}, {"EfectuaRetenciones", 1}, {"FechaCese", "2020-01-31"}, {"CausaCese", 1},
          {"FechaInscripcion", "2010-05-01"}, {"CodPostalFiscal", 6300}, {"CodSubPostalFiscal", 0},
          {"CodPostalComercial", 6360}, {"CodSubPostalComercial", 0}});
    // The owner is not the first member in name order: the owner's fields show the owner.
    Integrante(1002, 96, 87654321, QStringLiteral("AAA SOCIO"), QStringLiteral("Socio"), 1, 0, 0, QString());
    // The owner is recognised by the cargo 'Titular'. The other member comes first by name, so a
    // display that took the first member would show 87654321 instead of 123456780.
    Integrante(1002, 27, 123456780, QStringLiteral("ZZZ DUENIO"), QStringLiteral("Titular"), 2, 96, 22333444,
               QStringLiteral("ESPOSA"));
    Activo(1001);
    frmContribuyente& w = W();
    // Labels are listed along with their fields: the two have to appear and disappear together, or
    // a caption would stay over an empty place.
    const QStringList dependientes = {"txtConyuge", "lblFieldLabel_23", "dpFechaEstadoFirma", "lblFieldLabel_20",
                                      "chkEfectuaRetenciones", "dcTD", "txtND", "lblDocIF", "dcTipoDocC",
                                      "txtNroDocC", "Label3", "dpFechaCese", "Label4", "dcCausaCese", "Label5"};
    for (const QString& n : dependientes) QVERIFY2(!Shown(n), qPrintable(n));
    QVERIFY(Masked("txtND")->IsEmpty());
    QCOMPARE(Ctl<QLineEdit>("txtConyuge")->text(), QString());

    FilaDe(1002);
    for (const QString& n : dependientes) QVERIFY2(Shown(n), qPrintable(n));
    // Follows the row being displayed, unlike NIbrutosRetorno, which stays on the taxpayer of the
    // opening while browsing.
    QCOMPARE(w.NIbrutosAnterior, 1002);
    QCOMPARE(Combo("dcTD")->BoundValue().toInt(), 27);
    QCOMPARE(Masked("txtND")->ClipText(), QStringLiteral("123456780"));
    QCOMPARE(Combo("dcTipoDocC")->BoundValue().toInt(), 96);
    QCOMPARE(Masked("txtNroDocC")->ClipText(), QStringLiteral("22333444"));
    QCOMPARE(Ctl<QLineEdit>("txtConyuge")->text(), QStringLiteral("ESPOSA"));
    QCOMPARE(Ctl<QLineEdit>("txtLocalidadFiscal")->text(), QStringLiteral("SANTA ROSA"));
    QCOMPARE(Ctl<QLineEdit>("txtLocalidadComercial")->text(), QStringLiteral("GENERAL PICO"));
    // The two addresses choose their layouts separately: 6300/0 shows the street list on the
    // fiscal side while 6360/0 shows the free text on the commercial side.
    QVERIFY(!w.DomicilioFiscal->dcCalle->isHidden());
    QVERIFY(!w.DomicilioComercial->txtDomicilio->isHidden());

    // Back to the bare row: everything hidden and emptied again.
    FilaDe(1001);
    for (const QString& n : dependientes) QVERIFY2(!Shown(n), qPrintable(n));
    QVERIFY(Masked("txtND")->IsEmpty());
    QCOMPARE(Combo("dcTD")->BoundValue().toInt(), 0);
    QCOMPARE(Ctl<QLineEdit>("txtLocalidadFiscal")->text(), QString());
  }

  // The rows that the change rules would have rewritten: browsing them all must leave every stored value.
  void browsingChangesNoStoredValue() {
    // Each of the first rows breaks what a change rule would impose. Here company type 2 comes
    // with marital status 1, while the rule for that type sets 3. Further on there is a cessation
    // earlier than the registration, a retention mark without an agent number and a signer who is
    // not the owner.
    Alta(1001, QStringLiteral("COMPANIA SA"), {{"TipoEmpresa", 2}, {"EstadoCivil", 1}});
    Alta(1002, QStringLiteral("CESE ANTERIOR"),
         {{"FechaInscripcion", "2015-06-01"}, {"FechaCese", "2010-01-01"}, {"CausaCese", 2}});
    Alta(1003, QStringLiteral("SIN AGENTE"), {{"NroAgenteRetencion", 0}, {"EfectuaRetenciones", 1}});
    Alta(1004, QStringLiteral("ESTADO CERO"), {{"EstadoFirma", 0}, {"FechaEstadoFirma", "2012-03-04"}});
    Alta(1005, QStringLiteral("UNIPERSONAL"),
         {{"TipoEmpresa", 1}, {"EstadoCivil", 2}, {"Cuit", "20-12345678-6"}, {"Suscriptor", "OTRO"},
          {"TipoDocS", 96}, {"NroDocS", 5555}});
    Integrante(1005, 96, 12345678, QStringLiteral("UNIPERSONAL"), QStringLiteral("Titular"), 2, 96, 7777,
               QStringLiteral("CONYUGE"));
    Alta(1006, QStringLiteral("NULOS"), {{"TipoEmpresa", QVariant()}, {"EstadoCivil", QVariant()}});
    Alta(12, QStringLiteral("PROVISORIO"), {{"TipoEmpresa", 0}, {"EstadoCivil", 3}});
    // Taken before the window exists, so that a write made while opening would also show up as a
    // difference. The members are dumped too, because the row display reads them.
    const QStringList antes = Volcado("Contribuyentes", "NIbrutos");
    const QStringList integrantes = Volcado("IntegrantesFirma", "NIbrutos, TipoDoc, NroDoc");
    Activo(1001);
    W();
    // In view mode the controls show the stored row, whatever the rules would make of it.
    QCOMPARE(Combo("dcTipoEmpresa")->BoundValue().toInt(), 2);
    QCOMPARE(Combo("dcEstadoCivil")->BoundValue().toInt(), 1);
    FilaDe(1002);
    QCOMPARE(Date("dpFechaCese")->Date(), QDate(2010, 1, 1));
    QVERIFY(Shown("Label5"));
    FilaDe(1003);
    QVERIFY(Ctl<QCheckBox>("chkEfectuaRetenciones")->isChecked());
    FilaDe(1005);
    QCOMPARE(Ctl<QLineEdit>("txtNroDocS")->text(), QStringLiteral("5555"));
    QCOMPARE(Combo("dcTipoDocS")->BoundValue().toInt(), 96);
    QCOMPARE(Ctl<QLineEdit>("txtSuscriptor")->text(), QStringLiteral("OTRO"));
    // Two passes, so that rows are also left and entered again after the whole list has been
    // visited. The way down uses the grid's selection and the way up the keyboard.
    for (int pasada = 0; pasada < 2; ++pasada) {
      for (int i = 0; i < Rs().RecordCount(); ++i) Fila(i);
      // Starts from the last row and sends one Up per row. With 7 rows the first 6 presses reach
      // the top and the seventh finds no row above, which must be harmless as well.
      for (int i = Rs().RecordCount() - 1; i >= 0; --i) {
        W().DataGrid1->setFocus();
        QTest::keyClick(W().DataGrid1, Qt::Key_Up);
      }
      // No rule ran: every field is still disabled, as view mode has it.
      for (const char* off : {"dcEstadoCivil", "txtConyuge", "dcTipoDocC", "txtNroDocC", "dcTD", "txtND",
                              "chkEfectuaRetenciones", "dpFechaEstadoFirma", "dcCausaCese"})
        QVERIFY2(!OwnEnabled(off), off);
    }
    Click("cmdSalir");
    de().Contribuyentes();  // the list read again after the window
    QCOMPARE(Volcado("Contribuyentes", "NIbrutos"), antes);
    QCOMPARE(Volcado("IntegrantesFirma", "NIbrutos, TipoDoc, NroDoc"), integrantes);
  }

  // ---------------------------------------------------------------- change rules while editing

  void companyTypeRule() {
    Alta(1001, QStringLiteral("DUENIO"), {{"TipoEmpresa", 1}, {"EstadoCivil", 2}});
    Activo(1001);
    W();
    Click("cmdModificar");
    QVERIFY(EditMode());
    QCOMPARE(Ctl<QGroupBox>("Frame3")->title(), QStringLiteral("  Modificar Contribuyente  "));
    QVERIFY(OwnEnabled("dcEstadoCivil"));
    QVERIFY(OwnEnabled("txtConyuge"));
    // Choosing type 2 drives the dependent fields: the marital status becomes 3 and is closed, and
    // the fields of the spouse and the owner are hidden. Going back to type 1 opens them again.
    Combo("dcTipoEmpresa")->SetBoundValue(2);
    QCOMPARE(Combo("dcEstadoCivil")->BoundValue().toInt(), 3);
    QVERIFY(!OwnEnabled("dcEstadoCivil"));
    QVERIFY(!Shown("txtConyuge"));
    QVERIFY(!Shown("dcTD"));
    Combo("dcTipoEmpresa")->SetBoundValue(1);
    QVERIFY(OwnEnabled("dcEstadoCivil"));
    QVERIFY(Shown("dcTD"));
    // Nothing is stored before Save.
    QCOMPARE(Scalar("SELECT EstadoCivil FROM Contribuyentes WHERE NIbrutos = 1001").toInt(), 2);
    // Cancel has to undo a change of type that was made in the control; the stored type is still
    // 1.
    Click("cmdCancelar");
    QCOMPARE(Scalar("SELECT TipoEmpresa FROM Contribuyentes WHERE NIbrutos = 1001").toInt(), 1);
  }

  void registrationDateRuleClearsTheCessation() {
    Alta(1001, QStringLiteral("CESANTE"),
         {{"FechaInscripcion", "2005-01-01"}, {"FechaCese", "2010-01-01"}, {"CausaCese", 1}});
    Activo(1001);
    W();
    QVERIFY(Shown("Label5"));
    Click("cmdModificar");
    Date("dpFechaInscripcion")->SetValue(QDate(2009, 12, 31));  // before the cessation: nothing happens
    QVERIFY(!Date("dpFechaCese")->IsNull());
    // The rule compares the two dates. The registration of 2009-12-31 came before the cessation of
    // 2010-01-01 and left it alone; 2011-03-01 is later, so the cessation is emptied and its cause
    // hidden with it.
    Date("dpFechaInscripcion")->SetValue(QDate(2011, 3, 1));
    QVERIFY(Date("dpFechaCese")->IsNull());
    QVERIFY(!Shown("Label5"));
    QVERIFY(!Shown("dcCausaCese"));
    // The clearing takes place in the controls alone: the database still holds the old date,
    // because nothing has been saved.
    QCOMPARE(Scalar("SELECT FechaCese FROM Contribuyentes WHERE NIbrutos = 1001").toString(),
             QStringLiteral("2010-01-01"));
  }

  void agentFirmStateAndMaritalRules() {
    Alta(1001, QStringLiteral("AGENTE"),
         {{"TipoEmpresa", 1}, {"EstadoCivil", 1}, {"NroAgenteRetencion", 100014}, {"EfectuaRetenciones", 1}});
    Activo(1001);
    W();
    Click("cmdModificar");
    QVERIFY(Shown("chkEfectuaRetenciones"));
    QVERIFY(OwnEnabled("chkEfectuaRetenciones"));
    // An agent number of 0 means no agent. The check box is hidden and also unticked, since a
    // hidden tick would otherwise be stored at save.
    Masked("txtNroAgenteRetencion")->SetText(QStringLiteral("0"));
    QVERIFY(!Shown("chkEfectuaRetenciones"));
    QVERIFY(!Shown("lblFieldLabel_20"));
    QVERIFY(!Ctl<QCheckBox>("chkEfectuaRetenciones")->isChecked());

    QVERIFY(!Shown("dpFechaEstadoFirma"));
    // A state other than 0 opens its date and moves the focus there, so that the user goes on with
    // the field that has just become necessary. The spouse's name does the same below for marital
    // status 2.
    Combo("dcEstadoFirma")->SetBoundValue(1);
    QVERIFY(Shown("dpFechaEstadoFirma"));
    QVERIFY(OwnEnabled("dpFechaEstadoFirma"));
    QVERIFY(HasFocus("dpFechaEstadoFirma"));

    Combo("dcEstadoCivil")->SetBoundValue(2);
    QVERIFY(Shown("txtConyuge"));
    QVERIFY(OwnEnabled("txtConyuge"));
    QVERIFY(OwnEnabled("txtNroDocC"));
    QVERIFY(HasFocus("txtConyuge"));
    // Cancel leaves the fields the rules enabled disabled in view mode.
    Click("cmdCancelar");
    for (const char* off : {"txtConyuge", "dcTipoDocC", "txtNroDocC", "dcEstadoCivil", "dcTD", "txtND",
                            "chkEfectuaRetenciones", "dpFechaEstadoFirma"})
      QVERIFY2(!OwnEnabled(off), off);
    QVERIFY(!Shown("txtConyuge"));  // the stored row is single
    QCOMPARE(W().SSTab1->currentIndex(), 0);
  }

  void newOneOwnerTakesTheDocumentFromTheCuit() {
    W();
    Click("cmdAgregar");
    // Entered before the company type, because choosing type 1 is what takes the document from it.
    // The first two digits and the last one are dropped: 20-12345678-9 gives 12345678.
    Masked("txtCuit")->SetText(QStringLiteral("20123456789"));
    Ctl<QLineEdit>("txtNombre")->setText(QStringLiteral("PEREZ JUAN"));
    Combo("dcTipoEmpresa")->SetBoundValue(1);
    QVERIFY(Shown("dcTD"));
    QVERIFY(OwnEnabled("txtND"));
    QCOMPARE(Masked("txtND")->ClipText(), QStringLiteral("12345678"));
    // The signer follows the owner and the taxpayer's name.
    QCOMPARE(Ctl<QLineEdit>("txtNroDocS")->text(), QStringLiteral("12345678"));
    QCOMPARE(Ctl<QLineEdit>("txtSuscriptor")->text(), QStringLiteral("PEREZ JUAN"));
    // A one-owner firm has a marital status of its own to enter, in contrast to type 2, where the
    // rule fixes and closes it.
    QVERIFY(OwnEnabled("dcEstadoCivil"));
  }

  // The signer's number box holds eight digits, typed or copied from the owner's document (a document
  // of a C.U.I.T. type has a ninth, its check digit, which the signer's number does not take).
  void signerNumberTakesEightDigits() {
    Alta(1001, QStringLiteral("FIRMANTE"), {{"TipoDocS", 20}, {"NroDocS", 123456780}});
    Activo(1001);
    W();
    // The limit applies to display too: the stored 123456780 has nine digits and the box shows the
    // first eight.
    QCOMPARE(Txt(QStringLiteral("txtNroDocS"))->text(), QStringLiteral("12345678"));
    Click(QStringLiteral("cmdAgregar"));
    Masked("txtCuit")->SetText(QStringLiteral("20123456786"));
    Combo("dcTipoEmpresa")->SetBoundValue(1);
    Combo("dcTD")->SetBoundValue(20);
    // The owner's box accepts the nine digits of this document type, 123456786, while the signer's
    // copy keeps 12345678. The type itself is copied unchanged.
    Masked("txtND")->SetText(QStringLiteral("123456786"));
    QCOMPARE(Combo("dcTipoDocS")->BoundValue().toInt(), 20);
    QCOMPARE(Txt(QStringLiteral("txtNroDocS"))->text(), QStringLiteral("12345678"));
    // Typed by the user: eight digits at most.
    W().SSTab1->setCurrentIndex(3);
    Type(QStringLiteral("txtNroDocS"), QStringLiteral("1234567890"));
    QCOMPARE(Txt(QStringLiteral("txtNroDocS"))->text(), QStringLiteral("12345678"));
  }

  // ---------------------------------------------------------------- Add and Modify

  void addPresetsTheNewRow() {
    Alta(1001, QStringLiteral("ALFA"), {{"CodPostalFiscal", 6300}, {"CodSubPostalFiscal", 0}});
    Activo(1001);
    frmContribuyente& w = W();
    // Shows that the box is filled before Add, so the empty box found afterwards is the work of
    // the button.
    QCOMPARE(Ctl<QLineEdit>("txtLocalidadFiscal")->text(), QStringLiteral("SANTA ROSA"));
    Click("cmdAgregar");
    QVERIFY(w.Agregando);
    // A new row has no earlier number, which is told by 0. While a stored row is displayed the
    // field holds that row's number instead.
    QCOMPARE(w.NIbrutosAnterior, 0);
    QCOMPARE(w.SSTab1->currentIndex(), 1);
    QVERIFY(HasFocus("txtNIbrutos"));
    for (const char* f : {"Frame1", "Frame2", "Frame3"})
      QCOMPARE(Ctl<QGroupBox>(f)->title(), QStringLiteral("  Agregar Contribuyente  "));
    QCOMPARE(Ctl<QLineEdit>("txtLocalidadFiscal")->text(), QString());
    QCOMPARE(Ctl<QLineEdit>("txtProvinciaFiscal")->text(), QString());
    QVERIFY(!OwnEnabled("txtLocalidadFiscal"));
    // The presets of a new row. Type, firm state and owner's document type start at 0 and the
    // marital status at 1, so the lists have a value even if the user does not touch them.
    QCOMPARE(Combo("dcTipoEmpresa")->BoundValue().toInt(), 0);
    QCOMPARE(Combo("dcEstadoFirma")->BoundValue().toInt(), 0);
    QCOMPARE(Combo("dcEstadoCivil")->BoundValue().toInt(), 1);
    QCOMPARE(Combo("dcTD")->BoundValue().toInt(), 0);
    QCOMPARE(Masked("txtNroAgenteRetencion")->ClipText(), QString());  // 0 shows empty
    QCOMPARE(Ctl<QLineEdit>("txtCantidadSucursales")->text(), QStringLiteral("0"));
    QVERIFY(Shown("cmdNIBrutosFicticio"));
    QVERIFY(OwnEnabled("cmdNIBrutosFicticio"));
    QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), kProvisorio);
    // While a row is being added the list, Exit and Select are closed, so that the current row
    // cannot change under the edit. Save and Cancel are the buttons that end it.
    QVERIFY(!OwnEnabled("DataGrid1"));
    QVERIFY(!OwnEnabled("cmdSalir"));
    QVERIFY(!OwnEnabled("cmdSeleccion"));
    QVERIFY(OwnEnabled("cmdLocalidadF"));
    // Cancel drops the new row and returns to the taxpayer of the opening.
    Click("cmdCancelar");
    QVERIFY(!w.Agregando);
    QVERIFY(!Shown("cmdNIBrutosFicticio"));
    QCOMPARE(Actual(), 1001);
    QCOMPARE(Ctl<QLineEdit>("txtNombre")->text(), QStringLiteral("ALFA"));
    QCOMPARE(Ctl<QLineEdit>("txtLocalidadFiscal")->text(), QStringLiteral("SANTA ROSA"));
    // The row being added must not have reached the table: the one taxpayer inserted by the test
    // is still alone.
    QCOMPARE(Scalar("SELECT COUNT(*) FROM Contribuyentes").toInt(), 1);
  }

  void modifyOffersTheProvisionalButtonBelow1000_data() {
    QTest::addColumn<qint64>("nibrutos");
    QTest::addColumn<bool>("boton");
    // Numbers below 1000 are provisional and may be changed for a real one, so 999 offers the
    // button and 1000 does not.
    QTest::newRow("999") << qint64(999) << true;
    QTest::newRow("1000") << qint64(1000) << false;
  }
  void modifyOffersTheProvisionalButtonBelow1000() {
    QFETCH(qint64, nibrutos);
    QFETCH(bool, boton);
    Alta(nibrutos, QStringLiteral("ALGUNO"));
    Activo(nibrutos);
    frmContribuyente& w = W();
    Click("cmdModificar");
    QVERIFY(!w.Agregando);
    QCOMPARE(w.NIbrutosRetorno, nibrutos);
    // Modify keeps the number closed, and the focus goes to the name. For a provisional taxpayer
    // the button below is the way to open the box.
    QVERIFY(!OwnEnabled("txtNIbrutos"));
    QVERIFY(HasFocus("txtNombre"));
    QCOMPARE(Shown("cmdNIBrutosFicticio"), boton);
    if (!boton) return;
    QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), kNumeroReal);
    // The real number is typed in the box ...
    Click("cmdNIBrutosFicticio");
    QCOMPARE(Masked("txtNIbrutos")->ClipText(), QString());  // 0 shows empty, ready for the real number
    QVERIFY(OwnEnabled("txtNIbrutos"));
    QVERIFY(HasFocus("txtNIbrutos"));
    QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), kProvisorio);
    // ... or the change is taken back.
    Click("cmdNIBrutosFicticio");
    QCOMPARE(Masked("txtNIbrutos")->ClipText(), QStringLiteral("999"));
    QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), kNumeroReal);
  }

  void provisionalNumberWhileAdding() {
    // No taxpayer is inserted, so the number offered is the stored counter itself, 5, with nothing
    // to skip.
    W();
    Click("cmdAgregar");
    Click("cmdNIBrutosFicticio");
    COMPARE_ONLY_MESSAGE(kRecuerde, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Atención"));
    QCOMPARE(Masked("txtNIbrutos")->ClipText(), QStringLiteral("5"));
    QVERIFY(!OwnEnabled("txtNIbrutos"));
    QVERIFY(HasFocus("txtNombre"));
    QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), kNumeroReal);
    // Pressed again: the user types the real number after all.
    Click("cmdNIBrutosFicticio");
    QCOMPARE(Masked("txtNIbrutos")->ClipText(), QString());  // 0 shows empty, ready for the real number
    QVERIFY(OwnEnabled("txtNIbrutos"));
    QVERIFY(HasFocus("txtNIbrutos"));
    QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), kProvisorio);
    // The log still has one entry: the reminder belongs to taking a provisional number, and going
    // back to the real one shows no message.
    QCOMPARE(ui::testing::Log().size(), 1);
    // Nothing is reserved by showing a number.
    QCOMPARE(Scalar("SELECT Valor FROM TSParametros WHERE Tipo = 1").toInt(), 5);
  }

  // A number already taken is never offered: the lowest free one after it is, below 1000.
  void provisionalNumberSkipsTakenNumbers_data() {
    QTest::addColumn<int>("valor");
    QTest::addColumn<QList<int>>("tomados");
    QTest::addColumn<int>("ofrecido");
    // The search starts at the stored value and goes up. In the first row 5 is free, so the taken
    // 4 and 7 do not matter; in the second 5 and 6 are taken and 7 is the first free one.
    QTest::newRow("free") << 5 << QList<int>{4, 7} << 5;
    QTest::newRow("taken") << 5 << QList<int>{5, 6, 8} << 7;
    // The end of the range: from 997, with 997 and 998 taken, the last provisional number, 999, is
    // still offered. In the next row that one is taken as well, and the expected 0 stands for no
    // number at all.
    QTest::newRow("last one") << 997 << QList<int>{997, 998} << 999;
    QTest::newRow("none left") << 998 << QList<int>{998, 999} << 0;
  }
  void provisionalNumberSkipsTakenNumbers() {
    QFETCH(int, valor);
    QFETCH(QList<int>, tomados);
    QFETCH(int, ofrecido);
    // Moves the starting point in the parameter table, which the window reads when the button is
    // pressed.
    Exec(QStringLiteral("UPDATE TSParametros SET Valor = ? WHERE Tipo = 1"), {valor});
    for (int n : tomados) Alta(n, QStringLiteral("TOMADO %1").arg(n));
    Activo(0);
    W();
    Click("cmdAgregar");
    // A number typed beforehand. When no provisional number is left it must stay in the box, which
    // also stays open, with the button still offering the provisional number.
    Masked("txtNIbrutos")->SetText(QStringLiteral("1234"));
    Click("cmdNIBrutosFicticio");
    if (ofrecido != 0) {
      QCOMPARE(ui::testing::LastMessage().prompt, kRecuerde);
      QCOMPARE(Masked("txtNIbrutos")->ClipText(), QString::number(ofrecido));
      QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), kNumeroReal);
    } else {
      const ui::MsgRecord m = ui::testing::LastMessage();
      QVERIFY(m.prompt.startsWith(QStringLiteral("Atención !!!  No quedan Nº de Inscripción provisorios")));
      QCOMPARE(m.buttons, ui::vbOKOnly | ui::vbCritical);
      QCOMPARE(Masked("txtNIbrutos")->ClipText(), QStringLiteral("1234"));
      QVERIFY(OwnEnabled("txtNIbrutos"));
      QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), kProvisorio);
    }
  }

  // ---------------------------------------------------------------- Delete

  void deleteAsksFirst() {
    // The apostrophe checks that a name reaches the question as it is stored; in a statement put
    // together as text it would end the literal early.
    Alta(1001, QStringLiteral("O'BRIEN"));
    Activo(1001);
    W();
    // Queued before the click, as the question is asked and answered while the click is being
    // handled. Cancel is also the default button of the question, so a careless Enter deletes
    // nothing.
    ui::testing::QueueAnswer(ui::vbCancel);
    Click("cmdBorrar");
    COMPARE_ONLY_MESSAGE(QStringLiteral("¿Confirma el Borrado del Contribuyente con toda sus datos anexos 1001 - O'BRIEN ?"),
                         ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2,
                         QStringLiteral("Borrado de Contribuyentes"));
    QCOMPARE(Count("Contribuyentes", 1001), 1);
    QCOMPARE(Actual(), 1001);
  }

  void deleteTakesEveryAnnexedRow() {
    Alta(1001, QStringLiteral("BORRADO"));
    Alta(1002, QStringLiteral("QUEDA"));
    // Both taxpayers get a row in every annexed table. The second one shows that the delete is
    // limited by number: an emptied table would pass the check for 1001 but fail the one for 1002.
    for (const auto& t : Anexos()) {
      Exec(t.second, {1001});
      Exec(t.second, {1002});
    }
    Activo(1001);
    W();
    ui::testing::QueueAnswer(ui::vbOK);
    Click("cmdBorrar");
    QCOMPARE(Count("Contribuyentes", 1001), 0);
    QCOMPARE(Count("Contribuyentes", 1002), 1);
    for (const auto& t : Anexos()) {
      // The table name is the failure text, so a table that was forgotten is named in the report.
      QVERIFY2(Count(t.first, 1001) == 0, qPrintable(t.first));
      QVERIFY2(Count(t.first, 1002) == 1, qPrintable(t.first));
    }
    // A taxpayer created later with the number inherits nothing.
    QCOMPARE(Count("SaldosAnteriores", 1001), 0);
  }

  void aFailedDeleteLeavesEveryRow() {
    Alta(1001, QStringLiteral("BORRADO"));
    for (const auto& t : Anexos()) Exec(t.second, {1001});
    // SQLite runs this trigger for each row about to be deleted, so it needs the PagosDDJJ row
    // inserted above to fire. The delete then fails at that table, and rows already removed from
    // others have to come back, which asks for a single transaction around the whole delete.
    Exec(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON PagosDDJJ BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    const QStringList antes = Volcado("Contribuyentes", "NIbrutos");
    Activo(1001);
    core::SetPanel1(kPanel.arg(1001).arg("BORRADO"));
    W();
    ui::testing::QueueAnswer(ui::vbOK);
    Click("cmdBorrar");
    QVERIFY(ui::testing::LastMessage().prompt.contains(QStringLiteral("disco lleno")));
    QCOMPARE(Volcado("Contribuyentes", "NIbrutos"), antes);
    for (const auto& t : Anexos()) QVERIFY2(Count(t.first, 1001) == 1, qPrintable(t.first));
    // The list in memory has to agree with the database after the failure: the taxpayer is still
    // in it, still current and still named in the panel, and the window is back in view mode.
    QCOMPARE(Rs().RecordCount(), 1);
    QCOMPARE(Actual(), 1001);
    QCOMPARE(core::Panel1(), kPanel.arg(1001).arg("BORRADO"));
    QVERIFY(!EditMode());
  }

  void deleteChoosesTheNextActiveTaxpayer_data() {
    QTest::addColumn<QList<qint64>>("filas");
    QTest::addColumn<qint64>("activo");
    QTest::addColumn<qint64>("borrado");
    QTest::addColumn<qint64>("nuevoActivo");  // 0: none
    // Names sort as the numbers: 1001 "A", 1002 "B", 1003 "C".
    QTest::newRow("the active one: the first row") << QList<qint64>{1001, 1002, 1003} << qint64(1002) << qint64(1002)
                                                    << qint64(1001);
    QTest::newRow("the first and active one") << QList<qint64>{1001, 1002, 1003} << qint64(1001) << qint64(1001)
                                               << qint64(1002);
    // Deleting a taxpayer that is not the active one must not move the choice: 1001 goes and 1003
    // stays active, although 1002 is now the first row.
    QTest::newRow("another one: the active stays") << QList<qint64>{1001, 1002, 1003} << qint64(1003)
                                                   << qint64(1001) << qint64(1003);
    QTest::newRow("the last taxpayer") << QList<qint64>{1001} << qint64(1001) << qint64(1001) << qint64(0);
  }
  void deleteChoosesTheNextActiveTaxpayer() {
    QFETCH(QList<qint64>, filas);
    QFETCH(qint64, activo);
    QFETCH(qint64, borrado);
    QFETCH(qint64, nuevoActivo);
    core::frmMenu menu;
    // The name is a letter taken from the number: 1001 gives A, 1002 gives B and 1003 gives C. The
    // expected panel texts below are computed in the same way.
    for (qint64 n : filas) Alta(n, QString(QChar('A' + int(n - 1001))));
    Activo(activo);
    core::SetPanel1(kPanel.arg(activo).arg(QChar('A' + int(activo - 1001))));
    // Puts the menu in the state of an active taxpayer first, so that the disabled items found
    // after the last taxpayer is deleted are a real change.
    core::Habilita_Menu(activo);
    frmContribuyente& w = W();
    FilaDe(borrado);
    ui::testing::QueueAnswer(ui::vbOK);
    Click("cmdBorrar");
    QCOMPARE(Count("Contribuyentes", borrado), 0);
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    // With no taxpayer left the panel is emptied, the menu items and the data tabs are closed and
    // the return number is 0. Otherwise the return number has to be the new active one, or Exit
    // would look for a deleted row.
    if (nuevoActivo == 0) {
      QCOMPARE(core::Panel1(), QString());
      QVERIFY(!menu.Menu("mnuIntegrantesdelaFirma")->isEnabled());
      QVERIFY(!menu.Menu("mnuDeclaracionJuradaAnual")->isEnabled());
      QVERIFY(!w.SSTab1->isTabEnabled(1));
      QCOMPARE(w.NIbrutosRetorno, 0);
    } else {
      QCOMPARE(core::Panel1(), kPanel.arg(nuevoActivo).arg(QChar('A' + int(nuevoActivo - 1001))));
      QCOMPARE(Actual(), nuevoActivo);
      QCOMPARE(w.NIbrutosRetorno, nuevoActivo);
      QVERIFY(menu.Menu("mnuDeclaracionJuradaAnual")->isEnabled());
      QCOMPARE(Ctl<QLineEdit>("txtNombre")->text(), QString(QChar('A' + int(nuevoActivo - 1001))));
      // Exit keeps it.
      Click("cmdSalir");
      QCOMPARE(Actual(), nuevoActivo);
    }
  }

  // ---------------------------------------------------------------- keys and address

  void numberBoxesTakeDigitsOnly_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("txtNIbrutos") << "txtNIbrutos";
    QTest::newRow("txtCantidadSucursales") << "txtCantidadSucursales";
    QTest::newRow("txtNroAgenteRetencion") << "txtNroAgenteRetencion";
    QTest::newRow("txtND") << "txtND";
    QTest::newRow("txtNroDocC") << "txtNroDocC";
    QTest::newRow("txtNroDocS") << "txtNroDocS";
  }
  void numberBoxesTakeDigitsOnly() {
    QFETCH(QString, control);
    W();
    Click("cmdAgregar");
    frmContribuyente& w = W();
    // The owner's and spouse's boxes are typed into when a rule opens them.
    Combo("dcTipoEmpresa")->SetBoundValue(1);
    Combo("dcEstadoCivil")->SetBoundValue(2);
    // The box has to be on the current page to take the focus: the registration number is on page
    // 1 and the other five on page 3.
    w.SSTab1->setCurrentIndex(control == "txtNIbrutos" ? 1 : 3);
    auto* box = Ctl<QLineEdit>(control);
    QVERIFY2(box->isEnabled(), qPrintable(control));
    box->setFocus();
    // A masked box is emptied through its own SetText and a plain one through clear, so that the
    // typing below starts from nothing in both kinds.
    if (auto* m = qobject_cast<ui::MaskedEdit*>(box)) m->SetText(QString());
    else box->clear();
    box->setCursorPosition(0);
    // Letters, the hyphen and the point are dropped one by one as they are typed, and the digits
    // around them stay: "1a-2.b" leaves 12.
    QTest::keyClicks(box, QStringLiteral("1a-2.b"));
    const auto digitos = [box] {
      auto* m = qobject_cast<ui::MaskedEdit*>(box);
      return m ? m->ClipText() : box->text();
    };
    QCOMPARE(digitos(), QStringLiteral("12"));
    // The filter on typed characters must let editing keys through: Backspace takes 12 to 1.
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(digitos(), QStringLiteral("1"));
  }

  void fiscalLayoutFollowsTheChosenLocality() {
    W();
    frmContribuyente& w = W();
    Click("cmdAgregar");
    taxpayers::Domicilio* fiscal = w.DomicilioFiscal;
    QVERIFY(!fiscal->txtDomicilio->isHidden());  // no locality yet: the free layout
    // The answer is prepared before the click, because the look-up opens and closes inside it.
    testsupport::AnswerLocalityLookUp(6300, 0);  // SANTA ROSA
    Click("cmdLocalidadF");
    QCOMPARE(Ctl<QLineEdit>("txtLocalidadFiscal")->text(), QStringLiteral("SANTA ROSA"));
    QVERIFY(!fiscal->dcCalle->isHidden());
    QVERIFY(!fiscal->txtPuerta->isHidden());
    QVERIFY(fiscal->txtDomicilio->isHidden());
    QVERIFY(w.DomicilioComercial->txtDomicilio->isHidden() == false);  // the other address is independent
    // A second choice in the same edit, in the opposite direction, shows that the layout also goes
    // back to the free one and that the locality box stays closed to typing.
    testsupport::AnswerLocalityLookUp(6360, 0);  // GENERAL PICO
    Click("cmdLocalidadF");
    QCOMPARE(Ctl<QLineEdit>("txtLocalidadFiscal")->text(), QStringLiteral("GENERAL PICO"));
    QVERIFY(fiscal->dcCalle->isHidden());
    QVERIFY(!fiscal->txtDomicilio->isHidden());
    QVERIFY(!OwnEnabled("txtLocalidadFiscal"));
  }

  // The window opens on the active one of thousands of taxpayers and browses them. (How long it takes is
  // measured by `make bench`.)
  void opensOnThousandsOfRows() {
    // The recursive query counts i from 1 to 5000 and gives the numbers 1000001 to 1005000. The
    // remainders spread company types 0 to 2 and marital statuses 1 to 3 over the rows, so
    // browsing meets the different displays.
    Exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO Contribuyentes (NIbrutos, Nombre, DomicilioFiscal, CodPostalFiscal, CodSubPostalFiscal, "
        "TipoEmpresa, EstadoCivil) SELECT 1000000 + i, 'CONTRIBUYENTE ' || i, 'CALLE ' || i, 6300, 0, i % 3, 1 + i % 3 "
        "FROM n"));
    Activo(1004321);
    W();
    QCOMPARE(Actual(), 1004321);
    // Moves away from the opening row, so that Exit has to find 1004321 again among the thousands
    // and not just stay where it is.
    for (int i = 0; i < 20; ++i) QTest::keyClick(W().DataGrid1, Qt::Key_Down);
    Click("cmdSalir");
    QCOMPARE(Actual(), 1004321);
  }

  // The menu opens the window through the registry in both modes.
  void menuItemsOpenTheWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("administracion");
    QTest::addColumn<int>("ayuda");
    // The two items open the same window class. They differ in the mode, seen by whether the Add
    // button is hidden, and in the help context, 12 or 30.
    QTest::newRow("register") << "mnuContribuyentes" << true << 12;
    QTest::newRow("picker") << "mnuSelecciondeContribuyente" << false << 30;
  }
  void menuItemsOpenTheWindow() {
    QFETCH(QString, item);
    QFETCH(bool, administracion);
    QFETCH(int, ayuda);
    Alta(1001, QStringLiteral("ALFA"));
    Activo(1001);
    core::frmMenu menu;
    taxpayers::RegistrarVentanas();  // as main() does
    bool visto = false;
    // The handler runs inside trigger() below, while the locals of this test are alive, so
    // capturing them by reference is sound here.
    ui::testing::OnModal(QStringLiteral("frmContribuyente"), [&](QDialog* d) {
      visto = true;
      auto* w = qobject_cast<frmContribuyente*>(d);
      QVERIFY(w);
      QCOMPARE(ui::HelpContext(w), ayuda);
      QCOMPARE(!w->cmdAgregar->isHidden(), administracion);
      QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
      // Choosing the row closes the dialog, and trigger() returns only after that. The panel text
      // checked below is the trace of this choice.
      QTest::mouseClick(w->cmdSeleccion, Qt::LeftButton);
    });
    menu.Menu(item)->trigger();
    // The checks in the handler count for nothing if it does not run, so a menu item that opens no
    // window has to be caught here.
    QVERIFY(visto);
    QCOMPARE(core::Panel1(), kPanel.arg(1001).arg("ALFA"));
    // The registry is shared by the whole program. The entry is replaced by an empty function so
    // that later tests do not find the window registered.
    core::RegistrarVentana(QStringLiteral("frmContribuyente"), core::MostrarVentanaFn());
  }

};

// Provides the QApplication and the main function that runs the slots, data rows included. The moc
// output has to follow the class, as its Q_OBJECT is in this source file and not in a header.
QTEST_MAIN(TstFrmContribuyente)
#include "tst_frmcontribuyente.moc"
