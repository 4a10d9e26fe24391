/*
 * Turns the results of checks into message boxes and a bool the caller can return, and works on
 * the controls of a window. A Resultado that holds an Aviso goes through Mostrar_Si_Rechaza to
 * MostrarAviso; a Rechazo also names a control or a tab, which MostrarRechazo brings into view
 * around its box. The routines outside the namespace unbind combos and, after a question, copy
 * declaration data for the data environment's current taxpayer.
 */
#include "shell/rutinas_comunes.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

#include "core/dataenvironment.h"
#include "core/migrar_datos_ddjj.h"
#include "platform/db/error.h"
#include "platform/sys/val.h"
#include "platform/ui/controls.h"
#include "platform/ui/msgbox.h"

namespace core {

int MostrarAviso(const Aviso& aviso) {
  return ui::MsgBox(aviso.mensaje, ui::vbOKOnly | static_cast<int>(aviso.icono), aviso.titulo);
}

bool Mostrar_Si_Rechaza(const Resultado& resultado) {
  if (!resultado) return true;
  MostrarAviso(*resultado);
  return false;
}

bool MostrarRechazo(QWidget* ventana, const Rechazo& rechazo) {
  QWidget* control = (ventana && !rechazo.foco.isEmpty()) ? ventana->findChild<QWidget*>(rechazo.foco) : nullptr;
  if (control) {
    for (QWidget* w = control; w && w != ventana; w = w->parentWidget()) {
      // A page's parent is the tab widget's internal stack, so the QTabWidget is the grandparent
      // of w. The climb goes on to the window, which also raises the outer tabs when tab widgets
      // are nested.
      if (auto* solapas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
        const int i = solapas->indexOf(w);
        if (i >= 0) solapas->setCurrentIndex(i);
      }
    }
  } else if (ventana && rechazo.solapa >= 0) {
    if (auto* solapas = ventana->findChild<QTabWidget*>()) solapas->setCurrentIndex(rechazo.solapa);
  }
  ui::MsgBox(rechazo.mensaje, ui::vbOKOnly | static_cast<int>(rechazo.icono), rechazo.titulo);
  if (control) {
    // Focus is given after the box closes, since the box takes it while open. Disabled parts are
    // skipped because they cannot hold focus.
    for (QWidget* parte : ui::FocusParts(control)) {
      if (!parte->isEnabled()) continue;
      parte->setFocus(Qt::OtherFocusReason);
      if (auto* box = qobject_cast<QLineEdit*>(parte)) box->selectAll();
      break;
    }
  }
  return false;
}

}  // namespace core

bool Valida_Cuit(const QString& cuit) { return core::Mostrar_Si_Rechaza(core::Verifica_Cuit(cuit)); }

bool Valida_Inscripcion(const QString& numero) {
  return core::Mostrar_Si_Rechaza(core::Verifica_Inscripcion(numero));
}

void Desvincula_Controles(QWidget* form) {
  if (!form) return;
  for (QWidget* combo : ui::ControlsOfKind(form, ui::ControlKind::DataCombo)) combo->setProperty(ui::kDataField, QString());
}

void Desvincula_Controles(const QList<QObject*>& combos) {
  for (QObject* o : combos) {
    if (o) o->setProperty(ui::kDataField, QString());
  }
}

void Migrar_Datos_DDJJ(const QString& pAnioDDJJ, const QString& pNroDDJJ) {
  const int nro = static_cast<int>(sys::ValEntero(pNroDDJJ));
  if (nro == 0) return;
  const int anio = static_cast<int>(sys::ValEntero(pAnioDDJJ));
  // For year "2023" and number "2" the question names 2023/2 as the target and 2023/1 as the
  // source.
  const QString pregunta = QStringLiteral("¿Confirma que se actualicen los datos de la DD.JJ. ") + pAnioDDJJ +
                           QStringLiteral("/") + pNroDDJJ + QStringLiteral(" con la DD.JJ. ") +
                           QString::number(anio) + QStringLiteral("/") + QString::number(nro - 1) +
                           QStringLiteral(" ?");
  if (ui::MsgBox(pregunta, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2, QStringLiteral("Migración de Datos")) !=
      ui::vbYes)
    return;
  const db::Recordset& contribuyente = core::de().rsContribuyentes;
  // Checked only after Yes, and before Value reads the row: answering No needs no active taxpayer.
  if (!contribuyente.HasCurrent()) throw db::DbError(db::kErrBofEof, QStringLiteral("No hay un contribuyente activo"));
  core::Copiar_Datos_DDJJ(contribuyente.Value(QStringLiteral("NIbrutos")), anio, nro);
}
