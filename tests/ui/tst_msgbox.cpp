// Message boxes in test mode: the queue of answers, the log and the default answers. The real box, shown
// through the window system, is tested in tst_msgbox_modal.cpp.
#include <QtTest>

#include "platform/ui/msgbox.h"

using namespace ui;

// Checks how MsgBox answers without a user: each box returns at once, with a queued answer if one
// waits and otherwise with its default button, and leaves a record of what was asked. Those modes,
// queue and log are shared by the whole process, so init sets test mode and clears the log before
// each test. Without that, answers or records left by one test would change the next.
class TstMsgBox : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing::SetTestMode(true); }
  void init() {
    testing::SetTestMode(true);
    testing::ClearLog();
  }

  void defaultAnswers_data();
  void defaultAnswers();
  void queuedAnswersInOrder();
  void logAndTitle();
  void clearLogClearsQueue();
};

void TstMsgBox::defaultAnswers_data() {
  QTest::addColumn<int>("estilo");
  QTest::addColumn<int>("respuesta");
  QTest::newRow("OK only") << (vbOKOnly | vbCritical) << int(vbOK);
  QTest::newRow("OK/Cancel") << int(vbOKCancel) << int(vbOK);
  QTest::newRow("OK/Cancel, default Cancel") << (vbOKCancel | vbQuestion | vbDefaultButton2) << int(vbCancel);
  QTest::newRow("Yes/No") << (vbYesNo | vbQuestion) << int(vbYes);
  QTest::newRow("Yes/No, default No") << (vbYesNo | vbQuestion | vbDefaultButton2) << int(vbNo);
  QTest::newRow("Yes/No/Cancel, default Cancel") << (vbYesNoCancel | vbDefaultButton3) << int(vbCancel);
  // A default position past the last button falls back to the first: Yes/No has two, so position
  // three gives Yes.
  QTest::newRow("Yes/No, third default is the first") << (vbYesNo | vbDefaultButton3) << int(vbYes);
  QTest::newRow("Abort/Retry/Ignore, default Retry") << (vbAbortRetryIgnore | vbDefaultButton2) << int(vbRetry);
  QTest::newRow("Retry/Cancel") << int(vbRetryCancel) << int(vbRetry);
}

void TstMsgBox::defaultAnswers() {
  QFETCH(int, estilo);
  QFETCH(int, respuesta);
  QCOMPARE(MsgBox(QStringLiteral("¿Seguro?"), estilo), respuesta);
  QCOMPARE(testing::LastMessage().answer, respuesta);
}

void TstMsgBox::queuedAnswersInOrder() {
  testing::QueueAnswer(vbNo);
  testing::QueueAnswer(vbCancel);
  QCOMPARE(MsgBox(QStringLiteral("uno"), vbYesNo | vbDefaultButton2), vbNo);
  // This box tells queue from default: its default is OK, so Cancel can only come from the queue.
  // The first box would answer No either way.
  QCOMPARE(MsgBox(QStringLiteral("dos"), vbOKCancel), vbCancel);
  // Queue empty again: the default button.
  QCOMPARE(MsgBox(QStringLiteral("tres"), vbYesNo), vbYes);
  QCOMPARE(testing::Log().size(), 3);
  QCOMPARE(testing::Log().at(0).answer, vbNo);
  QCOMPARE(testing::Log().at(1).answer, vbCancel);
}

void TstMsgBox::logAndTitle() {
  // With the log just cleared, LastMessage gives a blank record, so it may be called before any
  // box.
  QCOMPARE(testing::LastMessage().prompt, QString());
  QCOMPARE(testing::LastMessage().buttons, 0);
  QCOMPARE(testing::LastMessage().title, QString());
  MsgBox(QStringLiteral("Atención !!!  Vencimiento Existente"), vbCritical, QStringLiteral("Atención"));
  MsgBox(QStringLiteral("Sin título"));
  QCOMPARE(testing::Log().size(), 2);
  const MsgRecord primero = testing::Log().at(0);
  QCOMPARE(primero.prompt, QStringLiteral("Atención !!!  Vencimiento Existente"));
  QCOMPARE(primero.buttons, int(vbCritical));
  QCOMPARE(primero.title, QStringLiteral("Atención"));
  QCOMPARE(primero.answer, int(vbOK));
  // A box without a title of its own shows the program's title.
  QCOMPARE(testing::LastMessage().title, QStringLiteral("VORKAL"));
  QCOMPARE(testing::LastMessage().buttons, int(vbOKOnly));
}

void TstMsgBox::clearLogClearsQueue() {
  testing::QueueAnswer(vbNo);
  MsgBox(QStringLiteral("x"));
  // The first answer was used up by the box above; this one is still waiting when the log is
  // cleared. If it survived, the last box would return No instead of its default, Yes.
  testing::QueueAnswer(vbNo);
  testing::ClearLog();
  QVERIFY(testing::Log().isEmpty());
  QCOMPARE(MsgBox(QStringLiteral("y"), vbYesNo), vbYes);
}

QTEST_MAIN(TstMsgBox)
#include "tst_msgbox.moc"
