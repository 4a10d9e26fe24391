#include "import/importacion_anterior.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <algorithm>
#include <tuple>
#include <vector>

#include "import/conversores.h"
#include "platform/db/error.h"
#include "platform/dbf/table.h"

namespace importacion {

// ================================================================ deC

struct EntornoDatosC::Sentencias {
  std::unique_ptr<db::PreparedStatement> contribuyente, agentes, proveedores, headDDJJ, integrante, retenciones,
      actxContrib, provDDJJ, montoA, headM, montoM;
  std::unique_ptr<db::PreparedStatement> insContribuyente, insAgente, insProveedor, insHeadDDJJ, insIntegrante,
      insRetencion, insActividad, insProvDDJJ, insMontoA, insHeadM, insMontoM, pagosClaves, pagos;
};


EntornoDatosC::EntornoDatosC(const QString& rutaBase) : s_(std::make_unique<Sentencias>()) { cn.Open(rutaBase); }

EntornoDatosC::~EntornoDatosC() {
  s_.reset();  // the statements go before the connection
  try {
    while (cn.TransactionLevel() > 0) cn.RollbackTrans();
  } catch (...) {
  }
  cn.Close();
}

db::PreparedStatement& EntornoDatosC::Sentencia(std::unique_ptr<db::PreparedStatement>& s, const char* sql) {
  if (!s) s = std::make_unique<db::PreparedStatement>(cn, QString::fromLatin1(sql));
  return *s;
}


// ---- The probes: the key alone.

db::PreparedStatement& EntornoDatosC::Contribuyente() {
  return Sentencia(s_->contribuyente, "SELECT 1 FROM Contribuyentes WHERE NIbrutos = ?");
}

db::PreparedStatement& EntornoDatosC::AgentesRetencion() {
  return Sentencia(s_->agentes, "SELECT 1 FROM AgentesRetencion WHERE AgenteRetencion = ?");
}

db::PreparedStatement& EntornoDatosC::Proveedores() {
  return Sentencia(s_->proveedores, "SELECT 1 FROM Proveedores WHERE Proveedor = ?");
}

db::PreparedStatement& EntornoDatosC::HeadDDJJ() {
  return Sentencia(s_->headDDJJ, "SELECT 1 FROM HeadDDJJAnual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?");
}

db::PreparedStatement& EntornoDatosC::IntegranteFirma() {
  return Sentencia(s_->integrante, "SELECT 1 FROM IntegrantesFirma WHERE NIbrutos = ? AND TipoDoc = ? AND NroDoc = ?");
}

db::PreparedStatement& EntornoDatosC::RetencionesDDJJ() {
  return Sentencia(s_->retenciones,
                   "SELECT 1 FROM RetencionesxDDJJ WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND "
                   "Anticipo = ? AND Fecha = ? AND AgenteRetencion = ? AND Comprobante = ?");
}

db::PreparedStatement& EntornoDatosC::ActxContrib() {
  return Sentencia(s_->actxContrib,
                   "SELECT 1 FROM ActividadesContribuyente WHERE NIbrutos = ? AND Nomenclador = ? AND TipoActividad = ?");
}

db::PreparedStatement& EntornoDatosC::ProvDDJJ() {
  return Sentencia(s_->provDDJJ,
                   "SELECT 1 FROM ProveedoresxDDJJ WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND Proveedor = ?");
}

db::PreparedStatement& EntornoDatosC::MontoImponiA() {
  return Sentencia(s_->montoA,
                   "SELECT 1 FROM MontosImponiblesDDJJAnual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND "
                   "Actividad = ? AND Alicuota = ?");
}

db::PreparedStatement& EntornoDatosC::HeadDDJJM() {
  return Sentencia(s_->headM,
                   "SELECT 1 FROM HeadDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND "
                   "Anticipo = ? AND NroAnticipo = ?");
}

db::PreparedStatement& EntornoDatosC::MontoImponiM() {
  return Sentencia(s_->montoM,
                   "SELECT 1 FROM MontoImponibleDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND "
                   "Anticipo = ? AND NroAnticipo = ? AND Actividad = ? AND Alicuota = ?");
}

// ---- The inserts of the rows whose key is free.

db::PreparedStatement& EntornoDatosC::InsertarContribuyente() {
  return Sentencia(s_->insContribuyente,
                   "INSERT INTO Contribuyentes (NIbrutos,Nombre,CodPostalFiscal,CodSubPostalFiscal,CalleFiscal,"
                   "PuertaFiscal,PisoFiscal,DptoFiscal,CodPostalNFiscal,DomicilioFiscal,BarrioFiscalCod,BarrioFiscal,"
                   "TeFiscal,TipoIva,Cuit,Sicop,TipoEmpresa,FechaInscripcion,EstadoCivil,NombreFantasia,"
                   "CodPostalComercial,CodSubPostalComercial,CalleComercial,PuertaComercial,PisoComercial,"
                   "DptoComercial,CodPostalNComercial,DomicilioComercial,BarrioComercialCod,BarrioComercial,"
                   "TeComercial,CantidadSucursales,NroAgenteRetencion,EfectuaRetenciones,EstadoFirma,"
                   "FechaEstadoFirma,TipoIngreso) VALUES (?,?,?,0,0,' ',' ',' ',' ',?,0,?,?,?,?,?,?,?,?,?,?,0,0,"
                   "' ',' ',' ',' ',?,0,?,?,?,?,?,?,?,1)");
}

db::PreparedStatement& EntornoDatosC::InsertarAgente() {
  return Sentencia(s_->insAgente,
                   "INSERT INTO AgentesRetencion (AgenteRetencion,Nombre,Marca) VALUES (?,?,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarProveedor() {
  return Sentencia(s_->insProveedor,
                   "INSERT INTO Proveedores (Proveedor,Nombre,CodPostal,CodSubPostal,Calle,Puerta,Piso,Dpto,"
                   "CodPostalN,Domicilio,Cuit,NIbrutos) VALUES (?,?,?,0,0,' ',' ',' ',' ',?,?,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarHeadDDJJ() {
  return Sentencia(s_->insHeadDDJJ,
                   "INSERT INTO HeadDDJJAnual (NIbrutos,AnioDDJJ,NroDDJJ,PeriodoDesde,PeriodoHasta,Descripcion) "
                   "VALUES (?,?,?,?,?,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarIntegrante() {
  return Sentencia(s_->insIntegrante,
                   "INSERT INTO IntegrantesFirma (NIbrutos,TipoDoc,NroDoc,Nombre,CodPostal,CodSubPostal,Calle,Puerta,"
                   "Piso,Dpto,CodPostalN,Domicilio,Cargo,EstadoCivil,TipoDocC,NroDocC,NombreC) "
                   "VALUES (?,?,?,?,?,0,0,' ',' ',' ',' ',?,?,?,0,0,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarRetencion() {
  return Sentencia(s_->insRetencion,
                   "INSERT INTO RetencionesxDDJJ (NIbrutos,AnioDDJJ,NroDDJJ,Anticipo,Fecha,Comprobante,"
                   "AgenteRetencion,ImporteRetenido) VALUES (?,?,?,?,?,?,?,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarActividad() {
  return Sentencia(s_->insActividad,
                   "INSERT INTO ActividadesContribuyente (NIbrutos,Nomenclador,TipoActividad,Actividad,FechaInicio) "
                   "VALUES (?,?,?,?,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarProvDDJJ() {
  return Sentencia(s_->insProvDDJJ,
                   "INSERT INTO ProveedoresxDDJJ (NIbrutos,AnioDDJJ,NroDDJJ,Proveedor,ModoCompra) VALUES (?,?,?,?,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarMontoA() {
  return Sentencia(s_->insMontoA,
                   "INSERT INTO MontosImponiblesDDJJAnual (NIbrutos,AnioDDJJ,NroDDJJ,Actividad,Alicuota,"
                   "Imponible1,Unidades1,Imponible2,Unidades2,Imponible3,Unidades3,Imponible4,Unidades4,"
                   "Imponible5,Unidades5,Imponible6,Unidades6,Imponible7,Unidades7,Imponible8,Unidades8,"
                   "Imponible9,Unidades9,Imponible10,Unidades10,Imponible11,Unidades11,Imponible12,Unidades12,"
                   "Nomenclador) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarHeadDDJJM() {
  return Sentencia(s_->insHeadM,
                   "INSERT INTO HeadDDJJMensual (NIbrutos,AnioDDJJ,NroDDJJ,Anticipo,NroAnticipo,FechaPago,"
                   "SaldoAnterior,OtrosPagos,OtrosAnticipos,TotalRetenciones,TasaInteres,TotalIntereses,TotalPago,"
                   "Saldo,Moneda,Marca) VALUES (?,?,?,?,?,?,0,?,?,?,?,?,?,0,0,?)");
}

db::PreparedStatement& EntornoDatosC::InsertarMontoM() {
  return Sentencia(s_->insMontoM,
                   "INSERT INTO MontoImponibleDDJJMensual (NIbrutos,AnioDDJJ,NroDDJJ,Anticipo,NroAnticipo,Actividad,"
                   "Alicuota,Unidades,ImponibleMensual,Nomenclador) VALUES (?,?,?,?,?,?,?,?,?,?)");
}

db::PreparedStatement& EntornoDatosC::PagosClaves() {
  return Sentencia(s_->pagosClaves, "INSERT INTO PagosDDJJ (NIbrutos,AnioDDJJ,NroDDJJ) VALUES (?,?,?)");
}

db::PreparedStatement& EntornoDatosC::Pagos() {
  return Sentencia(s_->pagos,
                   "INSERT INTO PagosDDJJ (NIbrutos,AnioDDJJ,NroDDJJ,OtrosPagos,Fecha_1,Depositado_1,Fecha_2,"
                   "Depositado_2,Fecha_3,Depositado_3,Fecha_4,Depositado_4,Fecha_5,Depositado_5,Fecha_6,Depositado_6,"
                   "Fecha_7,Depositado_7,Fecha_8,Depositado_8,Fecha_9,Depositado_9,Fecha_10,Depositado_10,Fecha_11,"
                   "Depositado_11,Fecha_12,Depositado_12) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                   "?,?)");
}

// ================================================================ the old tables

namespace {

using Filas = std::vector<int>;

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

// One old table and the fields the copy reads of it.
struct Vieja {
  dbf::Table t;
  Vieja(const QString& carpeta, const char* nombre) : t(AbrirTabla(carpeta, QString::fromLatin1(nombre))) {}
  int F(const char* campo) const { return t.RequireField(QString::fromLatin1(campo)); }
};

QString SinBlancosFinales(QString s) {
  qsizetype n = s.size();
  while (n > 0 && (s.at(n - 1) == QLatin1Char(' ') || s.at(n - 1) == QChar(0))) --n;
  s.truncate(n);
  return s;
}

// ---- Values of a field, converted as the copy stores them; a failure names file, record and field.

QVariant Valor(const Vieja& v, int fila, int campo) { return v.t.Value(fila, campo); }

// A text, without its trailing blanks; Null gives the empty text.
QString Texto(const Vieja& v, int fila, int campo) { return SinBlancosFinales(NuloTexto(Valor(v, fila, campo))); }

// The value as stored, for codes compared whole.
QString Codigo(const Vieja& v, int fila, int campo) { return NuloTexto(Valor(v, fila, campo)); }

int Entero(const Vieja& v, int fila, int campo) {
  const QVariant x = Valor(v, fila, campo);
  try {
    return NuloEntero(x);
  } catch (const db::DbError& e) {
    throw v.t.FieldError(fila, campo, e.Description());
  }
}

double Largo(const Vieja& v, int fila, int campo) { return NuloDoble(Valor(v, fila, campo)); }

// An amount: Null gives 0; kept to four decimals, as every amount of the database.
double Importe(const Vieja& v, int fila, int campo) {
  return std::round(NuloDoble(Valor(v, fila, campo)) * 10000.0) / 10000.0;
}

QDate Fecha(const Vieja& v, int fila, int campo) {
  const QVariant x = Valor(v, fila, campo);
  try {
    return CFNDa(x);
  } catch (const db::DbError& e) {
    throw v.t.FieldError(fila, campo, e.Description());
  }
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

// A key value: a whole number (to the nearest, halves to the even one). Null or a value that is not a
// number stops the import.
qint64 Clave(const Vieja& v, int fila, int campo) {
  const QVariant x = Valor(v, fila, campo);
  if (!x.isValid() || x.isNull())
    throw v.t.FieldError(fila, campo, QStringLiteral("el valor está vacío y es parte de la clave de la fila."));
  double d = 0;
  if (!LeerNumero(x, &d))
    throw v.t.FieldError(fila, campo, QStringLiteral("'%1' no es un número.").arg(x.toString()));
  const double r = std::nearbyint(d);
  if (!(r >= -2147483648.0 && r <= 2147483647.0))
    throw v.t.FieldError(fila, campo, QStringLiteral("%1 no cabe en un número entero largo.").arg(d, 0, 'f', 0));
  return static_cast<qint64>(r);
}

// A number written as plain decimal text, "." as decimal point, no blank in front: 1234 -> "1234".
QString TextoNumero(double d) {
  if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
  QString t = QString::number(d, 'f', 10);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

// The text of a number field (the provider's registration number, the voucher): Null stays Null.
QVariant TextoDeNumero(const Vieja& v, int fila, int campo) {
  const QVariant x = Valor(v, fila, campo);
  if (!x.isValid() || x.isNull()) return QVariant();
  double d = 0;
  if (x.typeId() == QMetaType::QString && x.toString().trimmed().isEmpty()) return QVariant();
  if (!LeerNumero(x, &d)) throw v.t.FieldError(fila, campo, QStringLiteral("'%1' no es un número.").arg(x.toString()));
  return TextoNumero(d);
}

bool Verdadero(const QVariant& x) {
  if (!x.isValid() || x.isNull()) return false;
  if (x.typeId() == QMetaType::Bool) return x.toBool();
  double d = 0;
  return LeerNumero(x, &d) && d != 0;
}

// ---- The selections.

struct ClaveDDJJ {
  double nib, anio, nro;
  QString rectif;
  bool operator<(const ClaveDDJJ& o) const {
    return std::tie(nib, anio, nro, rectif) < std::tie(o.nib, o.anio, o.nro, o.rectif);
  }
};

// The rows of one selection, in file order.
struct Seleccion {
  const int* b = nullptr;
  const int* e = nullptr;
  const int* begin() const { return b; }
  const int* end() const { return e; }
  size_t size() const { return static_cast<size_t>(e - b); }
  bool empty() const { return b == e; }
  int front() const { return *b; }
};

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
  Seleccion Buscar(const Clave& k) const {
    const auto r = std::equal_range(claves_.begin(), claves_.end(), k);
    const int* base = filas_.data();
    return {base + (r.first - claves_.begin()), base + (r.second - claves_.begin())};
  }

 private:
  std::vector<std::pair<Clave, int>> pares_;
  std::vector<Clave> claves_;
  std::vector<int> filas_;
};

using PorContribuyente = Indice<double>;
using PorDDJJ = Indice<ClaveDDJJ>;

Seleccion Buscar(const PorContribuyente& m, double nib) { return m.Buscar(nib); }
Seleccion Buscar(const PorDDJJ& m, const ClaveDDJJ& k) { return m.Buscar(k); }

// Rows grouped by their taxpayer number; a row whose number is Null is selected by none.
PorContribuyente AgruparPorContribuyente(const Vieja& v, int campoNib) {
  PorContribuyente m;
  m.Reservar(v.t.RowCount());
  for (int i = 0; i < v.t.RowCount(); ++i) {
    double nib = 0;
    if (LeerNumero(v.t.Value(i, campoNib), &nib)) m.Agregar(nib, i);
  }
  m.Ordenar();
  return m;
}

// Rows grouped by declaration: taxpayer, year, number and rectification code.
struct TablaDDJJ : Vieja {
  int nib, anio, nro, rectif;
  PorDDJJ filas;
  TablaDDJJ(const QString& carpeta, const char* nombre)
      : Vieja(carpeta, nombre), nib(F("NIBrutos")), anio(F("AnioDDJJ")), nro(F("NroDDJJ")), rectif(F("CodRectif")) {}
  void Agrupar() {
    filas.Reservar(t.RowCount());
    for (int i = 0; i < t.RowCount(); ++i) {
      ClaveDDJJ k;
      if (!LeerNumero(t.Value(i, nib), &k.nib) || !LeerNumero(t.Value(i, anio), &k.anio) ||
          !LeerNumero(t.Value(i, nro), &k.nro))
        continue;
      k.rectif = SinBlancosFinales(NuloTexto(t.Value(i, rectif)));
      filas.Agregar(k, i);
    }
    filas.Ordenar();
  }
};

const char* const kMeses[12] = {"ImpEnero", "ImpFebrero", "ImpMarzo",   "ImpAbril",   "ImpMayo",    "ImpJunio",
                                "ImpJulio", "ImpAgosto",  "ImpSetiemb", "ImpOctubre", "ImpNoviemb", "ImpDiciemb"};

}  // namespace

struct TablasAnteriores::Datos {
  struct Agretenc : Vieja {
    int agretenc = F("agretenc"), Nombre = F("Nombre"), Marca = F("Marca");
    explicit Agretenc(const QString& c) : Vieja(c, "AGRETENC") {}
  };
  struct Provedor : Vieja {
    int Proveedor = F("Proveedor"), Nombre = F("Nombre"), CodPostal = F("CodPostal"), domicilio = F("domicilio"),
        Cuit = F("Cuit"), NIbrutos = F("NIbrutos");
    explicit Provedor(const QString& c) : Vieja(c, "PROVEDOR") {}
  };
  struct Contrib : Vieja {
    int NIbrutos = F("NIbrutos"), Nombre = F("Nombre"), CodPostalf = F("CodPostalf"), domiciliof = F("domiciliof"),
        barriof = F("barriof"), tef = F("tef"), tipoiva = F("tipoiva"), Cuit = F("Cuit"), sicop = F("sicop"),
        TipEmpresa = F("TipEmpresa"), Fechinscr = F("Fechinscr"), estcivil = F("estcivil"),
        nombrefant = F("nombrefant"), CodPostal = F("CodPostal"), domicilio = F("domicilio"), barrio = F("barrio"),
        te = F("te"), cantsuc = F("cantsuc"), nagretenc = F("nagretenc"), Efectret = F("Efectret"),
        estado = F("estado"), fechestado = F("fechestado"), Conyuge = F("Conyuge");
    explicit Contrib(const QString& c) : Vieja(c, "CONTRIB") {}
  };
  struct Intfirma : Vieja {
    int NIBrutos = F("NIBrutos"), CodDoc = F("CodDoc"), nrodoc = F("nrodoc"), Nombre = F("Nombre"),
        domicilio = F("domicilio"), Cargo = F("Cargo");
    PorContribuyente filas;
    explicit Intfirma(const QString& c) : Vieja(c, "INTFIRMA") { filas = AgruparPorContribuyente(*this, NIBrutos); }
  };
  struct Actxcont : Vieja {
    int NIBrutos = F("NIBrutos"), milenio = F("milenio"), Tipo = F("Tipo"), Actividad = F("Actividad"),
        Fechinicio = F("Fechinicio");
    PorContribuyente filas;
    explicit Actxcont(const QString& c) : Vieja(c, "ACTXCONT") { filas = AgruparPorContribuyente(*this, NIBrutos); }
  };
  struct Cabddjj : Vieja {
    int NIBrutos = F("NIBrutos"), AnioDDJJ = F("AnioDDJJ"), NroDDJJ = F("NroDDJJ"), periodod = F("periodod"),
        periodoh = F("periodoh"), observ_1 = F("observ_1"), observ_2 = F("observ_2"), codrectif = F("codrectif");
    PorContribuyente filas;
    explicit Cabddjj(const QString& c) : Vieja(c, "CABDDJJ") { filas = AgruparPorContribuyente(*this, NIBrutos); }
  };
  struct Movddjj : TablaDDJJ {
    int Actividad = F("Actividad"), Alicuota = F("Alicuota"), unidades = F("unidades");
    int meses[12];
    explicit Movddjj(const QString& c) : TablaDDJJ(c, "MOVDDJJ") {
      for (int i = 0; i < 12; ++i) meses[i] = F(kMeses[i]);
      Agrupar();
    }
  };
  struct Pagoddjj : TablaDDJJ {
    int AnioDDJJ = F("AnioDDJJ"), OtrosPagos = F("OtrosPagos");
    int fechas[12], depositos[12];
    explicit Pagoddjj(const QString& c) : TablaDDJJ(c, "PAGODDJJ") {
      for (int i = 0; i < 12; ++i) {
        fechas[i] = F(QStringLiteral("Fecha_%1").arg(i + 1).toLatin1().constData());
        depositos[i] = F(QStringLiteral("Deposit_%1").arg(i + 1).toLatin1().constData());
      }
      Agrupar();
    }
  };
  struct Reteddjj : TablaDDJJ {
    int NIbrutos = F("NIbrutos"), AnioDDJJ = F("AnioDDJJ"), Anticipo = F("Anticipo"), fecha = F("fecha"),
        agretenc = F("agretenc"), ncomprob = F("ncomprob"), impretenc = F("impretenc");
    explicit Reteddjj(const QString& c) : TablaDDJJ(c, "RETEDDJJ") { Agrupar(); }
  };
  struct Provddjj : TablaDDJJ {
    int AnioDDJJ = F("AnioDDJJ"), Proveedor = F("Proveedor"), Modocompra = F("Modocompra");
    explicit Provddjj(const QString& c) : TablaDDJJ(c, "PROVDDJJ") { Agrupar(); }
  };
  struct Headanti : TablaDDJJ {
    int AnioDDJJ = F("AnioDDJJ"), mesanticip = F("mesanticip"), Anticipo = F("Anticipo"), fechapago = F("fechapago"),
        OtrosPagos = F("OtrosPagos"), Otrosantic = F("Otrosantic"), totretenc = F("totretenc"), tasaint = F("tasaint"),
        intereses = F("intereses"), totPago = F("totPago"), Marca = F("Marca");
    explicit Headanti(const QString& c) : TablaDDJJ(c, "HEADANTI") { Agrupar(); }
  };
  struct Movanti : TablaDDJJ {
    int AnioDDJJ = F("AnioDDJJ"), mesanticip = F("mesanticip"), Anticipo = F("Anticipo"), Actividad = F("Actividad"),
        Alicuota = F("Alicuota"), unidades = F("unidades"), impmensual = F("impmensual"), milenio = F("milenio");
    explicit Movanti(const QString& c) : TablaDDJJ(c, "MOVANTI") { Agrupar(); }
  };

  explicit Datos(const QString& c)
      : agretenc(c), provedor(c), contrib(c), intfirma(c), actxcont(c), cabddjj(c), movddjj(c), pagoddjj(c),
        reteddjj(c), provddjj(c), headanti(c), movanti(c) {}

  Agretenc agretenc;
  Provedor provedor;
  Contrib contrib;
  Intfirma intfirma;
  Actxcont actxcont;
  Cabddjj cabddjj;
  Movddjj movddjj;
  Pagoddjj pagoddjj;
  Reteddjj reteddjj;
  Provddjj provddjj;
  Headanti headanti;
  Movanti movanti;
};

TablasAnteriores::TablasAnteriores(const QString& carpeta) : d(std::make_unique<Datos>(carpeta)) {}
TablasAnteriores::~TablasAnteriores() = default;

// ================================================================ the copy

namespace {

const QString kImportando = QStringLiteral("  Importando Datos .... ");

QString Paso(const char* texto) { return QStringLiteral("  Importando Datos ....  ") + QString::fromUtf8(texto); }

class Copia {
 public:
  Copia(TablasAnteriores::Datos& t, EntornoDatosC& deC, AvanceImportacion& avance)
      : t_(t), deC_(deC), av_(avance) {}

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
    Agentes();
    Proveedores();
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

  void Agentes() {
    const auto& a = t_.agretenc;
    Filas filas;
    for (int i = 0; i < a.t.RowCount(); ++i)
      if (Texto(a, i, a.Marca) == QLatin1String("M")) filas.push_back(i);
    av_.MostrarBarras();
    Reiniciar(filas.size());
    auto& sonda = deC_.AgentesRetencion();
    auto& st = deC_.InsertarAgente();
    for (int i : filas) {
      Avanzar();
      const qint64 agente = Clave(a, i, a.agretenc);
      const bool existe = sonda.Bind(1, agente).Exists();
      av_.Panel1(Paso("Agentes de Retención"));
      if (existe) continue;
      st.Bind(1, agente).Bind(2, Texto(a, i, a.Nombre)).Bind(3, Texto(a, i, a.Marca)).Execute();
    }
  }

  void Proveedores() {
    const auto& p = t_.provedor;
    Reiniciar(p.t.RowCount());
    auto& sonda = deC_.Proveedores();
    auto& st = deC_.InsertarProveedor();
    for (int i = 0; i < p.t.RowCount(); ++i) {
      Avanzar();
      const qint64 proveedor = Clave(p, i, p.Proveedor);
      const bool existe = sonda.Bind(1, proveedor).Exists();
      av_.Panel1(Paso("Proveedores"));
      if (existe) continue;
      const QVariant nib = TextoDeNumero(p, i, p.NIbrutos);
      st.Bind(1, proveedor)
          .Bind(2, Texto(p, i, p.Nombre))
          .Bind(3, Entero(p, i, p.CodPostal))
          .Bind(4, Texto(p, i, p.domicilio))
          .Bind(5, Texto(p, i, p.Cuit))
          .Bind(6, nib.isNull() ? QString() : nib.toString())
          .Execute();
    }
  }

  void Contribuyentes() {
    const auto& c = t_.contrib;
    const int total = c.t.RowCount();
    av_.Barra1(0, total);
    auto& sonda = deC_.Contribuyente();
    auto& st = deC_.InsertarContribuyente();
    for (int i = 0; i < total; ++i) {
      av_.Barra1(i + 1, total);
      const qint64 nib = Clave(c, i, c.NIbrutos);
      if (sonda.Bind(1, nib).Exists()) continue;  // the number is taken: the taxpayer is skipped whole, unread
      const QString estcivil = Codigo(c, i, c.estcivil);
      const QString estado = Codigo(c, i, c.estado);
      const int codEstCivil = estcivil == QLatin1String("S") ? 1 : estcivil == QLatin1String("C") ? 2 : 3;
      st.Bind(1, nib)
          .Bind(2, Texto(c, i, c.Nombre))
          .Bind(3, Entero(c, i, c.CodPostalf))
          .Bind(4, Texto(c, i, c.domiciliof))
          .Bind(5, Texto(c, i, c.barriof))
          .Bind(6, Texto(c, i, c.tef))
          .Bind(7, Entero(c, i, c.tipoiva))
          .Bind(8, Texto(c, i, c.Cuit))
          .Bind(9, Codigo(c, i, c.sicop) == QLatin1String("S") ? 1 : 0)
          .Bind(10, Codigo(c, i, c.TipEmpresa) == QLatin1String("U") ? 1 : 2)
          .Bind(11, Fecha(c, i, c.Fechinscr))
          .Bind(12, codEstCivil)
          .Bind(13, Texto(c, i, c.nombrefant))
          .Bind(14, Entero(c, i, c.CodPostal))
          .Bind(15, Texto(c, i, c.domicilio))
          .Bind(16, Texto(c, i, c.barrio))
          .Bind(17, Texto(c, i, c.te))
          .Bind(18, Entero(c, i, c.cantsuc))
          .Bind(19, Largo(c, i, c.nagretenc))
          .Bind(20, Codigo(c, i, c.Efectret) == QLatin1String("S") ? 1 : 0)
          .Bind(21, estado == QLatin1String(" ") ? 0 : estado == QLatin1String("C") ? 1 : 2)
          .Bind(22, Fecha(c, i, c.fechestado))
          .Execute();
      const QString textoNib = QString::number(nib);
      av_.Panel1(Paso("Contribuyente"));
      av_.Panel2(textoNib);
      av_.Panel1(Paso("Integrantes de Firma"));
      av_.Panel2(textoNib);
      double clave = 0;
      LeerNumero(c.t.Value(i, c.NIbrutos), &clave);
      Integrantes(i, nib, clave, codEstCivil);
      Actividades(nib, clave);
      Declaraciones(nib, clave, textoNib);
    }
  }

  void Integrantes(int fc, qint64 nib, double clave, int codEstCivil) {
    const auto& c = t_.contrib;
    const auto& m = t_.intfirma;
    const Seleccion filas = Buscar(m.filas, clave);
    Reiniciar(filas.size());
    const bool unipersonal = Codigo(c, fc, c.TipEmpresa) == QLatin1String("U");
    const int codPostal = Entero(c, fc, c.CodPostalf);
    const QString conyuge = unipersonal ? Texto(c, fc, c.Conyuge) : QStringLiteral(" ");
    auto& sonda = deC_.IntegranteFirma();
    auto& st = deC_.InsertarIntegrante();
    for (int i : filas) {
      Avanzar();
      const int tipoDoc = CodigoTipoDoc(Valor(m, i, m.CodDoc));
      const qint64 nroDoc = Clave(m, i, m.nrodoc);
      if (sonda.Bind(1, nib).Bind(2, tipoDoc).Bind(3, nroDoc).Exists()) continue;
      st.Bind(1, nib)
          .Bind(2, tipoDoc)
          .Bind(3, nroDoc)
          .Bind(4, Texto(m, i, m.Nombre))
          .Bind(5, codPostal)
          .Bind(6, Texto(m, i, m.domicilio))
          .Bind(7, Texto(m, i, m.Cargo))
          .Bind(8, unipersonal ? codEstCivil : 3)
          .Bind(9, conyuge)
          .Execute();
    }
  }

  void Actividades(qint64 nib, double clave) {
    const auto& a = t_.actxcont;
    av_.Panel1(Paso("Actividades del Contribuyente"));
    const Seleccion filas = Buscar(a.filas, clave);
    Reiniciar(filas.size());
    auto& sonda = deC_.ActxContrib();
    auto& st = deC_.InsertarActividad();
    for (int i : filas) {
      Avanzar();
      const int nomenclador = Entero(a, i, a.milenio);
      const int tipo = Entero(a, i, a.Tipo);
      if (sonda.Bind(1, nib).Bind(2, nomenclador).Bind(3, tipo).Exists()) continue;
      st.Bind(1, nib)
          .Bind(2, nomenclador)
          .Bind(3, tipo)
          .Bind(4, Largo(a, i, a.Actividad))
          .Bind(5, Fecha(a, i, a.Fechinicio))
          .Execute();
    }
  }

  void Declaraciones(qint64 nib, double clave, const QString& textoNib) {
    const auto& h = t_.cabddjj;
    av_.Panel1(Paso("DD.JJ. Anual"));
    av_.Panel2(textoNib);
    auto& sonda = deC_.HeadDDJJ();
    auto& st = deC_.InsertarHeadDDJJ();
    for (int i : Buscar(h.filas, clave)) {
      const qint64 anio = Clave(h, i, h.AnioDDJJ);
      const qint64 nro = Clave(h, i, h.NroDDJJ);
      const QDate desde = Fecha(h, i, h.periodod);
      const QDate hasta = Fecha(h, i, h.periodoh);
      const QString descripcion =
          SinBlancosFinales(NuloTexto(Valor(h, i, h.observ_1)) + NuloTexto(Valor(h, i, h.observ_2)));
      qint64 numero = nro;
      auto tomado = [&](qint64 n) { return sonda.Bind(1, nib).Bind(2, anio).Bind(3, n).Exists(); };
      if (tomado(numero)) {
        numero = nro + 50;
        if (tomado(numero)) {
          throw dbf::Error(
              QStringLiteral("Atención !!! El contribuyente %1 tiene más de dos DD.JJ. del año %2 con el número %3 "
                             "(archivo '%4', registro %5): no se puede importar.")
                  .arg(nib)
                  .arg(anio)
                  .arg(nro)
                  .arg(QDir::toNativeSeparators(h.t.FilePath()))
                  .arg(h.t.RecordNumber(i)));
        }
      }
      st.Bind(1, nib).Bind(2, anio).Bind(3, numero).Bind(4, desde).Bind(5, hasta).Bind(6, descripcion).Execute();
      double a = 0, n = 0;
      LeerNumero(h.t.Value(i, h.AnioDDJJ), &a);
      LeerNumero(h.t.Value(i, h.NroDDJJ), &n);
      const ClaveDDJJ sel{clave, a, n, SinBlancosFinales(NuloTexto(Valor(h, i, h.codrectif)))};
      Ddjj d{nib, anio, numero, sel};
      MontosAnuales(d);
      PagosDeclaracion(d);
      Retenciones(d);
      ProveedoresDeclaracion(d);
      Anticipos(d);
      MontosMensuales(d);
    }
  }

  // The declaration being copied: the number it was filed under and the selection of its old rows.
  struct Ddjj {
    qint64 nib, anio, numero;
    ClaveDDJJ sel;
  };

  void MontosAnuales(const Ddjj& d) {
    const auto& m = t_.movddjj;
    av_.Panel1(Paso("Montos Imponibles"));
    const Seleccion filas = Buscar(m.filas, d.sel);
    Reiniciar(filas.size());
    auto& sonda = deC_.MontoImponiA();
    auto& st = deC_.InsertarMontoA();
    const int nomenclador = d.anio > 2015 ? 2 : 1;
    for (int i : filas) {
      Avanzar();
      const double actividad = Largo(m, i, m.Actividad);
      const int alicuota = Entero(m, i, m.Alicuota);
      if (sonda.Bind(1, d.nib).Bind(2, d.anio).Bind(3, d.numero).Bind(4, actividad).Bind(5, alicuota).Exists()) continue;
      st.Bind(1, d.nib).Bind(2, d.anio).Bind(3, d.numero).Bind(4, actividad).Bind(5, alicuota);
      const int unidades = Entero(m, i, m.unidades);
      for (int k = 0; k < 12; ++k) st.Bind(6 + 2 * k, Importe(m, i, m.meses[k])).Bind(7 + 2 * k, unidades);
      st.Bind(30, nomenclador).Execute();
    }
  }

  void PagosDeclaracion(const Ddjj& d) {
    const auto& p = t_.pagoddjj;
    av_.Panel1(Paso("Pagos"));
    const Seleccion filas = Buscar(p.filas, d.sel);
    max2_ = filas.empty() ? 1 : static_cast<int>(filas.size());
    contador_ = 0;
    if (filas.empty()) {
      deC_.PagosClaves().Bind(1, d.nib).Bind(2, d.anio).Bind(3, d.numero).Execute();
      return;
    }
    contador_ = 1;
    av_.Barra2(1, max2_);
    const int i = filas.front();  // further rows of the declaration are not read
    auto& st = deC_.Pagos();
    st.Bind(1, d.nib).Bind(2, Entero(p, i, p.AnioDDJJ)).Bind(3, d.numero).Bind(4, Importe(p, i, p.OtrosPagos));
    for (int k = 0; k < 12; ++k) st.Bind(5 + 2 * k, Fecha(p, i, p.fechas[k])).Bind(6 + 2 * k, Importe(p, i, p.depositos[k]));
    st.Execute();
  }

  void Retenciones(const Ddjj& d) {
    const auto& r = t_.reteddjj;
    av_.Panel1(Paso("Retenciones p/DD.JJ."));
    const Seleccion filas = Buscar(r.filas, d.sel);
    Reiniciar(filas.size());
    auto& sonda = deC_.RetencionesDDJJ();
    auto& st = deC_.InsertarRetencion();
    for (int i : filas) {
      Avanzar();
      const qint64 nib = Clave(r, i, r.NIbrutos);
      const qint64 anio = Clave(r, i, r.AnioDDJJ);
      const qint64 mes = Clave(r, i, r.Anticipo);
      const QVariant fecha = Valor(r, i, r.fecha);
      if (fecha.isNull())
        throw r.t.FieldError(i, r.fecha, QStringLiteral("el valor está vacío y es parte de la clave de la fila."));
      const qint64 agente = Clave(r, i, r.agretenc);
      const QVariant comprobante = TextoDeNumero(r, i, r.ncomprob);
      if (comprobante.isNull())
        throw r.t.FieldError(i, r.ncomprob, QStringLiteral("el valor está vacío y es parte de la clave de la fila."));
      const QDate dia = Fecha(r, i, r.fecha);
      const QString voucher = comprobante.toString();
      if (sonda.Bind(1, nib)
              .Bind(2, anio)
              .Bind(3, d.numero)
              .Bind(4, mes)
              .Bind(5, dia)
              .Bind(6, agente)
              .Bind(7, voucher)
              .Exists())
        continue;
      st.Bind(1, nib)
          .Bind(2, anio)
          .Bind(3, d.numero)
          .Bind(4, mes)
          .Bind(5, dia)
          .Bind(6, voucher)
          .Bind(7, agente)
          .Bind(8, Importe(r, i, r.impretenc))
          .Execute();
    }
  }

  void ProveedoresDeclaracion(const Ddjj& d) {
    const auto& p = t_.provddjj;
    av_.Panel1(Paso("Proveedores p/DD.JJ."));
    const Seleccion filas = Buscar(p.filas, d.sel);
    Reiniciar(filas.size());
    auto& sonda = deC_.ProvDDJJ();
    auto& st = deC_.InsertarProvDDJJ();
    for (int i : filas) {
      Avanzar();
      const int anio = Entero(p, i, p.AnioDDJJ);
      const double proveedor = Largo(p, i, p.Proveedor);
      if (sonda.Bind(1, d.nib).Bind(2, anio).Bind(3, d.numero).Bind(4, proveedor).Exists()) continue;
      st.Bind(1, d.nib)
          .Bind(2, anio)
          .Bind(3, d.numero)
          .Bind(4, proveedor)
          .Bind(5, Entero(p, i, p.Modocompra))
          .Execute();
    }
  }

  void Anticipos(const Ddjj& d) {
    const auto& h = t_.headanti;
    av_.Panel1(Paso("DD.JJ. Mensual"));
    auto& sonda = deC_.HeadDDJJM();
    auto& st = deC_.InsertarHeadDDJJM();
    for (int i : Buscar(h.filas, d.sel)) {
      const int anio = Entero(h, i, h.AnioDDJJ);
      const int mes = Entero(h, i, h.mesanticip);
      const int anticipo = Entero(h, i, h.Anticipo);
      if (sonda.Bind(1, d.nib).Bind(2, anio).Bind(3, d.numero).Bind(4, mes).Bind(5, anticipo).Exists()) continue;
      st.Bind(1, d.nib)
          .Bind(2, anio)
          .Bind(3, d.numero)
          .Bind(4, mes)
          .Bind(5, anticipo)
          .Bind(6, Fecha(h, i, h.fechapago))
          .Bind(7, Importe(h, i, h.OtrosPagos))
          .Bind(8, Importe(h, i, h.Otrosantic))
          .Bind(9, Importe(h, i, h.totretenc))
          .Bind(10, Importe(h, i, h.tasaint))
          .Bind(11, Importe(h, i, h.intereses))
          .Bind(12, Importe(h, i, h.totPago))
          .Bind(13, Verdadero(Valor(h, i, h.Marca)) ? 1 : 0)
          .Execute();
    }
  }

  void MontosMensuales(const Ddjj& d) {
    const auto& m = t_.movanti;
    av_.Panel1(Paso("DD.JJ. Mensual"));
    const Seleccion filas = Buscar(m.filas, d.sel);
    Reiniciar(filas.size());
    auto& sonda = deC_.MontoImponiM();
    auto& st = deC_.InsertarMontoM();
    for (int i : filas) {
      Avanzar();
      const int anio = Entero(m, i, m.AnioDDJJ);
      const int mes = Entero(m, i, m.mesanticip);
      const int anticipo = Entero(m, i, m.Anticipo);
      const double actividad = Largo(m, i, m.Actividad);
      const int alicuota = Entero(m, i, m.Alicuota);
      if (sonda.Bind(1, d.nib)
              .Bind(2, anio)
              .Bind(3, d.numero)
              .Bind(4, mes)
              .Bind(5, anticipo)
              .Bind(6, actividad)
              .Bind(7, alicuota)
              .Exists())
        continue;
      st.Bind(1, d.nib)
          .Bind(2, anio)
          .Bind(3, d.numero)
          .Bind(4, mes)
          .Bind(5, anticipo)
          .Bind(6, actividad)
          .Bind(7, alicuota)
          .Bind(8, Entero(m, i, m.unidades))
          .Bind(9, Importe(m, i, m.impmensual))
          .Bind(10, Entero(m, i, m.milenio))
          .Execute();
    }
  }

  TablasAnteriores::Datos& t_;
  EntornoDatosC& deC_;
  AvanceImportacion& av_;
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

QString DescripcionError(const std::exception& e) {
  if (const auto* d = dynamic_cast<const sys::Error*>(&e)) return d->Description();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace importacion
