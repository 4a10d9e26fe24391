/*
 * Ties two import form names to the static functions that show them, so a window opens by its
 * name.
 */
#include "import/registro_ventanas.h"

#include "import/frmimportardatos.h"
#include "import/frmimportartexto.h"
#include "shell/ventanas.h"

namespace importacion {

void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmImportar"), &frmImportar::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmImportarDatos"), &frmImportarDatos::Mostrar);
}

}  // namespace importacion
