// The locality and activity look-ups: their searches, the refusal of a choice without a current row and
// the hand-back to the caller (which button is still enabled, which row is current).
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "taxpayers/frmayudaactividades.h"
#include "taxpayers/frmayudalocalidades.h"

using core::de;
using taxpayers::frmAyudaActividades;
using taxpayers::frmAyudaLocalidades;
using testsupport::Click;
using testsupport::Control;
using testsupport::Exec;

namespace {

// The postal code search and the name search are both held to this one text; their messages differ
// only in the title.
const QString kNoExiste = QStringLiteral("Atención !!! No existe la Localidad solicitada");

// Clicks a row of a grid as the user would.
void ClickRow(ui::DataGrid* grid, int row) {
  // visualRect answers in viewport coordinates, so the click is sent to the viewport and not to
  // the grid itself. The row has to be scrolled into view, which is why callers show the window
  // first and use low row numbers.
  const QRect r = grid->visualRect(grid->model()->index(row, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// Reads one field from every row by walking the recordset itself, so the cursor that the window
// and its grid depend on moves during the call. An empty recordset gives an empty list.
QList<qlonglong> Column(db::Recordset& rs, const QString& name) {
  QList<qlonglong> out;
  // The walk ends at Eof. Without putting the position back, later checks on the current row and
  // on "Seleccionar" would see the effect of this helper and not that of the window.
  const int keep = rs.AbsolutePosition();
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out << rs.Long(name);
  rs.SetAbsolutePosition(keep);
  return out;
}

// The next widget that Tab reaches after w.
QWidget* NextTab(QWidget* w) {
  // Qt's focus chain is a ring that also holds labels, viewports and other widgets Tab never stops
  // on. Those without the Tab policy, those that pass focus to a proxy and those hidden within the
  // window are skipped. If nothing else qualifies, the walk comes back to w and returns it.
  QWidget* x = w->nextInFocusChain();
  while (x != w && (!(x->focusPolicy() & Qt::TabFocus) || x->focusProxy() || !x->isVisibleTo(w->window())))
    x = x->nextInFocusChain();
  return x;
}

// The widgets Tab visits from `first` round to it again.
QList<QWidget*> TabChain(QWidget* first) {
  QList<QWidget*> chain{first};
  // The limit of 50 matters when `first` is not itself a Tab stop: NextTab would then skip it on
  // every round and the loop would never meet its end condition. The overlong list simply fails
  // the comparison.
  for (QWidget* x = NextTab(first); x != first && chain.size() < 50; x = NextTab(x)) chain << x;
  return chain;
}

// Counts the input boxes in the dialog log, whatever they answered. The tests use it to tell a
// search that asked and then did nothing from one that never asked, so the expected 0 or 1 depends
// on a log that starts empty.
int InputBoxes() {
  int n = 0;
  for (const auto& r : ui::testing::DialogLog())
    if (r.kind == QLatin1String("InputBox")) ++n;
  return n;
}

}  // namespace

// Drives both look-up windows with simulated clicks and keys, then checks the buttons and the
// shared recordsets that a caller would read. A slot whose name ends in _data fills the table for
// the slot of the same name without the suffix, which runs once per row of it.
class TstAyudas : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // These return the recordsets of the shared data environment, the same objects the windows work
  // on. A test therefore sees at once where a search left the cursor, and still can after the
  // window is gone.
  db::Recordset& loc() { return de().rsCargaLocalidad; }
  db::Recordset& act() { return de().rsNomencladorActividadesGral; }

 private slots:
  void init() {
    // Qt Test calls init before each test function and again before each data row, so the database
    // object is renewed even between two rows of one table.
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::Connect::OnFirstUse);
    // A failed check here makes Qt Test skip the test function that would have followed.
    QVERIFY(db_->IsValid());
  }

  // The old database has to go before the next init: make_unique builds the new object before the
  // assignment destroys the previous one, so without this reset the two would exist together for a
  // moment.
  void cleanup() { db_.reset(); }

  // ---------------------------------------------------------------- localities

  void localidades_load() {
    // The pointer is set to the hourglass first so that finding the default one after construction
    // proves that the window put it back.
    ui::SetMousePointer(ui::MousePointer::Hourglass);
    frmAyudaLocalidades w;
    QCOMPARE(w.objectName(), QStringLiteral("frmAyudaLocalidades"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Ayuda de Localidades"));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    const QList<std::pair<QString, QString>> buttons = {{"cmdBxCP", "... por Código Postal"},
                                                        {"cmdBxNombre", "... por Nombre"},
                                                        {"cmdSeleccion", "Seleccionar"},
                                                        {"cmdSalir", "Salir"}};
    for (const auto& [name, caption] : buttons) {
      auto* b = Control<QPushButton>(&w, name);
      QVERIFY(b);
      QCOMPARE(b->text(), caption);
      QVERIFY(b->isEnabled());
    }
    auto* grid = Control<ui::DataGrid>(&w, "DataGrid1");
    QVERIFY(grid);
    // Compares addresses: the grid must be bound to the shared recordset itself, since moving in
    // one has to move the other.
    QCOMPARE(grid->DataSource(), &loc());
    // The leading blanks are part of the header texts and count in the comparison.
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("  C.P."));
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("  Nombre"));
    QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("  Provincia"));
    // Sorted by name, on the first locality, which the grid shows.
    QCOMPARE(loc().Sort(), QStringLiteral("Localidad ASC"));
    QVERIFY(loc().HasCurrent());
    QCOMPARE(loc().AbsolutePosition(), 0);
    QCOMPARE(loc().Text("Localidad"), QStringLiteral("ANGUIL"));
    QCOMPARE(grid->model()->rowCount(), loc().RecordCount());
    QCOMPARE(grid->Row(), 0);
  }

  // Tab goes round the window in screen order: the grid, the two searches, then the hand-back buttons;
  // the grid has the focus when the window opens.
  void localidades_tabulacion() {
    frmAyudaLocalidades w;
    w.show();
    w.activateWindow();
    // Qt reports a focus widget only for an active window, so the focus check has to wait for the
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // QCOMPARE needs both sides to have the same type, hence the cast to QWidget*.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.DataGrid1));
    const QList<QWidget*> expected = {w.DataGrid1, w.cmdBxCP, w.cmdBxNombre, w.cmdSeleccion, w.cmdSalir};
    QCOMPARE(TabChain(w.DataGrid1), expected);
  }

  // Enter presses the button that has the focus, as Space does: a search, "Seleccionar", "Salir".
  void localidades_enterEnBotones_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Seleccionar") << "cmdSeleccion" << true;
    QTest::newRow("Salir") << "cmdSalir" << false;
  }
  void localidades_enterEnBotones() {
    QFETCH(QString, button);
    QFETCH(bool, chosen);
    frmAyudaLocalidades w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Each row searches by Return first and presses the hand-back button afterwards. This shows
    // that Return on a search button runs the search without also closing the window.
    w.cmdBxCP->setFocus();
    // The answer is queued before the key press because the input box is opened and answered while
    // that key is being handled.
    ui::testing::QueueInput(QStringLiteral("6360"));
    QTest::keyClick(w.cmdBxCP, Qt::Key_Return);
    QCOMPARE(InputBoxes(), 1);
    QCOMPARE(loc().Text("Localidad"), QStringLiteral("GENERAL PICO"));
    QVERIFY(w.isVisible());
    auto* b = Control<QPushButton>(&w, button);
    b->setFocus();
    // Key_Enter is the keypad key, while the search above used Key_Return; both have to work on a
    // button.
    QTest::keyClick(b, Qt::Key_Enter);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.Elegido(), chosen);
    // Holds for "Salir" too: leaving does not undo the search, so the current row alone does not
    // tell a caller whether something was chosen. Elegido or the buttons do.
    QCOMPARE(loc().Long("CodPostal"), 6360);
  }

  // The answer is read leniently: " 63 00 " loses its blanks and becomes 6300, and "8200x" counts
  // as 8200. A code shared by several localities, such as 6300, must land on sub-code 0. For an
  // answer with no match the `sub` column is not looked at.
  void localidades_porCodigoPostal_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("localidad");  // empty: nothing found
    QTest::addColumn<int>("sub");
    QTest::newRow("6360") << "6360" << "GENERAL PICO" << 0;
    QTest::newRow("6300 first sub-code") << "6300" << "SANTA ROSA" << 0;
    QTest::newRow("blanks inside") << " 63 00 " << "SANTA ROSA" << 0;
    QTest::newRow("digits then letters") << "8200x" << "GENERAL ACHA" << 0;
    QTest::newRow("no such code") << "9999" << "" << 0;
  }
  void localidades_porCodigoPostal() {
    QFETCH(QString, answer);
    QFETCH(QString, localidad);
    QFETCH(int, sub);
    frmAyudaLocalidades w;
    w.show();
    ui::testing::QueueInput(answer);
    Click(&w, "cmdBxCP");
    const auto input = ui::testing::LastDialog();
    QCOMPARE(input.kind, QStringLiteral("InputBox"));
    QCOMPARE(input.prompt, QStringLiteral("Ingrese Cód. Postal a Buscar"));
    QCOMPARE(input.title, QStringLiteral("Busqueda por Código Postal"));
    // The order changes to postal code even when nothing is found. The comparison is exact, and
    // this search writes "asc" in lower case where the name order has "ASC".
    QCOMPARE(loc().Sort(), QStringLiteral("CodPostal asc"));
    if (localidad.isEmpty()) {
      COMPARE_ONLY_MESSAGE(kNoExiste, int(ui::vbOKOnly), QStringLiteral("Busqueda por Código Postal"));
      // A failed search leaves the recordset past its last row, and the disabled "Seleccionar"
      // mirrors that: there is no current row to hand back.
      QVERIFY(loc().Eof());
      QVERIFY(!w.cmdSeleccion->isEnabled());
      QVERIFY(w.cmdSalir->isEnabled());
      QVERIFY(w.isVisible());  // the window stays open
    } else {
      QVERIFY(ui::testing::Log().isEmpty());
      QCOMPARE(loc().Text("Localidad"), localidad);
      QCOMPARE(loc().Long("CodSubPostal"), qlonglong(sub));
      // The grid row and the recordset position both count from 0, so they can be compared
      // directly.
      QCOMPARE(w.DataGrid1->Row(), loc().AbsolutePosition());
      QVERIFY(w.cmdSeleccion->isEnabled());
    }
  }

  // Answers that give no code to look for. Unlike 9999, which searches and reports a failure,
  // these must leave the order, the current row and the buttons as they were, without a message.
  void localidades_porCodigoPostal_nada_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("zero") << "0";
    QTest::newRow("empty (cancel)") << "";
    QTest::newRow("letters") << "abc";
  }
  void localidades_porCodigoPostal_nada() {
    QFETCH(QString, answer);
    frmAyudaLocalidades w;
    w.show();
    // Moves away from the first row, so that an unwanted reload or re-sort that returned to the
    // top would show up in the comparison with `before`.
    ClickRow(w.DataGrid1, 3);
    const QString before = loc().Text("Localidad");
    ui::testing::QueueInput(answer);
    Click(&w, "cmdBxCP");
    // Proves that the box did open, so the silence that follows comes from the answer and not from
    // an ignored click.
    QCOMPARE(InputBoxes(), 1);
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(loc().Sort(), QStringLiteral("Localidad ASC"));
    QCOMPARE(loc().Text("Localidad"), before);
    QVERIFY(w.cmdSeleccion->isEnabled());
  }

  // The match is on the beginning of the name, ignoring case and accents: "GEN" stops at GENERAL
  // ACHA, which sorts before GENERAL PICO, while "PICO" finds nothing because it only occurs
  // further in. Apostrophes, parentheses and stars are ordinary characters, so "SANTA*" does not
  // find SANTA ROSA.
  void localidades_porNombre_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("localidad");  // empty: nothing found
    QTest::newRow("three letters: first in name order") << "GEN" << "GENERAL ACHA";
    QTest::newRow("lower case") << "gen" << "GENERAL ACHA";
    QTest::newRow("parenthesis") << "santa rosa (" << "SANTA ROSA (ZONA QUINTAS)";
    QTest::newRow("accent folded") << "Bahia" << "BAHÍA BLANCA";
    QTest::newRow("apostrophe") << "D'ANG" << "D'ANGELO";
    QTest::newRow("apostrophe, no match") << "O'H" << "";
    QTest::newRow("star is a character") << "SANTA*" << "";
    QTest::newRow("only a star") << "*" << "";
    QTest::newRow("only inside a name") << "PICO" << "";
    QTest::newRow("no such name") << "ZZZ" << "";
  }
  void localidades_porNombre() {
    QFETCH(QString, answer);
    QFETCH(QString, localidad);
    // Added before the window is built, because the window loads its list on construction. The
    // name goes in as a bound value, so its apostrophe needs no escaping in the SQL.
    Exec("INSERT INTO TSLocalidades (CodPostal, CodSubPostal, Localidad, Provincia) VALUES (6399, 0, ?, 11)",
         {QStringLiteral("D'ANGELO")});
    frmAyudaLocalidades w;
    w.show();
    // Start from another order: the search sorts by name again.
    loc().SetSort(QStringLiteral("CodPostal DESC"));
    ui::testing::QueueInput(answer);
    Click(&w, "cmdBxNombre");
    const auto input = ui::testing::LastDialog();
    QCOMPARE(input.prompt, QStringLiteral("Ingrese Nombre a Buscar"));
    QCOMPARE(input.title, QStringLiteral("Busqueda por Nombre"));
    QCOMPARE(loc().Sort(), QStringLiteral("Localidad ASC"));
    if (localidad.isEmpty()) {
      COMPARE_ONLY_MESSAGE(kNoExiste, int(ui::vbOKOnly), QStringLiteral("Busqueda por Nombre"));
      QVERIFY(loc().Eof());
      QVERIFY(!w.cmdSeleccion->isEnabled());
      // The grid shows no current row as -1, the counterpart of the recordset being at Eof.
      QCOMPARE(w.DataGrid1->Row(), -1);
    } else {
      QVERIFY(ui::testing::Log().isEmpty());
      QCOMPARE(loc().Text("Localidad"), localidad);
      QCOMPARE(w.DataGrid1->Row(), loc().AbsolutePosition());
      QVERIFY(w.cmdSeleccion->isEnabled());
    }
  }

  // An empty answer counts as a cancelled search, so the window stays on the first row and no
  // message appears.
  void localidades_porNombre_vacio() {
    frmAyudaLocalidades w;
    w.show();
    ui::testing::QueueInput(QString());
    Click(&w, "cmdBxNombre");
    QCOMPARE(InputBoxes(), 1);
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(loc().AbsolutePosition(), 0);
  }

  // After a search without a match "Seleccionar" refuses until the user picks a row again.
  void localidades_seleccionarSinFila() {
    frmAyudaLocalidades w;
    w.show();
    ui::testing::QueueInput(QStringLiteral("ZZZ"));
    Click(&w, "cmdBxNombre");
    QVERIFY(loc().Eof());
    QVERIFY(!w.cmdSeleccion->isEnabled());
    Click(&w, "cmdSeleccion");
    QVERIFY(w.isVisible());
    QVERIFY(w.cmdSalir->isEnabled());
    QVERIFY(!w.Elegido());
    // Enter in the grid does nothing either.
    QTest::keyClick(w.DataGrid1, Qt::Key_Return);
    QVERIFY(w.isVisible());

    // Picking a row by hand is the way out of a failed search: the click moves the recordset from
    // Eof to position 2, and that enables "Seleccionar" again.
    ClickRow(w.DataGrid1, 2);
    QVERIFY(loc().HasCurrent());
    QCOMPARE(loc().AbsolutePosition(), 2);
    QVERIFY(w.cmdSeleccion->isEnabled());
    Click(&w, "cmdSeleccion");
    QVERIFY(!w.isVisible());
    QVERIFY(w.Elegido());
    // The buttons carry the result after the window is hidden: a choice leaves "Seleccionar"
    // enabled and "Salir" disabled, and leaving without one gives the reverse. The caller must
    // read them before it destroys the window.
    QVERIFY(!w.cmdSalir->isEnabled());
  }

  void localidades_listaVacia() {
    Exec("DELETE FROM TSLocalidades");
    frmAyudaLocalidades w;
    w.show();
    QCOMPARE(loc().RecordCount(), 0);
    QVERIFY(!w.cmdSeleccion->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    // No answer is queued for these clicks, since with an empty list neither search may open its
    // box.
    Click(&w, "cmdBxCP");
    Click(&w, "cmdBxNombre");
    QCOMPARE(InputBoxes(), 0);  // both searches are ignored
    QVERIFY(ui::testing::Log().isEmpty());
    Click(&w, "cmdSeleccion");
    QVERIFY(w.isVisible());
    Click(&w, "cmdSalir");
    QVERIFY(!w.isVisible());
    // With no rows, the enabled state of "Seleccionar" is false from load to exit, so a caller
    // reads the result as nothing chosen.
    QVERIFY(!w.cmdSeleccion->isEnabled());
  }

  // The next load starts on the first locality by name, whatever the last search left.
  void localidades_cargaTrasBusquedaFallida() {
    {
      // The inner block destroys this window before the next one is built. The recordset outlives
      // it, still at Eof and in postal code order, and that is the state the second load has to
      // clear.
      frmAyudaLocalidades w;
      ui::testing::QueueInput(QStringLiteral("9999"));
      // Calls the handler directly, as the window is not shown here.
      w.cmdBxCP_Click();
      QVERIFY(loc().Eof());
      QCOMPARE(loc().Sort(), QStringLiteral("CodPostal asc"));
    }
    frmAyudaLocalidades w;
    QCOMPARE(loc().Sort(), QStringLiteral("Localidad ASC"));
    QCOMPARE(loc().Text("Localidad"), QStringLiteral("ANGUIL"));
    QVERIFY(w.cmdSeleccion->isEnabled());
  }

  // The caller's side: shown modally, the result read from the buttons and rsCargaLocalidad.
  void localidades_entrega_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("search and Seleccionar") << "select" << true;
    QTest::newRow("search and Enter in the grid") << "enter" << true;
    QTest::newRow("search and a double click on the row") << "double" << true;
    QTest::newRow("search and Salir") << "salir" << false;
    QTest::newRow("search and Escape") << "escape" << false;
    QTest::newRow("search and close box") << "close" << false;
    QTest::newRow("window closed without a handler") << "none" << false;
  }
  void localidades_entrega() {
    QFETCH(QString, how);
    QFETCH(bool, chosen);
    bool handled = false;
    if (how != QLatin1String("none")) {
      // The handler runs while the modal window is open. A failed check inside it returns only
      // from the lambda, not from the test, so `handled` is set to let the outer code confirm that
      // it ran.
      ui::testing::OnModal("frmAyudaLocalidades", [&](QDialog* d) {
        auto* w = qobject_cast<frmAyudaLocalidades*>(d);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        handled = true;
        // Queued inside the handler, so that each run of it brings its own answer. The handler
        // runs twice here, once for ShowModal and once for Elegir.
        ui::testing::QueueInput(QStringLiteral("6360"));
        Click(w, "cmdBxCP");
        QCOMPARE(loc().Text("Localidad"), QStringLiteral("GENERAL PICO"));
        if (how == QLatin1String("select")) Click(w, "cmdSeleccion");
        if (how == QLatin1String("enter")) QTest::keyClick(w->DataGrid1, Qt::Key_Enter);
        if (how == QLatin1String("double"))
          testsupport::DoubleClickRow(w->DataGrid1, loc().AbsolutePosition());
        if (how == QLatin1String("salir")) Click(w, "cmdSalir");
        if (how == QLatin1String("escape")) QTest::keyClick(w->DataGrid1, Qt::Key_Escape);
        if (how == QLatin1String("close")) w->close();
        QVERIFY(!w->isVisible());
      });
    }
    frmAyudaLocalidades w;
    ui::ShowModal(&w);
    QCOMPARE(handled, how != QLatin1String("none"));
    QCOMPARE(w.cmdSeleccion->isEnabled(), chosen);
    QCOMPARE(w.cmdSalir->isEnabled(), !chosen);
    QCOMPARE(w.Elegido(), chosen);
    if (chosen) {
      QCOMPARE(loc().Long("CodPostal"), 6360);
      QCOMPARE(loc().Long("CodSubPostal"), 0);
      // In this recordset "Nombre" is the name of the province; that of the town is in
      // "Localidad".
      QCOMPARE(loc().Text("Nombre"), QStringLiteral("La Pampa"));
    }
    // The convenience gives the same answer.
    QCOMPARE(frmAyudaLocalidades::Elegir(nullptr), chosen);
  }

  // ---------------------------------------------------------------- activities

  void actividades_load() {
    ui::SetMousePointer(ui::MousePointer::Hourglass);
    // Three forms of a missing name: a blank, NULL and an empty string. None of these rows may
    // reach the list.
    Exec("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (1, 1, ' ')");
    Exec("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (1, 2, NULL)");
    Exec("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (1, 3, '')");
    frmAyudaActividades w;
    QCOMPARE(w.objectName(), QStringLiteral("frmAyudaActividades"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Actividades según Nomenclador"));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    QCOMPARE(Control<QPushButton>(&w, "cmdBxNombre")->text(), QStringLiteral("...."));
    QCOMPARE(Control<QPushButton>(&w, "cmdSeleccion")->text(), QStringLiteral("Seleccionar"));
    QCOMPARE(Control<QPushButton>(&w, "cmdSalir")->text(), QStringLiteral("Salir"));
    QVERIFY(Control<QLineEdit>(&w, "txtSNombre"));
    QCOMPARE(Control<QLabel>(&w, "lblSNombre")->text(), QStringLiteral("Buscar Actividades relacionadas al Dato:"));
    for (const char* name : {"txtIncluye", "txtNoIncluye"}) {
      auto* box = Control<QPlainTextEdit>(&w, name);
      QVERIFY(box);
      QVERIFY(box->isReadOnly());
    }
    QCOMPARE(Control<QLabel>(&w, "lblIncluye")->text(), QStringLiteral("Incluye:"));
    QCOMPARE(Control<QLabel>(&w, "lblNoIncluye")->text(), QStringLiteral("No Incluye:"));

    // The rows are read by this call for the given classification, so the inserts above have to
    // come before it.
    w.Cargar(1);
    // The same rule written in SQL: TRIM turns ' ' into '', and for NULL the comparison is not
    // true, so codes 1, 2 and 3 are left out of the count.
    const int named = de().cn.Scalar("SELECT COUNT(*) FROM Actividades WHERE Nomenclador = 1 AND TRIM(Nombre) <> ''").toInt();
    // Guards against a hollow pass, where an empty table and an empty list would agree.
    QVERIFY(named > 20);
    QCOMPARE(act().RecordCount(), named);
    QCOMPARE(w.DataGrid1->model()->rowCount(), named);
    const QList<qlonglong> codes = Column(act(), "Actividad");
    QVERIFY(!codes.contains(1) && !codes.contains(2) && !codes.contains(3));
    QVERIFY(w.cmdSeleccion->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
  }

  // Tab goes round the window in screen order: the grid, the two detail boxes, the search box and its
  // button, then the hand-back buttons; the grid has the focus when the window opens.
  void actividades_tabulacion() {
    frmAyudaActividades w;
    w.Cargar(1);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.DataGrid1));
    // The detail boxes are read-only but remain Tab stops, so their text can be reached from the
    // keyboard.
    const QList<QWidget*> expected = {w.DataGrid1, w.txtIncluye, w.txtNoIncluye, w.txtSNombre, w.cmdBxNombre,
                                      w.cmdSeleccion, w.cmdSalir};
    QCOMPARE(TabChain(w.DataGrid1), expected);
  }

  // The detail boxes follow the current row.
  void actividades_detalle() {
    frmAyudaActividades w;
    w.Cargar(1);
    w.show();
    // Checked before any click: the boxes must be filled by the load itself and not only by a
    // later change of row.
    QCOMPARE(w.txtIncluye->toPlainText(), act().Text("DetalleIncluye"));
    QCOMPARE(w.txtNoIncluye->toPlainText(), act().Text("DetalleNoIncluye"));
    ClickRow(w.DataGrid1, 2);
    QCOMPARE(act().AbsolutePosition(), 2);
    QCOMPARE(act().Long("Actividad"), 1130);
    QCOMPARE(w.txtIncluye->toPlainText(), QStringLiteral("Tambos y venta de leche fluida sin elaborar."));
    QCOMPARE(w.txtNoIncluye->toPlainText(), QStringLiteral("Elaboración de productos lácteos."));
  }

  // The text may stand anywhere in the name, unlike the locality search, which matches beginnings.
  // Case and accents are ignored, and the details are not searched. The codes are compared as
  // lists, so their order counts as well.
  void actividades_busqueda_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qlonglong>>("codes");
    QTest::newRow("a word, not in the details") << "leche" << QList<qlonglong>{1130};
    QTest::newRow("upper case without accent") << "ELABORACION" << QList<qlonglong>{3110, 3120, 3130};
    QTest::newRow("inside the name") << "por menor de" << QList<qlonglong>{6210, 6220, 6230, 6240, 6250};
    QTest::newRow("apostrophe") << "o'brien" << QList<qlonglong>{};
    QTest::newRow("star is a character") << "Venta*" << QList<qlonglong>{};
    QTest::newRow("star with a name") << "*" << QList<qlonglong>{4242};
  }
  void actividades_busqueda() {
    QFETCH(QString, text);
    QFETCH(QList<qlonglong>, codes);
    // The one name containing a star. It lets "*" prove that it is taken literally: the answer is
    // 4242 alone, where a wildcard would bring back every row.
    Exec("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (1, 4242, 'Servicios * varios')");
    frmAyudaActividades w;
    w.Cargar(1);
    w.show();
    QTest::keyClicks(w.txtSNombre, text);
    Click(&w, "cmdBxNombre");
    QCOMPARE(Column(act(), "Actividad"), codes);
    QCOMPARE(w.DataGrid1->model()->rowCount(), codes.size());
    QCOMPARE(w.txtSNombre->text(), QString());  // the search box is emptied
    QCOMPARE(w.cmdSeleccion->isEnabled(), !codes.isEmpty());
    QVERIFY(ui::testing::Log().isEmpty());

    // An empty search goes back to every named row.
    const int named = de().cn.Scalar("SELECT COUNT(*) FROM Actividades WHERE Nomenclador = 1 AND TRIM(Nombre) <> ''").toInt();
    // The previous search emptied the box, so this second click searches for nothing and lifts the
    // filter.
    Click(&w, "cmdBxNombre");
    QCOMPARE(act().RecordCount(), named);
    QCOMPARE(w.DataGrid1->model()->rowCount(), named);
    QVERIFY(w.cmdSeleccion->isEnabled());
  }

  // Enter on the focused search button searches; on a focused "Seleccionar" it chooses.
  void actividades_enterEnBotones() {
    frmAyudaActividades w;
    w.Cargar(1);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtSNombre->setFocus();
    QTest::keyClicks(w.txtSNombre, QStringLiteral("leche"));
    w.cmdBxNombre->setFocus();
    QTest::keyClick(w.cmdBxNombre, Qt::Key_Return);
    QCOMPARE(Column(act(), "Actividad"), QList<qlonglong>{1130});
    // The search must be all that Return does here; the window closes only on the second Return,
    // pressed on "Seleccionar".
    QVERIFY(w.isVisible());
    w.cmdSeleccion->setFocus();
    QTest::keyClick(w.cmdSeleccion, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QVERIFY(w.Elegido());
    QCOMPARE(act().Long("Actividad"), 1130);
  }

  // Enter in the search box searches.
  void actividades_busquedaConEnter() {
    frmAyudaActividades w;
    w.Cargar(1);
    w.show();
    QTest::keyClicks(w.txtSNombre, QStringLiteral("leche"));
    QTest::keyClick(w.txtSNombre, Qt::Key_Return);
    // A QDialog normally answers Return by pressing its default button. Here the key must stay
    // with the search and not close the window.
    QVERIFY(w.isVisible());
    QCOMPARE(Column(act(), "Actividad"), QList<qlonglong>{1130});
  }

  // The caller that runs the command after loading the window, as the register of activities does.
  void actividades_comandoTrasCarga() {
    Exec("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (2, 7, ' ')");
    frmAyudaActividades w;
    // The command is run on the recordset directly instead of through Cargar, so a recordset that
    // is already open is closed first.
    if (act().IsOpen()) act().Close();
    de().NomencladorActividadesGral(2);
    ui::testing::OnModal("frmAyudaActividades", [&](QDialog*) {
      const QList<qlonglong> codes = Column(act(), "Actividad");
      QVERIFY(!codes.contains(7));
      // By the time the window is up, the grid must have taken in the rows that were loaded behind
      // its back, again without the unnamed code 7.
      QCOMPARE(w.DataGrid1->model()->rowCount(), codes.size());
      QVERIFY(w.cmdSeleccion->isEnabled());
      Click(&w, "cmdSeleccion");
    });
    ui::ShowModal(&w);
    QVERIFY(w.cmdSeleccion->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    QCOMPARE(act().Long("Nomenclador"), 2);
  }

  void actividades_entrega_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Seleccionar") << "select" << true;
    QTest::newRow("Enter in the grid") << "enter" << true;
    QTest::newRow("Salir after a search") << "salir" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("close box") << "close" << false;
    QTest::newRow("Seleccionar on a search without a match") << "nomatch" << false;
  }
  void actividades_entrega() {
    QFETCH(QString, how);
    QFETCH(bool, chosen);
    // A QPointer becomes null when its object is destroyed, which makes it possible to ask after
    // Elegir returns whether its window is gone.
    QPointer<frmAyudaActividades> seen;
    ui::testing::OnModal("frmAyudaActividades", [&](QDialog* d) {
      auto* w = qobject_cast<frmAyudaActividades*>(d);
      QVERIFY(w);
      seen = w;
      QTest::keyClicks(w->txtSNombre, how == QLatin1String("nomatch") ? QStringLiteral("zzz") : QStringLiteral("leche"));
      Click(w, "cmdBxNombre");
      if (how == QLatin1String("select") || how == QLatin1String("nomatch")) Click(w, "cmdSeleccion");
      if (how == QLatin1String("enter")) QTest::keyClick(w->DataGrid1, Qt::Key_Return);
      if (how == QLatin1String("salir")) Click(w, "cmdSalir");
      if (how == QLatin1String("escape")) QTest::keyClick(w->DataGrid1, Qt::Key_Escape);
      if (how == QLatin1String("close")) w->close();
      if (how == QLatin1String("nomatch")) {
        QVERIFY(w->isVisible());  // refused: still open, then left with Salir
        // The refused choice left the window open, so it has to be closed here; otherwise the
        // modal call would not return.
        Click(w, "cmdSalir");
      }
      QVERIFY(!w->isVisible());
    });
    QCOMPARE(frmAyudaActividades::Elegir(nullptr, 1), chosen);
    QVERIFY(seen.isNull());  // the convenience unloads the window
    if (chosen) {
      // The window no longer exists at this point. The chosen activity is read from the shared
      // recordset, which stays on the row that was current when the choice was made.
      QCOMPARE(act().Long("Actividad"), 1130);
      QCOMPARE(act().Text("Nombre"), QStringLiteral("Producción de leche"));
    }
  }

  void actividades_listaVacia() {
    ui::testing::OnModal("frmAyudaActividades", [](QDialog* d) {
      auto* w = qobject_cast<frmAyudaActividades*>(d);
      QVERIFY(!w->cmdSeleccion->isEnabled());
      Click(w, "cmdSeleccion");
      QVERIFY(w->isVisible());
      Click(w, "cmdSalir");
    });
    // No activities belong to number 77, so the list is empty and the only way out is "Salir",
    // which Elegir reports as false.
    QVERIFY(!frmAyudaActividades::Elegir(nullptr, 77));
    QCOMPARE(act().RecordCount(), 0);
  }
};

// Supplies main with a QApplication and runs the slots of the class. The moc include is needed
// because the Q_OBJECT class is declared in a .cpp file, and it has to come after the class.
QTEST_MAIN(TstAyudas)
#include "tst_ayudas.moc"
