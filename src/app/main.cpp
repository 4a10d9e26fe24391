// The program: the main window runs the start-up (splash, formats, database, active taxpayer) and the
// main loop; closing it ends the program.
#include <QDir>

#include "core/bloqueo.h"
#include "core/frmmenu.h"
#include "core/ventanas.h"
#include "import/frmimportardatos.h"
#include "platform/ui/application.h"
#include "registers/frmactividadesxcontribuyente.h"
#include "registers/frmagenteretencion.h"
#include "registers/frmcotizacion.h"
#include "registers/frmintegrantes.h"
#include "registers/frmproveedores.h"
#include "registers/frmvencimientos.h"
#include "taxpayers/frmcontribuyente.h"

namespace {

// ---- The windows the main menu opens, one line per window as their libraries are added.
// Each library offers a function that registers its windows with core::RegistrarVentana; a menu item
// whose window is not registered says that the function is not available.
void RegistrarVentanas() {
  core::RegistrarVentana(QStringLiteral("frmContribuyente"), [](QWidget* parent, int helpContext) {
    taxpayers::frmContribuyente::Mostrar(parent, helpContext);
  });
  core::RegistrarVentana(QStringLiteral("frmVencimientos"), &registers::frmVencimientos::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmCotizacion"), &registers::frmCotizacion::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmProveedores"),
                         [](QWidget* p, int h) { registers::frmProveedores::Mostrar(p, h); });
  core::RegistrarVentana(QStringLiteral("frmAgenteRetencion"),
                         [](QWidget* p, int h) { registers::frmAgenteRetencion::Mostrar(p, h); });
  core::RegistrarVentana(QStringLiteral("frmActividadesxContribuyente"),
                         &registers::frmActividadesxContribuyente::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmIntegrantes"), &registers::frmIntegrantes::Mostrar);
  core::RegistrarVentana(QStringLiteral("frmImportarDatos"), &importacion::frmImportarDatos::Mostrar);
}

}  // namespace

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VORKAL"));
  // The program works in its own folder: the database, the report files and the help topics are there.
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  // One program per folder: a second one says so and ends before touching the database.
  core::BloqueoCarpeta bloqueo;
  if (!bloqueo.Tomar(QCoreApplication::applicationDirPath())) return 1;
  RegistrarVentanas();

  core::frmMenu menu;
  QObject::connect(&menu, &core::frmMenu::inicioTerminado, &app, [](bool ok) {
    if (!ok) QCoreApplication::exit(1);
  });
  if (!menu.Form_Initialize()) return 1;
  return app.exec();
}
