#pragma once
// The active window and bringing a window to the front (the report preview after a print).
class QWidget;

namespace ui {

// The window that is active at this moment (the one with the keyboard focus, or the modal window being
// shown); nullptr when the program has none.
QWidget* Ventana_Activa();

// Puts the window on top of the others and activates it, without moving or resizing it; a minimized
// window is restored. nullptr, or a window that is not shown, does nothing.
void Ventana_Al_Frente(QWidget* window);

}  // namespace ui
