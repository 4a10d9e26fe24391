/*
 * Ties the name frmImpresionDDJJAnual to Mostrar, so opening by name runs that static function.
 */
#include "annual_print/registro_ventanas.h"

#include "annual_print/frmimpresionddjjanual.h"
#include "shell/ventanas.h"

namespace annual_print {

void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmImpresionDDJJAnual"), &frmImpresionDDJJAnual::Mostrar);
}

}  // namespace annual_print
