/*
 * Ties two form names to the functions that show their windows.
 */
#include "annual/registro_ventanas.h"

#include "annual/frmheadddjj.h"
#include "annual/frmnddjjanual.h"
#include "shell/ventanas.h"

namespace annual {

void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmHeadDDJJ"), &frmHeadDDJJ::Mostrar);
  // The lambda drops the int argument, which this dialog has no use for, and the result of
  // Mostrar.
  core::RegistrarVentana(QStringLiteral("frmNDDJJAnual"), [](QWidget* parent, int) { frmNDDJJAnual::Mostrar(parent); });
}

}  // namespace annual
