#pragma once
// The windows of this library that the main menu opens by form name (shell/ventanas.h).

namespace importacion {

// Registers the imports' windows. Called once from main().
void RegistrarVentanas();

}  // namespace importacion
