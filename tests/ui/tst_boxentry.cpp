// Entering a number box and typing into it as the user does: by Tab, by a click at the left edge or in
// the middle of the box, and every further click into a box that has the focus; the amount boxes'
// separators and cents under a "," and a "." regional setting, typed on the main keyboard, on the
// keypad, and pasted; rates that keep their decimals; the editing keys of an amount box with a key filter
// of its own.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "core/rutinas_comunes.h"
#include "platform/sys/regional.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/nullable_date_edit.h"

namespace {

// The kinds of box the windows make.
enum Kind {
  DigitsBox,    // a year, month or voucher: RestrictTyping Digits
  AmountBox,    // RestrictTyping Decimal
  FilteredBox,  // RestrictTyping Decimal and the amount key filter of the declaration windows
  SignedBox,    // DeclareAmountBox and a key filter of its own that takes one "-"
  AgentBox,     // a masked box "#####-#"
  DateBox,      // the date box of a date picker
  RateBox,      // a rate or a quote: RestrictTyping Rate and the amount key filter
};

// How the box is entered.
enum Way { Tab, ClickLeft, ClickMiddle, Program };

// Where a click falls in a box.
enum Place { Left, Middle, Right };

QPoint At(const QWidget* box, Place place) {
  const int y = box->height() / 2;
  switch (place) {
    case Left: return QPoint(2, y);
    case Middle: return box->rect().center();
    case Right: return QPoint(box->width() - 3, y);
  }
  return {};
}

// How a text reaches an amount box.
enum Input { Keys, Keypad, PasteKeys, ShiftInsert, PasteMenu };

// Puts a text into the focused box as the input says: typed, typed on the keypad (its decimal key
// sending the text's "." or ","), or pasted by Ctrl+V, Shift+Insert or the context menu's Paste.
void Poner(QLineEdit* box, Input input, const QString& text) {
  switch (input) {
    case Keys: QTest::keyClicks(box, text); break;
    case Keypad:
      for (QChar ch : text) {
        if (ch.isDigit())
          QTest::keyClick(box, ch.toLatin1());
        else
          QTest::keyClick(box, ch == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_Comma, Qt::KeypadModifier);
      }
      break;
    case PasteKeys:
      QApplication::clipboard()->setText(text);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      break;
    case ShiftInsert:
      QApplication::clipboard()->setText(text);
      QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
      break;
    case PasteMenu:  // what the context menu's Paste calls
      QApplication::clipboard()->setText(text);
      box->paste();
      break;
  }
}

int SignedKey(const QString& text, int key) {
  if (key == '-') return text.contains(QLatin1Char('-')) ? 0 : key;
  return Valida_Tecla_Numerica(text, key);
}

// A window with a box before the one tried (where the focus starts) and the box itself.
class Ventana {
 public:
  explicit Ventana(Kind kind) {
    auto* layout = new QVBoxLayout(&window);
    antes = ui::NewTextBox(&window, QStringLiteral("txtAntes"));
    layout->addWidget(antes);
    switch (kind) {
      case DigitsBox:
      case AmountBox:
      case FilteredBox:
      case SignedBox:
      case RateBox: {
        QLineEdit* b = ui::NewTextBox(&window, QStringLiteral("txtCaja"), 15);
        if (kind == DigitsBox) ui::RestrictTyping(b, ui::BoxChars::Digits);
        if (kind == AmountBox || kind == FilteredBox) ui::RestrictTyping(b, ui::BoxChars::Decimal);
        if (kind == RateBox) ui::RestrictTyping(b, ui::BoxChars::Rate);
        if (kind == FilteredBox || kind == RateBox) ui::OnKeyPress(b, [b](int& key) { key = Valida_Tecla_Numerica(b->text(), key); });
        if (kind == SignedBox) {
          ui::DeclareAmountBox(b);
          ui::OnKeyPress(b, [b](int& key) { key = SignedKey(b->text(), key); });
        }
        box = b;
        layout->addWidget(b);
        break;
      }
      case AgentBox:
        agente = ui::Named(new ui::MaskedEdit(QStringLiteral("#####-#"), &window), QStringLiteral("txtAgente"));
        box = agente;
        layout->addWidget(agente);
        break;
      case DateBox:
        fecha = ui::Named(new ui::NullableDateEdit(&window), QStringLiteral("dpFecha"));
        box = fecha->DateEdit();
        layout->addWidget(fecha);
        break;
    }
    layout->addWidget(ui::NewTextBox(&window, QStringLiteral("txtDespues")));
    window.resize(300, 120);
  }

  bool Abrir() {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    antes->setFocus(Qt::OtherFocusReason);
    return antes->hasFocus();
  }

  void Entrar(Way way) {
    switch (way) {
      case Tab:  // through the date picker's check box to its date box
        for (int i = 0; i < 3 && !box->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
      case ClickLeft: QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2)); break;
      case ClickMiddle: QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center()); break;
      case Program: box->setFocus(Qt::OtherFocusReason); break;
    }
  }

  QWidget window;
  QLineEdit* antes = nullptr;
  QLineEdit* box = nullptr;
  ui::MaskedEdit* agente = nullptr;
  ui::NullableDateEdit* fecha = nullptr;
};

void ReguladoCon(const QString& decimal) {
  sys::Regional().decimal = decimal;
  sys::Regional().thousands = decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
}

}  // namespace

class TstBoxEntry : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { sys::Regional() = sys::RegionalFormats{}; }

  // Whichever way the box is entered (by Tab, by a click at its left edge or in its middle, or by the
  // program), what is typed replaces what it held. And every click into a box that already has the focus
  // selects its whole text again, wherever it falls: after the program has put the focus into it (a
  // refusal) and the caret stands inside it, what is typed next replaces the whole value, never a part
  // of it.
  void typingAfterEnteringReplaces_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("way");      // how the box is entered
    QTest::addColumn<int>("clickAt");  // -1: typed into at once; else where the click into the entered box falls
    struct Caso {
      const char* name;
      Kind kind;
      const char* start;
      const char* typed;
      const char* result;
    };
    const Caso entrando[] = {
        {"voucher over 0", DigitsBox, "0", "777", "777"},
        {"year over a year", DigitsBox, "2025", "2026", "2026"},
        {"amount over 0", AmountBox, "0", "250", "250"},
        {"amount over a grouped amount", AmountBox, "5,000.00", "500", "500"},
        {"filtered amount over 0.00", FilteredBox, "0.00", "500", "500"},
        {"signed amount over 0", SignedBox, "0", "-12.5", "-12.5"},
        {"empty agent box", AgentBox, "", "100014", "10001-4"},
        {"agent over an agent", AgentBox, "10012", "100014", "10001-4"},
        {"agent over the program's 0", AgentBox, "0", "100014", "10001-4"},
        {"whole date over a date", DateBox, "13/12/2025", "20122026", "20/12/2026"},
    };
    const std::pair<const char*, Way> ways[] = {
        {"tab", Tab}, {"click at the left edge", ClickLeft}, {"click in the middle", ClickMiddle},
        {"set by the program", Program}};
    for (const Caso& c : entrando)
      for (const auto& [wayName, way] : ways)
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(c.name), QLatin1String(wayName))))
            << int(c.kind) << QString::fromUtf8(c.start) << QString::fromUtf8(c.typed) << QString::fromUtf8(c.result)
            << int(way) << -1;
    const Caso clicando[] = {
        {"year", DigitsBox, "2025", "2026", "2026"},
        {"amount", AmountBox, "1250.50", "300", "300"},
        {"filtered amount", FilteredBox, "0.00", "12.5", "12.5"},
        {"signed amount", SignedBox, "7", "-12.5", "-12.5"},
        {"rate", RateBox, "2.5", "3.125", "3.125"},
        {"agent", AgentBox, "10012", "100014", "10001-4"},
        {"date", DateBox, "13/12/2025", "10112026", "10/11/2026"},
    };
    const std::pair<const char*, Place> places[] = {{"left", Left}, {"middle", Middle}, {"right", Right}};
    for (const Caso& c : clicando)
      for (const auto& [placeName, place] : places)
        QTest::newRow(qPrintable(QStringLiteral("%1, click at the %2").arg(QLatin1String(c.name), QLatin1String(placeName))))
            << int(c.kind) << QString::fromUtf8(c.start) << QString::fromUtf8(c.typed) << QString::fromUtf8(c.result)
            << int(Program) << int(place);
  }
  void typingAfterEnteringReplaces() {
    QFETCH(int, kind);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(int, way);
    QFETCH(int, clickAt);
    Ventana v{Kind(kind)};
    if (v.agente)
      v.agente->SetText(start);
    else if (v.fecha)
      v.fecha->SetValue(QDate::fromString(start, QStringLiteral("dd/MM/yyyy")));
    else
      v.box->setText(start);
    QVERIFY(v.Abrir());
    v.Entrar(Way(way));
    QVERIFY(v.box->hasFocus());
    if (clickAt >= 0) {
      // The caret somewhere in the box, then the click.
      v.box->setCursorPosition(1);
      QVERIFY(!v.box->hasSelectedText());
      QTest::mouseClick(v.box, Qt::LeftButton, {}, At(v.box, Place(clickAt)));
    }
    QCOMPARE(v.box->selectedText(), v.box->displayText());
    QTest::keyClicks(v.box, typed);
    if (clickAt >= 0) {
      QTest::keyClick(v.box, Qt::Key_Tab);
      QVERIFY(!v.box->hasFocus());
    }
    if (v.fecha) {
      QCOMPARE(v.fecha->Date(), QDate::fromString(result, QStringLiteral("dd/MM/yyyy")));
    } else if (v.agente) {
      QCOMPARE(v.agente->Text(), result);
    } else {
      QCOMPARE(v.box->text(), result);
    }
  }

  // A double click selects the whole text too (not a word of it), dragging with the button down selects
  // nothing else, and the arrow keys still move the caret: what is typed then goes where the caret is.
  void doubleClickDragAndArrows() {
    Ventana v{DateBox};
    v.fecha->SetValue(QDate(2025, 12, 13));
    QVERIFY(v.Abrir());
    v.Entrar(ClickMiddle);
    QTest::mouseDClick(v.box, Qt::LeftButton, {}, At(v.box, Left));
    QCOMPARE(v.box->selectedText(), QStringLiteral("13/12/2025"));
    QTest::mousePress(v.box, Qt::LeftButton, {}, At(v.box, Left));
    QTest::mouseMove(v.box, At(v.box, Middle));
    QTest::mouseRelease(v.box, Qt::LeftButton, {}, At(v.box, Middle));
    QCOMPARE(v.box->selectedText(), QStringLiteral("13/12/2025"));
    // Home, then two steps to the right (the slash is stepped over): the month's first digit.
    QTest::keyClick(v.box, Qt::Key_Home);
    for (int i = 0; i < 2; ++i) QTest::keyClick(v.box, Qt::Key_Right);
    QTest::keyClicks(v.box, QStringLiteral("0"));
    QCOMPARE(v.box->text(), QStringLiteral("13/02/2025"));
    QTest::keyClick(v.box, Qt::Key_Tab);
    QCOMPARE(v.fecha->Date(), QDate(2025, 2, 13));

    Ventana a{AmountBox};
    a.box->setText(QStringLiteral("250"));
    QVERIFY(a.Abrir());
    a.Entrar(ClickLeft);
    QTest::keyClick(a.box, Qt::Key_End);
    QTest::keyClicks(a.box, QStringLiteral("1"));
    QCOMPARE(a.box->text(), QStringLiteral("2501"));
    // A click at its right end selects it all again.
    QTest::mouseClick(a.box, Qt::LeftButton, {}, At(a.box, Right));
    QCOMPARE(a.box->selectedText(), QStringLiteral("2501"));
  }

  // Ticking an empty date puts the focus into its date box; the user's click into the box then is the
  // one that enters it: the whole date typed is the date.
  void aClickIntoADateJustTickedEntersIt() {
    Ventana v{DateBox};
    QVERIFY(v.Abrir());
    QVERIFY(v.fecha->IsNull());
    QTest::mouseClick(v.fecha->CheckBox(), Qt::LeftButton);
    QVERIFY(v.box->hasFocus());
    QTest::mouseClick(v.box, Qt::LeftButton, {}, v.box->rect().center());
    QCOMPARE(v.box->selectedText(), v.box->text());
    QTest::keyClicks(v.box, QStringLiteral("20122026"));
    QCOMPARE(v.fecha->Date(), QDate(2026, 12, 20));
    // Once typed in, a click selects the whole date again.
    QTest::mouseClick(v.box, Qt::LeftButton, {}, QPoint(2, v.box->height() / 2));
    QCOMPARE(v.box->selectedText(), QStringLiteral("20/12/2026"));
  }

  // A box that selects nothing on entry (a name) keeps the caret where the click puts it.
  void aTextBoxIsNotANumberBox() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QLineEdit* antes = ui::NewTextBox(&window, QStringLiteral("txtAntes"));
    QLineEdit* nombre = ui::NewTextBox(&window, QStringLiteral("txtNombre"), 30);
    ui::RestrictTyping(nombre, ui::BoxChars::NoHyphen);
    layout->addWidget(antes);
    layout->addWidget(nombre);
    nombre->setText(QStringLiteral("PEREZ"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    antes->setFocus();
    QTest::mouseClick(nombre, Qt::LeftButton, {}, QPoint(2, nombre->height() / 2));
    QVERIFY(nombre->hasFocus());
    QVERIFY(!nombre->hasSelectedText());
  }

  // The separators of an amount under both regional settings: the decimal separator in force types
  // itself once, the thousands separator key types nothing, the keypad's decimal key types the
  // separator in force whatever it sends, and a pasted text is read with the formats or refused whole.
  void separators_data() {
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    const QString c = QStringLiteral(","), p = QStringLiteral(".");
    // The box holds "7", all of it selected: what is taken replaces it, what is refused leaves it.
    QTest::newRow(", typed 1.234,56") << c << int(Keys) << "1.234,56" << "1234,56";
    QTest::newRow(", typed 12.500") << c << int(Keys) << "12.500" << "12500";
    QTest::newRow(", typed a second comma") << c << int(Keys) << "1,5,6" << "1,56";
    QTest::newRow(", keypad sends a point") << c << int(Keypad) << "1.5" << "1,5";
    QTest::newRow(", keypad sends a comma") << c << int(Keypad) << "1,5" << "1,5";
    QTest::newRow(", pasted 1.234,56") << c << int(PasteKeys) << "1.234,56" << "1234,56";
    QTest::newRow(", pasted 12.500 (Shift+Insert)") << c << int(ShiftInsert) << "12.500" << "12500";
    QTest::newRow(", pasted 1.234.567 (menu)") << c << int(PasteMenu) << "1.234.567" << "1234567";
    QTest::newRow(", pasted 12,5") << c << int(PasteKeys) << "12,5" << "12,5";
    QTest::newRow(", pasted 1,234.56 refused") << c << int(PasteKeys) << "1,234.56" << "7";
    QTest::newRow(", pasted 12.5 refused") << c << int(PasteMenu) << "12.5" << "7";
    QTest::newRow(", pasted 1.23,4 refused") << c << int(ShiftInsert) << "1.23,4" << "7";
    QTest::newRow(", pasted letters refused") << c << int(PasteKeys) << "12a" << "7";
    QTest::newRow(", typed a third decimal") << c << int(Keys) << "12,345" << "12,34";
    QTest::newRow(", keypad, a third decimal") << c << int(Keypad) << "0.125" << "0,12";
    QTest::newRow(", pasted 0,125 refused") << c << int(PasteKeys) << "0,125" << "7";
    QTest::newRow(", pasted 1.234,567 refused") << c << int(PasteMenu) << "1.234,567" << "7";
    QTest::newRow(". typed 1,234.56") << p << int(Keys) << "1,234.56" << "1234.56";
    // The "," of "1.234,56" types nothing, and the decimals after the second are refused as typed.
    QTest::newRow(". typed 1.234,56") << p << int(Keys) << "1.234,56" << "1.23";
    QTest::newRow(". typed a second point") << p << int(Keys) << "1.5.6" << "1.56";
    QTest::newRow(". keypad sends a comma") << p << int(Keypad) << "1,5" << "1.5";
    QTest::newRow(". keypad sends a point") << p << int(Keypad) << "1.5" << "1.5";
    QTest::newRow(". pasted 1,234.56") << p << int(PasteKeys) << "1,234.56" << "1234.56";
    QTest::newRow(". pasted 1,234 (menu)") << p << int(PasteMenu) << "1,234" << "1234";
    QTest::newRow(". pasted 12.75 (Shift+Insert)") << p << int(ShiftInsert) << "12.75" << "12.75";
    QTest::newRow(". pasted 1.234,56 refused") << p << int(PasteKeys) << "1.234,56" << "7";
    QTest::newRow(". pasted 12,5 refused") << p << int(PasteMenu) << "12,5" << "7";
    QTest::newRow(". pasted 1,23.4 refused") << p << int(PasteKeys) << "1,23.4" << "7";
    QTest::newRow(". typed a third decimal") << p << int(Keys) << "12.345" << "12.34";
    QTest::newRow(". pasted 1.2346 refused") << p << int(ShiftInsert) << "1.2346" << "7";
    QTest::newRow(". pasted 1,234.567 refused") << p << int(PasteKeys) << "1,234.567" << "7";
  }
  void separators() {
    QFETCH(QString, decimal);
    QFETCH(int, input);
    QFETCH(QString, text);
    QFETCH(QString, result);
    ReguladoCon(decimal);
    // Every kind of amount box the windows make; what a signed amount box takes pasted is its window's.
    const bool pasted = Input(input) != Keys && Input(input) != Keypad;
    for (Kind kind : {AmountBox, FilteredBox, SignedBox}) {
      if (pasted && kind == SignedBox) continue;
      Ventana v{kind};
      v.box->setText(QStringLiteral("7"));
      QVERIFY(v.Abrir());
      v.Entrar(Tab);
      Poner(v.box, Input(input), text);
      QVERIFY2(v.box->text() == result,
               qPrintable(QStringLiteral("box kind %1 holds %2").arg(int(kind)).arg(v.box->text())));
    }
  }

  // Cents are kept wherever the caret stands: digits before the separator are taken, a third decimal is
  // not. An amount the program put in with more decimals may lose them, never gain one.
  void centsWhereverTheCaretStands() {
    for (const QString& decimal : {QStringLiteral("."), QStringLiteral(",")}) {
      ReguladoCon(decimal);
      Ventana v{FilteredBox};
      v.box->setText(QStringLiteral("12") + decimal + QStringLiteral("3"));
      QVERIFY(v.Abrir());
      v.Entrar(Tab);
      QTest::keyClick(v.box, Qt::Key_End);
      QTest::keyClicks(v.box, QStringLiteral("45"));
      QCOMPARE(v.box->text(), QStringLiteral("12") + decimal + QStringLiteral("34"));
      QTest::keyClick(v.box, Qt::Key_Home);
      QTest::keyClicks(v.box, QStringLiteral("9"));
      QCOMPARE(v.box->text(), QStringLiteral("912") + decimal + QStringLiteral("34"));

      v.box->setText(QStringLiteral("1") + decimal + QStringLiteral("2346"));
      v.box->end(false);
      QTest::keyClicks(v.box, QStringLiteral("7"));
      QCOMPARE(v.box->text(), QStringLiteral("1") + decimal + QStringLiteral("2346"));
      QTest::keyClick(v.box, Qt::Key_Backspace);
      QCOMPARE(v.box->text(), QStringLiteral("1") + decimal + QStringLiteral("234"));
    }
  }

  // A rate or a quote is no amount: it keeps every decimal typed or pasted, and its separator keys
  // follow the regional setting as an amount's do.
  void ratesKeepTheirDecimals_data() {
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    const QString c = QStringLiteral(","), p = QStringLiteral(".");
    QTest::newRow(". typed 3.1416") << p << int(Keys) << "3.1416" << "3.1416";
    QTest::newRow(". keypad sends a comma") << p << int(Keypad) << "0,0125" << "0.0125";
    QTest::newRow(". typed 1,250.125") << p << int(Keys) << "1,250.125" << "1250.125";
    QTest::newRow(". pasted 0.000125") << p << int(PasteKeys) << "0.000125" << "0.000125";
    QTest::newRow(". pasted 1,2.5 refused") << p << int(PasteKeys) << "1,2.5" << "7";
    QTest::newRow(", typed 2,54321") << c << int(Keys) << "2,54321" << "2,54321";
    QTest::newRow(", keypad sends a point") << c << int(Keypad) << "2.125" << "2,125";
    QTest::newRow(", pasted 1.234,5678") << c << int(PasteKeys) << "1.234,5678" << "1234,5678";
  }
  void ratesKeepTheirDecimals() {
    QFETCH(QString, decimal);
    QFETCH(int, input);
    QFETCH(QString, text);
    QFETCH(QString, result);
    ReguladoCon(decimal);
    Ventana v{RateBox};
    v.box->setText(QStringLiteral("7"));
    QVERIFY(v.Abrir());
    v.Entrar(ClickMiddle);
    Poner(v.box, Input(input), text);
    QCOMPARE(v.box->text(), result);
    QVERIFY(!ui::IsAmountBox(v.box));
  }

  // An amount the program showed with thousands separators can be edited once the caret is moved into
  // it: the box holds the number without them once the user has changed it.
  void editingAGroupedAmount() {
    Ventana v{AmountBox};
    v.box->setText(QStringLiteral("1,234.00"));
    QCOMPARE(v.box->text(), QStringLiteral("1,234.00"));
    QVERIFY(v.Abrir());
    v.Entrar(ClickLeft);
    QTest::keyClick(v.box, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(v.box, Qt::Key_Left);  // after "1,234"
    QTest::keyClick(v.box, Qt::Key_Backspace);
    QCOMPARE(v.box->text(), QStringLiteral("123.00"));
    QCOMPARE(v.box->cursorPosition(), 3);
  }

  // Ctrl+A and the clipboard keys belong to the box, also where a key filter refuses everything else.
  void editingKeysPassTheKeyFilter() {
    Ventana v{FilteredBox};
    v.box->setText(QStringLiteral("5.00"));
    QVERIFY(v.Abrir());
    v.box->setFocus();
    v.box->end(false);
    QTest::keyClick(v.box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(v.box->selectedText(), QStringLiteral("5.00"));
    QTest::keyClicks(v.box, QStringLiteral("500"));
    QCOMPARE(v.box->text(), QStringLiteral("500"));
    QTest::keyClick(v.box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(v.box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("500"));
  }
};

QTEST_MAIN(TstBoxEntry)
#include "tst_boxentry.moc"
