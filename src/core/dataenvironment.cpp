#include "core/dataenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <cmath>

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

enum Cmd {
  kContribuyentes,
  kProveedores,
  kAgentesRetencion,
  kActividadesxContribuyente,
  kIntegrantesFirma,
  kVencimientos,
  kCargaLocalidad,
  kCargaTipoIva,
  kCargaEstadoCivil,
  kCargaTipoDocumento,
  kCargaTipoEmpresa,
  kCargaEstadoFirma,
  kCargaTipoIngreso,
  kHeadDDJJAnual,
  kNomencladorActividadesGral,
  kCargaNomenclador,
  kActividad,
  kMontosImponiblesDDJJAnual,
  kCargaAlicuotasxActividad,
  kPagosDDJJAnual,
  kCheckAlicuotasxActividad,
  kObtieneUltimoNroDDJJ,
  kObtieneNomenclador,
  kActxContribxNomencl,
  kProveedoresxDDJJ,
  kCargaModoCompra,
  kRetencionesxDDJJ,
  kCargaCalles,
  kCargaBarrios,
  kBuscaLocalidadxCC,
  kMontoImponibleDDJJMensual,
  kHeadDDJJMensual,
  kObtieneUltimoNroDDJJMensual,
  kRetencionesxDDJJxAnticipo,
  kMuestraHeadDDJJMensual,
  kImpresionDDJJMovMensual,
  kObtieneVtos,
  kObtieneAnticiposAnteriores,
  kCheckMontoImponibleDDJJAnual,
  ktmpHeadDDJJMensual,
  kMuestraHeadDDJJAnual,
  kImpresionDDJJMovAnual,
  kGrabaDSKDDJJAnual,
  kParametros,
  kObtieneAgenteRetencion,
  kCargaCausaCese,
  kCargaMonedas,
  kCotizaciones,
  kSaldosAnteriores,
  kUltimoAnticipo,
  kCommandCount
};
static_assert(kCommandCount == 50, "the program has 50 named commands");

struct CommandDef {
  QString name;
  QString kinds;
  db::Recordset DataEnvironment::*rs;
  QString sql;
  // The table that the recordset's Update and Delete write to, when the first column does not say it.
  QString baseTable;
};

// Withholdings of a year and month, the child rows of MuestraHeadDDJJMensual; restricted to the parents'
// year and month, so that shaping reads only the rows it can relate.
const QString& DetRetencionesSql() {
  static const QString sql = QStringLiteral(
      "SELECT NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, AgenteRetencion, Fecha, Comprobante, ImporteRetenido "
      "FROM RetencionesxDDJJ WHERE AnioDDJJ = ? AND Anticipo = ? "
      "ORDER BY NIbrutos, NroDDJJ, Fecha, Comprobante, AgenteRetencion");
  return sql;
}

const std::vector<CommandDef>& Definitions() {
  using DE = DataEnvironment;
  static const std::vector<CommandDef> defs = [] {
    std::vector<CommandDef> d(kCommandCount);
    auto def = [&d](Cmd c, const char* name, const char* kinds, db::Recordset DE::*rs, const QString& sql,
                    const QString& base = QString()) {
      d[c] = CommandDef{QString::fromLatin1(name), QString::fromLatin1(kinds), rs, sql, base};
    };

    def(kContribuyentes, "Contribuyentes", "", &DE::rsContribuyentes,
        "SELECT " + Columns({}, ContribuyentesColumns()) + " FROM Contribuyentes ORDER BY Nombre");

    def(kProveedores, "Proveedores", "", &DE::rsProveedores,
        "SELECT " + Columns({}, ProveedoresColumns()) + " FROM Proveedores ORDER BY Nombre");

    def(kAgentesRetencion, "AgentesRetencion", "", &DE::rsAgentesRetencion,
        "SELECT AgenteRetencion, Nombre, Marca FROM AgentesRetencion ORDER BY Nombre");

    // The activities of a taxpayer with their names; the recordset writes to ActividadesContribuyente.
    const QString actividadesDeContribuyente =
        "SELECT AC.NIbrutos, AC.Nomenclador, AC.TipoActividad, AC.Actividad, AC.FechaInicio, A.Nombre, "
        "AC.FechaFinalizacion "
        "FROM ActividadesContribuyente AC INNER JOIN Actividades A "
        "ON AC.Actividad = A.Actividad AND AC.Nomenclador = A.Nomenclador ";
    def(kActividadesxContribuyente, "ActividadesxContribuyente", "T", &DE::rsActividadesxContribuyente,
        actividadesDeContribuyente +
            "WHERE AC.NIbrutos = ? ORDER BY AC.Nomenclador DESC, AC.TipoActividad, AC.Actividad",
        "ActividadesContribuyente");

    def(kIntegrantesFirma, "IntegrantesFirma", "L", &DE::rsIntegrantesFirma,
        "SELECT I.NIbrutos, I.TipoDoc, D.Abreviatura, I.NroDoc, I.Nombre, I.CodPostal, I.CodSubPostal, I.Calle, "
        "I.Puerta, I.Dpto, I.Piso, I.CodPostalN, I.Domicilio, I.Cargo, I.EstadoCivil, I.NombreC, I.TipoDocC, "
        "I.NroDocC, DC.Abreviatura AS TDC "
        "FROM (IntegrantesFirma I INNER JOIN TSTipoDocumento D ON I.TipoDoc = D.TipoDoc) "
        // A member without a spouse document is still a member: the spouse's type is joined optionally.
        "LEFT JOIN TSTipoDocumento DC ON I.TipoDocC = DC.TipoDoc "
        "WHERE I.NIbrutos = ? ORDER BY I.Nombre",
        "IntegrantesFirma");

    def(kVencimientos, "Vencimientos", "", &DE::rsVencimientos,
        "SELECT AnioAnticipo, Anticipo, FechaVto, PorcInteres FROM Vencimientos "
        "ORDER BY AnioAnticipo DESC, Anticipo");

    const QString localidades =
        "SELECT L.CodPostal, L.CodSubPostal, L.Localidad, L.Provincia, P.Nombre "
        "FROM TSLocalidades L INNER JOIN TSProvincias P ON L.Provincia = P.Provincia ";
    def(kCargaLocalidad, "CargaLocalidad", "", &DE::rsCargaLocalidad, localidades + "ORDER BY L.Localidad");

    def(kCargaTipoIva, "CargaTipoIva", "", &DE::rsCargaTipoIva,
        "SELECT TipoIva, Abreviatura FROM TSTipoIva ORDER BY TipoIva");
    def(kCargaEstadoCivil, "CargaEstadoCivil", "", &DE::rsCargaEstadoCivil,
        "SELECT EstadoCivil, Detalle FROM TSEstadoCivil ORDER BY EstadoCivil");
    def(kCargaTipoDocumento, "CargaTipoDocumento", "", &DE::rsCargaTipoDocumento,
        "SELECT TipoDoc, Abreviatura FROM TSTipoDocumento ORDER BY TipoDoc");
    def(kCargaTipoEmpresa, "CargaTipoEmpresa", "", &DE::rsCargaTipoEmpresa,
        "SELECT TipoEmpresa, Detalle FROM TSTipoEmpresa ORDER BY TipoEmpresa");
    def(kCargaEstadoFirma, "CargaEstadoFirma", "", &DE::rsCargaEstadoFirma,
        "SELECT EstadoFirma, Detalle FROM TSEstadoFirma ORDER BY Detalle");
    // Lists without an order of their own come in key order, as the table keeps them.
    def(kCargaTipoIngreso, "CargaTipoIngreso", "", &DE::rsCargaTipoIngreso,
        "SELECT TipoIngreso, Detalle FROM TSTipoIngreso ORDER BY TipoIngreso");

    def(kHeadDDJJAnual, "HeadDDJJAnual", "L", &DE::rsHeadDDJJAnual,
        "SELECT NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta, Descripcion FROM HeadDDJJAnual "
        "WHERE NIbrutos = ? ORDER BY AnioDDJJ DESC, NroDDJJ DESC");

    def(kNomencladorActividadesGral, "NomencladorActividadesGral", "T", &DE::rsNomencladorActividadesGral,
        "SELECT Nomenclador, Actividad, Nombre, DetalleIncluye, DetalleNoIncluye FROM Actividades "
        "WHERE Nomenclador = ? ORDER BY Actividad");

    def(kCargaNomenclador, "CargaNomenclador", "", &DE::rsCargaNomenclador,
        "SELECT Nomenclador, Descripcion FROM TSNomenclador ORDER BY Nomenclador");

    def(kActividad, "Actividad", "LL", &DE::rsActividad,
        "SELECT Nomenclador, Actividad, Nombre FROM Actividades WHERE Nomenclador = ? AND Actividad = ?");

    def(kMontosImponiblesDDJJAnual, "MontosImponiblesDDJJAnual", "LLL", &DE::rsMontosImponiblesDDJJAnual,
        "SELECT " + Columns({}, MontosImponiblesColumns()) +
            " FROM MontosImponiblesDDJJAnual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? "
            "ORDER BY Actividad, Alicuota");

    // Detalle is the text the rate combos show. Format follows the separators in force, so the list reads
    // as every other amount of the program; a Null part makes the whole text Null.
    def(kCargaAlicuotasxActividad, "CargaAlicuotasxActividad", "LL", &DE::rsCargaAlicuotasxActividad,
        "SELECT AnioDDJJ, Actividad, Alicuota, "
        "'(' || Format(Alicuota, '00') || ') - % ' || Format(Importe, '##0.00') || ' - M.Mín. ' || "
        "Format(MontoMinimo, '#,##0.00') || ' - M.Un. ' || Format(MontoxUnidad, '#,##0.00') AS Detalle, "
        "Importe, MontoMinimo, MontoxUnidad, Maximo FROM AlicuotasxActividad "
        "WHERE AnioDDJJ = ? AND Actividad = ? ORDER BY Alicuota");

    def(kPagosDDJJAnual, "PagosDDJJAnual", "LLL", &DE::rsPagosDDJJAnual,
        "SELECT " + Columns({}, PagosDDJJColumns()) +
            " FROM PagosDDJJ WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?");

    def(kCheckAlicuotasxActividad, "CheckAlicuotasxActividad", "L", &DE::rsCheckAlicuotasxActividad,
        "SELECT AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo "
        "FROM AlicuotasxActividad WHERE AnioDDJJ = ? ORDER BY Actividad, Alicuota");

    def(kObtieneUltimoNroDDJJ, "ObtieneUltimoNroDDJJ", "LL", &DE::rsObtieneUltimoNroDDJJ,
        "SELECT NIbrutos, AnioDDJJ, NroDDJJ FROM HeadDDJJAnual WHERE NIbrutos = ? AND AnioDDJJ = ? "
        "ORDER BY NroDDJJ DESC");

    def(kObtieneNomenclador, "ObtieneNomenclador", "L", &DE::rsObtieneNomenclador,
        "SELECT AnioDDJJ, Nomenclador FROM TSAnioNomenclador WHERE AnioDDJJ = ?");

    // An activity was running in month ?4 of year ?3 unless it had ended before: it stays when it has no
    // end date, ended in a later year, or ended in that year in that month or a later one. The year and
    // month are compared as one (an activity ended in March of the next year was running in June).
    def(kActxContribxNomencl, "ActxContribxNomencl", "TTTT", &DE::rsActxContribxNomencl,
        actividadesDeContribuyente +
            "WHERE AC.NIbrutos = ?1 AND AC.Nomenclador = ?2 AND (AC.FechaFinalizacion IS NULL "
            "OR Year(AC.FechaFinalizacion) > ?3 "
            "OR (Year(AC.FechaFinalizacion) = ?3 AND Month(AC.FechaFinalizacion) >= ?4)) "
            "ORDER BY AC.TipoActividad",
        "ActividadesContribuyente");

    def(kProveedoresxDDJJ, "ProveedoresxDDJJ", "LLL", &DE::rsProveedoresxDDJJ,
        "SELECT PD.NIbrutos, PD.AnioDDJJ, PD.NroDDJJ, PD.Proveedor, PD.ModoCompra, M.Detalle, P.Nombre, "
        "P.NIbrutos AS NIBProv, P.CodPostal, P.CodSubPostal, P.Domicilio, P.Cuit, L.Localidad "
        "FROM ((ProveedoresxDDJJ PD INNER JOIN TSModoCompra M ON PD.ModoCompra = M.ModoCompra) "
        "INNER JOIN Proveedores P ON PD.Proveedor = P.Proveedor) "
        "INNER JOIN TSLocalidades L ON P.CodPostal = L.CodPostal AND P.CodSubPostal = L.CodSubPostal "
        "WHERE PD.NIbrutos = ? AND PD.AnioDDJJ = ? AND PD.NroDDJJ = ? ORDER BY PD.ModoCompra",
        "ProveedoresxDDJJ");

    def(kCargaModoCompra, "CargaModoCompra", "", &DE::rsCargaModoCompra,
        "SELECT ModoCompra, Detalle FROM TSModoCompra ORDER BY ModoCompra");

    const QString retenciones =
        "SELECT R.NIbrutos, R.AnioDDJJ, R.NroDDJJ, R.Anticipo, R.Fecha, R.Comprobante, R.AgenteRetencion, "
        "R.ImporteRetenido, A.Nombre "
        "FROM RetencionesxDDJJ R INNER JOIN AgentesRetencion A ON R.AgenteRetencion = A.AgenteRetencion "
        "WHERE R.NIbrutos = ? AND R.AnioDDJJ = ? AND R.NroDDJJ = ? ";
    def(kRetencionesxDDJJ, "RetencionesxDDJJ", "LLL", &DE::rsRetencionesxDDJJ,
        retenciones + "ORDER BY R.Anticipo, R.Fecha, R.Comprobante", "RetencionesxDDJJ");

    def(kCargaCalles, "CargaCalles", "", &DE::rsCargaCalles,
        "SELECT CodPostal, CodSubPostal, Calle, Nombre FROM TSCalles ORDER BY Nombre");
    def(kCargaBarrios, "CargaBarrios", "", &DE::rsCargaBarrios,
        "SELECT CodPostal, CodSubPostal, Barrio, Nombre FROM TSBarrios ORDER BY Nombre");

    def(kBuscaLocalidadxCC, "BuscaLocalidadxCC", "LL", &DE::rsBuscaLocalidadxCC,
        localidades + "WHERE L.CodPostal = ? AND L.CodSubPostal = ? ORDER BY L.Localidad");

    def(kMontoImponibleDDJJMensual, "MontoImponibleDDJJMensual", "LLLLL", &DE::rsMontoImponibleDDJJMensual,
        "SELECT " + Columns({}, MontoImponibleMensualColumns()) +
            " FROM MontoImponibleDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? "
            "AND Anticipo = ? AND NroAnticipo = ? ORDER BY Actividad, Alicuota");

    def(kHeadDDJJMensual, "HeadDDJJMensual", "LLL", &DE::rsHeadDDJJMensual,
        "SELECT " + Columns({}, HeadDDJJMensualColumns()) +
            " FROM HeadDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? "
            "ORDER BY Anticipo, NroAnticipo");

    def(kObtieneUltimoNroDDJJMensual, "ObtieneUltimoNroDDJJMensual", "TTTT", &DE::rsObtieneUltimoNroDDJJMensual,
        "SELECT NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Marca FROM HeadDDJJMensual "
        "WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND Anticipo = ? ORDER BY NroAnticipo DESC");

    def(kRetencionesxDDJJxAnticipo, "RetencionesxDDJJxAnticipo", "LLLL", &DE::rsRetencionesxDDJJxAnticipo,
        retenciones + "AND R.Anticipo = ? ORDER BY R.Fecha, R.Comprobante", "RetencionesxDDJJ");

    // The parent rows of the shaped command; the child rows are DetRetencionesSql().
    def(kMuestraHeadDDJJMensual, "MuestraHeadDDJJMensual", "LL", &DE::rsMuestraHeadDDJJMensual,
        "SELECT H.NIbrutos, C.Nombre, H.AnioDDJJ, H.NroDDJJ, H.Anticipo, H.NroAnticipo, H.FechaPago, "
        "H.SaldoAnterior, H.OtrosAnticipos, H.OtrosPagos, H.TotalRetenciones, H.TasaInteres, H.TotalIntereses, "
        "H.TotalPago, H.Marca, V.FechaVto, V.PorcInteres, H.Saldo, H.Moneda "
        "FROM (HeadDDJJMensual H INNER JOIN Contribuyentes C ON H.NIbrutos = C.NIbrutos) "
        "INNER JOIN Vencimientos V ON H.AnioDDJJ = V.AnioAnticipo AND H.Anticipo = V.Anticipo "
        "WHERE H.AnioDDJJ = ? AND H.Anticipo = ? ORDER BY H.NIbrutos, H.NroDDJJ, H.NroAnticipo",
        "HeadDDJJMensual");

    // Total is computed in decimals: the exact product of two four-decimal values divided by 100 has at
    // most ten decimals, so rounding to ten drops only the binary noise (1037 at 3 % is 31.11). The order by
    // fixed minimum is the one the minimum-tax routine walks; the activity and rate break ties.
    def(kImpresionDDJJMovMensual, "ImpresionDDJJMovMensual", "TTTTT", &DE::rsImpresionDDJJMovMensual,
        "SELECT M.NIbrutos, M.AnioDDJJ, M.NroDDJJ, M.Anticipo, M.NroAnticipo, M.Actividad, M.Alicuota, "
        "M.ImponibleMensual, M.Unidades, M.Nomenclador, A.Nombre, X.Importe, X.MontoMinimo, X.MontoxUnidad, "
        "round(M.ImponibleMensual * X.Importe / 100.0, 10) AS Total, X.Maximo "
        "FROM (MontoImponibleDDJJMensual M INNER JOIN Actividades A "
        "ON M.Nomenclador = A.Nomenclador AND M.Actividad = A.Actividad) "
        "INNER JOIN AlicuotasxActividad X "
        "ON M.AnioDDJJ = X.AnioDDJJ AND M.Actividad = X.Actividad AND M.Alicuota = X.Alicuota "
        "WHERE M.NIbrutos = ? AND M.AnioDDJJ = ? AND M.NroDDJJ = ? AND M.Anticipo = ? AND M.NroAnticipo = ? "
        "ORDER BY X.MontoMinimo DESC, M.Actividad, M.Alicuota",
        "MontoImponibleDDJJMensual");

    def(kObtieneVtos, "ObtieneVtos", "L", &DE::rsObtieneVtos,
        "SELECT AnioAnticipo, Anticipo, FechaVto, PorcInteres FROM Vencimientos WHERE AnioAnticipo >= ? "
        "ORDER BY AnioAnticipo, Anticipo");

    // TAntAnteriores: what a posted version of the month already paid or carried; 0 for one not posted.
    def(kObtieneAnticiposAnteriores, "ObtieneAnticiposAnteriores", "LLLLL", &DE::rsObtieneAnticiposAnteriores,
        "SELECT NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, FechaPago, OtrosAnticipos, OtrosPagos, "
        "SaldoAnterior, TotalRetenciones, TotalPago, Saldo, Moneda, Marca, "
        "CASE WHEN Marca <> 0 THEN round(OtrosAnticipos + OtrosPagos + SaldoAnterior + TotalPago, 4) ELSE 0 END "
        "AS TAntAnteriores "
        "FROM HeadDDJJMensual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND Anticipo = ? "
        "AND NroAnticipo <> ? ORDER BY NroAnticipo");

    def(kCheckMontoImponibleDDJJAnual, "CheckMontoImponibleDDJJAnual", "LLLLL", &DE::rsCheckMontoImponibleDDJJAnual,
        "SELECT NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota FROM MontosImponiblesDDJJAnual "
        "WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND Actividad = ? AND Alicuota = ?");

    def(ktmpHeadDDJJMensual, "tmpHeadDDJJMensual", "", &DE::rstmpHeadDDJJMensual,
        "SELECT tmpHeadDDJJMensual.* FROM tmpHeadDDJJMensual", "tmpHeadDDJJMensual");

    def(kMuestraHeadDDJJAnual, "MuestraHeadDDJJAnual", "T", &DE::rsMuestraHeadDDJJAnual,
        "SELECT H.NIbrutos, C.Nombre, H.AnioDDJJ, H.NroDDJJ, H.PeriodoDesde, H.PeriodoHasta, H.Descripcion, "
        "C.Suscriptor, C.TipoDocS, C.NroDocS, C.EnCaracter "
        "FROM HeadDDJJAnual H INNER JOIN Contribuyentes C ON H.NIbrutos = C.NIbrutos "
        "WHERE H.AnioDDJJ = ? ORDER BY H.NIbrutos, H.NroDDJJ",
        "HeadDDJJAnual");

    def(kImpresionDDJJMovAnual, "ImpresionDDJJMovAnual", "LLL", &DE::rsImpresionDDJJMovAnual,
        "SELECT " + Columns("M", MontosImponiblesColumns()) +
            ", A.Nombre, X.Importe, X.MontoMinimo, X.MontoxUnidad, X.Maximo "
            "FROM (MontosImponiblesDDJJAnual M INNER JOIN Actividades A "
            "ON M.Actividad = A.Actividad AND M.Nomenclador = A.Nomenclador) "
            "INNER JOIN AlicuotasxActividad X "
            "ON M.Actividad = X.Actividad AND M.AnioDDJJ = X.AnioDDJJ AND M.Alicuota = X.Alicuota "
            "WHERE M.NIbrutos = ? AND M.AnioDDJJ = ? AND M.NroDDJJ = ? ORDER BY M.Actividad, M.Alicuota",
        "MontosImponiblesDDJJAnual");

    // Both addresses resolved to their locality and province (LC/PC commercial, LF/PF fiscal).
    def(kGrabaDSKDDJJAnual, "GrabaDSKDDJJAnual", "L", &DE::rsGrabaDSKDDJJAnual,
        "SELECT C.NIbrutos, C.Nombre, C.CodPostalFiscal, C.CodSubPostalFiscal, C.CalleFiscal, C.PuertaFiscal, "
        "C.PisoFiscal, C.DptoFiscal, C.CodPostalNFiscal, C.DomicilioFiscal, C.BarrioFiscalCod, C.BarrioFiscal, "
        "LF.Localidad, C.TeFiscal, C.TipoIva, C.Cuit, C.Sicop, C.TipoEmpresa, C.FechaInscripcion, C.EstadoCivil, "
        "C.NombreFantasia, C.CodPostalComercial, C.CodSubPostalComercial, C.CalleComercial, C.PuertaComercial, "
        "C.PisoComercial, C.DptoComercial, C.CodPostalNComercial, C.DomicilioComercial, C.BarrioComercialCod, "
        "C.BarrioComercial, LC.Localidad AS Expr2, C.TeComercial, C.CantidadSucursales, C.NroAgenteRetencion, "
        "C.EfectuaRetenciones, C.EstadoFirma, C.FechaEstadoFirma, PC.Nombre AS Expr1, PF.Nombre AS Expr3, "
        "C.TipoIngreso, C.CausaCese, C.FechaCese "
        "FROM (((Contribuyentes C INNER JOIN TSLocalidades LC "
        "ON C.CodPostalComercial = LC.CodPostal AND C.CodSubPostalComercial = LC.CodSubPostal) "
        "INNER JOIN TSProvincias PC ON LC.Provincia = PC.Provincia) "
        "INNER JOIN TSLocalidades LF ON C.CodPostalFiscal = LF.CodPostal AND C.CodSubPostalFiscal = LF.CodSubPostal) "
        "INNER JOIN TSProvincias PF ON LF.Provincia = PF.Provincia "
        "WHERE C.NIbrutos = ?",
        "Contribuyentes");

    def(kParametros, "Parametros", "L", &DE::rsParametros,
        "SELECT Tipo, Descripcion, Valor FROM TSParametros WHERE Tipo = ?");

    def(kObtieneAgenteRetencion, "ObtieneAgenteRetencion", "L", &DE::rsObtieneAgenteRetencion,
        "SELECT AgenteRetencion, Nombre, Marca FROM AgentesRetencion WHERE AgenteRetencion = ?");

    def(kCargaCausaCese, "CargaCausaCese", "", &DE::rsCargaCausaCese,
        "SELECT CausaCese, Detalle FROM TSCausaCese ORDER BY Detalle");

    def(kCargaMonedas, "CargaMonedas", "", &DE::rsCargaMonedas,
        "SELECT Moneda, Denominacion, Abreviatura, Simbolo FROM TSMonedas ORDER BY Moneda");

    def(kCotizaciones, "Cotizaciones", "", &DE::rsCotizaciones,
        "SELECT Q.Moneda, M.Denominacion, Q.Fecha, Q.Cotizacion "
        "FROM Cotizacion Q INNER JOIN TSMonedas M ON Q.Moneda = M.Moneda ORDER BY Q.Fecha DESC",
        "Cotizacion");

    def(kSaldosAnteriores, "SaldosAnteriores", "L", &DE::rsSaldosAnteriores,
        "SELECT NIbrutos, Anticipo, Saldo, SaldoRetencion FROM SaldosAnteriores WHERE NIbrutos = ? "
        "ORDER BY Anticipo");

    def(kUltimoAnticipo, "UltimoAnticipo", "TTT", &DE::rsUltimoAnticipo,
        "SELECT " + Columns({}, MontoImponibleMensualColumns()) +
            " FROM MontoImponibleDDJJMensual WHERE NIbrutos = ? AND Nomenclador = ? AND Actividad = ? "
            "ORDER BY AnioDDJJ DESC, NroDDJJ DESC, Anticipo DESC, NroAnticipo DESC");

    for (const CommandDef& c : d) Q_ASSERT(!c.name.isEmpty());
    return d;
  }();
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
  path_ = absolutePath.isEmpty() ? QString() : QFileInfo(absolutePath).absoluteFilePath();
  if (cn.IsOpen() && QFileInfo(cn.Path()).absoluteFilePath() != DatabasePath()) {
    CloseAll();
    cn.Close();
  }
}

QString DataEnvironment::DatabasePath() const {
  if (!path_.isEmpty()) return path_;
  return QDir::current().absoluteFilePath(QStringLiteral("VORKAL.mdb"));
}

void DataEnvironment::EnsureOpen() {
  if (!cn.IsOpen()) cn.Open(DatabasePath());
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

// ---------------------------------------------------------------- one member per command

void DataEnvironment::Contribuyentes() { Run(kContribuyentes, {}); }
void DataEnvironment::Proveedores() { Run(kProveedores, {}); }
void DataEnvironment::AgentesRetencion() { Run(kAgentesRetencion, {}); }
void DataEnvironment::ActividadesxContribuyente(const QVariant& NIbrutos) {
  Run(kActividadesxContribuyente, {NIbrutos});
}
void DataEnvironment::IntegrantesFirma(const QVariant& NIbrutos) { Run(kIntegrantesFirma, {NIbrutos}); }
void DataEnvironment::Vencimientos() { Run(kVencimientos, {}); }
void DataEnvironment::CargaLocalidad() { Run(kCargaLocalidad, {}); }
void DataEnvironment::CargaTipoIva() { Run(kCargaTipoIva, {}); }
void DataEnvironment::CargaEstadoCivil() { Run(kCargaEstadoCivil, {}); }
void DataEnvironment::CargaTipoDocumento() { Run(kCargaTipoDocumento, {}); }
void DataEnvironment::CargaTipoEmpresa() { Run(kCargaTipoEmpresa, {}); }
void DataEnvironment::CargaEstadoFirma() { Run(kCargaEstadoFirma, {}); }
void DataEnvironment::CargaTipoIngreso() { Run(kCargaTipoIngreso, {}); }
void DataEnvironment::HeadDDJJAnual(const QVariant& NIbrutos) { Run(kHeadDDJJAnual, {NIbrutos}); }
void DataEnvironment::NomencladorActividadesGral(const QVariant& Nomenclador) {
  Run(kNomencladorActividadesGral, {Nomenclador});
}
void DataEnvironment::CargaNomenclador() { Run(kCargaNomenclador, {}); }
void DataEnvironment::Actividad(const QVariant& Nomenclador, const QVariant& Actividad) {
  Run(kActividad, {Nomenclador, Actividad});
}
void DataEnvironment::MontosImponiblesDDJJAnual(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                                const QVariant& NroDDJJ) {
  Run(kMontosImponiblesDDJJAnual, {NIbrutos, AnioDDJJ, NroDDJJ});
}
void DataEnvironment::CargaAlicuotasxActividad(const QVariant& AnioDDJJ, const QVariant& Actividad) {
  Run(kCargaAlicuotasxActividad, {AnioDDJJ, Actividad});
}
void DataEnvironment::PagosDDJJAnual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ) {
  Run(kPagosDDJJAnual, {NIbrutos, AnioDDJJ, NroDDJJ});
}
void DataEnvironment::CheckAlicuotasxActividad(const QVariant& AnioDDJJ) {
  Run(kCheckAlicuotasxActividad, {AnioDDJJ});
}
void DataEnvironment::ObtieneUltimoNroDDJJ(const QVariant& NIbrutos, const QVariant& AnioDDJJ) {
  Run(kObtieneUltimoNroDDJJ, {NIbrutos, AnioDDJJ});
}
void DataEnvironment::ObtieneNomenclador(const QVariant& AnioDDJJ) { Run(kObtieneNomenclador, {AnioDDJJ}); }
void DataEnvironment::ActxContribxNomencl(const QVariant& NIbrutos, const QVariant& Nomenclador,
                                          const QVariant& Anio, const QVariant& Mes) {
  Run(kActxContribxNomencl, {NIbrutos, Nomenclador, Anio, Mes});
}
void DataEnvironment::ProveedoresxDDJJ(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                       const QVariant& NroDDJJ) {
  Run(kProveedoresxDDJJ, {NIbrutos, AnioDDJJ, NroDDJJ});
}
void DataEnvironment::CargaModoCompra() { Run(kCargaModoCompra, {}); }
void DataEnvironment::RetencionesxDDJJ(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                       const QVariant& NroDDJJ) {
  Run(kRetencionesxDDJJ, {NIbrutos, AnioDDJJ, NroDDJJ});
}
void DataEnvironment::CargaCalles() { Run(kCargaCalles, {}); }
void DataEnvironment::CargaBarrios() { Run(kCargaBarrios, {}); }
void DataEnvironment::BuscaLocalidadxCC(const QVariant& CodPostal, const QVariant& CodSubPostal) {
  Run(kBuscaLocalidadxCC, {CodPostal, CodSubPostal});
}
void DataEnvironment::MontoImponibleDDJJMensual(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                                const QVariant& NroDDJJ, const QVariant& Anticipo,
                                                const QVariant& NroAnticipo) {
  Run(kMontoImponibleDDJJMensual, {NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo});
}
void DataEnvironment::HeadDDJJMensual(const QVariant& NIbrutos, const QVariant& AnioDDJJ, const QVariant& NroDDJJ) {
  Run(kHeadDDJJMensual, {NIbrutos, AnioDDJJ, NroDDJJ});
}
void DataEnvironment::ObtieneUltimoNroDDJJMensual(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                                  const QVariant& NroDDJJ, const QVariant& Anticipo) {
  Run(kObtieneUltimoNroDDJJMensual, {NIbrutos, AnioDDJJ, NroDDJJ, Anticipo});
}
void DataEnvironment::RetencionesxDDJJxAnticipo(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                                const QVariant& NroDDJJ, const QVariant& Anticipo) {
  Run(kRetencionesxDDJJxAnticipo, {NIbrutos, AnioDDJJ, NroDDJJ, Anticipo});
}
void DataEnvironment::MuestraHeadDDJJMensual(const QVariant& AnioDDJJ, const QVariant& Anticipo) {
  Run(kMuestraHeadDDJJMensual, {AnioDDJJ, Anticipo});
}
void DataEnvironment::ImpresionDDJJMovMensual(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                              const QVariant& NroDDJJ, const QVariant& Anticipo,
                                              const QVariant& NroAnticipo) {
  Run(kImpresionDDJJMovMensual, {NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo});
}
void DataEnvironment::ObtieneVtos(const QVariant& AnioAnticipo) { Run(kObtieneVtos, {AnioAnticipo}); }
void DataEnvironment::ObtieneAnticiposAnteriores(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                                 const QVariant& NroDDJJ, const QVariant& Anticipo,
                                                 const QVariant& NroAnticipo) {
  Run(kObtieneAnticiposAnteriores, {NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo});
}
void DataEnvironment::CheckMontoImponibleDDJJAnual(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                                   const QVariant& NroDDJJ, const QVariant& Actividad,
                                                   const QVariant& Alicuota) {
  Run(kCheckMontoImponibleDDJJAnual, {NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota});
}
void DataEnvironment::tmpHeadDDJJMensual() { Run(ktmpHeadDDJJMensual, {}); }
void DataEnvironment::MuestraHeadDDJJAnual(const QVariant& AnioDDJJ) { Run(kMuestraHeadDDJJAnual, {AnioDDJJ}); }
void DataEnvironment::ImpresionDDJJMovAnual(const QVariant& NIbrutos, const QVariant& AnioDDJJ,
                                            const QVariant& NroDDJJ) {
  Run(kImpresionDDJJMovAnual, {NIbrutos, AnioDDJJ, NroDDJJ});
}
void DataEnvironment::GrabaDSKDDJJAnual(const QVariant& NIbrutos) { Run(kGrabaDSKDDJJAnual, {NIbrutos}); }
void DataEnvironment::Parametros(const QVariant& Tipo) { Run(kParametros, {Tipo}); }
void DataEnvironment::ObtieneAgenteRetencion(const QVariant& AgenteRetencion) {
  Run(kObtieneAgenteRetencion, {AgenteRetencion});
}
void DataEnvironment::CargaCausaCese() { Run(kCargaCausaCese, {}); }
void DataEnvironment::CargaMonedas() { Run(kCargaMonedas, {}); }
void DataEnvironment::Cotizaciones() { Run(kCotizaciones, {}); }
void DataEnvironment::SaldosAnteriores(const QVariant& NIbrutos) { Run(kSaldosAnteriores, {NIbrutos}); }
void DataEnvironment::UltimoAnticipo(const QVariant& NIbrutos, const QVariant& Nomenclador,
                                     const QVariant& Actividad) {
  Run(kUltimoAnticipo, {NIbrutos, Nomenclador, Actividad});
}

DataEnvironment& de() {
  static DataEnvironment instance;
  return instance;
}

}  // namespace core
