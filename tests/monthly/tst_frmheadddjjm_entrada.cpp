// The monthly declaration window entered with the mouse as a new user does: a click at the left edge or
// in the middle of the withholding's voucher, agent and amount and of the taxable amount, then the value
// typed, stores what was typed; the taxable amount typed with the separators of a "," and a "." regional
// setting; Enter on a focused button.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "declaraciones/panel_retenciones.h"
#include "monthly/frmheadddjjm.h"
#include "declaraciones/panel_montos.h"
#include "platform/sys/regional.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/declaraciones.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using monthly::frmHeadDDJJm;
using namespace testsupport;

namespace {

constexpr qint64 kNib = 1001;
constexpr int kAnio = 2024;
constexpr qint64 kSuper = 471121;  // rates 1 (3.50 %), 2 and 3
constexpr qint64 kBanco = 100014;  // a registered withholding agent

QPoint Lugar(QWidget* box, bool izquierda) {
  return izquierda ? QPoint(2, box->height() / 2) : box->rect().center();
}

}  // namespace

class TstFrmHeadDDJJmEntrada : public FormTest<frmHeadDDJJm> {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;

  void Tab(int i) { Ctl<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(i); }
  // April's original advance chosen, on the tab given.
  void AbrirEnAbril(int tab) {
    ActivateTaxpayer(kNib);
    OpenActive();
    Tab(1);
    db::Recordset& rs = de().rsHeadDDJJMensual;
    QVERIFY(rs.Find(QStringLiteral("Anticipo = 4")));
    Tab(tab);
  }
  // A click into the box, then the text typed key by key.
  void Teclear(QLineEdit* box, bool izquierda, const QString& texto) {
    QVERIFY(box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, Lugar(box, izquierda));
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, texto);
  }

 private slots:
  void init() {
    sys::Regional() = sys::RegionalFormats{};
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    InsertTaxpayer(kNib, QStringLiteral("ALMACEN LA ESQUINA"));
    InsertActivity(kNib, 3, 1, kSuper, QStringLiteral("2018-01-01"));
    InsertAnnual(kNib, kAnio, 0, QStringLiteral("2024-03-01"), QStringLiteral("2024-12-31"));
    InsertAdvance(kNib, kAnio, 0, 4, 0);
  }
  void cleanup() {
    w_.reset();
    db_.reset();
    sys::Regional() = sys::RegionalFormats{};
  }

  void withholdingTypedAfterClicks_data() {
    QTest::addColumn<bool>("izquierda");
    QTest::newRow("clicks at the left edge") << true;
    QTest::newRow("clicks in the middle") << false;
  }
  // Add puts "0" into the voucher, the agent and the amount: typed after a click, each holds what was
  // typed (never "0777", 2500 or a shifted agent number).
  void withholdingTypedAfterClicks() {
    QFETCH(bool, izquierda);
    CHECKED(AbrirEnAbril(3));
    Click(QStringLiteral("cmdAgregarR"));
    W().Retenciones->dpFechaR->SetValue(QDate(2024, 4, 10));
    CHECKED(Teclear(W().Retenciones->txtComprobante, izquierda, QStringLiteral("777")));
    CHECKED(Teclear(W().Retenciones->txtAgenteRetencion, izquierda, QStringLiteral("100014")));
    QCOMPARE(W().Retenciones->txtAgenteRetencion->Text(), QStringLiteral("10001-4"));
    CHECKED(Teclear(W().Retenciones->txtImporteRetenido, izquierda, QStringLiteral("250")));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabarR"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(1));
    QCOMPARE(Scalar(QStringLiteral("SELECT Comprobante FROM RetencionesxDDJJ")).toString(), QStringLiteral("777"));
    QCOMPARE(Scalar(QStringLiteral("SELECT AgenteRetencion FROM RetencionesxDDJJ")).toLongLong(), kBanco);
    QCOMPARE(Scalar(QStringLiteral("SELECT ImporteRetenido FROM RetencionesxDDJJ")).toDouble(), 250.0);
  }

  void withholdingAmountTypedOrPasted_data() {
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<bool>("pegado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("stored");
    const QString c = QStringLiteral(","), p = QStringLiteral(".");
    QTest::newRow(", pasted 12.500") << c << true << "12.500" << 12500.0;
    QTest::newRow(", pasted -1.234,56") << c << true << "-1.234,56" << -1234.56;
    QTest::newRow(". pasted 1,234.56") << p << true << "1,234.56" << 1234.56;
    QTest::newRow(". pasted 1-2 is refused whole") << p << true << "1-2" << 0.0;
    QTest::newRow(". typed -12") << p << false << "-12" << -12.0;
    QTest::newRow(". typed 12- keeps 12") << p << false << "12-" << 12.0;
  }
  // The amount withheld, clicked into and typed or pasted, is stored as the user meant it under either
  // regional setting; a minus sign stands in front only.
  void withholdingAmountTypedOrPasted() {
    QFETCH(QString, decimal);
    QFETCH(bool, pegado);
    QFETCH(QString, texto);
    QFETCH(double, stored);
    sys::Regional().decimal = decimal;
    sys::Regional().thousands = decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    CHECKED(AbrirEnAbril(3));
    Click(QStringLiteral("cmdAgregarR"));
    W().Retenciones->dpFechaR->SetValue(QDate(2024, 4, 10));
    CHECKED(Teclear(W().Retenciones->txtComprobante, true, QStringLiteral("15")));
    CHECKED(Teclear(W().Retenciones->txtAgenteRetencion, true, QStringLiteral("100014")));
    if (pegado) {
      QGuiApplication::clipboard()->setText(texto);
      CHECKED(Teclear(W().Retenciones->txtImporteRetenido, false, QString()));
      QTest::keyClick(W().Retenciones->txtImporteRetenido, Qt::Key_V, Qt::ControlModifier);
    } else {
      CHECKED(Teclear(W().Retenciones->txtImporteRetenido, false, texto));
    }
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabarR"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(Scalar(QStringLiteral("SELECT ImporteRetenido FROM RetencionesxDDJJ")).toDouble(), stored);
  }

  void taxableAmountTypedAfterAClick_data() {
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<bool>("izquierda");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    const QString c = QStringLiteral(","), p = QStringLiteral(".");
    QTest::newRow("left edge, 250") << p << true << "250" << 250.0;
    QTest::newRow("middle, 250") << p << false << "250" << 250.0;
    QTest::newRow(", 1.234,56") << c << true << "1.234,56" << 1234.56;
    QTest::newRow(", 12.500") << c << false << "12.500" << 12500.0;
    QTest::newRow(". 1,234.56") << p << true << "1,234.56" << 1234.56;
    QTest::newRow(". 12,500") << p << false << "12,500" << 12500.0;
  }
  void taxableAmountTypedAfterAClick() {
    QFETCH(QString, decimal);
    QFETCH(bool, izquierda);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    sys::Regional().decimal = decimal;
    sys::Regional().thousands = decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    CHECKED(AbrirEnAbril(2));
    Click(QStringLiteral("cmdAgregarMI"));
    ui::DataCombo* actividad = W().Montos->dcActividad;
    actividad->setCurrentIndex(actividad->FindBound(kSuper));
    ui::DataCombo* alicuota = W().Montos->dcAlicuota;
    alicuota->setCurrentIndex(alicuota->FindBound(1));
    QCOMPARE(W().Montos->txtimponible[0]->text(), QStringLiteral("0"));
    CHECKED(Teclear(W().Montos->txtimponible[0], izquierda, typed));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(Scalar(QStringLiteral("SELECT ImponibleMensual FROM MontoImponibleDDJJMensual")).toDouble(), stored);
  }

  // Enter on the focused "Agregar" presses it, as in every window.
  void enterPressesTheFocusedButton() {
    ActivateTaxpayer(kNib);
    OpenActive();
    Tab(1);
    QPushButton* agregar = W().cmdAgregar;
    agregar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(agregar, Qt::Key_Return);
    QVERIFY(Enabled(QStringLiteral("cmdGrabar")));
    QVERIFY(HasActiveFocus(QStringLiteral("txtAnticipo")));
    QCOMPARE(W().txtAnticipo->text(), QStringLiteral("0"));
  }
};

QTEST_MAIN(TstFrmHeadDDJJmEntrada)
#include "tst_frmheadddjjm_entrada.moc"
