// One program per folder: the second start on a folder says so, naming the folder and the program that
// holds it, and ends; the first goes on holding the folder; a lock left by a program that is gone is
// taken over. VORKAL and its updater share the lock: neither starts while the other runs on the folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/db/connection.h"
#include "platform/sys/bloqueo.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"
#include "updater/form1.h"

using actualizacion::Form1;

namespace {

QString Nativa(const QTemporaryDir& dir) { return QDir::toNativeSeparators(QDir(dir.path()).absolutePath()); }

// A lock file as a program writes it: its process, its program and its machine, one a line.
QByteArray Dueno(qint64 pid, const QString& programa, const QString& equipo) {
  return QByteArray::number(pid) + '\n' + programa.toUtf8() + '\n' + equipo.toUtf8() + '\n';
}

QString EsteEquipo() { return QSysInfo::machineHostName(); }
QString EsteProgramaNombre() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

}  // namespace

class TstBloqueo : public QObject {
  Q_OBJECT

  int fines_ = 0;

 private slots:
  void initTestCase() { ui::testing::SetTestMode(true); }
  void init() {
    ui::testing::ClearLog();
    fines_ = 0;
    ui::SetEndProgram([this] { ++fines_; });
  }
  void cleanup() {
    ui::SetEndProgram({});
    Form1::SetCarpetaPrograma(QString());
  }

  void aSecondProgramOnTheSameFolderIsTurnedAway() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    sys::BloqueoCarpeta primero;
    QVERIFY(ui::TomarCarpeta(primero, dir.path()));
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(QFile::exists(QDir(dir.path()).filePath(sys::kArchivoBloqueo)));

    sys::BloqueoCarpeta segundo;
    QVERIFY(!ui::TomarCarpeta(segundo, dir.path()));
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.prompt, QStringLiteral("Atención !!!  VORKAL ya está abierto en la carpeta %1.\r\n"
                                      "Use el programa que está abierto; este se cerrará.")
                           .arg(Nativa(dir)));
    QVERIFY(m.prompt.contains(dir.path()));
    QCOMPARE(m.buttons, ui::vbOKOnly | ui::vbCritical);
    QCOMPARE(m.title, QStringLiteral("Atención"));
    QVERIFY(!segundo.Tomado());
    QVERIFY(primero.Tomado());  // the first goes on

    // Another folder is another program's.
    QTemporaryDir otra;
    sys::BloqueoCarpeta tercero;
    QVERIFY(tercero.Tomar(otra.path()).isEmpty());
  }

  void theFolderIsFreeAgainWhenTheProgramEnds() {
    QTemporaryDir dir;
    {
      sys::BloqueoCarpeta primero;
      QVERIFY(primero.Tomar(dir.path()).isEmpty());
    }
    sys::BloqueoCarpeta luego;
    QVERIFY(luego.Tomar(dir.path()).isEmpty());
    QVERIFY(luego.Tomado());
  }

  // A lock file whose program is gone (a crash) does not keep the folder.
  void aLockLeftByAGoneProgramIsTakenOver() {
    QTemporaryDir dir;
    QFile stale(QDir(dir.path()).filePath(sys::kArchivoBloqueo));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(2147483000) + "\nVORKAL\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    sys::BloqueoCarpeta nuevo;
    QVERIFY(ui::TomarCarpeta(nuevo, dir.path()));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // What is found under the lock file's name decides: a lock that names no owner, or an owner that is
  // gone, is taken over without a word; a live owner, here or on another machine, and a folder of that
  // name turn the program away with a box that says what to do.
  void whatTheLockFileHoldsDecides_data() {
    QTest::addColumn<QByteArray>("contenido");  // "<dir>": a folder of that name
    QTest::addColumn<bool>("tomado");
    QTest::addColumn<QString>("texto");  // %1: the folder, %2: the lock file
    const QString enUso = QStringLiteral("Atención !!!  VORKAL ya está abierto en la carpeta %1.\r\n"
                                         "Use el programa que está abierto; este se cerrará.");
    const QString otroEquipo =
        QStringLiteral("Atención !!!  %3 está abierto en la carpeta %1 desde el equipo otro-equipo.\r\n"
                       "Ciérrelo en ese equipo. Si allí ya no está abierto, borre el archivo %2 y vuelva a abrir "
                       "el programa; este se cerrará.");
    QTest::newRow("empty") << QByteArray() << true << QString();
    QTest::newRow("garbage") << QByteArray("\x01\x02zz\nno es un proceso\n") << true << QString();
    QTest::newRow("no process number") << QByteArray("\nVORKAL\n") << true << QString();
    QTest::newRow("dead process") << Dueno(2147483000, QStringLiteral("VORKAL"), EsteEquipo()) << true << QString();
    QTest::newRow("its number now another program's")
        << Dueno(QCoreApplication::applicationPid(), sys::kNombreActualizador, EsteEquipo()) << true << QString();
    QTest::newRow("live process")
        << Dueno(QCoreApplication::applicationPid(), EsteProgramaNombre(), EsteEquipo()) << false << enUso;
    QTest::newRow("another machine") << Dueno(4242, QStringLiteral("VORKAL"), QStringLiteral("otro-equipo")) << false
                                     << otroEquipo.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("VORKAL"));
    QTest::newRow("another machine, the updater")
        << Dueno(4242, sys::kNombreActualizador, QStringLiteral("otro-equipo")) << false
        << otroEquipo.arg(QStringLiteral("%1"), QStringLiteral("%2"),
                          QStringLiteral("El actualizador de VORKAL (Revoduvudoze)"));
    QTest::newRow("a folder of that name")
        << QByteArray("<dir>") << false
        << QStringLiteral("Atención !!!  En la carpeta %1 hay una carpeta llamada VORKAL.lck, el nombre del archivo "
                          "de bloqueo del sistema.\r\nCambie el nombre de esa carpeta o muévala a otro lugar y vuelva "
                          "a abrir el programa; este se cerrará.");
  }
  void whatTheLockFileHoldsDecides() {
    QFETCH(QByteArray, contenido);
    QFETCH(bool, tomado);
    QFETCH(QString, texto);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    if (contenido == "<dir>") {
      QVERIFY(QDir(dir.path()).mkdir(sys::kArchivoBloqueo));
      QFile dentro(QDir(ruta).filePath(QStringLiteral("algo.txt")));
      QVERIFY(dentro.open(QIODevice::WriteOnly));
    } else {
      QFile f(ruta);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write(contenido), contenido.size());
    }

    sys::BloqueoCarpeta b;
    QCOMPARE(ui::TomarCarpeta(b, dir.path()), tomado);
    QCOMPARE(b.Tomado(), tomado);
    if (tomado) {
      QVERIFY(ui::testing::Log().isEmpty());
      // The lock file is this program's now.
      QLockFile leido(ruta);
      qint64 pid = 0;
      QString equipo, programa;
      QVERIFY(leido.getLockInfo(&pid, &equipo, &programa));
      QCOMPARE(pid, QCoreApplication::applicationPid());
      // And a second program is turned away by it.
      sys::BloqueoCarpeta segundo;
      QCOMPARE(segundo.Tomar(dir.path()), sys::TextoCarpetaEnUso(programa, Nativa(dir)));
      return;
    }
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord m = ui::testing::LastMessage();
    const QString archivo = QDir::toNativeSeparators(QDir(Nativa(dir)).filePath(sys::kArchivoBloqueo));
    QCOMPARE(m.prompt, QString(texto).replace(QStringLiteral("%1"), Nativa(dir)).replace(QStringLiteral("%2"), archivo));
    QCOMPARE(m.buttons, ui::vbOKOnly | ui::vbCritical);
    QCOMPARE(m.title, QStringLiteral("Atención"));
    // What was there is left as it was.
    if (contenido == "<dir>") {
      QVERIFY(QFileInfo(ruta).isDir());
      QVERIFY(QFile::exists(QDir(ruta).filePath(QStringLiteral("algo.txt"))));
    } else {
      QFile f(ruta);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), contenido);
    }
  }

  // The updater goes through the same lock: a damaged lock file does not keep it from starting.
  void theUpdaterStartsOverADamagedLock() {
    QTemporaryDir dir;
    db::CreateDatabaseIfMissing(QDir(dir.path()).filePath(QStringLiteral("VORKAL.mdb")), testsupport::DatabaseScripts());
    QFile f(QDir(dir.path()).filePath(sys::kArchivoBloqueo));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    Form1::SetCarpetaPrograma(dir.path());
    Form1 form;
    QVERIFY(form.Form_Load());
    QCOMPARE(fines_, 0);
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(form.Bloqueo.Tomado());
    QVERIFY(form.Cmd_Iniciar->isEnabled());
  }

  // A folder whose lock file cannot be made is refused with its own text.
  void aFolderThatCannotHoldTheLockIsRefused() {
    QTemporaryDir dir;
    const QString ausente = QDir(dir.path()).filePath(QStringLiteral("no-existe"));
    sys::BloqueoCarpeta b;
    QCOMPARE(b.Tomar(ausente), sys::kSinBloqueo.arg(QDir::toNativeSeparators(ausente)));
    QVERIFY(!b.Tomado());
  }

  // VORKAL open on the folder: the updater says so with the same words, ends, and the database is not
  // even opened (its file is left byte for byte as it was).
  void theUpdaterDoesNotRunUnderVorkal() {
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(QStringLiteral("VORKAL.mdb"));
    db::CreateDatabaseIfMissing(base, testsupport::DatabaseScripts());
    QFile f(base);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    const QDateTime modificada = QFileInfo(base).lastModified();

    // This test program stands for VORKAL: a holder that is not the updater is VORKAL.
    sys::BloqueoCarpeta vorkal;
    QVERIFY(vorkal.Tomar(dir.path()).isEmpty());
    Form1::SetCarpetaPrograma(dir.path());
    Form1 form;
    QVERIFY(!form.Form_Load());
    QCOMPARE(fines_, 1);
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord m = ui::testing::LastMessage();
    QCOMPARE(m.prompt, sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir)));
    QVERIFY(m.prompt.contains(QStringLiteral("VORKAL ya está abierto en la carpeta")));
    QCOMPARE(m.buttons, ui::vbOKOnly | ui::vbCritical);
    QVERIFY(!form.Cmd_Iniciar->isEnabled());
    QVERIFY(!form.dbUsuario.IsOpen());
    QVERIFY(!form.Bloqueo.Tomado());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
    QCOMPARE(QFileInfo(base).lastModified(), modificada);
  }

  // The updater running on the folder (the real program, started in a folder of its own): VORKAL
  // refuses to start, naming the updater; once the updater has ended VORKAL starts.
  void vorkalDoesNotStartWhileTheUpdaterRuns() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    db::CreateDatabaseIfMissing(QDir(dir.path()).filePath(QStringLiteral("VORKAL.mdb")), testsupport::DatabaseScripts());
    const QString programa = QDir(dir.path()).filePath(sys::kNombreActualizador);
    QVERIFY(QFile::copy(QStringLiteral(VORKAL_UPDATER), programa));
    QProcess actualizador;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    actualizador.setProcessEnvironment(entorno);
    actualizador.start(programa, {});
    QVERIFY(actualizador.waitForStarted());
    // The updater holds the folder once its lock file is there.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(dir.path()).filePath(sys::kArchivoBloqueo)), 60000);

    sys::BloqueoCarpeta vorkal;
    QVERIFY(!ui::TomarCarpeta(vorkal, dir.path()));
    QCOMPARE(ui::testing::LastMessage().prompt,
             QStringLiteral("Atención !!!  El actualizador de VORKAL (Revoduvudoze) ya está abierto en la carpeta "
                            "%1.\r\nUse el programa que está abierto; este se cerrará.")
                 .arg(Nativa(dir)));
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly | ui::vbCritical);
    QVERIFY(!vorkal.Tomado());

    // The updater ends (even without releasing its lock): VORKAL starts.
    actualizador.kill();
    QVERIFY(actualizador.waitForFinished());
    ui::testing::ClearLog();
    QVERIFY(ui::TomarCarpeta(vorkal, dir.path()));
    QVERIFY(ui::testing::Log().isEmpty());
  }
};

QTEST_MAIN(TstBloqueo)
#include "tst_bloqueo.moc"
