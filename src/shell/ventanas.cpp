// The registry of the windows the main menu opens by name.
#include "shell/ventanas.h"

#include <QHash>
#include <exception>

#include "platform/sys/error.h"
#include "platform/ui/msgbox.h"

namespace core {
namespace {

QHash<QString, MostrarVentanaConModoFn>& Registro() {
  static QHash<QString, MostrarVentanaConModoFn> registro;
  return registro;
}

}  // namespace

void RegistrarVentana(const QString& formName, MostrarVentanaConModoFn show) {
  if (show)
    Registro().insert(formName, std::move(show));
  else
    Registro().remove(formName);
}

void RegistrarVentana(const QString& formName, MostrarVentanaFn show) {
  if (!show) {
    Registro().remove(formName);
    return;
  }
  RegistrarVentana(formName, MostrarVentanaConModoFn(
                                 [show = std::move(show)](QWidget* parent, int helpContext, ModoVentana) {
                                   show(parent, helpContext);
                                 }));
}

bool VentanaRegistrada(const QString& formName) { return Registro().contains(formName); }

bool MostrarVentana(const QString& formName, QWidget* parent, int helpContext, ModoVentana modo) {
  const auto it = Registro().constFind(formName);
  if (it == Registro().constEnd()) {
    ui::MsgBox(kVentanaNoDisponible, ui::vbOKOnly);
    return false;
  }
  // A copy: the window may register others while it is shown.
  const MostrarVentanaConModoFn show = it.value();
  try {
    show(parent, helpContext, modo);
  } catch (const std::exception& e) {
    // A window that cannot load its data says why (a database error by the engine's own description, an
    // amount out of range ...); the menu goes on.
    ui::MsgBox(sys::TextoDe(e), ui::vbCritical);
    return false;
  }
  return true;
}

}  // namespace core
