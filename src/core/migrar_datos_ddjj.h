#pragma once
// The copy of an annual declaration's data into its next rectification: declaration n - 1 of a taxpayer
// and year into the new declaration n. Migrar_Datos_DDJJ (shell/rutinas_comunes.h) asks the user first.
#include <QVariant>

namespace core {

// Copies declaration n - 1 of the taxpayer and year into n: the taxable amounts, the payments row (its
// 25 columns over n's row, which the caller has made), the withholdings, the providers, the monthly
// advances (a mark as 1 or 0) and each advance's lines, every value as stored (Null stays Null). Runs in a
// transaction of its own, nested in the caller's when there is one: on failure it throws db::DbError and
// nothing of the copy stays. n - 1 missing is an error naming it, before anything is written. Then
// rsHeadDDJJAnual is run again for the taxpayer: unfiltered, first row current.
void Copiar_Datos_DDJJ(const QVariant& nibrutos, int anio, int nro);

}  // namespace core
