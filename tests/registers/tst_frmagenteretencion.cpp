// The withholding-agent window as register and as picker: the agency's agents locked against change
// and delete, the user's agents saved with their mark, the check digit, the duplicate number, the
// related-data refusal, the search, and the hand-back to a picker caller, also after an earlier use.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "registers/frmagenteretencion.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using registers::frmAgenteRetencion;
using testsupport::ClickEnabled;
using testsupport::Control;
using testsupport::EditMode;
using testsupport::Exec;
using testsupport::kBorradoCancelado;
using testsupport::kNoExisteDato;
using testsupport::Scalar;
using testsupport::TypeAtStart;

namespace {

// Shared by the table of save cases and the corrected-duplicate test, since both end in this
// refusal.
const QString kExistente = QStringLiteral("Atención !!!  Agente de Retención Existente");
// The agency's agent the shipped data holds (Marca "A").
constexpr qlonglong kAgenteAgencia = 100014;

// The window moves this shared recordset, so the tests read its current row from here to learn
// which agent is selected, even once the window has closed.
db::Recordset& rs() { return de().rsAgentesRetencion; }

// Makes the agent with that number current, as a click on its row in the grid does.
void GoTo(QWidget* window, qlonglong agente) {
  // Searches the recordset by agent number and uses the same row index in the grid, which works
  // because both list the rows in the same order, counted from 0. The number is looked up as a raw
  // value, so 100014 is found although the grid shows it as 10001-4.
  auto* grid = testsupport::RequiredControl<ui::DataGrid>(window, QStringLiteral("DataGrid1"));
  for (int row = 0; row < rs().RecordCount(); ++row) {
    if (rs().ValueAt(row, rs().FieldIndex(QStringLiteral("AgenteRetencion"))).toLongLong() == agente) {
      const QRect r = grid->visualRect(grid->model()->index(row, 0));
      // A row without a valid rectangle cannot be clicked, so the recordset is moved directly.
      if (r.isValid())
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
      else
        rs().SetAbsolutePosition(row);
      // A click may land without changing the current row, for instance when the rectangle lies
      // outside the viewport. The position is then set directly, and the test stops if even that
      // does not make the agent current, so later checks never run against another agent.
      if (rs().Long(QStringLiteral("AgenteRetencion")) != agente) rs().SetAbsolutePosition(row);
      if (rs().Long(QStringLiteral("AgenteRetencion")) != agente)
        testsupport::Stop(QStringLiteral("agent %1 not current").arg(agente));
      return;
    }
  }
  // Reached when the loop has passed over the whole list, an empty one included.
  testsupport::Stop(QStringLiteral("agent %1 not listed").arg(agente));
}

}  // namespace

// Each test builds its own window over a fresh database, drives it by its buttons and boxes, and
// then checks three places: the controls, the shared recordset and the table itself through SQL.
// Message boxes, input boxes and modal windows block the code that opens them, so their answers
// and handlers are registered before the click or call that needs them.
class TstFrmAgenteRetencion : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // Writes straight to the table, past the window's checks. A window already filled does not see
  // the new row until it reads its list again, so most tests call this before they build the
  // window.
  void AddAgent(qlonglong number, const QString& name, const QString& marca = QStringLiteral("M")) {
    Exec("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (?, ?, ?)", {number, name, marca});
  }
  int Count() { return int(testsupport::CountRows(QStringLiteral("AgentesRetencion"))); }

 private slots:
  // Qt Test runs this before each test function and again before each data row, so no case sees
  // agents added or deleted by another.
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::Connect::OnFirstUse);
    QVERIFY(db_->IsValid());
  }

  // The windows are locals of the test functions and are already destroyed here, so none outlives
  // the database it reads.
  void cleanup() { db_.reset(); }

  // ---------------------------------------------------------------- opening

  void opens_as_register_in_view_mode() {
    frmAgenteRetencion w;
    QCOMPARE(w.objectName(), QStringLiteral("frmAgenteRetencion"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Agentes de Retención"));
    // The window is not shown in this test, so isVisible would be false for all its controls.
    // isHidden tells whether the button itself was hidden.
    QVERIFY(Control(&w, "cmdSeleccion")->isHidden());
    QCOMPARE(Control<QPushButton>(&w, "cmdSeleccion")->text(), QStringLiteral("Seleccionar"));
    for (const char* n : {"cmdAgregar", "cmdModificar", "cmdBorrar", "cmdBuscar", "cmdSalir", "cmdSeleccion", "DataGrid1"})
      QVERIFY2(Control(&w, n)->isEnabled(), n);
    for (const char* n : {"cmdGrabar", "cmdCancelar", "txtAgenteRetencion", "txtNombre"})
      QVERIFY2(!Control(&w, n)->isEnabled(), n);
    // First by name, its number shown through the mask.
    QCOMPARE(rs().AbsolutePosition(), 0);
    // The expected name is asked from the database, so the check on the opening order does not
    // depend on which agents the data holds.
    const QString first = Scalar("SELECT Nombre FROM AgentesRetencion ORDER BY Nombre LIMIT 1").toString();
    QCOMPARE(Control<QLineEdit>(&w, "txtNombre")->text(), first);
    auto* grid = Control<ui::DataGrid>(&w, "DataGrid1");
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("   Agente"));
    GoTo(&w, kAgenteAgencia);
    QCOMPARE(Control<ui::MaskedEdit>(&w, "txtAgenteRetencion")->Text(), QStringLiteral("10001-4"));
    // Box and grid format the number separately, so both are checked: 100014 must read 10001-4 in
    // each.
    QCOMPARE(grid->model()->index(rs().AbsolutePosition(), 0).data().toString(), QStringLiteral("10001-4"));
  }

  // ---------------------------------------------------------------- the agency's agents

  void agency_agent_refused_data() {
    // Both buttons must refuse the same agent, each with its own text.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Modificar") << "cmdModificar" << "Atención !!!  El Agente no se puede Modificar";
    QTest::newRow("Borrar") << "cmdBorrar" << "Atención !!!  El Agente no se puede Borrar";
  }
  void agency_agent_refused() {
    QFETCH(QString, button);
    QFETCH(QString, message);
    // Counted before the window exists, so that a row added or removed at any point shows up.
    const int before = Count();
    frmAgenteRetencion w;
    GoTo(&w, kAgenteAgencia);
    ClickEnabled(&w, button);
    COMPARE_ONLY_MESSAGE(message, int(ui::vbOKOnly), QStringLiteral("VORKAL"));  // no confirmation asked
    QVERIFY(!EditMode(&w));
    QCOMPARE(Count(), before);
    // The refusal also leaves the agent current, and the stored mark shows that nothing was
    // written to the row.
    QCOMPARE(rs().Long("AgenteRetencion"), kAgenteAgencia);
    QCOMPARE(Scalar("SELECT Marca FROM AgentesRetencion WHERE AgenteRetencion = ?", {kAgenteAgencia}).toString(),
             QStringLiteral("A"));
  }

  // ---------------------------------------------------------------- Save

  void save_new_data() {
    // One row for each outcome of "Grabar". An empty focus column means that the focus is not
    // checked, as in the saved case and the duplicate one.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    // The last digit is right by the rule used further down: 3x7 gives 21 and 1x7 gives 7, their
    // units 1 and 7 add up to 8, so 30001 takes the check digit 8.
    QTest::newRow("valid") << "300018" << "AGENTE NUEVO" << "" << "" << "";
    // The same number with 7 in place of 8, complete but wrong, so it passes the completeness
    // check and fails on the digit.
    QTest::newRow("wrong check digit") << "300017" << "AGENTE NUEVO" << "Atención !!!  Nº de Inscripción incorrecto"
                                       << "Atención" << "txtAgenteRetencion";
    // Four digits where the mask takes six, which gives the message about completeness and not the
    // one about the check digit.
    QTest::newRow("incomplete") << "3001" << "AGENTE NUEVO" << "Atención !!! El número de Inscripción no está completo"
                                << "Error" << "txtAgenteRetencion";
    QTest::newRow("empty number") << "" << "AGENTE NUEVO" << "Atención !!! El número de Inscripción no está completo"
                                  << "Error" << "txtAgenteRetencion";
    // The number is valid here, so the missing name is the sole reason left to refuse.
    QTest::newRow("no name") << "300018" << ""
                             << "Atención !!!  El Nombre del Agente de Retención es de ingreso obligatorio"
                             << "Atención" << "txtNombre";
    // The check digit is right (7 and 7 add up to 14, units 4) and a name is given, so the refusal
    // can come from the duplicate alone. A different name does not make it another agent.
    QTest::newRow("agency's number") << "100014" << "OTRO NOMBRE" << kExistente << "Atención" << "";
  }
  void save_new() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    const int before = Count();
    frmAgenteRetencion w;
    w.show();
    // The window is really shown here because this test follows the focus from box to box.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ClickEnabled(&w, "cmdAgregar");
    QCOMPARE(Control<QGroupBox>(&w, "Frame1")->title(), QStringLiteral("  Agregar Agentes de retención  "));
    // While a record is being added, the controls that would leave the window, search, choose or
    // move to another row are disabled, leaving "Grabar" and "Cancelar" as the ways out of edit
    // mode.
    QVERIFY(!Control(&w, "cmdSalir")->isEnabled());
    QVERIFY(!Control(&w, "cmdBuscar")->isEnabled());
    QVERIFY(!Control(&w, "cmdSeleccion")->isEnabled());
    QVERIFY(!Control(&w, "DataGrid1")->isEnabled());
    // The window's own focusWidget is asked, not the application's, as it answers even when the
    // window is not the active one.
    QCOMPARE(w.focusWidget(), Control(&w, "txtAgenteRetencion"));
    TypeAtStart(&w, "txtAgenteRetencion", typed + "x-");  // letters and hyphens are not typed
    TypeAtStart(&w, "txtNombre", name);
    ClickEnabled(&w, "cmdGrabar");
    // The message column decides which half runs: without a message the record must be stored,
    // with one nothing may have changed.
    if (message.isEmpty()) {
      QCOMPARE(ui::testing::Log().size(), 0);
      QVERIFY(!EditMode(&w));
      QVERIFY(!Control(&w, "txtAgenteRetencion")->isEnabled());
      QCOMPARE(Count(), before + 1);
      // The user never enters a mark, so the M found here was set by the save.
      QCOMPARE(Scalar("SELECT Marca FROM AgentesRetencion WHERE AgenteRetencion = 300018").toString(), QStringLiteral("M"));
      QCOMPARE(Scalar("SELECT Nombre FROM AgentesRetencion WHERE AgenteRetencion = 300018").toString(), name);
      // The saved agent stays current, in its place by name.
      QCOMPARE(rs().Long("AgenteRetencion"), 300018);
      QCOMPARE(rs().Sort(), QStringLiteral("Nombre ASC"));
      // Positions count from 0, so the place of the new agent equals the number of names that sort
      // before it: with three smaller names it must be at 3. This holds as long as the recordset
      // and the database compare names alike.
      QCOMPARE(rs().AbsolutePosition(),
               Scalar("SELECT COUNT(*) FROM AgentesRetencion WHERE Nombre < ?", {name}).toInt());
      QCOMPARE(Control<ui::MaskedEdit>(&w, "txtAgenteRetencion")->Text(), QStringLiteral("30001-8"));
    } else {
      // Exactly one message, so a failed check ends the save and no second complaint follows.
      QCOMPARE(ui::testing::Log().size(), 1);
      QCOMPARE(ui::testing::LastMessage().prompt, message);
      QCOMPARE(ui::testing::LastMessage().title, title);
      if (!focus.isEmpty()) QCOMPARE(w.focusWidget()->objectName(), focus);
      // After a refusal the window stays in edit mode with the typed name in its box, so the user
      // can correct one field and save again.
      QVERIFY(EditMode(&w));
      QCOMPARE(Count(), before);
      QCOMPARE(Control<QLineEdit>(&w, "txtNombre")->text(), name);
    }
  }

  // A refused save must leave the pending record usable. The number is taken by PRIMERO, the user
  // changes it alone, and the second "Grabar" stores the name typed before the refusal.
  void duplicate_then_corrected() {
    AddAgent(300018, "PRIMERO");
    frmAgenteRetencion w;
    ClickEnabled(&w, "cmdAgregar");
    TypeAtStart(&w, "txtAgenteRetencion", "300018");
    TypeAtStart(&w, "txtNombre", "SEGUNDO");
    ClickEnabled(&w, "cmdGrabar");
    QCOMPARE(ui::testing::LastMessage().prompt, kExistente);
    QVERIFY(EditMode(&w));
    // The number box has to be emptied first, because the refused number is still in it.
    auto* box = Control<ui::MaskedEdit>(&w, "txtAgenteRetencion");
    // Another number, 30002-5 (units of 3x7, 0, 0, 0, 2x7 add up to 5), and the record goes in.
    box->SetText(QString());
    TypeAtStart(&w, "txtAgenteRetencion", "300025");
    ClickEnabled(&w, "cmdGrabar");
    QVERIFY(!EditMode(&w));
    QCOMPARE(Scalar("SELECT Nombre FROM AgentesRetencion WHERE AgenteRetencion = 300025").toString(),
             QStringLiteral("SEGUNDO"));
  }

  // The agent starts as the first name with no mark and ends as the last name with the mark M, so
  // one save shows the new name, the mark being filled in and the row moving in the list.
  void modify_user_agent_keeps_mark_and_key() {
    AddAgent(300018, "AAA PRIMERO");
    // With NULL in place the M checked at the end cannot be left over from the insert; the save
    // has to write it.
    Exec("UPDATE AgentesRetencion SET Marca = NULL WHERE AgenteRetencion = 300018");
    frmAgenteRetencion w;
    w.show();
    GoTo(&w, 300018);
    ClickEnabled(&w, "cmdModificar");
    QCOMPARE(Control<QGroupBox>(&w, "Frame1")->title(), QStringLiteral("  Modificar Agentes de Retención  "));
    // The number is the key and cannot be edited when modifying, so the focus starts on the name
    // instead.
    QVERIFY(!Control(&w, "txtAgenteRetencion")->isEnabled());
    QCOMPARE(w.focusWidget(), Control(&w, "txtNombre"));
    auto* nombre = Control<QLineEdit>(&w, "txtNombre");
    // The old name is removed so that the box holds just the typed text.
    nombre->clear();
    TypeAtStart(&w, "txtNombre", "ZZZ ULTIMO");
    ClickEnabled(&w, "cmdGrabar");
    QCOMPARE(ui::testing::Log().size(), 0);
    QVERIFY(!EditMode(&w));
    QVERIFY(!Control(&w, "txtAgenteRetencion")->isEnabled());
    // In SQL, joining text with NULL gives NULL, so a mark that was still missing would make the
    // whole result empty and fail the comparison.
    QCOMPARE(Scalar("SELECT Nombre || '/' || Marca FROM AgentesRetencion WHERE AgenteRetencion = 300018").toString(),
             QStringLiteral("ZZZ ULTIMO/M"));
    QCOMPARE(rs().Long("AgenteRetencion"), 300018);
    // ZZZ ULTIMO sorts last, and the last of N rows has position N - 1. The agent stays current
    // although its row has moved.
    QCOMPARE(rs().AbsolutePosition(), rs().RecordCount() - 1);
  }

  // Leaving a new record with its number still empty must not raise the incomplete-number message,
  // and the agent that was current before "Agregar" is current again, not the first of the list.
  void cancel_new_with_empty_number() {
    const int before = Count();
    frmAgenteRetencion w;
    GoTo(&w, kAgenteAgencia);
    ClickEnabled(&w, "cmdAgregar");
    ClickEnabled(&w, "cmdCancelar");
    QVERIFY(!EditMode(&w));
    QCOMPARE(Count(), before);
    QCOMPARE(ui::testing::Log().size(), 0);
    QCOMPARE(rs().Long("AgenteRetencion"), kAgenteAgencia);
    QVERIFY(Control(&w, "cmdSalir")->isEnabled());
    QVERIFY(Control(&w, "cmdSeleccion")->isEnabled());
  }

  // ---------------------------------------------------------------- Delete

  void deleting_data() {
    // The related case answers OK as well, so it gets past the confirmation and is refused by the
    // withholding that points to the agent.
    QTest::addColumn<bool>("related");
    QTest::addColumn<int>("answer");
    QTest::newRow("free, OK") << false << int(ui::vbOK);
    QTest::newRow("free, Cancel") << false << int(ui::vbCancel);
    QTest::newRow("with withholdings") << true << int(ui::vbOK);
  }
  void deleting() {
    QFETCH(bool, related);
    QFETCH(int, answer);
    AddAgent(300018, "MI AGENTE");
    if (related)
      Exec("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, AgenteRetencion) "
           "VALUES (1234, 2016, 0, 3, '2016-03-10', 'C-1', 300018)");
    const int before = Count();
    frmAgenteRetencion w;
    GoTo(&w, 300018);
    // Queued before the click, because the click returns after the confirmation has been answered.
    ui::testing::QueueAnswer(answer);
    ClickEnabled(&w, "cmdBorrar");
    // The confirmation is the first message logged. In the related case the refusal follows it,
    // which is why that one is read as the last message.
    const ui::MsgRecord confirm = ui::testing::Log().at(0);
    QCOMPARE(confirm.prompt, QStringLiteral("¿Confirma el Borrado del Agente de Retención 300018 - MI AGENTE ?"));
    QCOMPARE(confirm.title, QStringLiteral("Borrado de Registros"));
    // The second button, Cancel, is the default, so a careless Enter deletes nothing.
    QCOMPARE(confirm.buttons, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2);
    if (related) {
      QCOMPARE(ui::testing::LastMessage().prompt, kBorradoCancelado);
      QCOMPARE(Count(), before);
      // A refused delete leaves the agent current as well as stored, unlike a successful one,
      // which goes back to the first row.
      QCOMPARE(rs().Long("AgenteRetencion"), 300018);
    } else if (answer == ui::vbOK) {
      QCOMPARE(Count(), before - 1);
      QCOMPARE(rs().AbsolutePosition(), 0);  // the list is read again, its first row current
    } else {
      QCOMPARE(Count(), before);
      QCOMPARE(rs().Long("AgenteRetencion"), 300018);
    }
  }

  // The three buttons stay enabled on an empty list but do nothing: no edit mode, no message, and
  // no input box from the search.
  void empty_list_ignores_modify_delete_search() {
    Exec("DELETE FROM AgentesRetencion");
    frmAgenteRetencion w;
    ClickEnabled(&w, "cmdModificar");
    ClickEnabled(&w, "cmdBorrar");
    ClickEnabled(&w, "cmdBuscar");
    QVERIFY(!EditMode(&w));
    QCOMPARE(ui::testing::Log().size(), 0);
    QCOMPARE(ui::testing::DialogLog().size(), 0);
    // Add works on the empty list.
    ClickEnabled(&w, "cmdAgregar");
    TypeAtStart(&w, "txtAgenteRetencion", "300018");
    TypeAtStart(&w, "txtNombre", "UNICO");
    ClickEnabled(&w, "cmdGrabar");
    QVERIFY(!EditMode(&w));
    QCOMPARE(Count(), 1);
  }

  // ---------------------------------------------------------------- Search

  void search_data() {
    // The two agents are added with names that tell the cases apart. A match starts at the
    // beginning of the name and ignores case, so "aaa ag" finds AAA AGENTE.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qlonglong>("found");  // 0: a miss
    QTest::newRow("prefix") << "aaa ag" << qlonglong(300018);
    QTest::newRow("apostrophe taken literally") << "D'A" << qlonglong(300025);
    QTest::newRow("asterisk is no wildcard") << "*" << qlonglong(0);
    QTest::newRow("miss") << "QQQ" << qlonglong(0);
  }
  void search() {
    QFETCH(QString, answer);
    QFETCH(qlonglong, found);
    AddAgent(300018, "AAA AGENTE");
    AddAgent(300025, "D'ALESSANDRO");
    frmAgenteRetencion w;
    // Starting on an agent that no case looks for shows both results: a hit has to move the
    // current row, and a miss has to leave it where it was.
    GoTo(&w, kAgenteAgencia);
    ui::testing::QueueInput(answer);
    ClickEnabled(&w, "cmdBuscar");
    QCOMPARE(ui::testing::LastDialog().title, QStringLiteral("Busqueda por Nombre"));
    if (found) {
      QCOMPARE(ui::testing::Log().size(), 0);
      QCOMPARE(rs().Long("AgenteRetencion"), found);
    } else {
      QCOMPARE(ui::testing::LastMessage().prompt, kNoExisteDato);
      QCOMPARE(rs().Long("AgenteRetencion"), kAgenteAgencia);
    }
  }

  // ---------------------------------------------------------------- picker

  void picker_data() {
    // The values "close" and "escape" are handled by the test itself; any other value is the name
    // of the button to click.
    QTest::addColumn<QString>("leave");  // how the user leaves the window
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Seleccionar") << "cmdSeleccion" << true;
    QTest::newRow("Salir") << "cmdSalir" << false;
    QTest::newRow("close box") << "close" << false;
    QTest::newRow("Escape") << "escape" << false;
  }
  void picker() {
    QFETCH(QString, leave);
    QFETCH(bool, chosen);
    AddAgent(300018, "AAA AGENTE");
    // Three of the four cases expect false, which a picker that never opened might return too.
    // This flag proves that the handler ran.
    bool seen = false;
    // Registered before Elegir, which returns after the window has closed, so the captured locals
    // are still alive when the handler runs. A failed QVERIFY in here leaves the handler, not the
    // test function.
    ui::testing::OnModal(QStringLiteral("frmAgenteRetencion"), [&](QDialog* w) {
      seen = true;
      QVERIFY(!Control(w, "cmdSeleccion")->isHidden());
      QVERIFY(Control(w, "cmdSeleccion")->isEnabled());
      QVERIFY(Control(w, "cmdSalir")->isEnabled());
      GoTo(w, kAgenteAgencia);
      if (leave == QLatin1String("close"))
        w->close();
      else if (leave == QLatin1String("escape"))
        QTest::keyClick(w, Qt::Key_Escape);
      else
        ClickEnabled(w, leave);
      // Whichever way out was taken, the window must be closed by now, or the modal call would go
      // on waiting.
      QVERIFY(!w->isVisible());
    });
    QCOMPARE(frmAgenteRetencion::Elegir(nullptr), chosen);
    QVERIFY(seen);
    // The agent stays current even when nothing was chosen, so a caller has to go by the returned
    // value and not by the current row.
    QCOMPARE(rs().Long("AgenteRetencion"), kAgenteAgencia);
    QCOMPARE(rs().Text("Nombre"), QStringLiteral("BANCO PROVINCIAL DEL SUR S.A."));
  }

  // The longer way for a caller that owns the window: ModoSeleccion first, then ShowModal, then
  // ask Elegido. The chosen agent is handed back as the current row of the shared recordset.
  void picker_protocol_with_callers_window() {
    frmAgenteRetencion w;
    w.ModoSeleccion();
    ui::testing::OnModal(QStringLiteral("frmAgenteRetencion"), [](QDialog* d) {
      GoTo(d, kAgenteAgencia);
      ClickEnabled(d, QStringLiteral("cmdSeleccion"));
    });
    ui::ShowModal(&w);
    // The buttons also keep the way the window was left: after "Seleccionar" it is "Salir" that is
    // disabled, and after "Salir" it is "Seleccionar".
    QVERIFY(w.cmdSeleccion->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    QVERIFY(w.Elegido());
    QCOMPARE(rs().Long("AgenteRetencion"), kAgenteAgencia);
  }

  // An unfinished record cannot be chosen, even in picker mode. Once it is cancelled,
  // "Seleccionar" is available again.
  void seleccionar_disabled_while_editing() {
    frmAgenteRetencion w;
    w.ModoSeleccion();
    ClickEnabled(&w, "cmdAgregar");
    QVERIFY(!Control(&w, "cmdSeleccion")->isEnabled());
    QVERIFY(!Control(&w, "cmdSalir")->isEnabled());
    w.close();  // refused while editing
    QVERIFY(EditMode(&w));
    ClickEnabled(&w, "cmdCancelar");
    QVERIFY(Control(&w, "cmdSeleccion")->isEnabled());
  }

  // The register closed with "Salir" and then the picker, in the same run: through the menu's entry
  // and through one window kept loaded and shown again.
  void picker_after_register() {
    ui::testing::OnModal(QStringLiteral("frmAgenteRetencion"), [](QDialog* d) {
      QVERIFY(Control(d, "cmdSeleccion")->isHidden());
      ClickEnabled(d, QStringLiteral("cmdSalir"));
    });
    QVERIFY(testsupport::ShowThroughMenu(QStringLiteral("frmAgenteRetencion"),
                                         [](QWidget* parent, int help) { frmAgenteRetencion::Mostrar(parent, help); }));
    // No window of this class may remain after the menu's entry returns, so the picker below does
    // not start from the state that "Salir" left.
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<frmAgenteRetencion*>(top));

    ui::testing::OnModal(QStringLiteral("frmAgenteRetencion"), [](QDialog* d) {
      QVERIFY(Control(d, "cmdSeleccion")->isEnabled());
      GoTo(d, kAgenteAgencia);
      ClickEnabled(d, QStringLiteral("cmdSeleccion"));
    });
    QVERIFY(frmAgenteRetencion::Elegir(nullptr));
    QCOMPARE(rs().Long("AgenteRetencion"), kAgenteAgencia);

    // One window used as the register, left with "Salir", then shown again as the picker: both buttons
    // are enabled again and the list is read afresh (an agent added meanwhile is listed).
    frmAgenteRetencion w;
    // The same window is shown twice, so each showing gets its own handler beforehand.
    ui::testing::OnModal(QStringLiteral("frmAgenteRetencion"), [](QDialog* d) { ClickEnabled(d, QStringLiteral("cmdSalir")); });
    ui::ShowModal(&w);
    QVERIFY(!w.cmdSeleccion->isEnabled());
    // Added while the window is closed but still loaded. The name sorts first, so the agent at
    // position 0 is the new one only if the list has been read again.
    AddAgent(300018, "AAA RECIEN AGREGADO");
    w.ModoSeleccion();
    ui::testing::OnModal(QStringLiteral("frmAgenteRetencion"), [](QDialog* d) {
      QVERIFY(Control(d, "cmdSeleccion")->isEnabled());
      QVERIFY(Control(d, "cmdSalir")->isEnabled());
      QCOMPARE(rs().AbsolutePosition(), 0);
      QCOMPARE(rs().Long("AgenteRetencion"), 300018);
      ClickEnabled(d, QStringLiteral("cmdSeleccion"));
    });
    ui::ShowModal(&w);
    QVERIFY(w.Elegido());
    QCOMPARE(rs().Text("Nombre"), QStringLiteral("AAA RECIEN AGREGADO"));
  }
};

// Creates the application object and runs the test slots. The generated moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstFrmAgenteRetencion)
#include "tst_frmagenteretencion.moc"
