#include "core/migrar_datos_ddjj.h"

#include <QStringList>

#include "core/dataenvironment.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

namespace {

// "Imponible1, Imponible2, ... Imponible12" and the like.
QString Meses(const QString& prefijo) {
  QStringList l;
  for (int m = 1; m <= 12; ++m) l << prefijo + QString::number(m);
  return l.join(QStringLiteral(", "));
}

// Copies the rows of one declaration table from declaration n - 1 into n: the same columns, the new
// year and number in the key. Values go from table to table inside the engine, so every value arrives
// as stored (Null stays Null, amounts keep every decimal, texts every character) and rows whose agent,
// provider or locality is missing are copied too.
void CopiarFilas(const QString& tabla, const QString& columnas, const QString& valores, const QVariant& nib,
                 int anio, int nro, int anterior) {
  core::de().cn.Execute(QStringLiteral("INSERT INTO %1 (NIbrutos, AnioDDJJ, NroDDJJ, %2) SELECT NIbrutos, ?, ?, %3 "
                                       "FROM %1 WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?")
                            .arg(tabla, columnas, valores),
                        {anio, nro, nib, anio, anterior});
}

void CopiarFilas(const QString& tabla, const QString& columnas, const QVariant& nib, int anio, int nro,
                 int anterior) {
  CopiarFilas(tabla, columnas, columnas, nib, anio, nro, anterior);
}

// The payments row of n takes the 25 columns of n - 1's row in one UPDATE.
void CopiarPagos(const QVariant& nib, int anio, int nro, int anterior) {
  core::DataEnvironment& de = core::de();
  de.PagosDDJJAnual(nib, anio, anterior);
  const db::Recordset& origen = de.rsPagosDDJJAnual;
  if (!origen.HasCurrent()) return;  // n - 1 has no payments row: n's stays as it was made
  QStringList asignaciones{QStringLiteral("OtrosPagos = ?")};
  QVariantList valores{origen.Value(QStringLiteral("OtrosPagos"))};
  for (int m = 1; m <= 12; ++m) {
    const QString fecha = QStringLiteral("Fecha_%1").arg(m);
    const QString depositado = QStringLiteral("Depositado_%1").arg(m);
    asignaciones << fecha + QStringLiteral(" = ?") << depositado + QStringLiteral(" = ?");
    valores << origen.Value(fecha) << origen.Value(depositado);
  }
  valores << nib << anio << nro;
  de.cn.Execute(QStringLiteral("UPDATE PagosDDJJ SET %1 WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?")
                    .arg(asignaciones.join(QStringLiteral(", "))),
                valores);
}

}  // namespace

namespace core {

void Copiar_Datos_DDJJ(const QVariant& nib, int anio, int nro) {
  const int anterior = nro - 1;
  core::DataEnvironment& de = core::de();
  de.EnsureOpen();
  const QVariant existe =
      de.cn.Scalar(QStringLiteral("SELECT 1 FROM HeadDDJJAnual WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?"),
                   {nib, anio, anterior});
  if (existe.isNull())
    throw db::DbError(db::kErrBofEof, QStringLiteral("No existe la DD.JJ. %1/%2 de la que se copian los datos")
                                          .arg(anio)
                                          .arg(anterior));

  // Inside the caller's transaction when there is one: a failure anywhere leaves nothing of the copy.
  db::Transaction tr(de.cn);
  CopiarFilas(QStringLiteral("MontosImponiblesDDJJAnual"),
              QStringLiteral("Actividad, Alicuota, ") + Meses(QStringLiteral("Imponible")) + QStringLiteral(", ") +
                  Meses(QStringLiteral("Unidades")) + QStringLiteral(", Nomenclador"),
              nib, anio, nro, anterior);
  CopiarPagos(nib, anio, nro, anterior);
  CopiarFilas(QStringLiteral("RetencionesxDDJJ"),
              QStringLiteral("Anticipo, Fecha, Comprobante, AgenteRetencion, ImporteRetenido"), nib, anio, nro, anterior);
  CopiarFilas(QStringLiteral("ProveedoresxDDJJ"), QStringLiteral("Proveedor, ModoCompra"), nib, anio, nro, anterior);
  const QString mensual = QStringLiteral(
      "Anticipo, NroAnticipo, FechaPago, SaldoAnterior, OtrosPagos, OtrosAnticipos, TotalRetenciones, TasaInteres, "
      "TotalIntereses, TotalPago, Saldo, Moneda");
  CopiarFilas(QStringLiteral("HeadDDJJMensual"), mensual + QStringLiteral(", Marca"),
              mensual + QStringLiteral(", CASE WHEN IFNULL(Marca, 0) <> 0 THEN 1 ELSE 0 END"), nib, anio, nro,
              anterior);
  CopiarFilas(QStringLiteral("MontoImponibleDDJJMensual"),
              QStringLiteral("Anticipo, NroAnticipo, Actividad, Alicuota, Unidades, ImponibleMensual, Nomenclador"), nib,
              anio, nro, anterior);
  tr.Commit();

  // The taxpayer's headers, unfiltered, first row current: callers find their row again.
  de.HeadDDJJAnual(nib);
}

}  // namespace core
