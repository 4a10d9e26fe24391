#pragma once
// Posting a monthly advance into its annual declaration ("afectar"), and attaching or detaching one by
// hand. Posting writes the month's payment date and deposited amount into the declaration's payments
// row, replaces the month's taxable amounts in the annual rows with the advance's lines, records the
// carried balance of the month and marks the advance as posted; detaching takes the month out again.
//
// Each operation runs in one transaction and re-reads the advance's mark inside it, so a failure half
// way leaves nothing written (the advance stays as it was) and a retry never counts money twice. A
// failure is raised to the caller (db::DbError) after the rollback; the windows show its description.
#include <QString>
#include <QVariant>
#include <vector>

#include "core/currency.h"

namespace db {
class Recordset;
}

namespace monthly {

// The month columns of the annual tables: "Imponible3", "Unidades3", "Fecha_3", "Depositado_3".
QString ColumnaImponible(int mes);
QString ColumnaUnidades(int mes);
QString ColumnaFecha(int mes);
QString ColumnaDepositado(int mes);

// An advance as posting reads it (Null amounts read as 0).
struct Anticipo {
  qint64 NIbrutos = 0, AnioDDJJ = 0, NroDDJJ = 0, Mes = 0, NroAnticipo = 0;
  QVariant FechaPago;
  Currency TotalPago, OtrosAnticipos, OtrosPagos, Saldo, TotalRetenciones, SaldoAnterior;
  bool Marca = false;
};
Anticipo LeerAnticipo(const db::Recordset& rs);

// One taxable-amount line of an advance (the columns of ImpresionDDJJMovMensual that posting writes).
struct LineaAfectar {
  qint64 Actividad = 0, Alicuota = 0;
  Currency ImponibleMensual;
  qint64 Unidades = 0;
  QVariant Nomenclador;
};
// Every line of the recordset, from its first row; the recordset is left on its first row.
std::vector<LineaAfectar> LeerLineas(db::Recordset& rs);

// The posting after a print (the monthly window's print button and the print selector). The current
// row of rsHeadDDJJMensual is the advance. Runs ImpresionDDJJMovMensual for it, re-runs HeadDDJJMensual
// for its declaration, and posts when the answer is 6 (Yes) and the advance is not posted; any other
// answer writes nothing. On return, also after the posting's writes failed, rsHeadDDJJMensual lists
// every advance of the declaration, unfiltered, on its first row, and rsImpresionDDJJMovMensual holds
// the advance's lines; a command that fails to run leaves its recordset closed.
void AfectarDDJJMensual(int& pRespuesta);

// Attaching by hand: the advance is the current row of rsHeadDDJJMensual, its lines those loaded in
// rsImpresionDDJJMovMensual. As the posting, except that the month's deposited amount is what the
// payments row already holds plus the advance's TotalPago. Refused (an error) when the advance was
// posted meanwhile.
void Afectar_A_Mano();

// Detaching by hand: zero for the month in the annual rows of the advance's lines, the year's other
// payments less the last posted version's, the month's payment date and deposited amount cleared, the
// month's carried balance back to the chosen advance's SaldoAnterior, and every posted version of the
// month back to unposted with its money columns cleared. Nothing happens when no version is posted.
void Desafectar_A_Mano();

}  // namespace monthly
