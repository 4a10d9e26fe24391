#pragma once
// The date and amount boxes of the windows, each with the way to bring its window to where the user types
// into it and the way what was typed is stored and read back: the annual declaration's payments, the
// monthly declaration's withholding and taxable amount, the payment form's date and balance, and the
// registers of quotes and due dates. The tests of box entry drive them by name.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "annual/fixture_ddjj.h"
#include "annual/frmheadddjj.h"
#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "declaraciones/panel_montos.h"
#include "declaraciones/panel_retenciones.h"
#include "monthly/frmheadddjjm.h"
#include "platform/report/control.h"
#include "platform/sys/regional.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "printing/fixture_formulario_pago.h"
#include "printing/frmimpresionddjjmensual01.h"
#include "registers/frmcotizacion.h"
#include "registers/frmvencimientos.h"
#include "shell/frmmenu.h"
#include "shell/impresion.h"
#include "support/declaraciones.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

namespace cajas {

using core::de;
using testsupport::Exec;
using testsupport::Scalar;

// Where the click falls in the box.
enum Place { Left, Middle, Right };

inline QPoint At(const QWidget* box, Place place) {
  const int y = box->height() / 2;
  switch (place) {
    case Left: return QPoint(2, y);
    case Middle: return box->rect().center();
    case Right: return QPoint(box->width() - 3, y);
  }
  return {};
}

// One box of a window: how the window is brought to where the user types into it, the box, and how what
// was typed is stored and read back.
struct Box {
  std::function<QWidget*()> open;      // makes and shows the window, ready for the box; returns it
  QString name;                        // the box (a date picker: its date box is typed into)
  QString typed;                       // the whole value, key by key
  std::function<void(QWidget*)> save;  // after the box is left: what stores the value
  std::function<QVariant()> stored;    // the value read back from the database
  QVariant expected;
};

inline QLineEdit* BoxOf(QWidget* window, const QString& name) {
  QWidget* control = testsupport::RequiredControl(window, name);
  if (auto* picker = qobject_cast<ui::NullableDateEdit*>(control)) return picker->DateEdit();
  auto* box = qobject_cast<QLineEdit*>(control);
  if (!box) testsupport::Stop(name + QStringLiteral(" is no box"));
  return box;
}

// The window shown and active, as the user has it.
template <typename Form>
Form* Show(std::unique_ptr<QWidget>& holder) {
  auto* form = new Form;
  holder.reset(form);
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) testsupport::Stop(QStringLiteral("the window did not become active"));
  return form;
}

inline void SaveWith(QWidget* window, const char* button) {
  ui::testing::ClearLog();
  testsupport::ClickEnabled(window, QLatin1String(button));
  if (!ui::testing::Log().isEmpty()) testsupport::Stop(testsupport::Prompts().join(QLatin1Char('|')));
}

// ---- The annual declaration: the payments tab of 2016, March paid on 15/03/2016 (75.00), modified.
constexpr qint64 kNibAnual = 2600;
inline const QString kPagos = QStringLiteral("FROM PagosDDJJ WHERE NIbrutos = 2600 AND AnioDDJJ = 2016 AND NroDDJJ = 0");

inline QWidget* AbrirPagosAnuales(std::unique_ptr<QWidget>& holder) {
  annualtest::Contribuyente(kNibAnual, QStringLiteral("PAGOS SRL"), QStringLiteral("2000-01-01"));
  annualtest::Cabecera(kNibAnual, 2016, 0);
  Exec(QStringLiteral("UPDATE PagosDDJJ SET Fecha_3 = '2016-03-15', Depositado_3 = 75 WHERE NIbrutos = 2600"));
  testsupport::ActivateTaxpayer(kNibAnual);
  auto* w = Show<annual::frmHeadDDJJ>(holder);
  w->SSTab1->setCurrentIndex(3);
  testsupport::ClickEnabled(w, QStringLiteral("cmdModifP"));
  return w;
}

// ---- The monthly declaration: April 2024's advance, a withholding or a taxable amount being added.
constexpr qint64 kNibMensual = 1001;
constexpr qint64 kSuper = 471121;

inline QWidget* AbrirAbril(std::unique_ptr<QWidget>& holder, int tab) {
  testsupport::InsertTaxpayer(kNibMensual, QStringLiteral("ALMACEN LA ESQUINA"));
  testsupport::InsertActivity(kNibMensual, 3, 1, kSuper, QStringLiteral("2018-01-01"));
  testsupport::InsertAnnual(kNibMensual, 2024, 0, QStringLiteral("2024-03-01"), QStringLiteral("2024-12-31"));
  testsupport::InsertAdvance(kNibMensual, 2024, 0, 4, 0);
  testsupport::ActivateTaxpayer(kNibMensual);
  auto* w = Show<monthly::frmHeadDDJJm>(holder);
  auto* solapas = testsupport::RequiredControl<QTabWidget>(w, QStringLiteral("SSTab1"));
  solapas->setCurrentIndex(1);
  if (!de().rsHeadDDJJMensual.Find(QStringLiteral("Anticipo = 4"))) testsupport::Stop(QStringLiteral("no April"));
  solapas->setCurrentIndex(tab);
  return w;
}

// A withholding being added, its date 01/04/2024, voucher 777 and agent 10001-4 given.
inline QWidget* AbrirRetencion(std::unique_ptr<QWidget>& holder) {
  auto* w = static_cast<monthly::frmHeadDDJJm*>(AbrirAbril(holder, 3));
  testsupport::ClickEnabled(w, QStringLiteral("cmdAgregarR"));
  w->Retenciones->dpFechaR->SetValue(QDate(2024, 4, 1));
  w->Retenciones->txtComprobante->setText(QStringLiteral("777"));
  w->Retenciones->txtAgenteRetencion->SetText(QStringLiteral("100014"));
  return w;
}

// A taxable amount being added for the supermarket at rate 1.
inline QWidget* AbrirImponible(std::unique_ptr<QWidget>& holder) {
  auto* w = static_cast<monthly::frmHeadDDJJm*>(AbrirAbril(holder, 2));
  testsupport::ClickEnabled(w, QStringLiteral("cmdAgregarMI"));
  ui::DataCombo* actividad = w->Montos->dcActividad;
  actividad->setCurrentIndex(actividad->FindBound(kSuper));
  ui::DataCombo* alicuota = w->Montos->dcAlicuota;
  alicuota->setCurrentIndex(alicuota->FindBound(1));
  return w;
}

// ---- The payment form of March 2007's advance (taxed 133.20 with a minimum difference of 16.80,
// withholdings 20.00; due 10/04/2007 at 3 % a month), currency BOPRO chosen, its report files at hand.
constexpr qint64 kNibFormulario = 1234567;

inline QWidget* AbrirFormulario(std::unique_ptr<QWidget>& holder, const QString& folder) {
  Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (?, 'Ferretería del Centro')", {kNibFormulario});
  ReferenciasFormularioPago();
  Exec("INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, OtrosPagos, Marca, Moneda) "
       "VALUES (?, 2007, 0, 3, 0, 0, 0, 0)",
       {kNibFormulario});
  for (const auto& [actividad, alicuota, imponible] :
       {std::tuple{222222, 2, 1234.56}, std::tuple{111111, 1, 3000.00}})
    Exec("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Nomenclador, "
         "Actividad, Alicuota, ImponibleMensual, Unidades) VALUES (?, 2007, 0, 3, 0, 9, ?, ?, ?, 0)",
         {kNibFormulario, actividad, alicuota, imponible});
  Exec("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, AgenteRetencion, "
       "ImporteRetenido) VALUES (?, 2007, 0, 3, '2007-03-15', '0001', 1, 20)",
       {kNibFormulario});
  de().MuestraHeadDDJJMensual(2007, 3);
  if (!de().rsMuestraHeadDDJJMensual.Find(QStringLiteral("NIBrutos = %1").arg(kNibFormulario)))
    testsupport::Stop(QStringLiteral("the advance is not listed for printing"));
  const QDir origen(QStringLiteral(VORKAL_DATA_DIR "/reports"));
  for (const char* f : {"qzn1217.rpt", "qzn1217Bis.rpt"})
    if (!QFile::copy(origen.filePath(QLatin1String(f)), QDir(folder).filePath(QLatin1String(f))))
      testsupport::Stop(QStringLiteral("cannot copy the report files"));
  core::SetCarpetaPrograma(folder);
  core::CryImpresion().ClearCaptures();
  auto* w = Show<printing::frmImpresionDDJJMensual01>(holder);
  w->dcMoneda->setFocus();
  QTest::keyClicks(w->dcMoneda, QStringLiteral("B"));
  if (w->dcMoneda->Text() != QLatin1String("BOPRO")) testsupport::Stop(QStringLiteral("BOPRO not chosen"));
  return w;
}

// "Generar", answered Yes: the advance's header stores the form.
inline void Generar(QWidget* w) {
  ui::testing::ClearLog();
  ui::testing::QueueAnswer(ui::vbYes);
  testsupport::ClickEnabled(w, QStringLiteral("cmdImprimir"));
  if (core::CryImpresion().Captures().size() != 1) testsupport::Stop(QStringLiteral("the form was not printed"));
}

inline QVariant Head(const char* columna) {
  return Scalar(QStringLiteral("SELECT %1 FROM HeadDDJJMensual WHERE NIbrutos = 1234567").arg(QLatin1String(columna)));
}

// ---- The registers: a quote of currency 1 being added on 01/06/2024 (0.50 proposed), the due date of
// 2027's first advance (15/02/2027) being modified.
inline QWidget* AbrirCotizacion(std::unique_ptr<QWidget>& holder) {
  Exec("DELETE FROM Cotizacion");
  auto* w = Show<registers::frmCotizacion>(holder);
  testsupport::ClickEnabled(w, QStringLiteral("cmdAgregar"));
  testsupport::RequiredControl<ui::DataCombo>(w, QStringLiteral("dcMoneda"))->SetBoundValue(1);
  testsupport::RequiredControl<ui::NullableDateEdit>(w, QStringLiteral("dpFecha"))->SetValue(QDate(2024, 6, 1));
  testsupport::RequiredControl<QLineEdit>(w, QStringLiteral("txtCotizacion"))->setText(QStringLiteral("0.5"));
  return w;
}

inline QWidget* AbrirVencimiento(std::unique_ptr<QWidget>& holder) {
  auto* w = Show<registers::frmVencimientos>(holder);
  if (de().rsVencimientos.Long(QStringLiteral("AnioAnticipo")) != 2027 || de().rsVencimientos.Long(QStringLiteral("Anticipo")) != 1)
    testsupport::Stop(QStringLiteral("the register does not open on 2027's first advance"));
  testsupport::ClickEnabled(w, QStringLiteral("cmdModificar"));
  return w;
}

inline const QString kVencimiento = QStringLiteral("FROM Vencimientos WHERE AnioAnticipo = 2027 AND Anticipo = 1");

// The boxes tried, by name: each opens its window into `h`; the payment form finds its report files in
// `folder` (the test database's).
inline std::map<QString, Box> Cajas(std::unique_ptr<QWidget>& h, const QString& folder) {
  std::map<QString, Box> b;
  b["annual payment date"] = {[&h] { return AbrirPagosAnuales(h); }, "dpFecha_2", "20032016",
                              [](QWidget* w) { SaveWith(w, "cmdGrabarP"); },
                              [] { return Scalar(QStringLiteral("SELECT Fecha_3 ") + kPagos); },
                              QStringLiteral("2016-03-20")};
  b["annual payment amount"] = {[&h] { return AbrirPagosAnuales(h); }, "txtDepositado_2", "1250.75",
                                [](QWidget* w) { SaveWith(w, "cmdGrabarP"); },
                                [] { return Scalar(QStringLiteral("SELECT Depositado_3 ") + kPagos); }, 1250.75};
  b["monthly withholding date"] = {[&h] { return AbrirRetencion(h); }, "dpFechaR", "10042024",
                                   [](QWidget* w) { SaveWith(w, "cmdGrabarR"); },
                                   [] { return Scalar(QStringLiteral("SELECT Fecha FROM RetencionesxDDJJ")); },
                                   QStringLiteral("2024-04-10")};
  b["monthly withholding amount"] = {
      [&h] { return AbrirRetencion(h); }, "txtImporteRetenido", "250.5",
      [](QWidget* w) { SaveWith(w, "cmdGrabarR"); },
      [] { return Scalar(QStringLiteral("SELECT ImporteRetenido FROM RetencionesxDDJJ")); }, 250.5};
  b["monthly taxable amount"] = {
      [&h] { return AbrirImponible(h); }, "txtimponible", "1234.56",
      [](QWidget* w) { SaveWith(w, "cmdGrabarMI"); },
      [] { return Scalar(QStringLiteral("SELECT ImponibleMensual FROM MontoImponibleDDJJMensual")); }, 1234.56};
  // The interest follows the date typed: 18/05/2007 is 3.44 %.
  b["payment form date"] = {[&h, folder] { return AbrirFormulario(h, folder); }, "dpFechaPago", "18052007",
                            Generar,
                            [] { return QVariant(Head("FechaPago").toString() + '|' + Head("TasaInteres").toString()); },
                            QStringLiteral("2007-05-18|3.44")};
  b["payment form balance"] = {[&h, folder] { return AbrirFormulario(h, folder); }, "txtOS_0", "100",
                               Generar, [] { return Head("SaldoAnterior"); }, 100.0};
  b["quote date"] = {[&h] { return AbrirCotizacion(h); }, "dpFecha", "02062024",
                     [](QWidget* w) { SaveWith(w, "cmdGrabar"); },
                     [] { return Scalar(QStringLiteral("SELECT Fecha FROM Cotizacion WHERE Moneda = 1")); },
                     QStringLiteral("2024-06-02")};
  b["quote"] = {[&h] { return AbrirCotizacion(h); }, "txtCotizacion", "0.1234",
                [](QWidget* w) { SaveWith(w, "cmdGrabar"); },
                [] { return Scalar(QStringLiteral("SELECT Cotizacion FROM Cotizacion WHERE Moneda = 1")); }, 0.1234};
  b["due date"] = {[&h] { return AbrirVencimiento(h); }, "dpFechaVto", "16022027",
                   [](QWidget* w) { SaveWith(w, "cmdGrabar"); },
                   [] { return Scalar(QStringLiteral("SELECT FechaVto ") + kVencimiento); },
                   QStringLiteral("2027-02-16")};
  b["due date's interest rate"] = {[&h] { return AbrirVencimiento(h); }, "txtPorcInteres", "3.125",
                                   [](QWidget* w) { SaveWith(w, "cmdGrabar"); },
                                   [] { return Scalar(QStringLiteral("SELECT PorcInteres ") + kVencimiento); },
                                   3.125};
  return b;
}

// A test of the windows' boxes: a fresh database and the window a box's test opened, under the program's
// default regional formats; Cerrar drops the window and the database and puts the formats back.
struct Banco {
  std::unique_ptr<testsupport::TestDatabase> db;
  std::unique_ptr<QWidget> w;

  bool Abrir() {
    sys::Regional() = sys::RegionalFormats{};
    SetRespuestaAfectar(0);
    db = std::make_unique<testsupport::TestDatabase>();
    return db->IsValid();
  }
  void Cerrar() {
    w.reset();
    ui::testing::ClearDialogs();
    core::SetCarpetaPrograma(QString());
    db.reset();
    sys::Regional() = sys::RegionalFormats{};
  }
};

}  // namespace cajas
