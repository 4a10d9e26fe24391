// The withholdings tab of both declaration windows, driven from the keyboard by control name in the real
// window: every case runs in the annual window (tab 5, a declaration of 2024) and in the monthly window
// (tab 3, the advance of May of that declaration). Add, modify and delete store what was typed; a
// refusal focuses the control to correct; the agent's name follows what is typed and is never editable.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "annual/frmheadddjj.h"
#include "core/dataenvironment.h"
#include "core/reglas_retencion.h"
#include "declaraciones/panel_retenciones.h"
#include "monthly/frmheadddjjm.h"
#include "platform/sys/regional.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "support/declaraciones.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

using core::de;
using namespace testsupport;

namespace {

constexpr qint64 kNib = 2500;
constexpr int kAnio = 2024;
constexpr qint64 kBanco = 100014;  // a registered withholding agent
const QString kNombreBanco = QStringLiteral("BANCO PROVINCIAL DEL SUR S.A.");

enum Ventana { Anual, Mensual };

}  // namespace

class TstPanelRetenciones : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<QDialog> w_;
  declaraciones::PanelRetenciones* panel_ = nullptr;
  sys::RegionalFormats regional_;

  // The window, active, on its withholdings tab (the monthly one on May's advance).
  void Abrir(int ventana) {
    ActivateTaxpayer(kNib);
    QTabWidget* tabs = nullptr;
    if (ventana == Anual) {
      auto* w = new annual::frmHeadDDJJ;
      w_.reset(w);
      panel_ = w->Retenciones;
      tabs = w->SSTab1;
    } else {
      auto* w = new monthly::frmHeadDDJJm;
      w_.reset(w);
      panel_ = w->Retenciones;
      tabs = w->SSTab1;
    }
    w_->show();
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    if (ventana == Mensual) {
      tabs->setCurrentIndex(1);
      QVERIFY(de().rsHeadDDJJMensual.Find(QStringLiteral("Anticipo = 5")));
    }
    tabs->setCurrentIndex(panel_->Variante().solapa);
    QVERIFY(panel_->isVisible());
  }
  template <typename T = QWidget>
  T* Ctl(const QString& name) {
    return RequiredControl<T>(w_.get(), name);
  }
  // The button pressed from the keyboard: focused, then Enter.
  void Pulsar(const QString& name) {
    auto* b = Ctl<QPushButton>(name);
    QVERIFY2(b->isEnabled(), qPrintable(name));
    b->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Return);
  }
  // Enters the box from the keyboard (its text selected on entry) and types over it.
  void Teclear(const QString& name, const QString& texto) {
    auto* box = Ctl<QLineEdit>(name);
    QVERIFY2(box->isEnabled(), qPrintable(name));
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QCoreApplication::processEvents();  // what entering the box queued (its selection) is done first
    box->selectAll();
    QTest::keyClicks(box, texto);
  }
  bool Foco(const QString& name) { return HasActiveFocus(w_.get(), name); }
  // A new withholding of 15 May typed whole (the annual tab's advance 5 included), not yet saved.
  void Nueva(int ventana, const QDate& fecha, const QString& agente) {
    CHECKED(Pulsar(QStringLiteral("cmdAgregarR")));
    QVERIFY(panel_->EnEdicion());
    if (ventana == Anual) CHECKED(Teclear(QStringLiteral("txtAnticipo"), QStringLiteral("5")));
    panel_->dpFechaR->SetValue(fecha);
    CHECKED(Teclear(QStringLiteral("txtComprobante"), QStringLiteral("0123")));
    CHECKED(Teclear(QStringLiteral("txtAgenteRetencion"), agente));
    CHECKED(Teclear(QStringLiteral("txtImporteRetenido"), QStringLiteral("1.250,5")));
  }
  static void Filas() {
    QTest::addColumn<int>("ventana");
    QTest::newRow("annual") << int(Anual);
    QTest::newRow("monthly") << int(Mensual);
  }

 private slots:
  void init() {
    regional_ = sys::Regional();
    sys::Regional().decimal = QStringLiteral(",");
    sys::Regional().thousands = QStringLiteral(".");
    db_ = std::make_unique<TestDatabase>();
    QVERIFY(db_->IsValid());
    InsertTaxpayer(kNib, QStringLiteral("ALMACEN LA ESQUINA"));
    InsertAnnual(kNib, kAnio, 0, QStringLiteral("2024-03-01"), QStringLiteral("2024-11-30"));
    InsertAdvance(kNib, kAnio, 0, 5, 0);
  }
  void cleanup() {
    panel_ = nullptr;
    w_.reset();
    ui::testing::ClearDialogs();
    db_.reset();
    sys::Regional() = regional_;
  }

  void agregar_data() { Filas(); }
  void agregar() {
    QFETCH(int, ventana);
    CHECKED(Abrir(ventana));
    CHECKED(Nueva(ventana, QDate(2024, 5, 15), QString::number(kBanco)));
    CHECKED(Pulsar(QStringLiteral("cmdGrabarR")));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QVERIFY(!panel_->EnEdicion());
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"),
                       QStringLiteral("NIbrutos = 2500 AND AnioDDJJ = 2024 AND NroDDJJ = 0 AND Anticipo = 5 AND "
                                      "Fecha = '2024-05-15' AND Comprobante = '0123' AND AgenteRetencion = ? AND "
                                      "ImporteRetenido = 1250.5"),
                       {kBanco}),
             qint64(1));
    // The list shows it, with its agent and its amount formatted; nothing stays open.
    QCOMPARE(panel_->DataGrid4->DataSource()->RecordCount(), 1);
    QCOMPARE(panel_->txtNAgente->text(), kNombreBanco);
    QCOMPARE(panel_->txtImporteRetenido->text(), QStringLiteral("1.250,50"));
    QCOMPARE(ui::FrameCaption(panel_->Frame1), panel_->Variante().tituloConsulta);
    for (QWidget* entrada : QList<QWidget*>{panel_->dpFechaR, panel_->txtComprobante, panel_->txtAgenteRetencion,
                                            panel_->txtImporteRetenido, panel_->cmdGrabarR})
      QVERIFY2(!entrada->isEnabled(), qPrintable(entrada->objectName()));
    QVERIFY(Ctl(QStringLiteral("cmdSalir"))->isEnabled());
  }

  void modificar_data() { Filas(); }
  void modificar() {
    QFETCH(int, ventana);
    InsertWithholding(kNib, kAnio, 0, 5, QStringLiteral("2024-05-15"), QStringLiteral("77"), kBanco, 10);
    CHECKED(Abrir(ventana));
    CHECKED(Pulsar(QStringLiteral("cmdModifR")));
    // The amount only: the row's key stays as it is, and the window can neither be left nor switched.
    QVERIFY(Foco(QStringLiteral("txtImporteRetenido")));
    for (QWidget* clave : QList<QWidget*>{panel_->dpFechaR, panel_->txtComprobante, panel_->txtAgenteRetencion,
                                          panel_->cmdAyuda})
      QVERIFY2(!clave->isEnabled(), qPrintable(clave->objectName()));
    if (panel_->txtAnticipo) QVERIFY(!panel_->txtAnticipo->isEnabled());
    QVERIFY(!Ctl(QStringLiteral("cmdSalir"))->isEnabled());
    QVERIFY(!Ctl<QTabWidget>(QStringLiteral("SSTab1"))->isTabEnabled(0));
    QCOMPARE(ui::FrameCaption(panel_->Frame1), panel_->Variante().tituloModificar);
    // Entered, the box holds the amount to edit, selected whole: what is typed replaces it.
    QTRY_COMPARE(panel_->txtImporteRetenido->selectedText(), QStringLiteral("10"));
    QTest::keyClicks(panel_->txtImporteRetenido, QStringLiteral("-20,25"));
    CHECKED(Pulsar(QStringLiteral("cmdGrabarR")));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(Scalar(QStringLiteral("SELECT ImporteRetenido FROM RetencionesxDDJJ WHERE Comprobante = '77'")).toDouble(),
             -20.25);
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(1));
    QVERIFY(Ctl<QTabWidget>(QStringLiteral("SSTab1"))->isTabEnabled(0));
    QVERIFY(Ctl(QStringLiteral("cmdSalir"))->isEnabled());
  }

  void borrar_data() { Filas(); }
  void borrar() {
    QFETCH(int, ventana);
    InsertWithholding(kNib, kAnio, 0, 5, QStringLiteral("2024-05-15"), QStringLiteral("1"), kBanco, 1);
    InsertWithholding(kNib, kAnio, 0, 5, QStringLiteral("2024-05-20"), QStringLiteral("2"), kBanco, 2);
    CHECKED(Abrir(ventana));
    ui::testing::QueueAnswer(ui::vbCancel);
    CHECKED(Pulsar(QStringLiteral("cmdBorrarR")));
    QCOMPARE(ui::testing::LastMessage().prompt, panel_->Variante().confirmaBorrado);
    QCOMPARE(ui::testing::LastMessage().title, core::kTituloBorradoRegistros);
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(2));
    ui::testing::QueueAnswer(ui::vbOK);
    CHECKED(Pulsar(QStringLiteral("cmdBorrarR")));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(1));
    QCOMPARE(Scalar(QStringLiteral("SELECT Comprobante FROM RetencionesxDDJJ")).toString(), QStringLiteral("2"));
    QCOMPARE(panel_->DataGrid4->DataSource()->RecordCount(), 1);
  }

  // A date after the declaration's period is refused with the focus on the date; the edit stays open
  // with what was typed, and the corrected date is stored.
  void rechazo_data() { Filas(); }
  void rechazo() {
    QFETCH(int, ventana);
    CHECKED(Abrir(ventana));
    CHECKED(Nueva(ventana, QDate(2024, 12, 1), QString::number(kBanco)));
    ui::testing::ClearLog();
    CHECKED(Pulsar(QStringLiteral("cmdGrabarR")));
    COMPARE_ONLY_MESSAGE(core::kFechaRetencionMayor, ui::vbCritical, core::kTituloAtencion);
    QVERIFY(Foco(QStringLiteral("dpFechaR")));
    QVERIFY(panel_->EnEdicion());
    QCOMPARE(panel_->txtComprobante->text(), QStringLiteral("0123"));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(0));
    ui::testing::ClearLog();
    panel_->dpFechaR->SetValue(QDate(2024, 5, 31));
    CHECKED(Pulsar(QStringLiteral("cmdGrabarR")));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(Prompts().join('|')));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ"), QStringLiteral("Fecha = '2024-05-31'")), qint64(1));
  }

  // The advance typed in the annual tab is refused at the advance; the monthly tab takes the header's.
  void rechazoDelAnticipo() {
    CHECKED(Abrir(Anual));
    CHECKED(Nueva(Anual, QDate(2024, 5, 15), QString::number(kBanco)));
    CHECKED(Teclear(QStringLiteral("txtAnticipo"), QStringLiteral("4")));
    ui::testing::ClearLog();
    CHECKED(Pulsar(QStringLiteral("cmdGrabarR")));
    COMPARE_ONLY_MESSAGE(core::kAnticipoNoCorresponde, ui::vbCritical, core::kTituloAtencion);
    QVERIFY(Foco(QStringLiteral("txtAnticipo")));
  }

  // The agent's name follows each key typed: found once the number is whole, before the box is left; a
  // number no agent has is said once, when it is whole. The name box never takes input.
  void nombreDelAgente_data() { Filas(); }
  void nombreDelAgente() {
    QFETCH(int, ventana);
    CHECKED(Abrir(ventana));
    CHECKED(Pulsar(QStringLiteral("cmdAgregarR")));
    QVERIFY(!panel_->txtNAgente->isEnabled());
    QVERIFY(panel_->txtNAgente->isReadOnly());
    CHECKED(Teclear(QStringLiteral("txtAgenteRetencion"), QStringLiteral("10001")));
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(panel_->txtNAgente->text().isEmpty());
    QTest::keyClicks(panel_->txtAgenteRetencion, QStringLiteral("4"));
    QVERIFY(Foco(QStringLiteral("txtAgenteRetencion")));
    QCOMPARE(panel_->txtNAgente->text(), kNombreBanco);
    QVERIFY(ui::testing::Log().isEmpty());
    CHECKED(Teclear(QStringLiteral("txtAgenteRetencion"), QStringLiteral("99999")));
    QVERIFY(ui::testing::Log().isEmpty());
    QTest::keyClicks(panel_->txtAgenteRetencion, QStringLiteral("9"));
    COMPARE_ONLY_MESSAGE(core::kAgenteInexistente, ui::vbCritical, core::kTituloAtencion);
    QVERIFY(Foco(QStringLiteral("txtAgenteRetencion")));
    QVERIFY(!panel_->txtNAgente->isEnabled());
    // Still refused by Save, with the focus on the agent.
    ui::testing::ClearLog();
    if (ventana == Anual) CHECKED(Teclear(QStringLiteral("txtAnticipo"), QStringLiteral("5")));
    panel_->dpFechaR->SetValue(QDate(2024, 5, 15));
    CHECKED(Teclear(QStringLiteral("txtComprobante"), QStringLiteral("9")));
    CHECKED(Pulsar(QStringLiteral("cmdGrabarR")));
    COMPARE_ONLY_MESSAGE(core::kAgenteInexistente, ui::vbCritical, core::kTituloAtencion);
    QVERIFY(Foco(QStringLiteral("txtAgenteRetencion")));
    QCOMPARE(CountRows(QStringLiteral("RetencionesxDDJJ")), qint64(0));
  }
};

QTEST_MAIN(TstPanelRetenciones)
#include "tst_panel_retenciones.moc"
