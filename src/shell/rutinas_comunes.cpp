#include "shell/rutinas_comunes.h"

#include <QWidget>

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
