// The taxable-amounts panel on its tab of the monthly declaration window, driven from the keyboard by
// control name: a line added, modified and deleted, a refusal with the control it focuses, an amount that
// a Currency cannot hold refused with nothing stored, and a posted advance whose lines stay as they are.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/reglas_montos.h"
#include "declaraciones/panel_montos.h"
#include "monthly/frmheadddjjm.h"
#include "monthly/reglas_mensual.h"
#include "platform/sys/regional.h"
#include "platform/ui/msgbox.h"
#include "support/declaraciones.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using monthly::frmHeadDDJJm;
using namespace testsupport;

namespace {

// Used by the setup and by AbrirEnAbril, so the rows inserted and the taxpayer made active are the
// same.
constexpr qint64 kNib = 1001;
constexpr int kAnio = 2024;
constexpr qint64 kSuper = 471121;  // rates 1 (3.50 %), 2 and 3
constexpr qint64 kHotel = 551021;  // rate 1 charged per unit
const QString kAtencion = QStringLiteral("Atención");

}  // namespace

// Tests the amounts lines of a single monthly advance in the real window and checks the table
// behind them. After init has prepared taxpayer, activities and annual declaration, each case
// inserts its own April advance, open or posted, and any line it needs, and only then calls
// AbrirEnAbril. Here a line holds one amount for one activity, so Guardado finds it by activity
// and Lineas counts the whole table.
class TstPanelMontosMensual : public FormTest<frmHeadDDJJm> {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;
  // Holds the formats found on entry; cleanup writes them back after the window is gone.
  sys::RegionalFormats regional_;

  QWidget* Foco() { return QApplication::focusWidget(); }
  bool EnFoco(const QString& nombre) { return testsupport::HasActiveFocus(&W(), nombre); }
  void Pulsar(const QString& nombre) { PressWithEnter(&W(), nombre); }
  void Elegir(const QString& nombre, const QString& teclas) { ChooseByTyping(&W(), nombre, teclas); }
  void Teclear(const QString& nombre, const QString& texto) { TabToAndType(&W(), nombre, texto, 20); }

  // April's original advance chosen, on the amounts tab.
  void AbrirEnAbril() {
    // The order matters: the taxpayer is active before the window opens, and the advance is chosen
    // on its own tab before moving to the amounts, which belong to the advance that is current.
    ActivateTaxpayer(kNib);
    OpenActive();
    W().SSTab1->setCurrentIndex(1);
    // Moves the window's shared recordset to April. If no such advance was inserted, the search
    // fails here and not later in some control.
    QVERIFY(de().rsHeadDDJJMensual.Find(QStringLiteral("Anticipo = 4")));
    W().SSTab1->setCurrentIndex(2);
  }
  // The activity is enough to identify a line because no case stores more than one. It is bound as
  // a parameter, while the column name has to be part of the SQL text.
  QVariant Guardado(const QString& columna, qint64 actividad) {
    return Scalar(QStringLiteral("SELECT %1 FROM MontoImponibleDDJJMensual WHERE Actividad = ?").arg(columna),
                  {actividad});
  }
  // No filter is needed: the database is new for each case, so every line in it was put there by
  // that case.
  qint64 Lineas() { return CountRows(QStringLiteral("MontoImponibleDDJJMensual")); }

 private slots:
  void init() {
    regional_ = sys::Regional();
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    InsertTaxpayer(kNib, QStringLiteral("ALMACEN LA ESQUINA"));
    InsertActivity(kNib, 3, 1, kSuper, QStringLiteral("2018-01-01"));
    InsertActivity(kNib, 3, 2, kHotel, QStringLiteral("2018-01-01"));
    // The period runs from March to December, so the April advance used by the cases falls inside
    // it.
    InsertAnnual(kNib, kAnio, 0, QStringLiteral("2024-03-01"), QStringLiteral("2024-12-31"));
  }
  void cleanup() {
    // Same order as the setup in reverse: window, database, formats.
    w_.reset();
    db_.reset();
    sys::Regional() = regional_;
  }

  void agregarModificarBorrar() {
    InsertAdvance(kNib, kAnio, 0, 4, 0);
    AbrirEnAbril();
    Pulsar(QStringLiteral("cmdAgregarMI"));
    QCOMPARE(ui::FrameCaption(W().Montos->Frame2), core::Textos(core::VarianteMontos::Mensual).tituloAgregar);
    // The neighbouring tabs are closed during the edit, so the advance cannot be changed under a
    // line that is half typed.
    QVERIFY(!W().SSTab1->isTabEnabled(1));
    QVERIFY(!W().SSTab1->isTabEnabled(3));
    Elegir(QStringLiteral("dcActividad"), QString::number(kHotel));
    // The description is filled in from the code chosen; nothing is typed into it.
    QCOMPARE(Txt(QStringLiteral("txtDetAct"))->text(), QStringLiteral("Servicios de alojamiento en hoteles"));
    Elegir(QStringLiteral("dcAlicuota"), QStringLiteral("(01)"));
    // The units box opens because this activity's rate 1 is charged per unit.
    QVERIFY(Enabled(QStringLiteral("txtUnidades")));
    // The dot is a thousands mark and the comma the decimal one, so 12500.5 is expected in the
    // table.
    Teclear(QStringLiteral("txtimponible"), QStringLiteral("12.500,5"));
    Teclear(QStringLiteral("txtUnidades"), QStringLiteral("3"));
    ui::testing::ClearLog();
    Pulsar(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarMI")));
    QVERIFY(!Enabled(QStringLiteral("txtUnidades")));
    QVERIFY(W().SSTab1->isTabEnabled(1));
    QCOMPARE(Lineas(), qint64(1));
    QCOMPARE(Guardado(QStringLiteral("ImponibleMensual"), kHotel).toDouble(), 12500.5);
    QCOMPARE(Guardado(QStringLiteral("Unidades"), kHotel).toInt(), 3);
    QCOMPARE(Guardado(QStringLiteral("Alicuota"), kHotel).toInt(), 1);
    // The advance number is never typed on this tab; the 4 comes from the advance chosen in
    // AbrirEnAbril.
    QCOMPARE(Guardado(QStringLiteral("Anticipo"), kHotel).toInt(), 4);

    // Modify: the amount and, as the line has units, the units.
    Pulsar(QStringLiteral("cmdModifMI"));
    QVERIFY(!Enabled(QStringLiteral("dcAlicuota")));
    QVERIFY(EnFoco(QStringLiteral("txtimponible")));
    // Typed directly, since Modify has already put the focus here. The result must be 99.75 alone,
    // so the keys have to replace the old 12500.5 and not be added to it.
    QTest::keyClicks(Txt(QStringLiteral("txtimponible")), QStringLiteral("99,75"));
    Teclear(QStringLiteral("txtUnidades"), QStringLiteral("4"));
    Pulsar(QStringLiteral("cmdGrabarMI"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(Guardado(QStringLiteral("ImponibleMensual"), kHotel).toDouble(), 99.75);
    QCOMPARE(Guardado(QStringLiteral("Unidades"), kHotel).toInt(), 4);

    // Delete, after the question answered OK.
    ui::testing::QueueAnswer(ui::vbOK);
    // The queued OK is consumed during this press; queued afterwards it would come too late for
    // the question.
    Pulsar(QStringLiteral("cmdBajasMI"));
    COMPARE_ONLY_MESSAGE(core::Textos(core::VarianteMontos::Mensual).confirmacionBorrado,
                         ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, QStringLiteral("Borrado de Registros"));
    QCOMPARE(Lineas(), qint64(0));
  }

  void rechazoConFoco_data() {
    QTest::addColumn<qint64>("actividad");
    QTest::addColumn<QString>("imponible");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    // The hotel's rate is charged per unit, so an amount of 1500 without units is stopped at the
    // units box.
    QTest::newRow("per unit without units") << kHotel << "1500" << core::kRequiereUnidades << "txtUnidades";
    // This activity's rate 1 is a percentage and asks for no units, which leaves the size of the
    // amount as the only reason to refuse: it exceeds the Currency limit of about 922 trillion.
    QTest::newRow("amount past the Currency range") << kSuper << "999999999999999" << core::kImponibleNoValido
                                                    << "txtimponible";
  }
  void rechazoConFoco() {
    QFETCH(qint64, actividad);
    QFETCH(QString, imponible);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    // Inserted by each case and not by init, because the posted case needs an April advance of
    // another kind.
    InsertAdvance(kNib, kAnio, 0, 4, 0);
    AbrirEnAbril();
    Pulsar(QStringLiteral("cmdAgregarMI"));
    Elegir(QStringLiteral("dcActividad"), QString::number(actividad));
    Elegir(QStringLiteral("dcAlicuota"), QStringLiteral("(01)"));
    Teclear(QStringLiteral("txtimponible"), imponible);
    ui::testing::ClearLog();
    Pulsar(QStringLiteral("cmdGrabarMI"));
    COMPARE_ONLY_MESSAGE(mensaje, ui::vbCritical, kAtencion);
    QVERIFY2(EnFoco(foco), qPrintable(Foco() ? Foco()->objectName() : QString()));
    QCOMPARE(Txt(QStringLiteral("txtimponible"))->text(), imponible);
    // Save still enabled means the edit is open and the entry can be corrected.
    QVERIFY(Enabled(QStringLiteral("cmdGrabarMI")));
    QCOMPARE(Lineas(), qint64(0));
    // Leaving by Cancel after a refusal must not store the rejected line either.
    Pulsar(QStringLiteral("cmdCancelarMI"));
    QVERIFY(!Enabled(QStringLiteral("cmdGrabarMI")));
    QCOMPARE(Lineas(), qint64(0));
  }

  // A posted advance: Add, Modify and Delete each refused with the window's message, nothing changed, also
  // when the advance has no lines at all.
  void anticipoAfectado_data() {
    QTest::addColumn<bool>("conLinea");
    QTest::newRow("with a line") << true;
    // With no line to modify or delete the same message is still expected, so the posted state has
    // to be checked before the search for a line.
    QTest::newRow("without lines") << false;
  }
  void anticipoAfectado() {
    QFETCH(bool, conLinea);
    InsertAdvance(kNib, kAnio, 0, 4, 0, true, QStringLiteral("2024-05-10"));
    if (conLinea) InsertLine(kNib, kAnio, 0, 4, 0, kSuper, 1, 1000);
    AbrirEnAbril();
    for (const char* boton : {"cmdAgregarMI", "cmdModifMI", "cmdBajasMI"}) {
      // Cleared on each round, as the comparison below accepts one message only and the previous
      // button has left its own.
      ui::testing::ClearLog();
      Pulsar(QString::fromLatin1(boton));
      COMPARE_ONLY_MESSAGE(monthly::kAnticipoAfectado, int(ui::vbCritical), kAtencion);
      // Save staying disabled shows that the refused button opened no edit.
      QVERIFY(!Enabled(QStringLiteral("cmdGrabarMI")));
    }
    QCOMPARE(Lineas(), qint64(conLinea ? 1 : 0));
    // The count alone would miss a changed amount, so the stored 1000 is compared as well.
    if (conLinea) QCOMPARE(Guardado(QStringLiteral("ImponibleMensual"), kSuper).toDouble(), 1000.0);
  }

  // The amounts' and the withholdings' frames have no caption while browsing, the edit's caption while
  // editing, and their boxes stay in place as the caption comes and goes.
  void marcoSinTituloAlConsultar_data() {
    QTest::addColumn<QString>("marco");
    QTest::addColumn<int>("solapa");
    QTest::addColumn<QString>("agregar");
    QTest::addColumn<QString>("cancelar");
    QTest::addColumn<QString>("caja");
    // Each row gives the frame, its tab index, the buttons that open and cancel the edit, and one
    // box whose position is measured.
    QTest::newRow("amounts") << "Frame2" << 2 << "cmdAgregarMI" << "cmdCancelarMI" << "dcActividad";
    QTest::newRow("withholdings") << "Frame3" << 3 << "cmdAgregarR" << "cmdCancelarR" << "dpFechaR";
  }
  void marcoSinTituloAlConsultar() {
    QFETCH(QString, marco);
    QFETCH(int, solapa);
    QFETCH(QString, agregar);
    QFETCH(QString, cancelar);
    QFETCH(QString, caja);
    InsertAdvance(kNib, kAnio, 0, 4, 0);
    AbrirEnAbril();
    W().SSTab1->setCurrentIndex(solapa);
    auto* frame = Ctl<QGroupBox>(marco);
    QCOMPARE(frame->title(), QString());
    // Changes to a layout are applied later through the event loop; activating it at once makes
    // the position read next the current one.
    frame->layout()->activate();
    // Measured relative to the frame, so a move of the frame or the window does not count.
    const QPoint enVista = Ctl(caja)->mapTo(frame, QPoint(0, 0));
    Pulsar(agregar);
    // Trimmed so that a caption made only of spaces does not pass for the edit's caption.
    QVERIFY(!frame->title().trimmed().isEmpty());
    frame->layout()->activate();
    QCOMPARE(Ctl(caja)->mapTo(frame, QPoint(0, 0)), enVista);
    Pulsar(cancelar);
    QCOMPARE(frame->title(), QString());
    frame->layout()->activate();
    // Measured a third time after Cancel, since the caption going away could shift the boxes just
    // as its arrival could.
    QCOMPARE(Ctl(caja)->mapTo(frame, QPoint(0, 0)), enVista);
  }
};

// Runs the cases in a QApplication. Rows of a _data slot reach the slot of the same name one by
// one, with init and cleanup around each row.
QTEST_MAIN(TstPanelMontosMensual)
#include "tst_panel_montos_mensual.moc"
