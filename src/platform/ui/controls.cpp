#include "platform/ui/controls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QValidator>

#include "platform/sys/regional.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/events.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/nullable_date_edit.h"

namespace ui {
namespace {

// Widgets that are neither controls nor containers of controls.
bool IsChrome(const QWidget* w) {
  return qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w) ||
         qobject_cast<const QStatusBar*>(w) || qobject_cast<const QScrollBar*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

void Collect(QWidget* parent, ControlKinds kinds, QList<QWidget*>& out) {
  for (QObject* o : parent->children()) {
    if (!o->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(o);
    if (w->isWindow()) continue;  // another window (a dialog or a pop-up of this one)
    const ControlKind kind = KindOf(w);
    if (kind != ControlKind::None) {
      if (kinds.testFlag(kind)) out << w;
      continue;  // a control's parts are not controls of the window
    }
    if (!IsChrome(w)) Collect(w, kinds, out);
  }
}

}  // namespace

ControlKind KindOf(const QWidget* w) {
  if (!w) return ControlKind::None;
  if (qobject_cast<const DataGrid*>(w) || qobject_cast<const QTableView*>(w)) return ControlKind::Grid;
  if (qobject_cast<const QAbstractItemView*>(w)) return ControlKind::ListBox;
  if (qobject_cast<const NullableDateEdit*>(w) || qobject_cast<const QDateTimeEdit*>(w))
    return ControlKind::DatePicker;
  if (qobject_cast<const MaskedEdit*>(w)) return ControlKind::MaskedEdit;
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
    return ControlKind::TextBox;
  if (qobject_cast<const DataCombo*>(w)) return ControlKind::DataCombo;
  if (qobject_cast<const QComboBox*>(w)) return ControlKind::ComboBox;
  if (qobject_cast<const QCheckBox*>(w)) return ControlKind::CheckBox;
  if (qobject_cast<const QRadioButton*>(w)) return ControlKind::OptionButton;
  if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w)) return ControlKind::CommandButton;
  if (qobject_cast<const QLabel*>(w)) return ControlKind::Label;
  return ControlKind::None;
}

QList<QWidget*> ControlsOfKind(QWidget* window, ControlKinds kinds) {
  QList<QWidget*> out;
  if (window) Collect(window, kinds, out);
  return out;
}

bool OwnEnabled(const QWidget* control) { return control && !control->testAttribute(Qt::WA_ForceDisabled); }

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

void SetEnabledByKind(QWidget* window, ControlKinds kinds, bool enabled) {
  for (QWidget* w : ControlsOfKind(window, kinds)) w->setEnabled(enabled);
}

void ToggleEnabledByKind(QWidget* window, ControlKinds kinds) {
  for (QWidget* w : ControlsOfKind(window, kinds)) w->setEnabled(!OwnEnabled(w));
}

QString ArrayName(const QString& name, int index) { return QStringLiteral("%1_%2").arg(name).arg(index); }

int ArrayIndex(const QObject* control) {
  if (!control) return -1;
  static const QRegularExpression re(QStringLiteral("_(\\d+)$"));
  const QRegularExpressionMatch m = re.match(control->objectName());
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption) {
  return Named(new QLabel(caption, parent), name);
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption) {
  return Named(new QPushButton(caption, parent), name);
}

namespace {

// An amount's text read with the formats in force: digits with at most one decimal separator (Plain);
// the same with thousands separators in their places before the decimal separator, "1,234,567.89"
// (Grouped); thousands separators anywhere before it, "1,24.00" (Loose: what an edit of a grouped amount
// the program showed leaves on the way); anything else is no amount.
enum class AmountText { None, Plain, Grouped, Loose };

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

AmountText ReadAmountText(const QString& text, QChar decimal, QChar thousands) {
  const bool grouping = !thousands.isNull() && thousands != decimal;
  const qsizetype point = text.indexOf(decimal);
  if (point >= 0 && text.indexOf(decimal, point + 1) >= 0) return AmountText::None;
  const QString whole = point >= 0 ? text.left(point) : text;
  for (qsizetype i = point + 1; point >= 0 && i < text.size(); ++i)
    if (!IsDigit(text.at(i))) return AmountText::None;
  bool plain = true;
  for (QChar c : whole) {
    if (IsDigit(c)) continue;
    if (!grouping || c != thousands) return AmountText::None;
    plain = false;
  }
  if (plain) return AmountText::Plain;
  const QStringList groups = whole.split(thousands);
  bool inPlace = !groups.first().isEmpty() && groups.first().size() <= 3;
  for (qsizetype i = 1; inPlace && i < groups.size(); ++i) inPlace = groups.at(i).size() == 3;
  return inPlace ? AmountText::Grouped : AmountText::Loose;
}

QChar DecimalInForce() {
  const QString d = sys::Regional().decimal;
  return d.isEmpty() ? QLatin1Char('.') : d.at(0);
}

QChar ThousandsInForce() {
  const QString t = sys::Regional().thousands;
  return t.isEmpty() ? QChar() : t.at(0);
}

// The one validator of a text box: its limit and its characters. Qt asks it about every change of the
// text, the program's setText included (a change it refuses is undone when the user made it).
class BoxValidator : public QValidator {
 public:
  explicit BoxValidator(QLineEdit* box) : QValidator(box) {}

  int max = 0;
  BoxChars chars = BoxChars::Any;

  State validate(QString& input, int& pos) const override {
    if (chars == BoxChars::Decimal || chars == BoxChars::SignedDecimal) {
      // A signed amount's one "-" stands in front; the rest is read as any amount.
      const bool sign = chars == BoxChars::SignedDecimal && input.startsWith(QLatin1Char('-'));
      switch (ReadAmountText(sign ? input.mid(1) : input, DecimalInForce(), ThousandsInForce())) {
        case AmountText::Plain:
        case AmountText::Grouped: break;
        case AmountText::Loose:
          // Only as an edit of a grouped amount that the box held (shown by the program).
          if (ThousandsInForce().isNull() || !last_.contains(ThousandsInForce())) return Invalid;
          break;
        case AmountText::None: return Invalid;
      }
    }
    for (QChar c : input) {
      const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
      switch (chars) {
        case BoxChars::Any:
        case BoxChars::Decimal:
        case BoxChars::SignedDecimal: break;
        case BoxChars::Digits:
          if (!digit) return Invalid;
          break;
        case BoxChars::NoHyphen:
          if (c == QLatin1Char('-')) return Invalid;
          break;
      }
    }
    if (max > 0 && input.size() > max) {
      // Too long: of what was just put in (it ends at the caret: a paste, a drop, a text set by the
      // program) the part that fits is kept.
      const int excess = static_cast<int>(input.size()) - max;
      if (excess > pos) return Invalid;
      input.remove(pos - excess, excess);
      pos -= excess;
    }
    last_ = input;
    return Acceptable;
  }

 private:
  mutable QString last_;  // the text last accepted: what the box holds before a change
};

BoxValidator* ValidatorOf(QLineEdit* box) {
  if (auto* v = dynamic_cast<BoxValidator*>(const_cast<QValidator*>(box->validator()))) return v;
  auto* v = new BoxValidator(box);
  box->setValidator(v);
  return v;
}

// After a change the user made to an amount (a paste "1,234.56", an edit of a grouped amount), the box
// holds the number without its thousands separators, the caret where it was among the digits.
void DropThousandsAfterEdit(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    const QChar thousands = ThousandsInForce();
    if (thousands.isNull() || thousands == DecimalInForce() || !text.contains(thousands)) return;
    const int caret = box->cursorPosition();
    const int before = static_cast<int>(text.left(caret).count(thousands));
    QString plain = text;
    plain.remove(thousands);
    box->setText(plain);
    box->setCursorPosition(caret - before);
  });
}

// The click that gives a box the focus selects its text (SelectOnEntry has selected it as the focus
// came in) instead of placing the caret; the mouse's moves while that button is held do not select
// anew. So does the first click into a box that the program gave the focus (a date box after its check
// box is ticked) while nothing is typed in it: the user enters it with that click. Any other click in a
// box that has the focus is the box's own.
class MouseEntry : public QObject {
 public:
  explicit MouseEntry(QLineEdit* box) : QObject(box), box_(box) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        entering_ = reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason;
        break;
      }
      case QEvent::FocusOut:
      case QEvent::KeyPress:
        entering_ = false;
        holding_ = false;
        break;
      case QEvent::MouseButtonPress: {
        const bool left = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool entering = entering_;
        entering_ = false;
        if (!entering || !left) break;
        holding_ = true;
        box_->selectAll();
        return true;
      }
      case QEvent::MouseMove:
        if (holding_ && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) return true;
        break;
      case QEvent::MouseButtonRelease:
        holding_ = false;
        break;
      default: break;
    }
    return false;
  }

 private:
  QLineEdit* box_;
  bool entering_ = false;
  bool holding_ = false;
};

const char kSelectsOnEntry[] = "SelectsOnEntry";
const char kAmountBox[] = "AmountBox";

}  // namespace

void LimitTyping(QLineEdit* box, int maxLength) {
  if (!box || maxLength <= 0) return;
  box->setProperty("TypingLimit", maxLength);
  ValidatorOf(box)->max = maxLength;
}

void RestrictTyping(QLineEdit* box, BoxChars chars) {
  if (!box || !box->inputMask().isEmpty()) return;  // a masked box: its mask decides
  BoxValidator* v = ValidatorOf(box);
  const auto amount = [](BoxChars c) { return c == BoxChars::Decimal || c == BoxChars::SignedDecimal; };
  if (amount(chars) && !amount(v->chars)) DropThousandsAfterEdit(box);
  v->chars = chars;
  if (chars == BoxChars::Digits) SelectOnEntry(box);
  if (amount(chars)) DeclareAmountBox(box);
}

void SelectOnEntry(QLineEdit* box) {
  if (!box || box->property(kSelectsOnEntry).toBool()) return;
  box->setProperty(kSelectsOnEntry, true);
  OnGotFocus(box, [box] { box->selectAll(); });
  box->installEventFilter(new MouseEntry(box));
}

void DeclareAmountBox(QLineEdit* box) {
  if (!box || IsAmountBox(box)) return;
  box->setProperty(kAmountBox, true);
  SelectOnEntry(box);
  // The amount rule of the keys (events.cpp) runs in a key filter; a box without a filter of its own
  // gets one that changes nothing else.
  OnKeyPress(box, [](int&) {});
}

bool IsAmountBox(const QWidget* control) { return control && control->property(kAmountBox).toBool(); }

int TypingLimitOf(const QLineEdit* box) { return box->property("TypingLimit").toInt(); }

void SetBoxText(QLineEdit* box, const QString& text) {
  if (!box) return;
  QString t = text;
  const auto* v = dynamic_cast<const BoxValidator*>(box->validator());
  if (v && v->chars == BoxChars::Digits) {
    int n = 0;
    while (n < t.size() && t.at(n).isDigit()) ++n;
    t = t.left(n);
  }
  const int max = TypingLimitOf(box);
  if (max > 0 && t.size() > max) t = t.left(max);
  box->setText(t);
}

void SetFrameCaption(QGroupBox* frame, const QString& caption) {
  if (frame) frame->setTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
}

QString FrameCaption(const QGroupBox* frame) {
  if (!frame) return QString();
  const QString t = frame->title();
  return t == QLatin1String(" ") ? QString() : t;
}

void KeepRoomWhenHidden(const QList<QWidget*>& controls) {
  for (QWidget* w : controls) {
    if (!w) continue;
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
}

QLineEdit* NewTextBox(QWidget* parent, const QString& name, int maxLength) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  LimitTyping(box, maxLength);
  return box;
}

}  // namespace ui
