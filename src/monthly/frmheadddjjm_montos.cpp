// The tab "Monto Imponible" of frmHeadDDJJm: the chosen advance's taxable amount per activity and rate.
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QScopedValueRollback>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "monthly/frmheadddjjm.h"
#include "monthly/reglas.h"
#include "platform/db/error.h"
#include "platform/sys/val.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "shell/rutinas_comunes.h"

namespace monthly {

using core::de;

namespace {

const QString kAgregarMonto = QStringLiteral("  Agregar Monto Imponible al Anticipo Mensual ");
const QString kModificarMonto = QStringLiteral("  Modificar Monto Imponible del Anticipo Mensual  ");

}  // namespace

void frmHeadDDJJm::Cargar_Montos_Imponibles() {
  core::DataEnvironment& e = de();
  const db::Recordset& head = e.rsHeadDDJJMensual;
  db::Recordset& rs = e.rsMontoImponibleDDJJMensual;
  {
    const QScopedValueRollback<bool> cargando(cargando_, true);
    e.MontoImponibleDDJJMensual(Numero(head, QStringLiteral("NIbrutos")), Numero(head, QStringLiteral("AnioDDJJ")),
                                Numero(head, QStringLiteral("NroDDJJ")), Numero(head, QStringLiteral("Anticipo")),
                                Numero(head, QStringLiteral("NroAnticipo")));
    DataGrid2->SetDataSource(&rs);
    e.ObtieneNomenclador(Numero(e.rsHeadDDJJAnual, QStringLiteral("AnioDDJJ")));
    e.ActxContribxNomencl(Numero(e.rsContribuyentes, QStringLiteral("NIbrutos")),
                          Numero(e.rsObtieneNomenclador, QStringLiteral("Nomenclador")),
                          Numero(head, QStringLiteral("AnioDDJJ")), Numero(head, QStringLiteral("Anticipo")));
    dcActividad->SetRowSource(&e.rsActxContribxNomencl, QStringLiteral("Actividad"), QStringLiteral("Actividad"));
  }
  binderMonto_->SetRecordset(&rs);
  binderMonto_->Bind(dcActividad, QStringLiteral("Actividad"));
  RefrescaAlicuota();
}

void frmHeadDDJJm::RefrescaAlicuota() {
  core::DataEnvironment& e = de();
  const db::Recordset& rs = e.rsMontoImponibleDDJJMensual;
  const bool hayFilas = rs.RecordCount() > 0;
  if (hayFilas) {
    const QVariant actividad = rs.HasCurrent() ? rs.Value(QStringLiteral("Actividad")) : QVariant();
    if (!actividad.isNull()) {
      e.CargaAlicuotasxActividad(Numero(e.rsHeadDDJJMensual, QStringLiteral("AnioDDJJ")), actividad);
      dcAlicuota->SetRowSource(&e.rsCargaAlicuotasxActividad, QStringLiteral("Detalle"), QStringLiteral("Alicuota"));
    } else {
      dcAlicuota->SetRowSource(nullptr, QString(), QString());
    }
  }
  binderMonto_->Bind(dcAlicuota, QStringLiteral("Alicuota"));
  binderMonto_->Bind(txtimponible, QStringLiteral("ImponibleMensual"), ui::BindAs::Number);
  binderMonto_->Bind(txtUnidades, QStringLiteral("Unidades"), ui::BindAs::Number);
  binderMonto_->Refresh();
  Mostrar_Actividad(hayFilas && rs.HasCurrent(), rs.HasCurrent() ? rs.Value(QStringLiteral("Nomenclador")) : QVariant(),
                    rs.HasCurrent() ? rs.Value(QStringLiteral("Actividad")) : QVariant());
}

void frmHeadDDJJm::DataGrid2_RowColChange() {
  if (cargando_ || de().rsMontoImponibleDDJJMensual.EditMode() != db::adEditNone) return;
  RefrescaAlicuota();
}

void frmHeadDDJJm::Mostrar_Actividad(bool mostrar, const QVariant& nomenclador, const QVariant& actividad) {
  txtDetAct->clear();
  AlicuotaActual = 0;
  if (!mostrar) return;
  de().Actividad(nomenclador.isNull() ? QVariant(0) : nomenclador, actividad.isNull() ? QVariant(0) : actividad);
  const db::Recordset& act = de().rsActividad;
  if (!act.HasCurrent()) return;
  txtDetAct->setText(act.Text(QStringLiteral("Nombre")));
  txtDetAct->setCursorPosition(0);
  const db::Recordset& rs = de().rsMontoImponibleDDJJMensual;
  if (rs.HasCurrent() && !rs.IsNull(QStringLiteral("Alicuota"))) AlicuotaActual = rs.Double(QStringLiteral("Alicuota"));
}

void frmHeadDDJJm::dcActividad_Change() {
  if (cargando_ || dcActividad->Text().isEmpty()) return;
  core::DataEnvironment& e = de();
  const QVariant codigo = dcActividad->BoundValue();
  if (codigo.isNull()) return;
  e.CargaAlicuotasxActividad(Numero(e.rsHeadDDJJAnual, QStringLiteral("AnioDDJJ")), codigo);
  dcAlicuota->SetRowSource(&e.rsCargaAlicuotasxActividad, QStringLiteral("Detalle"), QStringLiteral("Alicuota"));
  Mostrar_Actividad(true, Numero(e.rsObtieneNomenclador, QStringLiteral("Nomenclador")), codigo);
}

void frmHeadDDJJm::dcAlicuota_Change() {
  db::Recordset& alicuotas = de().rsCargaAlicuotasxActividad;
  if (!alicuotas.IsOpen() || alicuotas.RecordCount() <= 0) return;
  // Only a rate the user picks while adding clears and opens the units; a rebinding while browsing or
  // modifying leaves the stored units alone.
  if (!agregandoMonto_ || !ui::OwnEnabled(dcAlicuota)) return;
  const QVariant elegida = dcAlicuota->BoundValue();
  if (ui::OwnEnabled(txtUnidades) && sys::ValEntero(txtUnidades->text()) != 0) txtUnidades->setText(QStringLiteral("0"));
  if (elegida.isNull()) return;
  alicuotas.MoveFirst();
  const bool hallada = alicuotas.Find(QStringLiteral("Alicuota = %1").arg(elegida.toLongLong()));
  txtUnidades->setEnabled(hallada && alicuotas.Double(QStringLiteral("MontoxUnidad")) != 0);
}

void frmHeadDDJJm::cmdAgregarMI_Click() {
  if (AnticipoAfectado()) return Rechazar(kAnticipoAfectado, nullptr);
  db::Recordset& rs = de().rsMontoImponibleDDJJMensual;
  if (!rs.IsOpen()) Cargar_Montos_Imponibles();
  Alternar_Textos(Edicion::Montos);
  Frame2->setTitle(kAgregarMonto);
  Habilitar_Tabs();
  {
    const QScopedValueRollback<bool> cargando(cargando_, true);
    rs.AddNew();
  }
  agregandoMonto_ = true;
  RefrescaAlicuota();
  binderMonto_->SetSuspended(true);
  txtUnidades->setEnabled(false);
  txtimponible->setText(QStringLiteral("0"));
  txtUnidades->setText(QStringLiteral("0"));
  dcActividad->setFocus(Qt::OtherFocusReason);
  Habilitar_Marcos();
}

void frmHeadDDJJm::cmdModifMI_Click() {
  if (AnticipoAfectado()) return Rechazar(kAnticipoAfectado, nullptr);
  db::Recordset& rs = de().rsMontoImponibleDDJJMensual;
  if (!rs.IsOpen() || rs.RecordCount() <= 0 || !rs.HasCurrent()) return;
  Alternar_Textos(Edicion::Montos);
  Habilitar_Tabs();
  Frame2->setTitle(kModificarMonto);
  dcActividad->setEnabled(false);
  dcAlicuota->setEnabled(false);
  txtUnidades->setEnabled(rs.Long(QStringLiteral("Unidades")) != 0);
  binderMonto_->SetSuspended(true);
  txtimponible->setFocus(Qt::OtherFocusReason);
  txtimponible->selectAll();
  Habilitar_Marcos();
}

void frmHeadDDJJm::cmdBajasMI_Click() {
  if (AnticipoAfectado()) return Rechazar(kAnticipoAfectado, nullptr);
  db::Recordset& rs = de().rsMontoImponibleDDJJMensual;
  if (!rs.IsOpen() || rs.RecordCount() <= 0 || !rs.HasCurrent()) return;
  if (ui::MsgBox(kConfirmaBorradoMonto, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, kTituloBorradoRegistros) !=
      ui::vbOK)
    return;
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  const db::Recordset& head = de().rsHeadDDJJMensual;
  try {
    de().cn.Execute(QStringLiteral("DELETE FROM MontoImponibleDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND "
                                   "NroDDJJ = ? AND Anticipo = ? AND NroAnticipo = ? AND Actividad = ? AND Alicuota = ?"),
                    {Numero(de().rsContribuyentes, QStringLiteral("NIbrutos")), Numero(anual, QStringLiteral("AnioDDJJ")),
                     Numero(anual, QStringLiteral("NroDDJJ")), Numero(head, QStringLiteral("Anticipo")),
                     Numero(head, QStringLiteral("NroAnticipo")), rs.Value(QStringLiteral("Actividad")),
                     rs.Value(QStringLiteral("Alicuota"))});
  } catch (const db::DbError& e) {
    ui::MsgBox(e.Description());
  }
  Cargar_Montos_Imponibles();
}

void frmHeadDDJJm::cmdGrabarMI_Click() {
  db::Recordset& rs = de().rsMontoImponibleDDJJMensual;
  if (!rs.IsOpen()) return;
  const std::optional<Rechazo> r = Validar_Monto(
      {dcActividad->Text(), dcAlicuota->Text(), AlicuotaActual, ui::OwnEnabled(txtUnidades), txtUnidades->text()});
  if (r) {
    QWidget* foco = r->foco == Foco::Actividad  ? static_cast<QWidget*>(dcActividad)
                    : r->foco == Foco::Alicuota ? static_cast<QWidget*>(dcAlicuota)
                                                : static_cast<QWidget*>(txtUnidades);
    return Rechazar(r->mensaje, foco);
  }
  if (txtimponible->text().trimmed().isEmpty()) txtimponible->setText(QStringLiteral("0"));
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  const db::Recordset& head = de().rsHeadDDJJMensual;
  const db::Recordset& nomenclador = de().rsObtieneNomenclador;
  try {
    // Added or modified, the line takes the advance's keys and the declaration year's code list: a line
    // stored under another list is put under the year's, where the print and the posting look for it.
    rs.SetValue(QStringLiteral("NIbrutos"), Numero(anual, QStringLiteral("NIbrutos")));
    rs.SetValue(QStringLiteral("AnioDDJJ"), Numero(anual, QStringLiteral("AnioDDJJ")));
    rs.SetValue(QStringLiteral("NroDDJJ"), Numero(anual, QStringLiteral("NroDDJJ")));
    rs.SetValue(QStringLiteral("Anticipo"), Numero(head, QStringLiteral("Anticipo")));
    rs.SetValue(QStringLiteral("NroAnticipo"), Numero(head, QStringLiteral("NroAnticipo")));
    rs.SetValue(QStringLiteral("Nomenclador"),
                nomenclador.HasCurrent() ? nomenclador.Value(QStringLiteral("Nomenclador")) : QVariant());
    if (rs.EditMode() == db::adEditAdd) {
      rs.SetValue(QStringLiteral("Actividad"), dcActividad->BoundValue().toLongLong());
      const QVariant alicuota = dcAlicuota->Text().isEmpty() ? QVariant(AlicuotaActual) : dcAlicuota->BoundValue();
      rs.SetValue(QStringLiteral("Alicuota"), alicuota.toLongLong());
    }
    rs.SetValue(QStringLiteral("ImponibleMensual"), Importe(txtimponible->text()).ToVariant());
    rs.SetValue(QStringLiteral("Unidades"), sys::ValEntero(txtUnidades->text()));
    rs.Update();
  } catch (const db::DbError& e) {
    if (e.IsDuplicateKey())
      ui::MsgBox(kAlicuotaExistente, ui::vbCritical, kTituloAtencion);
    else
      ui::MsgBox(e.Description());
    return;
  }
  Habilitar_Marcos();
  Alternar_Textos(Edicion::Ninguna);
  Frame2->setTitle(QString());
  Habilitar_Tabs();
  for (QWidget* w : QList<QWidget*>{dcActividad, dcAlicuota, txtUnidades}) w->setEnabled(false);
  agregandoMonto_ = false;
  binderMonto_->SetSuspended(false);
  Cargar_Montos_Imponibles();
}

void frmHeadDDJJm::cmdCancelarMI_Click() {
  db::Recordset& rs = de().rsMontoImponibleDDJJMensual;
  Habilitar_Marcos();
  Alternar_Textos(Edicion::Ninguna);
  for (QWidget* w : QList<QWidget*>{txtUnidades, dcActividad, dcAlicuota}) w->setEnabled(false);
  Desvincula_Controles(QList<ui::DataCombo*>{dcActividad, dcAlicuota});
  DataGrid2->SetDataSource(nullptr);
  agregandoMonto_ = false;
  {
    const QScopedValueRollback<bool> cargando(cargando_, true);
    if (rs.IsOpen() && rs.EditMode() != db::adEditNone) rs.CancelUpdate();
  }
  Frame2->setTitle(QString());
  binderMonto_->SetSuspended(false);
  Cargar_Montos_Imponibles();
  Habilitar_Tabs();
}

}  // namespace monthly
