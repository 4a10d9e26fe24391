// The activities of the active taxpayer, frmActividadesxContribuyente, driven by its controls: the list
// of the active taxpayer only, the code list that the start year calls for, the start against the
// registration date, the end against the start and the last declared advance, the activity code checked
// when its box is left (but never against "Cancelar"), the look-up, the type number on Add and Modify,
// and the delete with its related-data refusal and the main-activity warning.
#include <QDate>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/criteria.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "registers/frmactividadesxcontribuyente.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "taxpayers/frmayudaactividades.h"

using core::de;
using registers::frmActividadesxContribuyente;
using testsupport::ActivateTaxpayer;
using testsupport::Prompts;

namespace {

// Drives the window through its controls and checks what the user would notice: messages, focus,
// enabled fields and stored rows. A typical test seeds rows with the data helpers, makes a
// taxpayer active, calls OpenActive and then acts on controls by name. The window and the tests
// share the recordset behind Rs(), so moving it there moves the window's current row. Messages and
// dialogs are logged; answers and dialog handlers must be set before the click that needs them.
// The log is cleared between steps, so each check sees just its own messages.
const QString kFechaNomenclador =
    QStringLiteral("Atención !!!  La Fecha no se corresponde con el Nomenclador seleccionado");
const QString kInicioAntesInscripcion = QStringLiteral(
    "Atención !!!  La Fecha de Inscripción del Contribuyente es superior a la Fecha de Inicio de la Actividad");
const QString kInicioMayorFinal = QStringLiteral(
    "Atención !!!  La Fecha de Inicio de la Actividad NO puede ser mayor que la Fecha de Finalización de la misma");
// Expected when the end date falls before the month of the last advance, even if it is later than
// the start.
const QString kFinalAntesUltimoAnticipo = QStringLiteral(
    "Atención !!!  La Fecha de Finalización de la Actividad no puede ser Menor al último Anticipo Presentado");
const QString kInexistente = QStringLiteral("Atención !!!  Actividad Inexistente para el Nomenclador seleccionado");
const QString kPrimeroNomenclador = QStringLiteral("Atención !!!  Primero debe seleccionar un Nomenclador");
// The refusal on Modify; a type number already taken on Add gives kExistente instead.
const QString kOtraConEseTipo = QStringLiteral("Atención !!! Existe otra Actividad con ese Tipo de Actividad");
const QString kExistente = QStringLiteral("Atención !!!  Tipo de Actividad Existente para el Contribuyente");
// The line break is part of the compared text, here and in the next constant.
const QString kModificadaPrincipal = QStringLiteral(
    "Atención !!! La Actividad MODIFICADA era la Principal,\r\nDeberá poner otra actividad como PRINCIPAL");
const QString kBorradaPrincipal = QStringLiteral(
    "Atención !!! La Actividad BORRADA era la Principal,\r\nDeberá poner otra actividad como PRINCIPAL");

// One code of each list (seed data): list 1 four digits, list 2 ending in 0, list 3 ending in 1 to 9.
constexpr int kCodigoLista1 = 1110;
constexpr int kCodigoLista2 = 11110;
// A second code of the same list, so a test can tell a changed or added record from the seeded one
// by its code.
constexpr int kOtroCodigoLista2 = 11120;  // "Cultivo de oleaginosas"
// Also serves as a code that exists, but not in list 2.
constexpr int kCodigoLista3 = 11111;

// Registered on 1990-01-01, early enough for the registration check to stay quiet in tests about
// other rules.
constexpr qint64 kContribuyente = 1001;
// Registered on 2005-06-15, inside the years of list 2, which lets the registration date be tested
// without a code list message. It also owns the rows that must stay out of the active taxpayer's
// results.
constexpr qint64 kOtroContribuyente = 2002;

// Every value other than 1 and 2 gives the code of list 3.
int CodigoDeLista(int lista) {
  return lista == 1 ? kCodigoLista1 : lista == 2 ? kCodigoLista2 : kCodigoLista3;
}

}  // namespace

// The window w_ and the helpers that reach its controls come from the base class, while the
// database belongs to this one. C++ destroys derived members before base members, so without
// cleanup the database would go before the window.
class TstFrmActividades : public testsupport::FormTest<frmActividadesxContribuyente> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  // ---- data
  void Contribuyente(qint64 nib, const QString& nombre, const QString& inscripcion) {
    de().cn.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion, TipoEmpresa) "
                                   "VALUES (?, ?, ?, 0)"),
                    {nib, nombre, inscripcion});
  }
  // Without the last argument the end date is stored as NULL, an activity that is still open.
  void Actividad(qint64 nib, int lista, int tipo, int codigo, const QString& inicio,
                 const QVariant& fin = QVariant()) {
    de().cn.Execute(QStringLiteral("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, "
                                   "Actividad, FechaInicio, FechaFinalizacion) VALUES (?, ?, ?, ?, ?, ?)"),
                    {nib, lista, tipo, codigo, inicio, fin});
  }
  // One declared month. For example 2015, 1, 6 means June in declaration number 1 of 2015. The
  // rate and the amount are fixed, since the tests depend only on the row being there.
  void MontoMensual(qint64 nib, int anio, int nroDDJJ, int anticipo, int lista, int codigo) {
    de().cn.Execute(QStringLiteral("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, "
                                   "NroAnticipo, Nomenclador, Actividad, Alicuota, ImponibleMensual) "
                                   "VALUES (?, ?, ?, ?, 0, ?, ?, 1, 1000)"),
                    {nib, anio, nroDDJJ, anticipo, lista, codigo});
  }
  // The code is bound before the list, following the order of the columns rather than that of the
  // parameters.
  void MontoAnual(qint64 nib, int anio, int lista, int codigo) {
    de().cn.Execute(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, "
                                   "Alicuota, Nomenclador, Imponible1) VALUES (?, ?, 0, ?, 1, ?, 500)"),
                    {nib, anio, codigo, lista});
  }
  // Counts over the whole table, so a condition such as "1 = 1" takes in the rows of both
  // taxpayers.
  qint64 Filas(const QString& where, const QVariantList& params) {
    return testsupport::CountRows(QStringLiteral("ActividadesContribuyente"), where, params);
  }

  // ---- the window
  ui::NullableDateEdit* Dp(const QString& name) { return Ctl<ui::NullableDateEdit>(name); }
  ui::DataCombo* Nomenclador() { return Ctl<ui::DataCombo>(QStringLiteral("dcNomenclador")); }
  // The user picks a code list in the combo.
  void Elegir(int lista) { Nomenclador()->setCurrentIndex(Nomenclador()->FindBound(lista)); }
  // Moves the focus without pressing anything. Leaving a box this way runs its check, so tests can
  // look at that step apart from the click that follows.
  void Enfocar(const QString& name) { Ctl(name)->setFocus(Qt::MouseFocusReason); }
  // Returned by reference: a move made through it is a move of the window's own cursor.
  db::Recordset& Rs() { return de().rsActividadesxContribuyente; }
  // Makes the row of that code list and type current, as a click on the grid does.
  void Seleccionar(int lista, int tipo) {
    // Both the list and the type are compared, because the same type number can occur once in each
    // code list.
    db::Recordset& rs = Rs();
    for (int i = 0; i < rs.RecordCount(); ++i) {
      if (rs.ValueAt(i, rs.FieldIndex("Nomenclador")).toInt() == lista &&
          rs.ValueAt(i, rs.FieldIndex("TipoActividad")).toInt() == tipo) {
        // Moving the shared cursor is enough for the text boxes to show this row.
        rs.SetAbsolutePosition(i);
        return;
      }
    }
    // Reached only when no listed row has that list and type.
    testsupport::Stop(QStringLiteral("row not listed"));
  }
  // Add with every field filled in screen order, then Save.
  void Agregar(int lista, const QString& tipo, int codigo, const QDate& inicio, const QDate& fin = QDate()) {
    Click(QStringLiteral("cmdAgregar"));
    // The list comes before the code, because choosing a list while adding sets the code back to
    // 0.
    Elegir(lista);
    Type(QStringLiteral("txtTipoActividad"), tipo);
    Enfocar(QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QString::number(codigo));
    // Replaces the registration date that Add proposes.
    Dp(QStringLiteral("dpFechaInicio"))->SetValue(inicio);
    // An invalid QDate stands for no end date and is passed as an empty QVariant, which clears the
    // box.
    Dp(QStringLiteral("dpFechaFinalizacion"))->SetValue(fin.isValid() ? QVariant(fin) : QVariant());
    Click(QStringLiteral("cmdGrabar"));
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    // When a check fails in init, Qt Test skips the test function, so no window is opened on an
    // invalid database.
    QVERIFY(db_->IsValid());
    Contribuyente(kContribuyente, QStringLiteral("PEREZ JUAN"), QStringLiteral("1990-01-01"));
    Contribuyente(kOtroContribuyente, QStringLiteral("GOMEZ ANA"), QStringLiteral("2005-06-15"));
  }

  void cleanup() {
    // The window goes first, while the database it works on still exists.
    w_.reset();
    db_.reset();
  }

  void opensOnTheActiveTaxpayersActivities() {
    Actividad(kContribuyente, 1, 1, kCodigoLista1, QStringLiteral("1995-03-01"));
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2003-01-01"));
    Actividad(kContribuyente, 2, 2, kOtroCodigoLista2, QStringLiteral("2004-01-01"));
    Actividad(kOtroContribuyente, 3, 1, kCodigoLista3, QStringLiteral("2018-01-01"));
    // The active taxpayer is set before the window opens; the fourth row, of the other taxpayer,
    // must then be left out.
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    frmActividadesxContribuyente& w = W();
    QCOMPARE(w.objectName(), QStringLiteral("frmActividadesxContribuyente"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Actividades por Contribuyente"));
    QCOMPARE(Caption(), QString());
    // Only this taxpayer's rows, the newest code list first, then by type.
    QCOMPARE(Rs().RecordCount(), 3);
    QCOMPARE(w.DataGrid1->Model()->rowCount(), 3);
    // The rows were seeded with list 1 first, yet the window starts on list 2, type 1. The full
    // order is 2/1, 2/2, 1/1.
    QCOMPARE(Rs().Long("Nomenclador"), 2);
    QCOMPARE(Rs().Long("TipoActividad"), 1);
    QCOMPARE(Txt("txtActividad")->text(), QString::number(kCodigoLista2));
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("Cultivo de cereales"));
    QCOMPARE(Nomenclador()->BoundValue().toInt(), 2);
    QCOMPARE(Dp("dpFechaInicio")->Date(), QDate(2003, 1, 1));
    // The seeded row has no end date, and the box shows that as null instead of some default day.
    QVERIFY(Dp("dpFechaFinalizacion")->IsNull());
    const QStringList captions = {"NIbrutos", "Non.", "T.Act.", "Actividad", "Fecha Inicio", "Nombre"};
    // The captions are compared by column position, so a reordered column fails here as well as a
    // renamed one.
    for (int i = 0; i < captions.size(); ++i)
      QCOMPARE(w.DataGrid1->Model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
    // While browsing, the grid and the buttons that start an action are enabled; the record's
    // fields, Save and Cancel are not. Add turns this round in the next test.
    for (const char* on : {"DataGrid1", "cmdAgregar", "cmdModificar", "cmdBorrar", "cmdSalir"})
      QVERIFY2(Ctl(on)->isEnabled(), on);
    for (const char* off : {"cmdGrabar", "cmdCancelar", "dcNomenclador", "txtTipoActividad", "txtActividad",
                            "cmdAyudaActividad", "txtNombre", "dpFechaInicio", "dpFechaFinalizacion"})
      QVERIFY2(!Ctl(off)->isEnabled(), off);
    // The name follows the grid.
    Seleccionar(1, 1);
    // Reached by moving the recordset alone: list 1 gives another description than the list 2 row
    // shown before.
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("Cultivo de cereales y oleaginosas"));
  }

  void addStartsOnTheRegistrationDate() {
    // This taxpayer's registration date, 2005-06-15, is neither today nor a round date, so finding
    // it in the start box shows where it came from.
    ActivateTaxpayer(kOtroContribuyente);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    QCOMPARE(Caption(), QStringLiteral("  Agregar Actividades al Contribuyente  "));
    QVERIFY(HasActiveFocus(QStringLiteral("dcNomenclador")));
    QVERIFY(W().Agregando);
    QCOMPARE(Dp("dpFechaInicio")->Date(), QDate(2005, 6, 15));
    for (const char* on : {"dcNomenclador", "txtTipoActividad", "txtActividad", "cmdAyudaActividad",
                           "dpFechaInicio", "dpFechaFinalizacion", "cmdGrabar", "cmdCancelar"})
      QVERIFY2(Ctl(on)->isEnabled(), on);
    // The description stays closed while adding too, because it is filled from the code.
    QVERIFY(!Txt("txtNombre")->isEnabled());
    // With the grid disabled, the user cannot move to another row in the middle of an edit.
    QVERIFY(!Ctl("DataGrid1")->isEnabled());
    // The type and the code take digits only.
    QTest::keyClicks(Txt("txtTipoActividad"), QStringLiteral("1a-2"));
    QCOMPARE(Txt("txtTipoActividad")->text(), QStringLiteral("12"));
    QTest::keyClicks(Txt("txtActividad"), QStringLiteral("11.1x10"));
    QCOMPARE(Txt("txtActividad")->text(), QStringLiteral("11110"));
  }

  // The start year decides the code list: 1999 or earlier 1, 2000 to 2016 2, 2017 or later 3.
  void startYearMatchesCodeList_data() {
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<int>("lista");
    QTest::addColumn<bool>("acepta");
    // The accepted pairs are the last and first days around both year limits.
    QTest::newRow("31/12/1999 list 1") << QDate(1999, 12, 31) << 1 << true;
    QTest::newRow("01/01/2000 list 2") << QDate(2000, 1, 1) << 2 << true;
    QTest::newRow("31/12/2016 list 2") << QDate(2016, 12, 31) << 2 << true;
    QTest::newRow("01/01/2017 list 3") << QDate(2017, 1, 1) << 3 << true;
    // The same four dates again, each paired with the list on the other side of its limit.
    QTest::newRow("01/01/2000 list 1") << QDate(2000, 1, 1) << 1 << false;
    QTest::newRow("01/01/2017 list 2") << QDate(2017, 1, 1) << 2 << false;
    QTest::newRow("31/12/1999 list 2") << QDate(1999, 12, 31) << 2 << false;
    QTest::newRow("31/12/2016 list 3") << QDate(2016, 12, 31) << 3 << false;
  }
  void startYearMatchesCodeList() {
    QFETCH(QDate, inicio);
    QFETCH(int, lista);
    QFETCH(bool, acepta);
    // This taxpayer registered in 1990, so even the 1999 start passes the registration check and
    // the year rule alone decides.
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Agregar(lista, QStringLiteral("1"), CodigoDeLista(lista), inicio);
    if (acepta) {
      // If a message did appear, its text is printed with the failure.
      QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
      QVERIFY(!EditMode());
      QVERIFY(!W().Agregando);
      // Counts on every saved field at once, so a record stored under another list, code or date
      // gives 0.
      QCOMPARE(Filas("NIbrutos = ? AND Nomenclador = ? AND TipoActividad = 1 AND Actividad = ? AND FechaInicio = ?",
                     {kContribuyente, lista, CodigoDeLista(lista), inicio.toString(Qt::ISODate)}),
               1);
      QCOMPARE(Caption(), QString());
      QVERIFY(!Nomenclador()->isEnabled());
      QVERIFY(!Txt("txtTipoActividad")->isEnabled());
    } else {
      // Comparing the whole list of messages also shows that there was just one. The code belongs
      // to the chosen list, so the date is the only thing to refuse.
      QCOMPARE(Prompts(), QStringList{kFechaNomenclador});
      const ui::MsgRecord m = ui::testing::LastMessage();
      QCOMPARE(m.buttons, int(ui::vbCritical));
      QCOMPARE(m.title, QStringLiteral("Atención"));
      QVERIFY(EditMode());
      QVERIFY(HasActiveFocus(QStringLiteral("dpFechaInicio")));
      QCOMPARE(Filas("NIbrutos = ?", {kContribuyente}), 0);
      // The refused entry stays on the screen for the user to correct.
      QCOMPARE(Txt("txtActividad")->text(), QString::number(CodigoDeLista(lista)));
    }
  }

  void startBeforeRegistrationIsRefused() {
    ActivateTaxpayer(kOtroContribuyente);  // registered 15/06/2005
    OpenActive();
    // One day before registration. The year 2005 fits list 2, so the code list check has nothing
    // to say.
    Agregar(2, QStringLiteral("1"), kCodigoLista2, QDate(2005, 6, 14));
    QCOMPARE(Prompts(), QStringList{kInicioAntesInscripcion});
    QVERIFY(EditMode());
    QVERIFY(HasActiveFocus(QStringLiteral("dpFechaInicio")));
    // The registration day itself is accepted.
    ui::testing::ClearLog();
    // Only the start date is changed; the list, type and code are still those typed before the
    // refusal.
    Dp(QStringLiteral("dpFechaInicio"))->SetValue(QDate(2005, 6, 15));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NIbrutos = ? AND FechaInicio = '2005-06-15'", {kOtroContribuyente}), 1);
  }

  void requiredFieldsInScreenOrder() {
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // Add proposes a start date, so it is cleared here to let the date be found missing at the
    // end.
    Dp(QStringLiteral("dpFechaInicio"))->SetValue(QVariant());
    // Presses Save and expects exactly one message, the focus on the field it concerns, and the
    // window still editing. The log is cleared first, so a message left by an earlier step is not
    // counted.
    const auto grabar = [this](const QString& mensaje, const QString& foco) {
      ui::testing::ClearLog();
      Click(QStringLiteral("cmdGrabar"));
      QCOMPARE(Prompts(), QStringList{mensaje});
      QVERIFY2(HasActiveFocus(foco), qPrintable(foco));
      QVERIFY(EditMode());
    };
    grabar(QStringLiteral("Atención !!!  Debe seleccionar un Nomenclador para la Actividad"),
           QStringLiteral("dcNomenclador"));
    // One field is filled between calls, so each Save gets past the previous check and stops at
    // the next missing field.
    Elegir(2);
    grabar(QStringLiteral("Atención !!!  Debe ingresar el Tipo de Actividad"), QStringLiteral("txtTipoActividad"));
    Type(QStringLiteral("txtTipoActividad"), QStringLiteral("1"));
    grabar(QStringLiteral("Atención !!!  La Actividad es de ingreso obligatorio"), QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QString::number(kCodigoLista2));
    // Leaving the code box runs its own check now. The code is valid, so the date is all that Save
    // still has to complain about.
    Enfocar(QStringLiteral("txtTipoActividad"));
    grabar(QStringLiteral("Atención !!!  Debe ingresar una Fecha de Inscripción Válida"),
           QStringLiteral("dpFechaInicio"));
    // None of the four refused saves wrote a row.
    QCOMPARE(Filas("1 = 1", {}), 0);
  }

  // The end date: not before the start, and not before the month of the last advance declared for the
  // activity. The newest year decides, within it the highest declaration number, then the month.
  void endDateLimits_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QDate>("fin");
    QTest::addColumn<QString>("mensaje");
    // Type 1 has declared advances and its limit is June 2015. The first day of that month is
    // already accepted, so the month counts and not its last day.
    QTest::newRow("month of the last advance") << 1 << QDate(2015, 6, 1) << QString();
    QTest::newRow("end of that month") << 1 << QDate(2015, 6, 30) << QString();
    QTest::newRow("later year") << 1 << QDate(2016, 1, 1) << QString();
    // The day before the limit month begins.
    QTest::newRow("month before") << 1 << QDate(2015, 5, 31) << kFinalAntesUltimoAnticipo;
    QTest::newRow("year before") << 1 << QDate(2014, 12, 31) << kFinalAntesUltimoAnticipo;
    // This date is before the start and also before the last advance. The start check comes first,
    // and its message is the only one.
    QTest::newRow("before the start") << 1 << QDate(2009, 12, 31) << kInicioMayorFinal;
    // Type 2 has no advances, so only its start, 2012-03-01, limits the end; the same day is
    // allowed.
    QTest::newRow("no advances: on the start day") << 2 << QDate(2012, 3, 1) << QString();
    QTest::newRow("no advances: later") << 2 << QDate(2013, 7, 1) << QString();
    // 2012 is a leap year, so this is the day just before the start.
    QTest::newRow("no advances: before the start") << 2 << QDate(2012, 2, 29) << kInicioMayorFinal;
  }
  void endDateLimits() {
    QFETCH(int, tipo);
    QFETCH(QDate, fin);
    QFETCH(QString, mensaje);
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    Actividad(kContribuyente, 2, 2, kOtroCodigoLista2, QStringLiteral("2012-03-01"));
    // 2015: declaration 0 reached September, its rectification 1 only June; 2014 had a higher number.
    MontoMensual(kContribuyente, 2015, 0, 9, 2, kCodigoLista2);
    // Declaration 1 replaces declaration 0, so the limit moves back from September to June. Taking
    // the highest month of 2015 would refuse 2015-06-30, which must be accepted.
    MontoMensual(kContribuyente, 2015, 1, 6, 2, kCodigoLista2);
    // Number 2 is higher than both numbers of 2015. If the number were compared before the year,
    // the limit would be December 2014 and 2015-05-31 would be accepted.
    MontoMensual(kContribuyente, 2014, 2, 12, 2, kCodigoLista2);
    // Another taxpayer's advances of the same activity do not count.
    MontoMensual(kOtroContribuyente, 2020, 0, 3, 2, kCodigoLista2);
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Seleccionar(2, tipo);
    Click(QStringLiteral("cmdModificar"));
    QCOMPARE(Caption(), QStringLiteral("  Modificar Actividades del Contribuyente  "));
    QVERIFY(!Nomenclador()->isEnabled());  // the code list of a saved activity cannot change
    QVERIFY(Txt("txtTipoActividad")->isEnabled());
    // The list is closed on Modify, so editing starts on the code box.
    QVERIFY(HasActiveFocus(QStringLiteral("txtActividad")));
    Dp(QStringLiteral("dpFechaFinalizacion"))->SetValue(fin);
    Click(QStringLiteral("cmdGrabar"));
    // Read straight from the table for both outcomes. The type is enough to find the row, because
    // this taxpayer has rows in list 2 only.
    const QVariant guardada = de().cn.Scalar(
        QStringLiteral("SELECT FechaFinalizacion FROM ActividadesContribuyente WHERE NIbrutos = ? AND TipoActividad = ?"),
        {kContribuyente, tipo});
    if (mensaje.isEmpty()) {
      QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
      QVERIFY(!EditMode());
      QCOMPARE(guardada.toString(), fin.toString(Qt::ISODate));
    } else {
      QCOMPARE(Prompts(), QStringList{mensaje});
      QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
      QVERIFY(EditMode());
      QVERIFY(HasActiveFocus(QStringLiteral("dpFechaFinalizacion")));
      // A refused end date leaves the stored one NULL, as it was seeded.
      QVERIFY(guardada.isNull());
    }
  }

  void endDateCanBeClearedAgain() {
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"), QStringLiteral("2012-12-31"));
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    QCOMPARE(Dp("dpFechaFinalizacion")->Date(), QDate(2012, 12, 31));
    Click(QStringLiteral("cmdModificar"));
    // An empty value means no end date; the limits on the end date must not be applied to it.
    Dp(QStringLiteral("dpFechaFinalizacion"))->SetValue(QVariant());
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY(ui::testing::Log().isEmpty());
    // The table holds a single row, so the query needs no condition.
    QVERIFY(de().cn.Scalar(QStringLiteral("SELECT FechaFinalizacion FROM ActividadesContribuyente")).isNull());
  }

  void activityCodeCheckedWhenLeavingItsBox() {
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // Without a code list the box sends the user to the combo.
    Enfocar(QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QString::number(kCodigoLista2));
    // Moving the focus away runs the check, which then sends the focus elsewhere than the control
    // asked for.
    Enfocar(QStringLiteral("txtTipoActividad"));
    QCOMPARE(Prompts(), QStringList{kPrimeroNomenclador});
    QVERIFY(HasActiveFocus(QStringLiteral("dcNomenclador")));

    Elegir(2);
    QCOMPARE(Txt("txtActividad")->text(), QStringLiteral("0"));  // a new list resets the code
    ui::testing::ClearLog();
    Enfocar(QStringLiteral("txtActividad"));
    // A code that list 2 does not have.
    Type(QStringLiteral("txtActividad"), QStringLiteral("99999"));
    Enfocar(QStringLiteral("txtTipoActividad"));
    QCOMPARE(Prompts(), QStringList{kInexistente});
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
    QVERIFY(HasActiveFocus(QStringLiteral("txtActividad")));  // the focus stays on the code

    // A code of another list does not exist in this one.
    ui::testing::ClearLog();
    Type(QStringLiteral("txtActividad"), QString::number(kCodigoLista3));
    // Another destination than before, so the check is seen to depend on leaving the box and not
    // on where the user goes.
    Enfocar(QStringLiteral("dpFechaInicio"));
    QCOMPARE(Prompts(), QStringList{kInexistente});
    QVERIFY(HasActiveFocus(QStringLiteral("txtActividad")));

    ui::testing::ClearLog();
    Type(QStringLiteral("txtActividad"), QString::number(kOtroCodigoLista2));
    Enfocar(QStringLiteral("txtTipoActividad"));
    // A known code passes silently, fills in the description and lets the focus go where it was
    // sent.
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("Cultivo de oleaginosas"));
    QVERIFY(HasActiveFocus(QStringLiteral("txtTipoActividad")));

    // 0 is no code yet: nothing happens.
    Enfocar(QStringLiteral("txtActividad"));
    // This is the value that a change of list puts in the box, so a user passing through before
    // typing a code must not be stopped.
    Type(QStringLiteral("txtActividad"), QStringLiteral("0"));
    Enfocar(QStringLiteral("txtTipoActividad"));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // The check never traps the user: leaving a wrong code for "Cancelar" gives no message.
  void cancelLeavesAWrongCodeWithoutTheCheck() {
    // The row that must be back on the screen after Cancel.
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    Elegir(2);
    Enfocar(QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QStringLiteral("99999"));
    // The press on "Cancelar" takes the focus from the code box first, then the click cancels.
    Enfocar(QStringLiteral("cmdCancelar"));
    // Checked before the click as well, since it is the loss of focus that could bring up the
    // message.
    QVERIFY(ui::testing::Log().isEmpty());
    Click(QStringLiteral("cmdCancelar"));
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(!EditMode());
    QVERIFY(!W().Agregando);
    QCOMPARE(Caption(), QString());
    QCOMPARE(Filas("1 = 1", {}), 1);
    QCOMPARE(Rs().RecordCount(), 1);
    // The unknown code is gone from the box and the fields show the seeded row again, closed for
    // editing.
    QCOMPARE(Txt("txtActividad")->text(), QString::number(kCodigoLista2));
    QCOMPARE(Nomenclador()->BoundValue().toInt(), 2);
    QVERIFY(!Nomenclador()->isEnabled());
    QVERIFY(!Txt("txtTipoActividad")->isEnabled());

    // Any other button still runs the check.
    Click(QStringLiteral("cmdModificar"));
    Enfocar(QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QStringLiteral("99999"));
    // Focus alone is enough: the message comes before Save has been clicked.
    Enfocar(QStringLiteral("cmdGrabar"));
    QCOMPARE(Prompts(), QStringList{kInexistente});
    ui::testing::ClearLog();
    // The refusal has put the focus back on the code box, and Cancel must still get out of it
    // without a second message.
    Enfocar(QStringLiteral("cmdCancelar"));
    Click(QStringLiteral("cmdCancelar"));
    QVERIFY(ui::testing::Log().isEmpty());
    // The second cancelled edit did not reach the table either.
    QCOMPARE(de().cn.Scalar(QStringLiteral("SELECT Actividad FROM ActividadesContribuyente")).toInt(), kCodigoLista2);
  }

  // The user heads for "Cancelar" (the code box is left without its check) and then saves after all:
  // the unknown code is refused by Save, never written (the list could not show such a row).
  void aCodeLeftForCancelarIsCheckedBySave() {
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    Elegir(2);
    Type(QStringLiteral("txtTipoActividad"), QStringLiteral("1"));
    Enfocar(QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QStringLiteral("99999"));
    // The date fits list 2 and is later than the registration, so the code is the only thing Save
    // can refuse.
    Dp(QStringLiteral("dpFechaInicio"))->SetValue(QDate(2005, 1, 1));
    Enfocar(QStringLiteral("cmdCancelar"));  // pressed, but released outside the button
    QVERIFY(ui::testing::Log().isEmpty());
    // The code box lost the focus earlier without a check, so this message can only come from
    // Save.
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(Prompts(), QStringList{kInexistente});
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
    QVERIFY(EditMode());
    QVERIFY(HasActiveFocus(QStringLiteral("txtActividad")));
    QCOMPARE(Filas("1 = 1", {}), 0);

    // Corrected, the record saves, with no further look-up message.
    ui::testing::ClearLog();
    Type(QStringLiteral("txtActividad"), QString::number(kOtroCodigoLista2));
    // The box is left through Cancel once more, so Save has to look the corrected code up itself.
    Enfocar(QStringLiteral("cmdCancelar"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QVERIFY(!EditMode());
    QCOMPARE(Filas("NIbrutos = ? AND Actividad = ?", {kContribuyente, kOtroCodigoLista2}), 1);
    // The saved row is also listed, which needs a code that the list knows.
    QCOMPARE(Rs().RecordCount(), 1);
  }

  // Tab from the code box goes on to the look-up button "....": the description still follows the code,
  // found without a message; a code the list lacks empties it (Save refuses such a code).
  void descriptionFollowsTheCodeLeftWithTab() {
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    // Kept for the Modify part, where the row's own description must be shown before the code
    // changes.
    const QString nombreFila = Txt("txtNombre")->text();
    QVERIFY(!nombreFila.isEmpty());
    Click(QStringLiteral("cmdAgregar"));
    Elegir(2);
    Enfocar(QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QString::number(kOtroCodigoLista2));
    // A real Tab key, so the window's tab order decides where the focus goes. The next control is
    // the look-up button, which is left out of the message check.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(HasActiveFocus(QStringLiteral("cmdAyudaActividad")));
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("Cultivo de oleaginosas"));

    Enfocar(QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QStringLiteral("99999"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(ui::testing::Log().isEmpty());
    // An unknown code gives no message on this path; the emptied description is the sign that
    // nothing was found.
    QCOMPARE(Txt("txtNombre")->text(), QString());
    // Ends the Add, so that the Modify below works on the seeded row.
    Click(QStringLiteral("cmdCancelar"));

    // Modifying: the row's own name does not stay beside another code.
    Click(QStringLiteral("cmdModificar"));
    Enfocar(QStringLiteral("txtActividad"));
    QCOMPARE(Txt("txtNombre")->text(), nombreFila);
    Type(QStringLiteral("txtActividad"), QString::number(kOtroCodigoLista2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("Cultivo de oleaginosas"));
    Click(QStringLiteral("cmdGrabar"));
    // No reminder about the main activity is expected: the type number is still 1, and only the
    // code has changed.
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NIbrutos = ? AND Actividad = ?", {kContribuyente, kOtroCodigoLista2}), 1);
  }

  void changingTheCodeListOnlyResetsTheCodeWhileAdding() {
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    Elegir(3);
    Enfocar(QStringLiteral("txtActividad"));
    // A valid code of list 3, so there is a description to lose when the list changes.
    Type(QStringLiteral("txtActividad"), QString::number(kCodigoLista3));
    Enfocar(QStringLiteral("txtTipoActividad"));  // leaving the code: its check shows its description
    QVERIFY(!Txt("txtNombre")->text().isEmpty());
    // Back to list 2, where 11111 does not exist: both the code and its description must go.
    Elegir(2);
    QCOMPARE(Txt("txtActividad")->text(), QStringLiteral("0"));
    QCOMPARE(Txt("txtNombre")->text(), QString());  // the description goes with its code
    Click(QStringLiteral("cmdCancelar"));
    // Browsing moves the combo without touching the code.
    QCOMPARE(Txt("txtActividad")->text(), QString::number(kCodigoLista2));
  }

  // The look-up is the way to find the right code: it opens over an unknown code without the code's check
  // standing in the way, and the code chosen there replaces it.
  void lookUpOpensOverAnUnknownCode() {
    // There are no rows for this taxpayer, so a code found in the box later cannot come from the
    // list.
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    Elegir(2);
    Enfocar(QStringLiteral("txtActividad"));
    Type(QStringLiteral("txtActividad"), QStringLiteral("99999"));
    ui::testing::ClearLog();
    // Set by the handler. Without it, a look-up that never opened would show up only as a wrong
    // code, not as a missing dialog.
    bool abierta = false;
    // Registered before the click, because the click opens the dialog modally and the handler has
    // to act while it is open.
    ui::testing::OnModal(QStringLiteral("frmAyudaActividades"), [&abierta](QDialog* d) {
      abierta = true;
      auto* ayuda = qobject_cast<taxpayers::frmAyudaActividades*>(d);
      // The look-up's rows are shared through de(), so moving this recordset chooses the row that
      // cmdSeleccion hands back.
      db::Recordset& rs = de().rsNomencladorActividadesGral;
      // Starting from the first row, the search does not depend on where the dialog left the
      // cursor.
      rs.MoveFirst();
      QVERIFY(rs.Find(db::Criterion::Equals(QStringLiteral("Actividad"), kOtroCodigoLista2)));
      ayuda->cmdSeleccion->click();
    });
    Enfocar(QStringLiteral("cmdAyudaActividad"));  // the press takes the focus from the code box first
    Click(QStringLiteral("cmdAyudaActividad"));
    QVERIFY(abierta);
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Txt("txtActividad")->text(), QString::number(kOtroCodigoLista2));
  }

  void lookUpHandsBackTheChosenActivity() {
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    Click(QStringLiteral("cmdAgregar"));
    // No code list yet: refused before the look-up opens.
    Click(QStringLiteral("cmdAyudaActividad"));
    QCOMPARE(Prompts(), QStringList{kPrimeroNomenclador});
    QVERIFY(HasActiveFocus(QStringLiteral("dcNomenclador")));
    // The refusal came instead of the dialog, not together with it.
    QVERIFY(ui::testing::DialogLog().isEmpty());

    Elegir(2);
    // Removes the refusal, so that the final check finds an empty log if the look-up gave no
    // messages.
    ui::testing::ClearLog();
    // Starts at -1, which no count can give, so a handler that never ran is told from an empty
    // list.
    int listadas = -1;
    ui::testing::OnModal(QStringLiteral("frmAyudaActividades"), [&listadas](QDialog* d) {
      auto* ayuda = qobject_cast<taxpayers::frmAyudaActividades*>(d);
      QVERIFY(ayuda);
      db::Recordset& rs = de().rsNomencladorActividadesGral;
      // Counted while the dialog is open; it is compared afterwards with the activities of list 2
      // whose name is not blank.
      listadas = rs.RecordCount();
      rs.MoveFirst();
      QVERIFY(rs.Find(db::Criterion::Equals(QStringLiteral("Actividad"), kOtroCodigoLista2)));
      ayuda->cmdSeleccion->click();
    });
    Click(QStringLiteral("cmdAyudaActividad"));
    QCOMPARE(ui::testing::LastDialog().prompt, QStringLiteral("frmAyudaActividades"));
    QVERIFY(listadas > 0);
    // Only list 2 was offered.
    QCOMPARE(de().cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM Actividades WHERE Nomenclador = 2 AND Nombre > ' '"))
                 .toInt(),
             listadas);
    QCOMPARE(Txt("txtActividad")->text(), QString::number(kOtroCodigoLista2));
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("Cultivo de oleaginosas"));

    // Leaving the look-up with "Salir" changes nothing.
    ui::testing::OnModal(QStringLiteral("frmAyudaActividades"), [](QDialog* d) {
      auto* ayuda = qobject_cast<taxpayers::frmAyudaActividades*>(d);
      // Moves to the last row before leaving. If "Salir" handed back the current row, the code
      // would change from 11120 to that one.
      de().rsNomencladorActividadesGral.MoveLast();
      ayuda->cmdSalir->click();
    });
    Click(QStringLiteral("cmdAyudaActividad"));
    QCOMPARE(Txt("txtActividad")->text(), QString::number(kOtroCodigoLista2));
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("Cultivo de oleaginosas"));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void duplicateTypeOnAddIsRefused() {
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    // The date, list and code are all valid, so the type number already in use is the only ground
    // for refusal.
    Agregar(2, QStringLiteral("1"), kOtroCodigoLista2, QDate(2011, 1, 1));
    QCOMPARE(Prompts(), QStringList{kExistente});
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QVERIFY(EditMode());
    // The window is still adding, so the corrected record is saved as a new row and not as a
    // change to the seeded one.
    QVERIFY(W().Agregando);
    // Another type number saves.
    ui::testing::ClearLog();
    // Nothing else is typed again; the rest of the refused record is still in the fields.
    Type(QStringLiteral("txtTipoActividad"), QStringLiteral("2"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NIbrutos = ? AND TipoActividad = 2 AND Actividad = ?", {kContribuyente, kOtroCodigoLista2}), 1);
    // The same type number in another code list is another activity.
    Agregar(3, QStringLiteral("1"), kCodigoLista3, QDate(2018, 1, 1));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    // One seeded row and two added ones; the refused attempt left nothing behind.
    QCOMPARE(Filas("NIbrutos = ?", {kContribuyente}), 3);
  }

  void modifiedTypeNumberIsCheckedAgainstTheOtherRows() {
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    Actividad(kContribuyente, 2, 2, kOtroCodigoLista2, QStringLiteral("2011-01-01"));
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    // Type 1, the main activity: changing its number is what brings up the reminder later on.
    Seleccionar(2, 1);
    Click(QStringLiteral("cmdModificar"));
    // Modify keeps the type number the row had. Comparing it with the typed one shows whether the
    // number changed and whether it was 1.
    QCOMPARE(W().TipoActividadAnterior, 1);
    Type(QStringLiteral("txtTipoActividad"), QStringLiteral("2"));
    Click(QStringLiteral("cmdGrabar"));
    // Type 2 belongs to the other row of the same list.
    QCOMPARE(Prompts(), QStringList{kOtraConEseTipo});
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.buttons, int(ui::vbOKOnly));  // a plain box
    QCOMPARE(m.title, QStringLiteral("VORKAL"));
    QVERIFY(EditMode());

    // A free number saves, with the reminder that the main activity was changed.
    ui::testing::ClearLog();
    Type(QStringLiteral("txtTipoActividad"), QStringLiteral("5"));
    Click(QStringLiteral("cmdGrabar"));
    // The reminder does not block anything: the record is saved and the window has left edit mode.
    QCOMPARE(Prompts(), QStringList{kModificadaPrincipal});
    QVERIFY(!EditMode());
    // The row now has type 5 and no row has type 1, so the record was changed in place and not
    // copied.
    QCOMPARE(Filas("NIbrutos = ? AND TipoActividad = 5 AND Actividad = ?", {kContribuyente, kCodigoLista2}), 1);
    QCOMPARE(Filas("NIbrutos = ? AND TipoActividad = 1", {kContribuyente}), 0);

    // Unchanged type number: no type check, no reminder.
    ui::testing::ClearLog();
    Seleccionar(2, 2);
    Click(QStringLiteral("cmdModificar"));
    // Only the date changes and 2011 still belongs to list 2. The row must not be taken for a
    // duplicate of itself.
    Dp(QStringLiteral("dpFechaInicio"))->SetValue(QDate(2011, 2, 1));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(Filas("TipoActividad = 2 AND FechaInicio = '2011-02-01'", {}), 1);
  }

  void deleteRefusedWhileAmountsAreDeclared_data() {
    QTest::addColumn<QString>("tabla");
    // Either kind of declaration is enough on its own to keep the activity.
    QTest::newRow("annual") << QStringLiteral("anual");
    QTest::newRow("monthly, another year") << QStringLiteral("mensual");
  }
  void deleteRefusedWhileAmountsAreDeclared() {
    QFETCH(QString, tabla);
    // Type 2, so the main activity warning cannot mix with the messages counted below.
    Actividad(kContribuyente, 2, 2, kOtroCodigoLista2, QStringLiteral("2011-01-01"));
    // The monthly amount is from 2003, before the activity even starts in 2011; it must hold the
    // activity whatever its year.
    if (tabla == QLatin1String("anual"))
      MontoAnual(kContribuyente, 2012, 2, kOtroCodigoLista2);
    else
      MontoMensual(kContribuyente, 2003, 0, 4, 2, kOtroCodigoLista2);
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    // The user agrees to delete, so what stops it is the declared amount.
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrar"));
    // The question comes first and the refusal second; the related data is reported after the user
    // has said OK.
    QCOMPARE(ui::testing::Log().size(), 2);
    const ui::MsgRecord ask = ui::testing::Log().at(0);
    // The question names the code and the description of the current row. The two spaces before
    // the question mark are part of the expected text.
    QCOMPARE(ask.prompt, QStringLiteral("¿Confirma el Borrado de la Actividad 11120 Cultivo de oleaginosas  ?"));
    QCOMPARE(ask.buttons, int(ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2));
    QCOMPARE(ask.title, QStringLiteral("Borrado de Actividades del Contribuyente"));
    // Only the beginning is compared, so the details that follow may differ between the two
    // tables.
    QVERIFY(ui::testing::Log().at(1).prompt.startsWith(QStringLiteral("Atención !!! Borrado cancelado")));
    QCOMPARE(Filas("1 = 1", {}), 1);
    QCOMPARE(Rs().RecordCount(), 1);
  }

  void deletingTheMainActivityWarns_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("main") << 1 << true;
    QTest::newRow("secondary") << 2 << false;
  }
  void deletingTheMainActivityWarns() {
    QFETCH(int, tipo);
    QFETCH(bool, aviso);
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    Actividad(kContribuyente, 2, 2, kOtroCodigoLista2, QStringLiteral("2011-01-01"));
    Actividad(kContribuyente, 3, 1, kCodigoLista3, QStringLiteral("2017-01-01"));
    // The same list and type under the other taxpayer. A delete that left the taxpayer out of its
    // condition would take this row too.
    Actividad(kOtroContribuyente, 2, tipo, kCodigoLista2, QStringLiteral("2006-01-01"));
    // Amounts of another taxpayer do not hold this one's activity.
    MontoMensual(kOtroContribuyente, 2010, 0, 1, 2, kCodigoLista2);
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    // The listing order is 3/1, 2/1, 2/2, so the chosen row is never the first one.
    Seleccionar(2, tipo);
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrar"));
    const QStringList mensajes = Prompts();
    // The question is always logged; the warning is added only for type 1.
    QCOMPARE(mensajes.size(), aviso ? 2 : 1);
    if (aviso) {
      QCOMPARE(mensajes.at(1), kBorradaPrincipal);
      QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbOKOnly));
    }
    // Exactly that row is gone: the same type in another list and another taxpayer's row stay.
    QCOMPARE(Filas("NIbrutos = ? AND Nomenclador = 2 AND TipoActividad = ?", {kContribuyente, tipo}), 0);
    // Three rows were seeded for this taxpayer and one was deleted.
    QCOMPARE(Filas("NIbrutos = ?", {kContribuyente}), 2);
    QCOMPARE(Filas("NIbrutos = ?", {kOtroContribuyente}), 1);
    QCOMPARE(Rs().RecordCount(), 2);
    // After the delete the cursor is on the first row, although the deleted one was second or
    // third.
    QCOMPARE(Rs().AbsolutePosition(), 0);
  }

  void deleteCancelledKeepsTheRow() {
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    ui::testing::QueueAnswer(ui::vbCancel);
    Click(QStringLiteral("cmdBorrar"));
    // Just the question: after Cancel there is neither a refusal nor a warning.
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(Filas("1 = 1", {}), 1);
  }

  void emptyListIgnoresModifyAndDelete() {
    ActivateTaxpayer(kContribuyente);
    OpenActive();
    QCOMPARE(Rs().RecordCount(), 0);
    QCOMPARE(Txt("txtNombre")->text(), QString());
    // With no current row, Modify must not start editing and Delete must not even ask, since there
    // is nothing for either to work on.
    Click(QStringLiteral("cmdModificar"));
    Click(QStringLiteral("cmdBorrar"));
    QVERIFY(!EditMode());
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void menuOpensTheWindowOnTheActiveTaxpayer() {
    // One row for this taxpayer and two for the active one, so the count of 2 at the end tells
    // whose list the menu opened.
    Actividad(kContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2010-01-01"));
    Actividad(kOtroContribuyente, 2, 1, kCodigoLista2, QStringLiteral("2006-01-01"));
    Actividad(kOtroContribuyente, 2, 2, kOtroCodigoLista2, QStringLiteral("2006-01-01"));
    ActivateTaxpayer(kOtroContribuyente);
    const testsupport::MenuShown menu = testsupport::ShowThroughMenu(
        QStringLiteral("frmActividadesxContribuyente"), &frmActividadesxContribuyente::Mostrar, Rs());
    QVERIFY(menu.shown);
    QCOMPARE(menu.title, QStringLiteral("Actividades por Contribuyente"));
    QCOMPARE(menu.rows, 2);
  }
};

// Supplies main and runs the private slots as tests. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstFrmActividades)
#include "tst_frmactividades.moc"
