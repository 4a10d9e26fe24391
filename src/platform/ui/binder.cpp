/*
 * Ties widgets to the columns of one recordset and carries values both ways. A refresh takes the
 * column's value, puts it in the control and reads it back; the binding keeps that reading in
 * shown and the column's value in seen. Write and Dirty compare the control with shown to find
 * edits, while RefreshChanged compares the column with seen to find changes in the row. The
 * recordset's signals drive the refreshes, and one that arrives during a refresh only sets again_,
 * since showing a value can run handlers that alter the row or the bindings.
 */
#include "platform/ui/binder.h"

#include "platform/sys/variant.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtGlobal>

#include "platform/sys/regional.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/nullable_date_edit.h"
#include "platform/ui/recordset_model.h"

namespace ui {
namespace {


// A typed number: a whole number, else a decimal one (the decimal separator in force or "."); an empty
// text is Null, and a text that is no number stays text, for the window's checks to refuse.
QVariant ParseNumber(const QString& typed) {
  QString text = typed.trimmed();
  if (text.isEmpty()) return QVariant();
  bool ok = false;
  // Tried before the double so that a long whole number keeps all its digits: 9007199254740993 has
  // no exact double.
  const qlonglong whole = text.toLongLong(&ok);
  if (ok) return whole;
  const QString decimal = sys::Regional().decimal;
  // With "," in force "3,5" becomes "3.5" and gives 3.5, while "1.234,5" becomes "1.234.5", fails
  // below and comes back as typed.
  if (!decimal.isEmpty() && decimal != QLatin1String(".")) text.replace(decimal, QStringLiteral("."));
  const double number = text.toDouble(&ok);
  if (ok) return number;
  return typed;
}

// The numeric test comes first because toBool() takes any text but "", "0" and "false" as true:
// "0.0" must count as false. A bool's text is no number, so it falls to toBool().
bool Truthy(const QVariant& v) {
  if (sys::IsNullValue(v)) return false;
  bool ok = false;
  const double d = v.toString().trimmed().toDouble(&ok);
  return ok ? d != 0 : v.toBool();
}

}  // namespace

Binder::Binder(QObject* parent) : QObject(parent) {}

void Binder::SetRecordset(db::Recordset* rs) {
  // Also keeps the slots from being connected twice when the same recordset is set again.
  if (rs_) disconnect(rs_, nullptr, this, nullptr);
  rs_ = rs;
  if (rs_) {
    connect(rs_, &db::Recordset::currentChanged, this, &Binder::OnCurrentChanged);
    connect(rs_, &db::Recordset::valuesChanged, this, &Binder::OnValuesChanged);
  }
  Refresh();
}

void Binder::Bind(QWidget* control, const QString& field, BindAs as) {
  if (!control) return;
  control->setProperty(kDataField, field);
  int i = 0;
  for (; i < bindings_.size(); ++i)
    if (bindings_[i].control == control) break;
  // A control has one binding at most: binding it again changes its field and kind in place.
  if (i == bindings_.size()) bindings_.append(Binding{control, as, QVariant(), QVariant()});
  bindings_[i].as = as;
  RefreshOne(i);
}

void Binder::Unbind(QWidget* control) {
  for (int i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].control == control) {
      if (control) control->setProperty(kDataField, QString());
      bindings_.removeAt(i);
      return;
    }
  }
}

void Binder::UnbindAll() {
  for (const Binding& b : bindings_)
    if (b.control) b.control->setProperty(kDataField, QString());
  bindings_.clear();
}

QList<QWidget*> Binder::Controls() const {
  QList<QWidget*> list;
  for (const Binding& b : bindings_)
    if (b.control) list << b.control;
  return list;
}

// The column's name lives in the widget's property, not in the binding, so setting that property
// elsewhere redirects the control, and an empty name leaves it out of refreshes and writes.
QString Binder::FieldOf(const Binding& b) {
  return b.control ? b.control->property(kDataField).toString() : QString();
}

bool Binder::HasRow() const {
  // A row being edited or added counts even when the recordset has no current one.
  return rs_ && rs_->IsOpen() && (rs_->EditMode() != db::adEditNone || rs_->HasCurrent());
}

QVariant Binder::ColumnValue(const QString& field) const {
  if (!HasRow()) return QVariant();
  try {
    return rs_->Value(field);
  } catch (const db::DbError& e) {
    qWarning("Binder: %s", qPrintable(e.Description()));
    return QVariant();
  }
}

// The first matching type wins, here and in Read, so a class derived from another in the chain
// must be tested before its base.
void Binder::Show(const Binding& b, const QVariant& value) {
  QWidget* w = b.control;
  if (auto* combo = qobject_cast<DataCombo*>(w)) {
    combo->SetBoundValue(value);
  } else if (auto* masked = qobject_cast<MaskedEdit*>(w)) {
    masked->SetText(DisplayText(value));
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(DisplayText(value));
    edit->setCursorPosition(0);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    plain->setPlainText(DisplayText(value));
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    rich->setPlainText(DisplayText(value));
  } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
    check->setChecked(Truthy(value));
  } else if (auto* date = qobject_cast<NullableDateEdit*>(w)) {
    date->SetValue(value);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(DisplayText(value));
  }
}

QVariant Binder::Read(const Binding& b) {
  QWidget* w = b.control;
  const auto text = [&b](const QString& t) -> QVariant { return b.as == BindAs::Number ? ParseNumber(t) : QVariant(t); };
  if (auto* combo = qobject_cast<DataCombo*>(w)) return combo->BoundValue();
  if (auto* masked = qobject_cast<MaskedEdit*>(w)) {
    if (masked->HoldsZero() && b.as == BindAs::Number) return qlonglong(0);
    if (masked->HoldsZero() && b.as == BindAs::Digits) return QStringLiteral("0");
    switch (b.as) {
      case BindAs::Digits: return masked->ClipText();
      case BindAs::Number: return ParseNumber(masked->ClipText());
      default: return masked->Text();
    }
  }
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return text(edit->text());
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return text(plain->toPlainText());
  if (auto* rich = qobject_cast<QTextEdit*>(w)) return text(rich->toPlainText());
  // A column holding -1 shows as checked and reads back as 1; shown is then 1 too, so an untouched
  // box does not overwrite the -1.
  if (auto* check = qobject_cast<QCheckBox*>(w)) return qlonglong(check->isChecked() ? 1 : 0);
  if (auto* date = qobject_cast<NullableDateEdit*>(w)) return date->Value();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  return QVariant();
}

void Binder::RefreshOne(int index) {
  QPointer<QWidget> control = bindings_[index].control;
  if (!control) return;
  const QString field = FieldOf(bindings_[index]);
  if (field.isEmpty()) return;  // unbound
  const QVariant value = ColumnValue(field);
  const Binding snapshot = bindings_[index];
  Show(snapshot, value);  // the control's change handlers may run here
  // A handler may have bound or unbound controls: find this binding again.
  for (Binding& b : bindings_) {
    if (b.control == control) {
      // Taken from the control, not from value, so a change of format or type made by showing it
      // does not pass for an edit.
      b.shown = Read(b);
      b.seen = value;
      return;
    }
  }
}

void Binder::Refresh() {
  refreshing_ = true;
  again_ = false;
  // Handlers may add, remove or destroy controls meanwhile, so the loop walks a copy of guarded
  // pointers and looks each binding up afresh.
  QList<QPointer<QWidget>> controls;
  for (const Binding& b : bindings_) controls << b.control;
  for (const QPointer<QWidget>& c : controls) {
    for (int i = 0; i < bindings_.size(); ++i) {
      if (c && bindings_[i].control == c) {
        RefreshOne(i);
        break;
      }
    }
  }
  refreshing_ = false;
  // A handler that changed the row while the controls were being refreshed: those columns follow.
  if (again_) RefreshChanged();
}

// Reloads the column even if it has not changed, replacing whatever was typed in its controls.
void Binder::RefreshField(const QString& field) {
  for (int i = 0; i < bindings_.size(); ++i)
    if (FieldOf(bindings_[i]).compare(field, Qt::CaseInsensitive) == 0) RefreshOne(i);
}

void Binder::RefreshChanged() {
  refreshing_ = true;
  again_ = false;
  QList<QPointer<QWidget>> controls;
  for (const Binding& b : bindings_) controls << b.control;
  for (const QPointer<QWidget>& c : controls) {
    for (int i = 0; i < bindings_.size(); ++i) {
      if (!c || bindings_[i].control != c) continue;
      const QString field = FieldOf(bindings_[i]);
      // Controls whose column still equals seen are left alone, so text typed in them but not yet
      // written survives a change to another column.
      if (!field.isEmpty() && !SameKey(ColumnValue(field), bindings_[i].seen)) RefreshOne(i);
      break;
    }
  }
  refreshing_ = false;
}

void Binder::Write() {
  if (!rs_) return;
  QList<QPointer<QWidget>> controls;
  for (const Binding& b : bindings_) controls << b.control;
  for (const QPointer<QWidget>& c : controls) {
    for (const Binding& b : bindings_) {
      if (!c || b.control != c) continue;
      const QString field = FieldOf(b);
      if (field.isEmpty() || qobject_cast<QLabel*>(c.data())) break;
      const QVariant value = Read(b);
      // SetValue may set off a refresh that changes bindings_, so the loop must be left right
      // after it, without touching b again. Errors it throws reach the caller, with the earlier
      // columns already set.
      if (!SameKey(value, b.shown)) rs_->SetValue(field, value);
      break;
    }
  }
}

bool Binder::Dirty() const {
  for (const Binding& b : bindings_) {
    if (FieldOf(b).isEmpty() || qobject_cast<QLabel*>(b.control.data())) continue;
    if (!SameKey(Read(b), b.shown)) return true;
  }
  return false;
}

void Binder::OnCurrentChanged() {
  // A signal that comes while suspended is dropped, not noted in again_, so the controls stay as
  // they were until a later refresh.
  if (suspended_) return;
  if (refreshing_) {
    again_ = true;
    return;
  }
  Refresh();
}

void Binder::OnValuesChanged() {
  if (suspended_) return;
  if (refreshing_) {
    again_ = true;
    return;
  }
  RefreshChanged();
}

}  // namespace ui
