#pragma once
// The program's application object. Handlers catch their own errors where they are wired (ui::Guard,
// ui::Connect and the On... wirings of events.h): Qt's event dispatch must never be unwound by an
// exception. notify() is only the last resort for a handler that was wired some other way: it logs the
// receiver and the event that let the error through, so that the wiring can be mended, and shows the
// description in a message box instead of ending the program.
#include <QApplication>
#include <functional>

namespace sys {
class BloqueoCarpeta;
}

namespace ui {

// Ends the program at once, without any window's closing handler (nothing is saved on the way out), with
// the given exit status: 0 when the program has done its work, non-zero when its start was refused or
// failed. A test puts a function of its own in its place; an empty function puts the real end back.
void EndProgram(int status = 0);
void SetEndProgram(std::function<void()> end);

// Qt's own texts (the standard dialogs' buttons and labels, the boxes' context menus, the file dialogs)
// in Spanish: installs Qt's Spanish catalogue from Qt's translations folder. False, and nothing installed,
// when the catalogue is not there. Both programs' application objects call it as they start.
bool InstalarTraduccionesQt();

// One program per folder and per database, for VORKAL and its updater alike: takes the folder's lock
// (and, when the folder's database is a link, the lock of the folder where it really is) into the given
// holder, which keeps it for as long as it lives (sys::BloqueoCarpeta), and once it is held registers it
// as the program's lock (sys::CarpetaDelPrograma then gives the folder held, wherever it is moved),
// finishes the renamings a committed import recorded (db::TerminarRenombres) and removes the work files
// a program of the system left in the folder when it was cut short (sys::BorrarRestos), both in the
// folder held. When
// another program holds the folder, or the lock file cannot be opened or locked, shows why and what to
// do in a critical box ("Atención"; "Error 61" for a full disk) and returns false: the caller ends
// without touching the folder. It never throws: a failure of the system while the lock is taken is
// refused in the box with its reason.
bool TomarCarpeta(sys::BloqueoCarpeta& bloqueo, const QString& carpeta);

class Application : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) { InstalarTraduccionesQt(); }
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
