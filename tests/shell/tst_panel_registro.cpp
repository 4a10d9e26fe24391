// The register panel as a tab holds it: a plain dialog with a header box and two tabs, the first a panel
// over Proveedores under the names its owner gives, the second a page of its own. The dialog keeps its
// header and its other tab disabled while the panel edits (ModoCambiado) and counts the saves (Grabado).
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "shell/panel_registro.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using Modo = core::PanelRegistro::Modo;

namespace {

const QString kExistente = QStringLiteral("Atención !!!  Proveedor Existente");
// Both branches of Validar refuse with this one text, so the two data rows of refusals can check
// the same message.
const QString kNombreObligatorio = QStringLiteral("Atención !!!  El Nombre es obligatorio");
const QString kSinCabecera = QStringLiteral("Atención !!!  Elija primero la cabecera");
const QString kBloqueado = QStringLiteral("Atención !!!  La cabecera no admite cambios");

// A tab's panel over Proveedores, named as a declaration tab names its controls.
class PanelPrueba : public core::PanelRegistro, public core::GanchosRegistro {
 public:
  QLineEdit* txtProveedorR;
  QLineEdit* txtNombreR;
  QPushButton* cmdCopiarR;
  bool sinCabecera = false;  // the tab refuses to add
  bool bloqueado = false;    // the tab refuses to modify and to delete
  bool porRegla = false;     // Validar refuses through a rule's Rechazo

  // The base constructor builds Frame1 before this body puts boxes in it, and Cargar comes last
  // because the Definicion points at those boxes. Inside this body virtual calls already reach the
  // overrides below, and the three flags are already false, so hooks called while loading would
  // allow everything.
  explicit PanelPrueba(QWidget* parent)
      : PanelRegistro({QStringLiteral("Frame3"),
                       QStringLiteral("DataGrid4"),
                       {QStringLiteral("cmdAgregarR"), QStringLiteral("Agregar")},
                       {QStringLiteral("cmdModifR"), QStringLiteral("Modificar")},
                       {QStringLiteral("cmdBajasR"), QStringLiteral("Bajas")},
                       {QStringLiteral("cmdGrabarR"), QStringLiteral("Grabar")},
                       {QStringLiteral("cmdCancelarR"), QStringLiteral("Cancelar")}},
                      parent) {
    auto* l = new QHBoxLayout(Frame1);
    txtProveedorR = ui::NewTextBox(Frame1, QStringLiteral("txtProveedorR"), 9);
    txtNombreR = ui::NewTextBox(Frame1, QStringLiteral("txtNombreR"), 50);
    l->addWidget(txtProveedorR);
    l->addWidget(txtNombreR);
    // Digits and backspace (8) come back unchanged and any other key becomes 0: '4' is 52 and
    // stays 52, while 'a' is 97 and gives 0.
    FiltrarTeclas(txtProveedorR, [](int k) { return (k >= '0' && k <= '9') || k == 8 ? k : 0; });
    cmdCopiarR = ui::NewButton(this, QStringLiteral("cmdCopiarR"), QStringLiteral("Copiar Retenciones a otra DD.JJ."));
    // The tab's own button joins the panel's row as its last one, and from then on is switched off
    // and on with the others as an edit starts and ends.
    AgregarBoton(cmdCopiarR);

    Definicion d;
    // The texts go by position: the first two caption the frame while adding and modifying, the
    // fourth is the duplicate key message and the last titles the delete question.
    d.textos = {QStringLiteral("  Agregar Proveedores  "), QStringLiteral("  Modificar Proveedores  "), QString(),
                kExistente, QStringLiteral("Borrado de Registros")};
    d.registros = &de().rsProveedores;
    d.comando = [] { de().Proveedores(); };
    // Each box is tied to its column. Proveedor is bound as a number, so the typed "40" ends up
    // matching the numeric test Proveedor = 40.
    d.campos = {{txtProveedorR, QStringLiteral("Proveedor"), ui::BindAs::Number}, {txtNombreR, QStringLiteral("Nombre")}};
    // Key boxes open for an Add but stay disabled during Modify, so an existing row cannot change
    // its code. The column in columnasClave stands at the same position as its box here.
    d.claves = {txtProveedorR};
    d.columnasClave = {QStringLiteral("Proveedor")};
    // Cancel relies on this to return to the row that was current before the edit, as
    // cancelDropsTheChange checks with GAMMA.
    d.recordarFila = true;
    // The panel is its own hook object: passing *this makes Cargar use the overrides declared
    // below.
    Cargar(d, *this);
  }

 protected:
  // An empty name is refused in one of two ways. The rule's Rechazo names the control by its
  // object name, so the panel has to find it and raise its tab; the plain form passes the control
  // itself. With a name present the save goes on whatever porRegla says.
  bool Validar() override {
    if (porRegla && txtNombreR->text().isEmpty())
      return Rechazar(core::Rechazo{kNombreObligatorio, QStringLiteral("txtNombreR"), -1});
    if (txtNombreR->text().isEmpty()) return Rechazar(kNombreObligatorio, txtNombreR);
    return true;
  }
  // The code is read from the current record and not from the text box, so with BETA selected the
  // question ends in "Proveedor 20 ?".
  QString Confirmacion_Borrado() override {
    return QStringLiteral("¿Confirma el Borrado del Proveedor ") + Registros().Text(QStringLiteral("Proveedor")) +
           QStringLiteral(" ?");
  }
  // True means refused. The hook shows its own message before returning, and the tests expect that
  // message to be the only one.
  bool Rechaza_Agregar() override {
    if (!sinCabecera) return false;
    ui::MsgBox(kSinCabecera, ui::vbCritical, core::kTituloAtencion);
    return true;
  }
  bool Rechaza_Modificar() override { return Bloquea(); }
  bool Rechaza_Borrar() override { return Bloquea(); }
  // Shared by Modify and Delete, so one flag locks both with the same message; Add has its own
  // flag.
  bool Bloquea() {
    if (!bloqueado) return false;
    ui::MsgBox(kBloqueado, ui::vbCritical, core::kTituloAtencion);
    return true;
  }
};

// The plain window that holds the panel on its first tab.
class frmSolapas : public QDialog {
 public:
  QLineEdit* txtCabecera;
  QTabWidget* SSTab1;
  PanelPrueba* panel;
  QLineEdit* txtOtra;
  QList<Modo> modos;  // what ModoCambiado said, in order
  int grabados = 0;

  frmSolapas() {
    setObjectName(QStringLiteral("frmSolapas"));
    auto* principal = new QVBoxLayout(this);
    txtCabecera = ui::NewTextBox(this, QStringLiteral("txtCabecera"), 10);
    principal->addWidget(txtCabecera);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    principal->addWidget(SSTab1);
    auto* otra = new QWidget;
    txtOtra = ui::NewTextBox(otra, QStringLiteral("txtOtra"), 10);
    (new QVBoxLayout(otra))->addWidget(txtOtra);
    SSTab1->addTab(otra, QStringLiteral("Otra"));
    auto* pagina = new QWidget;
    panel = new PanelPrueba(pagina);
    (new QVBoxLayout(pagina))->addWidget(panel);
    // Inserting at 0 moves "Otra" to index 1, the index the mode handler enables and disables.
    // QTabWidget keeps the old page current after such an insert, so the panel's tab has to be
    // selected explicitly on the next line.
    SSTab1->insertTab(0, pagina, QStringLiteral("Proveedores"));
    SSTab1->setCurrentIndex(0);
    // Connected after the panel's constructor has run Cargar, so modos holds only changes that
    // come after loading.
    QObject::connect(panel, &core::PanelRegistro::ModoCambiado, this, [this](Modo m) {
      modos << m;
      // Both editing modes count as "not view": Agregando and Modificando each disable the header
      // and tab 1, and Vista enables them again.
      const bool vista = m == Modo::Vista;
      txtCabecera->setEnabled(vista);
      SSTab1->setTabEnabled(1, vista);
    });
    QObject::connect(panel, &core::PanelRegistro::Grabado, this, [this] { ++grabados; });
  }
};

}  // namespace

// Each test starts from three fresh providers and drives the dialog through its controls by object
// name. It then checks three things: the table, the recordset's current row, and what the dialog
// recorded in modos and grabados.
class TstPanelRegistro : public testsupport::FormTest<frmSolapas> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // The same recordset the panel was given in its Definicion, so its current row is the panel's
  // row.
  db::Recordset& Rs() { return de().rsProveedores; }
  // The marker stands in when there is no current record, so no field is read from an empty
  // recordset.
  QString Current() { return Rs().HasCurrent() ? Rs().Text("Nombre") : QStringLiteral("<EOF>"); }
  void Provider(int code, const QString& name) {
    de().cn.Execute("INSERT INTO Proveedores (Proveedor, Nombre) VALUES (?, ?)", {code, name});
  }
  // Counts in the table itself, not in the panel's recordset, so a pending change that was never
  // written does not show up.
  qint64 Count(const QString& where = QString(), const QVariantList& params = {}) {
    return testsupport::CountRows(QStringLiteral("Proveedores"), where, params);
  }
  // Finds the row by name in the recordset and selects the same index in the grid, which relies on
  // both listing the rows in the same order. The first match wins.
  void Select(const QString& name) {
    for (int i = 0; i < Rs().RecordCount(); ++i) {
      if (Rs().ValueAt(i, Rs().FieldIndex("Nombre")).toString() == name) {
        W().panel->DataGrid1->selectRow(i);
        return;
      }
    }
    // Reached only when no row matched. Stopping here keeps a test from going on with the wrong
    // row selected.
    testsupport::Stop(QStringLiteral("no row ") + name);
  }
  bool Editing() { return W().panel->EnEdicion(); }

 private slots:
  // Codes 10, 20 and 30 are taken. The tests add with 40, 50, 60 and 70, and use 20 when they want
  // a duplicate.
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    Provider(10, "ALFA");
    Provider(20, "BETA");
    Provider(30, "GAMMA");
  }

  // The window goes first because its panel is still bound to a recordset of the database that is
  // dropped next.
  void cleanup() {
    w_.reset();
    db_.reset();
  }

  // The owner's names and captions, its own button in the row, and the panel's state on load.
  void namesAndCaptionsAreTheOwners() {
    frmSolapas& w = W();
    const QList<QPair<QString, QString>> botones = {{"cmdAgregarR", "Agregar"},  {"cmdModifR", "Modificar"},
                                                    {"cmdBajasR", "Bajas"},      {"cmdGrabarR", "Grabar"},
                                                    {"cmdCancelarR", "Cancelar"}, {"cmdCopiarR", "Copiar Retenciones a otra DD.JJ."}};
    for (const auto& [nombre, texto] : botones) QCOMPARE(Ctl<QPushButton>(nombre)->text(), texto);
    // Both sides are cast to QWidget* because QCOMPARE needs operands of one type.
    QCOMPARE(static_cast<QWidget*>(Ctl<QGroupBox>("Frame3")), static_cast<QWidget*>(w.panel->Frame1));
    QCOMPARE(static_cast<QWidget*>(Ctl("DataGrid4")), static_cast<QWidget*>(w.panel->DataGrid1));
    // The panel's own default names must be gone, not merely joined by the owner's. findChild
    // searches the whole window, so a leftover at any depth fails the test.
    for (const char* fijo : {"Frame1", "DataGrid1", "cmdAgregar", "cmdBorrar", "cmdGrabar"})
      QVERIFY2(!w.findChild<QWidget*>(fijo), fijo);
    QCOMPARE(w.panel->Botones().last(), w.panel->cmdCopiarR);
    for (const char* on : {"DataGrid4", "cmdAgregarR", "cmdModifR", "cmdBajasR", "cmdCopiarR", "txtCabecera"})
      QVERIFY2(Ctl(on)->isEnabled(), on);
    for (const char* off : {"cmdGrabarR", "cmdCancelarR", "txtProveedorR", "txtNombreR"}) QVERIFY2(!Ctl(off)->isEnabled(), off);
    // No button of the panel is a default button of the dialog that holds it.
    for (QPushButton* b : w.panel->findChildren<QPushButton*>()) QVERIFY2(!b->autoDefault(), qPrintable(b->objectName()));
    QCOMPARE(Current(), QStringLiteral("ALFA"));
    QCOMPARE(w.panel->txtNombreR->text(), QStringLiteral("ALFA"));
    QVERIFY(w.modos.isEmpty());
  }

  // Add and Save: the row is written, the window hears of both changes of mode and of the save.
  void addSavesAndTellsTheWindow() {
    frmSolapas& w = W();
    // The spy listens beside the dialog's own handler and keeps the signal's argument, so the mode
    // sent is checked apart from what the dialog stored.
    QSignalSpy modos(w.panel, &core::PanelRegistro::ModoCambiado);
    Click("cmdAgregarR");
    QCOMPARE(w.panel->ModoActual(), Modo::Agregando);
    QCOMPARE(ui::FrameCaption(w.panel->Frame1), QStringLiteral("  Agregar Proveedores  "));
    QVERIFY(!w.txtCabecera->isEnabled());
    QVERIFY(!w.SSTab1->isTabEnabled(1));
    for (const char* off : {"DataGrid4", "cmdAgregarR", "cmdModifR", "cmdBajasR", "cmdCopiarR"}) QVERIFY2(!Ctl(off)->isEnabled(), off);
    // Add starts in the key box; Modify, where the key is locked, starts in the name.
    QVERIFY(HasFocus("txtProveedorR"));
    Type(w.panel->txtProveedorR, "40");
    Type(w.panel->txtNombreR, "DELTA");
    Click("cmdGrabarR");
    QVERIFY(!Editing());
    QCOMPARE(Count("Proveedor = 40 AND Nombre = 'DELTA'"), 1);
    QCOMPARE(w.modos, (QList<Modo>{Modo::Agregando, Modo::Vista}));
    QCOMPARE(modos.size(), 2);
    QCOMPARE(modos.at(0).at(0).value<Modo>(), Modo::Agregando);
    QCOMPARE(modos.at(1).at(0).value<Modo>(), Modo::Vista);
    QCOMPARE(w.grabados, 1);
    QVERIFY(w.txtCabecera->isEnabled());
    QVERIFY(w.SSTab1->isTabEnabled(1));
    QVERIFY(Ctl("cmdCopiarR")->isEnabled());
    QCOMPARE(ui::FrameCaption(w.panel->Frame1), QString());
  }

  void modifySavesWithTheKeyLocked() {
    frmSolapas& w = W();
    Select("BETA");
    Click("cmdModifR");
    QCOMPARE(w.panel->ModoActual(), Modo::Modificando);
    QCOMPARE(ui::FrameCaption(w.panel->Frame1), QStringLiteral("  Modificar Proveedores  "));
    QVERIFY(!w.panel->txtProveedorR->isEnabled());
    QVERIFY(w.panel->txtNombreR->isEnabled());
    QVERIFY(HasFocus("txtNombreR"));
    Type(w.panel->txtNombreR, "BETA SA");
    Click("cmdGrabarR");
    QVERIFY(!Editing());
    QCOMPARE(Count("Proveedor = 20 AND Nombre = 'BETA SA'"), 1);
    QVERIFY(!w.panel->txtProveedorR->isEnabled());
    QCOMPARE(w.modos, (QList<Modo>{Modo::Modificando, Modo::Vista}));
    QCOMPARE(w.grabados, 1);
  }

  // Cancel drops the pending change, goes back to the remembered row, and is no save.
  void cancelDropsTheChange_data() {
    QTest::addColumn<bool>("agregar");
    QTest::newRow("add") << true;
    QTest::newRow("modify") << false;
  }
  void cancelDropsTheChange() {
    QFETCH(bool, agregar);
    frmSolapas& w = W();
    // GAMMA is not the row shown on load, so falling back to ALFA after Cancel would be noticed.
    Select("GAMMA");
    Click(agregar ? "cmdAgregarR" : "cmdModifR");
    // The key box is disabled while modifying, so a code is typed only for an Add.
    if (agregar) Type(w.panel->txtProveedorR, "50");
    Type(w.panel->txtNombreR, "OMEGA");
    Click("cmdCancelarR");
    QVERIFY(!Editing());
    QCOMPARE(Count(), 3);
    QCOMPARE(Count("Nombre = 'OMEGA'"), 0);
    QCOMPARE(Current(), QStringLiteral("GAMMA"));
    QCOMPARE(w.panel->txtNombreR->text(), QStringLiteral("GAMMA"));
    QCOMPARE(w.modos, (QList<Modo>{agregar ? Modo::Agregando : Modo::Modificando, Modo::Vista}));
    QCOMPARE(w.grabados, 0);
    QVERIFY(w.txtCabecera->isEnabled());
    QVERIFY(w.SSTab1->isTabEnabled(1));
  }

  void deleteConfirmedOrCancelled_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<qint64>("left");
    QTest::newRow("confirmed") << int(ui::vbOK) << qint64(2);
    QTest::newRow("cancelled") << int(ui::vbCancel) << qint64(3);
  }
  void deleteConfirmedOrCancelled() {
    QFETCH(int, answer);
    QFETCH(qint64, left);
    frmSolapas& w = W();
    Select("BETA");
    // The answer must be queued before the click, since the question is asked and answered while
    // the click is being handled.
    ui::testing::QueueAnswer(answer);
    Click("cmdBajasR");
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord ask = ui::testing::LastMessage();
    QCOMPARE(ask.prompt, QStringLiteral("¿Confirma el Borrado del Proveedor 20 ?"));
    QCOMPARE(ask.title, QStringLiteral("Borrado de Registros"));
    // The second button of an OK/Cancel box is Cancel, so a hasty Enter does not delete.
    QCOMPARE(ask.buttons, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2);
    QCOMPARE(Count(), left);
    QCOMPARE(Count("Proveedor = 20"), left == 3 ? 1 : 0);
    // With BETA deleted the current row becomes ALFA; a cancelled delete leaves BETA current.
    QCOMPARE(Current(), left == 3 ? QStringLiteral("BETA") : QStringLiteral("ALFA"));
    QVERIFY(!Editing());
    QVERIFY(w.modos.isEmpty());
  }

  // A duplicate key: the panel's message, edit mode kept with everything typed; a new key then saves.
  void duplicateKeyKeepsTheEdit() {
    frmSolapas& w = W();
    Click("cmdAgregarR");
    Type(w.panel->txtProveedorR, "20");
    Type(w.panel->txtNombreR, "OTRO");
    Click("cmdGrabarR");
    QCOMPARE(ui::testing::LastMessage().prompt, kExistente);
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbCritical);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
    QVERIFY(Editing());
    QCOMPARE(w.panel->txtNombreR->text(), QStringLiteral("OTRO"));
    // Only the start of the Add is recorded: a failed save sends no change of mode, so the header
    // stays locked.
    QCOMPARE(w.modos, QList<Modo>{Modo::Agregando});
    QCOMPARE(w.grabados, 0);
    QVERIFY(!w.txtCabecera->isEnabled());
    Type(w.panel->txtProveedorR, "60");
    Click("cmdGrabarR");
    QVERIFY(!Editing());
    QCOMPARE(Count("Proveedor = 60 AND Nombre = 'OTRO'"), 1);
    QCOMPARE(w.grabados, 1);
  }

  // Refusals: a failing check keeps the edit and focuses its control (a rule's Rechazo raises the tab
  // that holds it); a refused Add never leaves view mode.
  void refusals_data() {
    QTest::addColumn<bool>("porRegla");
    QTest::newRow("message and control") << false;
    QTest::newRow("rule's refusal") << true;
  }
  void refusals() {
    QFETCH(bool, porRegla);
    OpenActive();
    frmSolapas& w = W();
    w.panel->porRegla = porRegla;
    Click("cmdAgregarR");
    Type(w.panel->txtProveedorR, "70");
    // Starting the edit made the dialog disable this tab, so it is enabled by hand to let the test
    // move there.
    w.SSTab1->setTabEnabled(1, true);
    w.SSTab1->setCurrentIndex(1);  // the user looks elsewhere; the refusal brings the tab back
    // Pressed through the button itself, because its page is hidden while the other tab is in
    // front.
    w.panel->cmdGrabar->click();
    COMPARE_ONLY_MESSAGE(kNombreObligatorio, ui::vbCritical, QStringLiteral("Atención"));
    QVERIFY(Editing());
    QCOMPARE(Count("Proveedor = 70"), 0);
    // Only the rule's refusal has to raise the tab. The next line selects it in both cases, so the
    // focus check can work for either.
    if (porRegla) QCOMPARE(w.SSTab1->currentIndex(), 0);
    w.SSTab1->setCurrentIndex(0);
    QTRY_VERIFY(HasActiveFocus("txtNombreR"));
    Click("cmdCancelarR");

    ui::testing::ClearLog();
    w.panel->sinCabecera = true;
    Click("cmdAgregarR");
    COMPARE_ONLY_MESSAGE(kSinCabecera, ui::vbCritical, QStringLiteral("Atención"));
    QVERIFY(!Editing());
    // These two entries come from the first, cancelled Add; the refused one added none.
    QCOMPARE(w.modos, (QList<Modo>{Modo::Agregando, Modo::Vista}));
  }

  // The owner's refusal of Modify and Delete is shown whether the list has rows or not; nothing changes.
  void ownersRefusalComesBeforeAnEmptyList_data() {
    QTest::addColumn<QString>("boton");
    QTest::addColumn<bool>("vacia");
    QTest::newRow("modify, rows") << "cmdModifR" << false;
    QTest::newRow("modify, no rows") << "cmdModifR" << true;
    QTest::newRow("delete, rows") << "cmdBajasR" << false;
    QTest::newRow("delete, no rows") << "cmdBajasR" << true;
  }
  void ownersRefusalComesBeforeAnEmptyList() {
    QFETCH(QString, boton);
    QFETCH(bool, vacia);
    // The rows go before the window is first asked for, and Enlazar_Controles then binds again, so
    // the panel sees the empty list.
    if (vacia) de().cn.Execute(QStringLiteral("DELETE FROM Proveedores"));
    frmSolapas& w = W();
    w.panel->Enlazar_Controles();
    QCOMPARE(Rs().HasCurrent(), !vacia);
    const qint64 antes = Count();
    w.panel->bloqueado = true;
    ui::testing::ClearLog();
    Click(boton);
    COMPARE_ONLY_MESSAGE(kBloqueado, ui::vbCritical, QStringLiteral("Atención"));
    QVERIFY(!Editing());
    QVERIFY(w.modos.isEmpty());
    QCOMPARE(Count(), antes);
    // Allowed again, an empty list still does nothing and says nothing.
    w.panel->bloqueado = false;
    ui::testing::ClearLog();
    // Only the empty case clicks again: with rows, the allowed button would start an edit or ask
    // to delete.
    if (vacia) {
      Click(boton);
      QVERIFY(ui::testing::Log().isEmpty());
      QVERIFY(!Editing());
    }
  }

  // Escape while editing stays in the panel: the dialog that holds it stays open and the edit goes on.
  // In view mode Escape reaches the dialog, which closes.
  void escapeWhileEditingKeepsTheWindow() {
    OpenActive();
    frmSolapas& w = W();
    Click("cmdAgregarR");
    QTRY_VERIFY(HasActiveFocus("txtProveedorR"));
    QTest::keyClick(w.panel->txtProveedorR, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QVERIFY(Editing());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    Click("cmdCancelarR");
    QTRY_VERIFY(HasActiveFocus("DataGrid4"));
    // Sent to the grid, the key has to travel up through the panel to the dialog, which shows that
    // the panel holds Escape back only while editing.
    QTest::keyClick(w.panel->DataGrid1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

  // Enter on a focused button of the panel presses it; Enter in a box presses nothing.
  void enterPressesOnlyTheFocusedButton() {
    OpenActive();
    frmSolapas& w = W();
    w.panel->cmdAgregar->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(HasActiveFocus("cmdAgregarR"));
    // The panel's buttons are not default buttons, so this press must come from the focus on
    // cmdAgregarR, not from the dialog choosing a button.
    QTest::keyClick(w.panel->cmdAgregar, Qt::Key_Return);
    QVERIFY(Editing());
    QTRY_VERIFY(HasActiveFocus("txtProveedorR"));
    QTest::keyClick(w.panel->txtProveedorR, Qt::Key_Return);
    QVERIFY(Editing());
    QVERIFY(w.isVisible());
    // Still the three starting rows: Enter in the box neither saved the pending Add nor closed the
    // window.
    QCOMPARE(Count(), 3);
  }
};

QTEST_MAIN(TstPanelRegistro)
#include "tst_panel_registro.moc"
