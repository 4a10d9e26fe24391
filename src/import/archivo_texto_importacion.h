#pragma once
// The import of a text file of withholdings and monthly taxable amounts into the active taxpayer's
// annual declaration of the file's year (the file is described in archivo_texto.h).
//
// An import makes two passes. The first reads the first line and refuses, with a line in the report,
// a file of another taxpayer (or any file while no taxpayer is active), a year without rates and a year
// without activity code list; then the user chooses the declaration: add to the latest one of the year,
// make a new one, or cancel. The second pass checks every line, posts what passes and writes every
// rejected line with its reason to the error file "Import_nnnnnnn.err" in the program folder; the new
// declaration's header and payments row follow the pass when anything was posted into it.
//
// The second pass and the new declaration's rows are one transaction: a failure rolls all of it back,
// so nothing is ever half-posted, and the report says that nothing was imported. Nothing is written
// before the user's choice, and no error file exists before it. The error file is written during the
// pass, synced before the commit and takes its name only after it, so an import that did not stand leaves
// the previous error file as it was; the renaming is recorded in the import's transaction, so a program
// cut short between the commit and the renaming gives the file its name at its next start
// (db::TerminarRenombres). When the name cannot be given after the commit (a folder stands under it,
// say), the import stands, the list stays whole with its record, as after a program cut short there, and
// the next start gives it its name; the report says so in one text: the data stand, why the list has not
// its name yet, where it waits, and that the next start gives it its name.
// The error file's name is replaced, never written through: a link of that name is replaced by the file
// and the file it pointed to keeps its bytes (sys::ArchivoSalida).
//
// The file is read line by line, each pass from its first line, and no line is held longer than
// kLargoMaximoLinea: the memory an import takes does not grow with the file.
//
// Failures come out as exceptions: FalloImportacion for the file (a missing or empty file, a path that is
// no regular file, a file that cannot be read or an error file that cannot be written), the data layer's
// db::DbError for the database. The import file and the error file are closed on every path.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <exception>
#include <functional>
#include <string>

#include "import/archivo_texto.h"
#include "platform/sys/error.h"

namespace importacion {

// A failure with the number and description the user sees in the box titled "Error " and the number.
class FalloImportacion : public sys::Error {
 public:
  FalloImportacion(qint64 numero, QString descripcion) : sys::Error(numero, std::move(descripcion)) {}
  qint64 Numero() const { return Number(); }
  const QString& Descripcion() const { return Description(); }

  static constexpr qint64 kNombreIncorrecto = 52;  // no file named
  static constexpr qint64 kNoEncontrado = 53;      // no such file
  static constexpr qint64 kFinDeArchivo = 62;      // the file is empty
  static constexpr qint64 kAcceso = 75;            // the file cannot be read, or the error file written
};

// The number and description of any failure of an import, as its box shows them: a data-layer error's
// number as a signed 32-bit value (0x80004005 is -2147467259).
struct DescripcionFallo {
  qint64 numero = 0;
  QString descripcion;
};
DescripcionFallo DescribirFallo(std::exception_ptr fallo);

class ImportacionTexto {
 public:
  // Asks the user to choose the declaration (the text of PreguntaDeclaracion); answers ui::vbYes,
  // ui::vbNo or ui::vbCancel.
  using Preguntar = std::function<int(const QString& pregunta)>;
  // Writes into the report: replaces it (reemplazar) or appends to it.
  using Informar = std::function<void(const QString& texto, bool reemplazar)>;

  // carpeta: where the error file goes (the program folder). hoy: the start date of activities added.
  ImportacionTexto(QString carpeta, Preguntar preguntar, Informar informar, QDate hoy = QDate::currentDate());

  // Runs one import of the file at `ruta`. Throws on failure (see above); a refusal or a cancel returns.
  void Ejecutar(const QString& ruta);

  // After an import that ran its second pass: what it posted, whether it rejected lines, and the error
  // file's full path.
  const Cuentas& CuentasImportadas() const { return cuentas_; }
  bool HuboErrores() const { return errores_; }
  QString RutaErrores() const { return rutaErrores_; }
  // Whether the last import ran its second pass to the end.
  bool Completa() const { return completa_; }

 private:
  QString carpeta_;
  Preguntar preguntar_;
  Informar informar_;
  QDate hoy_;
  Cuentas cuentas_;
  bool errores_ = false;
  QString rutaErrores_;
  bool completa_ = false;
  int nivelAntesDelPase_ = -1;  // the connection's transaction level before the pass began; -1 before it

  void Pasadas(const QString& ruta);
};

}  // namespace importacion
