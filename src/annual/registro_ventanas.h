#pragma once
// The windows of the annual declarations, for the main menu and the other windows that open them by
// form name: "frmHeadDDJJ" (the annual declaration window) and "frmNDDJJAnual" (the new-declaration
// dialog).
namespace annual {

void RegistrarVentanas();

}  // namespace annual
