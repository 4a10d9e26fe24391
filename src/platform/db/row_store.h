#pragma once
// The rows a recordset has loaded: a table of cells, each holding one value in its own type, with the
// characters of the texts kept by the store.
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <string>
#include <vector>

namespace db {

// One value: Null, a whole number, a real, a text (by its place among the store's characters) or any
// other value (by its place in the store's list of other values). A text or other value belongs to the
// store that wrote the cell: the cell means nothing without it.
class Cell {
 public:
  enum class Kind : quint32 { Null, Integer, Real, Text, Other };

  Kind kind() const { return kind_; }
  qint64 integer() const { return integer_; }  // of an Integer
  double real() const { return real_; }        // of a Real
  // The characters of a Text, where the store keeps them: the view lasts as long as the store that wrote
  // the cell keeps its texts (see RowStore).
  QStringView text() const { return QStringView(text_, static_cast<qsizetype>(size_)); }

 private:
  friend class RowStore;
  Kind kind_ = Kind::Null;
  quint32 size_ = 0;  // of a Text, in UTF-16 units
  union {
    qint64 integer_ = 0;
    double real_;
    const char16_t* text_;
    size_t other_;  // of an Other, its place in the store's list
  };
};

// The cells, row after row, in blocks of a fixed number of rows: appending a row never moves the rows
// already there. The characters of the texts are written one after the other into chunks; a text cell
// costs its characters and no allocation of its own. A text once written stays where it is, even when
// its cell is written again, until the store is reset, assigned to or destroyed; a move hands the texts
// on to the store moved to without moving them.
class RowStore {
 public:
  RowStore() = default;
  RowStore(RowStore&& o) noexcept;
  RowStore& operator=(RowStore&& o) noexcept;
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;
  ~RowStore() = default;

  // Drops every row and value; the rows to come have `columns` cells.
  void Reset(int columns);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  Cell* Row(int row) { return blocks_[Block(row)].get() + Offset(row); }
  const Cell* Row(int row) const { return blocks_[Block(row)].get() + Offset(row); }
  const Cell& At(int row, int column) const { return Row(row)[column]; }
  // A new last row, every cell Null.
  Cell* AppendRow();
  // Gives every row one more column, Null.
  void Widen();

  // Writing a cell of this store. A text is copied into the store, so the value may be a view of a cell
  // of any store, this one included.
  void Put(Cell& cell, const QVariant& value);
  void PutInteger(Cell& cell, qint64 value);
  void PutReal(Cell& cell, double value);
  void PutUtf8(Cell& cell, const char* utf8, size_t bytes);
  // The same for a text read down `column`: equal to the last text written this way in that column (the
  // same bytes), it shares that text's characters instead of being decoded and kept again.
  void PutUtf8Shared(Cell& cell, int column, const char* utf8, size_t bytes);

  // A value of its own.
  QVariant Get(const Cell& cell) const;
  // A value whose text, if it is one, is a view of the store's characters (QString::fromRawData): it
  // must not outlive this store's texts (see above). What Sort, Find and Filter compare without copying.
  QVariant View(const Cell& cell) const;
  std::vector<QVariant> RowValues(int row) const;
  void PutRow(int row, const std::vector<QVariant>& values);

 private:
  static constexpr int kShift = 6;  // 64 rows a block
  static constexpr int kMask = (1 << kShift) - 1;
  static size_t Block(int row) { return static_cast<size_t>(row >> kShift); }
  size_t Offset(int row) const { return static_cast<size_t>(row & kMask) * static_cast<size_t>(columns_); }
  // Room for `units` UTF-16 units that stays where it is; GiveBack returns the end of the last room taken.
  char16_t* NewChars(size_t units);
  void GiveBack(const char16_t* end, size_t units);
  void PutOther(Cell& cell, const QVariant& value);
  static void PutText(Cell& cell, const char16_t* at, size_t units);

  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::unique_ptr<Cell[]>> blocks_;
  std::vector<std::unique_ptr<char16_t[]>> chunks_;  // the characters, chunk after chunk
  size_t lastChunk_ = 0;                              // units of the last chunk
  char16_t* next_ = nullptr;                          // its free room
  size_t left_ = 0;
  std::vector<QVariant> others_;
  // The last text PutUtf8Shared wrote in each column: its bytes and its cell.
  struct Shared {
    std::string bytes;
    Cell cell;
  };
  std::vector<Shared> shared_;
};

}  // namespace db
