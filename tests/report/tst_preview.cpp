// The preview window: application-modal but shown without blocking, over the snapshot of its own print
// request, brought to the front after its caller has closed, and saving itself as a PDF.
#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QtTest>

#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "platform/report/snapshot.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window.h"
#include "support/database_file.h"
#include "support/gui.h"
#include "support/reports.h"
#include "support/testdb.h"

using report::Destination;
using report::PreviewWindow;
using testsupport::Exec;

namespace {

const QByteArray kLayout = R"({
  "format": "vorkal-layout/1",
  "datasets": { "hojas": { "sql": "SELECT Hoja, Titulo FROM tstHoja ORDER BY Hoja", "rows": "many" } },
  "pages": { "dataset": "hojas" },
  "elements": [
    { "kind": "text", "x": 0, "y": 0, "w": 80, "h": 6, "text": "VISTA PREVIA" },
    { "kind": "field", "x": 0, "y": 10, "w": 80, "h": 6, "column": "Titulo" }
  ]
})";

}  // namespace

class TstPreview : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;
  std::unique_ptr<report::ReportControl> control_;

  void Fill(const QStringList& titles) {
    Exec(QStringLiteral("DELETE FROM tstHoja"));
    for (int i = 0; i < titles.size(); ++i) Exec(QStringLiteral("INSERT INTO tstHoja VALUES (?, ?)"), {i + 1, titles[i]});
  }

  PreviewWindow* PrintToWindow(const QString& title) {
    control_->SetWindowTitle(title);
    control_->Print();
    return qobject_cast<PreviewWindow*>(control_->LastPreview());
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    Exec(QStringLiteral("CREATE TABLE tstHoja (Hoja INTEGER, Titulo TEXT)"));
    control_ = std::make_unique<report::ReportControl>();
    control_->SetConnection([]() -> db::Connection& { return core::de().cn; });
    control_->SetReportFile(testsupport::WriteReportFile(db_->Folder(), QStringLiteral("vista.rpt"), kLayout));
    control_->SetDestination(Destination::Window);
    control_->SetShowPreviewInTestMode(true);
  }

  void cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<PreviewWindow*>(w)) delete w;
    control_.reset();
    db_.reset();
  }

  void inTestModeTheWindowIsCaptured() {
    Fill({QStringLiteral("Uno")});
    control_->SetShowPreviewInTestMode(false);
    PrintToWindow(QStringLiteral("Capturada"));
    QCOMPARE(control_->LastPreview(), nullptr);
    QCOMPARE(control_->Captures().size(), 1);
    QCOMPARE(control_->LastCapture().title, QStringLiteral("Capturada"));
  }

  // A modal window prints and closes itself, as the payment form does: the preview takes the input at
  // once, is the active window right after the request, stays open once the caller is gone and comes
  // to the front.
  void previewFromAModalWindow() {
    Fill({QStringLiteral("Uno"), QStringLiteral("Dos")});
    QDialog caller;
    caller.setObjectName(QStringLiteral("frmLlamador"));
    caller.setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> preview;
    QWidget* activeRightAfter = nullptr;
    ui::testing::OnModal(QStringLiteral("frmLlamador"), [&](QDialog* dialog) {
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      preview = PrintToWindow(QStringLiteral("Impresión de la DD.JJ. Mensual"));
      activeRightAfter = ui::Ventana_Activa();
      dialog->accept();
    });
    ui::ShowModal(&caller);

    QVERIFY(preview);
    QCOMPARE(activeRightAfter, preview.data());
    QVERIFY(preview->isVisible());
    QVERIFY(preview->isWindow());
    QCOMPARE(preview->windowModality(), Qt::ApplicationModal);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Impresión de la DD.JJ. Mensual"));
    QCOMPARE(QApplication::activeModalWidget(), preview.data());
    QVERIFY(!caller.isVisible());
    QCOMPARE(qobject_cast<PreviewWindow*>(preview.data())->PageCount(), 2);

    ui::Ventana_Al_Frente(preview);
    QVERIFY(QTest::qWaitForWindowActive(preview));
    QCOMPARE(ui::Ventana_Activa(), preview.data());

    // Esc closes it, and it deletes itself.
    QTest::keyClick(preview, Qt::Key_Escape);
    QTRY_VERIFY(preview.isNull());
  }

  // Several previews in a row stay open, each over its own data, even when the work table is refilled
  // between them.
  void previewsInARowKeepTheirOwnPages() {
    if (!testsupport::HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    Fill({QStringLiteral("Primera impresión"), QStringLiteral("Segunda hoja")});
    QPointer<PreviewWindow> first = PrintToWindow(QStringLiteral("Anexo A (Proveedores)"));
    Fill({QStringLiteral("Otra impresión")});
    QPointer<PreviewWindow> second = PrintToWindow(QStringLiteral("Impresión de la DD.JJ. Anual"));
    QVERIFY(first && second && first != second);
    QVERIFY(first->isVisible());
    QVERIFY(second->isVisible());
    QCOMPARE(control_->LastPreview(), second.data());
    QCOMPARE(first->PageCount(), 2);
    QCOMPARE(second->PageCount(), 1);

    // "Guardar PDF" with a chosen name writes the first print's pages.
    const QString pdf = db_->Folder() + QStringLiteral("/guardada.pdf");
    ui::testing::QueueFileName(pdf);
    testsupport::Click(first, QStringLiteral("cmdGuardarPdf"));
    QCOMPARE(ui::testing::LastDialog().kind, QStringLiteral("Save"));
    const QStringList pages = testsupport::PdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QStringLiteral("VISTA PREVIA")));
    QVERIFY(pages[0].contains(QStringLiteral("Primera impresión")));
    QVERIFY(pages[1].contains(QStringLiteral("Segunda hoja")));
    QVERIFY(!pages.join(QString()).contains(QStringLiteral("Otra impresión")));

    // A file that cannot be written is told in a box naming it; the preview stays open.
    const QString unwritable = db_->Folder() + QStringLiteral("/no/existe.pdf");
    ui::testing::ClearLog();
    ui::testing::QueueFileName(unwritable);
    testsupport::Click(first, QStringLiteral("cmdGuardarPdf"));
    QCOMPARE(ui::testing::Log().size(), 1);
    QVERIFY2(ui::testing::LastMessage().prompt.contains(unwritable), qPrintable(ui::testing::LastMessage().prompt));
    QVERIFY(ui::testing::LastMessage().buttons & ui::vbCritical);
    QVERIFY(first->isVisible());

    // A cancelled save writes nothing and leaves the preview open.
    QFile::remove(pdf);
    testsupport::Click(first, QStringLiteral("cmdGuardarPdf"));
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(first->isVisible());
  }

  // "Guardar PDF" writes the file the dialog asked about, and only after a Yes when it exists: ".pdf" is
  // added to a name typed without an extension, another extension typed is kept as it is.
  void savingAPdfWritesTheFileAskedAbout_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");  // to the question; 0: no question is asked
    QTest::addColumn<QString>("written");  // "" = nothing written
    QTest::newRow("new name without extension") << "nuevo" << 0 << "nuevo.pdf";
    QTest::newRow("existing, typed without extension, Yes") << "informe" << int(ui::vbYes) << "informe.pdf";
    QTest::newRow("existing, typed without extension, No") << "informe" << int(ui::vbNo) << "";
    QTest::newRow("existing, another extension, Yes") << "informe.v2" << int(ui::vbYes) << "informe.v2";
    QTest::newRow("existing, another extension, No") << "informe.v2" << int(ui::vbNo) << "";
  }
  void savingAPdfWritesTheFileAskedAbout() {
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, written);
    Fill({QStringLiteral("Una hoja")});
    QPointer<PreviewWindow> preview = PrintToWindow(QStringLiteral("Guardar"));
    QVERIFY(preview);
    const QDir carpeta(db_->Folder() + QStringLiteral("/guardar"));
    QVERIFY(carpeta.mkpath(QStringLiteral(".")));
    testsupport::WriteFileBytes(carpeta.filePath(QStringLiteral("informe.pdf")), "earlier");
    testsupport::WriteFileBytes(carpeta.filePath(QStringLiteral("informe.v2")), "earlier");
    const QStringList antes = carpeta.entryList(QDir::Files | QDir::Hidden);
    ui::testing::ClearLog();
    ui::testing::QueueFileName(carpeta.filePath(typed));
    if (answer != 0) ui::testing::QueueAnswer(answer);
    testsupport::Click(preview, QStringLiteral("cmdGuardarPdf"));
    QCOMPARE(ui::testing::Log().size(), answer != 0 ? 1 : 0);
    QStringList despues = antes;
    if (!written.isEmpty() && !despues.contains(written)) despues << written;
    despues.sort();
    QCOMPARE(carpeta.entryList(QDir::Files | QDir::Hidden), despues);
    for (const QString& nombre : antes) {
      if (nombre != written) QCOMPARE(testsupport::FileBytes(carpeta.filePath(nombre)), QByteArray("earlier"));
    }
    if (!written.isEmpty()) QVERIFY(testsupport::FileBytes(carpeta.filePath(written)).startsWith("%PDF"));
    preview->close();
  }

  // "Imprimir" asks the system's print dialog, then prints the preview's pages where it says.
  void printFromThePreview() {
    if (!testsupport::HaveTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext is not installed");
    Fill({QStringLiteral("Impresa desde la vista")});
    PreviewWindow* preview = PrintToWindow(QStringLiteral("Imprimir"));
    QVERIFY(preview);
    const QString pdf = db_->Folder() + QStringLiteral("/impresa.pdf");
    ui::testing::OnModal(QStringLiteral("dlgImprimir"), [&](QDialog* dialog) {
      auto* printDialog = qobject_cast<QPrintDialog*>(dialog);
      QVERIFY(printDialog);
      printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      printDialog->printer()->setOutputFileName(pdf);
      dialog->done(QDialog::Accepted);
    });
    testsupport::Click(preview, QStringLiteral("cmdImprimir"));
    const QStringList pages = testsupport::PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(QStringLiteral("Impresa desde la vista")));

    // Cancelled, it prints nothing.
    QFile::remove(pdf);
    ui::testing::OnModal(QStringLiteral("dlgImprimir"), [](QDialog* dialog) { dialog->reject(); });
    testsupport::Click(preview, QStringLiteral("cmdImprimir"));
    QVERIFY(!QFile::exists(pdf));
  }

  void pageNavigation() {
    Fill({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    PreviewWindow* preview = PrintToWindow(QStringLiteral("Páginas"));
    QVERIFY(preview);
    QCOMPARE(preview->PageCount(), 3);
    QCOMPARE(preview->CurrentPage(), 1);
    testsupport::Click(preview, QStringLiteral("cmdUltima"));
    QCOMPARE(preview->CurrentPage(), 3);
    testsupport::Click(preview, QStringLiteral("cmdSiguiente"));
    QCOMPARE(preview->CurrentPage(), 3);
    testsupport::Click(preview, QStringLiteral("cmdAnterior"));
    QCOMPARE(preview->CurrentPage(), 2);
    QCOMPARE(testsupport::RequiredControl<QLabel>(preview, QStringLiteral("lblPagina"))->text(),
             QStringLiteral("Página 2 de 3"));
    testsupport::Click(preview, QStringLiteral("cmdPrimera"));
    QCOMPARE(preview->CurrentPage(), 1);
  }
};

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
