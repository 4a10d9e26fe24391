/*
 * Ties form names to the functions that open the windows, so that a caller can open one knowing
 * only its name.
 */
#include "registers/registro_ventanas.h"

#include "registers/frmactividadesxcontribuyente.h"
#include "registers/frmagenteretencion.h"
#include "registers/frmcotizacion.h"
#include "registers/frmintegrantes.h"
#include "registers/frmproveedores.h"
#include "registers/frmvencimientos.h"
#include "shell/ventanas.h"

namespace registers {

void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmVencimientos"), &frmVencimientos::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmCotizacion"), &frmCotizacion::Mostrar);
  // A lambda and a plain function address serve alike here: each receives the parent and the help
  // context explicitly, as default arguments are not part of a function's type.
  core::RegistrarVentana(QStringLiteral("frmProveedores"), [](QWidget* p, int h) { frmProveedores::Mostrar(p, h); });
  core::RegistrarVentana(QStringLiteral("frmAgenteRetencion"),
                         [](QWidget* p, int h) { frmAgenteRetencion::Mostrar(p, h); });
  core::RegistrarVentana(QStringLiteral("frmActividadesxContribuyente"), &frmActividadesxContribuyente::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmIntegrantes"), &frmIntegrantes::Mostrar);
}

}  // namespace registers
