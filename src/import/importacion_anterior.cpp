#include "import/importacion_anterior.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <variant>
#include <vector>

#include "import/conversores.h"
#include "platform/db/error.h"
#include "platform/dbf/table.h"

namespace importacion {

// ================================================================ deC

struct EntornoDatosC::Sentencias {
  std::map<QString, std::unique_ptr<db::PreparedStatement>> porTexto;
};

EntornoDatosC::EntornoDatosC(const QString& rutaBase) : s_(std::make_unique<Sentencias>()) { cn.Open(rutaBase); }

EntornoDatosC::~EntornoDatosC() {
  s_.reset();  // the statements go before the connection
  try {
    while (cn.TransactionLevel() > 0) cn.RollbackTrans();
  } catch (const std::exception& e) {
    // Closing the connection undoes what is left; the failure is told with the import's error.
    db::RecordRollbackFailure(e);
  }
  cn.Close();
}

db::PreparedStatement& EntornoDatosC::Sentencia(const QString& sql) {
  std::unique_ptr<db::PreparedStatement>& s = s_->porTexto[sql];
  if (!s) s = std::make_unique<db::PreparedStatement>(cn, sql);
  return *s;
}

namespace {

// ================================================================ values of the old fields

QString SinBlancosFinales(QString s) {
  qsizetype n = s.size();
  while (n > 0 && (s.at(n - 1) == QLatin1Char(' ') || s.at(n - 1) == QChar(0))) --n;
  s.truncate(n);
  return s;
}

// A number read as a number from a number field, or from a text field that holds one.
bool LeerNumero(const QVariant& x, double* d) {
  if (!x.isValid() || x.isNull()) return false;
  if (x.typeId() == QMetaType::Double) {
    *d = x.toDouble();
    return true;
  }
  if (x.typeId() == QMetaType::QString) {
    bool ok = false;
    *d = x.toString().trimmed().toDouble(&ok);
    return ok;
  }
  return false;
}

// A number written as plain decimal text, "." as decimal point, no blank in front: 1234 -> "1234".
QString TextoNumero(double d) {
  if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
  QString t = QString::number(d, 'f', 10);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

// A value as the copy binds it: a whole number, a real, a text or a day (an invalid one binds Null).
using Valor = std::variant<qint64, double, QString, QDate>;

void Ligar(db::PreparedStatement& st, int i, const Valor& v) {
  std::visit([&](const auto& x) { st.Bind(i, x); }, v);
}

// ---- The converters of the columns: the value of a row's field (or fields) as the copy stores it. A
// value that cannot be stored stops the import with an error naming file, record and field.
using Conversor = Valor (*)(const dbf::Table& t, int fila, const int* campos);

// The value as stored, for codes compared whole.
QString Codigo(const dbf::Table& t, int fila, int campo) { return NuloTexto(t.Value(fila, campo)); }

// A text, without its trailing blanks; Null gives the empty text.
Valor Texto(const dbf::Table& t, int fila, const int* c) {
  return Valor(SinBlancosFinales(Codigo(t, fila, *c)));
}

// A text kept in two fields: the two joined as stored, then without trailing blanks.
Valor Unido(const dbf::Table& t, int fila, const int* c) {
  return Valor(SinBlancosFinales(Codigo(t, fila, c[0]) + Codigo(t, fila, c[1])));
}

Valor Entero(const dbf::Table& t, int fila, const int* c) {
  try {
    return Valor(qint64(NuloEntero(t.Value(fila, *c))));
  } catch (const db::DbError& e) {
    throw t.FieldError(fila, *c, e.Description());
  }
}

Valor Largo(const dbf::Table& t, int fila, const int* c) { return Valor(NuloDoble(t.Value(fila, *c))); }

// An amount: Null gives 0; kept to four decimals, as every amount of the database.
Valor Importe(const dbf::Table& t, int fila, const int* c) {
  return Valor(std::round(NuloDoble(t.Value(fila, *c)) * 10000.0) / 10000.0);
}

Valor Fecha(const dbf::Table& t, int fila, const int* c) {
  try {
    return Valor(CFNDa(t.Value(fila, *c)));
  } catch (const db::DbError& e) {
    throw t.FieldError(fila, *c, e.Description());
  }
}

dbf::Error Vacio(const dbf::Table& t, int fila, int campo) {
  return t.FieldError(fila, campo, QStringLiteral("el valor está vacío y es parte de la clave de la fila."));
}

// A key value: a whole number (to the nearest, halves to the even one). Null or a value that is not a
// number stops the import.
Valor Clave(const dbf::Table& t, int fila, const int* c) {
  const QVariant x = t.Value(fila, *c);
  if (!x.isValid() || x.isNull()) throw Vacio(t, fila, *c);
  double d = 0;
  if (!LeerNumero(x, &d)) throw t.FieldError(fila, *c, QStringLiteral("'%1' no es un número.").arg(x.toString()));
  const double r = std::nearbyint(d);
  if (!(r >= -2147483648.0 && r <= 2147483647.0))
    throw t.FieldError(fila, *c, QStringLiteral("%1 no cabe en un número entero largo.").arg(d, 0, 'f', 0));
  return Valor(static_cast<qint64>(r));
}

// A day that is part of the key: Null stops the import.
Valor ClaveFecha(const dbf::Table& t, int fila, const int* c) {
  if (t.Value(fila, *c).isNull()) throw Vacio(t, fila, *c);
  return Fecha(t, fila, c);
}

// The text of a number field (the provider's registration number, the voucher): Null stays Null.
QVariant TextoDeNumero(const dbf::Table& t, int fila, int campo) {
  const QVariant x = t.Value(fila, campo);
  if (!x.isValid() || x.isNull()) return QVariant();
  double d = 0;
  if (x.typeId() == QMetaType::QString && x.toString().trimmed().isEmpty()) return QVariant();
  if (!LeerNumero(x, &d)) throw t.FieldError(fila, campo, QStringLiteral("'%1' no es un número.").arg(x.toString()));
  return TextoNumero(d);
}
// ... stored as text, Null as the empty text.
Valor NumeroTexto(const dbf::Table& t, int fila, const int* c) {
  const QVariant x = TextoDeNumero(t, fila, *c);
  return Valor(x.isNull() ? QString() : x.toString());
}
// ... part of the key: Null stops the import.
Valor ClaveTexto(const dbf::Table& t, int fila, const int* c) {
  const QVariant x = TextoDeNumero(t, fila, *c);
  if (x.isNull()) throw Vacio(t, fila, *c);
  return Valor(x.toString());
}

// The codes of the old one-letter fields, compared on the value as stored.
Valor SiNo(const dbf::Table& t, int fila, const int* c) {
  return Valor(qint64(Codigo(t, fila, *c) == QLatin1String("S") ? 1 : 0));
}
Valor TipoEmpresa(const dbf::Table& t, int fila, const int* c) {
  return Valor(qint64(Codigo(t, fila, *c) == QLatin1String("U") ? 1 : 2));
}
Valor EstadoCivil(const dbf::Table& t, int fila, const int* c) {
  const QString x = Codigo(t, fila, *c);
  return Valor(qint64(x == QLatin1String("S") ? 1 : x == QLatin1String("C") ? 2 : 3));
}
Valor EstadoFirma(const dbf::Table& t, int fila, const int* c) {
  const QString x = Codigo(t, fila, *c);
  return Valor(qint64(x == QLatin1String(" ") ? 0 : x == QLatin1String("C") ? 1 : 2));
}
Valor TipoDoc(const dbf::Table& t, int fila, const int* c) {
  return Valor(qint64(CodigoTipoDoc(t.Value(fila, *c))));
}
// A logical mark: true, or a number other than 0, is 1.
Valor Marca(const dbf::Table& t, int fila, const int* c) {
  const QVariant x = t.Value(fila, *c);
  double d = 0;
  const bool verdadero = x.isValid() && !x.isNull() &&
                         (x.typeId() == QMetaType::Bool ? x.toBool() : LeerNumero(x, &d) && d != 0);
  return Valor(qint64(verdadero ? 1 : 0));
}

// ================================================================ the copy as a table

// Where a column's value comes from: the row's fields, a constant of the statement, or what the copy
// holds of the taxpayer or the declaration it is in.
enum class De : unsigned char {
  Campo,
  Constante,
  Contribuyente,  // its number
  CodPostal,      // its fiscal postal code
  EstadoCivil,    // a member's: the taxpayer's of a one-person firm, 3 otherwise
  Conyuge,        // a member's spouse: the taxpayer's of a one-person firm, " " otherwise
  Anio,           // the declaration's year
  Numero,         // the number the declaration was filed under
  Nomenclador,    // the declaration's code list: 2 after 2015, 1 before
};
using Contexto = std::array<Valor, static_cast<int>(De::Nomenclador) + 1>;

struct Columna {
  const char* nombre;  // in the database table; of a monthly column, the stem of the twelve (1 to 12)
  De de = De::Campo;
  Conversor conversor = nullptr;
  std::vector<const char*> campos;  // the old fields it reads; of a monthly column, one, or one per month
  const char* constante = nullptr;  // the SQL constant of a De::Constante column
  bool mensual = false;
};

Columna Campos(const char* nombre, Conversor c, std::vector<const char*> campos, bool mensual = false) {
  return {nombre, De::Campo, c, std::move(campos), nullptr, mensual};
}
Columna Campo(const char* nombre, Conversor c, const char* campo) { return Campos(nombre, c, {campo}); }
Columna Mensual(const char* raiz, Conversor c, std::vector<const char*> campos) {
  return Campos(raiz, c, std::move(campos), true);
}
Columna Constante(const char* nombre, const char* sql) { return {nombre, De::Constante, nullptr, {}, sql, false}; }
Columna Del(const char* nombre, De de) { return {nombre, de, nullptr, {}, nullptr, false}; }

// How an old table's rows are selected: all of them, by the taxpayer's number, or by the declaration's
// taxpayer, year, number and rectification code.
enum class Seleccion : unsigned char { Todas, PorContribuyente, PorDeclaracion };
// When the step is shown in panel 1: by the copy's own code (the taxpayer's), after each row's probe, or
// once before the rows (with the taxpayer's number in panel 2).
enum class Panel : unsigned char { Ninguno, PorFila, Antes, AntesConNumero };

// One old table copied into one database table: its first `claves` columns are the key that is probed,
// and a row whose key is free is inserted with every column.
struct Bloque {
  const char* vieja;
  Seleccion seleccion;
  const char* tabla;
  int claves;
  std::vector<Columna> columnas;
  const char* paso;
  Panel panel;
  bool barra;                      // restarts the row bar and counts its rows
  std::vector<const char*> otros;  // further fields the copy's own code reads
};

const std::vector<const char*> kImportesAnuales = {"ImpEnero", "ImpFebrero", "ImpMarzo",   "ImpAbril",
                                                   "ImpMayo",  "ImpJunio",   "ImpJulio",   "ImpAgosto",
                                                   "ImpSetiemb", "ImpOctubre", "ImpNoviemb", "ImpDiciemb"};
const std::vector<const char*> kFechasPago = {"Fecha_1", "Fecha_2", "Fecha_3",  "Fecha_4",  "Fecha_5",  "Fecha_6",
                                              "Fecha_7", "Fecha_8", "Fecha_9", "Fecha_10", "Fecha_11", "Fecha_12"};
const std::vector<const char*> kDepositos = {"Deposit_1", "Deposit_2", "Deposit_3",  "Deposit_4",
                                             "Deposit_5", "Deposit_6", "Deposit_7",  "Deposit_8",
                                             "Deposit_9", "Deposit_10", "Deposit_11", "Deposit_12"};

// The old tables, in the order they are read and copied.
enum Tabla { kAgretenc, kProvedor, kContrib, kIntfirma, kActxcont, kCabddjj, kMovddjj, kPagoddjj, kReteddjj,
             kProvddjj, kHeadanti, kMovanti, kTablas };

// The copy, a table a row. A key's columns come first; the columns of a row are read in their order.
const std::vector<Bloque>& Bloques() {
  static const std::vector<Bloque> b = {
      {"AGRETENC", Seleccion::Todas, "AgentesRetencion", 1,
       {Campo("AgenteRetencion", Clave, "agretenc"), Campo("Nombre", Texto, "Nombre"), Campo("Marca", Texto, "Marca")},
       "Agentes de Retención", Panel::PorFila, true, {}},
      {"PROVEDOR", Seleccion::Todas, "Proveedores", 1,
       {Campo("Proveedor", Clave, "Proveedor"), Campo("NIbrutos", NumeroTexto, "NIbrutos"),
        Campo("Nombre", Texto, "Nombre"), Campo("CodPostal", Entero, "CodPostal"), Constante("CodSubPostal", "0"),
        Constante("Calle", "0"), Constante("Puerta", "' '"), Constante("Piso", "' '"), Constante("Dpto", "' '"),
        Constante("CodPostalN", "' '"), Campo("Domicilio", Texto, "domicilio"), Campo("Cuit", Texto, "Cuit")},
       "Proveedores", Panel::PorFila, true, {}},
      {"CONTRIB", Seleccion::Todas, "Contribuyentes", 1,
       {Campo("NIbrutos", Clave, "NIbrutos"), Campo("Nombre", Texto, "Nombre"),
        Campo("CodPostalFiscal", Entero, "CodPostalf"), Constante("CodSubPostalFiscal", "0"),
        Constante("CalleFiscal", "0"), Constante("PuertaFiscal", "' '"), Constante("PisoFiscal", "' '"),
        Constante("DptoFiscal", "' '"), Constante("CodPostalNFiscal", "' '"),
        Campo("DomicilioFiscal", Texto, "domiciliof"), Constante("BarrioFiscalCod", "0"),
        Campo("BarrioFiscal", Texto, "barriof"), Campo("TeFiscal", Texto, "tef"), Campo("TipoIva", Entero, "tipoiva"),
        Campo("Cuit", Texto, "Cuit"), Campo("Sicop", SiNo, "sicop"), Campo("TipoEmpresa", TipoEmpresa, "TipEmpresa"),
        Campo("FechaInscripcion", Fecha, "Fechinscr"), Campo("EstadoCivil", EstadoCivil, "estcivil"),
        Campo("NombreFantasia", Texto, "nombrefant"), Campo("CodPostalComercial", Entero, "CodPostal"),
        Constante("CodSubPostalComercial", "0"), Constante("CalleComercial", "0"),
        Constante("PuertaComercial", "' '"), Constante("PisoComercial", "' '"), Constante("DptoComercial", "' '"),
        Constante("CodPostalNComercial", "' '"), Campo("DomicilioComercial", Texto, "domicilio"),
        Constante("BarrioComercialCod", "0"), Campo("BarrioComercial", Texto, "barrio"),
        Campo("TeComercial", Texto, "te"), Campo("CantidadSucursales", Entero, "cantsuc"),
        Campo("NroAgenteRetencion", Largo, "nagretenc"), Campo("EfectuaRetenciones", SiNo, "Efectret"),
        Campo("EstadoFirma", EstadoFirma, "estado"), Campo("FechaEstadoFirma", Fecha, "fechestado"),
        Constante("TipoIngreso", "1")},
       "Contribuyente", Panel::Ninguno, false, {"Conyuge"}},
      {"INTFIRMA", Seleccion::PorContribuyente, "IntegrantesFirma", 3,
       {Del("NIbrutos", De::Contribuyente), Campo("TipoDoc", TipoDoc, "CodDoc"), Campo("NroDoc", Clave, "nrodoc"),
        Campo("Nombre", Texto, "Nombre"), Del("CodPostal", De::CodPostal), Constante("CodSubPostal", "0"),
        Constante("Calle", "0"), Constante("Puerta", "' '"), Constante("Piso", "' '"), Constante("Dpto", "' '"),
        Constante("CodPostalN", "' '"), Campo("Domicilio", Texto, "domicilio"), Campo("Cargo", Texto, "Cargo"),
        Del("EstadoCivil", De::EstadoCivil), Constante("TipoDocC", "0"), Constante("NroDocC", "0"),
        Del("NombreC", De::Conyuge)},
       "Integrantes de Firma", Panel::AntesConNumero, true, {}},
      {"ACTXCONT", Seleccion::PorContribuyente, "ActividadesContribuyente", 3,
       {Del("NIbrutos", De::Contribuyente), Campo("Nomenclador", Entero, "milenio"),
        Campo("TipoActividad", Entero, "Tipo"), Campo("Actividad", Largo, "Actividad"),
        Campo("FechaInicio", Fecha, "Fechinicio")},
       "Actividades del Contribuyente", Panel::Antes, true, {}},
      // A header whose key is taken is filed under its number plus 50 (Declaraciones).
      {"CABDDJJ", Seleccion::PorContribuyente, "HeadDDJJAnual", 3,
       {Del("NIbrutos", De::Contribuyente), Campo("AnioDDJJ", Clave, "AnioDDJJ"), Campo("NroDDJJ", Clave, "NroDDJJ"),
        Campo("PeriodoDesde", Fecha, "periodod"), Campo("PeriodoHasta", Fecha, "periodoh"),
        Campos("Descripcion", Unido, {"observ_1", "observ_2"})},
       "DD.JJ. Anual", Panel::AntesConNumero, false, {"codrectif"}},
      {"MOVDDJJ", Seleccion::PorDeclaracion, "MontosImponiblesDDJJAnual", 5,
       {Del("NIbrutos", De::Contribuyente), Del("AnioDDJJ", De::Anio), Del("NroDDJJ", De::Numero),
        Campo("Actividad", Largo, "Actividad"), Campo("Alicuota", Entero, "Alicuota"),
        Mensual("Unidades", Entero, {"unidades"}), Mensual("Imponible", Importe, kImportesAnuales),
        Del("Nomenclador", De::Nomenclador)},
       "Montos Imponibles", Panel::Antes, true, {}},
      // Only a declaration's first row is read; one without any gets its key alone (PagosDeclaracion).
      {"PAGODDJJ", Seleccion::PorDeclaracion, "PagosDDJJ", 3,
       {Del("NIbrutos", De::Contribuyente), Campo("AnioDDJJ", Entero, "AnioDDJJ"), Del("NroDDJJ", De::Numero),
        Campo("OtrosPagos", Importe, "OtrosPagos"), Mensual("Fecha_", Fecha, kFechasPago),
        Mensual("Depositado_", Importe, kDepositos)},
       "Pagos", Panel::Antes, false, {}},
      {"RETEDDJJ", Seleccion::PorDeclaracion, "RetencionesxDDJJ", 7,
       {Campo("NIbrutos", Clave, "NIbrutos"), Campo("AnioDDJJ", Clave, "AnioDDJJ"), Del("NroDDJJ", De::Numero),
        Campo("Anticipo", Clave, "Anticipo"), Campo("Fecha", ClaveFecha, "fecha"),
        Campo("AgenteRetencion", Clave, "agretenc"), Campo("Comprobante", ClaveTexto, "ncomprob"),
        Campo("ImporteRetenido", Importe, "impretenc")},
       "Retenciones p/DD.JJ.", Panel::Antes, true, {}},
      {"PROVDDJJ", Seleccion::PorDeclaracion, "ProveedoresxDDJJ", 4,
       {Del("NIbrutos", De::Contribuyente), Campo("AnioDDJJ", Entero, "AnioDDJJ"), Del("NroDDJJ", De::Numero),
        Campo("Proveedor", Largo, "Proveedor"), Campo("ModoCompra", Entero, "Modocompra")},
       "Proveedores p/DD.JJ.", Panel::Antes, true, {}},
      {"HEADANTI", Seleccion::PorDeclaracion, "HeadDDJJMensual", 5,
       {Del("NIbrutos", De::Contribuyente), Campo("AnioDDJJ", Entero, "AnioDDJJ"), Del("NroDDJJ", De::Numero),
        Campo("Anticipo", Entero, "mesanticip"), Campo("NroAnticipo", Entero, "Anticipo"),
        Campo("FechaPago", Fecha, "fechapago"), Constante("SaldoAnterior", "0"),
        Campo("OtrosPagos", Importe, "OtrosPagos"), Campo("OtrosAnticipos", Importe, "Otrosantic"),
        Campo("TotalRetenciones", Importe, "totretenc"), Campo("TasaInteres", Importe, "tasaint"),
        Campo("TotalIntereses", Importe, "intereses"), Campo("TotalPago", Importe, "totPago"),
        Constante("Saldo", "0"), Constante("Moneda", "0"), Campo("Marca", Marca, "Marca")},
       "DD.JJ. Mensual", Panel::Antes, false, {}},
      {"MOVANTI", Seleccion::PorDeclaracion, "MontoImponibleDDJJMensual", 7,
       {Del("NIbrutos", De::Contribuyente), Campo("AnioDDJJ", Entero, "AnioDDJJ"), Del("NroDDJJ", De::Numero),
        Campo("Anticipo", Entero, "mesanticip"), Campo("NroAnticipo", Entero, "Anticipo"),
        Campo("Actividad", Largo, "Actividad"), Campo("Alicuota", Entero, "Alicuota"),
        Campo("Unidades", Entero, "unidades"), Campo("ImponibleMensual", Importe, "impmensual"),
        Campo("Nomenclador", Entero, "milenio")},
       "DD.JJ. Mensual", Panel::Antes, true, {}},
  };
  return b;
}

// The name of a column's n-th database column (a monthly column has twelve: its stem and 1 to 12).
QString NombreColumna(const Columna& c, int n) {
  return c.mensual ? QString::fromLatin1(c.nombre) + QString::number(n + 1) : QString::fromLatin1(c.nombre);
}
int Cuantas(const Columna& c) { return c.mensual ? 12 : 1; }

// The statements of a block, every value a parameter and every name a constant of the table above.
QString SqlSonda(const Bloque& b) {
  QStringList donde;
  for (int i = 0; i < b.claves; ++i) donde << QString::fromLatin1(b.columnas[i].nombre) + QStringLiteral(" = ?");
  return QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(QString::fromLatin1(b.tabla), donde.join(QStringLiteral(" AND ")));
}
QString SqlInsercion(const Bloque& b, int columnas) {
  QStringList nombres, valores;
  for (int i = 0; i < columnas; ++i) {
    const Columna& c = b.columnas[i];
    for (int n = 0; n < Cuantas(c); ++n) {
      nombres << NombreColumna(c, n);
      valores << (c.de == De::Constante ? QString::fromLatin1(c.constante) : QStringLiteral("?"));
    }
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(QString::fromLatin1(b.tabla), nombres.join(QLatin1Char(',')), valores.join(QLatin1Char(',')));
}

// ================================================================ the old tables

// An old table read whole. A file of its name that is no regular file is refused before it is opened:
// opening a named pipe waits for a writer, and a device has no end to read to.
dbf::Table AbrirTabla(const QString& carpeta, const QString& nombre) {
  const QString ruta = dbf::Table::FindFile(carpeta, nombre);
  if (!ruta.isEmpty() && !QFileInfo(ruta).isFile()) {
    throw dbf::Error(QStringLiteral("El archivo '%1' no se puede leer: no es un archivo común.")
                         .arg(QDir::toNativeSeparators(ruta)));
  }
  return dbf::Table(carpeta, nombre);
}

struct ClaveDDJJ {
  double nib, anio, nro;
  QString rectif;
  bool operator<(const ClaveDDJJ& o) const {
    return std::tie(nib, anio, nro, rectif) < std::tie(o.nib, o.anio, o.nro, o.rectif);
  }
};

// The rows of one selection, in file order.
struct Filas {
  const int* b = nullptr;
  const int* e = nullptr;
  const int* begin() const { return b; }
  const int* end() const { return e; }
  size_t size() const { return static_cast<size_t>(e - b); }
  bool empty() const { return b == e; }
  int front() const { return *b; }
};
Filas FilasDe(const std::vector<int>& v) { return {v.data(), v.data() + v.size()}; }

// Rows by the value of their selection: sorted once (stably, so each selection keeps file order) and
// searched by halves, which keeps the whole table in a few arrays.
template <typename Clave>
class Indice {
 public:
  void Reservar(int filas) { pares_.reserve(static_cast<size_t>(filas)); }
  void Agregar(const Clave& k, int fila) { pares_.push_back({k, fila}); }
  void Ordenar() {
    std::stable_sort(pares_.begin(), pares_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    claves_.reserve(pares_.size());
    filas_.reserve(pares_.size());
    for (const auto& p : pares_) {
      claves_.push_back(p.first);
      filas_.push_back(p.second);
    }
    pares_.clear();
    pares_.shrink_to_fit();
  }
  Filas Buscar(const Clave& k) const {
    const auto r = std::equal_range(claves_.begin(), claves_.end(), k);
    const int* base = filas_.data();
    return {base + (r.first - claves_.begin()), base + (r.second - claves_.begin())};
  }

 private:
  std::vector<std::pair<Clave, int>> pares_;
  std::vector<Clave> claves_;
  std::vector<int> filas_;
};

// One old table with the fields its block reads, found when it is opened, and its rows by selection.
struct TablaVieja {
  const Bloque& b;
  dbf::Table t;
  std::vector<int> campos;       // every field the columns read, column after column
  std::vector<int> primerCampo;  // per column, where its fields begin in `campos`
  std::vector<std::pair<const char*, int>> nombrados;  // every field found, by its name in the table above
  Indice<double> porContribuyente;
  Indice<ClaveDDJJ> porDeclaracion;

  TablaVieja(const QString& carpeta, const Bloque& bloque)
      : b(bloque), t(AbrirTabla(carpeta, QString::fromLatin1(bloque.vieja))) {
    if (b.seleccion != Seleccion::Todas) Requerir("NIBrutos");
    if (b.seleccion == Seleccion::PorDeclaracion) {
      for (const char* c : {"AnioDDJJ", "NroDDJJ", "CodRectif"}) Requerir(c);
    }
    for (const Columna& c : b.columnas) {
      primerCampo.push_back(static_cast<int>(campos.size()));
      for (const char* campo : c.campos) campos.push_back(Requerir(campo));
    }
    for (const char* campo : b.otros) Requerir(campo);
    if (b.seleccion == Seleccion::PorContribuyente) AgruparPorContribuyente();
    if (b.seleccion == Seleccion::PorDeclaracion) AgruparPorDeclaracion();
  }

  int Requerir(const char* nombre) {
    const int i = t.RequireField(QString::fromLatin1(nombre));
    nombrados.emplace_back(nombre, i);
    return i;
  }
  // A field that the table above names for this old table (any case).
  int Campo(const char* nombre) const {
    for (const auto& [n, i] : nombrados)
      if (qstricmp(n, nombre) == 0) return i;
    throw std::logic_error(nombre);
  }

  // A row whose number is Null is selected by none.
  void AgruparPorContribuyente() {
    const int nib = Campo("NIBrutos");
    porContribuyente.Reservar(t.RowCount());
    for (int i = 0; i < t.RowCount(); ++i) {
      double x = 0;
      if (LeerNumero(t.Value(i, nib), &x)) porContribuyente.Agregar(x, i);
    }
    porContribuyente.Ordenar();
  }
  void AgruparPorDeclaracion() {
    const int nib = Campo("NIBrutos"), anio = Campo("AnioDDJJ"), nro = Campo("NroDDJJ"), rectif = Campo("CodRectif");
    porDeclaracion.Reservar(t.RowCount());
    for (int i = 0; i < t.RowCount(); ++i) {
      ClaveDDJJ k;
      if (!LeerNumero(t.Value(i, nib), &k.nib) || !LeerNumero(t.Value(i, anio), &k.anio) ||
          !LeerNumero(t.Value(i, nro), &k.nro))
        continue;
      k.rectif = SinBlancosFinales(Codigo(t, i, rectif));
      porDeclaracion.Agregar(k, i);
    }
    porDeclaracion.Ordenar();
  }
};

}  // namespace

struct TablasAnteriores::Datos {
  std::vector<TablaVieja> tablas;  // in the order of Bloques()
  explicit Datos(const QString& carpeta) {
    tablas.reserve(Bloques().size());
    for (const Bloque& b : Bloques()) tablas.emplace_back(carpeta, b);
  }
};

TablasAnteriores::TablasAnteriores(const QString& carpeta) : d(std::make_unique<Datos>(carpeta)) {}
TablasAnteriores::~TablasAnteriores() = default;

// ================================================================ the copy

namespace {

const QString kImportando = QStringLiteral("  Importando Datos .... ");

// One block while the copy runs: its statements, prepared when first run, and the values of the row
// being copied.
class Copiado {
 public:
  const TablaVieja& vieja;
  const Bloque& b;
  const QString paso;          // panel 1's text
  std::vector<Valor> valores;  // one per parameter of the insert; the key's come first

  Copiado(const TablaVieja& tabla, EntornoDatosC& deC)
      : vieja(tabla), b(tabla.b), paso(QStringLiteral("  Importando Datos ....  ") + QString::fromUtf8(b.paso)),
        deC_(deC) {
    for (const Columna& c : b.columnas) {
      primerValor_.push_back(static_cast<int>(valores.size()));
      if (c.de != De::Constante) valores.resize(valores.size() + Cuantas(c));
    }
  }

  // Reads the key's columns of the row, then the others.
  void LeerClave(int fila, const Contexto& contexto) { Leer(fila, 0, b.claves, contexto); }
  void LeerResto(int fila, const Contexto& contexto) {
    Leer(fila, b.claves, static_cast<int>(b.columnas.size()), contexto);
  }
  // Whether the database holds the key read.
  bool Existe() {
    db::PreparedStatement& st = Sentencia(sonda_, [&] { return SqlSonda(b); });
    for (int i = 0; i < b.claves; ++i) Ligar(st, i + 1, valores[i]);
    return st.Exists();
  }
  void Insertar() {
    db::PreparedStatement& st =
        Sentencia(insercion_, [&] { return SqlInsercion(b, static_cast<int>(b.columnas.size())); });
    for (size_t i = 0; i < valores.size(); ++i) Ligar(st, static_cast<int>(i) + 1, valores[i]);
    st.Execute();
  }
  // Inserts the key alone, with these values.
  void InsertarClave(const std::vector<Valor>& clave) {
    db::PreparedStatement& st = Sentencia(soloClave_, [&] { return SqlInsercion(b, b.claves); });
    for (int i = 0; i < b.claves; ++i) Ligar(st, i + 1, clave[i]);
    st.Execute();
  }
  // The value read of the column of that name (a name of the table above): the one way to a column's
  // value, so that no step depends on the order of the table's columns.
  Valor& ValorDe(const char* columna) {
    for (size_t i = 0; i < b.columnas.size(); ++i)
      if (std::strcmp(b.columnas[i].nombre, columna) == 0 && b.columnas[i].de != De::Constante)
        return valores[primerValor_[i]];
    throw std::logic_error(columna);
  }

 private:
  void Leer(int fila, int desde, int hasta, const Contexto& contexto) {
    for (int i = desde; i < hasta; ++i) {
      const Columna& c = b.columnas[i];
      if (c.de == De::Constante) continue;
      Valor* x = &valores[primerValor_[i]];
      if (c.de != De::Campo) {
        *x = contexto[static_cast<int>(c.de)];
        continue;
      }
      const int* campos = &vieja.campos[vieja.primerCampo[i]];
      if (!c.mensual) {
        *x = c.conversor(vieja.t, fila, campos);
      } else if (c.campos.size() == 1) {  // one field for the twelve months
        x[0] = c.conversor(vieja.t, fila, campos);
        std::fill(x + 1, x + 12, x[0]);
      } else {
        for (int m = 0; m < 12; ++m) x[m] = c.conversor(vieja.t, fila, campos + m);
      }
    }
  }
  template <typename Sql>
  db::PreparedStatement& Sentencia(db::PreparedStatement*& s, Sql sql) {
    if (!s) s = &deC_.Sentencia(sql());
    return *s;
  }

  EntornoDatosC& deC_;
  std::vector<int> primerValor_;  // per column, its first value (a constant has none)
  db::PreparedStatement* sonda_ = nullptr;
  db::PreparedStatement* insercion_ = nullptr;
  db::PreparedStatement* soloClave_ = nullptr;
};

class Copia {
 public:
  Copia(TablasAnteriores::Datos& t, EntornoDatosC& deC, AvanceImportacion& avance) : deC_(deC), av_(avance) {
    bloques_.reserve(t.tablas.size());
    for (const TablaVieja& v : t.tablas) bloques_.emplace_back(v, deC);
  }

  void Ejecutar() {
    av_.Panel1(kImportando);
    static const char* const kBorrados[] = {
        "DELETE FROM AgentesRetencion WHERE Marca = 'M'", "DELETE FROM Proveedores",
        "DELETE FROM Contribuyentes",                      "DELETE FROM IntegrantesFirma",
        "DELETE FROM ActividadesContribuyente",            "DELETE FROM HeadDDJJAnual",
        "DELETE FROM MontosImponiblesDDJJAnual",           "DELETE FROM PagosDDJJ",
        "DELETE FROM RetencionesxDDJJ",                    "DELETE FROM ProveedoresxDDJJ",
        "DELETE FROM HeadDDJJMensual",                     "DELETE FROM MontoImponibleDDJJMensual"};
    for (const char* sql : kBorrados) deC_.cn.Execute(QString::fromLatin1(sql));

    // The agents entered by hand.
    const TablaVieja& a = bloques_[kAgretenc].vieja;
    const int marca = a.Campo("Marca");
    std::vector<int> agentes;
    for (int i = 0; i < a.t.RowCount(); ++i)
      if (SinBlancosFinales(Codigo(a.t, i, marca)) == QLatin1String("M")) agentes.push_back(i);
    av_.MostrarBarras();
    Copiar(kAgretenc, FilasDe(agentes));

    std::vector<int> proveedores(static_cast<size_t>(bloques_[kProvedor].vieja.t.RowCount()));
    std::iota(proveedores.begin(), proveedores.end(), 0);
    Copiar(kProvedor, FilasDe(proveedores));

    Contribuyentes();
  }

 private:
  // ---- The row bar: restarted by most blocks, counting rows read, skipped or not.
  void Reiniciar(size_t filas) {
    max2_ = filas == 0 ? 1 : static_cast<int>(filas);
    contador_ = 0;
    av_.Barra2(0, max2_);
  }
  void Avanzar() { av_.Barra2(++contador_, max2_); }

  // What a block shows before its rows.
  void Empezar(const Copiado& c, size_t filas) {
    if (c.b.panel == Panel::Antes || c.b.panel == Panel::AntesConNumero) av_.Panel1(c.paso);
    if (c.b.panel == Panel::AntesConNumero) av_.Panel2(textoNib_);
    if (c.b.barra) Reiniciar(filas);
  }

  // A block's rows: each key probed, each row whose key is free read whole and inserted.
  void Copiar(Tabla tabla, Filas filas) {
    Copiado& c = bloques_[tabla];
    Empezar(c, filas.size());
    for (int i : filas) {
      if (c.b.barra) Avanzar();
      c.LeerClave(i, contexto_);
      const bool existe = c.Existe();
      if (c.b.panel == Panel::PorFila) av_.Panel1(c.paso);
      if (existe) continue;
      c.LeerResto(i, contexto_);
      c.Insertar();
    }
  }

  Valor& En(De de) { return contexto_[static_cast<int>(de)]; }

  // A taxpayer whose number is taken is skipped whole, unread; one that is copied takes its firm
  // members, activities and declarations along.
  void Contribuyentes() {
    Copiado& c = bloques_[kContrib];
    const int total = c.vieja.t.RowCount();
    const int campoNib = c.vieja.Campo("NIbrutos");
    const int campoConyuge = c.vieja.Campo("Conyuge");
    av_.Barra1(0, total);
    for (int i = 0; i < total; ++i) {
      av_.Barra1(i + 1, total);
      c.LeerClave(i, contexto_);
      if (c.Existe()) continue;
      c.LeerResto(i, contexto_);
      c.Insertar();
      En(De::Contribuyente) = c.ValorDe("NIbrutos");
      textoNib_ = QString::number(std::get<qint64>(En(De::Contribuyente)));
      av_.Panel1(c.paso);
      av_.Panel2(textoNib_);
      // What the firm members take of their taxpayer.
      const bool unipersonal = std::get<qint64>(c.ValorDe("TipoEmpresa")) == 1;
      En(De::CodPostal) = c.ValorDe("CodPostalFiscal");
      En(De::EstadoCivil) = unipersonal ? c.ValorDe("EstadoCivil") : Valor(qint64(3));
      En(De::Conyuge) =
          Valor(unipersonal ? SinBlancosFinales(Codigo(c.vieja.t, i, campoConyuge)) : QStringLiteral(" "));
      double clave = 0;
      LeerNumero(c.vieja.t.Value(i, campoNib), &clave);
      for (Tabla t : {kIntfirma, kActxcont}) Copiar(t, bloques_[t].vieja.porContribuyente.Buscar(clave));
      Declaraciones(clave);
    }
  }

  // Every header is filed: under its own number, or under its number plus 50 when that key is taken.
  void Declaraciones(double clave) {
    Copiado& h = bloques_[kCabddjj];
    const Filas filas = h.vieja.porContribuyente.Buscar(clave);
    Empezar(h, filas.size());
    const TablaVieja& v = h.vieja;
    const int campoAnio = v.Campo("AnioDDJJ"), campoNro = v.Campo("NroDDJJ"), campoRectif = v.Campo("codrectif");
    for (int i : filas) {
      h.LeerClave(i, contexto_);
      h.LeerResto(i, contexto_);
      const qint64 anio = std::get<qint64>(h.ValorDe("AnioDDJJ"));
      Valor& numero = h.ValorDe("NroDDJJ");
      const qint64 nro = std::get<qint64>(numero);
      if (h.Existe()) {
        numero = Valor(qint64(nro + 50));
        if (h.Existe()) {
          throw dbf::Error(
              QStringLiteral("Atención !!! El contribuyente %1 tiene más de dos DD.JJ. del año %2 con el número %3 "
                             "(archivo '%4', registro %5): no se puede importar.")
                  .arg(std::get<qint64>(En(De::Contribuyente)))
                  .arg(anio)
                  .arg(nro)
                  .arg(QDir::toNativeSeparators(v.t.FilePath()))
                  .arg(v.t.RecordNumber(i)));
        }
      }
      h.Insertar();
      En(De::Anio) = Valor(qint64(anio));
      En(De::Numero) = numero;
      En(De::Nomenclador) = Valor(qint64(anio > 2015 ? 2 : 1));
      ClaveDDJJ sel{clave, 0, 0, SinBlancosFinales(Codigo(v.t, i, campoRectif))};
      LeerNumero(v.t.Value(i, campoAnio), &sel.anio);
      LeerNumero(v.t.Value(i, campoNro), &sel.nro);
      Copiar(kMovddjj, bloques_[kMovddjj].vieja.porDeclaracion.Buscar(sel));
      PagosDeclaracion(sel);
      for (Tabla t : {kReteddjj, kProvddjj, kHeadanti, kMovanti}) Copiar(t, bloques_[t].vieja.porDeclaracion.Buscar(sel));
    }
  }

  // The declaration's first payments row (further rows are not read), or its key alone when it has none.
  void PagosDeclaracion(const ClaveDDJJ& sel) {
    Copiado& p = bloques_[kPagoddjj];
    const Filas filas = p.vieja.porDeclaracion.Buscar(sel);
    Empezar(p, filas.size());
    if (filas.empty()) {
      p.InsertarClave({En(De::Contribuyente), En(De::Anio), En(De::Numero)});
      return;
    }
    contador_ = 1;
    max2_ = static_cast<int>(filas.size());
    av_.Barra2(contador_, max2_);
    p.LeerClave(filas.front(), contexto_);
    p.LeerResto(filas.front(), contexto_);
    p.Insertar();
  }

  EntornoDatosC& deC_;
  AvanceImportacion& av_;
  std::vector<Copiado> bloques_;  // in the order of Bloques()
  Contexto contexto_;
  QString textoNib_;
  int max2_ = 1;
  int contador_ = 0;
};

}  // namespace

bool HayTablaAnterior(const QString& carpeta, const QString& nombre) {
  const QString ruta = dbf::Table::FindFile(carpeta, nombre);
  return !ruta.isEmpty() && QFileInfo(ruta).isFile();
}

void CopiarTablas(TablasAnteriores& tablas, EntornoDatosC& deC, AvanceImportacion* avance) {
  AvanceImportacion nada;
  Copia copia(*tablas.d, deC, avance ? *avance : nada);
  db::Transaction tr(deC.cn);
  copia.Ejecutar();
  tr.Commit();
}

void ImportarVersionAnterior(const QString& carpeta, const QString& rutaBase, AvanceImportacion* avance) {
  TablasAnteriores tablas(carpeta);
  EntornoDatosC deC(rutaBase);
  CopiarTablas(tablas, deC, avance);
}

}  // namespace importacion
