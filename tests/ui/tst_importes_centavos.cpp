// The amount boxes of the windows hold cents: what the box shows is what is stored. A third decimal is
// refused as it is typed, and a pasted amount with more decimals is refused whole, under a "," and a "."
// regional setting alike.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "cajas_ventanas.h"

using namespace cajas;

class TstImportesCentavos : public QObject {
  Q_OBJECT

  Banco banco_;

 private slots:
  void init() { QVERIFY(banco_.Abrir()); }
  void cleanup() { banco_.Cerrar(); }

  void aThirdDecimalIsRefused_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<bool>("pasted");
    for (const char* box : {"annual payment amount", "monthly withholding amount", "monthly taxable amount",
                            "payment form balance"})
      for (const char* decimal : {",", "."})
        for (bool pasted : {false, true})
          QTest::newRow(qPrintable(QStringLiteral("%1, \"%2\", %3")
                                       .arg(QLatin1String(box), QLatin1String(decimal),
                                            pasted ? QStringLiteral("pasted") : QStringLiteral("typed"))))
              << QString::fromLatin1(box) << QString::fromLatin1(decimal) << pasted;
  }
  // Typed, 12<sep>3456 leaves 12<sep>34 in the box; pasted, it leaves the box as it was, and 12<sep>34
  // pasted then is taken. Either way 12.34 is stored.
  void aThirdDecimalIsRefused() {
    QFETCH(QString, box);
    QFETCH(QString, decimal);
    QFETCH(bool, pasted);
    sys::Regional().decimal = decimal;
    sys::Regional().thousands = decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    std::map<QString, Box> boxes = Cajas(banco_.w, banco_.db->Folder());
    const Box& b = boxes.at(box);
    QWidget* w = b.open();
    QVERIFY(w);
    QLineEdit* edit = BoxOf(w, b.name);
    QTest::mouseClick(edit, Qt::LeftButton, {}, At(edit, Middle));
    QVERIFY(edit->hasFocus());
    const QString held = edit->text();
    const QString tooLong = QStringLiteral("12") + decimal + QStringLiteral("3456");
    const QString cents = QStringLiteral("12") + decimal + QStringLiteral("34");
    if (pasted) {
      QApplication::clipboard()->setText(tooLong);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(edit->text(), held);
      QApplication::clipboard()->setText(cents);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(edit, tooLong);
    }
    QCOMPARE(edit->text(), cents);
    QTest::keyClick(edit, Qt::Key_Tab);
    b.save(w);
    QCOMPARE(b.stored().toDouble(), 12.34);
  }
};

QTEST_MAIN(TstImportesCentavos)
#include "tst_importes_centavos.moc"
