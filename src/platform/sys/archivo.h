#pragma once
// Every file the program writes for the user (the diskette and web files, the import's error file, a
// saved PDF) is written here: whole, or not at all. The bytes go to a temporary file beside the chosen
// one; every write, the flush of what is still buffered and the renaming over the chosen name are
// checked, and only when all of them succeed does the new file take the chosen name. On any failure
// (a full disk, a file-size limit, a folder that cannot be written) the file that was there stays byte
// for byte as it was, no new file appears, and an ErrorArchivo says what failed.
//
// A new file gets the permissions the user's umask gives; an existing file keeps its own.
#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/sys/error.h"

class QSaveFile;

namespace sys {

// A failure to write a file: a number as the error boxes show it ("Error " and the number as a title)
// and a description that names the file and what failed.
class ErrorArchivo : public Error {
 public:
  // The numbers the boxes show: the file or its folder cannot be opened or replaced; the disk is full;
  // any other failure of a write.
  static constexpr int kAcceso = 75;
  static constexpr int kDiscoLleno = 61;
  static constexpr int kEscritura = 57;
  using Error::Error;
};

// A file written piece by piece (the import's error file, written while the lines are posted). Open()
// before the first piece, Write() each piece, Commit() at the end; each throws ErrorArchivo on failure
// (a piece is written to the disk a block at a time, so its failure may show only at a later Write or
// at the Commit).
// A file that is destroyed before its Commit() succeeded leaves the chosen name as it was.
class ArchivoSalida {
 public:
  explicit ArchivoSalida(const QString& ruta);
  ~ArchivoSalida();
  ArchivoSalida(const ArchivoSalida&) = delete;
  ArchivoSalida& operator=(const ArchivoSalida&) = delete;

  void Open();
  void Write(const QByteArray& bytes);
  // Writes what is still gathered and checks the device: after it, only the renaming is left to fail.
  // For a file that must be whole before other work is committed, and take its name after it.
  void Completar();
  void Commit();
  const QString& Ruta() const { return ruta_; }

 private:
  void Vaciar();
  [[noreturn]] void Fallar(const QString& paso);
  [[noreturn]] void Fallar(const QString& paso, int error, const QString& razon);

  QString ruta_;
  std::unique_ptr<QSaveFile> archivo_;
  QByteArray pendiente_;  // written to the file a block at a time, and at the commit
  qint64 escritos_ = 0;
  static constexpr int kBloque = 64 * 1024;
};

// Writes contenido as the whole new content of the file at ruta (Open, one Write, Commit).
void EscribirArchivo(const QString& ruta, const QByteArray& contenido);

namespace testing {
// For the tests of the windows that write files while they also write the database (which a file-size
// limit on the test process would stop too): while set, every file the writer writes takes only its
// first `bytes` bytes and then fails as on a full disk. A negative number turns it off.
void DiscoLlenoTras(qint64 bytes);
}  // namespace testing

}  // namespace sys
