// One program per folder: the second start on a folder says so, naming the folder and the program that
// holds it, and ends; the first goes on holding the folder; a lock left by a program that is gone is
// taken over. VORKAL and its updater share the lock: neither starts while the other runs on the folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
