#pragma once
// The taxable-amounts tab of both declaration windows: one row per activity and rate of the chosen
// declaration (annual: the twelve months of the year, tab "Montos Imponibles" of frmHeadDDJJ) or of the
// chosen advance (monthly: its month, tab "Monto Imponible" of frmHeadDDJJm).
//
// A register panel (core::PanelRegistro) over the shared recordset of the tab's command
// (rsMontosImponiblesDDJJAnual or rsMontoImponibleDDJJMensual): Add starts an AddNew, Modify an edit of
// the current row, Save checks the boxes (core::ValidarMontos) and writes the row with Update. The
// activity and the rate are the row's key: chosen while adding, fixed while modifying. The amounts are
// read once, through core::LeerImporte, and written as typed; an amount that cannot be held is refused.
//
// Controls (objectNames as the windows have always named them): the frame Frame2, the grid DataGrid2,
// the combos dcActividad and dcAlicuota, the boxes txtimponible and txtUnidades (annual: the arrays
// txtimponible_0 .. txtimponible_11 and txtUnidades_0 .. txtUnidades_11), the monthly activity name
// txtDetAct, and the buttons cmdAgregarMI, cmdModifMI, cmdBajasMI, cmdGrabarMI, cmdCancelarMI.
//
// The window that holds the panel calls Cargar_Montos_Imponibles when its tab is shown, keeps its other
// tabs disabled while the panel edits (ModoCambiado), and may refuse every change (Bloqueo: the monthly
// window refuses a posted advance).
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/rechazo.h"
#include "core/reglas_montos.h"
#include "shell/panel_registro.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class DataCombo;
class DataGrid;
class Binder;
}  // namespace ui

namespace declaraciones {

class PanelMontos : public core::PanelRegistro {
  Q_OBJECT

 public:
  explicit PanelMontos(core::VarianteMontos variante, QWidget* parent = nullptr);
  ~PanelMontos() override;

  core::VarianteMontos Variante() const { return variante_; }
  bool Anual() const { return variante_ == core::VarianteMontos::Anual; }

  // ---- Controls (the fixed ones under the tab's names).
  QGroupBox* Frame2 = nullptr;
  ui::DataGrid* DataGrid2 = nullptr;
  QPushButton* cmdAgregarMI = nullptr;
  QPushButton* cmdModifMI = nullptr;
  QPushButton* cmdBajasMI = nullptr;
  QPushButton* cmdGrabarMI = nullptr;
  QPushButton* cmdCancelarMI = nullptr;
  ui::DataCombo* dcActividad = nullptr;
  ui::DataCombo* dcAlicuota = nullptr;
  QLineEdit* txtDetAct = nullptr;     // monthly: the activity's name (display only); annual: none
  QList<QLineEdit*> txtimponible;     // annual: 0 to 11, months 1 to 12; monthly: the one month
  QList<QLineEdit*> txtUnidades;

  // ---- State.
  int AlicuotaSeleccionada = 0;  // the rate code chosen in dcAlicuota (what Save stores when adding)
  bool PorUnidad = false;        // the chosen rate is charged per unit
  double AlicuotaActual = 0;     // monthly: the current row's rate, 0 when it has none

  // Refuses Add, Modify and Delete with its message (the window's own condition); none: allowed.
  std::function<std::optional<core::Rechazo>()> Bloqueo;

  // ---- The tab's handlers under their names.
  void cmdAgregarMI_Click() { cmdAgregar_Click(); }
  void cmdModifMI_Click() { cmdModificar_Click(); }
  void cmdBajasMI_Click() { cmdBorrar_Click(); }
  void cmdGrabarMI_Click() { cmdGrabar_Click(); }
  void cmdCancelarMI_Click() { cmdCancelar_Click(); }
  void dcActividad_Change();
  void dcAlicuota_Change();
  void DataGrid2_RowColChange(int lastRow, int lastCol) { DataGrid1_RowColChange(lastRow, lastCol); }

  // Runs the tab's commands again for the chosen declaration or advance and binds the controls.
  void Cargar_Montos_Imponibles() { Enlazar_Controles(); }
  // Monthly: the rate list, the amount and units and the activity's name follow the current row.
  void RefrescaAlicuota();
  // Runs the rate change, then opens the boxes the mode, the period and the rate allow.
  void Habilitar_Meses_Imponibles();

 protected:
  bool Validar() override;
  QString Confirmacion_Borrado() override;
  void Completar() override;
  bool Rechaza_Agregar() override;
  bool Rechaza_Modificar() override;
  bool Rechaza_Borrar() override;
  void Borrar_Registro() override;
  void Preparar_Nuevo() override;
  void Preparar_Modificacion() override;
  void Antes_De_Cancelar() override;
  void Tras_Enlazar() override;
  void DataGrid1_RowColChange(int lastRow, int lastCol) override;

 private:
  void Construir();
  void Conectar();
  core::DatosMontos Datos() const;
  // Opens and closes the boxes (core::HabilitacionMontos) for the current mode.
  void Aplicar_Habilitacion();
  // The chosen declaration's or advance's keys; false without one.
  bool HayCabecera() const;
  bool Rechaza();
  void Mostrar_Actividad(bool mostrar, const QVariant& nomenclador, const QVariant& actividad);
  // Annual, modifying: the row's own activity and rate in the combos, also an activity the list no
  // longer offers.
  void Mostrar_Fila_Fija();
  // Annual: the amount boxes show their amounts "#,##0.00" (what they stand for stays behind the text).
  void Mostrar_Importes();
  // After a save, the saved row current again.
  void Ubicar_Grabada();

  core::VarianteMontos variante_;
  // The amounts and units: shown from the current row, never written back by the binder (Completar
  // stores them read as amounts).
  ui::Binder* binderMeses_ = nullptr;
  bool cargando_ = false;
  QList<QMetaObject::Connection> trasBinder_;  // the recordset's signals, heard after the binder's
  QVariantList grabada_;  // activity and rate of the row last saved
};

}  // namespace declaraciones
