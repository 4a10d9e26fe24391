#pragma once
// Every file the program writes for the user (the diskette and web files, the import's error file, a
// saved PDF) is written here: whole, or not at all. The bytes go to a temporary file of the writer's own
// beside the chosen name (see EsTemporal); every write, the sync of the file to the disk, its close (a
// file on a network share may report a failed write only then) and the renaming over the chosen name are
// checked, and only when all of them succeed does the new file take the chosen name. On any failure (a full disk, a file-size limit, a folder that cannot be written) the file that
// was there stays byte for byte as it was, no new file appears, and an ErrorArchivo says what failed.
//
// The chosen name is replaced, never written through: a symbolic link of that name is replaced by the new
// file (the file it pointed to keeps its bytes), a file with other names (hard links) takes the new
// content under this name only, and a pipe, a device, a socket or a folder of that name is refused before
// anything is written (nothing is opened there, so a pipe never blocks the program). A new file gets the
// permissions the user's umask gives; an existing plain file keeps its own.
#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/sys/error.h"

namespace sys {

// A failure to write a file: a number as the error boxes show it ("Error " and the number as a title)
// and a description that names the file, what failed and, on its last line, what the user can do
// (QueHacer). Razon() is the system's reason alone, in Spanish ("no queda espacio en el disco"), for a
// text of its own around it.
class ErrorArchivo : public Error {
 public:
  // The numbers the boxes show: the file or its folder cannot be opened or replaced; the disk is full;
  // any other failure of a write.
  static constexpr int kAcceso = 75;
  static constexpr int kDiscoLleno = 61;
  static constexpr int kEscritura = 57;
  ErrorArchivo(qint64 numero, QString descripcion, QString razon = QString())
      : Error(numero, std::move(descripcion)), razon_(std::move(razon)) {}
  const QString& Razon() const { return razon_; }

 private:
  QString razon_;
};

// A file written piece by piece (the import's error file, written while the lines are posted). Open()
// before the first piece, Write() each piece, Commit() at the end; each throws ErrorArchivo on failure
// (a piece is written to the disk a block at a time, so its failure may show only at a later Write or
// at the Commit).
// A file that is destroyed before its Commit() succeeded leaves the chosen name as it was, and its
// temporary file is removed.
class ArchivoSalida {
 public:
  explicit ArchivoSalida(const QString& ruta);
  ~ArchivoSalida();
  ArchivoSalida(const ArchivoSalida&) = delete;
  ArchivoSalida& operator=(const ArchivoSalida&) = delete;

  void Open();
  void Write(const QByteArray& bytes);
  // Writes what is still gathered and syncs the file and its folder entry to the disk: after it, the
  // temporary file survives a power cut whole, and only the renaming is left to fail. For a file that
  // must be whole before other work is committed, and take its name after it (the import records the
  // pending renaming in its own transaction: db::RegistrarRenombre).
  void Completar();
  void Commit();
  // For a file whose renaming is recorded to be finished later (db::RegistrarRenombre): when Commit()
  // cannot give it its name, its complete temporary file stays on the disk (it is no longer this
  // object's) instead of being removed, for the renaming recorded to give it its name.
  void ConservarSiNoTomaNombre() { conservarSinNombre_ = true; }
  const QString& Ruta() const { return ruta_; }
  // The full path of the temporary file while it is open; empty before Open() and after it is gone.
  const QString& Temporal() const { return temporal_; }

 private:
  void Vaciar();
  void Descartar();
  [[noreturn]] void FallarAcceso(int error);
  [[noreturn]] void Fallar(int numero, const QString& paso, int error);

  QString ruta_;
  QString temporal_;
  int fd_ = -1;
  QByteArray pendiente_;  // written to the file a block at a time, and at the commit
  qint64 escritos_ = 0;
  bool sincronizado_ = false;  // nothing written since the last sync
  bool conservarSinNombre_ = false;
  static constexpr int kBloque = 64 * 1024;
};

// What the user can do when a file cannot be written for the system's error number (errno; 0 for a name
// that is not a plain file): one or two sentences fitting the reason, "Libere espacio en el disco ...",
// "... pida ... permiso ...", "Elija otra carpeta u otro nombre.". The last line of every ErrorArchivo.
QString QueHacer(int error);

// Writes contenido as the whole new content of the file at ruta (Open, one Write, Commit).
void EscribirArchivo(const QString& ruta, const QByteArray& contenido);

// Whether a file name (without folder) is one of the writer's temporary files: "." and the chosen name
// (cut short when it is long), the writer's mark "~vorkal-tmp~" and eight random letters or digits. No
// name a user gives a file looks like that; the start-up removes such files from the program folder
// (sys::BorrarRestos) unless an import recorded it for renaming.
bool EsTemporal(const QString& nombre);

// Whether a file name (without folder) is exactly a temporary file the writer makes for the chosen name
// `destino` (without folder): "." and the part of that name the writer keeps, the mark, and eight random
// letters or digits.
bool EsTemporalDe(const QString& nombre, const QString& destino);

// Syncs a folder's entries (a file made, renamed or replaced in it) to the disk, as far as the disk allows
// (a file system that cannot sync a folder keeps its entries as it keeps them). Returns 0, or the
// system's error number (errno).
int SincronizarCarpeta(const QString& carpeta);

// Gives a finished temporary file the name it was written for, as Commit() does, for the start-up that
// finishes a renaming an import recorded but did not get to do. Both are paths in one folder. Returns
// 0, or the system's error number (errno) when the renaming failed (nothing changed then).
int DarNombre(const QString& temporal, const QString& destino);

namespace testing {
// For the tests of the windows that write files while they also write the database (which a file-size
// limit on the test process would stop too): while set, every file the writer writes takes only its
// first `bytes` bytes and then fails as on a full disk. A negative number turns it off.
void DiscoLlenoTras(qint64 bytes);

// For the tests that stop a program at a step of the writer (a process killed there): called with the
// temporary file's path once it is complete and synced, and just before it takes its name.
enum class PasoArchivo { Completo, AntesDeNombrar };
void AlPaso(std::function<void(PasoArchivo paso, const QString& temporal)> aviso);

// For the tests of the failures a disk seldom shows: while set, the writer's sync of a file to the disk
// (fsync), its close or its renaming over the chosen name answers the system's error number `error`
// instead (a close lets the file go all the same; the others do nothing). 0 turns it off.
enum class Llamada { Sincronizar, Cerrar, Renombrar };
void FallarLlamada(Llamada llamada, int error);
}  // namespace testing

}  // namespace sys
