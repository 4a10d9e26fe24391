#pragma once
// The data environment `de`: the one connection of the program to its database and the named commands
// that every window runs over it. Each command is a fixed SQL text with positional parameters and owns
// one recordset, named rs + the command's name, that lives for the whole run. A recordset keeps its
// current row, filter and sort after the window that ran the command has closed, so windows hand context
// to each other through it: the current row of rsContribuyentes is the active taxpayer, the current row
// of rsHeadDDJJAnual the chosen annual declaration, and so on.
//
// Running a command: call the member function that bears its name with the parameter values in the
// command's order. The command executes on cn (opened on first use) and opens its recordset on the first
// row, or at EOF when there are none. Running a command whose recordset is still open closes it first
// and runs again with the new parameters (see Run in the .cpp); callers that first test State() and
// close work the same.
//
// Parameters come in two kinds, L (a whole number) and T (a number or its text). Both are bound as
// numbers, because every parameter is compared with a numeric column: "12", 12 and 12.0 select the same
// rows. A value that is not a number raises DbError(kErrArgument); a Null value selects nothing.
//
// Errors are the data layer's (db::DbError): a failing command or a missing database file surfaces in
// the window that ran it.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace core {

class DataEnvironment {
 public:
  DataEnvironment();
  ~DataEnvironment();
  DataEnvironment(const DataEnvironment&) = delete;
  DataEnvironment& operator=(const DataEnvironment&) = delete;

  // The database file (absolute path) that cn opens on first use; set at start-up and by tests. Until it
  // is set, the file VORKAL.mdb in the current directory (the program folder) is used. Setting another
  // path while cn is open closes every recordset and the connection; the next command opens the new file.
  void SetDatabasePath(const QString& absolutePath);
  QString DatabasePath() const;

  // The connection. Windows run their INSERT, UPDATE and DELETE statements through it; the compaction
  // closes it (after CloseAll) and the next command, or EnsureOpen, opens it again.
  db::Connection cn;
  // Opens cn on DatabasePath() when it is closed.
  void EnsureOpen();

  // ---- The commands, in the order of the program's command list.
  void Contribuyentes();
  void Proveedores();
  void AgentesRetencion();
  void ActividadesxContribuyente(const QVariant& NIbrutos);
  void IntegrantesFirma(const QVariant& NIbrutos);
  void Vencimientos();
  void CargaLocalidad();
  void CargaTipoIva();
  void CargaEstadoCivil();
  void CargaTipoDocumento();
  void CargaTipoEmpresa();
  void CargaEstadoFirma();
  void CargaTipoIngreso();
  void HeadDDJJAnual(const QVariant& NIbrutos);
  void NomencladorActividadesGral(const QVariant& Nomenclador);
  void CargaNomenclador();
  void Actividad(const QVariant& Nomenclador, const QVariant& Actividad);
  void MontosImponiblesDDJJAnual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ);
  void CargaAlicuotasxActividad(const QVariant& AnioDDJJ, const QVariant& Actividad);
  void PagosDDJJAnual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ);
  void CheckAlicuotasxActividad(const QVariant& AnioDDJJ);
  void ObtieneUltimoNroDDJJ(const QVariant& NIbrutos, const QVariant& AnioDDJJ);
  void ObtieneNomenclador(const QVariant& AnioDDJJ);
  // The taxpayer's activities of one code list that were running in the given year and month: no end
  // date, or an end date in that month or later.
  void ActxContribxNomencl(const QVariant& NIbrutos, const QVariant& Nomenclador, const QVariant& Anio,
                           const QVariant& Mes);
  void ProveedoresxDDJJ(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ);
  void CargaModoCompra();
  void RetencionesxDDJJ(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ);
  void CargaCalles();
  void CargaBarrios();
  void BuscaLocalidadxCC(const QVariant& CodPostal, const QVariant& CodSubPostal);
  void MontoImponibleDDJJMensual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ,
                                 const QVariant& Anticipo, const QVariant& NroAnticipo);
  void HeadDDJJMensual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ);
  void ObtieneUltimoNroDDJJMensual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ,
                                   const QVariant& Anticipo);
  void RetencionesxDDJJxAnticipo(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ,
                                 const QVariant& Anticipo);
  // Shaped: every advance of the year and month, each with its child recordset DetRetenciones (the
  // month's withholdings of its declaration, reached through Child("DetRetenciones")) and their sum
  // TRetenc (0 when there are none).
  void MuestraHeadDDJJMensual(const QVariant& AnioDDJJ, const QVariant& Anticipo);
  void ImpresionDDJJMovMensual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ,
                               const QVariant& Anticipo, const QVariant& NroAnticipo);
  void ObtieneVtos(const QVariant& AnioAnticipo);
  // The other versions of the advance's month: every NroAnticipo but the one given.
  void ObtieneAnticiposAnteriores(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ,
                                  const QVariant& Anticipo, const QVariant& NroAnticipo);
  void CheckMontoImponibleDDJJAnual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ,
                                    const QVariant& Actividad, const QVariant& Alicuota);
  void tmpHeadDDJJMensual();
  void MuestraHeadDDJJAnual(const QVariant& AnioDDJJ);
  void ImpresionDDJJMovAnual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ);
  // One taxpayer with both addresses resolved; no row when a postal pair has no locality.
  void GrabaDSKDDJJAnual(const QVariant& NIbrutos);
  void Parametros(const QVariant& Tipo);
  void ObtieneAgenteRetencion(const QVariant& AgenteRetencion);
  void CargaCausaCese();
  void CargaMonedas();
  void Cotizaciones();
  void SaldosAnteriores(const QVariant& NIbrutos);
  void UltimoAnticipo(const QVariant& NIbrutos, const QVariant& Nomenclador, const QVariant& Actividad);

  // ---- One recordset per command.
  db::Recordset rsContribuyentes;
  db::Recordset rsProveedores;
  db::Recordset rsAgentesRetencion;
  db::Recordset rsActividadesxContribuyente;
  db::Recordset rsIntegrantesFirma;
  db::Recordset rsVencimientos;
  db::Recordset rsCargaLocalidad;
  db::Recordset rsCargaTipoIva;
  db::Recordset rsCargaEstadoCivil;
  db::Recordset rsCargaTipoDocumento;
  db::Recordset rsCargaTipoEmpresa;
  db::Recordset rsCargaEstadoFirma;
  db::Recordset rsCargaTipoIngreso;
  db::Recordset rsHeadDDJJAnual;
  db::Recordset rsNomencladorActividadesGral;
  db::Recordset rsCargaNomenclador;
  db::Recordset rsActividad;
  db::Recordset rsMontosImponiblesDDJJAnual;
  db::Recordset rsCargaAlicuotasxActividad;
  db::Recordset rsPagosDDJJAnual;
  db::Recordset rsCheckAlicuotasxActividad;
  db::Recordset rsObtieneUltimoNroDDJJ;
  db::Recordset rsObtieneNomenclador;
  db::Recordset rsActxContribxNomencl;
  db::Recordset rsProveedoresxDDJJ;
  db::Recordset rsCargaModoCompra;
  db::Recordset rsRetencionesxDDJJ;
  db::Recordset rsCargaCalles;
  db::Recordset rsCargaBarrios;
  db::Recordset rsBuscaLocalidadxCC;
  db::Recordset rsMontoImponibleDDJJMensual;
  db::Recordset rsHeadDDJJMensual;
  db::Recordset rsObtieneUltimoNroDDJJMensual;
  db::Recordset rsRetencionesxDDJJxAnticipo;
  db::Recordset rsMuestraHeadDDJJMensual;
  db::Recordset rsImpresionDDJJMovMensual;
  db::Recordset rsObtieneVtos;
  db::Recordset rsObtieneAnticiposAnteriores;
  db::Recordset rsCheckMontoImponibleDDJJAnual;
  db::Recordset rstmpHeadDDJJMensual;
  db::Recordset rsMuestraHeadDDJJAnual;
  db::Recordset rsImpresionDDJJMovAnual;
  db::Recordset rsGrabaDSKDDJJAnual;
  db::Recordset rsParametros;
  db::Recordset rsObtieneAgenteRetencion;
  db::Recordset rsCargaCausaCese;
  db::Recordset rsCargaMonedas;
  db::Recordset rsCotizaciones;
  db::Recordset rsSaldosAnteriores;
  db::Recordset rsUltimoAnticipo;

  // For generic code and tests: the SQL text and parameter kinds of each command by name. For the shaped
  // command the text is that of its parent rows. run executes the command with the given values (their
  // count must match kinds).
  struct CommandInfo {
    QString name;
    QString sql;
    QString kinds;  // one letter per parameter, "L" or "T", e.g. "LLL" or "TTTT"
    db::Recordset* rs;
    std::function<void(const QVariantList&)> run;
  };
  const std::vector<CommandInfo>& Commands();
  // The command of that name (case-insensitive); nullptr when there is none.
  const CommandInfo* Command(const QString& name);

  // The recordset of a parameterless list command (the row source of a data-bound combo box), run when
  // it is closed and left as it is when it is open: what a combo's binding does when its window loads.
  // Raises kErrItemNotFound for an unknown command and kErrArgument for a command that takes parameters.
  db::Recordset& RowSource(const QString& commandName);

  // Closes every recordset (before the connection is closed for compaction, and at shut-down).
  void CloseAll();

 private:
  void Run(int command, const QVariantList& values);

  QString path_;
  std::vector<CommandInfo> commands_;
};

// The process-wide data environment, created on first use.
DataEnvironment& de();

}  // namespace core
