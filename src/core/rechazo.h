#pragma once
// A refused check of a window: the message the user reads, the control that takes the focus (by its
// objectName; empty: the focus stays where it is) and the tab that holds it (-1: the control's own tab,
// or none). The rules return it; the window shows it with core::MostrarRechazo (shell/rutinas_comunes.h),
// which raises the tab, shows the message and puts the focus on the control.
//
// The box is critical and titled kTituloAtencion, unless the refusal is a shared check's own (a C.U.I.T.
// or registration number, core::Verifica_Cuit), which keeps that check's icon and title.
#include <QString>

#include "core/aviso.h"

namespace core {

struct Rechazo {
  QString mensaje;
  QString foco;
  int solapa = -1;
  Icono icono = Icono::Critico;
  QString titulo = kTituloAtencion;

  friend bool operator==(const Rechazo& a, const Rechazo& b) {
    return a.mensaje == b.mensaje && a.foco == b.foco && a.solapa == b.solapa && a.icono == b.icono &&
           a.titulo == b.titulo;
  }
};

// A shared check's refusal (its message, icon and title) on a window's control and tab.
inline Rechazo RechazoDe(const Aviso& aviso, const QString& foco, int solapa = -1) {
  return Rechazo{aviso.mensaje, foco, solapa, aviso.icono, aviso.titulo.isEmpty() ? kTituloAtencion : aviso.titulo};
}

}  // namespace core
