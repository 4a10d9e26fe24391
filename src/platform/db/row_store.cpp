#include "platform/db/row_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace db {

namespace {

constexpr size_t kChunk = size_t(32) << 10;     // UTF-16 units of a full chunk
constexpr size_t kFirstChunk = size_t(1) << 10;  // and of a store's first
constexpr size_t kLongText = kFirstChunk / 2;    // a text longer than this has a chunk of its own
const char16_t kNoText[1] = {0};                 // where an empty text points
constexpr size_t kMaxText = std::numeric_limits<quint32>::max();

}  // namespace

RowStore::RowStore(RowStore&& o) noexcept { *this = std::move(o); }

RowStore& RowStore::operator=(RowStore&& o) noexcept {
  if (this == &o) return *this;
  columns_ = o.columns_;
  rows_ = std::exchange(o.rows_, 0);
  blocks_ = std::exchange(o.blocks_, {});
  chunks_ = std::exchange(o.chunks_, {});
  lastChunk_ = std::exchange(o.lastChunk_, 0);
  next_ = std::exchange(o.next_, nullptr);
  left_ = std::exchange(o.left_, 0);
  others_ = std::exchange(o.others_, {});
  shared_ = std::exchange(o.shared_, {});
  o.shared_.resize(static_cast<size_t>(o.columns_));
  return *this;
}

void RowStore::Reset(int columns) {
  *this = RowStore();
  columns_ = columns;
  shared_.resize(static_cast<size_t>(columns));
}

Cell* RowStore::AppendRow() {
  if ((rows_ & kMask) == 0) blocks_.push_back(std::make_unique<Cell[]>(static_cast<size_t>(columns_) << kShift));
  return Row(rows_++);
}

void RowStore::Widen() {
  const int old = columns_;
  const int rows = rows_;
  std::vector<std::unique_ptr<Cell[]>> blocks = std::exchange(blocks_, {});
  rows_ = 0;
  columns_ = old + 1;
  for (int r = 0; r < rows; ++r) {
    const Cell* from = blocks[Block(r)].get() + static_cast<size_t>(r & kMask) * static_cast<size_t>(old);
    std::copy(from, from + old, AppendRow());
  }
  shared_.resize(static_cast<size_t>(columns_));
}

char16_t* RowStore::NewChars(size_t units) {
  if (units > kLongText) {
    chunks_.push_back(std::unique_ptr<char16_t[]>(new char16_t[units]));
    return chunks_.back().get();
  }
  if (left_ < units) {
    // A store that holds few texts (a shaped recordset's children) takes a small chunk; each further
    // chunk is twice the last, up to kChunk.
    lastChunk_ = lastChunk_ == 0 ? kFirstChunk : std::min(kChunk, lastChunk_ * 2);
    chunks_.push_back(std::unique_ptr<char16_t[]>(new char16_t[lastChunk_]));
    next_ = chunks_.back().get();
    left_ = lastChunk_;
  }
  char16_t* out = next_;
  next_ += units;
  left_ -= units;
  return out;
}

void RowStore::GiveBack(const char16_t* end, size_t units) {
  if (units > 0 && end == next_) {
    next_ -= units;
    left_ += units;
  }
}

void RowStore::PutText(Cell& cell, const char16_t* at, size_t units) {
  cell.kind_ = Cell::Kind::Text;
  cell.size_ = static_cast<quint32>(units);
  cell.text_ = at;
}

void RowStore::PutOther(Cell& cell, const QVariant& value) {
  cell.kind_ = Cell::Kind::Other;
  cell.size_ = 0;
  cell.other_ = others_.size();
  others_.push_back(value);
}

void RowStore::PutInteger(Cell& cell, qint64 value) {
  cell.kind_ = Cell::Kind::Integer;
  cell.size_ = 0;
  cell.integer_ = value;
}

void RowStore::PutReal(Cell& cell, double value) {
  cell.kind_ = Cell::Kind::Real;
  cell.size_ = 0;
  cell.real_ = value;
}

void RowStore::PutUtf8(Cell& cell, const char* utf8, size_t bytes) {
  if (bytes == 0) {
    PutText(cell, kNoText, 0);
    return;
  }
  if (bytes > kMaxText) {
    Put(cell, QString::fromUtf8(utf8, static_cast<qsizetype>(bytes)));
    return;
  }
  // A text has at most as many UTF-16 units as UTF-8 bytes; most are plain ASCII, widened as they are
  // copied.
  char16_t* out = NewChars(bytes);
  size_t k = 0;
  while (k < bytes && static_cast<unsigned char>(utf8[k]) < 0x80) {
    out[k] = static_cast<char16_t>(utf8[k]);
    ++k;
  }
  size_t units = bytes;
  if (k < bytes) {
    const QString decoded = QString::fromUtf8(utf8, static_cast<qsizetype>(bytes));
    units = static_cast<size_t>(decoded.size());
    std::memcpy(out, decoded.utf16(), units * sizeof(char16_t));
    if (bytes <= kLongText) GiveBack(out + bytes, bytes - units);  // the room not used goes back to the chunk
  }
  PutText(cell, out, units);
}

void RowStore::PutUtf8Shared(Cell& cell, int column, const char* utf8, size_t bytes) {
  Shared& last = shared_[static_cast<size_t>(column)];
  if (last.cell.kind() != Cell::Kind::Text || last.bytes.size() != bytes ||
      (bytes > 0 && std::memcmp(last.bytes.data(), utf8, bytes) != 0)) {
    last.bytes.assign(utf8, bytes);
    PutUtf8(last.cell, utf8, bytes);
  }
  cell = last.cell;
}

void RowStore::Put(Cell& cell, const QVariant& value) {
  if (!value.isValid()) {
    cell = Cell();
    return;
  }
  if (!value.isNull()) {
    switch (value.typeId()) {
      case QMetaType::LongLong:
        PutInteger(cell, value.toLongLong());
        return;
      case QMetaType::Double:
        PutReal(cell, value.toDouble());
        return;
      case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(value.constData());
        const size_t units = static_cast<size_t>(t.size());
        if (t.isNull() || units > kMaxText) break;  // a null text stays null
        if (units == 0) {
          PutText(cell, kNoText, 0);
          return;
        }
        char16_t* at = NewChars(units);
        std::memcpy(at, t.utf16(), units * sizeof(char16_t));
        PutText(cell, at, units);
        return;
      }
      default:
        break;
    }
  }
  PutOther(cell, value);
}

QVariant RowStore::Get(const Cell& cell) const {
  switch (cell.kind()) {
    case Cell::Kind::Integer: return QVariant(static_cast<qlonglong>(cell.integer()));
    case Cell::Kind::Real: return QVariant(cell.real());
    case Cell::Kind::Text: return QVariant(cell.text().toString());
    case Cell::Kind::Other: return others_[cell.other_];
    case Cell::Kind::Null: break;
  }
  return QVariant();
}

QVariant RowStore::View(const Cell& cell) const {
  if (cell.kind() == Cell::Kind::Text) {
    const QStringView text = cell.text();
    return QVariant(QString::fromRawData(text.data(), text.size()));
  }
  return Get(cell);
}

std::vector<QVariant> RowStore::RowValues(int row) const {
  std::vector<QVariant> values;
  values.reserve(static_cast<size_t>(columns_));
  const Cell* r = Row(row);
  for (int c = 0; c < columns_; ++c) values.push_back(Get(r[c]));
  return values;
}

void RowStore::PutRow(int row, const std::vector<QVariant>& values) {
  Cell* r = Row(row);
  for (int c = 0; c < columns_ && c < static_cast<int>(values.size()); ++c) Put(r[c], values[c]);
}

}  // namespace db
