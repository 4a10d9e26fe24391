// The failures of every layer share one base, sys::Error, carrying the number and the description the
// error boxes show: a handler may catch the base, and one that catches a layer's own class still does.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <stdexcept>

#include "import/archivo_texto_importacion.h"
#include "import/importacion_anterior.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/dbf/table.h"
#include "platform/report/control.h"
#include "platform/report/error.h"
#include "platform/sys/error.h"

Q_DECLARE_METATYPE(std::function<void()>)

class TestErrorBase : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // The real failures, each raised where the program raises it.
  static void DuplicateKey(const QString& folder) {
    db::Connection cn;
    cn.Create(QDir(folder).filePath(QString::number(QRandomGenerator::global()->generate()) + ".db"));
    cn.ExecuteScript("CREATE TABLE t (k INTEGER PRIMARY KEY)");
    cn.Execute("INSERT INTO t VALUES (1)");
    cn.Execute("INSERT INTO t VALUES (1)");
  }

 private slots:
  void everyLayersFailureIsASysError_data() {
    QTest::addColumn<std::function<void()>>("fail");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("description");  // a part of it
    QTest::addColumn<QString>("own");          // the layer's class, caught as itself
    const QString folder = dir_.path();
    QTest::newRow("data layer: duplicate key, signed as shown")
        << std::function<void()>([folder] { DuplicateKey(folder); }) << qint64(-2147467259) << "UNIQUE" << "db";
    QTest::newRow("data layer: type mismatch")
        << std::function<void()>([folder] {
             db::Connection cn;
             cn.Create(QDir(folder).filePath(QString::number(QRandomGenerator::global()->generate()) + ".db"));
             cn.ExecuteScript("CREATE TABLE t (k INTEGER)");
             cn.Execute("INSERT INTO t (k) VALUES (?)", {"abc"});
           })
        << qint64(static_cast<qint32>(db::kErrTypeMismatch)) << "abc" << "db";
    QTest::newRow("report: missing file")
        << std::function<void()>([folder] {
             report::ReportControl c;
             c.SetReportFile(QDir(folder).filePath("noexiste.rpt"));
             c.Print();
           })
        << report::kErrReport << "noexiste.rpt" << "report";
    QTest::newRow("earlier version's table: missing")
        << std::function<void()>([folder] { dbf::Table(folder, "CONTRIB"); }) << dbf::kErrTabla << "CONTRIB"
        << "dbf";
    QTest::newRow("text import: no file named")
        << std::function<void()>([folder] {
             importacion::ImportacionTexto(folder, [](const QString&) { return 0; }, [](const QString&, bool) {})
                 .Ejecutar(QString());
           })
        << importacion::FalloImportacion::kNombreIncorrecto << "Nombre de archivo incorrecto" << "import";
  }
  void everyLayersFailureIsASysError() {
    QFETCH(std::function<void()>, fail);
    QFETCH(qint64, number);
    QFETCH(QString, description);
    QFETCH(QString, own);
    try {
      fail();
      QFAIL("nothing was raised");
    } catch (const sys::Error& e) {
      QCOMPARE(e.Number(), number);
      QVERIFY2(e.Description().contains(description, Qt::CaseInsensitive), qPrintable(e.Description()));
      QCOMPARE(QString::fromUtf8(e.what()), e.Description());
      // The import's box and the earlier-version import tell the same number and description.
      const importacion::DescripcionFallo d = importacion::DescribirFallo(std::current_exception());
      QCOMPARE(d.numero, number);
      QCOMPARE(d.descripcion, e.Description());
      QCOMPARE(sys::TextoDe(e), e.Description());
    }
    // Handlers that catch the layer's own class keep working.
    bool caught = false;
    try {
      fail();
    } catch (const db::DbError& e) {
      caught = own == "db" && e.sys::Error::Number() == number && static_cast<qint32>(e.Number()) == number;
    } catch (const report::ReportError& e) {
      caught = own == "report" && e.Number() == number;
    } catch (const dbf::Error& e) {
      caught = own == "dbf" && e.Number() == number;
    } catch (const importacion::FalloImportacion& e) {
      caught = own == "import" && e.Numero() == number && e.Descripcion() == e.Description();
    }
    QVERIFY(caught);
  }

  // A failure that names a file with accents, of the program's layers or a standard exception made from
  // the program's own text (UTF-8), reads the same in the import's box, the earlier-version import's box
  // and every other box that shows a failure.
  void aFailureReadsTheSameInEveryBox_data() {
    QTest::addColumn<std::function<void()>>("fail");
    QTest::addColumn<QString>("text");
    const QString nombre = QStringLiteral("No se pudo leer «/home/ana/Declaraciones año 2024/Señor Muñoz.txt»");
    QTest::newRow("a layer's error")
        << std::function<void()>([nombre] { throw db::DbError(db::kErrSql, nombre); }) << nombre;
    QTest::newRow("the text import's own")
        << std::function<void()>([nombre] { throw importacion::FalloImportacion(75, nombre); }) << nombre;
    QTest::newRow("a standard exception of UTF-8 text")
        << std::function<void()>([nombre] { throw std::runtime_error(nombre.toStdString()); }) << nombre;
  }
  void aFailureReadsTheSameInEveryBox() {
    QFETCH(std::function<void()>, fail);
    QFETCH(QString, text);
    try {
      fail();
      QFAIL("nothing was raised");
    } catch (const std::exception& e) {
      QCOMPARE(sys::TextoDe(e), text);
      QCOMPARE(importacion::DescribirFallo(std::current_exception()).descripcion, text);
    }
  }
};

QTEST_MAIN(TestErrorBase)
#include "tst_error_base.moc"
