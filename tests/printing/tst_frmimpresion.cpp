// The forms window frmImpresion driven by its controls: the form choice and what it enables, the two
// first refusals, each form's checks with their focus, the sheets written to the work tables, texts with
// apostrophes kept verbatim, each form printed through the report control (captured) with its file,
// title and one page per header row, the change of taxpayer, a failing print, and a registration form
// printed to PDF and read back.
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/db/criteria.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "printing/formularios_registro.h"
#include "printing/frmimpresion.h"
#include "printing/registro_ventanas.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "shell/ventanas.h"
#include "support/gui.h"
#include "support/reports.h"
#include "support/testdb.h"

using printing::frmImpresion;
using testsupport::CountRows;
using testsupport::Exec;
using testsupport::Scalar;

namespace {

// The three numbers sit on both sides of the window's checks: 999 is refused as provisional on
// forms 2 and 3, 1000 passes both as a registration and as a certificate, and 2000 is refused as a
// registration because it already counts as registered. Changing a value can move a taxpayer
// across one of these limits.
constexpr qint64 kProvisorio = 999;  // 7 activities of code list 3, 2 of code list 2, 2 members
constexpr qint64 kMil = 1000;        // ceased, 1 activity of code list 2 first, 4 members
constexpr qint64 kInscripto = 2000;  // registered, no cessation date, 1 activity, 1 member

const QString kAtencion = QStringLiteral("Atención");

// Left out, cese and causa are invalid QVariants, which are bound as NULL: a taxpayer without a
// cessation. The header tests rely on this to see what is written in their place.
void Contribuyente(qint64 nib, const QString& nombre, const QVariant& cese = {}, const QVariant& causa = {}) {
  Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, Cuit, DomicilioFiscal, CodPostalFiscal, "
                      "FechaCese, CausaCese) VALUES (?,?,'30-11111111-5','ESPAÑA 55',6300,?,?)"),
       {nib, nombre, cese, causa});
}

// OR IGNORE lets several taxpayers share an activity code, as 900 is shared by 999 and 1000,
// without the second insert failing.
void Actividad(qint64 nib, int nomenclador, int tipo, qint64 codigo, const QString& nombre, const QVariant& fin = {}) {
  Exec(QStringLiteral("INSERT OR IGNORE INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (?,?,?)"),
       {nomenclador, codigo, nombre});
  // The start date is fixed, so the sheets can be checked against 01/04/2015. tipo also decides
  // the letter on the sheet: type 1 comes out as P and type 2 as S.
  Exec(QStringLiteral("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, "
                      "FechaInicio, FechaFinalizacion) VALUES (?,?,?,?,'2015-04-01',?)"),
       {nib, nomenclador, tipo, codigo, fin});
}

// The marital status defaults to 1, so a member without one needs an explicit QVariant(). The
// three columns ending in C stay NULL, and the sheet is expected to show DocC1 as empty text for
// them.
void Integrante(qint64 nib, qint64 doc, const QString& nombre, const QVariant& estado = 1) {
  Exec(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, CodPostal, CodSubPostal, "
                      "Domicilio, Cargo, EstadoCivil, TipoDocC, NroDocC, NombreC) "
                      "VALUES (?,96,?,?,6300,0,'CALLE 9 Nº 120','SOCIO GERENTE',?,NULL,NULL,NULL)"),
       {nib, doc, nombre, estado});
}

// Table and column names cannot be bound as parameters, so they are put into the text with arg;
// the sheet number is bound. The work tables hold one row per sheet, which makes Hoja enough to
// pick a cell.
QVariant Celda(const QString& tabla, const QString& columna, int hoja) {
  return Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Hoja = ?").arg(columna, tabla), {hoja});
}

int Filas(const char* tabla) { return static_cast<int>(CountRows(QLatin1String(tabla))); }

}  // namespace

// Every test starts from a new database with the same three taxpayers and 999 active. Most tests
// then choose a form, fill the boxes and print, and compare three results: the messages logged,
// the prints captured and the rows left in tmp1219Head, tmp1219Body1 and tmp1219Body2. A test that
// needs another taxpayer activates it before it touches the window.
class TstFrmImpresion : public testsupport::FormTest<frmImpresion> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // Clicks the form's option button with the mouse.
  void Elegir(int indice) {
    // The number in the control's name is the form's index: 0 registration, 1 re-registration, 2
    // compliance certificate, 3 payment plan, 4 cessation, 7 bonus certificate. There is no 5 or 6
    // among the forms tested.
    QRadioButton* op = Ctl<QRadioButton>(QStringLiteral("opForm_%1").arg(indice));
    // Without a position QTest clicks the centre of the widget, which in a button wider than its
    // caption can fall outside the part that reacts.
    QTest::mouseClick(op, Qt::LeftButton, {}, QPoint(8, op->height() / 2));  // on the indicator
  }
  void Imprimir() { Click(QStringLiteral("cmdImprimir")); }
  // Chooses the form, types the place and prints.
  void ImprimirFormulario(int indice, const QString& lugar = QStringLiteral("Santa Rosa")) {
    // The choice comes before the typing because Frame1 stays disabled until a form is chosen.
    Elegir(indice);
    Type(QStringLiteral("txtEmitidoEn"), lugar);
    Imprimir();
  }
  // Returns the prompts in the order shown. Comparing the whole list, and not just the last
  // message, also proves that no second message followed.
  QStringList Mensajes() {
    QStringList m;
    for (const ui::MsgRecord& r : ui::testing::Log()) m << r.prompt;
    return m;
  }
  // Captures add up during a test, so two successful prints give two entries; cleanup empties the
  // list for the next test.
  const QList<report::CapturedPrint>& Impresiones() { return core::CryImpresion().Captures(); }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    // Points the program at the shipped report files, which the print needs to find its .rpt; the
    // failing print test replaces this folder with an empty one.
    core::SetCarpetaPrograma(QStringLiteral(VORKAL_DATA_DIR "/reports"));
    Contribuyente(kProvisorio, QStringLiteral("PROVISORIO SA"));
    // Seven activities are one more than the six a sheet holds, which forces a second sheet. The
    // second activity alone has an end date, so both ways of writing that column are covered.
    for (int i = 1; i <= 7; ++i)
      Actividad(kProvisorio, 3, i, 611000 + i, QStringLiteral("ACTIVIDAD TRES %1").arg(i),
                i == 2 ? QVariant(QStringLiteral("2022-08-31")) : QVariant());
    // These two must stay out of the registration sheets: its second sheet holds 611007 and then
    // an empty slot, where 900 would show if code list 2 were mixed in.
    Actividad(kProvisorio, 2, 1, 900, QStringLiteral("VIEJA UNO"));
    Actividad(kProvisorio, 2, 2, 901, QStringLiteral("VIEJA DOS"));
    Integrante(kProvisorio, 20111222, QStringLiteral("GOMEZ ANA"));
    Integrante(kProvisorio, 20333444, QStringLiteral("LOPEZ LUIS"), QVariant());

    Contribuyente(kMil, QStringLiteral("MIL SRL"), QStringLiteral("2023-12-31"), 2);
    Actividad(kMil, 2, 1, 900, QStringLiteral("VIEJA UNO"));
    Actividad(kMil, 1, 1, 100, QStringLiteral("ANTIGUA"));
    // Four members are one more than the three a sheet holds, so this taxpayer needs two sheets
    // because of its members even with few activities.
    for (int i = 1; i <= 4; ++i) Integrante(kMil, 30000000 + i, QStringLiteral("SOCIO %1").arg(i));

    Contribuyente(kInscripto, QStringLiteral("INSCRIPTO SA"));
    Actividad(kInscripto, 3, 1, 611001, QStringLiteral("ACTIVIDAD TRES 1"));
    Integrante(kInscripto, 25000000, QStringLiteral("UNICO SOCIO"));
    testsupport::ActivateTaxpayer(kProvisorio);
  }

  // Qt Test runs this after a failed test too. The window goes first, while the database it works
  // on still exists. The report control is shared by the tests, so its captures and destination
  // are put back here; otherwise the PDF destination of one test would carry over to the next.
  void cleanup() {
    w_.reset();
    core::CryImpresion().ClearCaptures();
    core::CryImpresion().SetDestination(report::Destination::Window);
    core::SetCarpetaPrograma(QString());
    db_.reset();
  }

  void opensWithOnlyTheFormChoiceUsable() {
    QCOMPARE(W().windowTitle(), QStringLiteral("Impresión de Formularios"));
    QCOMPARE(W().FormularioSeleccionado, printing::kNingunFormulario);
    QVERIFY(!Enabled(QStringLiteral("Frame1")));
    QVERIFY(!Enabled(QStringLiteral("txtObserv")));
    QCOMPARE(W().dpFechaEmision->Date(), QDate::currentDate());
    // The captions are compared with their outer spaces, so trimming them in the form breaks this
    // test.
    QCOMPARE(Ctl<QRadioButton>(QStringLiteral("opForm_2"))->text(),
             QStringLiteral("Solicitud de Certificado de Cumplimiento Fiscal "));
    QCOMPARE(Ctl<QGroupBox>(QStringLiteral("Frame2"))->title(), QStringLiteral("  Formularios  "));
  }

  void aFormEnablesWhatItNeeds_data() {
    QTest::addColumn<int>("indice");
    QTest::addColumn<bool>("observaciones");
    for (int i : {0, 1, 4}) QTest::addRow("form %d", i) << i << true;
    for (int i : {2, 3, 7}) QTest::addRow("form %d", i) << i << false;
  }
  void aFormEnablesWhatItNeeds() {
    QFETCH(int, indice);
    QFETCH(bool, observaciones);
    // For forms 2, 3 and 7 the earlier choice is 0, which enables the observations, so finding
    // them disabled shows that the new choice turned them off. Form 0 starts from 4 because
    // choosing 0 twice would change nothing.
    Elegir(indice == 0 ? 4 : 0);  // another choice first: its enabling does not linger
    Elegir(indice);
    QCOMPARE(W().FormularioSeleccionado, indice);
    QVERIFY(Enabled(QStringLiteral("Frame1")));
    QCOMPARE(Enabled(QStringLiteral("txtObserv")), observaciones);
  }

  // The choice must follow the keyboard as well as the mouse. The window has to be active for the
  // focus to move, and the second key goes to opForm_4 because the first one moved the focus
  // there. From 4 the next button is 7.
  void theArrowKeysMoveTheChoice() {
    OpenActive();
    Elegir(3);
    QTest::keyClick(Ctl(QStringLiteral("opForm_3")), Qt::Key_Down);
    QCOMPARE(W().FormularioSeleccionado, 4);
    QVERIFY(Enabled(QStringLiteral("txtObserv")));
    QTest::keyClick(Ctl(QStringLiteral("opForm_4")), Qt::Key_Down);
    QCOMPARE(W().FormularioSeleccionado, 7);
    QVERIFY(!Enabled(QStringLiteral("txtObserv")));
  }

  void observationsHoldAtMost145Characters() {
    Elegir(0);
    W().txtObserv->setFocus();
    QTest::keyClicks(W().txtObserv, QString(150, QLatin1Char('x')));
    QCOMPARE(W().txtObserv->toPlainText().size(), 145);
    // Text set by code bypasses the key handling, so this checks that the limit is kept on the
    // text itself: 200 characters are cut to the first 145.
    W().txtObserv->setPlainText(QString(200, QLatin1Char('y')));
    QCOMPARE(W().txtObserv->toPlainText(), QString(145, QLatin1Char('y')));
  }

  // The planted rows show the order of the checks: without a form the print is refused before the
  // work tables are emptied, unlike the later refusals, which leave them empty.
  void noFormChosenKeepsTheWorkTables() {
    Exec(QStringLiteral("INSERT INTO tmp1219Head (Hoja, NIbrutos) VALUES (1, 55)"));
    Exec(QStringLiteral("INSERT INTO tmp1219Body1 (Hoja) VALUES (1)"));
    Imprimir();
    QCOMPARE(Mensajes(), QStringList{printing::kSinFormulario});
    QCOMPARE(ui::testing::LastMessage().title, kAtencion);
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QCOMPARE(Filas("tmp1219Head"), 1);
    QCOMPARE(Filas("tmp1219Body1"), 1);
    QVERIFY(Impresiones().isEmpty());
  }

  // No form is chosen here either, yet the one message is about the taxpayer, so that check must
  // come before the one on the form.
  void noTaxpayerIsSaidFirst() {
    Exec(QStringLiteral("DELETE FROM Contribuyentes"));
    // Runs the taxpayers' command again after the delete, so that the recordset matches the empty
    // table.
    core::de().Contribuyentes();
    Imprimir();
    QCOMPARE(Mensajes(), QStringList{printing::kSinContribuyente});
    QVERIFY(Impresiones().isEmpty());
  }

  // An empty foco means the row makes no claim about the focus. Each row breaks the rule it names
  // and otherwise fills in what the earlier checks ask for, so the expected message can only come
  // from that rule.
  void refusalsShowTheirMessageAndFocus_data() {
    QTest::addColumn<qint64>("nib");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("lugar");
    QTest::addColumn<bool>("sinFecha");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    const QString lugar = QStringLiteral("txtEmitidoEn");
    QTest::newRow("registration of a registered taxpayer")
        << kInscripto << 0 << QStringLiteral("X") << false << printing::kContribuyenteInscripto << lugar;
    QTest::newRow("no place") << kProvisorio << 1 << QString() << false << printing::kSinLugar << lugar;
    QTest::newRow("no date") << kProvisorio << 1 << QStringLiteral("X") << true << printing::kSinFecha
                             << QStringLiteral("dpFechaEmision");
    QTest::newRow("provisional number on a certificate")
        << kProvisorio << 2 << QStringLiteral("X") << false << printing::kNumeroNoValido << QString();
    QTest::newRow("provisional number on the payment plan")
        << kProvisorio << 3 << QStringLiteral("X") << false << printing::kNumeroNoValido << QString();
    // Both the place and the issue date are missing as well, so the expected message also shows
    // that the cessation date is checked before them.
    QTest::newRow("cessation without a date") << kInscripto << 4 << QString() << true << printing::kSinFechaCese
                                              << QString();
  }
  void refusalsShowTheirMessageAndFocus() {
    QFETCH(qint64, nib);
    QFETCH(int, indice);
    QFETCH(QString, lugar);
    QFETCH(bool, sinFecha);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    testsupport::ActivateTaxpayer(nib);
    // A leftover row from an earlier print; without it the empty tables below would prove nothing.
    Exec(QStringLiteral("INSERT INTO tmp1219Head (Hoja, NIbrutos) VALUES (1, 55)"));
    OpenActive();
    Elegir(indice);
    Type(QStringLiteral("txtEmitidoEn"), lugar);
    if (sinFecha) W().dpFechaEmision->SetValue(QVariant());
    // Puts the focus on an unrelated button first, so that finding it in the named box proves the
    // refusal moved it there.
    Ctl(QStringLiteral("cmdOtroContrib"))->setFocus();
    Imprimir();
    QCOMPARE(Mensajes(), QStringList{mensaje});
    QCOMPARE(ui::testing::LastMessage().title, kAtencion);
    if (!foco.isEmpty()) QVERIFY(HasFocus(foco));
    // Refused after the tables were emptied: all three stay empty and nothing is printed.
    QCOMPARE(Filas("tmp1219Head") + Filas("tmp1219Body1") + Filas("tmp1219Body2"), 0);
    QVERIFY(Impresiones().isEmpty());
    QVERIFY(W().isVisible());
  }

  // The sheet count is the larger of what activities and members need, at six activities and three
  // members a sheet. For 999, seven activities give 2 and two members give 1, so 2 sheets. For
  // 1000, four members give 2. The certificates and the payment plan take one sheet whatever the
  // taxpayer has.
  void eachFormPrintsItsFileAndTitle_data() {
    QTest::addColumn<qint64>("nib");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("hojas");
    QTest::newRow("registration") << kProvisorio << 0 << QStringLiteral("qzn1219.rpt") << QStringLiteral("Formulario F. A1219") << 2;
    QTest::newRow("registration of number 1000") << kMil << 0 << QStringLiteral("qzn1219.rpt") << QStringLiteral("Formulario F. A1219") << 2;
    // The same taxpayer that form 0 refuses as already registered is accepted by form 1, with the
    // same report file.
    QTest::newRow("re-registration of a registered taxpayer")
        << kInscripto << 1 << QStringLiteral("qzn1219.rpt") << QStringLiteral("Formulario F. A1219") << 1;
    QTest::newRow("compliance certificate") << kMil << 2 << QStringLiteral("qzn1223.rpt") << QStringLiteral("Formulario F. A1223") << 1;
    QTest::newRow("payment plan") << kMil << 3 << QStringLiteral("qzn1222.rpt") << QStringLiteral("Formulario F. A1222") << 1;
    QTest::newRow("cessation") << kMil << 4 << QStringLiteral("qzn1220.rpt") << QStringLiteral("Formulario F. A1220") << 2;
    QTest::newRow("bonus certificate") << kInscripto << 7 << QStringLiteral("qzn1226.rpt") << QStringLiteral("Formulario F. A1226") << 1;
  }
  void eachFormPrintsItsFileAndTitle() {
    QFETCH(qint64, nib);
    QFETCH(int, indice);
    QFETCH(QString, archivo);
    QFETCH(QString, titulo);
    QFETCH(int, hojas);
    testsupport::ActivateTaxpayer(nib);
    ImprimirFormulario(indice);
    QCOMPARE(Mensajes(), QStringList());
    QCOMPARE(Impresiones().size(), 1);
    const report::CapturedPrint& p = Impresiones().first();
    QCOMPARE(QFileInfo(p.reportFile).fileName(), archivo);
    QCOMPARE(p.title, titulo);
    QCOMPARE(Filas("tmp1219Head"), hojas);
    // The report prints one page per header row, so the pages must match the rows just counted in
    // tmp1219Head.
    QCOMPARE(p.pageCount, hojas);
    QCOMPARE(p.rows.value(QStringLiteral("contrib")).first().value(QStringLiteral("Nombre")).toString(),
             Scalar(QStringLiteral("SELECT Nombre FROM Contribuyentes WHERE NIbrutos = ?"), {nib}).toString());
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    // The window stays with its entries.
    QVERIFY(W().isVisible());
    QCOMPARE(W().FormularioSeleccionado, indice);
    QCOMPARE(Txt(QStringLiteral("txtEmitidoEn"))->text(), QStringLiteral("Santa Rosa"));
  }

  // The place takes no more than its forms print whole; what the box shows is what the form carries.
  void thePlaceTakesNoMoreThanTheFormsPrintWhole() {
    Elegir(0);
    const QString largo = QStringLiteral("Santa Rosa, provincia de La Pampa, Republica Argentina, America del Sur");
    // Guards the test itself: with a text within the limit, left() would cut nothing and the
    // checks below would pass without testing the limit.
    QVERIFY(largo.size() > core::kLargoLugarEmision);
    QTest::keyClicks(Txt(QStringLiteral("txtEmitidoEn")), largo);
    QCOMPARE(Txt(QStringLiteral("txtEmitidoEn"))->text(), largo.left(core::kLargoLugarEmision));
    Imprimir();
    QCOMPARE(Celda("tmp1219Head", "Lugar", 1).toString(), largo.left(core::kLargoLugarEmision));
  }

  void registrationWritesItsSheets() {
    Elegir(0);
    Type(QStringLiteral("txtEmitidoEn"), QStringLiteral("Santa Rosa"));
    W().txtObserv->setPlainText(QStringLiteral("primera"));
    Imprimir();
    QCOMPARE(Filas("tmp1219Body1"), 2);
    QCOMPARE(Filas("tmp1219Body2"), 1);
    QCOMPARE(Filas("tmp1219Head"), 2);
    QCOMPARE(Celda("tmp1219Body1", "Actividad1", 1).toLongLong(), 611001);
    QCOMPARE(Celda("tmp1219Body1", "TipoAct1", 1).toString(), QStringLiteral("P"));
    QCOMPARE(Celda("tmp1219Body1", "TipoAct2", 1).toString(), QStringLiteral("S"));
    QCOMPARE(Celda("tmp1219Body1", "FechaInicio1", 1).toString(), QStringLiteral("01/04/2015"));
    // A missing end date is written as ten spaces, the width of a dd/mm/yyyy date, and not as
    // empty text or NULL.
    QCOMPARE(Celda("tmp1219Body1", "FechaFinal1", 1).toString(), QStringLiteral("          "));
    QCOMPARE(Celda("tmp1219Body1", "FechaFinal2", 1).toString(), QStringLiteral("31/08/2022"));
    // The seventh activity opens sheet 2. The slots after it are filled with number 0 and an empty
    // name, not left over from sheet 1.
    QCOMPARE(Celda("tmp1219Body1", "Actividad1", 2).toLongLong(), 611007);
    QCOMPARE(Celda("tmp1219Body1", "Actividad2", 2).toLongLong(), 0);
    QCOMPARE(Celda("tmp1219Body1", "Nombre6", 2).toString(), QString());
    QCOMPARE(Celda("tmp1219Body2", "Nombre1", 1).toString(), QStringLiteral("GOMEZ ANA"));
    QCOMPARE(Celda("tmp1219Body2", "Doc1", 1).toString(), QStringLiteral("DNI 20111222"));
    // Registration adds the postal code and its subcode to the address, here 6300 and 0; the
    // cessation form writes the address without them.
    QCOMPARE(Celda("tmp1219Body2", "Domicilio1", 1).toString(), QStringLiteral("CALLE 9 Nº 120 (6300-0)"));
    QCOMPARE(Celda("tmp1219Body2", "DocC1", 1).toString(), QString());
    // NULL marks a real member with no marital status, while an unused slot gets 0, as the third
    // one does below.
    QVERIFY(Celda("tmp1219Body2", "EstadoCivil2", 1).isNull());  // a member without one
    QCOMPARE(Celda("tmp1219Body2", "Nombre3", 1).toString(), QString());
    QCOMPARE(Celda("tmp1219Body2", "EstadoCivil3", 1).toLongLong(), 0);
    // The header has a row for both sheets although the members fill just one, and both rows carry
    // the same data. The taxpayer has no cessation stored, so cause 1 and today's date are written
    // instead.
    for (int hoja : {1, 2}) {
      QCOMPARE(Celda("tmp1219Head", "NIbrutos", hoja).toLongLong(), kProvisorio);
      QCOMPARE(Celda("tmp1219Head", "TipoForm", hoja).toInt(), 0);
      QCOMPARE(Celda("tmp1219Head", "CausaCese", hoja).toInt(), 1);
      QCOMPARE(Celda("tmp1219Head", "FechaCese", hoja).toString(), QDate::currentDate().toString(Qt::ISODate));
      QCOMPARE(Celda("tmp1219Head", "Fecha", hoja).toString(), QDate::currentDate().toString(Qt::ISODate));
      QCOMPARE(Celda("tmp1219Head", "Observaciones", hoja).toString(), QStringLiteral("primera"));
    }
    // A second print replaces the first one's rows.
    Elegir(3);
    Imprimir();
    QCOMPARE(Filas("tmp1219Body1") + Filas("tmp1219Body2"), 0);
    QCOMPARE(Filas("tmp1219Head"), 0);  // refused: provisional number, after emptying
  }

  void cessationWritesTheDateCauseAndTheAddressAlone() {
    testsupport::ActivateTaxpayer(kMil);
    ImprimirFormulario(4);
    QCOMPARE(Filas("tmp1219Body2"), 2);
    // Members 1 to 3 fill the first sheet, so the fourth takes the first slot of the second and
    // the slot after it is empty.
    QCOMPARE(Celda("tmp1219Body2", "Nombre1", 2).toString(), QStringLiteral("SOCIO 4"));
    QCOMPARE(Celda("tmp1219Body2", "Nombre2", 2).toString(), QString());
    QCOMPARE(Celda("tmp1219Body2", "Domicilio1", 1).toString(), QStringLiteral("CALLE 9 Nº 120"));
    QCOMPARE(Filas("tmp1219Body1"), 0);
    for (int hoja : {1, 2}) {
      QCOMPARE(Celda("tmp1219Head", "FechaCese", hoja).toString(), QStringLiteral("2023-12-31"));
      QCOMPARE(Celda("tmp1219Head", "CausaCese", hoja).toInt(), 2);
    }
    const report::CapturedPrint p = core::CryImpresion().LastCapture();
    // The header stores only the cause's code, 2; the text comes from the report's own "causa"
    // rows, so this checks that the code finds its description.
    QCOMPARE(p.rows.value(QStringLiteral("causa")).first().value(QStringLiteral("Detalle")).toString(),
             QStringLiteral("Fallecimiento del Titular"));
  }

  void certificatesWriteTheFirstActivityAndEarlierObservations() {
    testsupport::ActivateTaxpayer(kMil);
    Elegir(0);
    // Typed while form 0 allows it. Form 7 disables the box but still writes the text it holds,
    // whereas form 3 writes NULL for the same box.
    W().txtObserv->setPlainText(QStringLiteral("quedó de antes"));
    ImprimirFormulario(7);
    QCOMPARE(Filas("tmp1219Body1"), 1);
    QCOMPARE(Celda("tmp1219Body1", "Actividad1", 1).toLongLong(), 900);  // code list 2 comes first
    // Certificates leave the missing end date NULL, where registration writes spaces.
    QVERIFY(Celda("tmp1219Body1", "FechaFinal1", 1).isNull());
    QCOMPARE(Celda("tmp1219Head", "Observaciones", 1).toString(), QStringLiteral("quedó de antes"));
    ImprimirFormulario(3);
    QCOMPARE(Filas("tmp1219Head"), 1);
    QVERIFY(Celda("tmp1219Head", "Observaciones", 1).isNull());
  }

  void apostrophesAreStoredAndPrintedVerbatim() {
    // The doubled apostrophe is SQL's way to write a single one inside a literal, so the stored
    // name is O'Brien.
    Exec(QStringLiteral("UPDATE IntegrantesFirma SET Nombre = 'O''Brien' WHERE NroDoc = 20111222"));
    Exec(QStringLiteral("UPDATE Actividades SET Nombre = 'Venta de art''ículos' WHERE Actividad = 611001"));
    Elegir(1);
    Type(QStringLiteral("txtEmitidoEn"), QStringLiteral("D'El"));
    Txt(QStringLiteral("txtEmitidoEn"))->insert(QStringLiteral("ía"));  // what the key test can't type
    W().txtObserv->setFocus();
    W().txtObserv->insertPlainText(QStringLiteral("según art. 5 'bis'"));  // pasted
    Imprimir();
    QCOMPARE(Mensajes(), QStringList());
    QCOMPARE(Impresiones().size(), 1);
    QCOMPARE(Celda("tmp1219Head", "Lugar", 1).toString(), QStringLiteral("D'Elía"));
    QCOMPARE(Celda("tmp1219Head", "Observaciones", 1).toString(), QStringLiteral("según art. 5 'bis'"));
    // Members are sorted by name: LOPEZ LUIS comes before O'Brien, which puts the member inserted
    // first in the second slot.
    QCOMPARE(Celda("tmp1219Body2", "Nombre2", 1).toString(), QStringLiteral("O'Brien"));  // by name
    QCOMPARE(Celda("tmp1219Body1", "Nombre1", 1).toString(), QStringLiteral("Venta de art'ículos"));
  }

  void sixtyOneActivitiesPrintElevenSheets() {
    // Adds 54 activities to the seven of init, 61 in all: ten full sheets of six and one left
    // over. That last one, 612000 + 61 = 612061, must stand first on sheet 11.
    for (int i = 8; i <= 61; ++i) Actividad(kProvisorio, 3, i, 612000 + i, QStringLiteral("MAS %1").arg(i));
    ImprimirFormulario(0);
    QCOMPARE(Filas("tmp1219Body1"), 11);
    QCOMPARE(Filas("tmp1219Head"), 11);
    QCOMPARE(Celda("tmp1219Body1", "Actividad1", 11).toLongLong(), 612061);
    QCOMPARE(core::CryImpresion().LastCapture().pageCount, 11);
  }

  void anotherTaxpayerIsUsedByTheNextPrint() {
    ImprimirFormulario(1);
    QCOMPARE(Celda("tmp1219Head", "NIbrutos", 1).toLongLong(), kProvisorio);
    // The handler has to be set before the click, because the click opens a modal dialog and does
    // not return until it closes. It moves the recordset to taxpayer 2000 and accepts it with the
    // dialog's own button.
    ui::testing::OnModal(QStringLiteral("frmContribuyente"), [](QDialog* d) {
      db::Recordset& rs = core::de().rsContribuyentes;
      rs.MoveFirst();
      if (!rs.Find(db::Criterion::Equals(QStringLiteral("NIbrutos"), kInscripto)))
        testsupport::Stop(QStringLiteral("taxpayer not listed"));
      testsupport::ClickEnabled(d, QStringLiteral("cmdSeleccion"));
    });
    Click(QStringLiteral("cmdOtroContrib"));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    QCOMPARE(W().FormularioSeleccionado, 1);
    QCOMPARE(Txt(QStringLiteral("txtEmitidoEn"))->text(), QStringLiteral("Santa Rosa"));
    Imprimir();
    QCOMPARE(Impresiones().size(), 2);
    // Sheet 1 now belongs to the new taxpayer, so the rows of the first print were replaced and
    // not added to; the form and the place typed before the change are reused.
    QCOMPARE(Celda("tmp1219Head", "NIbrutos", 1).toLongLong(), kInscripto);
    QCOMPARE(Celda("tmp1219Body2", "Nombre1", 1).toString(), QStringLiteral("UNICO SOCIO"));
  }

  void aFailingPrintIsShownAndTheWindowStays() {
    QTemporaryDir vacia;
    core::SetCarpetaPrograma(vacia.path());  // no report files there
    ImprimirFormulario(1);
    QCOMPARE(ui::testing::Log().size(), 1);
    QVERIFY(ui::testing::LastMessage().prompt.contains(QStringLiteral("qzn1219.rpt")));
    // The mask 0x70 keeps the bits of the icon, so the check does not depend on which buttons the
    // box offers.
    QCOMPARE(ui::testing::LastMessage().buttons & 0x70, int(ui::vbCritical));
    QVERIFY(Impresiones().isEmpty());
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    QVERIFY(W().isVisible());
  }

  void theMenuItemShowsTheWindow() {
    printing::RegistrarVentanas();
    bool shown = false;
    // The handler stands in for the user: it records the title and closes the dialog, without
    // which MostrarVentana would not return. The flag can be captured by reference because the
    // handler runs while this function is waiting.
    ui::testing::OnModal(QStringLiteral("frmImpresion"), [&shown](QDialog* d) {
      shown = d->windowTitle() == QStringLiteral("Impresión de Formularios");
      d->close();
    });
    QVERIFY(core::MostrarVentana(QStringLiteral("frmImpresion"), nullptr));
    QVERIFY(shown);
  }

  void aRegistrationPrintedToPdfShowsItsNames() {
    if (!testsupport::HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("f1219.pdf"));
    // Left set on the shared report control; cleanup returns it to the window.
    core::CryImpresion().SetDestination(report::Destination::PdfFile);
    core::CryImpresion().SetPdfFile(pdf);
    ImprimirFormulario(0);
    QCOMPARE(Mensajes(), QStringList());
    const QStringList pages = testsupport::PdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QStringLiteral("PROVISORIO SA")));
    QVERIFY(pages[0].contains(QStringLiteral("ACTIVIDAD TRES 1")));
    // Activity 6 is the last on the first page and 7 starts the second, the same split the work
    // tables have. Both members fit on the first page.
    QVERIFY(pages[0].contains(QStringLiteral("ACTIVIDAD TRES 6")));
    QVERIFY(pages[1].contains(QStringLiteral("ACTIVIDAD TRES 7")));
    QVERIFY(pages[0].contains(QStringLiteral("GOMEZ ANA")));
    QVERIFY(pages[0].contains(QStringLiteral("LOPEZ LUIS")));
    QVERIFY(pages[0].contains(QStringLiteral("Santa Rosa")));
  }
};

// Supplies main with an application object, which widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstFrmImpresion)
#include "tst_frmimpresion.moc"
