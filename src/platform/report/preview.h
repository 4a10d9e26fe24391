#pragma once
// The preview window of a print request: its caption is the report's window title and it shows the
// request's own snapshot, with page navigation, zoom, "Imprimir" (the system's print dialog, then the
// printer) and "Guardar PDF". It is application-modal but shown with show(), so a preview requested from
// inside a modal window takes the keyboard at once while the requesting handler goes on; it deletes
// itself when closed, and Esc closes it.
#include <QWidget>
#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace report {

struct Snapshot;

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindow(std::shared_ptr<const Snapshot> snapshot, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  std::shared_ptr<const Snapshot> snapshot() const { return snapshot_; }
  QPrintPreviewWidget* Preview() const { return preview_; }
  int PageCount() const;
  int CurrentPage() const;  // from 1

  // The buttons' handlers (wired through ui::Connect: a failure is shown in a box).
  void cmdImprimir_Click();
  void cmdGuardarPdf_Click();

 private:
  void Paint(QPrinter* printer);
  void RefreshPageLabel();
  QPushButton* Button(const QString& name, const QString& caption);

  std::shared_ptr<const Snapshot> snapshot_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget* preview_ = nullptr;
  QLabel* lblPagina_ = nullptr;
};

}  // namespace report
