/*
 * Presents a recordset's rows as a Qt table and turns stored values into display text. The column
 * map fields_ and the row count rows_ are rebuilt together in Reset(), which runs when the
 * recordset, its rows or the column list change. Views then read through data(), which finds the
 * recordset column in fields_ and fetches the value at that moment, so no cell values are kept
 * here.
 */
#include "platform/ui/recordset_model.h"

#include <QDate>
#include <QDateTime>

#include "platform/sys/variant.h"
#include "platform/sys/vbformat.h"

namespace ui {
namespace {

// 'YYYY-MM-DD', the form dates are stored in.
bool IsIsoDateText(const QString& s) {
  if (s.size() != 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!s[i].isDigit()) return false;
  // The shape alone is not enough: 2027-02-30 passes the tests above but is no real day, so it is
  // shown as plain text.
  return QDate::fromString(s, Qt::ISODate).isValid();
}

}  // namespace

QString DisplayText(const QVariant& value, const QString& format) {
  // A Null with a pattern still goes to the formatter, which decides what to show for it.
  if (sys::IsNullValue(value)) return format.isEmpty() ? QString() : sys::Format(value, format);
  if (!format.isEmpty()) return sys::Format(value, format);
  const int type = value.metaType().id();
  if (type == QMetaType::QDate || type == QMetaType::QDateTime)
    return sys::Format(value, QStringLiteral("dd/mm/yyyy"));
  if (sys::IsNumericValue(value)) return sys::Format(value, QString());
  const QString text = value.toString();
  if (IsIsoDateText(text)) return sys::Format(QDate::fromString(text, Qt::ISODate), QStringLiteral("dd/mm/yyyy"));
  return text;
}

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::SetRecordset(db::Recordset* rs) {
  // Connecting the same recordset again would run the slots twice for one signal, so this case
  // just reloads.
  if (rs_ == rs) {
    Reset();
    return;
  }
  if (rs_) disconnect(rs_, nullptr, this, nullptr);
  rs_ = rs;
  if (rs_) {
    connect(rs_, &db::Recordset::rowsReset, this, &RecordsetModel::Reset);
    connect(rs_, &db::Recordset::valuesChanged, this, &RecordsetModel::OnValuesChanged);
    // The model empties itself when the recordset dies first, so views drop rows that can no
    // longer be read.
    connect(rs_, &QObject::destroyed, this, [this]() {
      rs_ = nullptr;
      Reset();
    });
  }
  Reset();
}

void RecordsetModel::SetColumns(const QList<GridColumn>& columns) {
  columns_ = columns;
  Reset();
}

void RecordsetModel::ResolveFields() {
  fields_.clear();
  if (!rs_ || !rs_->IsOpen()) return;
  if (columns_.isEmpty()) {
    for (int i = 0; i < rs_->FieldCount(); ++i) fields_.push_back(i);
    return;
  }
  // A missing field keeps its place as -1. Skipping it would shift the later columns, because
  // data() and headerData() use one index for both fields_ and columns_.
  for (const GridColumn& c : columns_) fields_.push_back(rs_->FieldIndex(c.field));
}

void RecordsetModel::Reset() {
  beginResetModel();
  ResolveFields();
  rows_ = (rs_ && rs_->IsOpen()) ? rs_->RecordCount() : 0;
  endResetModel();
}

void RecordsetModel::OnValuesChanged() {
  if (!rs_) return;
  // Rows only come and go through rowsReset; a change of values touches the current row, which an
  // Update has just written (or a rollback re-read).
  if (rs_->RecordCount() != rows_) {
    // dataChanged cannot tell a view that rows were added or removed, so a different count needs a
    // full reset.
    Reset();
    return;
  }
  if (rows_ == 0 || fields_.empty()) return;
  // A position outside the rows names no single changed row, so the whole table is then refreshed.
  const int pos = rs_->AbsolutePosition();
  if (pos >= 0 && pos < rows_)
    emit dataChanged(index(pos, 0), index(pos, static_cast<int>(fields_.size()) - 1));
  else
    emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(fields_.size()) - 1));
}

int RecordsetModel::FieldOf(int modelColumn) const {
  if (modelColumn < 0 || modelColumn >= static_cast<int>(fields_.size())) return -1;
  return fields_[modelColumn];
}

int RecordsetModel::ColumnOf(const QString& field) const {
  if (!rs_) return -1;
  const int f = rs_->FieldIndex(field);
  if (f < 0) return -1;
  // When a field is shown in two columns, the first one is returned.
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
    if (fields_[i] == f) return i;
  return -1;
}

// A table has no child rows, so a valid parent gives 0, as Qt expects of such models.
int RecordsetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RecordsetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  if (!rs_ || !index.isValid() || index.row() >= rows_) return QVariant();
  const int field = FieldOf(index.column());
  // A column whose field is missing stays visible with its caption, but its cells are empty.
  if (field < 0) return QVariant();
  switch (role) {
    case Qt::DisplayRole: {
      const QString format = columns_.isEmpty() ? QString() : columns_[index.column()].format;
      return DisplayText(rs_->ValueAt(index.row(), field), format);
    }
    case RawValueRole:
    case Qt::EditRole:
      return rs_->ValueAt(index.row(), field);
    case Qt::TextAlignmentRole: {
      // An alignment given for the column is passed on as it stands; vertical centring is added in
      // the default case below.
      if (!columns_.isEmpty() && columns_[index.column()].alignment != Qt::Alignment())
        return QVariant::fromValue(columns_[index.column()].alignment);
      const QVariant v = rs_->ValueAt(index.row(), field);
      // Decided cell by cell, so a text among numbers still goes to the left.
      return QVariant::fromValue(Qt::AlignVCenter | (sys::IsNumericValue(v) ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
      return QVariant();
  }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return QVariant();
  if (section < 0 || section >= static_cast<int>(fields_.size())) return QVariant();
  if (!columns_.isEmpty()) {
    const GridColumn& c = columns_[section];
    return c.caption.isEmpty() ? c.field : c.caption;
  }
  return rs_ ? rs_->FieldName(fields_[section]) : QVariant();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // cells are never edited in place
}

}  // namespace ui
