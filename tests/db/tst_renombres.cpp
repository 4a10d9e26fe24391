// A file that takes its name when a transaction commits: the record made in the transaction, and the
// start-up that finishes a renaming a program cut short between the commit and the renaming did not do.
// Only a record of an import's error file, from exactly the writer's temporary file for that name, is
// acted on, whatever else a copy of the database holds; a renaming that cannot be done now keeps its
// record and its temporary file for the next start.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <QMap>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/renombres.h"
#include "platform/sys/archivo.h"
#include "platform/sys/bloqueo.h"
#include "platform/sys/restos.h"
#include "support/database_file.h"

namespace {

const QByteArray kAnterior("the previous import's rejections\r\n");
const QByteArray kNueva("X Registro indefinido\r\nY Registro indefinido\r\n");

// Every file of a folder (hidden ones included) and its bytes.
QMap<QString, QByteArray> Archivos(const QString& carpeta) {
  QMap<QString, QByteArray> archivos;
  const QDir dir(carpeta);
  for (const QString& n : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    archivos.insert(n, testsupport::FileBytes(dir.filePath(n)));
  return archivos;
}

// The database's tables, by name.
QStringList Tablas(db::Connection& cn) {
  QStringList tablas;
  db::Query q(cn, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  while (q.Next()) tablas << q.Value(0).toString();
  return tablas;
}

qint64 Registros(const QString& base) {
  db::Connection cn;
  cn.Open(base);
  if (!cn.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'RenombresPendientes'").toLongLong()) return 0;
  return cn.Scalar("SELECT COUNT(*) FROM RenombresPendientes").toLongLong();
}

// What a program cut short right after the commit leaves: the file's temporary file complete, and the
// record committed. Returns the temporary file's name.
QString CortadoTrasElCommit(const QString& base, const QString& destino, const QByteArray& bytes) {
  const QString guardado = QFileInfo(base).absoluteDir().filePath("guardado");
  QString temporal;
  {
    sys::ArchivoSalida archivo(destino);
    archivo.Open();
    archivo.Write(bytes);
    archivo.Completar();
    temporal = archivo.Temporal();
    db::Connection cn;
    cn.Open(base);
    db::Transaction tx(cn);
    db::RegistrarRenombre(cn, archivo);
    tx.Commit();
    // The writer would remove its temporary file as it goes; the program that was killed did not.
    if (::link(QFile::encodeName(temporal).constData(), QFile::encodeName(guardado).constData()) != 0)
      testsupport::Stop("cannot keep the temporary file");
  }
  if (!QFile::rename(guardado, temporal)) testsupport::Stop("cannot put the temporary file back");
  return QFileInfo(temporal).fileName();
}

}  // namespace

class TstRenombres : public QObject {
  Q_OBJECT

 private slots:
  // The start-up after a program was cut short between the commit and the renaming.
  void theStartUpFinishesARecordedRenaming_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("the previous file under the name") << "anterior";
    QTest::newRow("no file under the name") << "nada";
    QTest::newRow("a link to a user's file under the name") << "enlace";
    QTest::newRow("the renaming was done, the record left") << "hecho";
    QTest::newRow("a folder under the name") << "carpeta";
  }
  void theStartUpFinishesARecordedRenaming() {
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QTemporaryDir otra;
    const QString base = testsupport::MakeDatabase(dir);
    const QString destino = dir.filePath("Import_0023456.err");
    const QString usuario = otra.filePath("notas.txt");
    if (caso == "anterior" || caso == "hecho") testsupport::WriteFileBytes(destino, kAnterior);
    if (caso == "enlace") {
      testsupport::WriteFileBytes(usuario, kAnterior);
      QVERIFY(QFile::link(usuario, destino));
    }
    const QString temporal = CortadoTrasElCommit(base, destino, kNueva);
    if (caso == "carpeta") QVERIFY(QDir().mkdir(destino));
    if (caso == "hecho") {
      QVERIFY(QFile::remove(destino));
      QVERIFY(QFile::rename(dir.filePath(temporal), destino));
    }
    QCOMPARE(Registros(base), qint64(1));

    const db::RenombresPendientes r = db::TerminarRenombres(base);

    QVERIFY(r.leidos);
    if (caso == "carpeta") {
      // Not now: the file and its record wait for the next start, and the cleanup keeps the file.
      QCOMPARE(r.temporales, QStringList{temporal});
      QVERIFY(r.Conserva(temporal));
      QCOMPARE(testsupport::FileBytes(dir.filePath(temporal)), kNueva);
      QVERIFY(QFileInfo(destino).isDir());
      QCOMPARE(Registros(base), qint64(1));
      return;
    }
    QVERIFY(r.temporales.isEmpty());
    QVERIFY(!r.Conserva(temporal));
    QCOMPARE(testsupport::FileBytes(destino), kNueva);
    QVERIFY(!QFileInfo(destino).isSymLink());
    QVERIFY(!QFileInfo::exists(dir.filePath(temporal)));
    QCOMPARE(Registros(base), qint64(0));
    if (caso == "enlace") QCOMPARE(testsupport::FileBytes(usuario), kAnterior);
    // Nothing else came or went in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"Import_0023456.err", "VORKAL.mdb"}));
  }

  // A record that does not name a temporary file of the writer written for a name of the folder is
  // dropped, and nothing is renamed: a database that says otherwise moves no file.
  void aRecordThatIsNotTheWritersMovesNothing_data() {
    QTest::addColumn<QString>("temporal");
    QTest::addColumn<QString>("destino");
    QTest::newRow("onto the database") << ".Import_0023456.err~vorkal-tmp~AbCdEfGh" << "VORKAL.mdb";
    QTest::newRow("onto a name above the folder") << ".Import_0023456.err~vorkal-tmp~AbCdEfGh" << "../Import_0023456.err";
    QTest::newRow("from a user's file") << "notas.txt" << "Import_0023456.err";
    QTest::newRow("from a folder above") << "../.Import_0023456.err~vorkal-tmp~AbCdEfGh" << "Import_0023456.err";
    QTest::newRow("from a link") << ".Import_0023456.err~vorkal-tmp~EnLaCe00" << "Import_0023456.err";
  }
  void aRecordThatIsNotTheWritersMovesNothing() {
    QFETCH(QString, temporal);
    QFETCH(QString, destino);
    QTemporaryDir dir;
    const QString base = testsupport::MakeDatabase(dir);
    QVERIFY(QDir().mkdir(dir.filePath("sub")));
    const QString carpeta = dir.filePath("sub");
    // The database is in the folder's subfolder "sub" for the names that reach above it.
    QVERIFY(QFile::rename(base, QDir(carpeta).filePath("VORKAL.mdb")));
    const QString enSub = QDir(carpeta).filePath("VORKAL.mdb");
    testsupport::WriteFileBytes(QDir(carpeta).filePath("notas.txt"), "the user's notes\n");
    testsupport::WriteFileBytes(QDir(carpeta).filePath(".Import_0023456.err~vorkal-tmp~AbCdEfGh"), kNueva);
    testsupport::WriteFileBytes(dir.filePath(".Import_0023456.err~vorkal-tmp~AbCdEfGh"), kNueva);
    testsupport::WriteFileBytes(dir.filePath("blanco.txt"), "the link's target\n");
    QVERIFY(QFile::link(dir.filePath("blanco.txt"), QDir(carpeta).filePath(".Import_0023456.err~vorkal-tmp~EnLaCe00")));
    {
      db::Connection cn;
      cn.Open(enSub);
      cn.Execute("CREATE TABLE RenombresPendientes (Temporal TEXT NOT NULL PRIMARY KEY, Destino TEXT NOT NULL)");
      cn.Execute("INSERT INTO RenombresPendientes (Temporal, Destino) VALUES (?, ?)", {temporal, destino});
    }
    QStringList antes = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    const db::RenombresPendientes r = db::TerminarRenombres(enSub);

    QVERIFY(r.leidos);
    QVERIFY(r.temporales.isEmpty());
    QCOMPARE(Registros(enSub), qint64(0));  // the database is whole: it opens and reads
    QCOMPARE(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), antes);
    QCOMPARE(testsupport::FileBytes(QDir(carpeta).filePath("notas.txt")), QByteArray("the user's notes\n"));
    QCOMPARE(testsupport::FileBytes(dir.filePath("blanco.txt")), QByteArray("the link's target\n"));
    QVERIFY(QFileInfo::exists(dir.filePath(".Import_0023456.err~vorkal-tmp~AbCdEfGh")));
    QVERIFY(!QFileInfo::exists(dir.filePath("Import_0023456.err")));
    QVERIFY(QFileInfo(QDir(carpeta).filePath(".Import_0023456.err~vorkal-tmp~EnLaCe00")).isSymLink());
  }

  // The table travels with the database (a copy sent away, a backup put back), so its rows may say
  // anything: the start-up renames only an import's error file from exactly the writer's temporary file
  // for that name. Each row below comes with the file it names planted in the folder; every row is
  // dropped, every file of the folder keeps its bytes, no file comes or goes, and the database is whole.
  void aRecordOfAnythingButAnErrorFileMovesNothing_data() {
    QTest::addColumn<QString>("temporal");
    QTest::addColumn<QString>("destino");
    const QString marca = "~vorkal-tmp~AbCd1234";
    const QString errores = "Import_0023456.err";
    // Onto the files of the folder that are not an error file: the writer's temporary file for each.
    for (const QString& n : {sys::kArchivoBase, sys::kArchivoBase + "-journal", sys::kArchivoBloqueo,
                             QString("VORKAL"), sys::kNombreActualizador, sys::kArchivoCompactado,
                             QString("notas.txt"), errores + ".antes", QString("Import_0023456.er")})
      QTest::newRow(qPrintable("onto " + n)) << "." + n + marca << n;
    // Onto the database, from a temporary file made for a name it starts with.
    QTest::newRow("onto the database, from the program's temporary") << ".VORKAL" + marca << sys::kArchivoBase;
    QTest::newRow("onto the database, from a one-letter name's") << ".V" + marca << sys::kArchivoBase;
    // Onto names the import never gives.
    QTest::newRow("a taxpayer field of eight") << ".Import_00234567.err" + marca << "Import_00234567.err";
    QTest::newRow("a backslash in the field") << ".Import_00\\3456.err" + marca << "Import_00\\3456.err";
    QTest::newRow("another case") << ".import_0023456.err" + marca << "import_0023456.err";
    QTest::newRow("another extension's case") << ".Import_0023456.ERR" + marca << "Import_0023456.ERR";
    // Onto an error file, from what is not exactly the writer's temporary file for it.
    QTest::newRow("another error file's temporary") << ".Import_0099999.err" + marca << errores;
    QTest::newRow("a temporary cut short") << ".Import_0023" + marca << errores;
    QTest::newRow("a temporary with a longer name") << ".Import_0023456.err.x" + marca << errores;
    QTest::newRow("nine random letters") << "." + errores + marca + "x" << errores;
    QTest::newRow("seven random letters") << "." + errores + marca.chopped(1) << errores;
    QTest::newRow("a sign among the letters") << "." + errores + "~vorkal-tmp~AbCd-234" << errores;
    QTest::newRow("without the dot") << errores + marca << errores;
    QTest::newRow("from the database") << sys::kArchivoBase << errores;
    QTest::newRow("from the lock") << sys::kArchivoBloqueo << errores;
    QTest::newRow("from the program") << "VORKAL" << errores;
  }
  void aRecordOfAnythingButAnErrorFileMovesNothing() {
    QFETCH(QString, temporal);
    QFETCH(QString, destino);
    QTemporaryDir dir;
    const QString base = testsupport::MakeDatabase(dir);
    // The folder as a program leaves it: the programs, the lock, the previous error list, a user's file.
    for (const QString& n : {QString("VORKAL"), sys::kNombreActualizador, sys::kArchivoBloqueo,
                             QString("Import_0023456.err"), QString("notas.txt")})
      testsupport::WriteFileBytes(dir.filePath(n), "the bytes of " + n.toUtf8() + "\n");
    // The file the row names, planted (but for a file the folder holds).
    if (!QFileInfo::exists(dir.filePath(temporal))) testsupport::WriteFileBytes(dir.filePath(temporal), kNueva);
    QStringList tablas;
    {
      db::Connection cn;
      cn.Open(base);
      cn.Execute("CREATE TABLE RenombresPendientes (Temporal TEXT NOT NULL PRIMARY KEY, Destino TEXT NOT NULL)");
      cn.Execute("INSERT INTO RenombresPendientes (Temporal, Destino) VALUES (?, ?)", {temporal, destino});
      tablas = Tablas(cn);
    }
    QVERIFY(tablas.contains("Contribuyentes"));
    QMap<QString, QByteArray> antes = Archivos(dir.path());
    antes.remove(sys::kArchivoBase);

    const db::RenombresPendientes r = db::TerminarRenombres(base);

    QVERIFY(r.leidos);
    QVERIFY(r.temporales.isEmpty());
    QMap<QString, QByteArray> despues = Archivos(dir.path());
    QVERIFY(despues.contains(sys::kArchivoBase));
    despues.remove(sys::kArchivoBase);
    QCOMPARE(despues, antes);
    // The database is whole: it passes its own check and holds every table it held.
    db::Connection cn;
    cn.Open(base);
    QCOMPARE(cn.Scalar("PRAGMA integrity_check").toString(), QString("ok"));
    QCOMPARE(Tablas(cn), tablas);
    QCOMPARE(cn.Scalar("SELECT COUNT(*) FROM RenombresPendientes").toLongLong(), 0);  // the row dropped
  }

  // The one routine that names the import's error file, and the check that knows a name it gives.
  void theErrorFilesNameIsKnown_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("deErrores");
    QTest::newRow("a taxpayer's number") << "Import_0023456.err" << true;
    QTest::newRow("blanks and signs as they stand") << "Import_ 1.2-3a.err" << true;
    QTest::newRow("a slash made a line") << "Import_00_3456.err" << true;
    QTest::newRow("a short first line") << "Import_12.err" << true;
    QTest::newRow("an empty field") << "Import_.err" << true;
    QTest::newRow("a letter of the file's code page") << "Import_Ñ023456.err" << true;
    QTest::newRow("eight characters") << "Import_00234567.err" << false;
    QTest::newRow("a backslash") << "Import_00\\3456.err" << false;
    QTest::newRow("a slash") << "Import_00/3456.err" << false;
    QTest::newRow("another case") << "import_0023456.err" << false;
    QTest::newRow("another extension") << "Import_0023456.txt" << false;
    QTest::newRow("a copy") << "Import_0023456.err.antes" << false;
    QTest::newRow("the database") << "VORKAL.mdb" << false;
    QTest::newRow("nothing") << "" << false;
  }
  void theErrorFilesNameIsKnown() {
    QFETCH(QString, nombre);
    QFETCH(bool, deErrores);
    QCOMPARE(db::EsArchivoErrores(nombre), deErrores);
    if (deErrores) QCOMPARE(db::NombreArchivoErrores(nombre.mid(7).chopped(4)), nombre);
  }

  // The record belongs to the transaction: rolled back, it is gone (and with it the table it made); and
  // it is made only inside a transaction, for a file of the database's folder.
  void theRecordStandsOrFallsWithTheTransaction() {
    QTemporaryDir dir;
    QTemporaryDir otra;
    const QString base = testsupport::MakeDatabase(dir);
    db::Connection cn;
    cn.Open(base);
    {
      sys::ArchivoSalida archivo(dir.filePath("Import_0023456.err"));
      archivo.Open();
      archivo.Completar();
      db::Transaction tx(cn);
      db::RegistrarRenombre(cn, archivo);
      QCOMPARE(cn.Scalar("SELECT Destino FROM RenombresPendientes").toString(), QString("Import_0023456.err"));
      QCOMPARE(cn.Scalar("SELECT Temporal FROM RenombresPendientes").toString(), QFileInfo(archivo.Temporal()).fileName());
    }  // rolled back
    QCOMPARE(cn.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'RenombresPendientes'").toLongLong(), 0);

    sys::ArchivoSalida archivo(dir.filePath("Import_0023456.err"));
    archivo.Open();
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::RegistrarRenombre(cn, archivo));
    sys::ArchivoSalida fuera(otra.filePath("Import_0023456.err"));
    fuera.Open();
    db::Transaction tx(cn);
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::RegistrarRenombre(cn, fuera));
    // Only an import's error file: the start-up would drop the record of any other.
    sys::ArchivoSalida otro(dir.filePath("notas.txt"));
    otro.Open();
    otro.Completar();
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::RegistrarRenombre(cn, otro));
    tx.Commit();
    QCOMPARE(cn.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'RenombresPendientes'").toLongLong(), 0);
  }

  // No database: nothing pending. A database that cannot be read: its records are not known, so the
  // cleanup keeps every temporary file of the writer (and still removes the compaction's work file).
  void anUnreadableDatabaseKeepsEveryTemporary() {
    QTemporaryDir dir;
    const QString base = dir.filePath("VORKAL.mdb");
    const QString temporal = ".Import_0023456.err~vorkal-tmp~AbCdEfGh";
    const db::RenombresPendientes sinBase = db::TerminarRenombres(base);
    QVERIFY(sinBase.leidos);
    QVERIFY(!sinBase.Conserva(temporal));

    testsupport::WriteFileBytes(base, QByteArray(4096, 'x'));
    const db::RenombresPendientes ilegible = db::TerminarRenombres(base);
    QVERIFY(!ilegible.leidos);
    QVERIFY(ilegible.Conserva(temporal));
    QVERIFY(!ilegible.Conserva("VORKALc.mdb"));
    QCOMPARE(testsupport::FileBytes(base), QByteArray(4096, 'x'));
  }
};

QTEST_GUILESS_MAIN(TstRenombres)
#include "tst_renombres.moc"
