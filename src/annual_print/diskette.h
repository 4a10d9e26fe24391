#pragma once
// The annual declaration's diskette file as plain functions: its name, the field encodings, the records
// 1 to 7 built from the commands' rows, the running control sum and the bytes on disk. The printing
// window runs the commands, hands their rows here and saves the bytes.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <utility>

#include "annual_print/calculo_anual.h"

namespace annual_print {

// One row of a command: its values, found by column name. The rows a command returns share one list
// of column names with its index, so that a row is its values alone; of two columns of one name the
// later one is the one found. A column that the row does not have reads as an invalid (Null) value.
class Fila {
 public:
  struct Columnas {
    QStringList nombres;
    QHash<QString, int> indice;  // name -> position of the last column of that name
    explicit Columnas(const QStringList& n);
  };

  Fila() = default;
  Fila(std::initializer_list<std::pair<QString, QVariant>> valores);
  // A row of `columnas`, its values in the columns' order (one for each column).
  Fila(std::shared_ptr<const Columnas> columnas, QList<QVariant> valores);

  const QVariant& value(const QString& columna) const;
  // The value of the column, added at the end (as Null) when the row does not have it yet.
  QVariant& operator[](const QString& columna);
  bool contains(const QString& columna) const { return Posicion(columna) >= 0; }

  // A column's position in the row (-1 when the row does not have it) and the value at a position (Null
  // for -1): whoever reads many rows of one command finds the positions once and reads by position.
  int Posicion(const QString& columna) const;
  const QVariant& En(int posicion) const {
    return posicion >= 0 && posicion < valores_.size() ? valores_.at(posicion) : Nulo();
  }
  // The list of names the row shares with the other rows of its command (null for a row without values).
  const Columnas* Nombres() const { return columnas_.get(); }

 private:
  static const QVariant& Nulo();
  std::shared_ptr<const Columnas> columnas_;
  QList<QVariant> valores_;
};

// The declaration being written (the current row of the declarations' list).
struct DeclaracionDiskette {
  qint64 NIbrutos = 0;
  qint64 AnioDDJJ = 0;
  qint64 NroDDJJ = 0;
  QVariant PeriodoDesde;
  QVariant PeriodoHasta;
};

// The release numbers written in record 1: by default the ones the control number's header term
// (TerminoCabecera) counts, so that the file and the printed form agree.
struct VersionPrograma {
  int Mayor = kVersionMayor;
  int Menor = kVersionMenor;
  int Revision = kVersionRevision;
};

// Naming: "DJ" and the first six digits of the taxpayer number; the year's last two digits and "O" for
// an original or "R" for a rectification; the save dialog's filter text.
QString NombreDiskette(qint64 nibrutos);
QString ExtensionDiskette(qint64 anio, qint64 nroDDJJ);
QString FiltroDiskette(const QString& extension);

// A value cleaned for a text field: Null and "" give one blank; double quotes and apostrophes become
// blanks; nothing else changes.
QString Limpiar_Campo(const QVariant& valor);

// Upper case character by character, so that the text keeps its length ("ß" stays "ß").
QString MayusculasCaracter(const QString& texto);

// The field encodings. A text field is cleaned, cut on the right to its width, padded with blanks and
// upper-cased, unless told otherwise; a number field is the whole number left-padded with zeros, a minus
// before the zeros (a wider number is written whole; Null gives zeros); an amount has eight integer
// digits at least and two decimals with "." (Null gives zero); a date is dd/mm/yyyy (Null: ten blanks).
enum class Codificacion { Texto, Numero, Importe, Fecha };
struct Campo {
  Codificacion tipo = Codificacion::Texto;
  int ancho = 0;           // text and number fields
  bool limpiar = true;     // text fields: through Limpiar_Campo
  bool mayusculas = true;  // text fields: upper-cased
};
QString Codificar(const Campo& campo, const QVariant& valor);
QString CampoTexto(const QVariant& valor, int ancho, bool limpiar = true, bool mayusculas = true);
QString CampoNumero(const QVariant& valor, int ancho);
QString CampoImporte(const QVariant& valor);
QString CampoFecha(const QVariant& valor);

// The key prefix: taxpayer number unpadded, year, declaration number in two digits, "1" for an original.
QString PrefijoClave(const DeclaracionDiskette& d);
// The C.U.I.T. of record 1: as stored when its third character is "-", else laid out as ##-########-#
// (an empty text too, blanks in the places); Null gives 13 blanks.
QString CampoCuit(const QVariant& cuit);

// The records, each a whole line between its double quotes (no line end).
QString Registro1(const DeclaracionDiskette& d, const Fila& contribuyente, const VersionPrograma& v = {});
QString Registro2(const DeclaracionDiskette& d, const Fila& monto);
QString Registro3(const DeclaracionDiskette& d, const Fila& pagos);
QString Registro4(const DeclaracionDiskette& d, const Fila& retencion);
QString Registro5(const DeclaracionDiskette& d, const Fila& proveedor);
QString Registro6(const DeclaracionDiskette& d, const Fila& integrante, int numero);
QString Registro7(const DeclaracionDiskette& d, int nroControl);

// The rows of a declaration's file, as its commands return them, in their order.
struct FilasDiskette {
  Fila contribuyente;
  QList<Fila> montos;        // MontosImponiblesDDJJAnual
  QList<Fila> pagos;         // PagosDDJJAnual
  QList<Fila> retenciones;   // RetencionesxDDJJ
  QList<Fila> proveedores;   // ProveedoresxDDJJ
  QList<Fila> integrantes;   // IntegrantesFirma
};

// The error numbers the box shows: a provider number that is not a number ("type mismatch"), a Null in a
// column that enters the sum ("invalid use of Null").
constexpr int kErrorTiposNoCoinciden = 13;
constexpr int kErrorUsoNull = 94;

// The whole file's lines and its control number, or the error that stops it (number and description,
// as the error box shows them): a Null in a column that enters the sum, or a provider number that is not
// a number (every provider is checked before any line is built).
struct ArchivoDiskette {
  QStringList lineas;
  int NroControl = 0;
  int ErrorNumero = 0;
  QString ErrorDescripcion;
  bool Ok() const { return ErrorNumero == 0; }
};
ArchivoDiskette ArmarDiskette(const DeclaracionDiskette& d, const FilasDiskette& filas,
                              const VersionPrograma& v = {});

// Lines as the file's bytes: Windows-1252, one byte a character ("?" for what it cannot hold), CR LF
// after every line.
QByteArray Windows1252(const QString& texto);
QByteArray BytesDiskette(const QStringList& lineas);

}  // namespace annual_print
