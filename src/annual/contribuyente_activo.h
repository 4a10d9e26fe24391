#pragma once
// What the annual declaration windows read of the active taxpayer (the current row of
// rsContribuyentes) and of the declarations on file, through the data environment's commands.
#include <QVariant>

#include "annual/reglas_ddjj.h"

namespace annual {

// The active taxpayer's number; Null when none is active.
QVariant NIbrutosActivo();
// Its registration and cessation dates (invalid when it has none, or when none is active).
FechasContribuyente FechasContribuyenteActivo();
// Whether the year has rates (command CheckAlicuotasxActividad).
bool AnioConAlicuotas(int anio);
// The number a new declaration of the taxpayer and year takes (command ObtieneUltimoNroDDJJ).
Numeracion NumeroParaAnio(const QVariant& nib, int anio);

}  // namespace annual
