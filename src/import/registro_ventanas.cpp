#include "import/registro_ventanas.h"

#include "import/frmimportardatos.h"
#include "shell/ventanas.h"

namespace importacion {

void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmImportarDatos"), &frmImportarDatos::Mostrar);
}

}  // namespace importacion
