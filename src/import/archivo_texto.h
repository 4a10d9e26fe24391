#pragma once
// The text file of withholdings and monthly taxable amounts that another program writes for one taxpayer
// and one year, and everything about it that needs no database: reading its lines, the two readings of a
// field, the checks of each record in their order with their messages, the question that chooses the
// declaration, the error file's name and the closing summary.
//
// The file is single-byte text in the Windows Latin code page (CP1252): positions count bytes, one a
// character, from 1. Lines end in CR LF, LF or CR. Record type "1" is a withholding, type "2" a taxable
// amount of a month, activity and rate:
//
//   type 1 (at least 94 characters)             type 2 (at least 45 characters)
//   2-8    taxpayer number                       2-8    taxpayer number
//   9-12   year                                  9-12   year
//   13-14  month of the advance                  13-14  month of the advance
//   15-20  withholding agent's code              15-20  activity code
//   21-60  agent's name                          21-30  rate in percent ("," or "." as decimal point)
//   61-73  voucher number                        31-33  units
//   74-83  date dd/mm/yyyy                       34-45  taxable amount, in hundredths
//   84-95  amount withheld, in hundredths
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/currency.h"

namespace importacion {

// ---------------------------------------------------------------- the file

// The longest line the import takes (a record is under 100 characters). A longer one is a line of a
// wrong length, kept only up to this bound.
inline constexpr qsizetype kLargoMaximoLinea = 1024;

// One line of the file, without its end.
struct Linea {
  QByteArray texto;        // cut at kLargoMaximoLinea
  bool excedida = false;   // the line was longer than that
};

// The file's lines one after the other, read from a device in pieces: CR LF, LF or CR ends a line, and a
// final line end makes no extra empty line. Of a line longer than kLargoMaximoLinea only that much is
// kept; the rest is read past, so that the memory held stays the same whatever the size of the file or
// of its lines.
class LectorLineas {
 public:
  explicit LectorLineas(QIODevice& dispositivo);
  // The next line into *linea; false at the end of the file, or when the device failed to read (Fallo()).
  bool Siguiente(Linea* linea);
  bool Fallo() const { return fallo_; }

 private:
  bool Llenar();

  QIODevice& dispositivo_;
  QByteArray bufer_;
  qsizetype pos_ = 0;
  bool crAntes_ = false;  // the last line ended in CR: a LF right after it belongs to that end
  bool fallo_ = false;
};
// Bytes of the file's code page as text, and text as bytes of that code page ("?" for what it lacks).
QString DesdeCp1252(QByteArrayView bytes);
QByteArray ACp1252(const QString& texto);
// The field at 1-based position `desde`, `ancho` bytes wide, within the line (which must outlive it); a
// short line gives what it holds of it.
QByteArrayView Campo(const QByteArray& linea, int desde, int ancho);

// ---------------------------------------------------------------- readings of a field

// The number at the start of the field, read by the program's one lenient reader (sys::Val): blanks are
// skipped wherever they stand, an optional sign and one "." decimal point are taken, and reading stops at
// the first character that cannot continue the number. A field without a number reads 0: "0012345" 12345,
// "3.5x" 3.5, "abc" 0, "-2" -2.
double ValorNumerico(QByteArrayView campo);
// The whole field as a currency amount (Currency::FromText); no value when the field is not a number,
// an empty or blank field included, and when it holds a "." or "," (amounts are whole hundredths).
std::optional<Currency> ValorMoneda(QByteArrayView campo);
// A numeric value where a whole number is stored: rounded to the nearest whole number, a half to the even
// one, as the engine converts a number for a whole-number column.
qint64 Entero(double valor);

// ---------------------------------------------------------------- the checks

// The messages of the report and of the error file (each rejection message begins with a blank).
namespace msg {
inline const QString kFormatoIncompleto = QStringLiteral(" Formato incompleto");
inline const QString kContribuyente = QStringLiteral(" Contribuyente no Correspondiente");
inline const QString kAnio = QStringLiteral(" Año no Correspondiente");
inline const QString kMes = QStringLiteral(" Mes no Correspondiente");
inline const QString kAgenteNulo = QStringLiteral(" Agente de Retención nulo");
inline const QString kComprobanteNulo = QStringLiteral(" Nº de comprobante nulo");
inline const QString kFechaSinBarras = QStringLiteral(" Fecha de la Retención Erronea (sin / / )");
inline const QString kDiaNulo = QStringLiteral(" Día de la retención nulo");
inline const QString kMesRetencionNulo = QStringLiteral(" Mes de la retención nulo");
inline const QString kAnioRetencionNulo = QStringLiteral(" Año de la retención nulo");
inline const QString kAnioRetencionDistinto =
    QStringLiteral(" Año de la retención no coincide con el año del anticipo");
inline const QString kImporteNulo = QStringLiteral(" Importe nulo");
inline const QString kRetencionExistente = QStringLiteral(" Retención existente");
inline const QString kActividadInexistente = QStringLiteral(" Actividad Inexistente");
inline const QString kAlicuotaInexistente = QStringLiteral(" Monto de Alícuota Inexistente");
inline const QString kImponibleErroneo = QStringLiteral(" Monto Imponible erroneo");
inline const QString kMontoExistente = QStringLiteral(" Monto Imponible existente");
inline const QString kRegistroIndefinido = QStringLiteral(" Registro indefinido");

// The report.
inline const QString kIniciando = QStringLiteral(" Iniciando chequeos previos ..... ");
inline const QString kOtroContribuyente =
    QStringLiteral(" El Contribuyente seleccionado no es el mismo a importar ..... Proceso Cancelado ");
inline const QString kSinAlicuotas =
    QStringLiteral(" El año del archivo No posee Alicuotas cargadas ..... Proceso Cancelado ");
inline const QString kSinNomenclador =
    QStringLiteral(" No existe nomenclador para el año citado ..... Proceso Cancelado ");
inline const QString kImportando = QStringLiteral(" Importando Datos ..... ");
// After a failure of the pass, once all it had posted was undone.
inline const QString kNadaImportado =
    QStringLiteral(" Se produjo un error: no se importó ningún dato ..... Proceso Cancelado ");
inline const QString kSalto = QStringLiteral("\r\n");
}  // namespace msg

// What every record is checked against: the active taxpayer's number and the year of the import (the
// numeric value of positions 9-12 of the first line).
struct Contexto {
  qint64 nibrutos = 0;
  double anio = 0;
};

// A withholding that passed its checks.
struct Retencion {
  qint64 anticipo = 0;
  qint64 agente = 0;
  QByteArray nombreAgente;  // positions 21-60 as they stand, trailing blanks included
  QString comprobante;      // the digits of positions 61-73
  QDate fecha;
  Currency importe;         // positions 84-95 divided by 100
};

// A taxable amount that passed its checks.
struct MontoImponible {
  qint64 anticipo = 0;
  qint64 actividad = 0;
  int alicuota = 0;  // the code of the rate found
  qint64 unidades = 0;
  Currency imponible;  // positions 34-45 divided by 100
};

// The two look-ups of the reference tables that the checks of a taxable amount need.
struct Consultas {
  // Whether the import's code list holds the activity.
  std::function<bool(qint64 actividad)> existeActividad;
  // The code of the first rate of that year and activity, in the order the rates are listed, whose
  // percentage equals the one given (compared as currency values); none when no rate has it.
  std::function<std::optional<int>(qint64 anio, qint64 actividad, Currency porcentaje)> buscaAlicuota;
};

enum class TipoRegistro { Retencion, MontoImponible, Indefinido };
TipoRegistro TipoDe(const QByteArray& linea);

// The checks of a withholding in their order; the first that holds gives its message. An empty text
// means the record passed them all (the duplicate test is the posting's) and fills *r.
QString ChequearRetencion(const QByteArray& linea, const Contexto& ctx, Retencion* r);
// The checks of a taxable amount in their order, up to the rate and the amount itself; as above.
QString ChequearMontoImponible(const QByteArray& linea, const Contexto& ctx, const Consultas& consultas,
                               MontoImponible* m);

// ---------------------------------------------------------------- texts of the import

// The question that chooses the declaration: add to the latest one of the year (Yes), make a new one
// (No) or cancel. Positions 9-12 of the first line stand as they are; the breaks are single CRs.
QString PreguntaDeclaracion(const QByteArray& primeraLinea, qint64 nroDDJJ);

// The error file's name: "Import_", positions 2-8 of the first line as they stand, ".err"; a "/" or "\"
// there becomes "_" so that the file stays in the program folder (db::NombreArchivoErrores, the one
// routine that names it, which the start-up also uses to know it).
QString NombreArchivoErrores(const QByteArray& primeraLinea);

// What one import posted.
struct Cuentas {
  int agentes = 0;
  int retenciones = 0;
  int actividades = 0;
  int montos = 0;
};
// The closing summary, appended to the report after the pass. falloArchivo: why the error file could not
// take its name once the data stood, the system's reason in Spanish (empty when it was written); the
// summary then says, in one text, that the data stand and where and why the error list was not written.
// listaGuardada: the path of the list when it stayed whole for the next start to give it its name; the
// summary then says that instead.
QString Resumen(const Cuentas& cuentas, bool huboErrores, const QString& rutaErrores,
                const QString& falloArchivo = QString(), const QString& listaGuardada = QString());

}  // namespace importacion
