// The currency-quote register frmCotizacion, driven by its controls: Add with its presets, the Save
// checks, the duplicate currency and date, the re-read list after a save, Delete of exactly one quote,
// and Cancel.
#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "registers/frmcotizacion.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using registers::frmCotizacion;

namespace {

const QString kMonedaObligatoria = QStringLiteral("Atención !!!  La Moneda es de ingreso obligatorio");
const QString kValorObligatorio = QStringLiteral("Atención !!!  El valor de la cotización es de ingreso obligatorio");
// The limit itself is allowed: 1 is saved, 1.01 is refused.
const QString kValorMayorAUno = QStringLiteral("Atención !!!  El valor de la cotización no puede superar 1 (Peso)");
const QString kExistente = QStringLiteral("Atención !!!  Cotización Existente");

}  // namespace

// The tests work on three known quotes and reach the window through W(), so a test that needs
// other data changes the table before its first call to W(). Add carries a whole entry from
// "Agregar" to "Grabar", after which a test checks the message log, the shared recordset and the
// table. A refused save leaves the window in edit mode, which some tests use to go on with the
// same entry.
class TstFrmCotizacion : public testsupport::FormTest<frmCotizacion> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  QLineEdit* TxtCotizacion() { return Ctl<QLineEdit>(QStringLiteral("txtCotizacion")); }
  ui::DataCombo* DcMoneda() { return Ctl<ui::DataCombo>(QStringLiteral("dcMoneda")); }
  ui::NullableDateEdit* DpFecha() { return Ctl<ui::NullableDateEdit>(QStringLiteral("dpFecha")); }
  // Replaces the quote as the user does: all of it selected and erased with Backspace, then typed.
  void TypeQuote(const QString& text) {
    // Erasing comes first because "Agregar" proposes "0". With an empty text nothing is typed
    // afterwards, so the box really ends up empty and the missing value can be tested.
    TxtCotizacion()->selectAll();
    QTest::keyClick(TxtCotizacion(), Qt::Key_Backspace);
    QTest::keyClicks(TxtCotizacion(), text);
  }
  // The values in params fill the question marks of the condition in order. Without a condition
  // the whole table is counted.
  qint64 Count(const QString& where = QString(), const QVariantList& params = {}) {
    return testsupport::CountRows(QStringLiteral("Cotizacion"), where, params);
  }
  // Inserts past the window's checks. The date is ISO text, the same form the recordset returns
  // and the conditions in these tests compare with.
  void Quote(int moneda, const QString& isoDate, double value) {
    de().cn.Execute("INSERT INTO Cotizacion (Moneda, Fecha, Cotizacion) VALUES (?, ?, ?)", {moneda, isoDate, value});
  }
  db::Recordset& Rs() { return de().rsCotizaciones; }
  // Adds a quote through the window: currency, date, value typed.
  void Add(int moneda, const QDate& fecha, const QString& valor) {
    // Leaves the window in edit mode if the save is refused, so callers check EditMode afterwards.
    // The date is set each time and replaces the proposed one.
    Click("cmdAgregar");
    // 0 is a real currency code, so only a negative number means that the combo is left blank.
    if (moneda >= 0) DcMoneda()->SetBoundValue(moneda);
    DpFecha()->SetValue(fecha);
    TypeQuote(valor);
    Click("cmdGrabar");
  }

 private slots:
  // The quotes that come with the data are removed, so the counts are fixed: 3 at the start, 4
  // after a save, 2 after a delete. Two currencies share 2024-03-01 and currency 1 has two dates,
  // so neither the currency nor the date alone identifies a quote.
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    de().cn.Execute("DELETE FROM Cotizacion");
    Quote(1, "2024-03-01", 0.85);
    Quote(2, "2024-03-01", 0.6);
    Quote(1, "2024-05-10", 0.9);
  }

  void cleanup() {
    // The window goes first, while the database it shows is still there.
    w_.reset();
    db_.reset();
  }

  void opensOnNewestQuote() {
    frmCotizacion& w = W();
    QCOMPARE(w.objectName(), QStringLiteral("frmCotizacion"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Cotizaciones de Moneda"));
    QVERIFY(!w.findChild<QPushButton*>("cmdModificar"));  // quotes are only added and deleted
    QVERIFY(!w.findChild<QPushButton*>("cmdBuscar"));
    for (const char* on : {"DataGrid1", "cmdAgregar", "cmdBorrar", "cmdSalir"}) QVERIFY2(Enabled(on), on);
    for (const char* off : {"cmdGrabar", "cmdCancelar", "dcMoneda", "dpFecha", "txtCotizacion"}) QVERIFY2(!Enabled(off), off);
    QCOMPARE(Rs().RecordCount(), 3);
    // The list runs from the newest date down, so the quote of May is current although it was
    // inserted last.
    QCOMPARE(Rs().Text("Fecha"), QStringLiteral("2024-05-10"));
    QCOMPARE(DcMoneda()->Text(), QStringLiteral("BOPRO"));
    QCOMPARE(DpFecha()->Date(), QDate(2024, 5, 10));
    QCOMPARE(TxtCotizacion()->text(), QStringLiteral("0.9"));
    QCOMPARE(w.DataGrid1->Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Denominacion"));
    // The grid shows the day first, while the recordset keeps the same date as 2024-05-10.
    QCOMPARE(w.DataGrid1->Model()->data(w.DataGrid1->Model()->index(0, 2)).toString(), QStringLiteral("10/05/2024"));
  }

  // The currency is the one value not proposed, and the focus starts there. The proposed "0" is
  // not a valid quote: saved as it is, it is refused.
  void addPresetsAndEditMode() {
    W();
    Click("cmdAgregar");
    QCOMPARE(Ctl<QGroupBox>("Frame1")->title(), QStringLiteral("  Agregar Cotizaciones de Moneda  "));
    QCOMPARE(TxtCotizacion()->text(), QStringLiteral("0"));
    QCOMPARE(DpFecha()->Date(), QDate::currentDate());
    QCOMPARE(DcMoneda()->Text(), QString());
    QVERIFY(HasFocus("dcMoneda"));
    // The two lists are the reverse of those at opening, so each of these controls changes state
    // with edit mode.
    for (const char* off : {"DataGrid1", "cmdAgregar", "cmdBorrar", "cmdSalir"}) QVERIFY2(!Enabled(off), off);
    for (const char* on : {"cmdGrabar", "cmdCancelar", "dcMoneda", "dpFecha", "txtCotizacion"}) QVERIFY2(Enabled(on), on);
  }

  void saveChecks_data() {
    // Each refused row has one fault and is otherwise valid, so its message can come from that
    // check alone.
    QTest::addColumn<int>("moneda");  // -1: none chosen
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje");  // empty: saved
    QTest::addColumn<QString>("foco");
    QTest::newRow("no currency") << -1 << "0.5" << kMonedaObligatoria << "dcMoneda";
    QTest::newRow("preset zero") << 3 << "0" << kValorObligatorio << "txtCotizacion";
    QTest::newRow("empty value") << 3 << "" << kValorObligatorio << "txtCotizacion";
    // The text differs from "0" but the number is still zero, so the check has to look at the
    // value and not at the characters.
    QTest::newRow("zero decimals") << 3 << "0.00" << kValorObligatorio << "txtCotizacion";
    QTest::newRow("1.01 refused") << 3 << "1.01" << kValorMayorAUno << "txtCotizacion";
    QTest::newRow("2 refused") << 3 << "2" << kValorMayorAUno << "txtCotizacion";
    QTest::newRow("1 accepted") << 3 << "1" << QString() << QString();
    QTest::newRow("0.5 accepted") << 3 << "0.5" << QString() << QString();
    // Covers two edges at once: currency code 0 counts as chosen, and a value without a leading
    // digit is read as 0.25.
    QTest::newRow(".25 accepted") << 0 << ".25" << QString() << QString();
  }

  void saveChecks() {
    QFETCH(int, moneda);
    QFETCH(QString, valor);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    W();
    Add(moneda, QDate(2024, 6, 3), valor);
    if (mensaje.isEmpty()) {
      QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
      QVERIFY(!EditMode());
      QCOMPARE(Count(), 4);
      // The stored number is compared within a small tolerance, because decimal fractions such as
      // 0.1 have no exact binary form.
      QCOMPARE(Count("Moneda = ? AND Fecha = '2024-06-03' AND abs(Cotizacion - ?) < 1e-9",
                     {moneda, valor.toDouble()}),
               1);
      // The list is read again: its first row, the newest date, is current.
      QCOMPARE(Rs().AbsolutePosition(), 0);
      // The new date is later than 2024-05-10, so after the list is read again the saved quote is
      // its first row.
      QCOMPARE(Rs().Text("Fecha"), QStringLiteral("2024-06-03"));
      // The insert for a quote carries no denomination, so a filled one shows that the row was
      // read back with its currency's name.
      QVERIFY(!Rs().IsNull("Denominacion"));
      QVERIFY(HasFocus("DataGrid1"));
    } else {
      COMPARE_ONLY_MESSAGE(mensaje, ui::vbCritical, QStringLiteral("Atención"));
      QVERIFY2(HasFocus(foco), qPrintable(foco));
      QVERIFY(EditMode());
      // The text stays just as it was typed, "0.00" included, ready to be corrected.
      QCOMPARE(TxtCotizacion()->text(), valor);
      QCOMPARE(Count(), 3);
    }
  }

  // Currency 1 already has 0.85 on that date. The second quote must not replace it, and the
  // refused entry keeps its three values.
  void sameCurrencyAndDateTwice() {
    W();
    Add(1, QDate(2024, 3, 1), "0.7");
    COMPARE_ONLY_MESSAGE(kExistente, ui::vbCritical, QStringLiteral("Atención"));
    QVERIFY(EditMode());
    QCOMPARE(DcMoneda()->BoundValue().toInt(), 1);
    QCOMPARE(DpFecha()->Date(), QDate(2024, 3, 1));
    QCOMPARE(TxtCotizacion()->text(), QStringLiteral("0.7"));
    QCOMPARE(Count("Moneda = 1 AND Fecha = '2024-03-01' AND Cotizacion = 0.85"), 1);

    // The same currency on another date is another quote.
    DpFecha()->SetValue(QDate(2024, 3, 2));
    // Only the date was changed, so this saves the 0.7 typed before the refusal.
    Click("cmdGrabar");
    QVERIFY(!EditMode());
    QCOMPARE(Count(), 4);
    QCOMPARE(Count("Moneda = 1 AND Fecha = '2024-03-02' AND Cotizacion = 0.7"), 1);
  }

  void deleteRemovesExactlyThatQuote() {
    frmCotizacion& w = W();
    // Rows in date order, newest first: 2024-05-10 (1), then 2024-03-01 for currencies 1 and 2.
    int pos = -1;
    // The row is searched by currency because two quotes share a date and their order between them
    // is not relied on.
    for (int i = 0; i < Rs().RecordCount(); ++i) {
      if (Rs().ValueAt(i, Rs().FieldIndex("Moneda")).toInt() == 2) pos = i;
    }
    // Besides a missing row (-1) this rules out row 0, which is current from the start: selecting
    // it would not show that the delete follows the selection.
    QVERIFY(pos > 0);
    w.DataGrid1->selectRow(pos);
    ui::testing::QueueAnswer(ui::vbOK);
    Click("cmdBorrar");
    const ui::MsgRecord ask = ui::testing::Log().at(0);
    QCOMPARE(ask.prompt, QStringLiteral("¿Confirma el Borrado de la Cotización Seleccionada ?"));
    QCOMPARE(ask.buttons, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2);
    QCOMPARE(ask.title, QStringLiteral("Borrado de Registros"));
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(Count(), 2);
    QCOMPARE(Count("Moneda = 2"), 0);
    // The quote with the same date but another currency is still there, so the delete went by both
    // values.
    QCOMPARE(Count("Moneda = 1 AND Fecha = '2024-03-01'"), 1);
    QCOMPARE(Rs().AbsolutePosition(), 0);
    QCOMPARE(Rs().RecordCount(), 2);

    // Cancel at the confirmation keeps the quote.
    Click("cmdBorrar");
    QCOMPARE(Count(), 2);
  }

  // The values of the dropped entry must also leave the controls: currency 2 and 0.3 give way to
  // the current row, BOPRO with 0.9.
  void cancelDropsTheNewQuote() {
    W();
    Click("cmdAgregar");
    DcMoneda()->SetBoundValue(2);
    TypeQuote("0.3");
    Click("cmdCancelar");
    QVERIFY(!EditMode());
    QCOMPARE(Count(), 3);
    QCOMPARE(Rs().RecordCount(), 3);
    QCOMPARE(Rs().AbsolutePosition(), 0);
    // The combo is bound again and shows the current row.
    QCOMPARE(DcMoneda()->DataField(), QStringLiteral("Moneda"));
    QCOMPARE(DcMoneda()->Text(), QStringLiteral("BOPRO"));
    QCOMPARE(TxtCotizacion()->text(), QStringLiteral("0.9"));
    QVERIFY(!Enabled("dcMoneda"));
    QVERIFY(Enabled("DataGrid1"));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void emptyList() {
    // Emptied before the window is first asked for, so it opens on no rows at all.
    de().cn.Execute("DELETE FROM Cotizacion");
    W();
    QVERIFY(Rs().Eof());
    Click("cmdBorrar");
    // With no current quote, "Borrar" does not even ask for confirmation.
    QVERIFY(ui::testing::Log().isEmpty());
    // The first quote of an empty list, with the lowest currency code used here and the highest
    // value allowed.
    Add(0, QDate(2024, 1, 2), "1");
    QVERIFY(!EditMode());
    QCOMPARE(Rs().RecordCount(), 1);
    QCOMPARE(Count("Moneda = 0 AND Fecha = '2024-01-02' AND Cotizacion = 1"), 1);
  }

  void quoteBoxFilter() {
    W();
    Click("cmdAgregar");
    // Key by key: 0 stays, the letter is dropped, the first point stays, 5 stays, the second point
    // and the minus sign are dropped, 7 stays, which leaves 0.57.
    TypeQuote("0a.5.-7");
    QCOMPARE(TxtCotizacion()->text(), QStringLiteral("0.57"));
  }

  // A quote from the keyboard alone: Space on "Agregar", letters choose the currency, Tab through the
  // date to the quote (whose proposed "0" is selected and typed over), Enter on "Grabar".
  void keyboardOnly() {
    // Keys are sent to the application's focus widget, which exists only while a window is active,
    // so the window has to be opened and activated first.
    OpenActive();
    frmCotizacion& w = W();
    QWidget* f = Ctl("cmdAgregar");
    f->setFocus();
    QTest::keyClick(f, Qt::Key_Space);
    QVERIFY(EditMode());
    QVERIFY(HasActiveFocus("dcMoneda"));
    QTest::keyClicks(QApplication::focusWidget(), "LE");
    QCOMPARE(DcMoneda()->BoundValue().toInt(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(HasActiveFocus("dpFecha"));
    // The date box may keep the focus for several Tabs, so Tab is repeated until the focus leaves
    // it. The limit of four keeps a box that never lets go from looping forever; the next check
    // then fails instead.
    for (int i = 0; i < 4 && HasActiveFocus("dpFecha"); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(TxtCotizacion()));
    QTest::keyClicks(QApplication::focusWidget(), "0.45");
    QCOMPARE(TxtCotizacion()->text(), QStringLiteral("0.45"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Ctl("cmdGrabar")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QVERIFY(!EditMode());
    // The date was passed over without typing, so the quote is stored under the proposed date,
    // today.
    QCOMPARE(Count("Moneda = 2 AND Fecha = ? AND Cotizacion = 0.45", {QDate::currentDate().toString(Qt::ISODate)}), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.DataGrid1));
    QTest::keyClick(w.DataGrid1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

  // The menu's entry: the window opens modally on the quotes, under its help topic, and leaves the shared
  // recordset open and positioned when it closes.
  void mostrar() {
    // Set inside the handler, to prove at the end that the window was really opened.
    bool shown = false;
    ui::testing::OnModal("frmCotizacion", [&shown](QDialog* d) {
      shown = true;
      QCOMPARE(d->windowTitle(), QStringLiteral("Cotizaciones de Moneda"));
      QCOMPARE(ui::HelpContext(d), 118);
      // Moves off the first row, so that the position 1 checked after closing can only come from
      // this selection.
      d->findChild<ui::DataGrid*>("DataGrid1")->selectRow(1);
      QTest::mouseClick(d->findChild<QPushButton*>("cmdSalir"), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    QVERIFY(testsupport::ShowThroughMenu(QStringLiteral("frmCotizacion"), &frmCotizacion::Mostrar));
    QVERIFY(shown);
    QVERIFY(Rs().IsOpen());
    // The recordset is neither closed nor sent back to its first row when the window goes away.
    QCOMPARE(Rs().AbsolutePosition(), 1);
  }

  // Text without a number gives 0 and not an error, and a comma is accepted as the decimal sign
  // just like a point.
  void valorCotizacion_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("point") << "0.75" << 0.75;
    QTest::newRow("comma") << "0,75" << 0.75;
    QTest::newRow("one") << "1" << 1.0;
  }
  void valorCotizacion() {
    QFETCH(QString, texto);
    QFETCH(double, valor);
    // The conversion is called on the class itself, so no window is needed.
    QCOMPARE(frmCotizacion::ValorCotizacion(texto), valor);
  }
};

// Runs the slots under an application object, with init and cleanup around each of them and around
// each row of the data tables.
QTEST_MAIN(TstFrmCotizacion)
#include "tst_frmcotizacion.moc"
