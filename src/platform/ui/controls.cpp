#include "platform/ui/controls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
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
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

namespace {

// Watches the keys typed into a box: a character that would make the text longer than the limit is
// dropped, and a paste takes only what fits. Texts the program puts into the box are never looked at.
class TypingLimit : public QObject {
 public:
  TypingLimit(QLineEdit* box, int maxLength) : QObject(box), box_(box), max_(maxLength) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int room = max_ - (box_->text().size() - box_->selectedText().size());
    if (key->matches(QKeySequence::Paste)) {
      const QString pasted = QGuiApplication::clipboard()->text();
      if (pasted.size() <= room) return false;
      if (room > 0 && !box_->isReadOnly()) box_->insert(pasted.left(room));
      return true;
    }
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    return typed.size() > room;
  }

 private:
  QLineEdit* box_;
  int max_;
};

}  // namespace

void LimitTyping(QLineEdit* box, int maxLength) {
  if (maxLength <= 0) return;
  box->setProperty("TypingLimit", maxLength);
  box->installEventFilter(new TypingLimit(box, maxLength));
}

int TypingLimitOf(const QLineEdit* box) { return box->property("TypingLimit").toInt(); }

QLineEdit* NewTextBox(QWidget* parent, const QString& name, int maxLength) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  LimitTyping(box, maxLength);
  return box;
}

}  // namespace ui
