#pragma once
// The windows of this library that the main menu opens by form name (shell/ventanas.h).

namespace importacion {

// Registers the import of an earlier version's data (frmImportarDatos). Called once from main().
void RegistrarVentanas();

}  // namespace importacion
