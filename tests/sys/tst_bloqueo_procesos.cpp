// The folder's lock between processes, as programs meet it: many programs starting on one folder at once
// (one gets it, never two), a program killed while it holds the folder (the next one gets it), a lock
// file another user's program holds and this one may not open (refused, the file kept), pipes, links
// and devices under the lock's name (refused at once, not hung on), a lock file's name deleted, moved or
// replaced under a running program (it takes the name back; the next one is refused), and a lock file
// made under a strict umask (readable by all, so another user's program can lock it).
//
// The folder itself is held too: whatever is done to the lock file's name, a program started at once,
// before any watch could come round, is refused; a folder renamed under its program stays held and a new
// folder under the old name is free; a database that is a link holds the folder where it really is; on
// a share that cannot lock a folder the lock file alone holds. The database file is held as well:
// another name of it (a hard link) in another folder is refused, also once the holder's compaction
// replaced it. A program works in the folder it holds wherever that folder is moved. A program that
// cannot start the watch's thread holds the folder without it, and a child forked without exec ends
// without waiting on a thread it does not have.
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

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <system_error>
#include <thread>

#include "core/compactacion.h"
#include "core/dataenvironment.h"
#include "platform/sys/bloqueo.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"
#include "shell/frmmenu.h"
#include "support/database_file.h"
#include "updater/form1.h"

namespace {

// ---------------------------------------------------------------- the starter

// Makes every thread this process starts from now on ask for a stack no system can give, so that no
// thread can start; false when the system gives it all the same (it then proves nothing).
bool SinHilos() {
  pthread_attr_t attr;
  if (::pthread_getattr_default_np(&attr) != 0) return false;
  const bool puesto = ::pthread_attr_setstacksize(&attr, size_t(1) << 46) == 0 && ::pthread_setattr_default_np(&attr) == 0;
  ::pthread_attr_destroy(&attr);
  if (!puesto) return false;
  try {
    std::thread t([] {});
    t.join();
    return false;
  } catch (const std::system_error&) {
    return true;
  }
}

// Waits until every other thread of this process sleeps (the watch waiting for its next round).
void EsperarHilosDormidos() {
  const QString propio = QString::number(::gettid());
  for (;;) {
    bool dormidos = true;
    for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (t == propio) continue;
      QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(t));
      if (!f.open(QIODevice::ReadOnly)) continue;  // ended meanwhile
      const QByteArray estado = f.readAll();
      const int fin = estado.lastIndexOf(')');
      if (fin < 0 || estado.mid(fin + 2, 1) != "S") dormidos = false;
    }
    if (dormidos) return;
    ::usleep(1000);
  }
}

// --tomar <folder> [--programa <name>] [--esperar] [--como-otro] [--vigilar-ms <n>] [--umask <octal>]
//         [--sin-bloqueo-de-carpeta] [--sin-hilos] [--bifurcar]
//   --esperar: prints "listo" and tries the lock only when a line comes in (so that all start together);
//   --como-otro: run as root, first becomes the user "nobody" (prints "sin-usuario" when it cannot);
//   --vigilar-ms: the watch of the lock file's name comes round every n milliseconds;
//   --umask: the process's umask;
//   --sin-bloqueo-de-carpeta: no folder can be locked, as on a network share;
//   --sin-hilos: no thread can start (prints "hilos-disponibles" when the system starts one all the same);
//   --bifurcar: once the lock is taken and the watch waits for its round, forks a child without exec
//     that lets go of its copy of the lock and ends; prints "hijo <pid>", then "hijo-terminado <status>" once the child has ended;
//   --bifurcar-en-ronda: the same, the fork made while the watch is at work (its lock file's name taken
//     away, the watch is about to lock the new file);
//   --como-programa: takes its own folder (where the program file is: a test copies it into the folder)
//     as the programs do (ui::TomarCarpeta, then the data environment wired to the program's database as
//     the main window wires it), and then answers lines: "carpeta"
//     prints "carpeta <base64>" of what the program takes for its folder and database, one a line
//     (core::CarpetaPrograma, core::RutaBaseDatos, the data environment's database, the updater's
//     folder); "compactar" compacts the database and prints "compactada" or "no-compactada <base64>";
//   --mover-al-tomar <name>: while the folder is being taken (held, its lock file about to be locked),
//     renames it to <name> beside it and puts a new folder under the old name, with a file of its own
//     under the compaction's work file's name.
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
  if (args.contains(QStringLiteral("--sin-bloqueo-de-carpeta"))) sys::testing::FallaBloqueoDeCarpeta(EOPNOTSUPP);
  if (args.contains(QStringLiteral("--sin-hilos")) && !SinHilos()) {
    std::puts("hilos-disponibles");
    std::fflush(stdout);
    return 3;
  }
  char linea[64];
  if (args.contains(QStringLiteral("--esperar"))) {
    std::puts("listo");
    std::fflush(stdout);
    if (!std::fgets(linea, sizeof linea, stdin)) return 2;
  }
  const int m = args.indexOf(QStringLiteral("--mover-al-tomar"));
  if (m > 0) {
    const QString movida = QDir(carpeta).absoluteFilePath(QStringLiteral("../") + args.value(m + 1));
    sys::testing::AntesDeBloquear([carpeta, movida] {
      if (!QDir().rename(carpeta, movida) || !QDir().mkdir(carpeta)) std::abort();
      QFile ajeno(QDir(carpeta).filePath(sys::kArchivoCompactado));
      if (!ajeno.open(QIODevice::WriteOnly) || ajeno.write("ajeno\n") != 6) std::abort();
    });
  }
  auto bloqueo = std::make_unique<sys::BloqueoCarpeta>();
  const bool comoPrograma = args.contains(QStringLiteral("--como-programa"));
  QString rechazo;
  if (comoPrograma) {
    ui::testing::SetTestMode(true);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (!ui::TomarCarpeta(*bloqueo, QCoreApplication::applicationDirPath()))
      rechazo = ui::testing::LastMessage().prompt;
    core::de().SetDatabasePath(&core::RutaBaseDatos);
  } else {
    rechazo = bloqueo->Tomar(carpeta);
  }
  if (rechazo.isEmpty())
    std::puts("dentro");
  else
    std::printf("fuera %s\n", rechazo.toUtf8().toBase64().constData());
  std::fflush(stdout);
  const bool enRonda = args.contains(QStringLiteral("--bifurcar-en-ronda"));
  if (args.contains(QStringLiteral("--bifurcar")) || enRonda) {
    // In a round: the watch is at work (it holds what it shares with this thread) when the fork comes.
    std::promise<void> enLaRonda;
    std::promise<void> bifurcado;
    std::shared_future<void> listo = bifurcado.get_future().share();
    if (enRonda) {
      sys::testing::AntesDeBloquear([&enLaRonda, listo] {
        enLaRonda.set_value();
        listo.wait();
      });
      sys::testing::IntervaloVigilancia(10);
      QFile::remove(QDir(carpeta).filePath(sys::kArchivoBloqueo));
      enLaRonda.get_future().wait();
    } else {
      EsperarHilosDormidos();
    }
    const pid_t hijo = ::fork();
    if (hijo == 0) {
      bloqueo.reset();
      ::_exit(0);
    }
    bifurcado.set_value();
    std::printf("hijo %lld\n", static_cast<long long>(hijo));
    std::fflush(stdout);
    int estado = -1;
    while (hijo > 0 && ::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
    }
    std::printf("hijo-terminado %d\n", estado);
    std::fflush(stdout);
  }
  while (std::fgets(linea, sizeof linea, stdin)) {
    const QByteArray orden = QByteArray(linea).trimmed();
    if (orden == "carpeta") {
      const QString rutas = core::CarpetaPrograma() + '\n' + core::RutaBaseDatos() + '\n' +
                            core::de().DatabasePath() + '\n' + actualizacion::Form1::CarpetaPrograma();
      std::printf("carpeta %s\n", rutas.toUtf8().toBase64().constData());
    } else if (orden == "abrir") {
      core::de().EnsureOpen();
      std::puts("abierta");
    } else if (orden == "escribir" || orden == "confirmar") {
      try {
        if (orden == "escribir") {
          // A write left open: its journal stands beside the database until the commit.
          core::de().cn.BeginTrans();
          core::de().cn.Execute(QStringLiteral("CREATE TABLE tstDiario (x INTEGER)"));
          core::de().cn.Execute(QStringLiteral("INSERT INTO tstDiario VALUES (1)"));
          std::puts("escribiendo");
        } else {
          core::de().cn.CommitTrans();
          std::printf("confirmada %lld\n",
                      core::de().cn.Scalar(QStringLiteral("SELECT count(*) FROM tstDiario")).toLongLong());
        }
      } catch (const std::exception& e) {
        std::printf("error %s\n", sys::TextoDe(e).toUtf8().constData());
      }
    } else if (orden == "compactar") {
      const core::ResultadoCompactacion r = core::CompactarBaseDatos();
      if (r.ok)
        std::puts("compactada");
      else
        std::printf("no-compactada %s\n", r.error.toUtf8().toBase64().constData());
    }
    std::fflush(stdout);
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
  // programa: this test program, or a copy of it in a program folder.
  explicit Tomador(const QStringList& args, const QString& programa = QCoreApplication::applicationFilePath()) {
    proceso_.setProgram(programa);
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
  // Sends it a line and returns its answer: the next line it prints ("<none>" when none comes in time).
  QByteArray Pedir(const QByteArray& orden);

 private:
  QProcess proceso_;
  QList<QByteArray> lineas_;
};

QString Nativa(const QString& dir) { return QDir::toNativeSeparators(QDir(dir).absolutePath()); }

constexpr int kEspera = 60000;  // the longest a starter may take to answer before the test fails

// Every file of a folder (hidden ones too) with its bytes.
QMap<QString, QByteArray> Archivos(const QString& carpeta) {
  QMap<QString, QByteArray> archivos;
  for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
    archivos.insert(n, testsupport::FileBytes(QDir(carpeta).filePath(n)));
  return archivos;
}

// The starter took the folder: its first line says so.
void EntroEn(Tomador& t) {
  QTRY_VERIFY_WITH_TIMEOUT(!t.Lineas().isEmpty(), kEspera);
  QCOMPARE(t.Lineas().at(0).trimmed(), QByteArray("dentro"));
}

// The starter was refused because VORKAL holds the folder.
void RechazadoPorVorkal(Tomador& t, const QString& carpeta) {
  QTRY_VERIFY_WITH_TIMEOUT(!t.Lineas().isEmpty(), kEspera);
  QCOMPARE(Leer(t.Lineas().at(0)).rechazo, sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(carpeta)));
}

// Ends the starter (it lets go of what it holds) and waits until it has ended.
void Terminar(Tomador& t) {
  t.Soltar();
  QTRY_VERIFY_WITH_TIMEOUT(t.Proceso().state() == QProcess::NotRunning, kEspera);
}

// This test program copied into a folder, to run as a program of that folder (--como-programa).
QString CopiaEn(const QString& carpeta) {
  const QString copia = QDir(carpeta).filePath(QStringLiteral("tomador"));
  return QFile::copy(QCoreApplication::applicationFilePath(), copia) ? copia : QString();
}

QByteArray Tomador::Pedir(const QByteArray& orden) {
  const int antes = Lineas().size();
  proceso_.write(orden + '\n');
  if (!QTest::qWaitFor([&] { return Lineas().size() > antes || proceso_.state() == QProcess::NotRunning; }, kEspera))
    return QByteArray("<none>");
  return Lineas().size() > antes ? Lineas().at(antes).trimmed() : QByteArray("<none>");
}



// The file a name leads to (0 when there is none).
ino_t Inodo(const QString& ruta) {
  struct stat st {};
  return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray Dueno(qint64 pid, const QString& programa, const QString& equipo) {
  return QByteArray::number(pid) + '\n' + programa.toUtf8() + '\n' + equipo.toUtf8() + '\n';
}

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
    CHECKED(EntroEn(primero));
    const qint64 pid = primero.Proceso().processId();

    // While it lives, a second start is refused.
    sys::BloqueoCarpeta aqui;
    QCOMPARE(aqui.Tomar(dir.path()), sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir.path())));

    primero.Proceso().kill();  // SIGKILL: nothing of the program runs on the way out
    QTRY_VERIFY_WITH_TIMEOUT(primero.Proceso().state() == QProcess::NotRunning, kEspera);
    QCOMPARE(testsupport::FileBytes(ruta), Dueno(pid, QStringLiteral("VORKAL"), QSysInfo::machineHostName()));

    Tomador luego({dir.path(), QStringLiteral("--programa"), sys::kNombreActualizador});
    CHECKED(EntroEn(luego));
    QCOMPARE(testsupport::FileBytes(ruta), Dueno(luego.Proceso().processId(), sys::kNombreActualizador, QSysInfo::machineHostName()));
    CHECKED(Terminar(luego));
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
    CHECKED(EntroEn(primero));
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
    CHECKED(Terminar(primero));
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
    CHECKED(Terminar(t));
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
    CHECKED(EntroEn(primero));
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
    CHECKED(Terminar(primero));
    QTRY_VERIFY_WITH_TIMEOUT(segundo.Proceso().state() == QProcess::NotRunning, kEspera);
    Tomador tercero({dir.path()});
    CHECKED(EntroEn(tercero));
    CHECKED(Terminar(tercero));
  }

  // The lock file's name is deleted or moved away after this program has opened the file and before it
  // locks it, and another program starts at once. On a share, where no folder can be locked, the other
  // program makes the name anew and takes it: this program, which then locks a file no name leads to,
  // sees that and starts over on the new one, and is refused. On a local disk this program holds the
  // folder itself from before it opened the file: the other program is refused, and this one takes the
  // name anew and gets in.
  void aLockFileTakenAwayWhileItIsLockedIsTakenAnew_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("carpetaBloqueable");
    QTest::newRow("a share, deleted") << "borrado" << false;
    QTest::newRow("a share, moved away") << "movido" << false;
    QTest::newRow("a local disk, deleted") << "borrado" << true;
    QTest::newRow("a local disk, moved away") << "movido" << true;
  }
  void aLockFileTakenAwayWhileItIsLockedIsTakenAnew() {
    QFETCH(QString, caso);
    QFETCH(bool, carpetaBloqueable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    testsupport::WriteFileBytes(ruta, QByteArray());
    QStringList args{dir.path()};
    if (!carpetaBloqueable) {
      sys::testing::FallaBloqueoDeCarpeta(EOPNOTSUPP);
      args << QStringLiteral("--sin-bloqueo-de-carpeta");
    }
    std::unique_ptr<Tomador> otro;
    sys::testing::AntesDeBloquear([&] {
      if (caso == QLatin1String("borrado")) QVERIFY(QFile::remove(ruta));
      if (caso == QLatin1String("movido")) QVERIFY(QFile::rename(ruta, ruta + QStringLiteral(".viejo")));
      otro = std::make_unique<Tomador>(args);
      QTRY_VERIFY_WITH_TIMEOUT(!otro->Lineas().isEmpty(), kEspera);
    });
    sys::BloqueoCarpeta aqui;
    const QString rechazo = aqui.Tomar(dir.path());
    sys::testing::AntesDeBloquear({});
    sys::testing::FallaBloqueoDeCarpeta(0);
    QVERIFY(otro);
    QVERIFY(!otro->Lineas().isEmpty());
    if (carpetaBloqueable) {
      QVERIFY(rechazo.isEmpty());
      QVERIFY(aqui.Tomado());
      const Salida s = Leer(otro->Lineas().at(0));
      QVERIFY(!s.dentro);
      QCOMPARE(s.rechazo, sys::kCarpetaEnUsoSinDueno.arg(Nativa(dir.path())));
      QCOMPARE(testsupport::FileBytes(ruta),
               Dueno(QCoreApplication::applicationPid(), QCoreApplication::applicationName(), QSysInfo::machineHostName()));
    } else {
      QCOMPARE(otro->Lineas().at(0).trimmed(), QByteArray("dentro"));
      QVERIFY(!aqui.Tomado());
      QCOMPARE(rechazo, sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir.path())));
    }
    otro->Soltar();
    QTRY_VERIFY_WITH_TIMEOUT(otro->Proceso().state() == QProcess::NotRunning, kEspera);
  }

  // Whatever is done to the lock file's name under a running program (VORKAL or the updater), a program
  // started at once, before the watch could come round (it comes round once an hour here), is refused:
  // the folder itself is held. The box names the holder when the name leads to a file that says who it
  // is. What was put under the name stays as it is.
  void aSecondStarterIsRefusedAtOnceWhateverIsDoneToTheName_data() {
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("nombrado");  // the refusal names the holder
    for (const QString& programa : {QStringLiteral("VORKAL"), sys::kNombreActualizador}) {
      const QByteArray p = programa.toUtf8();
      QTest::newRow(p + ", deleted") << programa << "borrado" << false;
      QTest::newRow(p + ", moved away") << programa << "movido" << false;
      QTest::newRow(p + ", replaced by another file") << programa << "otro" << false;
      QTest::newRow(p + ", replaced by a copy of itself") << programa << "copia" << true;
      QTest::newRow(p + ", replaced by a link") << programa << "enlace" << false;
      QTest::newRow(p + ", replaced by a pipe") << programa << "tuberia" << false;
      QTest::newRow(p + ", replaced by a folder") << programa << "carpeta" << false;
    }
  }
  void aSecondStarterIsRefusedAtOnceWhateverIsDoneToTheName() {
    QFETCH(QString, programa);
    QFETCH(QString, caso);
    QFETCH(bool, nombrado);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(sys::kArchivoBloqueo);
    const QByteArray nombre = QFile::encodeName(ruta);
    const QString otro = QDir(dir.path()).filePath(QStringLiteral("otro"));
    Tomador primero({dir.path(), QStringLiteral("--programa"), programa, QStringLiteral("--vigilar-ms"),
                     QStringLiteral("3600000")});
    CHECKED(EntroEn(primero));

    if (caso == QLatin1String("movido")) QVERIFY(QFile::rename(ruta, ruta + QStringLiteral(".viejo")));
    if (caso == QLatin1String("otro")) testsupport::WriteFileBytes(otro, "otro archivo\n");
    if (caso == QLatin1String("copia")) QVERIFY(QFile::copy(ruta, otro));
    if (caso == QLatin1String("otro") || caso == QLatin1String("copia"))
      QCOMPARE(::rename(QFile::encodeName(otro).constData(), nombre.constData()), 0);
    if (caso != QLatin1String("movido") && caso != QLatin1String("otro") && caso != QLatin1String("copia"))
      QVERIFY(QFile::remove(ruta));
    if (caso == QLatin1String("enlace")) {
      testsupport::WriteFileBytes(otro, QByteArray());
      QCOMPARE(::symlink(QFile::encodeName(otro).constData(), nombre.constData()), 0);
    }
    if (caso == QLatin1String("tuberia")) QCOMPARE(::mkfifo(nombre.constData(), 0666), 0);
    if (caso == QLatin1String("carpeta")) QVERIFY(QDir(dir.path()).mkdir(sys::kArchivoBloqueo));
    struct stat antes {};
    const bool habia = ::lstat(nombre.constData(), &antes) == 0;

    Tomador segundo({dir.path()});
    QTRY_VERIFY_WITH_TIMEOUT(!segundo.Lineas().isEmpty(), kEsperaSinColgar);
    const Salida s = Leer(segundo.Lineas().at(0));
    QVERIFY(!s.dentro);
    QCOMPARE(s.rechazo, nombrado ? sys::TextoCarpetaEnUso(programa, Nativa(dir.path()))
                                 : sys::kCarpetaEnUsoSinDueno.arg(Nativa(dir.path())));
    CHECKED(Terminar(segundo));
    struct stat despues {};
    QCOMPARE(::lstat(nombre.constData(), &despues) == 0, habia);
    if (habia) {
      QCOMPARE(despues.st_ino, antes.st_ino);
      QCOMPARE(despues.st_mode, antes.st_mode);
    }
    CHECKED(Terminar(primero));
  }

  // A folder renamed under its program (VORKAL or the updater) stays held under its new name, and the
  // program's watch works in it: its lock file's name taken away there is made again there. Nothing is
  // made or held under the old name: a new folder there (empty, or a copy of the installation with its
  // lock file) is free, and a program started on it gets in.
  void aRenamedFolderStaysHeldAndANewOneUnderItsNameIsFree_data() {
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("nueva");  // what is put under the old name: "" nothing, "vacia", "copia"
    QTest::newRow("VORKAL, nothing under the old name") << "VORKAL" << "";
    QTest::newRow("VORKAL, a new empty folder") << "VORKAL" << "vacia";
    QTest::newRow("VORKAL, a copy of the folder") << "VORKAL" << "copia";
    QTest::newRow("the updater, a copy of the folder") << sys::kNombreActualizador << "copia";
  }
  void aRenamedFolderStaysHeldAndANewOneUnderItsNameIsFree() {
    QFETCH(QString, programa);
    QFETCH(QString, nueva);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString carpeta = QDir(raiz.path()).filePath(QStringLiteral("A"));
    const QString movida = QDir(raiz.path()).filePath(QStringLiteral("A.movida"));
    QVERIFY(QDir().mkdir(carpeta));
    Tomador primero({carpeta, QStringLiteral("--programa"), programa, QStringLiteral("--vigilar-ms"), QStringLiteral("10")});
    CHECKED(EntroEn(primero));
    const QByteArray dueno = Dueno(primero.Proceso().processId(), programa, QSysInfo::machineHostName());
    const QByteArray copiado = QByteArray("1\nVORKAL\notro-equipo\n");

    QCOMPARE(::rename(QFile::encodeName(carpeta).constData(), QFile::encodeName(movida).constData()), 0);
    if (!nueva.isEmpty()) QVERIFY(QDir().mkdir(carpeta));
    if (nueva == QLatin1String("copia"))
      testsupport::WriteFileBytes(QDir(carpeta).filePath(sys::kArchivoBloqueo), copiado);
    const QString rutaMovida = QDir(movida).filePath(sys::kArchivoBloqueo);
    QVERIFY(QFile::remove(rutaMovida));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(rutaMovida).isFile() && testsupport::FileBytes(rutaMovida) == dueno,
                             kEsperaSinColgar);
    const QString rutaNueva = QDir(carpeta).filePath(sys::kArchivoBloqueo);
    if (nueva == QLatin1String("copia")) QCOMPARE(testsupport::FileBytes(rutaNueva), copiado);
    else QVERIFY(!QFileInfo::exists(rutaNueva));

    Tomador segundo({movida});
    QTRY_VERIFY_WITH_TIMEOUT(!segundo.Lineas().isEmpty(), kEspera);
    const Salida s = Leer(segundo.Lineas().at(0));
    QVERIFY(!s.dentro);
    QCOMPARE(s.rechazo, sys::TextoCarpetaEnUso(programa, Nativa(movida)));
    if (!nueva.isEmpty()) {
      Tomador enLaNueva({carpeta});
      CHECKED(EntroEn(enLaNueva));
      CHECKED(Terminar(enLaNueva));
    }
    CHECKED(Terminar(segundo));
    CHECKED(Terminar(primero));
  }

  // Program folders whose databases are one file through links: while a program works on it from one
  // folder, a program of the other is refused, saying why; alone, each gets in. A link to a file of the
  // folder itself holds nothing more. Folders: A and B (program folders), R (a folder of databases).
  void aDatabaseThatIsALinkHoldsWhereItReallyIs_data() {
    QTest::addColumn<QStringList>("enlaces");  // "<link>=<target>", relative to the root; the rest are files
    QTest::addColumn<QString>("primero");      // the folder of the program that holds first
    QTest::addColumn<QString>("programa");     // its program
    QTest::addColumn<QString>("segundo");
    QTest::addColumn<QString>("texto");  // the second's refusal; %A %B %R the folders, empty: it gets in
    const QString enlazada = sys::kBaseEnlazadaEnUso;
    QTest::newRow("two folders' links to one file, A first")
        << QStringList{"R/base.mdb", "A/VORKAL.mdb=@R/base.mdb", "B/VORKAL.mdb=@R/base.mdb"} << "A" << "VORKAL" << "B"
        << enlazada.arg(QStringLiteral("%B"), QStringLiteral("%R/base.mdb"));
    QTest::newRow("two folders' links to one file, B first")
        << QStringList{"R/base.mdb", "A/VORKAL.mdb=@R/base.mdb", "B/VORKAL.mdb=@R/base.mdb"} << "B" << "VORKAL" << "A"
        << enlazada.arg(QStringLiteral("%A"), QStringLiteral("%R/base.mdb"));
    QTest::newRow("B's database a relative link to A's, A first")
        << QStringList{"A/VORKAL.mdb", "B/VORKAL.mdb=../A/VORKAL.mdb"} << "A" << "VORKAL" << "B"
        << enlazada.arg(QStringLiteral("%B"), QStringLiteral("%A/VORKAL.mdb"));
    QTest::newRow("B's database a link to A's, the updater in A")
        << QStringList{"A/VORKAL.mdb", "B/VORKAL.mdb=@A/VORKAL.mdb"} << "A" << sys::kNombreActualizador << "B"
        << enlazada.arg(QStringLiteral("%B"), QStringLiteral("%A/VORKAL.mdb"));
    QTest::newRow("B's database a link to A's, B first")
        << QStringList{"A/VORKAL.mdb", "B/VORKAL.mdb=@A/VORKAL.mdb"} << "B" << "VORKAL" << "A"
        << sys::kCarpetaEnUsoPorEnlace.arg(QStringLiteral("VORKAL"), QStringLiteral("%B"), QStringLiteral("%A"));
    QTest::newRow("the updater in B, whose database is a link to A's")
        << QStringList{"A/VORKAL.mdb", "B/VORKAL.mdb=@A/VORKAL.mdb"} << "B" << sys::kNombreActualizador << "A"
        << sys::kCarpetaEnUsoPorEnlace.arg(QStringLiteral("El actualizador de VORKAL (Revoduvudoze)"),
                                           QStringLiteral("%B"), QStringLiteral("%A"));
    QTest::newRow("B's database a link to a link to A's")
        << QStringList{"A/VORKAL.mdb", "R/enlace.mdb=@A/VORKAL.mdb", "B/VORKAL.mdb=@R/enlace.mdb"} << "A" << "VORKAL"
        << "B" << enlazada.arg(QStringLiteral("%B"), QStringLiteral("%A/VORKAL.mdb"));
    QTest::newRow("a link into its own folder, another folder beside")
        << QStringList{"A/datos.mdb", "A/VORKAL.mdb=datos.mdb", "B/VORKAL.mdb"} << "A" << "VORKAL" << "B" << QString();
    QTest::newRow("links to two databases of two folders")
        << QStringList{"R/base.mdb", "B/base.mdb", "A/VORKAL.mdb=@R/base.mdb", "B/VORKAL.mdb=base.mdb"} << "A"
        << "VORKAL" << "B" << QString();
  }
  void aDatabaseThatIsALinkHoldsWhereItReallyIs() {
    QFETCH(QStringList, enlaces);
    QFETCH(QString, primero);
    QFETCH(QString, programa);
    QFETCH(QString, segundo);
    QFETCH(QString, texto);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    // The root as the system resolves it, as the link's target is named in the box.
    const QDir r(QFileInfo(raiz.path()).canonicalFilePath());
    for (const QString& c : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("R")}) QVERIFY(r.mkdir(c));
    for (const QString& e : enlaces) {
      const QString nombre = r.filePath(e.section(QLatin1Char('='), 0, 0));
      if (!e.contains(QLatin1Char('='))) {
        testsupport::WriteFileBytes(nombre, "base de datos\n");
        continue;
      }
      QString destino = e.section(QLatin1Char('='), 1);
      if (destino.startsWith(QLatin1Char('@'))) destino = r.filePath(destino.mid(1));
      QCOMPARE(::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(nombre).constData()), 0);
    }
    const auto carpeta = [&](const QString& c) { return r.filePath(c); };
    texto.replace(QStringLiteral("%A"), Nativa(carpeta(QStringLiteral("A"))))
        .replace(QStringLiteral("%B"), Nativa(carpeta(QStringLiteral("B"))))
        .replace(QStringLiteral("%R"), Nativa(carpeta(QStringLiteral("R"))));

    Tomador uno({carpeta(primero), QStringLiteral("--programa"), programa});
    CHECKED(EntroEn(uno));
    {
      Tomador dos({carpeta(segundo)});
      QTRY_VERIFY_WITH_TIMEOUT(!dos.Lineas().isEmpty(), kEspera);
      const Salida s = Leer(dos.Lineas().at(0));
      QCOMPARE(s.dentro, texto.isEmpty());
      QCOMPARE(s.rechazo, texto);
      CHECKED(Terminar(dos));
    }
    CHECKED(Terminar(uno));

    // Alone, each gets in.
    for (const QString& c : {segundo, primero}) {
      Tomador solo({carpeta(c)});
      CHECKED(EntroEn(solo));
      CHECKED(Terminar(solo));
    }
  }

  // A database with other names (hard links: "ln A/VORKAL.mdb B/VORKAL.mdb"): while a program works on
  // it from one folder, a program of the other is refused, saying why, whether the link was made before
  // the first started or while it runs, and when it links the new file the first one's compaction put in
  // the old one's place; alone, each gets in.
  void aDatabaseWithOtherNamesIsHeld_data() {
    QTest::addColumn<QString>("programa");  // the first program's
    QTest::addColumn<QString>("enlace");    // "antes": made before the first started; "despues": while it
                                            // runs; "compactada": of the file its compaction made
    QTest::newRow("VORKAL, a link made before it started") << "VORKAL" << "antes";
    QTest::newRow("VORKAL, a link made while it runs") << "VORKAL" << "despues";
    QTest::newRow("the updater, a link made before it started") << sys::kNombreActualizador << "antes";
    QTest::newRow("the updater, a link made while it runs") << sys::kNombreActualizador << "despues";
    QTest::newRow("VORKAL, a link of the file its compaction made") << "VORKAL" << "compactada";
  }
  void aDatabaseWithOtherNamesIsHeld() {
    QFETCH(QString, programa);
    QFETCH(QString, enlace);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir r(QFileInfo(raiz.path()).canonicalFilePath());
    QVERIFY(r.mkdir(QStringLiteral("A")) && r.mkdir(QStringLiteral("B")));
    const QString a = r.filePath(QStringLiteral("A"));
    const QString b = r.filePath(QStringLiteral("B"));
    const QString baseA = testsupport::MakeDatabase(raiz, QStringLiteral("A/VORKAL.mdb"));
    const QString baseB = QDir(b).filePath(sys::kArchivoBase);
    const auto enlazar = [&] {
      QFile::remove(baseB);
      return ::link(QFile::encodeName(baseA).constData(), QFile::encodeName(baseB).constData()) == 0;
    };
    if (enlace == QLatin1String("antes")) QVERIFY(enlazar());

    QStringList args{a, QStringLiteral("--programa"), programa};
    QString ejecutable = QCoreApplication::applicationFilePath();
    if (enlace == QLatin1String("compactada")) {
      args << QStringLiteral("--como-programa");
      ejecutable = CopiaEn(a);
      QVERIFY(!ejecutable.isEmpty());
    }
    Tomador uno(args, ejecutable);
    CHECKED(EntroEn(uno));
    if (enlace == QLatin1String("despues")) QVERIFY(enlazar());
    if (enlace == QLatin1String("compactada")) {
      const ino_t antes = Inodo(baseA);
      QCOMPARE(uno.Pedir("compactar"), QByteArray("compactada"));
      QVERIFY(Inodo(baseA) != antes);
      QVERIFY(enlazar());
    }
    {
      Tomador dos({b});
      QTRY_VERIFY_WITH_TIMEOUT(!dos.Lineas().isEmpty(), kEspera);
      const Salida s = Leer(dos.Lineas().at(0));
      QVERIFY(!s.dentro);
      QCOMPARE(s.rechazo, sys::kBaseCompartida.arg(Nativa(b)));
      CHECKED(Terminar(dos));
    }
    CHECKED(Terminar(uno));

    // Alone, each gets in.
    for (const QString& c : {b, a}) {
      Tomador solo({c});
      CHECKED(EntroEn(solo));
      CHECKED(Terminar(solo));
    }
  }

  // Whatever a program does in its folder after it took it, it does in the folder it holds. Its folder
  // renamed under it (while it takes it, or while it runs) and a new folder put under the old name with
  // a database of its own: the program's folder and database (VORKAL's, the data environment's, the
  // updater's) are the renamed ones, the start-up's cleanup and a compaction act there, and the new
  // folder's files keep their bytes.
  void aProgramWorksInTheFolderItHoldsWhereverItIsMoved_data() {
    QTest::addColumn<bool>("alTomar");
    QTest::newRow("moved while it takes the folder") << true;
    QTest::newRow("moved while it runs") << false;
  }
  void aProgramWorksInTheFolderItHoldsWhereverItIsMoved() {
    QFETCH(bool, alTomar);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir r(QFileInfo(raiz.path()).canonicalFilePath());
    QVERIFY(r.mkdir(QStringLiteral("A")));
    const QString carpeta = r.filePath(QStringLiteral("A"));
    const QString movida = r.filePath(QStringLiteral("A.movida"));
    testsupport::MakeDatabase(raiz, QStringLiteral("A/VORKAL.mdb"));
    // A compaction's work file a program cut short left: the start-up removes it.
    testsupport::WriteFileBytes(QDir(carpeta).filePath(sys::kArchivoCompactado), "resto\n");

    const QString ejecutable = CopiaEn(carpeta);
    QVERIFY(!ejecutable.isEmpty());
    QStringList args{carpeta, QStringLiteral("--como-programa")};
    if (alTomar) args << QStringLiteral("--mover-al-tomar") << QStringLiteral("A.movida");
    Tomador uno(args, ejecutable);
    CHECKED(EntroEn(uno));
    if (!alTomar) {
      QCOMPARE(::rename(QFile::encodeName(carpeta).constData(), QFile::encodeName(movida).constData()), 0);
      QVERIFY(r.mkdir(QStringLiteral("A")));
      testsupport::WriteFileBytes(QDir(carpeta).filePath(sys::kArchivoCompactado), "ajeno\n");
    }
    testsupport::MakeDatabase(raiz, QStringLiteral("A/VORKAL.mdb"));
    QVERIFY(!QFileInfo::exists(QDir(movida).filePath(sys::kArchivoCompactado)));
    QCOMPARE(testsupport::FileBytes(QDir(carpeta).filePath(sys::kArchivoCompactado)), QByteArray("ajeno\n"));
    const QMap<QString, QByteArray> nueva = Archivos(carpeta);

    const QByteArray respuesta = uno.Pedir("carpeta");
    QVERIFY2(respuesta.startsWith("carpeta "), respuesta.constData());
    const QString baseMovida = QDir(movida).filePath(sys::kArchivoBase);
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(respuesta.mid(8))).split(QLatin1Char('\n')),
             (QStringList{movida, baseMovida, baseMovida, movida}));
    const ino_t antes = Inodo(baseMovida);
    QCOMPARE(uno.Pedir("compactar"), QByteArray("compactada"));
    QVERIFY(Inodo(baseMovida) != antes);

    QCOMPARE(Archivos(carpeta), nueva);
    CHECKED(Terminar(uno));
  }

  // The database's journal, which the engine makes and deletes by name at each write, stays in the folder
  // held: the program's folder renamed under its open database and a new folder put under the old name
  // with a database of its own, a write makes its journal beside the program's database, never beside
  // the new folder's, and the new folder's files keep their bytes.
  void anOpenDatabaseKeepsItsJournalInTheFolderItHolds() {
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir r(QFileInfo(raiz.path()).canonicalFilePath());
    QVERIFY(r.mkdir(QStringLiteral("A")));
    const QString carpeta = r.filePath(QStringLiteral("A"));
    const QString movida = r.filePath(QStringLiteral("A.movida"));
    testsupport::MakeDatabase(raiz, QStringLiteral("A/VORKAL.mdb"));
    const QString ejecutable = CopiaEn(carpeta);
    QVERIFY(!ejecutable.isEmpty());
    Tomador uno({carpeta, QStringLiteral("--como-programa")}, ejecutable);
    CHECKED(EntroEn(uno));
    QCOMPARE(uno.Pedir("abrir"), QByteArray("abierta"));

    QCOMPARE(::rename(QFile::encodeName(carpeta).constData(), QFile::encodeName(movida).constData()), 0);
    QVERIFY(r.mkdir(QStringLiteral("A")));
    testsupport::MakeDatabase(raiz, QStringLiteral("A/VORKAL.mdb"));
    const QMap<QString, QByteArray> nueva = Archivos(carpeta);
    const QString diario = sys::kArchivoBase + QStringLiteral("-journal");

    QCOMPARE(uno.Pedir("escribir"), QByteArray("escribiendo"));
    QVERIFY(QFileInfo(QDir(movida).filePath(diario)).isFile());
    QVERIFY(!QFileInfo::exists(QDir(carpeta).filePath(diario)));
    QCOMPARE(uno.Pedir("confirmar"), QByteArray("confirmada 1"));
    QVERIFY(!QFileInfo::exists(QDir(movida).filePath(diario)));

    QCOMPARE(Archivos(carpeta), nueva);
    CHECKED(Terminar(uno));
  }

  // On a share no folder can be locked: the lock file alone keeps a second program out.
  void onAShareTheLockFileAloneHolds() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Tomador primero({dir.path(), QStringLiteral("--sin-bloqueo-de-carpeta")});
    CHECKED(EntroEn(primero));
    Tomador segundo({dir.path(), QStringLiteral("--sin-bloqueo-de-carpeta")});
    QTRY_VERIFY_WITH_TIMEOUT(!segundo.Lineas().isEmpty(), kEspera);
    const Salida s = Leer(segundo.Lineas().at(0));
    QVERIFY(!s.dentro);
    QCOMPARE(s.rechazo, sys::TextoCarpetaEnUso(QStringLiteral("VORKAL"), Nativa(dir.path())));
    CHECKED(Terminar(segundo));
    CHECKED(Terminar(primero));
  }

  // A program that cannot start the watch's thread (the system has no room for one) holds the folder all
  // the same and ends normally; a second program is refused while it runs.
  void aProgramWithoutTheWatchHoldsTheFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Tomador primero({dir.path(), QStringLiteral("--sin-hilos")});
    QTRY_VERIFY_WITH_TIMEOUT(!primero.Lineas().isEmpty() || primero.Proceso().state() == QProcess::NotRunning,
                             kEspera);
    QVERIFY2(!primero.Lineas().isEmpty(), "the program ended without a word");
    if (primero.Lineas().at(0).trimmed() == "hilos-disponibles") QSKIP("this system starts any thread");
    QCOMPARE(primero.Lineas().at(0).trimmed(), QByteArray("dentro"));
    Tomador segundo({dir.path()});
    CHECKED(RechazadoPorVorkal(segundo, dir.path()));
    CHECKED(Terminar(segundo));
    CHECKED(Terminar(primero));
    QCOMPARE(primero.Proceso().exitStatus(), QProcess::NormalExit);
    QCOMPARE(primero.Proceso().exitCode(), 0);
  }

  // A child the holder forks without exec lets go of its copy of the lock and ends at once (it has no
  // watch to wait for, nor anything the watch held at the fork), and the holder keeps the folder.
  void aChildForkedWithoutExecEndsAndTheParentKeepsTheFolder_data() {
    QTest::addColumn<QString>("cuando");
    QTest::newRow("while the watch waits") << "--bifurcar";
    QTest::newRow("while the watch is at work") << "--bifurcar-en-ronda";
  }
  void aChildForkedWithoutExecEndsAndTheParentKeepsTheFolder() {
    QFETCH(QString, cuando);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Tomador primero({dir.path(), cuando});
    QTRY_VERIFY_WITH_TIMEOUT(primero.Lineas().size() >= 2, kEspera);
    QCOMPARE(primero.Lineas().at(0).trimmed(), QByteArray("dentro"));
    QVERIFY(primero.Lineas().at(1).startsWith("hijo "));
    const qint64 hijo = primero.Lineas().at(1).mid(5).trimmed().toLongLong();
    QVERIFY(hijo > 0);
    // A child hung in its end is ended here (only while its parent has not reaped it: its number is
    // then still its own).
    struct Matar {
      qint64 pid;
      ~Matar() {
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
      }
    } matar{hijo};
    QTRY_VERIFY_WITH_TIMEOUT(primero.Lineas().size() >= 3, kEsperaSinColgar);
    matar.pid = 0;
    QCOMPARE(primero.Lineas().at(2).trimmed(), QByteArray("hijo-terminado 0"));

    Tomador segundo({dir.path()});
    CHECKED(RechazadoPorVorkal(segundo, dir.path()));
    CHECKED(Terminar(segundo));
    CHECKED(Terminar(primero));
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
    CHECKED(EntroEn(primero));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(ruta).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
    CHECKED(Terminar(primero));

    if (::geteuid() != 0) QSKIP("only root can start a program as another user");
    Tomador otro({dir.path(), QStringLiteral("--como-otro")});
    QTRY_VERIFY_WITH_TIMEOUT(!otro.Lineas().isEmpty(), kEspera);
    if (otro.Lineas().at(0).trimmed() == "sin-usuario") QSKIP("this root cannot become another user");
    QCOMPARE(otro.Lineas().at(0).trimmed(), QByteArray("dentro"));
    CHECKED(Terminar(otro));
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
    CHECKED(Terminar(t));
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
