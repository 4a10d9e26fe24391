/*
 * Reads a fixed-width import file line by line and turns each record into a withholding or a
 * taxable amount, or into the message that refuses it. LectorLineas splits the device's bytes into
 * lines, TipoDe picks the kind of record from the first byte, and the matching Chequear function
 * cuts fields by position and tests them in order, stopping at the first failure. Lines stay as
 * bytes so that positions count bytes; text is decoded as Windows-1252 where it is shown. The last
 * functions build the question, the error file's name and the closing report.
 */
#include "import/archivo_texto.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>

#include "core/rutinas_comunes.h"
#include "platform/db/renombres.h"
#include "platform/sys/val.h"

namespace importacion {

// ---------------------------------------------------------------- the file

namespace {
// Lines may cross from one block into the next, so the reader carries its state between reads.
constexpr qsizetype kTrozo = 64 * 1024;  // bytes read from the device at a time
}

LectorLineas::LectorLineas(QIODevice& dispositivo) : dispositivo_(dispositivo) {}

// Replaces the whole buffer, so it may be called only when every byte has been consumed. End of
// file and a read error both return false; fallo_ tells them apart.
bool LectorLineas::Llenar() {
  pos_ = 0;
  bufer_.resize(kTrozo);
  const qint64 leidos = dispositivo_.read(bufer_.data(), kTrozo);
  if (leidos < 0) fallo_ = true;
  bufer_.resize(leidos > 0 ? leidos : 0);
  return leidos > 0;
}

// Accepts CR, LF and CR LF as line ends. A last line without an end is still returned, but after a
// read error the partial line is dropped and the result is false. An empty line between two ends
// counts as a line with empty text.
bool LectorLineas::Siguiente(Linea* linea) {
  linea->texto.clear();
  linea->excedida = false;
  bool hayLinea = false;
  for (;;) {
    if (pos_ == bufer_.size() && !Llenar()) return hayLinea && !fallo_;
    // A CR already ended the previous line, so an LF right after it belongs to the same break,
    // even when it opens the next block. Going round the loop again rechecks the buffer, since
    // that LF may be its last byte. For a file ending in CR LF this also avoids an extra empty
    // line.
    if (crAntes_) {
      crAntes_ = false;
      if (bufer_.at(pos_) == '\n') {
        ++pos_;
        continue;
      }
    }
    hayLinea = true;
    const char* desde = bufer_.constData() + pos_;
    const char* hasta = bufer_.constData() + bufer_.size();
    const char* fin = std::find_if(desde, hasta, [](char c) { return c == '\r' || c == '\n'; });
    const qsizetype largo = fin - desde;
    const qsizetype lugar = kLargoMaximoLinea - linea->texto.size();
    // Bytes beyond the limit are dropped but still consumed, so an overlong line is flagged, uses
    // bounded memory, and the next call starts at the next line.
    if (largo > lugar) linea->excedida = true;
    linea->texto.append(desde, std::min(largo, lugar));
    pos_ += largo;
    if (fin != hasta) {
      crAntes_ = *fin == '\r';
      ++pos_;
      return true;
    }
  }
}

QString DesdeCp1252(QByteArrayView bytes) {
  QStringDecoder decoder("windows-1252");
  // Qt may lack a converter for this name. Latin-1 then stands in: it agrees on accented letters
  // and ñ, and differs in bytes 0x80 to 0x9F, where Windows-1252 has characters such as "€".
  if (!decoder.isValid()) return QString::fromLatin1(bytes.data(), bytes.size());
  return decoder.decode(bytes);
}

QByteArray ACp1252(const QString& texto) {
  QStringEncoder encoder("windows-1252");
  // The same fallback as in DesdeCp1252; characters such as "€", which Latin-1 lacks, do not
  // survive it.
  if (!encoder.isValid()) return texto.toLatin1();
  return encoder.encode(texto);
}

// Positions count from 1, as in a record layout. A field cut off by the end of the line comes back
// shorter, and one past the end comes back empty: in a 5-byte line, position 4 with width 10 gives
// 2 bytes. The view points into the line, which must outlive it.
QByteArrayView Campo(const QByteArray& linea, int desde, int ancho) {
  const qsizetype inicio = desde - 1;
  if (inicio >= linea.size()) return QByteArrayView(linea.constData() + linea.size(), qsizetype(0));
  return QByteArrayView(linea).sliced(inicio, std::min<qsizetype>(ancho, linea.size() - inicio));
}

// ---------------------------------------------------------------- readings of a field

double ValorNumerico(QByteArrayView campo) { return sys::ValLatin1(campo); }

std::optional<Currency> ValorMoneda(QByteArrayView campo) {
  // Whole hundredths only: a "." or "," would be read as a decimal point or a thousands mark, giving an
  // amount a hundred times off or with four decimals.
  if (campo.contains('.') || campo.contains(',')) return std::nullopt;
  bool ok = false;
  const Currency valor = Currency::FromText(QString::fromLatin1(campo.data(), campo.size()), &ok);
  if (!ok) return std::nullopt;
  return valor;
}

// Rounds to the nearest whole number, with halves going to the even one: 2.5 gives 2, 3.5 gives 4,
// and -2.5 has floor -3, which is odd, so it gives -2. The value must fit in a qint64.
qint64 Entero(double valor) {
  const double abajo = std::floor(valor);
  const double resto = valor - abajo;
  double entero = abajo;
  if (resto > 0.5 || (resto == 0.5 && std::fmod(abajo, 2.0) != 0)) entero = abajo + 1;
  return static_cast<qint64>(entero);
}

// ---------------------------------------------------------------- the checks

TipoRegistro TipoDe(const QByteArray& linea) {
  // An empty line starts with neither digit, so it falls through to Indefinido.
  if (linea.startsWith('1')) return TipoRegistro::Retencion;
  if (linea.startsWith('2')) return TipoRegistro::MontoImponible;
  return TipoRegistro::Indefinido;
}

namespace {

double Valor(const QByteArray& linea, int desde, int ancho) { return ValorNumerico(Campo(linea, desde, ancho)); }

// A part of a date written in digits, blanks around it allowed.
bool EnDigitos(QByteArrayView campo) {
  const QByteArrayView t = campo.trimmed();
  // A blank part is refused explicitly, because all_of over no characters would be true. " 5"
  // passes, while "1 2" fails on its inner blank.
  if (t.isEmpty()) return false;
  return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Steps 2 to 4, common to both kinds of record: the taxpayer, the year and the month.
QString ChequearCabecera(const QByteArray& linea, const Contexto& ctx) {
  // The taxpayer is at positions 2 to 8, the year at 9 to 12 and the month at 13 and 14. The order
  // decides which message a record with several errors gets.
  if (Valor(linea, 2, 7) != static_cast<double>(ctx.nibrutos)) return msg::kContribuyente;
  if (Valor(linea, 9, 4) != ctx.anio) return msg::kAnio;
  const double mes = Valor(linea, 13, 2);
  if (mes < 1 || mes > 12) return msg::kMes;
  return QString();
}

}  // namespace

QString ChequearRetencion(const QByteArray& linea, const Contexto& ctx, Retencion* r) {
  // The length comes first because the slash tests below index the line directly.
  if (linea.size() < 94) return msg::kFormatoIncompleto;
  const QString cabecera = ChequearCabecera(linea, ctx);
  if (!cabecera.isEmpty()) return cabecera;
  const double agente = Valor(linea, 15, 6);
  if (agente == 0) return msg::kAgenteNulo;
  if (Valor(linea, 61, 13) == 0) return msg::kComprobanteNulo;
  // Indexes count from 0 and Campo positions from 1: the day is at 74 and 75, the slashes at 76
  // and 79 (indexes 75 and 78), the month at 77 and the year at 80.
  if (linea[75] != '/' || linea[78] != '/') return msg::kFechaSinBarras;
  const double dia = Valor(linea, 74, 2);
  if (dia < 1 || dia > 31) return msg::kDiaNulo;
  const double mes = Valor(linea, 77, 2);
  if (mes < 1 || mes > 12) return msg::kMesRetencionNulo;
  const double anio = Valor(linea, 80, 4);
  if (anio == 0) return msg::kAnioRetencionNulo;
  if (anio != ctx.anio) return msg::kAnioRetencionDistinto;
  const QByteArrayView campoImporte = Campo(linea, 84, 12);
  if (ValorNumerico(campoImporte) == 0) return msg::kImporteNulo;
  // Only a record that passed every check above is read for posting, the date first: a day or month
  // with other characters than digits ("1a", "5.") reads a number but is no date to post, nor is a day
  // the month does not have (31/04, 29/02 of a common year).
  if (!EnDigitos(Campo(linea, 74, 2))) return msg::kDiaNulo;
  if (!EnDigitos(Campo(linea, 77, 2))) return msg::kMesRetencionNulo;
  if (!EnDigitos(Campo(linea, 80, 4))) return msg::kAnioRetencionNulo;
  // The parts are plain digits by now, so Entero changes nothing in them. QDate rejects days the
  // month lacks, such as 31/04, and these get the day's message.
  const QDate fecha(static_cast<int>(Entero(anio)), static_cast<int>(Entero(mes)), static_cast<int>(Entero(dia)));
  if (!fecha.isValid()) return msg::kDiaNulo;
  // The amount is posted from the whole field: digits followed by letters are no amount.
  const std::optional<Currency> importe = ValorMoneda(campoImporte);
  if (!importe) return msg::kImporteNulo;

  // Filled in after the last check, so a refused record leaves *r untouched; a null r asks for the
  // checks alone. The agent's name is copied as raw bytes, so it does not depend on the line.
  if (r) {
    r->anticipo = Entero(Valor(linea, 13, 2));
    r->agente = Entero(agente);
    r->nombreAgente = Campo(linea, 21, 40).toByteArray();
    r->comprobante = Solo_Numeros(QString::fromLatin1(Campo(linea, 61, 13)));
    r->fecha = fecha;
    // The field holds hundredths: "000000012345" reads as 12345 and is stored as 123.45.
    r->importe = *importe / 100;
  }
  return QString();
}

// The activity is confirmed before its rate is looked up, because the rate is searched by year,
// activity and percentage together. The queries run once the header fields agree with the context.
QString ChequearMontoImponible(const QByteArray& linea, const Contexto& ctx, const Consultas& consultas,
                               MontoImponible* m) {
  // The last field, the taxable amount, covers positions 34 to 45, so a line of 45 bytes holds all
  // of them.
  if (linea.size() < 45) return msg::kFormatoIncompleto;
  const QString cabecera = ChequearCabecera(linea, ctx);
  if (!cabecera.isEmpty()) return cabecera;
  const qint64 actividad = Entero(Valor(linea, 15, 6));
  if (!consultas.existeActividad(actividad)) return msg::kActividadInexistente;
  // The rate is written with "," or "." as decimal point; a field that is no number matches no rate.
  bool ok = false;
  const Currency porcentaje = Currency::FromText(OFormato(DesdeCp1252(Campo(linea, 21, 10))), &ok);
  if (!ok) return msg::kAlicuotaInexistente;
  const std::optional<int> alicuota = consultas.buscaAlicuota(Entero(Valor(linea, 9, 4)), actividad, porcentaje);
  if (!alicuota) return msg::kAlicuotaInexistente;
  // Unlike a withholding, a taxable amount of zero is accepted; it is refused only when it does
  // not read as whole hundredths.
  const std::optional<Currency> imponible = ValorMoneda(Campo(linea, 34, 12));
  if (!imponible) return msg::kImponibleErroneo;

  if (m) {
    m->anticipo = Entero(Valor(linea, 13, 2));
    m->actividad = actividad;
    m->alicuota = *alicuota;
    m->unidades = Entero(Valor(linea, 31, 3));
    m->imponible = *imponible / 100;
  }
  return QString();
}

// ---------------------------------------------------------------- texts of the import

QString PreguntaDeclaracion(const QByteArray& primeraLinea, qint64 nroDDJJ) {
  // The year is taken from the file's first line, so for year 2020 and number 3 the question names
  // 2020/3. The breaks are bare CR characters.
  return QStringLiteral("Para agregar los datos a la DD.JJ. ") + DesdeCp1252(Campo(primeraLinea, 9, 4)) +
         QLatin1Char('/') + QString::number(nroDDJJ) + QStringLiteral(" < Si > ") + QLatin1Char('\r') +
         QStringLiteral("Para Agregarlos a una nueva DD.JJ. < No > ") + QLatin1Char('\r') +
         QStringLiteral("Para cancelar la operación < Cancelar >");
}

QString NombreArchivoErrores(const QByteArray& primeraLinea) {
  // The field starts at position 2, where the taxpayer's number begins; db decides both its length
  // here and how the name is formed.
  return db::NombreArchivoErrores(DesdeCp1252(Campo(primeraLinea, 2, db::kLargoCampoErrores)));
}

// The counts come first, then one ending. A non-empty falloArchivo means the error file could not
// be written, and listaGuardada then says whether the details were kept elsewhere; without a
// failure listaGuardada is ignored.
QString Resumen(const Cuentas& cuentas, bool huboErrores, const QString& rutaErrores, const QString& falloArchivo,
                const QString& listaGuardada) {
  const QString margen = QStringLiteral("     ");
  QString texto = QStringLiteral(" Se Importaron:  ") + msg::kSalto;
  // Agents and activities get a line only when there are some, while withholdings and taxable
  // amounts are reported even at 0.
  if (cuentas.agentes != 0)
    texto += margen + QString::number(cuentas.agentes) + QStringLiteral("    Agentes de Retención ") + msg::kSalto;
  texto += margen + QString::number(cuentas.retenciones) + QStringLiteral("    Retenciones") + msg::kSalto;
  if (cuentas.actividades != 0)
    texto += margen + QString::number(cuentas.actividades) + QStringLiteral("    Actividades al Contribuyente") +
             msg::kSalto;
  texto += margen + QString::number(cuentas.montos) + QStringLiteral("    Montos Imponibles") + msg::kSalto;
  // Tested before the plain failure, which would also match. The paths and the reason go into one
  // arg call, so a "%1" inside a path is not replaced in turn.
  if (!falloArchivo.isEmpty() && !listaGuardada.isEmpty()) {
    // The data stand, and so does their list, which takes the error file's name at the next start.
    texto += msg::kSalto +
             (huboErrores ? QStringLiteral(" Los datos importados quedaron grabados y se produjeron algunos errores, "
                                           "pero su detalle no pudo tomar el nombre %1: %2. El detalle quedó "
                                           "guardado en %3 y tomará ese nombre la próxima vez que se inicie el "
                                           "programa.")
                                .arg(rutaErrores, falloArchivo, listaGuardada)
                          : QStringLiteral(" El proceso concluyó con éxito y los datos importados quedaron grabados, "
                                           "pero no se pudo vaciar el archivo de errores %1: %2. Se vaciará la "
                                           "próxima vez que se inicie el programa; hasta entonces, lo que contiene "
                                           "no corresponde a esta importación.")
                                .arg(rutaErrores, falloArchivo));
  } else if (!falloArchivo.isEmpty()) {
    // The data stand; the error file does not list this import, and the report says where and why.
    texto += msg::kSalto +
             (huboErrores ? QStringLiteral(" Los datos importados quedaron grabados, pero se produjeron algunos errores "
                                           "y no se pudo grabar su detalle en %1: %2.")
                          : QStringLiteral(" El proceso concluyó con éxito y los datos importados quedaron grabados, "
                                           "pero no se pudo vaciar el archivo de errores %1: %2. Si ese archivo "
                                           "existe, lo que contiene no corresponde a esta importación."))
                 .arg(rutaErrores, falloArchivo);
  } else if (huboErrores) {
    texto += msg::kSalto + QStringLiteral(" Se produjeron algunos errores, verifique los mismos en ") + rutaErrores;
  } else {
    texto += msg::kSalto + QStringLiteral(" El proceso concluyó con éxito");
  }
  return texto;
}

}  // namespace importacion
