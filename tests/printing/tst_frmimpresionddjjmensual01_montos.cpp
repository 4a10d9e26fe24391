// The payment form window frmImpresionDDJJMensual01 on the amounts that are easy to get wrong: a month
// whose withholdings add up to less than zero (balance, stored totals, web file, bar code), and an
// advance printed for a taxpayer other than the active one (permanent control, the web file's message).
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/report/control.h"
#include "platform/sys/regional.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "printing/frmimpresionddjjmensual01.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "support/declaraciones.h"
#include "printing/fixture_formulario_pago.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using printing::frmImpresionDDJJMensual01;
using testsupport::Exec;

namespace {

constexpr qint64 kA = 1234567;  // the active taxpayer
constexpr qint64 kB = 7654321;  // another taxpayer, whose advance is printed

// Two activities with their 2007 rates (111111: 3.00 %, minimum 150.00; 222222: 3.50 %, minimum 80.00),
// the due dates of March and April 2007 and a quote of currency 1 (3.10 from 30/04/2007).
void Referencias() {
  ReferenciasFormularioPago();
}

// The March 2007 advance of a taxpayer, not posted, in pesos: lines 222222 at 1234.56 and 111111 at
// 3000.00, so tax 133.20, minimum difference 16.80, subtotal 150.00.
void Anticipo(qint64 nib) {
  testsupport::InsertAdvance(nib, 2007, 0, 3, 0);
  Exec("UPDATE HeadDDJJMensual SET OtrosPagos = 0, Moneda = 0 WHERE NIbrutos = ?", {nib});
  testsupport::InsertLine(nib, 2007, 0, 3, 0, 222222, 2, 1234.56, 0, 9);
  testsupport::InsertLine(nib, 2007, 0, 3, 0, 111111, 1, 3000.00, 0, 9);
}

// What the print starters do: rsMuestraHeadDDJJMensual on the taxpayer's advance.
void Posicionar(qint64 nib) {
  de().MuestraHeadDDJJMensual(2007, 3);
  if (!de().rsMuestraHeadDDJJMensual.Find(QStringLiteral("NIBrutos = %1").arg(nib)))
    testsupport::Stop(QStringLiteral("the advance is not listed for printing"));
}

QVariant Scalar(const QString& sql) { return testsupport::Scalar(sql); }

}  // namespace

class TstFrmImpresionDDJJMensual01Montos : public testsupport::FormTest<frmImpresionDDJJMensual01> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  QString T(const char* name) { return Txt(QString::fromLatin1(name))->text(); }

  // The report files in the test's program folder; no print captured yet.
  void Reportes() {
    const QDir origen(QStringLiteral(VORKAL_DATA_DIR "/reports"));
    for (const char* f : {"qzn1217.rpt", "qzn1217Bis.rpt"})
      if (!QFile::copy(origen.filePath(QLatin1String(f)), QDir(db_->Folder()).filePath(QLatin1String(f))))
        testsupport::Stop(QStringLiteral("cannot copy the report files"));
    core::SetCarpetaPrograma(db_->Folder());
    core::CryImpresion().ClearCaptures();
  }
  // Paid in BOPRO (currency 1) on 18/05/2007: interest from the due date 10/04/2007 at 3.44 %.
  void PagarEnBopros() {
    W().dcMoneda->setFocus();
    QTest::keyClicks(W().dcMoneda, QStringLiteral("B"));
    QCOMPARE(W().dcMoneda->Text(), QStringLiteral("BOPRO"));
    W().dpFechaPago->SetValue(QDate(2007, 5, 18));
  }
  // Types into an amount box and leaves it with Tab.
  void Ingresar(const char* name, const QString& texto) {
    QLineEdit* box = Txt(QString::fromLatin1(name));
    box->setFocus();
    Type(box, texto);
    QTest::keyClick(box, Qt::Key_Tab);
  }
  void Generar(int respuesta) {
    ui::testing::ClearLog();
    if (respuesta) ui::testing::QueueAnswer(respuesta);
    testsupport::ClickEnabled(&W(), QStringLiteral("cmdImprimir"));
  }
  // The month's withholdings of taxpayer A: their amounts as text, "" for none.
  void Retenciones(const QString& importes) {
    int n = 0;
    for (const QString& importe : importes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      testsupport::InsertWithholding(kA, 2007, 0, 3, QStringLiteral("2007-03-15"),
                                     QStringLiteral("0001-%1").arg(++n, 8, 10, QLatin1Char('0')), 1,
                                     importe.toDouble());
  }

 private slots:
  void initTestCase() { sys::Regional() = sys::RegionalFormats{}; }

  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    SetRespuestaAfectar(0);
    Referencias();
    testsupport::InsertTaxpayer(kA, QStringLiteral("Ferretería del Centro"));
    Anticipo(kA);
  }

  void cleanup() {
    w_.reset();
    core::SetCarpetaPrograma(QString());
    db_.reset();
  }

  // ---- Withholdings that add up to less than zero.

  // The month's withholdings and a typed previous balance give the boxes, the stored totals and record
  // 1 of the web file (and its control number): subtotal 150.00 less previous balance and withholdings;
  // interest 3.44 % of the amount to pay; amounts in hundredths, a negative one as "-" and 11 digits.
  void negativeWithholdingsThroughTheWebFile_data() {
    QTest::addColumn<QString>("retenciones");
    QTest::addColumn<QString>("saldoAnterior");
    QTest::addColumn<QString>("txtRetencion");
    QTest::addColumn<QString>("txtSaldo");
    QTest::addColumn<double>("saldoCalculado");
    QTest::addColumn<QString>("txtTotalInteres");
    QTest::addColumn<QString>("campoRetencion");
    QTest::addColumn<QString>("campoSaldoAnterior");
    QTest::addColumn<QString>("campoTasa");
    QTest::addColumn<QString>("campoInteres");
    QTest::addColumn<QString>("campoPagar");
    QTest::addColumn<QString>("campoSaldo");
    QTest::addColumn<QString>("control");
    QTest::newRow("+126.40") << "126.40" << "" << "126.40" << "23.60" << 23.60 << "0.81" << "000000012640"
                             << "000000000000" << "0003440" << "000000000081" << "000000002360" << "000000002360"
                             << "5183";
    QTest::newRow("-311.75") << "-311.75" << "" << "-311.75" << "461.75" << 461.75 << "15.88" << "-00000031175"
                             << "000000000000" << "0003440" << "000000001588" << "000000046175" << "000000046175"
                             << "7039";
    QTest::newRow("+126.40 and -311.75") << "126.40 -311.75" << "" << "-185.35" << "335.35" << 335.35 << "11.54"
                                         << "-00000018535" << "000000000000" << "0003440" << "000000001154"
                                         << "000000033535" << "000000033535" << "3619";
    QTest::newRow("+126.40 and -311.75, a credit") << "126.40 -311.75" << "500" << "-185.35" << "0.00" << -164.65
                                                   << "0.00" << "-00000018535" << "000000050000" << "0000000"
                                                   << "000000000000" << "000000000000" << "-00000016465" << "4545";
  }
  void negativeWithholdingsThroughTheWebFile() {
    QFETCH(QString, retenciones);
    QFETCH(QString, saldoAnterior);
    QFETCH(double, saldoCalculado);
    QFETCH(QString, campoPagar);
    QFETCH(QString, txtRetencion);
    Retenciones(retenciones);
    Posicionar(kA);
    OpenActive();
    CHECKED(Reportes());
    CHECKED(PagarEnBopros());
    if (!saldoAnterior.isEmpty()) Ingresar("txtOS_0", saldoAnterior);
    QCOMPARE(T("txtSubtotal"), QStringLiteral("150.00"));
    QTEST(T("txtRetencion"), "txtRetencion");
    QTEST(T("txtSaldo"), "txtSaldo");
    QCOMPARE(T("txtOS_2"), saldoCalculado > 0 ? T("txtSaldo") : QStringLiteral("0.00"));
    QTEST(T("txtTotalInteres"), "txtTotalInteres");
    QCOMPARE(W().SaldoCalculado, saldoCalculado);

    W().OpWeb->setChecked(true);
    const QString ruta = QDir(db_->Folder()).filePath(QStringLiteral("DJM_1234567_03.07O"));
    ui::testing::QueueFileName(ruta);
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Proceso Terminado"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 4);

    // Record 1, field by field.
    QFETCH(QString, campoRetencion);
    QFETCH(QString, campoSaldoAnterior);
    QFETCH(QString, campoTasa);
    QFETCH(QString, campoInteres);
    QFETCH(QString, campoSaldo);
    const QStringList campos = {
        "\"", "1", "1234567", "2007", "00", "03", "00", "1", "18/05/2007",
        "000000423456",        // taxable amount 4234.56
        "000000013320",        // tax 133.20
        "000000001680",        // minimum difference 16.80
        campoSaldoAnterior,    // previous balance
        "000000000000",        // other payments
        "000000000000",        // other advances
        campoRetencion,        // withholdings
        campoTasa,             // interest rate in thousandths
        campoInteres,          // interest
        campoPagar,            // amount to pay
        campoSaldo,            // balance
        "01", "02", "05", "\""};
    QCOMPARE(lineas[0], campos.join(QString()));
    QFETCH(QString, control);
    QCOMPARE(lineas[3], QStringLiteral("\"312345672007000300%1\"").arg(control));

    // The advance keeps the signed total, and its credit.
    const QString totalRetenciones = QString(txtRetencion).remove(QLatin1Char(','));
    QCOMPARE(Scalar("SELECT TotalRetenciones FROM HeadDDJJMensual").toDouble(), totalRetenciones.toDouble());
    QCOMPARE(Scalar("SELECT TotalRetenciones FROM tmpHeadDDJJMensual").toDouble(), totalRetenciones.toDouble());
    QCOMPARE(Scalar("SELECT TotalPago FROM HeadDDJJMensual").toDouble(), campoPagar.toDouble() / 100);
    QCOMPARE(Scalar("SELECT Saldo FROM HeadDDJJMensual").toDouble(), saldoCalculado < 0 ? -saldoCalculado : 0.0);
    QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
  }

  // The bar code holds no sign: a negative total of withholdings refuses the payment form, names the
  // field and advises the web presentation; nothing is stored and nothing is posted. A positive total
  // prints, in whole units.
  void negativeWithholdingsCannotBePrinted_data() {
    QTest::addColumn<QString>("retenciones");
    QTest::addColumn<bool>("impreso");
    QTest::addColumn<QString>("campoRetencion");  // field 6 of bar code 1
    QTest::newRow("+126.40") << "126.40" << true << "00126";
    QTest::newRow("+126.40 and -311.75") << "126.40 -311.75" << false << "";
    QTest::newRow("-311.75") << "-311.75" << false << "";
  }
  void negativeWithholdingsCannotBePrinted() {
    QFETCH(QString, retenciones);
    QFETCH(bool, impreso);
    Retenciones(retenciones);
    Posicionar(kA);
    OpenActive();
    CHECKED(Reportes());
    CHECKED(PagarEnBopros());
    Generar(ui::vbYes);
    if (impreso) {
      QCOMPARE(ui::testing::Log().size(), 1);
      QCOMPARE(core::CryImpresion().Captures().size(), 1);
      QVERIFY(core::CryImpresion().LastCapture().reportFile.endsWith(QStringLiteral("/qzn1217.rpt")));
      QTEST(Scalar("SELECT SBarra_1 FROM tmpHeadDDJJMensual").toString().mid(13, 5), "campoRetencion");
      QCOMPARE(RespuestaAfectar(), int(ui::vbYes));
      QVERIFY(!W().isVisible());
      return;
    }
    QCOMPARE(ui::testing::Log().size(), 2);
    const ui::MsgRecord refusal = ui::testing::LastMessage();
    QCOMPARE(refusal.buttons, int(ui::vbOKOnly | ui::vbCritical));
    QVERIFY2(refusal.prompt.contains(QStringLiteral("Retenciones")), qPrintable(refusal.prompt));
    QVERIFY2(refusal.prompt.contains(QStringLiteral("PRESENTACION WEB")), qPrintable(refusal.prompt));
    QVERIFY(core::CryImpresion().Captures().isEmpty());
    QCOMPARE(testsupport::CountRows("tmpHeadDDJJMensual"), 0);
    QCOMPARE(testsupport::CountRows("Cotizacion"), 1);
    QVERIFY(Scalar("SELECT FechaPago FROM HeadDDJJMensual").isNull());
    QCOMPARE(Scalar("SELECT TotalRetenciones FROM HeadDDJJMensual").toDouble(), 0.0);  // as it was
    QCOMPARE(RespuestaAfectar(), int(ui::vbNo));
    QVERIFY(W().isVisible());
  }

  // A posted advance shows its stored negative total and the balance it gives.
  void postedAdvanceShowsItsNegativeWithholdings() {
    Retenciones(QStringLiteral("126.40"));  // after posting: the stored total stands
    Exec("UPDATE HeadDDJJMensual SET Marca = 1, FechaPago = '2007-05-18', Moneda = 1, SaldoAnterior = 0, "
         "TotalRetenciones = -185.35, OtrosAnticipos = 0, OtrosPagos = 0, TasaInteres = 3.44, "
         "TotalIntereses = 11.54, TotalPago = 335.35");
    Posicionar(kA);
    W();
    QCOMPARE(T("txtRetencion"), QStringLiteral("-185.35"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("335.35"));
    QCOMPARE(W().SaldoCalculado, 335.35);
    QCOMPARE(T("txtImpDepositar"), QStringLiteral("111.90"));
  }

  // ---- The advance's own taxpayer.

  // The print selector prints B's advance while A is active: permanent control is B's.
  void permanentControlIsTheAdvancesTaxpayers_data() {
    QTest::addColumn<bool>("sicopActivo");
    QTest::addColumn<bool>("sicopAnticipo");
    QTest::newRow("advance's taxpayer under control") << false << true;
    QTest::newRow("active taxpayer under control") << true << false;
  }
  void permanentControlIsTheAdvancesTaxpayers() {
    QFETCH(bool, sicopActivo);
    QFETCH(bool, sicopAnticipo);
    testsupport::InsertTaxpayer(kB, QStringLiteral("Bazar Los Andes"));
    Anticipo(kB);
    Exec("UPDATE Contribuyentes SET Sicop = ? WHERE NIbrutos = ?", {sicopActivo ? 1 : 0, kA});
    Exec("UPDATE Contribuyentes SET Sicop = ? WHERE NIbrutos = ?", {sicopAnticipo ? 1 : 0, kB});
    testsupport::ActivateTaxpayer(kA);
    Posicionar(kB);
    OpenActive();
    CHECKED(Reportes());
    CHECKED(PagarEnBopros());
    QCOMPARE(T("txtNIbrutos"), QStringLiteral("7654321"));
    Generar(ui::vbYes);
    const report::CapturedPrint print = core::CryImpresion().LastCapture();
    if (sicopAnticipo) {
      QCOMPARE(ui::testing::Log().size(), 2);
      QCOMPARE(ui::testing::LastMessage().prompt,
               QStringLiteral("Atención !!!  Por estar en Control Permanente (Sicop), es obligatorio hacer la "
                              "PRESENTACION WEB"));
      QVERIFY(print.reportFile.endsWith(QStringLiteral("/qzn1217Bis.rpt")));
      QCOMPARE(print.title, QStringLiteral("Constancia de la DD.JJ. Mensual"));
    } else {
      QCOMPARE(ui::testing::Log().size(), 1);
      QVERIFY(print.reportFile.endsWith(QStringLiteral("/qzn1217.rpt")));
    }
    QCOMPARE(Scalar("SELECT NIbrutos FROM tmpHeadDDJJMensual").toLongLong(), kB);
    QCOMPARE(de().rsContribuyentes.Value(QStringLiteral("NIbrutos")).toLongLong(), kA);  // still the active one
  }

  // The web file's success message names the advance's taxpayer with its number.
  void webMessageNamesTheAdvancesTaxpayer() {
    testsupport::InsertTaxpayer(kB, QStringLiteral("Bazar Los Andes"));
    Anticipo(kB);
    testsupport::ActivateTaxpayer(kA);
    Posicionar(kB);
    OpenActive();
    CHECKED(PagarEnBopros());
    W().OpWeb->setChecked(true);
    const QString ruta = QDir(db_->Folder()).filePath(QStringLiteral("DJM_7654321_03.07O"));
    ui::testing::QueueFileName(ruta);
    Generar(ui::vbYes);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Proceso Terminado"));
    QCOMPARE(ui::testing::LastMessage().prompt,
             QStringLiteral("Se Exportó Exitosamente la DD.JJ. Mensual del Contribuyente\r7654321 - Bazar Los Andes\r"
                            "en el archivo ") +
                 ruta);
    QVERIFY(QFile::exists(ruta));
  }
};

QTEST_MAIN(TstFrmImpresionDDJJMensual01Montos)
#include "tst_frmimpresionddjjmensual01_montos.moc"
