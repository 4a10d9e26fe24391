#pragma once
// A report file: one JSON document (format "vorkal-layout/1") that says where each value of a dataset
// stands on the page, in millimetres. Loading reads and checks the document's shape; the columns that
// the elements name are checked against the statements when the report is printed (snapshot.h).
//
//   {
//     "format": "vorkal-layout/1",
//     "page": { "size": "A4", "orientation": "portrait",
//               "margins": { "left": 10, "top": 10, "right": 10, "bottom": 10 } },
//     "datasets": {
//       "main": { "sql": "SELECT * FROM tmpHeadDDJJMensual", "rows": "one" },
//       "act":  { "sql": "SELECT * FROM Lineas WHERE NIbrutos = :main.NIbrutos", "rows": "many" }
//     },
//     "subreports": { "Actividades": "act" },
//     "pages": { "dataset": "main" },            // or "single"
//     "copies": [ { "name": "Banco", "offset": 0 }, { "name": "Contribuyente", "offset": 99 } ],
//     "elements": [ { "kind": "text", "x": 10, "y": 10, "w": 60, "h": 5, "text": "Anticipo" }, ... ]
//   }
//
// HACKING.md ("Report files") describes every key.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <memory>

namespace report {

// One comparison of a column of a dataset's current row with a literal (visible_if, mark).
struct Condition {
  bool present = false;
  QString dataset;  // empty: the layout's default dataset
  QString column;
  QString op;       // == != < > <= >=
  QVariant value;   // a number or a text
};

struct Font {
  double size = 8.0;  // points
  bool bold = false;
  bool italic = false;
};

struct TableColumn {
  QString column;
  double width = 20.0;  // mm
  QString format;
  QString align = QStringLiteral("left");
  QString caption;  // the column's heading; a table draws a heading row when any column has one
  bool wrap = false;  // a long value goes on in further lines, and its row grows by them (renderer.h)
};

// Nothing is drawn closer than this to an edge of the paper (mm).
inline constexpr double kPaperClearance = 5.0;
// A text that does not fit its box is drawn smaller, down to this size (points).
inline constexpr double kMinFontSize = 5.0;
// A field naming this column shows the sheet among all the sheets of the print: "Hoja n de m".
inline const QString kSheetColumn = QStringLiteral("#Hoja");

struct Element {
  enum class Kind { Text, Field, Line, Rect, Mark, Table, Code128 };
  Kind kind = Kind::Text;
  QString kindName;
  QString name;    // optional, for messages
  int index = 0;   // position in the file, from 1
  double x = 0, y = 0, w = 0, h = 0;  // mm; a line goes from (x, y) to (x2, y2); a table's h is its box
  // Drawn once, after the last row of the table of this name, on the sheet that row is on: y (and y2)
  // count from the bottom of that row.
  QString after;
  double x2 = 0, y2 = 0;
  double penWidth = 0.2;  // mm, lines and rectangles
  bool fill = false;      // a rectangle filled light grey
  QString text;           // text: the literal
  QString dataset;        // field, mark, table, code128
  QString column;         // field, code128
  QString format;         // field
  QString align = QStringLiteral("left");  // left, center, right
  bool wrap = false;
  Font font;
  Condition visibleIf;
  Condition when;         // mark: the condition that draws the X
  int copy = -1;          // drawn only on this copy (from 0); -1 on every copy
  // "sheet": "first": drawn only on the first sheet of its page row, not on the sheets its tables
  // continue on (a table itself always continues; any other kind may carry it).
  bool firstSheetOnly = false;
  // table: its box is x, y, the columns' widths and h (the heading row, then as many rows as fit; the
  // rows beyond continue on further sheets of the page row)
  QList<TableColumn> columns;
  double rowHeight = 5.0;
  double headingHeight = 0;  // 0 when no column has a caption
  int maxRows = 0;        // 0: no limit; rows beyond it are not printed (a count the form fixes)
  QString matchColumn;    // only rows whose matchColumn equals the page row's pageColumn
  QString pageColumn;
  // code128
  double module = 0.254;  // mm
  double barHeight = 10.0;  // mm
  QString captionColumn;

  // "element 3 "name" (field)" for messages.
  QString Describe() const;
  bool IsSheetField() const { return kind == Kind::Field && column == kSheetColumn; }
  double TableWidth() const {
    double w = 0;
    for (const TableColumn& c : columns) w += c.width;
    return w;
  }
  // Rows of a table that fit its box.
  int RowsPerSheet() const { return static_cast<int>((h - headingHeight) / rowHeight + 1e-6); }
  // A line's lowest point, or a box's bottom, from y.
  double Bottom() const {
    if (kind == Kind::Line) return std::max(y, y2);
    if (kind == Kind::Code128) return y + barHeight + (captionColumn.isEmpty() ? 0.0 : CaptionHeight());
    return y + h;
  }
  // The height of the text under a bar code.
  double CaptionHeight() const { return font.size * 25.4 / 72.0 * 1.6; }
};

struct Dataset {
  QString name;
  QString sql;            // as written, with :dataset.column parameters
  bool many = false;      // "rows": "many"
  QString boundSql;       // the statement with ? in place of each parameter
  QList<QPair<QString, QString>> params;  // dataset, column of each ?, in order
};

struct Layout {
  QString file;  // absolute path, for messages
  // Page, mm.
  double pageWidth = 210, pageHeight = 297;
  bool landscape = false;
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
  QList<Dataset> datasets;           // by name (a JSON object keeps no order)
  QHash<QString, QString> subreports;  // lower-case name -> dataset name
  QHash<QString, QString> subreportNames;  // lower-case name -> name as written
  QString pageDataset;               // empty: a single page
  QList<double> copyOffsets;         // empty: one copy at 0
  QStringList copyNames;
  QList<Element> elements;

  const Dataset* FindDataset(const QString& name) const;
  // The dataset an element without one of its own reads: the page driver, else the dataset "main", else
  // the only dataset; empty when there is none of these.
  QString DefaultDataset() const;
  // The page size as laid out (landscape swaps width and height).
  double PaperWidth() const { return landscape ? pageHeight : pageWidth; }
  double PaperHeight() const { return landscape ? pageWidth : pageHeight; }
  // The height from the top margin to the bottom margin.
  double UsableHeight() const { return PaperHeight() - marginTop - marginBottom; }
  // The table an element is drawn after; nullptr when none.
  const Element* TableNamed(const QString& name) const;
  // The height of the elements drawn after a table (0 when there are none).
  double AfterHeight(const Element& table) const;
};

// Reads and checks a report file. Malformed JSON, a wrong format tag, an unknown key or element kind, a
// missing required key, a dataset or subreport referred to but not defined and a parameter naming an
// unknown dataset are errors (ReportError) naming the file and the element or name.
std::shared_ptr<const Layout> LoadLayout(const QString& path);
// The same from the document's text (path only names it in messages).
std::shared_ptr<const Layout> ParseLayout(const QByteArray& json, const QString& path);

// A report file name as the callers write it: "C:\...\qzn1217.rpt" or the program folder followed by
// "\qzn1217.rpt". Backslashes are folder separators; the result is a clean absolute path.
QString NormalizeReportPath(const QString& path);

}  // namespace report
