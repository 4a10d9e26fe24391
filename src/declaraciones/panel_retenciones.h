#pragma once
// The withholdings tab ("Ret./Percep.") of both declaration windows: one register panel over the
// withholdings of the chosen annual declaration (annual window, rsRetencionesxDDJJ) or of the chosen
// advance's month (monthly window, rsRetencionesxDDJJxAnticipo). Its rules, texts and what each window
// does its own way are core/reglas_retencion.h (core::VarianteRetencion); the panel gathers its boxes,
// applies them and stores the row through the register panel's Save (AddNew or the edit of the current
// row, then Update).
//
// Controls, named as the windows name them: the frame (Frame5 annual, Frame3 monthly), the grid
// DataGrid4, txtAnticipo (annual only: the monthly window declares a withholding in the advance its
// header shows), dpFechaR, txtComprobante, txtAgenteRetencion ("#####-#"), the picker cmdAyuda, the agent's
// name txtNAgente (never editable), txtImporteRetenido, and the buttons cmdAgregarR, cmdModifR,
// cmdBorrarR, cmdGrabarR and cmdCancelarR. Modify changes the amount only.
//
// The agent's name follows every change of the agent box; a number that no agent has is refused once all
// its digits are typed, and Save looks the number up again. The amount box shows "#,##0.00" and keeps
// the amount as typed behind it; entered, it holds that amount to edit.
//
// The window that holds the panel places it as its tab, keeps its other tabs and its header disabled
// while the panel edits (ModoCambiado) and runs Cargar_Retenciones when the tab is shown.
#include <QString>

#include "core/reglas_retencion.h"
#include "shell/panel_registro.h"

class QLineEdit;
class QPushButton;

namespace ui {
class MaskedEdit;
class NullableDateEdit;
}  // namespace ui

namespace declaraciones {

// ---- Amount boxes of the declaration windows: shown with "#,##0.00", the amount as typed (or as
// loaded) kept behind the text, so that the format's rounding never reaches what is stored.
// The amount behind the box's text: what was typed, or what the box shows formatted stands for.
QString TextoImporte(const QLineEdit* box);
// Shows the box's amount formatted; a box that holds no number is left alone.
void MostrarImporte(QLineEdit* box);
// Puts the plain amount into the box (the regional decimal separator), ready to be edited.
void EditarImporte(QLineEdit* box);
// Puts an amount into the box, shown formatted (Null: empty).
void PonerImporte(QLineEdit* box, const QVariant& importe);

class PanelRetenciones : public core::PanelRegistro, public core::GanchosRegistro {
  Q_OBJECT

 public:
  // The annual window's tab (core::RetencionAnual()) or the monthly window's (core::RetencionMensual(),
  // whose withholdings are declared in the advance of the header's box `anticipoCabecera`).
  PanelRetenciones(const core::VarianteRetencion& variante, QWidget* parent = nullptr,
                   QLineEdit* anticipoCabecera = nullptr);
  ~PanelRetenciones() override;

  const core::VarianteRetencion& Variante() const { return variante_; }

  // ---- Controls (objectName = member name; the fixed ones of the register panel under their names).
  ui::DataGrid* DataGrid4 = nullptr;
  QLineEdit* txtAnticipo = nullptr;  // annual only
  ui::NullableDateEdit* dpFechaR = nullptr;
  QLineEdit* txtComprobante = nullptr;
  ui::MaskedEdit* txtAgenteRetencion = nullptr;
  QPushButton* cmdAyuda = nullptr;
  QLineEdit* txtNAgente = nullptr;
  QLineEdit* txtImporteRetenido = nullptr;
  QPushButton* cmdAgregarR = nullptr;
  QPushButton* cmdModifR = nullptr;
  QPushButton* cmdBorrarR = nullptr;
  QPushButton* cmdGrabarR = nullptr;
  QPushButton* cmdCancelarR = nullptr;

  // ---- Handlers under their names.
  void cmdAgregarR_Click() { cmdAgregar_Click(); }
  void cmdModifR_Click() { cmdModificar_Click(); }
  void cmdBorrarR_Click() { cmdBorrar_Click(); }
  void cmdGrabarR_Click() { cmdGrabar_Click(); }
  void cmdCancelarR_Click() { cmdCancelar_Click(); }
  void cmdAyuda_Click();
  void txtAgenteRetencion_Change();
  // Empties txtNAgente, then shows the current row's agent and amount.
  void DataGrid4_RowColChange(int lastRow, int lastCol);

  // Runs the tab's command again for the chosen declaration (or advance) and shows its first row.
  void Cargar_Retenciones();

  void cmdAgregar_Click() override;

 protected:
  bool Validar() override;
  QString Confirmacion_Borrado() override;
  void Completar() override;
  void Borrar_Registro() override;
  void Preparar_Nuevo() override;
  void Antes_De_Cancelar() override;
  void DataGrid1_RowColChange(int lastRow, int lastCol) override;

 private:
  void Construir();
  void Conectar();
  // The advance the withholding is declared in, as typed (annual) or as the header shows it (monthly).
  QString Anticipo() const;
  // Shows the agent's name when the number is an agent's; true when it is.
  bool Buscar_Agente(qint64 numero);
  // The current row's agent name and amount, while browsing.
  void Mostrar_Fila();

  const core::VarianteRetencion& variante_;
  QLineEdit* anticipoCabecera_ = nullptr;
};

}  // namespace declaraciones
