// The payment form window frmImpresionDDJJMensual01, driven by its controls on an advance laid out by the
// test: the worked advance with its tax, minimum, balance, interest and quote; what typing into the
// amount boxes does; other versions of the month; the lines' copy; a posted advance; a quote that cannot
// be divided by; "Generar" (print, certificate, web file, refusals and failures); and the window opened by its form name.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "shell/ventanas.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "platform/report/control.h"
#include <QDir>
#include <QFile>
#include "platform/sys/archivo.h"
#include "platform/sys/regional.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "monthly/frmheadddjjm.h"
#include "printing/frmimpresionddjjmensual01.h"
#include "printing/registro_ventanas.h"
#include "support/database_file.h"
#include "support/declaraciones.h"
#include "printing/fixture_formulario_pago.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "support/reports.h"

using core::de;
using printing::frmImpresionDDJJMensual01;
using testsupport::Exec;

namespace {

constexpr qint64 kNIbrutos = 1234567;

// One line of an advance: activity (111111 at rate code 1: 3.00 %, minimum 150.00; 222222 at rate code
// 2: 3.50 %, minimum 80.00) and taxable amount.
struct Linea {
  int actividad;
  int alicuota;
  double imponible;
};

// The taxpayer, the two activities and their rates of 2007, the due dates of March and April 2007, and
// one quote of currency 1 (3.10 on 30/04/2007, written here directly: the quotes register caps quotes
// at 1). No advance yet.
void Referencias() {
  Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (?, 'Ferretería del Centro')", {kNIbrutos});
  ReferenciasFormularioPago();
}

// A version of the March 2007 advance of declaration 0, not posted, with its lines.
void Anticipo(int nroAnticipo, const QList<Linea>& lineas) {
  Exec("INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, OtrosPagos, Marca, Moneda) "
       "VALUES (?, 2007, 0, 3, ?, 0, 0, 0)",
       {kNIbrutos, nroAnticipo});
  for (const Linea& l : lineas)
    Exec("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Nomenclador, "
         "Actividad, Alicuota, ImponibleMensual, Unidades) VALUES (?, 2007, 0, 3, ?, 9, ?, ?, ?, 0)",
         {kNIbrutos, nroAnticipo, l.actividad, l.alicuota, l.imponible});
}

// A withholding of March 2007.
void Retencion(const QString& comprobante, double importe) {
  Exec("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, AgenteRetencion, "
       "ImporteRetenido) VALUES (?, 2007, 0, 3, '2007-03-15', ?, 1, ?)",
       {kNIbrutos, comprobante, importe});
}

const QList<Linea> kLineasEjemplo = {{222222, 2, 1234.56}, {111111, 1, 3000.00}};

// The worked advance: version 0, withholdings 20.00, no other versions.
void Ejemplo() {
  Referencias();
  Anticipo(0, kLineasEjemplo);
  Retencion(QStringLiteral("0001-00000001"), 20.00);
}

// What the print starters do before showing the window: rsMuestraHeadDDJJMensual on the advance.
void Posicionar(int nroAnticipo) {
  de().MuestraHeadDDJJMensual(2007, 3);
  db::Recordset& rs = de().rsMuestraHeadDDJJMensual;
  if (!rs.Find(QStringLiteral("NIBrutos = %1").arg(kNIbrutos)) || !rs.Find(QStringLiteral("NroDDJJ = 0")) ||
      !rs.Find(QStringLiteral("NroAnticipo = %1").arg(nroAnticipo)))
    testsupport::Stop(QStringLiteral("the advance is not listed for printing"));
}

}  // namespace

class TstFrmImpresionDDJJMensual01 : public testsupport::FormTest<frmImpresionDDJJMensual01> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  QString T(const QString& name) { return Txt(name)->text(); }
  // The grid's text of a column in a row.
  QString Celda(int row, const QString& field) {
    auto* model = qobject_cast<QStandardItemModel*>(W().DataGrid1->model());
    for (int col = 0; col < model->columnCount(); ++col)
      if (model->headerData(col, Qt::Horizontal).toString() == field) return model->item(row, col)->text();
    qWarning("no column %s", qPrintable(field));
    return QString();
  }
  // Chooses the currency as the user does: the list's first item beginning with the letter typed.
  void ElegirMoneda(const QString& letra) {
    W().dcMoneda->setFocus();
    QTest::keyClicks(W().dcMoneda, letra);
  }
  // Leaves the box for the next control, as the Tab key does.
  void Salir(QLineEdit* box) { QTest::keyClick(box, Qt::Key_Tab); }
  // Types into an amount box from empty and leaves it.
  void Ingresar(const QString& name, const QString& texto) {
    QLineEdit* box = Txt(name);
    box->setFocus();
    Type(box, texto);
    Salir(box);
  }
  // The worked advance's payment: currency 1 on 18/05/2007.
  void PagarEnBopros() {
    ElegirMoneda(QStringLiteral("B"));
    QCOMPARE(W().dcMoneda->Text(), QStringLiteral("BOPRO"));
    W().dpFechaPago->SetValue(QDate(2007, 5, 18));
  }

 private slots:
  void initTestCase() { sys::Regional() = sys::RegionalFormats{}; }

  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    SetRespuestaAfectar(0);
  }

  void cleanup() {
    w_.reset();
    core::SetCarpetaPrograma(QString());
    db_.reset();
  }

  void loadsTheAdvance() {
    Ejemplo();
    Posicionar(0);
    frmImpresionDDJJMensual01& w = W();
    QCOMPARE(w.objectName(), QStringLiteral("frmImpresionDDJJMensual01"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Procesar DD.JJ. Mensual"));
    QCOMPARE(T("txtNIbrutos"), QStringLiteral("1234567"));
    QCOMPARE(T("txtNombre"), QStringLiteral("Ferretería del Centro"));
    QCOMPARE(T("txtAnioDDJJ"), QStringLiteral("2007"));
    QCOMPARE(T("txtAnticipo"), QStringLiteral("3"));
    QCOMPARE(w.lblDDJJ->text(), QStringLiteral("Original"));
    QCOMPARE(w.lblDDJJm->text(), QStringLiteral("Original"));

    // The lines in command order (highest minimum first), each line's tax cut to cents.
    QCOMPARE(w.DataGrid1->model()->rowCount(), 2);
    QCOMPARE(Celda(0, "Actividad"), QStringLiteral("111111"));
    QCOMPARE(Celda(0, "Total"), QStringLiteral("90.00"));
    QCOMPARE(Celda(1, "ImponibleMensual"), QStringLiteral("1234.56"));
    QCOMPARE(Celda(1, "Total"), QStringLiteral("43.20"));
    QCOMPARE(de().rsImpresionDDJJMovMensual.RecordCount(), 2);

    QCOMPARE(T("txtImpuesto"), QStringLiteral("133.20"));  // cut, not 133.21
    QCOMPARE(T("txtDifMinimo"), QStringLiteral("16.80"));
    QCOMPARE(T("txtSubtotal"), QStringLiteral("150.00"));
    QCOMPARE(T("txtRetencion"), QStringLiteral("20.00"));
    QCOMPARE(T("txtOS_0"), QStringLiteral("0.00"));
    QCOMPARE(T("txtOtAnticipos"), QStringLiteral("0.00"));
    QCOMPARE(T("txtOS_1"), QStringLiteral("0.00"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("130.00"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("130.00"));
    QCOMPARE(w.dcMoneda->Text(), QStringLiteral("Pesos"));
    QCOMPARE(w.dpFechaPago->Date(), QDate::currentDate());  // no payment date stored yet
    QCOMPARE(w.FechaVencimiento, QDate(2007, 4, 10));
    QVERIFY(!w.HayImponibleMayor);
    for (const char* on : {"dpFechaPago", "dcMoneda", "txtOS_0", "txtOtAnticipos", "txtOS_1", "txtOS_2",
                           "cmdImprimir", "cmdSalir"})
      QVERIFY2(Enabled(on), on);
    QVERIFY(w.OpImprimir->isChecked());
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void workedAdvance() {
    Ejemplo();
    Posicionar(0);
    OpenActive();
    CHECKED(PagarEnBopros());
    frmImpresionDDJJMensual01& w = W();
    QCOMPARE(T("txtSaldo"), QStringLiteral("130.00"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("130.00"));
    QCOMPARE(T("txtInteres"), QStringLiteral("3.44"));  // 20 days at 3.00 and 18 at 2.40: 103.2 / 30
    QCOMPARE(T("txtTotalInteres"), QStringLiteral("4.47"));
    QCOMPARE(w.CotizacionPago, 3.1);
    QVERIFY(!w.CotizacionExacta);
    QVERIFY(w.CotizacionUsable());
    QCOMPARE(T("txtImpDepositar"), QStringLiteral("43.38"));
    QCOMPARE(w.SaldoCalculado, 130.0);
    QCOMPARE(w.FechaVencimiento, QDate(2007, 4, 10));

    // Paying on the due date costs nothing; one day later does.
    w.dpFechaPago->SetValue(QDate(2007, 4, 10));
    QCOMPARE(T("txtInteres"), QStringLiteral("0.00"));
    QCOMPARE(T("txtTotalInteres"), QStringLiteral("0.00"));
    w.dpFechaPago->SetValue(QDate(2007, 4, 11));
    QCOMPARE(T("txtInteres"), QStringLiteral("0.10"));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void previousBalanceTyped() {
    Ejemplo();
    Posicionar(0);
    OpenActive();
    CHECKED(PagarEnBopros());
    Ingresar("txtOS_0", "200");
    QCOMPARE(T("txtOS_0"), QStringLiteral("200.00"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("0.00"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("0.00"));
    QCOMPARE(T("txtInteres"), QStringLiteral("0.00"));
    QCOMPARE(T("txtTotalInteres"), QStringLiteral("0.00"));
    QCOMPARE(W().SaldoCalculado, -70.0);
    QCOMPARE(T("txtImpDepositar"), QStringLiteral("0.00"));
  }

  void amountToPayTyped() {
    Ejemplo();
    Posicionar(0);
    OpenActive();
    CHECKED(PagarEnBopros());
    Ingresar("txtOS_2", "50");
    QCOMPARE(T("txtOS_2"), QStringLiteral("50.00"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("130.00"));
    QCOMPARE(T("txtTotalInteres"), QStringLiteral("1.72"));
    QCOMPARE(T("txtImpDepositar"), QStringLiteral("16.68"));

    // Leaving any other amount box puts the balance back.
    Txt("txtOS_1")->setFocus();
    Salir(Txt("txtOS_1"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("130.00"));
    Ingresar("txtOS_2", "60");
    QCOMPARE(T("txtOS_2"), QStringLiteral("60.00"));
    Txt("txtOtAnticipos")->setFocus();
    Salir(Txt("txtOtAnticipos"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("130.00"));
    // So does another currency, chosen with the arrow key.
    Ingresar("txtOS_2", "60");
    W().dcMoneda->setFocus();
    QTest::keyClick(W().dcMoneda, Qt::Key_Up);
    QCOMPARE(W().dcMoneda->Text(), QStringLiteral("Pesos"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("130.00"));
    QCOMPARE(W().CotizacionPago, 1.0);
    QCOMPARE(T("txtImpDepositar"), QStringLiteral("134.47"));
  }

  void whatAmountBoxesTake() {
    Ejemplo();
    Posicionar(0);
    OpenActive();
    Ingresar("txtOS_1", "");
    QCOMPARE(T("txtOS_1"), QStringLiteral("0.00"));
    Ingresar("txtOS_1", ".");
    QCOMPARE(T("txtOS_1"), QStringLiteral("0.00"));
    Ingresar("txtOtAnticipos", "");
    QCOMPARE(T("txtOtAnticipos"), QStringLiteral("0.00"));
    Ingresar("txtOS_0", ".");
    QCOMPARE(T("txtOS_0"), QStringLiteral("0.00"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("130.00"));
    // One separator and no letters: typed, the comma (the thousands separator) gives nothing.
    Ingresar("txtOS_1", "1a2.5,0");
    QCOMPARE(T("txtOS_1"), QStringLiteral("12.50"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("117.50"));
    // Nor pasted.
    QLineEdit* otros = Txt("txtOS_1");
    otros->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("7x"));
    QTest::keyClick(otros, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(otros->text(), QStringLiteral("12.50"));
    Salir(otros);
    QCOMPARE(T("txtSaldo"), QStringLiteral("117.50"));
    // A thousands amount: formatted once left, plain again while typed in.
    Ingresar("txtOtAnticipos", "1234.5");
    QCOMPARE(T("txtOtAnticipos"), QStringLiteral("1,234.50"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("0.00"));
    Txt("txtOtAnticipos")->setFocus();
    QCOMPARE(T("txtOtAnticipos"), QStringLiteral("1234.50"));
    QCOMPARE(Txt("txtOtAnticipos")->selectedText(), QStringLiteral("1234.50"));
    QTest::keyClicks(Txt("txtOtAnticipos"), QStringLiteral("2"));
    Salir(Txt("txtOtAnticipos"));
    QCOMPARE(T("txtOtAnticipos"), QStringLiteral("2.00"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("115.50"));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // Tab from "Otros Pagos" to the amount to pay: the box left puts the balance there first, and the box
  // entered shows it plain and selected, ready to be typed over.
  void tabIntoTheAmountToPay() {
    Referencias();
    Anticipo(0, {{111111, 1, 50000.00}});
    Posicionar(0);
    OpenActive();
    QCOMPARE(T("txtOS_2"), QStringLiteral("1,500.00"));
    QLineEdit* otros = Txt("txtOS_1");
    otros->setFocus();
    Type(otros, "20");
    QTest::keyClick(otros, Qt::Key_Tab);
    QVERIFY(HasActiveFocus("txtOS_2"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("1480.00"));
    QCOMPARE(Txt("txtOS_2")->selectedText(), QStringLiteral("1480.00"));
    QTest::keyClicks(Txt("txtOS_2"), QStringLiteral("1000"));
    QTest::keyClick(Txt("txtOS_2"), Qt::Key_Tab);
    QCOMPARE(T("txtOS_2"), QStringLiteral("1,000.00"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("1,480.00"));
  }

  void otherAdvances_data() {
    QTest::addColumn<bool>("primeraAfectada");
    QTest::addColumn<double>("primeraPago");
    QTest::addColumn<bool>("segundaAfectada");
    QTest::addColumn<double>("segundaAnticipos");
    QTest::addColumn<double>("segundaPago");
    QTest::addColumn<QString>("otAnticipos");
    QTest::addColumn<QString>("saldo");
    QTest::newRow("500 then 0") << true << 500.0 << false << 0.0 << 0.0 << "500.00" << "0.00";
    QTest::newRow("300 then 800, not added up") << true << 300.0 << true << 300.0 << 500.0 << "800.00" << "0.00";
    QTest::newRow("none posted") << false << 300.0 << false << 300.0 << 500.0 << "0.00" << "130.00";
    QTest::newRow("small earlier payment") << true << 100.0 << false << 0.0 << 0.0 << "100.00" << "30.00";
  }
  void otherAdvances() {
    QFETCH(bool, primeraAfectada);
    QFETCH(double, primeraPago);
    QFETCH(bool, segundaAfectada);
    QFETCH(double, segundaAnticipos);
    QFETCH(double, segundaPago);
    Ejemplo();
    Anticipo(1, kLineasEjemplo);
    Anticipo(2, kLineasEjemplo);
    Exec("UPDATE HeadDDJJMensual SET Marca = ?, TotalPago = ? WHERE NroAnticipo = 0", {primeraAfectada ? 1 : 0, primeraPago});
    Exec("UPDATE HeadDDJJMensual SET Marca = ?, OtrosAnticipos = ?, TotalPago = ? WHERE NroAnticipo = 1",
         {segundaAfectada ? 1 : 0, segundaAnticipos, segundaPago});
    Posicionar(2);
    W();
    QCOMPARE(W().lblDDJJm->text(), QStringLiteral("Rectificativo"));
    QTEST(T("txtOtAnticipos"), "otAnticipos");
    QTEST(T("txtSaldo"), "saldo");
  }

  void lines_data() {
    QTest::addColumn<double>("imponible");  // one line of activity 111111 (3.00 %, minimum 150.00); 0: no line
    QTest::addColumn<QString>("imponibleMostrado");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("impuesto");
    QTest::addColumn<QString>("difMinimo");
    QTest::addColumn<bool>("hayMayor");
    QTest::newRow("exactly 10000") << 10000.0 << "10000.00" << "300.00" << "300.00" << "0.00" << true;
    QTest::newRow("9999.99") << 9999.99 << "9999.99" << "299.99" << "299.99" << "0.00" << false;
    QTest::newRow("tax 12.3456 cut") << 411.52 << "411.52" << "12.34" << "12.34" << "137.66" << false;
    QTest::newRow("no lines") << 0.0 << "" << "" << "0.00" << "0.00" << false;
  }
  void lines() {
    QFETCH(double, imponible);
    Referencias();
    Anticipo(0, imponible > 0 ? QList<Linea>{{111111, 1, imponible}} : QList<Linea>{});
    Posicionar(0);
    frmImpresionDDJJMensual01& w = W();
    QCOMPARE(w.DataGrid1->model()->rowCount(), imponible > 0 ? 1 : 0);
    if (imponible > 0) {
      QTEST(Celda(0, "ImponibleMensual"), "imponibleMostrado");
      QTEST(Celda(0, "Total"), "total");
    }
    QTEST(T("txtImpuesto"), "impuesto");
    QTEST(T("txtDifMinimo"), "difMinimo");
    QTEST(w.HayImponibleMayor, "hayMayor");
    QCOMPARE(Enabled("cmdImprimir"), imponible > 0);
  }

  void postedAdvance() {
    Ejemplo();
    Retencion(QStringLiteral("0001-00000002"), 15.00);  // after posting: the stored total stands
    Exec("UPDATE HeadDDJJMensual SET Marca = 1, FechaPago = '2007-05-18', Moneda = 1, SaldoAnterior = NULL, "
         "TotalRetenciones = 20, OtrosAnticipos = 0, OtrosPagos = NULL, TasaInteres = 3.44, TotalIntereses = 4.47, "
         "TotalPago = 130");
    Posicionar(0);
    frmImpresionDDJJMensual01& w = W();
    for (const char* off : {"dpFechaPago", "dcMoneda", "txtOS_0", "txtOtAnticipos", "txtOS_1", "txtOS_2"})
      QVERIFY2(!Enabled(off), off);
    QVERIFY(Enabled("cmdImprimir"));
    QCOMPARE(w.dpFechaPago->Date(), QDate(2007, 5, 18));
    QCOMPARE(w.dcMoneda->Text(), QStringLiteral("BOPRO"));
    QCOMPARE(T("txtOS_0"), QStringLiteral("0.00"));
    QCOMPARE(T("txtRetencion"), QStringLiteral("20.00"));
    QCOMPARE(T("txtOtAnticipos"), QStringLiteral("0.00"));
    QCOMPARE(T("txtOS_1"), QStringLiteral("0.00"));
    QCOMPARE(T("txtInteres"), QStringLiteral("3.44"));
    QCOMPARE(T("txtTotalInteres"), QStringLiteral("4.47"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("130.00"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("130.00"));
    QCOMPARE(w.SaldoCalculado, 130.0);
    QCOMPARE(w.CotizacionPago, 3.1);  // the latest quote up to the stored date, of the stored currency
    QCOMPARE(T("txtImpDepositar"), QStringLiteral("43.38"));
  }

  void quoteZero() {
    Ejemplo();
    Exec("INSERT INTO Cotizacion (Moneda, Fecha, Cotizacion) VALUES (1, '2007-05-18', 0)");
    Posicionar(0);
    OpenActive();
    CHECKED(PagarEnBopros());
    QCOMPARE(W().CotizacionPago, 0.0);
    QVERIFY(W().CotizacionExacta);
    QVERIFY(!W().CotizacionUsable());
    QCOMPARE(T("txtImpDepositar"), QString());
    QCOMPARE(T("txtTotalInteres"), QStringLiteral("4.47"));
    QVERIFY(ui::testing::Log().isEmpty());
  }

  // ---- "Generar"

  // The shipped report files in the test's program folder; no print captured yet.
  void Reportes() {
    const QDir origen(QStringLiteral(VORKAL_DATA_DIR "/reports"));
    for (const char* f : {"qzn1217.rpt", "qzn1217Bis.rpt"})
      if (!QFile::copy(origen.filePath(QLatin1String(f)), QDir(db_->Folder()).filePath(QLatin1String(f))))
        testsupport::Stop(QStringLiteral("cannot copy the report files"));
    core::SetCarpetaPrograma(db_->Folder());
    core::CryImpresion().ClearCaptures();
  }
  // The worked advance open, the report files in place, paid in BOPRO on 18/05/2007.
  void EjemploEnBopros() {
    Ejemplo();
    Posicionar(0);
    OpenActive();
    CHECKED(Reportes());
    CHECKED(PagarEnBopros());
  }
  // "Generar" answered respuesta, then the boxes that follow answered in order (the save dialog's question).
  void Generar(int respuesta, const QList<int>& despues = {}) {
    ui::testing::ClearLog();
    if (respuesta) ui::testing::QueueAnswer(respuesta);
    for (const int r : despues) ui::testing::QueueAnswer(r);
    ClickEnabled("cmdImprimir");
  }
  QVariant Tmp(const char* columna) {
    return testsupport::Scalar(QStringLiteral("SELECT %1 FROM tmpHeadDDJJMensual").arg(QLatin1String(columna)));
  }
  QVariant Head(const char* columna) {
    return testsupport::Scalar(QStringLiteral("SELECT %1 FROM HeadDDJJMensual").arg(QLatin1String(columna)));
  }

  void generarWorkedAdvanceYes() {
    CHECKED(EjemploEnBopros());
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::Log().size(), 1);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Generación DD.JJ. Mensual"));
    QCOMPARE(ui::testing::LastMessage().buttons, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);
    QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
    QVERIFY(!W().isVisible());

    QCOMPARE(testsupport::CountRows("Cotizacion", "Fecha = '2007-05-18' AND Moneda = 1 AND Cotizacion = 3.1"), 1);
    QCOMPARE(testsupport::CountRows("tmpHeadDDJJMensual"), 1);
    QCOMPARE(Tmp("NIbrutos").toLongLong(), kNIbrutos);
    QCOMPARE(Tmp("FechaPago").toString(), QStringLiteral("2007-05-18"));
    QCOMPARE(Tmp("TotalImpuesto").toDouble(), 133.20);
    QCOMPARE(Tmp("DifMinimo").toDouble(), 16.80);
    QCOMPARE(Tmp("TotalRetenciones").toDouble(), 20.00);
    QCOMPARE(Tmp("TasaInteres").toDouble(), 3.44);
    QCOMPARE(Tmp("TotalIntereses").toDouble(), 4.47);
    QCOMPARE(Tmp("TotalPago").toDouble(), 130.00);
    QCOMPARE(Tmp("FechaVto").toString(), QStringLiteral("2007-04-10"));
    QCOMPARE(Tmp("MontoLetras").toString(), QStringLiteral("Son BOPRO: CUARENTA Y TRES CON  38/100"));
    QCOMPARE(Tmp("SiVaBarra3").toInt(), 4);
    QCOMPARE(Tmp("Moneda").toInt(), 1);
    QVERIFY(Tmp("Extra1").isNull());
    QCOMPARE(Tmp("SBarra_1").toString(), QStringLiteral("1234567070030000200001500000013000000447"));
    QCOMPARE(Tmp("Barra_1").toString(), QStringLiteral("|1234567070030000200001500000013000000447<~"));
    QCOMPARE(Tmp("SBarra_2").toString(), QStringLiteral("1111110103000222222020123500000000000008"));
    QVERIFY(Tmp("Barra_2").toString().endsWith(QStringLiteral("(~")));
    QVERIFY(Tmp("Barra_3").toString().endsWith(QStringLiteral("p~")));

    const report::CapturedPrint print = core::CryImpresion().LastCapture();
    QCOMPARE(core::CryImpresion().Captures().size(), 1);
    QVERIFY(print.reportFile.endsWith(QStringLiteral("/qzn1217.rpt")));
    QCOMPARE(print.title, QStringLiteral("Impresión de la DD.JJ. Mensual"));
    QCOMPARE(print.connects.value(QStringLiteral("Actividades")), core::kConnectImpresion);
    QCOMPARE(print.connects.value(QStringLiteral("Actividades2")), core::kConnectImpresion);
    QCOMPARE(print.rows.value(QStringLiteral("contrib")).value(0).value(QStringLiteral("Nombre")).toString(),
             QStringLiteral("Ferretería del Centro"));
    QCOMPARE(print.rows.value(QStringLiteral("act")).size(), 2);

    QCOMPARE(Head("FechaPago").toString(), QStringLiteral("2007-05-18"));
    QCOMPARE(Head("TotalRetenciones").toDouble(), 20.00);
    QCOMPARE(Head("TasaInteres").toDouble(), 3.44);
    QCOMPARE(Head("TotalIntereses").toDouble(), 4.47);
    QCOMPARE(Head("TotalPago").toDouble(), 130.00);
    QCOMPARE(Head("Saldo").toDouble(), 0.0);
    QCOMPARE(Head("Moneda").toInt(), 1);
    QCOMPARE(Head("Marca").toInt(), 0);  // posting is the monthly window's
  }

  // The worked advance's form scans to its three digit strings; its PDF carries the name and the words.
  void generarScansAndReadsBack() {
    if (!testsupport::HaveTool(QStringLiteral("zbarimg")) || !testsupport::HaveTool(QStringLiteral("pdftotext")))
      QSKIP("zbarimg or pdftotext is not installed");
    CHECKED(EjemploEnBopros());
    Generar(ui::vbYes);
    const report::CapturedPrint print = core::CryImpresion().LastCapture();
    QVERIFY(print.snapshot);
    const QStringList leidos = testsupport::DecodeBarcodes(testsupport::RenderToImage(*print.snapshot, 0, 300));
    QStringList esperados = {Tmp("SBarra_1").toString(), Tmp("SBarra_2").toString(), Tmp("SBarra_3").toString()};
    esperados.sort();
    QCOMPARE(leidos, esperados);

    // The same work table printed to a PDF file.
    report::ReportControl& cry = core::CryImpresion();
    const QString pdf = QDir(db_->Folder()).filePath(QStringLiteral("formulario.pdf"));
    cry.SetDestination(report::Destination::PdfFile);
    cry.SetPdfFile(pdf);
    cry.SetReportFile(QDir(db_->Folder()).filePath(QStringLiteral("qzn1217.rpt")));
    cry.Print();
    cry.SetDestination(report::Destination::Window);
    const QStringList paginas = testsupport::PdfPages(pdf);
    QCOMPARE(paginas.size(), 1);
    QVERIFY(paginas[0].contains(QStringLiteral("Ferretería del Centro")));
    QVERIFY(paginas[0].contains(QStringLiteral("Son BOPRO: CUARENTA Y TRES CON")));
    // The amount to deposit in figures beside its words, the currency by its name, the advance's number
    // under its own caption, each line's tax cut to cents.
    QVERIFY(paginas[0].contains(QRegularExpression(QStringLiteral("Total a depositar:\\s+43\\.38\\s+Son BOPRO"))));
    QVERIFY(paginas[0].contains(QRegularExpression(QStringLiteral("Moneda:\\s+Bonos Provinciales de Cancelación"))));
    QVERIFY(paginas[0].contains(QRegularExpression(QStringLiteral("Nº Anticipo:\\s+0\\s+Original"))));
    QVERIFY(!paginas[0].contains(QStringLiteral("Rectificativa:")));
    QVERIFY(paginas[0].contains(QRegularExpression(QStringLiteral("3,000.00\\s+90.00"))));
    QVERIFY(paginas[0].contains(QRegularExpression(QStringLiteral("1,234.56\\s+43.20"))));
  }

  // A peso advance with two lines has no third bar code.
  void generarPesoAdvanceShowsTwoSymbols() {
    if (!testsupport::HaveTool(QStringLiteral("zbarimg"))) QSKIP("zbarimg is not installed");
    Ejemplo();
    Posicionar(0);
    OpenActive();
    CHECKED(Reportes());
    W().dpFechaPago->SetValue(QDate(2007, 5, 18));
    Generar(ui::vbYes);
    QCOMPARE(Tmp("SiVaBarra3").toInt(), 2);
    const report::CapturedPrint print = core::CryImpresion().LastCapture();
    QVERIFY(print.snapshot);
    QCOMPARE(testsupport::DecodeBarcodes(testsupport::RenderToImage(*print.snapshot, 0, 300)).size(), 2);
  }

  // No: nothing written, the window stays, and the question comes again.
  void generarNo() {
    CHECKED(EjemploEnBopros());
    Generar(ui::vbNo);
    QCOMPARE(RespuestaAfectar(), int(ui::vbNo));
    QVERIFY(W().isVisible());
    QCOMPARE(testsupport::CountRows("Cotizacion"), 1);
    QCOMPARE(testsupport::CountRows("tmpHeadDDJJMensual"), 0);
    QVERIFY(Head("FechaPago").isNull());
    QVERIFY(core::CryImpresion().Captures().isEmpty());
    Generar(ui::vbNo);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Generación DD.JJ. Mensual"));
  }

  void generarRefusesWithoutCurrencyOrOutput() {
    Ejemplo();
    Posicionar(0);
    OpenActive();
    CHECKED(Reportes());
    W().dcMoneda->SetBoundValue(QVariant());
    QCOMPARE(W().dcMoneda->Text(), QString());
    Generar(0);
    COMPARE_ONLY_MESSAGE(QStringLiteral("Atención !!!  Debe seleccionar una Moneda de Pago"),
                         int(ui::vbOKOnly | ui::vbCritical), QStringLiteral("Atención"));
    QCOMPARE(RespuestaAfectar(), 0);

    CHECKED(PagarEnBopros());
    W().OpImprimir->setAutoExclusive(false);
    W().OpImprimir->setChecked(false);
    W().OpWeb->setChecked(false);
    Generar(0);
    COMPARE_ONLY_MESSAGE(
        QStringLiteral("Atención !!!  Debe determinar si IMPRIME o genera el archivo para la PRESENTACION WEB"),
        int(ui::vbOKOnly | ui::vbCritical), QStringLiteral("Atención"));
    QCOMPARE(RespuestaAfectar(), 0);
    QVERIFY(W().isVisible());
    QCOMPARE(testsupport::CountRows("tmpHeadDDJJMensual"), 0);
  }

  // A box that holds no amount when Generar is pressed (leaving a typed box shows 0.00 for one, so here it
  // is put in without leaving it): Generar names it, asks nothing, writes nothing and sends the user to
  // it; mended, it generates.
  void generarRefusesABoxWithoutAnAmount() {
    CHECKED(EjemploEnBopros());
    Txt("txtOS_0")->setText(QStringLiteral("."));
    Generar(0);
    COMPARE_ONLY_MESSAGE(QStringLiteral("Atención !!!  El importe de Saldos Anteriores no es válido"),
                         int(ui::vbOKOnly | ui::vbCritical), QStringLiteral("Atención"));
    QVERIFY(HasFocus("txtOS_0"));
    QCOMPARE(RespuestaAfectar(), 0);
    QVERIFY(W().isVisible());
    QCOMPARE(testsupport::CountRows("Cotizacion"), 1);
    QCOMPARE(testsupport::CountRows("tmpHeadDDJJMensual"), 0);
    QVERIFY(Head("FechaPago").isNull());
    QVERIFY(core::CryImpresion().Captures().isEmpty());

    Ingresar("txtOS_0", "0");
    Generar(ui::vbYes);
    QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
    QVERIFY(!W().isVisible());
    QCOMPARE(Tmp("SaldoAnterior").toDouble(), 0.0);
    QCOMPARE(Head("TotalPago").toDouble(), 130.00);
  }

  // A posted advance: no question, no store; the work table (and the quote) are still written.
  void generarPostedAdvance() {
    Ejemplo();
    Exec("UPDATE HeadDDJJMensual SET Marca = 1, FechaPago = '2007-05-18', Moneda = 1, TotalRetenciones = 20, "
         "OtrosAnticipos = 0, TasaInteres = 3.44, TotalIntereses = 4.47, TotalPago = 130, Saldo = 9");
    Posicionar(0);
    OpenActive();
    CHECKED(Reportes());
    Generar(0);
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(RespuestaAfectar(), 0);
    QVERIFY(!W().isVisible());
    QCOMPARE(testsupport::CountRows("tmpHeadDDJJMensual"), 1);
    QCOMPARE(testsupport::CountRows("Cotizacion", "Fecha = '2007-05-18' AND Moneda = 1"), 1);
    QCOMPARE(Head("Saldo").toDouble(), 9.0);
    QCOMPARE(core::CryImpresion().Captures().size(), 1);
  }

  // A previous balance of 200.00 leaves nothing to pay: the certificate, and the credit stored.
  void generarCertificateOnNothingToPay() {
    CHECKED(EjemploEnBopros());
    Ingresar("txtOS_0", "200");
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::Log().size(), 2);
    QCOMPARE(ui::testing::LastMessage().prompt,
             QStringLiteral("Atención !!!  Porque el anticipo tiene Saldo nulo, es obligatorio hacer la PRESENTACION WEB"));
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
    QCOMPARE(Tmp("MontoLetras").toString(), QStringLiteral("NO DEPOSITA IMPORTE"));
    const report::CapturedPrint print = core::CryImpresion().LastCapture();
    QVERIFY(print.reportFile.endsWith(QStringLiteral("/qzn1217Bis.rpt")));
    QCOMPARE(print.title, QStringLiteral("Constancia de la DD.JJ. Mensual"));
    QCOMPARE(Head("Saldo").toDouble(), 70.0);
    QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
  }

  void generarCertificateOnFourLines() {
    Referencias();
    Exec("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo) "
         "VALUES (2007, 111111, 3, 1, 10, 0, 0), (2007, 222222, 4, 1, 10, 0, 0)");
    Anticipo(0, {{111111, 1, 100}, {222222, 2, 100}, {111111, 3, 100}, {222222, 4, 100}});
    Posicionar(0);
    OpenActive();
    CHECKED(Reportes());
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::LastMessage().prompt,
             QStringLiteral("Atención !!!  Por poseer mas de 3 Actividades a rendir, es obligatorio hacer la PRESENTACION WEB"));
    QVERIFY(core::CryImpresion().LastCapture().reportFile.endsWith(QStringLiteral("/qzn1217Bis.rpt")));
    QCOMPARE(Tmp("SiVaBarra3").toInt(), 4);  // pesos: the number of lines
  }

  // Failures after a Yes: the description shown, nothing stored, nothing to post, the window open.
  void generarFailures_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("amount to pay beyond the bar code") << "overflow";
    QTest::newRow("missing report file") << "report";
    QTest::newRow("work table statement fails") << "table";
  }
  void generarFailures() {
    QFETCH(QString, caso);
    CHECKED(EjemploEnBopros());
    if (caso == "overflow") Ingresar("txtOS_2", "1000000");
    if (caso == "report") QFile::remove(QDir(db_->Folder()).filePath(QStringLiteral("qzn1217.rpt")));
    if (caso == "table") Exec("DROP TABLE tmpHeadDDJJMensual");
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::Log().size(), 2);
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbOKOnly | ui::vbCritical));
    if (caso == "overflow") QVERIFY(ui::testing::LastMessage().prompt.contains(QStringLiteral("Importe a Pagar")));
    QCOMPARE(RespuestaAfectar(), int(ui::vbNo));
    QVERIFY(W().isVisible());
    QCOMPARE(testsupport::CountRows("Cotizacion"), 1);
    if (caso != "table") QCOMPARE(testsupport::CountRows("tmpHeadDDJJMensual"), 0);
    QVERIFY(Head("FechaPago").isNull());
    QVERIFY(core::CryImpresion().Captures().isEmpty());
  }

  // The web file: written through the save dialog, CR LF after every line; a cancel still stores.
  void generarWebFile() {
    CHECKED(EjemploEnBopros());
    W().OpWeb->setChecked(true);
    const QString ruta = QDir(db_->Folder()).filePath(QStringLiteral("DJM_1234567_03.07O"));
    ui::testing::QueueFileName(ruta);
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Proceso Terminado"));
    QVERIFY(ui::testing::LastMessage().prompt.endsWith(QStringLiteral("en el archivo ") + ruta));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    QVERIFY(texto.endsWith("\"\r\n"));
    // Keys 1234567 2007 00 03 00, currency 1, 18/05/2007, taxable 4234.56, tax 133.20, minimum 16.80,
    // nothing earlier, withholdings 20.00, rate 3.44, interest 4.47, to pay and balance 130.00, version
    // 1.2.5; the lines in the command's order; control: 1574932.16 / 0.0739125 = 21308062.37 -> 8062.
    const QByteArray esperado =
        "\"112345672007000300118/05/2007000000423456000000013320000000001680000000000000000000000000"
        "000000000000000000002000000344000000000044700000001300000000001300001" "0205\"\r\n"
        "\"21234567200700030011111101" "000000" "000000300000\"\r\n"
        "\"21234567200700030022222202" "000000" "000000123456\"\r\n"
        "\"3123456720070003008062\"\r\n";
    QCOMPARE(texto, esperado);
    QVERIFY(core::CryImpresion().Captures().isEmpty());
    QCOMPARE(Head("TotalPago").toDouble(), 130.00);
    QVERIFY(!W().isVisible());
  }

  void generarWebFileCancelledStillStores() {
    CHECKED(EjemploEnBopros());
    W().OpWeb->setChecked(true);
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::LastMessage().prompt, QStringLiteral("Atención !!!  Cancelo la Exportación de la DD.JJ. Mensual"));
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbOKOnly));
    QCOMPARE(Head("TotalPago").toDouble(), 130.00);
    QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
    QVERIFY(!W().isVisible());
  }

  void generarWebFileUnwritableFolderKeepsNothing() {
    CHECKED(EjemploEnBopros());
    W().OpWeb->setChecked(true);
    const QString ruta = QDir(db_->Folder()).filePath(QStringLiteral("no/existe/DJM.07O"));
    ui::testing::QueueFileName(ruta);
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Error 75"));
    // The box names the file and the reason, and says what the user can do.
    QCOMPARE(ui::testing::LastMessage().prompt,
             QStringLiteral("Error de acceso a la ruta o al archivo %1: no existe la carpeta o el archivo\r\n"
                            "Elija una carpeta que exista.")
                 .arg(QDir::toNativeSeparators(ruta)));
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbOKOnly | ui::vbCritical));
    QVERIFY(!QFile::exists(ruta));
  }

  // The dialog proposes the web file's name without its extension: accepting it over an earlier file of
  // that name asks first, as typing it with its extension does. "No" keeps the earlier file (the dialog
  // is then cancelled, and the advance is still stored); "Yes" writes it under the name with its
  // extension.
  void generarWebFileAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<int>("respuesta");
    QTest::newRow("proposed name, Yes") << "DJM_1234567_03" << int(ui::vbYes);
    QTest::newRow("proposed name, No") << "DJM_1234567_03" << int(ui::vbNo);
    QTest::newRow("with its extension, Yes") << "DJM_1234567_03.07O" << int(ui::vbYes);
    QTest::newRow("with its extension, No") << "DJM_1234567_03.07O" << int(ui::vbNo);
  }
  void generarWebFileAsksBeforeReplacing() {
    QFETCH(QString, escrito);
    QFETCH(int, respuesta);
    CHECKED(EjemploEnBopros());
    W().OpWeb->setChecked(true);
    const QDir carpeta(db_->Folder());
    const QString ruta = carpeta.filePath(QStringLiteral("DJM_1234567_03.07O"));
    testsupport::WriteFileBytes(ruta, "earlier web file\r\n");
    ui::testing::QueueFileName(carpeta.filePath(escrito));
    Generar(ui::vbYes, {respuesta});
    QVERIFY(ui::testing::LastDialog().value.endsWith(QStringLiteral("DJM_1234567_03")));
    QStringList preguntas;
    for (const ui::MsgRecord& m : ui::testing::Log())
      if (m.prompt.contains(QStringLiteral("reemplazarlo"))) preguntas << m.prompt;
    QCOMPARE(preguntas, QStringList{QStringLiteral("DJM_1234567_03.07O ya existe.\r\n¿Desea reemplazarlo?")});
    if (respuesta == ui::vbYes) {
      QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Proceso Terminado"));
      QVERIFY(ui::testing::LastMessage().prompt.endsWith(QStringLiteral("en el archivo ") + ruta));
      QVERIFY(testsupport::FileBytes(ruta).startsWith("\"11234567200700030011"));
    } else {
      QCOMPARE(ui::testing::LastMessage().prompt, QStringLiteral("Atención !!!  Cancelo la Exportación de la DD.JJ. Mensual"));
      QCOMPARE(testsupport::FileBytes(ruta), QByteArray("earlier web file\r\n"));
    }
    QVERIFY(!QFile::exists(carpeta.filePath(QStringLiteral("DJM_1234567_03"))));
    QCOMPARE(Head("TotalPago").toDouble(), 130.00);
    QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
    QVERIFY(!W().isVisible());
  }

  // The disk fills while the web file is written: the earlier file stays, the failure is shown and no
  // success; the advance is still stored, the Yes stands and the window closes.
  void generarWebFileOnAFullDiskKeepsTheEarlierFile() {
    CHECKED(EjemploEnBopros());
    W().OpWeb->setChecked(true);
    const QString ruta = QDir(db_->Folder()).filePath(QStringLiteral("DJM_1234567_03.07O"));
    {
      QFile anterior(ruta);
      QVERIFY(anterior.open(QIODevice::WriteOnly));
      anterior.write("earlier web file\r\n");
    }
    ui::testing::QueueFileName(ruta);
    sys::testing::DiscoLlenoTras(100);
    Generar(ui::vbYes, {ui::vbYes});  // Yes to replace the earlier file
    sys::testing::DiscoLlenoTras(-1);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Error 61"));
    QVERIFY(ui::testing::LastMessage().prompt.startsWith(QStringLiteral("Disco lleno")));
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbOKOnly | ui::vbCritical));
    for (const ui::MsgRecord& m : ui::testing::Log()) QVERIFY(m.title != QStringLiteral("Proceso Terminado"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("earlier web file\r\n"));
    QCOMPARE(Head("TotalPago").toDouble(), 130.00);
    QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
    QVERIFY(!W().isVisible());
  }

  // The monthly window's print button opens the real payment form on the chosen advance; "Generar" with
  // a Yes prints it, and the monthly window then posts the advance.
  void openedFromTheMonthlyPrintButton() {
    Ejemplo();
    testsupport::InsertAnnual(kNIbrutos, 2007, 0, QStringLiteral("2007-01-01"), QStringLiteral("2007-12-31"));
    CHECKED(Reportes());
    printing::RegistrarVentanas();
    testsupport::ActivateTaxpayer(kNIbrutos);
    monthly::frmHeadDDJJm mensual;
    mensual.show();
    if (!de().rsHeadDDJJMensual.Find(QStringLiteral("Anticipo = 3"))) testsupport::Stop(QStringLiteral("no advance"));
    QStringList vistos;
    ui::testing::OnModal(QStringLiteral("frmImpresionDDJJMensual01"), [&](QDialog* d) {
      for (const char* caja : {"txtNIbrutos", "txtImpuesto", "txtDifMinimo", "txtRetencion", "txtSaldo", "txtOS_2"})
        vistos << testsupport::RequiredControl<QLineEdit>(d, QString::fromLatin1(caja))->text();
      ui::testing::QueueAnswer(ui::vbYes);
      testsupport::ClickEnabled(d, QStringLiteral("cmdImprimir"));
    });
    QVERIFY(mensual.cmdImprimirAnticipo->isEnabled());
    QTest::mouseClick(mensual.cmdImprimirAnticipo, Qt::LeftButton);
    ui::testing::OnModal(QStringLiteral("frmImpresionDDJJMensual01"), nullptr);
    core::RegistrarVentana(QStringLiteral("frmImpresionDDJJMensual01"), core::MostrarVentanaFn());
    QCOMPARE(vistos, (QStringList{"1234567", "133.20", "16.80", "20.00", "130.00", "130.00"}));
    QCOMPARE(ui::testing::Log().value(0).title, QStringLiteral("Generación DD.JJ. Mensual"));
    QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
    QCOMPARE(core::CryImpresion().Captures().size(), 1);
    QCOMPARE(testsupport::Scalar("SELECT Marca FROM HeadDDJJMensual").toInt(), 1);
  }

  void opensByFormName() {
    Ejemplo();
    Posicionar(0);
    printing::RegistrarVentanas();
    QVERIFY(core::VentanaRegistrada(QStringLiteral("frmImpresionDDJJMensual01")));
    QString impuesto;
    QString titulo;
    ui::testing::OnModal(QStringLiteral("frmImpresionDDJJMensual01"), [&](QDialog* d) {
      titulo = d->windowTitle();
      impuesto = testsupport::RequiredControl<QLineEdit>(d, QStringLiteral("txtImpuesto"))->text();
      testsupport::ClickEnabled(d, QStringLiteral("cmdSalir"));
    });
    QVERIFY(core::MostrarVentana(QStringLiteral("frmImpresionDDJJMensual01"), nullptr));
    ui::testing::OnModal(QStringLiteral("frmImpresionDDJJMensual01"), nullptr);
    core::RegistrarVentana(QStringLiteral("frmImpresionDDJJMensual01"), core::MostrarVentanaFn());
    QCOMPARE(titulo, QStringLiteral("Procesar DD.JJ. Mensual"));
    QCOMPARE(impuesto, QStringLiteral("133.20"));
    QVERIFY(ui::testing::Log().isEmpty());
  }

 private:
  void ClickEnabled(const QString& name) { testsupport::ClickEnabled(&W(), name); }
};

QTEST_MAIN(TstFrmImpresionDDJJMensual01)
#include "tst_frmimpresionddjjmensual01.moc"
