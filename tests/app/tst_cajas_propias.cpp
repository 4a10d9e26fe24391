// Every window of both programs types its dates and numbers into the program's own boxes only, so that
// each of them selects its whole value when it is entered or clicked and what is typed replaces it:
// - no spin box of Qt (a date, date-time, time, whole-number or decimal spin box): a date is a
//   ui::NullableDateEdit (its date box a ui::MaskedEdit), a number is typed into a text box;
// - every ui::MaskedEdit selects its text on entry;
// - a text box that holds a number selects its text on entry (ui::RestrictTyping with Digits, Decimal or
//   Rate, ui::DeclareAmountBox, or ui::SelectOnEntry beside a key filter of the window). A box holds a
//   number when its characters refuse a letter (its validator or its key filter), or when it is an
//   editable box aligned to the right, as the amounts are;
// - no validator or input mask of a text box other than the program's own.
// Each window is opened over a database with an active taxpayer that has declarations, and every widget
// in it is looked at, on every tab. The list of windows is checked against the window files of src/ and
// the windows of the main menu, so that a new window is looked at too.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QValidator>
#include <QtTest>
#include <functional>
#include <memory>

#include "annual/frmheadddjj.h"
#include "annual/frmmigrardatos.h"
#include "annual/frmnddjjanual.h"
#include "annual_print/frmimpresionddjjanual.h"
#include "core/dataenvironment.h"
#include "import/frmimportardatos.h"
#include "import/frmimportartexto.h"
#include "monthly/frmafectarddjjanual.h"
#include "monthly/frmheadddjjm.h"
#include "monthly/frmimpresionddjjmensual.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "platform/sys/error.h"
#include "printing/frmimpresion.h"
#include "printing/frmimpresionddjjmensual01.h"
#include "registers/frmactividadesxcontribuyente.h"
#include "registers/frmagenteretencion.h"
#include "registers/frmcotizacion.h"
#include "registers/frmintegrantes.h"
#include "registers/frmproveedores.h"
#include "registers/frmvencimientos.h"
#include "shell/frmacercade.h"
#include "shell/frmmenu.h"
#include "support/declaraciones.h"
#include "support/testdb.h"
#include "taxpayers/frmayudaactividades.h"
#include "taxpayers/frmayudalocalidades.h"
#include "taxpayers/frmcontribuyente.h"
#include "updater/form1.h"

namespace {

// The property ui::SelectOnEntry marks a box with (every way a box comes to select on entry goes through
// it: RestrictTyping, DeclareAmountBox, MaskedEdit).
constexpr char kSeleccionaAlEntrar[] = "SelectsOnEntry";

// One window of the programs: the source file that declares it and how it is made.
struct Ventana {
  QString archivo;  // under src/
  std::function<QWidget*()> crear;
};

template <typename Form, typename... Args>
std::function<QWidget*()> Crear(Args... args) {
  return [args...] { return static_cast<QWidget*>(new Form(nullptr, args...)); };
}

// Every window, by its name (the objectName the menu opens it by, or the class's name).
std::map<QString, Ventana> Ventanas() {
  return {
      {"frmHeadDDJJ", {"annual/frmheadddjj.h", Crear<annual::frmHeadDDJJ>()}},
      {"frmMigrarDatos", {"annual/frmmigrardatos.h", Crear<annual::frmMigrarDatos>()}},
      {"frmNDDJJAnual", {"annual/frmnddjjanual.h", Crear<annual::frmNDDJJAnual>()}},
      {"frmImpresionDDJJAnual", {"annual_print/frmimpresionddjjanual.h", Crear<annual_print::frmImpresionDDJJAnual>()}},
      {"frmImportarDatos", {"import/frmimportardatos.h", Crear<importacion::frmImportarDatos>()}},
      {"frmImportar", {"import/frmimportartexto.h", Crear<importacion::frmImportar>()}},
      {"frmAfectarDDJJAnual", {"monthly/frmafectarddjjanual.h", Crear<monthly::frmAfectarDDJJAnual>()}},
      {"frmHeadDDJJm", {"monthly/frmheadddjjm.h", Crear<monthly::frmHeadDDJJm>()}},
      {"frmImpresionDDJJMensual", {"monthly/frmimpresionddjjmensual.h", Crear<monthly::frmImpresionDDJJMensual>()}},
      {"frmImpresion", {"printing/frmimpresion.h", Crear<printing::frmImpresion>()}},
      {"frmImpresionDDJJMensual01",
       {"printing/frmimpresionddjjmensual01.h",
        [] {
          // Opened over the advance chosen in the monthly printing list.
          core::de().MuestraHeadDDJJMensual(2024, 4);
          return static_cast<QWidget*>(new printing::frmImpresionDDJJMensual01);
        }}},
      {"frmActividadesxContribuyente",
       {"registers/frmactividadesxcontribuyente.h", Crear<registers::frmActividadesxContribuyente>()}},
      {"frmAgenteRetencion", {"registers/frmagenteretencion.h", Crear<registers::frmAgenteRetencion>()}},
      {"frmCotizacion", {"registers/frmcotizacion.h", Crear<registers::frmCotizacion>()}},
      {"frmIntegrantes", {"registers/frmintegrantes.h", Crear<registers::frmIntegrantes>()}},
      {"frmProveedores", {"registers/frmproveedores.h", Crear<registers::frmProveedores>()}},
      {"frmVencimientos", {"registers/frmvencimientos.h", Crear<registers::frmVencimientos>()}},
      {"frmAcercaDe", {"shell/frmacercade.h", Crear<core::frmAcercaDe>()}},
      {"frmMenu", {"shell/frmmenu.h", Crear<core::frmMenu>()}},
      {"frmAyudaActividades", {"taxpayers/frmayudaactividades.h", Crear<taxpayers::frmAyudaActividades>()}},
      {"frmAyudaLocalidades", {"taxpayers/frmayudalocalidades.h", Crear<taxpayers::frmAyudaLocalidades>()}},
      {"frmContribuyente", {"taxpayers/frmcontribuyente.h", Crear<taxpayers::frmContribuyente>(core::ModoVentana::Registro)}},
      {"frmContribuyente (picker)",
       {"taxpayers/frmcontribuyente.h", Crear<taxpayers::frmContribuyente>(core::ModoVentana::Seleccion)}},
      {"Form1", {"updater/form1.h", Crear<actualizacion::Form1>()}},
  };
}

bool Dentro(const QWidget* w, const QWidget* ventana, const std::function<bool(const QWidget*)>& es) {
  for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
    if (es(p)) return true;
  return false;
}

// Whether a key filter of the box (ui::OnKeyPress puts it among the box's children) refuses the letter A.
// An upper-case filter lets it through as it is.
bool FiltroRechazaLetra(QLineEdit* box) {
  QKeyEvent letra(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
  const QString antes = box->text();
  const QSignalBlocker silencio(box);
  bool rechaza = false;
  for (QObject* hijo : box->children())
    if (!hijo->isWidgetType() && hijo->eventFilter(box, &letra)) rechaza = true;
  if (box->text() != antes) box->setText(antes);
  return rechaza;
}

// Whether the box holds a number: its characters refuse a letter, or it is an editable box aligned to the
// right.
bool EsCajaDeNumero(QLineEdit* box) {
  if (const QValidator* v = box->validator()) {
    QString letra = QStringLiteral("A");
    int pos = 1;
    if (v->validate(letra, pos) == QValidator::Invalid) return true;
  }
  if (!box->isReadOnly() && (box->alignment() & Qt::AlignRight)) return true;
  return FiltroRechazaLetra(box);
}

QString Nombre(const QWidget* w, const QWidget* ventana) {
  QStringList camino;
  for (const QWidget* p = w; p && p != ventana; p = p->parentWidget())
    if (!p->objectName().isEmpty()) camino.prepend(p->objectName());
  return QStringLiteral("%1 (%2)").arg(camino.isEmpty() ? QStringLiteral("?") : camino.join(QLatin1Char('.')),
                                       QLatin1String(w->metaObject()->className()));
}

// The boxes of a window that are not of the program's kinds, each with why; and how many date and number
// boxes were looked at.
struct Revision {
  QStringList fallas;
  int cajas = 0;
};

Revision Revisar(QWidget* ventana) {
  Revision r;
  const auto calendario = [](const QWidget* p) { return qobject_cast<const QCalendarWidget*>(p) != nullptr; };
  const auto parteDeOtro = [](const QWidget* p) {
    return qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p);
  };
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (Dentro(w, ventana, calendario)) continue;  // the calendar a date picker opens
    if (qobject_cast<QAbstractSpinBox*>(w)) {
      r.fallas << Nombre(w, ventana) + QStringLiteral(": a spin box, not a date or text box of the program");
      continue;
    }
    auto* box = qobject_cast<QLineEdit*>(w);
    if (!box || Dentro(w, ventana, parteDeOtro)) continue;
    if (qobject_cast<ui::MaskedEdit*>(box)) {
      ++r.cajas;
      if (!box->property(kSeleccionaAlEntrar).toBool())
        r.fallas << Nombre(w, ventana) + QStringLiteral(": a masked box that does not select on entry");
      continue;
    }
    if (box->validator() && box->validator()->metaObject() != &QValidator::staticMetaObject) {
      r.fallas << Nombre(w, ventana) +
                      QStringLiteral(": a validator of its own (%1)").arg(box->validator()->metaObject()->className());
      continue;
    }
    if (!box->inputMask().isEmpty()) {
      r.fallas << Nombre(w, ventana) + QStringLiteral(": an input mask of its own, not a ui::MaskedEdit");
      continue;
    }
    if (!EsCajaDeNumero(box)) continue;
    ++r.cajas;
    if (!box->property(kSeleccionaAlEntrar).toBool())
      r.fallas << Nombre(w, ventana) + QStringLiteral(": a number box that does not select on entry");
  }
  return r;
}

}  // namespace

class TstCajasPropias : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    // An active taxpayer with an annual declaration and an advance, so that every window has rows to show.
    testsupport::InsertTaxpayer(1000009, QStringLiteral("ALMACEN LA ESQUINA"));
    testsupport::InsertActivity(1000009, 3, 1, 471121, QStringLiteral("2018-01-01"));
    testsupport::InsertAnnual(1000009, 2024, 0, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    testsupport::InsertAdvance(1000009, 2024, 0, 4, 0);
    testsupport::ActivateTaxpayer(1000009);
  }
  void cleanup() {
    ui::testing::ClearDialogs();
    db_.reset();
  }

  // The check itself: Qt's spin boxes, a right-aligned box, a box with a validator, a key filter or a mask of
  // its own are found; the program's boxes made the ways the windows make them pass.
  void theCheckTellsTheProgramsBoxesFromOthers_data() {
    QTest::addColumn<QString>("caja");
    QTest::addColumn<bool>("ajena");
    for (const char* c : {"QDateEdit", "QDateTimeEdit", "QSpinBox", "QDoubleSpinBox", "QLineEdit aligned to the right",
                          "QLineEdit with a QIntValidator", "QLineEdit whose key filter takes digits only",
                          "QLineEdit with an input mask", "Digits box", "Decimal box", "SignedDecimal box", "Rate box",
                          "RestrictTyping NoHyphen box", "key filter with SelectOnEntry", "DeclareAmountBox with a key filter",
                          "ui::MaskedEdit", "ui::NullableDateEdit", "name box", "upper-case name box",
                          "read-only right-aligned total"})
      QTest::newRow(c) << QString::fromLatin1(c) << QByteArray(c).startsWith('Q');
  }
  void theCheckTellsTheProgramsBoxesFromOthers() {
    QFETCH(QString, caja);
    QFETCH(bool, ajena);
    QWidget ventana;
    const auto texto = [&ventana] { return ui::NewTextBox(&ventana, QStringLiteral("caja"), 15); };
    const auto soloDigitos = [](int& key) {
      if (key != 8 && !(key >= '0' && key <= '9')) key = 0;
    };
    if (caja == "QDateEdit") new QDateEdit(&ventana);
    if (caja == "QDateTimeEdit") new QDateTimeEdit(&ventana);
    if (caja == "QSpinBox") new QSpinBox(&ventana);
    if (caja == "QDoubleSpinBox") new QDoubleSpinBox(&ventana);
    if (caja == "QLineEdit aligned to the right") texto()->setAlignment(Qt::AlignRight);
    if (caja == "QLineEdit with a QIntValidator") {
      QLineEdit* b = texto();
      b->setValidator(new QIntValidator(b));
    }
    if (caja == "QLineEdit whose key filter takes digits only") ui::OnKeyPress(texto(), soloDigitos);
    if (caja == "QLineEdit with an input mask") texto()->setInputMask(QStringLiteral("99/99/9999"));
    if (caja == "Digits box") ui::RestrictTyping(texto(), ui::BoxChars::Digits);
    if (caja == "Decimal box") ui::RestrictTyping(texto(), ui::BoxChars::Decimal);
    if (caja == "SignedDecimal box") ui::RestrictTyping(texto(), ui::BoxChars::SignedDecimal);
    if (caja == "Rate box") ui::RestrictTyping(texto(), ui::BoxChars::Rate);
    if (caja == "RestrictTyping NoHyphen box") ui::RestrictTyping(texto(), ui::BoxChars::NoHyphen);
    if (caja == "key filter with SelectOnEntry") {
      QLineEdit* b = texto();
      ui::SelectOnEntry(b);
      ui::OnKeyPress(b, soloDigitos);
    }
    if (caja == "DeclareAmountBox with a key filter") {
      QLineEdit* b = texto();
      b->setAlignment(Qt::AlignRight);
      ui::DeclareAmountBox(b);
      ui::OnKeyPress(b, soloDigitos);
    }
    if (caja == "ui::MaskedEdit") new ui::MaskedEdit(QStringLiteral("######-#"), &ventana);
    if (caja == "ui::NullableDateEdit") new ui::NullableDateEdit(&ventana);
    if (caja == "name box") texto();
    if (caja == "upper-case name box")
      ui::OnKeyPress(texto(), [](int& key) { key = QChar(key).toUpper().unicode(); });
    if (caja == "read-only right-aligned total") {
      QLineEdit* b = texto();
      b->setReadOnly(true);
      b->setAlignment(Qt::AlignRight);
    }
    const Revision r = Revisar(&ventana);
    QVERIFY2(r.fallas.isEmpty() != ajena, qPrintable(r.fallas.join(QLatin1Char('\n'))));
  }

  // Every window file of src/ and every window of the main menu is among the windows looked at below.
  void everyWindowIsLookedAt() {
    QSet<QString> archivos;
    const std::map<QString, Ventana> ventanas = Ventanas();
    for (const auto& [nombre, v] : ventanas) archivos << v.archivo;
    const QDir src(QStringLiteral(VORKAL_SOURCE_DIR "/src"));
    QDirIterator it(src.path(), {QStringLiteral("frm*.h"), QStringLiteral("form1.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int encontrados = 0;
    while (it.hasNext()) {
      const QString archivo = src.relativeFilePath(it.next());
      ++encontrados;
      QVERIFY2(archivos.contains(archivo), qPrintable(archivo + QStringLiteral(" declares a window not looked at")));
    }
    QCOMPARE(encontrados, int(archivos.size()));
    // The windows of the menu's table: the form of each item line.
    QFile menu(src.filePath(QStringLiteral("shell/frmmenu.cpp")));
    QVERIFY(menu.open(QIODevice::ReadOnly));
    const QRegularExpression item(QStringLiteral("\\{I::Item,\\s*\"[^\"]*\",\\s*\"[^\"]*\",\\s*\"(\\w+)\""));
    QStringList formas;
    for (const QRegularExpressionMatch& m : item.globalMatch(QString::fromUtf8(menu.readAll()))) formas << m.captured(1);
    QVERIFY2(formas.size() >= 15, qPrintable(formas.join(QLatin1Char(' '))));
    for (const QString& form : formas)
      QVERIFY2(ventanas.count(form), qPrintable(form + QStringLiteral(" of the menu is not looked at")));
  }

  // No window holds a date or number box outside the program's kinds.
  void everyDateAndNumberBoxIsOneOfTheProgramsOwn_data() {
    QTest::addColumn<QString>("ventana");
    for (const auto& [nombre, v] : Ventanas()) QTest::newRow(qPrintable(nombre)) << nombre;
  }
  void everyDateAndNumberBoxIsOneOfTheProgramsOwn() {
    QFETCH(QString, ventana);
    std::unique_ptr<QWidget> w;
    try {
      w.reset(Ventanas().at(ventana).crear());
    } catch (const std::exception& e) {
      QFAIL(qPrintable(ventana + QStringLiteral(" does not open: ") + sys::TextoDe(e)));
    }
    QVERIFY(w);
    w->show();
    const Revision r = Revisar(w.get());
    QVERIFY2(r.fallas.isEmpty(), qPrintable(r.fallas.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TstCajasPropias)
#include "tst_cajas_propias.moc"
