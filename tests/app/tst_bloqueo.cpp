// One program per folder: the second start on a folder says so, naming the folder and the program that
// holds it, and ends; the first goes on holding the folder; a lock file no program holds is taken,
// whatever it says. VORKAL and its updater share the lock: neither starts while the other runs on the
// folder, whatever is done to the lock file's name or to the folder's name under the running updater,
// and a folder whose database is a link to the updater's is refused too. (tests/sys/
// tst_bloqueo_procesos.cpp tries the lock from processes of their own.)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/sys/bloqueo.h"
#include "platform/sys/razon_sistema.h"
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

// Starts the updater (the real program, copied into the folder, with the folder's database made) and
// waits until it holds the folder: its lock file names it once the lock is held.
void ArrancarActualizador(QProcess& actualizador, const QString& carpeta) {
  db::CreateDatabaseIfMissing(QDir(carpeta).filePath(QStringLiteral("VORKAL.mdb")), testsupport::DatabaseScripts());
  const QString programa = QDir(carpeta).filePath(sys::kNombreActualizador);
  QVERIFY(QFile::copy(QStringLiteral(VORKAL_UPDATER), programa));
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  actualizador.setProcessEnvironment(entorno);
  actualizador.start(programa, {});
  QVERIFY(actualizador.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(
      testsupport::FileBytes(QDir(carpeta).filePath(sys::kArchivoBloqueo)).contains("\nRevoduvudoze\n"), 60000);
}

// Ends a program started by the test.
void Terminar(QProcess& proceso) {
  if (proceso.state() == QProcess::NotRunning) return;
  proceso.kill();
  proceso.waitForFinished(-1);
}

const QString kEnUsoPorElActualizador = QStringLiteral(
    "Atención !!!  El actualizador de VORKAL (Revoduvudoze) ya está abierto en la carpeta %1.\r\n"
    "Use el programa que está abierto; este se cerrará.");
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

  // Only the system's lock counts: a lock file that no program holds is taken whatever it says (nothing,
  // garbage, a gone process, a live one, another machine), rewritten with this program's process,
  // program and machine, and never removed.
  void aLockFileNoProgramHoldsIsTakenWhateverItSays_data() {
    QTest::addColumn<QByteArray>("contenido");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\x01\x02zz\nno es un proceso\n");
    QTest::newRow("no process number") << QByteArray("\nVORKAL\n");
    QTest::newRow("dead process") << Dueno(2147483000, QStringLiteral("VORKAL"), EsteEquipo());
    QTest::newRow("a live process's number")
        << Dueno(QCoreApplication::applicationPid(), EsteProgramaNombre(), EsteEquipo());
    QTest::newRow("this host, another machine id")
        << Dueno(4242, QStringLiteral("VORKAL"), EsteEquipo()) + "0123456789abcdef0123456789abcdef\n";
    QTest::newRow("another machine") << Dueno(4242, QStringLiteral("VORKAL"), QStringLiteral("otro-equipo"));
    QTest::newRow("another machine, the updater")
        << Dueno(4242, sys::kNombreActualizador, QStringLiteral("otro-equipo"));
    QTest::newRow("longer than the owner's text") << QByteArray(5000, 'x');
  }
  void aLockFileNoProgramHoldsIsTakenWhateverItSays() {
    QFETCH(QByteArray, contenido);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    {
      QFile f(ruta);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write(contenido), contenido.size());
    }

    sys::BloqueoCarpeta b;
    QVERIFY(ui::TomarCarpeta(b, dir.path()));
    QVERIFY(b.Tomado());
    QVERIFY(ui::testing::Log().isEmpty());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), Dueno(QCoreApplication::applicationPid(), QCoreApplication::applicationName(), EsteEquipo()));
    // A second program is turned away by it, named by what the file now says.
    sys::BloqueoCarpeta segundo;
    QCOMPARE(segundo.Tomar(dir.path()), sys::TextoCarpetaEnUso(QCoreApplication::applicationName(), Nativa(dir)));
    QVERIFY(!segundo.Tomado());
  }

  // The box of a refused start says why, and what was found under the lock's name stays as it was; the
  // work files a program left in the folder are removed only by the program that gets the folder. (A pipe
  // or a device, which a wrong open would hang on, is tried from a process of its own in
  // tests/sys/tst_bloqueo_procesos.cpp.)
  void theBoxSaysWhyTheFolderIsRefused_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("texto");  // %1: the folder, %2: the lock file; empty: taken
    const QString enUso = QStringLiteral("Atención !!!  VORKAL ya está abierto en la carpeta %1.\r\n"
                                         "Use el programa que está abierto; este se cerrará.");
    const QString sinDueno =
        QStringLiteral("Atención !!!  Otro programa del sistema ya está abierto en la carpeta %1.\r\n"
                       "Use el programa que está abierto; este se cerrará.");
    QTest::newRow("free") << "libre" << QString();
    QTest::newRow("held by VORKAL") << "vorkal" << enUso;
    QTest::newRow("held by the updater")
        << "actualizador"
        << QStringLiteral("Atención !!!  El actualizador de VORKAL (Revoduvudoze) ya está abierto en la carpeta "
                          "%1.\r\nUse el programa que está abierto; este se cerrará.");
    QTest::newRow("held, its text not written yet") << "vacio" << sinDueno;
    QTest::newRow("held, its text garbled") << "basura" << sinDueno;
    QTest::newRow("a folder of that name")
        << "carpeta"
        << QStringLiteral("Atención !!!  En la carpeta %1 hay una carpeta llamada VORKAL.lck, el nombre del archivo "
                          "de bloqueo del sistema.\r\nCambie el nombre de esa carpeta o muévala a otro lugar y vuelva "
                          "a abrir el programa; este se cerrará.");
    const QString enlace = QStringLiteral(
        "Atención !!!  En la carpeta %1, VORKAL.lck, el nombre del archivo de bloqueo del sistema, es un enlace a "
        "otro archivo.\r\nCambie el nombre de ese enlace o muévalo a otro lugar y vuelva a abrir el programa; "
        "este se cerrará.");
    QTest::newRow("a link to a file") << "enlace" << enlace;
    QTest::newRow("a link to nothing") << "enlace roto" << enlace;
    QTest::newRow("a file of this user's that they may not open")
        << "sin permiso"
        << QStringLiteral("Atención !!!  No tiene permiso para abrir el archivo de bloqueo %2, que es suyo.\r\n"
                          "Cambie los permisos de ese archivo para que usted pueda leerlo y vuelva a abrir el "
                          "programa; este se cerrará.");
  }
  void theBoxSaysWhyTheFolderIsRefused() {
    QFETCH(QString, caso);
    QFETCH(QString, texto);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir carpeta(dir.path());
    const QString ruta = carpeta.filePath(sys::kArchivoBloqueo);
    // What an earlier program left, and a file of the user's.
    for (const QString& nombre : {QStringLiteral("VORKALc.mdb"), QStringLiteral("VORKALc.mdb-journal"),
                                  QStringLiteral(".DJ123456.24O~vorkal-tmp~AbCdEfGh"), QStringLiteral("DJ123456.24O")}) {
      QFile f(carpeta.filePath(nombre));
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write("resto"), 5);
    }

    sys::BloqueoCarpeta otro;
    const QString programa = QCoreApplication::applicationName();
    if (caso == QLatin1String("actualizador")) QCoreApplication::setApplicationName(sys::kNombreActualizador);
    if (caso == QLatin1String("vorkal") || caso == QLatin1String("actualizador") || caso == QLatin1String("vacio") ||
        caso == QLatin1String("basura"))
      QVERIFY(otro.Tomar(dir.path()).isEmpty());
    QCoreApplication::setApplicationName(programa);
    if (caso == QLatin1String("vacio") || caso == QLatin1String("basura")) {
      QFile f(ruta);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      if (caso == QLatin1String("basura")) QCOMPARE(f.write("\xff\xfe garbage"), 10);
    }
    const QString otroArchivo = carpeta.filePath(QStringLiteral("otro.lck"));
    if (caso == QLatin1String("carpeta")) QVERIFY(carpeta.mkdir(sys::kArchivoBloqueo));
    if (caso == QLatin1String("enlace")) {
      QFile f(otroArchivo);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QVERIFY(QFile::link(otroArchivo, ruta));
    }
    if (caso == QLatin1String("enlace roto")) QVERIFY(QFile::link(otroArchivo, ruta));
    if (caso == QLatin1String("sin permiso")) {
      if (::geteuid() == 0) QSKIP("root opens any file: the process tests refuse it to another user");
      QFile f(ruta);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write("4242\nVORKAL\notro\n"), 17);
      f.close();
      QVERIFY(f.setPermissions(QFileDevice::Permissions()));
    }
    struct stat antes {};
    const bool habia = ::lstat(QFile::encodeName(ruta).constData(), &antes) == 0;

    sys::BloqueoCarpeta b;
    const bool tomado = ui::TomarCarpeta(b, dir.path());
    QCOMPARE(tomado, texto.isEmpty());
    QCOMPARE(b.Tomado(), tomado);
    const QStringList quedan = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (tomado) {
      QVERIFY(ui::testing::Log().isEmpty());
      QVERIFY(!quedan.contains(QStringLiteral("VORKALc.mdb")));
      QVERIFY(!quedan.contains(QStringLiteral("VORKALc.mdb-journal")));
      QVERIFY(!quedan.contains(QStringLiteral(".DJ123456.24O~vorkal-tmp~AbCdEfGh")));
      QVERIFY(quedan.contains(QStringLiteral("DJ123456.24O")));
      return;
    }
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord m = ui::testing::LastMessage();
    const QString archivo = QDir::toNativeSeparators(QDir(Nativa(dir)).filePath(sys::kArchivoBloqueo));
    QCOMPARE(m.prompt, QString(texto).replace(QStringLiteral("%1"), Nativa(dir)).replace(QStringLiteral("%2"), archivo));
    QCOMPARE(m.buttons, ui::vbOKOnly | ui::vbCritical);
    QCOMPARE(m.title, QStringLiteral("Atención"));
    // Refused: the other program's leftovers may be its work in progress.
    for (const QString& nombre : {QStringLiteral("VORKALc.mdb"), QStringLiteral("VORKALc.mdb-journal"),
                                  QStringLiteral(".DJ123456.24O~vorkal-tmp~AbCdEfGh"), QStringLiteral("DJ123456.24O")})
      QVERIFY2(quedan.contains(nombre), qPrintable(nombre));
    // What bears the lock's name is left as it was.
    struct stat despues {};
    QVERIFY(habia);
    QCOMPARE(::lstat(QFile::encodeName(ruta).constData(), &despues), 0);
    QCOMPARE(despues.st_ino, antes.st_ino);
    QCOMPARE(despues.st_mode, antes.st_mode);
    if (caso == QLatin1String("enlace")) QVERIFY(QFileInfo(otroArchivo).isFile());
    if (caso == QLatin1String("sin permiso")) QVERIFY(QFile(ruta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  }

  // Why a lock file cannot be opened, as the box words it: a full disk is the program's disk-full error.
  void aLockFileThatCannotBeOpenedSaysWhy_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("propio");  // the file is this user's own
    QTest::addColumn<QString>("texto");  // %1: the folder, %2: the lock file, %3: the system's reason
    QTest::addColumn<int>("numero");
    const QString lleno = QStringLiteral("Disco lleno: no se pudo crear el archivo de bloqueo %2 (%3).\r\n"
                                         "Libere espacio en el disco y vuelva a abrir el programa; este se cerrará.");
    QTest::newRow("full disk") << int(ENOSPC) << false << lleno << 61;
    QTest::newRow("quota") << int(EDQUOT) << false << lleno << 61;
    const QString ajeno = QStringLiteral("Atención !!!  No tiene permiso para abrir el archivo de bloqueo %2.\r\n"
                                         "Pida a quien lo creó que le dé permiso de lectura sobre ese archivo y "
                                         "vuelva a abrir el programa; este se cerrará.");
    const QString propio = QStringLiteral("Atención !!!  No tiene permiso para abrir el archivo de bloqueo %2, que es "
                                          "suyo.\r\nCambie los permisos de ese archivo para que usted pueda leerlo "
                                          "y vuelva a abrir el programa; este se cerrará.");
    QTest::newRow("permissions, another user's file") << int(EACCES) << false << ajeno << 0;
    QTest::newRow("not permitted, another user's file") << int(EPERM) << false << ajeno << 0;
    QTest::newRow("permissions, the user's own file") << int(EACCES) << true << propio << 0;
    QTest::newRow("a folder") << int(EISDIR) << false << sys::kCarpetaConNombreDeBloqueo << 0;
    QTest::newRow("a link") << int(ELOOP) << false << sys::kEnlaceConNombreDeBloqueo << 0;
    QTest::newRow("a socket") << int(ENXIO) << false << sys::kEspecialConNombreDeBloqueo << 0;
    QTest::newRow("no such folder")
        << int(ENOENT) << false
        << QStringLiteral("Atención !!!  No se puede crear el archivo de bloqueo en la carpeta %1.\r\n"
                          "El sistema se cerrará.")
        << 0;
  }
  void aLockFileThatCannotBeOpenedSaysWhy() {
    QFETCH(int, error);
    QFETCH(bool, propio);
    QFETCH(QString, texto);
    QFETCH(int, numero);
    const QString carpeta = QStringLiteral("/datos/VORKAL");
    const QString ruta = QStringLiteral("/datos/VORKAL/VORKAL.lck");
    const sys::RechazoBloqueo r = sys::RechazoApertura(error, carpeta, ruta, propio);
    QCOMPARE(r.texto, QString(texto)
                          .replace(QStringLiteral("%1"), carpeta)
                          .replace(QStringLiteral("%2"), ruta)
                          .replace(QStringLiteral("%3"), sys::RazonDelSistema(error)));
    QCOMPARE(r.numero, numero);
    QVERIFY(!r.texto.contains(QStringLiteral("No se puede crear el archivo de bloqueo")) || error == ENOENT);
  }

  // A lock file with other names (a hard link to the folder's database or to a user's file elsewhere, or
  // the lock file of a folder copied with links) is locked all the same but never truncated or written:
  // the other file keeps its bytes (the database stays whole). A second program on either name is
  // refused by a box that names its own lock file and says it has other names; once the holder has
  // ended, a program gets in again, and still writes nothing there.
  void aLockFileWithOtherNamesIsLockedButNeverWritten_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("a link to the folder's database") << "base";
    QTest::newRow("a link to a user's file elsewhere") << "usuario";
    QTest::newRow("two folders sharing one lock file") << "carpetas";
  }
  void aLockFileWithOtherNamesIsLockedButNeverWritten() {
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QTemporaryDir otraCarpeta;
    QVERIFY(dir.isValid() && otraCarpeta.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    QString otro;  // the file's other name
    if (caso == QLatin1String("base")) {
      otro = QDir(dir.path()).filePath(QStringLiteral("VORKAL.mdb"));
      db::CreateDatabaseIfMissing(otro, testsupport::DatabaseScripts());
    }
    if (caso == QLatin1String("usuario")) {
      otro = QDir(otraCarpeta.path()).filePath(QStringLiteral("notas.txt"));
      QFile f(otro);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write("Mis notas: no tocar.\n"), 21);
    }
    if (caso == QLatin1String("carpetas")) {
      // The other folder's own lock file, written by a program that held it.
      otro = QDir(otraCarpeta.path()).filePath(sys::kArchivoBloqueo);
      sys::BloqueoCarpeta antes;
      QVERIFY(antes.Tomar(otraCarpeta.path()).isEmpty());
    }
    QCOMPARE(::link(QFile::encodeName(otro).constData(), QFile::encodeName(ruta).constData()), 0);
    const QByteArray bytes = testsupport::FileBytes(otro);
    QVERIFY(!bytes.isEmpty());
    const QString compartido = QStringLiteral(
        "Atención !!!  El archivo de bloqueo %1 tiene otros nombres: es el mismo archivo que otro de esta carpeta "
        "o de otra (un enlace, o una copia de la carpeta hecha con enlaces), y un programa del sistema lo tiene "
        "tomado.\r\nCierre ese programa y vuelva a abrir el programa; este se cerrará.");
    const auto nativo = [](const QString& r) { return QDir::toNativeSeparators(QFileInfo(r).absoluteFilePath()); };
    {
      sys::BloqueoCarpeta b;
      QVERIFY(ui::TomarCarpeta(b, dir.path()));
      QVERIFY(b.Tomado());
      QVERIFY(ui::testing::Log().isEmpty());
      QCOMPARE(testsupport::FileBytes(otro), bytes);

      sys::BloqueoCarpeta segundo;
      QVERIFY(!ui::TomarCarpeta(segundo, dir.path()));
      QCOMPARE(ui::testing::LastMessage().prompt, compartido.arg(nativo(ruta)));
      QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly | ui::vbCritical);
      if (caso == QLatin1String("carpetas")) {
        sys::BloqueoCarpeta enLaOtra;
        QVERIFY(!ui::TomarCarpeta(enLaOtra, otraCarpeta.path()));
        QCOMPARE(ui::testing::LastMessage().prompt, compartido.arg(nativo(otro)));
      }
      QCOMPARE(testsupport::FileBytes(otro), bytes);
    }
    ui::testing::ClearLog();
    sys::BloqueoCarpeta luego;
    QVERIFY(ui::TomarCarpeta(luego, dir.path()));
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(testsupport::FileBytes(otro), bytes);
    QCOMPARE(testsupport::FileBytes(ruta), bytes);
    if (caso == QLatin1String("base")) {
      db::Connection cn;
      cn.Open(otro);
      QVERIFY(cn.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt() > 0);
      QCOMPARE(cn.Scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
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
    // The updater holds the folder once its lock file names it (the name is written once the lock is held).
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::FileBytes(QDir(dir.path()).filePath(sys::kArchivoBloqueo)).contains("\nRevoduvudoze\n"),
                             60000);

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
  // The updater running on the folder, and the lock file's name taken away from under it: VORKAL started
  // at once is refused all the same (the folder itself is held), and what was put under the name stays.
  void vorkalDoesNotStartWhenTheUpdatersLockFileIsTakenAway_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("deleted") << "borrado";
    QTest::newRow("moved away") << "movido";
    QTest::newRow("replaced by an empty file") << "vacio";
  }
  void vorkalDoesNotStartWhenTheUpdatersLockFileIsTakenAway() {
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess actualizador;
    ArrancarActualizador(actualizador, dir.path());
    if (QTest::currentTestFailed()) return Terminar(actualizador);
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    if (caso == QLatin1String("borrado")) QVERIFY(QFile::remove(ruta));
    if (caso == QLatin1String("movido")) QVERIFY(QFile::rename(ruta, ruta + QStringLiteral(".viejo")));
    if (caso == QLatin1String("vacio")) {
      const QString otro = QDir(dir.path()).filePath(QStringLiteral("otro"));
      testsupport::WriteFileBytes(otro, QByteArray());
      QCOMPARE(::rename(QFile::encodeName(otro).constData(), QFile::encodeName(ruta).constData()), 0);
    }

    sys::BloqueoCarpeta vorkal;
    QVERIFY(!ui::TomarCarpeta(vorkal, dir.path()));
    QVERIFY(!vorkal.Tomado());
    // The updater's watch may have taken its name back in the meantime: the box then names it.
    const QString texto = ui::testing::LastMessage().prompt;
    QVERIFY2(texto == sys::kCarpetaEnUsoSinDueno.arg(Nativa(dir)) || texto == kEnUsoPorElActualizador.arg(Nativa(dir)),
             qPrintable(texto));
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly | ui::vbCritical);
    if (caso == QLatin1String("movido"))
      QVERIFY(testsupport::FileBytes(ruta + QStringLiteral(".viejo")).contains("\nRevoduvudoze\n"));
    Terminar(actualizador);
  }

  // The updater's folder renamed under it: the renamed folder stays held (its lock file's name taken away
  // there is made again there, naming the updater, and VORKAL is refused there); a new folder under the
  // old name is free.
  void aFolderRenamedUnderTheUpdaterStaysHeld() {
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString carpeta = QDir(raiz.path()).filePath(QStringLiteral("VORKAL"));
    const QString movida = QDir(raiz.path()).filePath(QStringLiteral("VORKAL.anterior"));
    QVERIFY(QDir().mkdir(carpeta));
    QProcess actualizador;
    ArrancarActualizador(actualizador, carpeta);
    if (QTest::currentTestFailed()) return Terminar(actualizador);

    QCOMPARE(::rename(QFile::encodeName(carpeta).constData(), QFile::encodeName(movida).constData()), 0);
    QVERIFY(QDir().mkdir(carpeta));
    const QString rutaMovida = QDir(movida).filePath(sys::kArchivoBloqueo);
    QVERIFY(QFile::remove(rutaMovida));
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::FileBytes(rutaMovida).contains("\nRevoduvudoze\n"), 20000);
    QVERIFY(!QFileInfo::exists(QDir(carpeta).filePath(sys::kArchivoBloqueo)));

    sys::BloqueoCarpeta enLaMovida;
    QVERIFY(!ui::TomarCarpeta(enLaMovida, movida));
    QCOMPARE(ui::testing::LastMessage().prompt,
             kEnUsoPorElActualizador.arg(QDir::toNativeSeparators(QDir(movida).absolutePath())));
    ui::testing::ClearLog();
    sys::BloqueoCarpeta enLaNueva;
    QVERIFY(ui::TomarCarpeta(enLaNueva, carpeta));
    QVERIFY(ui::testing::Log().isEmpty());
    Terminar(actualizador);
  }

  // The updater rewrites a folder's database: VORKAL in another folder whose database is a link to it is
  // refused, saying so; once the updater has ended it gets in.
  void vorkalOnALinkToTheUpdatersDatabaseIsRefused() {
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir r(QFileInfo(raiz.path()).canonicalFilePath());
    QVERIFY(r.mkdir(QStringLiteral("A")) && r.mkdir(QStringLiteral("B")));
    QProcess actualizador;
    ArrancarActualizador(actualizador, r.filePath(QStringLiteral("A")));
    if (QTest::currentTestFailed()) return Terminar(actualizador);
    const QString base = r.filePath(QStringLiteral("A/VORKAL.mdb"));
    QVERIFY(QFile::link(base, r.filePath(QStringLiteral("B/VORKAL.mdb"))));

    sys::BloqueoCarpeta vorkal;
    QVERIFY(!ui::TomarCarpeta(vorkal, r.filePath(QStringLiteral("B"))));
    QCOMPARE(ui::testing::LastMessage().prompt,
             QStringLiteral("Atención !!!  La base de datos VORKAL.mdb de la carpeta %1 es un enlace a %2, y otro "
                            "programa del sistema ya está trabajando en la carpeta donde está esa base de datos.\r\n"
                            "Use el programa que está abierto; este se cerrará.")
                 .arg(QDir::toNativeSeparators(r.filePath(QStringLiteral("B"))), QDir::toNativeSeparators(base)));
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbOKOnly | ui::vbCritical);
    QVERIFY(!vorkal.Tomado());

    Terminar(actualizador);
    ui::testing::ClearLog();
    QVERIFY(ui::TomarCarpeta(vorkal, r.filePath(QStringLiteral("B"))));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // A folder on a share that does not support locks: the system's reason in words, and what to do.
  void aLockTheShareDoesNotSupportSaysWhatToDo_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("razon");
    QTest::addColumn<QString>("texto");  // %1: the lock file, %2: the reason
    const QString sinSoporte = QStringLiteral(
        "Atención !!!  No se puede bloquear el archivo %1 (%2).\r\n"
        "Pida a quien administra la red que monte la carpeta compartida con bloqueos de archivos, o copie la "
        "carpeta del sistema a un disco de este equipo, y vuelva a abrir el programa; este se cerrará.");
    const QString compartida = QStringLiteral("la carpeta compartida no admite bloqueos de archivos");
    QTest::newRow("ENOLCK") << int(ENOLCK) << compartida << sinSoporte;
    QTest::newRow("EOPNOTSUPP") << int(EOPNOTSUPP) << compartida << sinSoporte;
    QTest::newRow("ENOTSUP") << int(ENOTSUP) << compartida << sinSoporte;
    QTest::newRow("EIO") << int(EIO) << QStringLiteral("error de lectura o escritura del disco")
                         << QStringLiteral("Atención !!!  No se puede bloquear el archivo %1 (%2).\r\n"
                                           "El sistema se cerrará.");
  }
  void aLockTheShareDoesNotSupportSaysWhatToDo() {
    QFETCH(int, error);
    QFETCH(QString, razon);
    QFETCH(QString, texto);
    QCOMPARE(sys::RazonDelSistema(error), razon);
    const QString ruta = QStringLiteral("/red/VORKAL/VORKAL.lck");
    QCOMPARE(sys::RechazoSinBloqueo(error, ruta), texto.arg(ruta, razon));
  }

  // A folder whose lock file is on a share that cannot lock a folder: the lock file's lock alone keeps a
  // second program out.
  void onAShareThatCannotLockAFolderTheLockFileHolds_data() {
    QTest::addColumn<int>("error");
    QTest::newRow("EBADF") << int(EBADF);
    QTest::newRow("ENOLCK") << int(ENOLCK);
    QTest::newRow("EOPNOTSUPP") << int(EOPNOTSUPP);
  }
  void onAShareThatCannotLockAFolderTheLockFileHolds() {
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    sys::testing::FallaBloqueoDeCarpeta(error);
    sys::BloqueoCarpeta primero;
    const bool tomado = ui::TomarCarpeta(primero, dir.path());
    sys::BloqueoCarpeta segundo;
    const bool otro = ui::TomarCarpeta(segundo, dir.path());
    sys::testing::FallaBloqueoDeCarpeta(0);
    QVERIFY(tomado);
    QVERIFY(!otro);
    QCOMPARE(ui::testing::LastMessage().prompt, sys::TextoCarpetaEnUso(QCoreApplication::applicationName(), Nativa(dir)));
  }
};

QTEST_MAIN(TstBloqueo)
#include "tst_bloqueo.moc"
