#pragma once
// The data of one print request: every dataset of a report file run once (once per page row for a
// dataset whose parameters come from the page), kept in memory. The renderer paints only from it, so a
// later print that empties and refills the same work tables never changes a preview already open.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/report/layout.h"

namespace db {
class Connection;
}

namespace report {

// A format the program gives the report files under a name: a field or a table column whose "format" is
// that name shows the routine's text of its value (a number the program formats by a rule of its own,
// not by a pattern).
using NamedFormat = std::function<QString(const QVariant&)>;
using NamedFormats = QHash<QString, NamedFormat>;

// The rows a statement gave.
struct Rows {
  QStringList columns;
  QList<QVariantList> rows;
  int Column(const QString& name) const;  // case-insensitive; -1 when missing
};

// The part of a table printed on one sheet.
struct TableSlice {
  QList<int> rows;      // indexes into the table's dataset rows, in print order
  bool after = false;   // the elements drawn after the table go on this sheet, below these rows
};

// One sheet of paper: a page row (the row of the dataset that drives the pages, or the single page)
// continued over as many sheets as its tables' rows need.
struct Sheet {
  int pageRow = 0;
  int number = 1;  // from 1 within the page row
  int count = 1;   // sheets of the page row (the print's sheets are the snapshot's pageCount)
  QHash<int, TableSlice> tables;  // by the table element's index in the layout (from 1)
};

// How the rows of one table are drawn over the whole print, measured once when the print is taken:
// every sheet draws its rows from it.
struct TableMeasure {
  QList<double> sizes;  // each column's type size, the same on every sheet
  // For each page row, the rows (indexes into the table's dataset rows) taller than the table's row
  // height because a value of a wrapping column takes more than one line, and their heights (mm).
  QList<QHash<int, double>> tallRows;
};

struct Snapshot {
  std::shared_ptr<const Layout> layout;
  QString title;
  int pageCount = 0;                    // sheets, as printed
  int pageRows = 0;                     // rows of the dataset that drives the pages (1 for a single page)
  QList<Sheet> sheets;                  // pageCount sheets in print order
  QHash<QString, Rows> fixed;           // lower-case dataset name -> rows (datasets run once)
  QList<QHash<QString, Rows>> perPage;  // for each page row, the datasets that depend on it
  NamedFormats formats;                 // the named formats the print was asked with
  QHash<int, TableMeasure> tables;      // by the table element's index in the layout (from 1)

  // "page" below is a sheet as printed (from 0); its data are those of its page row.
  int PageRowOf(int page) const;
  // The rows of a dataset on page n (from 0); nullptr for an unknown name.
  const Rows* DatasetOn(int page, const QString& dataset) const;
  // The dataset's current row on page n: the page row's own row for the dataset that drives the
  // pages, the first row for any other; an empty list when there is none.
  QVariantList CurrentRow(int page, const QString& dataset) const;
  // A column of that current row; Null when there is no row.
  QVariant Value(int page, const QString& dataset, const QString& column) const;
  // All the rows a dataset gave in this request, in page order for a dataset run per page.
  Rows AllRows(const QString& dataset) const;
  // Whether an element is drawn on page n by its visible_if.
  bool Visible(int page, const Element& e) const;
  // The rows a table shows over its whole page row: those matching the page row, up to max_rows.
  QList<int> TableRows(int pageRow, const Element& table) const;

  // The height (mm) of a table's row (an index into its dataset's rows) on a page row: the table's row
  // height, or more where a wrapped value needs it.
  double RowHeight(int pageRow, const Element& table, int row) const;

  // The same for a page row rather than a sheet (used while the sheets are laid out).
  const Rows* DatasetOnRow(int pageRow, const QString& dataset) const;
  QVariantList CurrentRowOfRow(int pageRow, const QString& dataset) const;
  QVariant ValueOnRow(int pageRow, const QString& dataset, const QString& column) const;
};

// Lays the page rows out in sheets: each table shows as many rows as its box holds below its heading
// (each row as tall as the snapshot's measure of the table says),
// and the rows left continue on further sheets of the same page row; the elements drawn after a table
// go below its last row, and when they do not fit under it, that row goes over with them to one more
// sheet, or, when it cannot stand with them even there, they go on one more sheet by themselves.
// Used by TakeSnapshot;
// public for tests that build a snapshot by hand.
QList<Sheet> LayOutSheets(const Snapshot& snapshot);

// Prepares every statement (checking that each column an element, a table, a condition or a parameter
// names is returned by its dataset), runs them and checks the bar-code texts. Any failure is a
// ReportError naming the file and what is wrong; nothing is returned half made.
std::shared_ptr<const Snapshot> TakeSnapshot(std::shared_ptr<const Layout> layout, db::Connection& cn,
                                             const QString& title, const NamedFormats& formats = {});

// Whether a condition holds for a value: a number literal compares as numbers, a text literal as text,
// a Null literal matches Null under == and anything else under !=.
bool ConditionHolds(const QVariant& value, const QString& op, const QVariant& literal);

}  // namespace report
