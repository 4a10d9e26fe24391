#pragma once
// The windows of this library that the main menu opens by form name (shell/ventanas.h).

namespace registers {

// Registers the reference registers (due dates, quotes, providers, withholding agents) and the
// taxpayer's activities and firm members. Called once from main().
void RegistrarVentanas();

}  // namespace registers
