#include "platform/report/renderer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/report/code128.h"
#include "platform/report/error.h"
#include "platform/report/snapshot.h"
#include "platform/sys/variant.h"
#include "platform/sys/vbformat.h"

namespace report {
namespace {

const QString kFamily = QStringLiteral("DejaVu Sans");
constexpr int kQuietModules = 10;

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

QFont MakeFont(const Font& f) {
  QFont font(kFamily);
  // Outlines as designed: hinting is for screens and only costs time on paper and in PDF files.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setPointSizeF(f.size);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  return font;
}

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

QString Formatted(const QVariant& value, const QString& format) {
  if (sys::IsNullValue(value)) return QString();
  return sys::Format(value, format);
}

class PagePainter {
 public:
  PagePainter(const Snapshot& s, int page, QPainter& p)
      : s_(s), l_(*s.layout), page_(page), p_(p), mm_(*p.device()) {}

  void Paint() {
    const QList<double> offsets = l_.copyOffsets.isEmpty() ? QList<double>{0.0} : l_.copyOffsets;
    for (int copy = 0; copy < offsets.size(); ++copy) {
      dx_ = l_.marginLeft;
      dy_ = l_.marginTop + offsets[copy];
      for (const Element& e : l_.elements) {
        if (e.copy >= 0 && e.copy != copy) continue;
        if (e.visibleIf.present &&
            !ConditionHolds(s_.Value(page_, e.visibleIf.dataset, e.visibleIf.column), e.visibleIf.op, e.visibleIf.value))
          continue;
        p_.save();
        Draw(e);
        p_.restore();
      }
    }
  }

 private:
  QRectF Box(const Element& e) const { return mm_.Rect(dx_ + e.x, dy_ + e.y, e.w, e.h); }

  void DrawText(const QRectF& box, const QString& text, const Element& e) {
    p_.setFont(MakeFont(e.font));
    p_.setPen(Qt::black);
    p_.drawText(box, AlignFlags(e.align, e.wrap), text);
  }

  void Draw(const Element& e) {
    switch (e.kind) {
      case Element::Kind::Text: DrawText(Box(e), e.text, e); break;
      case Element::Kind::Field: DrawText(Box(e), Formatted(s_.Value(page_, e.dataset, e.column), e.format), e); break;
      case Element::Kind::Line: {
        p_.setPen(QPen(Qt::black, mm_.X(e.penWidth)));
        p_.drawLine(QPointF(mm_.X(dx_ + e.x), mm_.Y(dy_ + e.y)), QPointF(mm_.X(dx_ + e.x2), mm_.Y(dy_ + e.y2)));
        break;
      }
      case Element::Kind::Rect: {
        p_.setPen(e.penWidth > 0 ? QPen(Qt::black, mm_.X(e.penWidth)) : QPen(Qt::NoPen));
        p_.setBrush(e.fill ? QBrush(QColor(0xdd, 0xdd, 0xdd)) : QBrush(Qt::NoBrush));
        p_.drawRect(Box(e));
        break;
      }
      case Element::Kind::Mark:
        if (ConditionHolds(s_.Value(page_, e.when.dataset, e.when.column), e.when.op, e.when.value))
          DrawText(Box(e), QStringLiteral("X"), e);
        break;
      case Element::Kind::Table: DrawTable(e); break;
      case Element::Kind::Code128: DrawBars(e); break;
    }
  }

  void DrawTable(const Element& e) {
    const Rows* rows = s_.DatasetOn(page_, e.dataset);
    if (!rows) return;
    int matchIndex = -1;
    QVariant pageValue;
    if (!e.matchColumn.isEmpty()) {
      matchIndex = rows->Column(e.matchColumn);
      pageValue = s_.Value(page_, l_.pageDataset, e.pageColumn);
    }
    p_.setFont(MakeFont(e.font));
    p_.setPen(Qt::black);
    int shown = 0;
    for (const QVariantList& row : rows->rows) {
      if (matchIndex >= 0 && !ConditionHolds(row.value(matchIndex), QStringLiteral("=="), pageValue)) continue;
      if (e.maxRows > 0 && shown >= e.maxRows) break;
      double x = dx_ + e.x;
      const double y = dy_ + e.y + shown * e.rowHeight;
      for (const TableColumn& c : e.columns) {
        const QString text = Formatted(row.value(rows->Column(c.column)), c.format);
        p_.drawText(mm_.Rect(x, y, c.width, e.rowHeight), AlignFlags(c.align, false), text);
        x += c.width;
      }
      ++shown;
    }
  }

  void DrawBars(const Element& e) {
    const QVariant v = s_.Value(page_, e.dataset, e.column);
    if (sys::IsNullValue(v) || v.toString().isEmpty()) return;
    const QList<int> values = Code128Values(v.toString(), nullptr);
    if (values.isEmpty()) return;  // refused when the snapshot was taken
    const QList<bool> modules = Code128Modules(values);
    // Module edges on whole device units: every module is the same whole number of units wide.
    const double module = std::max(1.0, std::round(mm_.X(e.module)));
    const double left = std::round(mm_.X(dx_ + e.x) + kQuietModules * module);
    const double top = std::round(mm_.Y(dy_ + e.y));
    const double height = std::round(mm_.Y(e.barHeight));
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setPen(Qt::NoPen);
    p_.setBrush(Qt::black);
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
    if (!e.captionColumn.isEmpty()) {
      const QString caption = Formatted(s_.Value(page_, e.dataset, e.captionColumn), QString());
      const double width = (modules.size() + 2 * kQuietModules) * module;
      p_.setFont(MakeFont(e.font));
      p_.setPen(Qt::black);
      const double captionHeight = mm_.Y(e.font.size * 25.4 / 72.0 * 1.6);
      p_.drawText(QRectF(std::round(mm_.X(dx_ + e.x)), top + height, width, captionHeight),
                  Qt::AlignHCenter | Qt::AlignTop, caption);
    }
  }

  const Snapshot& s_;
  const Layout& l_;
  int page_;
  QPainter& p_;
  Mm mm_;
  double dx_ = 0, dy_ = 0;
};

}  // namespace

void RenderPage(const Snapshot& snapshot, int page, QPainter& painter) {
  if (!snapshot.layout || page < 0 || page >= snapshot.pageCount) return;
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  PagePainter(snapshot, page, painter).Paint();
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
  // The file appears whole or not at all: it is written beside its place under a temporary name and
  // renamed over it once complete (an existing file stays as it was until then).
  const QString cannotWrite = QStringLiteral("No se puede escribir el archivo \"%1\"").arg(path);
  QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.vorkal-XXXXXX.pdf"));
  if (!file.open()) throw ReportError(cannotWrite + QStringLiteral(": ") + file.errorString());
  bool written = false;
  {
    QPdfWriter writer(&file);
    writer.setTitle(snapshot.title);
    writer.setCreator(QStringLiteral("VORKAL"));
    writer.setResolution(600);
    SetupPagedDevice(snapshot, writer);
    written = RenderAll(snapshot, writer);
  }
  file.close();
  if (!written || file.error() != QFileDevice::NoError) throw ReportError(cannotWrite + QLatin1Char('.'));
  if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
    throw ReportError(cannotWrite + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
  file.setAutoRemove(false);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ReadOther);
}

}  // namespace report
