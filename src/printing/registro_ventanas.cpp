/*
 * Ties two form names to the static functions that show their windows, so that openers need only
 * the name.
 */
#include "printing/registro_ventanas.h"

#include "printing/frmimpresion.h"
#include "printing/frmimpresionddjjmensual01.h"
#include "shell/ventanas.h"

namespace printing {

void RegistrarVentanas() {
  core::RegistrarVentana(frmImpresionDDJJMensual01::kFormName, &frmImpresionDDJJMensual01::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmImpresion"), &frmImpresion::Mostrar);
}

}  // namespace printing
