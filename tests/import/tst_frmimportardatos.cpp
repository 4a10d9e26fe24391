// The window of the earlier-version import, driven by its controls.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QFileSystemModel>
#include <QProgressBar>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "import/frmimportardatos.h"
#include "platform/dbf/table.h"
#include "platform/sys/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"
#include "support/dbdump.h"
#include "support/dbf_fixture.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using importacion::frmImportarDatos;
using testsupport::CarpetaAnterior;

namespace {

// Drives the import window through its controls and judges it by the message boxes logged, the
// database contents and the number of times the program was told to end. Each test writes a folder
// of old tables, chooses it with Elegir, presses the button with Importar and then reads those
// three. Answers to message boxes have to be queued before the button is pressed. The smallest
// folder that imports, one taxpayer with one declaration, comes from here.
CarpetaAnterior UnContribuyente() {
  CarpetaAnterior c;
  c.Fila("CONTRIB", {{"NIbrutos", "4321"}, {"Nombre", "GOMEZ"}});
  c.Fila("CABDDJJ", {{"NIBrutos", "4321"}, {"AnioDDJJ", "2004"}, {"NroDDJJ", "0"}, {"codrectif", "O"}});
  return c;
}

}  // namespace

class TstFrmImportarDatos : public testsupport::FormTest<frmImportarDatos> {
  Q_OBJECT

  std::unique_ptr<testsupport::ProgramFolder> programa_;
  std::unique_ptr<testsupport::TestDatabase> db_;
  std::unique_ptr<QTemporaryDir> vieja_;
  // Counts the requests to end the program: one after a successful import, none after a refusal, a
  // cancel or a failure.
  int fines_ = 0;

  // A failed QVERIFY in here returns from this helper only; the calling test goes on, though it is
  // already marked as failed.
  void Elegir(const QString& carpeta) { QVERIFY(W().dirList->SetPath(carpeta)); }
  void Importar() { Click(QStringLiteral("cmdImportar")); }

 private slots:
  void init() {
    programa_ = std::make_unique<testsupport::ProgramFolder>(QLocale(QLocale::Spanish, QLocale::Argentina));
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    vieja_ = std::make_unique<QTemporaryDir>();
    fines_ = 0;
    // Stands in for the real end of the program, which would otherwise take the test process with
    // it.
    ui::SetEndProgram([this] { ++fines_; });
  }
  void cleanup() {
    // The handler captures this test object, so it is withdrawn before anything it could outlive.
    // The window goes next, while the folder and database it works on still exist.
    ui::SetEndProgram({});
    w_.reset();
    vieja_.reset();
    db_.reset();
    programa_.reset();
  }

  void OpensIdle() {
    QCOMPARE(W().windowTitle(), QStringLiteral("Importar Datos de la versión anterior"));
    QCOMPARE(W().Panel1(), QStringLiteral("  Sistema de Declaración Jurada de Ingresos Brutos - VORKAL"));
    QVERIFY(!W().ProgressBar1->isVisible());
    QVERIFY(!W().ProgressBar2->isVisible());
    QCOMPARE(Ctl<QPushButton>(QStringLiteral("cmdImportar"))->text(), QStringLiteral("Importar Datos"));
    // The number of volumes depends on the machine, so only the presence of one is required.
    QVERIFY(W().drvList->count() >= 1);
  }

  void RefusesFoldersWithoutTheOldData_data() {
    QTest::addColumn<QString>("carpeta");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("estilo");
    QTest::newRow("root") << "/" << frmImportarDatos::kDirectorioMal << int(ui::vbInformation);
    QTest::newRow("no contrib.dbf") << "vacia" << frmImportarDatos::kSinVersionAnterior << int(ui::vbInformation);
    // Never opened: a pipe would wait for a writer.
    QTest::newRow("contrib.dbf a named pipe") << "tuberia" << frmImportarDatos::kSinVersionAnterior
                                              << int(ui::vbInformation);
    QTest::newRow("contrib.dbf a folder") << "carpeta" << frmImportarDatos::kSinVersionAnterior
                                          << int(ui::vbInformation);
  }
  void RefusesFoldersWithoutTheOldData() {
    QFETCH(QString, carpeta);
    QFETCH(QString, mensaje);
    QFETCH(int, estilo);
    // Other old tables without CONTRIB do not make a folder of the earlier version.
    UnContribuyente().Escribir(vieja_->path());
    // CABDDJJ stays behind, so the folder still holds old data and lacks just the taxpayer table.
    QFile::remove(dbf::Table::FindFile(vieja_->path(), QStringLiteral("CONTRIB")));
    const QString contrib = QDir(vieja_->path()).absoluteFilePath(QStringLiteral("CONTRIB.DBF"));
    // The pipe or the folder takes the place of the file just removed; the "vacia" and root rows
    // leave that place empty.
    if (carpeta == QLatin1String("tuberia")) QCOMPARE(::mkfifo(QFile::encodeName(contrib).constData(), 0600), 0);
    if (carpeta == QLatin1String("carpeta")) QVERIFY(QDir().mkdir(contrib));
    // With a taxpayer present, a valid folder would bring the question about replacing data. Since
    // the refusal must be the only message, this also shows that the folder is checked before the
    // question is asked.
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (999, 'ANTES')");
    const auto antes = testsupport::DumpDatabase(db_->Path());
    Elegir(carpeta == QLatin1String("/") ? carpeta : vieja_->path());
    Importar();
    COMPARE_ONLY_MESSAGE(mensaje, estilo, QStringLiteral("Atención"));
    QCOMPARE(testsupport::DumpDatabase(db_->Path()), antes);
    QVERIFY(W().isVisible());
    QCOMPARE(fines_, 0);
  }

  void AsksBeforeReplacingData_data() {
    QTest::addColumn<bool>("conDatos");
    QTest::addColumn<int>("respuesta");
    QTest::newRow("empty database asks nothing") << false << int(ui::vbOK);
    QTest::newRow("OK replaces") << true << int(ui::vbOK);
    QTest::newRow("Cancel changes nothing") << true << int(ui::vbCancel);
  }
  void AsksBeforeReplacingData() {
    QFETCH(bool, conDatos);
    QFETCH(int, respuesta);
    // Makes the "empty database" row hold no taxpayer whatever the new database starts with.
    testsupport::Exec("DELETE FROM Contribuyentes");
    if (conDatos) testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (999, 'ANTES')");
    const auto antes = testsupport::DumpDatabase(db_->Path());
    UnContribuyente().Escribir(vieja_->path());
    Elegir(vieja_->path());
    // Queued in the empty-database row too, where no question comes up and the success box is the
    // only one.
    ui::testing::QueueAnswer(respuesta);
    Importar();
    const auto log = ui::testing::Log();
    if (conDatos) {
      QVERIFY(!log.isEmpty());
      QCOMPARE(log.first().prompt, frmImportarDatos::kDatosIngresados);
      QCOMPARE(log.first().buttons, 273);
      QCOMPARE(log.first().title, QStringLiteral("Importación de datos"));
    }
    if (respuesta == ui::vbCancel) {
      // One message means that the question was the last thing shown: neither a success box nor an
      // error followed it.
      QCOMPARE(log.size(), 1);
      QCOMPARE(testsupport::DumpDatabase(db_->Path()), antes);
      QCOMPARE(fines_, 0);
      QVERIFY(W().isVisible());
      return;
    }
    // Success: the box, then the end of the program; the settings are not written.
    QCOMPARE(log.size(), conDatos ? 2 : 1);
    QCOMPARE(log.last().prompt,
             QStringLiteral("El proceso de Importación de Datos concluyó en forma exitosa\r\rPor razones de "
                            "seguridad de datos deberá reiniciar nuevamente el sistema"));
    QCOMPARE(log.last().buttons, int(ui::vbInformation));
    QCOMPARE(log.last().title, QStringLiteral("VORKAL"));
    QCOMPARE(fines_, 1);
    // "none" is the fallback passed in, so getting it back shows that no value is stored under
    // that key.
    QCOMPARE(sys::GetSetting(sys::kSettingsApp, sys::kSettingsSection, sys::kSettingsKeyNIbrutos, "none"),
             QStringLiteral("none"));
    // The list covers the whole table, so "4321" alone also proves that taxpayer 999 was removed.
    QCOMPARE(testsupport::Scalar("SELECT group_concat(NIbrutos) FROM Contribuyentes").toString(), QStringLiteral("4321"));
    // The folder has no payments row; the declaration still gets its own row in PagosDDJJ.
    QCOMPARE(testsupport::CountRows("PagosDDJJ"), 1);
  }

  void AFailureLeavesTheWindowOpenAndASecondAttemptWorks() {
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (999, 'ANTES')");
    const auto antes = testsupport::DumpDatabase(db_->Path());
    CarpetaAnterior mala = UnContribuyente();
    // Without this field MOVANTI cannot be copied, although the folder passes the first check
    // because CONTRIB is there.
    mala.SinCampo("MOVANTI", "impmensual");
    mala.Escribir(vieja_->path());
    Elegir(vieja_->path());
    ui::testing::QueueAnswer(ui::vbOK);
    Importar();
    const ui::MsgRecord error = ui::testing::LastMessage();
    QCOMPARE(error.buttons, int(ui::vbCritical));
    QCOMPARE(error.title, QStringLiteral("VORKAL"));
    QVERIFY2(error.prompt.contains(QStringLiteral("MOVANTI")) && error.prompt.contains(QStringLiteral("IMPMENSUAL")),
             qPrintable(error.prompt));
    // Taxpayer 999 is still there although the user agreed to replace the data: the failed copy
    // left no trace.
    QCOMPARE(testsupport::DumpDatabase(db_->Path()), antes);
    QVERIFY(W().isVisible());
    QVERIFY(Enabled(QStringLiteral("cmdImportar")));
    QCOMPARE(fines_, 0);

    ui::testing::ClearLog();
    // A separate folder, so that no table of the broken one can mix with the sound ones.
    QTemporaryDir buena;
    UnContribuyente().Escribir(buena.path());
    Elegir(buena.path());
    ui::testing::QueueAnswer(ui::vbOK);
    Importar();
    // The count was 0 after the failure, so this one comes from the second attempt.
    QCOMPARE(fines_, 1);
    QCOMPARE(testsupport::Scalar("SELECT group_concat(NIbrutos) FROM Contribuyentes").toString(), QStringLiteral("4321"));
  }

  void AFolderThatCannotBeReadChangesNothing() {
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (999, 'ANTES')");
    const auto antes = testsupport::DumpDatabase(db_->Path());
    const QString ida = QDir(vieja_->path()).filePath(QStringLiteral("ida"));
    QVERIFY(QDir().mkpath(ida));
    Elegir(ida);
    QVERIFY(QDir(ida).removeRecursively());  // gone after it was chosen
    Importar();
    // No answer was queued and this is the only message, so the unreadable folder is reported
    // before the question about taxpayer 999.
    COMPARE_ONLY_MESSAGE(frmImportarDatos::kProblemasConexion, int(ui::vbCritical), QStringLiteral("VORKAL"));
    QCOMPARE(testsupport::DumpDatabase(db_->Path()), antes);
  }

  void AVolumeMovesTheFolderList() {
    const int casa = W().drvList->findData(QDir::homePath());
    QVERIFY(casa >= 0);
    W().drvList->setCurrentIndex(casa);
    // setCurrentIndex signals nothing when the home folder is already the current entry, so the
    // handler is called directly.
    W().drvList_Change();
    QCOMPARE(W().dirList->Path(), QDir::cleanPath(QDir::homePath()));
    QCOMPARE(W().Label2->text(), QDir::toNativeSeparators(QDir::cleanPath(QDir::homePath())));
  }

  void AFolderIsChosenByDoubleClickOrEnter() {
    QDir(vieja_->path()).mkpath(QStringLiteral("uno/dos"));
    Elegir(vieja_->path());
    auto* model = qobject_cast<QFileSystemModel*>(W().dirList->model());
    QVERIFY(model);
    const QString uno = QDir(vieja_->path()).filePath(QStringLiteral("uno"));
    // QFileSystemModel reads folders in the background, so the entry and its place on screen may
    // appear only after some turns of the event loop.
    QTRY_VERIFY(model->index(uno).isValid() && W().dirList->visualRect(model->index(uno)).isValid());
    const QModelIndex i = model->index(uno);
    W().dirList->scrollTo(i);
    // The mouse events go to a point, not to an entry; this waits until the point really hits
    // "uno".
    QTRY_COMPARE(W().dirList->indexAt(W().dirList->visualRect(i).center()), i);
    const QPoint centro = W().dirList->visualRect(i).center();
    QTest::mouseClick(W().dirList->viewport(), Qt::LeftButton, {}, centro);  // the press a double click follows
    QTest::mouseDClick(W().dirList->viewport(), Qt::LeftButton, {}, centro);
    QCOMPARE(W().dirList->Path(), uno);
    const QString dos = QDir(uno).filePath(QStringLiteral("dos"));
    // "dos" becomes known to the model only once the contents of "uno" have been loaded.
    QTRY_VERIFY(model->index(dos).isValid());
    // The Return key acts on the current entry, so it is set first.
    W().dirList->setCurrentIndex(model->index(dos));
    QTest::keyClick(W().dirList, Qt::Key_Return);
    QCOMPARE(W().dirList->Path(), dos);
  }
};

QTEST_MAIN(TstFrmImportarDatos)
#include "tst_frmimportardatos.moc"
