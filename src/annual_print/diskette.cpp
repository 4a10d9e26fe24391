#include "annual_print/diskette.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/rutinas_comunes.h"
#include "platform/sys/vbformat.h"

namespace annual_print {

namespace {

const QChar kComilla = QLatin1Char('"');

// A whole number from a column: Null gives 0, text its number, a fraction rounds.
qint64 Entero(const QVariant& valor) {
  if (valor.isNull() || !valor.isValid()) return 0;
  if (valor.typeId() == QMetaType::QString) {
    bool ok = false;
    const QString t = valor.toString().trimmed();
    const qint64 n = t.toLongLong(&ok);
    if (ok) return n;
    const double d = t.toDouble(&ok);
    return ok && std::isfinite(d) ? qRound64(d) : 0;
  }
  if (valor.typeId() == QMetaType::Double) {
    const double d = valor.toDouble();
    return std::isfinite(d) ? qRound64(d) : 0;
  }
  return valor.toLongLong();
}

// A term of the running sum: Null or a text that is not a number as a whole fails ("nan" and "inf"
// are words, not numbers).
bool Termino(const QVariant& valor, double* resultado) {
  if (valor.isNull() || !valor.isValid()) return false;
  if (valor.typeId() == QMetaType::QString) {
    bool ok = false;
    const QString t = valor.toString().trimmed();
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

const QVariant& Fila::value(const QString& columna) const {
  static const QVariant nulo;
  const int i = Posicion(columna);
  return i >= 0 ? valores_.at(i) : nulo;
}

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
  QString t = limpiar ? Limpiar_Campo(valor) : (valor.isNull() ? QString() : valor.toString());
  t = t.left(ancho).leftJustified(ancho, QLatin1Char(' '));
  return mayusculas ? MayusculasCaracter(t) : t;
}

QString CampoNumero(const QVariant& valor, int ancho) {
  // The format pattern of `ancho` zeros written into one buffer: the digits left-padded with zeros to
  // the width, a minus sign before the zeros (-5 in four places is -0005).
  const qint64 n = Entero(valor);
  const bool negativo = n < 0;
  const quint64 absoluto = negativo ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n);
  char digitos[24];
  const int largo = static_cast<int>(std::to_chars(digitos, digitos + sizeof digitos, absoluto).ptr - digitos);
  const int ceros = std::max(0, ancho - largo);
  const int signo = negativo ? 1 : 0;
  QString t(signo + ceros + largo, QLatin1Char('0'));
  if (negativo) t[0] = QLatin1Char('-');
  QChar* out = t.data() + signo + ceros;
  for (int i = 0; i < largo; ++i) out[i] = QLatin1Char(digitos[i]);
  return t;
}

// The text that the format pattern "00000000.00" gives, with "." as the decimal point: the value's
// 15-significant-digit decimal text rounded half away from zero to two decimals, its integer part padded
// with zeros to eight digits, a minus only on a value that does not round to zero. Worked out on the
// digits directly, since a file writes hundreds of amounts.
QString CampoImporte(const QVariant& valor) {
  const double v = valor.isNull() || !valor.isValid() ? 0.0 : valor.toDouble();
  if (!std::isfinite(v)) return OFormato(sys::FormatNumber(v, QStringLiteral("00000000.00")));
  // The 15 significant digits and the exponent: d.dddddddddddddde±x.
  char e[40] = {};
  std::to_chars(e, e + sizeof e - 1, v == 0 ? 0.0 : v, std::chars_format::scientific, 14);
  const bool negativo = e[0] == '-';
  const char* m = e + (negativo ? 1 : 0);
  char d[15];
  d[0] = m[0];
  std::memcpy(d + 1, m + 2, 14);
  const int exponente = v == 0 ? 0 : std::atoi(m + 17);
  const int enteros = exponente + 1;  // digits before the point (none or fewer when <= 0)
  auto digito = [&](int posicion) { return posicion >= 0 && posicion < 15 ? d[posicion] : '0'; };
  // The integer digits and the first two decimals, then half away from zero on the third decimal.
  char r[400];
  int n = 0;
  for (int i = 0; i < enteros; ++i) r[n++] = digito(i);
  r[n++] = digito(enteros);
  r[n++] = digito(enteros + 1);
  bool lleva = digito(enteros + 2) >= '5';
  for (int i = n - 1; i >= 0 && lleva; --i) {
    if (r[i] == '9') {
      r[i] = '0';
    } else {
      ++r[i];
      lleva = false;
    }
  }
  // The integer part without its leading zeros, then padded with zeros to eight digits.
  const int primero = lleva ? -1 : 0;  // a carry out of the first digit makes a new leading 1
  int desde = 0;
  if (!lleva)
    while (desde < n - 2 && r[desde] == '0') ++desde;
  const int digitosEnteros = lleva ? (n - 2) + 1 : (n - 2) - desde;
  bool cero = !lleva;
  for (int i = desde; i < n && cero; ++i) cero = r[i] == '0';
  QString t;
  t.reserve(digitosEnteros + 12);
  if (negativo && !cero) t += QLatin1Char('-');
  if (digitosEnteros < 8) t += QString(8 - digitosEnteros, QLatin1Char('0'));
  if (primero < 0) t += QLatin1Char('1');
  for (int i = desde; i < n - 2; ++i) t += QLatin1Char(r[i]);
  t += QLatin1Char('.');
  t += QLatin1Char(r[n - 2]);
  t += QLatin1Char(r[n - 1]);
  return t;
}

QString CampoFecha(const QVariant& valor) {
  const QDate d = sys::ToDate(valor);
  if (!d.isValid()) return QString(10, QLatin1Char(' '));
  if (d.year() < 0 || d.year() > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
  // dd/MM/yyyy, written digit by digit.
  const int y = d.year(), m = d.month(), dd = d.day();
  const QChar t[10] = {QLatin1Char('0' + dd / 10), QLatin1Char('0' + dd % 10), QLatin1Char('/'),
                       QLatin1Char('0' + m / 10),  QLatin1Char('0' + m % 10),  QLatin1Char('/'),
                       QLatin1Char('0' + y / 1000), QLatin1Char('0' + y / 100 % 10), QLatin1Char('0' + y / 10 % 10),
                       QLatin1Char('0' + y % 10)};
  return QString(t, 10);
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
  // Every record but the members' starts with it: written into one buffer.
  char t[80];
  char* p = std::to_chars(t, t + 24, d.NIbrutos).ptr;
  p = std::to_chars(p, p + 24, d.AnioDDJJ).ptr;
  char nro[24];
  const int largo = static_cast<int>(std::to_chars(nro, nro + sizeof nro, d.NroDDJJ).ptr - nro);
  for (int i = largo; i < 2; ++i) *p++ = '0';  // RellenaCeros(NroDDJJ, 2)
  std::memcpy(p, nro, static_cast<size_t>(largo));
  p += largo;
  *p++ = d.NroDDJJ == 0 ? '1' : '0';
  return QString::fromLatin1(t, p - t);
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

QString Registro2(const DeclaracionDiskette& d, const Fila& m) {
  QString r = kComilla + QLatin1Char('2') + PrefijoClave(d);
  r.reserve(300);
  r += CampoNumero(m.value(QStringLiteral("Actividad")), 6);
  r += CampoNumero(m.value(QStringLiteral("Alicuota")), 2);
  r += QStringLiteral("00");
  for (int i = 1; i <= 12; ++i) r += CampoImporte(m.value(Imponible()(i)));
  for (int i = 1; i <= 12; ++i) r += CampoNumero(m.value(Unidades()(i)), 2);
  return r + kComilla;
}

QString Registro3(const DeclaracionDiskette& d, const Fila& p) {
  QString r = kComilla + QLatin1Char('3') + PrefijoClave(d);
  r.reserve(300);
  r += CampoImporte(p.value(QStringLiteral("OtrosPagos")));
  for (int i = 1; i <= 12; ++i) {
    r += CampoFecha(p.value(FechaPago()(i)));
    r += CampoImporte(p.value(Depositado()(i)));
  }
  return r + kComilla;
}

QString Registro4(const DeclaracionDiskette& d, const Fila& w) {
  const QString comprobante = Literal(w, "Comprobante");
  const QString primera = Solo_Numeros_Ceros(comprobante.left(8));
  const QString segunda = Solo_Numeros(comprobante.mid(8, 5));
  QString r = kComilla + QLatin1Char('4') + PrefijoClave(d);
  r.reserve(80);
  r += CampoNumero(w.value(QStringLiteral("Anticipo")), 2);
  r += CampoFecha(w.value(QStringLiteral("Fecha")));
  if (!primera.isEmpty()) r += CampoNumero(primera, 8);
  r += CampoNumero(w.value(QStringLiteral("AgenteRetencion")), 6);
  r += CampoImporte(w.value(QStringLiteral("ImporteRetenido")));
  if (!segunda.isEmpty()) r += CampoNumero(segunda, 5);
  return r + kComilla;
}

QString Registro5(const DeclaracionDiskette& d, const Fila& p) {
  QString r = kComilla + QLatin1Char('5') + PrefijoClave(d);
  r.reserve(140);
  r += CampoNumero(p.value(QStringLiteral("NIBProv")), 10);
  r += CampoNumero(p.value(QStringLiteral("ModoCompra")), 1);
  r += CampoTexto(p.value(QStringLiteral("Nombre")), 30);
  r += CampoTexto(p.value(QStringLiteral("Domicilio")), 20);
  r += CampoTexto(p.value(QStringLiteral("Localidad")), 20);
  r += CampoNumero(p.value(QStringLiteral("CodPostal")), 4);
  r += CampoTexto(p.value(QStringLiteral("Cuit")), 14, false, false);
  r += CampoNumero(p.value(QStringLiteral("CodSubPostal")), 3);
  return r + kComilla;
}

QString Registro6(const DeclaracionDiskette& d, const Fila& m, int numero) {
  QString r = kComilla + QLatin1Char('6') + QString::number(d.NIbrutos);
  r += RellenaCeros(numero, 2);
  r += CampoNumero(m.value(QStringLiteral("TipoDoc")), 3);
  r += CampoNumero(m.value(QStringLiteral("NroDoc")), 8);
  r += CampoTexto(m.value(QStringLiteral("Nombre")), 30);
  r += CampoTexto(m.value(QStringLiteral("Domicilio")), 30);
  r += CampoTexto(m.value(QStringLiteral("Cargo")), 15);
  r += CampoNumero(m.value(QStringLiteral("EstadoCivil")), 1);
  r += CampoTexto(m.value(QStringLiteral("NombreC")), 40);
  r += CampoNumero(m.value(QStringLiteral("TipoDocC")), 2);
  r += CampoNumero(m.value(QStringLiteral("NroDocC")), 8);
  r += CampoNumero(m.value(QStringLiteral("CodPostal")), 4);
  r += CampoNumero(m.value(QStringLiteral("CodSubPostal")), 3);
  return r + kComilla;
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
  // Every provider's number is read as a number before anything is written.
  for (const Fila& p : filas.proveedores) {
    double n = 0;
    if (!Termino(p.value(QStringLiteral("NIBProv")), &n))
      return falla(13, QStringLiteral("El número de inscripción \"%1\" del proveedor %2 no es un número.")
                           .arg(Literal(p, "NIBProv"), Literal(p, "Nombre").trimmed()));
  }
  double suma = 0;
  QString faltante;
  auto sumar = [&](const Fila& f, const QString& columna, double factor) {
    double x = 0;
    if (!Termino(f.value(columna), &x)) {
      if (faltante.isEmpty()) faltante = columna;
      return;
    }
    suma = suma + factor * x;
  };
  auto nulo = [&](const QString& grupo) {
    return falla(94, QStringLiteral("Uso no válido de Null: falta el valor de %1 en %2.").arg(faltante, grupo));
  };

  a.lineas << Registro1(d, filas.contribuyente, v);
  suma = TerminoCabecera(d.NIbrutos, d.AnioDDJJ, d.NroDDJJ);
  for (const Fila& m : filas.montos) {
    double act = 0, ali = 0;
    if (!Termino(m.value(QStringLiteral("Actividad")), &act)) faltante = QStringLiteral("Actividad");
    else if (!Termino(m.value(QStringLiteral("Alicuota")), &ali)) faltante = QStringLiteral("Alicuota");
    if (!faltante.isEmpty()) return nulo(QStringLiteral("los montos imponibles"));
    suma = suma + act + ali;
    a.lineas << Registro2(d, m);
    for (int i = 1; i <= 12; ++i) sumar(m, Imponible()(i), i);
    if (!faltante.isEmpty()) return nulo(QStringLiteral("los montos imponibles"));
  }
  for (const Fila& p : filas.pagos) {
    a.lineas << Registro3(d, p);
    sumar(p, QStringLiteral("OtrosPagos"), 1);
    for (int i = 1; i <= 12; ++i) sumar(p, Depositado()(i), i);
    if (!faltante.isEmpty()) return nulo(QStringLiteral("los pagos"));
  }
  for (const Fila& w : filas.retenciones) {
    a.lineas << Registro4(d, w);
    double agente = 0, anticipo = 0, importe = 0;
    if (!Termino(w.value(QStringLiteral("AgenteRetencion")), &agente)) faltante = QStringLiteral("AgenteRetencion");
    else if (!Termino(w.value(QStringLiteral("Anticipo")), &anticipo)) faltante = QStringLiteral("Anticipo");
    else if (!Termino(w.value(QStringLiteral("ImporteRetenido")), &importe))
      faltante = QStringLiteral("ImporteRetenido");
    if (!faltante.isEmpty()) return nulo(QStringLiteral("las retenciones"));
    suma = suma + agente + anticipo * importe;
  }
  for (const Fila& p : filas.proveedores) {
    a.lineas << Registro5(d, p);
    sumar(p, QStringLiteral("NIBProv"), 1);
  }
  int numero = 0;
  for (const Fila& m : filas.integrantes) a.lineas << Registro6(d, m, ++numero);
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
