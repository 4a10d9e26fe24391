// Save of the taxpayer window, driven by its controls: the checks in screen order with their messages,
// tabs and focus; a new one-owner taxpayer with its owner's row and composed catalogue address; the
// provisional number reserved only when it came from the button; a replaced provisional number carrying
// members and activities; the owner's row refreshed without touching the other members; the duplicate
// number and a failure half-way leaving the database as it was and the form as it was typed; texts with
// quotes and semicolons stored verbatim.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "annual_print/diskette.h"
#include "annual_print/diskette_grabar.h"
#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "shell/ventanas.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "taxpayers/domicilio.h"
#include "taxpayers/frmcontribuyente.h"

using core::de;
using taxpayers::frmContribuyente;
using testsupport::Exec;
using testsupport::Scalar;

namespace {

// A successful save of a new taxpayer ends with this reminder, so the tests below use it as their
// sign that Save got through its checks. It needs the member or activity data to be missing: the
// modification of a taxpayer that already has members expects no message at all.
const QString kRecuerdeCompletar = QStringLiteral(
    "Recuerde !!  Para completar la carga del Contribuyente, debe cargar las Actividades a desarrollar e "
    "Integrantes de Firma");
const QString kExistente = QStringLiteral("Atención !!!  Contribuyente Existente");
// Save answers with this same text for a wrong taxpayer number and for a wrong withholding agent
// number. The text alone does not tell the two apart, so checksInScreenOrder also compares the tab
// and the focused control.
const QString kInscripcionIncorrecta = QStringLiteral("Atención !!!  Nº de Inscripción incorrecto");
// An empty C.U.I.T. box hands its digits (none) to the check: incomplete.
const QString kCuitIncompleto = QStringLiteral("Atención !!! El número de C.U.I.T. no está completo.");
// Shared by the spouse's and the owner's document when their type is a C.U.I.T. one. As with the
// registration number message, the focused control tells which of the two was refused.
const QString kCuitDigito = QStringLiteral("Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.");
// Filled as kPanel.arg(number).arg(name). The name goes in last, so a percent sign inside it is
// not searched for place markers.
const QString kPanel = QStringLiteral("  Contribuyente Activo : %1   -   %2");

// Valid registration numbers (check digit included).
const QString kNumero = QStringLiteral("1000009");
// A second valid number, for the cases where kNumero is already taken or where the number check
// must pass so that a later check is reached.
const QString kOtroNumero = QStringLiteral("1234565");

}  // namespace

// Each test works on its own database and window. Rows and the active taxpayer are put in place
// first, with Alta, Integrante, Actividad and Activo, and only then is the window touched through
// W(). Grabar presses Save; the results are read back with SQL and not from the window's own
// recordset, so a value that is only shown and never stored makes the test fail.
class TstFrmContribuyenteGrabar : public testsupport::FormTest<frmContribuyente> {
 protected:
  // The mode the next window opens in.
  core::ModoVentana modo_ = core::ModoVentana::Registro;
  // The mode is read when the window is built, so changing modo_ has no effect on a window that
  // already exists. The form has no parent and belongs to the returned pointer.
  std::unique_ptr<frmContribuyente> MakeForm() override {
    return std::make_unique<frmContribuyente>(nullptr, modo_);
  }

  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // ---- Data.
  QVariant Campo(const QString& table, const QString& column, const QString& where, const QVariantList& params) {
    // Table, column and condition become part of the SQL text, so they must be literals of the
    // test; values go through params. The column may also be an expression, as with
    // typeof(NroDocS) further down. The condition should single out one row, which is why owners
    // and other members are told apart by Cargo where a taxpayer has both.
    return Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where), params);
  }
  // Works for the tables keyed by NIbrutos. A count of 0 is how the tests show that a refused or
  // replaced number left no row.
  qint64 Count(const QString& table, qint64 nibrutos) {
    return testsupport::CountRows(table, QStringLiteral("NIbrutos = ?"), {nibrutos});
  }
  // Valor is the next provisional number to be offered. A fresh test database holds 5: the button
  // then offers 5, and saving with it moves the value to 6.
  int Parametro() { return Scalar(QStringLiteral("SELECT Valor FROM TSParametros WHERE Tipo = 1")).toInt(); }
  // A complete taxpayer as the window would have stored it.
  void Alta(qint64 nibrutos, const QString& nombre, int tipoEmpresa) {
    // Four values are bound and the name is used twice, for Nombre and again for Suscriptor. The
    // fixed values are chosen to pass the checks of Save: a C.U.I.T. with its right digit, both
    // addresses in 6360/0 where free text is enough, a registration date and a signer. A test can
    // therefore modify one field and save. No member or activity row is added.
    Exec(QStringLiteral(
             "INSERT INTO Contribuyentes (NIbrutos, Nombre, DomicilioFiscal, CodPostalFiscal, CodSubPostalFiscal, "
             "DomicilioComercial, CodPostalComercial, CodSubPostalComercial, TipoIva, Cuit, TipoEmpresa, "
             "FechaInscripcion, EstadoCivil, EstadoFirma, NroAgenteRetencion, CantidadSucursales, TipoIngreso, "
             "Suscriptor, TipoDocS, NroDocS, EnCaracter) VALUES (?, ?, 'CALLE 1', 6360, 0, 'CALLE 2', 6360, 0, 1, "
             "'20-12345678-6', ?, '2015-03-01', 1, 0, 0, 0, 1, ?, 96, 12345678, 'TITULAR')"),
         {nibrutos, nombre, tipoEmpresa, nombre});
  }
  // The address is always 'SU CASA', which no test types into the window. If a save wrongly
  // overwrites another member's row, the address read back gives it away.
  void Integrante(qint64 nibrutos, int tipoDoc, qint64 nroDoc, const QString& nombre, const QString& cargo) {
    Exec(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, Domicilio, Cargo, "
                        "EstadoCivil, TipoDocC, NroDocC, NombreC) VALUES (?, ?, ?, ?, 'SU CASA', ?, 1, 0, 0, '')"),
         {nibrutos, tipoDoc, nroDoc, nombre, cargo});
  }
  // Only the activity type varies, so two activities of one taxpayer are made by passing two
  // types, as with 12 and types 1 and 2.
  void Actividad(qint64 nibrutos, int tipo) {
    Exec(QStringLiteral("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, "
                        "FechaInicio) VALUES (?, 3, ?, 1, '2015-03-01')"),
         {nibrutos, tipo});
  }
  // Every stored value of the tables a save writes, as text.
  QStringList Volcado() {
    // The dump may be asked for before any window exists, as firstChecks does, so the connection
    // cannot be taken for granted here.
    de().EnsureOpen();
    QStringList out;
    for (const char* t : {"Contribuyentes", "IntegrantesFirma", "ActividadesContribuyente", "TSParametros"}) {
      db::Recordset rs;
      // Sorting by the first three columns gives two dumps of the same data the same row order, so
      // they can be compared as plain lists. Each table named here needs at least three columns,
      // as SQLite refuses an ORDER BY position beyond the last one.
      rs.Open(de().cn, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(t)));
      for (int r = 0; r < rs.RecordCount(); ++r) {
        // The table name leads each line, so equal values in two tables cannot be taken for one
        // another.
        QStringList row{QLatin1String(t)};
        // Values are compared as text, and a null reads the same as an empty text.
        for (int c = 0; c < rs.FieldCount(); ++c) row << rs.ValueAt(r, c).toString();
        out << row.join('|');
      }
      rs.Close();
    }
    return out;
  }
  // Call this before the first W(): the tests that open the window on an existing taxpayer all
  // make it active beforehand.
  void Activo(qint64 nibrutos) {
    if (nibrutos != 0)
      testsupport::ActivateTaxpayer(nibrutos);
    else
      de().Contribuyentes();
  }

  // ---- The window.
  ui::MaskedEdit* Masked(const QString& name) { return Ctl<ui::MaskedEdit>(name); }
  ui::DataCombo* Combo(const QString& name) { return Ctl<ui::DataCombo>(name); }
  ui::NullableDateEdit* Date(const QString& name) { return Ctl<ui::NullableDateEdit>(name); }
  // The look-up button of an address on its tab, answered with the locality of that postal code and
  // sub-code (6300/0 SANTA ROSA, the catalogue; 6360/0 GENERAL PICO, free text).
  void Localidad(int solapa, const QString& boton, int codPostal, int codSubPostal) {
    // The tab is chosen first so that the button is on the page being shown, and the answer is set
    // up before the click that asks for it. The window stays on this tab afterwards; a test that
    // checks where Save takes the user has to move away first.
    W().SSTab1->setCurrentIndex(solapa);
    testsupport::AnswerLocalityLookUp(codPostal, codSubPostal);
    Click(boton);
  }
  // Clearing the log first makes LastMessage() and the log's size speak of this save alone.
  // Nothing is checked here, as some callers expect a refusal and others a success.
  void Grabar() {
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
  }

  // A complete new one-owner taxpayer, single, with a catalogue fiscal address and a free commercial one.
  void Completar(const QString& numero = kNumero) {
    // An empty number leaves the box as it is. Callers pass it when the number came from the
    // provisional button or will be typed key by key.
    if (!numero.isEmpty()) Masked("txtNIbrutos")->SetText(numero);
    Txt("txtNombre")->setText(QStringLiteral("PEREZ JUAN"));
    // The locality decides which address fields count. With 6300/0 the street is picked from the
    // catalogue and needs a door number; with 6360/0 the address is one free text. It is therefore
    // answered before the fields that depend on it.
    Localidad(1, QStringLiteral("cmdLocalidadF"), 6300, 0);
    Combo("dcCalleFiscal")->SetBoundValue(1);   // SAN MARTIN
    Combo("dcBarrioFiscal")->SetBoundValue(1);  // CENTRO
    Txt("txtPuertaFiscal")->setText(QStringLiteral("123"));
    Txt("txtPisoFiscal")->setText(QStringLiteral("2"));
    Combo("dcTipoIva")->SetBoundValue(1);
    // The last digit is the C.U.I.T. check digit. Weighting 2012345678 by 5,4,3,2,7,6,5,4,3,2
    // gives 148; 148 modulo 11 is 5, and 11 - 5 = 6. The box takes the bare digits, while the
    // database holds 20-12345678-6.
    Masked("txtCuit")->SetText(QStringLiteral("20123456786"));
    Localidad(2, QStringLiteral("cmdLocalidadC"), 6360, 0);
    Txt("txtDomicilioComercial")->setText(QStringLiteral("CALLE 15 Nº 300"));
    Txt("txtBarrioComercial")->setText(QStringLiteral("NORTE"));
    W().SSTab1->setCurrentIndex(3);
    // This must come after the name and the C.U.I.T. Choosing type 1 copies the middle digits,
    // 12345678, into the owner's document and the owner's data into the signer's fields, none of
    // which Completar fills itself.
    Combo("dcTipoEmpresa")->SetBoundValue(1);  // the owner's document comes from the C.U.I.T.
    Combo("dcTD")->SetBoundValue(96);
    Date("dpFechaInscripcion")->SetValue(QDate(2015, 3, 1));
    Combo("dcEstadoCivil")->SetBoundValue(1);
    Combo("dcTipoIngreso")->SetBoundValue(1);
    Txt("txtEnCaracter")->setText(QStringLiteral("TITULAR"));
  }

 private slots:
  // Runs before each test and each data row, so no row sees what another one stored. The panel
  // text is not part of the window or the database and would otherwise carry over; the half-way
  // failure test relies on it starting out empty.
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    modo_ = core::ModoVentana::Registro;
    core::SetPanel1(QString());
  }

  void cleanup() {
    // The window goes first because it works on the database that is dropped next.
    w_.reset();
    db_.reset();
  }

  // Every check in screen order: each row is what Save says of the form as the rows before left it, and
  // how the user then mends it.
  void checksInScreenOrder() {
    // One refusal of Save: the message, title, tab and focus expected, and the action that mends
    // it. The expectations are compared before arreglo runs, so an action may also spoil a field
    // that a later check reads.
    struct Paso {
      QString mensaje;
      QString titulo;  // "Atención" for the window's checks, "Error" for the C.U.I.T. routine's
      int solapa;
      QString foco;
      // The actions capture the function's locals by reference, so the list must not outlive this
      // function.
      std::function<void()> arreglo;
    };
    const QString atencion = QStringLiteral("Atención");
    const QString error = QStringLiteral("Error");
    frmContribuyente& w = W();
    Click("cmdAgregar");
    Combo("dcTipoEmpresa")->SetBoundValue(QVariant());  // emptied by the user, like the other combos below
    Combo("dcEstadoCivil")->SetBoundValue(QVariant());
    // Differs from the valid 1000009 only in its check digit, so the refusal comes from that digit
    // and not from the length.
    Masked("txtNIbrutos")->SetText(QStringLiteral("1000001"));

    // The order of the rows is the order of the checks in Save, and each row depends on the mends
    // before it. A new check in Save needs its row at the same place, with the form left wrong for
    // it by an earlier mend. The door number rows are mended by moving the locality to 6360/0,
    // which drops that requirement and brings up the free-text address as the next thing missing.
    const QList<Paso> pasos = {
        {kInscripcionIncorrecta, atencion, 1, "txtNIbrutos", [&] { Masked("txtNIbrutos")->SetText(kNumero); }},
        {"Atención !!!  El Nombre del Contribuyente es de ingreso obligatorio", atencion, 1, "txtNombre",
         [&] { Txt("txtNombre")->setText(QStringLiteral("PEREZ")); }},
        {"Atención !!!  La Localidad Fiscal del Contribuyente es de ingreso obligatorio", atencion, 1, "cmdLocalidadF",
         [&] { Localidad(1, "cmdLocalidadF", 6300, 0); }},
        {"Atención !!!  La Calle Fiscal del Contribuyente es de ingreso obligatorio", atencion, 1, "dcCalleFiscal",
         [&] { Combo("dcCalleFiscal")->SetBoundValue(1); }},
        {"Atención !!!  El Nº de Puerta Fiscal del Contribuyente es de ingreso obligatorio", atencion, 1,
         "txtPuertaFiscal", [&] { Localidad(1, "cmdLocalidadF", 6360, 0); }},
        {"Atención !!!  El Domicilio Fiscal del Contribuyente es de ingreso obligatorio", atencion, 1,
         "txtDomicilioFiscal", [&] { Txt("txtDomicilioFiscal")->setText(QStringLiteral("CALLE 1")); }},
        {"Atención !!!  El Tipo de IVA del Contribuyente es de ingreso obligatorio", atencion, 1, "dcTipoIva",
         [&] { Combo("dcTipoIva")->SetBoundValue(1); }},
        // An untouched C.U.I.T. box is a null number, not an incomplete one.
        {kCuitIncompleto, error, 1, "txtCuit", [&] { Masked("txtCuit")->SetText(QStringLiteral("20123456786")); }},
        {"Atención !!!  La Localidad Comercial del Contribuyente es de ingreso obligatorio", atencion, 2,
         "cmdLocalidadC", [&] { Localidad(2, "cmdLocalidadC", 6300, 0); }},
        {"Atención !!!  La Calle Comercial del Contribuyente es de ingreso obligatorio", atencion, 2,
         "dcCalleComercial", [&] { Combo("dcCalleComercial")->SetBoundValue(2); }},
        {"Atención !!!  El Nº de Puerta Comercial del Contribuyente es de ingreso obligatorio", atencion, 2,
         "txtPuertaComercial", [&] { Localidad(2, "cmdLocalidadC", 6360, 0); }},
        {"Atención !!!  El Domicilio Comercial del Contribuyente es de ingreso obligatorio", atencion, 2,
         "txtDomicilioComercial", [&] { Txt("txtDomicilioComercial")->setText(QStringLiteral("CALLE 2")); }},
        {"Atención !!!  El Tipo de Empresa del Contribuyente es de ingreso obligatorio", atencion, 3, "dcTipoEmpresa",
         [&] { Combo("dcTipoEmpresa")->SetBoundValue(1); }},
        {"Atención !!!  La Fecha de Inscripción no debe ser nula", atencion, 3, "dpFechaInscripcion",
         [&] { Date("dpFechaInscripcion")->SetValue(QDate(2015, 3, 1)); }},
        {"Atención !!!  El Estado Civil del Contribuyente es de ingreso obligatorio", atencion, 3, "dcEstadoCivil",
         [&] { Combo("dcEstadoCivil")->SetBoundValue(2); }},
        {"Atención !!!  El Nombre del Conyuge es de ingreso obligatorio", atencion, 3, "txtConyuge",
         [&] {
           // The name mends this refusal. The type is emptied in the same step because the next
           // row expects it to be missing.
           Txt("txtConyuge")->setText(QStringLiteral("MARIA"));
           Combo("dcTipoDocC")->SetBoundValue(QVariant());
         }},
        {"Atención !!!  El tipo de documento del Conyuge es de ingreso obligatorio", atencion, 3, "dcTipoDocC",
         [&] { Combo("dcTipoDocC")->SetBoundValue(27); }},
        {"Atención !!!  El Nº de Documento del Conyuge es de ingreso obligatorio", atencion, 3, "txtNroDocC",
         [&] { Masked("txtNroDocC")->SetText(QStringLiteral("12345678")); }},
        {kCuitDigito, error, 3, "txtNroDocC",
         [&] {
           // The ninth digit, 0, completes 27-12345678-0. Choosing a firm state then makes its
           // date obligatory, which is the next row's refusal.
           Masked("txtNroDocC")->SetText(QStringLiteral("123456780"));
           Combo("dcEstadoFirma")->SetBoundValue(1);
         }},
        {"Atención !!!  Debe ingresar la fecha del Estado de Firma", atencion, 3, "dpFechaEstadoFirma",
         [&] {
           // 100015 has a wrong check digit and is put in here for the next row, where 100014 is
           // accepted. The row before passed with the agent number still untouched, so that field
           // is checked only once it holds something.
           Date("dpFechaEstadoFirma")->SetValue(QDate(2016, 1, 1));
           Masked("txtNroAgenteRetencion")->SetText(QStringLiteral("100015"));
         }},
        {kInscripcionIncorrecta, atencion, 3, "txtNroAgenteRetencion",
         [&] { Masked("txtNroAgenteRetencion")->SetText(QStringLiteral("100014")); }},
        {"Atención !!!  El Tipo de Ingreso es de ingreso obligatorio", atencion, 3, "dcTipoIngreso",
         [&] {
           Combo("dcTipoIngreso")->SetBoundValue(1);
           Combo("dcTD")->SetBoundValue(QVariant());
         }},
        {"Atención !!!  El tipo de documento del Integrante de firma es de ingreso obligatorio", atencion, 3, "dcTD",
         [&] {
           // Type 20 asks for a check digit. With the number emptied, the next row first meets the
           // missing number, and the row after it meets 12345678 without its digit.
           Combo("dcTD")->SetBoundValue(20);
           Masked("txtND")->SetText(QString());
         }},
        {"Atención !!!  El Nº de Documento del Integrante de Firma es de ingreso obligatorio", atencion, 3, "txtND",
         [&] { Masked("txtND")->SetText(QStringLiteral("12345678")); }},
        {kCuitDigito, error, 3, "txtND",
         [&] {
           // Here the refusal is mended through the type: 96 needs no check digit, so the same
           // 12345678 passes. The cessation date is then set one day before the registration of
           // 2015-03-01 to provoke the next check.
           Combo("dcTD")->SetBoundValue(96);
           Date("dpFechaCese")->SetValue(QDate(2015, 2, 28));
         }},
        {"Atención !!!  La Fecha de Cese no puede ser menor que la fecha de Inscripción", atencion, 3, "dpFechaCese",
         [&] { Date("dpFechaCese")->SetValue(QDate(2015, 3, 1)); }},  // the same day passes
        {"Atención !!!  Debe seleccionar una Causa de Cese", atencion, 3, "dcCausaCese",
         [&] {
           // The cause completes the cessation. The signer's name, filled when the company type
           // was chosen, has to be cleared by hand to show that it is obligatory.
           Combo("dcCausaCese")->SetBoundValue(1);
           Txt("txtSuscriptor")->clear();
         }},
        {"Atención !!!  El Nombre del Suscriptor de la DD.JJ. es de ingreso obligatorio", atencion, 3, "txtSuscriptor",
         [&] { Txt("txtSuscriptor")->setText(QStringLiteral("PEREZ")); }},
        {"Atención !!!  Este campo es de ingreso obligatorio", atencion, 3, "txtEnCaracter",
         [&] {
           Txt("txtEnCaracter")->setText(QStringLiteral("TITULAR"));
           Combo("dcTipoDocS")->SetBoundValue(QVariant());
         }},
        {"Atención !!!  El tipo de documento del Suscriptor de la DD.JJ. es de ingreso obligatorio", atencion, 3,
         "dcTipoDocS",
         [&] {
           // The signer's number is already there from the owner's document, so it is cleared to
           // reach the last check.
           Combo("dcTipoDocS")->SetBoundValue(96);
           Txt("txtNroDocS")->clear();
         }},
        {"Atención !!!  El Nº de Documento del Suscriptor de la DD.JJ. es de ingreso obligatorio", atencion, 3,
         "txtNroDocS", [&] { Txt("txtNroDocS")->setText(QStringLiteral("12345678")); }},
    };
    for (const Paso& p : pasos) {
      w.SSTab1->setCurrentIndex(0);  // Save brings the user to the tab of the check
      Grabar();
      const ui::MsgRecord m = ui::testing::LastMessage();
      QCOMPARE(m.prompt, p.mensaje);
      // Exactly one message per save: Save stops at the first field it refuses and does not go on
      // to the later ones.
      QCOMPARE(ui::testing::Log().size(), 1);
      // The mask keeps the icon bits of the message style and drops the button set, so only the
      // icon is compared: exclamation for the C.U.I.T. routine, critical for the window's own
      // checks.
      QCOMPARE(m.buttons & 0xF0, p.titulo == error ? int(ui::vbExclamation) : int(ui::vbCritical));
      QCOMPARE(m.title, p.titulo);
      QCOMPARE(w.SSTab1->currentIndex(), p.solapa);
      QVERIFY2(HasFocus(p.foco), qPrintable(p.foco));
      QVERIFY(EditMode());
      // Counts all taxpayers, not only kNumero, because the number typed at the start is a
      // different one.
      QCOMPARE(Scalar("SELECT COUNT(*) FROM Contribuyentes").toInt(), 0);
      p.arreglo();
    }
    // The last mend leaves nothing to refuse, so this save must go through. It also shows that the
    // list above leaves out no check that this form would still fail.
    Grabar();
    QCOMPARE(ui::testing::LastMessage().prompt, kRecuerdeCompletar);
    QVERIFY(!EditMode());
    QCOMPARE(Count("Contribuyentes", 1000009), 1);
  }

  // Every field a check can refuse names exactly one control of the window: its refusal reaches that
  // control, never a namesake on the other address.
  void everyRefusedFieldNamesOneControl() {
    frmContribuyente& w = W();
    using taxpayers::CampoContribuyente;
    // The loop walks the numeric values between the two ends, so the enumerators must be
    // consecutive, and one added after NroDocSuscriptor is not visited until the upper bound is
    // changed.
    for (int c = int(CampoContribuyente::NIbrutos); c <= int(CampoContribuyente::NroDocSuscriptor); ++c) {
      const QString nombre = taxpayers::NombreControl(CampoContribuyente(c));
      QVERIFY2(!nombre.isEmpty(), qPrintable(QString::number(c)));
      // A count of 0 means the name belongs to no control; 2 or more means a refusal could put the
      // focus on the wrong one. The search goes through all descendants, so every tab is covered.
      QCOMPARE(w.findChildren<QWidget*>(nombre).size(), 1);
    }
  }

  // A married owner whose spouse's document is a C.U.I.T. type: the type and the number make up a C.U.I.T.
  void spouseDocumentOfCuitType_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("graba");
    QTest::newRow("27 12345678 refused") << 27 << "12345678" << false;
    // For 27-12345678 the weighted sum is 10 + 28 + 3 + 4 + 21 + 24 + 25 + 24 + 21 + 16 = 176, an
    // exact multiple of 11, so the check digit is 0. The row above gives the same number without
    // that digit.
    QTest::newRow("27 12345678-0 passes") << 27 << "123456780" << true;
    QTest::newRow("DNI needs no check digit") << 96 << "12345678" << true;
  }
  void spouseDocumentOfCuitType() {
    QFETCH(int, tipo);
    QFETCH(QString, numero);
    QFETCH(bool, graba);
    frmContribuyente& w = W();
    Click("cmdAgregar");
    Completar();
    Combo("dcEstadoCivil")->SetBoundValue(2);
    Txt("txtConyuge")->setText(QStringLiteral("GOMEZ ANA"));
    Combo("dcTipoDocC")->SetBoundValue(tipo);
    Masked("txtNroDocC")->SetText(numero);
    // Completar leaves the window on tab 3, the very tab expected after a refusal. Moving to tab 0
    // makes sure that Save did the jump.
    w.SSTab1->setCurrentIndex(0);
    Grabar();
    if (!graba) {
      QCOMPARE(ui::testing::LastMessage().prompt, kCuitDigito);
      QCOMPARE(w.SSTab1->currentIndex(), 3);
      QVERIFY(HasFocus("txtNroDocC"));
      QVERIFY(EditMode());
      QCOMPARE(Count("Contribuyentes", 1000009), 0);
      return;
    }
    QCOMPARE(ui::testing::LastMessage().prompt, kRecuerdeCompletar);
    // The number is stored as typed, check digit included: 123456780 for type 27, 12345678 for
    // type 96. The owner is the only member here, so the taxpayer number alone finds the row.
    QCOMPARE(Campo("IntegrantesFirma", "NroDocC", "NIbrutos = ?", {1000009}).toLongLong(), numero.toLongLong());
    QCOMPARE(Campo("IntegrantesFirma", "TipoDocC", "NIbrutos = ?", {1000009}).toInt(), tipo);
    QCOMPARE(Campo("IntegrantesFirma", "NombreC", "NIbrutos = ?", {1000009}).toString(), QStringLiteral("GOMEZ ANA"));
    QCOMPARE(Campo("IntegrantesFirma", "EstadoCivil", "NIbrutos = ?", {1000009}).toInt(), 2);
  }

  void savesANewOneOwnerTaxpayer() {
    // Created before the window and kept to the end of the test, because the save is expected to
    // switch the entries of this menu.
    core::frmMenu menu;
    frmContribuyente& w = W();
    Click("cmdAgregar");
    Completar();
    Grabar();
    COMPARE_ONLY_MESSAGE(kRecuerdeCompletar, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Atención"));

    const QVariantList n{1000009};
    const QString donde = QStringLiteral("NIbrutos = ?");
    QCOMPARE(Campo("Contribuyentes", "Nombre", donde, n).toString(), QStringLiteral("PEREZ JUAN"));
    QCOMPARE(Campo("Contribuyentes", "Cuit", donde, n).toString(), QStringLiteral("20-12345678-6"));
    // The address text is composed from the catalogue street and the door number: SAN MARTIN and
    // 123. The floor, 2, is not part of it and is found only in its own column. The street and
    // district codes are stored beside their texts.
    QCOMPARE(Campo("Contribuyentes", "DomicilioFiscal", donde, n).toString(), QStringLiteral("SAN MARTIN 123"));
    QCOMPARE(Campo("Contribuyentes", "BarrioFiscal", donde, n).toString(), QStringLiteral("CENTRO"));
    QCOMPARE(Campo("Contribuyentes", "CalleFiscal", donde, n).toInt(), 1);
    QCOMPARE(Campo("Contribuyentes", "BarrioFiscalCod", donde, n).toInt(), 1);
    QCOMPARE(Campo("Contribuyentes", "CodPostalFiscal", donde, n).toInt(), 6300);
    QCOMPARE(Campo("Contribuyentes", "DomicilioComercial", donde, n).toString(), QStringLiteral("CALLE 15 Nº 300"));
    QCOMPARE(Campo("Contribuyentes", "CodPostalComercial", donde, n).toInt(), 6360);
    QCOMPARE(Campo("Contribuyentes", "TipoEmpresa", donde, n).toInt(), 1);
    QCOMPARE(Campo("Contribuyentes", "EstadoCivil", donde, n).toInt(), 1);
    QCOMPARE(Campo("Contribuyentes", "FechaInscripcion", donde, n).toString(), QStringLiteral("2015-03-01"));
    QCOMPARE(Campo("Contribuyentes", "CantidadSucursales", donde, n).toInt(), 0);
    QCOMPARE(Campo("Contribuyentes", "NroAgenteRetencion", donde, n).toInt(), 0);
    // Completar never types the signer. Name, number and type come from the owner, who in turn got
    // the number from the C.U.I.T.
    QCOMPARE(Campo("Contribuyentes", "Suscriptor", donde, n).toString(), QStringLiteral("PEREZ JUAN"));
    QCOMPARE(Campo("Contribuyentes", "NroDocS", donde, n).toLongLong(), 12345678);
    QCOMPARE(Campo("Contribuyentes", "TipoDocS", donde, n).toInt(), 96);

    QCOMPARE(Count("IntegrantesFirma", 1000009), 1);
    // The position is written by the save itself. It is not the TITULAR typed into txtEnCaracter,
    // which describes the signer.
    QCOMPARE(Campo("IntegrantesFirma", "Cargo", donde, n).toString(), QStringLiteral("Titular"));
    QCOMPARE(Campo("IntegrantesFirma", "TipoDoc", donde, n).toInt(), 96);
    QCOMPARE(Campo("IntegrantesFirma", "NroDoc", donde, n).toLongLong(), 12345678);
    QCOMPARE(Campo("IntegrantesFirma", "Nombre", donde, n).toString(), QStringLiteral("PEREZ JUAN"));
    // The owner's address is the fiscal one, both as composed text and in its parts.
    QCOMPARE(Campo("IntegrantesFirma", "Domicilio", donde, n).toString(), QStringLiteral("SAN MARTIN 123"));
    QCOMPARE(Campo("IntegrantesFirma", "Calle", donde, n).toInt(), 1);
    QCOMPARE(Campo("IntegrantesFirma", "Puerta", donde, n).toString(), QStringLiteral("123"));
    QCOMPARE(Campo("IntegrantesFirma", "Piso", donde, n).toString(), QStringLiteral("2"));
    QCOMPARE(Campo("IntegrantesFirma", "CodPostal", donde, n).toInt(), 6300);
    QCOMPARE(Parametro(), 5);  // a typed real number reserves nothing

    // View mode with the saved taxpayer active.
    QVERIFY(!EditMode());
    QVERIFY(!w.Agregando);
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    QVERIFY(HasFocus("DataGrid1"));
    QCOMPARE(ui::FrameCaption(Ctl<QGroupBox>("Frame1")), QString());
    QCOMPARE(Ctl<QGroupBox>("Frame2")->title(), QStringLiteral("  Consultar Contribuyente  "));
    // WA_ForceDisabled tells that the control itself was disabled. isEnabled() would also be false
    // for a control that merely sits inside a disabled parent, and the check would then prove
    // less.
    for (const char* off : {"txtNIbrutos", "txtNombre", "dcTD", "txtND", "dcEstadoCivil", "cmdLocalidadF"})
      QVERIFY2(Ctl(off)->testAttribute(Qt::WA_ForceDisabled), off);
    // isHidden() is true only if the button itself was hidden. A plain visibility test would also
    // succeed for a button on a tab that is not being shown.
    QVERIFY(Ctl("cmdNIBrutosFicticio")->isHidden());
    // After the save the number is handed back in NIbrutosRetorno, and the shared recordset stands
    // on the new taxpayer, so the rest of the program works with the one just saved.
    QCOMPARE(w.NIbrutosRetorno, 1000009);
    QCOMPARE(de().rsContribuyentes.Long("NIbrutos"), 1000009);
    QCOMPARE(core::Panel1(), kPanel.arg(1000009).arg("PEREZ JUAN"));
    QVERIFY(menu.Menu("mnuDeclaracionJuradaAnual")->isEnabled());
    QVERIFY(menu.Menu("mnuIntegrantesdelaFirma")->isEnabled());
  }

  // The provisional number is reserved only when it came from the button in this edit.
  void provisionalNumberIsReservedOnce_data() {
    QTest::addColumn<bool>("boton");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("parametro");
    // The button offers 5, the value of the fresh database, and the save that uses it moves the
    // parameter to 6.
    QTest::newRow("from the button") << true << "5" << 6;
    QTest::newRow("typed real number") << false << kNumero << 5;
  }
  void provisionalNumberIsReservedOnce() {
    QFETCH(bool, boton);
    QFETCH(QString, numero);
    QFETCH(int, parametro);
    core::frmMenu menu;
    W();
    Click("cmdAgregar");
    if (boton) {
      // The button has to be pressed before the form is filled, and Completar gets no number so
      // that it does not overwrite the 5.
      Click("cmdNIBrutosFicticio");
      Completar(QString());
    } else {
      Completar(numero);
    }
    Grabar();
    QCOMPARE(ui::testing::LastMessage().prompt, kRecuerdeCompletar);
    QCOMPARE(Count("Contribuyentes", numero.toLongLong()), 1);
    QCOMPARE(Parametro(), parametro);
    QCOMPARE(core::Panel1(), kPanel.arg(numero).arg("PEREZ JUAN"));
    // The annual declaration needs a real number and stays disabled for a provisional one, while
    // activities can be loaded for both.
    QCOMPARE(menu.Menu("mnuDeclaracionJuradaAnual")->isEnabled(), !boton);
    QVERIFY(menu.Menu("mnuActividadesdelContribuyente")->isEnabled());
    // The next new taxpayer is offered the next number.
    Click("cmdAgregar");
    // Asks for the number through the window and not only in the table: 6 if 5 was used up, 5
    // again if the first taxpayer had a typed number.
    Click("cmdNIBrutosFicticio");
    QCOMPARE(Masked("txtNIbrutos")->ClipText(), QString::number(boton ? 6 : 5));
  }

  // A provisional taxpayer gets its real number: its members and activities follow it, with or without
  // members.
  void replacingTheProvisionalNumberMovesMembersAndActivities_data() {
    QTest::addColumn<int>("tipoEmpresa");
    QTest::addColumn<bool>("integrantes");
    QTest::addColumn<int>("integrantesFinal");
    QTest::newRow("company with members") << 0 << true << 2;
    QTest::newRow("company without members") << 0 << false << 0;
    // There is no member to move, so the one row expected at the end is created by the save from
    // the document typed below.
    QTest::newRow("one-owner without members gets its owner") << 1 << false << 1;
  }
  void replacingTheProvisionalNumberMovesMembersAndActivities() {
    QFETCH(int, tipoEmpresa);
    QFETCH(bool, integrantes);
    QFETCH(int, integrantesFinal);
    Alta(12, QStringLiteral("PROVISORIO"), tipoEmpresa);
    // A second provisional taxpayer that must stay as it is: its activity shows that the change of
    // number is limited to taxpayer 12.
    Alta(13, QStringLiteral("OTRO PROVISORIO"), 0);
    if (integrantes) {
      Integrante(12, 96, 11111111, QStringLiteral("SOCIO UNO"), QStringLiteral("Socio"));
      Integrante(12, 96, 22222222, QStringLiteral("SOCIO DOS"), QStringLiteral("Socio"));
    }
    Actividad(12, 1);
    Actividad(12, 2);
    Actividad(13, 1);
    Activo(12);
    W();
    Click("cmdModificar");
    // For a taxpayer with a provisional number the button changes its meaning: it no longer offers
    // a number but opens the box for the real one.
    QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), QStringLiteral("Cambio p/Nº Real"));
    Click("cmdNIBrutosFicticio");
    Masked("txtNIbrutos")->SetText(kNumero);
    // The owner's document of a one-owner firm without members can be typed.
    QCOMPARE(!Ctl("txtND")->testAttribute(Qt::WA_ForceDisabled), tipoEmpresa == 1);
    // A one-owner firm cannot be saved without its owner's document, and Alta stores no member it
    // could be read from. A company skips this step.
    if (tipoEmpresa == 1) {
      W().SSTab1->setCurrentIndex(3);
      Combo("dcTD")->SetBoundValue(96);
      Masked("txtND")->SetText(QStringLiteral("12345678"));
    }
    Grabar();
    // The last message is passed as the failure text, so a refused save names the check that
    // stopped it.
    QVERIFY2(!EditMode(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Count("Contribuyentes", 12), 0);
    QCOMPARE(Count("Contribuyentes", 1000009), 1);
    QCOMPARE(Count("ActividadesContribuyente", 12), 0);
    QCOMPARE(Count("ActividadesContribuyente", 1000009), 2);
    QCOMPARE(Count("ActividadesContribuyente", 13), 1);
    QCOMPARE(Count("IntegrantesFirma", 12), 0);
    QCOMPARE(Count("IntegrantesFirma", 1000009), integrantesFinal);
    // Giving a real number to a provisional taxpayer reserves nothing, so the next provisional
    // number stays where it was.
    QCOMPARE(Parametro(), 5);
    QCOMPARE(core::Panel1(), kPanel.arg(1000009).arg("PROVISORIO"));
  }

  // Modifying a one-owner firm refreshes the owner's row and no other member, whatever their name order.
  void modifyRefreshesTheOwnerOnly() {
    Alta(1000009, QStringLiteral("ZZ DUENIO"), 1);
    // AA sorts before ZZ, so a save that took the first member by name for the owner would
    // overwrite this row. The window must find the owner by something other than order.
    Integrante(1000009, 96, 11111111, QStringLiteral("AA EMPLEADO"), QStringLiteral("Socio"));
    Integrante(1000009, 96, 12345678, QStringLiteral("ZZ DUENIO"), QStringLiteral("Titular"));
    Activo(1000009);
    W();
    // The window already shows the owner's document and not the 11111111 of the first member in
    // name order.
    QCOMPARE(Masked("txtND")->ClipText(), QStringLiteral("12345678"));
    Click("cmdModificar");
    Txt("txtNombre")->setText(QStringLiteral("ZZ DUENIO RENOVADO"));
    // Alta puts the fiscal address in 6360/0, so it can be changed as free text without another
    // look-up.
    Txt("txtDomicilioFiscal")->setText(QStringLiteral("NUEVA 99"));
    W().SSTab1->setCurrentIndex(3);
    Combo("dcEstadoCivil")->SetBoundValue(2);
    Txt("txtConyuge")->setText(QStringLiteral("LA ESPOSA"));
    Combo("dcTipoDocC")->SetBoundValue(96);
    Masked("txtNroDocC")->SetText(QStringLiteral("33444555"));
    Grabar();
    QVERIFY2(!EditMode(), qPrintable(ui::testing::LastMessage().prompt));
    QVERIFY(ui::testing::Log().isEmpty());  // no "Recuerde" for a taxpayer that has members
    const QString titular = QStringLiteral("NIbrutos = 1000009 AND Cargo = 'Titular'");
    QCOMPARE(Campo("IntegrantesFirma", "Nombre", titular, {}).toString(), QStringLiteral("ZZ DUENIO RENOVADO"));
    QCOMPARE(Campo("IntegrantesFirma", "Domicilio", titular, {}).toString(), QStringLiteral("NUEVA 99"));
    QCOMPARE(Campo("IntegrantesFirma", "NombreC", titular, {}).toString(), QStringLiteral("LA ESPOSA"));
    QCOMPARE(Campo("IntegrantesFirma", "NroDocC", titular, {}).toLongLong(), 33444555);
    QCOMPARE(Campo("IntegrantesFirma", "EstadoCivil", titular, {}).toInt(), 2);
    const QString socio = QStringLiteral("NIbrutos = 1000009 AND Cargo = 'Socio'");
    QCOMPARE(Campo("IntegrantesFirma", "Nombre", socio, {}).toString(), QStringLiteral("AA EMPLEADO"));
    QCOMPARE(Campo("IntegrantesFirma", "Domicilio", socio, {}).toString(), QStringLiteral("SU CASA"));
    QCOMPARE(Campo("IntegrantesFirma", "NombreC", socio, {}).toString(), QString());
    // Two rows as before: the owner's row was updated and not inserted a second time.
    QCOMPARE(Count("IntegrantesFirma", 1000009), 2);
    QCOMPARE(Campo("Contribuyentes", "Nombre", "NIbrutos = 1000009", {}).toString(), QStringLiteral("ZZ DUENIO RENOVADO"));
  }

  // The signer's document number: a nine-digit one stored before survives a modification that leaves the
  // box alone, and a new one-owner taxpayer whose owner has a document of a C.U.I.T. type signs with its
  // eight digits (the box's width).
  void signerNumber() {
    Alta(1000016, QStringLiteral("PREVIO"), 0);
    // Replaces the signer given by Alta with a nine-digit number, one more than the box holds. It
    // has to be done before the taxpayer is made active, so that the window loads it.
    Exec(QStringLiteral("UPDATE Contribuyentes SET TipoDocS = 20, NroDocS = 123456786 WHERE NIbrutos = 1000016"));
    Activo(1000016);
    W();
    Click(QStringLiteral("cmdModificar"));
    // Only the name is touched. If the save wrote back the signer's number from its eight-digit
    // box, the ninth digit would be lost here.
    Txt(QStringLiteral("txtNombre"))->setText(QStringLiteral("PREVIO RENOVADO"));
    Grabar();
    QVERIFY2(!EditMode(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Campo("Contribuyentes", "Nombre", "NIbrutos = 1000016", {}).toString(), QStringLiteral("PREVIO RENOVADO"));
    QCOMPARE(Campo("Contribuyentes", "NroDocS", "NIbrutos = 1000016", {}).toLongLong(), 123456786);

    Click(QStringLiteral("cmdAgregar"));
    Completar();
    // Completar leaves the owner with type 96 and 12345678. Type 20 needs the check digit too, so
    // the number is typed again as 12345678 followed by 6.
    Combo("dcTD")->SetBoundValue(20);
    Masked("txtND")->SetText(QStringLiteral("123456786"));
    Grabar();
    QCOMPARE(ui::testing::LastMessage().prompt, kRecuerdeCompletar);
    const QVariantList n{1000009};
    QCOMPARE(Campo("Contribuyentes", "TipoDocS", "NIbrutos = ?", n).toInt(), 20);
    // The signer's number takes the document's eight digits, not its check digit.
    QCOMPARE(Campo("Contribuyentes", "NroDocS", "NIbrutos = ?", n).toLongLong(), 12345678);
    QCOMPARE(Campo("IntegrantesFirma", "TipoDoc", "NIbrutos = ?", n).toInt(), 20);
    // The owner's row keeps all nine digits, while the signer's number above has eight: the same
    // document is stored in two lengths.
    QCOMPARE(Campo("IntegrantesFirma", "NroDoc", "NIbrutos = ?", n).toLongLong(), 123456786);
  }

  // The cessation as the user leaves it: the date ticked, a cause chosen, and the date unticked again (or
  // not) before the save. The row read back and the taxpayer record of the annual diskette file say the
  // same: no date and the cause of a taxpayer who never ceased, or the date with its cause.
  void aClearedCessationStoresNoCause_data() {
    QTest::addColumn<QList<bool>>("ticks");  // the clicks on the date's check box, after the cause is chosen
    QTest::addColumn<QVariant>("causa");      // stored
    QTest::addColumn<bool>("fecha");          // a date stored
    // Each entry is the state expected after one more click. A single false unticks the date, and
    // false followed by true unticks it and ticks it again; the empty list leaves it ticked by the
    // first click.
    QTest::newRow("ticked, cause chosen, unticked") << QList<bool>{false} << QVariant(0) << false;
    QTest::newRow("unticked and ticked again: the cause stays") << QList<bool>{false, true} << QVariant(3) << true;
    QTest::newRow("left ticked: the cause stays") << QList<bool>{} << QVariant(3) << true;
  }
  void aClearedCessationStoresNoCause() {
    QFETCH(QList<bool>, ticks);
    QFETCH(QVariant, causa);
    QFETCH(bool, fecha);
    Alta(1000016, QStringLiteral("ACTIVO SA"), 0);
    Activo(1000016);
    W();
    Click(QStringLiteral("cmdModificar"));
    W().SSTab1->setCurrentIndex(3);
    ui::NullableDateEdit* cese = Date(QStringLiteral("dpFechaCese"));
    QCheckBox* marca = cese->CheckBox();
    // The click is sent to the check box itself, so its tab must be the one being shown.
    QVERIFY(marca->isVisible());
    // This first click turns the empty date into a value, and the cause then has to become visible
    // before it can be chosen.
    QTest::mouseClick(marca, Qt::LeftButton);
    QVERIFY(!cese->IsNull());
    QVERIFY(Combo(QStringLiteral("dcCausaCese"))->isVisible());
    Combo(QStringLiteral("dcCausaCese"))->SetBoundValue(3);  // Transferencia de Fondo de Comercio
    for (bool tick : ticks) {
      QTest::mouseClick(marca, Qt::LeftButton);
      // A ticked box means a date and an unticked one means null, hence the negation.
      QCOMPARE(cese->IsNull(), !tick);
    }
    // The test never sets the date; it takes whatever the tick put there. It is read before the
    // save, so that the stored value is compared with what the user had in front of him.
    const QDate dia = cese->Date();
    Grabar();
    QVERIFY2(!EditMode(), qPrintable(ui::testing::LastMessage().prompt));

    const QString donde = QStringLiteral("NIbrutos = 1000016");
    const QVariant causaGrabada = Campo("Contribuyentes", "CausaCese", donde, {});
    // Null is ruled out separately because toInt() turns a null into 0 as well, and the next
    // comparison would then accept a missing value as cause 0.
    QVERIFY(!causaGrabada.isNull());
    QCOMPARE(causaGrabada.toInt(), causa.toInt());
    const QVariant fechaGrabada = Campo("Contribuyentes", "FechaCese", donde, {});
    QCOMPARE(fechaGrabada.isNull(), !fecha);
    if (fecha) QCOMPARE(fechaGrabada.toString(), dia.toString(Qt::ISODate));

    // Fields 46 and 47 of the diskette's taxpayer record: the cessation date and its cause, before the
    // program's release (six digits) and the closing quote.
    annual_print::DeclaracionDiskette d;
    d.NIbrutos = 1000016;
    d.AnioDDJJ = 2024;
    annual_print::FilasDiskette filas;
    QVERIFY(annual_print::LeerFilasDiskette(d, &filas));
    const QString r = annual_print::Registro1(d, filas.contribuyente);
    // Counted from the end of the record: one closing quote, six digits of release and one digit
    // of cause make 8, so the cause is at size - 8. The ten characters of the date come just
    // before it, at size - 18. Any change to the tail of the record moves both positions.
    QCOMPARE(r.mid(r.size() - 8, 1), QString::number(causa.toInt()));
    // A missing date still takes up its ten places, as blanks, so the fields after it do not
    // shift.
    QCOMPARE(r.mid(r.size() - 18, 10), fecha ? dia.toString(QStringLiteral("dd/MM/yyyy")) : QString(10, QLatin1Char(' ')));
  }

  // The signer's name copied from a long taxpayer name keeps the signer's width (30), as the agency's
  // fixed-width files expect; the taxpayer's own name keeps its 50.
  void signerNameKeepsItsWidth() {
    // Fifty characters, the full width of the taxpayer's name and twenty more than the signer's
    // box takes.
    const QString nombre = QStringLiteral("ABCDEFGHIJ").repeated(5);
    W();
    Click("cmdAgregar");
    Completar();
    Type("txtNombre", nombre);
    // Completar had already chosen type 1 while the name was PEREZ JUAN, and the signer was copied
    // then. Going to 0 and back to 1 makes the copy happen again with the long name.
    Combo("dcTipoEmpresa")->SetBoundValue(0);
    Combo("dcTipoEmpresa")->SetBoundValue(1);  // the signer follows the owner again
    QCOMPARE(Txt("txtSuscriptor")->text(), nombre.left(30));
    Grabar();
    QCOMPARE(ui::testing::LastMessage().prompt, kRecuerdeCompletar);
    const QVariantList n{1000009};
    QCOMPARE(Campo("Contribuyentes", "Nombre", "NIbrutos = ?", n).toString(), nombre);
    QCOMPARE(Campo("Contribuyentes", "Suscriptor", "NIbrutos = ?", n).toString(), nombre.left(30));
  }

  // A masked number box that the program set to 0 shows empty, and what the user then types from the
  // box's start is the number stored, with no 0 left in the check digit's place.
  void maskedBoxesSetToZeroStoreWhatIsTyped_data() {
    QTest::addColumn<bool>("numeroReal");  // the real number after the provisional one, else the owner's document
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<qint64>("guardado");
    // The box holds eight digits and a check digit. If the 0 set by the program stayed in the last
    // place, 30111222 would be read as 301112220.
    QTest::newRow("owner's document of a new one-owner taxpayer") << false << "30111222" << qint64(30111222);
    // The same with six digits and a check digit: a leftover 0 would turn 100007 into 1000070.
    QTest::newRow("real number after the provisional one") << true << "100007" << qint64(100007);
  }
  void maskedBoxesSetToZeroStoreWhatIsTyped() {
    QFETCH(bool, numeroReal);
    QFETCH(QString, tecleado);
    QFETCH(qint64, guardado);
    if (numeroReal) {
      Alta(12, QStringLiteral("PROVISORIO"), 0);
      Activo(12);
      W();
      Click("cmdModificar");
      Click("cmdNIBrutosFicticio");  // "Cambio p/Nº Real": the box is set to 0
      // Six blanks, the dash and one blank: the 0 is not shown at all, so the typing below starts
      // in an empty box.
      QCOMPARE(Masked("txtNIbrutos")->displayText(), QStringLiteral("      - "));
      testsupport::TypeAtStart(&W(), QStringLiteral("txtNIbrutos"), tecleado);
      Grabar();
      QVERIFY2(!EditMode(), qPrintable(ui::testing::LastMessage().prompt));
      QCOMPARE(Count("Contribuyentes", guardado), 1);
      QCOMPARE(Count("Contribuyentes", 12), 0);
      return;
    }
    W();
    Click("cmdAgregar");
    Completar();
    // Without a C.U.I.T. the owner's document of a new one-owner taxpayer is set to 0.
    Masked("txtCuit")->SetText(QString());
    // Leaving type 1 and coming back makes the window derive the owner's document again, this time
    // with no C.U.I.T. to take it from.
    Combo("dcTipoEmpresa")->SetBoundValue(0);
    Combo("dcTipoEmpresa")->SetBoundValue(1);
    QVERIFY(Masked("txtND")->IsEmpty());
    QCOMPARE(Masked("txtND")->displayText(), QStringLiteral("        - "));
    testsupport::TypeAtStart(&W(), QStringLiteral("txtND"), tecleado);
    // Save refuses an empty C.U.I.T., so it is filled in again. The document typed by hand must
    // survive this, as the stored number is compared with the typed one.
    Masked("txtCuit")->SetText(QStringLiteral("20123456786"));
    Grabar();
    QCOMPARE(ui::testing::LastMessage().prompt, kRecuerdeCompletar);
    const QVariantList n{1000009};
    QCOMPARE(Campo("IntegrantesFirma", "NroDoc", "NIbrutos = ?", n).toLongLong(), guardado);
    QCOMPARE(Campo("Contribuyentes", "NroDocS", "NIbrutos = ?", n).toLongLong(), guardado);
    // SQLite keeps the type with each value, and toLongLong() would also read a number stored as
    // text. The type is therefore asked for by itself.
    QCOMPARE(Campo("Contribuyentes", "typeof(NroDocS)", "NIbrutos = ?", n).toString(), QStringLiteral("integer"));
  }

  // The first checks of Save: number 0 is no taxpayer's (it means "none active"), and an empty C.U.I.T.
  // box is incomplete.
  void firstChecks_data() {
    QTest::addColumn<QString>("numero");  // typed key by key
    QTest::addColumn<bool>("sinCuit");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("foco");
    // The digits are typed, so the box is full and only the value 0 can be the reason for the
    // refusal.
    QTest::newRow("number 0") << "0000000" << false << kInscripcionIncorrecta << "Atención" << "txtNIbrutos";
    // The number is a valid one, so the number check passes and Save gets as far as the C.U.I.T.
    QTest::newRow("empty C.U.I.T.") << kOtroNumero << true << kCuitIncompleto << "Error" << "txtCuit";
  }
  void firstChecks() {
    QFETCH(QString, numero);
    QFETCH(bool, sinCuit);
    QFETCH(QString, mensaje);
    QFETCH(QString, titulo);
    QFETCH(QString, foco);
    // Taken before the window is opened, so the comparison at the end covers opening it, starting
    // the new taxpayer and the refused save together.
    const QStringList antes = Volcado();
    OpenActive();
    Click("cmdAgregar");
    Completar(QString());
    if (sinCuit) Masked("txtCuit")->SetText(QString());
    Masked("txtNIbrutos")->setFocus();
    testsupport::TypeAtStart(&W(), QStringLiteral("txtNIbrutos"), numero);
    Grabar();
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(ui::testing::LastMessage().prompt, mensaje);
    QCOMPARE(ui::testing::LastMessage().title, titulo);
    QVERIFY(EditMode());
    // Completar ends on tab 3, so being on tab 1 is the work of Save.
    QCOMPARE(W().SSTab1->currentIndex(), 1);
    QVERIFY2(HasFocus(foco), qPrintable(foco));
    QCOMPARE(Volcado(), antes);
  }

  void duplicateNumberKeepsTheEdit() {
    Alta(1000009, QStringLiteral("EXISTENTE"), 0);
    Activo(1000009);
    frmContribuyente& w = W();
    Click("cmdAgregar");
    Completar(kNumero);
    // Taken once the form is filled and before Save is pressed, so a difference can only come from
    // the refused save.
    const QStringList antes = Volcado();
    w.SSTab1->setCurrentIndex(3);
    Grabar();
    COMPARE_ONLY_MESSAGE(kExistente, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Atención"));
    QVERIFY(EditMode());
    QVERIFY(w.Agregando);
    QCOMPARE(w.SSTab1->currentIndex(), 1);
    QVERIFY(HasFocus("txtNIbrutos"));
    QCOMPARE(Volcado(), antes);
    // Everything typed is still there.
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("PEREZ JUAN"));
    QCOMPARE(Masked("txtCuit")->ClipText(), QStringLiteral("20123456786"));
    QCOMPARE(Combo("dcCalleFiscal")->BoundValue().toInt(), 1);
    QCOMPARE(Txt("txtLocalidadComercial")->text(), QStringLiteral("GENERAL PICO"));
    QCOMPARE(Txt("txtDomicilioComercial")->text(), QStringLiteral("CALLE 15 Nº 300"));
    QCOMPARE(Combo("dcTipoEmpresa")->BoundValue().toInt(), 1);
    QCOMPARE(Date("dpFechaInscripcion")->Date(), QDate(2015, 3, 1));
    QCOMPARE(Txt("txtEnCaracter")->text(), QStringLiteral("TITULAR"));
    // Another number saves.
    Masked("txtNIbrutos")->SetText(kOtroNumero);
    // The edit was never left: changing the number alone must be enough for the same form to be
    // saved as 1234565.
    Grabar();
    QCOMPARE(ui::testing::LastMessage().prompt, kRecuerdeCompletar);
    QCOMPARE(Count("Contribuyentes", kOtroNumero.toLongLong()), 1);
    QCOMPARE(Campo("Contribuyentes", "Nombre", "NIbrutos = ?", {kOtroNumero.toLongLong()}).toString(),
             QStringLiteral("PEREZ JUAN"));
    QCOMPARE(Campo("Contribuyentes", "DomicilioFiscal", "NIbrutos = ?", {kOtroNumero.toLongLong()}).toString(),
             QStringLiteral("SAN MARTIN 123"));
    // The taxpayer that already had the number keeps its own name: neither of the two saves wrote
    // over it.
    QCOMPARE(Campo("Contribuyentes", "Nombre", "NIbrutos = 1000009", {}).toString(), QStringLiteral("EXISTENTE"));
    QCOMPARE(Count("IntegrantesFirma", kOtroNumero.toLongLong()), 1);
  }

  // A failure after the taxpayer row was written: the save leaves nothing behind, the window stays in
  // edit mode with everything typed, and the next try saves it all.
  void aFailureHalfWayLeavesTheDatabaseAsItWas_data() {
    QTest::addColumn<QString>("disparador");
    // In SQLite, RAISE(ABORT) undoes only the statement that fired the trigger; what the same
    // transaction wrote before stays pending. The taxpayer row therefore disappears only if the
    // save itself rolls back.
    QTest::newRow("the owner's row") << "CREATE TRIGGER falla BEFORE INSERT ON IntegrantesFirma "
                                        "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END";
    // The parameter is updated only for a number that came from the button, which is why the test
    // presses it. With a typed number this trigger would never fire.
    QTest::newRow("the reserved number") << "CREATE TRIGGER falla BEFORE UPDATE ON TSParametros "
                                            "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END";
  }
  void aFailureHalfWayLeavesTheDatabaseAsItWas() {
    QFETCH(QString, disparador);
    Alta(1000016, QStringLiteral("PREVIO"), 0);
    Activo(1000016);
    frmContribuyente& w = W();
    Click("cmdAgregar");
    Click("cmdNIBrutosFicticio");
    Completar(QString());
    // Set once the form is filled, so that only the save can run into the trigger.
    Exec(disparador);
    const QStringList antes = Volcado();
    Grabar();
    QVERIFY(ui::testing::LastMessage().prompt.contains(QStringLiteral("disco lleno")));
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(Volcado(), antes);
    QVERIFY(EditMode());
    QVERIFY(w.Agregando);
    // The window keeps the 5 that was offered, and since the parameter was not moved either, the
    // second try saves under the same number.
    QCOMPARE(Masked("txtNIbrutos")->ClipText(), QStringLiteral("5"));
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("PEREZ JUAN"));
    QCOMPARE(Ctl<QPushButton>("cmdNIBrutosFicticio")->text(), QStringLiteral("Cambio p/Nº Real"));
    QCOMPARE(core::Panel1(), QString());
    // The recordset has to be still in its adding state, or the next Save would have no pending
    // row to store.
    QCOMPARE(de().rsContribuyentes.EditMode(), db::adEditAdd);

    // With the cause removed, Save is pressed again without typing anything, which shows that the
    // failed try left the form complete.
    Exec(QStringLiteral("DROP TRIGGER falla"));
    Grabar();
    QCOMPARE(ui::testing::LastMessage().prompt, kRecuerdeCompletar);
    QVERIFY(!EditMode());
    QCOMPARE(Count("Contribuyentes", 5), 1);
    QCOMPARE(Count("IntegrantesFirma", 5), 1);
    // The parameter moves by one although Save was pressed twice: the failed try reserved nothing.
    QCOMPARE(Parametro(), 6);
    QCOMPARE(Campo("Contribuyentes", "DomicilioFiscal", "NIbrutos = 5", {}).toString(), QStringLiteral("SAN MARTIN 123"));
  }

  void textsAreStoredVerbatim_data() {
    QTest::addColumn<QString>("texto");
    QTest::newRow("apostrophe") << "O'BRIEN";
    QTest::newRow("quotes and semicolon") << "\"LA\" ESQUINA; DROP TABLE x";
    QTest::newRow("percent and star") << "100% *NUEVO*";
  }
  void textsAreStoredVerbatim() {
    QFETCH(QString, texto);
    W();
    Click("cmdAgregar");
    Completar();
    Txt("txtNombre")->setText(texto.left(50));
    // Completar chose a catalogue locality, where the address is composed from street and door.
    // Moving to 6360/0 is what allows the free text to be stored as the address.
    Localidad(1, QStringLiteral("cmdLocalidadF"), 6360, 0);
    Txt("txtDomicilioFiscal")->setText(texto);
    Txt("txtBarrioFiscal")->setText(texto.left(30));
    W().SSTab1->setCurrentIndex(3);
    Combo("dcEstadoCivil")->SetBoundValue(2);
    Txt("txtConyuge")->setText(texto);
    Combo("dcTipoDocC")->SetBoundValue(96);
    Masked("txtNroDocC")->SetText(QStringLiteral("33444555"));
    // The signer was filled with the owner's name when the company type was chosen, so it is
    // replaced here with the text under test.
    Txt("txtSuscriptor")->setText(texto);
    Txt("txtEnCaracter")->setText(texto);
    Grabar();
    QVERIFY2(!EditMode(), qPrintable(ui::testing::LastMessage().prompt));
    const QVariantList n{1000009};
    QCOMPARE(Campo("Contribuyentes", "Nombre", "NIbrutos = ?", n).toString(), texto.left(50));
    QCOMPARE(Campo("Contribuyentes", "DomicilioFiscal", "NIbrutos = ?", n).toString(), texto);
    QCOMPARE(Campo("Contribuyentes", "BarrioFiscal", "NIbrutos = ?", n).toString(), texto.left(30));
    QCOMPARE(Campo("Contribuyentes", "EnCaracter", "NIbrutos = ?", n).toString(), texto);
    // The owner's row takes its name and address from the taxpayer, so the text is written a
    // second time by another statement, and that one must keep it intact too.
    QCOMPARE(Campo("IntegrantesFirma", "Nombre", "NIbrutos = ?", n).toString(), texto.left(50));
    QCOMPARE(Campo("IntegrantesFirma", "Domicilio", "NIbrutos = ?", n).toString(), texto);
    QCOMPARE(Campo("IntegrantesFirma", "NombreC", "NIbrutos = ?", n).toString(), texto);
    // The name is the last argument, so the percent sign of the third row reaches the panel as it
    // is.
    QCOMPARE(core::Panel1(), kPanel.arg(1000009).arg(texto.left(50)));
  }
};

// Supplies main() with the application object that widgets need. The class is declared with
// Q_OBJECT in a .cpp, so its generated code has to be included after it.
QTEST_MAIN(TstFrmContribuyenteGrabar)
#include "tst_frmcontribuyente_grabar.moc"
