#pragma once
// Rows the annual declaration tests lay out, and the taxpayer picker answered as the user answers it.
#include <QDialog>
#include <QString>
#include <QVariant>

#include "core/dataenvironment.h"
#include "platform/db/criteria.h"
#include "platform/ui/dialogs.h"
#include "support/gui.h"
#include "support/testdb.h"

namespace annualtest {

// A taxpayer with its registration and cessation dates (ISO text or Null).
inline void Contribuyente(qint64 nib, const QString& nombre, const QVariant& inscripcion, const QVariant& cese = {}) {
  testsupport::Exec(
      QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion, FechaCese) VALUES (?,?,?,?)"),
      {nib, nombre, inscripcion, cese});
}

// A declaration's header over the whole year and its payments row (with a first deposit when given).
inline void Cabecera(qint64 nib, int anio, int nro, const QVariant& deposito = 0) {
  testsupport::Exec(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                                   "VALUES (?,?,?,?,?)"),
                    {nib, anio, nro, QStringLiteral("%1-01-01").arg(anio), QStringLiteral("%1-12-31").arg(anio)});
  testsupport::Exec(
      QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Depositado_1) VALUES (?,?,?,?)"),
      {nib, anio, nro, deposito});
}

// The next time the taxpayer picker is shown it selects that taxpayer.
inline void ElegirContribuyente(qint64 nib) {
  ui::testing::OnModal(QStringLiteral("frmContribuyente"), [nib](QDialog* d) {
    db::Recordset& rs = core::de().rsContribuyentes;
    rs.MoveFirst();
    if (!rs.Find(db::Criterion::Equals(QStringLiteral("NIbrutos"), nib)))
      testsupport::Stop(QStringLiteral("taxpayer %1 not listed").arg(nib));
    testsupport::ClickEnabled(d, QStringLiteral("cmdSeleccion"));
  });
}

}  // namespace annualtest
