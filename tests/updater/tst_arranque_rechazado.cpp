// A start of the updater that is refused (the folder held by another program, or its lock file refused)
// or that fails ends the process with a non-zero exit status; a start that goes through loads the window.
// A script or an installer that runs the updater can tell the two apart.
//
// The updater is this test program started again with "--arrancar <folder>": it starts the updater's
// window on the folder as the program does, with its boxes answered by their test mode (nothing waits on
// a real box), and prints "cargado" when the window is loaded. Its exit status is the program's.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/sys/bloqueo.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"
#include "updater/form1.h"

using actualizacion::Form1;

namespace {

int Arrancar(int argc, char** argv) {
  ui::Application app(argc, argv);
  QApplication::setApplicationName(sys::kNombreActualizador);
  ui::testing::SetTestMode(true);
  Form1::SetCarpetaPrograma(QString::fromLocal8Bit(argv[2]));
  Form1 form;
  // As the program's main: a load that ended the program ends it here.
  if (!form.Form_Load()) return 1;
  std::puts("cargado");
  std::fflush(stdout);
  return 0;
}


constexpr int kEspera = 60000;

}  // namespace

class TstArranqueRechazado : public QObject {
  Q_OBJECT

 private slots:
  void aRefusedStartEndsWithANonZeroStatus_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("carga");
    QTest::newRow("a free folder") << "libre" << true;
    QTest::newRow("the folder held by VORKAL") << "tomada" << false;
    QTest::newRow("a folder under the lock file's name") << "carpeta" << false;
    QTest::newRow("a link under the lock file's name") << "enlace" << false;
    QTest::newRow("a lock file with other names, held") << "compartido" << false;
    QTest::newRow("no database") << "sin base" << false;
  }
  void aRefusedStartEndsWithANonZeroStatus() {
    QFETCH(QString, caso);
    QFETCH(bool, carga);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir carpeta(dir.path());
    const QString base = carpeta.filePath(QStringLiteral("VORKAL.mdb"));
    const QString ruta = carpeta.filePath(sys::kArchivoBloqueo);
    if (caso != QLatin1String("sin base")) db::CreateDatabaseIfMissing(base, testsupport::DatabaseScripts());
    const QByteArray antes = testsupport::FileBytes(base);

    // This test program stands for VORKAL where it holds the folder.
    sys::BloqueoCarpeta vorkal;
    if (caso == QLatin1String("tomada")) QVERIFY(vorkal.Tomar(dir.path()).isEmpty());
    if (caso == QLatin1String("carpeta")) QVERIFY(carpeta.mkdir(sys::kArchivoBloqueo));
    if (caso == QLatin1String("enlace")) QVERIFY(QFile::link(base, ruta));
    if (caso == QLatin1String("compartido")) {
      QCOMPARE(::link(QFile::encodeName(base).constData(), QFile::encodeName(ruta).constData()), 0);
      QVERIFY(vorkal.Tomar(dir.path()).isEmpty());
    }

    QProcess actualizador;
    actualizador.setProgram(QCoreApplication::applicationFilePath());
    actualizador.setArguments({QStringLiteral("--arrancar"), dir.path()});
    actualizador.start();
    QVERIFY(actualizador.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(actualizador.state() == QProcess::NotRunning, kEspera);
    QCOMPARE(actualizador.exitStatus(), QProcess::NormalExit);
    const QByteArray salida = actualizador.readAllStandardOutput();
    if (carga) {
      QCOMPARE(actualizador.exitCode(), 0);
      QCOMPARE(salida.trimmed(), QByteArray("cargado"));
      return;
    }
    QVERIFY2(actualizador.exitCode() != 0, salida.constData());
    QVERIFY(!salida.contains("cargado"));
    QCOMPARE(testsupport::FileBytes(base), antes);
  }
};

int main(int argc, char** argv) {
  if (argc >= 3 && qstrcmp(argv[1], "--arrancar") == 0) return Arrancar(argc, argv);
  QCoreApplication app(argc, argv);
  TstArranqueRechazado test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_arranque_rechazado.moc"
