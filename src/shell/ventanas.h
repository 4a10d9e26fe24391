#pragma once
// The window registry of the main menu. The menu opens the windows of the later libraries by their form
// name, so that the shell library never links them: each library registers the functions that load and
// show its windows (modal, or modeless where the menu shows it so) in its own RegistrarVentanas(), and
// the program calls every library's RegistrarVentanas() at start (main.cpp). A menu item whose window is
// not registered says so in a plain box and the program goes on.
//
// The function receives the window that opens it (the main window), a help context number (0 means the
// window's own number) and, where the window has one, the mode to open in: the taxpayer window opens as
// the register from "&Contribuyentes ..." (help 12) and as a picker from "&Selección de Contribuyente"
// (help 30). For "frmImpresionDDJJAnual" the function does what the menu item asks of that window: year
// box set to the current year minus 1, Posiciona with the current year and taxpayer 0, shown modeless.
#include <QString>
#include <functional>

class QWidget;

namespace core {

// How a window that keeps a register opens: as the register, with its editing buttons, or as a picker
// (only browsing, Select and Exit).
enum class ModoVentana { Registro, Seleccion };

using MostrarVentanaFn = std::function<void(QWidget* parent, int helpContext)>;
using MostrarVentanaConModoFn = std::function<void(QWidget* parent, int helpContext, ModoVentana modo)>;

// Registers (or replaces) the function that shows the window of that form name; an empty function
// removes the registration. A window without modes registers the first form, which ignores the mode.
void RegistrarVentana(const QString& formName, MostrarVentanaFn show);
void RegistrarVentana(const QString& formName, MostrarVentanaConModoFn show);

// Whether a window of that form name is registered.
bool VentanaRegistrada(const QString& formName);

// Shows the window through its registered function and returns true once that function has returned;
// for a window that is not registered shows "Esta función no está disponible en esta versión." in a
// plain box and returns false. An error that escapes the window (a database error, any std::exception)
// shows its description in a critical box and returns false; the program goes on.
bool MostrarVentana(const QString& formName, QWidget* parent, int helpContext = 0,
                    ModoVentana modo = ModoVentana::Registro);

// The text of the box shown for a window that is not registered.
inline const QString kVentanaNoDisponible =
    QStringLiteral("Esta función no está disponible en esta versión.");

}  // namespace core
