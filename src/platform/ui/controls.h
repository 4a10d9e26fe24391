#pragma once
// A window's controls by kind, and control arrays.
//
// Kinds are what a window's mode switch works on ("every command button, text box, data combo, check
// box, grid, date picker or masked box"). A control counts once, as a whole: the parts inside a
// composite control (the line edit of a combo box, the check box of a date picker) are not controls of
// the window. Labels, frames and tab controls are containers or captions and have no kind to toggle,
// except labels, which can be listed.
//
// A control array is a set of controls named name_0, name_1, ... (txtDepositado_0); gaps are allowed.
#include <QFlags>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <map>

// The boxes below are built on the event wirings; FocusParts (which widgets of a control take the
// keyboard) is declared there.
#include "platform/ui/events.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class QPushButton;

namespace ui {

// The dynamic property in which a bound control keeps its column ("data field"); empty: unbound.
inline constexpr char kDataField[] = "DataField";

enum class ControlKind : unsigned {
  None = 0,
  CommandButton = 1u << 0,  // QPushButton, QToolButton
  TextBox = 1u << 1,        // QLineEdit, QPlainTextEdit, QTextEdit
  MaskedEdit = 1u << 2,     // ui::MaskedEdit
  ComboBox = 1u << 3,       // QComboBox
  DataCombo = 1u << 4,      // ui::DataCombo
  DatePicker = 1u << 5,     // ui::NullableDateEdit, QDateEdit
  CheckBox = 1u << 6,       // QCheckBox
  OptionButton = 1u << 7,   // QRadioButton
  Grid = 1u << 8,           // ui::DataGrid, QTableView
  ListBox = 1u << 9,        // other item views
  Label = 1u << 10,         // QLabel
};
Q_DECLARE_FLAGS(ControlKinds, ControlKind)

ControlKind KindOf(const QWidget* control);

// A label, a button or a text box of a window, made with the name that handlers and tests find it by; a
// text box with a maximum length above 0 takes no more characters than that.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption);
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* NewTextBox(QWidget* parent, const QString& name, int maxLength = 0);

// Gives any other control of a window its name and hands it back, so that it is made and named in one
// expression.
template <typename T>
T* Named(T* control, const QString& name) {
  control->setObjectName(name);
  return control;
}

// ---- What a text box may hold: the box's validator (ui::BoxValidator in controls.cpp) decides it for
// every change, typing, pasting (keys, context menu, middle click) and dropping alike. A change that breaks
// a character rule is refused whole; of a text that is too long, what fits is kept, and that holds for
// texts the program puts into the box too (the agency's fixed-width files rely on the boxes' widths).
// Masked boxes (ui::MaskedEdit) are governed by their masks. Key filters (ui::OnKeyPress) remain for what
// they change: upper case, the decimal key. Other libraries: make boxes with NewTextBox and call
// RestrictTyping; never filter keys to refuse characters.
enum class BoxChars {
  Any,       // any character
  Digits,    // 0-9 only: codes, years, document numbers
  // An amount, read with the program's regional formats (sys::Regional()): digits and at most one decimal
  // separator, the one in force, and at most two decimals (cents): a third decimal digit is refused as it
  // is typed, the box keeps what it held. Typed, the decimal separator types itself, the keypad's decimal
  // key types it too whatever character the keyboard layout sends, and the other separator key (the
  // thousands separator) types nothing. A pasted or dropped text is taken when it is an amount in the
  // regional formats, thousands separators in their places allowed ("1,234.56" is kept as 1234.56), and
  // refused whole otherwise (more than two decimals included), the box unchanged. A text the program puts
  // in may show thousands separators.
  Decimal,
  SignedDecimal,  // an amount that may be negative: as Decimal, with one "-" allowed in front only
  // A rate or a quote (an interest percentage, a currency's quote): as Decimal, with as many decimals as
  // are typed or pasted. Not an amount box.
  Rate,
  NoHyphen,  // anything but "-" (names written into "-"-separated files)
};
// At most maxLength characters (0: no limit).
void LimitTyping(QLineEdit* box, int maxLength);
// Only these characters. A Digits, Decimal or Rate box is also a number box that selects its text on
// entry (SelectOnEntry), and a Decimal box an amount box (DeclareAmountBox).
void RestrictTyping(QLineEdit* box, BoxChars chars);

// ---- Entering a box. Year, month, voucher, amount, rate and number boxes, masked boxes and date boxes
// select their whole text when they get the focus, whichever way it comes (Tab, the program's setFocus,
// a mouse click), and on every mouse click into them, whether or not they have the focus: a click never
// places the caret there, and dragging the mouse over the box selects nothing else. So what the user
// types replaces what the box held; the arrow keys, Home and End still move the caret (in a date box,
// the section). RestrictTyping with Digits, Decimal or Rate does this for a box, and every
// ui::MaskedEdit (the date box of a date picker included) does it by itself; a window calls it only for
// a number box with a key filter of its own.
void SelectOnEntry(QLineEdit* box);
// An amount box whose characters a key filter of the window decides (a signed amount): it selects its
// text on entry and on every click, holds at most two decimals (as BoxChars::Decimal), and its keys
// follow the rule of BoxChars::Decimal (the keypad's decimal key types the separator in force, the
// thousands separator key types nothing) before the window's filter sees them.
// RestrictTyping(box, BoxChars::Decimal) declares the box too.
void DeclareAmountBox(QLineEdit* box);
// Whether the control is an amount box (DeclareAmountBox); a rate or quote box is not.
bool IsAmountBox(const QWidget* control);
// The limit LimitTyping put on a box; 0 when it has none.
int TypingLimitOf(const QLineEdit* box);
// The text a typed character joins: the box's text without its selected part, which the character
// replaces. A key filter that allows one "-" or one decimal separator asks about this text, so that a
// sign or a separator typed over a wholly selected "-7.50" is taken.
QString TextBeforeKey(const QLineEdit* box);
// Puts a text the program composed (a document copied into another box) into the box as the box may
// hold it: cut to its limit, and for a digits box its leading digits only.
void SetBoxText(QLineEdit* box, const QString& text);

// ---- A layout that does not move under the mouse.
// The caption of a frame, exactly as given (an empty caption is empty); the frame's controls keep their
// place whether it has one or not, so that they stay where they were when a window's mode changes the
// caption. Set the frame's layout first: the caption's room is kept in it.
void SetFrameCaption(QGroupBox* frame, const QString& caption);
// The caption as it was set ("" for an empty one).
QString FrameCaption(const QGroupBox* frame);
// Controls that keep their room while hidden: the rows around them stay where they were when an optional
// row (a spouse's fields, the other form of an address) shows or hides.
void KeepRoomWhenHidden(const QList<QWidget*>& controls);

// A drop-down as wide as its longest item, whatever room its window has: never narrower, however its
// list changes, so that no item is shown cut.
void FitToLongestItem(QComboBox* combo);

// The window's controls of the given kinds, in the order they were created, on every tab page, visible
// or not. Other windows (child dialogs) are not searched.
QList<QWidget*> ControlsOfKind(QWidget* window, ControlKinds kinds);

// The control's own Enabled setting, whatever its containers' (a control on a disabled tab page keeps
// its own setting).
bool OwnEnabled(const QWidget* control);
// Sets Enabled of every control of those kinds.
void SetEnabledByKind(QWidget* window, ControlKinds kinds, bool enabled);
// Flips Enabled of every control of those kinds, each from its own setting: the mode switch of the
// register windows (view mode <-> edit mode).
void ToggleEnabledByKind(QWidget* window, ControlKinds kinds);

// "txtDepositado", 3 -> "txtDepositado_3".
QString ArrayName(const QString& name, int index);
// The index of a control array member from its name ("txtDepositado_3" -> 3); -1 for other names.
int ArrayIndex(const QObject* control);

template <typename T = QWidget>
class ControlArray {
 public:
  ControlArray(QWidget* window, const QString& name) : name_(name) {
    const QRegularExpression re(QStringLiteral("^%1_(\\d+)$").arg(QRegularExpression::escape(name)));
    if (!window) return;
    for (T* c : window->template findChildren<T*>()) {
      const QRegularExpressionMatch m = re.match(c->objectName());
      if (m.hasMatch()) members_.emplace(m.captured(1).toInt(), c);
    }
  }

  QString Name() const { return name_; }
  // The member with that index; nullptr when there is none.
  T* operator[](int index) const {
    const auto it = members_.find(index);
    return it == members_.end() ? nullptr : it->second;
  }
  T* at(int index) const { return (*this)[index]; }
  bool contains(int index) const { return members_.count(index) != 0; }
  int Count() const { return static_cast<int>(members_.size()); }
  int LBound() const { return members_.empty() ? -1 : members_.begin()->first; }
  int UBound() const { return members_.empty() ? -1 : members_.rbegin()->first; }
  QList<int> Indexes() const {
    QList<int> list;
    for (const auto& [index, c] : members_) list << index;
    return list;
  }
  // The members in the order of their indexes.
  QList<T*> Controls() const {
    QList<T*> list;
    for (const auto& [index, c] : members_) list << c;
    return list;
  }
  // The index of a member, -1 when the control is not one.
  int IndexOf(const QObject* control) const {
    for (const auto& [index, c] : members_)
      if (c == control) return index;
    return -1;
  }

 private:
  QString name_;
  std::map<int, T*> members_;
};

}  // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::ControlKinds)
