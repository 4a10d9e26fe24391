// The due-date register frmVencimientos, driven by its controls: view and edit modes, the Save checks in
// screen order, the duplicate key, the order of the list after a save, Modify, Delete with its
// related-data refusal, the empty list, the key filters and the keyboard.
#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "registers/frmvencimientos.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using registers::frmVencimientos;

namespace {

// These texts are compared whole with the prompt the form shows, so the accents and the double
// space after the exclamation marks count: rewording a message in the form means changing it here
// too.
const QString kAnioIncorrecto = QStringLiteral("Atención !!!  Año del anticipo incorrecto");
const QString kAnticipoIncorrecto = QStringLiteral("Atención !!!  Nº de Anticipo Incorrecto");
const QString kFechaObligatoria =
    QStringLiteral("Atención !!!  Debe ingresar una fecha de Vencimiento válida para en Anticipo");
const QString kAnioFecha = QStringLiteral("Atención !!!  El año de la fecha de vencimiento es Incorrecto");
const QString kExistente = QStringLiteral("Atención !!!  Vencimiento Existente");

}  // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so every run
// gets its own database object. Tests can therefore add, change or delete due dates without
// putting anything back, and none may rely on rows another one left.
class TstFrmVencimientos : public testsupport::FormTest<frmVencimientos> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  ui::NullableDateEdit* Dp() { return Ctl<ui::NullableDateEdit>(QStringLiteral("dpFechaVto")); }
  // With no condition it counts the whole table. The tests take that number before a step and
  // compare it afterwards, which shows that a refused save wrote nothing and that a good one added
  // exactly one row. The params fill the question marks of the condition in order.
  qint64 Count(const QString& where = QString(), const QVariantList& params = {}) {
    return testsupport::CountRows(QStringLiteral("Vencimientos"), where, params);
  }
  // The recordset the form itself browses, not a copy: selecting a grid row moves it, so the tests
  // read the current record and its position from here.
  db::Recordset& Rs() { return de().rsVencimientos; }
  // Walks neighbouring rows: years must fall, and within one year the advances must rise. 2027/2
  // followed by 2026/1 passes, 2026/1 followed by 2027/1 fails. The comparison is strict, so a key
  // listed twice fails as well. A list of no rows or one row passes, as the loop starts at 1.
  void CheckOrder() {
    db::Recordset& rs = Rs();
    for (int i = 1; i < rs.RecordCount(); ++i) {
      const int y0 = rs.ValueAt(i - 1, rs.FieldIndex("AnioAnticipo")).toInt();
      const int y1 = rs.ValueAt(i, rs.FieldIndex("AnioAnticipo")).toInt();
      const int m0 = rs.ValueAt(i - 1, rs.FieldIndex("Anticipo")).toInt();
      const int m1 = rs.ValueAt(i, rs.FieldIndex("Anticipo")).toInt();
      // A failed QVERIFY2 returns from this helper alone, not from the test that called it, which
      // is why the callers wrap the call in CHECKED.
      QVERIFY2(y0 > y1 || (y0 == y1 && m0 < m1), qPrintable(QString("row %1: %2/%3 after %4/%5").arg(i).arg(y1).arg(m1).arg(y0).arg(m0)));
    }
  }
  // Fills the frame in screen order as a user does.
  void Fill(const QString& anio, const QString& anticipo, const QDate& fecha, const QString& porc = QString()) {
    Type("txtAnioAnticipo", anio);
    Type("txtAnticipo", anticipo);
    // An invalid QDate is turned into an empty QVariant, which leaves the picker without a date.
    // The "no due date" row of saveChecks depends on this.
    Dp()->SetValue(fecha.isValid() ? QVariant(fecha) : QVariant());
    Type("txtPorcInteres", porc);
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    // When a check fails in init, Qt Test does not run the test function, so no test goes on with
    // a database that did not open.
    QVERIFY(db_->IsValid());
  }

  void cleanup() {
    // The order matters: the database goes last, so whatever is released here first can still
    // reach it.
    w_.reset();
    db_.reset();
  }

  void opensInViewModeOnNewestYear() {
    frmVencimientos& w = W();
    QCOMPARE(w.objectName(), QStringLiteral("frmVencimientos"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Vencimientos"));
    QCOMPARE(Caption(), QString());
    // The control's name is also the failure text, so a failing loop tells which control was in
    // the wrong state.
    for (const char* on : {"DataGrid1", "cmdAgregar", "cmdModificar", "cmdBorrar", "cmdSalir"})
      QVERIFY2(Enabled(on), on);
    for (const char* off : {"cmdGrabar", "cmdCancelar", "txtAnioAnticipo", "txtAnticipo", "dpFechaVto", "txtPorcInteres"})
      QVERIFY2(!Enabled(off), off);
    // findChild gives null when no child has that name: this register must not have these two
    // buttons at all, not merely have them disabled.
    QVERIFY(!w.findChild<QPushButton*>("cmdBuscar"));
    QVERIFY(!w.findChild<QPushButton*>("cmdSeleccion"));
    // The first row is the newest year's first advance, and the boxes show it.
    QCOMPARE(Rs().AbsolutePosition(), 0);
    // The expected values belong to the rows the test database starts with. The list begins with
    // the highest year, so a newer year added to that data changes what this test must expect.
    QCOMPARE(Rs().Long("AnioAnticipo"), 2027);
    QCOMPARE(Rs().Long("Anticipo"), 1);
    QCOMPARE(Txt("txtAnioAnticipo")->text(), QStringLiteral("2027"));
    QCOMPARE(Txt("txtAnticipo")->text(), QStringLiteral("1"));
    QCOMPARE(Dp()->Date(), QDate(2027, 2, 15));
    // The grid holds as many rows as the table, so opening the window filters nothing out.
    QCOMPARE(w.DataGrid1->Model()->rowCount(), int(Count()));
    QCOMPARE(w.DataGrid1->Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Año Anticipo"));
    QCOMPARE(w.DataGrid1->Model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("  Fecha Vto."));
    CHECKED(CheckOrder());
  }

  void editModeDisablesBrowsing() {
    frmVencimientos& w = W();
    Click("cmdAgregar");
    QCOMPARE(Caption(), QStringLiteral("  Agregar Vencimientos  "));
    for (const char* off : {"DataGrid1", "cmdAgregar", "cmdModificar", "cmdBorrar", "cmdSalir"})
      QVERIFY2(!Enabled(off), off);
    for (const char* on : {"cmdGrabar", "cmdCancelar", "txtAnioAnticipo", "txtAnticipo", "dpFechaVto", "txtPorcInteres"})
      QVERIFY2(Enabled(on), on);
    QVERIFY(HasFocus("txtAnioAnticipo"));
    QCOMPARE(Txt("txtAnioAnticipo")->text(), QString());
    QVERIFY(Dp()->IsNull());
    // Neither the close box nor Escape leaves a record being edited.
    w.close();
    // The close request just above must be refused while a record is being edited, otherwise the
    // half-typed due date would be lost without a word.
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QVERIFY(EditMode());

    Click("cmdCancelar");
    QVERIFY(!EditMode());
    QCOMPARE(Caption(), QString());
    QVERIFY(!Enabled("txtAnioAnticipo"));
    QVERIFY(!Enabled("txtAnticipo"));
    QVERIFY(Enabled("DataGrid1"));
    QVERIFY(HasFocus("DataGrid1"));
    // Cancel goes back to the row that was current before the Add and fills the boxes from it
    // again, so the empty boxes of the new record do not linger in view mode.
    QCOMPARE(Rs().AbsolutePosition(), 0);
    QCOMPARE(Txt("txtAnioAnticipo")->text(), QStringLiteral("2027"));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // The rows sit on both sides of each limit: years 1995 to 2050, advances 1 to 12, and a due date
  // in the advance's own year or the next. The foco column is read for refusals alone. An accepted
  // row needs a key the starting data lacks, or the duplicate check would refuse it.
  void saveChecks_data() {
    QTest::addColumn<QString>("anio");
    QTest::addColumn<QString>("anticipo");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("mensaje");  // empty: saved
    QTest::addColumn<QString>("foco");

    QTest::newRow("1994 refused") << "1994" << "1" << QDate(1994, 2, 15) << kAnioIncorrecto << "txtAnioAnticipo";
    // The date lies in the same year as the advance, so the range of the year is the one rule this
    // row breaks.
    QTest::newRow("2051 refused") << "2051" << "1" << QDate(2051, 2, 15) << kAnioIncorrecto << "txtAnioAnticipo";
    QTest::newRow("empty year") << "" << "1" << QDate(2030, 2, 15) << kAnioIncorrecto << "txtAnioAnticipo";
    QTest::newRow("1995 accepted") << "1995" << "1" << QDate(1995, 2, 15) << QString() << QString();
    QTest::newRow("2050 accepted") << "2050" << "6" << QDate(2050, 7, 15) << QString() << QString();
    QTest::newRow("advance 0") << "2030" << "0" << QDate(2030, 2, 15) << kAnticipoIncorrecto << "txtAnticipo";
    QTest::newRow("advance 13") << "2030" << "13" << QDate(2030, 2, 15) << kAnticipoIncorrecto << "txtAnticipo";
    QTest::newRow("empty advance") << "2030" << "" << QDate(2030, 2, 15) << kAnticipoIncorrecto << "txtAnticipo";
    // The due date may fall in the year after the advance: 2030/12 is due in January 2031. Two
    // years later is refused, as is the last day of the year before, in the rows further down.
    QTest::newRow("advance 12 next January") << "2030" << "12" << QDate(2031, 1, 15) << QString() << QString();
    QTest::newRow("advance 1 accepted") << "2030" << "1" << QDate(2030, 2, 15) << QString() << QString();
    QTest::newRow("no due date") << "2030" << "5" << QDate() << kFechaObligatoria << "dpFechaVto";
    QTest::newRow("due two years later") << "2050" << "1" << QDate(2052, 1, 15) << kAnioFecha << "dpFechaVto";
    QTest::newRow("due the year before") << "2030" << "1" << QDate(2029, 12, 31) << kAnioFecha << "dpFechaVto";
    // Year, advance and date are all wrong here. The year's message must come, as the checks
    // follow the screen order and stop at the first failure.
    QTest::newRow("year checked before advance") << "1994" << "13" << QDate() << kAnioIncorrecto << "txtAnioAnticipo";
  }

  void saveChecks() {
    QFETCH(QString, anio);
    QFETCH(QString, anticipo);
    QFETCH(QDate, fecha);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    W();
    const qint64 before = Count();
    Click("cmdAgregar");
    // The percentage is the same for every data row, which lets the query below carry 2.5 as a
    // fixed number.
    Fill(anio, anticipo, fecha, "2.5");
    Click("cmdGrabar");
    if (mensaje.isEmpty()) {
      QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
      QVERIFY(!EditMode());
      QCOMPARE(Count(), before + 1);
      // Looks for the complete row, not just its key, so a date or percentage lost on the way to
      // the table is noticed. The date is compared as ISO text, such as 2031-01-15.
      QCOMPARE(Count("AnioAnticipo = ? AND Anticipo = ? AND FechaVto = ? AND PorcInteres = 2.5",
                     {anio.toInt(), anticipo.toInt(), fecha.toString(Qt::ISODate)}),
               1);
      // The saved row is current and shown, in its place in the list.
      QCOMPARE(Rs().Long("AnioAnticipo"), anio.toInt());
      QCOMPARE(Rs().Long("Anticipo"), anticipo.toInt());
      QCOMPARE(Txt("txtAnioAnticipo")->text(), anio);
      // Grid rows and recordset positions share one numbering from 0. After the new row takes its
      // sorted place both must point at it, or the boxes would show one record and the grid mark
      // another.
      QCOMPARE(W().DataGrid1->Row(), Rs().AbsolutePosition());
      QVERIFY(!Enabled("txtAnioAnticipo"));
      QVERIFY(!Enabled("txtAnticipo"));
      QVERIFY(HasFocus("DataGrid1"));
      CHECKED(CheckOrder());
    } else {
      // A refusal must leave everything ready for a correction: one message, the focus on the
      // field at fault, the form still in edit mode with the typed texts, and no row written.
      COMPARE_ONLY_MESSAGE(mensaje, ui::vbCritical, QStringLiteral("Atención"));
      QVERIFY2(HasFocus(foco), qPrintable(foco));
      QVERIFY(EditMode());
      QCOMPARE(Caption(), QStringLiteral("  Agregar Vencimientos  "));
      QCOMPARE(Txt("txtAnioAnticipo")->text(), anio);
      QCOMPARE(Txt("txtAnticipo")->text(), anticipo);
      QCOMPARE(Count(), before);
    }
  }

  // A year or advance number that is no number (pasted in) is out of range, not a conversion error.
  void nonNumericTextIsOutOfRange() {
    W();
    Click("cmdAgregar");
    Fill("2030", "3", QDate(2030, 4, 15));
    // setText puts the text in directly, past the key filter that would drop the x on typing, and
    // so stands in for a paste.
    Txt("txtAnioAnticipo")->setText("20x0");
    Click("cmdGrabar");
    QCOMPARE(ui::testing::LastMessage().prompt, kAnioIncorrecto);
    Txt("txtAnioAnticipo")->setText("2030");
    // The whole text has to be a number: "3." is refused although it begins with a valid 3.
    Txt("txtAnticipo")->setText("3.");
    Click("cmdGrabar");
    QCOMPARE(ui::testing::LastMessage().prompt, kAnticipoIncorrecto);
    QVERIFY(EditMode());
    Txt("txtAnticipo")->setText("3");
    // Two refusals have not ended the edit, so the same pending record is saved once both texts
    // are right again.
    Click("cmdGrabar");
    QVERIFY(!EditMode());
    QCOMPARE(Count("AnioAnticipo = 2030 AND Anticipo = 3"), 1);
  }

  void duplicateKeepsTypedValues() {
    W();
    const qint64 before = Count();
    Click("cmdAgregar");
    // 2020/4 is already in the starting data. The percentage 7.25 differs from the stored one, so
    // the count of zero below proves that the existing row was not overwritten.
    Fill("2020", "4", QDate(2020, 5, 18), "7.25");
    Click("cmdGrabar");
    COMPARE_ONLY_MESSAGE(kExistente, ui::vbCritical, QStringLiteral("Atención"));
    QVERIFY(HasFocus("txtAnioAnticipo"));
    QVERIFY(EditMode());
    QCOMPARE(Txt("txtAnioAnticipo")->text(), QStringLiteral("2020"));
    QCOMPARE(Txt("txtAnticipo")->text(), QStringLiteral("4"));
    QCOMPARE(Dp()->Date(), QDate(2020, 5, 18));
    QCOMPARE(Txt("txtPorcInteres")->text(), QStringLiteral("7.25"));
    QCOMPARE(Count(), before);
    // The existing row is untouched.
    QCOMPARE(Count("AnioAnticipo = 2020 AND Anticipo = 4 AND PorcInteres = 7.25"), 0);

    // Another key, the same pending record: it saves.
    Type("txtAnioAnticipo", "2014");
    // The date has to move along with the year. Left at 18/05/2020, it would be refused for an
    // advance of 2014, which may fall due in 2014 or 2015.
    Dp()->SetValue(QDate(2014, 5, 15));
    Click("cmdGrabar");
    QVERIFY(!EditMode());
    QCOMPARE(Count(), before + 1);
    // Advance 4 and 7.25 were not typed again, so finding them in the saved row shows that the
    // refused record kept its values.
    QCOMPARE(Count("AnioAnticipo = 2014 AND Anticipo = 4 AND PorcInteres = 7.25"), 1);
    QCOMPARE(Rs().Long("AnioAnticipo"), 2014);
    CHECKED(CheckOrder());
  }

  void modifyKeepsTheKeyAndTheRow() {
    frmVencimientos& w = W();
    // Browse to 2026/3 through the grid.
    int pos = -1;
    // Columns 0 and 1 are the year and the advance. The position stays -1 when the key is not in
    // the list.
    for (int i = 0; i < Rs().RecordCount(); ++i)
      if (Rs().ValueAt(i, 0).toInt() == 2026 && Rs().ValueAt(i, 1).toInt() == 3) pos = i;
    // Zero is ruled out as well as -1: on the first row, the later check that saving keeps the
    // position would also pass if the form simply jumped back to the top.
    QVERIFY(pos > 0);
    w.DataGrid1->selectRow(pos);
    QCOMPARE(Rs().AbsolutePosition(), pos);
    QCOMPARE(Txt("txtAnticipo")->text(), QStringLiteral("3"));

    Click("cmdModificar");
    QCOMPARE(Caption(), QStringLiteral("  Modificar Vencimientos  "));
    // Year and advance form the key and cannot be changed in Modify, so the focus starts on the
    // due date instead of the year.
    QVERIFY(!Enabled("txtAnioAnticipo"));
    QVERIFY(!Enabled("txtAnticipo"));
    QVERIFY(Enabled("dpFechaVto"));
    QVERIFY(Enabled("txtPorcInteres"));
    QVERIFY(HasFocus("dpFechaVto"));
    Dp()->SetValue(QDate(2026, 4, 20));
    Type("txtPorcInteres", "9.5");
    Click("cmdGrabar");
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(!EditMode());
    QVERIFY(!Enabled("txtAnioAnticipo"));
    QVERIFY(!Enabled("txtAnticipo"));
    QVERIFY(!Enabled("dpFechaVto"));
    QCOMPARE(Count("AnioAnticipo = 2026 AND Anticipo = 3 AND FechaVto = '2026-04-20' AND PorcInteres = 9.5"), 1);
    // A changed row keeps its place because its key, which sets the order, is the same.
    QCOMPARE(Rs().AbsolutePosition(), pos);
    QCOMPARE(Rs().Long("Anticipo"), 3);

    // A second edit of the same row and a Cancel: nothing written, the keys stay disabled.
    Click("cmdModificar");
    Type("txtPorcInteres", "1");
    Click("cmdCancelar");
    QVERIFY(!Enabled("txtAnioAnticipo"));
    QVERIFY(!Enabled("txtAnticipo"));
    // The typed 1 was dropped by Cancel, so the row still holds the 9.5 of the first edit.
    QCOMPARE(Count("AnioAnticipo = 2026 AND Anticipo = 3 AND PorcInteres = 9.5"), 1);
  }

  void deleteRefusedWhileAnAdvanceUsesIt() {
    frmVencimientos& w = W();
    // A monthly return for 2025, advance 7, makes that due date a used one. It is inserted after
    // the window has opened, so the refusal has to come from the data as it stands at the moment
    // of deleting.
    de().cn.Execute("INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo) "
                    "VALUES (901234, 2025, 0, 7, 0)");
    int pos = -1;
    for (int i = 0; i < Rs().RecordCount(); ++i)
      if (Rs().ValueAt(i, 0).toInt() == 2025 && Rs().ValueAt(i, 1).toInt() == 7) pos = i;
    w.DataGrid1->selectRow(pos);
    const qint64 before = Count();
    // The answer must be queued before the click, because the question is asked and answered
    // within it. With nothing queued the box takes its default button, which is Cancel.
    ui::testing::QueueAnswer(ui::vbOK);
    Click("cmdBorrar");
    // First the question, then the refusal: the related data is reported after the user has
    // confirmed, not before.
    QCOMPARE(ui::testing::Log().size(), 2);
    const ui::MsgRecord ask = ui::testing::Log().at(0);
    QCOMPARE(ask.prompt, QStringLiteral("¿Confirma el Borrado del Vencimiento 2025 - 7 ?"));
    QCOMPARE(ask.buttons, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2);
    QCOMPARE(ask.title, QStringLiteral("Borrado de Vencimientos"));
    const ui::MsgRecord refusal = ui::testing::Log().at(1);
    // Only the beginning and the end of the refusal are compared; the text between them is left
    // open.
    QVERIFY(refusal.prompt.startsWith(QStringLiteral("Atención !!! Borrado cancelado")));
    QVERIFY(refusal.prompt.endsWith(QStringLiteral("Existen datos relacionados en otras tablas")));
    QCOMPARE(refusal.buttons, ui::vbOKOnly);
    QCOMPARE(refusal.title, QStringLiteral("VORKAL"));
    QCOMPARE(Count(), before);
    // A refused delete stays on its row, unlike a successful one, which reads the list again and
    // goes to the first row.
    QCOMPARE(Rs().AbsolutePosition(), pos);
    QCOMPARE(Rs().Long("Anticipo"), 7);
  }

  void deleteUnusedOrCancelled() {
    frmVencimientos& w = W();
    const qint64 before = Count();
    w.DataGrid1->selectRow(3);  // 2027/4
    // Confirms that position 3 really is advance 4 before anything is deleted: the newest year
    // comes first with its advances from 1 up, so positions 0 to 3 hold 2027/1 to 2027/4.
    QCOMPARE(Rs().Long("Anticipo"), 4);
    // Cancel (the default button) deletes nothing.
    Click("cmdBorrar");
    QCOMPARE(ui::testing::LastMessage().answer, ui::vbCancel);
    QCOMPARE(Count(), before);
    QCOMPARE(Rs().AbsolutePosition(), 3);
    // OK deletes exactly that row; the list is read again on its first row.
    ui::testing::QueueAnswer(ui::vbOK);
    Click("cmdBorrar");
    QCOMPARE(Count(), before - 1);
    QCOMPARE(Count("AnioAnticipo = 2027 AND Anticipo = 4"), 0);
    QCOMPARE(Rs().AbsolutePosition(), 0);
    QCOMPARE(Rs().RecordCount(), int(before - 1));
    QCOMPARE(Txt("txtAnticipo")->text(), QStringLiteral("1"));
  }

  void emptyList() {
    // The table is emptied before the form is used, so the recordset is empty from the start and
    // not emptied under an open list.
    de().cn.Execute("DELETE FROM Vencimientos");
    W();
    QVERIFY(Rs().Eof());
    // With no current record, Modify and Delete do nothing and show no message; the log is checked
    // after both.
    Click("cmdModificar");
    QVERIFY(!EditMode());
    Click("cmdBorrar");
    QVERIFY(ui::testing::Log().isEmpty());
    Click("cmdAgregar");
    QVERIFY(EditMode());
    Click("cmdCancelar");
    QVERIFY(!EditMode());
    // Cancelling an Add on an empty list has no earlier row to return to: the recordset must be at
    // its end again, with no trace of the pending record.
    QVERIFY(Rs().Eof());
    QCOMPARE(Rs().RecordCount(), 0);
    QCOMPARE(Txt("txtAnioAnticipo")->text(), QString());
    // The first row added to an empty list saves and is current.
    Click("cmdAgregar");
    Fill("2031", "2", QDate(2031, 3, 16));
    Click("cmdGrabar");
    QVERIFY(!EditMode());
    QCOMPARE(Rs().RecordCount(), 1);
    QCOMPARE(Rs().Long("AnioAnticipo"), 2031);
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void keyFilters() {
    W();
    Click("cmdAgregar");
    // The year takes digits only: the letter, the minus sign and the point are dropped, and 2, 0,
    // 2, 5 remain.
    Type("txtAnioAnticipo", "2a0-2.5");
    QCOMPARE(Txt("txtAnioAnticipo")->text(), QStringLiteral("2025"));
    Type("txtAnticipo", "x1 1");
    QCOMPARE(Txt("txtAnticipo")->text(), QStringLiteral("11"));
    // The percentage accepts one decimal point. The second point and the x are dropped, so
    // "1.2.5x" becomes 1.25.
    Type("txtPorcInteres", "1.2.5x");
    QCOMPARE(Txt("txtPorcInteres")->text(), QStringLiteral("1.25"));
    // Backspace is no digit either, yet the filter has to let it through, or a typing error could
    // not be corrected.
    QTest::keyClick(Txt("txtPorcInteres"), Qt::Key_Backspace);
    QCOMPARE(Txt("txtPorcInteres")->text(), QStringLiteral("1.2"));
  }

  // Follows Qt's circular focus chain to the next widget Tab could stop on. It passes over widgets
  // that take no Tab focus and those that hand their focus to a child through a proxy. It ignores
  // whether a widget is enabled, so the order of the fields can be checked in view mode, where
  // they are disabled. If nothing else qualifies, it returns the widget it started from.
  static QWidget* NextTab(QWidget* w) {
    QWidget* x = w->nextInFocusChain();
    while (x != w && (!(x->focusPolicy() & Qt::TabFocus) || x->focusProxy())) x = x->nextInFocusChain();
    return x;
  }

  // Tab follows the screen: the four fields, the grid, the buttons. Enter never closes the window;
  // Escape is "Salir" in view mode.
  void keyboard() {
    frmVencimientos& w = W();
    QCOMPARE(NextTab(Txt("txtAnioAnticipo")), static_cast<QWidget*>(Txt("txtAnticipo")));
    // The date picker counts as two stops, the check box that says whether there is a date and
    // then the date box.
    QCOMPARE(NextTab(Txt("txtAnticipo")), static_cast<QWidget*>(Dp()->CheckBox()));
    QCOMPARE(NextTab(Dp()->CheckBox()), static_cast<QWidget*>(Dp()->DateEdit()));
    QCOMPARE(NextTab(Dp()->DateEdit()), static_cast<QWidget*>(Txt("txtPorcInteres")));
    QCOMPARE(NextTab(Txt("txtPorcInteres")), static_cast<QWidget*>(w.DataGrid1));
    QCOMPARE(NextTab(w.DataGrid1), static_cast<QWidget*>(Ctl("cmdAgregar")));
    w.DataGrid1->setFocus();
    QTest::keyClick(w.DataGrid1, Qt::Key_Return);
    QVERIFY(w.isVisible());
    QTest::keyClick(w.DataGrid1, Qt::Key_Down);
    Click("cmdAgregar");
    QTest::keyClick(Txt("txtAnioAnticipo"), Qt::Key_Return);
    QVERIFY(w.isVisible());
    QVERIFY(EditMode());
    QVERIFY(ui::testing::Log().isEmpty());  // nothing was saved by Enter
    Click("cmdCancelar");
    QTest::keyClick(w.DataGrid1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // Escape ends the dialog as rejected, not accepted.
    QCOMPARE(w.result(), int(QDialog::Rejected));
  }

  // A whole new due date from the keyboard alone: Space on "Agregar", the fields in Tab order, Enter on
  // "Grabar".
  void keyboardOnly() {
    // QApplication::focusWidget() gives null while no window of the application is active, and
    // this test sends most of its keys to that widget.
    OpenActive();
    frmVencimientos& w = W();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.DataGrid1));  // the window opens on its list
    const qint64 before = Count();
    QWidget* f = Ctl("cmdAgregar");
    f->setFocus();
    QTest::keyClick(f, Qt::Key_Space);
    QVERIFY(EditMode());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Txt("txtAnioAnticipo")));
    // The keys go to whatever has the focus, not to a named field, so a wrong Tab order puts the
    // text in the wrong box and the checks below fail.
    QTest::keyClicks(QApplication::focusWidget(), "2033");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Dp()->CheckBox()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // the date is wanted: its box takes the keys
    QVERIFY(!Dp()->IsNull());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Dp()->DateEdit()));
    Dp()->SetValue(QDate(2033, 6, 15));
    // Tab walks the date's day, month and year, then leaves the picker.
    for (int i = 0; i < 4 && QApplication::focusWidget() == Dp()->DateEdit(); ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The loop above gives up after four Tabs, so a picker that does not let go of the focus fails
    // here instead of hanging the test.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Txt("txtPorcInteres")));
    QTest::keyClicks(QApplication::focusWidget(), "3.5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // In edit mode the grid and the Add, Modify, Delete and Exit buttons are disabled. Tab skips
    // them and goes from the percentage straight to Save.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Ctl("cmdGrabar")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QVERIFY(!EditMode());
    QCOMPARE(Count(), before + 1);
    QCOMPARE(Count("AnioAnticipo = 2033 AND Anticipo = 5 AND FechaVto = '2033-06-15' AND PorcInteres = 3.5"), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.DataGrid1));
    // Escape leaves the window in view mode.
    QTest::keyClick(w.DataGrid1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

  // A date typed into the picker is the date stored, whatever date the picker showed before (a day the
  // shown month lacks, a leap day over a common year) and whether the box was entered by Tab or by a click
  // (either selects the whole date, and so does a second click), or the caret was put into the day with
  // Home after a second click. The comma, the
  // thousands separator, types nothing in the percentage.
  void typedDatesAreStoredAsTyped_data() {
    // The shown date is what the picker holds before typing. The clicks column tells how the box
    // is entered: 0 by Tab, 1 by a click, 2 by two clicks and then Home. The year of the advance
    // matches the year of the date, so the Save checks do not interfere.
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("anio");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // February 2027 has no day 30, so the typed day does not fit the shown month until the month
    // is typed too. It must not be cut to 28 on the way.
    QTest::newRow("30/01 over a February") << QDate(2027, 2, 15) << 0 << "2031" << "30012031" << "2031-01-30";
    QTest::newRow("29/02/2020 over a common year") << QDate(2027, 2, 15) << 0 << "2020" << "29022020"
                                                    << "2020-02-29";
    QTest::newRow("31/12 over a 30-day month") << QDate(2026, 11, 10) << 0 << "2026" << "31122026"
                                                << "2026-12-31";
    QTest::newRow("click into the day, then type") << QDate(2027, 2, 15) << 1 << "2031" << "30012031"
                                                    << "2031-01-30";
    // Only the day is typed; month and year stay as shown, so 15/01/2027 becomes 31/01/2027.
    QTest::newRow("second click, Home, day only") << QDate(2027, 1, 15) << 2 << "2027" << "31" << "2027-01-31";
  }
  void typedDatesAreStoredAsTyped() {
    QFETCH(QDate, shown);
    QFETCH(int, clicks);
    QFETCH(QString, anio);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The starting data may already hold advance 7 of that year, and Save would then refuse the
    // key as a duplicate. It is removed before the window opens, so the list never shows it.
    testsupport::Exec("DELETE FROM Vencimientos WHERE AnioAnticipo = ? AND Anticipo = 7", {anio.toInt()});
    OpenActive();
    Click("cmdAgregar");
    Type("txtAnioAnticipo", anio);
    Type("txtAnticipo", "7");
    Dp()->SetValue(shown);
    ui::DateBox* box = Dp()->DateEdit();
    if (clicks == 0) box->setFocus(Qt::TabFocusReason);
    // Three pixels from the left edge is inside the day, the first part of the date. With 0 clicks
    // the loop does nothing and the Tab focus set above stands.
    for (int i = 0; i < clicks; ++i) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, box->height() / 2));
    // However the box was entered, the whole date must be selected, so that the first digit typed
    // starts a new date.
    QCOMPARE(box->selectedText(), box->text());
    if (clicks == 2) {
      QTest::keyClick(box, Qt::Key_Home);
      QCOMPARE(box->cursorPosition(), 0);
    }
    QTest::keyClicks(box, typed);
    // Leaving the box, as the user goes on to the percentage.
    Txt("txtPorcInteres")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Txt("txtPorcInteres"), "2,.5");
    QCOMPARE(Txt("txtPorcInteres")->text(), QStringLiteral("2.5"));
    ui::testing::ClearLog();
    Click("cmdGrabar");
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QVERIFY(!EditMode());
    const QVariantList key{anio.toInt(), 7};
    // Reads the table directly instead of the form, so a date that is shown correctly but stored
    // differently is still caught.
    QCOMPARE(testsupport::Scalar("SELECT FechaVto FROM Vencimientos WHERE AnioAnticipo = ? AND Anticipo = ?", key)
                 .toString(),
             stored);
    QCOMPARE(testsupport::Scalar("SELECT PorcInteres FROM Vencimientos WHERE AnioAnticipo = ? AND Anticipo = ?", key)
                 .toDouble(),
             2.5);
  }

  // A typed text that is no date is refused when the box is left, and the date the box held when the
  // user entered it comes back (not a date passed on the way, 31/01 while typing 31/02).
  void aTypedTextThatIsNoDateIsRefused() {
    OpenActive();
    Click("cmdAgregar");
    Dp()->SetValue(QDate(2027, 1, 15));
    ui::DateBox* box = Dp()->DateEdit();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, box->height() / 2));
    // The first three digits can pass through 31/01 on the way to 31/02, which is why the date to
    // restore must be the one held on entry.
    QTest::keyClicks(box, "3102");  // 31/02 exists in no year
    ui::testing::ClearLog();
    // The text is judged when the focus leaves the box, so the message appears without any Save.
    Txt("txtPorcInteres")->setFocus(Qt::TabFocusReason);
    COMPARE_ONLY_MESSAGE(ui::NullableDateEdit::InvalidDateMessage(), ui::vbOKOnly | ui::vbCritical,
                         QStringLiteral("Atención"));
    QCOMPARE(Dp()->Date(), QDate(2027, 1, 15));
    // The visible text must go back as well as the value, or the box would show a date other than
    // the one it holds.
    QCOMPARE(box->text(), QStringLiteral("15/01/2027"));
  }

  // The menu's entry: a modal window over the shared recordset, which stays open and positioned.
  void mostrar() {
    // The checks below run inside a callback. Without this flag the test would pass even if the
    // window never opened and none of them ran.
    bool shown = false;
    ui::testing::OnModal("frmVencimientos", [&shown](QDialog* d) {
      shown = true;
      QCOMPARE(d->windowTitle(), QStringLiteral("Vencimientos"));
      auto* grid = d->findChild<ui::DataGrid*>("DataGrid1");
      grid->selectRow(2);
      // The callback has to close the window itself, as the modal call does not return while it is
      // open.
      QTest::mouseClick(d->findChild<QPushButton*>("cmdSalir"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    frmVencimientos::Mostrar(nullptr, 0);
    QVERIFY(shown);
    QVERIFY(Rs().IsOpen());
    // The row chosen in the window is still current after it has gone, since the recordset
    // outlives the form.
    QCOMPARE(Rs().AbsolutePosition(), 2);
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TstFrmVencimientos)
#include "tst_frmvencimientos.moc"
