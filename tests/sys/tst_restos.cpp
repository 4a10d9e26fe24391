// The leftovers of a program cut short in its folder: the compaction's work file and journal, and the
// file writer's temporary files (named with its mark), go; the database, its journal, the user's files
// and every copy of them the user made under a name of their own stay byte for byte, and nothing outside
// the folder is touched.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "annual_print/diskette.h"
#include "import/archivo_texto.h"
#include "platform/sys/archivo.h"
#include "platform/sys/restos.h"
#include "printing/formulario_pago.h"
#include "support/database_file.h"

namespace {

QByteArray Contenido(const QString& nombre) { return "contenido de " + nombre.toUtf8() + "\r\n"; }

void Crear(const QString& ruta) {
  QFile f(ruta);
  QVERIFY(f.open(QIODevice::WriteOnly));
  const QByteArray bytes = Contenido(QFileInfo(ruta).fileName());
  QCOMPARE(f.write(bytes), bytes.size());
}


// The name of a temporary file the writer makes for a file of that name.
QString TemporalDe(const QString& ruta) {
  sys::ArchivoSalida a(ruta);
  a.Open();
  return QFileInfo(a.Temporal()).fileName();
}

}  // namespace

class TstRestos : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheProgramsLeftoversGo_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("borrado");
    // The names the program proposes when it saves into its folder.
    const QString diskette = annual_print::NombreDiskette(901234567) + QLatin1Char('.') +
                             annual_print::ExtensionDiskette(2024, 0);
    const QString web = printing::NombreArchivoWeb(9012345678, 3) + QLatin1Char('.') +
                        printing::ExtensionArchivoWeb(QStringLiteral("2024"), 1);
    const QString errores = importacion::NombreArchivoErrores("1A/b\\c.d9 resto de la linea");
    QTemporaryDir otra;

    QTest::newRow("compaction's work file") << "VORKALc.mdb" << true;
    QTest::newRow("compaction's journal") << "VORKALc.mdb-journal" << true;
    QTest::newRow("diskette file's temporary") << TemporalDe(otra.filePath(diskette)) << true;
    QTest::newRow("web file's temporary") << TemporalDe(otra.filePath(web)) << true;
    QTest::newRow("error file's temporary") << TemporalDe(otra.filePath(errores)) << true;
    QTest::newRow("a user's file's temporary") << TemporalDe(otra.filePath(QStringLiteral("Notas.txt"))) << true;

    // The user's copies, under names of their own, whatever they look like.
    QTest::newRow("a copy of a diskette file") << "DJ307123.24O.backup" << false;
    QTest::newRow("a copy of a rectification") << "DJ307123.24R.copia1" << false;
    QTest::newRow("a copy of a web file") << "DJM_3071234_01.24O.viejo1" << false;
    QTest::newRow("a copy of an error file") << "Import_0307123.err.antes1" << false;
    QTest::newRow("six letters after a diskette file") << diskette + ".AbCdEf" << false;
    QTest::newRow("six letters after an error file") << errores + ".kLmNoP" << false;
    QTest::newRow("a hidden copy") << "." + diskette + ".AbCdEfGh" << false;

    QTest::newRow("the database") << "VORKAL.mdb" << false;
    QTest::newRow("the database's journal") << "VORKAL.mdb-journal" << false;
    QTest::newRow("the update database") << "aVORKAL.mdb" << false;
    QTest::newRow("the lock file") << "VORKAL.lck" << false;
    QTest::newRow("a diskette file") << diskette << false;
    QTest::newRow("a web file") << web << false;
    QTest::newRow("an error file") << errores << false;
    QTest::newRow("another journal of the work file") << "VORKALc.mdb-wal" << false;
    QTest::newRow("the work file in other case") << "vorkalc.mdb" << false;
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
    if (!borrado) QCOMPARE(testsupport::FileBytes(ruta), Contenido(nombre));
  }

  // The four copies a user made, beside the files and a temporary file the writer left: the temporary
  // file goes, every other file keeps its bytes.
  void theUsersCopiesKeepTheirBytes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList suyos{"DJ307123.24O",          "DJ307123.24O.backup",     "DJ307123.24R.copia1",
                            "DJM_3071234_01.24O.viejo1", "Import_0307123.err",  "Import_0307123.err.antes1"};
    for (const QString& n : suyos) Crear(dir.filePath(n));
    const QString temporal = TemporalDe(dir.filePath(QStringLiteral("Import_0307123.err")));
    Crear(dir.filePath(temporal));

    QCOMPARE(sys::BorrarRestos(dir.path()), QStringList{temporal});
    for (const QString& n : suyos) QCOMPARE(testsupport::FileBytes(dir.filePath(n)), Contenido(n));
    QStringList quedan = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList esperados = suyos;
    quedan.sort();
    esperados.sort();
    QCOMPARE(quedan, esperados);
  }

  // A temporary file the start-up keeps (an import recorded it for renaming) stays; the others go.
  void aKeptTemporaryStays() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString guardado = TemporalDe(dir.filePath(QStringLiteral("Import_0023456.err")));
    const QString perdido = TemporalDe(dir.filePath(QStringLiteral("Import_0023456.err")));
    Crear(dir.filePath(guardado));
    Crear(dir.filePath(perdido));
    QCOMPARE(sys::BorrarRestos(dir.path(), [&](const QString& n) { return n == guardado; }), QStringList{perdido});
    QCOMPARE(testsupport::FileBytes(dir.filePath(guardado)), Contenido(guardado));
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
    const QString enlace = TemporalDe(carpeta.filePath(QStringLiteral("DJ1234.24O")));
    QVERIFY(QFile::link(raiz.filePath(QStringLiteral("VORKALc.mdb")), carpeta.filePath(enlace)));
    const QString subcarpeta = TemporalDe(carpeta.filePath(QStringLiteral("DJ1234.24R")));
    QVERIFY(carpeta.mkdir(subcarpeta));
    // And one real leftover.
    const QString resto = TemporalDe(carpeta.filePath(QStringLiteral("DJM_1234_01.24R")));
    Crear(carpeta.filePath(resto));

    QCOMPARE(sys::BorrarRestos(carpeta.path()), QStringList{resto});
    QVERIFY(QFileInfo(raiz.filePath(QStringLiteral("VORKALc.mdb"))).isFile());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("sub/VORKALc.mdb-journal"))).isFile());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("VORKALc.mdb"))).isDir());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("VORKALc.mdb-journal"))).isSymLink());
    QVERIFY(QFileInfo(carpeta.filePath(enlace)).isSymLink());
    QCOMPARE(testsupport::FileBytes(raiz.filePath(QStringLiteral("VORKALc.mdb"))), Contenido(QStringLiteral("VORKALc.mdb")));
    QVERIFY(QFileInfo(carpeta.filePath(subcarpeta)).isDir());
    QVERIFY(QFileInfo(carpeta.filePath(QStringLiteral("dato.txt"))).isFile());
    QVERIFY(!QFileInfo::exists(carpeta.filePath(resto)));
  }
};

QTEST_GUILESS_MAIN(TstRestos)
#include "tst_restos.moc"
