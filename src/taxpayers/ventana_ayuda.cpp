#include "taxpayers/ventana_ayuda.h"

#include <QCloseEvent>
#include <QKeyEvent>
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
  DataGrid1->installEventFilter(this);
  cmdSeleccion = Boton(QStringLiteral("cmdSeleccion"), QStringLiteral("Seleccionar"));
  cmdSalir = Boton(QStringLiteral("cmdSalir"), QStringLiteral("Salir"));
  ui::Connect(cmdSeleccion, &QPushButton::clicked, this, [this] { cmdSeleccion_Click(); });
  ui::Connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
  // A double click on a row chooses it, as Enter on the list does.
  ui::Connect(DataGrid1, &QAbstractItemView::doubleClicked, this, [this] {
    if (cmdSeleccion->isEnabled()) cmdSeleccion_Click();
  });
}

QPushButton* VentanaAyuda::Boton(const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  button->setAutoDefault(false);
  button->setDefault(false);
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

void VentanaAyuda::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    auto* boton = qobject_cast<QPushButton*>(focusWidget());
    if (boton && boton->isEnabled() && boton->isVisible()) {
      boton->click();
      event->accept();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

bool VentanaAyuda::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DataGrid1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (cmdSeleccion->isEnabled()) ui::Guard([this] { cmdSeleccion_Click(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace taxpayers
