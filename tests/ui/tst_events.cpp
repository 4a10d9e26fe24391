// Event wiring (KeyPress with a key code that can be swallowed or changed, focus, change, click), the
// window's controls by kind with the mode switch, and control arrays.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/sys/error.h"
#include "platform/ui/binding.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/nullable_date_edit.h"

using namespace ui;

namespace {

// A digit filter of the kind the windows use: digits and Backspace pass.
int SoloDigitos(int key) { return (key >= '0' && key <= '9') || key == 8 ? key : 0; }

}  // namespace

// Drives real controls with synthetic keys, clicks, focus moves and value changes, and checks what
// the wired handlers were told and what state the controls end in. Qt Test runs each private slot
// as a test; a slot ending in _data fills a table first, and the slot of the same name then runs
// once per row, fetching its columns by name. The class has no fields: each test builds its own
// widgets and counts in local variables that the handlers capture by reference. Tests that depend
// on real keyboard focus show their window, activate it and wait for it to be active before they
// move the focus.
class TstEvents : public QObject {
  Q_OBJECT

 private slots:
  void keyAscii_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ascii");
    QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << int('5');
    // The code comes from the text of the event, not from the key: Key_A is the same for both
    // cases, and the text "a" gives 97 rather than 65.
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << int('a');
    // The accented letter expects its Latin-1 code, which for ñ equals its Unicode value, 0xF1.
    QTest::newRow("accented") << int(Qt::Key_Ntilde) << 0 << "ñ" << 0xF1;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "" << 8;
    QTest::newRow("enter") << int(Qt::Key_Return) << 0 << "\r" << 13;
    // With an empty text the key itself must decide: the keypad's Enter gives the same 13 as
    // Return, and Backspace and Escape give 8 and 27.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 0 << "" << 13;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "" << 27;
    // A control combination gives the letter's place in the alphabet: V is the 22nd letter, so
    // Ctrl+V is 22 although the event carries no text.
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << int(Qt::ControlModifier) << "" << 22;
    // Zero means that the key raises no KeyPress. Tab is the row to watch: its event does carry a
    // text, "\t", and must give 0 all the same, so a rule that just returned the first character
    // would fail here.
    QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << "\t" << 0;
    QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << "" << 0;
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << "" << 0;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "" << 0;
  }

  void keyAscii() {
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, ascii);
    // The event is built on the stack and handed straight to KeyAscii; it is not sent to a widget,
    // so the translation is tested apart from the wiring.
    const QKeyEvent e(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(KeyAscii(&e), ascii);
  }

  void keyPressSwallowsAndChanges_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // Of the six keys typed, SoloDigitos returns 0 for "a", "-" and ".", which swallows them, and
    // hands back 1, 2 and 3 as they came.
    QTest::newRow("digits only") << "digits" << "1a-2.3" << "123";
    QTest::newRow("upper case") << "upper" << "abc d1" << "ABC D1";
    QTest::newRow("no hyphen") << "nohyphen" << "a-b-c" << "abc";
  }

  void keyPressSwallowsAndChanges() {
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QLineEdit txt;
    txt.setObjectName(QStringLiteral("txtNombre"));
    QList<int> seen;
    // The handler gets the code by reference, and what it leaves there decides what the box
    // receives: 0 drops the key, the same value lets it through, another value replaces the
    // character. The code is recorded before it is changed, so swallowed keys count in seen as
    // well.
    OnKeyPress(&txt, [&](int& key) {
      seen << key;
      if (mode == QLatin1String("digits")) key = SoloDigitos(key);
      // A code without an upper case comes back unchanged, so the space and the "1" of "abc d1"
      // pass while "a" (97) becomes "A" (65).
      if (mode == QLatin1String("upper")) key = QChar(key).toUpper().unicode();
      if (mode == QLatin1String("nohyphen") && key == '-') key = 0;
    });
    QTest::keyClicks(&txt, typed);
    QCOMPARE(txt.text(), result);
    QCOMPARE(seen.size(), typed.size());  // the handler saw every key once
  }

  void keyPressChangesAnAccentedLetter() {
    QLineEdit txt;
    OnKeyPress(&txt, [](int& key) { key = QChar(key).toUpper().unicode(); });
    // The event is made by hand so that it carries both the key and the accented text. The handler
    // gets 0xF1 and leaves 0xD1, and the box must insert that character instead of the one in the
    // event.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Ntilde, Qt::NoModifier, QStringLiteral("ñ"));
    QCoreApplication::sendEvent(&txt, &press);
    QCOMPARE(txt.text(), QStringLiteral("Ñ"));
  }

  void keyPressBackspaceAndNavigationPass() {
    QLineEdit txt;
    int calls = 0;
    OnKeyPress(&txt, [&](int& key) {
      ++calls;
      // SoloDigitos returns 8 for Backspace, so the key keeps its normal effect and deletes the
      // "3".
      key = SoloDigitos(key);
    });
    QTest::keyClicks(&txt, QStringLiteral("123"));
    QTest::keyClick(&txt, Qt::Key_Backspace);
    QCOMPARE(txt.text(), QStringLiteral("12"));
    QTest::keyClick(&txt, Qt::Key_Home);  // no KeyPress: the handler is not asked
    QTest::keyClick(&txt, Qt::Key_Delete);
    QCOMPARE(txt.text(), QStringLiteral("2"));
    // Three digits and Backspace make four calls. Home and Delete still act on the text, turning
    // "12" into "2", but add nothing to the count.
    QCOMPARE(calls, 4);
  }

  void keyPressOnMaskedAndDateControls() {
    MaskedEdit txtNIbrutos(QStringLiteral("######-#"));
    // A box with an input mask types at the cursor, so the cursor is put on the first place of the
    // mask before the keys are sent.
    txtNIbrutos.setCursorPosition(0);
    int swallowed = 0;
    OnKeyPress(&txtNIbrutos, [&](int& key) {
      const int before = key;
      key = SoloDigitos(key);
      if (key != before) ++swallowed;
    });
    // The "-" and the "a" are swallowed, which makes two; the digits 1, 0, 0, 1, 2 fill the first
    // five places. ClipText gives them without the mask's own hyphen or its unfilled places.
    QTest::keyClicks(&txtNIbrutos, QStringLiteral("1-0a012"));
    QCOMPARE(txtNIbrutos.ClipText(), QStringLiteral("10012"));
    QCOMPARE(swallowed, 2);

    // A composite control: the keys of its parts reach the handler.
    NullableDateEdit dp;
    QList<int> keys;
    OnKeyPress(&dp, [&](int& key) { keys << key; });
    // The keys are sent to the inner check box and the inner date box, while the handler was wired
    // to the outer control alone. It must get each key once, in the order typed: the space and
    // then the "1".
    QTest::keyClick(dp.CheckBox(), Qt::Key_Space);
    QTest::keyClick(dp.DateEdit(), Qt::Key_1);
    QCOMPARE(keys, (QList<int>{' ', '1'}));
  }

  // Enter on a push button that has the focus presses it once, whatever the window made of the button's
  // default handling; Enter in a box presses no button.
  void enterPressesTheFocusedButton() {
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    QLineEdit* box = NewTextBox(&window, QStringLiteral("txtCaja"));
    QPushButton* primero = NewButton(&window, QStringLiteral("cmdPrimero"), QStringLiteral("Primero"));
    QPushButton* segundo = NewButton(&window, QStringLiteral("cmdSegundo"), QStringLiteral("Segundo"));
    for (QPushButton* b : {primero, segundo}) {
      // Qt makes push buttons in a dialog auto-default, and such a button would answer Enter by
      // the dialog's own handling. With that off, a press counted below has to come from the
      // button itself.
      b->setAutoDefault(false);
      layout->addWidget(b);
    }
    layout->addWidget(box);
    int primeros = 0, segundos = 0;
    QObject::connect(primero, &QPushButton::clicked, [&] { ++primeros; });
    QObject::connect(segundo, &QPushButton::clicked, [&] { ++segundos; });
    window.show();
    window.activateWindow();
    // Setting the focus takes effect at once only in the active window, so the test stops here if
    // the window does not become active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    segundo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(segundo, Qt::Key_Return);
    QCOMPARE(segundos, 1);
    // The keypad's Enter is a different Qt key from Return, hence the second press; the count
    // going from 1 to 2 shows one click for each key.
    QTest::keyClick(segundo, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(segundos, 2);
    QCOMPARE(primeros, 0);
    primero->setFocus(Qt::TabFocusReason);
    QTest::keyClick(primero, Qt::Key_Return);
    QCOMPARE(primeros, 1);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(primeros, 1);
    QCOMPARE(segundos, 2);
    // Enter in the box must not have closed the dialog either, which counting clicks alone would
    // not show.
    QVERIFY(window.isVisible());
  }

  // In a dialog the program's buttons are no default buttons, whatever Qt makes of a dialog's buttons:
  // Enter in a one-line box presses none, even after a button had the focus; Enter in a multi-line box
  // makes a new line; a list the window ties to a button presses it. A standard box's OK stays its
  // default.
  void enterInADialog() {
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    QPushButton* cmdGrabar = NewButton(&window, QStringLiteral("cmdGrabar"), QStringLiteral("Grabar"));
    QPushButton* cmdElegir = NewButton(&window, QStringLiteral("cmdElegir"), QStringLiteral("Elegir"));
    QLineEdit* box = NewTextBox(&window, QStringLiteral("txtCaja"));
    auto* notas = new QPlainTextEdit(&window);
    auto* lista = new QListWidget(&window);
    lista->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
    // The element type is written out because the braces hold pointers to different classes, from
    // which the loop could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdGrabar, cmdElegir, box, notas, lista}) layout->addWidget(w);
    EnterPresses(lista, cmdElegir);
    int grabados = 0, elegidos = 0;
    QObject::connect(cmdGrabar, &QPushButton::clicked, [&] { ++grabados; });
    QObject::connect(cmdElegir, &QPushButton::clicked, [&] { ++elegidos; });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    // Qt's dialog makes an auto-default button its default when that button gets the focus.
    // Passing the focus through the button and back tests that no such default is left behind to
    // catch the next Enter.
    cmdGrabar->setFocus(Qt::TabFocusReason);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(grabados, 0);
    QCOMPARE(elegidos, 0);
    QVERIFY(window.isVisible());

    notas->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(notas, QStringLiteral("a"));
    QTest::keyClick(notas, Qt::Key_Return);
    QTest::keyClicks(notas, QStringLiteral("b"));
    QCOMPARE(notas->toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(grabados, 0);

    lista->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lista, Qt::Key_Return);
    QCOMPARE(elegidos, 1);
    // The tie between list and button respects the button's state: with the button disabled, Enter
    // in the list leaves the count at 1.
    cmdElegir->setEnabled(false);
    QTest::keyClick(lista, Qt::Key_Return);
    QCOMPARE(elegidos, 1);
    QCOMPARE(grabados, 0);
    QVERIFY(window.isVisible());

    // An input box: Enter in its box answers OK.
    QDialog entrada;
    auto* l = new QVBoxLayout(&entrada);
    auto* texto = new QLineEdit(&entrada);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &entrada);
    QObject::connect(botones, &QDialogButtonBox::accepted, &entrada, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &entrada, &QDialog::reject);
    l->addWidget(texto);
    l->addWidget(botones);
    entrada.show();
    entrada.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&entrada));
    texto->setFocus(Qt::TabFocusReason);
    // The one-line box does not keep Enter to itself, so the key goes on to the dialog, which
    // clicks its default button, OK. That emits accepted, which is connected to accept, and accept
    // sets the result and hides the dialog.
    QTest::keyClick(texto, Qt::Key_Return);
    QCOMPARE(entrada.result(), int(QDialog::Accepted));
    QVERIFY(!entrada.isVisible());
  }

  // A change the window's loaders make is not told; one by code or by the user otherwise is, in every
  // kind of control alike; the loading ends on every way out and may nest.
  void changeWhileLoading() {
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    auto* check = new QCheckBox(&window);
    auto* dp = new NullableDateEdit(&window);
    layout->addWidget(box);
    layout->addWidget(check);
    layout->addWidget(dp);
    int cambios = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{box, check, dp}) OnChange(w, [&] { ++cambios; });
    // Changes each of the three controls once, so a call adds 3 to cambios when changes are told.
    // The tick is inverted and the date alternates between empty and a fixed day; the text has to
    // differ from the current one, since setting an equal text is no change, which is why each
    // call passes a new string.
    const auto cambiarTodo = [&](const QString& texto) {
      box->setText(texto);
      check->setChecked(!check->isChecked());
      dp->SetValue(dp->Date().isValid() ? QVariant() : QVariant(QDate(2024, 5, 1)));
    };
    cambiarTodo(QStringLiteral("1"));
    QCOMPARE(cambios, 3);
    {
      const Loading cargando(&window);
      QVERIFY(IsLoading(box));
      {
        const Loading otra(box);  // the control's window, nested
        cambiarTodo(QStringLiteral("2"));
      }
      // The inner guard is gone by now but the outer one still lives, so the window counts as
      // loading until the outer block ends. A plain flag cleared by the first guard to end would
      // fail here.
      QVERIFY(IsLoading(dp));
      cambiarTodo(QStringLiteral("3"));
    }
    QVERIFY(!IsLoading(box));
    // The two rounds made under the guards would have added 6; the count is still the 3 of the
    // first round, and the end of the loading does not tell them late.
    QCOMPARE(cambios, 3);
    // The throw leaves the block before its normal end. Unwinding destroys the guard, and that
    // alone must end the loading, so the catch has nothing to do.
    try {
      const Loading cargando(&window);
      throw std::runtime_error("falla");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!IsLoading(&window));
    QTest::keyClicks(box, QStringLiteral("4"));
    QCOMPARE(cambios, 4);
    cambiarTodo(QStringLiteral("5"));
    // One typed character made 4, and a full round adds one for each of the three controls.
    QCOMPARE(cambios, 7);
  }

  void focusEvents() {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* txtA = new QLineEdit(&w);
    auto* dp = new NullableDateEdit(&w);
    auto* txtB = new QLineEdit(&w);
    layout->addWidget(txtA);
    layout->addWidget(dp);
    layout->addWidget(txtB);
    QStringList events;
    // Each handler appends its name to one shared list, so the comparisons check the order of the
    // events as well as their number. txtB has no handlers and serves as a place to move the focus
    // to.
    OnGotFocus(txtA, [&] { events << "A got"; });
    OnLostFocus(txtA, [&] { events << "A lost"; });
    OnGotFocus(dp, [&] { events << "dp got"; });
    OnLostFocus(dp, [&] { events << "dp lost"; });
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    txtA->setFocus(Qt::OtherFocusReason);
    dp->CheckBox()->setFocus(Qt::TabFocusReason);
    dp->CheckBox()->click();                          // ticking moves focus to the date box: same control
    QVERIFY(dp->DateEdit()->hasFocus());
    txtB->setFocus(Qt::MouseFocusReason);
    // The move from the check box to the date box inside the picker leaves no entry: the picker
    // reports one arrival and one departure for the whole control.
    QCOMPARE(events, (QStringList{"A got", "A lost", "dp got", "dp lost"}));

    // Another window taking the focus for a while (a message box) moves no focus; coming back on
    // another control, chosen by code meanwhile, does.
    events.clear();
    txtA->setFocus(Qt::OtherFocusReason);
    QCOMPARE(events, (QStringList{"A got"}));
    // Without a parent this is a window of its own, so activating it takes the focus away from the
    // first window altogether.
    QWidget box;
    new QPushButton(QStringLiteral("Aceptar"), &box);
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.hide();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(txtA->hasFocus());
    QCOMPARE(events, (QStringList{"A got"}));
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    dp->CheckBox()->setFocus(Qt::OtherFocusReason);  // while the window is not active
    box.hide();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The control that had the focus before the other window came up still gets its departure
    // told, before the arrival of the picker, so the pair stays in order although the move was
    // made in an inactive window.
    QCOMPARE(events, (QStringList{"A got", "A lost", "dp got"}));
  }

  void changeEvents() {
    QWidget w;
    auto* txt = new QLineEdit(&w);
    auto* masked = new MaskedEdit(QStringLiteral("#####-#"), &w);
    auto* chk = new QCheckBox(&w);
    auto* dc = new DataCombo(&w);
    auto* dp = new NullableDateEdit(&w);
    QMap<QString, int> count;
    OnChange(txt, [&] { ++count["txt"]; });
    OnChange(masked, [&] { ++count["masked"]; });
    OnChange(chk, [&] { ++count["chk"]; });
    OnChange(dc, [&] { ++count["dc"]; });
    OnChange(dp, [&] { ++count["dp"]; });
    txt->setText(QStringLiteral("hola"));
    // Filling six places of the mask in one call must be told as one change, not one per
    // character.
    masked->SetText(QStringLiteral("123456"));
    chk->setChecked(true);
    dc->SetText(QStringLiteral("no listado"));  // an empty list: nothing chosen, nothing changes
    dp->SetValue(QDate(2016, 3, 7));
    dp->SetValue(QVariant());
    QCOMPARE(count.value("txt"), 1);
    QCOMPARE(count.value("masked"), 1);
    QCOMPARE(count.value("chk"), 1);
    // The handler did not run, so the map has no entry for this name, and value() gives 0 for a
    // missing key.
    QCOMPARE(count.value("dc"), 0);
    // Setting the date is one change and emptying the picker is another.
    QCOMPARE(count.value("dp"), 2);
  }

  // A control without a change to tell of is refused where it is wired, naming it, and nothing is wired.
  void changeOfAControlWithoutOneIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("button") << "button";
    QTest::newRow("label") << "label";
    QTest::newRow("list") << "list";
    QTest::newRow("frame") << "frame";
  }
  void changeOfAControlWithoutOneIsRefused() {
    QFETCH(QString, kind);
    QWidget w;
    QWidget* control = nullptr;
    if (kind == QLatin1String("button")) control = new QPushButton(QStringLiteral("Grabar"), &w);
    if (kind == QLatin1String("label")) control = new QLabel(QStringLiteral("Nombre"), &w);
    if (kind == QLatin1String("list")) control = new QListWidget(&w);
    if (kind == QLatin1String("frame")) control = new QGroupBox(&w);
    control->setObjectName(QStringLiteral("ctlSinCambio"));
    int told = 0;
    try {
      OnChange(control, [&] { ++told; });
      // Reached only if OnChange returns normally; the test passes through the catch below, where
      // the error has to carry the control's object name.
      QFAIL("a control without a change was wired in silence");
    } catch (const sys::Error& e) {
      QCOMPARE(e.Number(), qint64(5));
      QVERIFY2(e.Description().contains(QStringLiteral("ctlSinCambio")), qPrintable(e.Description()));
    }
    // Checks that the refusal left no handler behind: a real click on the button must not reach
    // told. The other kinds skip this step, as the cast gives null for them.
    if (auto* button = qobject_cast<QPushButton*>(control)) button->click();
    QCOMPARE(told, 0);
  }

  void clickEvents() {
    QWidget w;
    auto* cmd = new QPushButton(QStringLiteral("Grabar"), &w);
    auto* lbl = new QLabel(QStringLiteral("Etiqueta"), &w);
    // Gives the label a known size, so that the point (5, 5) clicked below falls inside it.
    lbl->resize(80, 20);
    int clicks = 0, labelClicks = 0;
    OnClick(cmd, [&] { ++clicks; });
    OnClick(lbl, [&] { ++labelClicks; });
    cmd->click();
    QTest::mouseClick(lbl, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks, 1);
    QCOMPARE(labelClicks, 1);
  }

  void controlArray() {
    QWidget w;
    auto* frame = new QGroupBox(&w);
    // The indexes have a gap from 3 to 10, and number 11 sits inside the frame, so the array has
    // to search nested containers and not just the window's direct children.
    for (int i : {0, 1, 2, 11}) {
      auto* t = new QLineEdit(i == 11 ? static_cast<QWidget*>(frame) : &w);
      t->setObjectName(ArrayName(QStringLiteral("txtDepositado"), i));
    }
    (new QLineEdit(&w))->setObjectName(QStringLiteral("txtDepositadoX_1"));
    (new QLabel(&w))->setObjectName(QStringLiteral("txtDepositado_3"));  // another kind of control

    // Members are picked by control type and by the exact name before the index. The four line
    // edits match; "txtDepositadoX_1" has another base name and "txtDepositado_3" is a label, so
    // index 3 gives null below.
    ControlArray<QLineEdit> txtDepositado(&w, QStringLiteral("txtDepositado"));
    QCOMPARE(txtDepositado.Count(), 4);
    QCOMPARE(txtDepositado.LBound(), 0);
    QCOMPARE(txtDepositado.UBound(), 11);
    QCOMPARE(txtDepositado.Indexes(), (QList<int>{0, 1, 2, 11}));
    QCOMPARE(txtDepositado[11]->objectName(), QStringLiteral("txtDepositado_11"));
    QVERIFY(txtDepositado[3] == nullptr);
    QCOMPARE(txtDepositado.IndexOf(txtDepositado[2]), 2);
    QCOMPARE(ArrayIndex(txtDepositado[11]), 11);
    // A widget whose name carries no index gives -1, which cannot be mistaken for the valid index
    // 0.
    QCOMPARE(ArrayIndex(&w), -1);
    // Without a control type the label with index 3 belongs too, so the count is 5 instead of 4;
    // the name with the extra X still stays out.
    ControlArray<> all(&w, QStringLiteral("txtDepositado"));
    QCOMPARE(all.Count(), 5);
  }

  void toggleByKind() {
    QWidget w;
    auto* tabs = new QTabWidget(&w);
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    tabs->addTab(page0, QStringLiteral("Contribuyentes"));
    tabs->addTab(page1, QStringLiteral("Datos Fiscales"));
    auto* grid = new DataGrid(page0);
    auto* cmdAgregar = new QPushButton(QStringLiteral("Agregar"), &w);
    auto* cmdGrabar = new QPushButton(QStringLiteral("Grabar"), &w);
    cmdGrabar->setEnabled(false);
    auto* txtNombre = new QLineEdit(page1);
    auto* txtCuit = new MaskedEdit(QStringLiteral("##-########-#"), page1);
    auto* dcTipoIva = new DataCombo(page1);
    dcTipoIva->setEditable(true);  // its line edit is no text box of the window
    auto* dp = new NullableDateEdit(page1);
    auto* chkSicop = new QCheckBox(page1);
    auto* lbl = new QLabel(QStringLiteral("Nombre:"), page1);
    // Sets up view mode: the fields and Grabar are disabled, the grid and Agregar enabled.
    for (QWidget* c : {static_cast<QWidget*>(txtNombre), static_cast<QWidget*>(txtCuit),
                       static_cast<QWidget*>(dcTipoIva), static_cast<QWidget*>(dp), static_cast<QWidget*>(chkSicop)})
      c->setEnabled(false);
    tabs->setTabEnabled(1, false);  // a disabled tab page does not change its controls' own setting

    // The lists are compared whole and in order. The masked box is a kind of its own and does not
    // count as a text box, and the picker's inner check box does not appear among the check boxes
    // in the next line.
    QCOMPARE(ControlsOfKind(&w, ControlKind::TextBox), (QList<QWidget*>{txtNombre}));
    QCOMPARE(ControlsOfKind(&w, ControlKind::CheckBox), (QList<QWidget*>{chkSicop}));
    QCOMPARE(ControlsOfKind(&w, ControlKind::CommandButton), (QList<QWidget*>{cmdAgregar, cmdGrabar}));
    QCOMPARE(ControlsOfKind(&w, ControlKind::DatePicker), (QList<QWidget*>{dp}));
    QCOMPARE(ControlsOfKind(&w, ControlKind::Label), (QList<QWidget*>{lbl}));

    const ControlKinds kinds = {ControlKind::CommandButton, ControlKind::TextBox, ControlKind::MaskedEdit,
                                ControlKind::DataCombo, ControlKind::DatePicker, ControlKind::CheckBox,
                                ControlKind::Grid};
    // Each control of the listed kinds has its own setting inverted, so the mixed starting state
    // is what makes one call switch modes: Grabar comes on as Agregar goes off. Labels are not in
    // the list and keep their setting.
    ToggleEnabledByKind(&w, kinds);  // view mode -> edit mode
    QVERIFY(!OwnEnabled(grid));
    QVERIFY(!OwnEnabled(cmdAgregar));
    QVERIFY(OwnEnabled(cmdGrabar));
    for (QWidget* c : {static_cast<QWidget*>(txtNombre), static_cast<QWidget*>(txtCuit),
                       static_cast<QWidget*>(dcTipoIva), static_cast<QWidget*>(dp), static_cast<QWidget*>(chkSicop)})
      QVERIFY(OwnEnabled(c));
    QVERIFY(OwnEnabled(lbl));
    QVERIFY(OwnEnabled(dp->CheckBox()));  // the picker's parts follow the picker, not the toggle
    QVERIFY(!txtNombre->isEnabled());      // the disabled page still holds it back

    // The toggle undoes itself, so calls must come in pairs; one call too many would leave the
    // window in the wrong mode.
    ToggleEnabledByKind(&w, kinds);  // and back
    QVERIFY(OwnEnabled(grid));
    QVERIFY(OwnEnabled(cmdAgregar));
    QVERIFY(!OwnEnabled(cmdGrabar));
    QVERIFY(!OwnEnabled(txtNombre));
    QVERIFY(!OwnEnabled(dcTipoIva));

    // This call sets a state instead of inverting it, and for one kind: Grabar comes on while the
    // text box stays disabled.
    SetEnabledByKind(&w, ControlKind::CommandButton, true);
    QVERIFY(OwnEnabled(cmdGrabar));
    QVERIFY(!OwnEnabled(txtNombre));
  }
};

// Makes the main function that creates the application and runs the slots. The moc file is
// included after it because a Q_OBJECT class declared in a .cpp file needs its generated code in
// the same file.
QTEST_MAIN(TstEvents)
#include "tst_events.moc"
