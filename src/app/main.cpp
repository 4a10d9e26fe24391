// The program: the main window runs the start-up (splash, formats, database, active taxpayer) and the
// main loop; closing it ends the program.
#include <QDir>

#include "annual/registro_ventanas.h"
#include "annual_print/registro_ventanas.h"
#include "import/registro_ventanas.h"
#include "monthly/registro_ventanas.h"
#include "platform/sys/bloqueo.h"
#include "platform/ui/application.h"
#include "printing/registro_ventanas.h"
#include "registers/registro_ventanas.h"
#include "shell/frmmenu.h"
#include "taxpayers/registro_ventanas.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VORKAL"));
  // The program works in its own folder: the database, the report files and the help topics are there.
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  // One program per folder and per database, the updater included: while another holds the folder (or
  // the folder where this folder's database really is, when it is a link) this one says so and ends
  // before touching the database. The lock is held until the program ends; once it is held, the work
  // files a program cut short left in the folder are removed.
  sys::BloqueoCarpeta bloqueo;
  if (!ui::TomarCarpeta(bloqueo, QCoreApplication::applicationDirPath())) return 1;

  // Each library registers the windows the main menu opens by name: one line per library.
  taxpayers::RegistrarVentanas();
  registers::RegistrarVentanas();
  annual::RegistrarVentanas();
  monthly::RegistrarVentanas();
  importacion::RegistrarVentanas();
  printing::RegistrarVentanas();
  annual_print::RegistrarVentanas();

  core::frmMenu menu;
  QObject::connect(&menu, &core::frmMenu::inicioTerminado, &app, [](bool ok) {
    if (!ok) QCoreApplication::exit(1);
  });
  if (!menu.Form_Initialize()) return 1;
  return app.exec();
}
