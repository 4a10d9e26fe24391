// The shared routines that show boxes or work on a window's controls: the unbinding of data combos and
// the VB-named check-digit routines, which show the domain check's refusal in a box.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/ui/datacombo.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "shell/rutinas_comunes.h"
#include "support/messages.h"

// Drives the shared routines with widgets built inside each test and reads the outcome from the
// recorded message log and from the widgets themselves. The data functions supply the rows, and
// the function of the same name builds what it needs, calls one routine and compares return value,
// box and control state. The log is shared by the whole process, so it is emptied before each run;
// the size and emptiness checks depend on that.
class TstRutinasComunesUi : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test function, so test mode is already on when a routine shows its
  // first box.
  void initTestCase() { ui::testing::SetTestMode(true); }
  // QtTest calls this before each data row too, so a box from one row can't be counted in the
  // next.
  void init() { ui::testing::ClearLog(); }

  void desvinculaControles();
  void desvinculaControlesDeLaVentana();
  void validaCuitShowsTheRefusal_data();
  void validaCuitShowsTheRefusal();
  void validaInscripcionShowsTheRefusal_data();
  void validaInscripcionShowsTheRefusal();
  void mostrarRechazo_data();
  void mostrarRechazo();
};

// A refusal raises the tab that holds its control (through nested tabs), shows its message as a critical
// "Atención" box and then puts the focus on the control with its text selected; without a control found,
// it raises the tab it names and sets no focus of its own.
void TstRutinasComunesUi::mostrarRechazo_data() {
  // foco is the object name looked up in the window and solapa the outer tab to raise when that
  // lookup finds nothing; the rows without a tab pass -1.
  QTest::addColumn<QString>("foco");
  QTest::addColumn<int>("solapa");
  QTest::addColumn<int>("exterior");   // the outer tab shown afterwards
  QTest::addColumn<int>("interior");   // the inner tab shown afterwards
  QTest::addColumn<QString>("enfocado");
  // txtImporte sits on page 1 of the outer tabs, so 1 is expected there, while the inner tabs stay
  // on their first page, 0.
  QTest::newRow("box on the outer second tab") << "txtImporte" << -1 << 1 << 0 << "txtImporte";
  // Both levels have to move: page 2 of the outer tabs holds the inner ones, and the box is on
  // inner page 1.
  QTest::newRow("box inside the inner tab") << "txtComprobante" << -1 << 2 << 1 << "txtComprobante";
  // Tab 2 is named, but the box is on tab 1; ending on 1 shows that the control decides.
  QTest::newRow("control name wins over the tab") << "txtImporte" << 2 << 1 << 0 << "txtImporte";
  QTest::newRow("no control: the named tab") << "" << 2 << 2 << 0 << "";
  QTest::newRow("unknown control: the named tab") << "txtNoExiste" << 1 << 1 << 0 << "";
}

void TstRutinasComunesUi::mostrarRechazo() {
  QFETCH(QString, foco);
  QFETCH(int, solapa);
  QFETCH(int, exterior);
  QFETCH(int, interior);
  QFETCH(QString, enfocado);
  QWidget ventana;
  auto* layout = new QVBoxLayout(&ventana);
  auto* tabs = new QTabWidget;
  layout->addWidget(tabs);
  auto* p0 = new QWidget;
  auto* txtPrimero = new QLineEdit(p0);
  txtPrimero->setObjectName(QStringLiteral("txtPrimero"));
  auto* p1 = new QWidget;
  auto* txtImporte = new QLineEdit(QStringLiteral("12,50"), p1);
  txtImporte->setObjectName(QStringLiteral("txtImporte"));
  auto* p2 = new QWidget;
  auto* internas = new QTabWidget(p2);
  // An empty first page keeps the inner tabs at 0 to begin with, so reaching txtComprobante on
  // page 1 needs a real change.
  internas->addTab(new QWidget, QStringLiteral("a"));
  auto* p21 = new QWidget;
  auto* txtComprobante = new QLineEdit(QStringLiteral("0001"), p21);
  txtComprobante->setObjectName(QStringLiteral("txtComprobante"));
  internas->addTab(p21, QStringLiteral("b"));
  tabs->addTab(p0, QStringLiteral("0"));
  tabs->addTab(p1, QStringLiteral("1"));
  tabs->addTab(p2, QStringLiteral("2"));
  // Focus is only reported for the active window, so the window is shown, exposed and activated
  // before txtPrimero takes the focus. Starting from that box makes a later focus on another one a
  // visible change.
  ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ventana));
  ventana.activateWindow();
  txtPrimero->setFocus();
  QTRY_VERIFY(txtPrimero->hasFocus());

  // The call returns false after showing the box, so a check can return its result directly as
  // "not valid".
  QVERIFY(!core::MostrarRechazo(&ventana, core::Rechazo{QStringLiteral("Atención !!!  Mal"), foco, solapa}));
  QCOMPARE(ui::testing::Log().size(), 1);
  QCOMPARE(ui::testing::Log().first().prompt, QStringLiteral("Atención !!!  Mal"));
  QCOMPARE(ui::testing::Log().first().title, QStringLiteral("Atención"));
  QCOMPARE(ui::testing::Log().first().buttons & ui::vbCritical, int(ui::vbCritical));
  QCOMPARE(tabs->currentIndex(), exterior);
  QCOMPARE(internas->currentIndex(), interior);
  // Rows without an expected control end here; where the focus stands is not compared for them.
  if (enfocado.isEmpty()) return;
  auto* box = ventana.findChild<QLineEdit*>(enfocado);
  // The focus may arrive only after events are processed, so this retries instead of comparing
  // once.
  QTRY_COMPARE(QApplication::focusWidget(), box);
  QCOMPARE(box->selectedText(), box->text());
}

void TstRutinasComunesUi::desvinculaControles() {
  QWidget form;
  // The combos are children of the form on the stack, which deletes them when the test ends.
  auto* dcProvincia = new QComboBox(&form);
  dcProvincia->setObjectName(QStringLiteral("dcProvincia"));
  dcProvincia->setProperty("DataField", QStringLiteral("Provincia"));
  auto* dcCalle = new QComboBox(&form);
  dcCalle->setProperty("DataField", QStringLiteral("Calle"));
  auto* txtNombre = new QLineEdit(&form);
  txtNombre->setProperty("DataField", QStringLiteral("Nombre"));

  // No combos: nothing changes.
  Desvincula_Controles(QList<QObject*>());
  QCOMPARE(dcProvincia->property("DataField").toString(), QStringLiteral("Provincia"));

  Desvincula_Controles(QList<QComboBox*>{dcProvincia, dcCalle});
  // A removed property and an empty one both read as an empty string here, so either way of
  // unbinding satisfies the comparison.
  QCOMPARE(dcProvincia->property("DataField").toString(), QString());
  QCOMPARE(dcCalle->property("DataField").toString(), QString());
  // This box was not in the list, so its binding has to survive.
  QCOMPARE(txtNombre->property("DataField").toString(), QStringLiteral("Nombre"));
  QVERIFY(ui::testing::Log().isEmpty());
}

// Given the window itself, every data combo on it is unbound, however deep in tabs and frames it stands;
// controls of every other class keep their data field.
void TstRutinasComunesUi::desvinculaControlesDeLaVentana() {
  QWidget form;
  auto* tabs = new QTabWidget(&form);
  auto* pagina = new QWidget;
  tabs->addTab(pagina, QStringLiteral("Datos"));
  auto* marco = new QGroupBox(pagina);
  // This combo is several levels down (tabs, page, group box), while dcTipoIngreso is a direct
  // child of the form; both must be reached from the form alone.
  auto* dcLocalidad = new ui::DataCombo(marco);
  dcLocalidad->SetDataField(QStringLiteral("CodLocalidad"));
  auto* dcTipoIngreso = new ui::DataCombo(&form);
  dcTipoIngreso->SetDataField(QStringLiteral("TipoIngreso"));
  // A plain combo carrying the same property keeps it when the window is given, although the list
  // form of the call clears plain combos passed to it.
  auto* cboLista = new QComboBox(&form);
  cboLista->setProperty("DataField", QStringLiteral("Lista"));
  auto* txtNombre = new QLineEdit(pagina);
  txtNombre->setProperty("DataField", QStringLiteral("Nombre"));
  auto* txtCuit = new ui::MaskedEdit(QStringLiteral("##-########-#"), marco);
  txtCuit->setProperty("DataField", QStringLiteral("Cuit"));
  auto* chkActivo = new QCheckBox(marco);
  chkActivo->setProperty("DataField", QStringLiteral("Activo"));

  Desvincula_Controles(&form);
  QCOMPARE(dcLocalidad->DataField(), QString());
  QCOMPARE(dcTipoIngreso->DataField(), QString());
  QCOMPARE(cboLista->property("DataField").toString(), QStringLiteral("Lista"));
  QCOMPARE(txtNombre->property("DataField").toString(), QStringLiteral("Nombre"));
  QCOMPARE(txtCuit->property("DataField").toString(), QStringLiteral("Cuit"));
  QCOMPARE(chkActivo->property("DataField").toString(), QStringLiteral("Activo"));

  // A window without data combos: nothing changes.
  QWidget otra;
  auto* txtOtro = new QLineEdit(&otra);
  txtOtro->setProperty("DataField", QStringLiteral("Otro"));
  Desvincula_Controles(&otra);
  QCOMPARE(txtOtro->property("DataField").toString(), QStringLiteral("Otro"));
  QVERIFY(ui::testing::Log().isEmpty());
}

// The box is the domain check's refusal, shown with OK alone; a number that passes shows nothing.
void TstRutinasComunesUi::validaCuitShowsTheRefusal_data() {
  QTest::addColumn<QString>("cuit");
  QTest::addColumn<bool>("valido");
  QTest::addColumn<QString>("mensaje");
  // The weights 5 4 3 2 7 6 5 4 3 2 over 2012345678 add up to 148; 148 mod 11 is 5, and 11 - 5
  // gives the check digit 6. The next row changes only that digit.
  QTest::newRow("valid") << "20-12345678-6" << true << QString();
  QTest::newRow("wrong check digit") << "20-12345678-7" << false
                                     << "Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.";
  // This is how a partly filled mask reads: blanks hold the free places, so the text still has 13
  // characters and its length alone doesn't show that digits are missing.
  QTest::newRow("incomplete") << "20-1234567 - " << false << "Atención !!! El número de C.U.I.T. no está completo.";
}

void TstRutinasComunesUi::validaCuitShowsTheRefusal() {
  QFETCH(QString, cuit);
  QFETCH(bool, valido);
  QFETCH(QString, mensaje);
  QCOMPARE(Valida_Cuit(cuit), valido);
  // An empty message marks a number that passes, for which any recorded box is a failure.
  if (mensaje.isEmpty()) {
    QVERIFY(ui::testing::Log().isEmpty());
    return;
  }
  COMPARE_ONLY_MESSAGE(mensaje, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Error"));
}

void TstRutinasComunesUi::validaInscripcionShowsTheRefusal_data() {
  QTest::addColumn<QString>("numero");
  QTest::addColumn<bool>("valido");
  QTest::addColumn<QString>("mensaje");
  // Style and title are columns here because the two refusals differ: a wrong digit gives a
  // critical "Atención" box, a short number an exclamation titled "Error".
  QTest::addColumn<int>("estilo");
  QTest::addColumn<QString>("titulo");
  // The style 0 and the empty title are placeholders, since a valid row returns before they are
  // compared.
  QTest::newRow("valid") << "1234565" << true << QString() << 0 << QString();
  QTest::newRow("wrong check digit") << "1234566" << false << "Atención !!!  Nº de Inscripción incorrecto"
                                     << (ui::vbOKOnly | ui::vbCritical) << "Atención";
  QTest::newRow("five digits") << "12345" << false << "Atención !!! El número de Inscripción no está completo"
                               << (ui::vbOKOnly | ui::vbExclamation) << "Error";
}

void TstRutinasComunesUi::validaInscripcionShowsTheRefusal() {
  QFETCH(QString, numero);
  QFETCH(bool, valido);
  QFETCH(QString, mensaje);
  QFETCH(int, estilo);
  QFETCH(QString, titulo);
  QCOMPARE(Valida_Inscripcion(numero), valido);
  if (mensaje.isEmpty()) {
    QVERIFY(ui::testing::Log().isEmpty());
    return;
  }
  COMPARE_ONLY_MESSAGE(mensaje, estilo, titulo);
}

QTEST_MAIN(TstRutinasComunesUi)
#include "tst_rutinas_comunes.moc"
