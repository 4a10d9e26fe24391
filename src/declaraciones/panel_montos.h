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
// PanelMontos holds what both tabs do; what a tab keeps in its own way as data (the recordset and its
// command, the month columns, the delete) is its FormaMontos, and what it does its own way (the activity
// and rate lists, the months of the period, the keys a saved row takes) is one of the two subclasses,
// PanelMontosAnual and PanelMontosMensual.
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
#include <QMetaObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/rechazo.h"
#include "core/reglas_montos.h"
#include "shell/panel_registro.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
}

namespace ui {
class DataCombo;
class DataGrid;
class Binder;
}  // namespace ui

namespace declaraciones {

// What one window's tab keeps in its own way, as data.
struct FormaMontos {
  core::VarianteMontos variante = core::VarianteMontos::Anual;  // the rules' texts, boxes and checks
  db::Recordset* registros = nullptr;                          // the tab's shared recordset
  std::function<void()> comando;  // runs the tab's command for the chosen declaration or advance
  // The header that must be chosen before a row is added (none: the window sees to it).
  const db::Recordset* cabecera = nullptr;
  QStringList columnasImponible;  // the amount column of each month box, in box order
  QStringList columnasUnidades;   // the units column of each month box
  // Deletes one row: its parameters are the values of `claveBorrado` (recordset and column, read at the
  // current row), then the row's Actividad and Alicuota.
  QString borrado;
  QList<QPair<const db::Recordset*, QString>> claveBorrado;
  bool recordarFila = false;  // Cancel goes back to the row that was current
};
// The annual declaration's tab (rsMontosImponiblesDDJJAnual, twelve months) and the advance's
// (rsMontoImponibleDDJJMensual, one month).
FormaMontos FormaAnual();
FormaMontos FormaMensual();

class PanelMontos : public core::PanelRegistro, public core::GanchosRegistro {
  Q_OBJECT

 public:
  ~PanelMontos() override;

  core::VarianteMontos Variante() const { return forma_.variante; }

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
  virtual void dcActividad_Change() = 0;
  virtual void dcAlicuota_Change() = 0;
  void DataGrid2_RowColChange(int lastRow, int lastCol) { DataGrid1_RowColChange(lastRow, lastCol); }

  // Runs the tab's commands again for the chosen declaration or advance and binds the controls.
  void Cargar_Montos_Imponibles() { Enlazar_Controles(); }
  // Monthly: the rate list, the amount and units and the activity's name follow the current row.
  virtual void RefrescaAlicuota() {}
  // Runs the rate change, then opens the boxes the mode, the period and the rate allow.
  void Habilitar_Meses_Imponibles();

 protected:
  // Builds the combos in Frame2; the subclass lays out its boxes and then calls Iniciar.
  PanelMontos(FormaMontos forma, QWidget* parent);
  // The end of the subclass's constructor: wires the boxes and combos, and loads the tab.
  void Iniciar();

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

  // ---- What each tab does its own way.
  // Runs the activity list (and what goes with it) for the chosen declaration or advance.
  virtual void Cargar_Listas() = 0;
  // After the row was shown again.
  virtual void Tras_Mostrar() {}
  // The part of the boxes' state that is the tab's own (the period's months, stored units).
  virtual void Completar_Estado(core::EstadoMontos& estado) const = 0;
  // A new row: the activity shown empty.
  virtual void Limpiar_Actividad() = 0;
  // Modifying: the row's activity and rate shown in the combos, fixed.
  virtual void Mostrar_Fila_Fija() {}
  // The activity Save checks.
  virtual QString Actividad_Mostrada() const;
  // The keys, the code list, and (adding) the activity and rate the row being saved takes.
  virtual void Escribir_Claves(db::Recordset& rs, bool agregando) = 0;
  // The amount boxes after a row was put into them.
  virtual void Mostrar_Importes() {}

  // Opens and closes the boxes (core::HabilitacionMontos) for the current mode.
  void Aplicar_Habilitacion();
  bool HayCabecera() const;
  // The amount and units boxes shown again from the current row.
  void Refrescar_Meses();
  bool Cargando() const { return cargando_; }
  void Cargando(bool cargando) { cargando_ = cargando; }

 private:
  core::DatosMontos Datos() const;
  bool Rechaza();

  FormaMontos forma_;
  // The amounts and units: shown from the current row, never written back by the binder (Completar
  // stores them read as amounts).
  ui::Binder* binderMeses_ = nullptr;
  bool cargando_ = false;
  QList<QMetaObject::Connection> trasBinder_;  // the recordset's signals, heard after the binder's
};

// The annual declaration's tab: twelve months, the period's months open, amounts shown "#,##0.00".
class PanelMontosAnual final : public PanelMontos {
  Q_OBJECT

 public:
  explicit PanelMontosAnual(QWidget* parent = nullptr);

  void dcActividad_Change() override;
  void dcAlicuota_Change() override;

 protected:
  void Cargar_Listas() override;
  void Completar_Estado(core::EstadoMontos& estado) const override;
  void Limpiar_Actividad() override;
  void Mostrar_Fila_Fija() override;
  QString Actividad_Mostrada() const override;
  void Escribir_Claves(db::Recordset& rs, bool agregando) override;
  void Mostrar_Importes() override;

 private:
  // After a save, the saved row current again.
  void Ubicar_Grabada();

  QVariantList grabada_;  // activity and rate of the row last saved
};

// The advance's tab: one month, the activity's name beside its code, the row's rate remembered.
class PanelMontosMensual final : public PanelMontos {
  Q_OBJECT

 public:
  explicit PanelMontosMensual(QWidget* parent = nullptr);

  void dcActividad_Change() override;
  void dcAlicuota_Change() override;
  void RefrescaAlicuota() override;

 protected:
  void Cargar_Listas() override;
  void Tras_Mostrar() override { RefrescaAlicuota(); }
  void Completar_Estado(core::EstadoMontos& estado) const override;
  void Limpiar_Actividad() override;
  void Escribir_Claves(db::Recordset& rs, bool agregando) override;
  void DataGrid1_RowColChange(int lastRow, int lastCol) override;

 private:
  void Mostrar_Actividad(bool mostrar, const QVariant& nomenclador, const QVariant& actividad);
};

}  // namespace declaraciones
