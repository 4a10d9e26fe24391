#include "annual_print/diskette.h"

#include <QDate>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "core/rutinas_comunes.h"
#include "platform/sys/val.h"
#include "platform/sys/variant.h"
#include "platform/sys/vbformat.h"

namespace annual_print {

namespace {

const QChar kComilla = QLatin1Char('"');

// The amount pattern "00000000.00": at least eight integer digits and two decimals, worked out on the
// value's fifteen significant digits, which hold every cent of an amount under 10^13 (10^15 cents).
constexpr int kEnterosImporte = 8;
constexpr int kDecimalesImporte = 2;
constexpr double kCentavosEnCifras = 1e15;

// A date field: dd/mm/yyyy.
constexpr int kAnchoFecha = 10;

// A voucher number is written in two parts: the digits among its first eight characters, then those
// among the next five.
constexpr int kComprobantePrimera = 8;
constexpr int kComprobanteSegunda = 5;

// ---------------------------------------------------------------- reading the columns

// A whole number from a column: Null gives 0, text its number, a fraction rounds.
qint64 Entero(const QVariant& valor) {
  if (sys::IsNullValue(valor)) return 0;
  bool ok = false;
  double d = 0;
  switch (valor.typeId()) {
    case QMetaType::LongLong:
      return valor.toLongLong();
    case QMetaType::QString: {
      const QString t = valor.toString().trimmed();
      const qint64 n = t.toLongLong(&ok);
      if (ok) return n;
      d = t.toDouble(&ok);
      break;
    }
    default:
      if (sys::IsIntegerValue(valor)) return valor.toLongLong();
      d = valor.toDouble(&ok);
  }
  return ok && std::isfinite(d) ? qRound64(d) : 0;
}

// A term of the running sum: Null or a text that is not a number as a whole fails ("nan" and "inf"
// are words, not numbers). A text of plain digits, as a provider's number is stored, is read as the
// number reader reads one.
bool Termino(const QVariant& valor, double* resultado) {
  if (sys::IsNullValue(valor)) return false;
  if (valor.typeId() == QMetaType::Double) {
    *resultado = valor.toDouble();
    return true;
  }
  bool ok = false;
  if (valor.typeId() == QMetaType::QString) {
    const QString t = valor.toString().trimmed();
    qint64 digitos = 0;
    if (sys::WholeDigits(QStringView(t), &digitos)) {
      *resultado = static_cast<double>(digitos);
      return true;
    }
    *resultado = t.toDouble(&ok);
    return ok && !t.isEmpty() && std::isfinite(*resultado);
  }
  *resultado = valor.toDouble(&ok);
  return ok;
}

// ---------------------------------------------------------------- the encodings
// Each encoding writes its field at the end of the record being built, so that a record of thirty fields
// makes one text, not thirty.

// Writes the digits of n at `out`, left-padded with zeros to the width, and returns the end; `out` has
// room for the width and twenty characters more (the digits of any 64-bit whole number).
char* EscribirDigitos(char* out, quint64 n, int ancho) {
  char digitos[20];
  const char* fin = std::to_chars(digitos, digitos + sizeof digitos, n).ptr;
  for (qsizetype ceros = ancho - (fin - digitos); ceros > 0; --ceros) *out++ = '0';
  return std::copy(static_cast<const char*>(digitos), fin, out);
}

// The format pattern of `ancho` zeros: the digits left-padded with zeros to the width, a minus sign
// before the zeros (-5 in four places is -0005); a wider number is written whole.
void AgregarNumero(QString& r, qint64 n, int ancho) {
  QVarLengthArray<char, 32> campo(1 + std::max(ancho, 0) + 20);
  char* out = campo.data();
  if (n < 0) *out++ = '-';
  out = EscribirDigitos(out, n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n), ancho);
  r += QLatin1String(campo.constData(), out);
}

// The text that the format pattern "00000000.00" gives, with "." as the decimal point. Most amounts are
// whole cents under 10^13, which are written from their cents: their hundredfold is a whole number, and
// that many cents is what the pattern, working on fifteen significant digits, writes too (they hold every
// cent of such an amount, and the hundredfold is off by far less than one of their places). Any other
// amount goes through the pattern itself.
void AgregarImporte(QString& r, const QVariant& valor) {
  const double v = sys::IsNullValue(valor) ? 0.0 : valor.toDouble();
  if (v == 0) {  // the amount of most months
    r += QLatin1String("00000000.00");
    return;
  }
  const double cien = std::fabs(v) * 100;
  if (!(cien < kCentavosEnCifras && cien == std::trunc(cien))) {
    r += OFormato(sys::FormatNumber(v, QStringLiteral("00000000.00")));
    return;
  }
  const auto centavos = static_cast<quint64>(cien);
  char campo[64];  // room for the sign and each part as EscribirDigitos needs it
  char* out = campo;
  if (v < 0) *out++ = '-';
  out = EscribirDigitos(out, centavos / 100, kEnterosImporte);
  *out++ = '.';
  out = EscribirDigitos(out, centavos % 100, kDecimalesImporte);
  r += QLatin1String(campo, out);
}

// dd/MM/yyyy; Null (or what is no date) gives ten blanks.
void AgregarFecha(QString& r, const QVariant& valor) {
  const QDate d = sys::ToDate(valor);
  int y = 0, m = 0, dd = 0;
  d.getDate(&y, &m, &dd);
  if (!d.isValid()) {
    r.resize(r.size() + kAnchoFecha, QLatin1Char(' '));
  } else if (y < 0 || y > 9999) {
    r += d.toString(QStringLiteral("dd/MM/yyyy"));
  } else {
    char campo[80];  // room for each part as EscribirDigitos needs it
    char* out = EscribirDigitos(campo, static_cast<quint64>(dd), 2);
    *out++ = '/';
    out = EscribirDigitos(out, static_cast<quint64>(m), 2);
    *out++ = '/';
    out = EscribirDigitos(out, static_cast<quint64>(y), 4);
    r += QLatin1String(campo, out);
  }
}

// The text field: the value cleaned as Limpiar_Campo cleans it (Null and "" give one blank, quotes and
// apostrophes blanks), cut on the right to the width, padded with blanks and upper-cased character by
// character, each step unless told otherwise. A negative width takes the whole text.
void AgregarTexto(QString& r, const QVariant& valor, int ancho, bool limpiar, bool mayusculas) {
  QString texto = sys::IsNullValue(valor) ? QString() : valor.toString();
  if (limpiar && texto.isEmpty()) texto = QStringLiteral(" ");
  const qsizetype lugar = ancho < 0 ? texto.size() : ancho;
  const qsizetype largo = std::min(texto.size(), lugar);
  const qsizetype inicio = r.size();
  r.resize(inicio + lugar, QLatin1Char(' '));
  QChar* out = r.data() + inicio;
  const QChar* in = texto.constData();
  for (qsizetype i = 0; i < largo; ++i) {
    QChar c = in[i];
    if (limpiar && (c == QLatin1Char('"') || c == QLatin1Char('\''))) c = QLatin1Char(' ');
    out[i] = mayusculas ? c.toUpper() : c;
  }
}

// ---------------------------------------------------------------- records 2 to 6 as tables

// How a field of records 2 to 6 is written: one of the shared encodings, or what only one record has.
enum class Codigo {
  Texto, Numero, Importe, Fecha,
  PrefijoClave,        // the declaration's key prefix
  Inscripcion,         // the taxpayer number alone, as the key prefix starts
  Ceros,               // a constant of `ancho` zeros
  ComprobantePrimera,  // the digits among the voucher number's first characters, or nothing
  ComprobanteSegunda,  // the digits among its next characters, or nothing
  NumeroDeFila,        // the row's number in its group, from 1
};

// Flags of a text field, which is otherwise cleaned and upper-cased.
enum Marca { kLimpiaYMayusculas = 0, kSinLimpiar = 1, kConSuCaso = 2 };

// One field: the column it reads (none for a field that reads no column), its coding, its width (text,
// number, zeros and voucher fields) and its flags.
struct CampoTabla {
  QString columna;
  Codigo codigo;
  int ancho;
  int marcas;
};

// A term a row adds to the running control sum: the column's value times the factor and, when a second
// column is named, times that column's value.
struct TerminoTabla {
  QString columna;
  double factor;
  QString porColumna;
};

// A record type: its digit, the name its rows take in the error of a missing value, its fields in order
// and its terms of the sum in the order they are added.
struct TablaRegistro {
  char tipo;
  QString grupo;
  QList<CampoTabla> campos;
  QList<TerminoTabla> terminos;
};

// "Imponible" and 3 give "Imponible3".
QString Mes(const char* columna, int mes) { return QLatin1String(columna) + QString::number(mes); }

// Record 2, one per activity and rate: all twelve taxable amounts first, then all twelve unit counts.
const TablaRegistro& Montos() {
  static const TablaRegistro t = [] {
    TablaRegistro t{'2', "los montos imponibles",
                    {{"", Codigo::PrefijoClave, 0, 0},
                     {"Actividad", Codigo::Numero, 6, 0},
                     {"Alicuota", Codigo::Numero, 2, 0},
                     {"", Codigo::Ceros, 2, 0}},
                    {{"Actividad", 1, ""}, {"Alicuota", 1, ""}}};
    for (int mes = 1; mes <= 12; ++mes) {
      t.campos.append({Mes("Imponible", mes), Codigo::Importe, 0, 0});
      t.terminos.append({Mes("Imponible", mes), double(mes), ""});
    }
    for (int mes = 1; mes <= 12; ++mes) t.campos.append({Mes("Unidades", mes), Codigo::Numero, 2, 0});
    return t;
  }();
  return t;
}

// Record 3, the payments: other payments, then the date and the amount deposited of each advance in turn.
const TablaRegistro& Pagos() {
  static const TablaRegistro t = [] {
    TablaRegistro t{'3', "los pagos",
                    {{"", Codigo::PrefijoClave, 0, 0}, {"OtrosPagos", Codigo::Importe, 0, 0}},
                    {{"OtrosPagos", 1, ""}}};
    for (int mes = 1; mes <= 12; ++mes) {
      t.campos.append({Mes("Fecha_", mes), Codigo::Fecha, 0, 0});
      t.campos.append({Mes("Depositado_", mes), Codigo::Importe, 0, 0});
      t.terminos.append({Mes("Depositado_", mes), double(mes), ""});
    }
    return t;
  }();
  return t;
}

// Record 4, one per withholding: the agent and the amount stand between the voucher number's two parts.
const TablaRegistro& Retenciones() {
  static const TablaRegistro t{'4', "las retenciones",
                               {{"", Codigo::PrefijoClave, 0, 0},
                                {"Anticipo", Codigo::Numero, 2, 0},
                                {"Fecha", Codigo::Fecha, 0, 0},
                                {"Comprobante", Codigo::ComprobantePrimera, kComprobantePrimera, 0},
                                {"AgenteRetencion", Codigo::Numero, 6, 0},
                                {"ImporteRetenido", Codigo::Importe, 0, 0},
                                {"Comprobante", Codigo::ComprobanteSegunda, kComprobanteSegunda, 0}},
                               {{"AgenteRetencion", 1, ""}, {"Anticipo", 1, "ImporteRetenido"}}};
  return t;
}

// Record 5, one per provider: its C.U.I.T. is written as stored.
const TablaRegistro& Proveedores() {
  static const TablaRegistro t{'5', "los proveedores",
                               {{"", Codigo::PrefijoClave, 0, 0},
                                {"NIBProv", Codigo::Numero, 10, 0},
                                {"ModoCompra", Codigo::Numero, 1, 0},
                                {"Nombre", Codigo::Texto, 30, kLimpiaYMayusculas},
                                {"Domicilio", Codigo::Texto, 20, kLimpiaYMayusculas},
                                {"Localidad", Codigo::Texto, 20, kLimpiaYMayusculas},
                                {"CodPostal", Codigo::Numero, 4, 0},
                                {"Cuit", Codigo::Texto, 14, kSinLimpiar | kConSuCaso},
                                {"CodSubPostal", Codigo::Numero, 3, 0}},
                               {{"NIBProv", 1, ""}}};
  return t;
}

// Record 6, one per member of the firm: no key prefix but the taxpayer number alone, then the member's
// number. The name is cleaned, then cut to its width as every text field is.
const TablaRegistro& Integrantes() {
  static const TablaRegistro t{'6', "los integrantes",
                               {{"", Codigo::Inscripcion, 0, 0},
                                {"", Codigo::NumeroDeFila, 2, 0},
                                {"TipoDoc", Codigo::Numero, 3, 0},
                                {"NroDoc", Codigo::Numero, 8, 0},
                                {"Nombre", Codigo::Texto, 30, kLimpiaYMayusculas},
                                {"Domicilio", Codigo::Texto, 30, kLimpiaYMayusculas},
                                {"Cargo", Codigo::Texto, 15, kLimpiaYMayusculas},
                                {"EstadoCivil", Codigo::Numero, 1, 0},
                                {"NombreC", Codigo::Texto, 40, kLimpiaYMayusculas},
                                {"TipoDocC", Codigo::Numero, 2, 0},
                                {"NroDocC", Codigo::Numero, 8, 0},
                                {"CodPostal", Codigo::Numero, 4, 0},
                                {"CodSubPostal", Codigo::Numero, 3, 0}},
                               {}};
  return t;
}

// Where a table's columns stand among the names of one list of rows (-1 for a column they lack), so that
// each row of a command, which shares its list with the others, is read by position.
struct Posiciones {
  const Fila::Columnas* nombres;
  std::vector<int> campos;                     // one for each field of the table
  std::vector<std::pair<int, int>> terminos;  // one for each term: its column and its second column
  Posiciones(const TablaRegistro& t, const Fila& f) : nombres(f.Nombres()) {
    for (const CampoTabla& c : t.campos) campos.push_back(c.columna.isEmpty() ? -1 : f.Posicion(c.columna));
    for (const TerminoTabla& x : t.terminos)
      terminos.emplace_back(f.Posicion(x.columna), x.porColumna.isEmpty() ? -1 : f.Posicion(x.porColumna));
  }
};

// What a record writes besides its row's columns: the declaration's key prefix and taxpayer number, made
// once for the file, and the row's number in its group.
struct Contexto {
  QString prefijo;
  QString inscripcion;
  int numeroDeFila;
};

// A part of a voucher number, its digits only, as a number field: the digits left-padded with zeros to
// the width (which is the number they spell so padded); no digit, no field.
void AgregarParteComprobante(QString& r, const QString& digitos, int ancho) {
  if (digitos.isEmpty()) return;
  if (digitos.size() < ancho) r.resize(r.size() + ancho - digitos.size(), QLatin1Char('0'));
  r += digitos;
}

// A record of types 2 to 6: the double quote, the record-type digit, every field of the table in order,
// the double quote.
QString ArmarRegistro(const TablaRegistro& t, const Fila& f, const Posiciones& p, const Contexto& x) {
  QString r;
  r.reserve(320);  // the longest of them, record 2 with its twelve amounts
  r += kComilla;
  r += QLatin1Char(t.tipo);
  for (qsizetype k = 0; k < t.campos.size(); ++k) {
    const CampoTabla& c = t.campos.at(k);
    const QVariant& valor = f.En(p.campos[k]);
    switch (c.codigo) {
      case Codigo::Texto: AgregarTexto(r, valor, c.ancho, !(c.marcas & kSinLimpiar), !(c.marcas & kConSuCaso)); break;
      case Codigo::Numero: AgregarNumero(r, Entero(valor), c.ancho); break;
      case Codigo::Importe: AgregarImporte(r, valor); break;
      case Codigo::Fecha: AgregarFecha(r, valor); break;
      case Codigo::PrefijoClave: r += x.prefijo; break;
      case Codigo::Inscripcion: r += x.inscripcion; break;
      case Codigo::Ceros: r.resize(r.size() + c.ancho, QLatin1Char('0')); break;
      case Codigo::ComprobantePrimera:
        AgregarParteComprobante(r, Solo_Numeros_Ceros(valor.toString().left(kComprobantePrimera)), c.ancho);
        break;
      case Codigo::ComprobanteSegunda:
        AgregarParteComprobante(r, Solo_Numeros(valor.toString().mid(kComprobantePrimera, kComprobanteSegunda)),
                                c.ancho);
        break;
      case Codigo::NumeroDeFila: AgregarNumero(r, x.numeroDeFila, c.ancho); break;
    }
  }
  r += kComilla;
  return r;
}

// Adds a row's terms to the running sum in the table's order; false, naming the column, at the first
// value that is not a number.
bool SumarTerminos(const TablaRegistro& t, const Fila& f, const Posiciones& p, double* suma, QString* faltante) {
  for (qsizetype k = 0; k < t.terminos.size(); ++k) {
    const TerminoTabla& x = t.terminos.at(k);
    double valor = 0, por = 1;
    const bool leido = Termino(f.En(p.terminos[k].first), &valor);
    if (!leido || (!x.porColumna.isEmpty() && !Termino(f.En(p.terminos[k].second), &por))) {
      *faltante = leido ? x.porColumna : x.columna;
      return false;
    }
    *suma = *suma + x.factor * valor * por;
  }
  return true;
}

// One record of types 2 to 6 built on its own.
QString RegistroSolo(const TablaRegistro& t, const DeclaracionDiskette& d, const Fila& f, int numero = 0) {
  return ArmarRegistro(t, f, Posiciones(t, f), {PrefijoClave(d), QString::number(d.NIbrutos), numero});
}

}  // namespace

Fila::Columnas::Columnas(const QStringList& n) : nombres(n) {
  indice.reserve(n.size());
  for (int i = 0; i < n.size(); ++i) indice.insert(n.at(i), i);
}

Fila::Fila(std::initializer_list<std::pair<QString, QVariant>> valores) {
  for (const auto& [columna, valor] : valores) (*this)[columna] = valor;
}

Fila::Fila(std::shared_ptr<const Columnas> columnas, QList<QVariant> valores)
    : columnas_(std::move(columnas)), valores_(std::move(valores)) {
  valores_.resize(columnas_ ? columnas_->nombres.size() : 0);
}

int Fila::Posicion(const QString& columna) const {
  return columnas_ ? columnas_->indice.value(columna, -1) : -1;
}

const QVariant& Fila::Nulo() {
  static const QVariant nulo;
  return nulo;
}

const QVariant& Fila::value(const QString& columna) const { return En(Posicion(columna)); }

QVariant& Fila::operator[](const QString& columna) {
  const int i = Posicion(columna);
  if (i >= 0) return valores_[i];
  // A new column: this row gets its own list of names, the others keep theirs.
  columnas_ = std::make_shared<Columnas>(columnas_ ? columnas_->nombres + QStringList{columna} : QStringList{columna});
  valores_.resize(columnas_->nombres.size());
  return valores_.last();
}

QString NombreDiskette(qint64 nibrutos) { return QStringLiteral("DJ") + QString::number(nibrutos).left(6); }

QString ExtensionDiskette(qint64 anio, qint64 nroDDJJ) {
  return QString::number(anio).right(2) + (nroDDJJ == 0 ? QLatin1Char('O') : QLatin1Char('R'));
}

QString FiltroDiskette(const QString& extension) {
  return QStringLiteral("Archivo especial (*.") + extension + QLatin1Char(')');
}

QString Limpiar_Campo(const QVariant& valor) {
  if (valor.isNull() || !valor.isValid()) return QStringLiteral(" ");
  QString t = valor.toString();
  if (t.isEmpty()) return QStringLiteral(" ");
  t.replace(QLatin1Char('"'), QLatin1Char(' '));
  t.replace(QLatin1Char('\''), QLatin1Char(' '));
  return t;
}

QString MayusculasCaracter(const QString& texto) {
  QString t = texto;
  for (QChar& c : t) c = c.toUpper();
  return t;
}

QString Codificar(const Campo& campo, const QVariant& valor) {
  QString r;
  switch (campo.tipo) {
    case Codificacion::Texto: AgregarTexto(r, valor, campo.ancho, campo.limpiar, campo.mayusculas); break;
    case Codificacion::Numero: AgregarNumero(r, Entero(valor), campo.ancho); break;
    case Codificacion::Importe: AgregarImporte(r, valor); break;
    case Codificacion::Fecha: AgregarFecha(r, valor); break;
  }
  return r;
}

QString CampoTexto(const QVariant& valor, int ancho, bool limpiar, bool mayusculas) {
  return Codificar(Campo{Codificacion::Texto, ancho, limpiar, mayusculas}, valor);
}

QString CampoNumero(const QVariant& valor, int ancho) {
  return Codificar(Campo{Codificacion::Numero, ancho, true, true}, valor);
}

QString CampoImporte(const QVariant& valor) { return Codificar(Campo{Codificacion::Importe, 0, true, true}, valor); }

QString CampoFecha(const QVariant& valor) { return Codificar(Campo{Codificacion::Fecha, 0, true, true}, valor); }

QString PrefijoClave(const DeclaracionDiskette& d) {
  return QString::number(d.NIbrutos) + QString::number(d.AnioDDJJ) + RellenaCeros(d.NroDDJJ, 2) +
         (d.NroDDJJ == 0 ? QLatin1Char('1') : QLatin1Char('0'));
}

QString CampoCuit(const QVariant& cuit) {
  constexpr int kAncho = 13;  // ##-########-#
  if (sys::IsNullValue(cuit)) return QString(kAncho, QLatin1Char(' '));
  const QString t = cuit.toString();
  if (t.size() >= 3 && t.at(2) == QLatin1Char('-')) return CampoTexto(t, kAncho, false);
  // The pattern "!@@-@@@@@@@@-@": its eleven places filled from the left, blanks for what is missing.
  const QString c = t.left(11).leftJustified(11, QLatin1Char(' '));
  return MayusculasCaracter(c.left(2) + QLatin1Char('-') + c.mid(2, 8) + QLatin1Char('-') + c.mid(10, 1));
}

QString Registro1(const DeclaracionDiskette& d, const Fila& c, const VersionPrograma& v) {
  auto col = [&c](const char* nombre) { return c.value(QLatin1String(nombre)); };
  auto texto = [&col](const char* nombre, int ancho) { return CampoTexto(col(nombre), ancho); };
  auto textoCaso = [&col](const char* nombre, int ancho) { return CampoTexto(col(nombre), ancho, true, false); };
  auto numero = [&col](const char* nombre, int ancho) { return CampoNumero(col(nombre), ancho); };
  auto es = [&col](const char* nombre, qint64 valor) {
    const QVariant x = col(nombre);
    return !x.isNull() && Entero(x) == valor;
  };
  QString r = kComilla + QLatin1Char('1') + PrefijoClave(d);
  r += es("TipoIngreso", 1) ? QLatin1Char('P') : QLatin1Char('D');
  r += CampoFecha(d.PeriodoDesde);
  r += CampoFecha(d.PeriodoHasta);
  r += texto("Nombre", 40);
  r += texto("DomicilioComercial", 30);
  r += texto("Expr2", 30);
  r += numero("CodPostalComercial", 4);
  r += texto("Expr1", 20);
  r += texto("BarrioComercial", 20);
  r += texto("TeComercial", 12);
  r += CampoFecha(col("FechaInscripcion"));
  r += QLatin1Char('1');
  r += numero("TipoIva", 1);
  r += CampoCuit(col("Cuit"));
  const QVariant sicop = col("Sicop");
  r += !sicop.isNull() && Entero(sicop) != 0 ? QLatin1Char('S') : QLatin1Char('N');
  r += es("TipoEmpresa", 1) ? QLatin1Char('U') : QLatin1Char('S');
  r += es("EstadoCivil", 1) ? QLatin1Char('S') : es("EstadoCivil", 2) ? QLatin1Char('C') : QLatin1Char('O');
  r += QString(30, QLatin1Char(' '));
  r += texto("NombreFantasia", 40);
  r += texto("DomicilioFiscal", 30);
  r += CampoTexto(col("Localidad"), 30, false);
  r += numero("CodPostalFiscal", 4);
  r += CampoTexto(col("Expr3"), 20, false);
  r += texto("BarrioFiscal", 20);
  r += texto("TeFiscal", 12);
  r += numero("CantidadSucursales", 2);
  r += numero("NroAgenteRetencion", 6);
  r += es("EfectuaRetenciones", 0) ? QLatin1Char('N') : QLatin1Char('S');
  r += es("EstadoFirma", 0) ? QLatin1Char(' ') : es("EstadoFirma", 1) ? QLatin1Char('C') : QLatin1Char('Q');
  r += CampoFecha(col("FechaEstadoFirma"));
  r += QString(70, QLatin1Char(' '));
  r += numero("CodSubPostalComercial", 3);
  r += textoCaso("CodPostalNComercial", 8);
  r += numero("CalleComercial", 5);
  r += textoCaso("PuertaComercial", 5);
  r += textoCaso("PisoComercial", 2);
  r += textoCaso("DptoComercial", 2);
  r += numero("BarrioComercialCod", 3);
  r += numero("CodSubPostalFiscal", 3);
  r += textoCaso("CodPostalNFiscal", 8);
  r += numero("CalleFiscal", 5);
  r += textoCaso("PuertaFiscal", 5);
  r += textoCaso("PisoFiscal", 2);
  r += textoCaso("DptoFiscal", 2);
  r += numero("BarrioFiscalCod", 3);
  r += CampoFecha(col("FechaCese"));
  r += numero("CausaCese", 1);
  r += RellenaCeros(v.Mayor, 2) + RellenaCeros(v.Menor, 2) + RellenaCeros(v.Revision, 2);
  return r + kComilla;
}

// Records 2 to 6 one at a time, each from its table.
QString Registro2(const DeclaracionDiskette& d, const Fila& monto) { return RegistroSolo(Montos(), d, monto); }
QString Registro3(const DeclaracionDiskette& d, const Fila& pagos) { return RegistroSolo(Pagos(), d, pagos); }
QString Registro4(const DeclaracionDiskette& d, const Fila& w) { return RegistroSolo(Retenciones(), d, w); }
QString Registro5(const DeclaracionDiskette& d, const Fila& p) { return RegistroSolo(Proveedores(), d, p); }
QString Registro6(const DeclaracionDiskette& d, const Fila& m, int n) { return RegistroSolo(Integrantes(), d, m, n); }

QString Registro7(const DeclaracionDiskette& d, int nroControl) {
  return kComilla + QLatin1Char('7') + PrefijoClave(d) + CampoNumero(nroControl, 4) + kComilla;
}

ArchivoDiskette ArmarDiskette(const DeclaracionDiskette& d, const FilasDiskette& filas, const VersionPrograma& v) {
  ArchivoDiskette a;
  auto falla = [&a](int numero, const QString& descripcion) {
    a.lineas.clear();
    a.ErrorNumero = numero;
    a.ErrorDescripcion = descripcion;
    return a;
  };
  // Every provider's number is read as a number before anything is written.
  for (const Fila& p : filas.proveedores) {
    const QVariant& nib = p.value(QStringLiteral("NIBProv"));
    double n = 0;
    if (!Termino(nib, &n))
      return falla(kErrorTiposNoCoinciden,
                   QStringLiteral("El número de inscripción \"%1\" del proveedor %2 no es un número.")
                       .arg(nib.toString(), p.value(QStringLiteral("Nombre")).toString().trimmed()));
  }

  a.lineas.reserve(2 + filas.montos.size() + filas.pagos.size() + filas.retenciones.size() +
                   filas.proveedores.size() + filas.integrantes.size());
  a.lineas << Registro1(d, filas.contribuyente, v);
  double suma = TerminoCabecera(d.NIbrutos, d.AnioDDJJ, d.NroDDJJ);
  const std::pair<const TablaRegistro&, const QList<Fila>&> grupos[] = {
      {Montos(), filas.montos},           {Pagos(), filas.pagos},       {Retenciones(), filas.retenciones},
      {Proveedores(), filas.proveedores}, {Integrantes(), filas.integrantes}};
  Contexto contexto{PrefijoClave(d), QString::number(d.NIbrutos), 0};
  for (const auto& [tabla, filasGrupo] : grupos) {
    std::optional<Posiciones> p;
    contexto.numeroDeFila = 0;
    for (const Fila& f : filasGrupo) {
      if (!p || f.Nombres() != p->nombres) p.emplace(tabla, f);  // a row with a list of names of its own
      ++contexto.numeroDeFila;
      a.lineas << ArmarRegistro(tabla, f, *p, contexto);
      QString faltante;
      if (!SumarTerminos(tabla, f, *p, &suma, &faltante))
        return falla(kErrorUsoNull,
                     QStringLiteral("Uso no válido de Null: falta el valor de %1 en %2.").arg(faltante, tabla.grupo));
    }
  }
  a.NroControl = NroControlFinal(suma);
  a.lineas << Registro7(d, a.NroControl);
  return a;
}

namespace {

// Appends the text's Windows-1252 bytes at `out` and returns the end.
char* AWindows1252(const QString& texto, char* out) {
  // Code points of the bytes 0x80 to 0x9F; 0 where the code page has no character.
  static const char16_t kAltos[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  const QChar* c = texto.constData();
  const qsizetype n = texto.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = c[i].unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      *out++ = static_cast<char>(u);
      continue;
    }
    char byte = '?';
    for (int k = 0; k < 32; ++k)
      if (kAltos[k] != 0 && kAltos[k] == u) byte = static_cast<char>(0x80 + k);
    // A character outside the basic plane is one "?", not two.
    if (QChar::isHighSurrogate(u) && i + 1 < n && c[i + 1].isLowSurrogate()) ++i;
    *out++ = byte;
  }
  return out;
}

}  // namespace

QByteArray Windows1252(const QString& texto) {
  QByteArray b(texto.size(), Qt::Uninitialized);  // one byte a character at most
  b.truncate(AWindows1252(texto, b.data()) - b.constData());
  return b;
}

QByteArray BytesDiskette(const QStringList& lineas) {
  qsizetype total = 0;
  for (const QString& l : lineas) total += l.size() + 2;
  QByteArray b(total, Qt::Uninitialized);
  char* out = b.data();
  for (const QString& l : lineas) {
    out = AWindows1252(l, out);
    *out++ = '\r';
    *out++ = '\n';
  }
  b.truncate(out - b.constData());
  return b;
}

}  // namespace annual_print
