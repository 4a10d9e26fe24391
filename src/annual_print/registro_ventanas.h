#pragma once

namespace annual_print {

// Registers the annual printing window with the window registry (shell/ventanas.h).
void RegistrarVentanas();

}  // namespace annual_print
