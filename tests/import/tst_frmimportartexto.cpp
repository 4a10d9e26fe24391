// The window frmImportar driven as the user drives it: from the main menu with and without an active
// taxpayer, the "...." button's Open dialog, the import and its report, the failure box of a missing,
// empty or unreadable file and of a pass that failed, and the whole round from the keyboard.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "shell/ventanas.h"
#include "import/frmimportartexto.h"
#include "import/registro_ventanas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using importacion::frmImportar;

namespace {

// A withholding and a taxable amount of taxpayer 23456 in May 2024, each line as another program writes it.
const QByteArray kArchivo =
    "10023456202405100014BANCO PROVINCIAL DEL SUR S.A.           000000001234520/05/2024000000004550\r\n"
    "200234562024054711212,00      000000001234567\r\n";

const QString kQuestion = QStringLiteral(
    "Para agregar los datos a la DD.JJ. 2024/0 < Si > \rPara Agregarlos a una nueva DD.JJ. < No > \r"
    "Para cancelar la operación < Cancelar >");

QString Write(const QString& folder, const QString& name, const QByteArray& content) {
  const QString path = QDir(folder).absoluteFilePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
  f.write(content);
  return path;
}

}  // namespace

class TstFrmImportar : public testsupport::FormTest<frmImportar> {
  Q_OBJECT

  // The program folder, as the main window finds it (the error file goes there), with a user who writes
  // decimals with a comma; the data environment works on its database.
  std::unique_ptr<testsupport::ProgramFolder> folder_;
  QString Folder() const { return folder_->Path(); }

  QPlainTextEdit* Detalle() { return Ctl<QPlainTextEdit>(QStringLiteral("txtDetalle")); }

 private slots:
  void init() {
    folder_ = std::make_unique<testsupport::ProgramFolder>(QLocale(QLocale::Spanish, QLocale::Argentina));
    QVERIFY(folder_->IsValid());
    de().SetDatabasePath(folder_->DatabasePath());
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (23456, 'PEREZ JUAN')");
    testsupport::Exec("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                      "VALUES (23456, 2024, 0, '2024-01-01', '2024-12-31')");
    testsupport::Exec("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (23456, 2024, 0)");
  }

  void cleanup() {
    w_.reset();
    folder_.reset();
  }

  void controls() {
    QCOMPARE(W().objectName(), QStringLiteral("frmImportar"));
    QCOMPARE(W().windowTitle(), QStringLiteral("Obtener Datos Externos"));
    QCOMPARE(Ctl<QLabel>("Label1")->text(), QStringLiteral("Archivo a Importar:"));
    QCOMPARE(Ctl<QPushButton>("cmdBuscar")->text(), QStringLiteral("...."));
    QCOMPARE(Ctl<QPushButton>("cmdImportar")->text(), QStringLiteral("Confirma Importación de datos"));
    QCOMPARE(Ctl<QPushButton>("cmdCancelar")->text(), QStringLiteral("Salir"));
    QVERIFY(Txt("txtArchivo")->text().isEmpty());
    QVERIFY(Detalle()->toPlainText().isEmpty());
    // The file box with its button on one row, the report under it, the buttons at the bottom.
    QVERIFY(Ctl("cmdBuscar")->geometry().left() > Txt("txtArchivo")->geometry().right());
    QVERIFY(Detalle()->geometry().top() > Txt("txtArchivo")->geometry().bottom());
    QVERIFY(Ctl("cmdImportar")->geometry().top() > Detalle()->geometry().bottom());
    QVERIFY(Ctl("cmdCancelar")->geometry().left() > Ctl("cmdImportar")->geometry().right());
  }

  // From "Servicios" -> "Obtener Datos Externos" of the main window with the taxpayer chosen: "....",
  // the file, the question, the report, "Salir". The Open dialog has its own filter and proposes no name,
  // and leaves the main window's dialog as a Save dialog set it.
  void fromTheMenuWithATaxpayer() {
    const QString path = Write(Folder(), "retenciones.txt", kArchivo);
    core::frmMenu menu;
    QVERIFY(menu.Form_Load());
    menu.Cargar_Entorno(23456);
    menu.CommonDialog1.Filter = QStringLiteral("Archivo DSK (*.dsk)|*.dsk");
    menu.CommonDialog1.FileName = QStringLiteral("/tmp/DDJJ2024.dsk");
    importacion::RegistrarVentanas();
    bool shown = false;
    ui::testing::OnModal(QStringLiteral("frmImportar"), [&](QDialog* d) {
      shown = true;
      QCOMPARE(d->windowTitle(), QStringLiteral("Obtener Datos Externos"));
      ui::testing::QueueFileName(path);
      testsupport::ClickEnabled(d, QStringLiteral("cmdBuscar"));
      QCOMPARE(testsupport::RequiredControl<QLineEdit>(d, "txtArchivo")->text(), path);
      const ui::testing::DialogRecord open = ui::testing::LastDialog();
      QCOMPARE(open.kind, QStringLiteral("Open"));
      QCOMPARE(open.prompt, frmImportar::kFiltroAbrir);
      QCOMPARE(open.value, QString());

      ui::testing::QueueAnswer(ui::vbNo);
      testsupport::ClickEnabled(d, QStringLiteral("cmdImportar"));
      COMPARE_ONLY_MESSAGE(kQuestion, ui::vbYesNoCancel | ui::vbCritical | ui::vbDefaultButton1,
                           QStringLiteral("Detalles de la DD.JJ."));
      const QString report = static_cast<frmImportar*>(d)->Detalle();
      QVERIFY2(report.endsWith(QStringLiteral(" El proceso concluyó con éxito")), qPrintable(report));
      QCOMPARE(testsupport::RequiredControl<QPlainTextEdit>(d, "txtDetalle")->toPlainText(),
               QString(report).replace("\r\n", "\n"));
      QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
      QVERIFY(d->isVisible());  // the window stays until "Salir"
      testsupport::ClickEnabled(d, QStringLiteral("cmdCancelar"));
    });
    menu.Menu(QStringLiteral("mnuObtenerDatosExternos"))->trigger();
    ui::testing::OnModal(QStringLiteral("frmImportar"), nullptr);
    core::RegistrarVentana(QStringLiteral("frmImportar"), core::MostrarVentanaFn());
    menu.close();

    QVERIFY(shown);
    QCOMPARE(menu.CommonDialog1.Filter, QStringLiteral("Archivo DSK (*.dsk)|*.dsk"));
    QCOMPARE(menu.CommonDialog1.FileName, QStringLiteral("/tmp/DDJJ2024.dsk"));
    QCOMPARE(testsupport::CountRows("RetencionesxDDJJ", "NIbrutos = 23456 AND NroDDJJ = 1"), qint64(1));
    QCOMPARE(testsupport::CountRows("MontoImponibleDDJJMensual", "NIbrutos = 23456 AND NroDDJJ = 1"), qint64(1));
    QCOMPARE(testsupport::CountRows("HeadDDJJAnual", "NIbrutos = 23456 AND NroDDJJ = 1"), qint64(1));
    QFile errores(QDir(Folder()).absoluteFilePath("Import_0023456.err"));
    QVERIFY(errores.exists());
    QCOMPARE(errores.size(), qint64(0));
  }

  // The item is not gated: without an active taxpayer the window opens and refuses the file.
  void fromTheMenuWithoutATaxpayer() {
    const QString path = Write(Folder(), "retenciones.txt", kArchivo);
    core::frmMenu menu;
    QVERIFY(menu.Form_Load());
    menu.Cargar_Entorno(777);  // no such taxpayer: none is active
    QVERIFY(menu.Menu(QStringLiteral("mnuObtenerDatosExternos"))->isEnabled());
    importacion::RegistrarVentanas();
    QString report;
    ui::testing::OnModal(QStringLiteral("frmImportar"), [&](QDialog* d) {
      testsupport::RequiredControl<QLineEdit>(d, "txtArchivo")->setText(path);
      testsupport::ClickEnabled(d, QStringLiteral("cmdImportar"));
      report = static_cast<frmImportar*>(d)->Detalle();
      d->close();
    });
    menu.Menu(QStringLiteral("mnuObtenerDatosExternos"))->trigger();
    ui::testing::OnModal(QStringLiteral("frmImportar"), nullptr);
    core::RegistrarVentana(QStringLiteral("frmImportar"), core::MostrarVentanaFn());
    menu.close();

    QCOMPARE(report, QStringLiteral(" Iniciando chequeos previos ..... \r\n\r\n El Contribuyente seleccionado no es el "
                                    "mismo a importar ..... Proceso Cancelado \r\n\r\n"));
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(QDir(Folder()).entryList({"*.err"}).isEmpty());
  }

  // A missing, empty or unreadable file shows the failure box titled with its number and naming the
  // file; the pointer is back to normal and the window stays open.
  void fileFailureBox_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("missing") << "missing" << "Error 53";
    QTest::newRow("empty") << "empty" << "Error 62";
    QTest::newRow("named pipe") << "pipe" << "Error 75";
  }
  void fileFailureBox() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    testsupport::ActivateTaxpayer(23456);
    QString path = QDir(Folder()).absoluteFilePath("falta.txt");
    if (kind == "empty") path = Write(Folder(), "vacio.txt", QByteArray());
    if (kind == "pipe") {
      path = QDir(Folder()).absoluteFilePath("tuberia.txt");
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    Txt("txtArchivo")->setText(path);
    Click("cmdImportar");
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord box = ui::testing::LastMessage();
    QCOMPARE(box.title, title);
    QCOMPARE(box.buttons, int(ui::vbCritical));
    QVERIFY2(box.prompt.contains(path), qPrintable(box.prompt));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
    QVERIFY(W().isVisible());
    QVERIFY(QDir(Folder()).entryList({"*.err"}).isEmpty());
  }

  // A statement that fails in the pass: the failure box, and the report says that nothing was imported,
  // which holds.
  void aFailedPassSaysNothingWasImported() {
    testsupport::ActivateTaxpayer(23456);
    testsupport::Exec("CREATE TRIGGER falla BEFORE INSERT ON MontoImponibleDDJJMensual "
                      "BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END");
    Txt("txtArchivo")->setText(Write(Folder(), "retenciones.txt", kArchivo));
    ui::testing::QueueAnswer(ui::vbYes);
    Click("cmdImportar");
    QCOMPARE(ui::testing::Log().size(), 2);  // the question, then the failure
    const ui::MsgRecord box = ui::testing::LastMessage();
    QVERIFY2(box.title.startsWith("Error "), qPrintable(box.title));
    QVERIFY2(box.prompt.contains("falla de prueba"), qPrintable(box.prompt));
    QCOMPARE(Detalle()->toPlainText(),
             QStringLiteral(" Iniciando chequeos previos ..... \n\n Importando Datos ..... \n\n Se produjo un error: no "
                            "se importó ningún dato ..... Proceso Cancelado \n\n"));
    QCOMPARE(testsupport::CountRows("RetencionesxDDJJ", "NIbrutos = 23456"), qint64(0));
    QCOMPARE(testsupport::CountRows("HeadDDJJMensual", "NIbrutos = 23456"), qint64(0));
    QCOMPARE(ui::CurrentMousePointer(), ui::MousePointer::Default);
  }

  // The whole round from the keyboard: the path typed into the box the window opens on, Tab to the
  // import button, Space, then Tab to "Salir" and Space. No declaration of 2024 exists: nothing is asked.
  void fromTheKeyboard() {
    testsupport::Exec("DELETE FROM HeadDDJJAnual");
    testsupport::Exec("DELETE FROM PagosDDJJ");
    testsupport::ActivateTaxpayer(23456);
    const QString path = Write(Folder(), "retenciones.txt", kArchivo);
    OpenActive();
    QVERIFY(HasActiveFocus("txtArchivo"));
    QTest::keyClicks(Txt("txtArchivo"), path);
    QCOMPARE(Txt("txtArchivo")->text(), path);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(HasActiveFocus("cmdBuscar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(HasActiveFocus("cmdImportar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(W().Detalle().endsWith(QStringLiteral(" El proceso concluyó con éxito")));
    QCOMPARE(testsupport::CountRows("HeadDDJJAnual", "NIbrutos = 23456 AND AnioDDJJ = 2024 AND NroDDJJ = 0"), qint64(1));
    QCOMPARE(testsupport::CountRows("PagosDDJJ", "NIbrutos = 23456 AND AnioDDJJ = 2024 AND NroDDJJ = 0"), qint64(1));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(HasActiveFocus("cmdCancelar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!W().isVisible());
  }

  // Each import starts its report afresh.
  void secondImportStartsAFreshReport() {
    testsupport::ActivateTaxpayer(23456);
    const QString path = Write(Folder(), "retenciones.txt", kArchivo);
    Txt("txtArchivo")->setText(path);
    ui::testing::QueueAnswer(ui::vbYes);
    Click("cmdImportar");
    ui::testing::QueueAnswer(ui::vbCancel);
    Click("cmdImportar");
    QCOMPARE(W().Detalle(), QStringLiteral(" Iniciando chequeos previos ..... \r\n\r\n"));
    QCOMPARE(Detalle()->toPlainText(), QStringLiteral(" Iniciando chequeos previos ..... \n\n"));
  }
};

QTEST_MAIN(TstFrmImportar)
#include "tst_frmimportartexto.moc"
