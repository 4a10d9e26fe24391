#pragma once
// A data-bound grid: a read-only table view over a recordset whose selected row is the recordset's
// current row. Choosing a row (mouse or keyboard) moves the recordset there; moving the recordset
// selects its row. Every change of the current cell, by the user or by the recordset, is announced with
// RowColChange, as the grids' RowColChange handlers expect.
#include <QList>
#include <QTableView>

#include "platform/ui/recordset_model.h"

namespace ui {

class DataGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);

  // The grid's data source; nullptr detaches it (the grid goes empty).
  void SetDataSource(db::Recordset* rs);
  db::Recordset* DataSource() const { return model_->Recordset(); }

  // The columns shown (captions, formats, widths); without any every column is shown.
  void SetColumns(const QList<GridColumn>& columns);
  RecordsetModel* Model() const { return model_; }

  // The row and column of the current cell (-1 when none).
  int Row() const;
  int Col() const;

 signals:
  // The current cell changed; the arguments are the previous row and column (-1 when there was none).
  void RowColChange(int lastRow, int lastCol);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void FollowRecordset();
  void ApplyWidths();

  RecordsetModel* model_;
  bool following_ = false;  // the grid is being moved to the recordset's row
};

}  // namespace ui
