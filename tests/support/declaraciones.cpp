
/*
 * Lays out declaration rows with one INSERT per row, run through Exec on the data environment's
 * connection. Rows belong together by the values passed: nib, anio and nro name a declaration, mes
 * and nroAnticipo an advance within it. A test must repeat the same numbers in each call for its
 * rows to match up.
 */
#include "support/declaraciones.h"
#include "support/testdb.h"

namespace testsupport {

void InsertTaxpayer(qint64 nib, const QString& nombre) {
  // The registration date and company type are fixed, so tests that depend on either must change
  // the row afterwards.
  Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion, TipoEmpresa) "
                      "VALUES (?, ?, '2000-01-01', 0)"),
       {nib, nombre});
}

void InsertActivity(qint64 nib, int nomenclador, int tipo, qint64 actividad, const QString& inicio,
                    const QVariant& fin) {
  Exec(QStringLiteral("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, "
                      "FechaInicio, FechaFinalizacion) VALUES (?, ?, ?, ?, ?, ?)"),
       {nib, nomenclador, tipo, actividad, inicio, fin});
}

void InsertAnnual(qint64 nib, int anio, int nro, const QString& desde, const QString& hasta) {
  Exec(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta, "
                      "Descripcion) VALUES (?, ?, ?, ?, ?, '')"),
       {nib, anio, nro, desde, hasta});
  // Only the key is given; the payment columns keep the defaults of the table.
  Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?, ?, ?)"), {nib, anio, nro});
}

void InsertAdvance(qint64 nib, int anio, int nro, int mes, int nroAnticipo, bool marca, const QVariant& fechaPago) {
  // The month goes into the column Anticipo and nroAnticipo into NroAnticipo: mes 3 with
  // nroAnticipo 1 stores Anticipo 3, NroAnticipo 1.
  Exec(QStringLiteral("INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Marca, "
                      "FechaPago) VALUES (?, ?, ?, ?, ?, ?, ?)"),
       {nib, anio, nro, mes, nroAnticipo, marca ? 1 : 0, fechaPago});
}

void InsertLine(qint64 nib, int anio, int nro, int mes, int nroAnticipo, qint64 actividad, int alicuota,
                double imponible, int unidades, int nomenclador) {
  // nomenclador is the last parameter but is bound before actividad, so the value list follows the
  // columns, not the signature.
  Exec(QStringLiteral("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, "
                      "Nomenclador, Actividad, Alicuota, ImponibleMensual, Unidades) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
       {nib, anio, nro, mes, nroAnticipo, nomenclador, actividad, alicuota, imponible, unidades});
}

void InsertWithholding(qint64 nib, int anio, int nro, int mes, const QString& fecha, const QString& comprobante,
                       qint64 agente, double importe) {
  // A withholding is tied to the month alone; it carries no NroAnticipo.
  Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                      "AgenteRetencion, ImporteRetenido) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
       {nib, anio, nro, mes, fecha, comprobante, agente, importe});
}

}  // namespace testsupport
