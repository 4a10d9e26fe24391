#pragma once
// Report tests: writing a small report file, reading back the text of a PDF (pdftotext) and the bar
// codes of an image (zbarimg). The tools come from poppler-utils and zbar-tools; a test that needs one
// skips when it is absent.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QImage;

namespace report {
struct Snapshot;
}

namespace testsupport {

// Writes a report file (its JSON text) into folder under fileName and returns its absolute path.
QString WriteReportFile(const QString& folder, const QString& fileName, const QByteArray& json);

// Whether a program is on the PATH.
bool HaveTool(const QString& program);

// The text of each page of a PDF file as pdftotext -layout gives it; empty when the tool failed.
QStringList PdfPages(const QString& pdfPath);

// A word of a PDF page as pdftotext -bbox reads it back: its text and where its glyphs stand (mm from
// the page's top-left corner, from the first glyph's origin to the last one's advance, the font's ascent
// to its descent).
struct PdfWord {
  QString text;
  QRectF box;
};

// The words of each page of a PDF file; empty when the tool failed.
QList<QList<PdfWord>> PdfWords(const QString& pdfPath);

// Renders page n of a snapshot onto a white image at the given resolution.
QImage RenderToImage(const report::Snapshot& snapshot, int page, int dpi);

// The bar codes zbarimg reads in an image saved as PNG, one text per symbol, sorted.
QStringList DecodeBarcodes(const QImage& image);

}  // namespace testsupport
