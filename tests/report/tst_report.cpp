// The report layer: report files and their checks, the snapshot of a print request, the pages as they
// come out in a PDF, the Code 128 bars as a scanner reads them, and the control's roles.
#include <QPdfWriter>
#include <QtTest>

#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/report/code128.h"
#include "platform/report/control.h"
#include "platform/report/error.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/report/snapshot.h"
#include "support/reports.h"
#include "support/testdb.h"

using report::Destination;
using report::ReportControl;
using report::ReportError;
using testsupport::Exec;

namespace {

// A page per sheet row, a table of the sheet's lines, a hidden element, three copies.
const QByteArray kSheets = R"({
  "format": "vorkal-layout/1",
  "page": { "size": "A4", "orientation": "portrait", "margins": { "left": 10, "top": 10, "right": 10, "bottom": 10 } },
  "datasets": {
    "hojas":  { "sql": "SELECT Hoja, Titulo, Importe FROM tstHoja ORDER BY Hoja", "rows": "many" },
    "lineas": { "sql": "SELECT Hoja, Detalle, Monto FROM tstLinea ORDER BY Hoja, Detalle", "rows": "many" },
    "total":  { "sql": "SELECT SUM(Monto) AS Total FROM tstLinea WHERE Hoja = :hojas.Hoja", "rows": "one" }
  },
  "subreports": { "Lineas": "lineas" },
  "pages": { "dataset": "hojas" },
  "copies": [ { "name": "Banco", "offset": 0 }, { "name": "Contribuyente", "offset": 90 } ],
  "elements": [
    { "kind": "text", "x": 0, "y": 0, "w": 80, "h": 6, "text": "PLANILLA DE PRUEBA", "font": { "size": 12, "bold": true } },
    { "kind": "text", "copy": 1, "x": 100, "y": 0, "w": 60, "h": 6, "text": "TALON CONTRIBUYENTE" },
    { "kind": "field", "name": "fldTitulo", "x": 0, "y": 8, "w": 80, "h": 6, "column": "Titulo" },
    { "kind": "field", "x": 100, "y": 8, "w": 40, "h": 6, "column": "Importe", "format": "#,##0.00", "align": "right" },
    { "kind": "text", "x": 0, "y": 16, "w": 80, "h": 6, "text": "IMPORTE GRANDE", "visible_if": { "column": "Importe", "op": ">", "value": 1000 } },
    { "kind": "line", "x": 0, "y": 24, "x2": 190, "y2": 24 },
    { "kind": "rect", "x": 0, "y": 26, "w": 190, "h": 40 },
    { "kind": "table", "x": 2, "y": 28, "dataset": "lineas", "row_height": 6, "max_rows": 3,
      "match": { "column": "Hoja" },
      "columns": [ { "column": "Detalle", "width": 60 }, { "column": "Monto", "width": 40, "format": "#,##0.00", "align": "right" } ] },
    { "kind": "field", "x": 100, "y": 70, "w": 40, "h": 6, "dataset": "total", "column": "Total", "format": "#,##0.00" },
    { "kind": "mark", "x": 150, "y": 70, "w": 6, "h": 6, "when": { "column": "Hoja", "op": "==", "value": 2 } }
  ]
})";

// One row of values through the formats.
const QByteArray kFormats = R"({
  "format": "vorkal-layout/1",
  "datasets": { "main": { "sql": "SELECT Importe, Numero, Fecha, Nombre FROM tstValor", "rows": "one" } },
  "elements": [
    { "kind": "text", "x": 0, "y": 0, "w": 80, "h": 6, "text": "Formulario de prueba" },
    { "kind": "field", "x": 0, "y": 10, "w": 40, "h": 6, "column": "Importe", "format": "#,##0.00" },
    { "kind": "field", "x": 0, "y": 20, "w": 40, "h": 6, "column": "Numero", "format": "######-#" },
    { "kind": "field", "x": 0, "y": 30, "w": 40, "h": 6, "column": "Fecha", "format": "dd/mm/yyyy" },
    { "kind": "field", "x": 0, "y": 40, "w": 120, "h": 6, "column": "Nombre" }
  ]
})";

// Three bar codes with their digits under them.
const QByteArray kBars = R"({
  "format": "vorkal-layout/1",
  "datasets": { "main": { "sql": "SELECT Barra_1, Barra_2, Barra_3, SBarra_1 FROM tstBarra", "rows": "one" } },
  "elements": [
    { "kind": "code128", "x": 0, "y": 0, "column": "Barra_1", "height": 12 },
    { "kind": "code128", "x": 0, "y": 40, "column": "Barra_2", "height": 12 },
    { "kind": "code128", "x": 0, "y": 80, "column": "Barra_3", "height": 12, "caption_column": "SBarra_1" }
  ]
})";

// A table whose box holds ten rows below its heading, a fixed title, the sheet's number, and a total
// drawn after the last row.
const QByteArray kFlowing = R"({
  "format": "vorkal-layout/1",
  "datasets": {
    "main":   { "sql": "SELECT COUNT(*) AS Filas, SUM(Monto) AS Total FROM tstLinea", "rows": "one" },
    "lineas": { "sql": "SELECT Detalle, Monto FROM tstLinea ORDER BY Hoja", "rows": "many" }
  },
  "elements": [
    { "kind": "text", "x": 0, "y": 0, "w": 80, "h": 6, "text": "PLANILLA QUE SIGUE" },
    { "kind": "field", "x": 140, "y": 0, "w": 50, "h": 6, "column": "#Hoja", "align": "right" },
    { "kind": "table", "name": "Lineas", "x": 0, "y": 20, "h": 55, "dataset": "lineas", "row_height": 5,
      "columns": [ { "column": "Detalle", "width": 60, "caption": "Detalle" },
                   { "column": "Monto", "width": 40, "format": "#,##0.00", "align": "right", "caption": "Monto" } ] },
    { "kind": "text", "after": "Lineas", "x": 0, "y": 0, "w": 60, "h": 5, "text": "TOTAL", "visible_if": { "column": "Filas", "op": ">=", "value": WITH_AFTER } },
    { "kind": "field", "after": "Lineas", "x": 60, "y": 0, "w": 40, "h": 5, "column": "Total", "format": "#,##0.00", "align": "right", "visible_if": { "column": "Filas", "op": ">=", "value": WITH_AFTER } }
  ]
})";

// The texts placed on a sheet, in drawing order.
QStringList PlacedTexts(const QList<report::Placed>& items) {
  // Keeps the text items and drops those whose text is empty, so lines, boxes and blank cells do
  // not show up in a comparison. The order of the list is kept, which lets a test compare a whole
  // sheet with a literal list.
  QStringList texts;
  for (const report::Placed& p : items)
    if (p.what == report::Placed::What::Text && !p.text.isEmpty()) texts << p.text;
  return texts;
}

// Builds start, data, check character and stop from plain text whose characters lie between U+0020
// and U+007E; there is no range check. For "12" the values are 17 and 18, the sum is 104 + 1*17 +
// 2*18 = 157, and 157 mod 103 = 54 is written as 'V', giving "|12V~", the same text barsDecode
// stores by hand.
QString Encode128(const QString& data) {
  // The bar-code text the system stores for a text of code set B: a blank is written as "®", the
  // values 91 to 94 ("{", "|", "}", "~") as U+00A1 to U+00A4.
  int sum = 104;
  QString out = QStringLiteral("|");
  for (int i = 0; i < data.size(); ++i) {
    const int value = data[i].unicode() - 32;
    // The weight is the position counted from 1, while the start value 104 already in the sum has
    // no position of its own. Two swapped characters therefore change the check character.
    sum += (i + 1) * value;
    // Values up to 90 keep their own character. From 91 on they move to U+00A1 and up (91 + 70 =
    // 161), which keeps a "|" or "~" of the data apart from the "|" and "~" that frame the stored
    // text.
    out += value == 0 ? QChar(0xAE) : QChar(value <= 90 ? value + 32 : value + 70);
  }
  const int check = sum % 103;
  // The check value runs from 0 to 102, beyond the 94 that data can reach, and follows the same
  // mapping: 102 becomes U+00AC, still clear of the U+00AE used for 0.
  out += check == 0 ? QChar(0xAE) : QChar(check <= 90 ? check + 32 : check + 70);
  return out + QLatin1Char('~');
}

}  // namespace

// Qt Test runs the private slots as tests, one call for each row of the matching _data slot where
// there is one. Around each of those calls it runs init and cleanup, so a test starts with empty
// tables, a new control and no captures, and cannot rely on what an earlier test left behind.
class TstReport : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;
  // Declared after the database so that it is also destroyed before it. cleanup keeps the same
  // order explicitly.
  std::unique_ptr<ReportControl> control_;

  // Puts the JSON in the folder of the current test database and returns the path to give to
  // SetReportFile. Writing the same name again within a test, as everyCharacterDecodes does,
  // reuses the file name.
  QString Write(const QString& name, const QByteArray& json) {
    return testsupport::WriteReportFile(db_->Folder(), name, json);
  }

  // The numbers are chosen for the conditions in kSheets. Sheet 1 has an amount of 500, below the
  // limit of 1000, and lines adding up to 10 + 20 = 30. Sheet 2 has 2500.5, above the limit, and
  // four lines adding up to 180, one line more than max_rows lets through.
  void FillSheets() {
    Exec(QStringLiteral("DELETE FROM tstHoja"));
    Exec(QStringLiteral("DELETE FROM tstLinea"));
    Exec(QStringLiteral("INSERT INTO tstHoja VALUES (1, 'Primera hoja', 500), (2, 'Segunda hoja', 2500.5)"));
    Exec(QStringLiteral("INSERT INTO tstLinea VALUES (1, 'Linea A1', 10), (1, 'Linea A2', 20), (2, 'Linea B1', 30), "
                        "(2, 'Linea B2', 40), (2, 'Linea B3', 50), (2, 'Linea B4', 60)"));
  }

  // Prints to memory and returns the newest capture. The file, title and destination stay set on
  // the shared control afterwards, and the capture is also added to Captures(), which the tests
  // with several prints count and read back.
  report::CapturedPrint CapturePrint(const QString& file, const QString& title = QStringLiteral("Prueba")) {
    control_->SetReportFile(file);
    control_->SetWindowTitle(title);
    control_->SetDestination(Destination::Capture);
    control_->Print();
    return control_->LastCapture();
  }

 private slots:
  // Creates the work tables that the layouts above select from. They must exist before a print
  // because the checks of a report file run its statements to learn which columns they return, so
  // a missing table would be refused as a failing statement.
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    // A failed check here makes Qt Test skip the test function, so no test runs against a database
    // that did not open.
    QVERIFY(db_->IsValid());
    Exec(QStringLiteral("CREATE TABLE tstHoja (Hoja INTEGER, Titulo TEXT, Importe REAL)"));
    Exec(QStringLiteral("CREATE TABLE tstLinea (Hoja INTEGER, Detalle TEXT, Monto REAL)"));
    Exec(QStringLiteral("CREATE TABLE tstValor (Importe REAL, Numero INTEGER, Fecha TEXT, Nombre TEXT)"));
    Exec(QStringLiteral("CREATE TABLE tstBarra (Barra_1 TEXT, Barra_2 TEXT, Barra_3 TEXT, SBarra_1 TEXT)"));
    Exec(QStringLiteral("CREATE TABLE tstPersona (Numero INTEGER, Nombre TEXT)"));
    control_ = std::make_unique<ReportControl>();
    // The control receives a function that yields the connection, not the connection itself. It is
    // the same connection the tests use directly, which is what lets
    // rowsOfAnOpenTransactionArePrinted see rows that are not committed yet.
    control_->SetConnection([]() -> db::Connection& { return core::de().cn; });
  }

  // The control goes first because its connection function leads to the database; nothing that
  // could still ask for the connection should outlive it.
  void cleanup() {
    control_.reset();
    db_.reset();
  }

  // ---------------------------------------------------------------- checks of a report file

  void refusedReportFiles_data() {
    QTest::addColumn<QByteArray>("json");
    // Each fragment is searched for separately in the error description, so a row fixes what must
    // be named but not the wording around it.
    QTest::addColumn<QStringList>("named");  // what the description must name besides the file

    // The common opening is left unfinished on purpose: it ends in a comma after the datasets, and
    // each row that uses it adds its remaining keys and the closing brace. Its single dataset
    // "main" returns Titulo and Importe, so a column with another name is an unknown one.
    const QByteArray head = R"({ "format": "vorkal-layout/1", "datasets": { "main": { "sql": "SELECT Titulo, Importe FROM tstHoja", "rows": "one" } }, )";
    QTest::newRow("malformed JSON") << QByteArray(R"({ "format": "vorkal-layout/1", "elements": [ )")
                                    << QStringList{QStringLiteral("JSON")};
    QTest::newRow("wrong format tag") << QByteArray(R"({ "format": "otro/2", "elements": [] })")
                                      << QStringList{QStringLiteral("otro/2")};
    // Elements are numbered from 1 in the message: the valid text is element 1, so the circle must
    // be reported as "elemento 2".
    QTest::newRow("unknown element kind")
        << head + R"("elements": [ { "kind": "text", "x": 0, "y": 0, "w": 1, "h": 1, "text": "a" }, { "kind": "circle", "x": 0, "y": 0 } ] })"
        << QStringList{QStringLiteral("elemento 2"), QStringLiteral("circle")};
    // An element that has a name is reported by number, quoted name and kind. One without a name
    // has just the number and the kind, as the table row further down expects.
    QTest::newRow("unknown key")
        << head + R"("elements": [ { "kind": "text", "name": "lblA", "x": 0, "y": 0, "w": 1, "h": 1, "text": "a", "colour": "red" } ] })"
        << QStringList{QStringLiteral("elemento 1 \"lblA\" (text)"), QStringLiteral("colour")};
    QTest::newRow("column the statement does not return")
        << head + R"("elements": [ { "kind": "field", "name": "fldX", "x": 0, "y": 0, "w": 1, "h": 1, "column": "Inexistente" } ] })"
        << QStringList{QStringLiteral("elemento 1 \"fldX\" (field)"), QStringLiteral("Inexistente"), QStringLiteral("main")};
    QTest::newRow("table column the statement does not return")
        << head + R"("elements": [ { "kind": "table", "x": 0, "y": 0, "dataset": "main", "columns": [ { "column": "Falta", "width": 10 } ] } ] })"
        << QStringList{QStringLiteral("elemento 1 (table)"), QStringLiteral("Falta")};
    QTest::newRow("parameter naming an unknown dataset")
        << QByteArray(R"({ "format": "vorkal-layout/1", "datasets": { "main": { "sql": "SELECT * FROM tstLinea WHERE Hoja = :nada.Hoja" } }, "elements": [] })")
        << QStringList{QStringLiteral("main"), QStringLiteral("nada")};
    // The message must name the dataset that holds the parameter, "det", and the missing column.
    // "main" does exist here, unlike the "nada" of the row above.
    QTest::newRow("parameter naming a column its dataset does not return")
        << QByteArray(R"({ "format": "vorkal-layout/1", "datasets": { "main": { "sql": "SELECT Titulo FROM tstHoja", "rows": "one" }, "det": { "sql": "SELECT * FROM tstLinea WHERE Hoja = :main.Falta" } }, "elements": [] })")
        << QStringList{QStringLiteral("det"), QStringLiteral("Falta")};
    QTest::newRow("unknown key of the document")
        << head + R"("datasets2": 0, "elements": [] })"
        << QStringList{QStringLiteral("datasets2")};
    QTest::newRow("field naming an undefined dataset")
        << head + R"("elements": [ { "kind": "field", "x": 0, "y": 0, "w": 1, "h": 1, "dataset": "otro", "column": "Titulo" } ] })"
        << QStringList{QStringLiteral("elemento 1 (field)"), QStringLiteral("otro")};
    // With a single dataset a field may leave out its dataset, as the rows built on the common
    // opening do. With two there is no evident choice, so the element is refused and the message
    // has to mention the "dataset" key.
    QTest::newRow("field without its dataset among several")
        << QByteArray(R"({ "format": "vorkal-layout/1", "datasets": { "a": { "sql": "SELECT Titulo FROM tstHoja" }, "b": { "sql": "SELECT Titulo FROM tstHoja" } }, "elements": [ { "kind": "field", "x": 0, "y": 0, "w": 1, "h": 1, "column": "Titulo" } ] })")
        << QStringList{QStringLiteral("elemento 1 (field)"), QStringLiteral("dataset")};
    // Copies are counted from 0, so a report with two copies has numbers 0 and 1, and 2 is the
    // first number out of range.
    QTest::newRow("copy the report does not have")
        << head + R"("copies": [ { "offset": 0 }, { "offset": 90 } ], "elements": [ { "kind": "text", "copy": 2, "x": 0, "y": 0, "w": 1, "h": 1, "text": "a" } ] })"
        << QStringList{QStringLiteral("elemento 1 (text)"), QStringLiteral("copia 2")};
    QTest::newRow("subreport naming an undefined dataset")
        << head + R"("subreports": { "Actividades": "acts" }, "elements": [] })"
        << QStringList{QStringLiteral("Actividades"), QStringLiteral("acts")};
    // Positions are relative to the margins, so x = -6 with a left margin of 10 puts the element 4
    // mm from the edge of the paper. A negative position is not wrong in itself; coming closer
    // than 5 mm is.
    QTest::newRow("element closer than 5 mm to the left edge")
        << head + R"("page": { "margins": { "left": 10, "top": 10, "right": 10, "bottom": 10 } }, "elements": [ { "kind": "text", "name": "lblIzq", "x": -6, "y": 0, "w": 20, "h": 5, "text": "a" } ] })"
        << QStringList{QStringLiteral("elemento 1 \"lblIzq\" (text)"), QStringLiteral("5 mm")};
    // On a landscape sheet, which is 210 mm high, the field ends at 8 + 202 + 5 = 215 mm. The
    // message has to give the 210, so the height must be taken after the sheet is turned.
    QTest::newRow("element beyond the bottom of a landscape sheet")
        << head + R"("page": { "orientation": "landscape", "margins": { "left": 10, "top": 8, "right": 10, "bottom": 8 } }, "elements": [ { "kind": "field", "name": "fldCaracter", "x": 170, "y": 202, "w": 60, "h": 5, "column": "Titulo" } ] })"
        << QStringList{QStringLiteral("elemento 1 \"fldCaracter\" (field)"), QStringLiteral("210")};
    // No margins are given here; the sheet tests below count on 10 mm in that case. The line then
    // ends at 10 + 200 = 210 mm, exactly on the edge of an A4 page.
    QTest::newRow("line off the right edge")
        << head + R"("elements": [ { "kind": "line", "x": 0, "y": 10, "x2": 200, "y2": 10 } ] })"
        << QStringList{QStringLiteral("elemento 1 (line)")};
    // The width of a table is the sum of its columns: 150 + 50 = 200 mm, which from the 10 mm
    // margin reaches the edge of the paper although neither column does so alone.
    QTest::newRow("table wider than the paper")
        << head + R"("elements": [ { "kind": "table", "name": "tbl", "x": 0, "y": 0, "dataset": "main", "columns": [ { "column": "Titulo", "width": 150 }, { "column": "Importe", "width": 50 } ] } ] })"
        << QStringList{QStringLiteral("elemento 1 \"tbl\" (table)")};
    QTest::newRow("element after a table that does not exist")
        << head + R"("elements": [ { "kind": "text", "name": "lblTotal", "after": "Nada", "x": 0, "y": 0, "w": 20, "h": 5, "text": "a" } ] })"
        << QStringList{QStringLiteral("elemento 1 \"lblTotal\" (text)"), QStringLiteral("Nada")};
    QTest::newRow("sheet on a table, which always continues")
        << head + R"("elements": [ { "kind": "table", "name": "tbl", "sheet": "first", "x": 0, "y": 0, "dataset": "main", "columns": [ { "column": "Titulo", "width": 50 } ] } ] })"
        << QStringList{QStringLiteral("elemento 1 \"tbl\" (table)"), QStringLiteral("sheet")};
    QTest::newRow("sheet other than the first")
        << head + R"("elements": [ { "kind": "text", "name": "lblResto", "sheet": "last", "x": 0, "y": 0, "w": 20, "h": 5, "text": "a" } ] })"
        << QStringList{QStringLiteral("elemento 1 \"lblResto\" (text)"), QStringLiteral("last")};
    QTest::newRow("failing statement")
        << QByteArray(R"({ "format": "vorkal-layout/1", "datasets": { "main": { "sql": "SELECT * FROM tablaQueNoEsta" } }, "elements": [] })")
        << QStringList{QStringLiteral("main"), QStringLiteral("tablaQueNoEsta")};
    // The condition "WHERE 0" leaves the dataset empty although the table holds a row. An empty
    // dataset for the pages is refused because there would be no page to print, whereas a table
    // element without rows still gives one sheet, as tableRowsContinueOnFurtherSheets checks.
    QTest::newRow("no rows for the pages")
        << QByteArray(R"({ "format": "vorkal-layout/1", "datasets": { "main": { "sql": "SELECT * FROM tstHoja WHERE 0" } }, "pages": { "dataset": "main" }, "elements": [] })")
        << QStringList{QStringLiteral("main"), QStringLiteral("no hay filas")};
  }

  // Prints a faulty layout and expects a ReportError whose description holds the path of the file
  // and the fragments of the data row.
  void refusedReportFiles() {
    QFETCH(QByteArray, json);
    QFETCH(QStringList, named);
    // Gives tstHoja a row, so that a refusal comes from the fault under test and not from an empty
    // table.
    Exec(QStringLiteral("INSERT INTO tstHoja VALUES (1, 'a', 1)"));
    const QString file = Write(QStringLiteral("malo.rpt"), json);
    control_->SetReportFile(file);
    control_->SetDestination(Destination::Capture);
    try {
      control_->Print();
      // Reached when Print returns normally. Without this line a layout that was wrongly accepted
      // would go on to the capture check and fail there with a less telling message.
      QFAIL("the print request was not refused");
    } catch (const ReportError& e) {
      QVERIFY2(e.Description().contains(file), qPrintable(e.Description()));
      for (const QString& n : named) QVERIFY2(e.Description().contains(n), qPrintable(e.Description()));
    }
    // The control is new for this data row, so an empty list means that the refused request left
    // no capture behind, not even a partial one.
    QVERIFY(control_->Captures().isEmpty());
  }

  void missingFileIsNamed() {
    // The path is joined with a backslash, which the control also accepts as a separator. The
    // check below therefore looks for the file name alone and not for the path as written here.
    control_->SetReportFile(db_->Folder() + QStringLiteral("\\qzn9999.rpt"));
    try {
      control_->Print();
      QFAIL("a missing report file printed");
    } catch (const ReportError& e) {
      QVERIFY2(e.Description().contains(QStringLiteral("qzn9999.rpt")), qPrintable(e.Description()));
      QVERIFY2(e.Description().contains(QStringLiteral("no existe")), qPrintable(e.Description()));
    }
  }

  // ---------------------------------------------------------------- data of a print request

  void parametersAreBound() {
    // The value holds both an apostrophe and a comma. Pasted into the statement as text it would
    // break the quoting, so finding person 2 shows that the value is passed as a parameter.
    Exec(QStringLiteral("CREATE TABLE tstSel (Nombre TEXT)"));
    Exec(QStringLiteral("INSERT INTO tstSel VALUES (?)"), {QStringLiteral("D'Angelo, María")});
    Exec(QStringLiteral("INSERT INTO tstPersona VALUES (1, 'Otro'), (2, ?)"), {QStringLiteral("D'Angelo, María")});
    // The second condition holds the same ":sel.Nombre" inside quotes, where it must remain
    // ordinary text. Taken as the parameter's value it would compare the name with itself, exclude
    // the matching row and leave the dataset empty.
    const QString file = Write(QStringLiteral("param.rpt"), R"({
      "format": "vorkal-layout/1",
      "datasets": { "sel": { "sql": "SELECT Nombre FROM tstSel", "rows": "one" },
                    "persona": { "sql": "SELECT Numero, Nombre FROM tstPersona WHERE Nombre = :sel.Nombre AND Nombre <> ':sel.Nombre'" } },
      "elements": [ { "kind": "field", "x": 0, "y": 0, "w": 50, "h": 5, "dataset": "persona", "column": "Numero" } ] })");
    const report::CapturedPrint c = CapturePrint(file);
    QCOMPARE(c.rows.value(QStringLiteral("persona")).size(), 1);
    QCOMPARE(c.rows.value(QStringLiteral("persona")).first().value(QStringLiteral("Numero")).toInt(), 2);
  }

  // Changes the table between two prints of the same file and then looks at the first capture
  // again. It must still show its own title, page count and rows, so nothing in a capture may be
  // read from the database later on.
  void snapshotKeepsTheFirstPrint() {
    FillSheets();
    const QString file = Write(QStringLiteral("hojas.rpt"), kSheets);
    const report::CapturedPrint first = CapturePrint(file, QStringLiteral("Primera"));
    Exec(QStringLiteral("DELETE FROM tstHoja"));
    Exec(QStringLiteral("INSERT INTO tstHoja VALUES (7, 'Otra', 1)"));
    const report::CapturedPrint second = CapturePrint(file, QStringLiteral("Segunda"));

    const report::CapturedPrint kept = control_->Captures().first();
    QCOMPARE(kept.title, QStringLiteral("Primera"));
    QCOMPARE(kept.pageCount, 2);
    QCOMPARE(kept.rows.value(QStringLiteral("hojas")).size(), 2);
    QCOMPARE(kept.rows.value(QStringLiteral("hojas")).at(1).value(QStringLiteral("Titulo")).toString(),
             QStringLiteral("Segunda hoja"));
    // The page number of Value counts from 0, so 1 is the second page. The snapshot itself is
    // asked here, besides the rows copied into the capture, because the snapshot is what
    // PlaceSheet and the rendering work from.
    QCOMPARE(kept.snapshot->Value(1, QStringLiteral("hojas"), QStringLiteral("Titulo")).toString(),
             QStringLiteral("Segunda hoja"));
    // The dataset run per page: its rows of each page, in page order.
    QCOMPARE(kept.rows.value(QStringLiteral("total")).size(), 2);
    // 30 + 40 + 50 + 60 = 180: the fourth line counts although the table shows three. max_rows
    // limits what is drawn, not what the datasets read.
    QCOMPARE(kept.rows.value(QStringLiteral("total")).at(1).value(QStringLiteral("Total")).toDouble(), 180.0);
    QCOMPARE(second.pageCount, 1);
    QCOMPARE(second.title, QStringLiteral("Segunda"));
  }

  // The row exists only inside an open transaction, so it is found just when the print reads
  // through the same connection.
  void rowsOfAnOpenTransactionArePrinted() {
    const QString file = Write(QStringLiteral("valor.rpt"), kFormats);
    db::Connection& cn = core::de().cn;
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO tstValor VALUES (1, 2, '2021-03-05', 'En transacción')"));
    const report::CapturedPrint c = CapturePrint(file);
    // Rolled back before the checks, because a failing QCOMPARE leaves the function at once and
    // would leave the transaction open. It also means the values compared below come from the
    // capture, as the table no longer has the row.
    cn.RollbackTrans();
    QCOMPARE(c.rows.value(QStringLiteral("main")).size(), 1);
    QCOMPARE(c.rows.value(QStringLiteral("main")).first().value(QStringLiteral("Nombre")).toString(),
             QStringLiteral("En transacción"));
  }

  // Three prints in a row from the same work table, as the annual form does: each keeps its own data
  // under its own title.
  void printsInARowKeepTheirOwnData() {
    const QString file = Write(QStringLiteral("valor.rpt"), kFormats);
    const QStringList titles = {QStringLiteral("Anexo A (Proveedores)"), QStringLiteral("Anexo B (Retenciones)"),
                                QStringLiteral("Impresión de la DD.JJ. Anual")};
    // Each round empties the table and prints a single row whose name equals the title. A capture
    // that shared rows with a later print would show the wrong name in the second loop.
    for (int i = 0; i < titles.size(); ++i) {
      Exec(QStringLiteral("DELETE FROM tstValor"));
      Exec(QStringLiteral("INSERT INTO tstValor VALUES (?, 0, NULL, ?)"), {i, titles[i]});
      CapturePrint(file, titles[i]);
    }
    QCOMPARE(control_->Captures().size(), 3);
    for (int i = 0; i < titles.size(); ++i) {
      const report::CapturedPrint& c = control_->Captures().at(i);
      QCOMPARE(c.title, titles[i]);
      QCOMPARE(c.rows.value(QStringLiteral("main")).first().value(QStringLiteral("Nombre")).toString(), titles[i]);
    }
  }

  // ---------------------------------------------------------------- pages as printed

  void pagesTablesConditionsAndCopies() {
    // The pages are read back with an external program, and without it the test is reported as
    // skipped instead of failed.
    if (!testsupport::HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    FillSheets();
    const QString pdf = db_->Folder() + QStringLiteral("/hojas.pdf");
    control_->SetReportFile(Write(QStringLiteral("hojas.rpt"), kSheets));
    control_->SetDestination(Destination::PdfFile);
    control_->SetPdfFile(pdf);
    control_->Print();

    const QStringList pages = testsupport::PdfPages(pdf);
    // One PDF page for each row of "hojas". The two copies are drawn on the same page, the second
    // one 90 mm further along, so they add no pages.
    QCOMPARE(pages.size(), 2);
    // Page 1: its own lines only, no "big amount" text, no mark; the copies repeat everything.
    QCOMPARE(pages[0].count(QStringLiteral("PLANILLA DE PRUEBA")), 2);
    // This element belongs to copy 1, the second of the two, and so appears once where the
    // elements without a "copy" key appear twice.
    QCOMPARE(pages[0].count(QStringLiteral("TALON CONTRIBUYENTE")), 1);
    QCOMPARE(pages[0].count(QStringLiteral("Primera hoja")), 2);
    QCOMPARE(pages[0].count(QStringLiteral("Linea A1")), 2);
    QVERIFY(!pages[0].contains(QStringLiteral("Linea B1")));
    QVERIFY(!pages[0].contains(QStringLiteral("IMPORTE GRANDE")));
    QVERIFY(pages[0].contains(QStringLiteral("30.00")));  // the page's own total
    // A mark is printed as an X. The word boundaries keep an X inside a longer word from counting,
    // and the mark's condition, Hoja equal to 2, is false on this page.
    QVERIFY(!pages[0].contains(QRegularExpression(QStringLiteral("\\bX\\b"))));
    // Page 2: three of its four lines (row limit), the big-amount text and the mark.
    QCOMPARE(pages[1].count(QStringLiteral("Segunda hoja")), 2);
    QVERIFY(pages[1].contains(QStringLiteral("Linea B3")));
    // Cut by max_rows = 3 while sorting by Detalle. The total of 180.00 checked below still
    // includes this line, since it comes from a dataset of its own.
    QVERIFY(!pages[1].contains(QStringLiteral("Linea B4")));
    QVERIFY(!pages[1].contains(QStringLiteral("Linea A1")));
    QCOMPARE(pages[1].count(QStringLiteral("IMPORTE GRANDE")), 2);
    QVERIFY(pages[1].contains(QStringLiteral("2,500.50")));
    QVERIFY(pages[1].contains(QStringLiteral("180.00")));
    QVERIFY(pages[1].contains(QRegularExpression(QStringLiteral("\\bX\\b"))));
  }

  // Sends the same values through the PDF file and through the printer and expects the same texts
  // in both. 1234.555 is rounded to 1,234.56, the pattern "######-#" splits off the last digit of
  // 1234567 as 123456-7, and the "mm" of the date pattern is the month, so 2021-03-05 reads
  // 05/03/2021.
  void pdfAndPrinterCarryTheFormattedValues() {
    if (!testsupport::HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    Exec(QStringLiteral("INSERT INTO tstValor VALUES (1234.555, 1234567, '2021-03-05', 'Pérez, José')"));
    control_->SetReportFile(Write(QStringLiteral("valor.rpt"), kFormats));
    control_->SetWindowTitle(QStringLiteral("Valores"));

    const QString pdf = db_->Folder() + QStringLiteral("/pdf.pdf");
    control_->SetDestination(Destination::PdfFile);
    control_->SetPdfFile(pdf);
    control_->Print();
    const QString printed = db_->Folder() + QStringLiteral("/impresora.pdf");
    control_->SetDestination(Destination::Printer);
    // The printer's output goes to a file, so the test needs no real printer and can read the
    // result back like the other PDF.
    control_->SetPrinterOutputFile(printed);
    control_->Print();

    for (const QString& path : {pdf, printed}) {
      const QStringList pages = testsupport::PdfPages(path);
      QCOMPARE(pages.size(), 1);
      for (const QString& text : {QStringLiteral("Formulario de prueba"), QStringLiteral("1,234.56"),
                                  QStringLiteral("123456-7"), QStringLiteral("05/03/2021"), QStringLiteral("Pérez, José")})
        QVERIFY2(pages[0].contains(text), qPrintable(path + QStringLiteral(": ") + text));
    }
  }

  // A PDF that cannot be written is an error naming it.
  void unwritablePdf() {
    Exec(QStringLiteral("INSERT INTO tstValor VALUES (1, 2, NULL, 'x')"));
    control_->SetReportFile(Write(QStringLiteral("valor.rpt"), kFormats));
    control_->SetDestination(Destination::PdfFile);
    // The folders "no/existe" are not created beforehand, so opening the file for writing fails.
    // The layout and its data are valid, which leaves the output path as the one reason for the
    // error.
    const QString missingFolder = db_->Folder() + QStringLiteral("/no/existe/salida.pdf");
    control_->SetPdfFile(missingFolder);
    try {
      control_->Print();
      QFAIL("a PDF was reported written into a missing folder");
    } catch (const ReportError& e) {
      QVERIFY2(e.Description().contains(missingFolder), qPrintable(e.Description()));
    }
  }

  // ---------------------------------------------------------------- sheets of a page

  // Ten rows fit the table's box; the total needs the height of one more row below the last.
  void tableRowsContinueOnFurtherSheets_data() {
    // The box of the table in kFlowing is 55 mm high: 5 mm of heading and 50 mm for rows of 5 mm,
    // which makes ten. With nine rows the total, 5 mm high, takes the place of the tenth.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("withTotal");
    QTest::addColumn<QList<int>>("perSheet");
    QTest::newRow("rows that fit, total under them") << 9 << true << QList<int>{9};
    QTest::newRow("rows that exactly fill") << 10 << false << QList<int>{10};
    // Ten rows use up the 50 mm and leave no room for the total. It is not sent to a sheet by
    // itself: the last row goes with it, which gives 9 and 1.
    QTest::newRow("rows that exactly fill: the last goes over with the total") << 10 << true << QList<int>{9, 1};
    QTest::newRow("overflow by one") << 11 << true << QList<int>{10, 1};
    QTest::newRow("many sheets") << 32 << true << QList<int>{10, 10, 10, 2};
    // Moving a row for the sake of the total touches just the end of the table: the first two
    // sheets stay full and the third gives up its tenth row, so 30 rows become 10, 10, 9 and 1.
    QTest::newRow("many full sheets, the last row over with the total") << 30 << true << QList<int>{10, 10, 9, 1};
    // An empty table still gives one sheet, carrying the fixed elements but no column headings.
    QTest::newRow("no rows") << 0 << false << QList<int>{0};
  }

  void tableRowsContinueOnFurtherSheets() {
    QFETCH(int, rows);
    QFETCH(bool, withTotal);
    QFETCH(QList<int>, perSheet);
    // The number is padded to three digits so that each row has a text of its own that can be
    // foretold, and Hoja carries the same number because the dataset sorts by it.
    for (int i = 1; i <= rows; ++i)
      Exec(QStringLiteral("INSERT INTO tstLinea VALUES (?, ?, ?)"), {i, QStringLiteral("Linea %1").arg(i, 3, 10, QLatin1Char('0')), i});
    QByteArray json = kFlowing;
    // WITH_AFTER makes the layout invalid JSON until it is replaced, so each test that uses
    // kFlowing must do this first. Both places are replaced: a count of rows is at least 0, which
    // shows the total, and does not reach 1000000 here, which hides it.
    json.replace("WITH_AFTER", withTotal ? "0" : "1000000");
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("flujo.rpt"), json));
    const int sheets = static_cast<int>(perSheet.size());
    QCOMPARE(c.pageCount, sheets);

    // Runs on over all the sheets and is not reset between them, so a row that is lost, repeated
    // or out of order shows up as a wrong text at the first sheet where it happens.
    int next = 1;
    int totals = 0;
    for (int sheet = 0; sheet < sheets; ++sheet) {
      // Sheets are numbered from 0 and are laid out from the snapshot alone, without printing
      // anything.
      const QList<report::Placed> items = report::PlaceSheet(*c.snapshot, sheet);
      const QStringList texts = PlacedTexts(items);
      // The page's fixed elements on every sheet, and its number of the page row.
      QCOMPARE(texts.count(QStringLiteral("PLANILLA QUE SIGUE")), 1);
      QVERIFY2(texts.contains(QStringLiteral("Hoja %1 de %2").arg(sheet + 1).arg(sheets)), qPrintable(texts.join('|')));
      // The column headings on every sheet that has rows or the total.
      const bool withHeading = perSheet[sheet] > 0 || (withTotal && sheet == sheets - 1);
      QCOMPARE(texts.count(QStringLiteral("Detalle")), withHeading ? 1 : 0);
      // This sheet's rows, in order, right below the heading.
      double lastBottom = 10 + 20 + 5;
      for (const report::Placed& p : items) {
        if (!p.text.startsWith(QStringLiteral("Linea "))) continue;
        QCOMPARE(p.text, QStringLiteral("Linea %1").arg(next, 3, 10, QLatin1Char('0')));
        // The top must equal the bottom of the row before it, or 35 mm for the first one: 10 mm of
        // margin, 20 mm of table position and 5 mm of heading. This rules out gaps and overlaps
        // alike.
        QCOMPARE(p.box.top(), lastBottom);
        lastBottom = p.box.bottom();
        ++next;
      }
      // The total once, right under the last row, on the last sheet.
      for (const report::Placed& p : items)
        if (p.text == QStringLiteral("TOTAL")) {
          ++totals;
          QCOMPARE(sheet, sheets - 1);
          QCOMPARE(p.box.top(), lastBottom);
        }
    }
    // The counter started at 1, so it ends one past the last row when all of them have been
    // placed.
    QCOMPARE(next, rows + 1);
    QCOMPARE(totals, withTotal ? 1 : 0);
  }

  // A wrapped value longer than its line makes its row taller, and only its row: the sheets hold the
  // rows their box has room for at their heights, in order, none reaching below the box, and a wrapped
  // value keeps the table's size.
  void tallRowsFillTheBoxAndContinue_data() {
    // A line of 8 point type is taken as 8 * 25.4 / 72 * 1.164, about 3.3 mm. The long value takes
    // three lines and its row grows by two of them, from 5 to about 11.6 mm. With row 3 long, the
    // first sheet holds eight rows, 11.6 + 7 * 5 = 46.6 mm, and a ninth would pass 50.
    QTest::addColumn<QList<int>>("largas");  // rows (from 1) with a value of several lines
    QTest::addColumn<int>("sheets");
    QTest::newRow("no long value: ten rows a sheet") << QList<int>{} << 3;
    QTest::newRow("one long value on the first sheet") << QList<int>{3} << 3;
    // With five long rows the sheets hold 1 to 7, 8 to 14, 15 to 23, and 24 and 25. Row 24 would
    // need about 11.6 mm where 5 mm are left after nine short rows, so it opens a fourth sheet.
    QTest::newRow("long values on every sheet") << QList<int>{1, 2, 12, 13, 24} << 4;
  }
  void tallRowsFillTheBoxAndContinue() {
    QFETCH(QList<int>, largas);
    QFETCH(int, sheets);
    const QString largo = QStringLiteral("VENTA AL POR MAYOR DE PRODUCTOS ALIMENTICIOS Y BEBIDAS EN COMISION");
    for (int i = 1; i <= 25; ++i)
      Exec(QStringLiteral("INSERT INTO tstLinea VALUES (?, ?, ?)"),
           {i, largas.contains(i) ? largo : QStringLiteral("Linea %1").arg(i, 2, 10, QLatin1Char('0')), i});
    QByteArray json = kFlowing;
    json.replace("WITH_AFTER", "1000000");
    // The text to replace must match the column in kFlowing to the letter, blanks included. After
    // a change there this call would silently do nothing, and the column would stay 60 mm wide and
    // unwrapped.
    json.replace(R"({ "column": "Detalle", "width": 60, "caption": "Detalle" })",
                 R"({ "column": "Detalle", "width": 40, "caption": "Detalle", "wrap": true })");
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("altas.rpt"), json));
    QCOMPARE(c.pageCount, sheets);
    const double boxBottom = 10 + 20 + 55;
    int next = 1;
    // Together these show that no sheet ends too early: what a sheet uses plus the height of the
    // next sheet's first row must exceed 50 mm. Both lists need an entry for each sheet, so a
    // sheet without rows would break the indexing.
    QList<double> firstHeight, used;  // by sheet: its first row's height, the height its rows take
    for (int sheet = 0; sheet < c.pageCount; ++sheet) {
      double lastBottom = 10 + 20 + 5;
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, sheet)) {
        // Picks the cells of the first column: the table starts at 10 mm, so the second column
        // begins at about 50 mm and is passed over, and the bold items are the headings.
        if (p.element->kind != report::Element::Kind::Table || p.box.left() > 15 || p.font.bold) continue;  // Detalle
        const bool long_ = largas.contains(next);
        QCOMPARE(p.text, long_ ? largo : QStringLiteral("Linea %1").arg(next, 2, 10, QLatin1Char('0')));
        QVERIFY2(p.fits, qPrintable(p.text));
        // 8 is the size of the table, for which kFlowing gives no font. The long value has to get
        // its room from a taller row and not from smaller type.
        QCOMPARE(p.font.size, 8.0);
        QCOMPARE(p.box.top(), lastBottom);
        // One line: the row height; three lines: two more lines.
        QCOMPARE(p.box.height() > 5.0 + 1.5 * p.needed.height() / 3, long_);
        // The bottom is a sum of fractional heights, so a row that fills the box exactly may come
        // out slightly over. The small allowance absorbs that rounding.
        QVERIFY(p.box.bottom() <= boxBottom + 1e-6);
        // Still at the starting value only before the first row of the sheet. The exact comparison
        // works because the variable was set from the same constant expression.
        if (lastBottom == 10 + 20 + 5) firstHeight << p.box.height();
        lastBottom = p.box.bottom();
        ++next;
      }
      used << lastBottom - (10 + 20 + 5);
    }
    QCOMPARE(next, 26);
    // A sheet goes on to the next only when the next row would not fit under its last.
    for (int sheet = 0; sheet + 1 < c.pageCount; ++sheet)
      QVERIFY2(used[sheet] + firstHeight[sheet + 1] > 50 + 1e-6, qPrintable(QString::number(sheet + 1)));
  }

  // What follows a table stays inside the table's box: under a wrapped last row when they fit there
  // together, with that row on one more sheet when they fit there, and on a sheet of their own, below
  // the heading, when the row is too tall to stand with them on any sheet.
  void whatFollowsATableStaysInItsBox_data() {
    QTest::addColumn<int>("cortas");         // rows of one line before the last
    QTest::addColumn<int>("lineas");         // lines of the last row's value
    QTest::addColumn<QList<int>>("perSheet");  // rows on each sheet
    QTest::addColumn<int>("totalSheet");     // the sheet of the total (from 0)
    // A row of 14 lines is about 5 + 13 * 3.3 = 47.7 mm high. It does not fit under nine short
    // rows, and on a sheet of its own it leaves less than the 5 mm the total needs, so the total
    // goes on to a third sheet with no rows.
    QTest::newRow("a 14-line last row after nine rows") << 9 << 14 << QList<int>{9, 1, 0} << 2;
    QTest::newRow("a 14-line row alone") << 0 << 14 << QList<int>{1, 0} << 1;
    // One line less gives about 44.4 mm, and with the total 49.4, just inside the 50 mm. This row
    // and the 14-line one stand on the two sides of the limit.
    QTest::newRow("a 13-line last row with the total under it") << 9 << 13 << QList<int>{9, 1} << 1;
    // Seven short rows and the three-line row take 35 + 11.6 = 46.6 mm and would fit, but not with
    // 5 mm more for the total. So the last row moves over with it; with six short rows the sum is
    // 46.6 mm including the total, and everything stays on one sheet.
    QTest::newRow("a 3-line last row over with the total") << 7 << 3 << QList<int>{7, 1} << 1;
    QTest::newRow("a 3-line last row with the total under it") << 6 << 3 << QList<int>{7} << 0;
  }
  void whatFollowsATableStaysInItsBox() {
    QFETCH(int, cortas);
    QFETCH(int, lineas);
    QFETCH(QList<int>, perSheet);
    QFETCH(int, totalSheet);
    // Words as wide as most of the column's line: one a line.
    const QString alta = QStringList(lineas, QString(12, QLatin1Char('M'))).join(QLatin1Char(' '));
    for (int i = 1; i <= cortas; ++i)
      Exec(QStringLiteral("INSERT INTO tstLinea VALUES (?, ?, ?)"), {i, QStringLiteral("Linea %1").arg(i, 2, 10, QLatin1Char('0')), i});
    // Its Hoja is one more than that of the short rows, which makes it the last row in the sort
    // order, the one that what follows the table has to deal with.
    Exec(QStringLiteral("INSERT INTO tstLinea VALUES (?, ?, ?)"), {cortas + 1, alta, 1});
    QByteArray json = kFlowing;
    json.replace("WITH_AFTER", "0");
    json.replace(R"({ "column": "Detalle", "width": 60, "caption": "Detalle" })",
                 R"({ "column": "Detalle", "width": 40, "caption": "Detalle", "wrap": true })");
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("alta.rpt"), json));
    QCOMPARE(c.pageCount, static_cast<int>(perSheet.size()));
    const double boxTop = 10 + 20, headingBottom = boxTop + 5, boxBottom = boxTop + 55;
    int totals = 0;
    for (int sheet = 0; sheet < c.pageCount; ++sheet) {
      double lastBottom = headingBottom;
      int rows = 0;
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, sheet)) {
        if (p.element->kind == report::Element::Kind::Table && !p.font.bold && p.box.left() < 15) {
          ++rows;
          QVERIFY2(p.fits, qPrintable(p.text));
          // Checks that the value really takes the number of lines the data row assumes, by
          // dividing its height by that of one line, the type size in millimetres times 1.164.
          // With another font the expected sheets would mean nothing, and this line fails first.
          if (p.text == alta) QCOMPARE(qRound(p.needed.height() / (p.font.size * 25.4 / 72 * 1.164)), lineas);
          lastBottom = p.box.bottom();
        }
        // A non-empty "after" marks the elements that follow a table, here the word TOTAL and the
        // sum beside it. Both must end inside the box, and the position is checked on the word.
        if (!p.element->after.isEmpty()) {
          if (p.text == QStringLiteral("TOTAL")) {
            ++totals;
            QCOMPARE(sheet, totalSheet);
            QCOMPARE(p.box.top(), lastBottom);  // right under the last row, or under the heading
          }
          QVERIFY2(p.box.bottom() <= boxBottom + 1e-6,
                   qPrintable(QStringLiteral("hoja %1: \"%2\" hasta %3 mm").arg(sheet + 1).arg(p.text).arg(p.box.bottom())));
        }
        // Nothing that begins at or below the top of the table may reach past its box. The title
        // and the sheet number lie above the table and are let through by the second condition.
        QVERIFY2(p.box.bottom() <= boxBottom + 1e-6 || p.box.top() < boxTop, qPrintable(p.text));
      }
      QCOMPARE(rows, perSheet[sheet]);
    }
    QCOMPARE(totals, 1);
  }

  // A word wider than its wrapped column takes more lines of a taller row, broken inside the word, at the
  // column's size: every row of the column keeps that size, the rows of one line keep their height, and
  // a row of several lines is as tall as its lines, whether it comes before or after the word.
  void aWrappedRowTakesItsHeightAtTheColumnsFinalSize_data() {
    QTest::addColumn<QString>("palabra");
    // A lower limit and not an exact count, since the exact number of lines depends on the widths
    // of the letters.
    QTest::addColumn<int>("lineas");  // at least
    QTest::newRow("a word a little wider than the column") << QStringLiteral("ELECTROENCEFALOGRAFISTAS") << 2;
    QTest::newRow("a name typed without spaces")
        << QStringLiteral("MARIALAURAGOMEZDELAFUENTEYSANTAMARIADEORO") << 3;
    QTest::newRow("a word of the widest letter") << QString(50, QLatin1Char('W')) << 5;
    QTest::newRow("words, then one wider than the column")
        << QStringLiteral("DOMICILIO ") + QString(30, QLatin1Char('M')) << 3;
  }
  void aWrappedRowTakesItsHeightAtTheColumnsFinalSize() {
    QFETCH(QString, palabra);
    QFETCH(int, lineas);
    const QString largo = QStringLiteral("VENTA AL POR MAYOR DE PRODUCTOS ALIMENTICIOS Y BEBIDAS EN COMISION");
    QByteArray json = kFlowing;
    json.replace("WITH_AFTER", "1000000");
    json.replace(R"({ "column": "Detalle", "width": 60, "caption": "Detalle" })",
                 R"({ "column": "Detalle", "width": 30, "caption": "Detalle", "wrap": true })");
    const QString archivo = Write(QStringLiteral("achica.rpt"), json);
    QList<report::Placed> largos;  // the long value as placed, first before the word, then after it
    // Prints the same three rows twice, with the long value before and then after the unbreakable
    // word. Hoja gives the order: the long value has 1 and the word 2 in the first round, and the
    // reverse in the second.
    for (bool antes : {true, false}) {
      Exec(QStringLiteral("DELETE FROM tstLinea"));
      Exec(QStringLiteral("INSERT INTO tstLinea VALUES (?, ?, 1), (?, ?, 2), (3, 'Linea', 3)"),
           {antes ? 1 : 2, largo, antes ? 2 : 1, palabra});
      const report::CapturedPrint c = CapturePrint(archivo);
      QCOMPARE(c.pageCount, 1);
      const report::Element* tabla = nullptr;
      int vistos = 0;
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, 0)) {
        // Kept as copies for the comparison after the loop, which reads just their drawn text, box
        // and needed size. The capture c of the round is gone by then, so the element pointer of
        // these copies should not be followed there.
        if (p.text == largo) largos << p;
        // The cells of the column of words (28.3 mm inside its insets), headings apart.
        if (p.element->kind != report::Element::Kind::Table || qAbs(p.box.width() - 28.3) > 0.01 || p.font.bold) continue;
        tabla = p.element;
        ++vistos;
        // Every value of the column at the table's size, whole, within its row.
        QCOMPARE(p.font.size, tabla->font.size);
        QVERIFY2(p.fits, qPrintable(p.drawn));
        // The drawn text holds the line breaks the layout chose, some of them inside a word and
        // some in place of a blank. With the white space taken out of both, the comparison shows
        // that no letter was lost or added.
        QCOMPARE(QString(p.drawn).remove(QRegularExpression(QStringLiteral("\\s"))),
                 QString(p.text).remove(QRegularExpression(QStringLiteral("\\s"))));
        QVERIFY(p.needed.width() <= p.box.width() && p.needed.height() <= p.box.height() + 1e-6);
        if (p.text == palabra) {
          // The drawn text has one line break fewer than it has lines.
          QVERIFY2(p.drawn.count(QLatin1Char('\n')) + 1 >= lineas, qPrintable(p.drawn));
          QVERIFY(p.box.height() > tabla->rowHeight);
        }
        if (p.text == QLatin1String("Linea")) QCOMPARE(p.box.height(), tabla->rowHeight);
      }
      QVERIFY(tabla);
      // Guards the filter above. If the column width or its insets changed, no cell would match
      // and the checks inside the loop would pass without having looked at anything.
      QCOMPARE(vistos, 3);
    }
    QCOMPARE(largos.size(), 2);
    QVERIFY(largos[0].drawn.count(QLatin1Char('\n')) >= 1);
    // The same row must come out alike in both rounds. A height worked out before the wide word
    // had been taken into account would differ between them.
    QCOMPARE(largos[0].drawn, largos[1].drawn);
    QCOMPARE(largos[0].box.height(), largos[1].box.height());
    // The row is as tall as its lines, not more.
    QVERIFY(largos[0].box.height() >= largos[0].needed.height());
  }

  // Page rows continued on further sheets: the sheets are counted over the whole print, and an element
  // kept to the first sheet of its page row is not repeated on the sheets its table continues on.
  void sheetsCountTheWholePrint() {
    FillSheets();  // page row 1 with two lines, page row 2 with four
    // The table is 10 mm high and has no captions, so it holds two rows of 5 mm. The first page
    // row has two lines and needs one sheet, the second has four and needs two, which makes three
    // sheets numbered straight through.
    const QString json = QStringLiteral(R"({ "format": "vorkal-layout/1",
      "datasets": { "hojas":  { "sql": "SELECT Hoja, Titulo FROM tstHoja ORDER BY Hoja", "rows": "many" },
                    "lineas": { "sql": "SELECT Hoja, Detalle FROM tstLinea ORDER BY Hoja, Detalle", "rows": "many" } },
      "pages": { "dataset": "hojas" },
      "elements": [
        { "kind": "field", "x": 0, "y": 0, "w": 80, "h": 6, "column": "Titulo" },
        { "kind": "field", "x": 140, "y": 0, "w": 50, "h": 6, "column": "#Hoja", "align": "right" },
        { "kind": "text", "x": 0, "y": 8, "w": 80, "h": 6, "text": "SOLO EN LA PRIMERA", "sheet": "first" },
        { "kind": "table", "x": 0, "y": 20, "h": 10, "dataset": "lineas", "row_height": 5, "match": { "column": "Hoja" },
          "columns": [ { "column": "Detalle", "width": 60 } ] } ] })");
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("continua.rpt"), json.toUtf8()));
    QCOMPARE(c.pageCount, 3);
    // The texts of each sheet in drawing order. The title of the second page row is repeated on
    // its continuation sheet, while the element marked "first" is missing there.
    const QList<QStringList> expected = {
        {QStringLiteral("Primera hoja"), QStringLiteral("Hoja 1 de 3"), QStringLiteral("SOLO EN LA PRIMERA"),
         QStringLiteral("Linea A1"), QStringLiteral("Linea A2")},
        {QStringLiteral("Segunda hoja"), QStringLiteral("Hoja 2 de 3"), QStringLiteral("SOLO EN LA PRIMERA"),
         QStringLiteral("Linea B1"), QStringLiteral("Linea B2")},
        {QStringLiteral("Segunda hoja"), QStringLiteral("Hoja 3 de 3"), QStringLiteral("Linea B3"), QStringLiteral("Linea B4")}};
    for (int sheet = 0; sheet < 3; ++sheet) QCOMPARE(PlacedTexts(report::PlaceSheet(*c.snapshot, sheet)), expected[sheet]);
  }

  // A format the program names for the print shows its routine's text in a field and in a table column;
  // any other format stays a pattern.
  void namedFormatsShowTheProgramsText() {
    Exec(QStringLiteral("INSERT INTO tstPersona VALUES (457, 'Provisorio'), (1234567, 'Real')"));
    // The routine treats small and large numbers differently, so its output cannot be mistaken for
    // that of a pattern: 457 stays as it is, and 1234567 becomes N-1234567.
    control_->SetNamedFormat(QStringLiteral("Numero"), [](const QVariant& v) {
      return v.toLongLong() < 1000 ? v.toString() : QStringLiteral("N-") + v.toString();
    });
    // Both fields read the first row of a dataset with many rows, the one with 457. The first
    // field uses the named format, the second a pattern that turns the same number into 45-7, and
    // the table applies the named format to both rows.
    const QString json = QStringLiteral(R"({ "format": "vorkal-layout/1",
      "datasets": { "main": { "sql": "SELECT Numero, Nombre FROM tstPersona ORDER BY Numero", "rows": "many" } },
      "elements": [
        { "kind": "field", "x": 0, "y": 0, "w": 40, "h": 6, "column": "Numero", "format": "Numero" },
        { "kind": "field", "x": 50, "y": 0, "w": 40, "h": 6, "column": "Numero", "format": "######-#" },
        { "kind": "table", "x": 0, "y": 10, "dataset": "main", "columns": [ { "column": "Numero", "width": 40, "format": "Numero" } ] } ] })");
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("nombrado.rpt"), json.toUtf8()));
    QCOMPARE(PlacedTexts(report::PlaceSheet(*c.snapshot, 0)),
             (QStringList{QStringLiteral("457"), QStringLiteral("45-7"), QStringLiteral("457"), QStringLiteral("N-1234567")}));
  }

  // The values of a table column are drawn at one size on every sheet: the size the widest needs on
  // one line, or, in a column that wraps, on the lines its row holds.
  void aColumnKeepsOneSize_data() {
    // The box is 100 mm high, and 24 rows need 120 mm at a height of 5 and 192 mm at 8. In both
    // cases the table goes on to another sheet, so the size has to hold beyond the sheet it was
    // worked out on.
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("one line: every value shrunk with the widest") << false << 5.0 << true;
    QTest::newRow("wrapped on two lines of a tall row") << true << 8.0 << false;
  }
  void aColumnKeepsOneSize() {
    QFETCH(bool, wrap);
    QFETCH(double, rowHeight);
    QFETCH(bool, smaller);
    const QString largo = QStringLiteral("VENTA AL POR MAYOR DE PRODUCTOS ALIMENTICIOS Y BEBIDAS");
    for (int i = 1; i <= 24; ++i)
      Exec(QStringLiteral("INSERT INTO tstLinea VALUES (?, ?, ?)"),
           {i, i == 17 ? largo : QStringLiteral("Linea %1").arg(i, 2, 10, QLatin1Char('0')), i});
    const QString json = QStringLiteral(R"({ "format": "vorkal-layout/1",
      "datasets": { "lineas": { "sql": "SELECT Hoja, Detalle FROM tstLinea ORDER BY Hoja", "rows": "many" } },
      "elements": [ { "kind": "table", "x": 0, "y": 0, "h": 100, "dataset": "lineas", "row_height": %1, "font": { "size": 9 },
                      "columns": [ { "column": "Hoja", "width": 10 }, { "column": "Detalle", "width": 80, "wrap": %2 } ] } ] })")
                             .arg(rowHeight)
                             .arg(wrap ? QStringLiteral("true") : QStringLiteral("false"));
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("columna.rpt"), json.toUtf8()));
    QVERIFY(c.pageCount > 1);  // the long value on a later sheet than the first rows
    // Collects the type sizes met on all the sheets. One entry at the end means that a single size
    // was used, and that size is then compared with the 9 points the layout asks for.
    QSet<double> sizes;
    for (int sheet = 0; sheet < c.pageCount; ++sheet)
      for (const report::Placed& p : report::PlaceSheet(*c.snapshot, sheet)) {
        // The Hoja column is 10 mm wide and the Detalle column 80, so the width tells them apart.
        // The rule is checked on the wide column alone.
        if (p.box.width() < 20) continue;  // the number column
        sizes.insert(p.font.size);
        QVERIFY2(p.fits, qPrintable(p.text));
        // Two lines when wrapped: taller than one and a half times the type size.
        if (p.text == largo) QCOMPARE(p.needed.height() > 1.5 * p.font.size * 25.4 / 72, wrap);
      }
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(*sizes.begin() < 9.0, smaller);
  }

  // A text wider than its box is drawn smaller until it fits, or wrapped where the element says so. One
  // that would have to go below 7 points on one line takes more lines where its box has the height, and
  // is drawn smaller only after that. One that cannot fit even at the smallest size is reported by the
  // renderer's layout, and no ink of it goes past its box.
  void textsShrinkOrWrapToFit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<bool>("lines");  // on more than one line
    const QString largo = QStringLiteral("SOLICITUD DE CERTIFICADO DE CUMPLIMIENTO FISCAL");
    QTest::newRow("fits as it is") << QStringLiteral("Corto") << false << 5.0 << false << true << false;
    QTest::newRow("a little smaller on one line") << QStringLiteral("SOLICITUD DE CERTIFICADO") << false << 12.0 << true
                                                  << true << false;
    // A box of 5 mm cannot hold two lines at 7 points, which need about 5.7 mm. Two lines at
    // roughly 6 points do fit, and the layout prefers them to a single line in still smaller type.
    QTest::newRow("two small lines rather than one smaller") << largo << false << 5.0 << true << true << true;
    // At 7 points a line takes about 2.9 mm, so 12 mm hold four lines. The text can therefore be
    // broken without going below that size, although the element does not ask to be wrapped.
    QTest::newRow("more lines before it shrinks below 7 points") << largo << false << 12.0 << true << true << true;
    QTest::newRow("wrapped in a tall box") << largo << true << 16.0 << false << true << true;
    QTest::newRow("a word wider than the box at the smallest size breaks inside it")
        << QString(40, QLatin1Char('W')) << false << 12.0 << true << true << true;
    QTest::newRow("a word takes a second line before it goes below 7 points")
        << QString(30, QLatin1Char('W')) << false << 12.0 << true << true << true;
    // The same word as in the row above, in a box too low for a second line at 7 points, stays on
    // one line and is drawn smaller.
    QTest::newRow("a word in a box of one line is drawn smaller on it")
        << QString(30, QLatin1Char('W')) << false << 5.0 << true << true << false;
    QTest::newRow("a wrapped word takes more lines before it goes below 7 points")
        << QString(30, QLatin1Char('W')) << true << 12.0 << true << true << true;
    QTest::newRow("a wrapped word wider than the box at the smallest size breaks inside it")
        << QStringLiteral("NOTA ") + QString(40, QLatin1Char('W')) << true << 16.0 << true << true << true;
    // The only row that cannot fit. It is still placed at or above the smallest size and on one
    // line, is reported as not fitting, and the ink check at the end of the test applies to it as
    // well.
    QTest::newRow("too long even at the smallest size")
        << QString(40, QLatin1Char('W')) + QStringLiteral(" ") + QString(40, QLatin1Char('W')) << false << 5.0 << true
        << false << false;
  }

  // Lays out one field 60 mm wide in bold 11 point type and compares size, fit and number of lines
  // with the data row. Then it renders the sheet and looks for ink outside the box, which covers
  // the texts that do not fit too.
  void textsShrinkOrWrapToFit() {
    QFETCH(QString, text);
    QFETCH(bool, wrap);
    QFETCH(double, height);
    QFETCH(bool, smaller);
    QFETCH(bool, fits);
    QFETCH(bool, lines);
    Exec(QStringLiteral("INSERT INTO tstValor VALUES (1, 2, NULL, ?)"), {text});
    const QString json = QStringLiteral(R"({ "format": "vorkal-layout/1",
      "datasets": { "main": { "sql": "SELECT Nombre FROM tstValor", "rows": "one" } },
      "elements": [ { "kind": "field", "x": 0, "y": 0, "w": 60, "h": %1, "column": "Nombre", "wrap": %2,
                      "font": { "size": 11, "bold": true } } ] })")
                             .arg(height)
                             .arg(wrap ? QStringLiteral("true") : QStringLiteral("false"));
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("ajuste.rpt"), json.toUtf8()));
    const QList<report::Placed> items = report::PlaceSheet(*c.snapshot, 0);
    QCOMPARE(items.size(), 1);
    const report::Placed& p = items.first();
    QCOMPARE(p.text, text);
    QCOMPARE(p.font.size < 11.0, smaller);
    QVERIFY(p.font.size >= report::kMinFontSize);
    QCOMPARE(p.fits, fits);
    if (fits) QVERIFY(p.needed.width() <= p.box.width() && p.needed.height() <= p.box.height());
    const double line = p.font.size * 25.4 / 72 * 1.164;
    // A single line measures 1.0 of the line height and two measure 2.0, so 1.5 separates them
    // with room for rounding on both sides.
    QCOMPARE(p.needed.height() > 1.5 * line, lines);
    // On one line it stays at 7 points or more; below that only where the box holds no more lines there.
    if (!wrap && fits && !lines && p.font.size < 7.0)
      QVERIFY2(height < 2 * 7 * 25.4 / 72 * 1.164, qPrintable(QString::number(p.font.size)));
    // Boxes of 12 mm or more have the height for several lines at 7 points, so a text broken into
    // lines there has no reason to be smaller. The 5 mm box is left out because its two lines need
    // less than 7.
    if (lines && height >= 12) QVERIFY2(p.font.size >= 7.0, qPrintable(QString::number(p.font.size)));
    // Whole: the lines drawn hold every letter of the text.
    if (fits)
      QCOMPARE(QString(p.drawn.isNull() ? p.text : p.drawn).remove(QRegularExpression(QStringLiteral("\\s"))),
               QString(p.text).remove(QRegularExpression(QStringLiteral("\\s"))));
    // No ink beyond the box (10 mm margins), whatever the text.
    constexpr int kDpi = 200;
    // At 200 dpi a millimetre is about 7.87 pixels, so the box from 10 to 70 mm covers roughly the
    // pixel columns 78 to 552.
    const double pxPerMm = kDpi / 25.4;
    const QImage image = testsupport::RenderToImage(*c.snapshot, 0, kDpi);
    int beyond = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // The box runs from the 10 mm margins to 70 mm across and to 10 mm plus its height down.
        // It is widened to whole pixels and then by one more, so that an edge falling between two
        // pixels does not count as ink outside.
        const bool inside = x >= qFloor(10 * pxPerMm) - 1 && x <= qCeil(70 * pxPerMm) + 1 && y >= qFloor(10 * pxPerMm) - 1 &&
                            y <= qCeil((10 + height) * pxPerMm) + 1;
        // Only pixels darker than mid grey count as ink, which leaves out the faint edges of
        // smoothed letters.
        if (!inside && qGray(image.pixel(x, y)) < 128) ++beyond;
      }
    QCOMPARE(beyond, 0);
  }

  // A text stands on the paper where it was measured, whatever the resolution of the device it is painted
  // on: read back from a PDF painted at that resolution, each text starts and ends within 0.1 mm of its
  // measure, inside its box.
  void paintedTextsKeepTheirMeasure_data() {
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("dpi");
    // Three resolutions by five sizes make fifteen rows, named after both values. 7.75 is in the
    // list because a size that is not whole is the likeliest to be rounded on the way to the
    // device.
    for (int dpi : {600, 300, 1200})
      for (double size : {7.0, 7.75, 8.0, 9.0, 11.0})
        QTest::newRow(qPrintable(QStringLiteral("%1 pt at %2 dpi").arg(size).arg(dpi))) << size << dpi;
  }
  void paintedTextsKeepTheirMeasure() {
    if (!testsupport::HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    QFETCH(double, size);
    QFETCH(int, dpi);
    const QString palabra = QString(40, QLatin1Char('W'));
    // Mixed letters with accented capitals and several blanks, centred, beside the long run of a
    // single letter in the two fields. A small error in each letter's advance adds up over the
    // line, which is why the texts are long.
    const QString frase = QStringLiteral("Domicilio Fiscal de la Empresa WWWMWWÑMWWÁ");
    Exec(QStringLiteral("INSERT INTO tstValor VALUES (1, 2, NULL, ?)"), {palabra});
    const QString json = QStringLiteral(R"({ "format": "vorkal-layout/1",
      "datasets": { "main": { "sql": "SELECT Nombre FROM tstValor", "rows": "one" } },
      "elements": [ { "kind": "field", "x": 0, "y": 0, "w": 190, "h": 10, "column": "Nombre", "font": { "size": %1 } },
                    { "kind": "field", "x": 0, "y": 20, "w": 190, "h": 10, "column": "Nombre", "align": "right", "font": { "size": %1, "bold": true } },
                    { "kind": "text", "x": 0, "y": 40, "w": 190, "h": 10, "text": "%2", "align": "center", "font": { "size": %1 } } ] })")
                             .arg(size)
                             .arg(frase);
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("medida.rpt"), json.toUtf8()));
    const QList<report::Placed> items = report::PlaceSheet(*c.snapshot, 0);
    QCOMPARE(items.size(), 3);
    const QString pdf = QDir(db_->Folder()).filePath(QStringLiteral("medida.pdf"));
    {
      // The writer lives in a block of its own because the PDF is completed when it is destroyed.
      // Read before that, the file would be unfinished.
      QPdfWriter writer(pdf);
      // The resolution is set before the page is set up and drawn, so that the renderer meets it
      // as the resolution of the device.
      writer.setResolution(dpi);
      report::SetupPagedDevice(*c.snapshot, writer);
      QVERIFY(report::RenderAll(*c.snapshot, writer));
    }
    const QList<QList<testsupport::PdfWord>> pages = testsupport::PdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    for (const report::Placed& p : items) {
      // The comparison holds just for a text at the size it was given. One that had been shrunk to
      // fit would test something else, so this is checked first.
      QVERIFY2(p.fits && p.font.size == size, qPrintable(p.text));
      // Where the layout put the text's line.
      double left = p.box.left() + 0.15;
      // The measured line keeps 0.15 mm from the side of the box it is aligned to. A right-aligned
      // text starts at the right edge less that inset and its own width, and a centred one half
      // its width left of the middle.
      if (p.flags & Qt::AlignRight)
        left = p.box.right() - 0.15 - p.needed.width();
      else if (p.flags & Qt::AlignHCenter)
        left = p.box.center().x() - p.needed.width() / 2;
      const double right = left + p.needed.width();
      QRectF read;
      QString texto;
      // Words belong to the text whose box holds their centre; the three boxes lie one below the
      // other without overlapping. Their rectangles are joined to give the start and end of the
      // whole line.
      for (const testsupport::PdfWord& w : pages.first())
        if (p.box.contains(w.box.center())) {
          read = read.isNull() ? w.box : read.united(w.box);
          texto += w.text;
        }
      // The words come back without the blanks between them, so the blanks are removed from the
      // expected text too. It also shows that no word was missed, which would make the painted
      // line look shorter.
      QCOMPARE(texto, QString(p.text).remove(QLatin1Char(' ')));
      const QString where = QStringLiteral("%1: %2-%3 mm painted, %4-%5 mm measured")
                                .arg(p.text).arg(read.left(), 0, 'f', 2).arg(read.right(), 0, 'f', 2)
                                .arg(left, 0, 'f', 2).arg(right, 0, 'f', 2);
      QVERIFY2(qAbs(read.left() - left) <= 0.1 && qAbs(read.right() - right) <= 0.1, qPrintable(where));
      QVERIFY2(read.left() >= p.box.left() && read.right() <= p.box.right(), qPrintable(where));
    }
  }

  // ---------------------------------------------------------------- bar codes

  void barsDecode() {
    if (!testsupport::HaveTool(QStringLiteral("zbarimg"))) QSKIP("zbarimg is not installed");
    const QString digits = QStringLiteral("1234567070030000200001500000013000000447");
    // The first two codes can be checked by hand. For "abc" the sum is 104 + 65 + 2*66 + 3*67 =
    // 502, and 502 mod 103 = 90 is the character 'z'; for "12" it is 54, the 'V'.
    Exec(QStringLiteral("INSERT INTO tstBarra VALUES ('|abcz~', '|12V~', ?, ?)"),
         {QStringLiteral("|1234567070030000200001500000013000000447<~"), digits});
    const report::CapturedPrint c = CapturePrint(Write(QStringLiteral("barras.rpt"), kBars));
    const QStringList codes = testsupport::DecodeBarcodes(testsupport::RenderToImage(*c.snapshot, 0, 300));
    // The codes are expected in sorted order and not in the order they stand on the page, so "12"
    // comes first although it is the second bar from the top.
    QCOMPARE(codes, (QStringList{QStringLiteral("12"), digits, QStringLiteral("abc")}));
  }

  // Every printable character of code set B, blank included, through the width table.
  void everyCharacterDecodes() {
    if (!testsupport::HaveTool(QStringLiteral("zbarimg"))) QSKIP("zbarimg is not installed");
    QString all;
    for (ushort c = 32; c <= 126; ++c) all += QChar(c);
    QStringList parts;
    for (int i = 0; i < all.size(); i += 24) parts << all.mid(i, 24);
    // 95 characters in groups of 24 give three full groups and one of 23. The layout has three
    // bars, hence the second print further down for the last group.
    QCOMPARE(parts.size(), 4);
    Exec(QStringLiteral("INSERT INTO tstBarra VALUES (?, ?, ?, NULL)"),
         {Encode128(parts[0]), Encode128(parts[1]), Encode128(parts[2])});
    const report::CapturedPrint first = CapturePrint(Write(QStringLiteral("barras.rpt"), kBars));
    QStringList expected = parts.mid(0, 3);
    // Sorted to match the order in which the decoded codes come back; the groups start with a
    // blank and follow character order, but the comparison should not depend on that.
    expected.sort();
    QCOMPARE(testsupport::DecodeBarcodes(testsupport::RenderToImage(*first.snapshot, 0, 300)), expected);

    // A NULL and an empty text are both accepted and draw no bars, so one code is read from the
    // second print. This differs from a text that is present but malformed, which refusedBarCodes
    // expects to be refused.
    Exec(QStringLiteral("UPDATE tstBarra SET Barra_1 = ?, Barra_2 = NULL, Barra_3 = ''"), {Encode128(parts[3])});
    const report::CapturedPrint second = CapturePrint(Write(QStringLiteral("barras.rpt"), kBars));
    QCOMPARE(testsupport::DecodeBarcodes(testsupport::RenderToImage(*second.snapshot, 0, 600)), QStringList{parts[3]});
  }

  void refusedBarCodes_data() {
    QTest::addColumn<QString>("text");
    // The check character for "12" is 'V', value 54. 'W' is the next value, so everything but the
    // sum is in order.
    QTest::newRow("wrong check character") << QStringLiteral("|12W~");
    QTest::newRow("no stop") << QStringLiteral("|12V");
    QTest::newRow("no start") << QStringLiteral("12V~");
    // The brace stands here as itself, while in a stored text its value 91 is written as U+00A1.
    // The character is refused before any question of the sum.
    QTest::newRow("character outside the code") << QStringLiteral("|1{V~");
    // There is no check character between start and stop. With one, as in the "|!~" of
    // code128Values, even an empty content is accepted.
    QTest::newRow("start and stop only") << QStringLiteral("|~");
  }

  void refusedBarCodes() {
    QFETCH(QString, text);
    // The first bar is valid and the second is not, so the message has to name the column at fault
    // and not just the first one it meets.
    Exec(QStringLiteral("INSERT INTO tstBarra VALUES ('|abcz~', ?, NULL, NULL)"), {text});
    control_->SetReportFile(Write(QStringLiteral("barras.rpt"), kBars));
    control_->SetDestination(Destination::Capture);
    try {
      control_->Print();
      QFAIL("an invalid bar code was printed");
    } catch (const ReportError& e) {
      QVERIFY2(e.Description().contains(QStringLiteral("Barra_2")), qPrintable(e.Description()));
    }
    QVERIFY(control_->Captures().isEmpty());
  }

  void code128Values() {
    QString problem;
    // No data at all: the check value is 104 mod 103 = 1, written as "!". The result is the list
    // of symbols to draw, with 104 for the start, the check value and 106 for the stop.
    QCOMPARE(report::Code128Values(QStringLiteral("|!~"), &problem), (QList<int>{104, 1, 106}));
    // A blank and "®" are both value 0; "¡" (U+00A1) is 91.
    QCOMPARE(report::Code128Values(Encode128(QStringLiteral(" ")), &problem), (QList<int>{104, 0, 1, 106}));
    QCOMPARE(report::Code128Values(QStringLiteral("|") + QChar(0xAE) + QStringLiteral("!~"), &problem),
             (QList<int>{104, 0, 1, 106}));
    const QString high = Encode128(QStringLiteral("{"));
    // For "{" the sum is 104 + 91 = 195 and 195 mod 103 = 92, so the data and the check character
    // both fall in the shifted range, as U+00A1 and U+00A2.
    QCOMPARE(high, QStringLiteral("|") + QChar(0xA1) + QChar(0xA2) + QStringLiteral("~"));
    QCOMPARE(report::Code128Values(high, &problem), (QList<int>{104, 91, 92, 106}));
    // Each digit of a pattern is the width of a bar or a space in modules. A symbol is 11 modules
    // wide and the stop 13; a mistyped digit in the table would usually change that sum, while the
    // scanner tests cover the order of the widths.
    for (int v = 0; v <= 106; ++v) {
      const QString p = report::Code128Pattern(v);
      int modules = 0;
      for (QChar c : p) modules += c.digitValue();
      QCOMPARE(modules, v == 106 ? 13 : 11);
    }
  }

  // ---------------------------------------------------------------- the control's roles

  void subreportSelection() {
    FillSheets();
    const QString file = Write(QStringLiteral("hojas.rpt"), kSheets);
    control_->SetReportFile(file);
    control_->SetConnect(QStringLiteral("VORKAL.mdb;pwd=zqk"));
    // An unknown name raises an error and leaves the main report selected, so a caller that
    // catches it does not end up on a subreport.
    QVERIFY_THROWS_EXCEPTION(ReportError, control_->SelectSubreport(QStringLiteral("Actividades")));
    QCOMPARE(control_->SelectedSubreport(), QString());

    control_->SelectSubreport(QStringLiteral("LINEAS"));  // names match whatever their case
    // The selected name is given back as the report file spells it and not as the caller wrote it.
    // The same spelling is the key under which the connect string is found in the capture.
    QCOMPARE(control_->SelectedSubreport(), QStringLiteral("Lineas"));
    // Connect reads and writes the string of whatever is selected. The subreport has its own,
    // empty until set, and does not take over the one of the main report.
    QCOMPARE(control_->Connect(), QString());
    control_->SetConnect(QStringLiteral("sub;pwd=1"));
    QCOMPARE(control_->Connect(), QStringLiteral("sub;pwd=1"));

    control_->SetDestination(Destination::Capture);
    control_->Print();
    const report::CapturedPrint c = control_->LastCapture();
    // The capture keeps the strings by subreport name, with the main report under the empty name.
    // Both are there although the subreport was the one selected while printing.
    QCOMPARE(c.connects.value(QString()), QStringLiteral("VORKAL.mdb;pwd=zqk"));
    QCOMPARE(c.connects.value(QStringLiteral("Lineas")), QStringLiteral("sub;pwd=1"));
    // The selection outlives the print, and goes back to the main report with another report file.
    QCOMPARE(control_->SelectedSubreport(), QStringLiteral("Lineas"));
    // A different report file brings the selection back to the main report, as the subreports
    // belong to the file. The connect string of the main report is kept.
    control_->SetReportFile(Write(QStringLiteral("valor.rpt"), kFormats));
    QCOMPARE(control_->SelectedSubreport(), QString());
    QCOMPARE(control_->Connect(), QStringLiteral("VORKAL.mdb;pwd=zqk"));
  }

  void reportFileInTheProgramFolder() {
    Exec(QStringLiteral("INSERT INTO tstValor VALUES (1, 2, NULL, 'x')"));
    // The returned path is not used: the next line spells it by hand with a backslash, which is
    // the form under test.
    Write(QStringLiteral("qzn1217.rpt"), kFormats);
    control_->SetReportFile(db_->Folder() + QStringLiteral("\\qzn1217.rpt"));
    // The control gives the path back absolute and with its separators made uniform. Handing that
    // form in again, as the print below does, must lead to the same file and the same ReportFile.
    QCOMPARE(control_->ReportFile(), QDir(db_->Folder()).absoluteFilePath(QStringLiteral("qzn1217.rpt")));
    const report::CapturedPrint c = CapturePrint(control_->ReportFile());
    QCOMPARE(c.pageCount, 1);
    QCOMPARE(c.reportFile, control_->ReportFile());
  }
};

// Provides a main function that runs the class. The class is declared in a source file and not in
// a header, so its generated meta-object code has to be included after it; without the include the
// program would not link.
QTEST_MAIN(TstReport)
#include "tst_report.moc"
