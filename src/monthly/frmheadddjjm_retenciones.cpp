// The tab "Ret./Percep." of frmHeadDDJJm: the withholdings of the chosen advance's month, shared by every
// version of the month and by the annual declaration.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include "core/dataenvironment.h"
#include "core/importe.h"
#include "core/numero_agente.h"
#include "core/rutinas_comunes.h"
#include "monthly/frmheadddjjm.h"
#include "monthly/reglas.h"
#include "platform/db/error.h"
#include "platform/sys/val.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "registers/frmagenteretencion.h"

namespace monthly {

using core::de;

namespace {

const QString kAgregarRetencion = QStringLiteral("  Agregar Retenciones  ");
const QString kModificarRetencion = QStringLiteral("  Modificar Retenciones  ");

}  // namespace

// Runs the query for the chosen declaration and advance month, then ties the grid and the four
// edit boxes to its recordset. Numero gives 0 when there is no current row, so with nothing chosen
// the query still runs, with zeros.
void frmHeadDDJJm::Cargar_Retenciones() {
  core::DataEnvironment& e = de();
  const db::Recordset& anual = e.rsHeadDDJJAnual;
  db::Recordset& rs = e.rsRetencionesxDDJJxAnticipo;
  {
    // Opening and binding can raise row and text changes; while the flag is set,
    // DataGrid4_RowColChange and the agent lookup return at once. The rollback restores the flag
    // even if the query throws.
    const QScopedValueRollback<bool> cargando(cargando_, true);
    e.RetencionesxDDJJxAnticipo(Numero(anual, QStringLiteral("NIbrutos")), Numero(anual, QStringLiteral("AnioDDJJ")),
                                Numero(anual, QStringLiteral("NroDDJJ")),
                                Numero(e.rsHeadDDJJMensual, QStringLiteral("Anticipo")));
    DataGrid4->SetDataSource(&rs);
    binderRetencion_->SetRecordset(&rs);
    binderRetencion_->Bind(dpFechaR, QStringLiteral("Fecha"));
    binderRetencion_->Bind(txtComprobante, QStringLiteral("Comprobante"), ui::BindAs::Text);
    binderRetencion_->Bind(txtAgenteRetencion, QStringLiteral("AgenteRetencion"), ui::BindAs::Digits);
    binderRetencion_->Bind(txtImporteRetenido, QStringLiteral("ImporteRetenido"), ui::BindAs::Number);
    binderRetencion_->Refresh();
  }
  // Called by hand after the block, because row changes during the load were ignored and the
  // agent's name would otherwise be out of date.
  DataGrid4_RowColChange();
}

// The agent's name is not bound like the other boxes; it is copied here from the current row. It
// is cleared first, so an empty list or a row being added shows no name left over from the
// previous row.
void frmHeadDDJJm::DataGrid4_RowColChange() {
  if (cargando_) return;
  txtNAgente->clear();
  const db::Recordset& rs = de().rsRetencionesxDDJJxAnticipo;
  if (rs.RecordCount() > 0 && rs.HasCurrent() && rs.EditMode() != db::adEditAdd) {
    txtNAgente->setText(rs.Text(QStringLiteral("Nombre")));
    // Shows a long name from its beginning, not from its end.
    txtNAgente->setCursorPosition(0);
  }
}

// Looks the number up in the agents' register and remembers the result in agenteVerificado_: the
// number itself when found, -1 when not. cmdGrabarR_Click compares against it to avoid a second
// query. With avisar false a miss is silent and leaves the name box as it was.
bool frmHeadDDJJm::Buscar_Agente(qint64 numero, bool avisar) {
  de().ObtieneAgenteRetencion(numero);
  const db::Recordset& agente = de().rsObtieneAgenteRetencion;
  if (agente.HasCurrent()) {
    txtNAgente->setText(agente.Text(QStringLiteral("Nombre")));
    txtNAgente->setCursorPosition(0);
    agenteVerificado_ = numero;
    return true;
  }
  agenteVerificado_ = -1;
  if (avisar) Rechazar(kAgenteInexistente, txtAgenteRetencion);
  return false;
}

// The agent's name follows the number at every change: typed, set by the picker or shown by the list.
// A number that no agent has is refused once all its digits are in; a number still being typed only shows
// the name when it is found. Save looks the number up again.
void frmHeadDDJJm::txtAgenteRetencion_Change() {
  // Reset before the loading check, so a number put in the box by a load never counts as verified.
  agenteVerificado_ = -1;
  if (cargando_) return;
  const core::NumeroAgente agente = core::LeerAgente(txtAgenteRetencion->ClipText());
  if (agente.numero == 0) return;
  // A partial number is refused only when the box no longer has the focus, for example when code
  // sets it.
  Buscar_Agente(agente.numero, agente.completo || !txtAgenteRetencion->hasFocus());
}

void frmHeadDDJJm::cmdAyuda_Click() {
  if (!registers::frmAgenteRetencion::Elegir(this)) return;
  const db::Recordset& agentes = de().rsAgentesRetencion;
  if (!agentes.HasCurrent()) return;
  // The number goes in first: its change handler looks the agent up, and the name from the
  // picker's row is written afterwards.
  txtAgenteRetencion->SetText(agentes.Text(QStringLiteral("AgenteRetencion")));
  txtNAgente->setText(agentes.Text(QStringLiteral("Nombre")));
  txtNAgente->setCursorPosition(0);
}

// Opens an edit on a new row. Nothing is stored until cmdGrabarR_Click, and cmdCancelarR_Click
// drops the row.
void frmHeadDDJJm::cmdAgregarR_Click() {
  db::Recordset& rs = de().rsRetencionesxDDJJxAnticipo;
  if (!rs.IsOpen()) Cargar_Retenciones();
  Alternar_Textos();
  Frame3->setTitle(kAgregarRetencion);
  Habilitar_Tabs(false, false, false, true);
  {
    // AddNew moves to a blank row; the flag keeps that move and the emptied boxes from starting a
    // lookup.
    const QScopedValueRollback<bool> cargando(cargando_, true);
    rs.AddNew();
    binderRetencion_->Refresh();
  }
  // From here until Save or Cancel the boxes are detached from the record: Save reads them and
  // writes the values itself.
  binderRetencion_->SetSuspended(true);
  txtNAgente->clear();
  EnfocarFecha(dpFechaR);
  txtComprobante->setText(QStringLiteral("0"));
  txtImporteRetenido->setText(QStringLiteral("0"));
  txtAgenteRetencion->SetText(QStringLiteral("0"));
  Habilitar_Marcos(false, false, true);
}

// Only the amount can be modified. Date, voucher and agent are part of what identifies a
// withholding in the DELETE of cmdBorrarR_Click, so their boxes are locked.
void frmHeadDDJJm::cmdModifR_Click() {
  db::Recordset& rs = de().rsRetencionesxDDJJxAnticipo;
  if (!rs.IsOpen() || rs.RecordCount() <= 0 || !rs.HasCurrent()) return;
  Alternar_Textos();
  Habilitar_Tabs(false, false, false, true);
  Frame3->setTitle(kModificarRetencion);
  for (QWidget* w : QList<QWidget*>{dpFechaR, txtComprobante, txtAgenteRetencion, cmdAyuda}) w->setEnabled(false);
  binderRetencion_->SetSuspended(true);
  txtImporteRetenido->setFocus(Qt::OtherFocusReason);
  txtImporteRetenido->selectAll();
  Habilitar_Marcos(false, false, true);
}

void frmHeadDDJJm::cmdBorrarR_Click() {
  db::Recordset& rs = de().rsRetencionesxDDJJxAnticipo;
  if (!rs.IsOpen() || rs.RecordCount() <= 0 || !rs.HasCurrent()) return;
  // The second button, Cancel, is the default, so pressing Enter does not delete.
  if (ui::MsgBox(kConfirmaBorradoRetencion, ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2,
                 kTituloBorradoRegistros) != ui::vbOK)
    return;
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  try {
    // The version number of the advance is not among the conditions: a withholding belongs to the
    // month, so deleting it while version 1 of month 3 is chosen removes it for version 0 too.
    de().cn.Execute(QStringLiteral("DELETE FROM RetencionesxDDJJ WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? "
                                   "AND Anticipo = ? AND Fecha = ? AND Comprobante = ? AND AgenteRetencion = ?"),
                    {Numero(de().rsContribuyentes, QStringLiteral("NIbrutos")), Numero(anual, QStringLiteral("AnioDDJJ")),
                     Numero(anual, QStringLiteral("NroDDJJ")), rs.Value(QStringLiteral("Anticipo")),
                     rs.Value(QStringLiteral("Fecha")), rs.Value(QStringLiteral("Comprobante")),
                     rs.Value(QStringLiteral("AgenteRetencion"))});
  } catch (const db::DbError& e) {
    ui::MsgBox(e.Description());
  }
  // Reloaded after a failed delete as well, so the list shows what the table really holds.
  Cargar_Retenciones();
}

void frmHeadDDJJm::cmdGrabarR_Click() {
  db::Recordset& rs = de().rsRetencionesxDDJJxAnticipo;
  // When modifying, no value has been set on the record yet, so its edit mode can still be none;
  // the enabled Save button then tells that an edit is open.
  if (!rs.IsOpen() || (rs.EditMode() == db::adEditNone && !ui::OwnEnabled(cmdGrabarR))) return;
  const db::Recordset& anual = de().rsHeadDDJJAnual;
  const bool agregando = rs.EditMode() == db::adEditAdd;
  DatosRetencion d;
  d.fecha = dpFechaR->Date();
  d.periodoDesde = anual.Date(QStringLiteral("PeriodoDesde"));
  d.periodoHasta = anual.Date(QStringLiteral("PeriodoHasta"));
  d.anioDDJJ = static_cast<int>(Numero(anual, QStringLiteral("AnioDDJJ")));
  d.anticipo = txtAnticipo->text();
  d.comprobante = txtComprobante->text();
  d.agente = txtAgenteRetencion->ClipText();
  d.importe = txtImporteRetenido->text();
  // The rules return the first refusal with the field it concerns, which is mapped here to its
  // box. The edit stays open, so the user can correct the value.
  if (const std::optional<Rechazo> r = Validar_Retencion(d)) {
    QWidget* foco = nullptr;
    switch (r->foco) {
      case Foco::Fecha: foco = dpFechaR; break;
      case Foco::Comprobante: foco = txtComprobante; break;
      case Foco::Agente: foco = txtAgenteRetencion; break;
      case Foco::Importe: foco = txtImporteRetenido; break;
      default: break;
    }
    return Rechazar(r->mensaje, foco);
  }
  // An amount that a Currency cannot hold is refused as a missing one, never stored as 0.
  const std::optional<Currency> importe = core::LeerImporte(d.importe);
  if (!importe) return Rechazar(kImporteObligatorio, txtImporteRetenido);
  const qint64 agente = sys::ValEntero(d.agente);
  try {
    // A withholding of an agent missing from the register would be stored but never listed again.
    if (agregando && agente != agenteVerificado_ && !Buscar_Agente(agente)) return;
    rs.SetValue(QStringLiteral("NIbrutos"), Numero(anual, QStringLiteral("NIbrutos")));
    rs.SetValue(QStringLiteral("AnioDDJJ"), Numero(anual, QStringLiteral("AnioDDJJ")));
    rs.SetValue(QStringLiteral("NroDDJJ"), Numero(anual, QStringLiteral("NroDDJJ")));
    rs.SetValue(QStringLiteral("Anticipo"), Numero(de().rsHeadDDJJMensual, QStringLiteral("Anticipo")));
    // A modification leaves these three columns untouched and writes only the amount beside the
    // declaration and month.
    if (agregando) {
      rs.SetValue(QStringLiteral("Fecha"), d.fecha);
      rs.SetValue(QStringLiteral("Comprobante"), d.comprobante.trimmed());
      rs.SetValue(QStringLiteral("AgenteRetencion"), agente);
    }
    rs.SetValue(QStringLiteral("ImporteRetenido"), importe->ToVariant());
    rs.Update();
  } catch (const db::DbError& e) {
    if (e.IsDuplicateKey())
      ui::MsgBox(kRetencionExistente, ui::vbCritical, kTituloAtencion);
    else
      ui::MsgBox(e.Description());
    // Leaves before the controls are reset, so the typed values remain and the user can save again
    // or cancel.
    return;
  }
  Habilitar_Marcos(true, true, true);
  Frame3->setTitle(QString());
  Alternar_Textos();
  Habilitar_Tabs(true, true, true, true);
  for (QWidget* w : QList<QWidget*>{dpFechaR, txtComprobante, txtAgenteRetencion, cmdAyuda}) w->setEnabled(false);
  // The boxes follow the record again before the reload, which fills them from the stored rows.
  binderRetencion_->SetSuspended(false);
  Cargar_Retenciones();
}

// Works whether the edit was adding or modifying: a pending record change is cancelled only if
// there is one, and the list is read again in both cases.
void frmHeadDDJJm::cmdCancelarR_Click() {
  db::Recordset& rs = de().rsRetencionesxDDJJxAnticipo;
  Habilitar_Marcos(true, true, true);
  Alternar_Textos();
  for (QWidget* w : QList<QWidget*>{txtAnticipo, dpFechaR, txtComprobante, txtAgenteRetencion, cmdAyuda})
    w->setEnabled(false);
  Frame3->setTitle(QString());
  // The grid is detached while the pending row is dropped; Cargar_Retenciones attaches it again.
  DataGrid4->SetDataSource(nullptr);
  {
    // The agent box may be set to 0 and the current row may move here, and neither should start a
    // lookup.
    const QScopedValueRollback<bool> cargando(cargando_, true);
    if (txtAgenteRetencion->ClipText().isEmpty()) txtAgenteRetencion->SetText(QStringLiteral("0"));
    if (rs.IsOpen() && rs.EditMode() != db::adEditNone) rs.CancelUpdate();
  }
  binderRetencion_->SetSuspended(false);
  Cargar_Retenciones();
  Habilitar_Tabs(true, true, true, true);
}

}  // namespace monthly
