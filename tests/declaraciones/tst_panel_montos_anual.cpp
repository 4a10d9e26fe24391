// The taxable-amounts panel on its tab of the annual declaration window, driven from the keyboard by
// control name: a row added, modified and deleted, a refusal with the control it focuses, and an amount
// that a Currency cannot hold refused with nothing stored.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "annual/frmheadddjj.h"
#include "core/dataenvironment.h"
#include "core/reglas_montos.h"
#include "declaraciones/panel_montos.h"
#include "declaraciones/panel_retenciones.h"
#include "platform/sys/regional.h"
#include "platform/ui/msgbox.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using annual::frmHeadDDJJ;
using namespace testsupport;

namespace {

// The same 2500 is written out in kClave and in the SQL of init, so a change here has to be made
// in those literals too.
constexpr qint64 kNib = 2500;
// A raw SQL condition for the one declaration that init inserts. It serves both as the tail of
// Guardado's WHERE and as the filter of CountRows, so a count of 1 or 0 says whether that
// declaration has an amounts row.
const QString kClave = QStringLiteral("NIbrutos = 2500 AND AnioDDJJ = 2016 AND NroDDJJ = 1");
const QString kAtencion = QStringLiteral("Atención");

}  // namespace

// Tests adding, modifying and deleting the yearly amounts row through the real window, then reads
// the table directly to see what was stored. Each case starts from the fresh database that init
// fills, calls Abrir to reach the tab, acts through Elegir, Teclear and Pulsar, and checks with
// Guardado or CountRows. Boxes count months from 0 and columns from 1, so txtimponible_3 is April
// and lands in Imponible4. Rows a case needs beforehand go in before Abrir.
class TstPanelMontosAnual : public FormTest<frmHeadDDJJ> {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;
  // Copy of the process-wide formats, taken before init changes them and put back by cleanup, so
  // that the settings of this class do not outlive a case.
  sys::RegionalFormats regional_;

  QWidget* Foco() { return QApplication::focusWidget(); }
  bool EnFoco(const QString& nombre) { return testsupport::HasActiveFocus(&W(), nombre); }
  void Pulsar(const QString& nombre) { PressWithEnter(&W(), nombre); }
  void Elegir(const QString& nombre, const QString& teclas) { ChooseByTyping(&W(), nombre, teclas); }
  void Teclear(const QString& nombre, const QString& texto) { TabToAndType(&W(), nombre, texto, 60); }

  // The tab is switched once the window is active, because a control on a hidden tab page cannot
  // take the keyboard focus that the other helpers depend on.
  void Abrir() {
    OpenActive();
    W().SSTab1->setCurrentIndex(2);
  }
  // The column name is pasted into the SQL, since a name cannot be a bound parameter; pass only
  // literal column names.
  QVariant Guardado(const QString& columna) {
    return Scalar(QStringLiteral("SELECT %1 FROM MontosImponiblesDDJJAnual WHERE ").arg(columna) + kClave);
  }

 private slots:
  void init() {
    regional_ = sys::Regional();
    // With comma and dot fixed here, "1.500,25" means 1500.25 whatever the settings of the machine
    // running the test.
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion) VALUES (2500,'CON DDJJ SRL',"
                        "'2000-01-01')"));
    // 2016/1, from April: the latest declaration of its year.
    Exec(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) VALUES "
                        "(2500,2016,1,'2016-04-01','2016-12-31')"));
    Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (2500,2016,1)"));
    // Code list 2 is the one the modify case expects to find in its row after saving, in place of
    // the 1 it was stored with.
    Exec(QStringLiteral("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (2, 999990, 'PRUEBA')"));
    // Starts in 2000, well before the declaration's period, so the activity is already in force in
    // April 2016.
    Exec(QStringLiteral("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, "
                        "FechaInicio) VALUES (2500, 2, 1, 999990, '2000-01-01')"));
    // Rate 1 a percentage, rate 2 charged per unit.
    Exec(QStringLiteral("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, "
                        "MontoxUnidad) VALUES (2016,999990,1,3.5,100,0), (2016,999990,2,1,0,5)"));
    ActivateTaxpayer(kNib);
  }
  void cleanup() {
    // The window goes before the database it works on, and the formats are restored last, when no
    // window is left to use them.
    w_.reset();
    db_.reset();
    sys::Regional() = regional_;
  }

  void agregarModificarBorrar() {
    Abrir();
    Pulsar(QStringLiteral("cmdAgregarMI"));
    QCOMPARE(W().Frame2->title(), core::Textos(core::VarianteMontos::Anual).tituloAgregar);
    // The other tabs wait while the amounts are edited.
    QVERIFY(!W().SSTab1->isTabEnabled(0));
    QVERIFY(!W().SSTab1->isTabEnabled(3));
    Elegir(QStringLiteral("dcActividad"), QStringLiteral("999990"));
    // The rate comes after the activity because rates are stored per activity. Rate 2 is the one
    // charged per unit, which is why units are typed beside each amount below.
    Elegir(QStringLiteral("dcAlicuota"), QStringLiteral("(02)"));
    QVERIFY(!Enabled(QStringLiteral("txtimponible_2")));  // March lies before the period
    Teclear(QStringLiteral("txtimponible_3"), QStringLiteral("1.500,25"));
    Teclear(QStringLiteral("txtUnidades_3"), QStringLiteral("12"));
    // Box 11 is December, the last month of the period, so both ends of April to December are
    // covered.
    Teclear(QStringLiteral("txtimponible_11"), QStringLiteral("0,12345"));
    Teclear(QStringLiteral("txtUnidades_11"), QStringLiteral("1"));
    // Emptied just before Save, so that a message found afterwards can only come from saving.
    ui::testing::ClearLog();
    Pulsar(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    // Save disabled and the first tab reachable again together show that the edit has closed.
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarMI")));
    QVERIFY(W().SSTab1->isTabEnabled(0));
    QCOMPARE(W().Frame2->title(), frmHeadDDJJ::kTituloConsultar);
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual"), kClave), qint64(1));
    QCOMPARE(Guardado(QStringLiteral("Actividad")).toLongLong(), 999990);
    QCOMPARE(Guardado(QStringLiteral("Alicuota")).toInt(), 2);
    QCOMPARE(Guardado(QStringLiteral("Imponible4")).toDouble(), 1500.25);
    QCOMPARE(Guardado(QStringLiteral("Unidades4")).toInt(), 12);
    // Five decimals typed: an amount holds cents, the third decimal and those after it are refused.
    QCOMPARE(Guardado(QStringLiteral("Imponible12")).toDouble(), 0.12);

    // Modify: only the months change.
    Pulsar(QStringLiteral("cmdModifMI"));
    QVERIFY(!Enabled(QStringLiteral("dcActividad")));
    // April is the first month open to input, as January to March fall outside the period, so
    // Modify puts the focus there.
    QVERIFY(EnFoco(QStringLiteral("txtimponible_3")));
    Teclear(QStringLiteral("txtimponible_4"), QStringLiteral("200"));
    Teclear(QStringLiteral("txtUnidades_4"), QStringLiteral("3"));
    Pulsar(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(Guardado(QStringLiteral("Imponible5")).toDouble(), 200.0);
    // April was not typed again in this edit; saving May must leave its 1500.25 as it was.
    QCOMPARE(Guardado(QStringLiteral("Imponible4")).toDouble(), 1500.25);
    QCOMPARE(Guardado(QStringLiteral("Alicuota")).toInt(), 2);

    // Delete, after the question answered OK.
    ui::testing::QueueAnswer(ui::vbOK);
    // The answer has to be queued before the press, because the question is asked and answered
    // while the key is handled.
    Pulsar(QStringLiteral("cmdBajasMI"));
    COMPARE_ONLY_MESSAGE(core::Textos(core::VarianteMontos::Anual).confirmacionBorrado,
                         ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, QStringLiteral("Borrado de Registros"));
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual"), kClave), qint64(0));
  }

  // A refusal names its control and puts the focus there; the edit stays open with what was typed.
  void rechazoConFoco_data() {
    QTest::addColumn<QString>("imponible");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    // Rate 2 charges 5 per unit, so 1500 with the units left empty is refused at the units box of
    // the same month, not at the amount.
    QTest::newRow("amount without units") << "1500" << core::kRequiereUnidades << "txtUnidades_5";
    // A Currency ends at 922,337,203,685,477.5807; these fifteen nines are above it.
    QTest::newRow("amount past the Currency range") << "999999999999999" << core::kImponibleNoValido
                                                    << "txtimponible_5";
  }
  void rechazoConFoco() {
    QFETCH(QString, imponible);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    Abrir();
    Pulsar(QStringLiteral("cmdAgregarMI"));
    Elegir(QStringLiteral("dcActividad"), QStringLiteral("999990"));
    Elegir(QStringLiteral("dcAlicuota"), QStringLiteral("(02)"));
    Teclear(QStringLiteral("txtimponible_5"), imponible);
    ui::testing::ClearLog();
    Pulsar(QStringLiteral("cmdGrabarMI"));
    COMPARE_ONLY_MESSAGE(mensaje, ui::vbCritical, kAtencion);
    // On failure the output names the control that really has the focus, or is empty when none has
    // it.
    QVERIFY2(EnFoco(foco), qPrintable(Foco() ? Foco()->objectName() : QString()));
    // Read through TextoImporte and not text(), because a box that has lost the focus shows its
    // amount formatted, while the comparison is with what was typed.
    QCOMPARE(declaraciones::TextoImporte(Txt(QStringLiteral("txtimponible_5"))), imponible);
    QVERIFY(Enabled(QStringLiteral("cmdGrabarMI")));
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual"), kClave), qint64(0));
    // Cancel must close the edit without writing, so the count is taken again after it.
    Pulsar(QStringLiteral("cmdCancelarMI"));
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarMI")));
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual"), kClave), qint64(0));
  }

  // A row stored under another code list: the boxes show its amounts as "#,##0.00" while what is stored
  // stays as it was; Modify writes what was typed and puts the row under the year's code list.
  void modificarMuestraImportesYTomaElNomencladorDelAnio() {
    // The three amounts cover three cases of display: one that needs thousands marks, one with
    // more decimals than the two shown, and a zero, which appears as 0,00 and not as an empty box.
    Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                        "Nomenclador, Imponible4, Imponible5, Imponible6) VALUES (2500, 2016, 1, 999990, 1, 1, "
                        "1500000.5, 1.2346, 0)"));
    Abrir();
    QCOMPARE(Txt(QStringLiteral("txtimponible_3"))->text(), QStringLiteral("1.500.000,50"));
    QCOMPARE(Txt(QStringLiteral("txtimponible_4"))->text(), QStringLiteral("1,23"));
    QCOMPARE(Txt(QStringLiteral("txtimponible_5"))->text(), QStringLiteral("0,00"));

    Pulsar(QStringLiteral("cmdModifMI"));
    // Entered, a box holds its amount as stored, to be edited.
    QVERIFY(EnFoco(QStringLiteral("txtimponible_3")));
    QCOMPARE(Txt(QStringLiteral("txtimponible_3"))->text(), QStringLiteral("1500000,5"));
    // Typing an empty text only enters the box. It shows 1,2346 while focused, although 1,23 was
    // displayed before.
    Teclear(QStringLiteral("txtimponible_4"), QString());
    QCOMPARE(Txt(QStringLiteral("txtimponible_4"))->text(), QStringLiteral("1,2346"));
    Teclear(QStringLiteral("txtimponible_5"), QStringLiteral("150000"));
    // Leaving the box is what formats it, so Tab is pressed before the text is compared; until
    // then it holds the plain 150000.
    QTest::keyClick(Foco(), Qt::Key_Tab);
    QCOMPARE(Txt(QStringLiteral("txtimponible_5"))->text(), QStringLiteral("150.000,00"));
    QCOMPARE(Txt(QStringLiteral("txtimponible_3"))->text(), QStringLiteral("1.500.000,50"));
    QCOMPARE(Txt(QStringLiteral("txtimponible_4"))->text(), QStringLiteral("1,23"));
    ui::testing::ClearLog();
    Pulsar(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(Guardado(QStringLiteral("Nomenclador")).toInt(), 2);
    QCOMPARE(Guardado(QStringLiteral("Imponible4")).toDouble(), 1500000.5);
    // Passing through the box must not round the amount: Save writes the 1.2346 that is held, not
    // the 1,23 that is displayed.
    QCOMPARE(Guardado(QStringLiteral("Imponible5")).toDouble(), 1.2346);
    QCOMPARE(Guardado(QStringLiteral("Imponible6")).toDouble(), 150000.0);
    QCOMPARE(Guardado(QStringLiteral("Alicuota")).toInt(), 1);
    // Shown again from the saved row, formatted.
    QCOMPARE(Txt(QStringLiteral("txtimponible_5"))->text(), QStringLiteral("150.000,00"));
    QCOMPARE(Txt(QStringLiteral("txtimponible_4"))->text(), QStringLiteral("1,23"));
  }
};

// Supplies main with a QApplication and runs the slots. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstPanelMontosAnual)
#include "tst_panel_montos_anual.moc"
