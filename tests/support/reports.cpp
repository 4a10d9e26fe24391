/*
 * Runs pdftotext and zbarimg as child processes and parses their standard output into pages,
 * placed words and bar code texts. A tool that cannot start or overruns 60 seconds gives an empty
 * list, as a bar code search that found nothing does, so HaveTool is what tells an absent tool
 * apart. RenderToImage makes the kind of picture that DecodeBarcodes can read.
 */
#include "support/reports.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/report/renderer.h"
#include "platform/report/snapshot.h"

namespace testsupport {

QString WriteReportFile(const QString& folder, const QString& fileName, const QByteArray& json) {
  const QString path = QDir(folder).absoluteFilePath(fileName);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(json);
  return path;
}

bool HaveTool(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

QStringList PdfPages(const QString& pdfPath) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
  // pdftotext ends a page with a form feed, so two pages split into three pieces; just one blank
  // tail is dropped, and a blank last page keeps its entry.
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

QList<QList<PdfWord>> PdfWords(const QString& pdfPath) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression tag(QStringLiteral(
      "<page\\b|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  constexpr double kMmPerPoint = 25.4 / 72;
  QList<QList<PdfWord>> pages;
  // Page and word tags match in document order, so a word belongs to the page appended last.
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      pages.append(QList<PdfWord>());
      continue;
    }
    if (pages.isEmpty()) continue;
    QString text = m.captured(5);
    // The ampersand entity is decoded last: done first, an escaped "&amp;lt;" would become "&lt;"
    // and then "<", instead of ending as "&lt;".
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
    const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
    pages.last().append(PdfWord{text, QRectF(QPointF(x0, y0) * kMmPerPoint, QPointF(x1, y1) * kMmPerPoint)});
  }
  return pages;
}

QImage RenderToImage(const report::Snapshot& snapshot, int page, int dpi) {
  const double mmPerInch = 25.4;
  const auto& l = *snapshot.layout;
  // Paper sizes are in mm: 210 mm at 300 dpi is 210 / 25.4 * 300, rounded to 2480 pixels.
  QImage image(qRound(l.PaperWidth() / mmPerInch * dpi), qRound(l.PaperHeight() / mmPerInch * dpi),
               QImage::Format_RGB32);
  // Set before the painter opens, which takes its logical resolution from the image; 300 dpi is
  // 11811 dots per metre.
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  report::RenderPage(snapshot, page, painter);
  painter.end();
  return image;
}

QStringList DecodeBarcodes(const QImage& image) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("bars.png"));
  image.save(png);
  QProcess p;
  p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
  // The exit code is not looked at, because zbarimg also ends non-zero when it finds no symbol.
  if (!p.waitForFinished(60000)) return {};
  QStringList codes = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  codes.sort();
  return codes;
}

}  // namespace testsupport
