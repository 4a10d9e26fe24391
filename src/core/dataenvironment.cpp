#include "core/dataenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <cmath>

#include "platform/sys/restos.h"

namespace core {

namespace {

// ---------------------------------------------------------------- column lists of whole tables

QString Columns(const QString& alias, const QStringList& names) {
  if (alias.isEmpty()) return names.join(QStringLiteral(", "));
  QStringList out;
  out.reserve(names.size());
  for (const QString& n : names) out << alias + QLatin1Char('.') + n;
  return out.join(QStringLiteral(", "));
}

const QStringList& ContribuyentesColumns() {
  static const QStringList c = {
      "NIbrutos", "Nombre", "DomicilioFiscal", "CodPostalFiscal", "CodSubPostalFiscal", "CalleFiscal",
      "PuertaFiscal", "PisoFiscal", "DptoFiscal", "CodPostalNFiscal", "BarrioFiscal", "BarrioFiscalCod",
      "TeFiscal", "NombreFantasia", "DomicilioComercial", "CodPostalComercial", "CodSubPostalComercial",
      "CalleComercial", "PuertaComercial", "PisoComercial", "DptoComercial", "CodPostalNComercial",
      "BarrioComercial", "BarrioComercialCod", "TeComercial", "EstadoCivil", "TipoIva", "Cuit", "Sicop",
      "TipoEmpresa", "FechaInscripcion", "EstadoFirma", "FechaEstadoFirma", "NroAgenteRetencion",
      "EfectuaRetenciones", "CantidadSucursales", "TipoIngreso", "FechaCese", "CausaCese", "Suscriptor",
      "TipoDocS", "NroDocS", "EnCaracter"};
  return c;
}

const QStringList& ProveedoresColumns() {
  static const QStringList c = {"Proveedor", "Nombre", "Domicilio", "CodPostal", "CodSubPostal", "Calle",
                                "Puerta", "Piso", "Dpto", "CodPostalN", "NIbrutos", "Cuit"};
  return c;
}

const QStringList& PagosDDJJColumns() {
  static const QStringList c = [] {
    QStringList l = {"NIbrutos", "AnioDDJJ", "NroDDJJ", "OtrosPagos"};
    for (int m = 1; m <= 12; ++m) l << QStringLiteral("Fecha_%1").arg(m) << QStringLiteral("Depositado_%1").arg(m);
    return l;
  }();
  return c;
}

const QStringList& MontosImponiblesColumns() {
  static const QStringList c = [] {
    QStringList l = {"NIbrutos", "AnioDDJJ", "NroDDJJ", "Actividad", "Alicuota"};
    for (int m = 1; m <= 12; ++m) l << QStringLiteral("Imponible%1").arg(m);
    for (int m = 1; m <= 12; ++m) l << QStringLiteral("Unidades%1").arg(m);
    l << "Nomenclador";
    return l;
  }();
  return c;
}

const QStringList& MontoImponibleMensualColumns() {
  static const QStringList c = {"NIbrutos", "AnioDDJJ",  "NroDDJJ",  "Anticipo",         "NroAnticipo",
                                "Nomenclador", "Actividad", "Alicuota", "ImponibleMensual", "Unidades"};
  return c;
}

const QStringList& HeadDDJJMensualColumns() {
  static const QStringList c = {"NIbrutos",       "AnioDDJJ",    "NroDDJJ",    "Anticipo",    "NroAnticipo",
                                "FechaPago",      "TotalRetenciones", "OtrosAnticipos", "OtrosPagos",
                                "TasaInteres",    "TotalIntereses",   "TotalPago",      "SaldoAnterior",
                                "Marca",          "Saldo",            "Moneda"};
  return c;
}

// ---------------------------------------------------------------- the commands

struct CommandDef {
  QString name;
  QString kinds;
  db::Recordset DataEnvironment::*rs;
  QString sql;
  // The table that the recordset's Update and Delete write to, when the first column does not say it.
  QString baseTable;
};

// Parts of the SQL that several commands share.
// The activities of a taxpayer with their names; the recordset writes to ActividadesContribuyente.
const QString& ActividadesDeContribuyente() {
  static const QString sql = QStringLiteral(
      "SELECT AC.NIbrutos, AC.Nomenclador, AC.TipoActividad, AC.Actividad, AC.FechaInicio, A.Nombre, "
      "AC.FechaFinalizacion "
      "FROM ActividadesContribuyente AC INNER JOIN Actividades A "
      "ON AC.Actividad = A.Actividad AND AC.Nomenclador = A.Nomenclador ");
  return sql;
}

const QString& Localidades() {
  static const QString sql = QStringLiteral(
      "SELECT L.CodPostal, L.CodSubPostal, L.Localidad, L.Provincia, P.Nombre "
      "FROM TSLocalidades L INNER JOIN TSProvincias P ON L.Provincia = P.Provincia ");
  return sql;
}

const QString& Retenciones() {
  static const QString sql = QStringLiteral(
      "SELECT R.NIbrutos, R.AnioDDJJ, R.NroDDJJ, R.Anticipo, R.Fecha, R.Comprobante, R.AgenteRetencion, "
      "R.ImporteRetenido, A.Nombre "
      "FROM RetencionesxDDJJ R INNER JOIN AgentesRetencion A ON R.AgenteRetencion = A.AgenteRetencion "
      "WHERE R.NIbrutos = ? AND R.AnioDDJJ = ? AND R.NroDDJJ = ? ");
  return sql;
}

// Withholdings of a year and month, the child rows of MuestraHeadDDJJMensual; restricted to the parents'
// year and month, so that shaping reads only the rows it can relate.
const QString& DetRetencionesSql() {
  static const QString sql = QStringLiteral(
      "SELECT NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, AgenteRetencion, Fecha, Comprobante, ImporteRetenido "
      "FROM RetencionesxDDJJ WHERE AnioDDJJ = ? AND Anticipo = ? "
      "ORDER BY NIbrutos, NroDDJJ, Fecha, Comprobante, AgenteRetencion");
  return sql;
}

// The table of comandos.def, in its order (the order of DataEnvironment::Comando).
const std::vector<CommandDef>& Definitions() {
  static const std::vector<CommandDef> defs = {
#define VORKAL_COMANDO(nombre, tipos, parametros, base, ...) \
  CommandDef{QStringLiteral(#nombre), QStringLiteral(tipos), &DataEnvironment::rs##nombre, __VA_ARGS__, QStringLiteral(base)},
#include "core/comandos.def"
#undef VORKAL_COMANDO
  };
  return defs;
}

// ---------------------------------------------------------------- parameter values

[[noreturn]] void NotANumber(const CommandDef& def, int index, const QVariant& value) {
  throw db::DbError(db::kErrArgument,
                    QStringLiteral("El parámetro %1 del comando %2 no es un número válido: '%3'.")
                        .arg(index + 1)
                        .arg(def.name, value.toString()));
}

// A parameter value as it is bound. Every parameter of the commands is compared with a numeric column,
// so both kinds are bound as numbers: a text compared with a computed value (Year(...)) would otherwise
// compare as text. L is a whole number (a fraction rounds to the nearest, halves to even); T keeps a
// fraction. Null stays Null and selects nothing.
QVariant BindValue(const CommandDef& def, int index, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QVariant();
  const bool whole = def.kinds.at(index) == QLatin1Char('L');
  auto fromDouble = [whole](double d) -> QVariant {
    if (whole || (std::nearbyint(d) == d && std::fabs(d) < 9.0e15)) {
      return QVariant(static_cast<qlonglong>(std::nearbyint(d)));
    }
    return QVariant(d);
  };
  switch (value.typeId()) {
    case QMetaType::Bool:
      return QVariant(static_cast<qlonglong>(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return QVariant(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      if (!std::isfinite(value.toDouble())) NotANumber(def, index, value);
      return fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      const QString text = value.toString().trimmed();
      bool ok = false;
      const qlonglong n = text.toLongLong(&ok);
      if (ok) return QVariant(n);
      QLocale c = QLocale::c();
      c.setNumberOptions(QLocale::RejectGroupSeparator);
      const double d = c.toDouble(text, &ok);
      if (ok && std::isfinite(d)) return fromDouble(d);
      NotANumber(def, index, value);
    }
    default:
      NotANumber(def, index, value);
  }
}

}  // namespace

// ---------------------------------------------------------------- the data environment

DataEnvironment::DataEnvironment() {
  const auto& defs = Definitions();
  commands_.reserve(defs.size());
  for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
    const CommandDef& d = defs[static_cast<size_t>(i)];
    commands_.push_back(CommandInfo{d.name, d.sql, d.kinds, &(this->*d.rs),
                                    [this, i](const QVariantList& values) { Run(i, values); }});
  }
}

DataEnvironment::~DataEnvironment() { CloseAll(); }

void DataEnvironment::SetDatabasePath(const QString& absolutePath) {
  ruta_ = nullptr;
  path_ = absolutePath.isEmpty() ? QString() : QFileInfo(absolutePath).absoluteFilePath();
  CloseIfAnotherFile();
}

void DataEnvironment::SetDatabasePath(std::function<QString()> ruta) {
  path_.clear();
  ruta_ = std::move(ruta);
  CloseIfAnotherFile();
}

void DataEnvironment::CloseIfAnotherFile() {
  if (cn.IsOpen() && QFileInfo(cn.Path()).absoluteFilePath() != DatabasePath()) {
    CloseAll();
    cn.Close();
  }
}

QString DataEnvironment::DatabasePath() const {
  if (ruta_) {
    const QString ruta = ruta_();
    if (!ruta.isEmpty()) return QFileInfo(ruta).absoluteFilePath();
  }
  if (!path_.isEmpty()) return path_;
  return QDir::current().absoluteFilePath(sys::kArchivoBase);
}

void DataEnvironment::EnsureOpen() {
  if (cn.IsOpen()) return;
  cn.Open(DatabasePath());
  // A file the engine reads as a database but without the tables the commands keep (an empty file reads
  // as an empty database) is not the program's database: it is refused as a damaged file is, before any
  // command names a table it lacks.
  QStringList tablas;
  for (const CommandDef& d : Definitions()) {
    if (!d.baseTable.isEmpty() && !tablas.contains(d.baseTable, Qt::CaseInsensitive)) tablas << d.baseTable;
  }
  QStringList presentes;
  try {
    presentes = cn.Scalar(QStringLiteral("SELECT group_concat(name, char(10)) FROM sqlite_master WHERE type = 'table'"))
                    .toString()
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  } catch (...) {
    cn.Close();
    throw;
  }
  for (const QString& t : tablas) {
    if (!presentes.contains(t, Qt::CaseInsensitive)) {
      const QString ruta = cn.Path();
      cn.Close();
      throw db::DamagedDatabase(ruta);
    }
  }
}

const std::vector<DataEnvironment::CommandInfo>& DataEnvironment::Commands() { return commands_; }

const DataEnvironment::CommandInfo* DataEnvironment::Command(const QString& name) {
  for (const CommandInfo& c : commands_) {
    if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
  }
  return nullptr;
}

db::Recordset& DataEnvironment::RowSource(const QString& commandName) {
  const CommandInfo* c = Command(commandName);
  if (!c) {
    throw db::DbError(db::kErrItemNotFound, QStringLiteral("No existe el comando '%1'.").arg(commandName));
  }
  if (c->rs->State() == db::adStateOpen) return *c->rs;
  if (!c->kinds.isEmpty()) {
    throw db::DbError(db::kErrArgument,
                      QStringLiteral("El comando '%1' requiere parámetros.").arg(c->name));
  }
  c->run({});
  return *c->rs;
}

void DataEnvironment::CloseAll() {
  for (const CommandInfo& c : commands_) c.rs->Close();
}

// Runs one command. The rule for a command whose recordset is still open lives here and nowhere else:
// the recordset is closed and the command runs again with the new values (its filter and sort go with
// the old rows). Callers that test State() and close before running behave the same. Values that cannot
// be bound raise before anything is closed, so a failed call leaves the previous rows in place.
void DataEnvironment::Run(int command, const QVariantList& values) {
  const CommandDef& def = Definitions()[static_cast<size_t>(command)];
  if (values.size() != def.kinds.size()) {
    throw db::DbError(db::kErrArgument, QStringLiteral("El comando %1 espera %2 parámetros y recibió %3.")
                                            .arg(def.name)
                                            .arg(def.kinds.size())
                                            .arg(values.size()));
  }
  QVariantList bound;
  bound.reserve(values.size());
  for (int i = 0; i < values.size(); ++i) bound << BindValue(def, i, values[i]);

  EnsureOpen();
  db::Recordset& rs = this->*def.rs;
  if (rs.State() == db::adStateOpen) rs.Close();
  if (!def.baseTable.isEmpty()) rs.SetBaseTable(def.baseTable);

  if (command == kMuestraHeadDDJJMensual) {
    db::ShapeSpec shape;
    shape.childName = QStringLiteral("DetRetenciones");
    shape.childSql = DetRetencionesSql();
    shape.childParams = bound;  // the same year and month as the parents
    shape.relate = {{QStringLiteral("NIbrutos"), QStringLiteral("NIbrutos")},
                    {QStringLiteral("AnioDDJJ"), QStringLiteral("AnioDDJJ")},
                    {QStringLiteral("NroDDJJ"), QStringLiteral("NroDDJJ")},
                    {QStringLiteral("Anticipo"), QStringLiteral("Anticipo")}};
    shape.aggregateName = QStringLiteral("TRetenc");
    shape.aggregateOf = QStringLiteral("ImporteRetenido");
    rs.OpenShaped(cn, def.sql, bound, shape);
  } else {
    rs.Open(cn, def.sql, bound);
  }
}

DataEnvironment& de() {
  static DataEnvironment instance;
  return instance;
}

}  // namespace core
