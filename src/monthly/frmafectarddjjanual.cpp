/*
 * Shows one monthly advance with its lines and computed amounts, and attaches it to the annual
 * declaration or detaches it. The constructor builds the widgets and then calls Form_Load, which
 * reads the current row of rsHeadDDJJMensual, decides from its mark which of the two operations
 * the button offers, and loads the lines. The click hands over to afectacion.cpp, which reads the
 * same shared recordsets again and takes nothing from the boxes. Both recordsets must therefore
 * stay on this advance while the window is open.
 */
#include "monthly/frmafectarddjjanual.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dataenvironment.h"
#include "core/impuesto.h"
#include "monthly/afectacion.h"
#include "monthly/reglas_mensual.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/vbformat.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/help.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"

namespace monthly {

using core::de;

const QString frmAfectarDDJJAnual::kTituloAfectar = QStringLiteral("Afectar DD.JJ. Mensual a DD.JJ. Anual");
const QString frmAfectarDDJJAnual::kTituloDesafectar = QStringLiteral("Desafectar DD.JJ. Mensual de DD.JJ. Anual");

namespace {

QString Monto(Currency c) { return sys::Format(c.ToVariant(), QStringLiteral("#,##0.00")); }
// A Null column is shown as zero and not as an empty box.
Currency Leer(const db::Recordset& rs, const QString& column) {
  return Currency::FromVariant(rs.Value(column)).value_or(Currency());
}

}  // namespace

frmAfectarDDJJAnual::frmAfectarDDJJAnual(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAfectarDDJJAnual"));
  DataGrid1 = new ui::DataGrid(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  // The first name of each entry is a column of rsImpresionDDJJMovMensual, so it must match what
  // that command returns; the second is the heading the user sees.
  DataGrid1->SetColumns({{QStringLiteral("NIbrutos"), QStringLiteral("NIbrutos"), QString(), 75},
                         {QStringLiteral("AnioDDJJ"), QStringLiteral("Año"), QString(), 45},
                         {QStringLiteral("NroDDJJ"), QStringLiteral("Nº"), QString(), 35},
                         {QStringLiteral("Anticipo"), QStringLiteral("Ant."), QString(), 40},
                         {QStringLiteral("Actividad"), QStringLiteral("Actividad"), QString(), 70},
                         {QStringLiteral("Nombre"), QStringLiteral("  Descripción"), QString(), 220},
                         {QStringLiteral("Alicuota"), QStringLiteral(" Alic."), QString(), 40},
                         {QStringLiteral("ImponibleMensual"), QStringLiteral("  Imponible "), QStringLiteral(" #,##0.00 "), 100},
                         {QStringLiteral("Unidades"), QStringLiteral("Unidades"), QString(), 60},
                         {QStringLiteral("Nomenclador"), QStringLiteral("Nomenclador"), QString(), 70}});

  auto* campos = new QGridLayout;
  // Every amount box is made read-only here, since the window only displays what is stored or
  // computed.
  auto caja = [this](const QString& name) {
    QLineEdit* box = ui::NewTextBox(this, name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
  };
  dpFechaPago = new ui::NullableDateEdit(this);
  dpFechaPago->setObjectName(QStringLiteral("dpFechaPago"));
  // Display only: the payment date cannot be changed from this window.
  dpFechaPago->setEnabled(false);
  txtImpuesto = caja(QStringLiteral("txtImpuesto"));
  txtDifMinimo = caja(QStringLiteral("txtDifMinimo"));
  txtSubtotal = caja(QStringLiteral("txtSubtotal"));
  // The three boxes hold unrelated amounts: 0 the previous balance, 1 the other payments, 2 the
  // amount to pay. The layout and Form_Load both rely on these positions.
  for (int i = 0; i < 3; ++i) txtOS[i] = caja(ui::ArrayName(QStringLiteral("txtOS"), i));
  txtRetencion = caja(QStringLiteral("txtRetencion"));
  txtOtAnticipos = caja(QStringLiteral("txtOtAnticipos"));
  txtInteres = caja(QStringLiteral("txtInteres"));
  txtTotalInteres = caja(QStringLiteral("txtTotalInteres"));
  txtImpDepositar = caja(QStringLiteral("txtImpDepositar"));
  txtSaldo = caja(QStringLiteral("txtSaldo"));
  const QList<QPair<QString, QWidget*>> izquierda{
      {QStringLiteral("Fecha Pago:"), dpFechaPago},        {QStringLiteral("Total Impuesto:"), txtImpuesto},
      {QStringLiteral("Dif. Mínimo:"), txtDifMinimo},      {QStringLiteral("Subtotal:"), txtSubtotal},
      {QStringLiteral("Saldos Anteriores:"), txtOS[0]},    {QStringLiteral("Retenciones:"), txtRetencion}};
  // Two boxes share a row: the amount to pay with the amount to deposit, the rate with the interest.
  const QList<QPair<QString, QList<QWidget*>>> derecha{
      {QStringLiteral("Otros Anticipos:"), {txtOtAnticipos}},
      {QStringLiteral("Otros Pagos:"), {txtOS[1]}},
      {QStringLiteral("Saldo Final:"), {txtSaldo}},
      {QStringLiteral("Ing. Importe Pagar:"), {txtOS[2], txtImpDepositar}},
      {QStringLiteral("Intereses:"), {txtInteres, txtTotalInteres}}};
  // The left half takes grid columns 0 and 1, label and box.
  for (int i = 0; i < izquierda.size(); ++i) {
    campos->addWidget(new QLabel(izquierda[i].first, this), i, 0);
    campos->addWidget(izquierda[i].second, i, 1);
  }
  // The right half starts at column 2, so a row's first box falls in column 3 and a second one,
  // such as txtImpDepositar beside txtOS[2], in column 4.
  for (int i = 0; i < derecha.size(); ++i) {
    campos->addWidget(new QLabel(derecha[i].first, this), i, 2);
    for (int j = 0; j < derecha[i].second.size(); ++j) campos->addWidget(derecha[i].second[j], i, 3 + j);
  }

  cmdAfectarDesafectar = new QPushButton(this);
  cmdAfectarDesafectar->setObjectName(QStringLiteral("cmdAfectarDesafectar"));
  cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdAfectarDesafectar);
  botones->addWidget(cmdSalir);

  auto* todo = new QVBoxLayout(this);
  todo->addWidget(DataGrid1, 1);
  todo->addLayout(campos);
  todo->addLayout(botones);
  resize(820, 520);

  ui::Connect(cmdAfectarDesafectar, &QPushButton::clicked, this, [this] { cmdAfectarDesafectar_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
  // Must come last, as it fills the widgets made above. It also runs a query, so an error there
  // leaves the constructor and reaches the caller of Mostrar before any window is shown.
  Form_Load();
}

// The window lives on the stack until the modal loop ends. Its result is not passed on, so a
// caller cannot tell from this call whether anything was written.
void frmAfectarDDJJAnual::Mostrar(QWidget* parent, int helpContext) {
  frmAfectarDDJJAnual ventana(parent);
  if (helpContext != 0) ui::SetHelpContext(&ventana, helpContext);
  ui::ShowModal(&ventana);
}

void frmAfectarDDJJAnual::Form_Load() {
  core::DataEnvironment& e = de();
  const db::Recordset& head = e.rsHeadDDJJMensual;
  // With no advance selected the window still opens, but with an empty grid and the button
  // disabled, so neither operation can start.
  if (!head.HasCurrent()) {
    setWindowTitle(kTituloAfectar);
    cmdAfectarDesafectar->setText(QStringLiteral("Afectar"));
    cmdAfectarDesafectar->setEnabled(false);
    return;
  }
  const Anticipo a = LeerAnticipo(head);
  // Kept for the click, so the operation run is the one named on the button, even if the mark
  // changes in the database meanwhile.
  afectado_ = a.Marca;
  setWindowTitle(afectado_ ? kTituloDesafectar : kTituloAfectar);
  cmdAfectarDesafectar->setText(afectado_ ? QStringLiteral("Desafectar") : QStringLiteral("Afectar"));

  // Besides feeding the grid, this loads the lines that Afectar_A_Mano and Desafectar_A_Mano read
  // on the click; without it they would work on whatever lines were loaded before.
  e.ImpresionDDJJMovMensual(a.NIbrutos, a.AnioDDJJ, a.NroDDJJ, a.Mes, a.NroAnticipo);
  db::Recordset& lineas = e.rsImpresionDDJJMovMensual;
  DataGrid1->SetDataSource(&lineas);
  DatosAfectar d;
  Calcula_Impuesto_Anticipo(lineas, d.minimo, d.impuesto);
  // The grid shares this recordset, so it goes back to the first line after the calculation. An
  // advance without lines has no row to move to.
  if (lineas.RecordCount() > 0) lineas.MoveFirst();
  d.saldoAnterior = a.SaldoAnterior;
  d.totalRetenciones = a.TotalRetenciones;
  d.otrosAnticipos = a.OtrosAnticipos;
  d.otrosPagos = a.OtrosPagos;
  d.totalPago = a.TotalPago;
  // The interest total and, further down, the rate are not part of Anticipo, so they are read
  // straight from the row.
  d.totalIntereses = Leer(head, QStringLiteral("TotalIntereses"));
  const ImportesAfectar r = Calcula_Importes_Afectar(d);

  txtImpuesto->setText(Monto(r.impuesto));
  txtDifMinimo->setText(Monto(r.difMinimo));
  txtSubtotal->setText(Monto(r.subtotal));
  // An advance with no payment date shows today's.
  dpFechaPago->SetValue(a.FechaPago.isNull() ? QVariant(QDate::currentDate()) : a.FechaPago);
  txtOS[0]->setText(Monto(a.SaldoAnterior));
  txtRetencion->setText(Monto(a.TotalRetenciones));
  txtOtAnticipos->setText(Monto(a.OtrosAnticipos));
  txtOS[1]->setText(Monto(a.OtrosPagos));
  txtInteres->setText(Monto(Leer(head, QStringLiteral("TasaInteres"))));
  txtTotalInteres->setText(Monto(d.totalIntereses));
  txtImpDepositar->setText(Monto(r.impDepositar));
  txtSaldo->setText(Monto(r.saldoFinal));
  txtOS[2]->setText(Monto(a.TotalPago));
}

void frmAfectarDDJJAnual::cmdAfectarDesafectar_Click() {
  try {
    // If another user posted the advance after the window was loaded, Afectar_A_Mano refuses it
    // with an error, which is shown below.
    if (afectado_)
      Desafectar_A_Mano();
    else
      Afectar_A_Mano();
  } catch (const db::DbError& e) {
    // The window stays open after a database error, with its data as loaded. Other kinds of
    // exception are not caught here.
    ui::MsgBox(db::WithRollbackFailures(e.Description()));
    return;
  }
  ui::MsgBox(kOperacionExitosa);
  // Reached only when the operation raised no error; Salir closes with Rejected instead.
  done(QDialog::Accepted);
}

void frmAfectarDDJJAnual::cmdSalir_Click() { done(QDialog::Rejected); }

}  // namespace monthly
