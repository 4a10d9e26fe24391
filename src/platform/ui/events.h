#pragma once
// Wiring a control's events to a window's handlers by the events' classic names: KeyPress (with a key
// code the handler may swallow or change), GotFocus, LostFocus, Change, Click and a grid's RowColChange.
//
//   ui::OnKeyPress(txtImporte, [this](int& key) { key = Valida_Tecla_Numerica(ui::TextBeforeKey(txtImporte), key); });
//   ui::OnLostFocus(txtAnioDDJJ, [this] { txtAnioDDJJ_LostFocus(); });
//
// Every wiring lives as long as its control.
//
// One rule holds for every window without any wiring: Enter on a push button that has the focus presses
// it, and Enter anywhere else presses no button unless the window says so (EnterPresses). No push button
// of the program's windows is a default button, in a dialog either: Enter in a one-line box presses
// nothing, Enter in a multi-line box makes a new line. The message and input boxes keep their default
// button (their OK).
//
// Handlers never let an error reach Qt's event dispatch: every wiring here runs its handler through
// ui::Guard, and a window connects a signal to a handler with ui::Connect (not QObject::connect), which
// does the same. A failing handler (a sys::Error of any layer, any std::exception) shows its description
// in a critical box and the program goes on; the next click works as before.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>
#include <utility>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace ui {

class DataGrid;

// Runs a handler; an error it raises is shown in a critical box and swallowed: a sys::Error (a database
// error, a file's, a report's ...) by its Description(), any other std::exception by its what() read as
// UTF-8. Returns false when the handler failed.
bool Guard(const std::function<void()>& handler);

// QObject::connect for a window's handlers: the handler runs through Guard. The handler takes the
// signal's arguments or none.
//
//   ui::Connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection Connect(Sender* sender, Signal signal, const QObject* context, Handler handler) {
  return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) mutable {
    Guard([&] {
      if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
        handler(std::forward<decltype(args)>(args)...);
      else
        handler();
    });
  });
}

// The key code of a key press as KeyPress handlers see it: the character's code (Backspace 8, Enter 13,
// Escape 27, Ctrl+letter 1 to 26), or 0 for keys that type nothing (arrows, Delete, function keys, Tab).
int KeyAscii(const QKeyEvent* event);

// The handler receives the key code; setting it to 0 swallows the key, setting another code types that
// character instead (for example the upper-case letter). The box's editing keys (Ctrl+A, Ctrl+C, Ctrl+X,
// Ctrl+V, Shift+Insert, undo and redo) never reach the handler: they work as in every box, and what a
// paste brings in is the box's validator's to take or refuse (controls.h). In a box with a decimal
// separator (an amount, a rate, a quote: controls.h) the handler sees the key after that box's rule: the
// keypad's decimal key as the decimal separator in force, and never the thousands separator, which types
// nothing.
using KeyPressHandler = std::function<void(int& keyAscii)>;
void OnKeyPress(QWidget* control, KeyPressHandler handler);

// Focus moving into and out of the control (a composite control counts as one) within its window. A
// message box, another window or a drop-down list taking the focus for a while moves no focus in this
// sense; a window that comes back with the focus on another control (set by code meanwhile) does.
void OnGotFocus(QWidget* control, std::function<void()> handler);
void OnLostFocus(QWidget* control, std::function<void()> handler);

// The control's value or text changed, by the user or by code: text boxes and masked boxes (text),
// combo boxes and data combos (choice or typed text), check boxes, date pickers, multi-line boxes. The
// one way a window is told of a change: a change its loaders make while the window is Loading is not
// told. Any other kind of control (a button, a grid, a label) has no change to tell: wiring one throws a
// sys::Error (5, invalid argument) naming it, so that the window's handler is not left silent.
void OnChange(QWidget* control, std::function<void()> handler);

// A window's loaders at work: while a Loading of the window lives, the changes made to its controls are
// the program's own, and no OnChange handler of the window runs. Nestable; ends on every way out.
//
//   void frmX::Cargar() { const ui::Loading cargando(this); ...fill the controls... }
class Loading {
 public:
  explicit Loading(QWidget* window);
  ~Loading();
  Loading(const Loading&) = delete;
  Loading& operator=(const Loading&) = delete;

 private:
  QPointer<QWidget> window_;
};
// Whether the control's window is loading.
bool IsLoading(const QWidget* control);

// The widgets that take the keyboard for a control: the control itself (through its focus proxy) when
// it takes focus, otherwise the parts of it that do, in their order (the check box and the date box of
// a nullable date picker). Key filters, the tab order and the focus moves of the windows use it.
QList<QWidget*> FocusParts(QWidget* control);

// Enter in the control (a list, say) presses the button, when the button is enabled and visible: a
// picker's list chooses its row.
void EnterPresses(QWidget* control, QAbstractButton* button);

// Buttons: clicked. Check boxes: their value changed (also by code). Option buttons: chosen (also by
// code). Combo boxes and data combos: the user chose an item. Grids: a cell was clicked. Any other
// control: the mouse was clicked on it.
void OnClick(QWidget* control, std::function<void()> handler);

// The grid's current cell changed; the arguments are the previous row and column.
void OnRowColChange(DataGrid* grid, std::function<void(int lastRow, int lastCol)> handler);

}  // namespace ui
