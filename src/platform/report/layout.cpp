/*
 * Turns a report file, a JSON document, into a checked Layout, or throws a ReportError that says
 * where the fault is. LoadLayout reads the bytes and ParseLayout works through them in a fixed
 * order: page, datasets, subreports, pages, copies, elements. Later parts are checked against
 * earlier ones, so the order matters: an element needs the page size, the datasets and the page
 * dataset to be known. Checks that need the whole element list, such as "after" and the fit on the
 * paper, come last. A Reader passes through all the steps and holds the file name for the
 * messages.
 */
#include "platform/report/layout.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include "platform/db/connection.h"
#include "platform/report/error.h"

namespace report {
namespace {

// Compared exactly, case included; a file with another tag is refused before the rest of it is
// read.
const QString kFormatTag = QStringLiteral("vorkal-layout/1");

// Typed access to JSON values, where a missing key, a wrong type or an unknown key becomes a
// ReportError. It holds no parsing state, so one Reader serves the whole document, and each call
// is told in "where" which part to name.
class Reader {
 public:
  explicit Reader(QString file) : file_(std::move(file)) {}

  // Builds "Error en el informe "file", where: what"; an empty "where" drops that part. It never
  // returns, so callers can use the value they have just checked without an else branch.
  [[noreturn]] void Fail(const QString& where, const QString& what) const {
    QString text = QStringLiteral("Error en el informe \"%1\"").arg(file_);
    if (!where.isEmpty()) text += QStringLiteral(", ") + where;
    throw ReportError(text + QStringLiteral(": ") + what);
  }

  // Refuses keys outside the list. Without this, a misspelled optional key would be ignored and
  // its default used with no sign of it. A new key must therefore be added to the list of each
  // kind that accepts it.
  void OnlyKeys(const QJsonObject& o, std::initializer_list<const char*> allowed, const QString& where) const {
    QSet<QString> set;
    for (const char* k : allowed) set.insert(QString::fromLatin1(k));
    for (auto it = o.begin(); it != o.end(); ++it)
      if (!set.contains(it.key())) Fail(where, QStringLiteral("clave desconocida \"%1\"").arg(it.key()));
  }

  double Number(const QJsonObject& o, const char* key, const QString& where, bool required,
                double fallback = 0.0) const {
    // An absent key is undefined, which is not the same as null: a key written as null falls
    // through to the type check and is an error.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) {
      if (required) Fail(where, QStringLiteral("falta la clave \"%1\"").arg(QLatin1String(key)));
      return fallback;
    }
    if (!v.isDouble()) Fail(where, QStringLiteral("la clave \"%1\" debe ser un número").arg(QLatin1String(key)));
    return v.toDouble();
  }

  // Works as Number does for strings. An empty string counts as present, so "required" alone does
  // not guarantee text; ReadElement treats an empty dataset name as one not given.
  QString Text(const QJsonObject& o, const char* key, const QString& where, bool required,
               const QString& fallback = QString()) const {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) {
      if (required) Fail(where, QStringLiteral("falta la clave \"%1\"").arg(QLatin1String(key)));
      return fallback;
    }
    if (!v.isString()) Fail(where, QStringLiteral("la clave \"%1\" debe ser un texto").arg(QLatin1String(key)));
    return v.toString();
  }

  bool Bool(const QJsonObject& o, const char* key, const QString& where) const {
    const QJsonValue v = o.value(QLatin1String(key));
    // An absent flag is false; there is no required form.
    if (v.isUndefined()) return false;
    if (!v.isBool()) Fail(where, QStringLiteral("la clave \"%1\" debe ser true o false").arg(QLatin1String(key)));
    return v.toBool();
  }

  // An undefined value is not an object either, so a missing part is reported here as well.
  QJsonObject Object(const QJsonValue& v, const QString& where, const QString& what) const {
    if (!v.isObject()) Fail(where, QStringLiteral("\"%1\" debe ser un objeto").arg(what));
    return v.toObject();
  }

  QString Align(const QJsonObject& o, const QString& where) const {
    const QString a = Text(o, "align", where, false, QStringLiteral("left"));
    if (a != QLatin1String("left") && a != QLatin1String("center") && a != QLatin1String("right"))
      Fail(where, QStringLiteral("alineación desconocida \"%1\"").arg(a));
    return a;
  }

  // Without a "font" key the defaults of Font stand. With one, each part left out gets its own
  // default: { "bold": true } is 8 points, bold, not italic.
  Font ReadFont(const QJsonObject& parent, const QString& where) const {
    Font f;
    const QJsonValue v = parent.value(QLatin1String("font"));
    if (v.isUndefined()) return f;
    const QJsonObject o = Object(v, where, QStringLiteral("font"));
    OnlyKeys(o, {"size", "bold", "italic"}, where + QStringLiteral(" (font)"));
    f.size = Number(o, "size", where, false, 8.0);
    if (f.size <= 0) Fail(where, QStringLiteral("el tamaño de letra debe ser mayor que 0"));
    f.bold = Bool(o, "bold", where);
    f.italic = Bool(o, "italic", where);
    return f;
  }

  // Reads a comparison of a column with a constant. Without the key the result has present = false
  // and callers skip it. The dataset may stay empty here; ReadElement fills in the default once it
  // knows the layout.
  Condition ReadCondition(const QJsonObject& parent, const char* key, const QString& where) const {
    Condition c;
    const QJsonValue v = parent.value(QLatin1String(key));
    if (v.isUndefined()) return c;
    const QString here = where + QStringLiteral(" (%1)").arg(QLatin1String(key));
    const QJsonObject o = Object(v, where, QLatin1String(key));
    OnlyKeys(o, {"dataset", "column", "op", "value"}, here);
    c.present = true;
    c.dataset = Text(o, "dataset", here, false);
    c.column = Text(o, "column", here, true);
    c.op = Text(o, "op", here, true);
    static const QStringList ops = {QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<"),
                                    QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">=")};
    if (!ops.contains(c.op)) Fail(here, QStringLiteral("comparación desconocida \"%1\"").arg(c.op));
    // "value" must be written: null is accepted and becomes an invalid QVariant, but a missing key
    // is undefined, matches none of the branches and fails. Booleans turn into 1.0 or 0.0, so a
    // condition holds a number, a text or nothing.
    const QJsonValue value = o.value(QLatin1String("value"));
    if (value.isDouble())
      c.value = value.toDouble();
    else if (value.isString())
      c.value = value.toString();
    else if (value.isBool())
      c.value = value.toBool() ? 1.0 : 0.0;
    else if (value.isNull())
      c.value = QVariant();
    else
      Fail(here, QStringLiteral("\"value\" debe ser un número o un texto"));
    return c;
  }

 private:
  QString file_;
};

// Finds :dataset.column parameters outside quotes and puts ? in their place.
void BindParameters(Dataset& ds) {
  auto identChar = [](QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); };
  // The callback returns the index of the last character it took, or -1 when no parameter starts
  // at i. In "n=:main.id" the colon is at 2, the dot at 7 and the name ends at 9: params gets
  // ("main", "id"), the output gets "?" and 9 is returned.
  ds.boundSql = db::RewriteOutsideQuotes(ds.sql, [&](const QString& sql, int i, QString& out) {
    if (sql[i] != QLatin1Char(':') || i + 1 >= sql.size() || !identChar(sql[i + 1])) return -1;
    int j = i + 1;
    while (j < sql.size() && identChar(sql[j])) ++j;
    // A colon that is not followed by name.name is left as it is, so "10:30" stays in the SQL.
    if (j + 1 >= sql.size() || sql[j] != QLatin1Char('.') || !identChar(sql[j + 1])) return -1;
    int k = j + 1;
    while (k < sql.size() && identChar(sql[k])) ++k;
    // Appended in the order of the text, repeats included, so the n-th "?" belongs to the n-th
    // entry of params.
    ds.params.append({sql.mid(i + 1, j - i - 1), sql.mid(j + 1, k - j - 1)});
    out += QLatin1Char('?');
    return k - 1;
  });
}

// The match is exact, case included. For an unknown name *ok is false and the Text returned means
// nothing; the caller reports the error once it has the element's full description.
Element::Kind KindOf(const QString& name, bool* ok) {
  *ok = true;
  if (name == QLatin1String("text")) return Element::Kind::Text;
  if (name == QLatin1String("field")) return Element::Kind::Field;
  if (name == QLatin1String("line")) return Element::Kind::Line;
  if (name == QLatin1String("rect")) return Element::Kind::Rect;
  if (name == QLatin1String("mark")) return Element::Kind::Mark;
  if (name == QLatin1String("table")) return Element::Kind::Table;
  if (name == QLatin1String("code128")) return Element::Kind::Code128;
  *ok = false;
  return Element::Kind::Text;
}

// Fills in paper size, orientation and margins, in mm. Whatever the file leaves out keeps the
// value the Layout was created with.
void ReadPage(const Reader& r, const QJsonObject& root, Layout& l) {
  const QJsonValue v = root.value(QLatin1String("page"));
  if (v.isUndefined()) return;
  const QString where = QStringLiteral("página");
  const QJsonObject page = r.Object(v, where, QStringLiteral("page"));
  r.OnlyKeys(page, {"size", "orientation", "margins"}, where);
  const QJsonValue size = page.value(QLatin1String("size"));
  if (size.isString()) {
    // Size names are accepted in any case, while the orientation below must be written in lower
    // case.
    const QString s = size.toString().toUpper();
    if (s == QLatin1String("A4")) {
      l.pageWidth = 210; l.pageHeight = 297;
    } else if (s == QLatin1String("LETTER")) {
      l.pageWidth = 215.9; l.pageHeight = 279.4;
    } else if (s == QLatin1String("LEGAL")) {
      l.pageWidth = 215.9; l.pageHeight = 355.6;
    } else {
      r.Fail(where, QStringLiteral("tamaño de página desconocido \"%1\"").arg(size.toString()));
    }
  } else if (size.isArray() && size.toArray().size() == 2 && size.toArray()[0].isDouble() &&
             size.toArray()[1].isDouble()) {
    // A pair is stored as written, width first; "landscape" sets a flag and does not swap the two
    // numbers here.
    l.pageWidth = size.toArray()[0].toDouble();
    l.pageHeight = size.toArray()[1].toDouble();
    if (l.pageWidth <= 0 || l.pageHeight <= 0) r.Fail(where, QStringLiteral("tamaño de página inválido"));
  } else if (!size.isUndefined()) {
    r.Fail(where, QStringLiteral("\"size\" debe ser \"A4\", \"Letter\", \"Legal\" o [ancho, alto] en mm"));
  }
  const QString orientation = r.Text(page, "orientation", where, false, QStringLiteral("portrait"));
  if (orientation == QLatin1String("landscape"))
    l.landscape = true;
  else if (orientation != QLatin1String("portrait"))
    r.Fail(where, QStringLiteral("orientación desconocida \"%1\"").arg(orientation));
  const QJsonValue m = page.value(QLatin1String("margins"));
  if (!m.isUndefined()) {
    const QString mw = QStringLiteral("márgenes");
    const QJsonObject margins = r.Object(m, where, QStringLiteral("margins"));
    r.OnlyKeys(margins, {"left", "top", "right", "bottom"}, mw);
    // The current value is passed as the fallback, so a file can change one margin and leave the
    // other three.
    l.marginLeft = r.Number(margins, "left", mw, false, l.marginLeft);
    l.marginTop = r.Number(margins, "top", mw, false, l.marginTop);
    l.marginRight = r.Number(margins, "right", mw, false, l.marginRight);
    l.marginBottom = r.Number(margins, "bottom", mw, false, l.marginBottom);
  }
}

// Reads the queries and their parameters, then checks the parameters in a second pass, so that a
// parameter may name a dataset that is read later. The rule about datasets of many rows has to
// wait until "pages" is known, in ParseLayout.
void ReadDatasets(const Reader& r, const QJsonObject& root, Layout& l) {
  const QJsonValue v = root.value(QLatin1String("datasets"));
  if (v.isUndefined()) return;
  const QJsonObject sets = r.Object(v, QString(), QStringLiteral("datasets"));
  // QJsonObject goes through its keys in sorted order, so l.datasets is ordered by name and not as
  // the file lists them.
  for (auto it = sets.begin(); it != sets.end(); ++it) {
    const QString where = QStringLiteral("conjunto de datos \"%1\"").arg(it.key());
    const QJsonObject o = r.Object(it.value(), where, it.key());
    r.OnlyKeys(o, {"sql", "rows"}, where);
    Dataset ds;
    ds.name = it.key();
    ds.sql = r.Text(o, "sql", where, true);
    const QString rows = r.Text(o, "rows", where, false, QStringLiteral("many"));
    if (rows == QLatin1String("many"))
      ds.many = true;
    else if (rows == QLatin1String("one"))
      ds.many = false;
    else
      r.Fail(where, QStringLiteral("\"rows\" debe ser \"one\" o \"many\""));
    BindParameters(ds);
    l.datasets.append(ds);
  }
  // Every parameter names a dataset of the file, and a dataset that comes before (no cycles); a dataset of
  // many rows can only be named when it drives the pages.
  for (const Dataset& ds : l.datasets) {
    for (const auto& p : ds.params) {
      const QString where = QStringLiteral("conjunto de datos \"%1\", parámetro :%2.%3").arg(ds.name, p.first, p.second);
      const Dataset* source = l.FindDataset(p.first);
      if (!source) r.Fail(where, QStringLiteral("el conjunto de datos \"%1\" no está definido").arg(p.first));
      // FindDataset returns a pointer into this same list, so equal addresses mean the dataset
      // names itself, whatever the case of the letters.
      if (source == &ds) r.Fail(where, QStringLiteral("un conjunto de datos no puede depender de sí mismo"));
    }
  }
}

void CheckDataset(const Reader& r, const Layout& l, const QString& name, const QString& where) {
  if (!l.FindDataset(name))
    r.Fail(where, QStringLiteral("el conjunto de datos \"%1\" no está definido").arg(name));
}

// Reads one element: what its kind needs first, then position, box, alignment and font, and last
// the datasets it reads. It relies on the page, datasets and "pages" of the layout being filled
// in. The index counts from 1 and goes into the messages.
Element ReadElement(const Reader& r, const QJsonValue& v, int index, const Layout& l) {
  Element e;
  e.index = index;
  QString where = QStringLiteral("elemento %1").arg(index);
  const QJsonObject o = r.Object(v, where, QStringLiteral("elemento"));
  // Read before the kind is checked, so that a message about an unknown kind can already give the
  // element's name.
  e.name = o.value(QLatin1String("name")).toString();
  e.kindName = r.Text(o, "kind", where, true);
  bool ok = false;
  e.kind = KindOf(e.kindName, &ok);
  where = e.Describe();
  if (!ok) r.Fail(where, QStringLiteral("clase de elemento desconocida \"%1\"").arg(e.kindName));
  e.visibleIf = r.ReadCondition(o, "visible_if", where);
  if (o.contains(QLatin1String("copy"))) {
    // The number is cut to an integer. A negative copy stands for every copy in CheckPaper and
    // cannot be written in a file; leaving the key out keeps the default of Element. The upper
    // limit is checked in ParseLayout.
    e.copy = static_cast<int>(r.Number(o, "copy", where, true));
    if (e.copy < 0) r.Fail(where, QStringLiteral("\"copy\" debe ser 0 o mayor"));
  }

  switch (e.kind) {
    case Element::Kind::Text:
      // Each kind lists its own keys, so a key that belongs to another kind is an error: a text
      // with "column" is refused, as is a line with "w".
      r.OnlyKeys(o, {"kind", "name", "visible_if", "copy", "after", "sheet", "x", "y", "w", "h", "text", "align", "font", "wrap"}, where);
      e.text = r.Text(o, "text", where, true);
      break;
    case Element::Kind::Field:
      r.OnlyKeys(o, {"kind", "name", "visible_if", "copy", "after", "sheet", "x", "y", "w", "h", "dataset", "column", "format",
                     "align", "font", "wrap"},
                 where);
      e.dataset = r.Text(o, "dataset", where, false);
      e.column = r.Text(o, "column", where, true);
      e.format = r.Text(o, "format", where, false);
      break;
    case Element::Kind::Line:
      r.OnlyKeys(o, {"kind", "name", "visible_if", "copy", "after", "sheet", "x", "y", "x2", "y2", "width"}, where);
      e.x2 = r.Number(o, "x2", where, true);
      e.y2 = r.Number(o, "y2", where, true);
      e.penWidth = r.Number(o, "width", where, false, 0.2);
      break;
    case Element::Kind::Rect:
      r.OnlyKeys(o, {"kind", "name", "visible_if", "copy", "after", "sheet", "x", "y", "w", "h", "width", "fill"}, where);
      e.penWidth = r.Number(o, "width", where, false, 0.2);
      e.fill = r.Bool(o, "fill", where);
      break;
    case Element::Kind::Mark:
      r.OnlyKeys(o, {"kind", "name", "visible_if", "copy", "after", "sheet", "x", "y", "w", "h", "when", "font", "align"}, where);
      e.when = r.ReadCondition(o, "when", where);
      if (!e.when.present) r.Fail(where, QStringLiteral("falta la clave \"when\""));
      // A mark is centered unless told otherwise, unlike texts and fields, so its alignment is
      // read here and the shared code further down leaves it alone.
      e.align = o.contains(QLatin1String("align")) ? r.Align(o, where) : QStringLiteral("center");
      break;
    case Element::Kind::Table: {
      r.OnlyKeys(o, {"kind", "name", "visible_if", "copy", "x", "y", "h", "dataset", "columns", "row_height", "max_rows",
                     "heading_height", "match", "font"},
                 where);
      e.dataset = r.Text(o, "dataset", where, true);
      e.rowHeight = r.Number(o, "row_height", where, false, 5.0);
      if (e.rowHeight <= 0) r.Fail(where, QStringLiteral("\"row_height\" debe ser mayor que 0"));
      // 0, the default, sets no limit; the height of the box then decides how many rows fit.
      e.maxRows = static_cast<int>(r.Number(o, "max_rows", where, false, 0));
      if (o.contains(QLatin1String("match"))) {
        const QJsonObject m = r.Object(o.value(QLatin1String("match")), where, QStringLiteral("match"));
        const QString mw = where + QStringLiteral(" (match)");
        r.OnlyKeys(m, {"column", "page_column"}, mw);
        e.matchColumn = r.Text(m, "column", mw, true);
        // Without "page_column" the column has the same name in the table's dataset and in the
        // page row. The page row exists only with a page dataset, hence the check that follows.
        e.pageColumn = r.Text(m, "page_column", mw, false, e.matchColumn);
        if (l.pageDataset.isEmpty())
          r.Fail(where, QStringLiteral("\"match\" compara con la fila de la página, pero el informe no tiene \"pages\""));
      }
      const QJsonValue cols = o.value(QLatin1String("columns"));
      if (!cols.isArray() || cols.toArray().isEmpty())
        r.Fail(where, QStringLiteral("\"columns\" debe ser una lista de columnas"));
      int n = 0;
      for (const QJsonValue& cv : cols.toArray()) {
        // Columns are counted from 1 in the messages, like elements.
        const QString cw = where + QStringLiteral(" (columna %1)").arg(++n);
        const QJsonObject c = r.Object(cv, cw, QStringLiteral("columna"));
        r.OnlyKeys(c, {"column", "width", "format", "align", "caption", "wrap"}, cw);
        TableColumn tc;
        tc.column = r.Text(c, "column", cw, true);
        tc.width = r.Number(c, "width", cw, true);
        if (tc.width <= 0) r.Fail(cw, QStringLiteral("\"width\" debe ser mayor que 0"));
        tc.format = r.Text(c, "format", cw, false);
        tc.align = r.Align(c, cw);
        tc.caption = r.Text(c, "caption", cw, false);
        tc.wrap = r.Bool(c, "wrap", cw);
        // One caption in any column is enough to give the table a heading, as high as a row unless
        // "heading_height" says otherwise.
        if (!tc.caption.isEmpty()) e.headingHeight = e.rowHeight;
        e.columns.append(tc);
      }
      // The key is looked at when some column has a caption. With a row height of 5 mm and one
      // caption the heading is 5 mm; "heading_height": 7 makes it 7.
      if (e.headingHeight > 0) e.headingHeight = r.Number(o, "heading_height", where, false, e.rowHeight);
      if (e.headingHeight < 0) r.Fail(where, QStringLiteral("\"heading_height\" no puede ser negativo"));
      break;
    }
    case Element::Kind::Code128:
      r.OnlyKeys(o, {"kind", "name", "visible_if", "copy", "after", "sheet", "x", "y", "dataset", "column", "module", "height",
                     "caption_column", "font"},
                 where);
      e.dataset = r.Text(o, "dataset", where, false);
      e.column = r.Text(o, "column", where, true);
      // Module and bar height are in mm. No "w" is accepted, since the width of a bar code comes
      // from the text it encodes.
      e.module = r.Number(o, "module", where, false, 0.254);
      if (e.module <= 0) r.Fail(where, QStringLiteral("\"module\" debe ser mayor que 0"));
      e.barHeight = r.Number(o, "height", where, false, 10.0);
      if (e.barHeight < 10.0) r.Fail(where, QStringLiteral("la altura de las barras debe ser de 10 mm o más"));
      e.captionColumn = r.Text(o, "caption_column", where, false);
      break;
  }

  // Read before the table's height is worked out below, which may depend on e.y.
  e.x = r.Number(o, "x", where, true);
  e.y = r.Number(o, "y", where, true);
  // Lines, tables and bar codes are left out: a line has an end point, a table adds up its columns
  // and a bar code depends on its text.
  if (e.kind == Element::Kind::Text || e.kind == Element::Kind::Field || e.kind == Element::Kind::Rect ||
      e.kind == Element::Kind::Mark) {
    e.w = r.Number(o, "w", where, true);
    e.h = r.Number(o, "h", where, true);
  }
  if (e.kind == Element::Kind::Text || e.kind == Element::Kind::Field) {
    e.align = r.Align(o, where);
    e.wrap = r.Bool(o, "wrap", where);
  }
  // Without the key the element keeps the font it was created with.
  if (o.contains(QLatin1String("font"))) e.font = r.ReadFont(o, where);
  e.after = r.Text(o, "after", where, false);
  if (o.contains(QLatin1String("sheet"))) {
    const QString sheet = r.Text(o, "sheet", where, true);
    if (sheet != QLatin1String("first"))
      r.Fail(where, QStringLiteral("\"sheet\" solo puede ser \"first\" (no \"%1\")").arg(sheet));
    // The key can say just one thing, so it is stored as a flag; leaving it out means no limit to
    // the first sheet.
    e.firstSheetOnly = true;
  }
  // With a heading of 5 mm, "max_rows" 10 and rows of 5 mm the box is 5 + 10 x 5 = 55 mm high.
  // Without "h" or "max_rows" it depends on the page size and margins, so ReadPage must have run.
  if (e.kind == Element::Kind::Table) {
    // The box: given, or as many rows as max_rows allows, or down to the bottom margin.
    if (o.contains(QLatin1String("h")))
      e.h = r.Number(o, "h", where, true);
    else if (e.maxRows > 0)
      e.h = e.headingHeight + e.maxRows * e.rowHeight;
    else
      e.h = l.UsableHeight() - e.y;
    // Also catches a table placed so low that the space down to the margin does not hold a row.
    if (e.RowsPerSheet() < 1) r.Fail(where, QStringLiteral("la tabla no tiene lugar para una fila"));
  }

  // The datasets an element reads must be defined.
  const QString fallback = l.DefaultDataset();
  // Writes the default name into the element, so that whoever uses it later finds a dataset name
  // there. It fails when there is no default or when the name is not defined.
  auto resolve = [&](QString& dataset) {
    if (dataset.isEmpty()) dataset = fallback;
    if (dataset.isEmpty())
      r.Fail(where, QStringLiteral("no nombra su conjunto de datos (\"dataset\") y el informe no tiene \"pages\" ni "
                                   "un conjunto \"main\""));
    CheckDataset(r, l, dataset, where);
  };
  // Texts, lines, rectangles and marks show no column of their own; their datasets come from the
  // conditions below.
  if (e.kind == Element::Kind::Field || e.kind == Element::Kind::Table || e.kind == Element::Kind::Code128)
    resolve(e.dataset);
  if (e.visibleIf.present) resolve(e.visibleIf.dataset);
  if (e.when.present) resolve(e.when.dataset);
  return e;
}

// An element drawn after a table names a table of the file and fits the table's box below one row.
void CheckAfterElements(const Reader& r, const Layout& l) {
  // Runs once the whole list is read, so an element may stand in the file before the table it
  // follows.
  for (const Element& e : l.elements) {
    if (e.after.isEmpty()) continue;
    if (e.kind == Element::Kind::Table) r.Fail(e.Describe(), QStringLiteral("una tabla no puede ir después de otra"));
    const Element* table = l.TableNamed(e.after);
    if (!table) r.Fail(e.Describe(), QStringLiteral("\"after\" nombra la tabla \"%1\", que no existe").arg(e.after));
    // For these elements y is measured from the end of the table's rows, so a negative one would
    // draw over them. A line is tested at both ends.
    if (e.y < 0 || (e.kind == Element::Kind::Line && e.y2 < 0))
      r.Fail(e.Describe(), QStringLiteral("lo que va después de una tabla no puede subir sobre sus filas"));
    // The worst case that must fit is the heading, one row and everything that follows. In a box
    // of 30 mm with heading and row of 5 mm each, the elements after the table may reach down 20
    // mm. The 1e-6 absorbs rounding of the doubles.
    if (table->headingHeight + table->rowHeight + l.AfterHeight(*table) > table->h + 1e-6)
      r.Fail(e.Describe(), QStringLiteral("no cabe en el recuadro de la tabla \"%1\" debajo de una fila").arg(e.after));
  }
}

// Every box lies on the paper, at least kPaperClearance from each edge, on every copy it is drawn on.
// A bar code's width depends on its text: it is checked when the report is printed (snapshot.cpp). An
// element drawn after a table lies in the table's box, which is checked.
void CheckPaper(const Reader& r, const Layout& l) {
  // A report without "copies" is checked as one copy with no offset, so the loop runs at least
  // once.
  const QList<double> offsets = l.copyOffsets.isEmpty() ? QList<double>{0.0} : l.copyOffsets;
  const double right = l.PaperWidth() - kPaperClearance, bottom = l.PaperHeight() - kPaperClearance;
  for (const Element& e : l.elements) {
    double x1 = e.x, x2 = e.x + e.w, y1 = e.y, y2 = e.y + e.h;
    switch (e.kind) {
      case Element::Kind::Line:
        // A line may be drawn in either direction, so its ends are put in order before they are
        // compared with the edges.
        x1 = std::min(e.x, e.x2);
        x2 = std::max(e.x, e.x2);
        y1 = std::min(e.y, e.y2);
        y2 = std::max(e.y, e.y2);
        break;
      // A table has no "w"; its width is the one TableWidth() gives.
      case Element::Kind::Table: x2 = e.x + e.TableWidth(); break;
      case Element::Kind::Code128:
        // The box is given no width, so the left end and the height are tested here.
        x2 = e.x;
        y2 = e.Bottom();
        break;
      default: break;
    }
    const bool after = !e.after.isEmpty();
    for (int copy = 0; copy < offsets.size(); ++copy) {
      // An element tied to one copy is tested at that copy's offset alone.
      if (e.copy >= 0 && e.copy != copy) continue;
      // Coordinates start at the margins, and a copy moves them down. With a top margin of 10 mm
      // and an offset of 148 mm, y = 5 lies 163 mm from the top of the paper.
      const double dx = l.marginLeft, dy = l.marginTop + offsets[copy];
      const bool outX = dx + x1 < kPaperClearance - 1e-6 || dx + x2 > right + 1e-6;
      // The y of an element after a table is not a position on the sheet, so it is tested across
      // the page only.
      const bool outY = !after && (dy + y1 < kPaperClearance - 1e-6 || dy + y2 > bottom + 1e-6);
      if (outX || outY)
        r.Fail(e.Describe(),
               QStringLiteral("el recuadro (%1, %2)-(%3, %4) mm sale de la hoja o queda a menos de %5 mm del borde "
                              "del papel (%6 x %7 mm)")
                   .arg(dx + x1, 0, 'f', 1)
                   .arg(dy + y1, 0, 'f', 1)
                   .arg(dx + x2, 0, 'f', 1)
                   .arg(dy + y2, 0, 'f', 1)
                   .arg(kPaperClearance, 0, 'f', 0)
                   .arg(l.PaperWidth(), 0, 'f', 0)
                   .arg(l.PaperHeight(), 0, 'f', 0));
    }
  }
}

}  // namespace

// Gives, for example, elemento 3 "total" (field). Parts not known yet are left out, so it can be
// used while the element is still being read.
QString Element::Describe() const {
  QString text = QStringLiteral("elemento %1").arg(index);
  if (!name.isEmpty()) text += QStringLiteral(" \"%1\"").arg(name);
  if (!kindName.isEmpty()) text += QStringLiteral(" (%1)").arg(kindName);
  return text;
}

// Returns the first dataset of that name in any case, or nullptr. The pointer goes into the list
// and is good only while the list is not changed. Callers that store the name take it from the
// result where they want the spelling of the file.
const Dataset* Layout::FindDataset(const QString& name) const {
  for (const Dataset& d : datasets)
    if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

// The dataset used by elements that name none: the one that drives the pages, else "main", else
// the sole dataset of the report. With several datasets and neither of the first two it is empty,
// and ReadElement asks for a name.
QString Layout::DefaultDataset() const {
  if (!pageDataset.isEmpty()) return pageDataset;
  if (const Dataset* main = FindDataset(QStringLiteral("main"))) return main->name;
  return datasets.size() == 1 ? datasets.first().name : QString();
}

const Element* Layout::TableNamed(const QString& name) const {
  // Unlike dataset names, table names must match in case. If two tables share a name, the first
  // one is found.
  for (const Element& e : elements)
    if (e.kind == Element::Kind::Table && !name.isEmpty() && e.name == name) return &e;
  return nullptr;
}

// How far down, in mm, the elements that follow the table reach, measured from the end of its
// rows; 0 when there are none. It looks through the whole element list, so it is complete only
// after the last element has been read.
double Layout::AfterHeight(const Element& table) const {
  double h = 0;
  for (const Element& e : elements)
    if (!table.name.isEmpty() && e.after == table.name) h = std::max(h, e.Bottom());
  return h;
}

// Gives one spelling per path, so that ReportControl can tell by comparison whether the file
// changed. "/opt/app\qzn1217.rpt" becomes "/opt/app/qzn1217.rpt", "." and ".." are resolved, and a
// relative path is taken from the current folder. The file does not have to exist.
QString NormalizeReportPath(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
}

std::shared_ptr<const Layout> LoadLayout(const QString& path) {
  const QString file = NormalizeReportPath(path);
  Reader r(file);
  // Tests the path as given; a blank one has no file name that a message could show.
  if (path.trimmed().isEmpty()) throw ReportError(QStringLiteral("No se indicó el archivo del informe."));
  QFile f(file);
  if (!f.exists()) r.Fail(QString(), QStringLiteral("el archivo no existe"));
  if (!f.open(QIODevice::ReadOnly)) r.Fail(QString(), QStringLiteral("no se puede leer: ") + f.errorString());
  return ParseLayout(f.readAll(), file);
}

// Takes the bytes, so a layout can be checked without a file; the path serves for the messages and
// for Layout::file. The Layout is handed out as const once it has passed the checks, and a failure
// on the way throws without returning a partial one.
std::shared_ptr<const Layout> ParseLayout(const QByteArray& json, const QString& path) {
  Reader r(path);
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError)
    r.Fail(QString(), QStringLiteral("JSON mal formado en la posición %1: %2").arg(error.offset).arg(error.errorString()));
  if (!doc.isObject()) r.Fail(QString(), QStringLiteral("el documento debe ser un objeto JSON"));
  const QJsonObject root = doc.object();
  // An unknown key at the top level is reported before the format tag is looked at.
  r.OnlyKeys(root, {"format", "page", "datasets", "subreports", "pages", "copies", "elements"}, QString());
  const QString tag = r.Text(root, "format", QString(), true);
  if (tag != kFormatTag)
    r.Fail(QString(), QStringLiteral("formato \"%1\" desconocido (se espera \"%2\")").arg(tag, kFormatTag));

  auto l = std::make_shared<Layout>();
  l->file = path;
  ReadPage(r, root, *l);
  ReadDatasets(r, root, *l);

  const QJsonValue subs = root.value(QLatin1String("subreports"));
  if (!subs.isUndefined()) {
    const QJsonObject o = r.Object(subs, QString(), QStringLiteral("subreports"));
    for (auto it = o.begin(); it != o.end(); ++it) {
      const QString where = QStringLiteral("subinforme \"%1\"").arg(it.key());
      if (!it.value().isString()) r.Fail(where, QStringLiteral("debe nombrar un conjunto de datos"));
      CheckDataset(r, *l, it.value().toString(), where);
      // Both maps use the name in lower case as key, which makes SelectSubreport indifferent to
      // case. One gives the dataset's name, the other the subreport's name as the file writes it.
      l->subreports.insert(it.key().toLower(), l->FindDataset(it.value().toString())->name);
      l->subreportNames.insert(it.key().toLower(), it.key());
    }
  }

  const QJsonValue pages = root.value(QLatin1String("pages"));
  if (pages.isObject()) {
    const QJsonObject o = pages.toObject();
    const QString where = QStringLiteral("páginas");
    r.OnlyKeys(o, {"dataset"}, where);
    const QString ds = r.Text(o, "dataset", where, true);
    CheckDataset(r, *l, ds, where);
    // Stores the dataset's own spelling, so that later code can compare it with Dataset::name
    // directly.
    l->pageDataset = l->FindDataset(ds)->name;
  } else if (!pages.isUndefined() && pages.toString() != QLatin1String("single")) {
    r.Fail(QStringLiteral("páginas"), QStringLiteral("\"pages\" debe ser \"single\" o { \"dataset\": nombre }"));
  }

  // A parameter names a dataset of one row or the one that drives the pages.
  for (const Dataset& ds : l->datasets)
    for (const auto& p : ds.params) {
      // Cannot be nullptr: ReadDatasets has already refused parameters that name no dataset.
      const Dataset* source = l->FindDataset(p.first);
      // A parameter takes one value, so its source must give one row; a dataset of many rows
      // qualifies when it drives the pages, since each page then has its current row.
      if (source->many && source->name != l->pageDataset)
        r.Fail(QStringLiteral("conjunto de datos \"%1\", parámetro :%2.%3").arg(ds.name, p.first, p.second),
               QStringLiteral("el conjunto \"%1\" da varias filas y no es el que arma las páginas").arg(p.first));
    }

  const QJsonValue copies = root.value(QLatin1String("copies"));
  if (!copies.isUndefined()) {
    if (!copies.isArray()) r.Fail(QStringLiteral("copias"), QStringLiteral("\"copies\" debe ser una lista"));
    int n = 0;
    for (const QJsonValue& cv : copies.toArray()) {
      const QString where = QStringLiteral("copia %1").arg(++n);
      const QJsonObject c = r.Object(cv, where, QStringLiteral("copia"));
      r.OnlyKeys(c, {"name", "offset"}, where);
      // Names and offsets are appended together, so both lists have the same length and share
      // their index. That index starts at 0 in an element's "copy", while the messages here count
      // from 1.
      l->copyNames.append(r.Text(c, "name", where, false));
      l->copyOffsets.append(r.Number(c, "offset", where, true));
    }
  }

  const QJsonValue elements = root.value(QLatin1String("elements"));
  if (!elements.isArray()) r.Fail(QString(), QStringLiteral("falta la lista \"elements\""));
  int index = 0;
  for (const QJsonValue& ev : elements.toArray()) {
    // The element is read completely before it is appended, so the list never holds one that
    // failed.
    l->elements.append(ReadElement(r, ev, ++index, *l));
    const Element& e = l->elements.last();
    // Without copies, copy 0 is still valid, hence the minimum of 1. With two copies, 0 and 1 are
    // accepted and 2 is an error.
    if (e.copy >= std::max<qsizetype>(1, l->copyOffsets.size()))
      r.Fail(e.Describe(), QStringLiteral("la copia %1 no está entre las copias del informe").arg(e.copy));
  }
  // The last two checks need the finished list: one matches elements to tables by name, the other
  // places each box on each copy it is drawn on.
  CheckAfterElements(r, *l);
  CheckPaper(r, *l);
  return l;
}

}  // namespace report
