#include "platform/ui/events.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <exception>

#include "platform/db/connection.h"
#include "platform/sys/error.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"

namespace ui {
namespace {

bool Within(const QWidget* control, const QWidget* w) {
  return w && (w == control || control->isAncestorOf(w));
}

int QtKeyFor(int keyAscii) {
  switch (keyAscii) {
    case 8: return Qt::Key_Backspace;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    default: break;
  }
  const QChar c(keyAscii);
  if (c.unicode() < 0x80 && c.isLetter()) return Qt::Key_A + (c.toUpper().unicode() - 'A');
  if (c.unicode() >= 0x20 && c.unicode() < 0x80) return c.unicode();
  return Qt::Key_unknown;
}

// The editing keys that belong to the box itself: what a paste or an undo puts in is its validator's to
// decide, like every other change.
bool IsEditingShortcut(const QKeyEvent* e) {
  for (QKeySequence::StandardKey k : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                      QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
    if (e->matches(k)) return true;
  return false;
}

class KeyPressFilter : public QObject {
 public:
  KeyPressFilter(QWidget* control, KeyPressHandler handler)
      : QObject(control), control_(control), handler_(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || busy_) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (IsEditingShortcut(ke)) return false;
    const int original = KeyAscii(ke);
    if (original == 0) return false;
    int key = original;
    if (!Guard([&] { handler_(key); })) return true;  // a failed handler types nothing
    if (key == original) return false;
    if (key == 0) return true;  // swallowed
    // Another character is typed in place of the key.
    QKeyEvent replaced(QEvent::KeyPress, QtKeyFor(key), Qt::NoModifier, QString(QChar(key)), ke->isAutoRepeat());
    busy_ = true;
    QCoreApplication::sendEvent(watched, &replaced);
    busy_ = false;
    return true;
  }

 private:
  QWidget* control_;
  KeyPressHandler handler_;
  bool busy_ = false;
};

// Follows the application's focus widget: the control has the focus while the focus widget of its
// window is inside it. Only moves within the control's window count, so a message box, another window
// or a drop-down list taking the focus for a while changes nothing; when the window gets the focus back
// on another control (one that code chose meanwhile), that is a move like any other.
class FocusWatch : public QObject {
 public:
  FocusWatch(QWidget* control, bool gotFocus, std::function<void()> handler)
      : QObject(control), control_(control), gotFocus_(gotFocus), handler_(std::move(handler)) {
    inside_ = Within(control, QApplication::focusWidget());
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
      connect(app, &QApplication::focusChanged, this, &FocusWatch::OnFocusChanged);
  }

 private:
  void OnFocusChanged(QWidget*, QWidget* now) {
    if (!now || now->window() != control_->window()) return;
    const bool inside = Within(control_, now);
    if (inside == inside_) return;
    inside_ = inside;
    if (inside == gotFocus_) Guard(handler_);
  }

  QWidget* control_;
  bool gotFocus_;
  std::function<void()> handler_;
  bool inside_ = false;
};

class ClickFilter : public QObject {
 public:
  ClickFilter(QWidget* control, std::function<void()> handler) : QObject(control), handler_(std::move(handler)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      auto* w = static_cast<QWidget*>(watched);
      if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) Guard(handler_);
    }
    return false;
  }

 private:
  std::function<void()> handler_;
};

bool IsEnter(const QKeyEvent* ke) {
  return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & ~Qt::KeypadModifier);
}

// Enter (or the keypad's Enter) on a push button that has the focus presses it, in every window alike;
// and no push button of the program's windows is a default button, so that Enter in a box presses none
// (a dialog would otherwise make its first button the default one as it shows, and a button that takes
// the focus the default one until it loses it). The standard boxes' buttons (in a QDialogButtonBox: the
// message and input boxes) keep theirs: Enter answers them with their default.
class EnterRule : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      auto* button = qobject_cast<QPushButton*>(watched);
      if (button && !qobject_cast<QDialogButtonBox*>(button->parentWidget())) {
        button->setAutoDefault(false);
        button->setDefault(false);
      }
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (!IsEnter(ke)) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus()) return false;
    if (!ke->isAutoRepeat() && button->isEnabled() && button->isVisible()) button->click();
    return true;
  }
};

// Put in force for the whole program as its application object is made, whoever makes it (the program,
// a test): keys are a matter of the user-interface layer, not of each window.
void InstallKeyboardRules() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app) app->installEventFilter(new EnterRule(app));
}

class EnterPressesFilter : public QObject {
 public:
  EnterPressesFilter(QWidget* control, QAbstractButton* button) : QObject(control), button_(button) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !IsEnter(static_cast<QKeyEvent*>(event))) return false;
    if (button_ && button_->isEnabled() && button_->isVisible() && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
      button_->click();
    return true;
  }

 private:
  QPointer<QAbstractButton> button_;
};

const char* const kLoadingProperty = "vorkalLoading";

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallKeyboardRules)

bool Guard(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    // Every layer's failure (a database error among them) by its own description, any other by its text.
    MsgBox(db::WithRollbackFailures(sys::TextoDe(e)), vbOKOnly | vbCritical);
  } catch (...) {
    MsgBox(db::WithRollbackFailures(QStringLiteral("Error desconocido.")), vbOKOnly | vbCritical);
  }
  return false;
}

QList<QWidget*> FocusParts(QWidget* control) {
  if (control->focusPolicy() != Qt::NoFocus || control->focusProxy()) {
    QWidget* target = control;
    while (target->focusProxy()) target = target->focusProxy();
    return {target};
  }
  QList<QWidget*> parts;
  for (QWidget* w : control->findChildren<QWidget*>()) {
    if (w->isWindow() || w->focusPolicy() == Qt::NoFocus || w->focusProxy()) continue;
    // A part inside another part (the line edit of a date box) is reached through that part.
    bool nested = false;
    for (QWidget* p = w->parentWidget(); p && p != control; p = p->parentWidget())
      if (p->focusPolicy() != Qt::NoFocus) nested = true;
    if (!nested) parts << w;
  }
  return parts;
}

int KeyAscii(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return 0;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
  }
  const QString text = e->text();
  if (!text.isEmpty()) {
    const int code = text.at(0).unicode();
    return code == 127 ? 0 : code;
  }
  if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
    return e->key() - Qt::Key_A + 1;
  return 0;
}

void OnKeyPress(QWidget* control, KeyPressHandler handler) {
  if (!control || !handler) return;
  auto* filter = new KeyPressFilter(control, std::move(handler));
  for (QWidget* target : FocusParts(control)) target->installEventFilter(filter);
}

void OnGotFocus(QWidget* control, std::function<void()> handler) {
  if (control && handler) new FocusWatch(control, true, std::move(handler));
}

void OnLostFocus(QWidget* control, std::function<void()> handler) {
  if (control && handler) new FocusWatch(control, false, std::move(handler));
}

Loading::Loading(QWidget* window) : window_(window ? window->window() : nullptr) {
  if (window_) window_->setProperty(kLoadingProperty, window_->property(kLoadingProperty).toInt() + 1);
}

Loading::~Loading() {
  if (window_) window_->setProperty(kLoadingProperty, window_->property(kLoadingProperty).toInt() - 1);
}

bool IsLoading(const QWidget* control) {
  return control && control->window()->property(kLoadingProperty).toInt() > 0;
}

void EnterPresses(QWidget* control, QAbstractButton* button) {
  if (!control || !button) return;
  auto* filter = new EnterPressesFilter(control, button);
  for (QWidget* target : FocusParts(control)) target->installEventFilter(filter);
}

void OnChange(QWidget* control, std::function<void()> handler) {
  if (!control || !handler) return;
  // What the window's loaders change is not told.
  handler = [control, told = std::move(handler)] {
    if (!IsLoading(control)) told();
  };
  if (auto* combo = qobject_cast<DataCombo*>(control)) {
    Connect(combo, &DataCombo::Change, control, handler);
  } else if (auto* date = qobject_cast<NullableDateEdit*>(control)) {
    Connect(date, &NullableDateEdit::Change, control, handler);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    Connect(edit, &QLineEdit::textChanged, control, [handler](const QString&) { handler(); });
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    Connect(plain, &QPlainTextEdit::textChanged, control, handler);
  } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
    Connect(rich, &QTextEdit::textChanged, control, handler);
  } else if (auto* box = qobject_cast<QComboBox*>(control)) {
    Connect(box, &QComboBox::currentIndexChanged, control, [handler](int) { handler(); });
    Connect(box, &QComboBox::editTextChanged, control, [box, handler](const QString& t) {
      if (t != box->itemText(box->currentIndex())) handler();
    });
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    Connect(check, &QCheckBox::stateChanged, control, [handler](int) { handler(); });
  } else if (auto* dt = qobject_cast<QDateTimeEdit*>(control)) {
    Connect(dt, &QDateTimeEdit::dateTimeChanged, control, [handler](const QDateTime&) { handler(); });
  } else {
    // A kind without a change to follow: wiring nothing would leave the window's handler silent for good.
    throw sys::Error(5, QStringLiteral("ui::OnChange: a %1 (%2) has no change to be told of.")
                            .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName()));
  }
}

void OnClick(QWidget* control, std::function<void()> handler) {
  if (!control || !handler) return;
  if (auto* check = qobject_cast<QCheckBox*>(control)) {
    Connect(check, &QCheckBox::stateChanged, control, [handler](int) { handler(); });
  } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
    Connect(option, &QRadioButton::toggled, control, [handler](bool on) {
      if (on) handler();
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    Connect(button, &QAbstractButton::clicked, control, [handler](bool) { handler(); });
  } else if (auto* box = qobject_cast<QComboBox*>(control)) {
    Connect(box, &QComboBox::activated, control, [handler](int) { handler(); });
  } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
    Connect(view, &QAbstractItemView::clicked, control, [handler](const QModelIndex&) { handler(); });
  } else {
    control->installEventFilter(new ClickFilter(control, std::move(handler)));
  }
}

void OnRowColChange(DataGrid* grid, std::function<void(int, int)> handler) {
  if (grid && handler) Connect(grid, &DataGrid::RowColChange, grid, std::move(handler));
}

}  // namespace ui
