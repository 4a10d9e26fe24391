#pragma once
// The windows of this library that the main menu opens by form name (shell/ventanas.h).

namespace monthly {

// Registers the monthly declaration window (frmHeadDDJJm) and the print selector
// (frmImpresionDDJJMensual). Called once from main().
void RegistrarVentanas();

}  // namespace monthly
