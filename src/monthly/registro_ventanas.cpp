/*
 * Ties each form name to the static Mostrar function that opens its window, so callers need only
 * the name.
 */
#include "monthly/registro_ventanas.h"

#include "monthly/frmheadddjjm.h"
#include "monthly/frmimpresionddjjmensual.h"
#include "shell/ventanas.h"

namespace monthly {

void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmHeadDDJJm"), &frmHeadDDJJm::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmImpresionDDJJMensual"), &frmImpresionDDJJMensual::Mostrar);
}

}  // namespace monthly
