// The folder's lock between processes, as programs meet it: many programs starting on one folder at once
// (one gets it, never two), a program killed while it holds the folder (the next one gets it), a lock
// file another user's program holds and this one may not open (refused, the file kept), pipes, links
// and devices under the lock's name (refused at once, not hung on), a lock file's name deleted, moved or
// replaced under a running program (it takes the name back; the next one is refused), and a lock file
// made under a strict umask (readable by all, so another user's program can lock it).
//
// The starters are this test program started again with "--tomar <folder>": it takes the lock, prints
// "dentro" or "fuera <refusal, base64>", and holds what it got until its input is closed.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/sys/bloqueo.h"
#include "support/database_file.h"

namespace {

// ---------------------------------------------------------------- the starter

// --tomar <folder> [--programa <name>] [--esperar] [--como-otro] [--vigilar-ms <n>] [--umask <octal>]
//   --esperar: prints "listo" and tries the lock only when a line comes in (so that all start together);
//   --como-otro: run as root, first becomes the user "nobody" (prints "sin-usuario" when it cannot);
//   --vigilar-ms: the watch of the lock file's name comes round every n milliseconds;
//   --umask: the process's umask.
int EjecutarTomador(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString carpeta = args.value(2);
  const int p = args.indexOf(QStringLiteral("--programa"));
  QCoreApplication::setApplicationName(p > 0 ? args.value(p + 1) : QStringLiteral("VORKAL"));
  const int v = args.indexOf(QStringLiteral("--vigilar-ms"));
  if (v > 0) sys::testing::IntervaloVigilancia(args.value(v + 1).toInt());
  const int u = args.indexOf(QStringLiteral("--umask"));
  if (u > 0) ::umask(static_cast<mode_t>(args.value(u + 1).toUInt(nullptr, 8)));
  if (args.contains(QStringLiteral("--como-otro")) && ::geteuid() == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      std::puts("sin-usuario");
      std::fflush(stdout);
      return 3;
    }
  }
  char linea[64];
  if (args.contains(QStringLiteral("--esperar"))) {
    std::puts("listo");
    std::fflush(stdout);
    if (!std::fgets(linea, sizeof linea, stdin)) return 2;
  }
  sys::BloqueoCarpeta bloqueo;
  const QString rechazo = bloqueo.Tomar(carpeta);
  if (rechazo.isEmpty())
    std::puts("dentro");
  else
    std::printf("fuera %s\n", rechazo.toUtf8().toBase64().constData());
  std::fflush(stdout);
  while (std::fgets(linea, sizeof linea, stdin)) {
  }
  return 0;
}

// ---------------------------------------------------------------- the test's side

struct Salida {
  bool dentro = false;
  QString rechazo;
};

Salida Leer(const QByteArray& linea) {
  Salida s;
  const QByteArray l = linea.trimmed();
  s.dentro = l == "dentro";
  if (l.startsWith("fuera ")) s.rechazo = QString::fromUtf8(QByteArray::fromBase64(l.mid(6)));
  return s;
}

class Tomador {
 public:
  explicit Tomador(const QStringList& args) {
    proceso_.setProgram(QCoreApplication::applicationFilePath());
    proceso_.setArguments(QStringList{QStringLiteral("--tomar")} + args);
    proceso_.start();
  }
  ~Tomador() {
    if (proceso_.state() != QProcess::NotRunning) {
      proceso_.kill();
      proceso_.waitForFinished(-1);
    }
  }
  QProcess& Proceso() { return proceso_; }
  // The lines it printed so far (read as they come in).
  QList<QByteArray>& Lineas() {
    while (proceso_.canReadLine()) lineas_ << proceso_.readLine();
    return lineas_;
  }
  // Ends it by closing its input (it lets go of what it holds and ends).
  void Soltar() { proceso_.closeWriteChannel(); }

 private:
  QProcess proceso_;
  QList<QByteArray> lineas_;
};

QString Nativa(const QString& dir) { return QDir::toNativeSeparators(QDir(dir).absolutePath()); }



// The file a name leads to (0 when there is none).
ino_t Inodo(const QString& ruta) {
  struct stat st {};
  return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray Dueno(qint64 pid, const QString& programa, const QString& equipo) {
  return QByteArray::number(pid) + '\n' + programa.toUtf8() + '\n' + equipo.toUtf8() + '\n';
}

constexpr int kEspera = 60000;  // the longest a starter may take to answer before the test fails
// A refusal of what is not a regular file comes at once; a starter hung in the open fails sooner, so that
// every row fails within the test program's time.
constexpr int kEsperaSinColgar = 20000;

}  // namespace

class TstBloqueoProcesos : public QObject {
  Q_OBJECT

 private slots:
  // Starters started together over each kind of free lock: in every trial exactly one gets in and all
  // the others are refused, naming the program in (or saying the folder is in use while the one in has
  // not written its name yet); the lock file then names the one in.
  void manyStartersOneGetsIn_data() {
    QTest::addColumn<QByteArray>("contenido");  // "<none>": no lock file at all
    QTest::newRow("no lock file") << QByteArray("<none>");
    QTest::newRow("an empty lock file") << QByteArray();
    QTest::newRow("a dead process's lock") << Dueno(2147483000, QStringLiteral("VORKAL"), QSysInfo::machineHostName());
    QTest::newRow("another machine's lock, no process holding it")
        << Dueno(4242, QStringLiteral("VORKAL"), QStringLiteral("otro-equipo"));
  }
  void manyStartersOneGetsIn() {
    QFETCH(QByteArray, contenido);
    constexpr int kPruebas = 12;
    constexpr int kTomadores = 6;
    QList<int> dentroPorPrueba;
    for (int prueba = 0; prueba < kPruebas; ++prueba) {
      QTemporaryDir dir;
      QVERIFY(dir.isValid());
      const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
      if (contenido != "<none>") testsupport::WriteFileBytes(ruta, contenido);

      std::vector<std::unique_ptr<Tomador>> tomadores;
      for (int i = 0; i < kTomadores; ++i)
        tomadores.push_back(std::make_unique<Tomador>(QStringList{dir.path(), QStringLiteral("--esperar")}));
      auto todos = [&](int lineas) {
        for (auto& t : tomadores)
          if (t->Lineas().size() < lineas) return false;
        return true;
      };
      QTRY_VERIFY_WITH_TIMEOUT(todos(1), kEspera);
      for (auto& t : tomadores) {
        QCOMPARE(t->Lineas().at(0).trimmed(), QByteArray("listo"));
        t->Proceso().write("ya\n");
      }
      QTRY_VERIFY_WITH_TIMEOUT(todos(2), kEspera);

      // Every starter still holds what it got: two "in" would be two programs on the folder at once.
      int dentro = 0;
      qint64 pidDentro = 0;
      for (auto& t : tomadores) {
        const Salida s = Leer(t->Lineas().at(1));
        if (s.dentro) {
          ++dentro;
          pidDentro = t->Proceso().processId();
          continue;
        }
        QVERIFY2(s.rechazo == sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir.path())) ||
                     s.rechazo == sys::kCarpetaEnUsoSinDueno.arg(Nativa(dir.path())),
                 qPrintable(s.rechazo));
      }
      dentroPorPrueba << dentro;
      QCOMPARE(dentro, 1);
      QCOMPARE(testsupport::FileBytes(ruta), Dueno(pidDentro, QStringLiteral("VORKAL"), QSysInfo::machineHostName()));
      for (auto& t : tomadores) t->Soltar();
      for (auto& t : tomadores) QTRY_VERIFY_WITH_TIMEOUT(t->Proceso().state() == QProcess::NotRunning, kEspera);
      // The lock file stays when its holder ends.
      QVERIFY(QFileInfo(ruta).isFile());
    }
    qInfo("%d trials of %d starters at once: %s programs in", kPruebas, kTomadores,
          qPrintable([&] {
            QStringList l;
            for (int n : dentroPorPrueba) l << QString::number(n);
            return l.join(QLatin1Char(' '));
          }()));
  }

  // A program killed while it holds the folder leaves its lock file, but the system let go of the lock:
  // the next program gets in.
  void aProgramKilledHoldingTheFolderDoesNotKeepIt() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    Tomador primero({dir.path()});
    QTRY_VERIFY_WITH_TIMEOUT(!primero.Lineas().isEmpty(), kEspera);
    QCOMPARE(primero.Lineas().at(0).trimmed(), QByteArray("dentro"));
    const qint64 pid = primero.Proceso().processId();

    // While it lives, a second start is refused.
    sys::BloqueoCarpeta aqui;
    QCOMPARE(aqui.Tomar(dir.path()), sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir.path())));

    primero.Proceso().kill();  // SIGKILL: nothing of the program runs on the way out
    QTRY_VERIFY_WITH_TIMEOUT(primero.Proceso().state() == QProcess::NotRunning, kEspera);
    QCOMPARE(testsupport::FileBytes(ruta), Dueno(pid, QStringLiteral("VORKAL"), QSysInfo::machineHostName()));

    Tomador luego({dir.path(), QStringLiteral("--programa"), sys::kNombreActualizador});
    QTRY_VERIFY_WITH_TIMEOUT(!luego.Lineas().isEmpty(), kEspera);
    QCOMPARE(luego.Lineas().at(0).trimmed(), QByteArray("dentro"));
    QCOMPARE(testsupport::FileBytes(ruta), Dueno(luego.Proceso().processId(), sys::kNombreActualizador, QSysInfo::machineHostName()));
    luego.Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(luego.Proceso().state() == QProcess::NotRunning, kEspera);
    QVERIFY(aqui.Tomar(dir.path()).isEmpty());
  }

  // Another user's program holds the folder and its lock file may not be opened by this user: the start
  // is refused, saying so and naming the file, and the file is neither removed nor changed; the other
  // program keeps the folder.
  void aLiveLockThisUserCannotOpenIsKept() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Run as root, the second program becomes another user, who may enter the folder.
    QVERIFY(QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    Tomador primero({dir.path()});
    QTRY_VERIFY_WITH_TIMEOUT(!primero.Lineas().isEmpty(), kEspera);
    QCOMPARE(primero.Lineas().at(0).trimmed(), QByteArray("dentro"));
    const QByteArray dueno = testsupport::FileBytes(ruta);
    QVERIFY(QFile(ruta).setPermissions(QFileDevice::Permissions()));  // mode 000 (another user's umask 077, say)

    Tomador segundo({dir.path(), QStringLiteral("--como-otro")});
    QTRY_VERIFY_WITH_TIMEOUT(!segundo.Lineas().isEmpty(), kEspera);
    if (segundo.Lineas().at(0).trimmed() == "sin-usuario") QSKIP("this root cannot become another user");
    const Salida s = Leer(segundo.Lineas().at(0));
    QVERIFY(!s.dentro);
    QCOMPARE(s.rechazo, QStringLiteral("Atención !!!  No tiene permiso para abrir el archivo de bloqueo %1.\r\n"
                                       "Pida a quien lo creó que le dé permiso de lectura sobre ese archivo y "
                                       "vuelva a abrir el programa; este se cerrará.")
                            .arg(QDir::toNativeSeparators(QDir(Nativa(dir.path())).filePath(sys::kArchivoBloqueo))));

    QVERIFY(QFile(ruta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(testsupport::FileBytes(ruta), dueno);
    sys::BloqueoCarpeta aqui;
    QCOMPARE(aqui.Tomar(dir.path()), sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir.path())));
    primero.Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(primero.Proceso().state() == QProcess::NotRunning, kEspera);
  }

  // What is not a regular file under the lock's name is refused at once (a starter that hangs in the
  // open fails the wait) and left where it is.
  void aPipeALinkOrADeviceIsRefusedAtOnce_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("texto");  // %1: the folder
    const QString especial = QStringLiteral(
        "Atención !!!  En la carpeta %1, VORKAL.lck, el nombre del archivo de bloqueo del sistema, es un archivo "
        "especial (una tubería o un dispositivo), no un archivo común.\r\nCambie el nombre de ese archivo o muévalo "
        "a otro lugar y vuelva a abrir el programa; este se cerrará.");
    const QString enlace = QStringLiteral(
        "Atención !!!  En la carpeta %1, VORKAL.lck, el nombre del archivo de bloqueo del sistema, es un enlace a "
        "otro archivo.\r\nCambie el nombre de ese enlace o muévalo a otro lugar y vuelva a abrir el programa; "
        "este se cerrará.");
    QTest::newRow("a pipe") << "tuberia" << especial;
    QTest::newRow("a link to /dev/zero") << "cero" << enlace;
    QTest::newRow("a link to a pipe") << "enlace a tuberia" << enlace;
    QTest::newRow("a device") << "dispositivo" << especial;
  }
  void aPipeALinkOrADeviceIsRefusedAtOnce() {
    QFETCH(QString, caso);
    QFETCH(QString, texto);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    const QByteArray nombre = QFile::encodeName(ruta);
    if (caso == QLatin1String("tuberia")) QCOMPARE(::mkfifo(nombre.constData(), 0666), 0);
    if (caso == QLatin1String("cero")) QCOMPARE(::symlink("/dev/zero", nombre.constData()), 0);
    if (caso == QLatin1String("enlace a tuberia")) {
      const QByteArray tuberia = QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("tuberia")));
      QCOMPARE(::mkfifo(tuberia.constData(), 0666), 0);
      QCOMPARE(::symlink(tuberia.constData(), nombre.constData()), 0);
    }
    if (caso == QLatin1String("dispositivo") && ::mknod(nombre.constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
      QSKIP("no device can be made here (it takes root)");
    struct stat antes {};
    QCOMPARE(::lstat(nombre.constData(), &antes), 0);

    Tomador t({dir.path()});
    QTRY_VERIFY_WITH_TIMEOUT(!t.Lineas().isEmpty(), kEsperaSinColgar);
    const Salida s = Leer(t.Lineas().at(0));
    QVERIFY(!s.dentro);
    QCOMPARE(s.rechazo, texto.arg(Nativa(dir.path())));
    t.Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(t.Proceso().state() == QProcess::NotRunning, kEspera);
    struct stat despues {};
    QCOMPARE(::lstat(nombre.constData(), &despues), 0);
    QCOMPARE(despues.st_ino, antes.st_ino);
    QCOMPARE(despues.st_mode, antes.st_mode);
  }

  // A running program whose lock file's name is deleted, moved away or replaced by another file takes the
  // name back (a file of its own that names it), and a program started after that is refused; what was
  // moved away stays where the user put it. (The watch comes round every 10 ms here.)
  void aHolderTakesItsLockFileNameBack_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("deleted") << "borrado";
    QTest::newRow("moved away") << "movido";
    QTest::newRow("replaced by another file") << "reemplazado";
  }
  void aHolderTakesItsLockFileNameBack() {
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    const QString movido = ruta + QStringLiteral(".viejo");
    Tomador primero({dir.path(), QStringLiteral("--vigilar-ms"), QStringLiteral("10")});
    QTRY_VERIFY_WITH_TIMEOUT(!primero.Lineas().isEmpty(), kEspera);
    QCOMPARE(primero.Lineas().at(0).trimmed(), QByteArray("dentro"));
    const QByteArray dueno = Dueno(primero.Proceso().processId(), QStringLiteral("VORKAL"), QSysInfo::machineHostName());
    QCOMPARE(testsupport::FileBytes(ruta), dueno);
    const ino_t antes = Inodo(ruta);

    if (caso == QLatin1String("borrado")) QVERIFY(QFile::remove(ruta));
    if (caso == QLatin1String("movido")) QVERIFY(QFile::rename(ruta, movido));
    if (caso == QLatin1String("reemplazado")) {
      const QString otro = QDir(dir.path()).filePath(QStringLiteral("otro"));
      testsupport::WriteFileBytes(otro, "otro archivo\n");
      QCOMPARE(::rename(QFile::encodeName(otro).constData(), QFile::encodeName(ruta).constData()), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(Inodo(ruta) != 0 && Inodo(ruta) != antes && testsupport::FileBytes(ruta) == dueno, kEsperaSinColgar);
    QVERIFY(QFileInfo(ruta).isFile());

    Tomador segundo({dir.path()});
    QTRY_VERIFY_WITH_TIMEOUT(!segundo.Lineas().isEmpty(), kEspera);
    const Salida s = Leer(segundo.Lineas().at(0));
    QVERIFY(!s.dentro);
    QCOMPARE(s.rechazo, sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir.path())));
    if (caso == QLatin1String("movido")) QCOMPARE(testsupport::FileBytes(movido), dueno);

    // Once the holder has ended, the next program gets in.
    segundo.Soltar();
    primero.Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(primero.Proceso().state() == QProcess::NotRunning, kEspera);
    QTRY_VERIFY_WITH_TIMEOUT(segundo.Proceso().state() == QProcess::NotRunning, kEspera);
    Tomador tercero({dir.path()});
    QTRY_VERIFY_WITH_TIMEOUT(!tercero.Lineas().isEmpty(), kEspera);
    QCOMPARE(tercero.Lineas().at(0).trimmed(), QByteArray("dentro"));
    tercero.Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(tercero.Proceso().state() == QProcess::NotRunning, kEspera);
  }

  // The lock file's name is deleted or moved away after this program has opened the file and before it
  // locks it, and another program makes the name anew and takes it: this program, which then locks a
  // file no name leads to, sees that and starts over on the new one, and is refused.
  void aLockFileTakenAwayWhileItIsLockedIsTakenAnew_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("deleted") << "borrado";
    QTest::newRow("moved away") << "movido";
  }
  void aLockFileTakenAwayWhileItIsLockedIsTakenAnew() {
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    testsupport::WriteFileBytes(ruta, QByteArray());
    std::unique_ptr<Tomador> otro;
    sys::testing::AntesDeBloquear([&] {
      if (caso == QLatin1String("borrado")) QVERIFY(QFile::remove(ruta));
      if (caso == QLatin1String("movido")) QVERIFY(QFile::rename(ruta, ruta + QStringLiteral(".viejo")));
      otro = std::make_unique<Tomador>(QStringList{dir.path()});
      QTRY_VERIFY_WITH_TIMEOUT(!otro->Lineas().isEmpty(), kEspera);
    });
    sys::BloqueoCarpeta aqui;
    const QString rechazo = aqui.Tomar(dir.path());
    sys::testing::AntesDeBloquear({});
    QVERIFY(otro);
    QVERIFY(!otro->Lineas().isEmpty());
    QCOMPARE(otro->Lineas().at(0).trimmed(), QByteArray("dentro"));
    QVERIFY(!aqui.Tomado());
    QCOMPARE(rechazo, sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir.path())));
    otro->Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(otro->Proceso().state() == QProcess::NotRunning, kEspera);
  }

  // A lock file made under a strict umask (077: root's, or a careful user's) is readable by all, so that
  // another user's program can lock it once its maker has ended: the folder's own user is not shut out.
  void aLockFileMadeUnderAStrictUmaskCanBeLockedByAnotherUser() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    Tomador primero({dir.path(), QStringLiteral("--umask"), QStringLiteral("077")});
    QTRY_VERIFY_WITH_TIMEOUT(!primero.Lineas().isEmpty(), kEspera);
    QCOMPARE(primero.Lineas().at(0).trimmed(), QByteArray("dentro"));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(ruta).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
    primero.Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(primero.Proceso().state() == QProcess::NotRunning, kEspera);

    if (::geteuid() != 0) QSKIP("only root can start a program as another user");
    Tomador otro({dir.path(), QStringLiteral("--como-otro")});
    QTRY_VERIFY_WITH_TIMEOUT(!otro.Lineas().isEmpty(), kEspera);
    if (otro.Lineas().at(0).trimmed() == "sin-usuario") QSKIP("this root cannot become another user");
    QCOMPARE(otro.Lineas().at(0).trimmed(), QByteArray("dentro"));
    otro.Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(otro.Proceso().state() == QProcess::NotRunning, kEspera);
  }

  // The user's own lock file, made unreadable: the box says to change its permissions (read is all it
  // needs), not to ask its maker; the file is left as it is.
  void aLockFileOfTheUsersOwnTheyMayNotReadSaysToChangeItsPermissions() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    const QByteArray nombre = QFile::encodeName(ruta);
    const QByteArray contenido = Dueno(4242, QStringLiteral("VORKAL"), QStringLiteral("otro-equipo"));
    testsupport::WriteFileBytes(ruta, contenido);
    QStringList args{dir.path()};
    // Run as root, the program is the user "nobody", whose file it is.
    if (::geteuid() == 0) {
      QCOMPARE(::chown(nombre.constData(), 65534, 65534), 0);
      args << QStringLiteral("--como-otro");
    }
    QCOMPARE(::chmod(nombre.constData(), 0), 0);

    Tomador t(args);
    QTRY_VERIFY_WITH_TIMEOUT(!t.Lineas().isEmpty(), kEspera);
    if (t.Lineas().at(0).trimmed() == "sin-usuario") QSKIP("this root cannot become another user");
    const Salida s = Leer(t.Lineas().at(0));
    QVERIFY(!s.dentro);
    QCOMPARE(s.rechazo, QStringLiteral("Atención !!!  No tiene permiso para abrir el archivo de bloqueo %1, que es "
                                       "suyo.\r\nCambie los permisos de ese archivo para que usted pueda leerlo y "
                                       "vuelva a abrir el programa; este se cerrará.")
                            .arg(QDir::toNativeSeparators(QDir(Nativa(dir.path())).filePath(sys::kArchivoBloqueo))));
    t.Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(t.Proceso().state() == QProcess::NotRunning, kEspera);
    struct stat st {};
    QCOMPARE(::lstat(nombre.constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0));
    QCOMPARE(::chmod(nombre.constData(), 0600), 0);
    QCOMPARE(testsupport::FileBytes(ruta), contenido);
  }
};

int main(int argc, char** argv) {
  if (argc >= 3 && qstrcmp(argv[1], "--tomar") == 0) return EjecutarTomador(argc, argv);
  QCoreApplication app(argc, argv);
  TstBloqueoProcesos test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_bloqueo_procesos.moc"
