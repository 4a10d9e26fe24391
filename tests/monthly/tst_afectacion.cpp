// Posting an advance into its annual declaration after a print, and attaching and detaching one by hand
// through frmAfectarDDJJAnual: what each writes, that an answer other than Yes writes nothing, that a
// failure half way changes nothing (so a retry never counts money twice), and Null dates and amounts.
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "monthly/afectacion.h"
#include "monthly/frmafectarddjjanual.h"
#include "monthly/reglas_mensual.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/declaraciones.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using namespace testsupport;

namespace {

// The helpers below bind kNib and kAnio and fix NroDDJJ at 0, so the rows they read or write
// belong to this one declaration.
constexpr qint64 kNib = 1001;
constexpr int kAnio = 2024;
// The activities stand for three cases after init: kSuper has both an advance line and an annual
// row, kHotel has a line but no annual row, and kMovil has an annual row but no line. Posting must
// therefore update, insert and clear respectively.
constexpr qint64 kSuper = 471121;
constexpr qint64 kHotel = 551021;
constexpr qint64 kMovil = 612001;

// The column name goes in with arg because SQL can bind values but not identifiers. Callers
// include the month in it, as in Fecha_3 or Depositado_12.
QVariant Pagos(const QString& column) {
  return Scalar(QStringLiteral("SELECT %1 FROM PagosDDJJ WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = 0")
                    .arg(column),
                {kNib, kAnio});
}
// The lookup includes Alicuota = 1, the rate AnualExistente inserts, because the annual table is
// read here by activity and rate together. A row posted at another rate would not be found.
QVariant Anual(qint64 actividad, const QString& column) {
  return Scalar(QStringLiteral("SELECT %1 FROM MontosImponiblesDDJJAnual WHERE NIbrutos = ? AND AnioDDJJ = ? AND "
                               "NroDDJJ = 0 AND Actividad = ? AND Alicuota = 1")
                    .arg(column),
                {kNib, kAnio, actividad});
}
// Both mes and nro are needed: an original and its rectification share the month but have separate
// rows, for example (3, 0) and (3, 1), each with its own Marca.
QVariant Cabecera(int mes, int nro, const QString& column) {
  return Scalar(QStringLiteral("SELECT %1 FROM HeadDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = 0 "
                               "AND Anticipo = ? AND NroAnticipo = ?")
                    .arg(column),
                {kNib, kAnio, mes, nro});
}
// The money columns of an advance, as the payment form leaves them.
void Importes(int mes, int nro, const QVariant& fechaPago, const QVariant& totalPago, double otrosAnticipos,
              double otrosPagos, double saldo, double retenciones, double saldoAnterior) {
  // The bound list must follow the order of the question marks: the seven amounts first, then the
  // key. The date and the total are QVariant so that a test can pass Null. Interest is always set
  // to 2 and 4, which gives the detach tests a value other than zero to see cleared.
  Exec(QStringLiteral("UPDATE HeadDDJJMensual SET FechaPago = ?, TotalPago = ?, OtrosAnticipos = ?, OtrosPagos = ?, "
                      "Saldo = ?, TotalRetenciones = ?, SaldoAnterior = ?, TasaInteres = 2, TotalIntereses = 4 "
                      "WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = 0 AND Anticipo = ? AND NroAnticipo = ?"),
       {fechaPago, totalPago, otrosAnticipos, otrosPagos, saldo, retenciones, saldoAnterior, kNib, kAnio, mes, nro});
}
// Fills two month columns of one annual row, so a test can tell the month being posted from one
// that must stay as it is. The two months must differ, since each names its own column.
void AnualExistente(qint64 actividad, int mes, double imponible, int otroMes, double otroImponible) {
  Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                      "Nomenclador, Imponible%1, Imponible%2) VALUES (?, ?, 0, ?, 1, 3, ?, ?)")
           .arg(mes)
           .arg(otroMes),
       {kNib, kAnio, actividad, imponible, otroImponible});
}
// Makes the advance the current row of rsHeadDDJJMensual, as the monthly window leaves it.
void Elegir(int mes, int nro) {
  // Called once the test's rows are in place. The month is searched first and the version second,
  // continuing from the row just found. In the other order, version 0 would match February's
  // advance before March's.
  de().HeadDDJJMensual(kNib, kAnio, 0);
  QVERIFY(de().rsHeadDDJJMensual.Find(QStringLiteral("Anticipo = %1").arg(mes)));
  QVERIFY(de().rsHeadDDJJMensual.Find(QStringLiteral("NroAnticipo = %1").arg(nro)));
}
// Makes the database itself refuse one kind of write on one table. In SQLite, RAISE(ABORT) undoes
// only the statement that fired the trigger and leaves the transaction open, so earlier writes
// vanish only if the code under test rolls them back. The trigger's name is fixed, so a database
// holds one at a time, and dropping "falla" lifts the failure.
void Falla(const QString& tabla, const QString& accion) {
  Exec(QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'sin espacio en disco'); END")
           .arg(accion, tabla));
}

}  // namespace

// The tests share one pattern: init builds a fresh database, the test adjusts rows, Elegir selects
// the advance, the posting function or the window acts on that current row, and Pagos, Anual and
// Cabecera read the tables back. Selection has to precede both the call and the window's
// construction, because neither is given the advance as an argument.
class TstAfectacion : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;

 private slots:
  // Lays out the figures the tests calculate from: 10 of other payments in the year, a February
  // advance, and a March advance with two lines. Changing a number here changes the expected
  // values throughout the class.
  void init() {
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    InsertTaxpayer(kNib, QStringLiteral("ALMACEN LA ESQUINA"));
    InsertAnnual(kNib, kAnio, 0, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    Exec(QStringLiteral("UPDATE PagosDDJJ SET OtrosPagos = 10"));
    InsertAdvance(kNib, kAnio, 0, 2, 0, true);
    InsertAdvance(kNib, kAnio, 0, 3, 0);
    // March in order: paid 300, other advances 20, other payments 5, balance 100, withheld 30,
    // previous balance 7. The amounts are all different, so a mixed-up column shows in the
    // results.
    Importes(3, 0, QStringLiteral("2024-04-15"), 300.0, 20, 5, 100, 30, 7);
    InsertLine(kNib, kAnio, 0, 3, 0, kSuper, 1, 1000.5);
    InsertLine(kNib, kAnio, 0, 3, 0, kHotel, 1, 200, 3);
    // March starts at 999, which differs from the line's 1000.5, so a test can tell whether the
    // month was replaced, added to or left alone.
    AnualExistente(kSuper, 3, 999, 2, 40);
    AnualExistente(kMovil, 3, 50, 2, 11);
  }
  void cleanup() { db_.reset(); }

  // ---------------------------------------------------------------- after a print

  void anyAnswerButYesWritesNothing_data() {
    QTest::addColumn<int>("respuesta");
    QTest::newRow("No") << int(ui::vbNo);
    // Zero stands for a question that was never put to the user, and it must behave like No.
    QTest::newRow("not asked") << 0;
  }
  void anyAnswerButYesWritesNothing() {
    QFETCH(int, respuesta);
    Elegir(3, 0);
    monthly::AfectarDDJJMensual(respuesta);
    QVERIFY(Pagos(QStringLiteral("Fecha_3")).isNull());
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 10.0);
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 999.0);
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 0);
    // Init leaves this table empty, so a single row here would mean that a balance was carried
    // without a Yes.
    QCOMPARE(CountRows(QStringLiteral("SaldosAnteriores")), qint64(0));
    // The list comes back unfiltered on its first row; the lines are the advance's.
    const db::Recordset& rs = de().rsHeadDDJJMensual;
    QCOMPARE(rs.Filter(), QString());
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.AbsolutePosition(), 0);
    // The two are March's supermarket and hotel lines, still loaded after the call although
    // nothing was posted.
    QCOMPARE(de().rsImpresionDDJJMovMensual.RecordCount(), 2);
  }

  void yesPostsTheMonth() {
    Elegir(3, 0);
    int si = ui::vbYes;
    monthly::AfectarDDJJMensual(si);
    // The month's payment: the date and TotalPago + OtrosAnticipos; the year's other payments accumulate.
    QCOMPARE(Pagos(QStringLiteral("Fecha_3")).toString(), QStringLiteral("2024-04-15"));
    // 300 paid plus 20 of other advances gives 320, while the year's other payments go from 10 to
    // 10 + 5 = 15.
    QCOMPARE(Pagos(QStringLiteral("Depositado_3")).toDouble(), 320.0);
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 15.0);
    // The month is replaced as a whole; other months stay.
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 1000.5);
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible2")).toDouble(), 40.0);
    // The advance has no line for this activity, so its old 50 for March must go to zero;
    // otherwise income no longer declared would stay in the annual figures.
    QCOMPARE(Anual(kMovil, QStringLiteral("Imponible3")).toDouble(), 0.0);
    QCOMPARE(Anual(kMovil, QStringLiteral("Imponible2")).toDouble(), 11.0);
    QCOMPARE(Anual(kHotel, QStringLiteral("Imponible3")).toDouble(), 200.0);
    QCOMPARE(Anual(kHotel, QStringLiteral("Unidades3")).toInt(), 3);
    QCOMPARE(Anual(kHotel, QStringLiteral("Nomenclador")).toInt(), 3);
    // The carried balance: 100 less 30 withheld.
    QCOMPARE(Scalar(QStringLiteral("SELECT Saldo FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = 3"), {kNib})
                 .toDouble(),
             70.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT SaldoRetencion FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = 3"),
                    {kNib})
                 .toDouble(),
             30.0);
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 1);
    const db::Recordset& rs = de().rsHeadDDJJMensual;
    QCOMPARE(rs.Filter(), QString());
    QCOMPARE(rs.AbsolutePosition(), 0);

    // Posting it again adds nothing.
    Elegir(3, 0);
    // The advance already carries Marca = 1 from the first call. Without that being respected, the
    // year's other payments would rise from 15 to 20.
    monthly::AfectarDDJJMensual(si);
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 15.0);
  }

  // Null counts as zero in the sums but stays Null as a date. The deposit is 0 + 20 = 20 and the
  // other payments are 0 + 5 = 5, where plain SQL addition with a Null would have given Null.
  void nullPaymentDateAndAmounts() {
    Importes(3, 0, QVariant(), QVariant(), 20, 5, 100, 30, 7);
    Exec(QStringLiteral("UPDATE PagosDDJJ SET OtrosPagos = NULL"));
    Elegir(3, 0);
    int si = ui::vbYes;
    monthly::AfectarDDJJMensual(si);
    QVERIFY(Pagos(QStringLiteral("Fecha_3")).isNull());
    QCOMPARE(Pagos(QStringLiteral("Depositado_3")).toDouble(), 20.0);
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 5.0);
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 1);
  }

  void aFailureHalfWayChangesNothing() {
    // The carried-balance table is empty, so posting has to insert into it and hits the trigger.
    Falla(QStringLiteral("SaldosAnteriores"), QStringLiteral("INSERT"));
    Elegir(3, 0);
    int si = ui::vbYes;
    QVERIFY_THROWS_EXCEPTION(db::DbError, monthly::AfectarDDJJMensual(si));
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 10.0);
    QVERIFY(Pagos(QStringLiteral("Fecha_3")).isNull());
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 999.0);
    // Still the two rows from init: a third would be the hotel's, left behind by the failed
    // posting.
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual")), qint64(2));
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 0);
    QCOMPARE(de().rsHeadDDJJMensual.Filter(), QString());
    // The retry counts the other payments once.
    Exec(QStringLiteral("DROP TRIGGER falla"));
    Elegir(3, 0);
    monthly::AfectarDDJJMensual(si);
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 15.0);
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 1);
  }

  // Posts two versions of the same month in turn. Taxable amounts and the deposit are replaced by
  // the newer version, but other payments accumulate: 10 + 5 from the original, then 2 more, makes
  // 17.
  void aRectificationReplacesTheMonth() {
    Elegir(3, 0);
    int si = ui::vbYes;
    monthly::AfectarDDJJMensual(si);
    // The rectification drops the supermarket and declares the hotel again.
    InsertAdvance(kNib, kAnio, 0, 3, 1);
    Importes(3, 1, QStringLiteral("2024-04-28"), 80.5, 0.25, 2, 10, 40, 0);
    InsertLine(kNib, kAnio, 0, 3, 1, kHotel, 1, 250.75, 4);
    Elegir(3, 1);
    monthly::AfectarDDJJMensual(si);
    QCOMPARE(Pagos(QStringLiteral("Fecha_3")).toString(), QStringLiteral("2024-04-28"));
    // 80.5 + 0.25 = 80.75, with nothing left of the original's 320.
    QCOMPARE(Pagos(QStringLiteral("Depositado_3")).toDouble(), 80.75);
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 17.0);
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 0.0);
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible2")).toDouble(), 40.0);
    QCOMPARE(Anual(kHotel, QStringLiteral("Imponible3")).toDouble(), 250.75);
    QCOMPARE(Anual(kHotel, QStringLiteral("Unidades3")).toInt(), 4);
    // Supermarket, mobile and hotel: the second posting reuses the hotel row that the first one
    // inserted.
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual")), qint64(3));
    // Withholdings above the balance: nothing carried, the whole balance counted as withheld.
    QCOMPARE(Scalar(QStringLiteral("SELECT Saldo FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = 3"), {kNib})
                 .toDouble(),
             0.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT SaldoRetencion FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = 3"),
                    {kNib})
                 .toDouble(),
             10.0);
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 1);
    QCOMPARE(Cabecera(3, 1, QStringLiteral("Marca")).toInt(), 1);
  }

  void decemberOverwritesAnEarlierYearsBalance() {
    // The carried balance has no year: December of the year before left its row.
    Exec(QStringLiteral("INSERT INTO SaldosAnteriores (NIbrutos, Anticipo, Saldo, SaldoRetencion) VALUES (?, 12, 99, 9)"),
         {kNib});
    // December is paid in January 2025 but belongs to 2024, so its date and deposit go into the
    // _12 columns of the 2024 row.
    InsertAdvance(kNib, kAnio, 0, 12, 0);
    Importes(12, 0, QStringLiteral("2025-01-15"), 1234.5, 0, 0, 60, 60, 0);
    InsertLine(kNib, kAnio, 0, 12, 0, kSuper, 1, 0.01, 0);
    Elegir(12, 0);
    int si = ui::vbYes;
    monthly::AfectarDDJJMensual(si);
    QCOMPARE(Pagos(QStringLiteral("Fecha_12")).toString(), QStringLiteral("2025-01-15"));
    QCOMPARE(Pagos(QStringLiteral("Depositado_12")).toDouble(), 1234.5);
    QVERIFY(Pagos(QStringLiteral("Fecha_3")).isNull());
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible12")).toDouble(), 0.01);
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 999.0);
    // One row means the old 99 and 9 were overwritten and not joined by a second row for month 12.
    // The balance of 60 is fully covered by the 60 withheld, which leaves 0 carried and 60 as
    // withheld.
    QCOMPARE(CountRows(QStringLiteral("SaldosAnteriores")), qint64(1));
    QCOMPARE(Scalar(QStringLiteral("SELECT Saldo FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = 12"), {kNib})
                 .toDouble(),
             0.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT SaldoRetencion FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = 12"),
                    {kNib})
                 .toDouble(),
             60.0);
  }

  // Posting needs the year's payments row to exist already. When it is missing the call throws,
  // does not create one, and leaves the annual amounts, the carried balance and Marca unchanged.
  void aMissingPaymentsRowIsAnError() {
    Exec(QStringLiteral("DELETE FROM PagosDDJJ"));
    Elegir(3, 0);
    int si = ui::vbYes;
    QVERIFY_THROWS_EXCEPTION(db::DbError, monthly::AfectarDDJJMensual(si));
    QCOMPARE(CountRows(QStringLiteral("PagosDDJJ")), qint64(0));
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 999.0);
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual")), qint64(2));
    QCOMPARE(CountRows(QStringLiteral("SaldosAnteriores")), qint64(0));
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 0);
    QCOMPARE(de().rsHeadDDJJMensual.Filter(), QString());
    QCOMPARE(de().rsHeadDDJJMensual.RecordCount(), 2);
  }

  // May has neither lines nor amounts. Answering No must still get through the call and leave the
  // full list of three advances: February, March and May.
  void anAdvanceWithoutLinesIsAnsweredNo() {
    InsertAdvance(kNib, kAnio, 0, 5, 0);
    Elegir(5, 0);
    int no = ui::vbNo;
    monthly::AfectarDDJJMensual(no);
    QCOMPARE(Cabecera(5, 0, QStringLiteral("Marca")).toInt(), 0);
    QCOMPARE(de().rsHeadDDJJMensual.RecordCount(), 3);
  }

  // ---------------------------------------------------------------- by hand

  void attachByHandAddsToTheDeposit() {
    // A deposit already in place lets the test distinguish adding from replacing.
    Exec(QStringLiteral("UPDATE PagosDDJJ SET Depositado_3 = 200"));
    Importes(3, 0, QStringLiteral("2024-04-15"), 50.0, 20, 5, 100, 30, 7);
    Elegir(3, 0);
    monthly::frmAfectarDDJJAnual w;
    QCOMPARE(w.windowTitle(), monthly::frmAfectarDDJJAnual::kTituloAfectar);
    QCOMPARE(w.cmdAfectarDesafectar->text(), QStringLiteral("Afectar"));
    QCOMPARE(w.txtOS[2]->text(), QStringLiteral("50.00"));
    // The 50.00 above plus the 4 of interest that Importes writes.
    QCOMPARE(w.txtImpDepositar->text(), QStringLiteral("54.00"));
    QCOMPARE(w.dpFechaPago->Date(), QDate(2024, 4, 15));
    QTest::mouseClick(w.cmdAfectarDesafectar, Qt::LeftButton);
    COMPARE_ONLY_MESSAGE(monthly::kOperacionExitosa, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
    // 200 + 50 = 250. Attaching by hand adds to the month's deposit and leaves out the 20 of other
    // advances, whereas posting after a print sets the deposit to paid plus other advances.
    QCOMPARE(Pagos(QStringLiteral("Depositado_3")).toDouble(), 250.0);
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 15.0);
    QCOMPARE(Anual(kHotel, QStringLiteral("Imponible3")).toDouble(), 200.0);
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 1);
  }

  // Detaching from the newest version must undo the whole month, so versions 0 and 1 both lose
  // their mark and payment. Only the newest version's 30 comes off the year's 100, giving 70;
  // taking off the original's 5 as well would give 65.
  void detachResetsEveryPostedVersion() {
    Exec(QStringLiteral("UPDATE PagosDDJJ SET OtrosPagos = 100, Fecha_3 = '2024-04-20', Depositado_3 = 900"));
    // Runs before the rectification is inserted, so it marks only the original.
    Exec(QStringLiteral("UPDATE HeadDDJJMensual SET Marca = 1 WHERE Anticipo = 3"));
    InsertAdvance(kNib, kAnio, 0, 3, 1, true);
    Importes(3, 1, QStringLiteral("2024-04-20"), 600.0, 0, 30, 50, 10, 12);
    InsertLine(kNib, kAnio, 0, 3, 1, kSuper, 1, 1500);
    Exec(QStringLiteral("INSERT INTO SaldosAnteriores (NIbrutos, Anticipo, Saldo, SaldoRetencion) VALUES (?, 3, 40, 10)"),
         {kNib});
    Elegir(3, 1);
    monthly::frmAfectarDDJJAnual w;
    QCOMPARE(w.windowTitle(), monthly::frmAfectarDDJJAnual::kTituloDesafectar);
    QCOMPARE(w.cmdAfectarDesafectar->text(), QStringLiteral("Desafectar"));
    QTest::mouseClick(w.cmdAfectarDesafectar, Qt::LeftButton);
    COMPARE_ONLY_MESSAGE(monthly::kOperacionExitosa, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
    for (int nro : {0, 1}) {
      QCOMPARE(Cabecera(3, nro, QStringLiteral("Marca")).toInt(), 0);
      QVERIFY(Cabecera(3, nro, QStringLiteral("FechaPago")).isNull());
      QCOMPARE(Cabecera(3, nro, QStringLiteral("TotalPago")).toDouble(), 0.0);
      QCOMPARE(Cabecera(3, nro, QStringLiteral("OtrosPagos")).toDouble(), 0.0);
    }
    // Less the last posted version's other payments; the month's payment cleared.
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 70.0);
    QVERIFY(Pagos(QStringLiteral("Fecha_3")).isNull());
    QCOMPARE(Pagos(QStringLiteral("Depositado_3")).toDouble(), 0.0);
    // The chosen advance's activities to 0 for the month; others untouched.
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 0.0);
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible2")).toDouble(), 40.0);
    QCOMPARE(Anual(kMovil, QStringLiteral("Imponible3")).toDouble(), 50.0);
    // The carried balance returns to 12, the previous balance stored with version 1, and not to
    // the original's 7. The withheld part goes to zero.
    QCOMPARE(Scalar(QStringLiteral("SELECT Saldo FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = 3"), {kNib})
                 .toDouble(),
             12.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT SaldoRetencion FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = 3"),
                    {kNib})
                 .toDouble(),
             0.0);
  }

  // Separates the version chosen from the newest one. The lines to clear come from the chosen
  // original, while the other payments to take off come from the rectification.
  void detachFromTheOriginalTakesTheNewestsOtherPayments() {
    // The original chosen, its rectification posted after it with more other payments than the year holds.
    Exec(QStringLiteral("UPDATE PagosDDJJ SET OtrosPagos = 20, Fecha_3 = '2024-04-20', Depositado_3 = 900"));
    Exec(QStringLiteral("UPDATE HeadDDJJMensual SET Marca = 1 WHERE Anticipo = 3"));
    InsertAdvance(kNib, kAnio, 0, 3, 1, true);
    Importes(3, 1, QStringLiteral("2024-04-20"), 600.0, 0, 30, 50, 10, 12);
    InsertLine(kNib, kAnio, 0, 3, 1, kMovil, 1, 1500);
    Elegir(3, 0);
    monthly::frmAfectarDDJJAnual w;
    QTest::mouseClick(w.cmdAfectarDesafectar, Qt::LeftButton);
    COMPARE_ONLY_MESSAGE(monthly::kOperacionExitosa, int(ui::vbOKOnly), QStringLiteral("VORKAL"));
    // 20 - 30 would be -10, so the result is held at zero. Using the original's own 5 would have
    // left 15.
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 0.0);
    QVERIFY(Pagos(QStringLiteral("Fecha_3")).isNull());
    QCOMPARE(Pagos(QStringLiteral("Depositado_3")).toDouble(), 0.0);
    // Only the original's activities are cleared; a missing annual row is not made.
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 0.0);
    // Mobile appears only in the rectification's lines, so its annual amount stays.
    QCOMPARE(Anual(kMovil, QStringLiteral("Imponible3")).toDouble(), 50.0);
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual")), qint64(2));
    // No carried-balance row is made either.
    QCOMPARE(CountRows(QStringLiteral("SaldosAnteriores")), qint64(0));
    for (int nro : {0, 1}) {
      QCOMPARE(Cabecera(3, nro, QStringLiteral("Marca")).toInt(), 0);
      QCOMPARE(Cabecera(3, nro, QStringLiteral("SaldoAnterior")).toDouble(), 0.0);
      QCOMPARE(Cabecera(3, nro, QStringLiteral("TotalIntereses")).toDouble(), 0.0);
    }
  }

  void aFailureByHandChangesNothing_data() {
    QTest::addColumn<bool>("afectado");
    QTest::newRow("attach") << false;
    QTest::newRow("detach") << true;
  }
  // Runs the same failure in both directions. Each has to change Marca on the advance, so blocking
  // updates to that table stops either one.
  void aFailureByHandChangesNothing() {
    QFETCH(bool, afectado);
    // Has to come before Falla, whose trigger would also reject this update.
    if (afectado) Exec(QStringLiteral("UPDATE HeadDDJJMensual SET Marca = 1 WHERE Anticipo = 3"));
    Exec(QStringLiteral("UPDATE PagosDDJJ SET Depositado_3 = 200, Fecha_3 = '2024-04-01'"));
    Falla(QStringLiteral("HeadDDJJMensual"), QStringLiteral("UPDATE"));
    Elegir(3, 0);
    monthly::frmAfectarDDJJAnual w;
    QTest::mouseClick(w.cmdAfectarDesafectar, Qt::LeftButton);
    QCOMPARE(Prompts().size(), 1);
    // The window catches the database error and shows its text in a single message, unlike
    // AfectarDDJJMensual, which lets DbError reach the caller.
    QVERIFY(Prompts().first().contains(QStringLiteral("sin espacio en disco")));
    QCOMPARE(Pagos(QStringLiteral("Depositado_3")).toDouble(), 200.0);
    QCOMPARE(Pagos(QStringLiteral("Fecha_3")).toString(), QStringLiteral("2024-04-01"));
    QCOMPARE(Pagos(QStringLiteral("OtrosPagos")).toDouble(), 10.0);
    QCOMPARE(Anual(kSuper, QStringLiteral("Imponible3")).toDouble(), 999.0);
    // The mark keeps the value it had before the click: 0 when attaching failed, 1 when detaching
    // failed.
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), afectado ? 1 : 0);
    QCOMPARE(CountRows(QStringLiteral("SaldosAnteriores")), qint64(0));
  }

  void exitWritesNothing() {
    Elegir(3, 0);
    monthly::frmAfectarDDJJAnual w;
    QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
    // An empty log shows that leaving neither asks for confirmation nor reports success.
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(Cabecera(3, 0, QStringLiteral("Marca")).toInt(), 0);
    QVERIFY(Pagos(QStringLiteral("Fecha_3")).isNull());
  }

  // No payment figures are written for this advance, so the window has to supply its own starting
  // values: the current date and a balance of 0.00.
  void unprintedAdvanceShowsToday() {
    InsertAdvance(kNib, kAnio, 0, 5, 0);
    Elegir(5, 0);
    monthly::frmAfectarDDJJAnual w;
    QCOMPARE(w.dpFechaPago->Date(), QDate::currentDate());
    QCOMPARE(w.txtSaldo->text(), QStringLiteral("0.00"));
  }
};

QTEST_MAIN(TstAfectacion)
#include "tst_afectacion.moc"
