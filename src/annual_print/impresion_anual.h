#pragma once
// The annual form and its annexes: Imprimir_DDJJ_Anual loads the chosen declaration's lines, payments,
// withholdings and providers, computes the monthly tax and minimums and the control number, fills the
// four work tables of the form (tmpHoja, tmpRubroII, tmpRubroIII, tmpTRubroIII) in one transaction, and
// prints annex A (providers, when there are any), annex B (withholdings, when there are any) and the
// form through the main window's report control, in that order.
#include <QDate>
#include <QString>
#include <vector>

#include "annual_print/calculo_anual.h"

namespace db {
class Recordset;
}

namespace annual_print {

inline const QString kSinLugar = QStringLiteral("Atención !!! Debe ingresar donde fué emitido");
inline const QString kSinMontos = QStringLiteral("Atención !!! La Declaración Jurada no posee Montos Imponibles");
inline const QString kSinIntegrantes =
    QStringLiteral("Atención !!! El contribuyente no posee Integrantes de Firma cargados");

inline const QString kTituloAnexoA = QStringLiteral("Anexo A (Proveedores)");
inline const QString kTituloAnexoB = QStringLiteral("Anexo B (Retenciones)");
inline const QString kTituloFormulario = QStringLiteral("Impresión de la DD.JJ. Anual");

// The declaration to print and what the window adds: the place and date of issue.
struct PedidoImpresion {
  qint64 NIbrutos = 0;
  qint64 AnioDDJJ = 0;
  qint64 NroDDJJ = 0;
  QDate PeriodoDesde;
  QDate PeriodoHasta;
  QString Lugar;  // an empty text is refused; blanks pass
  QDate Fecha;
};

// Every line of the printing command's recordset (from its first row), Null amounts, rates and
// minimums read as 0.
std::vector<LineaAnual> LeerLineas(db::Recordset& rs);

// Prints the declaration. The checks (place of issue, lines, firm members) show their critical box and
// change nothing; a failure shows its description in a critical box and prints nothing further: while
// filling the tables it keeps them as they were; while printing, the tables hold this declaration and an
// annex already printed stays printed. True when the form was printed.
bool Imprimir_DDJJ_Anual(const PedidoImpresion& pedido);

}  // namespace annual_print
