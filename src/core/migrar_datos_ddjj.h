#pragma once
// Migrar_Datos_DDJJ: after a new rectification n of an annual declaration has been stored (its header
// and its empty payments row), offers to copy declaration n - 1 of the same taxpayer and year into it.
#include <QString>

// The leading-number conversion of the declaration boxes: the value of the digits at the start of the
// text (blanks around ignored), 0 when it does not start with one: "2005" 2005, "12abc" 12, "" 0.
int Valor_Inicial(const QString& texto);

// pAnioDDJJ and pNroDDJJ are the texts of the new declaration's year and number (their leading
// numbers count). Number 0 does nothing. Otherwise asks "Migración de Datos" (Yes/No, default No) and
// on Yes copies declaration n - 1's rows into n. Runs on the data environment's connection inside the
// caller's transaction; a failure throws db::DbError and the caller rolls everything back.
void Migrar_Datos_DDJJ(const QString& pAnioDDJJ, const QString& pNroDDJJ);
