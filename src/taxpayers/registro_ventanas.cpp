/*
 * Ties the form name frmContribuyente to a callback that shows the taxpayer window, swapping the
 * mode and help context into Mostrar's order.
 */
#include "taxpayers/registro_ventanas.h"

#include "shell/ventanas.h"
#include "taxpayers/frmcontribuyente.h"

namespace taxpayers {

void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmContribuyente"),
                         core::MostrarVentanaConModoFn([](QWidget* parent, int helpContext, core::ModoVentana modo) {
                           frmContribuyente::Mostrar(parent, modo, helpContext);
                         }));
}

}  // namespace taxpayers
