#pragma once
// A refused check of a window: the message the user reads, the control that takes the focus (by its
// objectName; empty: the focus stays where it is) and the tab that holds it (-1: the control's own tab,
// or none). The rules return it; the window shows it with core::MostrarRechazo (shell/rutinas_comunes.h),
// which raises the tab, shows the message and puts the focus on the control.
#include <QString>

namespace core {

struct Rechazo {
  QString mensaje;
  QString foco;
  int solapa = -1;

  friend bool operator==(const Rechazo& a, const Rechazo& b) {
    return a.mensaje == b.mensaje && a.foco == b.foco && a.solapa == b.solapa;
  }
};

}  // namespace core
