// The real message box, shown through the window system with test mode off: its layout and buttons, and
// its answers from the mouse and the keyboard. A program of its own, which ctest runs alone (its name ends
// in "_modal"), so that no other test competes with its boxes for the window system.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/ui/msgbox.h"

using namespace ui;

namespace {

// How long a box may take to become active, or to close once answered, before the test gives up on it.
// Only a fault gets near it: every wait ends as soon as its condition holds.
constexpr qint64 kLimiteMs = 120000;

// Shows a real box and answers it through `responder` once the box is shown and is the active window:
// only then does the keyboard reach it as a user's keys would (a shortcut such as Alt plus an access key
// works in the active window alone, and the window system activates a new window a moment after showing
// it). The answer must close the box; a box that never becomes active, or stays open after its answer, is
// closed with -1 at the limit and `problema` says why.
int MostrarYResponder(const QString& texto, int estilo, const QString& titulo,
                      const std::function<void(QMessageBox*)>& responder, QString* problema) {
  QTimer sondeo;
  sondeo.setInterval(10);
  QElapsedTimer reloj;
  QPointer<QMessageBox> cuadro;
  bool respondido = false;
  QObject::connect(&sondeo, &QTimer::timeout, [&] {
    if (!cuadro) {
      cuadro = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!cuadro) return;
      reloj.start();
    }
    if (!respondido) {
      if (cuadro->isVisible() && QApplication::activeWindow() == cuadro) {
        respondido = true;
        reloj.start();
        responder(cuadro);
      } else if (reloj.hasExpired(kLimiteMs)) {
        *problema = QStringLiteral("the box never became the active window");
        cuadro->done(-1);
      }
      return;
    }
    if (cuadro->isVisible() && reloj.hasExpired(kLimiteMs)) {
      *problema = QStringLiteral("the box stayed open after its answer");
      cuadro->done(-1);
    }
  });
  sondeo.start();
  testing::SetTestMode(false);
  const int r = MsgBox(texto, estilo, titulo);
  testing::SetTestMode(true);
  if (!respondido && problema->isEmpty()) *problema = QStringLiteral("no box was shown");
  return r;
}

}  // namespace

class TstMsgBoxModal : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing::SetTestMode(true); }
  void init() {
    testing::SetTestMode(true);
    testing::ClearLog();
  }

  void shownBox_data();
  void shownBox();
  void keyboard_data();
  void keyboard();
};

// The real box answered by clicking one of its buttons.
void TstMsgBoxModal::shownBox_data() {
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

void TstMsgBoxModal::shownBox() {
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
    QString titulo, texto, porDefecto;
    int icono = -1;
    QStringList botones;
    bool parentOk = false;
  } visto;
  QString problema;
  const int r = MostrarYResponder(
      QStringLiteral("Texto <b>plano</b>"), estilo, titulo,
      [&](QMessageBox* box) {
        visto.titulo = box->windowTitle();
        visto.texto = box->text();
        visto.icono = box->icon();
        visto.parentOk = box->parentWidget() == nullptr || box->parentWidget() == &ventana;
        QAbstractButton* objetivo = nullptr;
        // Buttons in the order the box lays them out is platform-dependent; compare as a set.
        for (QAbstractButton* b : box->buttons()) {
          visto.botones << b->text();
          if (b->text() == pulsar) objetivo = b;
        }
        if (box->defaultButton()) visto.porDefecto = box->defaultButton()->text();
        if (objetivo) objetivo->click();
        else box->reject();
      },
      &problema);

  QVERIFY2(problema.isEmpty(), qPrintable(problema));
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
void TstMsgBoxModal::keyboard_data() {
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
  QTest::newRow("Yes/No, Alt+N") << (vbYesNo | vbQuestion) << int(Qt::Key_N) << int(Qt::AltModifier) << int(vbNo);
  QTest::newRow("Yes/No, Escape") << (vbYesNo | vbQuestion) << int(Qt::Key_Escape) << none << int(vbNo);
  QTest::newRow("Yes/No/Cancel, Escape") << int(vbYesNoCancel) << int(Qt::Key_Escape) << none << int(vbCancel);
  QTest::newRow("Abort/Retry/Ignore, R") << int(vbAbortRetryIgnore) << int(Qt::Key_R) << none << int(vbRetry);
  QTest::newRow("Abort/Retry/Ignore, O") << int(vbAbortRetryIgnore) << int(Qt::Key_O) << none << int(vbIgnore);
}

void TstMsgBoxModal::keyboard() {
  QFETCH(int, estilo);
  QFETCH(int, tecla);
  QFETCH(int, modificadores);
  QFETCH(int, respuesta);

  QWidget ventana;
  ventana.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ventana));
  ventana.activateWindow();

  QString problema;
  // The key goes where a user's key goes: the box's focus widget (its default button), the box being the
  // active window. An access key presses its button after the button's short animation; the box closes
  // then, and MsgBox returns.
  const int r = MostrarYResponder(
      QStringLiteral("¿Confirma?"), estilo, QStringLiteral("t"),
      [&](QMessageBox* box) {
        QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClick(destino, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
      },
      &problema);

  QVERIFY2(problema.isEmpty(), qPrintable(problema));
  QCOMPARE(r, respuesta);
}

QTEST_MAIN(TstMsgBoxModal)
#include "tst_msgbox_modal.moc"
