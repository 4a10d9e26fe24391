#pragma once
// The report control: one long-lived object through which every form is printed. A caller sets the
// report file, the window title, optionally selects a subreport and sets connect texts, and asks for the
// print. The print request loads and checks the report file, runs every dataset once into a snapshot
// and renders that snapshot to the destination: a preview window, the default printer, a PDF file, or
// (for tests) a capture of what would have been printed. A failure raises ReportError with a
// description for the caller to show; nothing half-printed ever comes out.
//
//   report::ReportControl& c = ...;
//   c.SetReportFile(core::CarpetaPrograma() + "\\qzn1217.rpt");
//   c.SetWindowTitle("Impresión de la DD.JJ. Mensual");
//   c.SelectSubreport("Actividades");
//   c.SetConnect(connectText);
//   c.Print();
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>



namespace db {
class Connection;
}

namespace report {

struct Layout;
struct Snapshot;

enum class Destination { Window, Printer, PdfFile, Capture };

// One print request as the Capture destination records it.
struct CapturedPrint {
  QString reportFile;               // absolute path
  QString title;
  QMap<QString, QString> connects;  // "" = the main report, else the subreport's name as the file writes it
  QMap<QString, QList<QVariantMap>> rows;  // dataset name -> its rows, column name -> value
  int pageCount = 0;
  std::shared_ptr<const Snapshot> snapshot;
};

class ReportControl : public QObject {
  Q_OBJECT

 public:
  explicit ReportControl(QObject* parent = nullptr);
  ~ReportControl() override;

  // The report file (full path). The program folder followed by "\qzn1217.rpt" is accepted: a backslash
  // is a folder separator. Changing it selects the main report again.
  QString ReportFile() const { return reportFile_; }
  void SetReportFile(const QString& path);

  // The caption of the preview and the title of a PDF file.
  QString WindowTitle() const { return title_; }
  void SetWindowTitle(const QString& title) { title_ = title; }

  // Selects a subreport by name (case-insensitive); "" selects the main report. The report file is read
  // to know its subreports: a name that it does not define, or a report file that cannot be read, is a
  // ReportError at once.
  void SelectSubreport(const QString& name);
  QString SelectedSubreport() const { return selected_; }

  // The connect text of the selected subreport, or of the main report. It is kept and given back; data
  // are always read through the connection handed to the control.
  QString Connect() const;
  void SetConnect(const QString& text);

  // The connection the datasets are read through; asked for at each print (so it may open on demand).
  using ConnectionSource = std::function<db::Connection&()>;
  void SetConnection(ConnectionSource source) { connection_ = std::move(source); }

  // A format the report files may name ("format": name) for a value the program formats by a rule of
  // its own; kept for every print of this control.
  void SetNamedFormat(const QString& name, std::function<QString(const QVariant&)> format) {
    formats_.insert(name, std::move(format));
  }

  // Where the print request goes.
  Destination GetDestination() const { return destination_; }
  void SetDestination(Destination destination) { destination_ = destination; }
  // The file the PdfFile destination writes.
  QString PdfFile() const { return pdfFile_; }
  void SetPdfFile(const QString& path) { pdfFile_ = path; }
  // The Printer destination prints into this file instead of the printer when set (for tests).
  void SetPrinterOutputFile(const QString& path) { printerOutputFile_ = path; }

  // While the platform's test mode is on, the Window destination captures instead of showing a
  // preview; a test of the preview itself turns this on to get the real window.
  void SetShowPreviewInTestMode(bool on) { previewInTestMode_ = on; }

  // The print request. Report file, title and selection are kept afterwards.
  void Print();

  // The preview shown by the last print request (nullptr once it is closed).
  QWidget* LastPreview() const { return lastPreview_.data(); }

  // What the Capture destination recorded, oldest first.
  const QList<CapturedPrint>& Captures() const { return captures_; }
  CapturedPrint LastCapture() const { return captures_.isEmpty() ? CapturedPrint{} : captures_.last(); }
  void ClearCaptures() { captures_.clear(); }

 private:
  std::shared_ptr<const Layout> Load() const;
  void Capture(const std::shared_ptr<const Snapshot>& snapshot);

  QString reportFile_;
  QString title_;
  QString selected_;                 // the name as the report file writes it; "" = main report
  QString mainConnect_;
  QMap<QString, QString> subConnects_;  // subreport name -> connect text, for the current report file
  ConnectionSource connection_;
  Destination destination_ = Destination::Window;
  QString pdfFile_;
  QString printerOutputFile_;
  bool previewInTestMode_ = false;
  QPointer<QWidget> lastPreview_;
  QList<CapturedPrint> captures_;
  QHash<QString, std::function<QString(const QVariant&)>> formats_;
};

}  // namespace report
