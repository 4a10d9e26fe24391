#include "taxpayers/ventana_ayuda.h"

#include <QCloseEvent>
#include <QPushButton>

#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/events.h"

namespace taxpayers {

VentanaAyuda::VentanaAyuda(const QString& formName, const QString& caption, QWidget* parent) : QDialog(parent) {
  setObjectName(formName);
  setWindowTitle(caption);
  setModal(true);
  DataGrid1 = new ui::DataGrid(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  cmdSeleccion = Boton(QStringLiteral("cmdSeleccion"), QStringLiteral("Seleccionar"));
  cmdSalir = Boton(QStringLiteral("cmdSalir"), QStringLiteral("Salir"));
  ui::Connect(cmdSeleccion, &QPushButton::clicked, this, [this] { cmdSeleccion_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
  // Enter on the list chooses its row; on a button it presses that button (the program's Enter rule).
  ui::EnterPresses(DataGrid1, cmdSeleccion);
  // A double click on a row chooses it, as Enter on the list does.
  ui::Connect(DataGrid1, &QAbstractItemView::doubleClicked, this, [this] {
    if (cmdSeleccion->isEnabled()) cmdSeleccion_Click();
  });
}

QPushButton* VentanaAyuda::Boton(const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  return button;
}

void VentanaAyuda::Ordenar_Tabulacion(const QList<QWidget*>& orden) {
  for (int i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

void VentanaAyuda::Seguir(db::Recordset& rs) {
  DataGrid1->SetDataSource(&rs);
  ui::Connect(&rs, &db::Recordset::currentChanged, this, [this] { ActualizarSeleccion(); });
  ui::Connect(&rs, &db::Recordset::rowsReset, this, [this] { ActualizarSeleccion(); });
  ActualizarSeleccion();
}

bool VentanaAyuda::Elegido() const { return cmdSeleccion->isEnabled() && Lista().HasCurrent(); }

void VentanaAyuda::ActualizarSeleccion() {
  if (terminado_) return;
  cmdSeleccion->setEnabled(Lista().HasCurrent());
}

void VentanaAyuda::cmdSeleccion_Click() {
  // Without a current row there is nothing to hand back.
  if (terminado_ || !Lista().HasCurrent()) return;
  terminado_ = true;
  cmdSeleccion->setEnabled(true);
  cmdSalir->setEnabled(false);
  done(QDialog::Accepted);
}

void VentanaAyuda::cmdSalir_Click() {
  if (terminado_) return;
  terminado_ = true;
  cmdSeleccion->setEnabled(false);
  done(QDialog::Rejected);
}

void VentanaAyuda::reject() { cmdSalir_Click(); }

void VentanaAyuda::closeEvent(QCloseEvent* event) {
  // The close box leaves the window as "Salir" does; after a button the window is already on its way out.
  if (!terminado_) cmdSalir_Click();
  event->accept();
}

}  // namespace taxpayers
