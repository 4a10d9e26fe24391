// Opening a database file: what stands under the name is checked before the engine touches it. A pipe,
// a folder, a socket or a device (a link to one too) is refused at once, naming the file and saying what
// it is, and left as it was; a link to a database opens it; a missing name stays missing. A file the
// engine cannot read as a whole database is named as damaged, never by a statement.
//
// The opens run in processes of their own (this test program started again with "--abrir <path>
// [--lectura]": it opens, prints "abierta" or "error <description, base64>", and ends), so that an open
// that hangs on a pipe fails its row within a bound instead of hanging the test.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/database_file.h"

namespace {

// ---------------------------------------------------------------- the opener

int EjecutarApertura(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  db::Connection cn;
  try {
    if (args.contains(QStringLiteral("--lectura")))
      cn.OpenReadOnly(args.value(2));
    else
      cn.Open(args.value(2));
    cn.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    std::puts("abierta");
  } catch (const db::DbError& e) {
    std::printf("error %s\n", e.Description().toUtf8().toBase64().constData());
  }
  std::fflush(stdout);
  return 0;
}

// ---------------------------------------------------------------- the test's side

// A refusal comes at once; an opener hung on a pipe fails its row well within the test program's time.
constexpr int kEsperaSinColgar = 20000;

// Opens the path in a process of its own and returns what it printed ("abierta", or the error's
// description), or "<colgado>" when it did not end within the bound (it is killed).
QString AbrirEnProceso(const QString& ruta, bool lectura) {
  QProcess p;
  QStringList args{QStringLiteral("--abrir"), ruta};
  if (lectura) args << QStringLiteral("--lectura");
  p.start(QCoreApplication::applicationFilePath(), args);
  if (!p.waitForStarted()) return QStringLiteral("<no arrancó>");
  if (!p.waitForFinished(kEsperaSinColgar)) {
    p.kill();
    p.waitForFinished(-1);
    return QStringLiteral("<colgado>");
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("<terminó mal> ") + QString::fromLocal8Bit(p.readAllStandardError());
  const QByteArray salida = p.readAllStandardOutput().trimmed();
  if (salida.startsWith("error ")) return QString::fromUtf8(QByteArray::fromBase64(salida.mid(6)));
  return QString::fromUtf8(salida);
}


// The names in a folder, whatever they stand for.
QStringList Entradas(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}


}  // namespace

class TstAperturaBase : public QObject {
  Q_OBJECT

 private slots:
  // Each kind of name under the database's name, opened for reading and writing and for reading only.
  void whatIsNotARegularFileIsRefusedAtOnce_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("lectura");
    QTest::addColumn<QString>("esperado");  // %1 the path; "abierta" when it opens
    const QString noArchivo = QStringLiteral("'%1' es %2, no un archivo de base de datos.");
    for (bool lectura : {false, true}) {
      const char* modo = lectura ? ", read only" : "";
      QTest::addRow("a pipe%s", modo) << "tuberia" << lectura << noArchivo.arg("%1", "una tubería (FIFO)");
      QTest::addRow("a folder%s", modo) << "carpeta" << lectura << noArchivo.arg("%1", "una carpeta");
      QTest::addRow("a socket%s", modo) << "socket" << lectura << noArchivo.arg("%1", "un socket");
      QTest::addRow("a link to a device%s", modo)
          << "enlace a dispositivo" << lectura
          << QStringLiteral("'%1' es un enlace a un dispositivo ('/dev/null'), no a un archivo de base de datos.");
      QTest::addRow("a link to a pipe%s", modo) << "enlace a tuberia" << lectura
                                                << QStringLiteral("'%1' es un enlace a una tubería (FIFO) ('%2'), no "
                                                                  "a un archivo de base de datos.");
      QTest::addRow("a link to a database%s", modo) << "enlace a base" << lectura << "abierta";
      // The engine reads a journal it finds beside the file first.
      QTest::addRow("a pipe as its journal%s", modo) << "diario tuberia" << lectura
                                                     << noArchivo.arg("%1-journal", "una tubería (FIFO)");
      QTest::addRow("a folder as its journal%s", modo) << "diario carpeta" << lectura
                                                       << noArchivo.arg("%1-journal", "una carpeta");
      QTest::addRow("a pipe as the journal of the linked file%s", modo)
          << "enlace con diario tuberia" << lectura << noArchivo.arg("%2-journal", "una tubería (FIFO)");
      QTest::addRow("missing%s", modo) << "ausente" << lectura
                                       << QStringLiteral("No se encuentra el archivo de base de datos '%1'.");
      QTest::addRow("a dangling link%s", modo) << "enlace roto" << lectura
                                               << QStringLiteral("No se encuentra el archivo de base de datos '%1'.");
    }
  }
  void whatIsNotARegularFileIsRefusedAtOnce() {
    QFETCH(QString, caso);
    QFETCH(bool, lectura);
    QFETCH(QString, esperado);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).absoluteFilePath(QStringLiteral("VORKAL.mdb"));
    const QByteArray nombre = QFile::encodeName(ruta);
    const QString otro = QDir(dir.path()).absoluteFilePath(QStringLiteral("otro"));
    const QByteArray nombreOtro = QFile::encodeName(otro);
    int conector = -1;
    if (caso == "tuberia") QCOMPARE(::mkfifo(nombre.constData(), 0600), 0);
    if (caso == "carpeta") QVERIFY(QDir().mkdir(ruta));
    if (caso == "socket") {
      conector = ::socket(AF_UNIX, SOCK_STREAM, 0);
      QVERIFY(conector >= 0);
      sockaddr_un direccion{};
      direccion.sun_family = AF_UNIX;
      QVERIFY(size_t(nombre.size()) < sizeof direccion.sun_path);
      std::memcpy(direccion.sun_path, nombre.constData(), size_t(nombre.size()));
      QCOMPARE(::bind(conector, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion), 0);
      QCOMPARE(::listen(conector, 1), 0);
    }
    if (caso == "enlace a dispositivo") QCOMPARE(::symlink("/dev/null", nombre.constData()), 0);
    if (caso == "enlace a tuberia") {
      QCOMPARE(::mkfifo(nombreOtro.constData(), 0600), 0);
      QCOMPARE(::symlink(nombreOtro.constData(), nombre.constData()), 0);
    }
    if (caso == "enlace a base") {
      testsupport::MakeDatabase(dir, QStringLiteral("otro"));
      QCOMPARE(::symlink(nombreOtro.constData(), nombre.constData()), 0);
    }
    if (caso.startsWith("diario")) testsupport::MakeDatabase(dir);
    const QByteArray diario = QFile::encodeName(ruta + QStringLiteral("-journal"));
    if (caso == "diario tuberia") QCOMPARE(::mkfifo(diario.constData(), 0600), 0);
    if (caso == "diario carpeta") QVERIFY(QDir().mkdir(ruta + QStringLiteral("-journal")));
    if (caso == "enlace con diario tuberia") {
      testsupport::MakeDatabase(dir, QStringLiteral("otro"));
      QCOMPARE(::symlink(nombreOtro.constData(), nombre.constData()), 0);
      QCOMPARE(::mkfifo((nombreOtro + "-journal").constData(), 0600), 0);
    }
    if (caso == "enlace roto") QCOMPARE(::symlink(nombreOtro.constData(), nombre.constData()), 0);
    struct stat antes {};
    const bool habia = ::lstat(nombre.constData(), &antes) == 0;
    const QStringList entradas = Entradas(dir.path());

    const QString resultado = AbrirEnProceso(ruta, lectura);
    if (conector >= 0) ::close(conector);

    QCOMPARE(resultado, QString(esperado).replace(QStringLiteral("%1"), ruta).replace(QStringLiteral("%2"), otro));
    // Nothing was made or changed: the name is what it was, and nothing stands beside it that was not
    // there (no journal; no file where a name was missing or a link named none).
    struct stat despues {};
    QCOMPARE(::lstat(nombre.constData(), &despues) == 0, habia);
    if (habia) {
      QCOMPARE(despues.st_ino, antes.st_ino);
      QCOMPARE(despues.st_mode, antes.st_mode);
    }
    QCOMPARE(Entradas(dir.path()), entradas);
    if (caso == "carpeta") QVERIFY(Entradas(ruta).isEmpty());
  }

  // A file the engine cannot read as a whole database: the error names the file as damaged, in one
  // wording, and carries no statement; nothing is written into it.
  void aDamagedFileIsNamedNotQueried_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("lectura");
    for (bool lectura : {false, true}) {
      const char* modo = lectura ? ", read only" : "";
      QTest::addRow("garbage%s", modo) << "basura" << lectura;
      QTest::addRow("text as long as a page%s", modo) << "texto" << lectura;
      QTest::addRow("cut to half%s", modo) << "mitad" << lectura;
      QTest::addRow("cut to its first page%s", modo) << "pagina" << lectura;
      QTest::addRow("cut inside its header%s", modo) << "cabecera" << lectura;
    }
  }
  void aDamagedFileIsNamedNotQueried() {
    QFETCH(QString, caso);
    QFETCH(bool, lectura);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = testsupport::MakeDatabase(dir);
    const QByteArray entera = testsupport::FileBytes(ruta);
    QVERIFY(entera.size() > 8 * 4096);
    QByteArray contenido;
    if (caso == "basura") {
      for (int i = 0; i < 40000; ++i) contenido.append(char((i * 7919 + 13) % 251));
    }
    if (caso == "texto") contenido = QByteArray("esto no es una base de datos\n").repeated(150);
    if (caso == "mitad") contenido = entera.left(entera.size() / 2);
    if (caso == "pagina") contenido = entera.left(4096);
    if (caso == "cabecera") contenido = entera.left(60);
    testsupport::WriteFileBytes(ruta, contenido);

    db::Connection cn;
    QString descripcion;
    try {
      if (lectura)
        cn.OpenReadOnly(ruta);
      else
        cn.Open(ruta);
    } catch (const db::DbError& e) {
      descripcion = e.Description();
      QCOMPARE(e.Number(), db::kErrIo);
    }
    QCOMPARE(descripcion, QStringLiteral("El archivo '%1' está dañado o no es una base de datos del sistema.").arg(ruta));
    QVERIFY(!cn.IsOpen());
    QCOMPARE(testsupport::FileBytes(ruta), contenido);
    QVERIFY(!QFileInfo::exists(ruta + QStringLiteral("-journal")));
  }
};

int main(int argc, char** argv) {
  if (argc >= 3 && qstrcmp(argv[1], "--abrir") == 0) return EjecutarApertura(argc, argv);
  QCoreApplication app(argc, argv);
  TstAperturaBase test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_apertura_base.moc"
