// The recordset and connection that stand in for the database engine: cursor, find/filter/sort,
// editing, error numbers, transactions and the SQL forms the program's statements use.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/sys/regional.h"
#include "support/database_file.h"

using db::Connection;
using db::Recordset;

// Drives a recordset or a connection through a series of calls and then asks the table itself, by
// a separate Scalar query, whether the database agrees with what the recordset shows. Before a
// test, or a data row of one, init builds a database and adds the same eight taxpayers, on whose
// numbers, names and count the expected values rest; cleanup closes the connection. Tests that
// expect a failure also check the state it leaves: edit mode, row count, transaction level and
// stored rows. Several follow a rollback into a recordset that was already open.
class TestRecordset : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString path_;
  Connection cn_;

  void AddTaxpayer(qint64 nib, const QString& name) {
    cn_.Execute("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (?, ?)", {nib, name});
  }

 private slots:
  // The regional formats are shared by the whole process, so they are set to their defaults once,
  // before the first test.
  void initTestCase() { sys::Regional() = sys::RegionalFormats(); }
  void init() {
    QVERIFY(dir_.isValid());
    // The directory lasts as long as the test object, so a file of this name left by the test
    // before has to go first. At the first test there is nothing to remove, and the result is
    // ignored.
    QFile::remove(QDir(dir_.path()).absoluteFilePath("VORKAL.mdb"));
    path_ = testsupport::MakeDatabase(dir_);
    cn_.Open(path_);
    // The names are picked for the searches and sorts below: two contain CARN, one has an
    // apostrophe, one starts with Ñ, and one is in lower case with an accent. The number 12 lies
    // far from the run 1001 to 1007. A row added here changes the counts that many tests expect.
    for (const auto& [nib, name] : std::vector<std::pair<int, QString>>{
             {1001, "OCAMPO JUAN"}, {1002, "ÑANDU SRL"}, {1003, "NAVARRO ANA"}, {1004, "álvarez luis"},
             {1005, "CARNES DEL SUR"}, {1006, "D'ANGELO HNOS"}, {1007, "LA CARNICERIA"}, {12, "PROVISORIO"}}) {
      AddTaxpayer(nib, name);
    }
  }
  void cleanup() { cn_.Close(); }

  // Every value comes back as the engine gave it, of the same type, whatever the cell holds: down a
  // column of repeated and changing texts, through a sort, after an edit and after a rollback.
  void valuesComeBackAsTheyWereRead_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("whole number") << "-9007199254740993" << QVariant(qlonglong(-9007199254740993));
    QTest::newRow("largest whole number") << "9223372036854775807" << QVariant(qlonglong(9223372036854775807LL));
    // 9223372036854775808 does not fit a signed 64-bit integer, so both sides reach the smallest
    // value by subtracting one.
    QTest::newRow("smallest whole number") << "(-9223372036854775807 - 1)"
                                           << QVariant(qlonglong(-9223372036854775807LL - 1));
    // This row and the next three stand on both sides of 2^60 and of -2^60.
    QTest::newRow("2^60 - 1") << "1152921504606846975" << QVariant(qlonglong(1152921504606846975LL));
    QTest::newRow("2^60") << "1152921504606846976" << QVariant(qlonglong(1152921504606846976LL));
    QTest::newRow("-2^60") << "-1152921504606846976" << QVariant(qlonglong(-1152921504606846976LL));
    QTest::newRow("-2^60 - 1") << "-1152921504606846977" << QVariant(qlonglong(-1152921504606846977LL));
    QTest::newRow("zero") << "0" << QVariant(qlonglong(0));
    QTest::newRow("minus one") << "-1" << QVariant(qlonglong(-1));
    QTest::newRow("real") << "2.5" << QVariant(2.5);
    QTest::newRow("negative real") << "-0.1" << QVariant(-0.1);
    QTest::newRow("huge real") << "1e300" << QVariant(1e300);
    QTest::newRow("text") << "'abc'" << QVariant(QStringLiteral("abc"));
    QTest::newRow("empty text") << "''" << QVariant(QStringLiteral(""));
    QTest::newRow("accents") << "'Ñandú 1º'" << QVariant(QStringLiteral("Ñandú 1º"));
    // 20,000 letters and one accented character at the end: 20,001 characters, 20,002 bytes in
    // UTF-8.
    QTest::newRow("long text") << "printf('%.*c', 20000, 'x') || 'é'"
                               << QVariant(QString(20000, QLatin1Char('x')) + QStringLiteral("é"));
    QTest::newRow("null") << "NULL" << QVariant();
    // The blob starts with a zero byte, so its length of 3 is given; without it QByteArray would
    // stop at once and be empty.
    QTest::newRow("blob") << "x'00ff41'" << QVariant(QByteArray("\x00\xff\x41", 3));
  }

  void valuesComeBackAsTheyWereRead() {
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    // Comparing two variants is not enough: a whole number equals a real of the same value, and a
    // null QString equals an empty one. The type and both kinds of null are therefore compared as
    // well.
    auto same = [&](const QVariant& v) {
      return v.typeId() == expected.typeId() && v.isNull() == expected.isNull() && v == expected &&
             (expected.typeId() != QMetaType::QString || v.toString().isNull() == expected.toString().isNull());
    };
    Recordset rs;
    // Column v repeats one value down the rows, while w changes from row to row: the taxpayers 12,
    // 1002, 1004 and 1006 get the expression, the four odd ones get 'otro'.
    rs.Open(cn_, QStringLiteral("SELECT NIbrutos, %1 AS v, CASE WHEN NIbrutos % 2 = 0 THEN %1 ELSE 'otro' END AS w "
                                "FROM Contribuyentes ORDER BY NIbrutos").arg(expression));
    QCOMPARE(rs.RecordCount(), 8);
    // ValueAt takes a row and a column number, so the loop reads the whole set without a Move
    // call.
    for (int p = 0; p < rs.RecordCount(); ++p) {
      QVERIFY2(same(rs.ValueAt(p, 1)), qPrintable(QString::number(p)));
      const QVariant w = rs.ValueAt(p, 2);
      if (rs.ValueAt(p, 0).toLongLong() % 2 == 0)
        QVERIFY(same(w));
      else
        QCOMPARE(w, QVariant(QStringLiteral("otro")));
    }
    rs.SetSort("w DESC, NIbrutos");
    rs.MoveFirst();
    QVERIFY(same(rs.Value("v")));
    // Which row comes first after the sort depends on the expression, so the value of w is noted
    // here rather than expected.
    const QVariant before = rs.Value("w");
    // w is computed by the query and has no column to go to. The edit shows in the row while it is
    // pending and is cancelled, never written.
    rs.SetValue("w", QStringLiteral("cambiado"));
    QCOMPARE(rs.Value("w"), QVariant(QStringLiteral("cambiado")));
    rs.CancelUpdate();
    QCOMPARE(rs.Value("w"), before);
    QVERIFY(same(rs.Value("v")));
  }

  // An edit written through the recordset shows what was written, and a rollback brings back what was
  // read, texts included.
  void editedTextsAndRolledBackTextsAreKept() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes WHERE NIbrutos = 1002");
    {
      // The block ends without Commit, so the guard rolls back when it goes out of scope, although
      // Update has already written the row.
      db::Transaction tx(cn_);
      rs.SetValue("Nombre", QStringLiteral("ÑANDÚ Y CÍA ") + QString(9000, QLatin1Char('z')));
      rs.Update();
      // "ÑANDÚ Y CÍA " with its closing blank is 12 characters, followed by 9000 letters.
      QCOMPARE(rs.Text("Nombre").size(), 9000 + 12);
      QVERIFY(rs.Text("Nombre").startsWith(QStringLiteral("ÑANDÚ Y CÍA zz")));
    }
    // The recordset is not opened again: the rollback itself has to put the old text back into its
    // row.
    QCOMPARE(rs.Text("Nombre"), QStringLiteral("ÑANDU SRL"));
    QCOMPARE(cn_.Scalar("SELECT Nombre FROM Contribuyentes WHERE NIbrutos = 1002").toString(), QStringLiteral("ÑANDU SRL"));
  }

  void opensOnFirstRowAndOrdersInSpanish() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    // The number of columns in the table; a column added to Contribuyentes changes it.
    QCOMPARE(rs.FieldCount(), 43);
    QCOMPARE(rs.RecordCount(), 8);
    QVERIFY(!rs.Bof() && !rs.Eof());
    QStringList names;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) names << rs.Text("nombre");  // names are case-insensitive
    // Accents and case do not count in the order, and Ñ is a letter of its own between N and O.
    // Sorted by bytes, "álvarez luis" and "ÑANDU SRL" would both come after PROVISORIO.
    QCOMPARE(names, (QStringList{"álvarez luis", "CARNES DEL SUR", "D'ANGELO HNOS", "LA CARNICERIA",
                                 "NAVARRO ANA", "ÑANDU SRL", "OCAMPO JUAN", "PROVISORIO"}));
  }

  void emptyRecordsetIsAtBofAndEof() {
    Recordset rs;
    rs.Open(cn_, "SELECT NIbrutos, AnioDDJJ, NroDDJJ FROM HeadDDJJAnual WHERE NIbrutos = ?", {1001});
    QVERIFY(rs.Bof());
    QVERIFY(rs.Eof());
    QCOMPARE(rs.RecordCount(), 0);
    // With no current row, reading a value is an error and not a Null.
    QVERIFY_THROWS_EXCEPTION(db::DbError, rs.Value("NroDDJJ"));
  }

  void openingAnOpenRecordsetFails() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes");
    try {
      rs.Open(cn_, "SELECT * FROM Contribuyentes");
      QFAIL("second open must fail");
    } catch (const db::DbError& e) {
      QCOMPARE(e.Number(), db::kErrObjectOpen);
    }
    // The refused second open leaves the first one in place, so Close is still needed, after which
    // the same object can open another query.
    rs.Close();
    QCOMPARE(rs.State(), db::adStateClosed);
    rs.Open(cn_, "SELECT * FROM Contribuyentes WHERE NIbrutos = ?", {1002});
    QCOMPARE(rs.RecordCount(), 1);
  }

  void findFilterAndSort_data() {
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<int>("filteredCount");
    QTest::newRow("contains") << "Nombre like '*CARN*'" << 2;
    // ÑANDU SRL is not counted, because Ñ does not match n; NAVARRO ANA is the one row.
    QTest::newRow("prefix, case-insensitive") << "Nombre like 'na*'" << 1;
    QTest::newRow("apostrophe doubled") << "Nombre like 'D''ANGELO*'" << 1;
    QTest::newRow("number") << "NIbrutos = 1003" << 1;
    // The three are 1005, 1006 and 1007; the comparison is by number and leaves 1004 out.
    QTest::newRow("greater") << "NIbrutos > 1004" << 3;
    QTest::newRow("and") << "NIbrutos > 1000 AND Nombre like '*CARN*'" << 2;
    QTest::newRow("or") << "NIbrutos = 12 OR NIbrutos = 1001" << 2;
    QTest::newRow("text above blank") << "Nombre > ' '" << 8;
  }
  void findFilterAndSort() {
    QFETCH(QString, criterion);
    QFETCH(int, filteredCount);
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    // The filter hides rows without dropping them: the count falls to the matching ones, and an
    // empty criterion brings the eight back.
    rs.SetFilter(criterion);
    QCOMPARE(rs.RecordCount(), filteredCount);
    QCOMPARE(rs.Filter(), criterion);
    rs.SetFilter("");
    QCOMPARE(rs.RecordCount(), 8);
  }

  void findMissEndsAtEof() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    QVERIFY(!rs.Find("NIbrutos = 999999"));
    QVERIFY(rs.Eof());
    // The failed search left no current row, and a search runs forward from the current one, so
    // the next has to start from the top.
    rs.MoveFirst();
    // In name order 1006 is third and 1004, "álvarez luis", is first. The search below starts at
    // the fourth row and so cannot reach it.
    QVERIFY(rs.Find("NIbrutos = 1006"));
    QCOMPARE(rs.Text("Nombre"), QString("D'ANGELO HNOS"));
    // Searching goes forward from the current row; skip 1 starts at the next one.
    QVERIFY(!rs.Find("NIbrutos = 1004", 1));
  }

  void userTextIsMatchedLiterally_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("apostrophe") << "D'ANG" << "D'ANGELO HNOS";
    // As a wildcard the star would match D'ANGELO HNOS; as a plain character it matches nothing,
    // since no name contains one.
    QTest::newRow("star is a character") << "D'ANGELO*" << "";
    QTest::newRow("percent is a character") << "%" << "";
    QTest::newRow("accent folded") << "ALVAREZ" << "álvarez luis";
  }
  void userTextIsMatchedLiterally() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    // The criterion is built from the text as typed, so the apostrophe in D'ANG is not doubled by
    // the caller, unlike in the written criteria above.
    const bool found = rs.Find(db::Criterion::StartsWith("Nombre", typed));
    QCOMPARE(found, !expected.isEmpty());
    if (found) QCOMPARE(rs.Text("Nombre"), expected);
    rs.SetFilter(db::Criteria::Of(db::Criterion::ContainsText("Nombre", typed)));
    QCOMPARE(rs.RecordCount(), expected.isEmpty() ? 0 : 1);
  }

  void sortKeepsCurrentRowAndBookmarks() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    QVERIFY(rs.Find("NIbrutos = 1003"));
    const Recordset::Bookmark mark = rs.GetBookmark();
    rs.SetSort("NIbrutos DESC");
    // Sorting changes the order but not the current row, so 1003 is still there before MoveFirst
    // goes to 1007, the highest number.
    QCOMPARE(rs.Long("NIbrutos"), 1003);
    rs.MoveFirst();
    QCOMPARE(rs.Long("NIbrutos"), 1007);
    // The bookmark was taken under the order by name and must still lead to the same taxpayer
    // after the sort by number.
    rs.SetBookmark(mark);
    QCOMPARE(rs.Long("NIbrutos"), 1003);
    rs.SetSort("Nombre ASC, NIbrutos DESC");
    QCOMPARE(rs.Long("NIbrutos"), 1003);
    QCOMPARE(rs.Sort(), QString("Nombre ASC, NIbrutos DESC"));
  }

  void duplicateKeyKeepsEditPending() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    rs.AddNew();
    rs.SetValue("NIbrutos", 1001);
    rs.SetValue("Nombre", "OTRO");
    try {
      rs.Update();
      QFAIL("duplicate key must fail");
    } catch (const db::DbError& e) {
      QCOMPARE(e.Number(), db::kErrDuplicateKey);
    }
    // A failed Update keeps the new row and what was typed into it, so a form can ask for another
    // number and call Update again without filling in the rest.
    QCOMPARE(rs.EditMode(), db::adEditAdd);
    QCOMPARE(rs.Text("Nombre"), QString("OTRO"));
    // A retry with a free number goes through and the new row is current.
    rs.SetValue("NIbrutos", 1010);
    rs.Update();
    QCOMPARE(rs.EditMode(), db::adEditNone);
    QCOMPARE(rs.Long("NIbrutos"), 1010);
    QCOMPARE(cn_.Scalar("SELECT Nombre FROM Contribuyentes WHERE NIbrutos = 1010").toString(), QString("OTRO"));
    // Columns not written take their defaults, read back into the row.
    QCOMPARE(rs.Value("CodPostalFiscal").toInt(), 0);
    // toInt() gives 0 for a Null as well, so the check above alone would not tell a default of 0
    // from a missing one.
    QVERIFY(!rs.Value("CodPostalFiscal").isNull());
  }

  void cancelUpdateDropsTheEdit() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    rs.MoveFirst();
    const QString before = rs.Text("Nombre");
    rs.AddNew();
    rs.SetValue("NIbrutos", 2000);
    // Cancelling a new row makes the row that was current before AddNew current again. The second
    // half of the test cancels an edit of an existing row, which follows another path through
    // SetValue with no AddNew.
    rs.CancelUpdate();
    QCOMPARE(rs.EditMode(), db::adEditNone);
    QCOMPARE(rs.Text("Nombre"), before);
    rs.SetValue("Nombre", "CAMBIADO");
    rs.CancelUpdate();
    QCOMPARE(rs.Text("Nombre"), before);
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM Contribuyentes").toInt(), 8);
  }

  void movingNeverWritesAPendingEdit() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    QVERIFY(rs.Find("NIbrutos = 1001"));
    rs.SetValue("Nombre", "CAMBIADO AL PASAR");
    // Moving away drops the edit without an error. The taxpayer 1001 is seventh of eight by name,
    // so MoveNext lands on a row and MovePrevious returns to the same one.
    rs.MoveNext();
    rs.MovePrevious();
    QCOMPARE(rs.Text("Nombre"), QString("OCAMPO JUAN"));
    QCOMPARE(cn_.Scalar("SELECT Nombre FROM Contribuyentes WHERE NIbrutos = 1001").toString(), QString("OCAMPO JUAN"));
  }

  void updateThatChangesTheKeyMovesTheRow() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    QVERIFY(rs.Find("NIbrutos = 12"));
    rs.SetValue("NIbrutos", 1500);
    // The row still has 12 as its key in the table at this point, so it has to be found by the
    // number it was read with, not by the new one.
    rs.Update();
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM Contribuyentes WHERE NIbrutos = 12").toInt(), 0);
    QCOMPARE(cn_.Scalar("SELECT Nombre FROM Contribuyentes WHERE NIbrutos = 1500").toString(), QString("PROVISORIO"));
    // Only the changed column is written: an update with no change is a no-op.
    rs.SetValue("Nombre", "PROVISORIO");
    // The name set is the one already there, so nothing has changed, yet Update must still end the
    // edit.
    rs.Update();
    QCOMPARE(rs.EditMode(), db::adEditNone);
  }

  void deleteRemovesTheRowAndStandsOnTheNext() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    QVERIFY(rs.Find("NIbrutos = 1003"));  // NAVARRO, followed by ÑANDU
    rs.Delete();
    // The count drops at once, but the cursor stays at the place of the deleted row. MoveNext then
    // gives ÑANDU, number 1002; a cursor already moved on by Delete would skip it.
    QCOMPARE(rs.RecordCount(), 7);
    rs.MoveNext();
    QCOMPARE(rs.Long("NIbrutos"), 1002);
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM Contribuyentes WHERE NIbrutos = 1003").toInt(), 0);
  }

  void lockIsNotADuplicateKey() {
    // A second connection to the same file, so that the lock is a real one between two users of
    // the database.
    Connection other;
    other.Open(path_);
    // Declared after the connection, so it is destroyed first and rolls back while that connection
    // still exists.
    db::Transaction holding(other);  // rolled back at the end
    // Setting the name to itself changes no data but is a write, which makes this transaction hold
    // the lock.
    other.Execute("UPDATE Contribuyentes SET Nombre = Nombre WHERE NIbrutos = 1001");
    try {
      // The number 3000 is free, so the key cannot be the cause of the refusal. Callers that
      // answer a duplicate key by trying another number must be able to tell the two apart.
      cn_.Execute("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (3000, 'X')");
      QFAIL("a locked database must refuse the write");
    } catch (const db::DbError& e) {
      QVERIFY(e.Number() != db::kErrDuplicateKey);
      QCOMPARE(e.Number(), db::kErrLocked);
      QVERIFY(!e.Description().isEmpty());
    }
  }

  void syntaxErrorCarriesTheEngineText() {
    try {
      cn_.Execute("SELEC * FROM Contribuyentes");
      QFAIL("must fail");
    } catch (const db::DbError& e) {
      QCOMPARE(e.Number(), db::kErrSql);
      // The message of the engine has to come through, not just a general one, since it tells what
      // is wrong with the statement.
      QVERIFY(e.Description().contains("syntax error"));
    }
  }

  void jetDateLiterals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("translated");
    // The month comes first in the literal: 03/07 is the 7th of March and becomes 2016-03-07.
    QTest::newRow("literal") << "SELECT #03/07/2016#" << "SELECT '2016-03-07'";
    QTest::newRow("short") << "WHERE F >= #3/7/2016# AND G < #12/31/2100#" << "WHERE F >= '2016-03-07' AND G < '2100-12-31'";
    QTest::newRow("quoted stays") << "SELECT '#03/07/2016#'" << "SELECT '#03/07/2016#'";
    // The doubled apostrophe does not end the text, so the date after it is still inside the
    // quotes and stays.
    QTest::newRow("quote with doubled apostrophe") << "SELECT 'O''B #1/2/2003#'" << "SELECT 'O''B #1/2/2003#'";
    // There is no month 13, so the literal is left as it stands. The single # in quotes must not
    // be taken for the start of a date either.
    QTest::newRow("not a date") << "SELECT '#' || #13/45/2016#" << "SELECT '#' || #13/45/2016#";
    QTest::newRow("delete star") << "DELETE * FROM tmpHoja" << "DELETE FROM tmpHoja";
    // The star goes together with the blanks after it, while the leading blanks and the case of
    // the words stay.
    QTest::newRow("delete star, lower case") << "  delete *  from tmpRubroII" << "  delete from tmpRubroII";
    QTest::newRow("delete star and a date") << "DELETE * FROM Cotizacion WHERE Fecha = #3/7/2016#"
                                           << "DELETE FROM Cotizacion WHERE Fecha = '2016-03-07'";
    QTest::newRow("star in a text stays") << "SELECT 'DELETE * FROM x'" << "SELECT 'DELETE * FROM x'";
  }
  void jetDateLiterals() {
    QFETCH(QString, sql);
    QFETCH(QString, translated);
    QCOMPARE(Connection::TranslateSql(sql), translated);
  }

  // The report work tables are emptied with Jet's form of the statement.
  void deleteStarEmptiesATable() {
    cn_.Execute("INSERT INTO tmpHoja (Hoja, NIbrutos) VALUES (1, 1001), (2, 1001)");
    // Execute returns the number of rows deleted, here the two just inserted.
    QCOMPARE(cn_.Execute("DELETE * FROM tmpHoja"), 2);
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM tmpHoja").toInt(), 0);
    // The star form also works with a WHERE clause and a parameter; taxpayer 12 goes and seven
    // stay.
    QCOMPARE(cn_.Execute("DELETE * FROM Contribuyentes WHERE NIbrutos = ?", {12}), 1);
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM Contribuyentes").toInt(), 7);
  }

  // A text with a second statement is refused as a whole: nothing of it runs, nothing is skipped quietly.
  void aSecondStatementIsRefused() {
    try {
      // The first statement is valid by itself, so the name checked below shows that it did not
      // run before the second was noticed.
      cn_.Execute("UPDATE Contribuyentes SET Nombre = 'X' WHERE NIbrutos = 1001; DELETE FROM Contribuyentes");
      QFAIL("two statements must be refused");
    } catch (const db::DbError& e) {
      QCOMPARE(e.Number(), db::kErrSql);
      QVERIFY(e.Number() != db::kErrDuplicateKey);
    }
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM Contribuyentes").toInt(), 8);
    QCOMPARE(cn_.Scalar("SELECT Nombre FROM Contribuyentes WHERE NIbrutos = 1001").toString(), QString("OCAMPO JUAN"));
    Recordset rs;
    QVERIFY_THROWS_EXCEPTION(db::DbError, rs.Open(cn_, "SELECT * FROM Contribuyentes; DELETE FROM Contribuyentes"));
    // A failed open must not leave the recordset half open, or the next Open on it would be
    // refused as already open.
    QCOMPARE(rs.State(), db::adStateClosed);
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM Contribuyentes").toInt(), 8);
    // A closing semicolon and blanks are fine.
    QCOMPARE(cn_.Execute("UPDATE TSParametros SET Valor = 6 WHERE Tipo = 1; \n"), 1);
  }

  // The payment form sets the bar-code columns of its work table by position (22 to 27).
  void aFieldIsSetByItsPosition() {
    cn_.Execute("INSERT INTO tmpHeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo) "
                "VALUES (1001, 2016, 0, 3, 0)");
    Recordset rs;
    rs.Open(cn_, "SELECT tmpHeadDDJJMensual.* FROM tmpHeadDDJJMensual");
    // 29 columns make the positions 0 to 28 valid. The names at 22 and 27 are checked because a
    // column added before them would shift the values into the wrong fields.
    QCOMPARE(rs.FieldCount(), 29);
    QCOMPARE(rs.FieldName(22), QString("Barra_1"));
    QCOMPARE(rs.FieldName(27), QString("SBarra_3"));
    for (int i = 22; i <= 27; ++i) rs.SetValue(i, QString("B%1").arg(i));
    QCOMPARE(rs.Value(22).toString(), QString("B22"));
    rs.Update();
    QCOMPARE(cn_.Scalar("SELECT Barra_1 || '/' || SBarra_3 FROM tmpHeadDDJJMensual").toString(), QString("B22/B27"));
    // One position just below the first and one just past the last.
    for (int bad : {-1, 29}) {
      try {
        rs.SetValue(bad, "X");
        QFAIL("a position out of range must fail");
      } catch (const db::DbError& e) {
        QCOMPARE(e.Number(), db::kErrItemNotFound);
      }
    }
    // The refused calls must not start an edit either, or a later Update would find one pending.
    QCOMPARE(rs.EditMode(), db::adEditNone);
  }

  void dateLiteralIsStoredAsIsoText() {
    cn_.Execute("UPDATE Contribuyentes SET FechaInscripcion = #03/07/2016# WHERE NIbrutos = 1001");
    QCOMPARE(cn_.Scalar("SELECT FechaInscripcion FROM Contribuyentes WHERE NIbrutos = 1001").toString(), QString("2016-03-07"));
    // 2016 * 100 + 3 = 201603: Year and Month have to work on the ISO text that is stored.
    QCOMPARE(cn_.Scalar("SELECT Year(FechaInscripcion) * 100 + Month(FechaInscripcion) FROM Contribuyentes WHERE NIbrutos = 1001").toInt(), 201603);
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes WHERE NIbrutos = ?", {1001});
    QCOMPARE(rs.Date("FechaInscripcion"), QDate(2016, 3, 7));
    // The way back: a QDate set through the recordset is stored in the same ISO form, so both ways
    // of writing a date compare alike in SQL.
    rs.SetValue("FechaInscripcion", QDate(2017, 1, 31));
    rs.Update();
    QCOMPARE(cn_.Scalar("SELECT FechaInscripcion FROM Contribuyentes WHERE NIbrutos = 1001").toString(), QString("2017-01-31"));
  }

  void insertNamingOnlyTheKeysGivesZeros() {
    cn_.Execute("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (1001, 2016, 0)");
    QCOMPARE(cn_.Scalar("SELECT OtrosPagos + Depositado_1 + Depositado_12 FROM PagosDDJJ").toDouble(), 0.0);
    QVERIFY(!cn_.Scalar("SELECT Depositado_7 FROM PagosDDJJ").isNull());
    // Adding to a Null would leave it Null, so this kind of running total depends on the zero
    // default: 0 + 10.5 = 10.5.
    cn_.Execute("UPDATE PagosDDJJ SET Depositado_3 = Depositado_3 + 10.5");
    QCOMPARE(cn_.Scalar("SELECT Depositado_3 FROM PagosDDJJ").toDouble(), 10.5);
  }

  void sqlFunctions_data() {
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("IIf true") << "IIf(1 = 1, 'a', 'b')" << QVariant("a");
    QTest::newRow("IIf false") << "IIf(0, 'a', 'b')" << QVariant("b");
    // The leading blank is skipped and the reading stops at the first letter, which gives 12.5.
    QTest::newRow("Val") << "Val(' 12.5abc')" << QVariant(12.5);
    QTest::newRow("Val empty") << "Val('')" << QVariant(0);
    QTest::newRow("Format 00") << "Format(1, '00')" << QVariant("01");
    QTest::newRow("Format money") << "Format(1234.5, '#,##0.00')" << QVariant("1,234.50");
    // ñ matches Ñ whatever the case, the next row shows that N does not, and the last one that é
    // does match E.
    QTest::newRow("like Ñ") << "'NUÑEZ' LIKE '%ñe%'" << QVariant(1);
    QTest::newRow("like not N for Ñ") << "'NUÑEZ' LIKE '%NE%'" << QVariant(0);
    QTest::newRow("like accents") << "'Pérez' LIKE 'PEREZ'" << QVariant(1);
  }
  void sqlFunctions() {
    QFETCH(QString, expr);
    QFETCH(QVariant, expected);
    const QVariant got = cn_.Scalar("SELECT " + expr);
    // Compared as texts, since the engine may give a whole number or a real: 0 and 0.0 both read
    // "0".
    QCOMPARE(got.toString(), expected.toString());
  }

  // The transaction guard: a failure inside a nested guard or inside the outer one leaves the database as
  // it was and the level at 0, and the next transaction works; the level follows the engine when the
  // engine ends the transaction by itself.
  QString Dump() {
    // Gives the table as one text, with a line per row in key order, so that two states can be
    // compared at once. A Null and an empty text look the same in it. Although it stands among the
    // slots, Qt Test does not run it as a test, because it returns a value.
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY NIbrutos");
    QStringList rows;
    for (int r = 0; r < rs.RecordCount(); ++r) {
      QStringList row;
      for (int c = 0; c < rs.FieldCount(); ++c) row << rs.ValueAt(r, c).toString();
      rows << row.join('|');
    }
    return rows.join('\n');
  }
  void transactionGuard_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("failure inside the nested guard") << "inner";
    QTest::newRow("failure in the outer guard after the nested one committed") << "outer";
    QTest::newRow("the engine rolled back by itself") << "engine";
  }
  void transactionGuard() {
    QFETCH(QString, where);
    const QString before = Dump();
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY NIbrutos");
    try {
      db::Transaction outer(cn_);
      QCOMPARE(cn_.TransactionLevel(), 1);
      // The current row is the first by number, taxpayer 12, so by the time of the failure there
      // is a change from the outer level and a delete from the nested one to undo.
      rs.SetValue("Nombre", "CAMBIADO");
      rs.Update();
      {
        db::Transaction inner(cn_);
        QCOMPARE(cn_.TransactionLevel(), 2);
        cn_.Execute("DELETE FROM Contribuyentes WHERE NIbrutos = 1002");
        // Number 1001 is taken, so this throws before the nested guard commits, and both guards
        // are left by the exception.
        if (where == "inner") cn_.Execute("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (1001, 'DUPLICADO')");
        inner.Commit();
      }
      QCOMPARE(cn_.TransactionLevel(), 1);
      // The nested guard has committed by now, yet its delete of 1002 must still be undone with
      // the outer transaction.
      if (where == "outer") throw std::runtime_error("falla a mitad de camino");
      // Ends the transaction behind the backs of the guards. The commit below must not pass as a
      // success then: reaching QFAIL fails the test.
      if (where == "engine") cn_.Execute("ROLLBACK");  // as some engine errors do
      outer.Commit();
      QFAIL("the guard committed");
    } catch (const std::exception&) {
    }
    QCOMPARE(cn_.TransactionLevel(), 0);
    QCOMPARE(Dump(), before);
    // A guard that finds its transaction already ended by the engine must not report that as a
    // failed rollback.
    QVERIFY(db::TakeRollbackFailures().isEmpty());
    // The recordset shows the rows as they are again.
    QCOMPARE(rs.RecordCount(), 8);
    QVERIFY(rs.Find("NIbrutos = 1001"));
    QCOMPARE(rs.Text("Nombre"), QString("OCAMPO JUAN"));
    // The next transaction works.
    {
      db::Transaction tx(cn_);
      cn_.Execute("UPDATE Contribuyentes SET Nombre = 'NUEVO' WHERE NIbrutos = 1003");
      tx.Commit();
    }
    QCOMPARE(cn_.TransactionLevel(), 0);
    QCOMPARE(cn_.Scalar("SELECT Nombre FROM Contribuyentes WHERE NIbrutos = 1003").toString(), QString("NUEVO"));
  }

  // A numeric column takes numbers only: a text that is a number is stored as the number, an empty text
  // as Null, and anything else is refused with the type-mismatch error before anything is stored.
  void numericColumnsTakeNumbersOnly_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("storedType");
    QTest::newRow("letters into INTEGER") << "CantidadSucursales" << QVariant("abc") << true << "";
    // A text that merely starts with digits is refused as a whole; the 12 is not taken from it.
    QTest::newRow("digits and letters into INTEGER") << "NroDocS" << QVariant("12a") << true << "";
    QTest::newRow("comma decimal into INTEGER") << "NroDocS" << QVariant("2,5") << true << "";
    QTest::newRow("number text into INTEGER") << "NroDocS" << QVariant("30111222") << false << "integer";
    QTest::newRow("number into INTEGER") << "NroDocS" << QVariant(30111222) << false << "integer";
    QTest::newRow("empty text is Null") << "NroDocS" << QVariant("") << false << "null";
    QTest::newRow("text into TEXT") << "Nombre" << QVariant("abc") << false << "text";
  }
  void numericColumnsTakeNumbersOnly() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, refused);
    QFETCH(QString, storedType);
    const QString before = Dump();
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes WHERE NIbrutos = 1001");
    if (refused) {
      try {
        rs.SetValue(column, value);
        QFAIL("the value was taken");
      } catch (const db::DbError& e) {
        QCOMPARE(e.Number(), db::kErrTypeMismatch);
      }
      // The refused value left no edit behind, so this Update has nothing to write and the whole
      // table compares equal.
      rs.Update();
      QCOMPARE(Dump(), before);
      return;
    }
    rs.SetValue(column, value);
    rs.Update();
    // typeof() shows how the value is kept: "30111222" has to be an integer in the table, not a
    // text that looks like one.
    QCOMPARE(cn_.Scalar(QString("SELECT typeof(%1) FROM Contribuyentes WHERE NIbrutos = 1001").arg(column)).toString(),
             storedType);
  }

  void rollbackPutsRecordsetRowsBack() {
    Recordset rs;
    rs.Open(cn_, "SELECT * FROM Contribuyentes ORDER BY Nombre");
    QVERIFY(rs.Find("NIbrutos = 1001"));
    cn_.BeginTrans();
    rs.SetValue("Nombre", "DENTRO DE LA TRANSACCION");
    rs.Update();
    cn_.BeginTrans();  // nested: a savepoint
    rs.AddNew();
    rs.SetValue("NIbrutos", 4000);
    rs.Update();
    // Committing the nested level releases its savepoint and makes nothing permanent; the rollback
    // of the outer level still removes row 4000.
    cn_.CommitTrans();
    cn_.RollbackTrans();
    QCOMPARE(cn_.Scalar("SELECT count(*) FROM Contribuyentes WHERE NIbrutos = 4000").toInt(), 0);
    QCOMPARE(cn_.Scalar("SELECT Nombre FROM Contribuyentes WHERE NIbrutos = 1001").toString(), QString("OCAMPO JUAN"));
    // The added row has to leave the open recordset too, which brings it back from nine rows to
    // eight.
    QCOMPARE(rs.RecordCount(), 8);
    // Find runs forward from the current row, and after the rollback that row may lie past 1001.
    rs.MoveFirst();
    QVERIFY(rs.Find("NIbrutos = 1001"));
    QCOMPARE(rs.Text("Nombre"), QString("OCAMPO JUAN"));
  }

  void shapedRecordsetCarriesChildAndAggregate() {
    cn_.Execute("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, AgenteRetencion, ImporteRetenido) "
                "VALUES (1001, 2016, 0, 3, '2016-03-10', 'A1', 1, 10.25), (1001, 2016, 0, 3, '2016-03-11', 'A2', 1, 4.75), "
                "(1002, 2016, 0, 3, '2016-03-11', 'B1', 1, 1)");
    db::ShapeSpec shape;
    shape.childName = "Det";
    shape.childSql = "SELECT NIbrutos, Anticipo, ImporteRetenido FROM RetencionesxDDJJ";
    // Pairs a column of the parent with the column of the child it must equal. The child query has
    // no WHERE of its own: this pair decides which of its rows belong to a taxpayer.
    shape.relate = {{"NIbrutos", "NIbrutos"}};
    shape.aggregateName = "Total";
    shape.aggregateOf = "ImporteRetenido";
    Recordset rs;
    rs.OpenShaped(cn_, "SELECT NIbrutos, Nombre FROM Contribuyentes WHERE NIbrutos IN (1001, 1002, 1003) ORDER BY NIbrutos", {}, shape);
    // 10.25 + 4.75 = 15.0, the two rows of taxpayer 1001; the row of 1002 is left out.
    QCOMPARE(rs.Double("Total"), 15.0);
    // Child gives the rows that belong to the current parent row, so it is asked for again after a
    // move.
    QCOMPARE(rs.Child("Det")->RecordCount(), 2);
    rs.MoveNext();
    QCOMPARE(rs.Double("Total"), 1.0);
    rs.MoveNext();
    QCOMPARE(rs.Value("Total").toDouble(), 0.0);
    QVERIFY(!rs.Value("Total").isNull());
    QVERIFY(rs.Child("Det")->Eof());
  }

  void missingDatabaseIsReportedAndNotCreated() {
    const QString missing = QDir(dir_.path()).absoluteFilePath("NOEXISTE.mdb");
    // A connection of its own, since cn_ already has the test database open.
    Connection cn;
    try {
      cn.Open(missing);
      QFAIL("must fail");
    } catch (const db::DbError& e) {
      // The message must contain the full path, so that a user can see which file was looked for.
      QVERIFY(e.Description().contains(missing));
    }
    // An engine that creates a file on opening would leave an empty database here, and the next
    // start would find it and take it for the real one.
    QVERIFY(!QFileInfo::exists(missing));
  }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
