/*
 * Builds the SQL that moves one monthly advance into or out of its annual declaration. The posting
 * after a print and the attach by hand differ only in how they check the mark and what deposited
 * amount they pass; both then go through Escribir_Afectacion, inside a transaction the caller owns
 * and commits. Detaching has its own statements, which work on the whole month and not on a single
 * version of the advance. The advance and its lines come from the recordsets shared through de(),
 * so the caller must have the right row current and the lines loaded.
 */
#include "monthly/afectacion.h"

#include "core/dataenvironment.h"
#include "monthly/reglas_mensual.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"

namespace monthly {

using core::de;

namespace {

// Column names cannot be bound as parameters, so the month becomes part of the SQL text. The range
// check comes first, so only the suffixes 1 to 12 reach a statement: Fecha_ with 3 gives Fecha_3,
// while 0 or 13 raises an error.
QString Columna(const char* raiz, int mes) {
  if (mes < 1 || mes > 12)
    throw db::DbError(db::kErrArgument, QStringLiteral("El Nº de Anticipo %1 no es un mes del año.").arg(mes));
  return QString::fromLatin1(raiz) + QString::number(mes);
}

// A value that converts to no amount, such as a Null column, counts as zero, so sums need no
// checks of their own.
Currency Monto(const QVariant& v) { return Currency::FromVariant(v).value_or(Currency()); }

// Null counts as not posted, and every number other than zero as posted, which agrees with the
// Marca <> 0 test used in the SQL.
bool Verdadero(const QVariant& v) { return !v.isNull() && v.isValid() && v.toLongLong() != 0; }

// The order of the values must follow the question marks of kWhereDDJJ, since binding is by
// position. The next function does the same for kWhereAnticipo.
QVariantList ClaveDDJJ(const Anticipo& a) { return {a.NIbrutos, a.AnioDDJJ, a.NroDDJJ}; }
QVariantList ClaveAnticipo(const Anticipo& a) { return {a.NIbrutos, a.AnioDDJJ, a.NroDDJJ, a.Mes, a.NroAnticipo}; }

// Both clauses begin with a blank so that they can be joined straight onto a table name or a SET
// list.
const QString kWhereDDJJ = QStringLiteral(" WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?");
const QString kWhereAnticipo =
    QStringLiteral(" WHERE NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ? AND Anticipo = ? AND NroAnticipo = ?");

// The mark of the advance as the database holds it now.
bool MarcaActual(db::Connection& cn, const Anticipo& a) {
  // Asked of the table and not of the recordset, whose row may have been loaded before another
  // user posted the advance. It protects a posting only when called inside that posting's
  // transaction.
  return Verdadero(cn.Scalar(QStringLiteral("SELECT Marca FROM HeadDDJJMensual") + kWhereAnticipo, ClaveAnticipo(a)));
}

// The payments row of the declaration: its OtrosPagos and the month's Depositado_. A missing row is an
// error: it is made with the declaration, and posting has nowhere to write without it.
struct FilaPagos {
  // One running total for the whole year, unlike the deposit below, which belongs to a single
  // month.
  Currency otrosPagos;
  Currency depositado;
};
FilaPagos LeerPagos(db::Connection& cn, const Anticipo& a) {
  db::Recordset rs;
  // The alias lets the value be read under one name whatever month was asked for.
  rs.Open(cn, QStringLiteral("SELECT OtrosPagos, ") + ColumnaDepositado(static_cast<int>(a.Mes)) +
                  QStringLiteral(" AS Depositado FROM PagosDDJJ") + kWhereDDJJ,
          ClaveDDJJ(a));
  if (!rs.HasCurrent())
    throw db::DbError(db::kErrBofEof,
                      QStringLiteral("No existe el registro de pagos de la DD.JJ. Anual %1 Nº %2 del contribuyente %3.")
                          .arg(a.AnioDDJJ)
                          .arg(a.NroDDJJ)
                          .arg(a.NIbrutos));
  return {Monto(rs.Value(QStringLiteral("OtrosPagos"))), Monto(rs.Value(QStringLiteral("Depositado")))};
}

// Steps shared by the posting after a print and the attach by hand; runs inside the caller's
// transaction. `depositado` is the month's deposited amount to write.
void Escribir_Afectacion(db::Connection& cn, const Anticipo& a, const std::vector<LineaAfectar>& lineas,
                         const FilaPagos& pagos, Currency depositado) {
  const int mes = static_cast<int>(a.Mes);
  const QString imponible = ColumnaImponible(mes);
  const QString unidades = ColumnaUnidades(mes);

  // The month's payment; only the year's other payments accumulate.
  QVariantList p{(pagos.otrosPagos + a.OtrosPagos).ToVariant(), a.FechaPago, depositado.ToVariant()};
  // The key goes last because the WHERE marks follow those of SET. With 100.00 of other payments
  // stored and 50.00 in the advance, the row ends with 150.00, while date and deposit are simply
  // replaced. A second run would add the 50.00 again, hence the mark check the callers make first.
  p << ClaveDDJJ(a);
  cn.Execute(QStringLiteral("UPDATE PagosDDJJ SET OtrosPagos = ?, ") + ColumnaFecha(mes) + QStringLiteral(" = ?, ") +
                 ColumnaDepositado(mes) + QStringLiteral(" = ?") + kWhereDDJJ,
             p);

  // The month is replaced as a whole: every annual row to 0, then the advance's lines.
  cn.Execute(QStringLiteral("UPDATE MontosImponiblesDDJJAnual SET ") + imponible + QStringLiteral(" = 0, ") + unidades +
                 QStringLiteral(" = 0") + kWhereDDJJ,
             ClaveDDJJ(a));
  for (const LineaAfectar& l : lineas) {
    QVariantList clave = ClaveDDJJ(a);
    clave << l.Actividad << l.Alicuota;
    const QString where = kWhereDDJJ + QStringLiteral(" AND Actividad = ? AND Alicuota = ?");
    // An annual row is identified by activity and rate within the declaration, and the declaration
    // may not have that pair yet. Amounts are assigned and not added, so a later line with the
    // same pair replaces an earlier one.
    const bool existe =
        cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM MontosImponiblesDDJJAnual") + where, clave).toLongLong() != 0;
    if (existe) {
      QVariantList v{l.ImponibleMensual.ToVariant(), l.Unidades, l.Nomenclador};
      v << clave;
      cn.Execute(QStringLiteral("UPDATE MontosImponiblesDDJJAnual SET ") + imponible + QStringLiteral(" = ?, ") +
                     unidades + QStringLiteral(" = ?, Nomenclador = ?") + where,
                 v);
    } else {
      // Here the key leads, as the INSERT names the key columns first; the UPDATE above needs the
      // opposite order.
      QVariantList v = clave;
      v << l.ImponibleMensual.ToVariant() << l.Unidades << l.Nomenclador;
      cn.Execute(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, "
                                "Alicuota, ") +
                     imponible + QStringLiteral(", ") + unidades +
                     QStringLiteral(", Nomenclador) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 v);
    }
  }

  // The carried balance of the month (the table has no year: a later year's month overwrites it).
  const SaldoArrastre s = Calcula_Saldo_Arrastre(a.Saldo, a.TotalRetenciones);
  const QVariantList clave{a.NIbrutos, a.Mes};
  // The row may not exist until the month is first posted for this taxpayer, so it is updated or
  // created as needed.
  const bool existe =
      cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM SaldosAnteriores WHERE NIbrutos = ? AND Anticipo = ?"), clave)
          .toLongLong() != 0;
  if (existe) {
    cn.Execute(QStringLiteral("UPDATE SaldosAnteriores SET Saldo = ?, SaldoRetencion = ? "
                              "WHERE NIbrutos = ? AND Anticipo = ?"),
               {s.saldo.ToVariant(), s.saldoRetencion.ToVariant(), a.NIbrutos, a.Mes});
  } else {
    cn.Execute(QStringLiteral("INSERT INTO SaldosAnteriores (NIbrutos, Anticipo, Saldo, SaldoRetencion) "
                              "VALUES (?, ?, ?, ?)"),
               {a.NIbrutos, a.Mes, s.saldo.ToVariant(), s.saldoRetencion.ToVariant()});
  }

  // Marked last.
  cn.Execute(QStringLiteral("UPDATE HeadDDJJMensual SET Marca = 1") + kWhereAnticipo, ClaveAnticipo(a));
}

}  // namespace

QString ColumnaImponible(int mes) { return Columna("Imponible", mes); }
QString ColumnaUnidades(int mes) { return Columna("Unidades", mes); }
QString ColumnaFecha(int mes) { return Columna("Fecha_", mes); }
QString ColumnaDepositado(int mes) { return Columna("Depositado_", mes); }

// Copies the recordset's current row, so the caller must have checked HasCurrent first. The result
// stays valid when the recordset is later filtered or run again.
Anticipo LeerAnticipo(const db::Recordset& rs) {
  Anticipo a;
  a.NIbrutos = rs.Long(QStringLiteral("NIbrutos"));
  a.AnioDDJJ = rs.Long(QStringLiteral("AnioDDJJ"));
  a.NroDDJJ = rs.Long(QStringLiteral("NroDDJJ"));
  a.Mes = rs.Long(QStringLiteral("Anticipo"));
  a.NroAnticipo = rs.Long(QStringLiteral("NroAnticipo"));
  const QVariant fecha = rs.Value(QStringLiteral("FechaPago"));
  // An empty text is turned into a null value too, leaving callers a single case to test for a
  // missing date.
  a.FechaPago = fecha.isNull() || fecha.toString().isEmpty() ? QVariant() : fecha;
  a.TotalPago = Monto(rs.Value(QStringLiteral("TotalPago")));
  a.OtrosAnticipos = Monto(rs.Value(QStringLiteral("OtrosAnticipos")));
  a.OtrosPagos = Monto(rs.Value(QStringLiteral("OtrosPagos")));
  a.Saldo = Monto(rs.Value(QStringLiteral("Saldo")));
  a.TotalRetenciones = Monto(rs.Value(QStringLiteral("TotalRetenciones")));
  a.SaldoAnterior = Monto(rs.Value(QStringLiteral("SaldoAnterior")));
  a.Marca = Verdadero(rs.Value(QStringLiteral("Marca")));
  return a;
}

std::vector<LineaAfectar> LeerLineas(db::Recordset& rs) {
  std::vector<LineaAfectar> lineas;
  // A closed or empty recordset gives no lines. Posting with no lines still sets the month to zero
  // in the annual rows and marks the advance.
  if (!rs.IsOpen() || rs.RecordCount() <= 0) return lineas;
  rs.MoveFirst();
  while (!rs.Eof()) {
    LineaAfectar l;
    l.Actividad = rs.Long(QStringLiteral("Actividad"));
    l.Alicuota = rs.Long(QStringLiteral("Alicuota"));
    l.ImponibleMensual = Monto(rs.Value(QStringLiteral("ImponibleMensual")));
    l.Unidades = rs.Long(QStringLiteral("Unidades"));
    l.Nomenclador = rs.Value(QStringLiteral("Nomenclador"));
    lineas.push_back(l);
    rs.MoveNext();
  }
  // The recordset is shared with the windows, so it is not left past its last row.
  rs.MoveFirst();
  return lineas;
}

void AfectarDDJJMensual(int& pRespuesta) {
  core::DataEnvironment& e = de();
  db::Recordset& head = e.rsHeadDDJJMensual;
  if (!head.HasCurrent()) return;
  // Kept as a copy because running the commands below replaces the rows it was read from; the key
  // is needed again at the end.
  const Anticipo elegido = LeerAnticipo(head);

  // The advance's lines and the declaration's advances, read again; the advance is current again.
  e.ImpresionDDJJMovMensual(elegido.NIbrutos, elegido.AnioDDJJ, elegido.NroDDJJ, elegido.Mes, elegido.NroAnticipo);
  e.HeadDDJJMensual(elegido.NIbrutos, elegido.AnioDDJJ, elegido.NroDDJJ);
  // Month and version together single out the advance within the declaration, so the current row
  // is the chosen one, or there is none if it has since gone.
  head.SetFilter(QStringLiteral("Anticipo = %1 And NroAnticipo = %2").arg(elegido.Mes).arg(elegido.NroAnticipo));

  bool escrito = false;
  try {
    if (pRespuesta == 6 && head.HasCurrent() && !LeerAnticipo(head).Marca) {
      const Anticipo a = LeerAnticipo(head);
      const std::vector<LineaAfectar> lineas = LeerLineas(e.rsImpresionDDJJMovMensual);
      db::Transaction t(e.cn);
      // The test above used the row as just read; this one repeats it inside the transaction. If
      // the advance was posted in between, nothing is written and no error is raised, unlike in
      // Afectar_A_Mano.
      if (!MarcaActual(e.cn, a)) {
        const FilaPagos pagos = LeerPagos(e.cn, a);
        // The deposit replaces what the month held: a TotalPago of 800.00 with 200.00 of
        // OtrosAnticipos stores 1000.00.
        Escribir_Afectacion(e.cn, a, lineas, pagos, a.TotalPago + a.OtrosAnticipos);
        t.Commit();
        escrito = true;
      }
    }
  } catch (...) {
    // A pending edit is dropped before the filter is lifted, and the error then goes on to the
    // caller.
    if (head.EditMode() != db::adEditNone) head.CancelUpdate();
    head.SetFilter(QString());
    throw;
  }
  // Unfiltered on the first row; read again after a posting so that the list shows the mark.
  if (escrito)
    e.HeadDDJJMensual(elegido.NIbrutos, elegido.AnioDDJJ, elegido.NroDDJJ);
  else
    head.SetFilter(QString());
}

void Afectar_A_Mano() {
  core::DataEnvironment& e = de();
  db::Recordset& head = e.rsHeadDDJJMensual;
  if (!head.HasCurrent()) return;
  const Anticipo a = LeerAnticipo(head);
  const std::vector<LineaAfectar> lineas = LeerLineas(e.rsImpresionDDJJMovMensual);
  db::Transaction t(e.cn);
  // Thrown before any write, so the caller learns that the mark changed after the window was
  // loaded.
  if (MarcaActual(e.cn, a)) throw db::DbError(db::kErrSql, kAnticipoAfectado);
  const FilaPagos pagos = LeerPagos(e.cn, a);
  // Added to the stored deposit: 300.00 already in the row and a TotalPago of 500.00 give 800.00.
  Escribir_Afectacion(e.cn, a, lineas, pagos, pagos.depositado + a.TotalPago);
  t.Commit();
}

void Desafectar_A_Mano() {
  core::DataEnvironment& e = de();
  db::Recordset& head = e.rsHeadDDJJMensual;
  if (!head.HasCurrent()) return;
  const Anticipo a = LeerAnticipo(head);
  const int mes = static_cast<int>(a.Mes);
  const std::vector<LineaAfectar> lineas = LeerLineas(e.rsImpresionDDJJMovMensual);
  // The version number is left out on purpose of scope: the statements using this key reach every
  // version of the month.
  const QVariantList claveMes{a.NIbrutos, a.AnioDDJJ, a.NroDDJJ, a.Mes};
  const QString whereMes = kWhereDDJJ + QStringLiteral(" AND Anticipo = ?");

  db::Transaction t(e.cn);
  // The month's posted versions, the newest last.
  db::Recordset afectados;
  afectados.Open(e.cn,
                 QStringLiteral("SELECT NroAnticipo, OtrosPagos FROM HeadDDJJMensual") + whereMes +
                     QStringLiteral(" AND Marca <> 0 ORDER BY NroAnticipo"),
                 claveMes);
  // Leaves without a commit, before anything has been written. The chosen advance itself need not
  // be posted; one posted version of the month is enough to go on.
  if (afectados.RecordCount() <= 0) return;
  afectados.MoveLast();
  // Read now because the last update sets this column to zero. Only the highest NroAnticipo
  // counts, even when several versions are posted.
  const Currency otrosPagosUltimo = Monto(afectados.Value(QStringLiteral("OtrosPagos")));
  afectados.Close();

  // The advance's activities and rates to 0 for the month; rows it does not carry are left alone.
  for (const LineaAfectar& l : lineas) {
    QVariantList v = ClaveDDJJ(a);
    v << l.Actividad << l.Alicuota;
    e.cn.Execute(QStringLiteral("UPDATE MontosImponiblesDDJJAnual SET ") + ColumnaImponible(mes) +
                     QStringLiteral(" = 0, ") + ColumnaUnidades(mes) + QStringLiteral(" = 0") + kWhereDDJJ +
                     QStringLiteral(" AND Actividad = ? AND Alicuota = ?"),
                 v);
  }

  const FilaPagos pagos = LeerPagos(e.cn, a);
  QVariantList p{OtrosPagos_Desafectados(pagos.otrosPagos, otrosPagosUltimo).ToVariant()};
  p << ClaveDDJJ(a);
  e.cn.Execute(QStringLiteral("UPDATE PagosDDJJ SET OtrosPagos = ?, ") + ColumnaFecha(mes) + QStringLiteral(" = NULL, ") +
                   ColumnaDepositado(mes) + QStringLiteral(" = 0") + kWhereDDJJ,
               p);

  // Uses the SaldoAnterior copied at the start, as the next statement clears that column. A month
  // without a row here is simply left without one.
  e.cn.Execute(QStringLiteral("UPDATE SaldosAnteriores SET Saldo = ?, SaldoRetencion = 0 "
                              "WHERE NIbrutos = ? AND Anticipo = ?"),
               {a.SaldoAnterior.ToVariant(), a.NIbrutos, a.Mes});
  // The mark condition spares unposted versions of the same month, which keep their date and
  // amounts.
  e.cn.Execute(QStringLiteral("UPDATE HeadDDJJMensual SET FechaPago = NULL, SaldoAnterior = 0, OtrosPagos = 0, "
                              "OtrosAnticipos = 0, TotalRetenciones = 0, TasaInteres = 0, TotalIntereses = 0, "
                              "TotalPago = 0, Saldo = 0, Marca = 0") +
                   whereMes + QStringLiteral(" AND Marca <> 0"),
               claveMes);
  t.Commit();
}

}  // namespace monthly
