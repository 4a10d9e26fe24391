#include "import/archivo_texto_importacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <stdexcept>
#include <utility>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/renombres.h"
#include "platform/sys/archivo.h"
#include "platform/sys/error.h"
#include "platform/ui/msgbox.h"

namespace importacion {

using core::de;

DescripcionFallo DescribirFallo(std::exception_ptr fallo) {
  try {
    std::rethrow_exception(std::move(fallo));
  } catch (const db::DbError& e) {
    // A rollback that failed on the way out is told too.
    return {e.sys::Error::Number(), db::WithRollbackFailures(e.Description())};
  } catch (const sys::Error& e) {
    return {e.Number(), e.Description()};
  } catch (const std::overflow_error&) {
    return {6, QStringLiteral("Desbordamiento")};
  } catch (const std::exception& e) {
    return {5, sys::TextoDe(e)};
  } catch (...) {
    return {5, QStringLiteral("Error inesperado durante la importación.")};
  }
}

namespace {

// ---------------------------------------------------------------- statements of the posting
// Every value is bound. The statements run row after row (the withholdings, their agents, the amounts)
// are prepared once for the pass and bound value by value in their own kinds; the connection keeps the
// others prepared, so the pass parses each statement once.

const QString kInsertRetencion = QStringLiteral(
    "INSERT INTO RetencionesxDDJJ "
    "(NIBrutos,AnioDDJJ,NroDDJJ,Anticipo,Fecha,Comprobante,AgenteRetencion,ImporteRetenido) "
    "VALUES (?,?,?,?,?,?,?,?)");
const QString kInsertAgente =
    QStringLiteral("INSERT INTO AgentesRetencion (AgenteRetencion,Nombre,Marca) VALUES (?,?,'M')");
const QString kExisteAgente = QStringLiteral("SELECT 1 FROM AgentesRetencion WHERE AgenteRetencion = ?");
const QString kInsertAnticipo = QStringLiteral(
    "INSERT INTO HeadDDJJMensual (NIBrutos,AnioDDJJ,NroDDJJ,Anticipo,NroAnticipo) VALUES (?,?,?,?,?)");
const QString kInsertMonto = QStringLiteral(
    "INSERT INTO MontoImponibleDDJJMensual "
    "(NIBrutos,AnioDDJJ,NroDDJJ,Anticipo,NroAnticipo,Actividad,Alicuota,Unidades,ImponibleMensual,Nomenclador) "
    "VALUES (?,?,?,?,?,?,?,?,?,?)");
const QString kInsertActividad = QStringLiteral(
    "INSERT INTO ActividadesContribuyente (NIBrutos,Nomenclador,TipoActividad,Actividad,FechaInicio) "
    "VALUES (?,?,?,?,?)");
const QString kTipoActividadTomado = QStringLiteral(
    "SELECT COUNT(*) FROM ActividadesContribuyente WHERE NIbrutos = ? AND Nomenclador = ? AND TipoActividad = ?");
const QString kInsertDeclaracion = QStringLiteral(
    "INSERT INTO HeadDDJJAnual (NIBrutos,AnioDDJJ,NroDDJJ,PeriodoDesde,PeriodoHasta) VALUES (?,?,?,?,?)");
const QString kInsertPagos = QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos,AnioDDJJ,NroDDJJ) VALUES (?,?,?)");

FalloImportacion FalloDeAcceso(const QString& ruta) {
  return FalloImportacion(FalloImportacion::kAcceso, QStringLiteral("Error de acceso a la ruta o al archivo %1")
                                                         .arg(QDir::toNativeSeparators(ruta)));
}

// Opens the import file for reading. Only a regular file is opened: a folder cannot be read, a named pipe
// would wait for a program to write into it and a device (/dev/zero) would never end. The type is told
// before opening, which is what waits on a pipe.
void AbrirArchivo(QFile& archivo) {
  const QString ruta = archivo.fileName();
  if (ruta.trimmed().isEmpty()) {
    throw FalloImportacion(FalloImportacion::kNombreIncorrecto,
                           QStringLiteral("Nombre de archivo incorrecto: no se indicó el archivo a importar."));
  }
  const QFileInfo info(ruta);
  if (!info.exists()) {
    throw FalloImportacion(FalloImportacion::kNoEncontrado,
                           QStringLiteral("No se encontró el archivo %1").arg(QDir::toNativeSeparators(ruta)));
  }
  if (!info.isFile() || !archivo.open(QIODevice::ReadOnly)) throw FalloDeAcceso(ruta);
}

// The posting into the declaration tables, with the look-ups it repeats answered from memory: each
// command runs once per value asked, and the answers follow the pass's own inserts.
class Posteo {
 public:
  Posteo(qint64 nibrutos, qint64 anio, qint64 nomenclador, qint64 nroDDJJ, QDate hoy, Cuentas& cuentas)
      : nib_(nibrutos),
        anio_(anio),
        nomenclador_(nomenclador),
        nro_(nroDDJJ),
        hoy_(hoy),
        cuentas_(cuentas),
        insertaRetencion_(de().cn, kInsertRetencion),
        insertaAgente_(de().cn, kInsertAgente),
        existeAgente_(de().cn, kExisteAgente),
        insertaMonto_(de().cn, kInsertMonto) {}

  Consultas ConsultasDeReferencia() {
    Consultas c;
    c.existeActividad = [this](qint64 actividad) { return ExisteActividad(actividad); };
    c.buscaAlicuota = [this](qint64 anio, qint64 actividad, Currency porcentaje) {
      return BuscaAlicuota(anio, actividad, porcentaje);
    };
    return c;
  }

  // A withholding that passed its checks: posted unless the same one is already recorded; then its agent
  // is added when the table lacks it. Returns the rejection, or empty text.
  QString Retencion(const importacion::Retencion& r) {
    QString rechazo;
    try {
      insertaRetencion_.Bind(1, nib_).Bind(2, anio_).Bind(3, nro_).Bind(4, r.anticipo).Bind(5, r.fecha);
      insertaRetencion_.Bind(6, r.comprobante).Bind(7, r.agente).Bind(8, r.importe.ToDouble()).Execute();
      ++cuentas_.retenciones;
    } catch (const db::DbError& e) {
      // Every column of the withholding is its key: a key already taken is the same withholding.
      if (!e.IsDuplicateKey()) throw;
      rechazo = msg::kRetencionExistente;
    }
    if (!ExisteAgente(r.agente)) {
      insertaAgente_.Bind(1, r.agente).Bind(2, DesdeCp1252(r.nombreAgente)).Execute();
      agentes_.insert(r.agente, true);
      ++cuentas_.agentes;
    }
    return rechazo;
  }

  // A taxable amount that passed its checks: the month's advance is made once per import, the amount
  // posted unless the advance already holds it, then the activity added to the taxpayer when missing.
  QString Monto(const MontoImponible& m) {
    Mes& mes = meses_[m.anticipo];
    if (!mes.hecho) {
      de().ObtieneUltimoNroDDJJMensual(QString::number(nib_), QString::number(anio_), QString::number(nro_),
                                       QString::number(m.anticipo));
      const db::Recordset& rs = de().rsObtieneUltimoNroDDJJMensual;
      mes.nroAnticipo = rs.HasCurrent() ? rs.Long(QStringLiteral("NroAnticipo")) + 1 : 0;
      de().cn.Execute(kInsertAnticipo, {nib_, anio_, nro_, m.anticipo, mes.nroAnticipo});
      mes.hecho = true;
    }
    QString rechazo;
    try {
      insertaMonto_.Bind(1, nib_).Bind(2, anio_).Bind(3, nro_).Bind(4, m.anticipo).Bind(5, mes.nroAnticipo);
      insertaMonto_.Bind(6, m.actividad).Bind(7, m.alicuota).Bind(8, m.unidades).Bind(9, m.imponible.ToDouble());
      insertaMonto_.Bind(10, nomenclador_).Execute();
      ++cuentas_.montos;
    } catch (const db::DbError& e) {
      // The key is the advance, the activity and the rate: a key already taken is the same amount.
      if (!e.IsDuplicateKey()) throw;
      rechazo = msg::kMontoExistente;
    }
    ActividadDelContribuyente(m.actividad);
    return rechazo;
  }

  // The new declaration's header and empty payments row, once anything was posted into it.
  void CerrarDeclaracion(bool nueva) {
    if (!nueva || cuentas_.retenciones + cuentas_.montos == 0) return;
    const int anio = static_cast<int>(anio_);
    de().cn.Execute(kInsertDeclaracion, {nib_, anio_, nro_, QDate(anio, 1, 1), QDate(anio, 12, 31)});
    de().cn.Execute(kInsertPagos, {nib_, anio_, nro_});
  }

 private:
  bool ExisteActividad(qint64 actividad) {
    const auto it = actividades_.constFind(actividad);
    if (it != actividades_.constEnd()) return *it;
    de().Actividad(nomenclador_, actividad);
    const bool existe = de().rsActividad.RecordCount() > 0;
    actividades_.insert(actividad, existe);
    return existe;
  }

  // The rates of the import's year come from the first pass's rows of CheckAlicuotasxActividad, which
  // lists them by activity in the order CargaAlicuotasxActividad gives them; another year runs the command.
  std::optional<int> BuscaAlicuota(qint64 anio, qint64 actividad, Currency porcentaje) {
    if (anio == anio_ && !tasasDelAnioLeidas_) {
      db::Recordset& rs = de().rsCheckAlicuotasxActividad;
      if (rs.RecordCount() > 0) rs.MoveFirst();
      for (; !rs.Eof(); rs.MoveNext()) AgregarTasa(anio, rs.Long(QStringLiteral("Actividad")), rs);
      tasasDelAnioLeidas_ = true;
    }
    const auto clave = std::make_pair(anio, actividad);
    if (anio != anio_ && !alicuotas_.contains(clave)) {
      alicuotas_.insert(clave, {});
      de().CargaAlicuotasxActividad(anio, actividad);
      for (db::Recordset& rs = de().rsCargaAlicuotasxActividad; !rs.Eof(); rs.MoveNext())
        AgregarTasa(anio, actividad, rs);
    }
    for (const auto& [importe, alicuota] : alicuotas_.value(clave)) {
      if (importe == porcentaje) return alicuota;
    }
    return std::nullopt;
  }
  void AgregarTasa(qint64 anio, qint64 actividad, const db::Recordset& rs) {
    const std::optional<Currency> importe = Currency::FromVariant(rs.Value(QStringLiteral("Importe")));
    if (importe)
      alicuotas_[std::make_pair(anio, actividad)].append({*importe, static_cast<int>(rs.Long(QStringLiteral("Alicuota")))});
  }

  bool ExisteAgente(qint64 agente) {
    const auto it = agentes_.constFind(agente);
    if (it != agentes_.constEnd()) return *it;
    const bool existe = existeAgente_.Bind(1, agente).Exists();
    agentes_.insert(agente, existe);
    return existe;
  }

  // The activity is present when the taxpayer has it in the import's code list, running in December of
  // the import's year. Otherwise it is added under the TipoActividad after that of the taxpayer's last
  // activity in the order the register lists them (code list descending, then type, then activity), 0
  // when there is none; a type the import's code list already holds is passed over to the next free
  // one. The type is a byte: past 255 the import fails.
  void ActividadDelContribuyente(qint64 actividad) {
    if (!actividadesLeidas_) {
      de().ActxContribxNomencl(QString::number(nib_), QString::number(nomenclador_), QString::number(anio_),
                               QStringLiteral("12"));
      for (db::Recordset& rs = de().rsActxContribxNomencl; !rs.Eof(); rs.MoveNext())
        actividadesContribuyente_.insert(rs.Long(QStringLiteral("Actividad")));
      actividadesLeidas_ = true;
    }
    if (actividadesContribuyente_.contains(actividad)) return;
    de().ActividadesxContribuyente(QString::number(nib_));
    db::Recordset& rs = de().rsActividadesxContribuyente;
    qint64 tipo = 0;
    if (rs.RecordCount() > 0) {
      rs.MoveLast();
      tipo = rs.Long(QStringLiteral("TipoActividad")) + 1;
    }
    while (tipo <= kTipoActividadMaximo &&
           de().cn.Scalar(kTipoActividadTomado, {nib_, nomenclador_, tipo}).toLongLong() > 0)
      ++tipo;
    if (tipo > kTipoActividadMaximo) throw std::overflow_error("TipoActividad");
    de().cn.Execute(kInsertActividad, {nib_, nomenclador_, tipo, actividad, hoy_});
    actividadesContribuyente_.insert(actividad);
    ++cuentas_.actividades;
  }
  static constexpr qint64 kTipoActividadMaximo = 255;

  struct Mes {
    bool hecho = false;
    qint64 nroAnticipo = 0;
  };

  qint64 nib_;
  qint64 anio_;
  qint64 nomenclador_;
  qint64 nro_;
  QDate hoy_;
  Cuentas& cuentas_;
  QHash<qint64, Mes> meses_;
  QHash<qint64, bool> actividades_;
  QHash<std::pair<qint64, qint64>, QList<std::pair<Currency, int>>> alicuotas_;
  bool tasasDelAnioLeidas_ = false;
  QHash<qint64, bool> agentes_;
  bool actividadesLeidas_ = false;
  QSet<qint64> actividadesContribuyente_;
  db::Query insertaRetencion_;
  db::Query insertaAgente_;
  db::Query existeAgente_;
  db::Query insertaMonto_;
};

}  // namespace

ImportacionTexto::ImportacionTexto(QString carpeta, Preguntar preguntar, Informar informar, QDate hoy)
    : carpeta_(std::move(carpeta)), preguntar_(std::move(preguntar)), informar_(std::move(informar)), hoy_(hoy) {}

void ImportacionTexto::Ejecutar(const QString& ruta) {
  cuentas_ = Cuentas();
  errores_ = false;
  rutaErrores_.clear();
  completa_ = false;
  nivelAntesDelPase_ = -1;
  try {
    Pasadas(ruta);
  } catch (...) {
    // The pass's transaction has been rolled back on the way here, unless the rollback failed too, or
    // unless it was committed (a failure after the commit leaves the import standing).
    if (!completa_ && nivelAntesDelPase_ >= 0 && de().cn.TransactionLevel() == nivelAntesDelPase_)
      informar_(msg::kNadaImportado + msg::kSalto + msg::kSalto, false);
    throw;
  }
}

void ImportacionTexto::Pasadas(const QString& ruta) {
  const QString dosSaltos = msg::kSalto + msg::kSalto;

  // ---- First pass: the first line against the active taxpayer and the reference tables.
  QFile archivo(ruta);
  AbrirArchivo(archivo);
  informar_(msg::kIniciando + dosSaltos, true);
  Linea primeraLinea;
  {
    LectorLineas lector(archivo);
    if (!lector.Siguiente(&primeraLinea)) {
      if (lector.Fallo()) throw FalloDeAcceso(ruta);
      throw FalloImportacion(FalloImportacion::kFinDeArchivo,
                             QStringLiteral("La entrada pasó del final del archivo %1: el archivo está vacío.")
                                 .arg(QDir::toNativeSeparators(ruta)));
    }
  }
  const QByteArray& primera = primeraLinea.texto;

  const db::Recordset& contribuyente = de().rsContribuyentes;
  if (!contribuyente.HasCurrent() ||
      ValorNumerico(Campo(primera, 2, 7)) != static_cast<double>(contribuyente.Long(QStringLiteral("NIbrutos")))) {
    informar_(msg::kOtroContribuyente + dosSaltos, false);
    return;
  }
  const qint64 nibrutos = contribuyente.Long(QStringLiteral("NIbrutos"));
  const double anio = ValorNumerico(Campo(primera, 9, 4));
  const qint64 anioEntero = Entero(anio);

  de().CheckAlicuotasxActividad(anioEntero);
  if (de().rsCheckAlicuotasxActividad.RecordCount() <= 0) {
    informar_(msg::kSinAlicuotas + dosSaltos, false);
    return;
  }
  de().ObtieneNomenclador(anioEntero);
  if (de().rsObtieneNomenclador.RecordCount() <= 0) {
    informar_(msg::kSinNomenclador + dosSaltos, false);
    return;
  }
  const qint64 nomenclador = de().rsObtieneNomenclador.Long(QStringLiteral("Nomenclador"));

  // ---- The declaration that receives the data.
  qint64 nroDDJJ = 0;
  bool nueva = true;
  de().ObtieneUltimoNroDDJJ(nibrutos, anioEntero);
  if (de().rsObtieneUltimoNroDDJJ.HasCurrent()) {
    const qint64 ultima = de().rsObtieneUltimoNroDDJJ.Long(QStringLiteral("NroDDJJ"));
    const int respuesta = preguntar_(PreguntaDeclaracion(primera, ultima));
    if (respuesta == ui::vbYes) {
      nroDDJJ = ultima;
      nueva = false;
    } else if (respuesta == ui::vbNo) {
      nroDDJJ = ultima + 1;
    } else {
      return;
    }
  }

  // ---- Second pass: every line checked, posted or written to the error file.
  rutaErrores_ = QDir(carpeta_).absoluteFilePath(NombreArchivoErrores(primera));
  // The error file takes its name only when the import stands (see the end of the pass): a failure (a full
  // disk included) leaves the previous import's error file as it was.
  sys::ArchivoSalida errores(rutaErrores_);
  errores.Open();
  informar_(msg::kImportando + dosSaltos, false);

  // The second pass reads the file again from its first line.
  if (!archivo.seek(0)) throw FalloDeAcceso(ruta);
  LectorLineas lector(archivo);
  nivelAntesDelPase_ = de().cn.TransactionLevel();
  db::Transaction transaccion(de().cn);
  Posteo posteo(nibrutos, anioEntero, nomenclador, nroDDJJ, hoy_, cuentas_);
  const Consultas consultas = posteo.ConsultasDeReferencia();
  const Contexto ctx{nibrutos, anio};
  const QByteArray saltoArchivo("\r\n");
  QHash<QString, QByteArray> mensajes;  // each message in the file's code page, encoded once
  for (Linea leida; lector.Siguiente(&leida);) {
    const QByteArray& linea = leida.texto;
    QString rechazo;
    if (leida.excedida) {
      // No record is that long; the error file gets the line cut at the bound.
      rechazo = msg::kFormatoIncompleto;
    } else {
      switch (TipoDe(linea)) {
        case TipoRegistro::Retencion: {
          Retencion r;
          rechazo = ChequearRetencion(linea, ctx, &r);
          if (rechazo.isEmpty()) rechazo = posteo.Retencion(r);
          break;
        }
        case TipoRegistro::MontoImponible: {
          MontoImponible m;
          rechazo = ChequearMontoImponible(linea, ctx, consultas, &m);
          if (rechazo.isEmpty()) rechazo = posteo.Monto(m);
          break;
        }
        case TipoRegistro::Indefinido:
          rechazo = msg::kRegistroIndefinido;
          break;
      }
    }
    if (!rechazo.isEmpty()) {
      auto codificado = mensajes.constFind(rechazo);
      if (codificado == mensajes.constEnd()) codificado = mensajes.insert(rechazo, ACp1252(rechazo));
      errores.Write(linea + *codificado + saltoArchivo);
      errores_ = true;
    }
  }
  if (lector.Fallo()) throw FalloDeAcceso(ruta);
  // Every byte of the error file is written and synced before the commit (a full disk stops the import
  // here, and it is undone), but the file takes its name only once the import stands: an import that
  // fails at its last inserts or at the commit leaves the previous error file as it was. The renaming is
  // recorded in the import's own transaction, so that a program cut short after the commit gets its name
  // at the next start-up (db::TerminarRenombres) and the list of a committed import is never lost.
  errores.Completar();
  posteo.CerrarDeclaracion(nueva);
  db::RegistrarRenombre(de().cn, errores);
  transaccion.Commit();
  completa_ = true;
  // The import stands whatever follows. A list that cannot take its name now (a folder stands under it,
  // say) stays whole with its record, as after a program cut short here: the next start-up gives it its
  // name (db::TerminarRenombres). The report says so.
  const QString temporal = errores.Temporal();
  errores.ConservarSiNoTomaNombre();
  QString falloArchivo;
  try {
    errores.Commit();
  } catch (const sys::ErrorArchivo& e) {
    falloArchivo = e.Razon().isEmpty() ? e.Description() : e.Razon();
  }
  // Only a failure of the renaming itself leaves the list; one before it (closing the file) removed it.
  const bool conservada = !falloArchivo.isEmpty() && QFileInfo(temporal).isFile();
  if (!conservada) {
    try {
      db::OlvidarRenombre(de().cn, temporal);
    } catch (const db::DbError&) {
      // The record stays: the next start-up finds its temporary file gone (renamed, or removed after the
      // failure) and drops it.
    }
  }
  informar_(Resumen(cuentas_, errores_, rutaErrores_, falloArchivo, conservada ? temporal : QString()), false);
}

}  // namespace importacion
