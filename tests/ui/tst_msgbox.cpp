// Message boxes: the test queue and log, the default answers, and the real box's layout.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "platform/ui/msgbox.h"

using namespace ui;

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
  void shownBox_data();
  void shownBox();
  void keyboard_data();
  void keyboard();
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
  QCOMPARE(MsgBox(QStringLiteral("dos"), vbOKCancel), vbCancel);
  // Queue empty again: the default button.
  QCOMPARE(MsgBox(QStringLiteral("tres"), vbYesNo), vbYes);
  QCOMPARE(testing::Log().size(), 3);
  QCOMPARE(testing::Log().at(0).answer, vbNo);
  QCOMPARE(testing::Log().at(1).answer, vbCancel);
}

void TstMsgBox::logAndTitle() {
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
  testing::QueueAnswer(vbNo);
  testing::ClearLog();
  QVERIFY(testing::Log().isEmpty());
  QCOMPARE(MsgBox(QStringLiteral("y"), vbYesNo), vbYes);
}

// The real box, shown with test mode off and answered by clicking one of its buttons.
void TstMsgBox::shownBox_data() {
  QTest::addColumn<int>("estilo");
  QTest::addColumn<QString>("titulo");
  QTest::addColumn<int>("icono");
  QTest::addColumn<QStringList>("botones");
  QTest::addColumn<QString>("porDefecto");
  QTest::addColumn<QString>("pulsar");
  QTest::addColumn<int>("respuesta");
  QTest::newRow("critical OK") << (vbOKOnly | vbCritical) << "Atención" << int(QMessageBox::Critical)
                               << QStringList{"Aceptar"} << "Aceptar" << "Aceptar" << int(vbOK);
  QTest::newRow("OK/Cancel default Cancel, program title")
      << (vbOKCancel | vbQuestion | vbDefaultButton2) << "" << int(QMessageBox::Question)
      << QStringList{"Aceptar", "Cancelar"} << "Cancelar" << "Aceptar" << int(vbOK);
  QTest::newRow("Yes/No default No") << (vbYesNo | vbExclamation | vbDefaultButton2) << "Confirma"
                                     << int(QMessageBox::Warning) << QStringList{"&Sí", "&No"} << "&No" << "&No"
                                     << int(vbNo);
  QTest::newRow("Yes/No/Cancel") << (vbYesNoCancel | vbInformation) << "t" << int(QMessageBox::Information)
                                 << QStringList{"&Sí", "&No", "Cancelar"} << "&Sí" << "Cancelar" << int(vbCancel);
  QTest::newRow("Abort/Retry/Ignore") << (vbAbortRetryIgnore | vbDefaultButton3) << "t" << int(QMessageBox::NoIcon)
                                      << QStringList{"&Anular", "&Reintentar", "&Omitir"} << "&Omitir" << "&Reintentar"
                                      << int(vbRetry);
}

void TstMsgBox::shownBox() {
  QFETCH(int, estilo);
  QFETCH(QString, titulo);
  QFETCH(int, icono);
  QFETCH(QStringList, botones);
  QFETCH(QString, porDefecto);
  QFETCH(QString, pulsar);
  QFETCH(int, respuesta);

  QWidget ventana;
  ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ventana));
  ventana.activateWindow();

  struct Visto {
    bool encontrado = false;
    QString titulo, texto, porDefecto;
    int icono = -1;
    QStringList botones;
    bool parentOk = false;
  } visto;
  QTimer sondeo;
  sondeo.setInterval(10);
  connect(&sondeo, &QTimer::timeout, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    sondeo.stop();
    visto.encontrado = true;
    visto.titulo = box->windowTitle();
    visto.texto = box->text();
    visto.icono = box->icon();
    visto.parentOk = box->parentWidget() == nullptr || box->parentWidget() == &ventana;
    QAbstractButton* objetivo = nullptr;
    const QList<QAbstractButton*> bs = box->buttons();
    // Buttons in the order the box lays them out is platform-dependent; compare as a set.
    for (QAbstractButton* b : bs) {
      visto.botones << b->text();
      if (b->text() == pulsar) objetivo = b;
    }
    if (box->defaultButton()) visto.porDefecto = box->defaultButton()->text();
    if (objetivo) objetivo->click();
    else box->reject();
  });
  sondeo.start();

  testing::SetTestMode(false);
  const int r = MsgBox(QStringLiteral("Texto <b>plano</b>"), estilo, titulo);
  testing::SetTestMode(true);

  QVERIFY(visto.encontrado);
  QCOMPARE(r, respuesta);
  QCOMPARE(visto.titulo, titulo.isEmpty() ? QStringLiteral("VORKAL") : titulo);
  QCOMPARE(visto.texto, QStringLiteral("Texto <b>plano</b>"));
  QCOMPARE(visto.icono, icono);
  QStringList a = visto.botones, b = botones;
  a.sort();
  b.sort();
  QCOMPARE(a, b);
  QCOMPARE(visto.porDefecto, porDefecto);
  QVERIFY(visto.parentOk);
  QVERIFY(testing::Log().isEmpty());  // a shown box is not logged
}

// The real box answered from the keyboard: Enter takes the default button, Escape Cancel (or the only
// button, or No), and the access keys of Sí, No, Anular, Reintentar and Omitir work with or without Alt.
void TstMsgBox::keyboard_data() {
  QTest::addColumn<int>("estilo");
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<int>("respuesta");
  const int none = int(Qt::NoModifier);
  QTest::newRow("OK only, Enter") << (vbOKOnly | vbCritical) << int(Qt::Key_Return) << none << int(vbOK);
  QTest::newRow("OK only, Escape") << (vbOKOnly | vbExclamation) << int(Qt::Key_Escape) << none << int(vbOK);
  QTest::newRow("OK/Cancel default Cancel, Enter")
      << (vbOKCancel | vbQuestion | vbDefaultButton2) << int(Qt::Key_Return) << none << int(vbCancel);
  QTest::newRow("OK/Cancel, Escape") << int(vbOKCancel) << int(Qt::Key_Escape) << none << int(vbCancel);
  QTest::newRow("Yes/No default No, Enter")
      << (vbYesNo | vbQuestion | vbDefaultButton2) << int(Qt::Key_Return) << none << int(vbNo);
  QTest::newRow("Yes/No default No, S") << (vbYesNo | vbQuestion | vbDefaultButton2) << int(Qt::Key_S) << none
                                        << int(vbYes);
  QTest::newRow("Yes/No, N") << (vbYesNo | vbQuestion) << int(Qt::Key_N) << none << int(vbNo);
  QTest::newRow("Yes/No default No, Alt+S")
      << (vbYesNo | vbQuestion | vbDefaultButton2) << int(Qt::Key_S) << int(Qt::AltModifier) << int(vbYes);
  QTest::newRow("Yes/No, Escape") << (vbYesNo | vbQuestion) << int(Qt::Key_Escape) << none << int(vbNo);
  QTest::newRow("Yes/No/Cancel, Escape") << int(vbYesNoCancel) << int(Qt::Key_Escape) << none << int(vbCancel);
  QTest::newRow("Abort/Retry/Ignore, R") << int(vbAbortRetryIgnore) << int(Qt::Key_R) << none << int(vbRetry);
  QTest::newRow("Abort/Retry/Ignore, O") << int(vbAbortRetryIgnore) << int(Qt::Key_O) << none << int(vbIgnore);
}

void TstMsgBox::keyboard() {
  QFETCH(int, estilo);
  QFETCH(int, tecla);
  QFETCH(int, modificadores);
  QFETCH(int, respuesta);

  QWidget ventana;
  ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ventana));
  ventana.activateWindow();

  bool encontrado = false;
  QTimer sondeo;
  sondeo.setInterval(10);
  connect(&sondeo, &QTimer::timeout, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    sondeo.stop();
    encontrado = true;
    box->activateWindow();
    QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : box;
    QTest::keyClick(destino, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
    // An access key presses its button after the button's short animation: wait until the box has
    // closed. A key that closed nothing must not leave the test waiting on the box for ever.
    QPointer<QMessageBox> cuadro(box);
    static_cast<void>(QTest::qWaitFor([&] { return !cuadro || !cuadro->isVisible(); }, 5000));
    if (cuadro && cuadro->isVisible()) cuadro->done(-1);
  });
  sondeo.start();

  testing::SetTestMode(false);
  const int r = MsgBox(QStringLiteral("¿Confirma?"), estilo, QStringLiteral("t"));
  testing::SetTestMode(true);

  QVERIFY(encontrado);
  QCOMPARE(r, respuesta);
}

QTEST_MAIN(TstMsgBox)
#include "tst_msgbox.moc"
