#include "support/reports.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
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
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

QImage RenderToImage(const report::Snapshot& snapshot, int page, int dpi) {
  const double mmPerInch = 25.4;
  const auto& l = *snapshot.layout;
  QImage image(qRound(l.PaperWidth() / mmPerInch * dpi), qRound(l.PaperHeight() / mmPerInch * dpi),
               QImage::Format_RGB32);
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
  if (!p.waitForFinished(60000)) return {};
  QStringList codes = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  codes.sort();
  return codes;
}

}  // namespace testsupport
