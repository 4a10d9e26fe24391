#pragma once
// The printing windows the main menu opens by name.

namespace printing {

void RegistrarVentanas();

}  // namespace printing
