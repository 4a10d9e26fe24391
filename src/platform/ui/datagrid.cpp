#include "platform/ui/datagrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <algorithm>

namespace ui {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new RecordsetModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  // After a reset (new rows, another sort) the grid shows the recordset's row again.
  connect(model_, &QAbstractItemModel::modelReset, this, [this]() {
    ApplyWidths();
    FollowRecordset();
  });
}

void DataGrid::SetDataSource(db::Recordset* rs) {
  if (db::Recordset* old = model_->Recordset()) disconnect(old, nullptr, this, nullptr);
  model_->SetRecordset(rs);
  if (rs) connect(rs, &db::Recordset::currentChanged, this, &DataGrid::FollowRecordset);
  FollowRecordset();
}

void DataGrid::SetColumns(const QList<GridColumn>& columns) { model_->SetColumns(columns); }

// Each column gets its width, widened where its caption or one of its values would not fit (a 9-digit
// code, a long caption); the first rows stand for the rest of a long list.
void DataGrid::ApplyWidths() {
  const QList<GridColumn>& columns = model_->Columns();
  const int rows = std::min(model_->rowCount(), 500);
  const QFontMetrics metrics(font());
  const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 10;
  for (int i = 0; i < columns.size() && i < model_->columnCount(); ++i) {
    if (columns[i].width <= 0) continue;
    const QString caption = model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    int width = std::max(columns[i].width, horizontalHeader()->fontMetrics().horizontalAdvance(caption) + margin);
    for (int r = 0; r < rows; ++r)
      width = std::max(width, metrics.horizontalAdvance(model_->index(r, i).data(Qt::DisplayRole).toString()) + margin);
    setColumnWidth(i, width);
  }
}

int DataGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

int DataGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void DataGrid::FollowRecordset() {
  db::Recordset* rs = model_->Recordset();
  QItemSelectionModel* sel = selectionModel();
  if (!sel) return;
  following_ = true;
  if (rs && rs->HasCurrent() && rs->AbsolutePosition() < model_->rowCount()) {
    const int row = rs->AbsolutePosition();
    const int col = std::max(0, std::min(currentIndex().isValid() ? currentIndex().column() : 0,
                                         model_->columnCount() - 1));
    const QModelIndex idx = model_->index(row, col);
    if (idx != currentIndex() || !sel->isRowSelected(row, QModelIndex()))
      sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
  } else if (currentIndex().isValid() || sel->hasSelection()) {
    // No current row (before the first or past the last): nothing is selected.
    sel->clearSelection();
    sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  following_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  db::Recordset* rs = model_->Recordset();
  if (!following_ && rs && current.isValid() && current.row() != rs->AbsolutePosition()) {
    // The user chose another row: the recordset follows (the grid's own follow-up then finds its
    // row already current).
    rs->SetAbsolutePosition(current.row());
  }
  if (current.row() != previous.row() || current.column() != previous.column() ||
      current.isValid() != previous.isValid())
    emit RowColChange(previous.isValid() ? previous.row() : -1, previous.isValid() ? previous.column() : -1);
}

}  // namespace ui
