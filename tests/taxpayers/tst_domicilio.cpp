// Address entry: the controls of the three kinds of owner, the layout rule, the locality button with
// the look-up's hand-back, the locality search of a stored address and the composition at save, also
// through an owner's binding to its recordset.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"
#include "taxpayers/domicilio.h"
#include "taxpayers/frmayudalocalidades.h"

using core::de;
using taxpayers::Domicilio;
using taxpayers::frmAyudaLocalidades;
using testsupport::Exec;

namespace {

// An owner window with one address (or two) laid out in a grid, shown offscreen.
struct Ventana {
  // Declared before the grid because the grid's initializer takes this window's address; members
  // are built in the order they are declared. The window owns the layout through Qt's parent rule,
  // so nothing here deletes it.
  QDialog window;
  QGridLayout* grid = new QGridLayout(&window);
  QList<Domicilio*> addresses;

  // Builds the controls of one address below what the grid already holds. An empty QGridLayout
  // reports one row, so the first address starts at row 1, and a second one starts after the rows
  // the first has taken.
  Domicilio* Add(const QString& suffix) {
    auto* d = new Domicilio(&window, suffix);
    d->Construir(grid, grid->rowCount());
    addresses << d;
    return d;
  }
  // Must come before the layout checks: Shown() relies on isVisible(), which is false for a child
  // of a window that has not been shown. The events are processed so that the show is complete
  // when a test starts to look.
  void Show() {
    window.show();
    QApplication::processEvents();
  }
  template <typename T = QWidget>
  T* Find(const QString& name) {
    // Both the type and the name have to match, so this also checks the class of a control. The
    // result is null when there is no such child, and the callers that dereference it at once rely
    // on the name being right.
    return window.findChild<T*>(name);
  }
  // Edit mode, as the owner's mode switch makes it.
  void Edit() {
    ui::ToggleEnabledByKind(&window, ui::ControlKind::CommandButton | ui::ControlKind::TextBox |
                                         ui::ControlKind::DataCombo);
    // Has to follow the switch by kind: the locality and province boxes are text boxes too and
    // would otherwise stay open to typing with the rest. modoEdicion checks the result of the two
    // steps together.
    for (Domicilio* d : addresses) d->Deshabilitar_Visores();
  }
};

// What the locality look-up does when it is shown: a search, then a button.
void AlMostrarAyuda(const QString& search, const QString& answer, const QString& button) {
  // Registered before the click that opens the look-up, because that click does not return until
  // the dialog is closed. The handler runs after this function has returned, so the three strings
  // are captured by value; references to the arguments could dangle.
  ui::testing::OnModal("frmAyudaLocalidades", [=](QDialog* d) {
    auto* w = qobject_cast<frmAyudaLocalidades*>(d);
    // QVERIFY returns from the enclosing function, which here is the handler. A failure marks the
    // test as failed, but the click that opened the dialog still continues in the test body.
    QVERIFY(w);
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    if (!search.isEmpty()) {
      // The answer is queued first, since the search button asks for its input during the click
      // itself.
      ui::testing::QueueInput(answer);
      QTest::mouseClick(w->findChild<QPushButton*>(search), Qt::LeftButton);
    }
    QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
    if (w->isVisible()) QTest::mouseClick(w->cmdSalir, Qt::LeftButton);  // a refused choice
  });
}

// A null pointer counts as not shown, so controls that an address does not have can be passed.
// isVisible() also takes the ancestors into account, unlike isHidden().
bool Shown(QWidget* w) { return w && w->isVisible(); }

}  // namespace

// Each private slot without the _data suffix is a test, apart from init and cleanup; a slot with
// the suffix fills the table of rows with which the test of the same name is run.
class TstDomicilio : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // Compares the visible controls with one of the two layouts. With catalogue true, as for 6300/0,
  // the street list, door, floor and flat are shown and the free address box is hidden; with
  // false, as for 6360/0, it is the reverse. The checks return from this helper alone, so its
  // callers wrap it in CHECKED.
  static void VerifyLayout(Domicilio* d, bool catalogue) {
    for (QWidget* w : {static_cast<QWidget*>(d->dcCalle), static_cast<QWidget*>(d->lblPuerta),
                       static_cast<QWidget*>(d->txtPuerta), static_cast<QWidget*>(d->lblPiso),
                       static_cast<QWidget*>(d->txtPiso), static_cast<QWidget*>(d->lblDpto),
                       static_cast<QWidget*>(d->txtDpto)})
      QVERIFY2(Shown(w) == catalogue, qPrintable(w->objectName()));
    QCOMPARE(Shown(d->txtDomicilio), !catalogue);
    // An address without barrio has neither of these two controls. Shown() gives false for both,
    // so without this condition one of the comparisons would fail in either layout.
    if (d->ConBarrio()) {
      QCOMPARE(Shown(d->dcBarrio), catalogue);
      QCOMPARE(Shown(d->txtBarrio), !catalogue);
    }
    // Always shown, in both layouts; the code boxes never.
    for (QWidget* w : {static_cast<QWidget*>(d->txtLocalidad), static_cast<QWidget*>(d->txtProvincia),
                       static_cast<QWidget*>(d->cmdLocalidad), static_cast<QWidget*>(d->txtCodPostalN),
                       static_cast<QWidget*>(d->lblDomicilio)})
      QVERIFY2(Shown(w), qPrintable(w->objectName()));
    QVERIFY(!Shown(d->txtCodPostal));
    QVERIFY(!Shown(d->txtCodSubPostal));
  }

 private slots:
  void init() {
    // QtTest calls init before each test and also before each data row, so a row inserted by one
    // case is not seen by the next.
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::Connect::OnFirstUse);
    QVERIFY(db_->IsValid());
    // The pointer is state shared by the whole program. It is put back here so that the later
    // comparisons with Default do not depend on the test that ran before.
    ui::SetMousePointer(ui::MousePointer::Default);
  }

  void cleanup() { db_.reset(); }

  // The controls each owner finds under its names.
  void nombres_data() {
    // Most names are a base plus the suffix, but the button and three of the labels end in a
    // letter. For "Fiscal" that gives txtPuertaFiscal next to lblPuertaF and cmdLocalidadF. The
    // empty suffix still has lblPuertaF, while its button is plain cmdLocalidad, hence the
    // separate columns.
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("barrio");
    QTest::newRow("taxpayer, fiscal") << "Fiscal" << "cmdLocalidadF" << "F" << true;
    QTest::newRow("taxpayer, commercial") << "Comercial" << "cmdLocalidadC" << "C" << true;
    QTest::newRow("provider or firm member") << "" << "cmdLocalidad" << "F" << false;
  }
  void nombres() {
    QFETCH(QString, suffix);
    QFETCH(QString, button);
    QFETCH(QString, letter);
    QFETCH(bool, barrio);
    Ventana v;
    Domicilio* d = v.Add(suffix);
    v.Show();
    for (const QString base : {"txtCodPostal", "txtCodSubPostal", "txtLocalidad", "txtProvincia", "txtDomicilio",
                                "txtPuerta", "txtPiso", "txtDpto", "txtCodPostalN"})
      QVERIFY2(v.Find<QLineEdit>(base + suffix), qPrintable(base + suffix));
    QCOMPARE(v.Find<ui::DataCombo>("dcCalle" + suffix), d->dcCalle);
    QCOMPARE(v.Find<QPushButton>(button), d->cmdLocalidad);
    QCOMPARE(d->cmdLocalidad->text(), QStringLiteral("...."));
    QCOMPARE(v.Find<QLabel>("lblPuerta" + letter)->text(), QStringLiteral("Puerta:"));
    QCOMPARE(v.Find<QLabel>("lblPiso" + letter)->text(), QStringLiteral("Piso:"));
    QCOMPARE(v.Find<QLabel>("lblDpto" + letter)->text(), QStringLiteral("Dpto.:"));
    QCOMPARE(v.Find<QLabel>("lblLocalidad" + suffix)->text(), QStringLiteral("Localidad:"));
    QCOMPARE(v.Find<QLabel>("lblProvincia" + suffix)->text(), QStringLiteral("Provincia:"));
    QCOMPARE(v.Find<QLabel>("lblDomicilio" + suffix)->text(), QStringLiteral("Domicilio:"));
    QCOMPARE(v.Find<QLabel>("lblCodPostalN" + suffix)->text(), QStringLiteral("C.Postal Nuevo:"));
    // The pointers are turned into bool so that absence is checked as well as presence: the
    // address with the empty suffix must have no barrio control at all.
    QCOMPARE(bool(v.Find<QLineEdit>("txtBarrio" + suffix)), barrio);
    QCOMPARE(bool(v.Find<ui::DataCombo>("dcBarrio" + suffix)), barrio);
    if (barrio) QCOMPARE(v.Find<QLabel>("lblBarrio" + suffix)->text(), QStringLiteral("Barrio:"));
    QCOMPARE(d->ConBarrio(), barrio);

    QCOMPARE(ui::TypingLimitOf(d->txtPuerta), 5);
    QCOMPARE(ui::TypingLimitOf(d->txtPiso), 2);
    QCOMPARE(ui::TypingLimitOf(d->txtDpto), 2);
    QCOMPARE(ui::TypingLimitOf(d->txtCodPostalN), 8);
    QCOMPARE(ui::TypingLimitOf(d->txtDomicilio), 50);
    QVERIFY(d->txtPuerta->alignment() & Qt::AlignHCenter);
    if (barrio) QCOMPARE(ui::TypingLimitOf(d->txtBarrio), 30);

    // Columns of the owner's table.
    QCOMPARE(d->Columna("Domicilio"), "Domicilio" + suffix);
    QCOMPARE(d->Columna("CodPostal"), "CodPostal" + suffix);
    // The suffix goes inside this name and not at its end: "BarrioCod" becomes BarrioFiscalCod for
    // "Fiscal" and stays BarrioCod when the suffix is empty.
    QCOMPARE(d->Columna("BarrioCod"), suffix.isEmpty() ? QStringLiteral("BarrioCod") : "Barrio" + suffix + "Cod");

    // View mode: every field disabled; a new address has no locality and the free layout.
    for (QWidget* w : d->Controles())
      if (!qobject_cast<QLabel*>(w)) QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    CHECKED(VerifyLayout(d, false));

    // The street and barrio lists are the whole catalogues.
    QCOMPARE(d->dcCalle->count(), de().rsCargaCalles.RecordCount());
    // Without a lower bound the comparison above would also pass with an empty list against an
    // empty recordset.
    QVERIFY(d->dcCalle->count() >= 40);
    if (barrio) QCOMPARE(d->dcBarrio->count(), de().rsCargaBarrios.RecordCount());
  }

  // Edit mode enables the fields; the locality and province boxes stay disabled.
  void modoEdicion() {
    // Two addresses share one window here, so the switch by kind reaches both and the viewer boxes
    // have to be closed again for both.
    Ventana v;
    Domicilio* f = v.Add("Fiscal");
    Domicilio* c = v.Add("Comercial");
    v.Show();
    v.Edit();
    for (Domicilio* d : {f, c}) {
      QVERIFY(!d->txtLocalidad->isEnabled());
      QVERIFY(!d->txtProvincia->isEnabled());
      QVERIFY(d->cmdLocalidad->isEnabled());
      QVERIFY(d->txtDomicilio->isEnabled());
      QVERIFY(d->dcCalle->isEnabled());
      QVERIFY(d->txtCodPostalN->isEnabled());
    }
    QVERIFY(f->txtDomicilio != c->txtDomicilio);
  }

  void formato_data() {
    // The catalogue layout needs the postal code 6300 together with sub-code 0, and a Null
    // sub-code counts as 0. The same pair is given as integers, texts and decimals because the
    // codes can come from a recordset or from the text boxes. Null, empty or non-numeric codes
    // give the free layout.
    QTest::addColumn<QVariant>("cp");
    QTest::addColumn<QVariant>("sub");
    QTest::addColumn<bool>("catalogue");
    QTest::newRow("6300/0") << QVariant(6300) << QVariant(0) << true;
    QTest::newRow("6300/0 as texts") << QVariant("6300") << QVariant("0") << true;
    QTest::newRow("6300/0 as a decimal") << QVariant(6300.0) << QVariant(0.0) << true;
    QTest::newRow("6300 with a Null sub-code") << QVariant(6300) << QVariant() << true;
    QTest::newRow("6300/1") << QVariant(6300) << QVariant(1) << false;
    QTest::newRow("6300/1 as texts") << QVariant("6300") << QVariant("1") << false;
    QTest::newRow("6360/0") << QVariant(6360) << QVariant(0) << false;
    QTest::newRow("Null/Null") << QVariant() << QVariant() << false;
    QTest::newRow("empty boxes") << QVariant("") << QVariant("") << false;
    QTest::newRow("letters") << QVariant("abc") << QVariant("0") << false;
  }
  void formato() {
    QFETCH(QVariant, cp);
    QFETCH(QVariant, sub);
    QFETCH(bool, catalogue);
    QCOMPARE(Domicilio::EsCatalogo(cp, sub), catalogue);
    Ventana v;
    Domicilio* f = v.Add("Fiscal");
    Domicilio* p = v.Add("");
    v.Show();
    for (Domicilio* d : {f, p}) {
      d->txtDomicilio->setText("SARMIENTO 10");
      // Starting from the opposite layout makes the next call do visible work. For the row 6360/0
      // the address is first put in the layout of 6300/0, so a call that did nothing would fail
      // the check.
      d->Formato_Domicilio(catalogue ? QVariant(6360) : QVariant(6300), 0);  // start from the other layout
      CHECKED(VerifyLayout(d, !catalogue));
      d->Formato_Domicilio(cp, sub);
      CHECKED(VerifyLayout(d, catalogue));
      QCOMPARE(d->txtDomicilio->text(), QStringLiteral("SARMIENTO 10"));  // contents are never touched
    }
  }

  // A chosen locality switches the layout at once; the street code bound so far stays.
  void cambioDeLocalidad_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("localidad");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<bool>("catalogue");
    QTest::newRow("to 6360/0") << "cmdBxCP" << "6360" << "GENERAL PICO" << "6360" << "0" << false;
    // Part of the name, in lower case, is enough for the search to reach SANTA ROSA (ZONA
    // QUINTAS). It shares 6300 with SANTA ROSA but has sub-code 1, so the postal code alone must
    // not bring the catalogue layout.
    QTest::newRow("to 6300/1") << "cmdBxNombre" << "santa rosa (z" << "SANTA ROSA (ZONA QUINTAS)" << "6300" << "1" << false;
    QTest::newRow("to 6300/0") << "cmdBxCP" << "6300" << "SANTA ROSA" << "6300" << "0" << true;
  }
  void cambioDeLocalidad() {
    QFETCH(QString, search);
    QFETCH(QString, answer);
    QFETCH(QString, localidad);
    QFETCH(QString, cp);
    QFETCH(QString, sub);
    QFETCH(bool, catalogue);
    Ventana v;
    Domicilio* d = v.Add("Fiscal");
    v.Show();
    v.Edit();
    // Start from the other layout.
    d->txtCodPostal->setText(catalogue ? "6360" : "6300");
    d->txtCodSubPostal->setText("0");
    // Formato_Domicilio is not called here: writing the two code boxes is enough to change the
    // layout.
    CHECKED(VerifyLayout(d, !catalogue));
    // Gives the street list a value before the change, so that the last checks can tell that it
    // survives even when the new layout hides the list.
    d->dcCalle->SetBoundValue(1);
    QSignalSpy chosen(d, &Domicilio::LocalidadElegida);

    AlMostrarAyuda(search, answer, "cmdSeleccion");
    QTest::mouseClick(v.Find<QPushButton>("cmdLocalidadF"), Qt::LeftButton);
    QCOMPARE(ui::testing::LastDialog().kind, QStringLiteral("ShowModal"));
    // One signal per choice, although the choice fills both code boxes.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(d->txtLocalidad->text(), localidad);
    QCOMPARE(d->txtProvincia->text(), QStringLiteral("La Pampa"));
    QCOMPARE(d->txtCodPostal->text(), cp);
    QCOMPARE(d->txtCodSubPostal->text(), sub);
    CHECKED(VerifyLayout(d, catalogue));
    QCOMPARE(d->EsCatalogo(), catalogue);
    QCOMPARE(d->dcCalle->BoundValue().toInt(), 1);
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  // Leaving the look-up without a choice changes nothing but re-applies the layout of the address.
  void salirNoCambiaNada_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("messages");
    // The last column is the number of message boxes. The input prompt of a search is not among
    // them: the first row answers one and expects 0. The row "closed" has an empty button, for
    // which the test installs no handler.
    QTest::newRow("Salir after a search") << "cmdBxCP" << "6360" << "cmdSalir" << 0;
    QTest::newRow("Salir at once") << "" << "" << "cmdSalir" << 0;
    QTest::newRow("Seleccionar after a search without a match") << "cmdBxNombre" << "ZZZ" << "cmdSeleccion" << 1;
    QTest::newRow("closed") << "" << "" << "" << 0;
  }
  void salirNoCambiaNada() {
    QFETCH(QString, search);
    QFETCH(QString, answer);
    QFETCH(QString, button);
    QFETCH(int, messages);
    Ventana v;
    Domicilio* d = v.Add("");
    v.Show();
    v.Edit();
    d->txtCodPostal->setText("6300");
    d->txtCodSubPostal->setText("0");
    d->txtLocalidad->setText("SANTA ROSA");
    d->txtProvincia->setText("La Pampa");
    d->txtPuerta->setText("123");
    // The address says 6300/0 but is put in the free layout on purpose. The catalogue layout found
    // after the look-up can then come only from the layout being applied again on return.
    d->Formato_Domicilio(6360, 0);  // a layout that does not match the address
    CHECKED(VerifyLayout(d, false));
    QSignalSpy chosen(d, &Domicilio::LocalidadElegida);

    if (!button.isEmpty()) AlMostrarAyuda(search, answer, button);
    QTest::mouseClick(v.Find<QPushButton>("cmdLocalidad"), Qt::LeftButton);
    QCOMPARE(ui::testing::LastDialog().kind, QStringLiteral("ShowModal"));
    QCOMPARE(ui::testing::Log().size(), messages);
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(d->txtCodPostal->text(), QStringLiteral("6300"));
    QCOMPARE(d->txtCodSubPostal->text(), QStringLiteral("0"));
    QCOMPARE(d->txtLocalidad->text(), QStringLiteral("SANTA ROSA"));
    QCOMPARE(d->txtProvincia->text(), QStringLiteral("La Pampa"));
    QCOMPARE(d->txtPuerta->text(), QStringLiteral("123"));
    CHECKED(VerifyLayout(d, true));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  void buscarLocalidad_data() {
    QTest::addColumn<QVariant>("cp");
    QTest::addColumn<QVariant>("sub");
    QTest::addColumn<QString>("localidad");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<bool>("catalogue");
    // The rows pair each code with the names to be shown and the layout. 6300/9 has no locality,
    // so both names are emptied, and its sub-code is not 0, so the layout is the free one.
    QTest::newRow("6300/0") << QVariant(6300) << QVariant(0) << "SANTA ROSA" << "La Pampa" << true;
    QTest::newRow("6300/1") << QVariant(6300) << QVariant(1) << "SANTA ROSA (ZONA QUINTAS)" << "La Pampa" << false;
    QTest::newRow("6360/0 as texts") << QVariant("6360") << QVariant("0") << "GENERAL PICO" << "La Pampa" << false;
    QTest::newRow("another province") << QVariant(5000) << QVariant(0) << "CÓRDOBA" << "Córdoba" << false;
    QTest::newRow("Null sub-code counts as 0") << QVariant(6300) << QVariant() << "SANTA ROSA" << "La Pampa" << true;
    QTest::newRow("no such locality") << QVariant(6300) << QVariant(9) << "" << "" << false;
    QTest::newRow("Null codes") << QVariant() << QVariant() << "" << "" << false;
    QTest::newRow("letters") << QVariant("abc") << QVariant("x") << "" << "" << false;
  }
  void buscarLocalidad() {
    QFETCH(QVariant, cp);
    QFETCH(QVariant, sub);
    QFETCH(QString, localidad);
    QFETCH(QString, provincia);
    QFETCH(bool, catalogue);
    Ventana v;
    Domicilio* d = v.Add("Comercial");
    v.Show();
    // Filled beforehand so that the rows without a locality show that the old names are removed,
    // and not merely that the boxes were empty from the start.
    d->txtLocalidad->setText("ANTERIOR");
    d->txtProvincia->setText("ANTERIOR");
    de().BuscaLocalidadxCC(1, 1);  // an open search is closed and run again
    d->BuscarLocalidad(cp, sub);
    QCOMPARE(d->txtLocalidad->text(), localidad);
    QCOMPARE(d->txtProvincia->text(), provincia);
    CHECKED(VerifyLayout(d, catalogue));
  }

  void componer_data() {
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("domicilio");
    QTest::addColumn<QString>("barrio");
    // The layout decides which text is kept. With 6300 the street and door make "SAN MARTIN 123"
    // and the list gives CENTRO; with 6360 the typed "CALLE 20 Nº 500" and ESTE stay, although the
    // lists and the door are filled too. The second row's barrio is not compared, as that address
    // has no such box.
    QTest::newRow("catalogue, fiscal") << "Fiscal" << "6300" << "SAN MARTIN 123" << "CENTRO";
    QTest::newRow("catalogue, no barrio columns") << "" << "6300" << "SAN MARTIN 123" << "";
    QTest::newRow("free layout keeps what was typed") << "Comercial" << "6360" << "CALLE 20 Nº 500" << "ESTE";
  }
  void componer() {
    QFETCH(QString, suffix);
    QFETCH(QString, cp);
    QFETCH(QString, domicilio);
    QFETCH(QString, barrio);
    Ventana v;
    Domicilio* d = v.Add(suffix);
    v.Show();
    v.Edit();
    d->txtCodPostal->setText(cp);
    d->txtCodSubPostal->setText("0");
    // The controls of both layouts are filled, whichever is on screen, so the result shows which
    // ones Componer used.
    QTest::keyClicks(d->txtDomicilio, "CALLE 20 Nº 500");
    if (d->txtBarrio) QTest::keyClicks(d->txtBarrio, "ESTE");
    d->dcCalle->SetText("SAN MARTIN");
    if (d->dcBarrio) d->dcBarrio->SetText("CENTRO");
    QTest::keyClicks(d->txtPuerta, "123");
    d->Componer();
    QCOMPARE(d->txtDomicilio->text(), domicilio);
    if (d->txtBarrio) QCOMPARE(d->txtBarrio->text(), barrio);
  }

  // The whole road through an owner's binding: a stored taxpayer is shown, its fiscal address edited in
  // the catalogue, its commercial address moved to 6300/0 through the look-up, and the save composes
  // and stores both.
  void conEnlace() {
    Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre, Cuit, CodPostalFiscal, CodSubPostalFiscal, CalleFiscal, "
         "PuertaFiscal, PisoFiscal, DptoFiscal, BarrioFiscalCod, DomicilioFiscal, BarrioFiscal, "
         "CodPostalComercial, CodSubPostalComercial, DomicilioComercial, BarrioComercial, CodPostalNComercial) "
         "VALUES (12345, 'PRUEBA S.A.', '20123456786', 6300, 0, 1, '123', '2', 'B', 1, 'SAN MARTIN 123', 'CENTRO', "
         "6360, 0, 'CALLE 20 Nº 500', 'ESTE', 'L6360ABC')");
    // Run after the insert, because the list has to be read with the new row in it.
    de().Contribuyentes();
    db::Recordset& rs = de().rsContribuyentes;
    QVERIFY(rs.HasCurrent());

    Ventana v;
    Domicilio* f = v.Add("Fiscal");
    Domicilio* c = v.Add("Comercial");
    ui::Binder binder;
    binder.SetRecordset(&rs);
    f->Enlazar(binder);
    c->Enlazar(binder);
    v.Show();
    // The inserted row holds locality codes but no locality or province names. Those two boxes are
    // filled by this search, while the remaining fields come through the binding.
    f->BuscarLocalidad(rs);
    c->BuscarLocalidad(rs);

    QCOMPARE(f->txtLocalidad->text(), QStringLiteral("SANTA ROSA"));
    CHECKED(VerifyLayout(f, true));
    QCOMPARE(f->dcCalle->Text(), QStringLiteral("SAN MARTIN"));
    QCOMPARE(f->dcBarrio->Text(), QStringLiteral("CENTRO"));
    QCOMPARE(f->txtPuerta->text(), QStringLiteral("123"));
    QCOMPARE(f->txtPiso->text(), QStringLiteral("2"));
    QCOMPARE(f->txtDpto->text(), QStringLiteral("B"));
    QCOMPARE(c->txtLocalidad->text(), QStringLiteral("GENERAL PICO"));
    CHECKED(VerifyLayout(c, false));
    QCOMPARE(c->txtDomicilio->text(), QStringLiteral("CALLE 20 Nº 500"));
    QCOMPARE(c->txtBarrio->text(), QStringLiteral("ESTE"));
    QCOMPARE(c->txtCodPostalN->text(), QStringLiteral("L6360ABC"));

    // Edit: another street and door on the fiscal side, the commercial address moved to 6300/0.
    v.Edit();
    // The binder is suspended for the whole edit and released after the row is updated. In
    // between, the values go to the row through the explicit Write below.
    binder.SetSuspended(true);
    f->dcCalle->SetText("BELGRANO");
    f->dcBarrio->SetText("VILLA ALONSO");
    // keyClicks adds to what the box holds, so without clearing it the 456 would be typed after
    // the stored 123. The commercial door was stored empty and needs no such step.
    f->txtPuerta->clear();
    QTest::keyClicks(f->txtPuerta, "456");
    AlMostrarAyuda("cmdBxCP", "6300", "cmdSeleccion");
    QTest::mouseClick(v.Find<QPushButton>("cmdLocalidadC"), Qt::LeftButton);
    QCOMPARE(c->txtLocalidad->text(), QStringLiteral("SANTA ROSA"));
    CHECKED(VerifyLayout(c, true));
    c->dcCalle->SetText("MITRE");
    c->dcBarrio->SetText("EL FARO");
    QTest::keyClicks(c->txtPuerta, "77");

    // The order matters: Componer builds the address text, Write copies the controls to the row
    // and Update stores it. Writing before composing would store the old "SAN MARTIN 123" beside
    // the new street code.
    f->Componer();
    c->Componer();
    binder.Write();
    rs.Update();
    binder.SetSuspended(false);

    // The list is run again so that the checks read stored values and not the row just edited. The
    // row is then looked up by its number, whatever row is current after the new run.
    de().Contribuyentes();
    QVERIFY(rs.Find(db::Criterion::Equals("NIbrutos", 12345)));
    QCOMPARE(rs.Text("DomicilioFiscal"), QStringLiteral("BELGRANO 456"));
    QCOMPARE(rs.Long("CalleFiscal"), 2);
    QCOMPARE(rs.Text("PuertaFiscal"), QStringLiteral("456"));
    QCOMPARE(rs.Text("BarrioFiscal"), QStringLiteral("VILLA ALONSO"));
    QCOMPARE(rs.Long("BarrioFiscalCod"), 2);
    QCOMPARE(rs.Long("CodPostalComercial"), 6300);
    QCOMPARE(rs.Long("CodSubPostalComercial"), 0);
    QCOMPARE(rs.Text("DomicilioComercial"), QStringLiteral("MITRE 77"));
    QCOMPARE(rs.Long("CalleComercial"), 6);
    QCOMPARE(rs.Text("BarrioComercial"), QStringLiteral("EL FARO"));
    QCOMPARE(rs.Long("BarrioComercialCod"), 6);
  }

  // A provider's single address: the row display follows the grid's row, and a row without a locality
  // leaves the boxes empty.
  void filaDelPropietario() {
    // The two providers differ in their locality: the first has 6300/0, while 9999 matches none.
    // The second also has no street code, and its address lives in the free text alone.
    Exec("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal, Calle, Puerta, Domicilio) "
         "VALUES (1, 'A PROVEEDOR', 6300, 0, 5, '10', 'SARMIENTO 10')");
    Exec("INSERT INTO Proveedores (Proveedor, Nombre, CodPostal, CodSubPostal, Domicilio) "
         "VALUES (2, 'B PROVEEDOR', 9999, 0, 'RUTA 5 KM 3')");
    de().Proveedores();
    db::Recordset& rs = de().rsProveedores;
    Ventana v;
    Domicilio* d = v.Add("");
    ui::Binder binder;
    binder.SetRecordset(&rs);
    d->Enlazar(binder);
    v.Show();

    d->BuscarLocalidad(rs);
    QCOMPARE(rs.Text("Nombre"), QStringLiteral("A PROVEEDOR"));
    QCOMPARE(d->txtLocalidad->text(), QStringLiteral("SANTA ROSA"));
    QCOMPARE(d->dcCalle->Text(), QStringLiteral("SARMIENTO"));
    CHECKED(VerifyLayout(d, true));

    rs.MoveNext();
    // Moving the recordset refreshes the bound fields but the locality names need this call, so an
    // owner has to repeat it after a move.
    d->BuscarLocalidad(rs);
    QCOMPARE(d->txtLocalidad->text(), QString());
    QCOMPARE(d->txtProvincia->text(), QString());
    QCOMPARE(d->txtDomicilio->text(), QStringLiteral("RUTA 5 KM 3"));
    CHECKED(VerifyLayout(d, false));

    rs.MoveFirst();
    CHECKED(VerifyLayout(d, true));  // the layout follows the bound codes by itself
    // Moving on from the last row leaves the recordset without a current row. The "X" below shows
    // that the search then empties the locality instead of leaving the previous one.
    rs.MoveLast();
    rs.MoveNext();
    d->txtLocalidad->setText("X");
    d->BuscarLocalidad(rs);  // no current row
    QCOMPARE(d->txtLocalidad->text(), QString());
  }
};

// Makes the QApplication, which the widgets need, and runs the slots. The class with Q_OBJECT is
// defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(TstDomicilio)
#include "tst_domicilio.moc"
