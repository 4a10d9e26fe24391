// Every click into a date or amount box of the windows selects its whole value, also when the box has
// the focus already (the program put it there after a refusal, or the user is in it): a whole date or
// amount typed after a click at the box's left, middle or right is stored exactly as typed, never mixed
// with what the box held. The annual and monthly declarations, the payment form and the registers of
// quotes and due dates, each saved the way it stores.
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "annual_print/frmimpresionddjjanual.h"
#include "annual_print/impresion_anual.h"
#include "cajas_ventanas.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"

using namespace cajas;

namespace {

// ---- The annual printing window over 2024's declaration of a taxpayer with its signer, printing the
// annual form from the shipped report files into the report control's captures.
constexpr qint64 kNibImpresion = 7654321;

QWidget* AbrirImpresionAnual(std::unique_ptr<QWidget>& holder) {
  Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre, Suscriptor, TipoDocS, NroDocS, EnCaracter) "
       "VALUES (?, 'Comercial Norte', 'Ana Pérez', 0, 20111222, 'Socia')",
       {kNibImpresion});
  Exec("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre) VALUES (?, 0, 20111222, 'Ana Pérez')",
       {kNibImpresion});
  Exec("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta, Descripcion) "
       "VALUES (?, 2024, 0, '2024-01-01', '2024-12-31', '')",
       {kNibImpresion});
  Exec("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?, 2024, 0)", {kNibImpresion});
  Exec("INSERT OR IGNORE INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (3, 620100, 'Servicios')");
  Exec("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo) "
       "VALUES (2024, 620100, 3, 3, 0, 0, 0)");
  Exec("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, Nomenclador, "
       "Imponible3) VALUES (?, 2024, 0, 620100, 3, 3, 1000.5)",
       {kNibImpresion});
  core::SetCarpetaPrograma(QStringLiteral(VORKAL_DATA_DIR "/reports"));
  core::CryImpresion().SetDestination(report::Destination::Capture);
  core::CryImpresion().ClearCaptures();
  auto* w = Show<annual_print::frmImpresionDDJJAnual>(holder);
  w->Posiciona(2024, kNibImpresion);
  if (!w->cmdImprimir->isEnabled()) testsupport::Stop(QStringLiteral("the declaration cannot be printed"));
  w->txtEmitidoEn->setText(QStringLiteral("Santa Rosa"));
  return w;
}

// The date of issue as the annual form prints it on its first sheet.
QVariant FechaImpresa() {
  for (const report::CapturedPrint& c : core::CryImpresion().Captures()) {
    if (c.title != annual_print::kTituloFormulario || !c.snapshot) continue;
    for (const report::Placed& p : report::PlaceSheet(*c.snapshot, 0))
      if (p.element && p.element->kind == report::Element::Kind::Field && p.element->dataset == QLatin1String("decl") &&
          p.element->column == QLatin1String("Fecha"))
        return p.text;
  }
  return QStringLiteral("(the form was not printed)");
}

// The box typed into: a date picker's date box, a text box, or the edit of any other date box a window
// may hold, so that such a box fails on what it does with the clicks and the keys.
QLineEdit* CajaDe(QWidget* w, const QString& name) {
  if (auto* otra = qobject_cast<QAbstractSpinBox*>(testsupport::RequiredControl(w, name)))
    return otra->findChild<QLineEdit*>();
  return BoxOf(w, name);
}

// The windows' boxes, and the annual printing window's date of issue, printed with "Imprimir".
std::map<QString, Box> CajasYFechaDeEmision(std::unique_ptr<QWidget>& h, const QString& folder) {
  std::map<QString, Box> b = Cajas(h, folder);
  b["annual form date"] = {[&h] { return AbrirImpresionAnual(h); }, "dpFechaEmision", "20122026",
                           [](QWidget* w) { SaveWith(w, "cmdImprimir"); }, FechaImpresa,
                           QStringLiteral("20/12/2026")};
  return b;
}

}  // namespace

class TstClicSelecciona : public QObject {
  Q_OBJECT

  Banco banco_;

 private slots:
  void init() { QVERIFY(banco_.Abrir()); }
  void cleanup() { banco_.Cerrar(); }

  void theValueTypedAfterAClickIsStored_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("focused");
    const std::pair<const char*, Place> places[] = {{"left", Left}, {"middle", Middle}, {"right", Right}};
    for (const char* box : {"annual payment date", "annual payment amount", "monthly withholding date",
                            "monthly withholding amount", "monthly taxable amount", "payment form date",
                            "payment form balance", "quote date", "quote", "due date", "due date's interest rate",
                            "annual form date"})
      for (const auto& [placeName, place] : places)
        QTest::newRow(qPrintable(QStringLiteral("%1, click at the %2").arg(QLatin1String(box), QLatin1String(placeName))))
            << QString::fromLatin1(box) << int(place) << true;
    for (const auto& [placeName, place] : places)
      QTest::newRow(qPrintable(QStringLiteral("annual form date, not focused, click at the %1").arg(QLatin1String(placeName))))
          << QStringLiteral("annual form date") << int(place) << false;
  }
  // The program puts the focus into the box (as after a refusal); the user clicks into it here and there,
  // the last click at the place of the row, then types the whole value and leaves the box. Each click
  // selects the whole value, the first one and those into the box that has the focus alike. Not focused:
  // the focus is in the window's first box, and one click at the place of the row enters the box.
  void theValueTypedAfterAClickIsStored() {
    QFETCH(QString, box);
    QFETCH(int, place);
    QFETCH(bool, focused);
    std::map<QString, Box> boxes = CajasYFechaDeEmision(banco_.w, banco_.db->Folder());
    const Box& b = boxes.at(box);
    QWidget* w = b.open();
    QVERIFY(w);
    QLineEdit* edit = CajaDe(w, b.name);
    QVERIFY2(edit->isEnabled(), qPrintable(b.name));
    QList<Place> clicks = {Place(place)};
    if (focused) {
      edit->setFocus(Qt::OtherFocusReason);
      QTRY_VERIFY(edit->hasFocus());
      clicks = {Place((place + 1) % 3), Place((place + 2) % 3), Place(place)};
    } else {
      QWidget* otro = edit->nextInFocusChain();
      while (otro != edit && (!otro->isEnabled() || !otro->isVisible() ||
                              !(otro->focusPolicy() & Qt::TabFocus) || edit->parentWidget()->isAncestorOf(otro)))
        otro = otro->nextInFocusChain();
      QVERIFY(otro != edit);
      otro->setFocus(Qt::OtherFocusReason);
      QTRY_VERIFY(otro->hasFocus());
    }
    for (Place click : clicks) {
      QTest::mouseClick(edit, Qt::LeftButton, {}, At(edit, click));
      QTRY_VERIFY(edit->hasFocus());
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
    std::map<QString, Box> boxes = CajasYFechaDeEmision(banco_.w, banco_.db->Folder());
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
