#include "platform/ui/controls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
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
#include <algorithm>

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

// The decimals of an amount's text: the digits after its decimal separator in force.
int Decimals(const QString& text) {
  const qsizetype point = text.lastIndexOf(DecimalInForce());
  if (point < 0) return 0;
  int n = 0;
  for (qsizetype i = point + 1; i < text.size(); ++i)
    if (IsDigit(text.at(i))) ++n;
  return n;
}

// The one validator of a text box: its limit and its characters. Qt asks it about every change of the
// text, the program's setText included (a change it refuses is undone when the user made it).
class BoxValidator : public QValidator {
 public:
  explicit BoxValidator(QLineEdit* box) : QValidator(box), box_(box) {}

  int max = 0;
  BoxChars chars = BoxChars::Any;
  bool cents = false;  // an amount: at most two decimals
  QString held;        // what the box holds: before a change is validated, the text it had

  State validate(QString& input, int& pos) const override {
    if (chars == BoxChars::Decimal || chars == BoxChars::SignedDecimal || chars == BoxChars::Rate) {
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
        case BoxChars::SignedDecimal:
        case BoxChars::Rate: break;
        case BoxChars::Digits:
          if (!digit) return Invalid;
          break;
        case BoxChars::NoHyphen:
          if (c == QLatin1Char('-')) return Invalid;
          break;
      }
    }
    // A third decimal of an amount is refused, typed or pasted. A text with more decimals that the program
    // put in (a box has no edit to undo right after the program's setText) stands, and the user's edits
    // of it may lose decimals, never gain one.
    if (cents && Decimals(input) > 2 && Decimals(input) > Decimals(held) && box_->isUndoAvailable()) return Invalid;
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
  const QLineEdit* box_;
  mutable QString last_;  // the text last accepted: what the box holds before a change
};

BoxValidator* ValidatorOf(QLineEdit* box) {
  if (auto* v = dynamic_cast<BoxValidator*>(const_cast<QValidator*>(box->validator()))) return v;
  auto* v = new BoxValidator(box);
  v->held = box->text();
  QObject::connect(box, &QLineEdit::textChanged, v, [v](const QString& text) { v->held = text; });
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

// Every left click into a number box selects its whole text, whether the click gives the box the focus
// or the box has it already (SelectOnEntry selects as the focus comes in by any other way): the press
// never places the caret, a double click selects no word, and the mouse's moves while the button is held
// select nothing else. The keys still move the caret.
class ClickSelects : public QObject {
 public:
  explicit ClickSelects(QLineEdit* box) : QObject(box), box_(box) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        holding_ = true;
        box_->selectAll();
        return true;
      case QEvent::MouseMove:
        if (holding_ && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) return true;
        break;
      case QEvent::MouseButtonRelease:
      case QEvent::FocusOut:
        holding_ = false;
        break;
      default: break;
    }
    return false;
  }

 private:
  QLineEdit* box_;
  bool holding_ = false;
};

const char kDecimalKeys[] = "DecimalKeys";

// The keys of a box with a decimal separator (an amount, a rate, a quote), for the whole program, before
// any key filter of the box sees them: the keypad's decimal key types the decimal separator in force,
// whatever character the keyboard layout gives it; the other separator key of the main keyboard (the
// thousands separator) types nothing.
class DecimalKeys : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || busy_ || !watched->property(kDecimalKeys).toBool()) return false;
    const auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = ke->text();
    if (text.size() != 1) return false;
    const QChar c = text.at(0);
    const QChar decimal = DecimalInForce();
    const QChar thousands = ThousandsInForce();
    const bool separatorKey = c == QLatin1Char('.') || c == QLatin1Char(',');
    if (separatorKey && (ke->modifiers() & Qt::KeypadModifier)) {
      if (c == decimal) return false;
      QKeyEvent typed(QEvent::KeyPress, decimal == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_Period, Qt::NoModifier,
                      QString(decimal), ke->isAutoRepeat());
      busy_ = true;
      QCoreApplication::sendEvent(watched, &typed);
      busy_ = false;
      return true;
    }
    return !thousands.isNull() && thousands != decimal && c == thousands;
  }

 private:
  bool busy_ = false;
};

// Put in force for the whole program as its application object is made, as the Enter rule is (events.cpp).
void InstallDecimalKeys() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new DecimalKeys(app));
}

const char kSelectsOnEntry[] = "SelectsOnEntry";
const char kAmountBox[] = "AmountBox";

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDecimalKeys)

void LimitTyping(QLineEdit* box, int maxLength) {
  if (!box || maxLength <= 0) return;
  box->setProperty("TypingLimit", maxLength);
  ValidatorOf(box)->max = maxLength;
}

void RestrictTyping(QLineEdit* box, BoxChars chars) {
  if (!box || !box->inputMask().isEmpty()) return;  // a masked box: its mask decides
  BoxValidator* v = ValidatorOf(box);
  const auto amount = [](BoxChars c) { return c == BoxChars::Decimal || c == BoxChars::SignedDecimal; };
  const auto separated = [&](BoxChars c) { return amount(c) || c == BoxChars::Rate; };
  if (separated(chars) && !separated(v->chars)) DropThousandsAfterEdit(box);
  v->chars = chars;
  if (chars == BoxChars::Digits) SelectOnEntry(box);
  if (chars == BoxChars::Rate) {
    SelectOnEntry(box);
    box->setProperty(kDecimalKeys, true);
  }
  if (amount(chars)) DeclareAmountBox(box);
}

void SelectOnEntry(QLineEdit* box) {
  if (!box || box->property(kSelectsOnEntry).toBool()) return;
  box->setProperty(kSelectsOnEntry, true);
  OnGotFocus(box, [box] { box->selectAll(); });
  box->installEventFilter(new ClickSelects(box));
}

void DeclareAmountBox(QLineEdit* box) {
  if (!box || IsAmountBox(box)) return;
  box->setProperty(kAmountBox, true);
  box->setProperty(kDecimalKeys, true);
  ValidatorOf(box)->cents = true;
  SelectOnEntry(box);
}

bool IsAmountBox(const QWidget* control) { return control && control->property(kAmountBox).toBool(); }

int TypingLimitOf(const QLineEdit* box) { return box->property("TypingLimit").toInt(); }

QString TextBeforeKey(const QLineEdit* box) {
  QString text = box->text();
  if (box->hasSelectedText()) text.remove(box->selectionStart(), box->selectionLength());
  return text;
}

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

// The caption as it is, the empty one included. A frame without a caption draws no room for one: its
// layout takes that room instead (on top of its own margin, kept aside the first time), so that the
// controls stay where they are when a caption comes and goes.
void SetFrameCaption(QGroupBox* frame, const QString& caption) {
  if (!frame) return;
  QLayout* inner = frame->layout();
  if (!inner) {
    frame->setTitle(caption);
    return;
  }
  static constexpr char kOwnTopMargin[] = "OwnTopMargin";
  if (!frame->property(kOwnTopMargin).isValid()) frame->setProperty(kOwnTopMargin, inner->contentsMargins().top());
  frame->setTitle(QStringLiteral(" "));
  const int withCaption = frame->contentsMargins().top();
  frame->setTitle(caption);
  const int missing = std::max(0, withCaption - frame->contentsMargins().top());
  QMargins m = inner->contentsMargins();
  m.setTop(frame->property(kOwnTopMargin).toInt() + missing);
  if (m != inner->contentsMargins()) inner->setContentsMargins(m);
}

QString FrameCaption(const QGroupBox* frame) { return frame ? frame->title() : QString(); }

void KeepRoomWhenHidden(const QList<QWidget*>& controls) {
  for (QWidget* w : controls) {
    if (!w) continue;
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
}

void FitToLongestItem(QComboBox* combo) {
  if (!combo) return;
  // The size hint follows the items; the minimum size hint Qt keeps from an earlier list, so the width
  // the longest item needs is made the minimum each time the list changes.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const auto fit = [combo] { combo->setMinimumWidth(combo->sizeHint().width()); };
  QAbstractItemModel* model = combo->model();
  QObject::connect(model, &QAbstractItemModel::modelReset, combo, fit);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, fit);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, fit);
  QObject::connect(model, &QAbstractItemModel::dataChanged, combo, fit);
  fit();
}

QLineEdit* NewTextBox(QWidget* parent, const QString& name, int maxLength) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  LimitTyping(box, maxLength);
  return box;
}

}  // namespace ui
