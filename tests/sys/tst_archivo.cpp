// The one writer of the files the program produces: a file is replaced whole, or the one that was there
// stays byte for byte and the failure says what happened, in Spanish; a new file follows the user's
// umask. The writer's temporary file carries its mark; the chosen name is replaced, never written
// through (a link, another name of the file), and a pipe, a socket or a folder of that name is refused
// untouched.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/sys/archivo.h"
#include "platform/sys/razon_sistema.h"
#include "support/database_file.h"
#include "support/limite_archivo.h"

namespace {

const QByteArray kAnterior("earlier good export\r\n");

// One of the writer's system calls fails for the life of the object.
class LlamadaFallida {
 public:
  LlamadaFallida(sys::testing::Llamada llamada, int error) { sys::testing::FallarLlamada(llamada, error); }
  ~LlamadaFallida() { sys::testing::FallarLlamada(sys::testing::Llamada::Sincronizar, 0); }
};

QByteArray Contenido(int n) {
  QByteArray b;
  b.reserve(n);
  for (int i = 0; i < n; ++i) b.append(static_cast<char>('A' + i % 26));
  return b;
}

class Umask {
 public:
  explicit Umask(mode_t m) : antes_(::umask(m)) {}
  ~Umask() { ::umask(antes_); }

 private:
  mode_t antes_;
};

QFileDevice::Permissions Permisos(int modo) {
  QFileDevice::Permissions p;
  if (modo & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
  if (modo & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  if (modo & 0040) p |= QFileDevice::ReadGroup;
  if (modo & 0020) p |= QFileDevice::WriteGroup;
  if (modo & 0004) p |= QFileDevice::ReadOther;
  if (modo & 0002) p |= QFileDevice::WriteOther;
  return p;
}

}  // namespace

class TstArchivo : public QObject {
  Q_OBJECT

 private slots:
  void aNewFileFollowsTheUmaskAndAnOldOneKeepsItsMode_data() {
    QTest::addColumn<bool>("existente");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("modo");
    QTest::newRow("new, private umask") << false << 077 << 0600;
    QTest::newRow("new, usual umask") << false << 022 << 0644;
    QTest::newRow("existing keeps its mode") << true << 022 << 0640;
  }
  void aNewFileFollowsTheUmaskAndAnOldOneKeepsItsMode() {
    QFETCH(bool, existente);
    QFETCH(int, umask);
    QFETCH(int, modo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJ123456.23O"));
    if (existente) {
      testsupport::WriteFileBytes(path, kAnterior);
      QVERIFY(QFile::setPermissions(path, Permisos(0640)));
    }
    const QByteArray nuevo = Contenido(40000);
    {
      Umask m(static_cast<mode_t>(umask));
      sys::EscribirArchivo(path, nuevo);
    }
    QCOMPARE(testsupport::FileBytes(path), nuevo);
    QCOMPARE(QFile::permissions(path) & ~QFileDevice::ExeOwner, Permisos(modo));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DJ123456.23O")});
  }

  // A write that fails part way: the old file stays as it was, no other file is left in the folder, and
  // the failure names the file. A file shorter than the write buffer fails only when the buffer is
  // flushed: that must be caught as well.
  void aFailedWriteLeavesTheOldFile_data() {
    QTest::addColumn<int>("tamanio");
    QTest::addColumn<int>("limite");
    QTest::newRow("short file, cut at 4096") << 4326 << 4096;
    QTest::newRow("long file, cut half way") << 100000 << 50000;
    QTest::newRow("not a byte fits") << 300 << 0;
  }
  void aFailedWriteLeavesTheOldFile() {
    QFETCH(int, tamanio);
    QFETCH(int, limite);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("salida.23O"));
    testsupport::WriteFileBytes(path, kAnterior);
    bool fallo = false;
    try {
      testsupport::LimiteArchivo l(static_cast<rlim_t>(limite));
      QVERIFY(l.Ok());
      sys::EscribirArchivo(path, Contenido(tamanio));
    } catch (const sys::ErrorArchivo& e) {
      fallo = true;
      QCOMPARE(e.Number(), static_cast<qint64>(sys::ErrorArchivo::kEscritura));
      QVERIFY2(e.Description().contains(QDir::toNativeSeparators(path)), qPrintable(e.Description()));
      QVERIFY2(e.Description().contains(QStringLiteral("quedó como estaba")), qPrintable(e.Description()));
    }
    QVERIFY(fallo);
    QCOMPARE(testsupport::FileBytes(path), kAnterior);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("salida.23O")});
  }

  // The failures say why in Spanish words, never in the system's English text.
  void aFailureSaysWhyInSpanish_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("razon");
    QTest::newRow("a file-size limit") << "limite" << int(sys::ErrorArchivo::kEscritura)
                                       << "el archivo supera el tamaño máximo permitido";
    QTest::newRow("a full disk") << "lleno" << int(sys::ErrorArchivo::kDiscoLleno) << "no queda espacio en el disco";
    QTest::newRow("no such folder") << "sin carpeta" << int(sys::ErrorArchivo::kAcceso)
                                    << "no existe la carpeta o el archivo";
    QTest::newRow("a folder under the name") << "carpeta" << int(sys::ErrorArchivo::kAcceso)
                                             << "en su lugar hay una carpeta";
  }
  void aFailureSaysWhyInSpanish() {
    QFETCH(QString, caso);
    QFETCH(int, numero);
    QFETCH(QString, razon);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("salida.23O"));
    if (caso == QLatin1String("sin carpeta")) path = dir.filePath(QStringLiteral("falta/salida.23O"));
    if (caso == QLatin1String("carpeta")) QVERIFY(QDir().mkdir(path));
    try {
      testsupport::LimiteArchivo l(caso == QLatin1String("limite") ? 100 : RLIM_INFINITY);
      QVERIFY(l.Ok());
      if (caso == QLatin1String("lleno")) sys::testing::DiscoLlenoTras(10);
      sys::EscribirArchivo(path, Contenido(1000));
      sys::testing::DiscoLlenoTras(-1);
      QFAIL("written");
    } catch (const sys::ErrorArchivo& e) {
      sys::testing::DiscoLlenoTras(-1);
      QCOMPARE(e.Number(), static_cast<qint64>(numero));
      QCOMPARE(e.Razon(), razon);
      QVERIFY2(e.Description().contains(razon) && e.Description().contains(QDir::toNativeSeparators(path)),
               qPrintable(e.Description()));
      for (const char* ingles : {"No such", "Is a directory", "File too large", "No space", "device"})
        QVERIFY2(!e.Description().contains(QLatin1String(ingles)), qPrintable(e.Description()));
    }
    QCOMPARE(QFileInfo(path).isDir(), caso == QLatin1String("carpeta"));
    if (caso != QLatin1String("sin carpeta"))
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // The failures a disk shows only at the end: the sync of the file, its close (a network share may
  // report a failed write only there) and the renaming over the chosen name. Each leaves the earlier file
  // byte for byte (or no file where there was none), no temporary file, and says why in Spanish and what
  // the user can do.
  void aFailedSyncCloseOrRenameLeavesTheOldFile_data() {
    QTest::addColumn<int>("llamada");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("existente");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("razon");
    const int sincronizar = int(sys::testing::Llamada::Sincronizar);
    const int cerrar = int(sys::testing::Llamada::Cerrar);
    const int renombrar = int(sys::testing::Llamada::Renombrar);
    QTest::newRow("sync: input/output error") << sincronizar << EIO << true << int(sys::ErrorArchivo::kEscritura)
                                              << "error de lectura o escritura del disco";
    QTest::newRow("sync: a share's full disk") << sincronizar << ENOSPC << true << int(sys::ErrorArchivo::kDiscoLleno)
                                               << "no queda espacio en el disco";
    QTest::newRow("sync: no earlier file") << sincronizar << EIO << false << int(sys::ErrorArchivo::kEscritura)
                                           << "error de lectura o escritura del disco";
    QTest::newRow("close: input/output error") << cerrar << EIO << true << int(sys::ErrorArchivo::kEscritura)
                                               << "error de lectura o escritura del disco";
    QTest::newRow("close: a share's quota") << cerrar << EDQUOT << true << int(sys::ErrorArchivo::kDiscoLleno)
                                            << "se agotó la cuota de disco del usuario";
    QTest::newRow("close: no earlier file") << cerrar << ENOSPC << false << int(sys::ErrorArchivo::kDiscoLleno)
                                            << "no queda espacio en el disco";
    QTest::newRow("rename: permission") << renombrar << EACCES << true << int(sys::ErrorArchivo::kAcceso)
                                        << "permiso denegado";
    QTest::newRow("rename: file in use") << renombrar << EBUSY << true << int(sys::ErrorArchivo::kAcceso)
                                         << "el archivo está en uso";
    QTest::newRow("rename: no earlier file") << renombrar << EROFS << false << int(sys::ErrorArchivo::kAcceso)
                                             << "el disco es de solo lectura";
  }
  void aFailedSyncCloseOrRenameLeavesTheOldFile() {
    QFETCH(int, llamada);
    QFETCH(int, error);
    QFETCH(bool, existente);
    QFETCH(int, numero);
    QFETCH(QString, razon);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJ123456.23O"));
    if (existente) testsupport::WriteFileBytes(path, kAnterior);
    bool fallo = false;
    {
      LlamadaFallida l(static_cast<sys::testing::Llamada>(llamada), error);
      try {
        // Longer than the writer's block, so that pieces were written before the failure.
        sys::EscribirArchivo(path, Contenido(100000));
      } catch (const sys::ErrorArchivo& e) {
        fallo = true;
        QCOMPARE(e.Number(), static_cast<qint64>(numero));
        QCOMPARE(e.Razon(), razon);
        const QString nativa = QDir::toNativeSeparators(path);
        QVERIFY2(e.Description().contains(nativa + QStringLiteral(" (") + razon + QStringLiteral(")")),
                 qPrintable(e.Description()));
        QVERIFY2(e.Description().contains(QStringLiteral("quedó como estaba")), qPrintable(e.Description()));
        QVERIFY2(e.Description().endsWith(QStringLiteral("\r\n") + sys::QueHacer(error)), qPrintable(e.Description()));
      }
    }
    QVERIFY(fallo);
    if (existente)
      QCOMPARE(testsupport::FileBytes(path), kAnterior);
    else
      QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             existente ? QStringList{QStringLiteral("DJ123456.23O")} : QStringList());
  }

  // A close interrupted by a signal lost nothing (Linux let the file go): the file is written.
  void anInterruptedCloseWritesTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJ123456.23O"));
    testsupport::WriteFileBytes(path, kAnterior);
    {
      LlamadaFallida l(sys::testing::Llamada::Cerrar, EINTR);
      sys::EscribirArchivo(path, "nuevo\r\n");
    }
    QCOMPARE(testsupport::FileBytes(path), QByteArray("nuevo\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DJ123456.23O")});
  }

  // Every failure ends with what the user can do, fitting the reason: another folder or name, free
  // space, or ask for permission.
  void aFailureSaysWhatToDo_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("consejos");
    QTest::newRow("permission") << EACCES << QStringList{"otra carpeta", "otro nombre", "permiso"};
    QTest::newRow("not permitted") << EPERM << QStringList{"otra carpeta", "permiso"};
    QTest::newRow("full disk") << ENOSPC << QStringList{"Libere espacio", "otro disco"};
    QTest::newRow("quota") << EDQUOT << QStringList{"Libere espacio"};
    QTest::newRow("read-only disk") << EROFS << QStringList{"otro disco"};
    QTest::newRow("a folder under the name") << EISDIR << QStringList{"otro nombre"};
    QTest::newRow("not a plain file") << 0 << QStringList{"otro nombre"};
    QTest::newRow("no such folder") << ENOENT << QStringList{"carpeta que exista"};
    QTest::newRow("name too long") << ENAMETOOLONG << QStringList{"más corto"};
    QTest::newRow("file in use") << EBUSY << QStringList{"Cierre el programa", "otro nombre"};
    QTest::newRow("any other") << 4321 << QStringList{"otra carpeta", "otro nombre"};
  }
  void aFailureSaysWhatToDo() {
    QFETCH(int, error);
    QFETCH(QStringList, consejos);
    const QString texto = sys::QueHacer(error);
    for (const QString& consejo : consejos) QVERIFY2(texto.contains(consejo), qPrintable(texto));
    QVERIFY2(texto.endsWith(QLatin1Char('.')) && texto.at(0).isUpper(), qPrintable(texto));
  }

  // The box of a file the user may not write: "Error 75", the file, the reason and what to do, in one text.
  void aFolderThatMayNotBeWrittenSaysToAskForPermission() {
    if (::geteuid() == 0) QSKIP("root may write any folder");
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("ajena"))));
    const QString path = dir.filePath(QStringLiteral("ajena/DJ123456.23O"));
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("ajena")), Permisos(0500)));
    try {
      sys::EscribirArchivo(path, "nuevo");
      QFAIL("written");
    } catch (const sys::ErrorArchivo& e) {
      QCOMPARE(e.Number(), static_cast<qint64>(75));
      QCOMPARE(e.Description(), QStringLiteral("Error de acceso a la ruta o al archivo %1: permiso denegado\r\n"
                                               "Elija otra carpeta u otro nombre, o pida a quien administra el "
                                               "equipo permiso para escribir en esa carpeta.")
                                    .arg(QDir::toNativeSeparators(path)));
    }
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("ajena")), Permisos(0700)));
    QVERIFY(QDir(dir.filePath(QStringLiteral("ajena"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System));
  }

  // The system's error numbers the writer meets, in words; one without words of its own says its number.
  void theSystemsReasonsAreSpanishWords_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("razon");
    QTest::newRow("ENOSPC") << ENOSPC << "no queda espacio en el disco";
    QTest::newRow("EDQUOT") << EDQUOT << "se agotó la cuota de disco del usuario";
    QTest::newRow("EACCES") << EACCES << "permiso denegado";
    QTest::newRow("EROFS") << EROFS << "el disco es de solo lectura";
    QTest::newRow("EISDIR") << EISDIR << "en su lugar hay una carpeta";
    QTest::newRow("EIO") << EIO << "error de lectura o escritura del disco";
    QTest::newRow("unknown") << 4321 << "error del sistema 4321";
  }
  void theSystemsReasonsAreSpanishWords() {
    QFETCH(int, error);
    QFETCH(QString, razon);
    QCOMPARE(sys::RazonDelSistema(error), razon);
  }

  // The bytes go to a temporary file of the writer's own beside the chosen name: hidden, carrying the
  // writer's mark, synced when completed; it is the only new file until the commit, and it goes with a
  // file given up. A name too long to take the mark is cut short in the temporary file's name.
  void theTemporaryFileCarriesTheMark_data() {
    QTest::addColumn<QString>("nombre");
    QTest::newRow("a diskette file") << "DJ307123.24O";
    QTest::newRow("a name of 250 letters") << QString(250, QLatin1Char('n'));
  }
  void theTemporaryFileCarriesTheMark() {
    QFETCH(QString, nombre);
    QTemporaryDir dir;
    const QString path = dir.filePath(nombre);
    testsupport::WriteFileBytes(path, kAnterior);
    for (const bool confirmar : {false, true}) {
      sys::ArchivoSalida a(path);
      QVERIFY(a.Temporal().isEmpty());
      a.Open();
      a.Write("uno\r\n");
      a.Completar();
      const QString temporal = QFileInfo(a.Temporal()).fileName();
      QVERIFY2(sys::EsTemporal(temporal), qPrintable(temporal));
      QVERIFY(temporal.startsWith(QLatin1Char('.') + nombre.left(20)));
      QCOMPARE(QFileInfo(a.Temporal()).absolutePath(), QFileInfo(path).absolutePath());
      QCOMPARE(testsupport::FileBytes(a.Temporal()), QByteArray("uno\r\n"));
      QStringList archivos = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
      archivos.sort();
      QCOMPARE(archivos, QStringList({temporal, nombre}));
      QCOMPARE(testsupport::FileBytes(path), kAnterior);
      if (confirmar) {
        a.Commit();
        QVERIFY(a.Temporal().isEmpty());
        QCOMPARE(testsupport::FileBytes(path), QByteArray("uno\r\n"));
      }
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nombre});
  }

  // What a user names a file, copies included, is never taken for a temporary file of the writer.
  void onlyTheWritersOwnNamesAreTemporary_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("temporal");
    QTest::newRow("the writer's") << ".DJ307123.24O~vorkal-tmp~Ab3dEf9Z" << true;
    QTest::newRow("a name cut short") << ".DJ3~vorkal-tmp~zzzzzzzz" << true;
    QTest::newRow("a copy") << "DJ307123.24O.backup" << false;
    QTest::newRow("a copy of six letters") << "DJ307123.24R.copia1" << false;
    QTest::newRow("an old save's look") << "Import_0307123.err.AbCdEf" << false;
    QTest::newRow("without the dot") << "DJ307123.24O~vorkal-tmp~Ab3dEf9Z" << false;
    QTest::newRow("seven letters") << ".DJ307123.24O~vorkal-tmp~Ab3dEf9" << false;
    QTest::newRow("nine letters") << ".DJ307123.24O~vorkal-tmp~Ab3dEf9ZZ" << false;
    QTest::newRow("something after") << ".DJ307123.24O~vorkal-tmp~Ab3dEf9Z.txt" << false;
  }
  void onlyTheWritersOwnNamesAreTemporary() {
    QFETCH(QString, nombre);
    QFETCH(bool, temporal);
    QCOMPARE(sys::EsTemporal(nombre), temporal);
  }

  // The chosen name is replaced, never written through: a link of that name becomes the new file and
  // what it pointed to keeps its bytes; a file with another name keeps its bytes under that other name.
  // The new file then has the permissions a new file gets.
  void theChosenNameIsReplacedNeverWrittenThrough_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("a link to a user's file") << "enlace";
    QTest::newRow("a link to a file of the folder") << "enlace local";
    QTest::newRow("a link to nothing") << "enlace roto";
    QTest::newRow("a file with a second name") << "segundo nombre";
  }
  void theChosenNameIsReplacedNeverWrittenThrough() {
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QTemporaryDir otra;
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("carpeta"))));
    const QString path = dir.filePath(QStringLiteral("carpeta/Import_0023456.err"));
    const QString usuario = caso == QLatin1String("enlace local") ? dir.filePath(QStringLiteral("carpeta/notas.txt"))
                                                                  : otra.filePath(QStringLiteral("notas.txt"));
    const QByteArray suyo("the user's own notes\n");
    if (caso != QLatin1String("enlace roto")) {
      testsupport::WriteFileBytes(usuario, suyo);
      QVERIFY(QFile::setPermissions(usuario, Permisos(0600)));
    }
    if (caso == QLatin1String("segundo nombre"))
      QCOMPARE(::link(QFile::encodeName(usuario).constData(), QFile::encodeName(path).constData()), 0);
    else
      QCOMPARE(::symlink(QFile::encodeName(usuario).constData(), QFile::encodeName(path).constData()), 0);

    {
      Umask m(022);
      sys::EscribirArchivo(path, "nuevo\r\n");
    }
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(testsupport::FileBytes(path), QByteArray("nuevo\r\n"));
    if (caso == QLatin1String("enlace roto")) {
      QVERIFY(!QFileInfo::exists(usuario));
    } else {
      QCOMPARE(testsupport::FileBytes(usuario), suyo);
      QCOMPARE(QFile::permissions(usuario) & ~QFileDevice::ExeOwner, Permisos(0600));
    }
    if (caso != QLatin1String("segundo nombre"))
      QCOMPARE(QFile::permissions(path) & ~QFileDevice::ExeOwner, Permisos(0644));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_nlink, nlink_t(1));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("carpeta"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             caso == QLatin1String("enlace local") ? QStringList({QStringLiteral("Import_0023456.err"), QStringLiteral("notas.txt")})
                                                   : QStringList{QStringLiteral("Import_0023456.err")});
  }

  // A pipe, a socket or a folder under the chosen name is refused at once, naming the file, before
  // anything is written: nothing is opened there (a pipe would block) and nothing replaces it.
  void aPipeASocketOrAFolderIsRefusedUntouched_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("a pipe") << "tuberia";
    QTest::newRow("a socket") << "socket";
    QTest::newRow("a folder") << "carpeta";
  }
  void aPipeASocketOrAFolderIsRefusedUntouched() {
    QFETCH(QString, caso);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJM_1234567_01.24O"));
    const QByteArray nativo = QFile::encodeName(path);
    int servidor = -1;
    if (caso == QLatin1String("tuberia")) {
      QCOMPARE(::mkfifo(nativo.constData(), 0666), 0);
    } else if (caso == QLatin1String("socket")) {
      servidor = ::socket(AF_UNIX, SOCK_STREAM, 0);
      QVERIFY(servidor >= 0);
      sockaddr_un direccion{};
      direccion.sun_family = AF_UNIX;
      if (nativo.size() >= static_cast<int>(sizeof direccion.sun_path)) QSKIP("the folder's path is too long for a socket");
      qstrcpy(direccion.sun_path, nativo.constData());
      QCOMPARE(::bind(servidor, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion), 0);
    } else {
      QVERIFY(QDir().mkdir(path));
    }
    struct stat antes {};
    QCOMPARE(::lstat(nativo.constData(), &antes), 0);
    try {
      sys::EscribirArchivo(path, "x");
      QFAIL("written");
    } catch (const sys::ErrorArchivo& e) {
      QCOMPARE(e.Number(), static_cast<qint64>(sys::ErrorArchivo::kAcceso));
      QVERIFY2(e.Description().startsWith(QStringLiteral("Error de acceso a la ruta o al archivo ") +
                                          QDir::toNativeSeparators(path) + QStringLiteral(": ")),
               qPrintable(e.Description()));
      QCOMPARE(e.Razon(), caso == QLatin1String("carpeta")
                              ? QStringLiteral("en su lugar hay una carpeta")
                              : QStringLiteral("no es un archivo común (es una tubería, un dispositivo o un socket)"));
    }
    if (servidor >= 0) ::close(servidor);
    struct stat despues {};
    QCOMPARE(::lstat(nativo.constData(), &despues), 0);
    QCOMPARE(despues.st_ino, antes.st_ino);
    QCOMPARE(despues.st_mode, antes.st_mode);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("DJM_1234567_01.24O")});
  }

  void aFolderThatCannotBeWrittenIsAnAccessError() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/x.23O"));
    try {
      sys::EscribirArchivo(path, "x");
      QFAIL("written into a folder that does not exist");
    } catch (const sys::ErrorArchivo& e) {
      QCOMPARE(e.Number(), static_cast<qint64>(sys::ErrorArchivo::kAcceso));
      QVERIFY(e.Description().startsWith(QStringLiteral("Error de acceso a la ruta o al archivo ")));
      QVERIFY(e.Description().contains(QDir::toNativeSeparators(path)));
    }
    QVERIFY(!QFile::exists(path));
  }

  // A file its user made read-only is not replaced: refused, and it keeps its bytes.
  void aReadOnlyFileIsNotReplaced() {
    if (::geteuid() == 0) QSKIP("root may write any file");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DJ123456.23O"));
    testsupport::WriteFileBytes(path, kAnterior);
    QVERIFY(QFile::setPermissions(path, Permisos(0444)));
    try {
      sys::EscribirArchivo(path, "nuevo");
      QFAIL("replaced");
    } catch (const sys::ErrorArchivo& e) {
      QCOMPARE(e.Number(), static_cast<qint64>(sys::ErrorArchivo::kAcceso));
      QCOMPARE(e.Razon(), QStringLiteral("permiso denegado"));
    }
    QCOMPARE(testsupport::FileBytes(path), kAnterior);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DJ123456.23O")});
  }

  // A file written piece by piece takes the name only when committed.
  void piecesTakeTheNameOnlyOnCommit() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("errores.txt"));
    testsupport::WriteFileBytes(path, kAnterior);
    {
      sys::ArchivoSalida a(path);
      a.Open();
      a.Write("uno\r\n");
      a.Write(Contenido(70000));
    }  // given up: the import failed, say
    QCOMPARE(testsupport::FileBytes(path), kAnterior);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("errores.txt")});

    sys::ArchivoSalida a(path);
    a.Open();
    a.Write("uno\r\n");
    a.Write("dos\r\n");
    QCOMPARE(testsupport::FileBytes(path), kAnterior);  // nothing shows before the commit
    a.Commit();
    QCOMPARE(testsupport::FileBytes(path), QByteArray("uno\r\ndos\r\n"));
  }
};

QTEST_GUILESS_MAIN(TstArchivo)
#include "tst_archivo.moc"
