#pragma once
// A client-side cursor over the rows of a query: the stand-in for an ADO recordset.
// It loads all rows when opened, keeps a current row, a filter and a sort, and writes edits back to its
// base table by key. Moving the cursor never writes a pending edit: a pending edit is dropped by a move.
#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/criteria.h"
#include "platform/db/error.h"
#include "platform/db/row_store.h"

namespace db {

class Connection;

constexpr int adStateClosed = 0;
constexpr int adStateOpen = 1;
constexpr int adEditNone = 0;
constexpr int adEditInProgress = 1;
constexpr int adEditAdd = 2;

// A parent/child shape: each parent row carries a child recordset of the child query's rows that match
// it on the related columns, and an aggregate column summing one child column (0 when there are none).
struct ShapeSpec {
  QString childName;                                     // e.g. "DetRetenciones"
  QString childSql;                                      // all child rows for the parent query
  QVariantList childParams;
  std::vector<std::pair<QString, QString>> relate;       // parent column, child column
  QString aggregateName;                                 // e.g. "TRetenc"
  QString aggregateOf;                                   // child column summed
};

class Recordset : public QObject {
  Q_OBJECT
 public:
  using Bookmark = qint64;

  explicit Recordset(QObject* parent = nullptr);
  ~Recordset() override;

  // Runs the query and opens on its first row (at EOF when there is none). Opening an open recordset
  // is an error (kErrObjectOpen).
  void Open(Connection& cn, const QString& sql, const QVariantList& params = {});
  void OpenShaped(Connection& cn, const QString& sql, const QVariantList& params, const ShapeSpec& shape);
  void Close();
  // Runs the same query again, keeping filter and sort; the first row becomes current.
  void Requery();
  int State() const { return open_ ? adStateOpen : adStateClosed; }
  bool IsOpen() const { return open_; }
  QString Source() const { return sql_; }

  // The table that Update and Delete write to; by default the table of the first column.
  void SetBaseTable(const QString& table);
  QString BaseTable() const { return baseTable_; }

  // Columns.
  int FieldCount() const { return static_cast<int>(cols_.size()); }
  QString FieldName(int i) const;
  int FieldIndex(const QString& name) const;  // -1 when missing; case-insensitive
  bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
  QStringList FieldNames() const;

  // Values of the current row (a pending edit shows its new values). Reading without a current row
  // raises kErrBofEof; an unknown name raises kErrItemNotFound.
  QVariant Value(const QString& name) const;
  QVariant Value(int index) const;
  QVariant operator[](const QString& name) const { return Value(name); }
  QString Text(const QString& name) const;  // "" for Null
  qint64 Long(const QString& name) const;   // 0 for Null
  double Double(const QString& name) const; // 0 for Null
  QDate Date(const QString& name) const;    // invalid for Null
  bool IsNull(const QString& name) const;
  // Sets a field of the current row; starts an edit when none is pending. A column declared numeric takes
  // numbers only: a text that is a number ("12", "2.5") is taken as that number, an empty text as Null,
  // and any other text raises kErrTypeMismatch with nothing changed.
  void SetValue(const QString& name, const QVariant& value);
  // The same by the field's position (0 = first column); an index out of range raises kErrItemNotFound.
  void SetValue(int index, const QVariant& value);
  // The child recordset of the current row of a shaped recordset.
  Recordset* Child(const QString& name) const;

  // Values of any visible row by its position (0-based), for grids and lists.
  QVariant ValueAt(int position, int column) const;
  Bookmark BookmarkAt(int position) const;

  // Navigation.
  bool Bof() const { return open_ && (pos_ < 0 || view_.empty()); }
  bool Eof() const { return !open_ || pos_ >= static_cast<int>(view_.size()); }
  bool HasCurrent() const { return open_ && pos_ >= 0 && pos_ < static_cast<int>(view_.size()); }
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  int RecordCount() const { return open_ ? static_cast<int>(view_.size()) : -1; }
  int AbsolutePosition() const { return pos_; }  // 0-based; -1 at BOF, RecordCount() at EOF
  void SetAbsolutePosition(int position);

  Bookmark GetBookmark() const;
  void SetBookmark(Bookmark bookmark);  // a row hidden by the filter leaves the cursor at EOF

  // Searches from the current row (inclusive), or from skip rows further; not found leaves the cursor at
  // EOF (forward) or BOF (backward). Returns whether a row was found.
  bool Find(const QString& criterion, int skip = 0, bool forward = true);
  bool Find(const Criterion& criterion, int skip = 0, bool forward = true);

  // Filter and sort persist until changed; setting a filter makes the first visible row current,
  // setting a sort keeps the current row.
  void SetFilter(const QString& filter);
  void SetFilter(const Criteria& filter, const QString& text = QStringLiteral("<criteria>"));
  QString Filter() const { return filterText_; }
  void SetSort(const QString& sort);
  QString Sort() const { return sortText_; }

  // Editing.
  void AddNew();
  void Update();
  void CancelUpdate();
  void Delete();
  int EditMode() const;

  // Called by the connection when a transaction level is committed or rolled back.
  void OnCommit(int level);
  void OnRollback(int level);
  void ConnectionGone() { cn_ = nullptr; }

 signals:
  void rowsReset();       // the set of rows or their order changed (open, close, requery, filter, sort)
  void currentChanged();  // another row became current
  void valuesChanged();   // values of the current row changed (edit, update, cancel)

 private:
  struct Column {
    QString name;
    QString table;   // origin table, empty for computed columns
    QString origin;  // origin column name
    bool numeric = false;  // declared INTEGER, INT, REAL, NUMERIC ... (numeric affinity)
  };
  struct Pending {
    bool active = false;
    bool isNew = false;
    int row = -1;  // storage row being edited (unused when new)
    std::vector<QVariant> values;
    std::vector<bool> changed;
  };
  struct JournalEntry {
    enum Kind { Inserted, Updated, Deleted } kind;
    int row;
    int level;
    std::vector<QVariant> before;
    int viewIndex;
  };

  void OpenWith(Connection& cn, const QString& sql, const QVariantList& params, const ShapeSpec* shape);
  void Load(Connection& cn, const QString& sql, const QVariantList& params);
  void BuildView(bool keepCurrent);
  int ColumnOrThrow(const QString& name) const;
  int CurrentRow() const;  // storage row or -1
  QVariant Cell(int row, int col) const { return cells_.Get(cells_.At(row, col)); }
  QVariant CellView(int row, int col) const { return cells_.View(cells_.At(row, col)); }
  void SetCell(int row, int col, const QVariant& v) { cells_.Put(cells_.Row(row)[col], v); }
  bool RowMatches(int row) const;
  void DropPending();
  void SetPos(int pos);
  QStringList KeyColumns();
  void WriteWhereKey(QString& sql, QVariantList& params, int row, const QStringList& keys) const;
  void RereadRow(int row, qint64 rowid);
  void Journal(JournalEntry::Kind kind, int row, int viewIndex);
  void ApplyShape(const ShapeSpec& shape);
  std::vector<std::pair<int, bool>> ParseSort(const QString& sort) const;

  Connection* cn_ = nullptr;
  QString sql_;
  QVariantList params_;
  bool open_ = false;
  std::vector<Column> cols_;
  QHash<QString, int> index_;  // lower-case name -> column
  RowStore cells_;               // all loaded rows
  std::vector<bool> deleted_;    // storage rows deleted through this recordset
  std::vector<int> view_;        // visible rows (after filter and sort), as storage rows
  int pos_ = -1;
  bool afterDelete_ = false;  // the current row was just deleted: the cursor already stands on the next one
  QString baseTable_;
  bool baseTableSet_ = false;
  QStringList keyCache_;
  QString filterText_;
  Criteria filter_;
  QString sortText_;
  std::vector<std::pair<int, bool>> sortKeys_;  // column, descending
  Pending pending_;
  std::vector<JournalEntry> journal_;
  // Shape
  bool shaped_ = false;
  ShapeSpec shape_;
  std::vector<std::shared_ptr<Recordset>> children_;  // per storage row
};

}  // namespace db
