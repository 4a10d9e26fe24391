// The payment form's boxes entered as a new user does: a click at the left edge or in the middle of an
// amount or of the payment date, then the value typed; Ctrl+A, Ctrl+V, Shift+Insert and the context
// menu's paste in the amount boxes; and what "Generar" stores after such an entry.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "platform/report/control.h"
#include "platform/sys/regional.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "printing/frmimpresionddjjmensual01.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "shell/ventanas.h"
#include "printing/fixture_formulario_pago.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using printing::frmImpresionDDJJMensual01;
using testsupport::Exec;

namespace {

constexpr qint64 kNIbrutos = 1234567;

// The taxpayer with two activities of 2007 (3.00 % with minimum 150.00, 3.50 % with minimum 80.00), the
// due date of March 2007 (10/04/2007, 3 % a month, then 2.4 % from April's), a quote of currency 1, and
// March's advance, not posted, taxed 133.20 with a minimum difference of 16.80, withholdings 20.00.
void Ejemplo() {
  Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (?, 'Ferretería del Centro')", {kNIbrutos});
  ReferenciasFormularioPago();
  Exec("INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, OtrosPagos, Marca, Moneda) "
       "VALUES (?, 2007, 0, 3, 0, 0, 0, 0)",
       {kNIbrutos});
  for (const auto& [actividad, alicuota, imponible] :
       {std::tuple{222222, 2, 1234.56}, std::tuple{111111, 1, 3000.00}})
    Exec("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Nomenclador, "
         "Actividad, Alicuota, ImponibleMensual, Unidades) VALUES (?, 2007, 0, 3, 0, 9, ?, ?, ?, 0)",
         {kNIbrutos, actividad, alicuota, imponible});
  Exec("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, AgenteRetencion, "
       "ImporteRetenido) VALUES (?, 2007, 0, 3, '2007-03-15', '0001', 1, 20)",
       {kNIbrutos});
  // What the print starters do: rsMuestraHeadDDJJMensual on the advance.
  de().MuestraHeadDDJJMensual(2007, 3);
  if (!de().rsMuestraHeadDDJJMensual.Find(QStringLiteral("NIBrutos = %1").arg(kNIbrutos)))
    testsupport::Stop(QStringLiteral("the advance is not listed for printing"));
}

QPoint Lugar(QWidget* box, bool izquierda) {
  return izquierda ? QPoint(2, box->height() / 2) : box->rect().center();
}

}  // namespace

class TstFrmImpresionDDJJMensual01Entrada : public testsupport::FormTest<frmImpresionDDJJMensual01> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

  QString T(const char* name) { return Txt(QLatin1String(name))->text(); }
  // A click into the box, the text typed, and Tab on to the next control.
  void Teclear(QWidget* box, bool izquierda, const QString& texto) {
    QVERIFY(box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, Lugar(box, izquierda));
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, texto);
    QTest::keyClick(box, Qt::Key_Tab);
  }
  // The report files in the test's program folder, and the currency BOPRO (1) chosen.
  void Preparar() {
    const QDir origen(QStringLiteral(VORKAL_DATA_DIR "/reports"));
    for (const char* f : {"qzn1217.rpt", "qzn1217Bis.rpt"})
      if (!QFile::copy(origen.filePath(QLatin1String(f)), QDir(db_->Folder()).filePath(QLatin1String(f))))
        testsupport::Stop(QStringLiteral("cannot copy the report files"));
    core::SetCarpetaPrograma(db_->Folder());
    core::CryImpresion().ClearCaptures();
    W().dcMoneda->setFocus();
    QTest::keyClicks(W().dcMoneda, QStringLiteral("B"));
    QCOMPARE(W().dcMoneda->Text(), QStringLiteral("BOPRO"));
  }
  QVariant Head(const char* columna) {
    return testsupport::Scalar(QStringLiteral("SELECT %1 FROM HeadDDJJMensual").arg(QLatin1String(columna)));
  }

 private slots:
  void initTestCase() { sys::Regional() = sys::RegionalFormats{}; }
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    SetRespuestaAfectar(0);
    Ejemplo();
  }
  void cleanup() {
    w_.reset();
    core::SetCarpetaPrograma(QString());
    db_.reset();
  }

  void amountTypedAfterAClick_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("izquierda");
    for (const char* box : {"txtOS_0", "txtOtAnticipos", "txtOS_1"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, left edge").arg(QLatin1String(box)))) << box << true;
      QTest::newRow(qPrintable(QStringLiteral("%1, middle").arg(QLatin1String(box)))) << box << false;
    }
  }
  // The box holds 0.00 (or another amount) when it is clicked into; 500 typed is 500.00.
  void amountTypedAfterAClick() {
    QFETCH(QString, box);
    QFETCH(bool, izquierda);
    OpenActive();
    CHECKED(Teclear(Txt(box), izquierda, QStringLiteral("500")));
    QCOMPARE(Txt(box)->text(), QStringLiteral("500.00"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("0.00"));
    CHECKED(Teclear(Txt(box), izquierda, QStringLiteral("12.5")));
    QCOMPARE(Txt(box)->text(), QStringLiteral("12.50"));
    QCOMPARE(T("txtSaldo"), QStringLiteral("117.50"));
  }

  void paymentDateTypedAfterAClick_data() {
    QTest::addColumn<bool>("izquierda");
    QTest::newRow("left edge") << true;
    QTest::newRow("middle") << false;
  }
  // The date typed whole is the date, and the interest is that date's: 18/05/2007 is 3.44 %.
  void paymentDateTypedAfterAClick() {
    QFETCH(bool, izquierda);
    OpenActive();
    CHECKED(Preparar());
    CHECKED(Teclear(W().dpFechaPago->DateEdit(), izquierda, QStringLiteral("18052007")));
    QCOMPARE(W().dpFechaPago->Date(), QDate(2007, 5, 18));
    QCOMPARE(T("txtInteres"), QStringLiteral("3.44"));
    QCOMPARE(T("txtOS_2"), QStringLiteral("130.00"));
    // And what "Generar" stores of amounts entered the same way.
    CHECKED(Teclear(Txt(QStringLiteral("txtOS_0")), izquierda, QStringLiteral("100")));
    CHECKED(Teclear(Txt(QStringLiteral("txtOS_1")), izquierda, QStringLiteral("10")));
    QCOMPARE(T("txtOS_2"), QStringLiteral("20.00"));
    ui::testing::ClearLog();
    ui::testing::QueueAnswer(ui::vbYes);
    testsupport::ClickEnabled(&W(), QStringLiteral("cmdImprimir"));
    QCOMPARE(core::CryImpresion().Captures().size(), 1);
    QCOMPARE(Head("FechaPago").toString(), QStringLiteral("2007-05-18"));
    QCOMPARE(Head("SaldoAnterior").toDouble(), 100.0);
    QCOMPARE(Head("OtrosPagos").toDouble(), 10.0);
    QCOMPARE(Head("TotalPago").toDouble(), 20.0);
    QCOMPARE(Head("TasaInteres").toDouble(), 3.44);
  }

  // Ctrl+A selects, and every paste goes through the box's rules: a pasted amount with thousands
  // separators is read with the regional formats, anything else leaves the box as it was.
  void editingKeysAndPaste() {
    OpenActive();
    QLineEdit* saldo = Txt(QStringLiteral("txtOS_0"));
    saldo->setFocus(Qt::TabFocusReason);
    saldo->end(false);
    QTest::keyClick(saldo, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(saldo->selectedText(), saldo->text());
    QTest::keyClicks(saldo, QStringLiteral("500"));
    QCOMPARE(saldo->text(), QStringLiteral("500"));

    QApplication::clipboard()->setText(QStringLiteral("1,234.50"));
    QTest::keyClick(saldo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(saldo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(saldo->text(), QStringLiteral("1234.50"));
    QTest::keyClick(saldo, Qt::Key_Tab);
    QCOMPARE(saldo->text(), QStringLiteral("1,234.50"));

    QLineEdit* otros = Txt(QStringLiteral("txtOtAnticipos"));
    QVERIFY(otros->hasFocus());
    QApplication::clipboard()->setText(QStringLiteral("25"));
    QTest::keyClick(otros, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(otros->text(), QStringLiteral("25"));
    QApplication::clipboard()->setText(QStringLiteral("7,5"));
    otros->selectAll();
    otros->paste();  // what the context menu's Paste calls
    QCOMPARE(otros->text(), QStringLiteral("25"));
    QApplication::clipboard()->setText(QStringLiteral("30.25"));
    otros->selectAll();
    otros->paste();
    QCOMPARE(otros->text(), QStringLiteral("30.25"));
    QTest::keyClick(otros, Qt::Key_Tab);
    QCOMPARE(otros->text(), QStringLiteral("30.25"));
    QVERIFY(ui::testing::Log().isEmpty());
  }
};

QTEST_MAIN(TstFrmImpresionDDJJMensual01Entrada)
#include "tst_frmimpresionddjjmensual01_entrada.moc"
