// Help: a topic for every help context number the windows use, F1 opening the help window at the
// window's number, the text shown for a missing topic; and bringing a window to the front.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/ui/help.h"
#include "platform/ui/window.h"

using namespace ui;

// Checks the help topics shipped with the program, the way F1 leads from a window's context number
// to its topic, and the functions that find the active window and raise one. The help directory is
// a setting shared by the whole process; some tests point it elsewhere, so init puts the shipped
// folder back before each test. The tests on F1 and on raising wait for their window to be active,
// since shortcuts and activation depend on it.
class TstHelp : public QObject {
  Q_OBJECT

  static QString ShippedTopics() { return QDir(QStringLiteral(VORKAL_DATA_DIR)).filePath(QStringLiteral("help")); }

 private slots:
  // Qt Test calls this before each test function and each data row, so the tests do not depend on
  // the order in which they run.
  void init() { SetHelpDirectory(ShippedTopics()); }

  void everyContextHasATopic_data() {
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("words");
    QTest::newRow("frmMenu") << 97 << "Menú principal";
    // One window can have two topics: it uses 30 or 12 depending on how it was opened, so both
    // numbers need a file.
    QTest::newRow("frmContribuyente as picker") << 30 << "Selección de contribuyente";
    QTest::newRow("frmContribuyente as register") << 12 << "Registro de contribuyentes";
    QTest::newRow("frmProveedores") << 38 << "Proveedores";
    QTest::newRow("frmAgenteRetencion") << 39 << "Agentes de retención";
    QTest::newRow("frmActividadesxContribuyente") << 42 << "Actividades del contribuyente";
    QTest::newRow("frmIntegrantes") << 47 << "Integrantes de la firma";
    QTest::newRow("frmVencimientos") << 62 << "Vencimientos";
    QTest::newRow("frmHeadDDJJ") << 68 << "Declaración jurada anual";
    QTest::newRow("frmCotizacion") << 118 << "Cotizaciones de moneda";
  }

  void everyContextHasATopic() {
    QFETCH(int, context);
    QFETCH(QString, words);
    // The file is checked before the window is opened, so a failure names the missing path instead
    // of a difference in text.
    QVERIFY2(QFile::exists(HelpTopicPath(context)), qPrintable(HelpTopicPath(context)));
    QWidget owner;
    HelpWindow* help = ShowHelp(context, &owner);
    QCOMPARE(help->Topic(), context);
    QVERIFY2(help->Browser()->toPlainText().contains(words), qPrintable(help->Browser()->toPlainText().left(80)));
    QVERIFY(!help->Browser()->toPlainText().contains(QStringLiteral("Ayuda no disponible")));
  }

  void f1OpensTheWindowsTopic() {
    QDialog w;
    w.setObjectName(QStringLiteral("frmContribuyente"));
    auto* txt = new QLineEdit(&w);
    (new QVBoxLayout(&w))->addWidget(txt);
    SetHelpContext(&w, 30);
    SetHelpContext(&w, 12);  // the menu opens it as the register: the number changes, one shortcut stays
    QCOMPARE(HelpContext(&w), 12);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    txt->setFocus();
    QTest::keyClick(txt, Qt::Key_F1);
    auto* help = w.findChild<HelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->Topic(), 12);
    // The help window is a child of the window that asked for it, which is how it is found and
    // counted here.
    QCOMPARE(w.findChildren<HelpWindow*>().size(), 1);

    // F1 again reuses the window.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The key goes to the dialog itself this time, not to the box inside it, and must find the
    // same shortcut.
    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(w.findChildren<HelpWindow*>().size(), 1);
    // Qt may quit the program when the last window with this attribute closes; without it, a help
    // window left open does not keep the program running.
    QVERIFY(!help->testAttribute(Qt::WA_QuitOnClose));
  }

  void noContextNoHelp() {
    QDialog w;
    w.setObjectName(QStringLiteral("frmAcercaDe"));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // With no number set the context is 0, and F1 must not create a help window at all.
    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(!w.findChild<HelpWindow*>());
    QCOMPARE(HelpContext(&w), 0);
  }

  void missingTopic() {
    // The folder exists but holds no topics, so the window has to show its fallback text instead
    // of failing.
    QTemporaryDir empty;
    SetHelpDirectory(empty.path());
    HelpWindow help;
    help.ShowTopic(97);
    QCOMPARE(help.Browser()->toPlainText(), QStringLiteral("Ayuda no disponible"));
  }

  void defaultHelpFolderIsBesideTheProgram() {
    SetHelpDirectory(QString());
    QCOMPARE(HelpDirectory(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help")));
    QCOMPARE(QFileInfo(HelpTopicPath(97)).fileName(), QStringLiteral("97.html"));
  }

  void activeWindowAndFront() {
    // No window of the program need be active at this point, so null is accepted.
    QVERIFY(Ventana_Activa() == nullptr || Ventana_Activa()->isVisible());
    QWidget preview;
    preview.setObjectName(QStringLiteral("preview"));
    preview.resize(300, 200);
    QWidget other;
    other.resize(200, 100);
    preview.show();
    preview.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QCOMPARE(Ventana_Activa(), &preview);
    // Taken once the window is active, so that its placing on first show does not count as a move.
    const QRect geometry = preview.geometry();

    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(Ventana_Activa(), &other);

    Ventana_Al_Frente(&preview);
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QCOMPARE(Ventana_Activa(), &preview);
    QCOMPARE(preview.geometry(), geometry);  // neither moved nor resized

    Ventana_Al_Frente(nullptr);  // nothing to do
    QWidget hidden;
    // Raising a hidden window must not show it; a null pointer, as in the call above, is accepted
    // too.
    Ventana_Al_Frente(&hidden);
    QVERIFY(!hidden.isVisible());
  }
};

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
