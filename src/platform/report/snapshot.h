#pragma once
// The data of one print request: every dataset of a report file run once (once per page row for a
// dataset whose parameters come from the page), kept in memory. The renderer paints only from it, so a
// later print that empties and refills the same work tables never changes a preview already open.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/report/layout.h"

namespace db {
class Connection;
}

namespace report {

// The rows a statement gave.
struct Rows {
  QStringList columns;
  QList<QVariantList> rows;
  int Column(const QString& name) const;  // case-insensitive; -1 when missing
};

struct Snapshot {
  std::shared_ptr<const Layout> layout;
  QString title;
  int pageCount = 0;
  QHash<QString, Rows> fixed;           // lower-case dataset name -> rows (datasets run once)
  QList<QHash<QString, Rows>> perPage;  // for each page, the datasets that depend on the page row

  // The rows of a dataset on page n (from 0); nullptr for an unknown name.
  const Rows* DatasetOn(int page, const QString& dataset) const;
  // The dataset's current row on page n: the page's own row for the dataset that drives the pages,
  // the first row for any other; an empty list when there is none.
  QVariantList CurrentRow(int page, const QString& dataset) const;
  // A column of that current row; Null when there is no row.
  QVariant Value(int page, const QString& dataset, const QString& column) const;
  // All the rows a dataset gave in this request, in page order for a dataset run per page.
  Rows AllRows(const QString& dataset) const;
};

// Prepares every statement (checking that each column an element, a table, a condition or a parameter
// names is returned by its dataset), runs them and checks the bar-code texts. Any failure is a
// ReportError naming the file and what is wrong; nothing is returned half made.
std::shared_ptr<const Snapshot> TakeSnapshot(std::shared_ptr<const Layout> layout, db::Connection& cn,
                                             const QString& title);

// Whether a condition holds for a value: a number literal compares as numbers, a text literal as text,
// a Null literal matches Null under == and anything else under !=.
bool ConditionHolds(const QVariant& value, const QString& op, const QVariant& literal);

}  // namespace report
