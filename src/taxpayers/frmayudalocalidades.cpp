// The locality look-up: grid over rsCargaLocalidad, search by postal code and by name, hand-back.
#include "taxpayers/frmayudalocalidades.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/dataenvironment.h"
#include "platform/db/criteria.h"
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "taxpayers/domicilio.h"

namespace taxpayers {

const QString frmAyudaLocalidades::kTituloBxCP = QStringLiteral("Busqueda por Código Postal");
const QString frmAyudaLocalidades::kTituloBxNombre = QStringLiteral("Busqueda por Nombre");
const QString frmAyudaLocalidades::kNoExiste = QStringLiteral("Atención !!! No existe la Localidad solicitada");

namespace {

db::Recordset& rs() { return core::de().rsCargaLocalidad; }

QPushButton* Boton(QWidget* parent, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Enter belongs to the grid (Seleccionar), never to whichever button Qt would make the default.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

frmAyudaLocalidades::frmAyudaLocalidades(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAyudaLocalidades"));
  setWindowTitle(QStringLiteral("Ayuda de Localidades"));
  setModal(true);

  DataGrid1 = new ui::DataGrid(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  DataGrid1->SetColumns({
      {QStringLiteral("CodPostal"), QStringLiteral("  C.P."), QString(), 60},
      {QStringLiteral("CodSubPostal"), QString(), QString(), 40},
      {QStringLiteral("Localidad"), QStringLiteral("  Nombre"), QString(), 260},
      {QStringLiteral("Provincia"), QString(), QString(), 40},
      {QStringLiteral("Nombre"), QStringLiteral("  Provincia"), QString(), 200},
  });
  DataGrid1->installEventFilter(this);

  cmdBxCP = Boton(this, QStringLiteral("cmdBxCP"), QStringLiteral("... por Código Postal"));
  cmdBxNombre = Boton(this, QStringLiteral("cmdBxNombre"), QStringLiteral("... por Nombre"));
  cmdSeleccion = Boton(this, QStringLiteral("cmdSeleccion"), QStringLiteral("Seleccionar"));
  cmdSalir = Boton(this, QStringLiteral("cmdSalir"), QStringLiteral("Salir"));

  auto* botones = new QHBoxLayout;
  botones->addWidget(cmdBxCP);
  botones->addWidget(cmdBxNombre);
  botones->addStretch(1);
  botones->addWidget(cmdSeleccion);
  botones->addWidget(cmdSalir);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DataGrid1, 1);
  layout->addLayout(botones);
  resize(700, 420);

  connect(cmdBxCP, &QPushButton::clicked, this, [this] { cmdBxCP_Click(); });
  connect(cmdBxNombre, &QPushButton::clicked, this, [this] { cmdBxNombre_Click(); });
  connect(cmdSeleccion, &QPushButton::clicked, this, [this] { cmdSeleccion_Click(); });
  connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });

  // Form_Load. The grid is bound to the command's recordset, which runs when it is not open yet (an open
  // one is used as it stands).
  db::Recordset& r = core::de().RowSource(QStringLiteral("CargaLocalidad"));
  r.SetSort(QStringLiteral("Localidad ASC"));
  // A list left past its last row by an earlier search starts again on its first locality.
  if (!r.HasCurrent()) r.MoveFirst();
  DataGrid1->SetDataSource(&r);
  connect(&r, &db::Recordset::currentChanged, this, &frmAyudaLocalidades::ActualizarSeleccion);
  connect(&r, &db::Recordset::rowsReset, this, &frmAyudaLocalidades::ActualizarSeleccion);
  ActualizarSeleccion();
  ui::SetMousePointer(ui::MousePointer::Default);
}

frmAyudaLocalidades::~frmAyudaLocalidades() = default;

bool frmAyudaLocalidades::Elegir(QWidget* parent) {
  frmAyudaLocalidades w(parent);
  ui::ShowModal(&w);
  return w.Elegido();
}

bool frmAyudaLocalidades::Elegido() const { return cmdSeleccion->isEnabled() && rs().HasCurrent(); }

void frmAyudaLocalidades::ActualizarSeleccion() {
  if (terminado_) return;
  cmdSeleccion->setEnabled(rs().HasCurrent());
}

void frmAyudaLocalidades::cmdBxCP_Click() {
  db::Recordset& r = rs();
  if (r.RecordCount() <= 0) return;
  // The answer counts by its leading number, as the classic Val read it: "", "0" and letters do nothing.
  const double codigo =
      Domicilio::Numero(ui::InputBox(QStringLiteral("Ingrese Cód. Postal a Buscar"), kTituloBxCP));
  if (codigo == 0) return;
  r.SetSort(QStringLiteral("CodPostal asc"));
  r.MoveFirst();
  const QVariant valor = codigo == std::floor(codigo) && std::fabs(codigo) < 1e15
                             ? QVariant(static_cast<qlonglong>(codigo))
                             : QVariant(codigo);
  if (!r.Find(db::Criterion::Equals(QStringLiteral("CodPostal"), valor)))
    ui::MsgBox(kNoExiste, ui::vbOKOnly, kTituloBxCP);
}

void frmAyudaLocalidades::cmdBxNombre_Click() {
  db::Recordset& r = rs();
  if (r.RecordCount() <= 0) return;
  const QString nombre = ui::InputBox(QStringLiteral("Ingrese Nombre a Buscar"), kTituloBxNombre);
  if (nombre.isEmpty()) return;
  r.SetSort(QStringLiteral("Localidad ASC"));
  r.MoveFirst();
  // The answer is the beginning of a name, taken literally: an apostrophe or a '*' is just a character.
  if (!r.Find(db::Criterion::StartsWith(QStringLiteral("Localidad"), nombre)))
    ui::MsgBox(kNoExiste, ui::vbOKOnly, kTituloBxNombre);
}

void frmAyudaLocalidades::cmdSeleccion_Click() {
  // Without a current row there is nothing to hand back.
  if (terminado_ || !rs().HasCurrent()) return;
  terminado_ = true;
  cmdSeleccion->setEnabled(true);
  cmdSalir->setEnabled(false);
  done(QDialog::Accepted);
}

void frmAyudaLocalidades::cmdSalir_Click() {
  if (terminado_) return;
  terminado_ = true;
  cmdSeleccion->setEnabled(false);
  done(QDialog::Rejected);
}

void frmAyudaLocalidades::reject() { cmdSalir_Click(); }

void frmAyudaLocalidades::closeEvent(QCloseEvent* event) {
  // The close box leaves the window as "Salir" does; after a button the window is already on its way out.
  if (!terminado_) cmdSalir_Click();
  event->accept();
}

bool frmAyudaLocalidades::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DataGrid1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (cmdSeleccion->isEnabled()) cmdSeleccion_Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace taxpayers
