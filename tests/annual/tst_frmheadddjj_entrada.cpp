// The annual declaration window's payments tab entered with the mouse: a click at the left edge or in the
// middle of a month's date or amount, then the whole value typed, stores what was typed.
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "annual/frmheadddjj.h"
#include "core/dataenvironment.h"
#include "platform/sys/regional.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "fixture_ddjj.h"

using annual::frmHeadDDJJ;
using testsupport::Scalar;

namespace {

constexpr qint64 kNib = 2600;
// The literals repeat kNib and the 2016/0 given to Cabecera, so the three places have to change
// together.
const QString kClave = QStringLiteral("NIbrutos = 2600 AND AnioDDJJ = 2016 AND NroDDJJ = 0");

// Where the user clicks in a box.
QPoint Lugar(QWidget* box, bool izquierda) {
  return izquierda ? QPoint(2, box->height() / 2) : box->rect().center();
}

}  // namespace

// One test with two data rows. Qt Test runs init and cleanup around each row, so both start from
// the same stored payments and with a window of their own.
class TstFrmHeadDDJJEntrada : public testsupport::FormTest<frmHeadDDJJ> {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

 private slots:
  void init() {
    // The regional formats are global state; the defaults are put back because the test types 40.5
    // with a point as the decimal sign.
    sys::Regional() = sys::RegionalFormats{};
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    annualtest::Contribuyente(kNib, QStringLiteral("PAGOS SRL"), QStringLiteral("2000-01-01"));
    annualtest::Cabecera(kNib, 2016, 0);
    // March gets a date and an amount so that both clicks land in boxes that already hold a value.
    // An UPDATE adds no row, so it has to follow the fixture calls.
    testsupport::Exec(QStringLiteral("UPDATE PagosDDJJ SET Fecha_3 = '2016-03-15', Depositado_3 = 75 WHERE ") + kClave);
    testsupport::ActivateTaxpayer(kNib);
  }
  void cleanup() {
    // The window goes before the database it works on.
    w_.reset();
    ui::testing::ClearDialogs();
    db_.reset();
  }

  void paymentTypedAfterAClick_data() {
    QTest::addColumn<bool>("izquierda");
    QTest::newRow("click at the left edge") << true;
    QTest::newRow("click in the middle") << false;
  }
  void paymentTypedAfterAClick() {
    QFETCH(bool, izquierda);
    OpenActive();
    W().SSTab1->setCurrentIndex(3);
    Click(QStringLiteral("cmdModifP"));
    QVERIFY(Enabled(QStringLiteral("cmdGrabarP")));

    // March's date and amount, both stored, typed over after a click.
    ui::DateBox* fecha = W().dpFecha[2]->DateEdit();
    QVERIFY(fecha->isEnabled());
    QTest::mouseClick(fecha, Qt::LeftButton, {}, Lugar(fecha, izquierda));
    // Day, month and year without separators: 20032016 has to end up as 2016-03-20.
    QTest::keyClicks(fecha, QStringLiteral("20032016"));
    QLineEdit* importe = W().txtDepositado[2];
    QTest::mouseClick(importe, Qt::LeftButton, {}, Lugar(importe, izquierda));
    QTest::keyClicks(importe, QStringLiteral("250"));
    // April's amount, 0 before.
    QLineEdit* abril = W().txtDepositado[3];
    QTest::mouseClick(abril, Qt::LeftButton, {}, Lugar(abril, izquierda));
    QTest::keyClicks(abril, QStringLiteral("40.5"));

    // Messages from before Save are dropped, so the check below sees just what Save reports.
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabarP"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(testsupport::Prompts().join('|')));
    QCOMPARE(Scalar(QStringLiteral("SELECT Fecha_3 FROM PagosDDJJ WHERE ") + kClave).toString(),
             QStringLiteral("2016-03-20"));
    // Digits put in front of the old 75 instead of replacing it would store another number, such
    // as 25075.
    QCOMPARE(Scalar(QStringLiteral("SELECT Depositado_3 FROM PagosDDJJ WHERE ") + kClave).toDouble(), 250.0);
    QCOMPARE(Scalar(QStringLiteral("SELECT Depositado_4 FROM PagosDDJJ WHERE ") + kClave).toDouble(), 40.5);
  }
};

QTEST_MAIN(TstFrmHeadDDJJEntrada)
#include "tst_frmheadddjj_entrada.moc"
