// Every click into a date or amount box of the windows selects its whole value, also when the box has
// the focus already (the program put it there after a refusal, or the user is in it): a whole date or
// amount typed after a click at the box's left, middle or right is stored exactly as typed, never mixed
// with what the box held. The annual and monthly declarations, the payment form and the registers of
// quotes and due dates, each saved the way it stores.
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "cajas_ventanas.h"

using namespace cajas;

class TstClicSelecciona : public QObject {
  Q_OBJECT

  Banco banco_;

 private slots:
  void init() { QVERIFY(banco_.Abrir()); }
  void cleanup() { banco_.Cerrar(); }

  void theValueTypedAfterAClickIsStored_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("place");
    const std::pair<const char*, Place> places[] = {{"left", Left}, {"middle", Middle}, {"right", Right}};
    for (const char* box : {"annual payment date", "annual payment amount", "monthly withholding date",
                            "monthly withholding amount", "monthly taxable amount", "payment form date",
                            "payment form balance", "quote date", "quote", "due date", "due date's interest rate"})
      for (const auto& [placeName, place] : places)
        QTest::newRow(qPrintable(QStringLiteral("%1, click at the %2").arg(QLatin1String(box), QLatin1String(placeName))))
            << QString::fromLatin1(box) << int(place);
  }
  // The program puts the focus into the box (as after a refusal); the user clicks into it here and there,
  // the last click at the place of the row, then types the whole value and leaves the box. Each click
  // selects the whole value, the first one and those into the box that has the focus alike.
  void theValueTypedAfterAClickIsStored() {
    QFETCH(QString, box);
    QFETCH(int, place);
    std::map<QString, Box> boxes = Cajas(banco_.w, banco_.db->Folder());
    const Box& b = boxes.at(box);
    QWidget* w = b.open();
    QVERIFY(w);
    QLineEdit* edit = BoxOf(w, b.name);
    QVERIFY2(edit->isEnabled(), qPrintable(b.name));
    edit->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    const QList<Place> clicks = {Place((place + 1) % 3), Place((place + 2) % 3), Place(place)};
    for (Place click : clicks) {
      QTest::mouseClick(edit, Qt::LeftButton, {}, At(edit, click));
      QCOMPARE(edit->selectedText(), edit->displayText());
    }
    QTest::keyClicks(edit, b.typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
    b.save(w);
    const QVariant stored = b.stored();
    if (b.expected.typeId() == QMetaType::Double)
      QCOMPARE(stored.toDouble(), b.expected.toDouble());
    else
      QCOMPARE(stored.toString(), b.expected.toString());
  }

  void aSignOrSeparatorTypedOverTheWholeValueIsTaken_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected");
    QTest::newRow("withholding: a minus over a negative amount")
        << "monthly withholding amount" << "-7.50" << "-12.5" << -12.5;
    QTest::newRow("withholding: the separator first") << "monthly withholding amount" << "7.50" << ".5" << 0.5;
    QTest::newRow("payment form: the separator first") << "payment form balance" << "7.50" << ".5" << 0.5;
    QTest::newRow("quote: the separator first") << "quote" << "0.5" << ".25" << 0.25;
    QTest::newRow("interest rate: the separator first") << "due date's interest rate" << "3.5" << ".75" << 0.75;
  }
  // The box holds a value with a "-" or a decimal separator; a click selects it whole, and the key filter
  // that allows one sign and one separator judges the first key against what stays of the text (nothing),
  // not against the value it replaces.
  void aSignOrSeparatorTypedOverTheWholeValueIsTaken() {
    QFETCH(QString, box);
    QFETCH(QString, held);
    QFETCH(QString, typed);
    QFETCH(double, expected);
    std::map<QString, Box> boxes = Cajas(banco_.w, banco_.db->Folder());
    const Box& b = boxes.at(box);
    QWidget* w = b.open();
    QVERIFY(w);
    QLineEdit* edit = BoxOf(w, b.name);
    edit->setText(held);
    QTest::mouseClick(edit, Qt::LeftButton, {}, At(edit, Middle));
    QTRY_VERIFY(edit->hasFocus());
    QTest::mouseClick(edit, Qt::LeftButton, {}, At(edit, Middle));
    QCOMPARE(edit->selectedText(), edit->displayText());
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    b.save(w);
    QCOMPARE(b.stored().toDouble(), expected);
  }
};

QTEST_MAIN(TstClicSelecciona)
#include "tst_clic_selecciona.moc"
