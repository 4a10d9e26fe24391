#include "printing/registro_ventanas.h"

#include "printing/frmimpresion.h"
#include "shell/ventanas.h"

namespace printing {

void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmImpresion"), &frmImpresion::Mostrar);
}

}  // namespace printing
