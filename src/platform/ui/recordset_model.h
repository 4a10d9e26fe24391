#pragma once
// A read-only Qt table model over a db::Recordset, feeding grids and the lists of data combos. It shows
// the recordset's visible rows in their order (filter and sort applied) and follows its signals; it
// never moves the cursor and never writes.
#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

#include "platform/db/recordset.h"

namespace ui {

// The text a control shows for a stored value: "" for Null, numbers in the formats in force, dates
// (QDate or ISO text 'YYYY-MM-DD') as dd/mm/yyyy, other text as it is. With a format pattern of VB's
// kind ("######-#", "#,##0.00", "dd/mm/yyyy") the value is formatted by it instead.
QString DisplayText(const QVariant& value, const QString& format = QString());

// One column of a grid: the recordset column it shows, its caption, an optional format pattern, and an
// optional width in pixels (0: the view decides).
struct GridColumn {
  QString field;
  QString caption;  // empty: the field's name
  QString format;
  int width = 0;
  Qt::Alignment alignment = {};  // none given: numbers to the right, the rest to the left
};

class RecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The raw stored value of a cell, for callers that need more than its text.
  static constexpr int RawValueRole = Qt::UserRole + 1;

  explicit RecordsetModel(QObject* parent = nullptr);

  // The recordset shown; nullptr detaches (an empty model).
  void SetRecordset(db::Recordset* rs);
  db::Recordset* Recordset() const { return rs_; }

  // The columns shown, in order. Without any, every column of the recordset is shown under its name.
  void SetColumns(const QList<GridColumn>& columns);
  const QList<GridColumn>& Columns() const { return columns_; }
  // The recordset column behind a model column (-1 when the field is missing).
  int FieldOf(int modelColumn) const;
  // The model column that shows a recordset field (-1 when it is not shown).
  int ColumnOf(const QString& field) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void Reset();
  void OnValuesChanged();
  void ResolveFields();

  QPointer<db::Recordset> rs_;
  QList<GridColumn> columns_;
  std::vector<int> fields_;  // recordset column of each model column
  int rows_ = 0;
};

}  // namespace ui
