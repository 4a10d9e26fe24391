// The taxpayer window's rules without the window: which dependent fields exist for each code, what a
// change of firm type or registration date does, and the save's checks in screen order.
#include <QtTest>
#include <functional>

#include "support/database.h"
#include "taxpayers/reglas_contribuyente.h"

using namespace taxpayers;
using Campo = taxpayers::CampoContribuyente;

// Lets the enum travel in a QVariant, which QtTest needs for the "foco" column and for its QFETCH.
// The macro has to stand at global scope, with the full name, and before Columnas() uses the type.
Q_DECLARE_METATYPE(taxpayers::CampoContribuyente)

namespace {

// Title expected by each row of Propio(); DeRutina() rows pass it too when the check digit of a
// registration number is what fails.
const QString kAtencion = QStringLiteral("Atención");

// A form that passes every check: a real number, addresses without catalogue, a one-owner firm whose
// owner has a plain document, single, no state, no agent, no cessation.
FichaContribuyente FichaValida() {
  // Returned by value, so each row alters its own fresh form. Fields not set below keep their
  // defaults: there is no cessation date, no firm state date, no spouse and no catalogue address.
  // The "nothing" rows prove that this base passes; without that, a rejection in another row could
  // not be put down to its one change.
  FichaContribuyente f;
  // The rows alter just the last digit to make this number wrong: 1234565 passes and 1234566 is
  // rejected.
  f.nibrutos = QStringLiteral("1234565");
  f.nombre = QStringLiteral("PEREZ JUAN");
  f.fiscal.localidad = QStringLiteral("SANTA ROSA");
  f.fiscal.domicilio = QStringLiteral("AV. SAN MARTIN 100");
  f.tipoIva = 1;
  // The last digit is the modulo 11 check digit. The weights 5 4 3 2 7 6 5 4 3 2 over 2012345678
  // add up to 148, which leaves 5, and 11 - 5 = 6. The row with 7 therefore fails on that digit
  // alone.
  f.cuit = QStringLiteral("20-12345678-6");
  // Copied once the fiscal fields are filled. Placed earlier it would leave the commercial
  // locality empty, and an empty one is itself a reason for rejection.
  f.comercial = f.fiscal;
  // With a one-owner firm the owner's document is required, so the owner rows need to take away
  // just one field. The other two firm types pass without it.
  f.tipoEmpresa = kUnipersonal;
  f.fechaInscripcion = QDate(2010, 5, 1);
  f.estadoCivil = kSoltero;
  f.estadoFirma = kEstadoFirmaNormal;
  // Zero means "not an agent" and passes without a check digit; the number 1234566 in this field
  // is rejected.
  f.nroAgenteRetencion = QStringLiteral("0");
  f.tipoIngreso = 1;
  // With type 1 the number below is accepted as it stands. With types 20 and 27 it is checked as a
  // C.U.I.T., the type serving as its first two digits.
  f.tipoDocTitular = 1;
  f.nroDocTitular = QStringLiteral("12345678");
  f.suscriptor = QStringLiteral("PEREZ JUAN");
  f.enCaracter = QStringLiteral("TITULAR");
  f.tipoDocSuscriptor = 1;
  // A number here, not text as for the owner and the spouse, so a missing document is 0 instead of
  // an empty string.
  f.nroDocSuscriptor = 12345678;
  return f;
}

// One change to the valid form, by name, so that the table rows read as sentences.
const QMap<QString, std::function<void(FichaContribuyente&)>>& Cambios() {
  // Built on the first call and shared by all rows after it. The key is both the row's name and
  // the value of its "cambio" column, so a row and its change must be spelled alike. The table
  // holds the key because the lambda itself is looked up in the test body, which keeps the columns
  // plain strings and numbers. Entries that need several conditions set them together, so that
  // just the one under test is missing.
  static const QMap<QString, std::function<void(FichaContribuyente&)>> cambios = {
      {"nothing", [](FichaContribuyente&) {}},
      {"registration number incomplete", [](FichaContribuyente& f) { f.nibrutos = "12345"; }},
      {"registration number wrong", [](FichaContribuyente& f) { f.nibrutos = "1234566"; }},
      {"number 0 through the button's offer", [](FichaContribuyente& f) { f.nibrutos = "0"; f.verificaInscripcion = false; }},
      {"provisional number, button offers the real one",
       [](FichaContribuyente& f) { f.nibrutos = "15"; f.verificaInscripcion = false; f.tipoIva.reset(); f.cuit = "  -        - "; }},
      {"number 1000 without VAT type nor C.U.I.T.",
       [](FichaContribuyente& f) { f.nibrutos = "1000"; f.verificaInscripcion = false; f.tipoIva.reset(); f.cuit = "  -        - "; }},
      {"number 1001 without VAT type",
       [](FichaContribuyente& f) { f.nibrutos = "1001"; f.verificaInscripcion = false; f.tipoIva.reset(); }},
      {"number 1001 without C.U.I.T.",
       [](FichaContribuyente& f) { f.nibrutos = "1001"; f.verificaInscripcion = false; f.cuit = "  -        - "; }},
      {"no name", [](FichaContribuyente& f) { f.nombre.clear(); }},
      {"no fiscal locality", [](FichaContribuyente& f) { f.fiscal.localidad.clear(); }},
      {"no fiscal address", [](FichaContribuyente& f) { f.fiscal.domicilio.clear(); }},
      {"catalogue fiscal address without street",
       [](FichaContribuyente& f) { f.fiscal.catalogo = true; f.fiscal.puerta = "10"; }},
      {"catalogue fiscal address without door",
       [](FichaContribuyente& f) { f.fiscal.catalogo = true; f.fiscal.calleElegida = true; }},
      {"catalogue fiscal address complete",
       [](FichaContribuyente& f) { f.fiscal.catalogo = true; f.fiscal.calleElegida = true; f.fiscal.puerta = "10"; f.fiscal.domicilio.clear(); }},
      {"no VAT type", [](FichaContribuyente& f) { f.tipoIva.reset(); }},
      {"wrong C.U.I.T.", [](FichaContribuyente& f) { f.cuit = "20-12345678-7"; }},
      {"no commercial locality", [](FichaContribuyente& f) { f.comercial.localidad.clear(); }},
      {"no commercial address", [](FichaContribuyente& f) { f.comercial.domicilio.clear(); }},
      {"catalogue commercial address without street",
       [](FichaContribuyente& f) { f.comercial.catalogo = true; f.comercial.puerta = "1"; }},
      {"catalogue commercial address without door",
       [](FichaContribuyente& f) { f.comercial.catalogo = true; f.comercial.calleElegida = true; }},
      {"no firm type", [](FichaContribuyente& f) { f.tipoEmpresa.reset(); }},
      {"no registration date", [](FichaContribuyente& f) { f.fechaInscripcion = QDate(); }},
      {"no marital status", [](FichaContribuyente& f) { f.estadoCivil.reset(); }},
      {"married without spouse", [](FichaContribuyente& f) { f.estadoCivil = kCasado; }},
      {"married, spouse without document type",
       [](FichaContribuyente& f) { f.estadoCivil = kCasado; f.conyuge = "ANA"; }},
      {"married, spouse without document number",
       [](FichaContribuyente& f) { f.estadoCivil = kCasado; f.conyuge = "ANA"; f.tipoDocConyuge = 1; f.nroDocConyuge = "0"; }},
      {"married, spouse's C.U.I.T. wrong",
       [](FichaContribuyente& f) { f.estadoCivil = kCasado; f.conyuge = "ANA"; f.tipoDocConyuge = 20; f.nroDocConyuge = "123456787"; }},
      {"married, spouse's C.U.I.T. right",
       [](FichaContribuyente& f) { f.estadoCivil = kCasado; f.conyuge = "ANA"; f.tipoDocConyuge = 20; f.nroDocConyuge = "123456786"; }},
      {"widowed needs no spouse", [](FichaContribuyente& f) { f.estadoCivil = 4; }},
      {"divorced needs no spouse", [](FichaContribuyente& f) { f.estadoCivil = 5; }},
      {"firm state 1 without date", [](FichaContribuyente& f) { f.estadoFirma = 1; }},
      {"firm state 2 without date", [](FichaContribuyente& f) { f.estadoFirma = 2; }},
      {"firm state 2 with date", [](FichaContribuyente& f) { f.estadoFirma = 2; f.fechaEstadoFirma = QDate(2020, 1, 1); }},
      {"agent number wrong", [](FichaContribuyente& f) { f.nroAgenteRetencion = "1234566"; }},
      {"agent number right", [](FichaContribuyente& f) { f.nroAgenteRetencion = "1234565"; }},
      {"no income type", [](FichaContribuyente& f) { f.tipoIngreso.reset(); }},
  };
  return cambios;
}

// Kept apart from Cambios() because these changes go to VerificaTitularYSuscriptor() and not to
// VerificaDatos(). The cessation entries are placed around the base registration date of
// 2010-05-01: 2009 is before it, 2012 after it, and one falls on the day itself.
const QMap<QString, std::function<void(FichaContribuyente&)>>& CambiosTitular() {
  static const QMap<QString, std::function<void(FichaContribuyente&)>> cambios = {
      {"nothing", [](FichaContribuyente&) {}},
      {"owner without document type", [](FichaContribuyente& f) { f.tipoDocTitular.reset(); }},
      {"owner without document number", [](FichaContribuyente& f) { f.nroDocTitular = ""; }},
      {"owner's C.U.I.T. wrong", [](FichaContribuyente& f) { f.tipoDocTitular = 27; f.nroDocTitular = "123456781"; }},
      {"partnership needs no owner", [](FichaContribuyente& f) { f.tipoEmpresa = kSociedadDeHecho; f.tipoDocTitular.reset(); }},
      {"company needs no owner", [](FichaContribuyente& f) { f.tipoEmpresa = kSociedadComercial; f.nroDocTitular = ""; }},
      {"cessation before registration", [](FichaContribuyente& f) { f.fechaCese = QDate(2009, 1, 1); f.causaCese = 1; }},
      {"cessation without cause", [](FichaContribuyente& f) { f.fechaCese = QDate(2012, 1, 1); }},
      {"cessation on the registration day", [](FichaContribuyente& f) { f.fechaCese = f.fechaInscripcion; f.causaCese = 1; }},
      {"no signer", [](FichaContribuyente& f) { f.suscriptor.clear(); }},
      {"no capacity", [](FichaContribuyente& f) { f.enCaracter.clear(); }},
      {"no signer's document type", [](FichaContribuyente& f) { f.tipoDocSuscriptor.reset(); }},
      {"no signer's document number", [](FichaContribuyente& f) { f.nroDocSuscriptor = 0; }},
  };
  return cambios;
}

// Must run before the first row is added. The order and types here must match what Pasa(),
// Propio() and DeRutina() stream, since QtTest pairs values with columns by position and checks
// their types when the test runs. A new column needs a value in all three.
void Columnas() {
  QTest::addColumn<QString>("cambio");
  QTest::addColumn<QString>("mensaje");  // empty: the form passes
  QTest::addColumn<int>("icono");
  QTest::addColumn<QString>("titulo");
  QTest::addColumn<int>("solapa");
  QTest::addColumn<Campo>("foco");
}

// The empty message is what marks a passing row. The values after it are fillers that QtTest
// requires for a complete row; Comparar() returns before it looks at them.
void Pasa(const char* cambio) {
  QTest::newRow(cambio) << cambio << QString() << 0 << QString() << 0 << Campo::NIbrutos;
}
// For the rejections that share the critical icon and the title kAtencion, so the row states just
// message, tab and control.
void Propio(const char* cambio, const QString& mensaje, int solapa, Campo foco) {
  QTest::newRow(cambio) << cambio << mensaje << int(core::Icono::Critico) << kAtencion << solapa << foco;
}
// For rejections whose icon or title may differ by check: an incomplete number or a bad C.U.I.T.
// expects an exclamation titled "Error", a bad registration number the critical icon and
// kAtencion.
void DeRutina(const char* cambio, const QString& mensaje, core::Icono icono, const QString& titulo, int solapa,
              Campo foco) {
  QTest::newRow(cambio) << cambio << mensaje << int(icono) << titulo << solapa << foco;
}

// Reads the expected columns of the row in progress, which QFETCH can do from a helper as well as
// from the slot. A failed check returns from this function only, not from the slot, so the callers
// wrap the call in CHECKED.
void Comparar(const std::optional<Rechazo>& r) {
  QFETCH(QString, mensaje);
  QFETCH(int, icono);
  QFETCH(QString, titulo);
  QFETCH(int, solapa);
  QFETCH(Campo, foco);
  if (mensaje.isEmpty()) {
    // On an unexpected rejection its message is printed, which tells which check fired. The
    // conditional keeps r from being dereferenced when it is empty, the normal case here.
    QVERIFY2(!r, r ? qPrintable(r->mensaje) : "");
    return;
  }
  // Has to come before the comparisons, because reading through an empty optional is undefined
  // behaviour.
  QVERIFY(r);
  QCOMPARE(r->mensaje, mensaje);
  QCOMPARE(int(r->icono), icono);
  QCOMPARE(r->titulo, titulo);
  QCOMPARE(r->solapa, solapa);
  // The rejection names its control by text while the table uses the enum, so NombreControl()
  // translates the expected side before comparing.
  QCOMPARE(r->foco, NombreControl(foco));
}

}  // namespace

// QtTest runs each slot once per row of the slot with the same name plus "_data"; a slot without
// such a partner runs once. The rules are called directly with plain structures, and only
// theCauseWithoutCessationIsWhatANewTaxpayerHas() opens a database.
class TstReglasContribuyente : public QObject {
  Q_OBJECT

 private slots:
  // Firm type: only a one-owner firm has the owner's document and the owner's marital status; the
  // document is typed for a new taxpayer or one without members.
  void firmType_data() {
    // The columns are named after the expected fields because QTEST looks them up by name. The
    // rows add up to: the document is editable when the firm is one-owner and either it is being
    // added or it has no members.
    QTest::addColumn<qint64>("tipo");
    QTest::addColumn<bool>("agregando");
    QTest::addColumn<bool>("integrantes");
    QTest::addColumn<bool>("documento");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("estadoCivil");
    QTest::newRow("partnership") << kSociedadDeHecho << false << false << false << false << false;
    QTest::newRow("one-owner, new") << kUnipersonal << true << false << true << true << true;
    // Adding wins over members: with both flags true the document stays editable.
    QTest::newRow("one-owner, new, members left by a number") << kUnipersonal << true << true << true << true << true;
    QTest::newRow("one-owner without members") << kUnipersonal << false << false << true << true << true;
    // The one combination that shows the document but locks it: not being added, and with members.
    QTest::newRow("one-owner with members") << kUnipersonal << false << true << true << false << true;
    // Being added does not open the document for a company, since the firm type is decided first.
    QTest::newRow("company") << kSociedadComercial << true << false << false << false << false;
  }
  void firmType() {
    QFETCH(qint64, tipo);
    QFETCH(bool, agregando);
    QFETCH(bool, integrantes);
    DatosDependientes d;
    // Only these three inputs are set; the marital status, firm state, agent and cessation fields
    // keep their defaults and have slots of their own.
    d.tipoEmpresa = tipo;
    d.agregando = agregando;
    d.hayIntegrantes = integrantes;
    const CamposDependientes c = Dependientes(d);
    QTEST(c.documentoTitular, "documento");
    QTEST(c.documentoTitularEditable, "editable");
    QTEST(c.estadoCivilEditable, "estadoCivil");
  }

  // A change of firm type: a company has no spouse and the marital status "No corresponde"; every other
  // type takes the taxpayer's name as the signer.
  void firmTypeChange_data() {
    QTest::addColumn<qint64>("tipo");
    QTest::addColumn<bool>("oculta");
    QTest::addColumn<bool>("suscriptor");
    QTest::addColumn<qint64>("estadoCivil");  // -1: unchanged
    // The cast gives the value the exact type of the column; a plain -1 would be an int and QtTest
    // would stop on the mismatch.
    QTest::newRow("partnership") << kSociedadDeHecho << false << true << qint64(-1);
    QTest::newRow("one-owner") << kUnipersonal << false << true << qint64(-1);
    QTest::newRow("company") << kSociedadComercial << true << false << kNoCorresponde;
  }
  void firmTypeChange() {
    QFETCH(qint64, tipo);
    QFETCH(qint64, estadoCivil);
    const CambioTipoEmpresa c = AlCambiarTipoEmpresa(tipo);
    QTEST(c.ocultaConyuge, "oculta");
    QTEST(c.suscriptorEsElNombre, "suscriptor");
    // An empty optional means "leave the marital status alone" and becomes -1 here, so one column
    // can express both outcomes. For a company the value must be kNoCorresponde itself.
    QCOMPARE(c.estadoCivil.value_or(-1), estadoCivil);
  }

  // Being married is the one status that asks for a spouse. The firm type is left unset in these
  // rows, so the answer has to come from the marital status alone.
  void maritalStatus_data() {
    QTest::addColumn<qint64>("estado");
    QTest::addColumn<bool>("conyuge");
    QTest::newRow("single") << kSoltero << false;
    QTest::newRow("married") << kCasado << true;
    QTest::newRow("not applicable") << kNoCorresponde << false;
    QTest::newRow("widowed") << qint64(4) << false;
    QTest::newRow("divorced") << qint64(5) << false;
  }
  void maritalStatus() {
    QFETCH(qint64, estado);
    DatosDependientes d;
    d.estadoCivil = estado;
    QTEST(Dependientes(d).conyuge, "conyuge");
  }

  // The date goes with the states other than normal: 1 and 2 ask for it.
  void firmState_data() {
    QTest::addColumn<qint64>("estado");
    QTest::addColumn<bool>("fecha");
    QTest::newRow("normal") << kEstadoFirmaNormal << false;
    QTest::newRow("preventive proceedings") << qint64(1) << true;
    QTest::newRow("bankruptcy") << qint64(2) << true;
  }
  void firmState() {
    QFETCH(qint64, estado);
    DatosDependientes d;
    d.estadoFirma = estado;
    QTEST(Dependientes(d).fechaEstadoFirma, "fecha");
  }

  // The two conditions are independent, and the four rows cover each combination: a non-zero agent
  // number turns on the withholding field, a cessation turns on its cause, and neither affects the
  // other.
  void agentAndCessation_data() {
    QTest::addColumn<qint64>("agente");
    QTest::addColumn<bool>("cese");
    QTest::addColumn<bool>("efectua");
    QTest::addColumn<bool>("causa");
    QTest::newRow("neither") << qint64(0) << false << false << false;
    QTest::newRow("agent") << qint64(1234565) << false << true << false;
    QTest::newRow("ceased") << qint64(0) << true << false << true;
    QTest::newRow("ceased agent") << qint64(1234565) << true << true << true;
  }
  void agentAndCessation() {
    QFETCH(qint64, agente);
    QFETCH(bool, cese);
    DatosDependientes d;
    d.nroAgenteRetencion = agente;
    d.hayCese = cese;
    const CamposDependientes c = Dependientes(d);
    QTEST(c.efectuaRetenciones, "efectua");
    QTEST(c.causaCese, "causa");
  }

  // The cessation is annulled just when both dates exist and the registration is strictly later.
  void registrationAfterCessation_data() {
    QTest::addColumn<QDate>("inscripcion");
    QTest::addColumn<QDate>("cese");
    QTest::addColumn<bool>("anula");
    const QDate d(2015, 6, 30);
    QTest::newRow("registration after") << d.addDays(1) << d << true;
    // The boundary: registering and ceasing on one day is allowed, as the save's checks also
    // accept.
    QTest::newRow("same day") << d << d << false;
    QTest::newRow("registration before") << d.addDays(-1) << d << false;
    // A null QDate sorts before any valid date, so a bare "registration later than cessation"
    // would be true here. The rule has to test that there is a cessation first.
    QTest::newRow("no cessation") << d << QDate() << false;
    QTest::newRow("no registration") << QDate() << d << false;
  }
  void registrationAfterCessation() {
    QFETCH(QDate, inscripcion);
    QFETCH(QDate, cese);
    QTEST(AnulaCese(inscripcion, cese), "anula");
  }

  // The cause stored goes with the cessation date: kept while the date is set, the value of a taxpayer who
  // never ceased (0, the column's default) once the date is cleared, whatever the combo still holds.
  void causeStoredFollowsTheCessationDate_data() {
    // Three outcomes have to be told apart: the chosen cause, Null when a date has no cause, and 0
    // when there is no date. Null and 0 are not interchangeable, because the first is left for the
    // checks to refuse and the second is a valid stored value.
    QTest::addColumn<QDate>("cese");
    QTest::addColumn<int>("elegida");  // -1: no cause chosen
    QTest::addColumn<QVariant>("grabada");
    const QDate d(2024, 6, 30);
    QTest::newRow("date and cause: the cause") << d << 3 << QVariant(qint64(3));
    QTest::newRow("date and the last cause: the cause") << d << 7 << QVariant(qint64(7));
    QTest::newRow("date without cause: Null, refused by the checks") << d << -1 << QVariant();
    // Shows that the date decides: a cause of 3 still chosen is dropped and 0 is stored.
    QTest::newRow("date unticked, cause left chosen: never ceased") << QDate() << 3 << QVariant(qint64(0));
    QTest::newRow("no date, no cause: never ceased") << QDate() << -1 << QVariant(qint64(0));
  }
  void causeStoredFollowsTheCessationDate() {
    QFETCH(QDate, cese);
    QFETCH(int, elegida);
    QFETCH(QVariant, grabada);
    // The table cannot leave an int empty, so a negative number stands for "nothing chosen" and
    // becomes an empty optional here.
    const std::optional<qint64> causa = elegida < 0 ? std::nullopt : std::optional<qint64>(elegida);
    const QVariant v = CausaCeseGrabada(cese, causa);
    // Nullness is compared first because toLongLong() turns a null QVariant into 0, which would
    // make Null and "never ceased" look the same.
    QCOMPARE(v.isNull(), grabada.isNull());
    if (!grabada.isNull()) QCOMPARE(v.toLongLong(), grabada.toLongLong());
  }
  // What a cleared date stores is what the database gives a taxpayer stored without a cessation.
  void theCauseWithoutCessationIsWhatANewTaxpayerHas() {
    testsupport::DomainDatabase db;
    QVERIFY(db.IsValid());
    // CausaCese is left out on purpose of the column list, so the value read back comes from the
    // table's default and not from the test.
    testsupport::Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (1234565, 'PEREZ JUAN')"));
    const QVariant nuevo = testsupport::Scalar(QStringLiteral("SELECT CausaCese FROM Contribuyentes"));
    // Without this a null column would read as 0 below and pass for the default.
    QVERIFY(!nuevo.isNull());
    QCOMPARE(nuevo.toLongLong(), kSinCausaCese);
    // The cause 5 with a null date must be ignored, so both ways of having no cessation end in the
    // same stored value. If the column's default changes, kSinCausaCese has to change with it.
    QCOMPARE(CausaCeseGrabada(QDate(), 5).toLongLong(), nuevo.toLongLong());
  }

  // The checks up to the income type, each one the first to fail for its row.
  void checksOfTheData_data() {
    // The message tells which check rejected the form, while tab and control tell where the window
    // would take the user, so a row fails if any of these drifts.
    Columnas();
    Pasa("nothing");
    // 12345 has five digits where the valid number has seven, and it is reported as incomplete
    // before its check digit matters.
    DeRutina("registration number incomplete", "Atención !!! El número de Inscripción no está completo",
             core::Icono::Exclamacion, "Error", kSolapaFiscal, Campo::NIbrutos);
    DeRutina("registration number wrong", "Atención !!!  Nº de Inscripción incorrecto", core::Icono::Critico,
             kAtencion, kSolapaFiscal, Campo::NIbrutos);
    // Turning verificaInscripcion off skips the full check of the number, as 15 in the next row
    // shows, but zero is still refused.
    Propio("number 0 through the button's offer", "Atención !!!  Nº de Inscripción incorrecto", kSolapaFiscal,
           Campo::NIbrutos);
    Pasa("provisional number, button offers the real one");
    // The highest number tested that is excused from VAT type and C.U.I.T.; from 1001 on, in the
    // two rows below, each of them is demanded again.
    Pasa("number 1000 without VAT type nor C.U.I.T.");
    Propio("number 1001 without VAT type", "Atención !!!  El Tipo de IVA del Contribuyente es de ingreso obligatorio",
           kSolapaFiscal, Campo::TipoIva);
    // The C.U.I.T. holds just the mask's blanks and dashes here, and that counts as empty, not as
    // a wrong check digit.
    DeRutina("number 1001 without C.U.I.T.", "Atención !!! El número de C.U.I.T. no puede ser nulo",
             core::Icono::Exclamacion, "Error", kSolapaFiscal, Campo::Cuit);
    Propio("no name", "Atención !!!  El Nombre del Contribuyente es de ingreso obligatorio", kSolapaFiscal,
           Campo::Nombre);
    Propio("no fiscal locality", "Atención !!!  La Localidad Fiscal del Contribuyente es de ingreso obligatorio",
           kSolapaFiscal, Campo::LocalidadFiscal);
    Propio("no fiscal address", "Atención !!!  El Domicilio Fiscal del Contribuyente es de ingreso obligatorio",
           kSolapaFiscal, Campo::DomicilioFiscal);
    // With a catalogue address the free text no longer counts: it is still filled in this row, and
    // the missing street is rejected all the same. The door is set to 10 so that the street is the
    // only gap.
    Propio("catalogue fiscal address without street",
           "Atención !!!  La Calle Fiscal del Contribuyente es de ingreso obligatorio", kSolapaFiscal,
           Campo::CalleFiscal);
    Propio("catalogue fiscal address without door",
           "Atención !!!  El Nº de Puerta Fiscal del Contribuyente es de ingreso obligatorio", kSolapaFiscal,
           Campo::PuertaFiscal);
    // The reverse case: street and door are given and the free text is cleared, and the form
    // passes.
    Pasa("catalogue fiscal address complete");
    Propio("no VAT type", "Atención !!!  El Tipo de IVA del Contribuyente es de ingreso obligatorio", kSolapaFiscal,
           Campo::TipoIva);
    DeRutina("wrong C.U.I.T.", "Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.",
             core::Icono::Exclamacion, "Error", kSolapaFiscal, Campo::Cuit);
    // From here on the fiscal address stays complete, so the same four address checks are seen to
    // work on the commercial one, with its own tab and controls.
    Propio("no commercial locality",
           "Atención !!!  La Localidad Comercial del Contribuyente es de ingreso obligatorio", kSolapaComercial,
           Campo::LocalidadComercial);
    Propio("no commercial address",
           "Atención !!!  El Domicilio Comercial del Contribuyente es de ingreso obligatorio", kSolapaComercial,
           Campo::DomicilioComercial);
    Propio("catalogue commercial address without street",
           "Atención !!!  La Calle Comercial del Contribuyente es de ingreso obligatorio", kSolapaComercial,
           Campo::CalleComercial);
    Propio("catalogue commercial address without door",
           "Atención !!!  El Nº de Puerta Comercial del Contribuyente es de ingreso obligatorio", kSolapaComercial,
           Campo::PuertaComercial);
    Propio("no firm type", "Atención !!!  El Tipo de Empresa del Contribuyente es de ingreso obligatorio",
           kSolapaGeneral, Campo::TipoEmpresa);
    Propio("no registration date", "Atención !!!  La Fecha de Inscripción no debe ser nula", kSolapaGeneral,
           Campo::FechaInscripcion);
    Propio("no marital status", "Atención !!!  El Estado Civil del Contribuyente es de ingreso obligatorio",
           kSolapaGeneral, Campo::EstadoCivil);
    // The spouse rows add one field at a time, name, document type, number, and so reach the next
    // check in turn.
    Propio("married without spouse", "Atención !!!  El Nombre del Conyuge es de ingreso obligatorio", kSolapaGeneral,
           Campo::Conyuge);
    Propio("married, spouse without document type",
           "Atención !!!  El tipo de documento del Conyuge es de ingreso obligatorio", kSolapaGeneral,
           Campo::TipoDocConyuge);
    // The number is the text "0" in this row, which counts as missing just as an empty one would
    // for the owner.
    Propio("married, spouse without document number",
           "Atención !!!  El Nº de Documento del Conyuge es de ingreso obligatorio", kSolapaGeneral,
           Campo::NroDocConyuge);
    // Type 20 with 123456787 reads as 20-12345678-7, whose check digit should be 6; the next row
    // ends in 6 and passes.
    DeRutina("married, spouse's C.U.I.T. wrong",
             "Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.", core::Icono::Exclamacion,
             "Error", kSolapaGeneral, Campo::NroDocConyuge);
    Pasa("married, spouse's C.U.I.T. right");
    Pasa("widowed needs no spouse");
    Pasa("divorced needs no spouse");
    Propio("firm state 1 without date", "Atención !!!  Debe ingresar la fecha del Estado de Firma", kSolapaGeneral,
           Campo::FechaEstadoFirma);
    Propio("firm state 2 without date", "Atención !!!  Debe ingresar la fecha del Estado de Firma", kSolapaGeneral,
           Campo::FechaEstadoFirma);
    Pasa("firm state 2 with date");
    // Same message as a wrong registration number, so the tab and the control are what tell the
    // two apart.
    DeRutina("agent number wrong", "Atención !!!  Nº de Inscripción incorrecto", core::Icono::Critico, kAtencion,
             kSolapaGeneral, Campo::NroAgenteRetencion);
    Pasa("agent number right");
    Propio("no income type", "Atención !!!  El Tipo de Ingreso es de ingreso obligatorio", kSolapaGeneral,
           Campo::TipoIngreso);
  }
  void checksOfTheData() {
    QFETCH(QString, cambio);
    // Stops a misspelt row here. A missing key would otherwise yield an empty function, and
    // calling it throws.
    QVERIFY2(Cambios().contains(cambio), qPrintable(cambio));
    FichaContribuyente f = FichaValida();
    Cambios()[cambio](f);
    // VerificaDatos() covers the form up to the income type; owner, cessation and signer belong to
    // the other slot.
    CHECKED(Comparar(VerificaDatos(f)));
  }

  // The checks after the addresses are composed: owner, cessation, signer.
  void checksOfOwnerAndSigner_data() {
    Columnas();
    Pasa("nothing");
    Propio("owner without document type",
           "Atención !!!  El tipo de documento del Integrante de firma es de ingreso obligatorio", kSolapaGeneral,
           Campo::TipoDocTitular);
    Propio("owner without document number",
           "Atención !!!  El Nº de Documento del Integrante de Firma es de ingreso obligatorio", kSolapaGeneral,
           Campo::NroDocTitular);
    // Type 27 makes the number 27-12345678-1. The weighted sum is 176, a multiple of 11, so the
    // check digit would have to be 0.
    DeRutina("owner's C.U.I.T. wrong", "Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.",
             core::Icono::Exclamacion, "Error", kSolapaGeneral, Campo::NroDocTitular);
    // The document type is removed as well as the firm type changed; otherwise the row would pass
    // even if a partnership were asked for its owner.
    Pasa("partnership needs no owner");
    Pasa("company needs no owner");
    // A cause is set in this row so that the order of the dates is the only thing wrong; the next
    // row has a good date and no cause.
    Propio("cessation before registration",
           "Atención !!!  La Fecha de Cese no puede ser menor que la fecha de Inscripción", kSolapaGeneral,
           Campo::FechaCese);
    Propio("cessation without cause", "Atención !!!  Debe seleccionar una Causa de Cese", kSolapaGeneral,
           Campo::CausaCese);
    Pasa("cessation on the registration day");
    Propio("no signer", "Atención !!!  El Nombre del Suscriptor de la DD.JJ. es de ingreso obligatorio",
           kSolapaGeneral, Campo::Suscriptor);
    Propio("no capacity", "Atención !!!  Este campo es de ingreso obligatorio", kSolapaGeneral, Campo::EnCaracter);
    Propio("no signer's document type",
           "Atención !!!  El tipo de documento del Suscriptor de la DD.JJ. es de ingreso obligatorio", kSolapaGeneral,
           Campo::TipoDocSuscriptor);
    Propio("no signer's document number",
           "Atención !!!  El Nº de Documento del Suscriptor de la DD.JJ. es de ingreso obligatorio", kSolapaGeneral,
           Campo::NroDocSuscriptor);
  }
  void checksOfOwnerAndSigner() {
    QFETCH(QString, cambio);
    QVERIFY2(CambiosTitular().contains(cambio), qPrintable(cambio));
    FichaContribuyente f = FichaValida();
    CambiosTitular()[cambio](f);
    // Called on the form directly, without VerificaDatos() before it, so these rows depend on this
    // function's checks alone.
    CHECKED(Comparar(VerificaTitularYSuscriptor(f)));
  }
};

QTEST_GUILESS_MAIN(TstReglasContribuyente)
#include "tst_reglas_contribuyente.moc"
