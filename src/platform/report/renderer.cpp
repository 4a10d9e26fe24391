#include "platform/report/renderer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

#include "platform/report/code128.h"
#include "platform/report/error.h"
#include "platform/report/snapshot.h"
#include "platform/sys/archivo.h"
#include "platform/sys/variant.h"
#include "platform/sys/vbformat.h"

namespace report {
namespace {

const QString kFamily = QStringLiteral("DejaVu Sans");

// Millimetres to device units on one device.
class Mm {
 public:
  explicit Mm(const QPaintDevice& d) : sx_(d.logicalDpiX() / 25.4), sy_(d.logicalDpiY() / 25.4) {}
  double X(double mm) const { return mm * sx_; }
  double Y(double mm) const { return mm * sy_; }
  QRectF Rect(double x, double y, double w, double h) const { return QRectF(X(x), Y(y), X(w), Y(h)); }
  double sx() const { return sx_; }

 private:
  double sx_, sy_;
};

// Type is laid out and drawn at one size of a whole number of pixels to the em, then scaled to the size it
// is printed at. A font asked for at a size in points is set by the font engine at a whole number of
// device pixels, which at 600 dpi makes 8 points 0.5 % wider than 8 points and at 1200 dpi 0.25 %
// narrower: texts measured at one resolution and drawn at another would not keep their measure. Scaled
// from one size, a text takes the same millimetres on every device, as measured: its glyphs' advances are
// those of the reference size, whatever the device rounds. The size is large enough for those advances
// to be as the font designs them to a small fraction of a millimetre, and small enough for the font
// engine to keep its glyphs in its cache (above some 300 pixels it measures each glyph anew, several
// times slower).
constexpr int kEmUnits = 256;

// The font of a text at the reference size, kEmUnits pixels to the em.
QFont TypeFont(const Font& f) {
  QFont font(kFamily);
  // Outlines as designed: hinting is for screens and only costs time on paper and in PDF files.
  font.setHintingPreference(QFont::PreferNoHinting);
  // No ligatures: "fi" stays two letters, so that the text read back from a PDF is the text printed.
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setPixelSize(kEmUnits);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  return font;
}

// Millimetres per unit of the reference size at a size in points.
double MmPerUnit(double points) { return points * 25.4 / 72.0 / kEmUnits; }

int AlignFlags(const QString& align, bool wrap) {
  int flags = Qt::AlignVCenter;
  if (align == QLatin1String("right"))
    flags |= Qt::AlignRight;
  else if (align == QLatin1String("center"))
    flags |= Qt::AlignHCenter;
  else
    flags |= Qt::AlignLeft;
  if (wrap) flags = (flags & ~Qt::AlignVCenter) | Qt::AlignTop | Qt::TextWordWrap;
  return flags;
}

// A table cell's flags: centred in its row's height, and wrapped within it when its column says so, a word
// wider than the column broken inside it.
int CellFlags(const TableColumn& c) {
  return AlignFlags(c.align, false) | (c.wrap ? Qt::TextWordWrap | Qt::TextWrapAnywhere : 0);
}

// A value as the layout asks: by a format the program named for the print, else by the pattern.
QString Formatted(const Snapshot& s, const QVariant& value, const QString& format) {
  if (!format.isEmpty()) {
    const auto named = s.formats.constFind(format);
    if (named != s.formats.constEnd() && *named) return (*named)(value);
  }
  if (sys::IsNullValue(value)) return QString();
  return sys::Format(value, format);
}

// Text measured at the reference size (TypeFont) and scaled to its size, as the painter draws it.
class Measurer {
 public:
  Measurer() : device_(1, 1, QImage::Format_RGB32) {
    device_.setDotsPerMeterX(qRound(1200 / 0.0254));
    device_.setDotsPerMeterY(qRound(1200 / 0.0254));
  }
  // The size (mm) a text takes in one line, or wrapped to a width (mm); the wrapped text's lines in
  // *lines when asked.
  QSizeF Size(const Font& f, const QString& text, double wrapWidth, int flags, QString* lines = nullptr) const {
    const QFontMetricsF& fm = Metrics(f);
    const double mm = MmPerUnit(f.size);
    if (wrapWidth > 0) {
      const QString wrapped = Wrapped(f, text, wrapWidth, (flags & Qt::TextWrapAnywhere) != 0);
      const QRectF r =
          fm.boundingRect(QRectF(0, 0, 1e9, 1e9), flags & ~(Qt::TextWordWrap | Qt::TextWrapAnywhere), wrapped);
      if (lines) *lines = wrapped;
      return QSizeF(r.width() * mm, r.height() * mm);
    }
    return QSizeF(fm.horizontalAdvance(text) * mm, fm.height() * mm);
  }

  // A text broken into lines at a width (mm) as word wrapping breaks it (with anywhere, a word wider than
  // the line is broken inside it too), with a line break ending each line. This is the one place texts
  // are broken into lines: free-standing texts and table cells alike, and the painter draws the lines
  // as they were broken here.
  QString Wrapped(const Font& f, const QString& text, double wrapWidth, bool anywhere = false) const {
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, TypeFont(f), &device_);
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    const double width = wrapWidth / MmPerUnit(f.size);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      QString s = t.mid(line.textStart(), line.textLength());
      while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
      lines << s;
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
  }

 private:
  // The metrics of the reference font, made once for each style: every size is a scale of them.
  const QFontMetricsF& Metrics(const Font& f) const {
    const int key = (f.bold ? 1 : 0) | (f.italic ? 2 : 0);
    auto it = metrics_.constFind(key);
    if (it == metrics_.constEnd()) it = metrics_.insert(key, QFontMetricsF(TypeFont(f), &device_));
    return it.value();
  }

  QImage device_;
  mutable QHash<int, QFontMetricsF> metrics_;
};

const Measurer& TheMeasurer() {
  static const Measurer m;
  return m;
}

// A text's room: what it may not reach at the box's sides, so that neighbours never touch.
constexpr double kSidePadding = 0.15;  // mm
// Each side of a table cell (mm): with the padding, the texts of two neighbouring columns stand at least
// 2 mm apart, whatever their alignment.
constexpr double kCellInset = 0.85;

// The text as the painter draws it: a wrapped text broken into the lines it was measured in (kept by
// the last measurement), any other as it is.
void Drawn(Placed& p) {
  if (!(p.flags & Qt::TextWordWrap)) p.drawn = p.text;
}

// Below this size a free-standing text that the box has the height for takes more lines before it is
// drawn smaller: on one line it stays close to the size of its neighbours (points).
constexpr double kOneLineFloor = 7.0;

// Fits a text into its box: the element's size when it fits, else smaller (a wrapping text is wrapped at
// every size). A text that may take lines (a text or a field with mayTakeLines, or one that wraps) is
// drawn smaller only down to kOneLineFloor as it stands; then it is broken into more lines at the box's
// width where the box has the height, from the element's size down to kOneLineFloor, at words and, for a
// word wider than the box, inside the word; only then is it drawn smaller, in lines broken at words, and
// last broken inside its words. A table cell without wrap stays on one line, down to kMinFontSize. Leaves
// fits false when even the smallest size is too big.
void Fit(Placed& p, bool mayTakeLines = false) {
  if (p.text.isEmpty()) return;
  const bool wrap = (p.flags & Qt::TextWordWrap) != 0;
  const bool takesLines = wrap || mayTakeLines;
  const double roomW = std::max(0.1, p.box.width() - 2 * kSidePadding);
  const double roomH = p.box.height();
  const Measurer& m = TheMeasurer();
  const double size0 = p.font.size;
  auto fitsAt = [&](double size, bool wrapped) {
    Font f = p.font;
    f.size = size;
    p.needed = m.Size(f, p.text, wrapped ? roomW : 0, p.flags, &p.drawn);
    return p.needed.width() <= roomW + 1e-6 && p.needed.height() <= roomH + 1e-6;
  };
  auto take = [&](double size) {
    p.font.size = size;
    Drawn(p);
  };
  if (fitsAt(size0, wrap)) return take(size0);
  const double floor = takesLines ? std::min(size0, kOneLineFloor) : kMinFontSize;
  // A first guess from the proportions, then down in small steps.
  double size = size0;
  if (!wrap && p.needed.width() > roomW) size = std::min(size, size * roomW / p.needed.width());
  size = std::floor(size * 4) / 4;
  for (; size >= floor - 1e-9; size -= 0.25)
    if (fitsAt(size, wrap)) return take(size);
  if (takesLines) {
    const int flags = p.flags;
    // More lines where the box has the height, from the element's size down to the floor: broken at
    // words, and a word wider than the box broken inside it.
    p.flags |= Qt::TextWordWrap | Qt::TextWrapAnywhere;
    for (size = size0; size >= floor - 1e-9; size -= 0.25)
      if (fitsAt(size, true)) return take(size);
    // Below the floor: in lines broken at words, smaller; last, words broken inside them.
    for (const int more : {int(Qt::TextWordWrap), int(Qt::TextWordWrap | Qt::TextWrapAnywhere)}) {
      p.flags = flags | more;
      for (size = floor - 0.25; size >= kMinFontSize - 1e-9; size -= 0.25)
        if (fitsAt(size, true)) return take(size);
    }
    p.flags = flags;
  }
  fitsAt(kMinFontSize, wrap);
  p.fits = false;
  take(kMinFontSize);
}

// Sets a text to one given size (a table column's) and tells whether it fits its box there.
void FitAt(Placed& p, double size) {
  p.font.size = size;
  if (p.text.isEmpty()) return;
  const bool wrap = (p.flags & Qt::TextWordWrap) != 0;
  const double roomW = std::max(0.1, p.box.width() - 2 * kSidePadding);
  p.needed = TheMeasurer().Size(p.font, p.text, wrap ? roomW : 0, p.flags, &p.drawn);
  p.fits = p.needed.width() <= roomW + 1e-6 && p.needed.height() <= p.box.height() + 1e-6;
  Drawn(p);
}

// A table measured over every row it shows in the print (see MeasureTables in renderer.h).
TableMeasure MeasureTable(const Snapshot& s, const Element& e) {
  TableMeasure m;
  m.sizes = QList<double>(e.columns.size(), e.font.size);
  m.tallRows.resize(s.pageRows);
  const Measurer& measurer = TheMeasurer();
  // The room of a cell's text, and the height the box leaves a row below the heading.
  auto roomOf = [&](const TableColumn& col) { return std::max(0.1, col.width - 2 * kCellInset - 2 * kSidePadding); };
  const double room = e.h - e.headingHeight;
  // The height of one line of a wrapped column at a size, measured once for each column and size.
  QHash<QPair<int, double>, double> lineHeights;
  auto lineHeight = [&](int c, const Font& f, double width, int flags) {
    auto known = lineHeights.constFind({c, f.size});
    if (known == lineHeights.constEnd())
      known = lineHeights.insert({c, f.size}, measurer.Size(f, QStringLiteral("X"), width, flags).height());
    return *known;
  };
  // Each wrapped value's height at the size it was last measured at: a row whose column keeps that size
  // takes its height from it rather than measuring the value again.
  struct Measured {
    double size;
    double height;
  };
  QList<QHash<QPair<const Rows*, int>, Measured>> measured(e.columns.size());
  // The rows of each page row; a dataset that does not depend on the page is measured once.
  struct Shown {
    int pageRow;
    const Rows* rows;
    QList<int> indexes;
  };
  QList<Shown> shown;
  for (int row = 0; row < s.pageRows; ++row) {
    if (e.visibleIf.present && !ConditionHolds(s.ValueOnRow(row, e.visibleIf.dataset, e.visibleIf.column),
                                               e.visibleIf.op, e.visibleIf.value))
      continue;
    if (const Rows* rows = s.DatasetOnRow(row, e.dataset)) shown << Shown{row, rows, s.TableRows(row, e)};
  }
  QSet<QPair<const Rows*, int>> seen;
  for (const Shown& part : shown) {
    for (int index : part.indexes) {
      if (seen.contains({part.rows, index})) continue;
      seen.insert({part.rows, index});
      for (int c = 0; c < e.columns.size(); ++c) {
        const TableColumn& col = e.columns[c];
        const QString text = Formatted(s, part.rows->rows[index].value(part.rows->Column(col.column)), col.format);
        if (text.isEmpty()) continue;
        if (!col.wrap) {
          // On one line in the row: the size the column has so far, or smaller until it fits.
          Placed p;
          p.box = QRectF(0, 0, col.width - 2 * kCellInset, e.rowHeight);
          p.text = text;
          p.font = e.font;
          p.font.size = m.sizes[c];
          p.flags = CellFlags(col);
          Fit(p);
          m.sizes[c] = std::min(m.sizes[c], p.font.size);
          continue;
        }
        // Wrapped at the column's width, a word wider than the column broken inside it: the value takes
        // more lines of a taller row at the column's size, which is smaller only where its lines would not
        // fit the table's box.
        const int flags = CellFlags(col);
        const double width = roomOf(col);
        Font f = e.font;
        for (f.size = m.sizes[c]; f.size > kMinFontSize; f.size -= 0.25) {
          const QSizeF needed = measurer.Size(f, text, width, flags);
          if (needed.width() <= width + 1e-6 &&
              e.rowHeight + needed.height() - lineHeight(c, f, width, flags) <= room + 1e-6) {
            measured[c].insert({part.rows, index}, {f.size, needed.height()});
            break;
          }
        }
        m.sizes[c] = std::max(kMinFontSize, f.size);
      }
    }
  }
  // A row whose wrapped value takes more than one line is taller by those lines.
  QHash<QPair<const Rows*, int>, double> heights;
  for (const Shown& part : shown) {
    for (int index : part.indexes) {
      auto known = heights.constFind({part.rows, index});
      if (known == heights.constEnd()) {
        double height = e.rowHeight;
        for (int c = 0; c < e.columns.size(); ++c) {
          const TableColumn& col = e.columns[c];
          if (!col.wrap) continue;
          const QString text = Formatted(s, part.rows->rows[index].value(part.rows->Column(col.column)), col.format);
          if (text.isEmpty()) continue;
          Font f = e.font;
          f.size = m.sizes[c];
          const double width = roomOf(col);
          const int flags = CellFlags(col);
          const auto known = measured[c].constFind({part.rows, index});
          const double needed = known != measured[c].constEnd() && known->size == f.size
                                    ? known->height
                                    : measurer.Size(f, text, width, flags).height();
          height = std::max(height, e.rowHeight + needed - lineHeight(c, f, width, flags));
        }
        known = heights.insert({part.rows, index}, height);
      }
      if (*known > e.rowHeight + 1e-9) m.tallRows[part.pageRow].insert(index, *known);
    }
  }
  return m;
}

class Placer {
 public:
  Placer(const Snapshot& s, int page) : s_(s), l_(*s.layout), page_(page) {}

  QList<Placed> Place() {
    if (page_ < 0 || page_ >= s_.sheets.size()) return out_;
    sheet_ = &s_.sheets[page_];
    const QList<double> offsets = l_.copyOffsets.isEmpty() ? QList<double>{0.0} : l_.copyOffsets;
    for (int copy = 0; copy < offsets.size(); ++copy) {
      copy_ = copy;
      dx_ = l_.marginLeft;
      dy_ = l_.marginTop + offsets[copy];
      for (const Element& e : l_.elements) {
        if (e.copy >= 0 && e.copy != copy) continue;
        if (!e.after.isEmpty()) continue;  // placed with its table
        if (!s_.Visible(page_, e)) continue;
        PlaceElement(e, dy_);
      }
    }
    return out_;
  }

 private:
  Placed Item(Placed::What what, const Element& e, const QRectF& box) {
    Placed p;
    p.what = what;
    p.element = &e;
    p.copy = copy_;
    p.box = box;
    p.font = e.font;
    return p;
  }

  void AddText(const Element& e, const QRectF& box, const QString& text, const QString& align, bool wrap,
               const Font& font) {
    Placed p = Item(Placed::What::Text, e, box);
    p.text = text;
    p.font = font;
    p.flags = AlignFlags(align, wrap);
    Fit(p, true);
    out_ << p;
  }

  // An element at its place; top is where its y counts from.
  void PlaceElement(const Element& e, double top) {
    const QRectF box(dx_ + e.x, top + e.y, e.w, e.h);
    switch (e.kind) {
      case Element::Kind::Text: AddText(e, box, e.text, e.align, e.wrap, e.font); break;
      case Element::Kind::Field: {
        const QString text = e.IsSheetField() ? QStringLiteral("Hoja %1 de %2").arg(page_ + 1).arg(s_.sheets.size())
                                              : Formatted(s_, s_.Value(page_, e.dataset, e.column), e.format);
        AddText(e, box, text, e.align, e.wrap, e.font);
        break;
      }
      case Element::Kind::Line: {
        Placed p = Item(Placed::What::Line, e, QRectF(QPointF(dx_ + e.x, top + e.y), QPointF(dx_ + e.x2, top + e.y2)));
        out_ << p;
        break;
      }
      case Element::Kind::Rect: out_ << Item(Placed::What::Rect, e, box); break;
      case Element::Kind::Mark:
        if (ConditionHolds(s_.Value(page_, e.when.dataset, e.when.column), e.when.op, e.when.value))
          AddText(e, box, QStringLiteral("X"), e.align, false, e.font);
        break;
      case Element::Kind::Table: PlaceTable(e, top); break;
      case Element::Kind::Code128: PlaceBars(e, top); break;
    }
  }

  void PlaceTable(const Element& e, double top) {
    const TableSlice slice = sheet_->tables.value(e.index);
    const Rows* rows = s_.DatasetOn(page_, e.dataset);
    const double x0 = dx_ + e.x;
    const double y0 = top + e.y;
    if (e.headingHeight > 0 && (!slice.rows.isEmpty() || slice.after)) {
      Font bold = e.font;
      bold.bold = true;
      double x = x0;
      for (const TableColumn& c : e.columns) {
        if (!c.caption.isEmpty())
          AddText(e, QRectF(x + kCellInset, y0, c.width - 2 * kCellInset, e.headingHeight), c.caption, c.align, false,
                  bold);
        x += c.width;
      }
    }
    double y = y0 + e.headingHeight;
    if (rows && !slice.rows.isEmpty()) {
      const auto measured = s_.tables.constFind(e.index);
      const QList<double> sizes = measured != s_.tables.constEnd() ? measured->sizes : MeasureTable(s_, e).sizes;
      const int pageRow = s_.PageRowOf(page_);
      for (int index : slice.rows) {
        const QVariantList& row = rows->rows[index];
        const double height = s_.RowHeight(pageRow, e, index);
        double x = x0;
        for (int c = 0; c < e.columns.size(); ++c) {
          const TableColumn& col = e.columns[c];
          Placed p = Item(Placed::What::Text, e, QRectF(x + kCellInset, y, col.width - 2 * kCellInset, height));
          p.text = Formatted(s_, row.value(rows->Column(col.column)), col.format);
          p.flags = CellFlags(col);
          FitAt(p, sizes.value(c, e.font.size));
          out_ << p;
          x += col.width;
        }
        y += height;
      }
    }
    if (!slice.after) return;
    // The elements after the table, below its last row on this sheet.
    for (const Element& a : l_.elements) {
      if (a.after != e.name || e.name.isEmpty()) continue;
      if (a.copy >= 0 && a.copy != copy_) continue;
      if (!s_.Visible(page_, a)) continue;
      PlaceElement(a, y);
    }
  }

  void PlaceBars(const Element& e, double top) {
    const QVariant v = s_.Value(page_, e.dataset, e.column);
    if (sys::IsNullValue(v) || v.toString().isEmpty()) return;
    const QList<int> values = Code128Values(v.toString(), nullptr);
    if (values.isEmpty()) return;  // refused when the snapshot was taken
    Placed p = Item(Placed::What::Bars, e, QRectF(dx_ + e.x, top + e.y, Code128Width(values, e.module), e.barHeight));
    p.modules = Code128Modules(values);
    p.module = e.module;
    out_ << p;
    if (!e.captionColumn.isEmpty()) {
      const double captionHeight = e.CaptionHeight();
      AddText(e, QRectF(p.box.left(), p.box.bottom(), p.box.width(), captionHeight),
              Formatted(s_, s_.Value(page_, e.dataset, e.captionColumn), QString()), QStringLiteral("center"), false,
              e.font);
      out_.last().flags = Qt::AlignHCenter | Qt::AlignTop;
    }
  }

  const Snapshot& s_;
  const Layout& l_;
  int page_;
  const Sheet* sheet_ = nullptr;
  int copy_ = 0;
  double dx_ = 0, dy_ = 0;
  QList<Placed> out_;
};

class PagePainter {
 public:
  PagePainter(QPainter& p) : p_(p), mm_(*p.device()) {}

  void Paint(const QList<Placed>& items) {
    for (const Placed& item : items) {
      p_.save();
      Draw(item);
      p_.restore();
    }
  }

 private:
  QRectF Box(const QRectF& mm) const { return mm_.Rect(mm.x(), mm.y(), mm.width(), mm.height()); }

  void Draw(const Placed& item) {
    const Element& e = *item.element;
    switch (item.what) {
      case Placed::What::Text: {
        if (item.text.isEmpty()) return;
        p_.setPen(Qt::black);
        const QRectF room(item.box.x() + kSidePadding, item.box.y(), item.box.width() - 2 * kSidePadding,
                          item.box.height());
        // The lines as measured, never wrapped again. A text that did not fit its box even at the
        // smallest size (a fault of the layout, which the report tests find) is cut at its box rather
        // than drawn over its neighbours.
        if (!item.fits) p_.setClipRect(Box(item.box), Qt::IntersectClip);
        // Drawn at the reference size, scaled to the text's size: the millimetres it was measured in.
        const double unit = MmPerUnit(item.font.size);
        p_.translate(mm_.X(room.x()), mm_.Y(room.y()));
        p_.scale(mm_.X(unit), mm_.Y(unit));
        p_.setFont(TypeFont(item.font));
        p_.drawText(QRectF(0, 0, room.width() / unit, room.height() / unit),
                    (item.flags & ~(Qt::TextWordWrap | Qt::TextWrapAnywhere)) | Qt::TextDontClip,
                    item.drawn.isNull() ? item.text : item.drawn);
        break;
      }
      case Placed::What::Line:
        p_.setPen(QPen(Qt::black, mm_.X(e.penWidth)));
        p_.drawLine(QPointF(mm_.X(item.box.left()), mm_.Y(item.box.top())),
                    QPointF(mm_.X(item.box.right()), mm_.Y(item.box.bottom())));
        break;
      case Placed::What::Rect:
        p_.setPen(e.penWidth > 0 ? QPen(Qt::black, mm_.X(e.penWidth)) : QPen(Qt::NoPen));
        p_.setBrush(e.fill ? QBrush(QColor(0xdd, 0xdd, 0xdd)) : QBrush(Qt::NoBrush));
        p_.drawRect(Box(item.box));
        break;
      case Placed::What::Bars: DrawBars(item); break;
    }
  }

  void DrawBars(const Placed& item) {
    // Module edges on whole device units: every module is the same whole number of units wide.
    const double module = std::max(1.0, std::round(mm_.X(item.module)));
    const double left = std::round(mm_.X(item.box.left()) + kCode128QuietModules * module);
    const double top = std::round(mm_.Y(item.box.top()));
    const double height = std::round(mm_.Y(item.box.height()));
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setPen(Qt::NoPen);
    p_.setBrush(Qt::black);
    const QList<bool>& modules = item.modules;
    int i = 0;
    while (i < modules.size()) {
      if (!modules[i]) {
        ++i;
        continue;
      }
      int j = i;
      while (j < modules.size() && modules[j]) ++j;
      p_.fillRect(QRectF(left + i * module, top, (j - i) * module, height), Qt::black);
      i = j;
    }
  }

  QPainter& p_;
  Mm mm_;
};

}  // namespace

QHash<int, TableMeasure> MeasureTables(const Snapshot& snapshot) {
  QHash<int, TableMeasure> tables;
  if (!snapshot.layout) return tables;
  for (const Element& e : snapshot.layout->elements)
    if (e.kind == Element::Kind::Table) tables.insert(e.index, MeasureTable(snapshot, e));
  return tables;
}

QList<Placed> PlaceSheet(const Snapshot& snapshot, int page) {
  if (!snapshot.layout) return {};
  return Placer(snapshot, page).Place();
}

void RenderPage(const Snapshot& snapshot, int page, QPainter& painter) {
  if (!snapshot.layout || page < 0 || page >= snapshot.pageCount) return;
  const QList<Placed> items = PlaceSheet(snapshot, page);
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  PagePainter(painter).Paint(items);
  painter.restore();
}

void SetupPagedDevice(const Snapshot& snapshot, QPagedPaintDevice& device) {
  const Layout& l = *snapshot.layout;
  const QPageSize size(QSizeF(l.pageWidth, l.pageHeight), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  device.setPageLayout(QPageLayout(size, l.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool RenderAll(const Snapshot& snapshot, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  for (int page = 0; page < snapshot.pageCount; ++page) {
    if (page > 0) device.newPage();
    RenderPage(snapshot, page, painter);
  }
  return painter.end();
}

void WritePdf(const Snapshot& snapshot, const QString& path) {
  // The document is made in memory and written through the program's one file writer: the file appears
  // whole or not at all (an existing file stays as it was), with the permissions the user's umask gives.
  QBuffer documento;
  documento.open(QIODevice::WriteOnly);
  bool written = false;
  {
    QPdfWriter writer(&documento);
    writer.setTitle(snapshot.title);
    writer.setCreator(QStringLiteral("VORKAL"));
    writer.setResolution(600);
    SetupPagedDevice(snapshot, writer);
    written = RenderAll(snapshot, writer);
  }
  if (!written) throw ReportError(QStringLiteral("No se puede escribir el archivo \"%1\".").arg(path));
  try {
    sys::EscribirArchivo(path, documento.data());
  } catch (const sys::ErrorArchivo& e) {
    throw ReportError(e.Description());
  }
}

}  // namespace report
