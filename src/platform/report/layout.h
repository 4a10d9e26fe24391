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
};

struct Element {
  enum class Kind { Text, Field, Line, Rect, Mark, Table, Code128 };
  Kind kind = Kind::Text;
  QString kindName;
  QString name;    // optional, for messages
  int index = 0;   // position in the file, from 1
  double x = 0, y = 0, w = 0, h = 0;  // mm; a line goes from (x, y) to (x2, y2)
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
  // table
  QList<TableColumn> columns;
  double rowHeight = 5.0;
  int maxRows = 0;        // 0: no limit
  QString matchColumn;    // only rows whose matchColumn equals the page row's pageColumn
  QString pageColumn;
  // code128
  double module = 0.254;  // mm
  double barHeight = 10.0;  // mm
  QString captionColumn;

  // "element 3 "name" (field)" for messages.
  QString Describe() const;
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
