// The one writer of the files the program produces: a file is replaced whole, or the one that was there
// stays byte for byte and the failure says what happened; a new file follows the user's umask.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "platform/sys/archivo.h"
#include "support/limite_archivo.h"

namespace {

const QByteArray kAnterior("earlier good export\r\n");

QByteArray Leer(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Escribir(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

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
      Escribir(path, kAnterior);
      QVERIFY(QFile::setPermissions(path, Permisos(0640)));
    }
    const QByteArray nuevo = Contenido(40000);
    {
      Umask m(static_cast<mode_t>(umask));
      sys::EscribirArchivo(path, nuevo);
    }
    QCOMPARE(Leer(path), nuevo);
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
    Escribir(path, kAnterior);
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
    QCOMPARE(Leer(path), kAnterior);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("salida.23O")});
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

  // A file written piece by piece takes the name only when committed.
  void piecesTakeTheNameOnlyOnCommit() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("errores.txt"));
    Escribir(path, kAnterior);
    {
      sys::ArchivoSalida a(path);
      a.Open();
      a.Write("uno\r\n");
      a.Write(Contenido(70000));
    }  // given up: the import failed, say
    QCOMPARE(Leer(path), kAnterior);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("errores.txt")});

    sys::ArchivoSalida a(path);
    a.Open();
    a.Write("uno\r\n");
    a.Write("dos\r\n");
    QCOMPARE(Leer(path), kAnterior);  // nothing shows before the commit
    a.Commit();
    QCOMPARE(Leer(path), QByteArray("uno\r\ndos\r\n"));
  }
};

QTEST_GUILESS_MAIN(TstArchivo)
#include "tst_archivo.moc"
