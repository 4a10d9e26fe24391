#include "annual_print/diskette.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/rutinas_comunes.h"
#include "platform/sys/vbformat.h"

namespace annual_print {

namespace {

const QChar kComilla = QLatin1Char('"');

// A whole number from a text: its number, a fraction rounded; 0 when it is none.
qint64 EnteroDeTexto(const QString& texto) {
  bool ok = false;
  const QString t = texto.trimmed();
  const qint64 n = t.toLongLong(&ok);
  if (ok) return n;
  const double d = t.toDouble(&ok);
  return ok && std::isfinite(d) ? qRound64(d) : 0;
}

// A whole number from a column: Null gives 0, text its number, a fraction rounds.
qint64 Entero(const QVariant& valor) {
  if (valor.isNull() || !valor.isValid()) return 0;
  switch (valor.typeId()) {
    case QMetaType::LongLong: return valor.toLongLong();
    case QMetaType::QString: return EnteroDeTexto(valor.toString());
    case QMetaType::Double: {
      const double d = valor.toDouble();
      return std::isfinite(d) ? qRound64(d) : 0;
    }
    default: return valor.toLongLong();
  }
}

// A term of the running sum: Null or a text that is not a number as a whole fails ("nan" and "inf"
// are words, not numbers). A text of plain digits, as a provider's number is stored, is read digit by
// digit: up to fifteen digits the number is exact, as the general reading gives it.
bool Termino(const QVariant& valor, double* resultado) {
  if (valor.isNull() || !valor.isValid()) return false;
  if (valor.typeId() == QMetaType::Double) {
    *resultado = valor.toDouble();
    return true;
  }
  if (valor.typeId() == QMetaType::QString) {
    const QString t = valor.toString().trimmed();
    if (!t.isEmpty() && t.size() <= 15 &&
        std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })) {
      qint64 n = 0;
      for (QChar c : t) n = n * 10 + (c.unicode() - '0');
      *resultado = static_cast<double>(n);
      return true;
    }
    bool ok = false;
    *resultado = t.toDouble(&ok);
    return ok && !t.isEmpty() && std::isfinite(*resultado);
  }
  bool ok = false;
  *resultado = valor.toDouble(&ok);
  return ok;
}

QString Literal(const Fila& f, const char* columna) { return f.value(QLatin1String(columna)).toString(); }

// The names of the month columns, made once: "Imponible1" ... "Imponible12" and the like.
struct ColumnasMes {
  QString nombres[12];
  explicit ColumnasMes(const char* prefijo) {
    for (int i = 0; i < 12; ++i) nombres[i] = QString::fromLatin1(prefijo) + QString::number(i + 1);
  }
  const QString& operator()(int mes) const { return nombres[mes - 1]; }  // mes 1 to 12
};
const ColumnasMes& Imponible() {
  static const ColumnasMes c("Imponible");
  return c;
}
const ColumnasMes& Unidades() {
  static const ColumnasMes c("Unidades");
  return c;
}
const ColumnasMes& FechaPago() {
  static const ColumnasMes c("Fecha_");
  return c;
}
const ColumnasMes& Depositado() {
  static const ColumnasMes c("Depositado_");
  return c;
}

// ---------------------------------------------------------------- the fields, written into their record
// Each encoding writes its field at the end of the record being built, so that a record of thirty fields
// makes one text, not thirty.

void AgregarAscii(QString& r, const char* desde, const char* hasta) {
  r.append(QLatin1String(desde, hasta - desde));
}

void AgregarNumero(QString& r, qint64 n, int ancho) {
  // The format pattern of `ancho` zeros: the digits left-padded with zeros to the width, a minus sign
  // before the zeros (-5 in four places is -0005).
  const bool negativo = n < 0;
  const quint64 absoluto = negativo ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n);
  char digitos[24];
  char* fin = std::to_chars(digitos, digitos + sizeof digitos, absoluto).ptr;
  const int largo = static_cast<int>(fin - digitos);
  const int ceros = std::max(0, ancho - largo);
  // The field's widths are a few places: sign, zeros and digits are written in one go.
  char t[64];
  if (1 + ceros + largo <= static_cast<int>(sizeof t)) {
    char* out = t;
    if (negativo) *out++ = '-';
    out = std::fill_n(out, ceros, '0');
    out = std::copy(digitos, fin, out);
    AgregarAscii(r, t, out);
    return;
  }
  if (negativo) r.append(QLatin1Char('-'));
  r.resize(r.size() + ceros, QLatin1Char('0'));
  AgregarAscii(r, digitos, fin);
}

// A text of digits only (the parts of a voucher number, at most eight) as a number field: the number it
// reads, left-padded with zeros to the width, is the digits themselves so padded.
void AgregarDigitos(QString& r, const QString& digitos, int ancho) {
  if (digitos.size() < ancho) r.resize(r.size() + ancho - digitos.size(), QLatin1Char('0'));
  r += digitos;
}

// The text that the format pattern "00000000.00" gives, with "." as the decimal point: the value's
// 15-significant-digit decimal text rounded half away from zero to two decimals, its integer part padded
// with zeros to eight digits, a minus only on a value that does not round to zero. Worked out on the
// digits directly, since a file writes hundreds of amounts.
void AgregarImporte(QString& r, const QVariant& valor) {
  const double v = valor.isNull() || !valor.isValid() ? 0.0 : valor.toDouble();
  if (v == 0) {  // the amount of most months
    r += QLatin1String("00000000.00");
    return;
  }
  if (!std::isfinite(v)) {
    r += OFormato(sys::FormatNumber(v, QStringLiteral("00000000.00")));
    return;
  }
  // The 15 significant digits and the exponent: d.dddddddddddddde±x.
  char e[40] = {};
  std::to_chars(e, e + sizeof e - 1, v, std::chars_format::scientific, 14);
  const bool negativo = e[0] == '-';
  const char* m = e + (negativo ? 1 : 0);
  char d[15];
  d[0] = m[0];
  std::memcpy(d + 1, m + 2, 14);
  const int exponente = std::atoi(m + 17);
  const int enteros = exponente + 1;  // digits before the point (none or fewer when <= 0)
  auto digito = [&](int posicion) { return posicion >= 0 && posicion < 15 ? d[posicion] : '0'; };
  // The integer digits and the first two decimals, then half away from zero on the third decimal.
  char c[400];
  int n = 0;
  for (int i = 0; i < enteros; ++i) c[n++] = digito(i);
  c[n++] = digito(enteros);
  c[n++] = digito(enteros + 1);
  bool lleva = digito(enteros + 2) >= '5';
  for (int i = n - 1; i >= 0 && lleva; --i) {
    if (c[i] == '9') {
      c[i] = '0';
    } else {
      ++c[i];
      lleva = false;
    }
  }
  // The integer part without its leading zeros, then padded with zeros to eight digits.
  int desde = 0;
  if (!lleva)
    while (desde < n - 2 && c[desde] == '0') ++desde;
  const int digitosEnteros = lleva ? (n - 2) + 1 : (n - 2) - desde;
  bool cero = !lleva;
  for (int i = desde; i < n && cero; ++i) cero = c[i] == '0';
  char t[420];
  char* out = t;
  if (negativo && !cero) *out++ = '-';
  for (int i = digitosEnteros; i < 8; ++i) *out++ = '0';
  if (lleva) *out++ = '1';  // a carry out of the first digit makes a new leading 1
  for (int i = desde; i < n - 2; ++i) *out++ = c[i];
  *out++ = '.';
  *out++ = c[n - 2];
  *out++ = c[n - 1];
  AgregarAscii(r, t, out);
}

void AgregarFecha(QString& r, const QVariant& valor) {
  const QDate d = sys::ToDate(valor);
  if (!d.isValid()) {
    r.resize(r.size() + 10, QLatin1Char(' '));
    return;
  }
  int y = 0, m = 0, dd = 0;
  d.getDate(&y, &m, &dd);
  if (y < 0 || y > 9999) {
    r += d.toString(QStringLiteral("dd/MM/yyyy"));
    return;
  }
  // dd/MM/yyyy, written digit by digit.
  const char t[10] = {char('0' + dd / 10), char('0' + dd % 10), '/', char('0' + m / 10), char('0' + m % 10), '/',
                      char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
  AgregarAscii(r, t, t + 10);
}

// The text field: the value cleaned as Limpiar_Campo cleans it (Null and "" give one blank, quotes and
// apostrophes blanks), cut on the right to the width, padded with blanks and upper-cased character by
// character, each step unless told otherwise. A negative width takes the whole text.
void AgregarTexto(QString& r, const QVariant& valor, int ancho, bool limpiar, bool mayusculas) {
  const bool nulo = valor.isNull() || !valor.isValid();
  QString texto = nulo ? QString() : valor.toString();
  if (limpiar && texto.isEmpty()) texto = QStringLiteral(" ");
  const qsizetype largo = ancho < 0 ? texto.size() : std::min<qsizetype>(texto.size(), ancho);
  const qsizetype inicio = r.size();
  r.resize(inicio + std::max<qsizetype>(largo, ancho), QLatin1Char(' '));
  QChar* out = r.data() + inicio;
  const QChar* in = texto.constData();
  for (qsizetype i = 0; i < largo; ++i) {
    QChar c = in[i];
    if (limpiar && (c == QLatin1Char('"') || c == QLatin1Char('\''))) c = QLatin1Char(' ');
    out[i] = mayusculas ? c.toUpper() : c;
  }
}

// The key prefix written into one buffer: taxpayer number unpadded, year, declaration number in two
// digits, "1" for an original.
void AgregarPrefijo(QString& r, const DeclaracionDiskette& d) {
  char t[80];
  char* p = std::to_chars(t, t + 24, d.NIbrutos).ptr;
  p = std::to_chars(p, p + 24, d.AnioDDJJ).ptr;
  char nro[24];
  const int largo = static_cast<int>(std::to_chars(nro, nro + sizeof nro, d.NroDDJJ).ptr - nro);
  for (int i = largo; i < 2; ++i) *p++ = '0';  // RellenaCeros(NroDDJJ, 2)
  std::memcpy(p, nro, static_cast<size_t>(largo));
  p += largo;
  *p++ = d.NroDDJJ == 0 ? '1' : '0';
  AgregarAscii(r, t, p);
}

// A record's start: the double quote, the record-type digit and the key prefix.
QString Inicio(char tipo, const QString& prefijo, qsizetype largo) {
  QString r;
  r.reserve(largo);
  r += kComilla;
  r += QLatin1Char(tipo);
  r += prefijo;
  return r;
}

// ---------------------------------------------------------------- the columns each record reads
// Their positions are found once for the rows that share one list of names (the rows of one command),
// so that a record reads its values by position.

struct PosicionesMonto {
  int actividad, alicuota, imponible[12], unidades[12];
  explicit PosicionesMonto(const Fila& f)
      : actividad(f.Posicion(QStringLiteral("Actividad"))), alicuota(f.Posicion(QStringLiteral("Alicuota"))) {
    for (int i = 0; i < 12; ++i) {
      imponible[i] = f.Posicion(Imponible()(i + 1));
      unidades[i] = f.Posicion(Unidades()(i + 1));
    }
  }
};

struct PosicionesPagos {
  int otrosPagos, fecha[12], depositado[12];
  explicit PosicionesPagos(const Fila& f) : otrosPagos(f.Posicion(QStringLiteral("OtrosPagos"))) {
    for (int i = 0; i < 12; ++i) {
      fecha[i] = f.Posicion(FechaPago()(i + 1));
      depositado[i] = f.Posicion(Depositado()(i + 1));
    }
  }
};

struct PosicionesRetencion {
  int anticipo, fecha, comprobante, agente, importe;
  explicit PosicionesRetencion(const Fila& f)
      : anticipo(f.Posicion(QStringLiteral("Anticipo"))),
        fecha(f.Posicion(QStringLiteral("Fecha"))),
        comprobante(f.Posicion(QStringLiteral("Comprobante"))),
        agente(f.Posicion(QStringLiteral("AgenteRetencion"))),
        importe(f.Posicion(QStringLiteral("ImporteRetenido"))) {}
};

struct PosicionesProveedor {
  int nib, modoCompra, nombre, domicilio, localidad, codPostal, cuit, codSubPostal;
  explicit PosicionesProveedor(const Fila& f)
      : nib(f.Posicion(QStringLiteral("NIBProv"))),
        modoCompra(f.Posicion(QStringLiteral("ModoCompra"))),
        nombre(f.Posicion(QStringLiteral("Nombre"))),
        domicilio(f.Posicion(QStringLiteral("Domicilio"))),
        localidad(f.Posicion(QStringLiteral("Localidad"))),
        codPostal(f.Posicion(QStringLiteral("CodPostal"))),
        cuit(f.Posicion(QStringLiteral("Cuit"))),
        codSubPostal(f.Posicion(QStringLiteral("CodSubPostal"))) {}
};

struct PosicionesIntegrante {
  int tipoDoc, nroDoc, nombre, domicilio, cargo, estadoCivil, nombreC, tipoDocC, nroDocC, codPostal, codSubPostal;
  explicit PosicionesIntegrante(const Fila& f)
      : tipoDoc(f.Posicion(QStringLiteral("TipoDoc"))),
        nroDoc(f.Posicion(QStringLiteral("NroDoc"))),
        nombre(f.Posicion(QStringLiteral("Nombre"))),
        domicilio(f.Posicion(QStringLiteral("Domicilio"))),
        cargo(f.Posicion(QStringLiteral("Cargo"))),
        estadoCivil(f.Posicion(QStringLiteral("EstadoCivil"))),
        nombreC(f.Posicion(QStringLiteral("NombreC"))),
        tipoDocC(f.Posicion(QStringLiteral("TipoDocC"))),
        nroDocC(f.Posicion(QStringLiteral("NroDocC"))),
        codPostal(f.Posicion(QStringLiteral("CodPostal"))),
        codSubPostal(f.Posicion(QStringLiteral("CodSubPostal"))) {}
};

// The positions for a row: those of the row before when it shares its list of names, else found anew.
template <typename Posiciones>
class PosicionesPorLista {
 public:
  const Posiciones& De(const Fila& f) {
    if (!posiciones_ || f.Nombres() != nombres_) {
      nombres_ = f.Nombres();
      posiciones_.emplace(f);
    }
    return *posiciones_;
  }

 private:
  const Fila::Columnas* nombres_ = nullptr;
  std::optional<Posiciones> posiciones_;
};

// ---------------------------------------------------------------- records 2 to 7 from their positions

QString ArmarRegistro2(const QString& prefijo, const Fila& m, const PosicionesMonto& p) {
  QString r = Inicio('2', prefijo, 320);
  AgregarNumero(r, Entero(m.En(p.actividad)), 6);
  AgregarNumero(r, Entero(m.En(p.alicuota)), 2);
  r += QLatin1String("00");
  for (int i = 0; i < 12; ++i) AgregarImporte(r, m.En(p.imponible[i]));
  for (int i = 0; i < 12; ++i) AgregarNumero(r, Entero(m.En(p.unidades[i])), 2);
  r += kComilla;
  return r;
}

QString ArmarRegistro3(const QString& prefijo, const Fila& f, const PosicionesPagos& p) {
  QString r = Inicio('3', prefijo, 300);
  AgregarImporte(r, f.En(p.otrosPagos));
  for (int i = 0; i < 12; ++i) {
    AgregarFecha(r, f.En(p.fecha[i]));
    AgregarImporte(r, f.En(p.depositado[i]));
  }
  r += kComilla;
  return r;
}

QString ArmarRegistro4(const QString& prefijo, const Fila& w, const PosicionesRetencion& p) {
  const QString comprobante = w.En(p.comprobante).toString();
  const QString primera = Solo_Numeros_Ceros(comprobante.left(8));
  const QString segunda = Solo_Numeros(comprobante.mid(8, 5));
  QString r = Inicio('4', prefijo, 80);
  AgregarNumero(r, Entero(w.En(p.anticipo)), 2);
  AgregarFecha(r, w.En(p.fecha));
  if (!primera.isEmpty()) AgregarDigitos(r, primera, 8);
  AgregarNumero(r, Entero(w.En(p.agente)), 6);
  AgregarImporte(r, w.En(p.importe));
  if (!segunda.isEmpty()) AgregarDigitos(r, segunda, 5);
  r += kComilla;
  return r;
}

QString ArmarRegistro5(const QString& prefijo, const Fila& f, const PosicionesProveedor& p) {
  QString r = Inicio('5', prefijo, 140);
  AgregarNumero(r, Entero(f.En(p.nib)), 10);
  AgregarNumero(r, Entero(f.En(p.modoCompra)), 1);
  AgregarTexto(r, f.En(p.nombre), 30, true, true);
  AgregarTexto(r, f.En(p.domicilio), 20, true, true);
  AgregarTexto(r, f.En(p.localidad), 20, true, true);
  AgregarNumero(r, Entero(f.En(p.codPostal)), 4);
  AgregarTexto(r, f.En(p.cuit), 14, false, false);
  AgregarNumero(r, Entero(f.En(p.codSubPostal)), 3);
  r += kComilla;
  return r;
}

// Record 6 has no key prefix: the taxpayer number alone, then the member's number.
QString ArmarRegistro6(const DeclaracionDiskette& d, const Fila& m, int numero, const PosicionesIntegrante& p) {
  QString r = Inicio('6', QString::number(d.NIbrutos), 200);
  r += RellenaCeros(numero, 2);
  AgregarNumero(r, Entero(m.En(p.tipoDoc)), 3);
  AgregarNumero(r, Entero(m.En(p.nroDoc)), 8);
  AgregarTexto(r, m.En(p.nombre), 30, true, true);
  AgregarTexto(r, m.En(p.domicilio), 30, true, true);
  AgregarTexto(r, m.En(p.cargo), 15, true, true);
  AgregarNumero(r, Entero(m.En(p.estadoCivil)), 1);
  AgregarTexto(r, m.En(p.nombreC), 40, true, true);
  AgregarNumero(r, Entero(m.En(p.tipoDocC)), 2);
  AgregarNumero(r, Entero(m.En(p.nroDocC)), 8);
  AgregarNumero(r, Entero(m.En(p.codPostal)), 4);
  AgregarNumero(r, Entero(m.En(p.codSubPostal)), 3);
  r += kComilla;
  return r;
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

const QVariant& Fila::En(int posicion) const {
  static const QVariant nulo;
  return posicion >= 0 && posicion < valores_.size() ? valores_.at(posicion) : nulo;
}

const QVariant& Fila::value(const QString& columna) const { return En(Posicion(columna)); }

QVariant& Fila::operator[](const QString& columna) {
  const int i = Posicion(columna);
  if (i >= 0) return valores_[i];
  // A new column: this row gets its own list of names, the others keep theirs.
  auto propias = std::make_shared<Columnas>(columnas_ ? columnas_->nombres + QStringList{columna} : QStringList{columna});
  columnas_ = std::move(propias);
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

QString CampoTexto(const QVariant& valor, int ancho, bool limpiar, bool mayusculas) {
  QString t;
  AgregarTexto(t, valor, ancho, limpiar, mayusculas);
  return t;
}

QString CampoNumero(const QVariant& valor, int ancho) {
  QString t;
  AgregarNumero(t, Entero(valor), ancho);
  return t;
}

QString CampoImporte(const QVariant& valor) {
  QString t;
  AgregarImporte(t, valor);
  return t;
}

QString CampoFecha(const QVariant& valor) {
  QString t;
  AgregarFecha(t, valor);
  return t;
}

QString Codificar(const Campo& campo, const QVariant& valor) {
  switch (campo.tipo) {
    case Codificacion::Texto:
      return CampoTexto(valor, campo.ancho, campo.limpiar, campo.mayusculas);
    case Codificacion::Numero:
      return CampoNumero(valor, campo.ancho);
    case Codificacion::Importe:
      return CampoImporte(valor);
    case Codificacion::Fecha:
      return CampoFecha(valor);
  }
  return QString();
}

QString PrefijoClave(const DeclaracionDiskette& d) {
  QString t;
  AgregarPrefijo(t, d);
  return t;
}

QString CampoCuit(const QVariant& cuit) {
  if (cuit.isNull() || !cuit.isValid()) return QString(13, QLatin1Char(' '));
  const QString t = cuit.toString();
  if (t.size() >= 3 && t.at(2) == QLatin1Char('-')) return CampoTexto(t, 13, false);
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

QString Registro2(const DeclaracionDiskette& d, const Fila& monto) {
  return ArmarRegistro2(PrefijoClave(d), monto, PosicionesMonto(monto));
}

QString Registro3(const DeclaracionDiskette& d, const Fila& pagos) {
  return ArmarRegistro3(PrefijoClave(d), pagos, PosicionesPagos(pagos));
}

QString Registro4(const DeclaracionDiskette& d, const Fila& retencion) {
  return ArmarRegistro4(PrefijoClave(d), retencion, PosicionesRetencion(retencion));
}

QString Registro5(const DeclaracionDiskette& d, const Fila& proveedor) {
  return ArmarRegistro5(PrefijoClave(d), proveedor, PosicionesProveedor(proveedor));
}

QString Registro6(const DeclaracionDiskette& d, const Fila& integrante, int numero) {
  return ArmarRegistro6(d, integrante, numero, PosicionesIntegrante(integrante));
}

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
  // Every provider's number is read as a number before anything is written; the numbers read are the
  // providers' terms of the running sum.
  PosicionesPorLista<PosicionesProveedor> proveedor;
  QList<double> numerosProveedor;
  numerosProveedor.reserve(filas.proveedores.size());
  for (const Fila& p : filas.proveedores) {
    double n = 0;
    if (!Termino(p.En(proveedor.De(p).nib), &n))
      return falla(13, QStringLiteral("El número de inscripción \"%1\" del proveedor %2 no es un número.")
                           .arg(Literal(p, "NIBProv"), Literal(p, "Nombre").trimmed()));
    numerosProveedor << n;
  }
  double suma = 0;
  QString faltante;
  auto sumar = [&](const Fila& f, int posicion, const QString& columna, double factor) {
    double x = 0;
    if (!Termino(f.En(posicion), &x)) {
      if (faltante.isEmpty()) faltante = columna;
      return;
    }
    suma = suma + factor * x;
  };
  auto nulo = [&](const QString& grupo) {
    return falla(94, QStringLiteral("Uso no válido de Null: falta el valor de %1 en %2.").arg(faltante, grupo));
  };

  const QString prefijo = PrefijoClave(d);
  a.lineas.reserve(2 + filas.montos.size() + filas.pagos.size() + filas.retenciones.size() +
                   filas.proveedores.size() + filas.integrantes.size());
  a.lineas << Registro1(d, filas.contribuyente, v);
  suma = TerminoCabecera(d.NIbrutos, d.AnioDDJJ, d.NroDDJJ);
  PosicionesPorLista<PosicionesMonto> monto;
  for (const Fila& m : filas.montos) {
    const PosicionesMonto& p = monto.De(m);
    double act = 0, ali = 0;
    if (!Termino(m.En(p.actividad), &act)) faltante = QStringLiteral("Actividad");
    else if (!Termino(m.En(p.alicuota), &ali)) faltante = QStringLiteral("Alicuota");
    if (!faltante.isEmpty()) return nulo(QStringLiteral("los montos imponibles"));
    suma = suma + act + ali;
    a.lineas << ArmarRegistro2(prefijo, m, p);
    for (int i = 1; i <= 12; ++i) sumar(m, p.imponible[i - 1], Imponible()(i), i);
    if (!faltante.isEmpty()) return nulo(QStringLiteral("los montos imponibles"));
  }
  PosicionesPorLista<PosicionesPagos> pago;
  for (const Fila& f : filas.pagos) {
    const PosicionesPagos& p = pago.De(f);
    a.lineas << ArmarRegistro3(prefijo, f, p);
    sumar(f, p.otrosPagos, QStringLiteral("OtrosPagos"), 1);
    for (int i = 1; i <= 12; ++i) sumar(f, p.depositado[i - 1], Depositado()(i), i);
    if (!faltante.isEmpty()) return nulo(QStringLiteral("los pagos"));
  }
  PosicionesPorLista<PosicionesRetencion> retencion;
  for (const Fila& w : filas.retenciones) {
    const PosicionesRetencion& p = retencion.De(w);
    a.lineas << ArmarRegistro4(prefijo, w, p);
    double agente = 0, anticipo = 0, importe = 0;
    if (!Termino(w.En(p.agente), &agente)) faltante = QStringLiteral("AgenteRetencion");
    else if (!Termino(w.En(p.anticipo), &anticipo)) faltante = QStringLiteral("Anticipo");
    else if (!Termino(w.En(p.importe), &importe)) faltante = QStringLiteral("ImporteRetenido");
    if (!faltante.isEmpty()) return nulo(QStringLiteral("las retenciones"));
    suma = suma + agente + anticipo * importe;
  }
  for (qsizetype i = 0; i < filas.proveedores.size(); ++i) {
    const Fila& p = filas.proveedores.at(i);
    a.lineas << ArmarRegistro5(prefijo, p, proveedor.De(p));
    suma = suma + numerosProveedor.at(i);
  }
  PosicionesPorLista<PosicionesIntegrante> integrante;
  int numero = 0;
  for (const Fila& m : filas.integrantes) a.lineas << ArmarRegistro6(d, m, ++numero, integrante.De(m));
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
