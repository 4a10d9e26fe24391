/*
 * Lets the user pick an advance by year and month, print it and post it. Leaving either box with a
 * value reloads the grid, and each row change decides whether the print button is available.
 * Printing opens the payment form window, then makes the printed advance the current row of the
 * shared rsHeadDDJJMensual and passes the form's answer to the posting. The lists live in the data
 * environment, so the handlers read the current row from there and not from the grid.
 */
#include "monthly/frmimpresionddjjmensual.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dataenvironment.h"
#include "core/rutinas_comunes.h"
#include "monthly/afectacion.h"
#include "monthly/reglas_mensual.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/val.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"
#include "shell/ventanas.h"

namespace monthly {

using core::de;

const QString frmImpresionDDJJMensual::kCaption = QStringLiteral("Impresión DD.JJ. Mensual");

frmImpresionDDJJMensual::frmImpresionDDJJMensual(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmImpresionDDJJMensual"));
  setWindowTitle(kCaption);
  Frame1 = new QGroupBox(QStringLiteral("  Selección del intervalo de impresión  "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  for (int i = 0; i < 2; ++i) txtSel[i] = ui::NewTextBox(Frame1, ui::ArrayName(QStringLiteral("txtSel"), i), 4);
  auto* f = new QHBoxLayout(Frame1);
  f->addWidget(ui::NewLabel(Frame1, QStringLiteral("lblSel"), QStringLiteral("Año / Nº Anticipo:")));
  f->addWidget(txtSel[0]);
  f->addWidget(txtSel[1]);
  f->addStretch(1);

  DataGrid1 = new ui::DataGrid(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  const QString dos = QStringLiteral("#,##0.00");
  // Each entry gives the recordset column, its heading, its display format and its width. The
  // format of the first one sets off the last digit: 1234567 is shown as 123456-7.
  DataGrid1->SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("Nº I. Brutos"), QStringLiteral("######-#"), 80},
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre"), QString(), 200},
                         {QStringLiteral("AnioDDJJ"), QStringLiteral("AnioDDJJ"), QString(), 55},
                         {QStringLiteral("NroDDJJ"), QStringLiteral("Nª DJ"), QString(), 40},
                         {QStringLiteral("Anticipo"), QStringLiteral("Anticipo"), QString(), 55},
                         {QStringLiteral("NroAnticipo"), QStringLiteral("Nª Ant."), QString(), 50},
                         {QStringLiteral("FechaPago"), QStringLiteral("FechaPago"), QString(), 80},
                         {QStringLiteral("SaldoAnterior"), QStringLiteral("Saldo Ant."), dos, 75},
                         {QStringLiteral("OtrosAnticipos"), QStringLiteral("OtrosAnticipos"), dos, 85},
                         {QStringLiteral("OtrosPagos"), QStringLiteral("Ot. Pagos"), dos, 75},
                         {QStringLiteral("TotalRetenciones"), QStringLiteral("TotalRetenciones"), dos, 95},
                         {QStringLiteral("TasaInteres"), QStringLiteral("TasaInteres"), dos, 70},
                         {QStringLiteral("TotalIntereses"), QStringLiteral("Intereses"), dos, 75},
                         {QStringLiteral("TotalPago"), QStringLiteral("Total Pago"), dos, 85},
                         {QStringLiteral("Marca"), QStringLiteral("Marca"), QString(), 45}});

  cmdImprimir = new QPushButton(QStringLiteral("Procesar"), this);
  cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
  cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  // In a dialog, Enter would otherwise click an auto-default button; turned off, Enter in the year
  // or month box neither prints nor closes the window.
  for (QPushButton* b : {cmdImprimir, cmdSalir}) b->setAutoDefault(false);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdImprimir);
  botones->addWidget(cmdSalir);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(Frame1);
  todo->addWidget(DataGrid1, 1);
  todo->addLayout(botones);
  resize(900, 480);

  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = txtSel[i];
    ui::RestrictTyping(box, ui::BoxChars::Digits);
    // Box and index are captured by value, because the handlers run long after the loop variables
    // are gone.
    ui::OnGotFocus(box, [box] { box->selectAll(); });
    ui::OnLostFocus(box, [this, i] { txtSel_LostFocus(i); });
  }
  ui::OnRowColChange(DataGrid1, [this](int, int) { DataGrid1_RowColChange(); });
  ui::Connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });

  // The current year and month 0: the grid stays empty until a box is left with a value.
  txtSel[0]->setText(QString::number(QDate::currentDate().year()));
  txtSel[1]->setText(QStringLiteral("0"));
  // DataGrid1_RowColChange switches it on once a printable row is current.
  cmdImprimir->setEnabled(false);
}

// The window lives on the stack and is destroyed when the modal call returns. A help context of 0
// means none is set.
void frmImpresionDDJJMensual::Mostrar(QWidget* parent, int helpContext) {
  frmImpresionDDJJMensual ventana(parent);
  if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
  ui::ShowModal(&ventana);
}

// Only the box being left is tested for 0. With 2024 and 0, leaving the year queries year 2024 and
// month 0, while leaving the month keeps the present list. An empty box becomes 0, so it does not
// query either.
void frmImpresionDDJJMensual::txtSel_LostFocus(int index) {
  QLineEdit* box = txtSel[index];
  if (box->text().trimmed().isEmpty()) box->setText(QStringLiteral("0"));
  if (sys::ValEntero(box->text()) == 0) return;
  de().MuestraHeadDDJJMensual(sys::ValEntero(txtSel[0]->text()), sys::ValEntero(txtSel[1]->text()));
  DataGrid1->SetDataSource(&de().rsMuestraHeadDDJJMensual);
  // Judges the new list's current row at once, without waiting for the user to move in the grid.
  DataGrid1_RowColChange();
}

// Only the newest version of a month, within its annual declaration, can be printed.
void frmImpresionDDJJMensual::DataGrid1_RowColChange() {
  const db::Recordset& rs = de().rsMuestraHeadDDJJMensual;
  // The recordset may still be closed, as no query runs until a box is left with a value.
  if (!rs.IsOpen() || rs.RecordCount() <= 0 || !rs.HasCurrent()) {
    cmdImprimir->setEnabled(false);
    return;
  }
  // Asks for the newest version number of the row's month. If month 3 has versions 0 and 1, the
  // button is off on the row of version 0 and on for version 1.
  de().ObtieneUltimoNroDDJJMensual(rs.Value(QStringLiteral("NIbrutos")), rs.Value(QStringLiteral("AnioDDJJ")),
                                   rs.Value(QStringLiteral("NroDDJJ")), rs.Value(QStringLiteral("Anticipo")));
  const db::Recordset& ultima = de().rsObtieneUltimoNroDDJJMensual;
  cmdImprimir->setEnabled(ultima.HasCurrent() &&
                          ultima.Long(QStringLiteral("NroAnticipo")) == rs.Long(QStringLiteral("NroAnticipo")));
}

void frmImpresionDDJJMensual::cmdImprimir_Click() {
  core::DataEnvironment& e = de();
  const db::Recordset& muestra = e.rsMuestraHeadDDJJMensual;
  if (!muestra.IsOpen() || muestra.RecordCount() <= 0 || !muestra.HasCurrent()) return;
  // The key is copied before anything else is opened; the same five values select the data to
  // print and, afterwards, the advance to post.
  const qint64 nib = muestra.Long(QStringLiteral("NIbrutos"));
  const qint64 anio = muestra.Long(QStringLiteral("AnioDDJJ"));
  const qint64 nro = muestra.Long(QStringLiteral("NroDDJJ"));
  const qint64 mes = muestra.Long(QStringLiteral("Anticipo"));
  const qint64 nroAnticipo = muestra.Long(QStringLiteral("NroAnticipo"));
  e.ImpresionDDJJMovMensual(nib, anio, nro, mes, nroAnticipo);
  // Without rows to print the handler stops here, so the form is not opened and nothing is posted.
  if (e.rsImpresionDDJJMovMensual.RecordCount() <= 0) {
    ui::MsgBox(kSinActividades);
    return;
  }
  // Clears the answer of an earlier print, which would otherwise be taken for this one's if the
  // form closed without setting it.
  SetRespuestaAfectar(0);
  core::MostrarVentana(QStringLiteral("frmImpresionDDJJMensual01"), this);

  // The printed advance becomes the current row of rsHeadDDJJMensual, whatever taxpayer is active.
  e.HeadDDJJMensual(nib, anio, nro);
  db::Recordset& head = e.rsHeadDDJJMensual;
  // An empty recordset is not searched, and if either search fails the posting is skipped.
  const bool hallado = head.RecordCount() > 0 && head.Find(QStringLiteral("Anticipo = %1").arg(mes)) &&
                       head.Find(QStringLiteral("NroAnticipo = %1").arg(nroAnticipo));
  if (hallado) {
    // Read only now, after the form window has had its chance to leave an answer.
    int respuesta = RespuestaAfectar();
    try {
      AfectarDDJJMensual(respuesta);
    } catch (const db::DbError& err) {
      ui::MsgBox(db::WithRollbackFailures(err.Description()));
    }
  }
  // Runs the query again with both boxes as if the year had just been left, so the list and the
  // print button reflect the posting. It runs even when posting failed or the advance was not
  // found; a year of 0 leaves the list as it is.
  txtSel_LostFocus(0);
}

void frmImpresionDDJJMensual::cmdSalir_Click() { done(QDialog::Accepted); }

}  // namespace monthly
