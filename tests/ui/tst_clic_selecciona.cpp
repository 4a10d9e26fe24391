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

  std::unique_ptr<testsupport::TestDatabase> db_;
  std::unique_ptr<QWidget> w_;

 private slots:
  void init() {
    sys::Regional() = sys::RegionalFormats{};
    SetRespuestaAfectar(0);
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
  }
  void cleanup() {
    w_.reset();
    ui::testing::ClearDialogs();
    core::SetCarpetaPrograma(QString());
    db_.reset();
  }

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
    std::map<QString, Box> boxes = Cajas(w_, db_->Folder());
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
};

QTEST_MAIN(TstClicSelecciona)
#include "tst_clic_selecciona.moc"
