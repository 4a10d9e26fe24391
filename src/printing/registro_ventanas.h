#pragma once
// The windows of this library that the print starters open by form name (shell/ventanas.h).

namespace printing {

// Registers the monthly payment form. Called once from main().
void RegistrarVentanas();

}  // namespace printing
