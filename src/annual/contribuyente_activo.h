#pragma once
// What the annual declaration windows read of the active taxpayer (the current row of
// rsContribuyentes) and of the declarations on file, through the data environment's commands.
#include <QString>
#include <QVariant>
#include <functional>

#include "annual/reglas_ddjj.h"

namespace annual {

// The active taxpayer's number; Null when none is active.
QVariant NIbrutosActivo();
// Its registration and cessation dates (invalid when it has none, or when none is active).
FechasContribuyente FechasContribuyenteActivo();
// Runs a declaration's save (its statements in one db::Transaction) and reports a failure: a duplicate
// key with the window's "... Existente" message in a critical box titled "Atención", any other error with
// its own description (and that of a rollback that failed). Returns whether the save went through.
bool Grabar_Con_Mensaje(const std::function<void()>& grabar, const QString& existente);
// Whether the year has rates (command CheckAlicuotasxActividad).
bool AnioConAlicuotas(int anio);
// The number a new declaration of the taxpayer and year takes (command ObtieneUltimoNroDDJJ).
Numeracion NumeroParaAnio(const QVariant& nib, int anio);

}  // namespace annual
