#pragma once
// One program per folder: VORKAL and its updater each hold the folder's lock while they run. A program
// that finds the lock taken says which program holds it, naming the folder, and ends before touching the
// database; so the updater never rewrites the tables under a running VORKAL, nor VORKAL opens a database
// the updater is rewriting.
//
// The lock is the operating system's, and it is taken twice, always in this order: an exclusive flock()
// on a descriptor of the folder itself, and one on the holder's own descriptor of the file "VORKAL.lck"
// in the folder. The kernel releases both when the process ends, however it ends (a crash, a kill), so no
// lock is ever stale and nothing is taken over or removed: the program never deletes the file. What the
// file holds (the holder's process number, program and machine, one a line) is written once the lock is
// held and read only to word the refusal.
//
// The folder's lock is what no name can take away: no operation on the files inside the folder removes
// it, a folder holding files cannot be deleted, and a folder renamed under a running program is the same
// folder, still held (a new folder under the old name is another folder, free). It holds on local disks;
// on a network share the system refuses to lock a folder (EBADF, ENOLCK, EOPNOTSUPP) and the lock file's
// lock alone holds, as it holds between machines where the share passes locks to its server.
//
// The file is opened without following a link and without blocking, and locked only when it is a
// regular file: a folder, a link or a special file (a pipe, a device) of that name is refused at once
// and left where it is, and so is a file this user may not open; the box says which file and why. A file
// the program makes is given read permission for all (whatever the umask): reading is all another user's
// program needs to lock it.
//
// A lock file with more than one name (a hard link to the database or to a user's file, or a folder
// copied with links) is not the program's alone: it is locked all the same, but never truncated or
// written, and a program refused by it is told that the file has other names.
//
// The lock file's lock is on the file, not on its name: once a program has locked the file, the name is
// checked to still be that file (else the program starts over on the new one), and while the program
// runs a watch of its own looks at the name every second: when the name was deleted, moved or replaced,
// it takes the name again (making the file anew) before it lets go of the file it held. Everything the
// program does about its lock after the start it does relative to its descriptor of the folder, never by
// the folder's path, which may lead elsewhere by then.
//
// When the folder's database "VORKAL.mdb" is a symbolic link, the folder where the database really is
// is held as well, in the same way (its folder lock and its lock file, made there when there is none): a
// program of any folder whose database is that file is refused while one works on it. The whole folder
// is held, so a folder that keeps several databases reached by links lets one program at a time work
// on them.
//
// The database file itself is held too, where the folder where it really is could be locked (a local
// disk): an exclusive flock() on a descriptor of its own of the file, opened for reading and only when it
// is a regular file. Another name of the same file (a hard link: "ln A/VORKAL.mdb B/VORKAL.mdb", made
// before or after the program started) leads to a file already held, so a program of that other folder
// is refused. On a share the lock is not taken: there flock() becomes a record lock (fcntl), the kind
// SQLite locks the database with, and the two would meet. The descriptor stays open until the program
// ends: closing any descriptor of a file lets go of the process's record locks on it, which are SQLite's.
// The compaction puts a new file under the database's name; right after its rename it tells the lock
// (BaseReemplazada), which holds the new file and only then closes its descriptor of the old one, no
// longer the database.
//
// Whatever the program does in its folder after the start it does in the folder held, found by the
// held descriptor (CarpetaDelPrograma): a folder renamed under the running program is followed, and a
// new folder put under the old name is never touched.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include <sys/types.h>

#include "platform/sys/nombres.h"  // kArchivoBloqueo, kNombreActualizador

namespace sys {

class BloqueoCarpeta {
 public:
  BloqueoCarpeta();
  // Releases the lock (closes its descriptors). In a child this process forked without exec (which has
  // copies of the descriptors but not the watch's thread) it only closes the child's copies, and leaves
  // what it shared with the watch as it is (a wait on it, or its end, would wait for a thread that is
  // not there): the locks belong to the descriptions the parent still holds.
  ~BloqueoCarpeta();
  BloqueoCarpeta(const BloqueoCarpeta&) = delete;
  BloqueoCarpeta& operator=(const BloqueoCarpeta&) = delete;

  // Takes the folder's lock (and that of the folder where its database really is, when the database is a
  // link). When it cannot, returns the refusal to show and holds nothing (NumeroError() then gives the
  // number of the box's title, 0 for the plain "Atención" one); an empty text when taken. The
  // descriptors are not inherited by the programs this one starts.
  QString Tomar(const QString& carpeta);
  bool Tomado() const;
  int NumeroError() const { return numeroError_; }

  // The folder held, by its path as it is now (read from the held descriptor, so that a folder renamed
  // under the program is followed and a message names a real path); empty when nothing is held.
  QString Carpeta() const;

  // The name of a file of a folder held that leads to it through the held descriptor
  // ("/proc/self/fd/<folder>/<name>"), whatever the folder's path becomes; ruta (an absolute path) as it
  // is when its folder is no folder held, or without /proc.
  QString PorCarpetaTenida(const QString& ruta) const;

  // The database file was replaced by a new one under its name (the compaction's rename): holds the new
  // file, then lets go of the old one. Nothing when the database was not held (a share, no regular
  // file); when the new file cannot be held, the old one is kept.
  void RetomarBase();

 public:
  // One folder held: the program's own, or the one where its database really is (for the lock's own
  // use).
  struct Tenida {
    int carpetaFd = -1;  // the folder's descriptor, locked where the folder's file system allows
    int fd = -1;  // the lock file's descriptor, locked
    QString carpetaNativa;
    QString rutaNativa;
    QByteArray dueno;  // what its lock file says of its holder
    bool carpetaBloqueada = false;  // the folder itself is locked (a local disk, not a share)
  };

 private:
  struct Compartido;  // what the program shares with the watch: the folders held, the watch's thread
  static void Vigilar(Compartido& c);  // the watch of the lock files' names, on a thread of its own
  static void Soltar(std::vector<Tenida>& tenidas);

  std::unique_ptr<Compartido> c_;
  pid_t pid_ = 0;  // the process that took the lock (and started the watch)
  int numeroError_ = 0;
  // Set when the lock is taken, for the program's own thread (the watch never touches them): the
  // program folder's descriptor and the path it was taken by, and the database file's descriptor.
  int carpetaFd_ = -1;
  QString carpeta_;
  int baseFd_ = -1;
};

// The lock the program runs under, registered by ui::TomarCarpeta once it is held (and taken away by its
// destructor): what the program's later work by path asks.
void RegistrarBloqueoDelPrograma(BloqueoCarpeta* bloqueo);
// The program's folder as it is now, when the program holds it (BloqueoCarpeta::Carpeta); empty otherwise.
QString CarpetaDelPrograma();
// The name through the folder held of a file of the program's held folders
// (BloqueoCarpeta::PorCarpetaTenida of the program's lock); ruta as it is when the program holds no lock.
// The database layer names a database to the engine by it, so that the journal the engine makes and
// deletes by name beside it at every write stays in the folder held when that folder is renamed.
QString PorCarpetaTenida(const QString& ruta);
// The database file was replaced under its name (BloqueoCarpeta::RetomarBase of the program's lock);
// nothing when the program holds no lock.
void BaseReemplazada();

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

// Another user's file. %1: the lock file.
inline const QString kBloqueoSinPermiso =
    QStringLiteral("Atención !!!  No tiene permiso para abrir el archivo de bloqueo %1.\r\n"
                   "Pida a quien lo creó que le dé permiso de lectura sobre ese archivo y vuelva a abrir el "
                   "programa; este se cerrará.");

// The user's own file, made unreadable. %1: the lock file.
inline const QString kBloqueoPropioSinPermiso =
    QStringLiteral("Atención !!!  No tiene permiso para abrir el archivo de bloqueo %1, que es suyo.\r\n"
                   "Cambie los permisos de ese archivo para que usted pueda leerlo y vuelva a abrir el "
                   "programa; este se cerrará.");

// The lock file has other names and a program holds it (in this folder, or in another folder or under
// another name that is the same file). Only closing that program is advised: folders copied with links
// share their database too, and the shared lock keeps two programs off it. %1: the lock file.
inline const QString kBloqueoCompartido =
    QStringLiteral("Atención !!!  El archivo de bloqueo %1 tiene otros nombres: es el mismo archivo que otro "
                   "de esta carpeta o de otra (un enlace, o una copia de la carpeta hecha con enlaces), y un "
                   "programa del sistema lo tiene tomado.\r\n"
                   "Cierre ese programa y vuelva a abrir el programa; este se cerrará.");

// The lock file's name kept changing while the program took it. %1: the lock file.
inline const QString kBloqueoCambiante =
    QStringLiteral("Atención !!!  El archivo de bloqueo %1 cambió una y otra vez mientras se lo tomaba.\r\n"
                   "Vuelva a abrir el programa; este se cerrará.");

// %1: the lock file, %2: the system's reason.
inline const QString kBloqueoDiscoLleno =
    QStringLiteral("Disco lleno: no se pudo crear el archivo de bloqueo %1 (%2).\r\n"
                   "Libere espacio en el disco y vuelva a abrir el programa; este se cerrará.");

// The file opened but the system refuses to lock it. %1: the lock file, %2: the system's reason.
inline const QString kBloqueoNoDisponible =
    QStringLiteral("Atención !!!  No se puede bloquear el archivo %1 (%2).\r\n"
                   "El sistema se cerrará.");

// The file opened but its folder's share does not support locks (a network folder mounted without
// them): what the user can do. %1: the lock file, %2: the system's reason.
inline const QString kBloqueoSinSoporte =
    QStringLiteral("Atención !!!  No se puede bloquear el archivo %1 (%2).\r\n"
                   "Pida a quien administra la red que monte la carpeta compartida con bloqueos de archivos, o "
                   "copie la carpeta del sistema a un disco de este equipo, y vuelva a abrir el programa; este "
                   "se cerrará.");

// The folder's database is a link, and another program of the system holds the folder where the
// database really is (it works on that database from there, or from another folder whose database is a
// link to it too, or on another database of that folder reached the same way).
// %1: the folder, %2: the database the link leads to.
inline const QString kBaseEnlazadaEnUso =
    QStringLiteral("Atención !!!  La base de datos VORKAL.mdb de la carpeta %1 es un enlace a %2, y otro programa "
                   "del sistema ya está trabajando en la carpeta donde está esa base de datos.\r\n"
                   "Use el programa que está abierto; este se cerrará.");

// The folder's database is the same file as another folder's database (another name of the file: a hard
// link, or folders copied with links), and a program of the system works on it from there. %1: the
// folder.
inline const QString kBaseCompartida =
    QStringLiteral("Atención !!!  La base de datos VORKAL.mdb de la carpeta %1 es el mismo archivo que la base de "
                   "datos de otra carpeta (el mismo archivo con otro nombre), y un programa del sistema la tiene "
                   "abierta.\r\n"
                   "Cierre ese programa y vuelva a abrir el programa; este se cerrará.");

// The folder is held by a program of another folder whose database is a link to this folder's database.
// %1: that program ("VORKAL" or the updater), %2: its folder, %3: this folder.
inline const QString kCarpetaEnUsoPorEnlace =
    QStringLiteral("Atención !!!  %1 ya está abierto en la carpeta %2 y trabaja sobre la base de datos de la "
                   "carpeta %3 (la base de datos de %2 es un enlace a ella).\r\n"
                   "Use el programa que está abierto; este se cerrará.");

// The refusal for a folder held by the program of that name (the updater by its name, VORKAL by any
// other).
QString TextoCarpetaEnUso(const QString& aplicacion, const QString& carpeta);

// The refusal for a lock file that cannot be opened, from the system's error number (errno) of the open:
// the text, and the number of the box's title (0: the plain "Atención" box; a full disk: the number of
// the program's disk-full error). carpeta and ruta as the user sees them; propio: the file belongs to
// this user (a permission refused is then the user's own to change).
struct RechazoBloqueo {
  QString texto;
  int numero = 0;
};
RechazoBloqueo RechazoApertura(int error, const QString& carpeta, const QString& ruta, bool propio = false);

// The refusal for a lock held by another program, from what its lock file holds.
QString RechazoTomado(const QByteArray& contenido, const QString& carpeta);

// The refusal for a lock file the system refuses to lock, from the system's error number (errno) of the
// flock: a share without lock support says what to do. ruta: the lock file as the user sees it.
QString RechazoSinBloqueo(int error, const QString& ruta);

namespace testing {
// The watch's interval in milliseconds (1000 unless set), read by every watch before each wait; a test
// brings it forward.
void IntervaloVigilancia(int milisegundos);
// Runs once, the next time a program has opened the lock file and is about to lock it (an empty function
// takes it away): a test changes the folder in that instant.
void AntesDeBloquear(std::function<void()> accion);
// Makes every lock of a folder fail with this error number (errno), as on a network share (EBADF,
// ENOLCK, EOPNOTSUPP): the lock files' locks alone hold. 0 gives the system's own locks back.
void FallaBloqueoDeCarpeta(int error);
}  // namespace testing

}  // namespace sys
