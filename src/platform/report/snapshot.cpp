/*
 * Runs a layout's queries over one database connection and keeps their rows, so that afterwards
 * the pages are painted from stored values. The builder orders the datasets by their parameters,
 * checks the columns they and the elements use, runs them, has the tables measured, and splits
 * each page row into as many sheets as its tables need. Two indexes run through the code: a page
 * row counts rows of the page dataset, a sheet counts pieces of paper. The lookups by sheet turn
 * it into its page row and share the lookups by row, which the builder calls directly because no
 * sheets exist yet.
 */
#include "platform/report/snapshot.h"

#include <QSet>
#include <algorithm>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/report/code128.h"
#include "platform/report/error.h"
#include "platform/report/renderer.h"
#include "platform/sys/variant.h"

namespace report {
namespace {

// Dataset names are matched without regard to case: the sets and hashes keyed by dataset name here
// hold this form, so a lookup with the raw name could miss.
QString Key(const QString& name) { return name.toLower(); }

[[noreturn]] void Fail(const Layout& l, const QString& where, const QString& what) {
  throw ReportError(QStringLiteral("Error en el informe \"%1\", %2: %3").arg(l.file, where, what));
}

QString DatasetWhere(const QString& name) { return QStringLiteral("conjunto de datos \"%1\"").arg(name); }

class Builder {
 public:
  // The reference is bound to the layout before the pointer is moved into the snapshot. The move
  // passes on ownership and leaves the layout where it is, so the reference stays good.
  Builder(std::shared_ptr<const Layout> layout, db::Connection& cn) : l_(*layout), cn_(cn) {
    snap_ = std::make_shared<Snapshot>();
    snap_->layout = std::move(layout);
  }

  std::shared_ptr<Snapshot> Build(const QString& title, const NamedFormats& formats) {
    snap_->title = title;
    snap_->formats = formats;
    // The next three steps depend on one another: the run order and the column names must be known
    // before the references are checked, and a wrong column stops the print before rows are read.
    Order();
    LearnColumns();
    CheckReferences();
    // The datasets that do not depend on the page, then the pages.
    for (const Dataset* ds : order_)
      if (!perPage_.contains(Key(ds->name))) snap_->fixed.insert(Key(ds->name), Run(*ds, -1));
    if (l_.pageDataset.isEmpty()) {
      snap_->pageCount = 1;
    } else {
      // The page dataset is found among the fixed ones: to be per page it would have to depend on
      // itself, which the ordering refuses as a cycle.
      snap_->pageCount = static_cast<int>(snap_->fixed.value(Key(l_.pageDataset)).rows.size());
      if (snap_->pageCount == 0)
        Fail(l_, DatasetWhere(l_.pageDataset), QStringLiteral("no hay filas para imprimir"));
    }
    // The number of page rows is kept apart because the page count is replaced below by the number
    // of sheets, which is larger when a table runs over.
    snap_->pageRows = snap_->pageCount;
    for (int page = 0; page < snap_->pageRows; ++page) {
      // The page's empty entry goes in before its queries run, since a later dataset may take its
      // parameters from an earlier one's rows on the same page.
      snap_->perPage.append(QHash<QString, Rows>());
      for (const Dataset* ds : order_)
        if (perPage_.contains(Key(ds->name))) snap_->perPage[page].insert(Key(ds->name), Run(*ds, page));
    }
    // Must come before the sheets are laid out: until then the page count is the number of page
    // rows, which is what the check steps through.
    CheckBarcodes();
    // The tables' type sizes and row heights, once for the whole print, then the sheets they need.
    snap_->tables = MeasureTables(*snap_);
    // Needs the measures of the line above, because the row heights decide where a table breaks.
    snap_->sheets = LayOutSheets(*snap_);
    snap_->pageCount = static_cast<int>(snap_->sheets.size());
    return snap_;
  }

 private:
  // Datasets in an order where each one's parameters come from datasets already run.
  void Order() {
    // Goes over the datasets again and again, taking those whose sources are all done. With A the
    // page dataset, B fed by A and C fed by B, declared as C, B, A, the passes take A, then B,
    // then C.
    QSet<QString> done;
    while (order_.size() < l_.datasets.size()) {
      bool progress = false;
      for (const Dataset& ds : l_.datasets) {
        if (done.contains(Key(ds.name))) continue;
        bool ready = true;
        bool page = false;
        for (const auto& p : ds.params) {
          const QString source = Key(l_.FindDataset(p.first)->name);
          if (!done.contains(source)) ready = false;
          // Depending on the page is inherited: a dataset fed by the page dataset, or by one
          // already marked per page, must be run again for each page row.
          if (source == Key(l_.pageDataset) || perPage_.contains(source)) page = true;
        }
        if (!ready) continue;
        if (page) perPage_.insert(Key(ds.name));
        done.insert(Key(ds.name));
        order_.append(&ds);
        progress = true;
      }
      // A whole pass that takes nothing means the datasets left are waiting for one another. The
      // error names the first of them in the layout's order.
      if (!progress) {
        for (const Dataset& ds : l_.datasets)
          if (!done.contains(Key(ds.name)))
            Fail(l_, DatasetWhere(ds.name), QStringLiteral("sus parámetros forman un ciclo entre conjuntos de datos"));
      }
    }
  }

  // Opens each query without binding values or stepping through it, just for its column names. A
  // misspelt column is thus reported even when the query would give no rows.
  void LearnColumns() {
    for (const Dataset& ds : l_.datasets) {
      std::optional<db::Query> st;
      try {
        st.emplace(cn_, ds.boundSql);
      } catch (const db::DbError& e) {
        Fail(l_, DatasetWhere(ds.name), e.Description());
      }
      Rows rows;
      const int n = st->ColumnCount();
      for (int i = 0; i < n; ++i) rows.columns << st->ColumnName(i);
      columns_.insert(Key(ds.name), rows);
    }
  }

  // A dataset that was not learned yields an empty column list, so it ends in the same error as a
  // missing column.
  void NeedColumn(const QString& dataset, const QString& column, const QString& where) const {
    if (columns_.value(Key(dataset)).Column(column) < 0)
      Fail(l_, where,
           QStringLiteral("la columna \"%1\" no está entre las que da el conjunto de datos \"%2\"").arg(column, dataset));
  }

  void CheckReferences() const {
    for (const Dataset& ds : l_.datasets)
      for (const auto& p : ds.params)
        NeedColumn(p.first, p.second,
                   QStringLiteral("conjunto de datos \"%1\", parámetro :%2.%3").arg(ds.name, p.first, p.second));
    for (const Element& e : l_.elements) {
      const QString where = e.Describe();
      if (e.visibleIf.present) NeedColumn(e.visibleIf.dataset, e.visibleIf.column, where + QStringLiteral(" (visible_if)"));
      if (e.when.present) NeedColumn(e.when.dataset, e.when.column, where + QStringLiteral(" (when)"));
      switch (e.kind) {
        case Element::Kind::Field:
          if (!e.IsSheetField()) NeedColumn(e.dataset, e.column, where);
          break;
        case Element::Kind::Code128:
          NeedColumn(e.dataset, e.column, where);
          if (!e.captionColumn.isEmpty()) NeedColumn(e.dataset, e.captionColumn, where + QStringLiteral(" (caption_column)"));
          break;
        case Element::Kind::Table:
          for (const TableColumn& c : e.columns) NeedColumn(e.dataset, c.column, where);
          // A match joins two datasets: one column belongs to the table's rows and the other to
          // the page dataset, so each is checked against its own.
          if (!e.matchColumn.isEmpty()) {
            NeedColumn(e.dataset, e.matchColumn, where + QStringLiteral(" (match)"));
            NeedColumn(l_.pageDataset, e.pageColumn, where + QStringLiteral(" (match)"));
          }
          break;
        default: break;
      }
    }
  }

  // A page of -1 means a fixed dataset. Its parameters are then read at row 0, and the choice of
  // row has no effect, as none of its sources depends on the page.
  Rows Run(const Dataset& ds, int page) {
    QVariantList params;
    for (const auto& p : ds.params)
      params << snap_->ValueOnRow(page < 0 ? 0 : page, l_.FindDataset(p.first)->name, p.second);
    Rows rows;
    // The names come from the earlier look at the query, so a result without rows still knows its
    // columns.
    rows.columns = columns_.value(Key(ds.name)).columns;
    try {
      db::Query st(cn_, ds.boundSql);
      st.BindAll(params);
      const int n = st.ColumnCount();
      while (st.Next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << st.Value(i);
        rows.rows.append(row);
      }
    } catch (const db::DbError& e) {
      Fail(l_, DatasetWhere(ds.name), e.Description());
    }
    // A dataset not marked as many keeps its first row and drops the rest: three rows read become
    // one.
    if (!ds.many && rows.rows.size() > 1) rows.rows.erase(rows.rows.begin() + 1, rows.rows.end());
    return rows;
  }

  // A bar-code text that a scanner would reject or misread is never printed, nor bars that would run
  // off the paper.
  void CheckBarcodes() const {
    for (const Element& e : l_.elements) {
      if (e.kind != Element::Kind::Code128) continue;
      for (int page = 0; page < snap_->pageCount; ++page) {
        const QVariant v = snap_->ValueOnRow(page, e.dataset, e.column);
        // A null or empty value is no error; there is nothing to encode on that page.
        if (sys::IsNullValue(v) || v.toString().isEmpty()) continue;
        QString problem;
        // An empty list is the sign of failure, and the reason is then in the text passed by
        // pointer.
        const QList<int> values = Code128Values(v.toString(), &problem);
        if (values.isEmpty())
          Fail(l_, e.Describe(),
               QStringLiteral("el código de barras de la columna \"%1\" (\"%2\") no es válido: %3")
                   .arg(e.column, v.toString(), problem));
        // The position counts from the left margin, the limit from the paper's edge. With a margin
        // of 10 mm, x at 20 and bars 150 mm wide, the right end is at 180 mm. The tiny tolerance
        // keeps rounding from refusing bars that end exactly at the limit.
        const double right = l_.marginLeft + e.x + Code128Width(values, e.module);
        if (right > l_.PaperWidth() - kPaperClearance + 1e-6)
          Fail(l_, e.Describe(),
               QStringLiteral("el código de barras de la columna \"%1\" llega a %2 mm y sale de la hoja o queda a "
                              "menos de %3 mm del borde del papel")
                   .arg(e.column)
                   .arg(right, 0, 'f', 1)
                   .arg(kPaperClearance, 0, 'f', 0));
      }
    }
  }

  const Layout& l_;
  db::Connection& cn_;
  std::shared_ptr<Snapshot> snap_;
  // Points into the layout's own list of datasets, so that list must not change while the builder
  // works.
  QList<const Dataset*> order_;
  QSet<QString> perPage_;
  // Column names by dataset key; the rows in these entries stay empty.
  QHash<QString, Rows> columns_;
};

}  // namespace

// Ignores case and gives the first match when two columns share a name, or -1 when there is none.
int Rows::Column(const QString& name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// If page row 0 takes three sheets, sheet 3 belongs to page row 1. A number outside the sheets
// comes back unchanged, which is also what happens before any sheets are laid out.
int Snapshot::PageRowOf(int page) const {
  if (page >= 0 && page < sheets.size()) return sheets[page].pageRow;
  return page;
}

// The pointer leads into the snapshot's own data: it is null for an unknown dataset and must not
// outlive the snapshot.
const Rows* Snapshot::DatasetOn(int page, const QString& dataset) const {
  return DatasetOnRow(PageRowOf(page), dataset);
}

QVariantList Snapshot::CurrentRow(int page, const QString& dataset) const {
  return CurrentRowOfRow(PageRowOf(page), dataset);
}

QVariant Snapshot::Value(int page, const QString& dataset, const QString& column) const {
  return ValueOnRow(PageRowOf(page), dataset, column);
}

bool Snapshot::Visible(int page, const Element& e) const {
  // Sheet numbers start again at 1 for each page row, so such an element shows once per page row,
  // not once per print.
  if (e.firstSheetOnly && page >= 0 && page < sheets.size() && sheets[page].number > 1) return false;
  if (!e.visibleIf.present) return true;
  return ConditionHolds(Value(page, e.visibleIf.dataset, e.visibleIf.column), e.visibleIf.op, e.visibleIf.value);
}

// Returns positions in the dataset's rows, not the rows themselves; the row heights are looked up
// by the same positions.
QList<int> Snapshot::TableRows(int pageRow, const Element& e) const {
  QList<int> out;
  const Rows* rows = DatasetOnRow(pageRow, e.dataset);
  if (!rows) return out;
  int matchIndex = -1;
  QVariant pageValue;
  if (!e.matchColumn.isEmpty()) {
    matchIndex = rows->Column(e.matchColumn);
    pageValue = ValueOnRow(pageRow, layout->pageDataset, e.pageColumn);
  }
  for (int i = 0; i < rows->rows.size(); ++i) {
    if (matchIndex >= 0 && !ConditionHolds(rows->rows[i].value(matchIndex), QStringLiteral("=="), pageValue)) continue;
    // The limit counts rows that passed the match: with a limit of 3, the first three matching
    // rows are kept wherever they stand. Zero means no limit.
    if (e.maxRows > 0 && out.size() >= e.maxRows) break;
    out << i;
  }
  return out;
}

// Only rows with a measured height of their own are stored; the others, and tables without a
// measure, take the layout's row height.
double Snapshot::RowHeight(int pageRow, const Element& table, int row) const {
  const auto measure = tables.constFind(table.index);
  if (measure == tables.constEnd() || pageRow < 0 || pageRow >= measure->tallRows.size()) return table.rowHeight;
  return measure->tallRows[pageRow].value(row, table.rowHeight);
}

QList<Sheet> LayOutSheets(const Snapshot& s) {
  QList<Sheet> sheets;
  const Layout& l = *s.layout;
  for (int row = 0; row < s.pageRows; ++row) {
    // Per table: its rows, and the first of its rows on each sheet it needs.
    struct Plan {
      int index;
      QList<int> rows;
      // Counts from 0 within the page row; -1 means that nothing is drawn after the table.
      int afterSheet;
      QList<int> starts;
    };
    QList<Plan> plans;
    int count = 1;
    for (const Element& e : l.elements) {
      if (e.kind != Element::Kind::Table) continue;
      const bool visible = !e.visibleIf.present ||
                           ConditionHolds(s.ValueOnRow(row, e.visibleIf.dataset, e.visibleIf.column), e.visibleIf.op,
                                          e.visibleIf.value);
      // A hidden table still gets a plan, with no rows, so the elements that follow it keep a
      // sheet to stand on.
      Plan p{e.index, visible ? s.TableRows(row, e) : QList<int>(), -1, {0}};
      const int n = static_cast<int>(p.rows.size());
      // The rows fill the box below the heading, each as tall as it was measured; a sheet holds at least
      // one row.
      const double room = e.h - e.headingHeight;
      double used = 0;
      for (int k = 0; k < n; ++k) {
        const double height = s.RowHeight(row, e, p.rows[k]);
        // With 100 mm of room and rows of 30, three rows use 90 and the fourth would reach 120, so
        // it opens a new sheet. The test for used space lets a row taller than the room stay on
        // the sheet it opens instead of leaving an empty one before it.
        if (used > 0 && used + height > room + 1e-6) {
          p.starts << k;
          used = 0;
        }
        used += height;
      }
      // The elements drawn after the table that show on this page row.
      double after = 0;
      // Keeps the lowest bottom edge among them, taken as the height they need under the last row.
      // The name test stops an unnamed table from claiming every element that follows no table.
      for (const Element& a : l.elements)
        if (!e.name.isEmpty() && a.after == e.name &&
            (!a.visibleIf.present ||
             ConditionHolds(s.ValueOnRow(row, a.visibleIf.dataset, a.visibleIf.column), a.visibleIf.op, a.visibleIf.value)))
          after = std::max(after, a.Bottom());
      // The elements after the table go under its last row. When they do not fit there, the last row
      // goes over with them to one more sheet, so that a total or a signature never stands alone (the
      // file's check leaves room for one row of one line and them; the sheet before keeps at least one
      // row). A last row too tall to stand with them even on a sheet of its own stays where it is, and
      // they go to one more sheet, below the heading: never below the table's box.
      if (after > 0) {
        p.afterSheet = static_cast<int>(p.starts.size()) - 1;
        // With 100 mm of room, three rows of 30 and 25 mm after them, 115 does not fit. The last
        // row needs 55 with them, so it starts a second sheet and they move there too. Were that
        // row 80 mm tall, 105 would not fit either, and only they would move.
        if (n > 0 && used + after > room + 1e-6) {
          if (p.starts.last() < n - 1 && s.RowHeight(row, e, p.rows[n - 1]) + after <= room + 1e-6)
            p.starts << n - 1;
          ++p.afterSheet;
        }
      }
      // The table that needs the most sheets sets the number for the page row, which is at least
      // one even without tables.
      count = std::max({count, static_cast<int>(p.starts.size()), p.afterSheet + 1});
      plans << p;
    }
    for (int k = 0; k < count; ++k) {
      Sheet sheet;
      sheet.pageRow = row;
      sheet.number = k + 1;
      sheet.count = count;
      for (const Plan& p : plans) {
        TableSlice slice;
        if (k < p.starts.size()) {
          // A slice ends where the next one starts, and the last takes the rest: starts 0 and 3
          // with five rows give rows 0 to 2, then 3 and 4. A table that needs fewer sheets than
          // the others gets empty slices on the remaining ones.
          const int end = k + 1 < p.starts.size() ? p.starts[k + 1] : static_cast<int>(p.rows.size());
          slice.rows = p.rows.mid(p.starts[k], end - p.starts[k]);
        }
        slice.after = k == p.afterSheet;
        sheet.tables.insert(p.index, slice);
      }
      sheets << sheet;
    }
  }
  return sheets;
}

const Rows* Snapshot::DatasetOnRow(int page, const QString& dataset) const {
  const QString key = Key(dataset);
  // The page's own result is looked for first, then the fixed ones; a page out of range finds just
  // the latter.
  if (page >= 0 && page < perPage.size()) {
    auto it = perPage[page].constFind(key);
    if (it != perPage[page].constEnd()) return &it.value();
  }
  auto it = fixed.constFind(key);
  return it == fixed.constEnd() ? nullptr : &it.value();
}

QVariantList Snapshot::CurrentRowOfRow(int page, const QString& dataset) const {
  const Rows* rows = DatasetOnRow(page, dataset);
  if (!rows || rows->rows.isEmpty()) return {};
  const bool driver = layout && !layout->pageDataset.isEmpty() &&
                      layout->pageDataset.compare(dataset, Qt::CaseInsensitive) == 0;
  // The page dataset moves on one row per page, while any other dataset is read at its first row.
  const int index = driver ? page : 0;
  return index >= 0 && index < rows->rows.size() ? rows->rows[index] : QVariantList();
}

QVariant Snapshot::ValueOnRow(int page, const QString& dataset, const QString& column) const {
  const Rows* rows = DatasetOnRow(page, dataset);
  if (!rows) return {};
  const int c = rows->Column(column);
  const QVariantList row = CurrentRowOfRow(page, dataset);
  // A missing dataset, column or row all end in an empty QVariant, which callers can't tell apart.
  return c >= 0 && c < row.size() ? row[c] : QVariant();
}

// A per-page dataset's rows are joined in page order, so a row's position here is not its position
// within its page.
Rows Snapshot::AllRows(const QString& dataset) const {
  const QString key = Key(dataset);
  if (fixed.contains(key)) return fixed.value(key);
  Rows all;
  for (const auto& page : perPage) {
    auto it = page.constFind(key);
    if (it == page.constEnd()) continue;
    all.columns = it->columns;
    all.rows += it->rows;
  }
  return all;
}

// A null equals just another null and differs from any value; the ordering operators are false as
// soon as one side is null.
bool ConditionHolds(const QVariant& value, const QString& op, const QVariant& literal) {
  const bool valueNull = sys::IsNullValue(value);
  const bool literalNull = sys::IsNullValue(literal);
  if (valueNull || literalNull) {
    if (op == QLatin1String("==")) return valueNull && literalNull;
    if (op == QLatin1String("!=")) return valueNull != literalNull;
    return false;
  }
  int cmp = 0;
  bool numeric = false;
  // A number as the literal asks for a numeric comparison, even when the value is stored as text:
  // "10" is then above 9, though as text it would sort before it. A value that can't be read as a
  // number falls through to the text comparison, which minds case.
  if (literal.typeId() == QMetaType::Double) {
    bool ok = false;
    const double v = value.toString().trimmed().toDouble(&ok);
    if (ok || sys::IsNumericValue(value)) {
      const double a = ok ? v : value.toDouble();
      const double b = literal.toDouble();
      cmp = a < b ? -1 : (a > b ? 1 : 0);
      numeric = true;
    }
  }
  if (!numeric) cmp = QString::compare(value.toString(), literal.toString());
  if (op == QLatin1String("==")) return cmp == 0;
  if (op == QLatin1String("!=")) return cmp != 0;
  if (op == QLatin1String("<")) return cmp < 0;
  if (op == QLatin1String(">")) return cmp > 0;
  if (op == QLatin1String("<=")) return cmp <= 0;
  if (op == QLatin1String(">=")) return cmp >= 0;
  // An operator not listed above holds for no value.
  return false;
}

// The layout must not be null. The connection has to stay open just for this call, as the
// snapshot's lookups read the rows kept in memory.
std::shared_ptr<const Snapshot> TakeSnapshot(std::shared_ptr<const Layout> layout, db::Connection& cn,
                                             const QString& title, const NamedFormats& formats) {
  if (!cn.IsOpen())
    throw ReportError(QStringLiteral("Error en el informe \"%1\": la conexión con la base de datos está cerrada")
                          .arg(layout->file));
  Builder builder(std::move(layout), cn);
  return builder.Build(title, formats);
}

}  // namespace report
