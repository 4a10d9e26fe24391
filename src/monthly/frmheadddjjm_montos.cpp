// The tab "Monto Imponible" of frmHeadDDJJm: the declarations' amounts panel over the chosen advance.
#include "declaraciones/panel_montos.h"
#include "monthly/frmheadddjjm.h"

namespace monthly {

void frmHeadDDJJm::Cargar_Montos_Imponibles() { Montos->Cargar_Montos_Imponibles(); }

void frmHeadDDJJm::RefrescaAlicuota() { Montos->RefrescaAlicuota(); }

}  // namespace monthly
