/*
 * Runs the modal dialog that numbers and stores a new annual declaration. Leaving the year box
 * calls Numerar, which fills the number and its label; cmdGrabar_Click validates the year, calls
 * Numerar again, and writes the rows in one transaction. Refusals go through Rechazar and leave
 * the dialog open. After a save the shared rsHeadDDJJAnual is loaded again and placed on the new
 * row, and grabada_ carries the outcome to Mostrar.
 */
#include "annual/frmnddjjanual.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "annual/contribuyente_activo.h"

#include "core/dataenvironment.h"
#include "shell/rutinas_comunes.h"
#include "shell/ventana_registro.h"
#include "platform/db/criteria.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"

namespace annual {

using core::de;

const QString frmNDDJJAnual::kCaption = QStringLiteral("Nueva DD.JJ. Anual");

frmNDDJJAnual::frmNDDJJAnual(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmNDDJJAnual"));
  setWindowTitle(kCaption);
  Frame1 = new QGroupBox(QStringLiteral("  DD.JJ. Anual  "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Label1 = ui::NewLabel(Frame1, QStringLiteral("Label1"), QStringLiteral("Año:"));
  txtAnioDDJJ = ui::NewTextBox(Frame1, QStringLiteral("txtAnioDDJJ"), 4);
  lblFieldLabel = ui::NewLabel(Frame1, QStringLiteral("lblFieldLabel"), QStringLiteral("Nº DDJJ:"));
  txtNroDDJJ = ui::NewTextBox(Frame1, QStringLiteral("txtNroDDJJ"), 3);
  // The number follows from the year: it is never typed.
  txtNroDDJJ->setReadOnly(true);
  txtNroDDJJ->setFocusPolicy(Qt::NoFocus);
  Label2 = ui::NewLabel(Frame1, QStringLiteral("Label2"), QString());
  auto* campos = new QGridLayout(Frame1);
  campos->addWidget(Label1, 0, 0);
  campos->addWidget(txtAnioDDJJ, 0, 1);
  campos->addWidget(lblFieldLabel, 1, 0);
  campos->addWidget(txtNroDDJJ, 1, 1);
  campos->addWidget(Label2, 1, 2);
  cmdGrabar = new QPushButton(QStringLiteral("Grabar"), this);
  cmdGrabar->setObjectName(QStringLiteral("cmdGrabar"));
  cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdGrabar);
  botones->addWidget(cmdCancelar);
  layout->addLayout(botones);

  ui::RestrictTyping(txtAnioDDJJ, ui::BoxChars::Digits);
  ui::OnLostFocus(txtAnioDDJJ, [this] { txtAnioDDJJ_LostFocus(); });
  ui::Connect(cmdGrabar, &QPushButton::clicked, this, [this] { cmdGrabar_Click(); });
  ui::Connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
  ui::Guard([this] { Form_Load(); });
}

// The answer comes from grabada_, not from the dialog's result code, and is read while the local
// dialogo still exists.
bool frmNDDJJAnual::Mostrar(QWidget* parent) {
  frmNDDJJAnual dialogo(parent);
  ui::ShowModal(&dialogo);
  return dialogo.Grabada();
}

void frmNDDJJAnual::Form_Load() { Enlazar_Cabecera_Nueva(); }

void frmNDDJJAnual::Enlazar_Cabecera_Nueva() {
  de().HeadDDJJAnual(NIbrutosActivo().toLongLong());
  txtAnioDDJJ->clear();
  txtNroDDJJ->clear();
}

// The focus moves after the message has been closed, and to the year box, because each refusal in
// this dialog is about the year.
void frmNDDJJAnual::Rechazar(const QString& mensaje) {
  ui::MsgBox(mensaje, ui::vbCritical, core::kTituloAtencion);
  txtAnioDDJJ->setFocus(Qt::OtherFocusReason);
}

// On false the number box and label keep what they held; cmdGrabar_Click stops there, so that
// number is not stored. With 1 as the year's highest number, the box shows 2 and the label
// "Rectificativa".
bool frmNDDJJAnual::Numerar(int anio) {
  if (!AnioConAlicuotas(anio)) {
    Rechazar(kSinAlicuotas);
    return false;
  }
  const Numeracion n = NumeroParaAnio(NIbrutosActivo(), anio);
  txtNroDDJJ->setText(QString::number(n.numero));
  Label2->setText(n.etiqueta);
  return true;
}

// An empty box becomes "0", and 0 returns without a message, so the user can leave the box to
// reach Cancelar without being refused. ValidarNuevaDDJJ turns 0 away when saving.
void frmNDDJJAnual::txtAnioDDJJ_LostFocus() {
  if (txtAnioDDJJ->text().isEmpty()) txtAnioDDJJ->setText(QStringLiteral("0"));
  const int anio = ValorEntero(txtAnioDDJJ->text());
  if (anio == 0) return;
  Numerar(anio);
}

void frmNDDJJAnual::cmdGrabar_Click() {
  const FechasContribuyente fechas = FechasContribuyenteActivo();
  if (const auto rechazo = ValidarNuevaDDJJ(txtAnioDDJJ->text(), fechas)) {
    Rechazar(rechazo->mensaje);
    return;
  }
  const int anio = ValorEntero(txtAnioDDJJ->text());
  // The year rules again: the number shown must be the one the year gives now.
  if (!Numerar(anio)) return;
  const QVariant nib = NIbrutosActivo();
  // Read back from the box that Numerar has just filled, so the number stored is the number shown.
  const int nro = ValorEntero(txtNroDDJJ->text());
  const Periodo periodo = PeriodoPropuesto(anio, fechas);
  // The connection has to be open before the transaction starts on it. A false result returns
  // below with grabada_ untouched and the typed year still in place.
  const bool grabada = Grabar_Con_Mensaje([&] {
    de().EnsureOpen();
    db::Transaction tr(de().cn);
    de().cn.Execute(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos,AnioDDJJ,NroDDJJ,PeriodoDesde,PeriodoHasta) "
                                   "VALUES (?,?,?,?,?)"),
                    {nib, anio, nro, periodo.desde, periodo.hasta});
    de().cn.Execute(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos,AnioDDJJ,NroDDJJ) VALUES (?,?,?)"),
                    {nib, anio, nro});
    // Called before Commit, so that what it copies into the new declaration is kept or undone
    // together with the header and the payments row.
    Migrar_Datos_DDJJ(txtAnioDDJJ->text(), txtNroDDJJ->text());
    tr.Commit();
  }, kDDJJExistente);
  if (!grabada) return;
  grabada_ = true;
  // The taxpayer's declarations, the new one current.
  db::Recordset& rs = de().rsHeadDDJJAnual;
  // The list is loaded again because the header was inserted by a direct statement, not through
  // the recordset. Each Find takes one key: the number is looked for only once the year has been
  // found.
  de().HeadDDJJAnual(nib);
  if (rs.Find(db::Criterion::Equals(QStringLiteral("AnioDDJJ"), anio)))
    rs.Find(db::Criterion::Equals(QStringLiteral("NroDDJJ"), nro));
  done(QDialog::Accepted);
}

void frmNDDJJAnual::cmdCancelar_Click() { done(QDialog::Rejected); }

// Qt sends Escape and the title bar's close here. cmdCancelar_Click ends with done, not reject, so
// the call does not come back to this method.
void frmNDDJJAnual::reject() { ui::Guard([this] { cmdCancelar_Click(); }); }

}  // namespace annual
