#pragma once
// What a check says when it refuses: the message the user reads, the box's icon and its title. The
// domain's checks return it instead of showing it, so that they run and are tested without windows; the
// window (or the routine of the same name in the shell library) shows it in a box.
#include <QString>
#include <optional>

namespace core {

// The title of every box that refuses what the user did ("Atención"): checks, duplicate keys, missing
// choices. Defined here once; every window and rule names it.
inline const QString kTituloAtencion = QStringLiteral("Atención");

// The icon of the box, with the values of the message box styles, so that a style is buttons | icon.
enum class Icono : int { Ninguno = 0, Critico = 16, Pregunta = 32, Exclamacion = 48, Informacion = 64 };

struct Aviso {
  QString mensaje;
  Icono icono = Icono::Ninguno;
  QString titulo;  // empty: the program's own title
};

// The outcome of a check: nothing when it passes, the refusal otherwise.
using Resultado = std::optional<Aviso>;

}  // namespace core
