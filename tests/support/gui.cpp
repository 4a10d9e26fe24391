/*
 * Drives windows as a user would, with mouse and key events sent to controls found by name.
 * Helpers that answer a modal dialog register a handler first, and the handler runs once the
 * dialog is up. Some helpers end the test through Stop; those that use QVERIFY2 return only from
 * themselves, so their callers need CHECKED.
 */
#include "support/gui.h"

#include <QComboBox>
#include <QDialog>

#include "core/dataenvironment.h"
#include "support/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "taxpayers/frmayudalocalidades.h"

namespace testsupport {

namespace {

// The control holds the focus widget f, or f is one of its parts (the spin box of a date picker).
bool Holds(QWidget* control, QWidget* f) { return f && (f == control || control->isAncestorOf(f)); }

}  // namespace

void Click(QWidget* window, const QString& name) {
  QTest::mouseClick(RequiredControl<QPushButton>(window, name), Qt::LeftButton);
}

// A click on a disabled button does nothing and would pass unnoticed, so here it stops the test.
void ClickEnabled(QWidget* window, const QString& name) {
  auto* b = RequiredControl<QPushButton>(window, name);
  if (!b->isEnabled()) Stop(name + QStringLiteral(" disabled"));
  QTest::mouseClick(b, Qt::LeftButton);
}

void DoubleClickRow(QAbstractItemView* view, int row) {
  const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
  // The events come in the order of a real double click and go to the viewport, which is the
  // widget that receives an item view's mouse input.
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

void TypeAtStart(QWidget* window, const QString& name, const QString& text) {
  auto* e = RequiredControl<QLineEdit>(window, name);
  // Moving the cursor also drops any selection, so the new text goes in front of the old: "12"
  // typed into "345" gives "12345".
  e->setCursorPosition(0);
  QTest::keyClicks(e, text);
}

void Retype(QLineEdit* box, const QString& text) {
  box->clear();
  QTest::keyClicks(box, text);
}

// Reads the mode from the save button, taking the window to be in edit mode while cmdGrabar is
// enabled.
bool EditMode(QWidget* window) {
  return RequiredControl<QPushButton>(window, QStringLiteral("cmdGrabar"))->isEnabled();
}

bool HasFocus(QWidget* window, const QString& name) {
  // This is the window's own focus child, which is known even while the window is not active.
  // HasActiveFocus asks the application instead and so needs the window to hold the keyboard
  // focus.
  QWidget* f = window->focusWidget();
  return Holds(RequiredControl(window, name), f);
}

bool HasActiveFocus(QWidget* window, const QString& name) {
  QWidget* f = QApplication::focusWidget();
  return Holds(RequiredControl(window, name), f);
}

void PressWithEnter(QWidget* window, const QString& name) {
  auto* b = RequiredControl<QPushButton>(window, name);
  QVERIFY2(b->isEnabled(), qPrintable(name));
  b->setFocus(Qt::TabFocusReason);
  QTest::keyClick(b, Qt::Key_Return);
}

void ChooseByTyping(QWidget* window, const QString& name, const QString& keys) {
  auto* combo = RequiredControl<QComboBox>(window, name);
  // The combo must already have the keyboard focus; this helper does not move it there.
  QVERIFY2(HasActiveFocus(window, name), qPrintable(name));
  QTest::keyClicks(combo, keys);
  // Typing picks an entry by its first letters, so the entry chosen must begin with exactly those
  // keys, case included.
  QVERIFY2(combo->currentText().startsWith(keys), qPrintable(combo->currentText()));
  QTest::keyClick(combo, Qt::Key_Tab);
}

void TabToAndType(QWidget* window, const QString& name, const QString& text, int maxTabs) {
  // Stops at the control, after maxTabs presses, or when nothing has the focus, as there would be
  // no widget to send the key to. The check below tells success from the other two.
  for (int i = 0; i < maxTabs && !HasActiveFocus(window, name) && QApplication::focusWidget(); ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QVERIFY2(HasActiveFocus(window, name), qPrintable(name));
  auto* box = RequiredControl<QLineEdit>(window, name);
  // With everything selected, the first key replaces the old content.
  box->selectAll();
  QTest::keyClicks(box, text);
}

void AnswerLocalityLookUp(int codPostal, int codSubPostal) {
  // The codes are captured by value because the handler runs after this function has returned.
  ui::testing::OnModal(QStringLiteral("frmAyudaLocalidades"), [codPostal, codSubPostal](QDialog* d) {
    if (!qobject_cast<taxpayers::frmAyudaLocalidades*>(d)) Stop(QStringLiteral("not the locality look-up"));
    db::Recordset& rs = core::de().rsCargaLocalidad;
    const int cp = rs.FieldIndex(QStringLiteral("CodPostal"));
    const int sub = rs.FieldIndex(QStringLiteral("CodSubPostal"));
    for (int row = 0; row < rs.RecordCount(); ++row) {
      if (rs.ValueAt(row, cp).toInt() == codPostal && rs.ValueAt(row, sub).toInt() == codSubPostal) {
        // Makes the matching row the current record before the button is pressed. The return then
        // keeps a found locality from reaching the Stop below.
        rs.SetAbsolutePosition(row);
        ClickEnabled(d, QStringLiteral("cmdSeleccion"));
        return;
      }
    }
    Stop(QStringLiteral("locality %1/%2 not listed").arg(codPostal).arg(codSubPostal));
  });
}

void LeaveLocalityLookUp() {
  ui::testing::OnModal(QStringLiteral("frmAyudaLocalidades"),
                       [](QDialog* d) { ClickEnabled(d, QStringLiteral("cmdSalir")); });
}

bool ShowThroughMenu(const QString& formName, const core::MostrarVentanaFn& show) {
  core::RegistrarVentana(formName, show);
  const bool shown = core::MostrarVentana(formName, nullptr);
  // Registering an empty function takes the form out again, so that a later test does not find
  // this one's show function.
  core::RegistrarVentana(formName, core::MostrarVentanaFn());
  return shown;
}

MenuShown ShowThroughMenu(const QString& formName, const core::MostrarVentanaFn& show, db::Recordset& rows) {
  MenuShown seen;
  ui::testing::OnModal(formName, [&seen, &rows](QDialog* d) {
    seen.title = d->windowTitle();
    // Counted while the dialog is open, so the number is what the form had loaded at that moment.
    seen.rows = rows.RecordCount();
  });
  seen.shown = ShowThroughMenu(formName, show);
  ui::testing::OnModal(formName, nullptr);  // the handler refers to this call's locals
  return seen;
}

}  // namespace testsupport
