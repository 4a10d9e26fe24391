#pragma once
// Paints the pages of a snapshot. One painting code serves the preview, the printer and PDF files: the
// caller hands a painter open on any paint device and the renderer places everything in millimetres
// from the paper's top-left corner, at the device's resolution. Texts are measured and drawn at one
// reference size scaled to theirs, so that a text takes the same millimetres on every device. Fonts are
// DejaVu Sans; a machine without it falls back to another family without failing.
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "platform/report/layout.h"

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

namespace report {

struct Snapshot;
struct TableMeasure;

// One thing the renderer draws on a sheet, laid out before anything is painted: where it stands (mm
// from the paper's top-left corner) and, for a text, the text and the size it is drawn at, shrunk or
// broken into lines to fit its box (a text or a field on one line down to 7 points, then on more lines
// where the box has the height, then smaller).
struct Placed {
  enum class What { Text, Line, Rect, Bars };
  What what = What::Text;
  const Element* element = nullptr;
  int copy = 0;
  QRectF box;          // mm; a line's box spans its two ends
  QString text;        // a text, a field's value, a table cell, a heading, an "X", a bar code's caption
  QString drawn;       // the text as drawn: a wrapped text with a line break ending each of its lines
  Font font;           // as drawn: its size may be below the element's
  int flags = 0;       // Qt alignment flags; Qt::TextWordWrap when the text is drawn in lines
  QSizeF needed;       // mm the text takes at that size (one line, or wrapped to the box's width)
  // false: even at the smallest size the text is larger than its box; it is drawn cut at its box
  bool fits = true;
  QList<bool> modules;  // bars: the symbol's modules, quiet zones not included
  double module = 0;    // bars: mm
};

// Measures every table of a snapshot over all its rows, once for the print (TakeSnapshot does it):
// - a column without wrap: the size its widest value needs on one line, down to kMinFontSize;
// - a column with wrap: the table's size, its values wrapped at the column's width and a word wider than
//   the column broken inside the word; smaller only where a value's lines are taller than the table's
//   box holds, and then only as small as needed. A value that takes more than one line makes its row
//   taller by those lines, so that the row keeps the room above and below its text that a row of one
//   line has.
// By the table element's index.
QHash<int, TableMeasure> MeasureTables(const Snapshot& snapshot);

// Lays sheet n (from 0) out: every element that is drawn on it, in drawing order, copies included.
QList<Placed> PlaceSheet(const Snapshot& snapshot, int page);

// Paints page n (from 0) of the snapshot with the painter, whose device is the page.
void RenderPage(const Snapshot& snapshot, int page, QPainter& painter);

// Sets a printer or PDF writer to the layout's paper (size, orientation, no margins of its own: the
// layout places everything from the paper's corner).
void SetupPagedDevice(const Snapshot& snapshot, QPagedPaintDevice& device);

// Paints every page onto a printer or PDF writer set up with SetupPagedDevice, one device page per page.
// Returns false when the device could not be painted on (a file that cannot be written).
bool RenderAll(const Snapshot& snapshot, QPagedPaintDevice& device);

// Writes the snapshot as a PDF file through QPdfWriter, titled with the snapshot's title, whole or not at
// all (sys::EscribirArchivo). A file that cannot be written is a ReportError naming it; a file that was
// there stays as it was.
void WritePdf(const Snapshot& snapshot, const QString& path);

}  // namespace report
