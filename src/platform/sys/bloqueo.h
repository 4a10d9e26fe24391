#pragma once
// One program per folder: VORKAL and its updater each hold a lock file ("VORKAL.lck") beside the
// database while they run. A program that finds the lock taken says which program holds it, naming the
// folder, and ends before touching the database; so the updater never rewrites the tables under a
// running VORKAL, nor VORKAL opens a database the updater is rewriting.
//
// The lock file records the process, the machine and the program that hold it (QLockFile). A lock left
// by a program that ended without releasing it (a crash) is taken over; so is a lock file that names no
// owner (empty, cut short, garbled, unreadable). A lock held on another machine that shares the folder
// names that machine and says how to free the folder; a folder that bears the lock file's name is never
// removed: the user is told to move it.
#include <QString>
#include <memory>

class QLockFile;

namespace sys {

class BloqueoCarpeta {
 public:
  BloqueoCarpeta();
  ~BloqueoCarpeta();
  BloqueoCarpeta(const BloqueoCarpeta&) = delete;
  BloqueoCarpeta& operator=(const BloqueoCarpeta&) = delete;

  // Takes the folder's lock. When it cannot, returns the refusal to show (TextoCarpetaEnUso,
  // TextoCarpetaEnOtroEquipo, kCarpetaConNombreDeBloqueo, kBloqueoIlegible, or kSinBloqueo when the lock
  // file cannot be made at all) and holds nothing; an empty text when taken.
  QString Tomar(const QString& carpeta);
  bool Tomado() const;

 private:
  std::unique_ptr<QLockFile> lock_;
};

inline const QString kArchivoBloqueo = QStringLiteral("VORKAL.lck");
// The updater's program name (the lock file records the name of the program that holds it).
inline const QString kNombreActualizador = QStringLiteral("Revoduvudoze");

// %1: the program that holds the folder ("VORKAL" or the updater), %2: the folder.
inline const QString kCarpetaEnUso =
    QStringLiteral("Atención !!!  %1 ya está abierto en la carpeta %2.\r\n"
                   "Use el programa que está abierto; este se cerrará.");

// %1: the folder (it cannot be written, say).
inline const QString kSinBloqueo =
    QStringLiteral("Atención !!!  No se puede crear el archivo de bloqueo en la carpeta %1.\r\n"
                   "El sistema se cerrará.");

// %1: the program, %2: the folder, %3: the other machine, %4: the lock file.
inline const QString kCarpetaEnOtroEquipo =
    QStringLiteral("Atención !!!  %1 está abierto en la carpeta %2 desde el equipo %3.\r\n"
                   "Ciérrelo en ese equipo. Si allí ya no está abierto, borre el archivo %4 y vuelva a abrir "
                   "el programa; este se cerrará.");

// %1: the folder.
inline const QString kCarpetaConNombreDeBloqueo =
    QStringLiteral("Atención !!!  En la carpeta %1 hay una carpeta llamada VORKAL.lck, el nombre del archivo "
                   "de bloqueo del sistema.\r\n"
                   "Cambie el nombre de esa carpeta o muévala a otro lugar y vuelva a abrir el programa; este "
                   "se cerrará.");

// %1: the lock file.
inline const QString kBloqueoIlegible =
    QStringLiteral("Atención !!!  El archivo de bloqueo %1 no indica qué programa lo tiene y no se puede "
                   "borrar.\r\n"
                   "Si ningún programa del sistema está abierto en esa carpeta, borre ese archivo y vuelva a "
                   "abrir el programa; este se cerrará.");

// The refusal for a folder held by the program of that name (the updater by its name, VORKAL by any
// other).
QString TextoCarpetaEnUso(const QString& aplicacion, const QString& carpeta);
// The refusal for a folder held from another machine (carpeta as the user sees it).
QString TextoCarpetaEnOtroEquipo(const QString& aplicacion, const QString& equipo, const QString& carpeta);

}  // namespace sys
