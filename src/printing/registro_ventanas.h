#pragma once
// The windows of this library that the menu and the print starters open by form name (shell/ventanas.h).

namespace printing {

// Registers the monthly payment form and the forms window. Called once from main().
void RegistrarVentanas();

}  // namespace printing
