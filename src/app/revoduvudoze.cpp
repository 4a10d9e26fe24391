// The updater: upgrades the database of the program folder, installs the bar-code font and refreshes the
// reference tables from the update database beside it. It takes no arguments and starts nothing.
#include <QDir>

#include "platform/sys/nombres.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"
#include "updater/form1.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);
  QApplication::setApplicationName(sys::kNombreActualizador);
  ui::SetProgramTitle(sys::kNombreActualizador);
  // The program works in its own folder, where the user's database and the update database lie.
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  actualizacion::Form1 form;
  form.show();
  if (!form.Form_Load()) return 1;
  return app.exec();
}
