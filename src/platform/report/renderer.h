#pragma once
// Paints the pages of a snapshot. One painting code serves the preview, the printer and PDF files: the
// caller hands a painter open on any paint device and the renderer places everything in millimetres
// from the paper's top-left corner, at the device's resolution. Fonts are DejaVu Sans; a machine without
// it falls back to another family without failing.
#include <QString>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

namespace report {

struct Snapshot;

// Paints page n (from 0) of the snapshot with the painter, whose device is the page.
void RenderPage(const Snapshot& snapshot, int page, QPainter& painter);

// Sets a printer or PDF writer to the layout's paper (size, orientation, no margins of its own: the
// layout places everything from the paper's corner).
void SetupPagedDevice(const Snapshot& snapshot, QPagedPaintDevice& device);

// Paints every page onto a printer or PDF writer set up with SetupPagedDevice, one device page per page.
// Returns false when the device could not be painted on (a file that cannot be written).
bool RenderAll(const Snapshot& snapshot, QPagedPaintDevice& device);

// Writes the snapshot as a PDF file through QPdfWriter, titled with the snapshot's title. A file that
// cannot be written is a ReportError naming it.
void WritePdf(const Snapshot& snapshot, const QString& path);

}  // namespace report
