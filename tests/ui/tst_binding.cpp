// Data binding: the binder's round trip between controls and a recordset, suspension during edits, the
// grid following and moving the recordset, the data combo, the masked box and the nullable date picker.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/binding.h"

using db::Connection;
using db::Recordset;
using namespace ui;

class TstBinding : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  Connection cn_;

  // The controls of a small register window over Personas, bound to its rows in Id order; the type combo
  // lists Tipos in Tipo order. Both recordsets are read from the connection given.
  struct Window {
    Recordset tipos;
    Recordset rs;
    QWidget w;
    QLineEdit* txtNombre = new QLineEdit(&w);
    MaskedEdit* txtCuit = new MaskedEdit(QStringLiteral("##-########-#"), &w);
    MaskedEdit* txtDocumento = new MaskedEdit(QStringLiteral("########-#"), &w);
    MaskedEdit* txtNIbrutos = new MaskedEdit(QStringLiteral("######-#"), &w);
    QLineEdit* txtImporte = new QLineEdit(&w);
    QCheckBox* chkActivo = new QCheckBox(&w);
    NullableDateEdit* dpFechaAlta = new NullableDateEdit(&w);
    DataCombo* dcTipo = new DataCombo(&w);
    Binder binder;

    explicit Window(Connection& cn) {
      tipos.Open(cn, QStringLiteral("SELECT * FROM Tipos ORDER BY Tipo"));
      rs.Open(cn, QStringLiteral("SELECT * FROM Personas ORDER BY Id"));
      dcTipo->SetRowSource(&tipos, QStringLiteral("Detalle"), QStringLiteral("Tipo"));
      BindTo(&rs);
    }
    void BindTo(Recordset* rows) {
      binder.SetRecordset(rows);
      binder.Bind(txtNombre, QStringLiteral("Nombre"));
      binder.Bind(txtCuit, QStringLiteral("Cuit"));
      binder.Bind(txtDocumento, QStringLiteral("Documento"), BindAs::Digits);
      binder.Bind(txtNIbrutos, QStringLiteral("NIbrutos"), BindAs::Number);
      binder.Bind(txtImporte, QStringLiteral("Importe"), BindAs::Number);
      binder.Bind(chkActivo, QStringLiteral("Activo"));
      binder.Bind(dpFechaAlta, QStringLiteral("FechaAlta"));
      binder.Bind(dcTipo, QStringLiteral("Tipo"));
    }
  };

  QVariant Stored(const QString& column, int id) {
    return cn_.Scalar(QStringLiteral("SELECT %1 FROM Personas WHERE Id = ?").arg(column), {id});
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("binding.db"));
    QFile::remove(path);
    cn_.Create(path);
    cn_.ExecuteScript(QStringLiteral(
        "CREATE TABLE Personas (Id INTEGER PRIMARY KEY, Nombre TEXT, Cuit TEXT, Documento TEXT, "
        "NIbrutos INTEGER, Importe REAL, Activo INTEGER DEFAULT 1, FechaAlta TEXT, Tipo INTEGER DEFAULT 3);"
        "CREATE TABLE Tipos (Tipo INTEGER PRIMARY KEY, Detalle TEXT);"
        "INSERT INTO Tipos VALUES (0, 'SIN DATO'), (1, 'GANADERO'), (2, 'GALPONERO'), (3, 'COMERCIO');"
        "INSERT INTO Personas VALUES (1, 'OCAMPO JUAN', '20-12345678-9', '123456789', 10012, 1234.5, 1, "
        "'2016-03-07', 1);"
        "INSERT INTO Personas VALUES (2, 'ÑANDU SRL', NULL, NULL, NULL, NULL, 0, NULL, 2);"
        "INSERT INTO Personas VALUES (3, 'RARO SA', '30-11111111-1', NULL, 99, NULL, 0, NULL, 99);"));
  }
  void cleanup() { cn_.Close(); }

  void refreshShowsTheCurrentRow() {
    Window win(cn_);
    Recordset& rs = win.rs;
    QCOMPARE(win.txtNombre->text(), QStringLiteral("OCAMPO JUAN"));
    QCOMPARE(win.txtCuit->Text(), QStringLiteral("20-12345678-9"));
    QCOMPARE(win.txtDocumento->Text(), QStringLiteral("12345678-9"));
    QCOMPARE(win.txtNIbrutos->Text(), QStringLiteral("  1001-2"));
    QCOMPARE(win.txtImporte->text(), QStringLiteral("1234.5"));
    QVERIFY(win.chkActivo->isChecked());
    QCOMPARE(win.dpFechaAlta->Value(), QVariant(QDate(2016, 3, 7)));
    QCOMPARE(win.dcTipo->Text(), QStringLiteral("GANADERO"));
    QCOMPARE(win.dcTipo->BoundValue().toInt(), 1);

    // A row of Nulls empties every control.
    rs.MoveNext();
    QCOMPARE(win.txtNombre->text(), QStringLiteral("ÑANDU SRL"));
    QCOMPARE(win.txtCuit->Text(), QString());
    QCOMPARE(win.txtNIbrutos->Text(), QString());
    QCOMPARE(win.txtImporte->text(), QString());
    QVERIFY(!win.chkActivo->isChecked());
    QVERIFY(win.dpFechaAlta->IsNull());
    QCOMPARE(win.dcTipo->Text(), QStringLiteral("GALPONERO"));

    // Past the last row there is no row: empty controls.
    rs.MoveLast();
    rs.MoveNext();
    QVERIFY(rs.Eof());
    QCOMPARE(win.txtNombre->text(), QString());
    QCOMPARE(win.dcTipo->currentIndex(), -1);
    QVERIFY(win.dpFechaAlta->IsNull());
  }

  void writeRoundTrip() {
    Window win(cn_);
    Recordset& rs = win.rs;
    win.binder.SetSuspended(true);  // edit mode

    win.txtNombre->setText(QStringLiteral("OCAMPO JUAN CARLOS"));
    win.txtCuit->SetText(QStringLiteral("27-87654321-0"));
    win.txtDocumento->SetText(QStringLiteral("8765432-1"));
    win.txtNIbrutos->SetText(QStringLiteral("2002-7"));
    win.txtImporte->setText(QStringLiteral("99.25"));
    win.chkActivo->setChecked(false);
    win.dpFechaAlta->SetValue(QVariant());
    win.dcTipo->SetBoundValue(3);
    QVERIFY(win.binder.Dirty());
    win.binder.Write();
    QCOMPARE(rs.EditMode(), db::adEditInProgress);
    rs.Update();

    QCOMPARE(Stored("Nombre", 1).toString(), QStringLiteral("OCAMPO JUAN CARLOS"));
    QCOMPARE(Stored("Cuit", 1).toString(), QStringLiteral("27-87654321-0"));
    QCOMPARE(Stored("Documento", 1).toString(), QStringLiteral("87654321"));
    QCOMPARE(Stored("NIbrutos", 1).toLongLong(), 20027);
    QCOMPARE(Stored("Importe", 1).toDouble(), 99.25);
    QCOMPARE(Stored("Activo", 1).toInt(), 0);
    QVERIFY(Stored("FechaAlta", 1).isNull());
    QCOMPARE(Stored("Tipo", 1).toInt(), 3);

    // Saved: the window refreshes and edits again. A date and a check.
    win.binder.Refresh();
    QCOMPARE(win.txtDocumento->Text(), QStringLiteral(" 8765432-1"));
    QCOMPARE(win.txtNIbrutos->Text(), QStringLiteral("  2002-7"));
    win.dpFechaAlta->SetValue(QDate(2020, 12, 31));
    win.chkActivo->setChecked(true);
    win.binder.Write();
    rs.Update();
    QCOMPARE(Stored("FechaAlta", 1).toString(), QStringLiteral("2020-12-31"));
    QCOMPARE(Stored("Activo", 1).toInt(), 1);
  }

  void writeTouchesOnlyChangedColumns() {
    Window win(cn_);
    Recordset& rs = win.rs;

    // Nothing changed: no edit starts.
    win.binder.Write();
    QCOMPARE(rs.EditMode(), db::adEditNone);

    // A new row: only the typed columns are written, so the columns' defaults apply to the others.
    rs.AddNew();
    QCOMPARE(win.txtNombre->text(), QString());
    QVERIFY(!win.chkActivo->isChecked());
    QCOMPARE(win.dcTipo->currentIndex(), -1);
    win.binder.SetSuspended(true);
    win.txtNombre->setText(QStringLiteral("NUEVO"));
    win.binder.Write();
    rs.Update();
    const int id = cn_.Scalar(QStringLiteral("SELECT Id FROM Personas WHERE Nombre = 'NUEVO'")).toInt();
    QVERIFY(id > 0);
    QCOMPARE(Stored("Activo", id).toInt(), 1);
    QCOMPARE(Stored("Tipo", id).toInt(), 3);
    QVERIFY(Stored("Cuit", id).isNull());
  }

  void unlistedAndUnboundComboValuesAreKept() {
    Window win(cn_);
    Recordset& rs = win.rs;

    // Tipo 99 is not in the list: the combo shows nothing, and a write does not turn it into Null.
    rs.MoveLast();
    QCOMPARE(win.dcTipo->currentIndex(), -1);
    win.binder.SetSuspended(true);
    win.txtNombre->setText(QStringLiteral("RARO SOCIEDAD ANONIMA"));
    win.binder.Write();
    rs.Update();
    QCOMPARE(Stored("Tipo", 3).toInt(), 99);
    QCOMPARE(Stored("NIbrutos", 3).toInt(), 99);

    // An emptied data field unbinds the combo: it neither follows the row nor writes.
    win.binder.SetSuspended(false);
    rs.MoveFirst();
    QCOMPARE(win.dcTipo->BoundValue().toInt(), 1);
    win.dcTipo->setProperty("DataField", QString());
    rs.MoveNext();
    QCOMPARE(win.dcTipo->BoundValue().toInt(), 1);  // still row 1's
    win.binder.SetSuspended(true);
    win.dcTipo->SetBoundValue(0);
    win.txtNombre->setText(QStringLiteral("OTRO"));
    win.binder.Write();
    rs.Update();
    QCOMPARE(Stored("Tipo", 2).toInt(), 2);
    QCOMPARE(Stored("Nombre", 2).toString(), QStringLiteral("OTRO"));

    // Binding again brings it back.
    win.binder.Bind(win.dcTipo, QStringLiteral("Tipo"));
    QCOMPARE(win.dcTipo->BoundValue().toInt(), 2);
  }

  void suspendedRefreshKeepsWhatWasTyped() {
    Window win(cn_);
    Recordset& rs = win.rs;

    win.binder.SetSuspended(true);
    win.txtNombre->setText(QStringLiteral("TECLEADO"));
    win.dpFechaAlta->SetValue(QDate(2001, 1, 2));
    // A cursor move, a pending edit rolled back and a requery leave the typed values alone.
    rs.MoveNext();
    QCOMPARE(win.txtNombre->text(), QStringLiteral("TECLEADO"));
    {
      db::Transaction tx(cn_);  // rolled back
      win.binder.Write();
    }
    rs.CancelUpdate();
    rs.Requery();
    QCOMPARE(win.txtNombre->text(), QStringLiteral("TECLEADO"));
    QCOMPARE(win.dpFechaAlta->Value(), QVariant(QDate(2001, 1, 2)));

    // Back in view mode the controls follow the recordset again.
    win.binder.SetSuspended(false);
    rs.MoveNext();
    QCOMPARE(win.txtNombre->text(), QStringLiteral("ÑANDU SRL"));
    QVERIFY(win.dpFechaAlta->IsNull());
  }

  void writeAgainAfterAFailedSave() {
    Window win(cn_);
    Recordset& rs = win.rs;
    win.binder.SetSuspended(true);
    win.txtNombre->setText(QStringLiteral("CAMBIADO"));
    win.binder.Write();
    rs.CancelUpdate();  // the pending change is gone, the control keeps it
    QCOMPARE(win.txtNombre->text(), QStringLiteral("CAMBIADO"));
    win.binder.Write();  // written again from the control
    rs.Update();
    QCOMPARE(Stored("Nombre", 1).toString(), QStringLiteral("CAMBIADO"));
  }

  // Text that is no number never reaches a numeric column through a bound box, however it got into the
  // box (the program's setText stands in for a paste that slipped past a box without a rule): the write
  // is refused with the type-mismatch error and the row keeps its number.
  void aBoundNumberColumnNeverReceivesText() {
    Window win(cn_);
    Recordset& rs = win.rs;
    win.binder.SetSuspended(true);
    win.txtImporte->setText(QStringLiteral("abc"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, win.binder.Write());
    rs.Update();
    QCOMPARE(cn_.Scalar(QStringLiteral("SELECT typeof(Importe) FROM Personas WHERE Id = 1")).toString(),
             QStringLiteral("real"));
    QCOMPARE(Stored("Importe", 1).toDouble(), 1234.5);
    win.txtImporte->setText(QStringLiteral("2.5"));
    win.binder.Write();
    rs.Update();
    QCOMPARE(Stored("Importe", 1).toDouble(), 2.5);
  }

  void valueSetByCodeFollowsWithoutTouchingOthers() {
    Window win(cn_);
    Recordset& rs = win.rs;
    win.txtNombre->setText(QStringLiteral("A MEDIO ESCRIBIR"));
    rs.SetValue(QStringLiteral("Tipo"), 2);
    QCOMPARE(win.dcTipo->Text(), QStringLiteral("GALPONERO"));
    QCOMPARE(win.txtNombre->text(), QStringLiteral("A MEDIO ESCRIBIR"));

    // While suspended a column set by code is shown on request.
    win.binder.SetSuspended(true);
    rs.SetValue(QStringLiteral("Tipo"), 3);
    QCOMPARE(win.dcTipo->BoundValue().toInt(), 2);
    win.binder.RefreshField(QStringLiteral("tipo"));
    QCOMPARE(win.dcTipo->BoundValue().toInt(), 3);
    QCOMPARE(win.txtNombre->text(), QStringLiteral("A MEDIO ESCRIBIR"));
  }

  void gridSelectionAndCurrentRow() {
    Recordset rs;
    rs.Open(cn_, QStringLiteral("SELECT * FROM Personas ORDER BY Id"));
    DataGrid grid;
    grid.setObjectName(QStringLiteral("DataGrid1"));
    grid.resize(500, 300);
    grid.SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("Nº Ing.Brutos"), QStringLiteral("######-#")},
                     {QStringLiteral("Nombre"), QStringLiteral("  Nombre"), QString()},
                     {QStringLiteral("FechaAlta"), QString(), QString()}});
    QSignalSpy rowCol(&grid, &DataGrid::RowColChange);
    grid.SetDataSource(&rs);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.model()->columnCount(), 3);
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nº Ing.Brutos"));
    QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("FechaAlta"));
    QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("1001-2"));
    QCOMPARE(grid.model()->index(0, 2).data().toString(), QStringLiteral("07/03/2016"));
    QCOMPARE(grid.model()->index(1, 0).data().toString(), QString());
    QVERIFY(!(grid.model()->index(0, 1).flags() & Qt::ItemIsEditable));
    QCOMPARE(grid.Row(), 0);

    // The user clicks the third row: the recordset moves there.
    rowCol.clear();
    const QRect cell = grid.visualRect(grid.model()->index(2, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(rs.AbsolutePosition(), 2);
    QCOMPARE(rs.Text(QStringLiteral("Nombre")), QStringLiteral("RARO SA"));
    QCOMPARE(rowCol.size(), 1);
    QCOMPARE(rowCol.first().at(0).toInt(), 0);  // the previous row

    // The keyboard moves it too.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(rs.AbsolutePosition(), 1);

    // The recordset moves: the grid selects its row and says so.
    rowCol.clear();
    rs.MoveFirst();
    QCOMPARE(grid.Row(), 0);
    QVERIFY(grid.selectionModel()->isRowSelected(0, QModelIndex()));
    QCOMPARE(rowCol.size(), 1);

    // No current row: nothing selected.
    QVERIFY(!rs.Find(QStringLiteral("Nombre = 'NADIE'")));
    QCOMPARE(grid.Row(), -1);
    QVERIFY(!grid.selectionModel()->hasSelection());

    // A sort reorders the grid and keeps the row; a filter shows fewer rows.
    rs.MoveFirst();
    rs.SetSort(QStringLiteral("Nombre DESC"));
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("RARO SA"));
    QCOMPARE(grid.Row(), rs.AbsolutePosition());
    rs.SetFilter(QStringLiteral("Activo = 0"));
    QCOMPARE(grid.model()->rowCount(), 2);
    QCOMPARE(grid.Row(), 0);

    // Detached, the grid is empty.
    grid.SetDataSource(nullptr);
    QCOMPARE(grid.model()->rowCount(), 0);
  }

  void gridShowsAnUpdateAndAnAddedRow() {
    Recordset rs;
    rs.Open(cn_, QStringLiteral("SELECT Id, Nombre, Importe FROM Personas ORDER BY Id"));
    DataGrid grid;
    grid.SetDataSource(&rs);
    QCOMPARE(grid.model()->index(0, 2).data().toString(), QStringLiteral("1234.5"));
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    rs.SetValue(QStringLiteral("Nombre"), QStringLiteral("NUEVO NOMBRE"));
    rs.Update();
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("NUEVO NOMBRE"));
    rs.AddNew();
    rs.SetValue(QStringLiteral("Nombre"), QStringLiteral("AGREGADO"));
    rs.Update();
    QCOMPARE(grid.model()->rowCount(), 4);
    QCOMPARE(grid.Row(), 3);
    QCOMPARE(grid.model()->index(3, 1).data().toString(), QStringLiteral("AGREGADO"));
  }

  void dataComboValueAndText() {
    Recordset tipos;
    tipos.Open(cn_, QStringLiteral("SELECT * FROM Tipos ORDER BY Detalle"));
    DataCombo dc;
    dc.setObjectName(QStringLiteral("dcTipo"));
    QSignalSpy change(&dc, &DataCombo::Change);
    dc.SetRowSource(&tipos, QStringLiteral("Detalle"), QStringLiteral("Tipo"));
    QCOMPARE(dc.count(), 4);
    QCOMPARE(dc.currentIndex(), -1);
    QVERIFY(dc.BoundValue().isNull());
    QCOMPARE(dc.BoundText(), QString());
    QCOMPARE(change.size(), 0);

    dc.SetBoundValue(QStringLiteral("2"));  // text finds the number
    QCOMPARE(dc.Text(), QStringLiteral("GALPONERO"));
    QCOMPARE(dc.BoundValue(), QVariant(qlonglong(2)));
    QCOMPARE(dc.BoundText(), QStringLiteral("2"));
    QCOMPARE(change.size(), 1);
    dc.SetBoundValue(2);  // the same: no change
    QCOMPARE(change.size(), 1);

    dc.SetBoundText(QStringLiteral("0"));
    QCOMPARE(dc.Text(), QStringLiteral("SIN DATO"));
    dc.SetText(QStringLiteral("comercio"));
    QCOMPARE(dc.BoundValue().toInt(), 3);
    dc.SetBoundValue(42);
    QCOMPARE(dc.currentIndex(), -1);
    QCOMPARE(dc.Text(), QString());

    // Reading the list again keeps the chosen value and announces nothing.
    dc.SetBoundValue(1);
    change.clear();
    tipos.Requery();
    QCOMPARE(dc.BoundValue().toInt(), 1);
    QCOMPARE(change.size(), 0);
    // A value chosen before the list was there is chosen once it is.
    DataCombo late;
    late.SetBoundValue(3);
    late.SetRowSource(&tipos, QStringLiteral("Detalle"), QStringLiteral("Tipo"));
    QCOMPARE(late.Text(), QStringLiteral("COMERCIO"));

    // The data field property.
    dc.SetDataField(QStringLiteral("Tipo"));
    QCOMPARE(dc.property("DataField").toString(), QStringLiteral("Tipo"));
  }

  void dataComboTypeAhead() {
    Recordset tipos;
    tipos.Open(cn_, QStringLiteral("SELECT * FROM Tipos ORDER BY Detalle"));
    DataCombo dc;
    dc.SetRowSource(&tipos, QStringLiteral("Detalle"), QStringLiteral("Tipo"));
    dc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dc));
    QTest::keyClicks(&dc, QStringLiteral("gal"));
    QCOMPARE(dc.Text(), QStringLiteral("GALPONERO"));
    QCOMPARE(dc.BoundValue().toInt(), 2);
  }

  void editableDataCombo() {
    Recordset tipos;
    tipos.Open(cn_, QStringLiteral("SELECT * FROM Tipos ORDER BY Detalle"));
    DataCombo dc;
    dc.setEditable(true);
    dc.SetRowSource(&tipos, QStringLiteral("Detalle"), QStringLiteral("Tipo"));
    QSignalSpy change(&dc, &DataCombo::Change);
    dc.SetText(QStringLiteral("galponero"));  // a listed text chooses its row
    QCOMPARE(dc.BoundValue().toInt(), 2);
    QCOMPARE(dc.Text(), QStringLiteral("GALPONERO"));
    QVERIFY(change.size() >= 1);
    change.clear();
    dc.SetText(QStringLiteral("OTRA COSA"));  // an unlisted text stays typed and stands for nothing
    QCOMPARE(dc.Text(), QStringLiteral("OTRA COSA"));
    QVERIFY(dc.BoundValue().isNull());
    QCOMPARE(change.size(), 1);
    dc.SetBoundValue(1);
    QCOMPARE(dc.Text(), QStringLiteral("GANADERO"));
    QCOMPARE(dc.BoundValue().toInt(), 1);
  }

  void maskedEdit_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clip");
    QTest::newRow("cuit laid out") << "##-########-#" << "20-12345678-9" << "20-12345678-9" << "20123456789";
    QTest::newRow("cuit digits") << "##-########-#" << "20123456789" << "20-12345678-9" << "20123456789";
    QTest::newRow("registration number") << "######-#" << "10012" << "  1001-2" << "10012";
    QTest::newRow("registration number shown") << "######-#" << "1001-2" << "  1001-2" << "10012";
    // The number 0 set by the program shows empty: a 0 kept in the check digit's place would be kept in
    // front of what the user types next.
    QTest::newRow("zero") << "######-#" << "0" << "" << "";
    QTest::newRow("zero laid out") << "######-#" << "000000-0" << "" << "";
    QTest::newRow("ten") << "######-#" << "10" << "     1-0" << "10";
    QTest::newRow("agent") << "#####-#" << "123456" << "12345-6" << "123456";
    QTest::newRow("document padded") << "########-#" << " 12345678" << " 1234567-8" << "12345678";
    QTest::newRow("partial laid out") << "##-########-#" << "20-123     - " << "20-123     - " << "20123";
    QTest::newRow("letters dropped") << "######-#" << "ab12c" << "     1-2" << "12";
    QTest::newRow("empty") << "##-########-#" << "" << "" << "";
    QTest::newRow("too long keeps the last") << "#####-#" << "987654321" << "65432-1" << "654321";
  }

  void maskedEdit() {
    QFETCH(QString, mask);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, clip);
    MaskedEdit e(mask);
    e.SetText(input);
    QCOMPARE(e.Text(), text);
    QCOMPARE(e.ClipText(), clip);
    QCOMPARE(e.IsEmpty(), clip.isEmpty());
  }

  void maskedEditTyping() {
    MaskedEdit e(QStringLiteral("##-########-#"));
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.setFocus();
    e.setCursorPosition(0);
    QTest::keyClicks(&e, QStringLiteral("20x123"));  // the letter is refused by the mask
    QCOMPARE(e.ClipText(), QStringLiteral("20123"));
    QCOMPARE(e.Text(), QStringLiteral("20-123     - "));
    e.SetText(QString());
    QCOMPARE(e.Text(), QString());
  }

  void nullableDatePicker() {
    NullableDateEdit dp;
    dp.setObjectName(QStringLiteral("dpFechaCese"));
    QSignalSpy change(&dp, &NullableDateEdit::Change);
    QVERIFY(dp.IsNull());
    QVERIFY(!dp.CheckBox()->isChecked());
    QVERIFY(!dp.DateEdit()->isEnabled());
    QCOMPARE(dp.DateEdit()->displayFormat(), QStringLiteral("dd/MM/yyyy"));

    dp.SetValue(QStringLiteral("2016-03-07"));
    QCOMPARE(dp.Value(), QVariant(QDate(2016, 3, 7)));
    QCOMPARE(dp.DateEdit()->text(), QStringLiteral("07/03/2016"));
    QVERIFY(dp.CheckBox()->isChecked());
    QCOMPARE(change.size(), 1);
    dp.SetValue(QDate(2016, 3, 7));  // the same value: no change
    QCOMPARE(change.size(), 1);

    // The user clears it, and ticks it again: the date shown before comes back.
    dp.CheckBox()->click();
    QVERIFY(dp.IsNull());
    QCOMPARE(change.size(), 2);
    dp.CheckBox()->click();
    QCOMPARE(dp.Date(), QDate(2016, 3, 7));
    QCOMPARE(change.size(), 3);
    dp.DateEdit()->setDate(QDate(2017, 1, 31));
    QCOMPARE(dp.Date(), QDate(2017, 1, 31));
    QCOMPARE(change.size(), 4);

    // Null, empty text or no date empties it.
    for (const QVariant& v : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("no es fecha"))}) {
      dp.SetValue(QDate(2000, 1, 1));
      dp.SetValue(v);
      QVERIFY(dp.IsNull());
      QVERIFY(!dp.DateEdit()->isEnabled());
    }

    // A fresh picker ticked by the user starts at today.
    NullableDateEdit fresh;
    fresh.CheckBox()->click();
    QCOMPARE(fresh.Date(), QDate::currentDate());
  }

  // Typing a date digit by digit passes through other dates (01/02/2210 on the way from 10/05/2010 to
  // 01/02/2015): only the date typed whole is announced, so no handler acts on a date never meant.
  void datesPassedWhileTypingAreNotAnnounced() {
    NullableDateEdit dp;
    dp.SetValue(QDate(2010, 5, 10));
    QSignalSpy change(&dp, &NullableDateEdit::valueChanged);
    dp.DateEdit()->setCursorPosition(0);
    QTest::keyClicks(dp.DateEdit(), QStringLiteral("0102201"));
    QCOMPARE(change.size(), 0);
    QTest::keyClicks(dp.DateEdit(), QStringLiteral("5"));
    QCOMPARE(change.size(), 1);
    QCOMPARE(change.at(0).at(0), QVariant(QDate(2015, 2, 1)));
    QCOMPARE(dp.Value(), QVariant(QDate(2015, 2, 1)));
  }

  void displayText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QVariant() << QString() << QString();
    QTest::newRow("iso date") << QVariant(QStringLiteral("2016-03-07")) << QString() << QStringLiteral("07/03/2016");
    QTest::newRow("date") << QVariant(QDate(2016, 3, 7)) << QString() << QStringLiteral("07/03/2016");
    QTest::newRow("whole") << QVariant(qlonglong(10012)) << QString() << QStringLiteral("10012");
    QTest::newRow("decimal") << QVariant(2.5) << QString() << QStringLiteral("2.5");
    QTest::newRow("mask") << QVariant(qlonglong(10012)) << QStringLiteral("######-#") << QStringLiteral("1001-2");
    QTest::newRow("amount") << QVariant(1234.5) << QStringLiteral("#,##0.00") << QStringLiteral("1,234.50");
    QTest::newRow("text") << QVariant(QStringLiteral("2016-3-7 no")) << QString() << QStringLiteral("2016-3-7 no");
  }

  void displayText() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(DisplayText(value, format), text);
  }
};

QTEST_MAIN(TstBinding)
#include "tst_binding.moc"
