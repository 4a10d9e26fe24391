// Controls made by the platform layer: a text box's length limit applies to what the user types or
// pastes, never to what the program puts into it.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include "platform/ui/controls.h"

class TestControls : public QObject {
  Q_OBJECT

 private slots:
  void typingLimit_data() {
    QTest::addColumn<QString>("start");   // set by the program
    QTest::addColumn<QString>("typed");   // typed by the user at the end of the text
    QTest::addColumn<QString>("result");
    QTest::newRow("typing stops at the limit") << "" << "ABCDEFG" << "ABCDE";
    QTest::newRow("a longer stored text is kept whole") << "ABCDEFGH" << "" << "ABCDEFGH";
    QTest::newRow("a longer stored text cannot grow") << "ABCDEFGH" << "XY" << "ABCDEFGH";
  }
  void typingLimit() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QWidget window;
    QLineEdit* box = ui::NewTextBox(&window, QStringLiteral("txtNombre"), 5);
    window.show();
    box->setText(start);
    box->setFocus();
    box->end(false);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), result);
  }

  void aLongerStoredTextCanBeShortened() {
    QWidget window;
    QLineEdit* box = ui::NewTextBox(&window, QStringLiteral("txtNombre"), 5);
    window.show();
    box->setText(QStringLiteral("ABCDEFGH"));
    box->setFocus();
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("ABCDEFG"));
  }

  void aPasteTakesWhatFits() {
    QWidget window;
    QLineEdit* box = ui::NewTextBox(&window, QStringLiteral("txtNombre"), 5);
    window.show();
    box->setText(QStringLiteral("AB"));
    box->setFocus();
    box->end(false);
    QApplication::clipboard()->setText(QStringLiteral("CDEFG"));
    QTest::keySequence(box, QKeySequence::Paste);
    QCOMPARE(box->text(), QStringLiteral("ABCDE"));
  }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
