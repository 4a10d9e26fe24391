/*
 * Keeps the rows of a query in memory and writes edits back to one base table. Load fills cells_,
 * whose row numbers stay fixed until the next load; view_ lists the row numbers that pass the
 * filter and are not deleted, in sort order, and pos_ is a position in view_. An edit gathers in
 * pending_ until Update sends it to the database and then copies it to cells_. Changes made inside
 * a transaction are also journaled, so that OnRollback can put the memory back in step with the
 * database.
 */
#include "platform/db/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/db/binding.h"
#include "platform/db/connection.h"
#include "platform/sys/variant.h"

namespace db {

namespace {

// Decides whether an edit changes a column. Null equals only Null, and two texts are compared
// exactly, so correcting "ana" to "Ana" counts as a change although CompareText ignores case.
// Other pairs must agree both in value and as text: a whole 1 and a real 1.0 both read "1" and are
// the same.
bool SameValue(const QVariant& a, const QVariant& b) {
  if (sys::IsNullValue(a) || sys::IsNullValue(b)) return sys::IsNullValue(a) == sys::IsNullValue(b);
  if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
    if (a.typeId() == b.typeId()) return a.toString() == b.toString();
  }
  return CompareValues(a, b) == 0 && a.toString() == b.toString();
}

QString Unqualified(const QString& name) {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? name.mid(dot + 1) : name;
}

}  // namespace

// ---------------------------------------------------------------- the recordset

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() {
  if (cn_) cn_->Detach(this);
}

void Recordset::Open(Connection& cn, const QString& sql, const QVariantList& params) {
  OpenWith(cn, sql, params, nullptr);
}

void Recordset::OpenShaped(Connection& cn, const QString& sql, const QVariantList& params, const ShapeSpec& shape) {
  OpenWith(cn, sql, params, &shape);
}

// open_ is set only after loading and shaping succeed, so a failed open leaves the recordset
// closed. The old sort keys must go before BuildView, because they are column indexes of the
// previous query.
void Recordset::OpenWith(Connection& cn, const QString& sql, const QVariantList& params, const ShapeSpec* shape) {
  if (open_) throw DbError(kErrObjectOpen, QStringLiteral("No se permite esta operación si el objeto está abierto."));
  shaped_ = false;
  Load(cn, sql, params);
  if (shape) ApplyShape(*shape);
  filter_ = Criteria();
  filterText_.clear();
  sortKeys_.clear();
  sortText_.clear();
  open_ = true;
  BuildView(false);
}

void Recordset::Load(Connection& cn, const QString& sql, const QVariantList& params) {
  // The recordset is attached to one connection at a time; opening again on the same one keeps the
  // attachment it has.
  if (cn_ != &cn) {
    if (cn_) cn_->Detach(this);
    cn_ = &cn;
    cn.Attach(this);
  }
  // Columns and rows are read into locals, and the members are replaced only after the last row. A
  // query that fails halfway therefore leaves the earlier rows as they were, which Requery relies
  // on.
  Statement st;
  st.s = cn.Prepare(sql);
  cn.Bind(st.s, params);
  const int n = sqlite3_column_count(st.s);
  std::vector<Column> cols;
  cols.reserve(n);
  for (int i = 0; i < n; ++i) {
    Column c;
    c.name = QString::fromUtf8(sqlite3_column_name(st.s, i));
    // SQLite gives no table or origin for an expression such as COUNT(*); both stay empty, and
    // Update later leaves such a column out of its SQL.
    if (const char* t = sqlite3_column_table_name(st.s, i)) c.table = QString::fromUtf8(t);
    if (const char* o = sqlite3_column_origin_name(st.s, i)) c.origin = QString::fromUtf8(o);
    if (const char* d = sqlite3_column_decltype(st.s, i)) c.numeric = NumericAffinity(QString::fromUtf8(d));
    cols.push_back(std::move(c));
  }
  RowStore cells;
  cells.Reset(n);
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    db::Cell* row = cells.AppendRow();
    for (int i = 0; i < n; ++i) {
      db::Cell& cell = row[i];
      switch (sqlite3_column_type(st.s, i)) {
        case SQLITE_INTEGER:
          cells.PutInteger(cell, sqlite3_column_int64(st.s, i));
          break;
        case SQLITE_FLOAT:
          cells.PutReal(cell, sqlite3_column_double(st.s, i));
          break;
        case SQLITE_TEXT: {
          // The text is asked for before its length: the call may convert the value, and the byte
          // count must be that of the UTF-8 form.
          const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, i));
          const size_t len = static_cast<size_t>(sqlite3_column_bytes(st.s, i));
          if (!t) {
            cells.Put(cell, ColumnValue(st.s, i));
            break;
          }
          // A text equal to the one above it (blanks, codes, dates, names repeated down a list) shares
          // its characters: it is neither decoded nor stored again.
          cells.PutUtf8Shared(cell, i, t, len);
          break;
        }
        case SQLITE_NULL:
          break;  // a new row's cells are Null
        default:
          cells.Put(cell, ColumnValue(st.s, i));
          break;
      }
    }
  }
  // Ending for a reason other than SQLITE_DONE throws here, so a partial result is never kept.
  if (rc != SQLITE_DONE) cn.Throw(rc, sql.simplified().left(200));

  sql_ = sql;
  params_ = params;
  cols_ = std::move(cols);
  cells_ = std::move(cells);
  deleted_.assign(cells_.Rows(), false);
  children_.clear();
  journal_.clear();
  pending_ = Pending();
  keyCache_.clear();
  index_.clear();
  for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
    const QString key = cols_[i].name.toLower();
    // The first column of a repeated name wins: in a join with Nombre at 0 and at 3, "Nombre"
    // means 0, and the other is reached by its qualified name.
    if (!index_.contains(key)) index_.insert(key, i);
    if (!cols_[i].table.isEmpty()) {
      // The qualified key is made of the real table and column names, not the aliases of the SQL:
      // Nombre AS N from TSBarrios is found as "N" and as "TSBarrios.Nombre".
      const QString q = (cols_[i].table + QLatin1Char('.') + cols_[i].origin).toLower();
      if (!index_.contains(q)) index_.insert(q, i);
    }
  }
  // Without a table fixed by SetBaseTable, the first column's table receives the edits; when that
  // column is an expression the name is empty and Update and Delete refuse.
  if (!baseTableSet_) baseTable_ = cols_.empty() ? QString() : cols_[0].table;
}

// Gives every loaded row a child recordset with its related rows, and adds a column at the end
// with the sum of one child column. The child query runs once and its rows are shared out by key,
// so there is no query per parent.
void Recordset::ApplyShape(const ShapeSpec& shape) {
  shaped_ = true;
  shape_ = shape;
  Recordset all;
  all.Open(*cn_, shape.childSql, shape.childParams);
  // A missing aggregate column gives -1 and the sums stay 0, while a missing relation column
  // throws.
  const int childAgg = all.FieldIndex(shape.aggregateOf);
  std::vector<int> parentKeys, childKeys;
  for (const auto& rel : shape.relate) {
    parentKeys.push_back(ColumnOrThrow(rel.first));
    childKeys.push_back(all.ColumnOrThrow(rel.second));
  }
  auto keyOf = [](const Recordset& rs, int row, const std::vector<int>& cols) {
    QString k;
    // The separator closes each value, so the pairs "1","23" and "12","3" give different keys.
    for (int c : cols) k += rs.CellView(row, c).toString() + QChar(0x1F);
    return k;
  };
  QHash<QString, std::vector<int>> groups;
  const int childRows = all.cells_.Rows();
  const int childStride = static_cast<int>(all.cols_.size());
  // Row numbers are added in ascending order, so children keep the order of the child query.
  for (int r = 0; r < childRows; ++r) groups[keyOf(all, r, childKeys)].push_back(r);

  const int oldStride = static_cast<int>(cols_.size());
  const int rows = cells_.Rows();
  // Each row needs one more cell, at index oldStride, before SetCell can store the sum there.
  cells_.Widen();
  children_.clear();
  for (int r = 0; r < rows; ++r) {
    // The child is assembled from copies and no connection is set on it. A parent without related
    // rows still gets an open, empty child, so children_ keeps one entry per row.
    auto child = std::make_shared<Recordset>();
    child->cols_ = all.cols_;
    child->index_ = all.index_;
    child->baseTable_ = all.baseTable_;
    child->cells_.Reset(childStride);
    double sum = 0;
    const auto it = groups.constFind(keyOf(*this, r, parentKeys));
    if (it != groups.constEnd()) {
      for (int cr : *it) {
        db::Cell* to = child->cells_.AppendRow();
        for (int c = 0; c < childStride; ++c) child->cells_.Put(to[c], all.CellView(cr, c));
        if (childAgg >= 0) sum += all.CellView(cr, childAgg).toDouble();
      }
    }
    child->deleted_.assign(child->cells_.Rows(), false);
    child->open_ = true;
    child->BuildView(false);
    children_.push_back(child);
    // Rounding to four decimals removes the noise of binary addition: 0.1 + 0.2 is stored as 0.3,
    // not 0.30000000000000004.
    SetCell(r, oldStride, std::round(sum * 10000.0) / 10000.0);
  }
  Column agg;
  agg.name = shape.aggregateName;
  // The new column has no table or origin, so Update does not try to write it.
  cols_.push_back(agg);
  index_.insert(agg.name.toLower(), static_cast<int>(cols_.size()) - 1);
}

// Drops the rows, the pending edit, the filter and the sort, but keeps the connection, the SQL and
// the columns. The recordset stays attached until it is destroyed or opened on another connection.
void Recordset::Close() {
  if (!open_) return;
  open_ = false;
  pending_ = Pending();
  cells_.Reset(0);
  deleted_.clear();
  view_.clear();
  children_.clear();
  journal_.clear();
  filter_ = Criteria();
  filterText_.clear();
  sortKeys_.clear();
  sortText_.clear();
  pos_ = -1;
  emit rowsReset();
  emit currentChanged();
}

// Runs the same SQL and parameters again and puts the filter and sort back. The cursor goes to the
// first row, and bookmarks taken before are row numbers of the old load, so they must not be used
// afterwards.
void Recordset::Requery() {
  if (!open_ || !cn_) throw DbError(kErrObjectClosed, QStringLiteral("No se permite esta operación si el objeto está cerrado."));
  const Criteria filter = filter_;
  const QString filterText = filterText_;
  const QString sortText = sortText_;
  const bool shaped = shaped_;
  const ShapeSpec shape = shape_;
  Load(*cn_, sql_, params_);
  if (shaped) ApplyShape(shape);
  filter_ = filter;
  filterText_ = filterText;
  sortText_ = sortText;
  // Parsed again because the keys are column indexes, and only after ApplyShape, so that a sort by
  // the aggregate column finds it.
  sortKeys_ = ParseSort(sortText);
  BuildView(false);
}

void Recordset::SetBaseTable(const QString& table) {
  baseTable_ = table;
  // The choice outlives this load: later opens and requeries keep the table instead of taking the
  // first column's.
  baseTableSet_ = true;
  keyCache_.clear();
}

QString Recordset::FieldName(int i) const {
  if (i < 0 || i >= FieldCount()) throw DbError(kErrItemNotFound, QStringLiteral("Campo inexistente: %1").arg(i));
  return cols_[i].name;
}

// Looks a name up without regard to case and returns -1 when it is not there. A qualified name
// that is not indexed is tried again by its last part, so "a.Nombre", with an alias from the SQL,
// finds the first column called Nombre.
int Recordset::FieldIndex(const QString& name) const {
  auto it = index_.constFind(name.toLower());
  if (it != index_.constEnd()) return *it;
  if (name.contains(QLatin1Char('.'))) {
    it = index_.constFind(Unqualified(name).toLower());
    if (it != index_.constEnd()) return *it;
  }
  return -1;
}

QStringList Recordset::FieldNames() const {
  QStringList out;
  for (const Column& c : cols_) out << c.name;
  return out;
}

int Recordset::ColumnOrThrow(const QString& name) const {
  const int i = FieldIndex(name);
  if (i < 0) throw DbError(kErrItemNotFound, QStringLiteral("No se encontró el campo '%1' en el conjunto de registros.").arg(name));
  return i;
}

// Translates the cursor into a row of cells_: with view_ {4, 1, 7} and pos_ 2 the current row is
// 7. It gives -1 when there is none.
int Recordset::CurrentRow() const { return HasCurrent() ? view_[pos_] : -1; }

QVariant Recordset::Value(int index) const {
  if (index < 0 || index >= FieldCount()) throw DbError(kErrItemNotFound, QStringLiteral("Campo inexistente: %1").arg(index));
  // An edit in progress is read before the stored row, so callers see what they have just set; a
  // row begun with AddNew has no stored cells at all.
  if (pending_.active) return pending_.values[index];
  const int row = CurrentRow();
  if (row < 0) {
    throw DbError(kErrBofEof, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó; la operación "
                                             "requiere un registro actual."));
  }
  return Cell(row, index);
}

QVariant Recordset::Value(const QString& name) const { return Value(ColumnOrThrow(name)); }

QString Recordset::Text(const QString& name) const {
  const QVariant v = Value(name);
  return sys::IsNullValue(v) ? QString() : v.toString();
}

qint64 Recordset::Long(const QString& name) const {
  const QVariant v = Value(name);
  return sys::IsNullValue(v) ? 0 : v.toLongLong();
}

double Recordset::Double(const QString& name) const {
  const QVariant v = Value(name);
  return sys::IsNullValue(v) ? 0.0 : v.toDouble();
}

QDate Recordset::Date(const QString& name) const {
  const QVariant v = Value(name);
  if (sys::IsNullValue(v)) return QDate();
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  // Only the date part of a text is read: "2016-05-03 10:20:00" gives 2016-05-03. A text that is
  // not an ISO date gives an invalid QDate.
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

bool Recordset::IsNull(const QString& name) const { return sys::IsNullValue(Value(name)); }

void Recordset::SetValue(const QString& name, const QVariant& value) { SetValue(ColumnOrThrow(name), value); }

void Recordset::SetValue(int col, const QVariant& value) {
  if (col < 0 || col >= FieldCount()) throw DbError(kErrItemNotFound, QStringLiteral("Campo inexistente: %1").arg(col));
  // Converted before the edit begins, so a value refused here leaves no pending edit behind.
  const QVariant stored = cols_[col].numeric ? NumberFor(cols_[col].name, ToStorage(value)) : ToStorage(value);
  if (!pending_.active) {
    const int row = CurrentRow();
    if (row < 0) {
      throw DbError(kErrBofEof, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó; la operación "
                                               "requiere un registro actual."));
    }
    // The first value set starts the edit with a copy of the whole row; the stored cells stay
    // untouched until Update, which still needs the old key values.
    pending_.active = true;
    pending_.isNew = false;
    pending_.row = row;
    pending_.values = cells_.RowValues(row);
    pending_.changed.assign(cols_.size(), false);
  }
  // The mark is only ever set, never taken back: 5 changed to 7 and then to 5 again is still
  // written. On a new row a Null over the initial Null is no change, so the column stays out of
  // the INSERT.
  if (!SameValue(pending_.values[col], stored)) pending_.changed[col] = true;
  pending_.values[col] = stored;
  emit valuesChanged();
}

Recordset* Recordset::Child(const QString& name) const {
  if (!shaped_ || name.compare(shape_.childName, Qt::CaseInsensitive) != 0) {
    throw DbError(kErrItemNotFound, QStringLiteral("No se encontró el campo '%1' en el conjunto de registros.").arg(name));
  }
  const int row = CurrentRow();
  if (row < 0 || row >= static_cast<int>(children_.size())) {
    throw DbError(kErrBofEof, QStringLiteral("BOF o EOF es True; la operación requiere un registro actual."));
  }
  // Children are indexed by row number, not by position, so sorting and filtering do not disturb
  // them. The pointer belongs to children_ and is lost on Close or Requery.
  return children_[row].get();
}

// Reads the stored cells, not the pending edit, and answers an empty value outside the range
// instead of throwing.
QVariant Recordset::ValueAt(int position, int column) const {
  if (position < 0 || position >= static_cast<int>(view_.size()) || column < 0 || column >= FieldCount()) return QVariant();
  return Cell(view_[position], column);
}

Recordset::Bookmark Recordset::BookmarkAt(int position) const {
  if (position < 0 || position >= static_cast<int>(view_.size())) return -1;
  return view_[position];
}

void Recordset::DropPending() {
  if (!pending_.active) return;
  pending_ = Pending();
}

// The moves and Find pass through here. Positions run from -1 (BOF) to the size of view_ (EOF),
// and anything beyond is brought back to those ends. currentChanged is emitted even when the
// position stays the same.
void Recordset::SetPos(int pos) {
  const bool hadPending = pending_.active;
  DropPending();  // a move never writes a pending edit
  afterDelete_ = false;
  const int n = static_cast<int>(view_.size());
  pos_ = std::clamp(pos, -1, n);
  emit currentChanged();
  if (hadPending) emit valuesChanged();
}

void Recordset::MoveFirst() {
  if (!open_) return;
  SetPos(0);
}

void Recordset::MoveLast() {
  if (!open_) return;
  SetPos(view_.empty() ? 0 : static_cast<int>(view_.size()) - 1);
}

void Recordset::MoveNext() {
  if (!open_) return;
  // Delete closed the gap, so the cursor already stands on the next row. With view_ {4, 1, 7} and
  // row 1 deleted, position 1 is row 7; the first MoveNext stays there and only clears the flag,
  // so a loop that deletes and moves on skips nothing.
  if (afterDelete_) {
    SetPos(pos_);
    return;
  }
  if (pos_ >= static_cast<int>(view_.size())) return;
  SetPos(pos_ + 1);
}

void Recordset::MovePrevious() {
  if (!open_) return;
  if (pos_ < 0) return;
  SetPos(pos_ - 1);
}

void Recordset::SetAbsolutePosition(int position) {
  if (!open_) return;
  // Positions count from 0, and SetPos clamps the ones out of range.
  SetPos(position);
}

Recordset::Bookmark Recordset::GetBookmark() const {
  const int row = CurrentRow();
  if (row < 0) throw DbError(kErrBofEof, QStringLiteral("BOF o EOF es True; la operación requiere un registro actual."));
  return row;
}

void Recordset::SetBookmark(Bookmark bookmark) {
  if (!open_) return;
  // A bookmark is a row number, so it survives a new sort. When the filter or a deletion has taken
  // the row out of view_, the cursor goes to EOF.
  const auto it = std::find(view_.begin(), view_.end(), static_cast<int>(bookmark));
  SetPos(it == view_.end() ? static_cast<int>(view_.size()) : static_cast<int>(it - view_.begin()));
}

bool Recordset::Find(const QString& criterion, int skip, bool forward) {
  return Find(Criterion::Parse(criterion), skip, forward);
}

// Searches the view from the cursor and moves to the first match. Without one the cursor ends at
// EOF going forward or at BOF going backward, and in both cases SetPos drops a pending edit. An
// unknown column throws before the cursor moves.
bool Recordset::Find(const Criterion& criterion, int skip, bool forward) {
  if (!open_) throw DbError(kErrObjectClosed, QStringLiteral("No se permite esta operación si el objeto está cerrado."));
  const int col = ColumnOrThrow(criterion.column);
  const int n = static_cast<int>(view_.size());
  if (forward) {
    // With skip 0 the current row is tested too; 1 starts at the one after it. BOF counts as
    // position 0.
    for (int i = std::max(pos_, 0) + skip; i < n; ++i) {
      if (Matches(criterion, CellView(view_[i], col))) {
        SetPos(i);
        return true;
      }
    }
    SetPos(n);
  } else {
    // EOF counts as the last row: with 5 rows and pos_ 5, skip 0 starts at 4.
    for (int i = std::min(pos_, n - 1) - skip; i >= 0; --i) {
      if (Matches(criterion, CellView(view_[i], col))) {
        SetPos(i);
        return true;
      }
    }
    SetPos(-1);
  }
  return false;
}

bool Recordset::RowMatches(int row) const {
  if (filter_.Empty()) return true;
  for (const auto& group : filter_.any) {
    bool all = true;
    for (const Criterion& c : group) {
      const int col = FieldIndex(c.column);
      // A criterion on a column that is not there fails its group instead of throwing; SetFilter
      // has already refused such names, but a requery may bring other columns.
      if (col < 0 || !Matches(c, CellView(row, col))) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

// Rebuilds view_ from the rows not deleted that pass the filter, then sorts it. A pending edit is
// dropped. With keepCurrent the cursor follows its row to the new position; otherwise, or when the
// row is no longer listed, it goes to the first one.
void Recordset::BuildView(bool keepCurrent) {
  // Taken before view_ is cleared, since the row number is read through it.
  const int current = keepCurrent ? CurrentRow() : -1;
  const int rows = cells_.Rows();
  view_.clear();
  view_.reserve(rows);
  for (int r = 0; r < rows; ++r) {
    if (!deleted_[r] && RowMatches(r)) view_.push_back(r);
  }
  if (!sortKeys_.empty()) {
    // The sort is stable, so rows with equal keys keep the order in which they were loaded.
    std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) {
      for (const auto& [col, desc] : sortKeys_) {
        const db::Cell& x = cells_.At(a, col);
        const db::Cell& y = cells_.At(b, col);
        // Two texts are compared over the characters in cells_ without copying them, as this runs
        // many times per sort; other pairs go through CompareValues.
        const int c = x.kind() == db::Cell::Kind::Text && y.kind() == db::Cell::Kind::Text
                          ? CompareText(QString::fromRawData(x.text().data(), x.text().size()),
                                        QString::fromRawData(y.text().data(), y.text().size()))
                          : CompareValues(CellView(a, col), CellView(b, col));
        // Equal keys pass on to the next one, and full equality returns false in both directions,
        // as the sort requires of a strict order.
        if (c != 0) return desc ? c > 0 : c < 0;
      }
      return false;
    });
  }
  DropPending();
  afterDelete_ = false;
  // In an empty view position 0 is also its size, which means EOF.
  pos_ = 0;
  if (current >= 0) {
    const auto it = std::find(view_.begin(), view_.end(), current);
    if (it != view_.end()) pos_ = static_cast<int>(it - view_.begin());
  }
  emit rowsReset();
  emit currentChanged();
}

void Recordset::SetFilter(const QString& filter) {
  SetFilter(Criteria::Parse(filter), filter.trimmed());
}

void Recordset::SetFilter(const Criteria& filter, const QString& text) {
  if (!open_) throw DbError(kErrObjectClosed, QStringLiteral("No se permite esta operación si el objeto está cerrado."));
  // Every column is checked before filter_ is replaced, so a wrong name leaves the old filter in
  // force.
  for (const auto& group : filter.any)
    for (const Criterion& c : group) ColumnOrThrow(c.column);
  filter_ = filter;
  filterText_ = filter.Empty() ? QString() : text;
  BuildView(false);
}

// Turns a text such as "[Nombre] DESC, Marca" into pairs of column index and descending flag, here
// Nombre with true and Marca with false. An empty text gives no keys, which leaves the load order.
std::vector<std::pair<int, bool>> Recordset::ParseSort(const QString& sort) const {
  std::vector<std::pair<int, bool>> keys;
  for (const QString& part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList words = part.simplified().split(QLatin1Char(' '));
    if (words.isEmpty() || words.size() > 2) throw DbError(kErrArgument, QStringLiteral("Orden incorrecto: %1").arg(sort));
    bool desc = false;
    if (words.size() == 2) {
      if (words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
        desc = true;
      else if (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
        throw DbError(kErrArgument, QStringLiteral("Orden incorrecto: %1").arg(sort));
    }
    QString col = words[0];
    if (col.startsWith(QLatin1Char('[')) && col.endsWith(QLatin1Char(']'))) col = col.mid(1, col.size() - 2);
    keys.emplace_back(ColumnOrThrow(col), desc);
  }
  return keys;
}

void Recordset::SetSort(const QString& sort) {
  if (!open_) throw DbError(kErrObjectClosed, QStringLiteral("No se permite esta operación si el objeto está cerrado."));
  sortKeys_ = ParseSort(sort);
  sortText_ = sort.trimmed();
  // Unlike a new filter, a new sort keeps the cursor on its row.
  BuildView(true);
}

void Recordset::AddNew() {
  if (!open_) throw DbError(kErrObjectClosed, QStringLiteral("No se permite esta operación si el objeto está cerrado."));
  DropPending();
  // For a new row pending_.row holds a view position, while SetValue stores a row number of cells_
  // there; isNew tells which one it is.
  pending_.active = true;
  pending_.isNew = true;
  pending_.row = pos_;  // where to return on CancelUpdate
  pending_.values.assign(cols_.size(), QVariant());
  pending_.changed.assign(cols_.size(), false);
  emit currentChanged();
  emit valuesChanged();
}

// Names the columns that locate a row of the base table, in key order. The answer is cached until
// the next load or SetBaseTable.
QStringList Recordset::KeyColumns() {
  if (!keyCache_.isEmpty()) return keyCache_;
  if (baseTable_.isEmpty() || !cn_) throw DbError(kErrSql, QStringLiteral("El conjunto de registros no es actualizable."));
  Statement st;
  st.s = cn_->Prepare(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"));
  cn_->Bind(st.s, {baseTable_});
  while (sqlite3_step(st.s) == SQLITE_ROW) keyCache_ << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
  if (keyCache_.isEmpty()) {
    // A table without a key is located by every one of its columns that the recordset holds.
    for (const Column& c : cols_)
      if (c.table.compare(baseTable_, Qt::CaseInsensitive) == 0) keyCache_ << c.origin;
  }
  return keyCache_;
}

// Appends the WHERE and its values after whatever params already holds, so an UPDATE must add its
// SET values first to match the order of the marks. A key column that the query did not select
// throws, since the row could not be told from others.
void Recordset::WriteWhereKey(QString& sql, QVariantList& params, int row, const QStringList& keys) const {
  QStringList terms;
  for (const QString& key : keys) {
    int col = -1;
    for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
      if (cols_[i].table.compare(baseTable_, Qt::CaseInsensitive) == 0 &&
          cols_[i].origin.compare(key, Qt::CaseInsensitive) == 0) {
        col = i;
        break;
      }
    }
    if (col < 0) {
      throw DbError(kErrSql, QStringLiteral("No se puede ubicar la fila: falta la columna clave %1.").arg(key));
    }
    // The stored value is used, not the pending one, so a key can itself be edited: changing 5 to
    // 8 sets 8 where the key is 5.
    const QVariant v = Cell(row, col);
    if (sys::IsNullValue(v)) {
      // In SQL a comparison with = is not true for Null, so a Null needs its own test.
      terms << QStringLiteral("\"%1\" IS NULL").arg(key);
    } else {
      terms << QStringLiteral("\"%1\" = ?").arg(key);
      params << v;
    }
  }
  sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

// Copies back what the database made of an inserted row, such as defaults and an automatic key.
// Columns of other tables keep what they had, and a row that is not found is left as it was
// written.
void Recordset::RereadRow(int row, qint64 rowid) {
  Statement st;
  st.s = cn_->Prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = ?").arg(baseTable_));
  cn_->Bind(st.s, {rowid});
  if (sqlite3_step(st.s) != SQLITE_ROW) return;
  const int n = sqlite3_column_count(st.s);
  for (int i = 0; i < n; ++i) {
    const QString name = QString::fromUtf8(sqlite3_column_name(st.s, i));
    for (int c = 0; c < static_cast<int>(cols_.size()); ++c) {
      if (cols_[c].table.compare(baseTable_, Qt::CaseInsensitive) == 0 &&
          cols_[c].origin.compare(name, Qt::CaseInsensitive) == 0) {
        SetCell(row, c, ColumnValue(st.s, i));
      }
    }
  }
}

// Notes a change so that OnRollback can undo it; outside a transaction there is nothing to undo.
// The old values are read from cells_, so an update must be journaled before the new ones are
// stored.
void Recordset::Journal(JournalEntry::Kind kind, int row, int viewIndex) {
  if (!cn_ || cn_->TransactionLevel() == 0) return;
  JournalEntry e{kind, row, cn_->TransactionLevel(), {}, viewIndex};
  if (kind != JournalEntry::Inserted) {
    e.before = cells_.RowValues(row);
  }
  journal_.push_back(std::move(e));
}

// Writes the pending edit to the database first and to memory after it. When the SQL fails, the
// edit stays pending and cells_ is unchanged.
void Recordset::Update() {
  if (!open_) throw DbError(kErrObjectClosed, QStringLiteral("No se permite esta operación si el objeto está cerrado."));
  if (!pending_.active) return;
  if (!cn_) throw DbError(kErrObjectClosed, QStringLiteral("La conexión con la base de datos está cerrada."));
  if (baseTable_.isEmpty()) throw DbError(kErrSql, QStringLiteral("El conjunto de registros no es actualizable."));
  QStringList names;
  QVariantList values;
  for (int c = 0; c < static_cast<int>(cols_.size()); ++c) {
    if (!pending_.changed[c]) continue;
    // Columns of joined tables and computed ones are left out of the SQL; their new values stay
    // only in memory.
    if (cols_[c].table.compare(baseTable_, Qt::CaseInsensitive) != 0 || cols_[c].origin.isEmpty()) continue;
    names << cols_[c].origin;
    values << pending_.values[c];
  }
  if (pending_.isNew) {
    QString sql;
    if (names.isEmpty()) {
      sql = QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(baseTable_);
    } else {
      QStringList quoted, marks;
      for (const QString& n : names) {
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
        marks << QStringLiteral("?");
      }
      sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(baseTable_, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    cn_->Execute(sql, values);  // on failure the pending row stays for a retry
    // Read right after the INSERT, before another insert on this connection can replace it.
    const qint64 rowid = cn_->LastInsertRowId();
    const int row = cells_.Rows();
    cells_.AppendRow();
    cells_.PutRow(row, pending_.values);
    deleted_.push_back(false);
    // children_ is indexed by row, so a shaped recordset needs an entry for the new row too, here
    // a recordset that is not open.
    if (shaped_) children_.push_back(std::make_shared<Recordset>());
    RereadRow(row, rowid);
    // The new row goes last whatever the filter and sort say, and stays there until the next
    // BuildView.
    view_.push_back(row);
    Journal(JournalEntry::Inserted, row, static_cast<int>(view_.size()) - 1);
    pending_ = Pending();
    afterDelete_ = false;
    pos_ = static_cast<int>(view_.size()) - 1;
    emit rowsReset();
    emit currentChanged();
    emit valuesChanged();
    return;
  }
  const int row = pending_.row;
  if (!names.isEmpty()) {
    QStringList sets;
    for (const QString& n : names) sets << QStringLiteral("\"%1\" = ?").arg(n);
    QString sql = QStringLiteral("UPDATE \"%1\" SET %2").arg(baseTable_, sets.join(QStringLiteral(", ")));
    QVariantList params = values;
    WriteWhereKey(sql, params, row, KeyColumns());
    const int changed = cn_->Execute(sql, params);
    // The row was changed or deleted since it was read, so its old key no longer matches; the edit
    // remains pending.
    if (changed == 0) {
      throw DbError(kErrSql, QStringLiteral("No se encuentra la fila para actualizar: algunos valores pueden "
                                            "haber cambiado desde la última lectura."));
    }
  }
  Journal(JournalEntry::Updated, row, pos_);
  cells_.PutRow(row, pending_.values);
  pending_ = Pending();
  emit valuesChanged();
}

void Recordset::CancelUpdate() {
  if (!pending_.active) return;
  const bool wasNew = pending_.isNew;
  const int back = pending_.row;
  pending_ = Pending();
  if (wasNew) {
    // An AddNew returns to the position it started from; cancelling an edit leaves the cursor
    // where it is.
    pos_ = std::clamp(back, -1, static_cast<int>(view_.size()));
    emit currentChanged();
  }
  emit valuesChanged();
}

// Deletes the current row from the base table and then from the view. On a row begun with AddNew
// it only cancels, as the database has nothing yet.
void Recordset::Delete() {
  if (!open_) throw DbError(kErrObjectClosed, QStringLiteral("No se permite esta operación si el objeto está cerrado."));
  if (pending_.active && pending_.isNew) {
    CancelUpdate();
    return;
  }
  const int row = CurrentRow();
  if (row < 0) throw DbError(kErrBofEof, QStringLiteral("BOF o EOF es True; la operación requiere un registro actual."));
  if (!cn_) throw DbError(kErrObjectClosed, QStringLiteral("La conexión con la base de datos está cerrada."));
  if (baseTable_.isEmpty()) throw DbError(kErrSql, QStringLiteral("El conjunto de registros no es actualizable."));
  QString sql = QStringLiteral("DELETE FROM \"%1\"").arg(baseTable_);
  QVariantList params;
  WriteWhereKey(sql, params, row, KeyColumns());
  cn_->Execute(sql, params);
  pending_ = Pending();
  Journal(JournalEntry::Deleted, row, pos_);
  // The row is marked and keeps its place in cells_, so the numbers held by bookmarks, children_
  // and the journal stay valid and a rollback can bring it back.
  deleted_[row] = true;
  view_.erase(view_.begin() + pos_);
  afterDelete_ = true;  // the cursor now stands on the row that followed
  emit rowsReset();
  emit currentChanged();
}

int Recordset::EditMode() const {
  if (!pending_.active) return adEditNone;
  return pending_.isNew ? adEditAdd : adEditInProgress;
}

// A nested commit hands its entries to the level outside, which may still roll back: committing
// level 2 turns them into level 1. Committing level 1 makes the changes final, so they are
// forgotten.
void Recordset::OnCommit(int level) {
  for (auto it = journal_.begin(); it != journal_.end();) {
    if (it->level >= level) {
      if (level <= 1) {
        it = journal_.erase(it);
        continue;
      }
      it->level = level - 1;
    }
    ++it;
  }
}

// Undoes in memory the changes made at this level or deeper, and drops a pending edit.
void Recordset::OnRollback(int level) {
  bool touched = pending_.active;
  pending_ = Pending();
  // Newest first, so a row changed more than once ends at its oldest values: 5 to 7 to 9 goes back
  // to 7 and then to 5.
  while (!journal_.empty() && journal_.back().level >= level) {
    const JournalEntry e = std::move(journal_.back());
    journal_.pop_back();
    touched = true;
    switch (e.kind) {
      case JournalEntry::Inserted:
        // An inserted row is marked deleted instead of removed, which would shift the rows after
        // it.
        deleted_[e.row] = true;
        break;
      case JournalEntry::Updated:
      case JournalEntry::Deleted:
        cells_.PutRow(e.row, e.before);
        deleted_[e.row] = false;
        break;
    }
  }
  // The rebuild puts restored rows back in their sorted place and keeps the cursor on its row if
  // that is still listed.
  if (touched && open_) BuildView(true);
}

}  // namespace db
