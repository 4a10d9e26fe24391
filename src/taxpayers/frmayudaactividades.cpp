// The activity look-up: grid and detail boxes over rsNomencladorActividadesGral, the name search and the
// hand-back.
#include "taxpayers/frmayudaactividades.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dataenvironment.h"
#include "platform/db/criteria.h"
#include "platform/db/recordset.h"
#include "platform/ui/controls.h"
#include "platform/ui/binder.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"

namespace taxpayers {

namespace {

// Looked up again on each call, so the window keeps no list of its own. Filter and current row
// belong to the shared recordset, which is how a choice is still readable after the window is
// gone.
db::Recordset& rs() { return core::de().rsNomencladorActividadesGral; }

const QString kColNombre = QStringLiteral("Nombre");

// Rows whose name is not blank: the criterion of the whole list.
db::Criterion ConNombre() { return db::Criterion{kColNombre, db::Criterion::Gt, QStringLiteral(" ")}; }

// Tab moves the focus to the next control instead of staying in the text, so keyboard users can
// pass through both detail boxes to the search.
QPlainTextEdit* Detalle(QWidget* parent, const QString& name) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setTabChangesFocus(true);
  return box;
}

}  // namespace

frmAyudaActividades::frmAyudaActividades(QWidget* parent)
    : VentanaAyuda(QStringLiteral("frmAyudaActividades"), QStringLiteral("Actividades según Nomenclador"), parent) {
  DataGrid1->SetColumns({
      {QStringLiteral("Actividad"), QString(), QString(), 80},
      {kColNombre, QString(), QString(), 420},
  });

  lblIncluye = ui::NewLabel(this, QStringLiteral("lblIncluye"), QStringLiteral("Incluye:"));
  txtIncluye = Detalle(this, QStringLiteral("txtIncluye"));
  lblNoIncluye = ui::NewLabel(this, QStringLiteral("lblNoIncluye"), QStringLiteral("No Incluye:"));
  txtNoIncluye = Detalle(this, QStringLiteral("txtNoIncluye"));
  lblSNombre = ui::NewLabel(this, QStringLiteral("lblSNombre"), QStringLiteral("Buscar Actividades relacionadas al Dato:"));
  txtSNombre = ui::NewTextBox(this, QStringLiteral("txtSNombre"));
  cmdBxNombre = Boton(QStringLiteral("cmdBxNombre"), QStringLiteral("...."));

  auto* detalles = new QGridLayout;
  detalles->addWidget(lblIncluye, 0, 0);
  detalles->addWidget(lblNoIncluye, 0, 1);
  detalles->addWidget(txtIncluye, 1, 0);
  detalles->addWidget(txtNoIncluye, 1, 1);
  auto* busqueda = new QHBoxLayout;
  busqueda->addWidget(lblSNombre);
  busqueda->addWidget(txtSNombre, 1);
  busqueda->addWidget(cmdBxNombre);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(cmdSeleccion);
  botones->addWidget(cmdSalir);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DataGrid1, 3);
  layout->addLayout(detalles, 1);
  layout->addLayout(busqueda);
  layout->addLayout(botones);
  resize(720, 520);
  // DataGrid1, cmdSeleccion and cmdSalir come from the base class, so the order is given
  // explicitly to follow the layout from top to bottom.
  Ordenar_Tabulacion({DataGrid1, txtIncluye, txtNoIncluye, txtSNombre, cmdBxNombre, cmdSeleccion, cmdSalir});

  ui::Connect(cmdBxNombre, &QPushButton::clicked, this, [this] { cmdBxNombre_Click(); });
  // Enter in the search box runs the same search as the button.
  ui::Connect(txtSNombre, &QLineEdit::returnPressed, this, [this] { cmdBxNombre_Click(); });

  // Form_Load. The grid and the detail boxes follow the shared recordset, also when the caller runs its
  // command again (the recordset object stays the same).
  db::Recordset& r = rs();
  binder_ = new ui::Binder(this);
  binder_->SetRecordset(&r);
  binder_->Bind(txtIncluye, QStringLiteral("DetalleIncluye"));
  binder_->Bind(txtNoIncluye, QStringLiteral("DetalleNoIncluye"));
  ui::SetMousePointer(ui::MousePointer::Default);
  // The window may be built before the command has run. The filter is then left to Cargar or to
  // showEvent.
  if (r.IsOpen()) FiltrarConNombre();
  Seguir(r);
}

// Gives the base class the same recordset that the grid and the detail boxes follow.
db::Recordset& frmAyudaActividades::Lista() const { return rs(); }

frmAyudaActividades::~frmAyudaActividades() = default;

// The command runs first because the filter has to apply to the rows of the new code list.
void frmAyudaActividades::Cargar(const QVariant& nomenclador) {
  core::de().NomencladorActividadesGral(nomenclador);
  FiltrarConNombre();
}

// The window lives only for this call, so the answer is taken from it before returning, while the
// chosen row stays current in the shared recordset. Loading before showing means the list is
// already filtered when the window appears.
bool frmAyudaActividades::Elegir(QWidget* parent, const QVariant& nomenclador) {
  frmAyudaActividades w(parent);
  w.Cargar(nomenclador);
  ui::ShowModal(&w);
  return w.Elegido();
}

// A name passes when it is greater than a single blank: "Comercio" is listed, "" and " " are not.
void frmAyudaActividades::FiltrarConNombre() {
  rs().SetFilter(db::Criteria::Of(ConNombre()), QStringLiteral("Nombre > ' '"));
}

// A search repeats the non-blank criterion next to the text, so it stands as a complete filter and
// does not build on the previous search: "pan" followed by "leche" looks for "leche" among all
// named rows.
void frmAyudaActividades::cmdBxNombre_Click() {
  const QString texto = txtSNombre->text();
  db::Recordset& r = rs();
  if (r.IsOpen()) {
    if (texto.isEmpty()) {
      FiltrarConNombre();
    } else {
      // Names containing the text anywhere, the text taken as it was typed.
      r.SetFilter(db::Criteria{{{ConNombre(), db::Criterion::ContainsText(kColNombre, texto)}}},
                  QStringLiteral("Nombre contiene ") + texto);
    }
  }
  // The box is emptied after every search, even with the recordset closed. Pressing Enter again
  // straight after a search therefore brings back the whole named list.
  txtSNombre->clear();
}

void frmAyudaActividades::showEvent(QShowEvent* event) {
  VentanaAyuda::showEvent(event);
  // Filters only when no filter is set, so showing the window keeps one already in place.
  if (!Terminado() && rs().IsOpen() && rs().Filter().isEmpty()) ui::Guard([this] { FiltrarConNombre(); });
}

}  // namespace taxpayers
