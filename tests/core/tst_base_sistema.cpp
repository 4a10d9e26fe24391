// The data environment opens only the program's database: a file the engine reads as a database but
// without the tables the commands keep (an empty file is one, a database of another program another), or
// one it cannot read as a whole database, is refused with the one wording of a damaged file, which names
// it and carries no statement; the file keeps its bytes and the connection stays closed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/database.h"

using core::de;

namespace {



}  // namespace

class TstBaseSistema : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  QString ruta_;

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    ruta_ = testsupport::MakeDatabase(*dir_);
  }
  void cleanup() {
    testsupport::CloseDataEnvironment();
    de().SetDatabasePath(QString());
    dir_.reset();
  }

  void onlyTheProgramsDatabaseOpens_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("abre");
    QTest::newRow("the program's database") << "entera" << true;
    QTest::newRow("an empty file") << "vacio" << false;
    QTest::newRow("a database of other tables") << "ajena" << false;
    QTest::newRow("a database without the taxpayers") << "sin contribuyentes" << false;
    QTest::newRow("a database without a declaration table") << "sin mensuales" << false;
    QTest::newRow("garbage") << "basura" << false;
    QTest::newRow("cut to half") << "mitad" << false;
  }
  void onlyTheProgramsDatabaseOpens() {
    QFETCH(QString, caso);
    QFETCH(bool, abre);
    if (caso == "vacio") testsupport::WriteFileBytes(ruta_, QByteArray());
    if (caso == "ajena") {
      QVERIFY(QFile::remove(ruta_));
      db::Connection cn;
      cn.Create(ruta_);
      cn.ExecuteScript("CREATE TABLE Clientes (Id INTEGER PRIMARY KEY, Nombre TEXT); "
                       "INSERT INTO Clientes VALUES (1, 'UNO');");
    }
    if (caso == "sin contribuyentes" || caso == "sin mensuales") {
      db::Connection cn;
      cn.Open(ruta_);
      cn.Execute(caso == "sin contribuyentes" ? "DROP TABLE Contribuyentes" : "DROP TABLE HeadDDJJMensual");
    }
    if (caso == "basura") testsupport::WriteFileBytes(ruta_, QByteArray("\x01\x7f no es una base de datos ").repeated(300));
    if (caso == "mitad") {
      const QByteArray entera = testsupport::FileBytes(ruta_);
      testsupport::WriteFileBytes(ruta_, entera.left(entera.size() / 2));
    }
    const QByteArray antes = testsupport::FileBytes(ruta_);

    de().SetDatabasePath(ruta_);
    QString descripcion;
    try {
      de().EnsureOpen();
      de().Contribuyentes();
    } catch (const db::DbError& e) {
      descripcion = e.Description();
    }
    if (abre) {
      QCOMPARE(descripcion, QString());
      QVERIFY(de().cn.IsOpen());
      return;
    }
    QCOMPARE(descripcion, QStringLiteral("El archivo '%1' está dañado o no es una base de datos del sistema.").arg(ruta_));
    QVERIFY(!de().cn.IsOpen());
    QCOMPARE(testsupport::FileBytes(ruta_), antes);
    QVERIFY(!QFile::exists(ruta_ + "-journal"));
    // The next use is refused the same way: nothing was left half open.
    QVERIFY_THROWS_EXCEPTION(db::DbError, de().Contribuyentes());
    QVERIFY(!de().cn.IsOpen());
  }
};

QTEST_GUILESS_MAIN(TstBaseSistema)
#include "tst_base_sistema.moc"
