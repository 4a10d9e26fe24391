#pragma once
// Driving a window as the user does, by its controls' objectNames: finding a control, clicking a
// button, typing into a box key by key (through its key filter), where the focus is, answering the
// locality look-up that address entry opens, and showing a window through the menu's entry. FormTest is
// the base of a test class that drives one window it makes itself.
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "platform/ui/controls.h"
#include "shell/ventanas.h"
#include "support/database.h"

namespace db {
class Recordset;
}

namespace testsupport {

// ---------------------------------------------------------------- controls

// The control of that name inside window; nullptr, with a warning, when there is none (the caller
// verifies it).
template <typename T = QWidget>
T* Control(QWidget* window, const QString& name) {
  T* c = window->findChild<T*>(name);
  if (!c) qWarning("control %s not found", qPrintable(name));
  return c;
}

// The control of that name inside window; a missing one stops the test, naming it.
template <typename T = QWidget>
T* RequiredControl(QWidget* window, const QString& name) {
  T* c = window->findChild<T*>(name);
  if (!c) Stop(QStringLiteral("no control ") + name);
  return c;
}

// ---------------------------------------------------------------- the user's actions

// The helpers below stop the test (testsupport::Stop) when they cannot do their part: a missing
// control, a disabled button that must be clicked, a window that does not become active.

// Clicks the button with the mouse. The button must exist; a disabled one ignores the click, as it does
// for the user, so a test may click it to show that nothing happens.
void Click(QWidget* window, const QString& name);
// Clicks the button with the mouse; it must exist and be enabled.
void ClickEnabled(QWidget* window, const QString& name);

// Double-clicks a row of a list or grid as the user does (press, release, double click, release).
void DoubleClickRow(QAbstractItemView* view, int row);
// Types text key by key into the box from its first position, keeping what the box holds (a masked box
// takes the keys into its slots from the start). Every key goes through the box's key filter.
void TypeAtStart(QWidget* window, const QString& name, const QString& text);
// Empties the box, then types text key by key through its key filter.
void Retype(QLineEdit* box, const QString& text);

// From the keyboard alone: the button focused, then Enter; it must be enabled.
void PressWithEnter(QWidget* window, const QString& name);
// The focused combo takes the keys of the start of an item's text, then Tab moves on; the item shown must
// start with them.
void ChooseByTyping(QWidget* window, const QString& name, const QString& keys);
// Tab from control to control (at most maxTabs times) until the named box has the focus, then its text is
// selected and typed over key by key.
void TabToAndType(QWidget* window, const QString& name, const QString& text, int maxTabs = 60);

// ---------------------------------------------------------------- the window's state

// Whether a register window is editing a record: its "Grabar" button (cmdGrabar) is enabled.
bool EditMode(QWidget* window);
// Whether the window's focus widget (where the focus is, or goes back to, within this window) is the
// control or a part of it.
bool HasFocus(QWidget* window, const QString& name);
// Whether the application's focus widget is the control or a part of it; meaningful while the window is
// the active one.
bool HasActiveFocus(QWidget* window, const QString& name);

// ---------------------------------------------------------------- the locality look-up

// The next time the locality look-up (frmAyudaLocalidades) is shown it makes the locality of that postal
// code and sub-code current and presses "Seleccionar"; the test fails when the look-up does not list it.
void AnswerLocalityLookUp(int codPostal, int codSubPostal);
// The next time the locality look-up is shown it is left with "Salir", choosing nothing.
void LeaveLocalityLookUp();

// ---------------------------------------------------------------- the menu's entry

// Shows the window of that form name as a menu item does (core::MostrarVentana), with `show` registered
// for it during that call only, and returns what MostrarVentana returned. A modal handler the test
// registered (ui::testing::OnModal) drives the window while it is shown.
bool ShowThroughMenu(const QString& formName, const core::MostrarVentanaFn& show);

// What a window shown through the menu's entry showed: its caption and the row count of its recordset
// while it was shown.
struct MenuShown {
  bool shown = false;  // MostrarVentana returned true
  QString title;
  int rows = -1;       // -1: the window never came up modally
};
// Shows the window as above, noting its caption and rows.RecordCount() while it is shown.
MenuShown ShowThroughMenu(const QString& formName, const core::MostrarVentanaFn& show, db::Recordset& rows);

// ---------------------------------------------------------------- FormTest

// The base of a test class that drives one window of type Form, made by the test and dropped in its
// cleanup() with w_.reset(). The helpers name controls by objectName inside that window.
template <typename Form>
class FormTest : public QObject {
 protected:
  // How the window is made; a test class whose window takes arguments (a mode) overrides it.
  virtual std::unique_ptr<Form> MakeForm() { return std::make_unique<Form>(); }

  // The window, made and shown on first use.
  Form& W() {
    if (!w_) {
      w_ = MakeForm();
      w_->show();
    }
    return *w_;
  }
  // A new window, shown and made the active window, so that focus moves are real.
  void OpenActive() {
    w_ = MakeForm();
    w_->show();
    w_->activateWindow();
    if (!QTest::qWaitForWindowActive(w_.get())) Stop(QStringLiteral("the window did not become active"));
  }

  template <typename T = QWidget>
  T* Ctl(const QString& name) {
    return RequiredControl<T>(&W(), name);
  }
  QLineEdit* Txt(const QString& name) { return Ctl<QLineEdit>(name); }
  void Click(const QString& name) { testsupport::Click(&W(), name); }
  // Empties the box and types text into it key by key.
  void Type(const QString& name, const QString& text) { testsupport::Retype(Txt(name), text); }
  void Type(QLineEdit* box, const QString& text) { testsupport::Retype(box, text); }

  bool Enabled(const QString& name) { return Ctl(name)->isEnabled(); }
  bool EditMode() { return testsupport::EditMode(&W()); }
  bool HasFocus(const QString& name) { return testsupport::HasFocus(&W(), name); }
  bool HasActiveFocus(const QString& name) { return testsupport::HasActiveFocus(&W(), name); }
  // The caption of the record's frame (Frame1): the mode's title while editing, empty otherwise.
  QString Caption() { return ui::FrameCaption(Ctl<QGroupBox>(QStringLiteral("Frame1"))); }

  std::unique_ptr<Form> w_;
};

}  // namespace testsupport
