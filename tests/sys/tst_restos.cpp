// The leftovers of a program cut short in its folder: the compaction's work file and journal, and the
// temporary file of a save of a file the program writes there under the name it proposes, go; the
// database, its journal, the user's files and look-alikes stay, and nothing outside the folder is touched.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "annual_print/diskette.h"
#include "import/archivo_texto.h"
#include "platform/sys/restos.h"
#include "printing/formulario_pago.h"

namespace {

void Crear(const QString& ruta) {
  QFile f(ruta);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write("contenido"), 9);
}

}  // namespace

class TstRestos : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheProgramsLeftoversGo_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("borrado");
    // The names the program proposes when it saves into its folder, with a save's temporary suffix.
    const QString diskette = annual_print::NombreDiskette(901234567) + QLatin1Char('.') +
                             annual_print::ExtensionDiskette(2024, 0);
    const QString rectificativa = annual_print::NombreDiskette(1234) + QLatin1Char('.') +
                                  annual_print::ExtensionDiskette(2009, 2);
    const QString web = printing::NombreArchivoWeb(9012345678, 3) + QLatin1Char('.') +
                        printing::ExtensionArchivoWeb(QStringLiteral("2024"), 1);
    const QString errores = importacion::NombreArchivoErrores("1A/b\\c.d9 resto de la linea");
    const QString corto = importacion::NombreArchivoErrores("1AB");

    QTest::newRow("compaction's work file") << "VORKALc.mdb" << true;
    QTest::newRow("compaction's journal") << "VORKALc.mdb-journal" << true;
    QTest::newRow("diskette file's temporary") << diskette + ".AbCdEf" << true;
    QTest::newRow("rectification's temporary") << rectificativa + ".zZ09aB" << true;
    QTest::newRow("web file's temporary") << web + ".QwErTy" << true;
    QTest::newRow("error file's temporary") << errores + ".kLmNoP" << true;
    QTest::newRow("short error file's temporary") << corto + ".UvWxYz" << true;

    QTest::newRow("the database") << "VORKAL.mdb" << false;
    QTest::newRow("the database's journal") << "VORKAL.mdb-journal" << false;
    QTest::newRow("the update database") << "aVORKAL.mdb" << false;
    QTest::newRow("the lock file") << "VORKAL.lck" << false;
    QTest::newRow("a diskette file") << diskette << false;
    QTest::newRow("a web file") << web << false;
    QTest::newRow("an error file") << errores << false;
    QTest::newRow("another journal of the work file") << "VORKALc.mdb-wal" << false;
    QTest::newRow("the work file in other case") << "vorkalc.mdb" << false;
    QTest::newRow("five letters") << diskette + ".AbCdE" << false;
    QTest::newRow("seven letters") << diskette + ".AbCdEfG" << false;
    QTest::newRow("not letters") << diskette + ".Ab-dE~" << false;
    QTest::newRow("a prefix") << "x" + diskette + ".AbCdEf" << false;
    QTest::newRow("the user's file with six letters") << "Notas.txt.AbCdEf" << false;
    QTest::newRow("the database with six letters") << "VORKAL.mdb.AbCdEf" << false;
    QTest::newRow("a report file") << "qzn1217.rpt" << false;
  }
  void onlyTheProgramsLeftoversGo() {
    QFETCH(QString, nombre);
    QFETCH(bool, borrado);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(nombre);
    Crear(ruta);
    QVERIFY(QFileInfo::exists(ruta));
    QCOMPARE(sys::EsResto(nombre), borrado);
    QCOMPARE(sys::BorrarRestos(dir.path()), borrado ? QStringList{nombre} : QStringList());
    QCOMPARE(QFileInfo::exists(ruta), !borrado);
  }

  // Leftovers' names on what is not a plain file of the folder, and leftovers outside the folder, are not
  // the program's: they stay.
  void whatIsNotAPlainFileOfTheFolderStays() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir raiz(dir.path());
    QVERIFY(raiz.mkpath(QStringLiteral("VORKAL/sub")));
    const QDir carpeta(raiz.filePath(QStringLiteral("VORKAL")));
    // Outside: the folder above and a folder below.
    Crear(raiz.filePath(QStringLiteral("VORKALc.mdb")));
    Crear(carpeta.filePath(QStringLiteral("sub/VORKALc.mdb-journal")));
    // A folder and links bearing leftovers' names, and the file a link points to.
    QVERIFY(carpeta.mkdir(QStringLiteral("VORKALc.mdb")));
    Crear(carpeta.filePath(QStringLiteral("dato.txt")));
    QVERIFY(QFile::link(carpeta.filePath(QStringLiteral("dato.txt")), carpeta.filePath(QStringLiteral("VORKALc.mdb-journal"))));
    QVERIFY(QFile::link(raiz.filePath(QStringLiteral("VORKALc.mdb")), carpeta.filePath(QStringLiteral("DJ1234.24O.AbCdEf"))));
    // And one real leftover.
    Crear(carpeta.filePath(QStringLiteral("DJM_1234_01.24R.AbCdEf")));

    QCOMPARE(sys::BorrarRestos(carpeta.path()), QStringList{QStringLiteral("DJM_1234_01.24R.AbCdEf")});
    QVERIFY(QFileInfo(raiz.filePath(QStringLiteral("VORKALc.mdb"))).isFile());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("sub/VORKALc.mdb-journal"))).isFile());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("VORKALc.mdb"))).isDir());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("VORKALc.mdb-journal"))).isSymLink());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("DJ1234.24O.AbCdEf"))).isSymLink());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("dato.txt"))).isFile());
    QVERIFY(!QFileInfo::exists(carpeta.filePath(QStringLiteral("DJM_1234_01.24R.AbCdEf"))));
  }
};

QTEST_GUILESS_MAIN(TstRestos)
#include "tst_restos.moc"
