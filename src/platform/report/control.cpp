/*
 * Carries out print requests: the layout file is loaded and checked, its datasets are read into a
 * snapshot, and that one snapshot goes to the chosen destination. The report file has to be set
 * before a subreport is selected or a print is asked for, because both load it. The selection
 * decides which connect text is read or written; those texts are recorded in captures and are not
 * used to open the connection.
 */
#include "platform/report/control.h"

#include <QApplication>
#include <QPrinter>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/report/error.h"
#include "platform/report/layout.h"
#include "platform/report/preview.h"
#include "platform/report/renderer.h"
#include "platform/report/snapshot.h"
#include "platform/ui/msgbox.h"

namespace report {

ReportControl::ReportControl(QObject* parent) : QObject(parent) {}

ReportControl::~ReportControl() = default;

void ReportControl::SetReportFile(const QString& path) {
  const QString normalized = path.isEmpty() ? QString() : NormalizeReportPath(path);
  // Connect texts belong to the subreports of one file, so another file drops them; the main text
  // stays. The paths are compared normalized, so the same file written with "\" or "/" keeps them.
  if (normalized != reportFile_) subConnects_.clear();
  reportFile_ = normalized;
  selected_.clear();
}

// The file is read again at each call, so an edited report takes effect at the next print.
std::shared_ptr<const Layout> ReportControl::Load() const {
  if (reportFile_.isEmpty()) throw ReportError(QStringLiteral("No se indicó el archivo del informe."));
  return LoadLayout(reportFile_);
}

void ReportControl::SelectSubreport(const QString& name) {
  if (name.isEmpty()) {
    selected_.clear();
    return;
  }
  // Load and the lookup can throw; selected_ is assigned last, so a failed call leaves the earlier
  // selection in place.
  const std::shared_ptr<const Layout> layout = Load();
  const auto it = layout->subreportNames.constFind(name.toLower());
  if (it == layout->subreportNames.constEnd())
    throw ReportError(QStringLiteral("Error en el informe \"%1\": el subinforme \"%2\" no está definido")
                          .arg(reportFile_, name));
  // The file's own spelling is kept, so a name asked for in another case reaches the same entry of
  // subConnects_.
  selected_ = it.value();
}

QString ReportControl::Connect() const {
  return selected_.isEmpty() ? mainConnect_ : subConnects_.value(selected_);
}

void ReportControl::SetConnect(const QString& text) {
  if (selected_.isEmpty())
    mainConnect_ = text;
  else
    subConnects_.insert(selected_, text);
}

void ReportControl::Print() {
  const std::shared_ptr<const Layout> layout = Load();
  if (!connection_)
    throw ReportError(QStringLiteral("Error en el informe \"%1\": no hay conexión con la base de datos").arg(reportFile_));
  db::Connection* cn = nullptr;
  try {
    // The source may open the connection here; its database error is rethrown as a ReportError so
    // that the caller has one type to handle and sees the report's name.
    cn = &connection_();
  } catch (const db::DbError& e) {
    throw ReportError(QStringLiteral("Error en el informe \"%1\": %2").arg(reportFile_, e.Description()));
  }
  // The snapshot is complete before a destination is touched, so a failing query leaves no started
  // print job or PDF.
  const std::shared_ptr<const Snapshot> snapshot = TakeSnapshot(layout, *cn, title_, formats_);

  switch (destination_) {
    case Destination::Capture: Capture(snapshot); return;
    case Destination::PdfFile:
      if (pdfFile_.isEmpty()) throw ReportError(QStringLiteral("No se indicó el archivo PDF a escribir."));
      WritePdf(*snapshot, pdfFile_);
      return;
    case Destination::Printer: {
      QPrinter printer(QPrinter::HighResolution);
      // The layout counts its margins from the edge of the paper, so the painter's origin must be
      // there too and not at the printable area.
      printer.setFullPage(true);
      printer.setDocName(title_);
      if (!printerOutputFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerOutputFile_);
      }
      SetupPagedDevice(*snapshot, printer);
      if (!printer.isValid() || !RenderAll(*snapshot, printer))
        throw ReportError(QStringLiteral("No se pudo imprimir \"%1\" en la impresora predeterminada.").arg(title_));
      return;
    }
    case Destination::Window:
      // A widget needs a QApplication; under a plain QCoreApplication the print is captured
      // instead.
      if ((ui::testing::TestMode() && !previewInTestMode_) || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        Capture(snapshot);
        return;
      }
      auto* preview = new PreviewWindow(snapshot);
      preview->show();
      preview->raise();
      preview->activateWindow();
      // The preview takes the keyboard now, so that the active window right after the request is it.
      QApplication::setActiveWindow(preview);
      lastPreview_ = preview;
      return;
  }
}

void ReportControl::Capture(const std::shared_ptr<const Snapshot>& snapshot) {
  CapturedPrint c;
  c.reportFile = reportFile_;
  c.title = title_;
  // The empty key is the main report, which is also how selected_ marks it.
  c.connects.insert(QString(), mainConnect_);
  for (auto it = subConnects_.constBegin(); it != subConnects_.constEnd(); ++it) c.connects.insert(it.key(), it.value());
  for (const Dataset& ds : snapshot->layout->datasets) {
    const Rows all = snapshot->AllRows(ds.name);
    QList<QVariantMap> rows;
    for (const QVariantList& row : all.rows) {
      QVariantMap m;
      // Stops at the shorter of the two lists. If two columns share a name, the later value
      // replaces the earlier one.
      for (int i = 0; i < all.columns.size() && i < row.size(); ++i) m.insert(all.columns[i], row[i]);
      rows.append(m);
    }
    c.rows.insert(ds.name, rows);
  }
  c.pageCount = snapshot->pageCount;
  c.snapshot = snapshot;
  captures_.append(c);
}

}  // namespace report
