#include "platform/ui/controls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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

// The one validator of a text box: its limit and its characters. Qt asks it about every change of the
// text, the program's setText included (a change it refuses is undone when the user made it).
class BoxValidator : public QValidator {
 public:
  explicit BoxValidator(QLineEdit* box) : QValidator(box) {}

  int max = 0;
  BoxChars chars = BoxChars::Any;

  State validate(QString& input, int& pos) const override {
    const QChar separator = sys::Regional().decimal.isEmpty() ? QLatin1Char('.') : sys::Regional().decimal.at(0);
    int separators = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
      QChar& c = input[i];
      const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
      switch (chars) {
        case BoxChars::Any: break;
        case BoxChars::Digits:
          if (!digit) return Invalid;
          break;
        case BoxChars::SignedDecimal:
          if (i == 0 && c == QLatin1Char('-')) break;
          [[fallthrough]];
        case BoxChars::Decimal:
          if (digit) break;
          if (c != QLatin1Char('.') && c != QLatin1Char(',') && c != separator) return Invalid;
          c = separator;
          if (++separators > 1) return Invalid;
          break;
        case BoxChars::NoHyphen:
          if (c == QLatin1Char('-')) return Invalid;
          break;
      }
    }
    if (max <= 0 || input.size() <= max) return Acceptable;
    // Too long: of what was just put in (it ends at the caret: a paste, a drop, a text set by the
    // program) the part that fits is kept.
    const int excess = static_cast<int>(input.size()) - max;
    if (excess > pos) return Invalid;
    input.remove(pos - excess, excess);
    pos -= excess;
    return Acceptable;
  }
};

BoxValidator* ValidatorOf(QLineEdit* box) {
  if (auto* v = dynamic_cast<BoxValidator*>(const_cast<QValidator*>(box->validator()))) return v;
  auto* v = new BoxValidator(box);
  box->setValidator(v);
  return v;
}

}  // namespace

void LimitTyping(QLineEdit* box, int maxLength) {
  if (!box || maxLength <= 0) return;
  box->setProperty("TypingLimit", maxLength);
  ValidatorOf(box)->max = maxLength;
}

void RestrictTyping(QLineEdit* box, BoxChars chars) {
  if (!box || !box->inputMask().isEmpty()) return;  // a masked box: its mask decides
  ValidatorOf(box)->chars = chars;
}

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
