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
#include "platform/ui/events.h"

namespace taxpayers {

const QString frmAyudaLocalidades::kTituloBxCP = QStringLiteral("Busqueda por Código Postal");
const QString frmAyudaLocalidades::kTituloBxNombre = QStringLiteral("Busqueda por Nombre");
const QString frmAyudaLocalidades::kNoExiste = QStringLiteral("Atención !!! No existe la Localidad solicitada");

namespace {

db::Recordset& rs() { return core::de().rsCargaLocalidad; }

}  // namespace

frmAyudaLocalidades::frmAyudaLocalidades(QWidget* parent)
    : VentanaAyuda(QStringLiteral("frmAyudaLocalidades"), QStringLiteral("Ayuda de Localidades"), parent) {
  DataGrid1->SetColumns({
      {QStringLiteral("CodPostal"), QStringLiteral("  C.P."), QString(), 60},
      {QStringLiteral("CodSubPostal"), QString(), QString(), 40},
      {QStringLiteral("Localidad"), QStringLiteral("  Nombre"), QString(), 260},
      {QStringLiteral("Provincia"), QString(), QString(), 40},
      {QStringLiteral("Nombre"), QStringLiteral("  Provincia"), QString(), 200},
  });
  cmdBxCP = Boton(QStringLiteral("cmdBxCP"), QStringLiteral("... por Código Postal"));
  cmdBxNombre = Boton(QStringLiteral("cmdBxNombre"), QStringLiteral("... por Nombre"));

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
  Ordenar_Tabulacion({DataGrid1, cmdBxCP, cmdBxNombre, cmdSeleccion, cmdSalir});

  ui::Connect(cmdBxCP, &QPushButton::clicked, this, [this] { cmdBxCP_Click(); });
  ui::Connect(cmdBxNombre, &QPushButton::clicked, this, [this] { cmdBxNombre_Click(); });

  // Form_Load. The grid is bound to the command's recordset, which runs when it is not open yet (an open
  // one is used as it stands).
  db::Recordset& r = core::de().RowSource(QStringLiteral("CargaLocalidad"));
  r.SetSort(QStringLiteral("Localidad ASC"));
  // A list left past its last row by an earlier search starts again on its first locality.
  if (!r.HasCurrent()) r.MoveFirst();
  Seguir(r);
  ui::SetMousePointer(ui::MousePointer::Default);
}

db::Recordset& frmAyudaLocalidades::Lista() const { return rs(); }

frmAyudaLocalidades::~frmAyudaLocalidades() = default;

bool frmAyudaLocalidades::Elegir(QWidget* parent) {
  frmAyudaLocalidades w(parent);
  ui::ShowModal(&w);
  return w.Elegido();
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

}  // namespace taxpayers
