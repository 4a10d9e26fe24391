/*
 * Copies withholding rows from one annual declaration to another and runs the dialog that picks
 * the target. Form_Load takes the source's keys from the current row of the shared
 * rsHeadDDJJAnual, then narrows that same recordset to the possible targets, so its current row
 * means the source before loading and the target afterwards. cmdGrabar_Click reads the target
 * there, asks, and hands both keys to CopiarRetenciones. The recordset is shared with other
 * windows, so its filter has to be cleared on the way out.
 */
#include "annual/frmmigrardatos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "annual/contribuyente_activo.h"
#include "annual/reglas_solapas.h"
#include "core/dataenvironment.h"
#include "platform/db/criteria.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"

namespace annual {

using core::de;

const QString frmMigrarDatos::kCaption = QStringLiteral("Migrar Datos a otra DD.JJ.");

// Counts the target's rows and inserts only when there are none, both inside tr. Returning false
// or throwing leaves before Commit. Once a copy has stored a row, a second call for the same
// target returns false instead of doubling it.
bool CopiarRetenciones(db::Connection& cn, const ClaveDDJJ& origen, const ClaveDDJJ& destino) {
  db::Transaction tr(cn);
  const QString clave = QStringLiteral("NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?");
  db::Recordset existentes;
  existentes.Open(cn, QStringLiteral("SELECT COUNT(*) AS N FROM RetencionesxDDJJ WHERE ") + clave,
                  {destino.nibrutos, destino.anio, destino.nro});
  if (existentes.Long(QStringLiteral("N")) > 0) return false;
  // The values must follow the order of the marks: the target's year and number for the SELECT
  // list, then the source's three keys. Copying 2005/0 to 2005/1 binds 2005, 1, NIbrutos, 2005, 0.
  // The new rows take NIbrutos from the source's rows, so both declarations must belong to the
  // same taxpayer.
  cn.Execute(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos,AnioDDJJ,NroDDJJ,Anticipo,Fecha,Comprobante,"
                            "AgenteRetencion,ImporteRetenido) SELECT NIbrutos, ?, ?, Anticipo, Fecha, Comprobante, "
                            "AgenteRetencion, ImporteRetenido FROM RetencionesxDDJJ WHERE ") +
                 clave + QStringLiteral(" ORDER BY Anticipo, Fecha, Comprobante"),
             {destino.anio, destino.nro, origen.nibrutos, origen.anio, origen.nro});
  tr.Commit();
  return true;
}

frmMigrarDatos::frmMigrarDatos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmMigrarDatos"));
  setWindowTitle(kCaption);
  Frame3 = new QGroupBox(this);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  txtAnioDDJJ = ui::NewTextBox(Frame3, QStringLiteral("txtAnioDDJJ"), 4);
  txtNroDDJJ = ui::NewTextBox(Frame3, QStringLiteral("txtNroDDJJ"), 3);
  // The source is remembered at opening; the boxes only show it.
  txtAnioDDJJ->setReadOnly(true);
  txtNroDDJJ->setReadOnly(true);
  lblDDJJ = ui::NewLabel(Frame3, QStringLiteral("lblDDJJ"), QString());
  auto* fila = new QHBoxLayout(Frame3);
  fila->addWidget(ui::NewLabel(Frame3, QStringLiteral("lblFieldLabel"), QStringLiteral("Año DD.JJ.:")));
  fila->addWidget(txtAnioDDJJ);
  fila->addWidget(ui::NewLabel(Frame3, QStringLiteral("lblFieldLabel_1"), QStringLiteral(" / ")));
  fila->addWidget(txtNroDDJJ);
  fila->addWidget(lblDDJJ);
  fila->addStretch(1);
  Label1 = ui::NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Posibles DD.JJ. receptoras de la migración de datos"));
  DataGrid1 = new ui::DataGrid(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  DataGrid1->SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("NIbrutos"), QString(), 80},
                         {QStringLiteral("AnioDDJJ"), QStringLiteral("  Año"), QString(), 60},
                         {QStringLiteral("NroDDJJ"), QStringLiteral("  Nº"), QString(), 40},
                         {QStringLiteral("PeriodoDesde"), QStringLiteral("Periodo Desde"), QStringLiteral("dd/mm/yyyy"), 100},
                         {QStringLiteral("PeriodoHasta"), QStringLiteral("Periodo Hasta"), QStringLiteral("dd/mm/yyyy"), 100},
                         {QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), QString(), 250}});
  cmdGrabar = new QPushButton(this);
  cmdGrabar->setObjectName(QStringLiteral("cmdGrabar"));
  cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame3);
  layout->addWidget(Label1);
  layout->addWidget(DataGrid1, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdGrabar);
  botones->addWidget(cmdSalir);
  layout->addLayout(botones);
  resize(640, 360);
  ui::Connect(cmdGrabar, &QPushButton::clicked, this, [this] { cmdGrabar_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
  // Runs last because Form_Load fills the boxes and the grid made above.
  ui::Guard([this] { Form_Load(); });
}

// Covers closing by Escape or the title bar, which do not pass through cmdSalir_Click. The grid is
// unbound first: as a child widget it is destroyed only after this body, and it should not follow
// the recordset while the filter changes.
frmMigrarDatos::~frmMigrarDatos() {
  DataGrid1->SetDataSource(nullptr);
  db::Recordset& rs = de().rsHeadDDJJAnual;
  if (rs.IsOpen()) rs.SetFilter(QString());
}

void frmMigrarDatos::Form_Load() {
  db::Recordset& rs = de().rsHeadDDJJAnual;
  if (!rs.HasCurrent()) return;
  // Read before the list is run again and filtered, since the current row no longer stands for the
  // source afterwards. With no current row origen_ stays invalid, and cmdGrabar_Click then does
  // nothing.
  origen_ = {rs.Value(QStringLiteral("NIbrutos")), rs.Value(QStringLiteral("AnioDDJJ")), rs.Value(QStringLiteral("NroDDJJ"))};
  txtAnioDDJJ->setText(origen_.anio.toString());
  txtNroDDJJ->setText(origen_.nro.toString());
  lblDDJJ->setText(origen_.nro.toLongLong() > 0 ? kRectificativa : kOriginal);
  de().HeadDDJJAnual(NIbrutosActivo());
  // The year's other declarations; both values are whole numbers read from the table.
  rs.SetFilter(QStringLiteral("AnioDDJJ = %1 And NroDDJJ <> %2").arg(origen_.anio.toLongLong()).arg(origen_.nro.toLongLong()));
  // Bound once the filter has left the source out: with 2005/1 as source, 2005/0 and 2005/2 can be
  // offered, but not 2005/1 or 2004/0.
  DataGrid1->SetDataSource(&rs);
}

void frmMigrarDatos::cmdGrabar_Click() {
  db::Recordset& rs = de().rsHeadDDJJAnual;
  if (!rs.IsOpen() || rs.RecordCount() == 0 || !rs.HasCurrent() || !origen_.anio.isValid()) return;
  // Held in a local before the question, so the keys confirmed are the keys written.
  const ClaveDDJJ destino{rs.Value(QStringLiteral("NIbrutos")), rs.Value(QStringLiteral("AnioDDJJ")),
                          rs.Value(QStringLiteral("NroDDJJ"))};
  if (ui::MsgBox(ConfirmacionCopia(txtAnioDDJJ->text(), txtNroDDJJ->text(), destino.anio, destino.nro),
                 ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2, kTituloMigracion) != ui::vbOK)
    return;
  try {
    de().EnsureOpen();
    // A refused target or a database error returns with the dialog still open, so another row can
    // be chosen.
    if (!CopiarRetenciones(de().cn, origen_, destino)) {
      ui::MsgBox(kDestinoConDatos, ui::vbOKOnly);
      return;
    }
  } catch (const db::DbError& e) {
    ui::MsgBox(db::WithRollbackFailures(e.Description()), ui::vbOKOnly);
    return;
  }
  ui::MsgBox(kCopiaRealizada, ui::vbOKOnly);
  cmdSalir_Click();
}

void frmMigrarDatos::cmdSalir_Click() {
  // A finished copy also ends here, so Accepted does not tell the caller whether anything was
  // copied.
  done(QDialog::Accepted);
  de().rsHeadDDJJAnual.SetFilter(QString());
}

}  // namespace annual
