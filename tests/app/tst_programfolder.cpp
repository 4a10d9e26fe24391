// The program folder as the build lays it out (the same database builder and scripts), in a folder of
// the test's own: the database is made from data/ only when it is missing. The developer's own
// build/VORKAL, which rebuilds never replace, is never read.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"
#include "support/database.h"

// Readable and writable by the file's user only (mode 0600).
static const QFileDevice::Permissions kPrivate =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

namespace {

// The database builder run as the build runs it.
int RunMkdb(const QString& target) {
  return QProcess::execute(VORKAL_MKDB, QStringList{target} + testsupport::DatabaseScripts());
}

QByteArray Digest(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class TestProgramFolder : public QObject {
  Q_OBJECT
 private slots:
  void aNewFolderHoldsTheShippedDatabase() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).absoluteFilePath("VORKAL.mdb");
    QCOMPARE(RunMkdb(path), 0);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // It holds taxpayers' tax data: readable and writable by its user only.
    QCOMPARE(QFile::permissions(path), kPrivate);
    db::Connection cn;
    cn.Open(path);
    QCOMPARE(cn.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt(), 42);
    // Codes the windows rely on.
    QCOMPARE(cn.Scalar("SELECT count(*) FROM TSTipoDocumento WHERE TipoDoc = 0 OR TipoDoc BETWEEN 20 AND 33").toInt() >= 7, true);
    QCOMPARE(cn.Scalar("SELECT count(*) FROM TSEstadoCivil WHERE EstadoCivil IN (1, 2, 3)").toInt(), 3);
    QCOMPARE(cn.Scalar("SELECT count(*) FROM TSTipoEmpresa WHERE TipoEmpresa IN (0, 1, 2)").toInt(), 3);
    QCOMPARE(cn.Scalar("SELECT count(DISTINCT Nomenclador) FROM Actividades").toInt(), 3);
    QCOMPARE(cn.Scalar("SELECT count(*) FROM TSLocalidades WHERE (CodPostal = 6300 AND CodSubPostal IN (0, 1)) "
                       "OR (CodPostal = 6360 AND CodSubPostal = 0)").toInt(), 3);
    QVERIFY(cn.Scalar("SELECT count(*) FROM TSCalles WHERE CodPostal = 6300 AND CodSubPostal = 0").toInt() > 0);
    QVERIFY(cn.Scalar("SELECT count(*) FROM AgentesRetencion WHERE Marca = 'A'").toInt() > 0);
    QVERIFY(cn.Scalar("SELECT Valor FROM TSParametros WHERE Tipo = 1").toInt() < 1000);
    for (int year = 2015; year <= 2027; ++year) {
      QVERIFY2(cn.Scalar("SELECT count(*) FROM AlicuotasxActividad WHERE AnioDDJJ = ?", {year}).toInt() > 0, qPrintable(QString::number(year)));
      QCOMPARE(cn.Scalar("SELECT count(*) FROM Vencimientos WHERE AnioAnticipo = ?", {year}).toInt(), 12);
      QCOMPARE(cn.Scalar("SELECT count(*) FROM TSAnioNomenclador WHERE AnioDDJJ = ?", {year}).toInt(), 1);
    }
  }

  void missingDatabaseIsMadeAndAPresentOneIsKept() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).absoluteFilePath("VORKAL.mdb");
    QCOMPARE(RunMkdb(path), 0);
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFile::permissions(path), kPrivate);
    {
      db::Connection cn;
      cn.Open(path);
      cn.Execute("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (1001, 'DATOS DEL USUARIO')");
    }
    const QByteArray before = Digest(path);
    QCOMPARE(RunMkdb(path), 0);
    QCOMPARE(Digest(path), before);
    QFile::remove(path);
    QCOMPARE(RunMkdb(path), 0);
    db::Connection cn;
    cn.Open(path);
    QCOMPARE(cn.Scalar("SELECT count(*) FROM Contribuyentes").toInt(), 0);
  }

  void failedBuildLeavesNoDatabase() {
    QTemporaryDir dir;
    const QString bad = QDir(dir.path()).absoluteFilePath("bad.sql");
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    f.write("CREATE TABLE A (x); THIS IS NOT SQL;");
    f.close();
    const QString path = QDir(dir.path()).absoluteFilePath("VORKAL.mdb");
    QVERIFY(QProcess::execute(VORKAL_MKDB, {path, bad}) != 0);
    QVERIFY(!QFile::exists(path));
  }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
