#pragma once
// The shared routines that show something or work on a window's controls: the VB-named check-digit
// routines, which show the refusal of core::Verifica_Cuit / Verifica_Inscripcion in a box, and the
// unbinding of data combos. Everything else of Rutinas_Comunes is in core/rutinas_comunes.h, which this
// header includes.
#include <QList>
#include <QObject>
#include <QString>

#include "core/aviso.h"
#include "core/rechazo.h"
#include "core/rutinas_comunes.h"

class QWidget;

namespace core {
// Shows a refusal in a box with the OK button alone, its icon and its title; returns the box's answer.
int MostrarAviso(const Aviso& aviso);
// Shows the refusal, when there is one; true when the check passed.
bool Mostrar_Si_Rechaza(const Resultado& resultado);

// Shows a window's refused check: raises the tab that holds the control (every tab widget between the
// control and the window shows its page; a refusal without a control found raises tab `solapa` of the
// window's first tab widget), shows the message in a box with the refusal's icon and title (critical,
// kTituloAtencion, unless it is a shared check's own), then gives the focus to the control's first enabled
// part, a box's text selected. Returns false, so that a check reads
// `return MostrarRechazo(this, *rechazo);`.
bool MostrarRechazo(QWidget* ventana, const Rechazo& rechazo);
}  // namespace core

// The C.U.I.T. check (core::Verifica_Cuit): on refusal shows its message (OK only, exclamation, title
// "Error") and returns false.
bool Valida_Cuit(const QString& cuit);
// The registration-number check (core::Verifica_Inscripcion): on refusal shows its message and returns
// false.
bool Valida_Inscripcion(const QString& numero);

// Clears the data field (ui::kDataField) of every data combo (ui::DataCombo) on the window, however deep
// in tabs and frames, so that none of them writes into its recordset any more; the Cancel buttons call it
// before dropping a pending row. Controls of every other class keep their binding.
void Desvincula_Controles(QWidget* form);
// The same over a list of the window's data combos.
void Desvincula_Controles(const QList<QObject*>& combos);
template <typename T>
void Desvincula_Controles(const QList<T*>& combos) {
  QList<QObject*> list;
  list.reserve(combos.size());
  for (T* c : combos) list.append(c);
  Desvincula_Controles(list);
}

// After a new rectification n of an annual declaration has been stored (its header and its empty payments
// row), offers to copy declaration n - 1 of the active taxpayer and year into it. pAnioDDJJ and pNroDDJJ
// are the texts of the new declaration's year and number, read by their leading numbers. Number 0 does
// nothing; otherwise asks "Migración de Datos" (Yes/No, default No) and on Yes copies
// (core::Copiar_Datos_DDJJ) inside the caller's transaction; a failure throws db::DbError.
void Migrar_Datos_DDJJ(const QString& pAnioDDJJ, const QString& pNroDDJJ);
