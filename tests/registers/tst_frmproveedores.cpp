// The providers register driven through its controls: the address layout and the locality look-up, the
// checks of Save with their messages and focus, the composed domicile, the duplicate key, the re-sort
// after Save, the search by name with the user's text taken literally and the refused delete.
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "registers/frmproveedores.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using registers::frmProveedores;
using testsupport::AnswerLocalityLookUp;
using testsupport::ClickEnabled;
using testsupport::Control;
using testsupport::EditMode;
using testsupport::Exec;
using testsupport::kBorradoCancelado;
using testsupport::kNoExisteDato;
using testsupport::LeaveLocalityLookUp;
using testsupport::Scalar;
using testsupport::TypeAtStart;

namespace {

// A C.U.I.T. whose check digit is right (20-12345678: weighted sum 148, remainder 5, digit 6).
const QString kCuitValido = QStringLiteral("20-12345678-6");

// Picks the street by its text, so the catalogue form and its list must already be in place, which
// means the locality look-up comes first. findText gives -1 for an absent street; stopping there
// names the missing street instead of failing later on an empty selection.
void ChooseStreet(QWidget* window, const QString& street) {
  auto* dc = testsupport::RequiredControl<ui::DataCombo>(window, QStringLiteral("dcCalle"));
  const int i = dc->findText(street);
  if (i < 0) testsupport::Stop(QStringLiteral("street not listed: ") + street);
  dc->setCurrentIndex(i);
}

// Reads isHidden(), the control's own flag, and not isVisible(), which would be false for every
// control while the window itself has not been shown; several tests never call show(). A control
// that is not found counts as not shown.
bool Shown(QWidget* window, const QString& name) {
  QWidget* w = Control(window, name);
  return w && !w->isHidden();
}

// The controls that Tab visits from the control that has the focus, until it comes back to it.
QStringList TabChain(QWidget* window) {
  // Works from QApplication::focusWidget(), which is null unless a window of the application is
  // active, so the caller must activate the window and set the focus first. Without that the list
  // comes back empty.
  QStringList names;
  QWidget* start = QApplication::focusWidget();
  QWidget* f = start;
  // The name is stored before Tab is pressed, so the starting control appears once, at the head.
  // The limit of 40 ends the walk if the focus never returns to the start, for example when it
  // circles among later controls.
  for (int i = 0; f && i < 40; ++i) {
    names << f->objectName();
    QTest::keyClick(f, Qt::Key_Tab);
    f = QApplication::focusWidget();
    // Leaving the window also ends the chain, so controls of another window cannot get into the
    // list.
    if (f == start || !f || f->window() != window) break;
  }
  return names;
}

}  // namespace

// Drives the providers window against a test database that is created anew for every test function
// and, in the data-driven ones, for every row. The tests usually insert rows by SQL, open the
// window, act on its controls by name, and then check the controls, the shared recordset and the
// table. Answers to dialogs and message boxes are prepared before the click that opens them,
// because that click returns only after the dialog has closed.
class TstFrmProveedores : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // Writes straight to the table, so the tests call it before they build the window. The default
  // 6360/0 is a locality with the free address form (GENERAL PICO); 6300/0 gives the catalogue
  // form. Calle is stored as 0, so a test that needs a street on the row must set it afterwards.
  void AddProvider(int code, const QString& name, int cp = 6360, int sub = 0, const QString& domicilio = "CALLE 10") {
    Exec("INSERT INTO Proveedores (Proveedor, Nombre, Domicilio, CodPostal, CodSubPostal, Calle, Puerta, NIbrutos, Cuit) "
         "VALUES (?, ?, ?, ?, ?, 0, '', '123456', ?)",
         {code, name, domicilio, cp, sub, kCuitValido});
  }
  // The same recordset that the window displays: moving it from a test changes the row shown in
  // the controls, and after a button it tells which row the window left current.
  db::Recordset& rs() { return de().rsProveedores; }
  // Counts rows in the table and not in the recordset, so a record still being added does not
  // count until Save has written it.
  int Count() { return int(testsupport::CountRows(QStringLiteral("Proveedores"))); }

  // Add, with every field valid, in the catalogue layout (SAN MARTIN 123 in Santa Rosa).
  void FillValidCatalogue(frmProveedores& w, int code, const QString& name) {
    // The order matters: the locality 6300/0 brings up the catalogue form, and only then can the
    // street be chosen and the door number typed. The look-up's answer is prepared before the
    // button that opens it is clicked. The function stops short of Save, so callers can go on to
    // save or cancel.
    ClickEnabled(&w, "cmdAgregar");
    TypeAtStart(&w, "txtProveedor", QString::number(code));
    TypeAtStart(&w, "txtNombre", name);
    AnswerLocalityLookUp(6300, 0);
    ClickEnabled(&w, "cmdLocalidad");
    ChooseStreet(&w, "SAN MARTIN");
    TypeAtStart(&w, "txtPuerta", "123");
    TypeAtStart(&w, "txtNIbrutos", "1234567");
    // Types the eleven digits alone, 20123456786; the masked field supplies the hyphens, and the
    // value is stored as 20-12345678-6. remove() changes the string in place, hence the copy of
    // the constant.
    TypeAtStart(&w, "txtCuit", QString(kCuitValido).remove('-'));
  }

 private slots:
  void init() {
    // QtTest runs this before every test function and data row. A failed check here makes it skip
    // that test function, so no test runs on an unusable database.
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::Connect::OnFirstUse);
    QVERIFY(db_->IsValid());
  }

  // Runs after the test function has returned, also when it failed, so a window held as a local
  // variable is destroyed before the database goes.
  void cleanup() { db_.reset(); }

  // ---------------------------------------------------------------- opening and the row display

  void opens_on_first_by_name_with_its_locality() {
    // ZAPATA is inserted first, so finding ALVAREZ as the opening row shows that the insertion
    // order is not what counts.
    AddProvider(2, "ZAPATA");
    AddProvider(1, "ALVAREZ", 6300, 0, "SAN MARTIN 5");
    frmProveedores w;
    QCOMPARE(w.objectName(), QStringLiteral("frmProveedores"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Proveedores"));
    QCOMPARE(ui::FrameCaption(Control<QGroupBox>(&w, "Frame1")), QString());
    QCOMPARE(rs().Text("Nombre"), QStringLiteral("ALVAREZ"));
    QCOMPARE(Control<QLineEdit>(&w, "txtProveedor")->text(), QStringLiteral("1"));
    QCOMPARE(Control<QLineEdit>(&w, "txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
    QVERIFY(!Control<QLineEdit>(&w, "txtProvincia")->text().isEmpty());
    QCOMPARE(Control<ui::MaskedEdit>(&w, "txtCuit")->Text(), kCuitValido);
    // View mode: browsing enabled, inputs and the locality button disabled.
    for (const char* n : {"cmdAgregar", "cmdModificar", "cmdBorrar", "cmdBuscar", "cmdSalir", "DataGrid1"})
      QVERIFY2(Control(&w, n)->isEnabled(), n);
    for (const char* n : {"cmdGrabar", "cmdCancelar", "txtProveedor", "txtNombre", "txtCuit", "cmdLocalidad", "dcCalle"})
      QVERIFY2(!Control(&w, n)->isEnabled(), n);
    auto* grid = Control<ui::DataGrid>(&w, "DataGrid1");
    // Columns are counted from 0, so 0 and 11 are the first and the last of the twelve. The
    // leading blanks belong to the captions and are compared too.
    QCOMPARE(grid->model()->columnCount(), 12);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("  Prov."));
    QCOMPARE(grid->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("      C.U.I.T."));
    // Moving to the other provider shows its locality.
    rs().MoveNext();
    // ZAPATA was added with the default 6360/0, so the locality text must change along with the
    // row.
    QCOMPARE(Control<QLineEdit>(&w, "txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
  }

  // Every column is wide enough for its caption and its widest value (a 9-digit code).
  void columns_fit_captions_and_values() {
    AddProvider(123456789, "NUEVE DIGITOS");
    frmProveedores w;
    w.show();
    auto* grid = Control<ui::DataGrid>(&w, "DataGrid1");
    // Captions are drawn in the header's font and values in the grid's, so each text is measured
    // with the metrics of its own font.
    const QFontMetrics values(grid->font());
    const QFontMetrics captions(grid->horizontalHeader()->font());
    for (int c = 0; c < grid->model()->columnCount() - 1; ++c) {  // the last one stretches
      const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
      // The comparison is strict: a column exactly as wide as its text fails, because the text
      // needs some room around it.
      QVERIFY2(grid->columnWidth(c) > captions.horizontalAdvance(caption), qPrintable(caption));
      for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QString value = grid->model()->index(r, c).data().toString();
        QVERIFY2(grid->columnWidth(c) > values.horizontalAdvance(value), qPrintable(caption + ": " + value));
      }
    }
  }

  // The controls stay where they were when the mode changes the frame's caption and when the address
  // switches between its two forms.
  void layout_stays_put() {
    AddProvider(1, "UNO", 6360, 0);
    frmProveedores w;
    w.show();
    // Positions are taken relative to the window and not to the parent, so a shift of the
    // enclosing frame is noticed as well as a shift inside it.
    auto at = [&w](const char* name) { return Control(&w, name)->mapTo(&w, QPoint(0, 0)); };
    const QPoint grid = at("DataGrid1"), nombre = at("txtNombre");
    ClickEnabled(&w, "cmdModificar");
    // Qt posts layout changes as events. Without handling them here the old positions would be
    // read again and the comparison would pass whatever the layout did.
    QCoreApplication::processEvents();  // the layout requests
    QCOMPARE(at("DataGrid1"), grid);
    QCOMPARE(at("txtNombre"), nombre);
    AnswerLocalityLookUp(6300, 0);  // the catalogue form
    ClickEnabled(&w, "cmdLocalidad");
    QVERIFY(Shown(&w, "dcCalle"));
    QCoreApplication::processEvents();  // the layout requests
    QCOMPARE(at("DataGrid1"), grid);
    QCOMPARE(at("txtNombre"), nombre);
  }

  // 6300/0 and 6300/1 differ only in the sub-code, which shows that both parts of the postal code
  // decide the form, not the main code alone.
  void layout_follows_the_postal_code_data() {
    QTest::addColumn<int>("cp");
    QTest::addColumn<int>("sub");
    QTest::addColumn<bool>("catalogue");
    QTest::newRow("6300/0 catalogue") << 6300 << 0 << true;
    QTest::newRow("6300/1 free") << 6300 << 1 << false;
    QTest::newRow("6360/0 free") << 6360 << 0 << false;
  }
  void layout_follows_the_postal_code() {
    QFETCH(int, cp);
    QFETCH(int, sub);
    QFETCH(bool, catalogue);
    AddProvider(1, "UNO", cp, sub);
    frmProveedores w;
    // Comparing with the expected flag checks both directions: the street controls must be there
    // for 6300/0 and must be gone for the other localities.
    for (const char* n : {"dcCalle", "lblPuertaF", "txtPuerta", "lblPisoF", "txtPiso", "lblDptoF", "txtDpto"})
      QVERIFY2(Shown(&w, n) == catalogue, n);
    QCOMPARE(Shown(&w, "txtDomicilio"), !catalogue);
    // These belong to both forms, and the two raw code fields stay hidden in both.
    for (const char* n : {"txtLocalidad", "txtProvincia", "cmdLocalidad", "txtCodPostalN"}) QVERIFY2(Shown(&w, n), n);
    QVERIFY(!Shown(&w, "txtCodPostal"));
    QVERIFY(!Shown(&w, "txtCodSubPostal"));
  }

  // Goes from no locality to the catalogue form, through a look-up left without a choice, and on
  // to the free form, all within one new record, so a form that fails to switch back would be
  // caught.
  void locality_lookup_switches_layout_and_salir_keeps_it() {
    frmProveedores w;
    ClickEnabled(&w, "cmdAgregar");
    QCOMPARE(Control<QGroupBox>(&w, "Frame1")->title(), QStringLiteral("  Agregar Proveedores  "));
    QVERIFY(Shown(&w, "txtDomicilio"));  // no locality yet: the free layout
    QVERIFY(!Control(&w, "txtLocalidad")->isEnabled());
    AnswerLocalityLookUp(6300, 0);
    ClickEnabled(&w, "cmdLocalidad");
    QCOMPARE(Control<QLineEdit>(&w, "txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
    QVERIFY(Shown(&w, "dcCalle"));
    QVERIFY(!Shown(&w, "txtDomicilio"));
    // Leaving the look-up without choosing must keep the previous locality and its form; neither
    // may be cleared.
    LeaveLocalityLookUp();
    ClickEnabled(&w, "cmdLocalidad");
    QCOMPARE(Control<QLineEdit>(&w, "txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
    QVERIFY(Shown(&w, "dcCalle"));
    AnswerLocalityLookUp(6360, 0);
    ClickEnabled(&w, "cmdLocalidad");
    QCOMPARE(Control<QLineEdit>(&w, "txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
    QVERIFY(Shown(&w, "txtDomicilio"));
    QVERIFY(!Shown(&w, "dcCalle"));
  }

  // The keyboard goes through the record in screen order, the address in the middle as it is laid out.
  void tab_order_follows_the_screen() {
    // TabChain needs real keyboard focus, so this test shows and activates the window and waits
    // until it is active before any Tab is sent.
    frmProveedores w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ClickEnabled(&w, "cmdAgregar");
    AnswerLocalityLookUp(6300, 0);
    ClickEnabled(&w, "cmdLocalidad");
    Control(&w, "txtProveedor")->setFocus();
    // Tab skips disabled controls, so txtLocalidad, which is filled only through the look-up, does
    // not appear. The chain ends at cmdCancelar because the next Tab returns to txtProveedor.
    QCOMPARE(TabChain(&w), QStringList({"txtProveedor", "txtNombre", "cmdLocalidad", "dcCalle", "txtPuerta", "txtPiso",
                                        "txtDpto", "txtCodPostalN", "txtNIbrutos", "txtCuit", "cmdGrabar",
                                        "cmdCancelar"}));
    // The same window is switched to the other form, so the order must be right after a change
    // too: txtDomicilio takes the place of the street, door, floor and apartment controls.
    AnswerLocalityLookUp(6360, 0);
    ClickEnabled(&w, "cmdLocalidad");
    Control(&w, "txtProveedor")->setFocus();
    QCOMPARE(TabChain(&w), QStringList({"txtProveedor", "txtNombre", "cmdLocalidad", "txtDomicilio", "txtCodPostalN",
                                        "txtNIbrutos", "txtCuit", "cmdGrabar", "cmdCancelar"}));
    // Walking through fields that are still empty must bring up no message; the checks belong to
    // Save.
    QCOMPARE(ui::testing::Log().size(), 0);
  }

  // ---------------------------------------------------------------- Save

  void save_catalogue_composes_domicile_and_resorts() {
    AddProvider(1, "ALFA");
    AddProvider(2, "ZETA");
    frmProveedores w;
    w.show();
    // Adding starts from the last row, so the position checked at the end cannot simply be the row
    // that was current before.
    rs().MoveLast();  // ZETA current when adding
    FillValidCatalogue(w, 7, "MEDIO");
    ClickEnabled(&w, "cmdGrabar");
    QCOMPARE(ui::testing::Log().size(), 0);
    QVERIFY(!EditMode(&w));
    QCOMPARE(ui::FrameCaption(Control<QGroupBox>(&w, "Frame1")), QString());
    QVERIFY(!Control(&w, "txtProveedor")->isEnabled());
    de().EnsureOpen();
    // The domicile is composed from the street's text and the door number, "SAN MARTIN" and "123";
    // the floor and apartment left empty add nothing to it. The street's code is stored beside it
    // in Calle, here 1.
    QCOMPARE(Scalar("SELECT Domicilio FROM Proveedores WHERE Proveedor = 7").toString(), QStringLiteral("SAN MARTIN 123"));
    QCOMPARE(Scalar("SELECT Calle FROM Proveedores WHERE Proveedor = 7").toInt(), 1);
    QCOMPARE(Scalar("SELECT CodPostal || '/' || CodSubPostal FROM Proveedores WHERE Proveedor = 7").toString(),
             QStringLiteral("6300/0"));
    QCOMPARE(Scalar("SELECT Puerta FROM Proveedores WHERE Proveedor = 7").toString(), QStringLiteral("123"));
    QCOMPARE(Scalar("SELECT NIbrutos FROM Proveedores WHERE Proveedor = 7").toString(), QStringLiteral("1234567"));
    QCOMPARE(Scalar("SELECT Cuit FROM Proveedores WHERE Proveedor = 7").toString(), kCuitValido);
    // The saved row stays current, in its place by name.
    QCOMPARE(rs().Long("Proveedor"), 7);
    // Positions count from 0: ALFA is 0, MEDIO 1 and ZETA 2. Code 7 is the highest, so an order by
    // code would have put the row at 2.
    QCOMPARE(rs().AbsolutePosition(), 1);
    QCOMPARE(rs().Sort(), QStringLiteral("Nombre ASC"));
    QCOMPARE(Control<QLineEdit>(&w, "txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
  }

  void save_free_layout_stores_typed_domicile() {
    frmProveedores w;
    ClickEnabled(&w, "cmdAgregar");
    TypeAtStart(&w, "txtProveedor", "5");
    TypeAtStart(&w, "txtNombre", "PICO SA");
    AnswerLocalityLookUp(6360, 0);
    ClickEnabled(&w, "cmdLocalidad");
    // In the free form the domicile is stored exactly as typed, with its mixed case, and nothing
    // is composed.
    TypeAtStart(&w, "txtDomicilio", "CALLE 15 Nro 300");
    TypeAtStart(&w, "txtCodPostalN", "L6360ABC");
    TypeAtStart(&w, "txtNIbrutos", "123456");  // six characters pass without a check digit
    TypeAtStart(&w, "txtCuit", "20123456786");
    ClickEnabled(&w, "cmdGrabar");
    QCOMPARE(ui::testing::Log().size(), 0);
    QCOMPARE(Scalar("SELECT Domicilio FROM Proveedores WHERE Proveedor = 5").toString(), QStringLiteral("CALLE 15 Nro 300"));
    QCOMPARE(Scalar("SELECT CodPostalN FROM Proveedores WHERE Proveedor = 5").toString(), QStringLiteral("L6360ABC"));
    QCOMPARE(Scalar("SELECT CodPostal FROM Proveedores WHERE Proveedor = 5").toInt(), 6360);
  }

  // The number in "breaks" names the one entry that save_checks leaves out or gets wrong. The rest
  // of the row gives the message, its title and the control that must receive the focus. The three
  // C.U.I.T. cases carry the title "Error", the others "Atención".
  void save_checks_data() {
    QTest::addColumn<int>("breaks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QString atencion = QStringLiteral("Atención");
    QTest::newRow("no code") << 0 << "Atención !!!  El Código de Proveedor es de ingreso obligatorio" << atencion << "txtProveedor";
    QTest::newRow("no name") << 1 << "Atención !!!  El Nombre del Proveedor es de ingreso obligatorio" << atencion << "txtNombre";
    QTest::newRow("no locality") << 2 << "Atención !!!  La Localidad del Proveedor es de ingreso obligatorio" << atencion
                                 << "cmdLocalidad";
    QTest::newRow("no domicile (free)") << 3 << "Atención !!!  El Domicilio del Proveedor es de ingreso obligatorio"
                                        << atencion << "txtDomicilio";
    QTest::newRow("no street") << 4 << "Atención !!!  La Calle del Proveedor es de ingreso obligatorio" << atencion << "dcCalle";
    QTest::newRow("no door") << 5 << "Atención !!!  El Nº de Puerta del Proveedor es de ingreso obligatorio" << atencion
                             << "txtPuerta";
    QTest::newRow("short registration") << 6 << "Atención !!!  El Nº de Ing. Brutos es de ingreso obligatorio" << atencion
                                        << "txtNIbrutos";
    QTest::newRow("empty cuit") << 7 << "Atención !!! El número de C.U.I.T. no puede ser nulo" << "Error" << "txtCuit";
    QTest::newRow("partial cuit") << 8 << "Atención !!! El número de C.U.I.T. no está completo." << "Error" << "txtCuit";
    QTest::newRow("wrong check digit") << 9 << "Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto."
                                       << "Error" << "txtCuit";
  }
  void save_checks() {
    QFETCH(int, breaks);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    frmProveedores w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ClickEnabled(&w, "cmdAgregar");
    // From here on every field is filled correctly except the one that "breaks" selects, so the
    // message can be traced to a single check.
    if (breaks != 0) TypeAtStart(&w, "txtProveedor", "9");
    if (breaks != 1) TypeAtStart(&w, "txtNombre", "NUEVO");
    // Case 3 needs the free form, since the typed domicile exists only there. Case 2 chooses no
    // locality, so the domicile is empty as well; the locality message must still be the one
    // shown, which fixes the order of those two checks.
    if (breaks == 3) {
      AnswerLocalityLookUp(6360, 0);
      ClickEnabled(&w, "cmdLocalidad");
    } else if (breaks != 2) {
      AnswerLocalityLookUp(6300, 0);
      ClickEnabled(&w, "cmdLocalidad");
      if (breaks != 4) ChooseStreet(&w, "BELGRANO");
      if (breaks != 5) TypeAtStart(&w, "txtPuerta", "45");
    }
    // Five characters are refused and six are enough, so the two values sit on either side of the
    // limit.
    TypeAtStart(&w, "txtNIbrutos", breaks == 6 ? "12345" : "123456");
    if (breaks == 8) TypeAtStart(&w, "txtCuit", "201234");
    else if (breaks == 9) TypeAtStart(&w, "txtCuit", "20123456787");
    else if (breaks != 7) TypeAtStart(&w, "txtCuit", "20123456786");
    ClickEnabled(&w, "cmdGrabar");
    // Exactly one message: Save stops at the first failed check and does not list the others.
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.prompt, message);
    QCOMPARE(m.title, title);
    // The mask 0x70 keeps only the icon part of the flags, so the choice of buttons does not
    // affect the comparison.
    QCOMPARE(m.buttons & 0x70, title == QLatin1String("Error") ? int(ui::vbExclamation) : int(ui::vbCritical));
    QVERIFY(w.focusWidget());
    // The window's own focusWidget() remembers which child was given the focus even when the
    // window is not active, so waiting for exposure is enough here.
    QCOMPARE(w.focusWidget()->objectName(), focus);
    // Nothing written, still editing, everything typed kept.
    QCOMPARE(Count(), 0);
    QVERIFY(EditMode(&w));
    if (breaks != 1) QCOMPARE(Control<QLineEdit>(&w, "txtNombre")->text(), QStringLiteral("NUEVO"));
  }

  // Refused characters are dropped one by one while the rest of the typing goes on: "1a2-3" leaves
  // 123 and "12x34.5" leaves 12345.
  void name_refuses_hyphen_and_code_takes_digits_only() {
    frmProveedores w;
    w.show();
    ClickEnabled(&w, "cmdAgregar");
    TypeAtStart(&w, "txtNombre", "GOMEZ-PEREZ");
    QCOMPARE(Control<QLineEdit>(&w, "txtNombre")->text(), QStringLiteral("GOMEZPEREZ"));
    TypeAtStart(&w, "txtProveedor", "1a2-3");
    QCOMPARE(Control<QLineEdit>(&w, "txtProveedor")->text(), QStringLiteral("123"));
    TypeAtStart(&w, "txtNIbrutos", "12x34.5");
    QCOMPARE(Control<QLineEdit>(&w, "txtNIbrutos")->text(), QStringLiteral("12345"));
  }

  // The key is already taken, so Save must report it, write nothing and stay in edit mode with the
  // typed values, so that changing the code alone is enough to save.
  void duplicate_code_is_refused_and_kept_for_correction() {
    AddProvider(7, "EXISTENTE");
    frmProveedores w;
    w.show();
    FillValidCatalogue(w, 7, "OTRO");
    ClickEnabled(&w, "cmdGrabar");
    QCOMPARE(ui::testing::LastMessage().prompt, QStringLiteral("Atención !!!  Proveedor Existente"));
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
    QVERIFY(EditMode(&w));
    QCOMPARE(Control<QLineEdit>(&w, "txtNombre")->text(), QStringLiteral("OTRO"));
    QCOMPARE(Count(), 1);
    // A new code and the record goes in.
    auto* code = Control<QLineEdit>(&w, "txtProveedor");
    // Emptied first, so that the new code is 8 alone and not 8 joined to the refused 7.
    code->clear();
    TypeAtStart(&w, "txtProveedor", "8");
    ClickEnabled(&w, "cmdGrabar");
    QVERIFY(!EditMode(&w));
    QCOMPARE(Count(), 2);
    QCOMPARE(Scalar("SELECT Nombre FROM Proveedores WHERE Proveedor = 8").toString(), QStringLiteral("OTRO"));
    // Both rows now differ in code and name, and the saved one, 8, must be the current row.
    QCOMPARE(rs().Long("Proveedor"), 8);
  }

  // ALFA, code 1, is renamed ZULU and must move from position 0 to 2, behind BETA and GAMMA, while
  // staying the current row. Its code would keep it first, so the new position can only come from
  // the name.
  void modify_keeps_key_and_resorts() {
    AddProvider(1, "ALFA");
    AddProvider(2, "BETA");
    AddProvider(3, "GAMMA");
    frmProveedores w;
    w.show();
    ClickEnabled(&w, "cmdModificar");
    QCOMPARE(Control<QGroupBox>(&w, "Frame1")->title(), QStringLiteral("  Modificar Proveedores  "));
    // The key cannot be edited in Modify, so the focus starts on the name. The grid is disabled as
    // well, which keeps the user from moving to another row in the middle of an edit.
    QVERIFY(!Control(&w, "txtProveedor")->isEnabled());
    QVERIFY(Control(&w, "txtNombre")->isEnabled());
    QVERIFY(!Control(&w, "txtLocalidad")->isEnabled());
    QVERIFY(!Control(&w, "DataGrid1")->isEnabled());
    QVERIFY(!Control(&w, "cmdSalir")->isEnabled());
    QCOMPARE(w.focusWidget(), Control(&w, "txtNombre"));
    auto* nombre = Control<QLineEdit>(&w, "txtNombre");
    nombre->clear();
    TypeAtStart(&w, "txtNombre", "ZULU");
    ClickEnabled(&w, "cmdGrabar");
    QCOMPARE(ui::testing::Log().size(), 0);
    QVERIFY(!EditMode(&w));
    QVERIFY(!Control(&w, "txtProveedor")->isEnabled());
    QCOMPARE(Scalar("SELECT Nombre FROM Proveedores WHERE Proveedor = 1").toString(), QStringLiteral("ZULU"));
    QCOMPARE(rs().Long("Proveedor"), 1);
    QCOMPARE(rs().AbsolutePosition(), 2);
  }

  // BETA is the second row, so returning to it after Cancel differs from merely landing on the
  // first one.
  void cancel_of_new_record_returns_to_remembered_row() {
    AddProvider(1, "ALFA", 6360, 0);
    AddProvider(2, "BETA", 6300, 0, "BELGRANO 1");
    // AddProvider stores street 0; code 2 is BELGRANO, which the combo must show again after
    // Cancel.
    Exec("UPDATE Proveedores SET Calle = 2 WHERE Proveedor = 2");
    frmProveedores w;
    w.show();
    rs().MoveNext();  // BETA
    FillValidCatalogue(w, 9, "NUEVO");
    ClickEnabled(&w, "cmdCancelar");
    QVERIFY(!EditMode(&w));
    QCOMPARE(Count(), 2);
    QCOMPARE(rs().Long("Proveedor"), 2);
    QCOMPARE(Control<QLineEdit>(&w, "txtNombre")->text(), QStringLiteral("BETA"));
    QCOMPARE(Control<QLineEdit>(&w, "txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
    // The street combo is bound again: it follows the rows.
    QCOMPARE(Control<ui::DataCombo>(&w, "dcCalle")->Text(), QStringLiteral("BELGRANO"));
    // ALFA is at 6360/0, so moving to it must bring back the free form as well as the other
    // locality.
    rs().MoveFirst();
    QCOMPARE(Control<QLineEdit>(&w, "txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
    QVERIFY(Shown(&w, "txtDomicilio"));
  }

  // With no row to return to, Cancel must leave the recordset without a current record and the
  // table empty.
  void cancel_on_empty_list_leaves_it_empty() {
    frmProveedores w;
    ClickEnabled(&w, "cmdAgregar");
    TypeAtStart(&w, "txtProveedor", "1");
    ClickEnabled(&w, "cmdCancelar");
    QVERIFY(!EditMode(&w));
    QCOMPARE(Count(), 0);
    QVERIFY(!rs().HasCurrent());
    // Modify and Delete on the empty list do nothing.
    ClickEnabled(&w, "cmdModificar");
    ClickEnabled(&w, "cmdBorrar");
    QVERIFY(!EditMode(&w));
    QCOMPARE(ui::testing::Log().size(), 0);
  }

  // ---------------------------------------------------------------- Delete

  void deleting_data() {
    QTest::addColumn<bool>("related");
    QTest::addColumn<int>("answer");
    QTest::newRow("free, OK") << false << int(ui::vbOK);
    QTest::newRow("free, Cancel") << false << int(ui::vbCancel);
    QTest::newRow("used by a declaration") << true << int(ui::vbOK);
  }
  // The three rows cover a delete that goes through, one the user declines and one refused because
  // a declaration refers to the provider. BETA, the second row, is the one to delete, so staying
  // put and going back to the first row can be told apart.
  void deleting() {
    QFETCH(bool, related);
    QFETCH(int, answer);
    AddProvider(1, "ALFA");
    AddProvider(2, "BETA");
    if (related)
      Exec("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) VALUES (1234, 2016, 0, 2, 1)");
    frmProveedores w;
    rs().MoveNext();  // BETA
    // Queued before the click, because the confirmation is answered while the click is still being
    // handled.
    ui::testing::QueueAnswer(answer);
    ClickEnabled(&w, "cmdBorrar");
    const ui::MsgRecord confirm = ui::testing::Log().at(0);
    QCOMPARE(confirm.prompt, QStringLiteral("¿Confirma el Borrado del Proveedor 2 - BETA ?"));
    QCOMPARE(confirm.title, QStringLiteral("Borrado de Registros"));
    // The second button, Cancel, is the default, so pressing Enter by habit does not delete.
    QCOMPARE(confirm.buttons, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2);
    if (related) {
      // The user has agreed, so the confirmation comes first in the log and the refusal second;
      // the row stays in the table and stays current.
      QCOMPARE(ui::testing::Log().size(), 2);
      QCOMPARE(ui::testing::LastMessage().prompt, kBorradoCancelado);
      QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbOKOnly));
      QCOMPARE(Count(), 2);
      QCOMPARE(rs().Long("Proveedor"), 2);
    } else if (answer == ui::vbOK) {
      QCOMPARE(ui::testing::Log().size(), 1);
      QCOMPARE(Count(), 1);
      QCOMPARE(rs().Long("Proveedor"), 1);  // the first by name
      QCOMPARE(rs().AbsolutePosition(), 0);
    } else {
      QCOMPARE(Count(), 2);
      QCOMPARE(rs().Long("Proveedor"), 2);
    }
  }

  // ---------------------------------------------------------------- Search

  void search_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("found");  // provider code, 0 for a miss
    QTest::newRow("prefix") << "ga" << 3;
    QTest::newRow("whole name") << "BETA" << 2;
    QTest::newRow("apostrophe taken literally") << "O'B" << 4;
    QTest::newRow("asterisk is no wildcard") << "*" << 0;
    QTest::newRow("miss") << "XYZ" << 0;
    QTest::newRow("inner text does not match") << "AMM" << 0;
  }
  void search() {
    QFETCH(QString, answer);
    QFETCH(int, found);
    AddProvider(1, "ALFA");
    AddProvider(2, "BETA");
    AddProvider(3, "GAMMA");
    AddProvider(4, "O'BRIEN");
    frmProveedores w;
    rs().MoveNext();  // BETA is the row to come back to
    ui::testing::QueueInput(answer);
    ClickEnabled(&w, "cmdBuscar");
    QCOMPARE(ui::testing::LastDialog().prompt, QStringLiteral("Ingrese Nombre a Buscar"));
    QCOMPARE(ui::testing::LastDialog().title, QStringLiteral("Busqueda por Nombre"));
    // A hit moves to the row without any message. A miss shows one message and leaves BETA, code
    // 2, as the current row.
    if (found) {
      QCOMPARE(ui::testing::Log().size(), 0);
      QCOMPARE(rs().Long("Proveedor"), found);
    } else {
      QCOMPARE(ui::testing::Log().size(), 1);
      QCOMPARE(ui::testing::LastMessage().prompt, kNoExisteDato);
      QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("VORKAL"));
      QCOMPARE(rs().Long("Proveedor"), 2);
    }
    // Holds for hits and misses alike: the form must show the row the recordset stands on.
    QCOMPARE(Control<QLineEdit>(&w, "txtProveedor")->text(), rs().Text("Proveedor"));
  }

  // An empty answer is not treated as a miss: no message appears and BETA stays current.
  void search_with_empty_answer_does_nothing() {
    AddProvider(1, "ALFA");
    AddProvider(2, "BETA");
    frmProveedores w;
    rs().MoveNext();
    ui::testing::QueueInput(QString());
    ClickEnabled(&w, "cmdBuscar");
    QCOMPARE(ui::testing::Log().size(), 0);
    QCOMPARE(rs().Long("Proveedor"), 2);
  }

  // ---------------------------------------------------------------- the window's entry point

  void opens_modally_and_unloads() {
    AddProvider(1, "ALFA");
    // The handler below runs only when the window opens modally. This flag proves that it ran;
    // otherwise its checks could be skipped without notice.
    bool seen = false;
    // Registered before the window is opened, because the modal call does not return until the
    // window is closed, and closing it is this handler's task.
    ui::testing::OnModal(QStringLiteral("frmProveedores"), [&seen](QDialog* w) {
      seen = true;
      QCOMPARE(w->windowTitle(), QStringLiteral("Proveedores"));
      ClickEnabled(w, QStringLiteral("cmdSalir"));
      QVERIFY(!w->isVisible());
    });
    QVERIFY(testsupport::ShowThroughMenu(QStringLiteral("frmProveedores"),
                                         [](QWidget* parent, int help) { frmProveedores::Mostrar(parent, help); }));
    QVERIFY(seen);
    // Closing must also destroy the window: a merely hidden one would still be listed among the
    // top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<frmProveedores*>(top));
    // The recordset stays open and positioned for the other windows.
    QVERIFY(rs().IsOpen());
    QCOMPARE(rs().Long("Proveedor"), 1);
  }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstFrmProveedores)
#include "tst_frmproveedores.moc"
