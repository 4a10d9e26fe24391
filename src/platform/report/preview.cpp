/*
 * Shows a finished snapshot on screen and sends the same snapshot to a printer or a PDF file. The
 * preview widget asks for its pages through paintRequested, Paint answers with RenderAll, and
 * previewChanged then brings the page label up to date. Printing and saving set up devices of
 * their own and draw from the snapshot again, so neither depends on the zoom or the page shown.
 */
#include "platform/report/preview.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/report/error.h"
#include "platform/report/renderer.h"
#include "platform/report/snapshot.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"

namespace report {

// The snapshot must not be null: its title and layout are read here. The window must be created
// with new, since WA_DeleteOnClose deletes it on closing.
PreviewWindow::PreviewWindow(std::shared_ptr<const Snapshot> snapshot, QWidget* parent)
    : QWidget(parent, Qt::Window), snapshot_(std::move(snapshot)) {
  setObjectName(QStringLiteral("frmVistaPrevia"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(snapshot_->title);

  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Full page puts the origin at the paper's corner. The placer already adds the layout's own
  // margins, so an origin at the printable area would shift every element by the printer's margins
  // as well.
  printer_->setFullPage(true);
  SetupPagedDevice(*snapshot_, *printer_);

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  layout->addLayout(bar);

  // The widget keeps a plain pointer to the printer and does not own it, hence the printer_
  // member.
  preview_ = new QPrintPreviewWidget(printer_.get(), this);
  preview_->setObjectName(QStringLiteral("Vista"));
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::Paint);
  connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::RefreshPageLabel);
  layout->addWidget(preview_, 1);

  QPushButton* first = Button(QStringLiteral("cmdPrimera"), QStringLiteral("<<"));
  QPushButton* previous = Button(QStringLiteral("cmdAnterior"), QStringLiteral("<"));
  // RefreshPageLabel writes to this label without a null check and previewChanged is already
  // connected, so the label must exist before updatePreview runs below.
  lblPagina_ = new QLabel(this);
  lblPagina_->setObjectName(QStringLiteral("lblPagina"));
  QPushButton* next = Button(QStringLiteral("cmdSiguiente"), QStringLiteral(">"));
  QPushButton* last = Button(QStringLiteral("cmdUltima"), QStringLiteral(">>"));
  QPushButton* zoomIn = Button(QStringLiteral("cmdAcercar"), QStringLiteral("Acercar"));
  QPushButton* zoomOut = Button(QStringLiteral("cmdAlejar"), QStringLiteral("Alejar"));
  QPushButton* fit = Button(QStringLiteral("cmdAjustar"), QStringLiteral("Página entera"));
  QPushButton* print = Button(QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir"));
  QPushButton* pdf = Button(QStringLiteral("cmdGuardarPdf"), QStringLiteral("&Guardar PDF"));
  QPushButton* close = Button(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
  for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(previous), static_cast<QWidget*>(lblPagina_),
                     static_cast<QWidget*>(next), static_cast<QWidget*>(last)})
    bar->addWidget(w);
  bar->addSpacing(12);
  bar->addWidget(zoomIn);
  bar->addWidget(zoomOut);
  bar->addWidget(fit);
  bar->addStretch(1);
  bar->addWidget(print);
  bar->addWidget(pdf);
  bar->addWidget(close);

  // Keeps the page in range: of 5 pages, 6 becomes 5 and 0 becomes 1; with no pages the result is
  // still 1. The connections below hold copies of this lambda, so it may outlive the constructor.
  auto go = [this](int page) {
    preview_->setCurrentPage(std::max(1, std::min(page, PageCount())));
    RefreshPageLabel();
  };
  connect(first, &QPushButton::clicked, this, [go] { go(1); });
  connect(previous, &QPushButton::clicked, this, [this, go] { go(CurrentPage() - 1); });
  connect(next, &QPushButton::clicked, this, [this, go] { go(CurrentPage() + 1); });
  connect(last, &QPushButton::clicked, this, [this, go] { go(PageCount()); });
  // The lambda drops the bool that clicked carries; connected directly, it could arrive as
  // zoomIn's factor, false becoming 0.
  connect(zoomIn, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
  connect(zoomOut, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
  connect(fit, &QPushButton::clicked, preview_, &QPrintPreviewWidget::fitInView);
  // These two handlers can throw ReportError, which must not escape into Qt's event loop;
  // ui::Connect catches it.
  ui::Connect(print, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
  ui::Connect(pdf, &QPushButton::clicked, this, [this] { cmdGuardarPdf_Click(); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  // Esc closes the preview wherever the focus is inside it.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
  connect(pageDown, &QShortcut::activated, this, [this, go] { go(CurrentPage() + 1); });
  auto* pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
  connect(pageUp, &QShortcut::activated, this, [this, go] { go(CurrentPage() - 1); });
  auto* plus = new QShortcut(QKeySequence(Qt::Key_Plus), this);
  connect(plus, &QShortcut::activated, preview_, [this] { preview_->zoomIn(); });
  auto* minus = new QShortcut(QKeySequence(Qt::Key_Minus), this);
  connect(minus, &QShortcut::activated, preview_, [this] { preview_->zoomOut(); });

  resize(900, 1000);
  // Generates the pages, so it has to come before the label is filled: until then the page count
  // is 0.
  preview_->updatePreview();
  preview_->fitToWidth();
  RefreshPageLabel();
  preview_->setFocus();
}

// Defined here because the header only declares QPrinter, and unique_ptr needs the complete type
// to delete it.
PreviewWindow::~PreviewWindow() = default;

QPushButton* PreviewWindow::Button(const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  return b;
}

int PreviewWindow::PageCount() const { return preview_->pageCount(); }

int PreviewWindow::CurrentPage() const { return preview_->currentPage(); }

void PreviewWindow::RefreshPageLabel() {
  lblPagina_->setText(QStringLiteral("Página %1 de %2").arg(CurrentPage()).arg(PageCount()));
}

void PreviewWindow::Paint(QPrinter* printer) { RenderAll(*snapshot_, *printer); }

// Uses a fresh printer, so what the user picks in the dialog leaves the preview's printer_ as it
// was. Paper size and orientation are set before the dialog opens, and cancelling prints nothing.
// RenderAll returns false when painting cannot begin or end on the device, which is reported as an
// error.
void PreviewWindow::cmdImprimir_Click() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  SetupPagedDevice(*snapshot_, printer);
  printer.setDocName(snapshot_->title);
  printer.setFromTo(1, PageCount());
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("dlgImprimir"));
  dialog.setWindowTitle(QStringLiteral("Imprimir"));
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return;
  if (!RenderAll(*snapshot_, printer))
    throw ReportError(QStringLiteral("No se pudo imprimir \"%1\".").arg(snapshot_->title));
}

void PreviewWindow::cmdGuardarPdf_Click() {
  const QString path = ui::GetSaveFileName(QStringLiteral("Guardar PDF"), QStringLiteral("Documentos PDF (*.pdf)|*.pdf"),
                                           QDir::homePath(), snapshot_->title + QStringLiteral(".pdf"),
                                           QStringLiteral("pdf"));
  // The dialog added ".pdf" to a name typed without an extension and asked about the file it gives back:
  // that file, and no other, is written.
  if (path.isEmpty()) return;
  // Renders through a PDF writer at its own resolution, independent of both printers; a failure
  // comes back as ReportError.
  WritePdf(*snapshot_, path);
}

}  // namespace report
