// Controls made by the platform layer: what a text box may hold holds for typing, pasting and dropping,
// and its length limit for what the program puts into it too.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

#include "platform/ui/controls.h"
#include "platform/ui/maskededit.h"

// Drives text boxes with real Qt key, clipboard and drag events and compares what the box holds
// afterwards. Each _data slot fills the table for the slot of the same name, which fetches the
// columns by name and type and runs once per row. A row builds its own window and box, so only the
// application clipboard outlives it, and it is filled just before a paste. The way a text comes in
// travels through the tables as an int and is cast back to choose the events to send.
enum Way { Keys, PasteKeys, PasteMenu, Drop };

class TestControls : public QObject {
  Q_OBJECT

 private slots:
  void typingLimit_data() {
    QTest::addColumn<QString>("start");   // set by the program
    QTest::addColumn<QString>("typed");   // typed by the user at the end of the text
    QTest::addColumn<QString>("result");
    QTest::newRow("typing stops at the limit") << "" << "ABCDEFG" << "ABCDE";
    // No key is typed here: setText alone must cut the eight letters to five.
    QTest::newRow("a text set by the program keeps the limit") << "ABCDEFGH" << "" << "ABCDE";
    // The cut text already fills the box, so X and Y find no place.
    QTest::newRow("nor does it grow") << "ABCDEFGH" << "XY" << "ABCDE";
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
    // Nothing may stay selected, or the first key would replace the text instead of adding to it.
    box->end(false);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), result);
  }

  // Whatever way a text comes in, typed, pasted (keys or the context menu's Paste) or dropped, the box
  // holds only what it may.
  void whatABoxMayHold_data() {
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    const int any = int(ui::BoxChars::Any), digits = int(ui::BoxChars::Digits);
    const int decimal = int(ui::BoxChars::Decimal), noHyphen = int(ui::BoxChars::NoHyphen);
    // Three places are free after AB, so CDE goes in and the rest of the paste is cut off.
    QTest::newRow("paste keys: five keep five") << any << 5 << "AB" << int(PasteKeys) << "CDEFGHIJ" << "ABCDE";
    QTest::newRow("paste menu: five keep five") << any << 5 << "AB" << int(PasteMenu) << "CDEFGHIJ" << "ABCDE";
    QTest::newRow("drop: five keep five") << any << 5 << "AB" << int(Drop) << "CDEFGHIJ" << "ABCDE";
    QTest::newRow("drop: what fits") << any << 5 << "AB" << int(Drop) << "CDE" << "ABCDE";
    QTest::newRow("full box takes no paste") << any << 5 << "ABCDE" << int(PasteKeys) << "X" << "ABCDE";
    // Keys are judged one by one: a and b are dropped and the 3 stays. The limit of 0 cuts
    // nothing.
    QTest::newRow("digits: typed letters") << digits << 0 << "12" << int(Keys) << "a3b" << "123";
    // A paste is judged as a whole: the letter makes the box refuse the 3 as well.
    QTest::newRow("digits: pasted letters") << digits << 0 << "12" << int(PasteKeys) << "3a" << "12";
    QTest::newRow("digits: menu paste of letters") << digits << 0 << "12" << int(PasteMenu) << "abc" << "12";
    QTest::newRow("digits: dropped letters") << digits << 0 << "12" << int(Drop) << "abc" << "12";
    // Too long is not the same as not allowed: 3456 is cut to the two free places, not refused.
    QTest::newRow("digits: pasted digits") << digits << 4 << "12" << int(PasteKeys) << "3456" << "1234";
    // The thousands separator types nothing; a pasted amount is read with the regional formats.
    QTest::newRow("amount: thousands typed") << decimal << 12 << "" << int(Keys) << "2,5" << "25";
    // Only the second point is dropped; the 1 after it still goes in.
    QTest::newRow("amount: second separator") << decimal << 12 << "" << int(Keys) << "2.5.1" << "2.51";
    // The comma groups thousands, and 75 is no group of three, so the whole text is refused.
    QTest::newRow("amount: pasted comma") << decimal << 12 << "" << int(PasteKeys) << "12,75" << "";
    // A well-formed group is accepted and loses its comma on the way in.
    QTest::newRow("amount: pasted thousands") << decimal << 12 << "" << int(PasteKeys) << "12,750.5" << "12750.5";
    QTest::newRow("amount: pasted two separators") << decimal << 12 << "1" << int(PasteKeys) << "2.3,4" << "1";
    QTest::newRow("amount: pasted letters") << decimal << 12 << "1" << int(Drop) << "2x" << "1";
    QTest::newRow("name: pasted hyphen") << noHyphen << 30 << "PEREZ" << int(PasteMenu) << "-GOMEZ" << "PEREZ";
    QTest::newRow("name: typed hyphen") << noHyphen << 30 << "PEREZ" << int(Keys) << " -J" << "PEREZ J";
  }
  void whatABoxMayHold() {
    QFETCH(int, chars);
    QFETCH(int, limit);
    QFETCH(QString, start);
    QFETCH(int, way);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QWidget window;
    QLineEdit* box = ui::NewTextBox(&window, QStringLiteral("txtCaja"), limit);
    ui::RestrictTyping(box, ui::BoxChars(chars));
    window.show();
    box->setText(start);
    box->setFocus();
    box->end(false);
    switch (Way(way)) {
      case Keys:
        QTest::keyClicks(box, text);
        break;
      case PasteKeys:
        QApplication::clipboard()->setText(text);
        // This goes through the box's key handling, which the direct call to paste() below never
        // reaches.
        QTest::keySequence(box, QKeySequence::Paste);
        break;
      case PasteMenu:  // what the context menu's Paste calls
        QApplication::clipboard()->setText(text);
        box->paste();
        break;
      case Drop: {
        QMimeData data;
        data.setText(text);
        // The drop lands where the mouse is, so a point near the right edge, past the short text,
        // adds at its end.
        const QPoint at(box->width() - 2, box->height() / 2);
        // Enter, move and drop follow the order of a real drag. sendEvent returns after delivery,
        // so the data on the stack outlives all three events.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        break;
      }
    }
    QCOMPARE(box->text(), result);
  }

  // A masked box's mask sees paste and drop too: letters never reach its digit places.
  void maskedBoxRefusesPastedLetters_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("paste keys") << int(PasteKeys);
    QTest::newRow("paste menu") << int(PasteMenu);
  }
  void maskedBoxRefusesPastedLetters() {
    QFETCH(int, way);
    QWidget window;
    auto* box = new ui::MaskedEdit(QStringLiteral("######-#"), &window);
    window.show();
    box->setFocus();
    box->setCursorPosition(0);
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    if (Way(way) == PasteKeys)
      QTest::keySequence(box, QKeySequence::Paste);
    else
      box->paste();
    QCOMPARE(box->ClipText(), QString());
    // Digits pasted into the same box must still go in, which shows that the letters were refused
    // for what they are.
    QApplication::clipboard()->setText(QStringLiteral("1001"));
    box->paste();
    QCOMPARE(box->ClipText(), QStringLiteral("1001"));
  }

  // A text the program composes from another box goes in as the box may hold it.
  void setBoxText() {
    QWidget window;
    QLineEdit* digits = ui::NewTextBox(&window, QStringLiteral("txtNroDocS"), 8);
    ui::RestrictTyping(digits, ui::BoxChars::Digits);
    // Nine digits for eight places: the final 6 is lost.
    ui::SetBoxText(digits, QStringLiteral("123456786"));
    QCOMPARE(digits->text(), QStringLiteral("12345678"));
    QLineEdit* name = ui::NewTextBox(&window, QStringLiteral("txtSuscriptor"), 30);
    ui::SetBoxText(name, QString(50, QLatin1Char('N')));
    QCOMPARE(name->text(), QString(30, QLatin1Char('N')));
  }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
