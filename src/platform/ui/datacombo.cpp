/*
 * Keeps a combo box's choice in step with the rows of a recordset, through a RecordsetModel that
 * the constructor installs. A choice or typed text arrives through the two signal handlers, which
 * refresh current_ and wanted_ and emit Change. When the model resets, those handlers are muted by
 * resetting_ and OnListReset chooses wanted_ again. keepWanted_ stops a choice made by code from
 * overwriting the value it was made for.
 */
#include "platform/ui/datacombo.h"

#include "platform/sys/variant.h"
#include "platform/ui/controls.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>

namespace ui {
namespace {

}  // namespace

bool SameKey(const QVariant& a, const QVariant& b) {
  const bool na = sys::IsNullValue(a), nb = sys::IsNullValue(b);
  if (na || nb) return na && nb;
  if (sys::IsNumericValue(a) && sys::IsNumericValue(b)) return a.toDouble() == b.toDouble();
  // One number and one text: 7 matches "07" because both read as 7, while 7 and "abc" fall through
  // to the text comparison.
  if (sys::IsNumericValue(a) || sys::IsNumericValue(b)) {
    bool oka = false, okb = false;
    const double da = a.toString().trimmed().toDouble(&oka);
    const double db = b.toString().trimmed().toDouble(&okb);
    if (oka && okb) return da == db;
  }
  return a.toString() == b.toString();
}

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent), model_(new RecordsetModel(this)) {
  setModel(model_);
  setModelColumn(0);
  setInsertPolicy(QComboBox::NoInsert);
  // Long lists (streets, localities) must not be measured item by item.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(10);
  setMaxVisibleItems(15);
  if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);

  // QComboBox moves its own index during a reset; muting the handlers keeps that from replacing
  // wanted_ or announcing a change.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this]() { resetting_ = true; });
  connect(model_, &QAbstractItemModel::modelReset, this, &DataCombo::OnListReset);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    if (resetting_) return;
    current_ = BoundValue();
    if (!keepWanted_) wanted_ = current_;
    emit Change();
  });
  connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (resetting_ || !isEditable()) return;
    // A typed text that names a row chooses it; any other text is a change of its own.
    const int idx = findText(text, Qt::MatchFixedString);
    // setCurrentIndex runs the handler above, which emits Change, so returning here avoids a
    // second one.
    if (idx >= 0 && idx != currentIndex()) {
      setCurrentIndex(idx);
      return;
    }
    if (idx < 0 || idx != currentIndex()) {
      current_ = QVariant();
      if (!keepWanted_) wanted_ = QVariant();
      emit Change();
    }
  });
}

void DataCombo::SetRowSource(db::Recordset* rowSource, const QString& listField, const QString& boundColumn) {
  listField_ = listField;
  boundColumn_ = boundColumn;
  model_->SetColumns({GridColumn{listField, QString(), QString()}});
  model_->SetRecordset(rowSource);
}

QString DataCombo::DataField() const { return property(kDataField).toString(); }

void DataCombo::SetDataField(const QString& field) { setProperty(kDataField, field); }

QVariant DataCombo::BoundValue() const {
  const int idx = currentIndex();
  db::Recordset* rs = model_->Recordset();
  if (idx < 0 || !rs || !rs->IsOpen()) return QVariant();
  // While text is being typed the index can still point to the earlier row, whose key must not be
  // reported.
  if (isEditable() && lineEdit() && lineEdit()->text() != itemText(idx)) return QVariant();
  const int field = rs->FieldIndex(boundColumn_);
  return field < 0 ? QVariant() : rs->ValueAt(idx, field);
}

QString DataCombo::BoundText() const {
  const QVariant v = BoundValue();
  return sys::IsNullValue(v) ? QString() : v.toString();
}

int DataCombo::FindBound(const QVariant& value) const {
  db::Recordset* rs = model_->Recordset();
  // SameKey holds two Nulls equal, so without this test a Null would choose a row with a Null key.
  if (sys::IsNullValue(value) || !rs || !rs->IsOpen()) return -1;
  const int field = rs->FieldIndex(boundColumn_);
  if (field < 0) return -1;
  const int rows = std::min(rs->RecordCount(), count());
  for (int r = 0; r < rows; ++r)
    if (SameKey(rs->ValueAt(r, field), value)) return r;
  return -1;
}

void DataCombo::SetBoundValue(const QVariant& value) {
  // Remembered even when unlisted: a 5 set before its row exists is chosen once a reset brings it.
  wanted_ = value;
  keepWanted_ = true;
  const int idx = FindBound(value);
  if (idx != currentIndex()) {
    setCurrentIndex(idx);
  } else if (isEditable() && idx >= 0 && currentText() != itemText(idx)) {
    setEditText(itemText(idx));
  } else if (isEditable() && idx < 0 && !currentText().isEmpty()) {
    // The index is already -1, so only leftover typed text needs clearing.
    setEditText(QString());
  }
  keepWanted_ = false;
}

void DataCombo::SetText(const QString& text) {
  // Empty text means no choice, even if some row shows an empty text.
  const int idx = text.isEmpty() ? -1 : findText(text, Qt::MatchFixedString);
  if (idx >= 0) {
    if (idx != currentIndex()) setCurrentIndex(idx);
    else if (isEditable() && currentText() != itemText(idx)) setEditText(itemText(idx));
    return;
  }
  if (isEditable()) {
    setEditText(text);
  } else if (currentIndex() != -1) {
    setCurrentIndex(-1);
  }
}

void DataCombo::OnListReset() {
  // The list was read again: the value chosen before is chosen again when it is still listed. Only
  // a value that differs in the end counts as a change.
  const QVariant before = current_;
  keepWanted_ = true;
  // Still muted here. If 5 has gone from the list, the index becomes -1 and Change is emitted once
  // below, while wanted_ stays 5 for the next reset.
  setCurrentIndex(FindBound(wanted_));
  keepWanted_ = false;
  resetting_ = false;
  current_ = BoundValue();
  if (!SameKey(before, current_)) emit Change();
}

}  // namespace ui
