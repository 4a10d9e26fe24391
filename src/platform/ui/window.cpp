/*
 * Finds the program's active window and brings a given window to the front.
 */
#include "platform/ui/window.h"

#include <QApplication>
#include <QWidget>

namespace ui {

QWidget* Ventana_Activa() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return QApplication::activeModalWidget();
}

void Ventana_Al_Frente(QWidget* window) {
  if (!window) return;
  // Any widget inside a window will do: its top-level window is the one raised.
  window = window->window();
  if (!window->isVisible()) return;
  // Clearing just this bit lets a maximized window come back maximized.
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->raise();
  window->activateWindow();
}

}  // namespace ui
