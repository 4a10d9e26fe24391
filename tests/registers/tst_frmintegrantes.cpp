// The firm members of the active taxpayer, frmIntegrantes, driven by its controls: the list and its row
// display (address layout, locality, spouse), the single-owner refusals, the Save checks in screen order
// with the C.U.I.T. check of document types 20 to 33, the address through the locality look-up, the
// spouse controls that follow the marital status, and the delete that removes exactly the chosen member.
#include <QHeaderView>
#include <QLabel>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/criteria.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "registers/frmintegrantes.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using registers::frmIntegrantes;
using testsupport::ActivateTaxpayer;
using testsupport::Prompts;

namespace {

// The expected prompts are compared as whole strings, so the double spaces and the \r between the
// lines count as part of the text.
const QString kUnipersonalAgregar =
    QStringLiteral("Atención !!! El Tipo de Empresa es unipersonal y tiene cargado el Integrante de Firma");
const QString kUnipersonalModificar = QStringLiteral(
    "Atención !!! No se puede realizar la Modificación\rEl Tipo de Empresa del Contribuyente es Unipersonal, "
    "por lo tanto asume los datos del Contribuyente");
const QString kUnipersonalBorrar = QStringLiteral(
    "Atención !!! No se puede realizar la Baja\rEl Tipo de Empresa del Contribuyente es Unipersonal, "
    "por lo tanto asume los datos del Contribuyente");
// One text serves both documents: the member's own and the spouse's. The tests tell the two cases
// apart by the control that has the focus after the refusal.
const QString kDigitoCuit = QStringLiteral("Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.");
const QString kExistente = QStringLiteral("Atención !!!  Integrante de Firma Existente");

constexpr qint64 kSociedad = 1001;     // partnership (TipoEmpresa 0)
constexpr qint64 kUnipersonal = 3003;  // single-owner firm (TipoEmpresa 1)
// A second firm whose rows must stay out of the list and out of reach of the delete when kSociedad
// is active.
constexpr qint64 kOtro = 4004;

// The controls that Tab visits from the control that has the focus, until it comes back to it.
QStringList TabChain(QWidget* window) {
  // A name is noted before Tab is pressed, so the list begins with the starting control and does
  // not repeat it when the focus comes round. Without a focused control the result is an empty
  // list.
  QStringList names;
  QWidget* start = QApplication::focusWidget();
  QWidget* f = start;
  // The limit of 40 ends the walk when the focus settles into a loop that never returns to the
  // start. The overlong list then fails the comparison and the test does not hang.
  for (int i = 0; f && i < 40; ++i) {
    names << f->objectName();
    QTest::keyClick(f, Qt::Key_Tab);
    f = QApplication::focusWidget();
    // The walk stops on the return to the start, on lost focus, and on a control of another
    // window, whose name is left out.
    if (f == start || !f || f->window() != window) break;
  }
  return names;
}

}  // namespace

// Each test follows the same order: rows are written straight into the database, a taxpayer is
// made active, the window is opened, and from then on the controls are driven by clicks and
// typing. Results are read back both from the controls and with SQL counts, so a value that is
// only displayed and not stored is noticed. The rows must exist before OpenActive for the window
// to show them on opening.
class TstFrmIntegrantes : public testsupport::FormTest<frmIntegrantes> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // ---- data
  void Contribuyente(qint64 nib, const QString& nombre, int tipoEmpresa) {
    de().cn.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion, TipoEmpresa) "
                                   "VALUES (?, ?, '2000-01-01', ?)"),
                    {nib, nombre, tipoEmpresa});
  }
  // The defaults describe an unmarried member (estado 1) in General Pico (6360/0) with a typed
  // domicile, no catalogue street and no spouse. A test sets only the fields that matter to it;
  // for a married member it has to fill estado, nombreC, tipoC and nroC together.
  struct Miembro {
    int tipo = 96;
    // A QVariant, because the delete test stores the text 12345678-6 where the other tests store a
    // number.
    QVariant nro;
    QString nombre;
    int cp = 6360, csp = 0, calle = 0;
    QString puerta, domicilio = QStringLiteral("CALLE 15 Nº 300"), cargo = QStringLiteral("Socio");
    int estado = 1;
    QString nombreC;
    int tipoC = 0;
    qint64 nroC = 0;
  };
  // A member with its document and name, the other fields as Miembro has them.
  static Miembro Persona(int tipo, const QVariant& nro, const QString& nombre) {
    Miembro m;
    m.tipo = tipo;
    m.nro = nro;
    m.nombre = nombre;
    return m;
  }
  // NroDoc goes in through CAST(? AS TEXT): a number still ends up stored as that number, and a text that an
  // earlier version left in the column can be laid out (a bound text is refused for a numeric column).
  void Integrante(qint64 nib, const Miembro& m) {
    // Piso, Dpto and CodPostalN are written as empty literals, so 17 columns take 14 bound values.
    // A new column needs its place in the column list, the VALUES list and the parameter list, in
    // the same order.
    de().cn.Execute(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, CodPostal, "
                                   "CodSubPostal, Calle, Puerta, Piso, Dpto, CodPostalN, Domicilio, Cargo, EstadoCivil, "
                                   "NombreC, TipoDocC, NroDocC) "
                                   "VALUES (?, ?, CAST(? AS TEXT), ?, ?, ?, ?, ?, '', '', '', ?, ?, ?, ?, ?, ?)"),
                    {nib, m.tipo, m.nro, m.nombre, m.cp, m.csp, m.calle, m.puerta, m.domicilio, m.cargo, m.estado,
                     m.nombreC, m.tipoC, m.nroC});
  }
  // Counts rows in the table itself, independent of the recordset the window is showing.
  qint64 Filas(const QString& where, const QVariantList& params) {
    return testsupport::CountRows(QStringLiteral("IntegrantesFirma"), where, params);
  }

  // ---- the window
  ui::MaskedEdit* Doc(const QString& name) { return Ctl<ui::MaskedEdit>(name); }
  ui::DataCombo* Dc(const QString& name) { return Ctl<ui::DataCombo>(name); }
  // The user picks an entry of a data combo.
  void Elegir(const QString& combo, int valor) { Dc(combo)->setCurrentIndex(Dc(combo)->FindBound(valor)); }
  // isVisible() is true only when the window and the parents of the control are shown too, so a
  // negative check means something only after the window has been opened.
  bool Visible(const QString& name) { return Ctl(name)->isVisible(); }
  // The recordset the window displays. It is returned by reference, so moving its current row also
  // moves what the controls show.
  db::Recordset& Rs() { return de().rsIntegrantesFirma; }
  // Makes the named member current and with it the row in the window. Starting from the first row
  // keeps the result independent of where the previous step left the recordset. An unknown name
  // stops the test at this point, before later checks could run against the wrong member.
  void Seleccionar(const QString& nombre) {
    db::Recordset& rs = Rs();
    rs.MoveFirst();
    if (!rs.Find(db::Criterion::Equals(QStringLiteral("Nombre"), nombre)))
      testsupport::Stop(QStringLiteral("no member ") + nombre);
  }
  // The locality button, answered by choosing that locality in the look-up.
  void ElegirLocalidad(int cp, int csp) {
    // The answer has to be set up before the click, because the click is what opens the look-up.
    testsupport::AnswerLocalityLookUp(cp, csp);
    Click(QStringLiteral("cmdLocalidad"));
  }
  // Add with a member in General Pico (free-text domicile), single; the document as typed.
  void Completar(int tipoDoc, const QString& digitos, const QString& nombre) {
    // Expects the window to be in add mode already and leaves the member unsaved. The locality
    // goes before the domicile because it decides which address controls are shown: 6360/0 gives
    // the free-text box. Status 1 keeps the spouse out of the Save checks; a test that needs a
    // spouse changes the status afterwards.
    Elegir(QStringLiteral("dcTipoDoc"), tipoDoc);
    Type(Doc(QStringLiteral("txtNroDoc")), digitos);
    Type(QStringLiteral("txtNombre"), nombre);
    ElegirLocalidad(6360, 0);
    Type(QStringLiteral("txtDomicilio"), QStringLiteral("CALLE 20 Nº 1234"));
    Type(QStringLiteral("txtCargo"), QStringLiteral("Socio Gerente"));
    Elegir(QStringLiteral("dcEstadoCivil"), 1);
  }

 private slots:
  // Runs before each test function and before each data row, so every case starts from a new
  // database with these three taxpayers and no members of its own. If the database is not valid,
  // the case is not run.
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    Contribuyente(kSociedad, QStringLiteral("PEREZ Y GOMEZ S.H."), 0);
    Contribuyente(kUnipersonal, QStringLiteral("UNO SOLO"), 1);
    Contribuyente(kOtro, QStringLiteral("OTRA FIRMA"), 0);
  }

  // The window goes first, while the database behind its recordset still exists.
  void cleanup() {
    w_.reset();
    db_.reset();
  }

  void opensOnTheFirstMemberWithItsRowDisplay() {
    // Stored before ALVAREZ JUANA although it sorts after her, so the check on the first member
    // tells name order from insertion order.
    Integrante(kSociedad, Persona(96, 22333444, QStringLiteral("ZAPATA LUIS")));
    Miembro alvarez = Persona(20, 123456786, QStringLiteral("ALVAREZ JUANA"));
    alvarez.cp = 6300;
    alvarez.calle = 1;
    alvarez.puerta = QStringLiteral("123");
    alvarez.domicilio = QStringLiteral("SAN MARTIN 123");
    alvarez.estado = 2;
    alvarez.nombreC = QStringLiteral("ROMERO PEDRO");
    alvarez.tipoC = 96;
    alvarez.nroC = 20111222;
    Integrante(kSociedad, alvarez);
    // This name would sort before both others. If the list were not limited to the active
    // taxpayer, it would be the first row and the count would be 3.
    Integrante(kOtro, Persona(96, 1, QStringLiteral("AAA DE OTRA FIRMA")));
    ActivateTaxpayer(kSociedad);
    OpenActive();
    frmIntegrantes& w = W();
    QCOMPARE(w.objectName(), QStringLiteral("frmIntegrantes"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Integrantes de Firma"));
    QCOMPARE(Caption(), QString());
    QCOMPARE(Rs().RecordCount(), 2);
    // The first member in name order, shown with its catalogued address and its spouse.
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("ALVAREZ JUANA"));
    QCOMPARE(Dc("dcTipoDoc")->BoundValue().toInt(), 20);
    // The mask puts the hyphen before the ninth digit, so 123456786 reads 12345678-6.
    QCOMPARE(Doc("txtNroDoc")->Text(), QStringLiteral("12345678-6"));
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
    QCOMPARE(Txt("txtProvincia")->text(), QStringLiteral("La Pampa"));
    QVERIFY(Visible("dcCalle"));
    QCOMPARE(Dc("dcCalle")->Text(), QStringLiteral("SAN MARTIN"));
    QVERIFY(Visible("txtPuerta"));
    QVERIFY(!Visible("txtDomicilio"));
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) QVERIFY2(Visible(c), c);
    QCOMPARE(Txt("txtNombreC")->text(), QStringLiteral("ROMERO PEDRO"));
    // ClipText gives the typed digits without the hyphen of the mask. This number has eight
    // digits, so the check digit's place is blank.
    QCOMPARE(Doc("txtNroDocC")->ClipText(), QStringLiteral("20111222"));
    // The grid formats the number on its own, apart from the masked box, so its cell is checked
    // separately. Row 0 is ALVAREZ JUANA.
    const int nro = w.DataGrid1->Model()->ColumnOf(QStringLiteral("NroDoc"));
    QCOMPARE(w.DataGrid1->Model()->index(0, nro).data().toString(), QStringLiteral("12345678-6"));
    // While browsing, the list and the action buttons are usable and the data controls, Save and
    // Cancel are not. Starting an edit turns this round.
    for (const char* on : {"DataGrid1", "cmdAgregar", "cmdModificar", "cmdBorrar", "cmdSalir"})
      QVERIFY2(Ctl(on)->isEnabled(), on);
    for (const char* off : {"cmdGrabar", "cmdCancelar", "dcTipoDoc", "txtNroDoc", "txtNombre", "cmdLocalidad",
                            "txtLocalidad", "txtProvincia", "dcCalle", "txtCargo", "dcEstadoCivil", "txtNombreC",
                            "dcTipoDocC", "txtNroDocC"})
      QVERIFY2(!Ctl(off)->isEnabled(), off);

    // Another row: free layout, its own locality, no spouse; the stored spouse fields are not touched.
    Seleccionar(QStringLiteral("ZAPATA LUIS"));
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
    QVERIFY(Visible("txtDomicilio"));
    QVERIFY(!Visible("dcCalle"));
    QVERIFY(!Visible("txtPuerta"));
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) QVERIFY2(!Visible(c), c);
    Seleccionar(QStringLiteral("ALVAREZ JUANA"));
    QVERIFY(Visible("txtNombreC"));
    QCOMPARE(Filas("NombreC = 'ROMERO PEDRO' AND TipoDocC = 96 AND NroDocC = 20111222", {}), 1);
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void singleOwnerFirmRefusesAddModifyAndDelete() {
    Miembro titular = Persona(96, 30111222, QStringLiteral("UNO SOLO"));
    titular.cargo = QStringLiteral("Titular");
    Integrante(kUnipersonal, titular);
    ActivateTaxpayer(kUnipersonal);
    OpenActive();
    // The log is cleared first so that the prompt found afterwards can only come from this click.
    // A failed check inside the lambda is recorded and leaves the lambda only; the calls after it
    // still run.
    const auto rechazo = [this](const QString& boton, const QString& mensaje) {
      ui::testing::ClearLog();
      Click(boton);
      QCOMPARE(Prompts(), QStringList{mensaje});
      const ui::MsgRecord m = ui::testing::LastMessage();
      QCOMPARE(m.buttons, int(ui::vbCritical));
      QCOMPARE(m.title, QStringLiteral("Atención"));
      // The refusal must come before the window changes mode: no edit is started and the caption
      // of the frame stays empty.
      QVERIFY(!EditMode());
      QCOMPARE(Caption(), QString());
    };
    rechazo(QStringLiteral("cmdAgregar"), kUnipersonalAgregar);
    rechazo(QStringLiteral("cmdModificar"), kUnipersonalModificar);
    rechazo(QStringLiteral("cmdBorrar"), kUnipersonalBorrar);  // refused before any confirmation
    // The refused actions left the member both in the table and in the recordset.
    QCOMPARE(Filas("NIbrutos = ?", {kUnipersonal}), 1);
    QCOMPARE(Rs().RecordCount(), 1);
  }

  // The refusal to add depends on the owner's member being present, not on the firm type alone.
  // With no member stored, the first Add goes through, and it is the second one that is refused.
  void singleOwnerFirmWithoutItsMemberMayAddIt() {
    ActivateTaxpayer(kUnipersonal);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(EditMode());
    QCOMPARE(Caption(), QStringLiteral("  Agregar Integrantes de Firma  "));
    QVERIFY(HasActiveFocus(QStringLiteral("dcTipoDoc")));
    // Type 96 lies outside 20 to 33, so the eight digits are accepted without a check digit.
    Completar(96, QStringLiteral("30111222"), QStringLiteral("UNO SOLO"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NIbrutos = ?", {kUnipersonal}), 1);
    // Now the owner is present: a second member is refused.
    Click(QStringLiteral("cmdAgregar"));
    // The log was empty up to here, so the single prompt belongs to the second Add.
    QCOMPARE(Prompts(), QStringList{kUnipersonalAgregar});
  }

  // Types 20 to 33 are C.U.I.T. prefixes: the type and the nine digits must pass the check digit.
  void documentNumberAndCuitCheck_data() {
    // An empty mensaje marks a row that must save. Otherwise it is the exact refusal expected.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("mensaje");
    // The usual C.U.I.T. weights 5 4 3 2 7 6 5 4 3 2 over 20 and 12345678 add up to 148. 148 mod
    // 11 is 5, and 11 - 5 gives the check digit 6.
    QTest::newRow("20 valid") << 20 << QStringLiteral("123456786") << QString();
    QTest::newRow("20 wrong digit") << 20 << QStringLiteral("123456789") << kDigitoCuit;
    // The prefix takes part in the sum: with 33 the total is 165, which divides evenly by 11, so
    // the same eight digits now need a 0.
    QTest::newRow("33 valid") << 33 << QStringLiteral("123456780") << QString();
    QTest::newRow("33 wrong digit") << 33 << QStringLiteral("123456789") << kDigitoCuit;
    // The same nine digits that fail under 20 and 33 pass here, which shows that the type decides
    // whether the check is made.
    QTest::newRow("DNI not checked") << 96 << QStringLiteral("123456789") << QString();
    QTest::newRow("number empty") << 20 << QString()
                                  << QStringLiteral("Atención !!!  El Nº de documento es de ingreso obligatorio");
    // A zero counts as no number and gets the same message as an empty box.
    QTest::newRow("number zero") << 96 << QStringLiteral("0")
                                 << QStringLiteral("Atención !!!  El Nº de documento es de ingreso obligatorio");
  }
  void documentNumberAndCuitCheck() {
    QFETCH(int, tipo);
    QFETCH(QString, digitos);
    QFETCH(QString, mensaje);
    ActivateTaxpayer(kSociedad);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // All the other fields are valid, so only the document can cause a refusal.
    Completar(tipo, digitos, QStringLiteral("LOPEZ MARIA"));
    Click(QStringLiteral("cmdGrabar"));
    if (mensaje.isEmpty()) {
      QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
      QVERIFY(!EditMode());
      // The number is stored as its digits, a whole number.
      QCOMPARE(de().cn.Scalar(QStringLiteral("SELECT typeof(NroDoc) FROM IntegrantesFirma WHERE NIbrutos = ? AND "
                                             "TipoDoc = ?"),
                              {kSociedad, tipo})
                   .toString(),
               QStringLiteral("integer"));
      // Checks the stored row field by field. The digits are compared as a whole number, so
      // 123456786 must have been stored without its hyphen.
      QCOMPARE(Filas("NIbrutos = ? AND TipoDoc = ? AND NroDoc = ? AND Nombre = 'LOPEZ MARIA' AND Cargo = 'Socio Gerente' "
                     "AND CodPostal = 6360 AND CodSubPostal = 0 AND Domicilio = 'CALLE 20 Nº 1234' AND EstadoCivil = 1",
                     {kSociedad, tipo, digitos.toLongLong()}),
               1);
      QCOMPARE(Doc("txtNroDoc")->ClipText(), digitos);
      // Type and number are part of the member's key, so they are locked again as soon as the row
      // is saved.
      QVERIFY(!Dc("dcTipoDoc")->isEnabled());
      QVERIFY(!Doc("txtNroDoc")->isEnabled());
    } else {
      // A refusal keeps the edit open with the focus on the number, and nothing reaches the table.
      QCOMPARE(Prompts(), QStringList{mensaje});
      QVERIFY(EditMode());
      QVERIFY(HasActiveFocus(QStringLiteral("txtNroDoc")));
      QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 0);
    }
  }

  // Each round fills in just the field that was refused before, so the next message proves which
  // check comes next. Adding a required field to the window means adding a round at its place in
  // this sequence.
  void requiredFieldsInScreenOrder() {
    ActivateTaxpayer(kSociedad);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // Presses Save and expects exactly one prompt, the focus on the control that has to be filled
    // in, and the window still in edit mode.
    const auto grabar = [this](const QString& mensaje, const QString& foco) {
      ui::testing::ClearLog();
      Click(QStringLiteral("cmdGrabar"));
      QCOMPARE(Prompts(), QStringList{mensaje});
      QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
      QVERIFY2(HasActiveFocus(foco), qPrintable(foco));
      QVERIFY(EditMode());
    };
    grabar(QStringLiteral("Atención !!!  El tipo de Documento es de ingreso obligatorio"), QStringLiteral("dcTipoDoc"));
    Elegir(QStringLiteral("dcTipoDoc"), 96);
    grabar(QStringLiteral("Atención !!!  El Nº de documento es de ingreso obligatorio"), QStringLiteral("txtNroDoc"));
    // Eight digits fill the places before the hyphen and leave the check digit's place blank,
    // which is enough for type 96.
    QTest::keyClicks(Doc(QStringLiteral("txtNroDoc")), QStringLiteral("28999888"));
    grabar(QStringLiteral("Atención !!!  El Nombre es de ingreso obligatorio"), QStringLiteral("txtNombre"));
    Type(QStringLiteral("txtNombre"), QStringLiteral("SOSA RAUL"));
    grabar(QStringLiteral("Atención !!!  La Localidad es de ingreso obligatorio"), QStringLiteral("cmdLocalidad"));
    ElegirLocalidad(6300, 1);  // Santa Rosa outside the street catalogue: a typed domicile
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("SANTA ROSA (ZONA QUINTAS)"));
    QVERIFY(Visible("txtDomicilio"));
    grabar(QStringLiteral("Atención !!!  El Domicilio es de ingreso obligatorio"), QStringLiteral("txtDomicilio"));
    Type(QStringLiteral("txtDomicilio"), QStringLiteral("CHACRA 12"));
    grabar(QStringLiteral("Atención !!!  El Cargo es de ingreso obligatorio"), QStringLiteral("txtCargo"));
    Type(QStringLiteral("txtCargo"), QStringLiteral("Socio"));
    grabar(QStringLiteral("Atención !!!  El Estado Civil es de ingreso obligatorio"), QStringLiteral("dcEstadoCivil"));
    // Status 3 needs no spouse: the member saves without the spouse's name or document.
    Elegir(QStringLiteral("dcEstadoCivil"), 3);
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NroDoc = 28999888 AND Domicilio = 'CHACRA 12' AND CodSubPostal = 1", {}), 1);
  }

  // Locality 6300/0 has a street catalogue, so the street combo and the door box take the place of
  // the typed domicile. The street is asked for before the door.
  void catalogueAddressNeedsStreetAndDoor() {
    ActivateTaxpayer(kSociedad);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    Elegir(QStringLiteral("dcTipoDoc"), 96);
    QTest::keyClicks(Doc(QStringLiteral("txtNroDoc")), QStringLiteral("28999888"));
    Type(QStringLiteral("txtNombre"), QStringLiteral("SOSA RAUL"));
    ElegirLocalidad(6300, 0);
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
    QCOMPARE(Txt("txtProvincia")->text(), QStringLiteral("La Pampa"));
    // The name of the locality is filled in by the look-up only. It stays disabled even while the
    // member is being added.
    QVERIFY(!Txt("txtLocalidad")->isEnabled());
    QVERIFY(Visible("dcCalle"));
    QVERIFY(Visible("txtPuerta"));
    QVERIFY(!Visible("txtDomicilio"));
    // Position and status are filled in ahead, so that once the address is complete nothing else
    // can stop the save.
    Type(QStringLiteral("txtCargo"), QStringLiteral("Socio"));
    Elegir(QStringLiteral("dcEstadoCivil"), 1);
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(Prompts(), QStringList{QStringLiteral("Atención !!!  La Calle es de ingreso obligatorio")});
    QVERIFY(HasActiveFocus(QStringLiteral("dcCalle")));
    // Street 1 is SAN MARTIN, the name that comes back in the stored domicile below.
    Elegir(QStringLiteral("dcCalle"), 1);
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(Prompts(), QStringList{QStringLiteral("Atención !!!  El Nº de Puerta es de ingreso obligatorio")});
    QVERIFY(HasActiveFocus(QStringLiteral("txtPuerta")));
    Type(QStringLiteral("txtPuerta"), QStringLiteral("123"));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    // The domicile is composed from the street's name and the door.
    QCOMPARE(Filas("NroDoc = 28999888 AND CodPostal = 6300 AND CodSubPostal = 0 AND Calle = 1 AND Puerta = '123' "
                   "AND Domicilio = 'SAN MARTIN 123'",
                   {}),
             1);
  }

  // The list shows at least ten members in the window's first size, and nothing moves when the mode
  // changes the frame's caption or the spouse's row shows and hides.
  void listAndLayout() {
    ActivateTaxpayer(kSociedad);
    OpenActive();
    ui::DataGrid* grid = W().DataGrid1;
    // The viewport leaves out the column header, so the height is compared with ten rows of data
    // alone.
    QVERIFY2(grid->viewport()->height() >= 10 * grid->verticalHeader()->defaultSectionSize(),
             qPrintable(QString::number(grid->viewport()->height())));
    // Positions are taken relative to the window, so a shift of any container in between shows up
    // as well.
    const QPoint at = grid->mapTo(&W(), QPoint(0, 0));
    const QPoint nombre = Ctl("txtNombre")->mapTo(&W(), QPoint(0, 0));
    Click(QStringLiteral("cmdAgregar"));
    // A new member has no status, so this sequence shows the spouse's row, hides it and shows it
    // again. The positions are compared after each step.
    for (int estado : {2, 1, 2}) {
      Elegir(QStringLiteral("dcEstadoCivil"), estado);
      QCoreApplication::processEvents();  // the layout requests
      QCOMPARE(grid->mapTo(&W(), QPoint(0, 0)), at);
      QCOMPARE(Ctl("txtNombre")->mapTo(&W(), QPoint(0, 0)), nombre);
    }
  }

  // The document boxes of a new member start at the row's 0, shown empty: the numbers typed from the
  // boxes' start are stored exactly, with no 0 left in the check digit's place.
  void documentsTypedOverZeroAreStoredExactly() {
    ActivateTaxpayer(kSociedad);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // The mask has eight places, a hyphen and one more place. The 0 of the new row is shown as
    // blanks.
    QCOMPARE(Doc("txtNroDoc")->displayText(), QStringLiteral("        - "));
    testsupport::TypeAtStart(&W(), QStringLiteral("txtNroDoc"), QStringLiteral("28999888"));
    Elegir(QStringLiteral("dcTipoDoc"), 96);
    Type(QStringLiteral("txtNombre"), QStringLiteral("SOSA RAUL"));
    ElegirLocalidad(6360, 0);
    Type(QStringLiteral("txtDomicilio"), QStringLiteral("CALLE 20 Nº 1234"));
    Type(QStringLiteral("txtCargo"), QStringLiteral("Socio Gerente"));
    // Married has to be chosen before the spouse is typed, because the spouse controls are hidden
    // until then.
    Elegir(QStringLiteral("dcEstadoCivil"), 2);
    Type(QStringLiteral("txtNombreC"), QStringLiteral("DIAZ ELENA"));
    Elegir(QStringLiteral("dcTipoDocC"), 96);
    QCOMPARE(Doc("txtNroDocC")->displayText(), QStringLiteral("        - "));
    testsupport::TypeAtStart(&W(), QStringLiteral("txtNroDocC"), QStringLiteral("23456789"));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    // Had a 0 stayed in the ninth place, 28999888 would have been stored as 289998880. The typeof
    // test also rejects a number kept as text.
    QCOMPARE(Filas("NroDoc = 28999888 AND NroDocC = 23456789 AND typeof(NroDocC) = 'integer'", {}), 1);
  }

  void marriedShowsAndRequiresTheSpouse() {
    ActivateTaxpayer(kSociedad);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // A new member starts without a status: no spouse controls.
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) QVERIFY2(!Visible(c), c);
    Completar(96, QStringLiteral("28999888"), QStringLiteral("SOSA RAUL"));
    // Choosing married shows and enables the spouse controls and moves the focus to the spouse's
    // name, as the checks below expect.
    Elegir(QStringLiteral("dcEstadoCivil"), 2);
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) {
      QVERIFY2(Visible(c), c);
      QVERIFY2(Ctl(c)->isEnabled(), c);
    }
    QVERIFY(HasActiveFocus(QStringLiteral("txtNombreC")));

    // As in the required fields test: one prompt, the focus on the control at fault, and the edit
    // still open.
    const auto grabar = [this](const QString& mensaje, const QString& foco) {
      ui::testing::ClearLog();
      Click(QStringLiteral("cmdGrabar"));
      QCOMPARE(Prompts(), QStringList{mensaje});
      QVERIFY2(HasActiveFocus(foco), qPrintable(foco));
      QVERIFY(EditMode());
    };
    grabar(QStringLiteral("Atención !!!  El Nombre del Conyuge es de ingreso obligatorio"), QStringLiteral("txtNombreC"));
    Type(QStringLiteral("txtNombreC"), QStringLiteral("DIAZ ELENA"));
    // Type 27 lies between 20 and 33, so the spouse's number goes through the check digit too.
    Elegir(QStringLiteral("dcTipoDocC"), 27);
    Doc(QStringLiteral("txtNroDocC"))->clear();
    grabar(QStringLiteral("Atención !!!  El Nº de Documento del Conyuge es de ingreso obligatorio"),
           QStringLiteral("txtNroDocC"));
    // With 27 and 12345678 the weighted sum is 176, a multiple of 11, so the check digit must be
    // 0. The 9 typed here is refused and the 0 typed next is accepted.
    QTest::keyClicks(Doc(QStringLiteral("txtNroDocC")), QStringLiteral("123456789"));
    grabar(kDigitoCuit, QStringLiteral("txtNroDocC"));
    Type(Doc(QStringLiteral("txtNroDocC")), QStringLiteral("123456780"));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NroDoc = 28999888 AND EstadoCivil = 2 AND NombreC = 'DIAZ ELENA' AND TipoDocC = 27 "
                   "AND NroDocC = 123456780",
                   {}),
             1);
    QVERIFY(Visible("txtNombreC"));  // the saved row is married

    // Modify to single: the spouse controls hide and the spouse is cleared.
    Click(QStringLiteral("cmdModificar"));
    QCOMPARE(Caption(), QStringLiteral("  Modificar Integrante de Firma  "));
    // Modify leaves the key locked, so the focus starts on the name and not on the document type.
    QVERIFY(!Dc("dcTipoDoc")->isEnabled());
    QVERIFY(!Doc("txtNroDoc")->isEnabled());
    QVERIFY(HasActiveFocus(QStringLiteral("txtNombre")));
    QVERIFY(Txt("txtNombreC")->isEnabled());
    Elegir(QStringLiteral("dcEstadoCivil"), 1);
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) {
      QVERIFY2(!Visible(c), c);
      QVERIFY2(!Ctl(c)->isEnabled(), c);
    }
    QCOMPARE(Txt("txtNombreC")->text(), QString());
    QCOMPARE(Dc("dcTipoDocC")->BoundValue().toInt(), 0);
    QCOMPARE(Doc("txtNroDocC")->ClipText(), QString());  // 0 shows empty
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    // The cleared spouse is stored as an empty text and zeros. These comparisons would not match
    // NULL.
    QCOMPARE(Filas("NroDoc = 28999888 AND EstadoCivil = 1 AND NombreC = '' AND TipoDocC = 0 AND NroDocC = 0", {}), 1);

    // Back to married on the next edit: the spouse controls are usable again.
    Click(QStringLiteral("cmdModificar"));
    Elegir(QStringLiteral("dcEstadoCivil"), 2);
    QVERIFY(Txt("txtNombreC")->isEnabled());
    QVERIFY(Dc("dcTipoDocC")->isEnabled());
    Click(QStringLiteral("cmdCancelar"));
    // Cancel brings back the saved status, single, and with it the hidden spouse controls.
    QVERIFY(!Visible("txtNombreC"));
    QCOMPARE(Filas("EstadoCivil = 1", {}), 1);
  }

  // A status change that disabled the spouse controls while editing one member does not leave them
  // disabled for the next member that is modified.
  void spouseControlsUsableWhenModifyingAMarriedMember() {
    // One unmarried and one married member: the first edit disables the spouse controls and the
    // second one needs them enabled again.
    Integrante(kSociedad, Persona(96, 22333444, QStringLiteral("ZAPATA LUIS")));
    Miembro alvarez = Persona(96, 20111222, QStringLiteral("ALVAREZ JUANA"));
    alvarez.estado = 2;
    alvarez.nombreC = QStringLiteral("ROMERO PEDRO");
    alvarez.tipoC = 96;
    alvarez.nroC = 20333444;
    Integrante(kSociedad, alvarez);
    ActivateTaxpayer(kSociedad);
    OpenActive();
    // Has to be selected, because the window opens on ALVAREZ JUANA, the first in name order.
    Seleccionar(QStringLiteral("ZAPATA LUIS"));
    Click(QStringLiteral("cmdModificar"));
    Elegir(QStringLiteral("dcEstadoCivil"), 3);
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    // Label44 is left out of this loop because, unlike the boxes, the caption stays enabled while
    // browsing, as the check on it below shows.
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC"}) QVERIFY2(!Ctl(c)->isEnabled(), c);

    Seleccionar(QStringLiteral("ALVAREZ JUANA"));
    QVERIFY(Ctl("Label44")->isEnabled());  // the caption is not left greyed
    Click(QStringLiteral("cmdModificar"));
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) {
      QVERIFY2(Visible(c), c);
      QVERIFY2(Ctl(c)->isEnabled(), c);
    }
    Type(QStringLiteral("txtNombreC"), QStringLiteral("ROMERO PEDRO JOSE"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    // Only the name of the spouse was typed again, so the type and number must come through the
    // save as they were.
    QCOMPARE(Filas("Nombre = 'ALVAREZ JUANA' AND NombreC = 'ROMERO PEDRO JOSE' AND TipoDocC = 96 AND NroDocC = 20333444",
                   {}),
             1);
    // The edit of the second member left the status saved for the first one alone.
    QCOMPARE(Filas("Nombre = 'ZAPATA LUIS' AND EstadoCivil = 3", {}), 1);
  }

  // The keyboard goes through the member in screen order: document, name, the address as laid out, the
  // position, the marital status and, for a married member, the spouse.
  void tabOrderFollowsTheScreen() {
    ActivateTaxpayer(kSociedad);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // The catalogue layout together with a married member gives the longest chain of controls.
    ElegirLocalidad(6300, 0);
    Elegir(QStringLiteral("dcEstadoCivil"), 2);
    // The walk begins at the focused control, so the focus is put on the first field of the
    // member.
    Ctl(QStringLiteral("dcTipoDoc"))->setFocus();
    // The list and the Add, Modify and Delete buttons are not part of the chain while a member is
    // being edited. The locality takes part through its button, since its text boxes are disabled.
    QCOMPARE(TabChain(&W()),
             QStringList({"dcTipoDoc", "txtNroDoc", "txtNombre", "cmdLocalidad", "dcCalle", "txtPuerta", "txtPiso",
                          "txtDpto", "txtCodPostalN", "txtCargo", "dcEstadoCivil", "txtNombreC", "dcTipoDocC",
                          "txtNroDocC", "cmdGrabar", "cmdCancelar"}));
    // The typed domicile replaces street, door, floor and flat in the chain, and a single status
    // takes out the spouse. CodPostalN belongs to both layouts.
    ElegirLocalidad(6360, 0);
    Elegir(QStringLiteral("dcEstadoCivil"), 1);
    Ctl(QStringLiteral("dcTipoDoc"))->setFocus();
    QCOMPARE(TabChain(&W()), QStringList({"dcTipoDoc", "txtNroDoc", "txtNombre", "cmdLocalidad", "txtDomicilio",
                                          "txtCodPostalN", "txtCargo", "dcEstadoCivil", "cmdGrabar", "cmdCancelar"}));
  }

  // A member of the same firm with the same type and number is refused even under another name,
  // and the typed data stays in the window to be corrected.
  void duplicateDocumentIsRefused() {
    Integrante(kSociedad, Persona(20, 123456786, QStringLiteral("ALVAREZ JUANA")));
    ActivateTaxpayer(kSociedad);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    Completar(20, QStringLiteral("123456786"), QStringLiteral("OTRA PERSONA"));
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(Prompts(), QStringList{kExistente});
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QVERIFY(EditMode());
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("OTRA PERSONA"));
    // Another number saves.
    ui::testing::ClearLog();
    Type(Doc(QStringLiteral("txtNroDoc")), QStringLiteral("123456780"));
    // The type changes together with the number: under 20 these eight digits need the check digit
    // 6, while under 33 the 0 just typed is right.
    Elegir(QStringLiteral("dcTipoDoc"), 33);
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 2);
  }

  void modifyKeepsTheKey() {
    Integrante(kSociedad, Persona(96, 22333444, QStringLiteral("ZAPATA LUIS")));
    ActivateTaxpayer(kSociedad);
    OpenActive();
    // The only member is already current when the window opens, so it is not selected first.
    Click(QStringLiteral("cmdModificar"));
    Type(QStringLiteral("txtCargo"), QStringLiteral("Administrador"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    // The changed position is stored under the same type and number, and the status that was not
    // touched keeps its value.
    QCOMPARE(Filas("TipoDoc = 96 AND NroDoc = 22333444 AND Cargo = 'Administrador' AND EstadoCivil = 1", {}), 1);
    QVERIFY(!Dc("dcTipoDoc")->isEnabled());
    QVERIFY(!Doc("txtNroDoc")->isEnabled());
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
  }

  void cancelDropsTheNewMember() {
    Integrante(kSociedad, Persona(96, 22333444, QStringLiteral("ZAPATA LUIS")));
    ActivateTaxpayer(kSociedad);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // A new member starts without a locality and does not show the one of the row that was current
    // before.
    QCOMPARE(Txt("txtLocalidad")->text(), QString());
    Completar(96, QStringLiteral("11222333"), QStringLiteral("NUEVO"));
    Click(QStringLiteral("cmdCancelar"));
    QVERIFY(!EditMode());
    QCOMPARE(Caption(), QString());
    // Counts the whole table, so a row left behind under any taxpayer would be found.
    QCOMPARE(Filas("1 = 1", {}), 1);
    // The window is back on the member that was current before Add, with its locality and document
    // type shown again.
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("ZAPATA LUIS"));
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
    QCOMPARE(Dc("dcTipoDoc")->BoundValue().toInt(), 96);
    QVERIFY(!Dc("dcTipoDoc")->isEnabled());
  }

  // The delete finds the member by its whole key with bound values: a number kept with its hyphen by an
  // earlier version is not read as a subtraction, and no other member goes with it.
  void deleteRemovesExactlyThatMember() {
    // A number stored as text by an earlier version.
    Integrante(kSociedad, Persona(20, QStringLiteral("12345678-6"), QStringLiteral("CARRIZO ANA")));
    Integrante(kSociedad, Persona(20, 12345672, QStringLiteral("DIAZ JOSE")));  // 12345678 - 6 = 12345672
    // Same number as ALVAREZ JUANA but another type. It would be deleted with her if the type were
    // left out of the key.
    Integrante(kSociedad, Persona(96, 123456786, QStringLiteral("ESPINOSA RITA")));
    const Miembro alvarez = Persona(20, 123456786, QStringLiteral("ALVAREZ JUANA"));
    Integrante(kSociedad, alvarez);
    Integrante(kOtro, alvarez);  // the same person in another firm
    ActivateTaxpayer(kSociedad);
    OpenActive();

    Seleccionar(QStringLiteral("CARRIZO ANA"));
    // The number stored as text with its hyphen is shown just like one stored as 123456786.
    QCOMPARE(Doc("txtNroDoc")->Text(), QStringLiteral("12345678-6"));
    // The answer is queued before the click, because the confirmation comes up during the click.
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrar"));
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord ask = ui::testing::LastMessage();
    QCOMPARE(ask.prompt, QStringLiteral("¿Confirma el Borrado del Integrante de Firma CARRIZO ANA ?"));
    // The second button, Cancel, is the default, so pressing Enter at the question does not delete
    // the member.
    QCOMPARE(ask.buttons, int(ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2));
    QCOMPARE(ask.title, QStringLiteral("Borrado de Registros"));
    QCOMPARE(Filas("Nombre = 'CARRIZO ANA'", {}), 0);
    // Four members less CARRIZO ANA. DIAZ JOSE, whose number equals the result of the subtraction,
    // has to be among the three left.
    QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 3);
    QCOMPARE(Rs().RecordCount(), 3);

    ui::testing::ClearLog();
    Seleccionar(QStringLiteral("ALVAREZ JUANA"));
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrar"));
    QCOMPARE(Filas("NIbrutos = ? AND Nombre = 'ALVAREZ JUANA'", {kSociedad}), 0);
    // DIAZ JOSE and ESPINOSA RITA remain. The next two checks cover the same person in the other
    // firm and the same number under another type.
    QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 2);
    QCOMPARE(Filas("NIbrutos = ?", {kOtro}), 1);
    QCOMPARE(Filas("TipoDoc = 96 AND NroDoc = 123456786", {}), 1);

    // Cancel on the confirmation deletes nothing.
    ui::testing::QueueAnswer(ui::vbCancel);
    Click(QStringLiteral("cmdBorrar"));
    // The count is still the 2 of the previous delete.
    QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 2);
  }

  // Opens the window by way of its menu entry point, Mostrar, and not through OpenActive. The only
  // member is stored under kOtro, so a row count of 1 shows that the recordset was opened for the
  // active taxpayer.
  void menuOpensTheWindowOnTheActiveTaxpayer() {
    Integrante(kOtro, Persona(96, 22333444, QStringLiteral("ZAPATA LUIS")));
    ActivateTaxpayer(kOtro);
    const testsupport::MenuShown menu =
        testsupport::ShowThroughMenu(QStringLiteral("frmIntegrantes"), &frmIntegrantes::Mostrar, Rs());
    QVERIFY(menu.shown);
    QCOMPARE(menu.title, QStringLiteral("Integrantes de Firma"));
    QCOMPARE(menu.rows, 1);
  }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because a class with Q_OBJECT that is defined in a .cpp file needs its generated code in the
// same file, below the class.
QTEST_MAIN(TstFrmIntegrantes)
#include "tst_frmintegrantes.moc"
