#pragma once
// The window registry of the main menu. The menu opens the windows of the later libraries by their form
// name, so that the core library never links them: each library registers a function that loads and
// shows its window (modal, or modeless where the menu shows it so), and the program registers them all
// at start (RegistrarVentanas in the program's main.cpp). A menu item whose window is not registered
// says so in a plain box and the program goes on.
//
// The function receives the window that opens it (the main window) and a help context number: 0 means
// the window's own number; the taxpayer window is opened with 30 as the picker and 12 as the register.
// For "frmImpresionDDJJAnual" the function does what the menu item asks of that window: year box set to
// the current year minus 1, Posiciona with the current year and taxpayer 0, shown modeless.
#include <QString>
#include <functional>

class QWidget;

// The taxpayer window opens as the register (true) or as a picker (false). The two taxpayer menu items
// set it; the declaration windows and the forms window set it false before using the picker; the
// taxpayer window reads it when it loads.
extern bool ModoAdministracion;

namespace core {

using ::ModoAdministracion;

using MostrarVentanaFn = std::function<void(QWidget* parent, int helpContext)>;

// Registers (or replaces) the function that shows the window of that form name; an empty function
// removes the registration.
void RegistrarVentana(const QString& formName, MostrarVentanaFn show);

// Whether a window of that form name is registered.
bool VentanaRegistrada(const QString& formName);

// Shows the window through its registered function and returns true once that function has returned;
// for a window that is not registered shows "Esta función no está disponible en esta versión." in a
// plain box and returns false. An error that escapes the window (a database error, any std::exception)
// shows its description in a critical box and returns false; the program goes on.
bool MostrarVentana(const QString& formName, QWidget* parent, int helpContext = 0);

// The text of the box shown for a window that is not registered.
inline const QString kVentanaNoDisponible =
    QStringLiteral("Esta función no está disponible en esta versión.");

}  // namespace core
