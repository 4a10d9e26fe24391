#pragma once
// The windows of this library that the main menu opens by form name (shell/ventanas.h).

namespace taxpayers {

// Registers frmContribuyente (in the mode the menu item asks for). Called once from main().
void RegistrarVentanas();

}  // namespace taxpayers
