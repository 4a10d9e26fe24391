#pragma once
// One program per folder: VORKAL and its updater each hold a lock file ("VORKAL.lck") beside the
// database while they run. A program that finds the lock taken says which program holds it, naming the
// folder, and ends before touching the database; so the updater never rewrites the tables under a
// running VORKAL, nor VORKAL opens a database the updater is rewriting. A lock left by a program that
// ended without releasing it (a crash) is taken over.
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

  // Takes the folder's lock. When it cannot, returns the refusal to show (TextoCarpetaEnUso, or
  // kSinBloqueo when the lock file cannot be made at all) and holds nothing; an empty text when taken.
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

// The refusal for a folder held by the program of that name (the updater by its name, VORKAL by any
// other).
QString TextoCarpetaEnUso(const QString& aplicacion, const QString& carpeta);

}  // namespace sys
