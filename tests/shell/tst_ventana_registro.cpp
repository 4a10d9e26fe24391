// The register window skeleton, through a small fixture window over Proveedores that uses every option
// the skeleton offers: search by name with literal text, the remembered row across a re-read list,
// Save's error handler (a real key violation against any other failure), refusals, the related-data
// check with the recordset's Delete, the row display, "Seleccionar", always-disabled boxes, data combos
// cleared on Cancel, and the tab order.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "shell/ventana_registro.h"
#include "platform/db/error.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;

namespace {

// Shared by the window definition and the duplicate-key test, so the expected text can't drift
// from the one configured.
const QString kExistente = QStringLiteral("Atención !!!  Proveedor Existente");
const QString kNoModificable = QStringLiteral("Atención !!!  El Proveedor no se puede Modificar");

// A register window over Proveedores with every option of the skeleton switched on.
class frmPrueba : public core::VentanaRegistro {
 public:
  // The boxes are public so that the tests can type into them and read them directly; Frame1 owns
  // them as their parent.
  QLineEdit* txtProveedor;
  QLineEdit* txtNombre;
  QLineEdit* txtLocalidad;  // filled only by the row display
  ui::DataCombo* dcCalle;
  QList<QPair<int, int>> filas;  // calls of the row display
  bool fallar = false;           // Completar fails as a locked database would
  bool rehusarAlta = false;      // Add is refused

  // The controls are created first, because the definition stores pointers to them, and Cargar
  // comes last, once the definition is complete.
  frmPrueba() : VentanaRegistro(QStringLiteral("frmPrueba"), QStringLiteral("Prueba"), kModificar | kBuscar | kSeleccion) {
    auto* l = new QHBoxLayout(Frame1);
    txtProveedor = new QLineEdit(Frame1);
    txtProveedor->setObjectName(QStringLiteral("txtProveedor"));
    txtNombre = new QLineEdit(Frame1);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtLocalidad = new QLineEdit(Frame1);
    txtLocalidad->setObjectName(QStringLiteral("txtLocalidad"));
    dcCalle = new ui::DataCombo(Frame1);
    dcCalle->setObjectName(QStringLiteral("dcCalle"));
    // This gives the combo its list of streets; the tie to the provider's own Calle column is made
    // separately in campos.
    dcCalle->SetRowSource(&de().RowSource(QStringLiteral("CargaCalles")), QStringLiteral("Nombre"), QStringLiteral("Calle"));
    for (QWidget* c : {static_cast<QWidget*>(txtProveedor), static_cast<QWidget*>(txtNombre),
                       static_cast<QWidget*>(txtLocalidad), static_cast<QWidget*>(dcCalle)})
      l->addWidget(c);
    // The code box accepts digits only, while the name box takes letters and apostrophes but no
    // hyphen; keyFilterFamily checks these functions key by key.
    Panel().FiltrarTeclas(txtProveedor, core::Tecla_Entera);
    Panel().FiltrarTeclas(txtNombre, core::Tecla_Sin_Guion);

    Definicion d;
    d.textos = {QStringLiteral("  Agregar Proveedores  "), QStringLiteral("  Modificar Proveedores  "), QString(),
                kExistente, QStringLiteral("Borrado de Registros")};
    // The recordset belongs to the data environment, and the window only holds its address. The
    // command is kept as a function so that the list can be read again later.
    d.registros = &de().rsProveedores;
    d.comando = [] { de().Proveedores(); };
    d.campos = {{txtProveedor, QStringLiteral("Proveedor"), ui::BindAs::Number},
                {txtNombre, QStringLiteral("Nombre")},
                {dcCalle, QStringLiteral("Calle")}};
    // The key box can be typed into when adding but stays disabled when modifying. The key column
    // is what finds the remembered row again after a re-read, when its position may have changed.
    d.claves = {txtProveedor};
    d.columnasClave = {QStringLiteral("Proveedor")};
    d.alternados = ui::ControlKind::DataCombo;
    // txtLocalidad isn't bound to a column; it stays disabled in edit mode too, and only the row
    // display writes to it.
    d.siempreDeshabilitados = {txtLocalidad};
    // Applied after a save, so a new row moves to its place by name: MONTES ends up just before
    // ZETA.
    d.ordenTrasGrabar = QStringLiteral("Nombre ASC");
    d.recordarFila = true;
    d.desvincularAlCancelar = true;
    d.mostrarFila = true;
    Cargar(d);
  }

 protected:
  // The result of Rechazar is returned as the verdict, so a single statement reports the empty
  // name, points to its box and stops the save.
  bool Validar() override {
    if (txtNombre->text().isEmpty())
      return Panel().Rechazar(QStringLiteral("Atención !!!  El Nombre es obligatorio"), txtNombre);
    return true;
  }
  // The text comes from the current record and not from the boxes, for example "50 - ZETA".
  QString Confirmacion_Borrado() override {
    return QStringLiteral("¿Confirma el Borrado del Proveedor ") + Registros().Text(QStringLiteral("Proveedor")) +
           QStringLiteral(" - ") + Registros().Text(QStringLiteral("Nombre")) + QStringLiteral(" ?");
  }
  // Throwing here interrupts the save with an error that is not a key violation, and the record
  // must then be absent from the table.
  void Completar() override {
    if (fallar) throw db::DbError(db::kErrLocked, QStringLiteral("La base de datos está bloqueada."));
  }
  // The hook shows its own box before returning true; the window adds no message of its own to a
  // refusal.
  bool Rechaza_Agregar() override {
    if (!rehusarAlta) return false;
    ui::MsgBox(QStringLiteral("Atención !!!  No se puede Agregar"));
    return true;
  }
  // Refuses rows whose name begins with BLOQ, such as BLOQUEADO. The current row is tested first,
  // so the name is not read when there is none.
  bool Rechaza_Modificar() override {
    // Asked before the window looks for a row: without one there is nothing to refuse.
    if (!Registros().HasCurrent() || !Registros().Text(QStringLiteral("Nombre")).startsWith(QStringLiteral("BLOQ")))
      return false;
    ui::MsgBox(kNoModificable);
    return true;
  }
  // The provider code is passed as a parameter rather than joined into the SQL. One matching row
  // is enough to stop a delete, and a failing query leaves through the window's error display.
  bool Tiene_Datos_Relacionados() override {
    return Panel().ExistenFilas(QStringLiteral("SELECT * FROM ProveedoresxDDJJ WHERE Proveedor = ?"),
                                {Registros().Value(QStringLiteral("Proveedor"))});
  }
  // Each call is recorded, and the box gets "L" plus the provider code, so a test can tell which
  // row was displayed: code 30 gives L30. Without a current row the box is emptied.
  void DataGrid1_RowColChange(int lastRow, int lastCol) override {
    filas << qMakePair(lastRow, lastCol);
    txtLocalidad->setText(Registros().HasCurrent() ? QStringLiteral("L") + Registros().Text(QStringLiteral("Proveedor"))
                                                   : QString());
  }
};

}  // namespace

// Exercises the window through its buttons and boxes, then compares three views of the result: the
// controls, the shared recordset and the rows stored in the database. Each test function gets a
// new database with the same six providers. W() supplies the window, and resetting w_ before
// calling it again gives a new one that loads the list afresh.
class TstVentanaRegistro : public testsupport::FormTest<frmPrueba> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // The window works on this same recordset, so its position and edit state can be compared
  // directly with what the window shows.
  db::Recordset& Rs() { return de().rsProveedores; }
  // The marker stands in for a missing row, so a comparison fails with readable text and no field
  // is read at the end of the list.
  QString Current() { return Rs().HasCurrent() ? Rs().Text("Nombre") : QStringLiteral("<EOF>"); }
  // Inserts through the connection, not the recordset, so a window that is already loaded wouldn't
  // list the row until it reads again.
  void Provider(int code, const QString& name) {
    de().cn.Execute("INSERT INTO Proveedores (Proveedor, Nombre) VALUES (?, ?)", {code, name});
  }
  // Counts in the table itself, which tells a stored change from one that exists only in the boxes
  // or the recordset.
  qint64 Count(const QString& where = QString(), const QVariantList& params = {}) {
    return testsupport::CountRows(QStringLiteral("Proveedores"), where, params);
  }
  // Moves by selecting a grid row, as a user would, so the recordset and the row display follow.
  // An unknown name aborts the whole run, because it means the test's own data is wrong.
  void Select(const QString& name) {
    for (int i = 0; i < Rs().RecordCount(); ++i) {
      if (Rs().ValueAt(i, Rs().FieldIndex("Nombre")).toString() == name) {
        W().DataGrid1->selectRow(i);
        return;
      }
    }
    qFatal("no row %s", qPrintable(name));
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    // By name the list reads A*B SRL, AB SRL, BLOQUEADO, D'ANGELO HNOS, DANIEL, ZETA. Several
    // expectations rest on this order: the first row after loading has code 30, and ZETA is last.
    Provider(10, "D'ANGELO HNOS");
    Provider(20, "DANIEL");
    Provider(30, "A*B SRL");
    Provider(40, "AB SRL");
    Provider(50, "ZETA");
    Provider(60, "BLOQUEADO");
  }

  void cleanup() {
    // The window goes first, since it still uses the recordset that reads from this database.
    w_.reset();
    db_.reset();
  }

  void viewModeAndRowDisplayOnLoad() {
    frmPrueba& w = W();
    QCOMPARE(w.objectName(), QStringLiteral("frmPrueba"));
    // The button is enabled but hidden after loading, so the tests that use it show it first.
    QVERIFY(!w.cmdSeleccion->isVisible());
    for (const char* on : {"DataGrid1", "cmdAgregar", "cmdModificar", "cmdBorrar", "cmdBuscar", "cmdSeleccion", "cmdSalir"})
      QVERIFY2(Ctl(on)->isEnabled(), on);
    for (const char* off : {"cmdGrabar", "cmdCancelar", "txtProveedor", "txtNombre", "txtLocalidad", "dcCalle"})
      QVERIFY2(!Ctl(off)->isEnabled(), off);
    QCOMPARE(Current(), QStringLiteral("A*B SRL"));
    // Loading runs the display with 1, 1. The test looks for that call anywhere in the list,
    // because other calls may surround it.
    QVERIFY(w.filas.contains(qMakePair(1, 1)));
    QCOMPARE(w.txtLocalidad->text(), QStringLiteral("L30"));
    // The grid moving in view mode runs the row display.
    Select("ZETA");
    QCOMPARE(w.txtLocalidad->text(), QStringLiteral("L50"));
  }

  void editModeStates() {
    frmPrueba& w = W();
    w.cmdSeleccion->setVisible(true);
    Click("cmdModificar");
    QCOMPARE(w.Frame1->title(), QStringLiteral("  Modificar Proveedores  "));
    for (const char* off : {"DataGrid1", "cmdAgregar", "cmdModificar", "cmdBorrar", "cmdBuscar", "cmdSeleccion", "cmdSalir",
                            "txtProveedor", "txtLocalidad"})
      QVERIFY2(!Ctl(off)->isEnabled(), off);
    for (const char* on : {"cmdGrabar", "cmdCancelar", "txtNombre", "dcCalle"}) QVERIFY2(Ctl(on)->isEnabled(), on);
    // The key box is disabled while modifying, so the focus goes to the first box that can be
    // edited.
    QCOMPARE(w.focusWidget(), w.txtNombre);
    Click("cmdCancelar");
    QVERIFY(!w.txtLocalidad->isEnabled());
    QVERIFY(!w.txtProveedor->isEnabled());
    QVERIFY(w.cmdSeleccion->isEnabled());
  }

  // The mode is the window's own state; the controls follow it, whatever was enabled by hand meanwhile.
  void modeIsStateAndTheControlsFollow() {
    frmPrueba& w = W();
    QCOMPARE(w.Panel().ModoActual(), core::VentanaRegistro::Modo::Vista);
    QVERIFY(!w.Panel().EnEdicion());
    Click("cmdAgregar");
    QCOMPARE(w.Panel().ModoActual(), core::VentanaRegistro::Modo::Agregando);
    QVERIFY(w.Panel().EnEdicion());
    // Cancel has to leave this button enabled, and the next edit must disable it again; both
    // follow from the mode, not from what the button was before.
    w.cmdSalir->setEnabled(true);  // a window's own change while editing
    Click("cmdCancelar");
    QCOMPARE(w.Panel().ModoActual(), core::VentanaRegistro::Modo::Vista);
    QVERIFY(!w.Panel().EnEdicion());
    QVERIFY(w.cmdSalir->isEnabled());
    QVERIFY(!w.cmdGrabar->isEnabled());
    // The opposite case: a box enabled by hand in view mode must still end up disabled after an
    // edit is cancelled.
    w.txtNombre->setEnabled(true);  // left enabled by a rule in view mode
    Click("cmdModificar");
    QCOMPARE(w.Panel().ModoActual(), core::VentanaRegistro::Modo::Modificando);
    QVERIFY(w.txtNombre->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    Click("cmdCancelar");
    QVERIFY(!w.txtNombre->isEnabled());
  }

  // The typed text is matched literally as the beginning of the name.
  void searchByName_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("found");  // empty: not found
    // The lower-case answer finds an upper-case name, and its apostrophe must not end the text
    // inside the search criterion.
    QTest::newRow("apostrophe") << "d'ang" << "D'ANGELO HNOS";
    QTest::newRow("asterisk is a character") << "A*" << "A*B SRL";
    QTest::newRow("no wildcard") << "AB" << "AB SRL";
    // ANIEL occurs inside DANIEL but doesn't begin it, so nothing is found.
    QTest::newRow("prefix only") << "ANIEL" << "";
    QTest::newRow("percent") << "%" << "";
    // Read as a wildcard this would match every provider; read literally it matches none, since no
    // name begins with an asterisk.
    QTest::newRow("asterisk alone") << "*" << "";
    // Both D'ANGELO HNOS and DANIEL begin with this letter; the apostrophe sorts before A, so the
    // first one wins.
    QTest::newRow("first in name order") << "d" << "D'ANGELO HNOS";
  }
  void searchByName() {
    QFETCH(QString, answer);
    QFETCH(QString, found);
    W();
    // ZETA is the last row, so each name to be found lies before it and the search can't simply go
    // on from the current row.
    Select("ZETA");
    // The answer is queued before the click, because the input box opens and closes within it.
    ui::testing::QueueInput(answer);
    Click("cmdBuscar");
    const ui::testing::DialogRecord ask = ui::testing::LastDialog();
    QCOMPARE(ask.kind, QStringLiteral("InputBox"));
    QCOMPARE(ask.prompt, QStringLiteral("Ingrese Nombre a Buscar"));
    QCOMPARE(ask.title, QStringLiteral("Busqueda por Nombre"));
    QCOMPARE(ask.value, QString());
    if (found.isEmpty()) {
      QCOMPARE(ui::testing::Log().size(), 1);
      QCOMPARE(ui::testing::LastMessage().prompt, testsupport::kNoExisteDato);
      QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly);
      QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("VORKAL"));
      QCOMPARE(Current(), QStringLiteral("ZETA"));  // back to the row before the search
    } else {
      QVERIFY(ui::testing::Log().isEmpty());
      QCOMPARE(Current(), found);
      // The recordset and the grid must land on the same row, otherwise a later edit would act on
      // a different row from the one highlighted.
      QCOMPARE(W().DataGrid1->Row(), Rs().AbsolutePosition());
    }
  }

  void searchCancelledOrOnEmptyList() {
    W();
    Select("ZETA");
    ui::testing::QueueInput(QString());  // Cancel
    Click("cmdBuscar");
    QCOMPARE(Current(), QStringLiteral("ZETA"));
    QVERIFY(ui::testing::Log().isEmpty());
    w_.reset();
    de().cn.Execute("DELETE FROM Proveedores");
    // The cancelled search left its input box in the dialog log; without clearing it, the check
    // that no box opens on an empty list would fail.
    ui::testing::ClearDialogs();
    W();
    Click("cmdBuscar");
    QVERIFY(ui::testing::DialogLog().isEmpty());
    // Without a row, Modify and Delete do nothing: no confirmation, no message and no edit mode.
    Click("cmdModificar");
    Click("cmdBorrar");
    QVERIFY(!EditMode());
    QVERIFY(ui::testing::Log().isEmpty());
    // Add on an empty list remembers no row: Cancel leaves the list as it was.
    Click("cmdAgregar");
    Click("cmdCancelar");
    QVERIFY(Rs().Eof());
    QVERIFY(!EditMode());
  }

  // The remembered row is found again by its key after the list was read again, also when a save had
  // put new rows out of the command's order.
  void rememberedRowAcrossReRead() {
    frmPrueba& w = W();
    Click("cmdAgregar");
    Type(w.txtProveedor, "70");
    Type(w.txtNombre, "MONTES");
    Click("cmdGrabar");
    QVERIFY(!EditMode());
    QCOMPARE(Current(), QStringLiteral("MONTES"));  // re-sorted, the saved row current
    QCOMPARE(w.DataGrid1->Row(), Rs().AbsolutePosition());
    // Looking one row further proves that the list was sorted again, since a row merely appended
    // would have nothing after it.
    QCOMPARE(Rs().ValueAt(Rs().AbsolutePosition() + 1, Rs().FieldIndex("Nombre")).toString(), QStringLiteral("ZETA"));

    // Code 80 is typed and then dropped. Cancel reads the list again and returns to key 70, the
    // row that was current before Add.
    Click("cmdAgregar");
    Type(w.txtProveedor, "80");
    Click("cmdCancelar");
    QCOMPARE(Current(), QStringLiteral("MONTES"));
    QCOMPARE(w.txtLocalidad->text(), QStringLiteral("L70"));
    QCOMPARE(w.filas.last(), qMakePair(1, 1));

    Select("DANIEL");
    Click("cmdModificar");
    // The new name exists only in the box, so after Cancel the table must hold no DANIELA.
    Type(w.txtNombre, "DANIELA");
    Click("cmdCancelar");
    QCOMPARE(Current(), QStringLiteral("DANIEL"));
    QCOMPARE(Count("Nombre = 'DANIELA'"), 0);
  }

  void duplicateAndOtherFailures() {
    frmPrueba& w = W();
    Click("cmdAgregar");
    // Code 20 already belongs to DANIEL, so the insert breaks the key.
    Type(w.txtProveedor, "20");
    Type(w.txtNombre, "OTRO");
    Click("cmdGrabar");
    QCOMPARE(ui::testing::LastMessage().prompt, kExistente);
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbCritical);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
    QVERIFY(EditMode());
    // The pending new record survives the failed save, so the user can correct the code and press
    // Save again without retyping the rest.
    QCOMPARE(Rs().EditMode(), db::adEditAdd);
    QCOMPARE(w.txtNombre->text(), QStringLiteral("OTRO"));

    // A failure that is no key violation shows its own description, never "... Existente".
    Type(w.txtProveedor, "90");
    w.fallar = true;
    Click("cmdGrabar");
    QCOMPARE(ui::testing::LastMessage().prompt, QStringLiteral("La base de datos está bloqueada."));
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("VORKAL"));
    QVERIFY(EditMode());
    QCOMPARE(Rs().EditMode(), db::adEditAdd);
    QCOMPARE(w.txtProveedor->text(), QStringLiteral("90"));
    QCOMPARE(Count("Proveedor = 90"), 0);

    // The same pending record is saved by this third attempt, with the name typed at the start.
    w.fallar = false;
    Click("cmdGrabar");
    QVERIFY(!EditMode());
    QCOMPARE(Count("Proveedor = 90 AND Nombre = 'OTRO'"), 1);
    QCOMPARE(Current(), QStringLiteral("OTRO"));
  }

  void refusalsAndRelatedData() {
    frmPrueba& w = W();
    Select("BLOQUEADO");
    Click("cmdModificar");
    QCOMPARE(ui::testing::LastMessage().prompt, kNoModificable);
    QVERIFY(!EditMode());

    // This related row makes provider 50 impossible to delete, while DANIEL, code 20, has none.
    de().cn.Execute("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor) VALUES (901234, 2024, 0, 50)");
    Select("ZETA");
    ui::testing::QueueAnswer(ui::vbOK);
    Click("cmdBorrar");
    // Entry 0 is the refusal to modify BLOQUEADO, so the confirmation is entry 1. The cancellation
    // message after it shows that related data is checked only once the user has accepted.
    QCOMPARE(ui::testing::Log().at(1).prompt, QStringLiteral("¿Confirma el Borrado del Proveedor 50 - ZETA ?"));
    QCOMPARE(ui::testing::LastMessage().prompt, testsupport::kBorradoCancelado);
    QCOMPARE(Count("Proveedor = 50"), 1);
    QCOMPARE(Current(), QStringLiteral("ZETA"));

    // A provider without related rows is deleted through the recordset; the list is read again.
    Select("DANIEL");
    ui::testing::QueueAnswer(ui::vbOK);
    w.filas.clear();
    Click("cmdBorrar");
    QCOMPARE(Count("Proveedor = 20"), 0);
    // One of the six providers is gone. The re-read list starts at its first row again, A*B SRL,
    // hence L30.
    QCOMPARE(Count(), 5);
    QCOMPARE(Rs().AbsolutePosition(), 0);
    QCOMPARE(w.txtLocalidad->text(), QStringLiteral("L30"));
  }

  // A failure outside Save (here the related-data check on a missing table) is shown, not thrown.
  void failureOutsideSaveIsShown() {
    W();
    // Dropping the table makes the query in Tiene_Datos_Relacionados fail, after the confirmation
    // has been accepted.
    de().cn.Execute("DROP TABLE ProveedoresxDDJJ");
    Select("ZETA");
    ui::testing::QueueAnswer(ui::vbOK);
    Click("cmdBorrar");
    // Two boxes: the confirmation, then the error. The provider must still exist, because a failed
    // check can't count as "no related data".
    QCOMPARE(ui::testing::Log().size(), 2);
    QVERIFY(ui::testing::LastMessage().prompt.contains(QStringLiteral("ProveedoresxDDJJ")));
    QCOMPARE(Count("Proveedor = 50"), 1);
  }

  void cancelRebindsDataCombos() {
    frmPrueba& w = W();
    Select("ZETA");
    Click("cmdModificar");
    w.dcCalle->SetBoundValue(2);
    Click("cmdCancelar");
    // Cancel unbinds the combo so that its unsaved value goes nowhere; the binding must be back
    // afterwards. The second edit proves it works, since 3 reaches the table.
    QCOMPARE(w.dcCalle->DataField(), QStringLiteral("Calle"));
    QCOMPARE(Count("Proveedor = 50 AND Calle = 2"), 0);
    Click("cmdModificar");
    w.dcCalle->SetBoundValue(3);
    Click("cmdGrabar");
    QCOMPARE(Count("Proveedor = 50 AND Calle = 3"), 1);
  }

  void seleccion() {
    frmPrueba& w = W();
    w.cmdSeleccion->setVisible(true);
    Select("DANIEL");
    Click("cmdSeleccion");
    QVERIFY(!w.isVisible());
    QVERIFY(w.cmdSeleccion->isEnabled());
    // Choosing a row closes the window with its Exit button still disabled, unlike the attempt on
    // an empty list below, which leaves it enabled.
    QVERIFY(!w.cmdSalir->isEnabled());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The recordset stays on the chosen row, which is where the caller can read the selection.
    QCOMPARE(Current(), QStringLiteral("DANIEL"));

    // Without a current row there is nothing to hand back.
    w_.reset();
    de().cn.Execute("DELETE FROM Proveedores");
    frmPrueba& v = W();
    v.cmdSeleccion->setVisible(true);
    Click("cmdSeleccion");
    QVERIFY(v.isVisible());
    QVERIFY(v.cmdSalir->isEnabled());
    // The close box is "Salir".
    v.close();
    QVERIFY(!v.isVisible());
    QCOMPARE(v.result(), int(QDialog::Rejected));
  }

  // The window's own hooks reach its panel: a refused Add stays in view mode.
  void refusedAddStaysInViewMode() {
    frmPrueba& w = W();
    w.rehusarAlta = true;
    Click("cmdAgregar");
    COMPARE_ONLY_MESSAGE(QStringLiteral("Atención !!!  No se puede Agregar"), ui::vbOKOnly, QStringLiteral("VORKAL"));
    QVERIFY(!EditMode());
    QCOMPARE(w.Panel().ModoActual(), core::VentanaRegistro::Modo::Vista);
    // The refusal comes before the recordset starts a new record, so there is nothing to undo.
    QCOMPARE(Rs().EditMode(), db::adEditNone);
  }

  // Escape while editing leaves the window open and the edit going; Enter in a box presses nothing; on
  // the list of a picker Enter chooses the row; in view mode Escape is "Salir".
  void keysOnTheWindow() {
    // These checks depend on real keyboard focus, so the window has to be the active one.
    OpenActive();
    frmPrueba& w = W();
    w.cmdSeleccion->setVisible(true);
    Click("cmdModificar");
    QTRY_VERIFY(HasActiveFocus("txtNombre"));
    QTest::keyClick(w.txtNombre, Qt::Key_Escape);
    // A dialog normally closes on Escape and presses its default button on Enter; either would
    // lose or save the edit without being asked.
    QTest::keyClick(w.txtNombre, Qt::Key_Return);
    QVERIFY(w.isVisible());
    QVERIFY(EditMode());
    Click("cmdCancelar");
    Select("ZETA");
    QTRY_VERIFY(HasActiveFocus("DataGrid1"));
    // With the selection button shown, Enter on the grid acts like that button: the window closes
    // as accepted on the current row.
    QTest::keyClick(w.DataGrid1, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(Current(), QStringLiteral("ZETA"));

    OpenActive();
    frmPrueba& v = W();
    QTRY_VERIFY(v.isActiveWindow());
    QTest::keyClick(v.DataGrid1, Qt::Key_Escape);
    QVERIFY(!v.isVisible());
    QCOMPARE(v.result(), int(QDialog::Rejected));
  }

  // The next widget that Tab reaches after w (enabled or not).
  static QWidget* NextTab(QWidget* w) {
    // Steps over widgets that Tab doesn't stop at and those that pass their focus to another. The
    // walk ends at w itself if the ring holds no other stop. Disabled boxes count, because in view
    // mode the data boxes are all disabled.
    QWidget* x = w->nextInFocusChain();
    while (x != w && (!(x->focusPolicy() & Qt::TabFocus) || x->focusProxy())) x = x->nextInFocusChain();
    return x;
  }
  void tabOrderFollowsTheScreen() {
    frmPrueba& w = W();
    // The boxes come first, from left to right, then the grid and then the buttons. The casts are
    // there because both sides of the comparison must have the same type.
    QCOMPARE(NextTab(w.txtProveedor), static_cast<QWidget*>(w.txtNombre));
    QCOMPARE(NextTab(w.txtNombre), static_cast<QWidget*>(w.txtLocalidad));
    QCOMPARE(NextTab(w.txtLocalidad), static_cast<QWidget*>(w.dcCalle));
    QCOMPARE(NextTab(w.dcCalle), static_cast<QWidget*>(w.DataGrid1));
    QCOMPARE(NextTab(w.DataGrid1), static_cast<QWidget*>(w.cmdAgregar));
    QCOMPARE(NextTab(w.cmdAgregar), static_cast<QWidget*>(w.cmdModificar));
  }

  void keyFilterFamily_data() {
    // filtro is an index into the array of functions in keyFilterFamily. A result of 0 means the
    // key is swallowed; otherwise the same code comes back.
    QTest::addColumn<int>("filtro");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // Digits and backspace, code 8, must pass all three filters, or a box could not be filled or
    // corrected.
    for (int f = 0; f < 3; ++f) {
      QTest::addRow("%d digit", f) << f << int('7') << int('7');
      QTest::addRow("%d backspace", f) << f << 8 << 8;
    }
    QTest::newRow("integer letter") << 0 << int('a') << 0;
    QTest::newRow("integer hyphen") << 0 << int('-') << 0;
    QTest::newRow("integer point") << 0 << int('.') << 0;
    QTest::newRow("integer enter") << 0 << 13 << 0;
    QTest::newRow("cuit hyphen") << 1 << int('-') << int('-');
    QTest::newRow("cuit letter") << 1 << int('x') << 0;
    QTest::newRow("name hyphen") << 2 << int('-') << 0;
    QTest::newRow("name letter") << 2 << int('x') << int('x');
    QTest::newRow("name apostrophe") << 2 << int('\'') << int('\'');
  }
  void keyFilterFamily() {
    QFETCH(int, filtro);
    QFETCH(int, key);
    QFETCH(int, result);
    // The order here has to match the indexes in the data rows: 0 integers, 1 digits with hyphen,
    // 2 text without hyphen.
    int (*const filtros[])(int) = {core::Tecla_Entera, core::Tecla_Digitos_Guion, core::Tecla_Sin_Guion};
    QCOMPARE(filtros[filtro](key), result);
  }
};

QTEST_MAIN(TstVentanaRegistro)
#include "tst_ventana_registro.moc"
