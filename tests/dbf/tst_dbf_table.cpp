// The reader of the earlier version's table files, over files the test writes.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/dbf/table.h"
#include "support/dbf_fixture.h"

using testsupport::CampoDbf;
using testsupport::TablaDbf;

// Writes small table files with TablaDbf into a temporary directory, opens them with dbf::Table
// and checks what comes back. Each test makes its own directory, so no file passes from one to
// another and the order of the tests does not matter. Opening, looking up a field and reading a
// value are checked apart, because they fail at different moments: a damaged file when the table
// is constructed, a memo or unknown field in RequireField, and a malformed value in Value.
class TstDbfTable : public QObject {
  Q_OBJECT

 private:
  // A one-field table of the given type and width holding one row with that raw text.
  static QString UnCampo(const QTemporaryDir& dir, char tipo, int ancho, const QByteArray& crudo,
                         const QByteArray& codePage = "LDID/2") {
    // Only N fields get decimals, two of them. The raw row takes the bytes as given, which lets a
    // test store text that is not valid for the type.
    TablaDbf t({CampoDbf{QStringLiteral("VALOR"), tipo, ancho, tipo == 'N' ? 2 : 0}}, codePage);
    t.FilaCruda({crudo});
    return t.Escribir(dir.path(), QStringLiteral("PRUEBA.DBF"));
  }

 private slots:
  // archivo is the name on disk and pedido the name asked for, with or without an extension.
  void FindsTablesAndFieldsWithoutCase_data() {
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("pedido");
    QTest::newRow("upper file, upper name") << "CONTRIB.DBF" << "CONTRIB";
    QTest::newRow("mixed file, upper name") << "Contrib.dbf" << "CONTRIB";
    QTest::newRow("lower file with odd extension") << "contrib.Dbf" << "Contrib.dbf";
    QTest::newRow("upper file, mixed name") << "CONTRIB.DBF" << "contrib";
  }
  void FindsTablesAndFieldsWithoutCase() {
    QFETCH(QString, archivo);
    QFETCH(QString, pedido);
    QTemporaryDir dir;
    TablaDbf t({{QStringLiteral("NIbrutos"), 'N', 10, 0}, {QStringLiteral("CodDoc"), 'C', 3, 0}});
    t.Fila({QStringLiteral("1234567"), QStringLiteral("LE ")});
    t.Escribir(dir.path(), archivo);
    const dbf::Table tabla(dir.path(), pedido);
    // The name is the same for all the rows, in capitals and without extension, while FilePath
    // keeps the spelling found on disk: contrib.Dbf stays so even when asked for as Contrib.dbf.
    QCOMPARE(tabla.Name(), QStringLiteral("CONTRIB"));
    QCOMPARE(QFileInfo(tabla.FilePath()).fileName(), archivo);
    QCOMPARE(tabla.RowCount(), 1);
    // Fields are numbered from 0 in the order they were defined, and both lookups use a different
    // case from the definition.
    QCOMPARE(tabla.FindField(QStringLiteral("nibrutos")), 0);
    QCOMPARE(tabla.RequireField(QStringLiteral("CODDOC")), 1);
    // An N field comes back as a double even with no decimals.
    QCOMPARE(tabla.Value(0, 0), QVariant(1234567.0));
    QCOMPARE(tabla.Value(0, 1), QVariant(QStringLiteral("LE ")));  // padding kept
  }

  void DecodesValues_data() {
    QTest::addColumn<char>("tipo");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QByteArray>("crudo");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QVariant>("esperado");
    // An invalid QVariant, which counts as null; it marks the rows where the field holds no value.
    const QVariant nulo;
    QTest::newRow("blank C is one blank") << 'C' << 1 << QByteArray(" ") << QByteArray("LDID/2") << QVariant(QStringLiteral(" "));
    QTest::newRow("C keeps leading and trailing blanks") << 'C' << 6 << QByteArray(" ab c ") << QByteArray("LDID/2")
                                                         << QVariant(QStringLiteral(" ab c "));
    // The literal is split because a hexadecimal escape takes as many digits as follow it: written
    // together, the final A would be read as part of the escape. The next row expects the same
    // text from byte 0xD1, so the result depends on the code page mark.
    QTest::newRow("0xA5 under LDID 2") << 'C' << 4 << QByteArray("PE\xA5" "A") << QByteArray("LDID/2")
                                       << QVariant(QStringLiteral("PEÑA"));
    QTest::newRow("0xD1 under LDID 87") << 'C' << 4 << QByteArray("PE\xD1" "A") << QByteArray("LDID/87")
                                        << QVariant(QStringLiteral("PEÑA"));
    QTest::newRow("0xA5 without code page is CP850") << 'C' << 1 << QByteArray("\xA5") << QByteArray("")
                                                     << QVariant(QStringLiteral("Ñ"));
    // Blank means no value, not 0; a number field filled with stars is read the same way.
    QTest::newRow("blank N") << 'N' << 8 << QByteArray("        ") << QByteArray("LDID/2") << nulo;
    QTest::newRow("stars N") << 'N' << 8 << QByteArray("*****") << QByteArray("LDID/2") << nulo;
    QTest::newRow("N with decimals") << 'N' << 8 << QByteArray("  -12.50") << QByteArray("LDID/2") << QVariant(-12.5);
    // At 1e16 the value is beyond the range where a double holds every whole number, but this one
    // is represented exactly, so the comparison holds.
    QTest::newRow("large N stays a number") << 'N' << 20 << QByteArray("10000000000000000") << QByteArray("LDID/2")
                                            << QVariant(1e16);
    QTest::newRow("blank D") << 'D' << 8 << QByteArray("        ") << QByteArray("LDID/2") << nulo;
    // Eight zeros are an empty date and give null, unlike the impossible day in the refusal test,
    // which is an error.
    QTest::newRow("zero D") << 'D' << 8 << QByteArray("00000000") << QByteArray("LDID/2") << nulo;
    QTest::newRow("D") << 'D' << 8 << QByteArray("20060315") << QByteArray("LDID/2") << QVariant(QDate(2006, 3, 15));
    // Logical fields have three results: T or y is true, N is false, and a question mark or a
    // blank is null.
    QTest::newRow("L true") << 'L' << 1 << QByteArray("T") << QByteArray("LDID/2") << QVariant(true);
    QTest::newRow("L yes lower") << 'L' << 1 << QByteArray("y") << QByteArray("LDID/2") << QVariant(true);
    QTest::newRow("L false") << 'L' << 1 << QByteArray("N") << QByteArray("LDID/2") << QVariant(false);
    QTest::newRow("L unknown") << 'L' << 1 << QByteArray("?") << QByteArray("LDID/2") << nulo;
    QTest::newRow("L blank") << 'L' << 1 << QByteArray(" ") << QByteArray("LDID/2") << nulo;
  }
  void DecodesValues() {
    QFETCH(char, tipo);
    QFETCH(int, ancho);
    QFETCH(QByteArray, crudo);
    QFETCH(QByteArray, codePage);
    QFETCH(QVariant, esperado);
    QTemporaryDir dir;
    UnCampo(dir, tipo, ancho, crudo, codePage);
    const dbf::Table t(dir.path(), QStringLiteral("PRUEBA"));
    const QVariant v = t.Value(0, 0);
    // Whether the value is null is compared first, so a 0 or an empty text in place of null fails
    // here. Values are compared only when one is expected.
    QCOMPARE(v.isNull(), esperado.isNull());
    if (!esperado.isNull()) QCOMPARE(v, esperado);
  }

  // The first row has eight digits in the right form and fails only because February has no day
  // 31; the other two fail on their letters.
  void RefusesBadValuesNamingTableFieldAndRecord_data() {
    QTest::addColumn<char>("tipo");
    QTest::addColumn<QByteArray>("crudo");
    QTest::newRow("no such day") << 'D' << QByteArray("20060231");
    QTest::newRow("letters in a date") << 'D' << QByteArray("2006AB15");
    QTest::newRow("letters in a number") << 'N' << QByteArray("  12a4  ");
  }
  // The bad value sits in the third record of the file but in row 1, since the deleted record is
  // not a row. The message must give the position in the file, registro 3, not the row index.
  void RefusesBadValuesNamingTableFieldAndRecord() {
    QFETCH(char, tipo);
    QFETCH(QByteArray, crudo);
    QTemporaryDir dir;
    TablaDbf t({CampoDbf{QStringLiteral("FECHA"), tipo, 8, 0}});
    t.FilaCruda({tipo == 'D' ? QByteArray("20060101") : QByteArray("1")}, true);  // deleted, still counted
    t.FilaCruda({tipo == 'D' ? QByteArray("20060101") : QByteArray("1")});
    t.FilaCruda({crudo});
    t.Escribir(dir.path(), QStringLiteral("CABDDJJ.DBF"));
    const dbf::Table tabla(dir.path(), QStringLiteral("CABDDJJ"));
    // Opening and counting succeed with the bad value present; the error comes only when that
    // value is read.
    QCOMPARE(tabla.RowCount(), 2);
    try {
      tabla.Value(1, 0);
      QFAIL("no error");
    } catch (const dbf::Error& e) {
      QVERIFY2(e.Description().contains(QStringLiteral("CABDDJJ.DBF")), qPrintable(e.Description()));
      QVERIFY2(e.Description().contains(QStringLiteral("registro 3")), qPrintable(e.Description()));
      QVERIFY2(e.Description().contains(QStringLiteral("FECHA")), qPrintable(e.Description()));
    }
  }

  // Rows close up over the deleted record: row 1 holds the value 3, and RecordNumber(1) still
  // gives 3, its place in the file counted from 1.
  void SkipsDeletedRecordsKeepingFileOrder() {
    QTemporaryDir dir;
    TablaDbf t({CampoDbf{QStringLiteral("N"), 'N', 4, 0}});
    t.Fila({QStringLiteral("1")}).Fila({QStringLiteral("2")}, true).Fila({QStringLiteral("3")});
    t.Escribir(dir.path(), QStringLiteral("T.DBF"));
    const dbf::Table tabla(dir.path(), QStringLiteral("T"));
    QCOMPARE(tabla.RowCount(), 2);
    QCOMPARE(tabla.Value(0, 0).toInt(), 1);
    QCOMPARE(tabla.Value(1, 0).toInt(), 3);
    QCOMPARE(tabla.RecordNumber(1), 3);
  }

  void RefusesMemoAndMissingFields_data() {
    // campo is what is asked for and nombrado what the message must contain. The search is case
    // sensitive, so observ_2 has to be reported in capitals.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("nombrado");
    QTest::newRow("memo") << "OBSERV_1" << "OBSERV_1";
    QTest::newRow("missing") << "observ_2" << "OBSERV_2";
  }
  void RefusesMemoAndMissingFields() {
    QFETCH(QString, campo);
    QFETCH(QString, nombrado);
    QTemporaryDir dir;
    TablaDbf t({CampoDbf{QStringLiteral("NRODDJJ"), 'N', 2, 0}, CampoDbf{QStringLiteral("OBSERV_1"), 'M', 10, 0}});
    t.FilaCruda({QByteArray("1"), QByteArray("         1")});
    t.Escribir(dir.path(), QStringLiteral("CABDDJJ.DBF"));
    // A memo field does not stop the table from opening; it is refused only when RequireField asks
    // for it.
    const dbf::Table tabla(dir.path(), QStringLiteral("CABDDJJ"));
    try {
      tabla.RequireField(campo);
      QFAIL("no error");
    } catch (const dbf::Error& e) {
      QVERIFY2(e.Description().contains(nombrado), qPrintable(e.Description()));
      QVERIFY2(e.Description().contains(QStringLiteral("CABDDJJ")), qPrintable(e.Description()));
    }
  }

  void RefusesBrokenFilesNamingThem_data() {
    QTest::addColumn<QString>("tipo");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("missing") << "missing";
  }
  // Three of the cases prepare a file and the missing one leaves the directory empty. The error
  // must come from the constructor, before any row is read.
  void RefusesBrokenFilesNamingThem() {
    QFETCH(QString, tipo);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("MOVANTI.DBF"));
    if (tipo == QLatin1String("cut")) {
      TablaDbf t({CampoDbf{QStringLiteral("NOMBRE"), 'C', 20, 0}});
      for (int i = 0; i < 5; ++i) t.Fila({QStringLiteral("fila %1").arg(i)});
      t.Escribir(dir.path(), QStringLiteral("MOVANTI.DBF"));
      QFile f(ruta);
      // A record takes 21 bytes, the deletion mark and 20 of text, so cutting 30 loses more than a
      // whole record while the header still describes five.
      QVERIFY(f.resize(f.size() - 30));
    } else if (tipo != QLatin1String("missing")) {
      // Opening for writing creates the file, and for the empty case nothing more is done. The
      // QFile goes out of scope before the table is opened, so the garbage has reached the disk by
      // then.
      QFile f(ruta);
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (tipo == QLatin1String("garbage"))
        for (int i = 0; i < 40; ++i) f.write("esto no es una tabla de la version anterior\n");
    }
    try {
      dbf::Table t(dir.path(), QStringLiteral("MOVANTI"));
      QFAIL("no error");
    } catch (const dbf::Error& e) {
      QVERIFY2(e.Description().contains(QStringLiteral("MOVANTI")), qPrintable(e.Description()));
    }
  }
};

QTEST_GUILESS_MAIN(TstDbfTable)
#include "tst_dbf_table.moc"
