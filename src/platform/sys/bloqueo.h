#pragma once
// One program per folder: VORKAL and its updater each hold the folder's lock while they run. A program
// that finds the lock taken says which program holds it, naming the folder, and ends before touching the
// database; so the updater never rewrites the tables under a running VORKAL, nor VORKAL opens a database
// the updater is rewriting.
//
// The lock is the operating system's: an exclusive flock() on the holder's own descriptor of the file
// "VORKAL.lck" in the folder. The kernel releases it when the process ends, however it ends (a crash, a
// kill), so no lock is ever stale and nothing is taken over or removed: the file stays in the folder for
// good. What the file holds (the holder's process number, program and machine, one a line) is written
// once the lock is held and read only to word the refusal.
//
// The file is opened without following a link and without blocking, and locked only when it is a
// regular file: a folder, a link or a special file (a pipe, a device) of that name is refused at once
// and left where it is, and so is a file this user may not open; the box says which file and why.
#include <QString>

namespace sys {

class BloqueoCarpeta {
 public:
  BloqueoCarpeta() = default;
  ~BloqueoCarpeta();  // releases the lock (closes its descriptor)
  BloqueoCarpeta(const BloqueoCarpeta&) = delete;
  BloqueoCarpeta& operator=(const BloqueoCarpeta&) = delete;

  // Takes the folder's lock. When it cannot, returns the refusal to show and holds nothing (NumeroError()
  // then gives the number of the box's title, 0 for the plain "Atención" one); an empty text when taken.
  // The descriptor is not inherited by the programs this one starts.
  QString Tomar(const QString& carpeta);
  bool Tomado() const { return fd_ >= 0; }
  int NumeroError() const { return numeroError_; }

 private:
  int fd_ = -1;
  int numeroError_ = 0;
};

inline const QString kArchivoBloqueo = QStringLiteral("VORKAL.lck");
// The updater's program name (the lock file records the name of the program that holds it).
inline const QString kNombreActualizador = QStringLiteral("Revoduvudoze");

// %1: the program that holds the folder ("VORKAL" or the updater), %2: the folder.
inline const QString kCarpetaEnUso =
    QStringLiteral("Atención !!!  %1 ya está abierto en la carpeta %2.\r\n"
                   "Use el programa que está abierto; este se cerrará.");

// The lock is held but its file does not say by which program (it is being written right now, or it
// was written by no program of the system). %1: the folder.
inline const QString kCarpetaEnUsoSinDueno =
    QStringLiteral("Atención !!!  Otro programa del sistema ya está abierto en la carpeta %1.\r\n"
                   "Use el programa que está abierto; este se cerrará.");

// %1: the folder (it does not exist, say, or cannot be written).
inline const QString kSinBloqueo =
    QStringLiteral("Atención !!!  No se puede crear el archivo de bloqueo en la carpeta %1.\r\n"
                   "El sistema se cerrará.");

// %1: the folder.
inline const QString kCarpetaConNombreDeBloqueo =
    QStringLiteral("Atención !!!  En la carpeta %1 hay una carpeta llamada VORKAL.lck, el nombre del archivo "
                   "de bloqueo del sistema.\r\n"
                   "Cambie el nombre de esa carpeta o muévala a otro lugar y vuelva a abrir el programa; este "
                   "se cerrará.");

// %1: the folder.
inline const QString kEnlaceConNombreDeBloqueo =
    QStringLiteral("Atención !!!  En la carpeta %1, VORKAL.lck, el nombre del archivo de bloqueo del sistema, es "
                   "un enlace a otro archivo.\r\n"
                   "Cambie el nombre de ese enlace o muévalo a otro lugar y vuelva a abrir el programa; este se "
                   "cerrará.");

// A pipe, a device or a socket. %1: the folder.
inline const QString kEspecialConNombreDeBloqueo =
    QStringLiteral("Atención !!!  En la carpeta %1, VORKAL.lck, el nombre del archivo de bloqueo del sistema, es "
                   "un archivo especial (una tubería o un dispositivo), no un archivo común.\r\n"
                   "Cambie el nombre de ese archivo o muévalo a otro lugar y vuelva a abrir el programa; este se "
                   "cerrará.");

// %1: the lock file.
inline const QString kBloqueoSinPermiso =
    QStringLiteral("Atención !!!  No tiene permiso para abrir el archivo de bloqueo %1.\r\n"
                   "Pida a quien lo creó que le dé permiso de lectura y escritura sobre ese archivo y vuelva a "
                   "abrir el programa; este se cerrará.");

// %1: the lock file, %2: the system's reason.
inline const QString kBloqueoDiscoLleno =
    QStringLiteral("Disco lleno: no se pudo crear el archivo de bloqueo %1 (%2).\r\n"
                   "Libere espacio en el disco y vuelva a abrir el programa; este se cerrará.");

// The file opened but the system refuses to lock it (a network folder mounted without locks).
// %1: the lock file, %2: the system's reason.
inline const QString kBloqueoNoDisponible =
    QStringLiteral("Atención !!!  No se puede bloquear el archivo %1 (%2).\r\n"
                   "El sistema se cerrará.");

// The refusal for a folder held by the program of that name (the updater by its name, VORKAL by any
// other).
QString TextoCarpetaEnUso(const QString& aplicacion, const QString& carpeta);

// The refusal for a lock file that cannot be opened, from the system's error number (errno) of the open:
// the text, and the number of the box's title (0: the plain "Atención" box; a full disk: the number of
// the program's disk-full error). carpeta and ruta as the user sees them.
struct RechazoBloqueo {
  QString texto;
  int numero = 0;
};
RechazoBloqueo RechazoApertura(int error, const QString& carpeta, const QString& ruta);

// The refusal for a lock held by another program, from what its lock file holds.
QString RechazoTomado(const QByteArray& contenido, const QString& carpeta);

}  // namespace sys
