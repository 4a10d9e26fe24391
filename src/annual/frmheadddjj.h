#pragma once
// frmHeadDDJJ ("Declaración Jurada Anual"): the active taxpayer's annual sworn declarations. The current
// row of rsContribuyentes is the taxpayer; the current row of rsHeadDDJJAnual (the taxpayer's headers,
// newest year first and highest number first) is the chosen declaration that every tab shows.
//
// Tabs of SSTab1: 0 "DD.JJ. Anual" (the header grid DataGrid1), 1 "Nueva DD.JJ." (Frame1: the header),
// 2 "Montos Imponibles" (Frame2), 3 "Pagos" (Frame3), 4 "Proveedores" (Frame4), 5 "Ret./Percep."
// (Frame5). Selecting a tab runs its loader; each loader re-runs its command of the data environment for
// the chosen declaration and binds the tab's grid and fields to it.
//
// Modes: in the consult mode every frame is captioned "  Consultar DD.JJ. Anual  ", the inputs and the
// Save and Cancel buttons are disabled and the grids and other buttons enabled. An edit (Add or Modify of
// a tab) enables its own tab, frame, inputs, Save and Cancel and nothing else; Save or Cancel returns to
// the consult mode. Every control's enabled state is derived anew from the mode, the chosen declaration's
// period and the rate chosen on the amounts tab (Habilitacion, Aplicar_Habilitacion), never toggled, so
// no input is ever left enabled in the consult mode. Only the latest declaration of a taxpayer and year
// (EsUltimaDDJJ) can be modified, deleted or printed.
//
// The tab "Montos Imponibles" is the declarations' taxable-amounts panel (declaraciones::PanelMontos,
// Montos) and tab 5 the withholdings panel (declaraciones::PanelRetenciones, Retenciones), both placed by
// the monthly window too: the window loads them with their tabs and follows their edits (ModoCambiado)
// like its own, and adds its copy button cmdPasaje to the withholdings panel's row of buttons. The tabs
// 3 and 4 show their rows through binders; during an edit the binder is suspended and Save writes what
// the boxes hold with one bound statement, then reloads the tab.
//
// The header's Save stores a new header with its payments row and, for a rectification, the copy of the
// previous declaration's data in one transaction: after any failure nothing of it stays and the edit
// stays open. The delete removes the declaration's rows from seven tables in one transaction.
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "annual/reglas_ddjj.h"
#include "annual/reglas_solapas.h"
#include "shell/panel_registro.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace declaraciones {
class PanelMontos;
class PanelRetenciones;
}

namespace ui {
class Binder;
class DataCombo;
class DataGrid;
class MaskedEdit;
class NullableDateEdit;
}  // namespace ui

namespace annual {

class frmHeadDDJJ : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 68;
  static const QString kCaption;          // "Declaración Jurada Anual"
  static const QString kTituloConsultar;  // "  Consultar DD.JJ. Anual  "
  static const QString kTituloAgregar;    // "  Agregar Cabecera de DD.JJ.  "
  static const QString kTituloModificar;  // "  Modificar Cabecera de DD.JJ.  "

  explicit frmHeadDDJJ(QWidget* parent = nullptr);
  ~frmHeadDDJJ() override;

  // Opens the window modally over the active taxpayer and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0);

  // ---- Controls (objectName = member name; control arrays name_index).
  QTabWidget* SSTab1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;  // the amounts panel's frame
  QGroupBox* Frame3 = nullptr;
  QGroupBox* Frame4 = nullptr;
  QGroupBox* Frame5 = nullptr;  // the withholdings panel's frame
  QPushButton* cmdSalir = nullptr;
  // Tab 0.
  ui::DataGrid* DataGrid1 = nullptr;
  QPushButton* cmdImprimirAnual = nullptr;
  QPushButton* cmdOtroContrib = nullptr;
  QPushButton* cmdPasajeDatos = nullptr;
  // Tab 1.
  QLineEdit* txtNIbrutos = nullptr;
  QLineEdit* txtAnioDDJJ = nullptr;
  QLineEdit* txtNroDDJJ = nullptr;
  QLabel* Label1 = nullptr;
  ui::NullableDateEdit* dpPeriodoDesde = nullptr;
  ui::NullableDateEdit* dpPeriodoHasta = nullptr;
  QLineEdit* txtDescripcion = nullptr;
  QPushButton* cmdAgregarC = nullptr;
  QPushButton* cmdModifC = nullptr;
  QPushButton* cmdBajasC = nullptr;
  QPushButton* cmdGrabarC = nullptr;
  QPushButton* cmdCancelarC = nullptr;
  // Tab 2: the taxable amounts (dcActividad, dcAlicuota, txtimponible_0 .. 11, txtUnidades_0 .. 11,
  // DataGrid2, cmdAgregarMI ...).
  declaraciones::PanelMontos* Montos = nullptr;
  // Tab 3.
  QList<ui::NullableDateEdit*> dpFecha;  // 0 to 11
  QList<QLineEdit*> txtOculta;           // 0 to 11: blank box shown over an empty payment date
  QList<QLineEdit*> txtDepositado;       // 0 to 11 the months, 12 other payments
  QLineEdit* txtTotal = nullptr;
  QPushButton* cmdModifP = nullptr;
  QPushButton* cmdGrabarP = nullptr;
  QPushButton* cmdCancelarP = nullptr;
  // Tab 4.
  ui::DataGrid* DataGrid3 = nullptr;
  ui::DataCombo* dcProveedor = nullptr;
  ui::DataCombo* dcModoCompra = nullptr;
  QPushButton* cmdAgregarPr = nullptr;
  QPushButton* cmdModifPr = nullptr;
  QPushButton* cmdBajasPr = nullptr;
  QPushButton* cmdGrabarPr = nullptr;
  QPushButton* cmdCancelarPr = nullptr;
  QPushButton* cmdProveedores = nullptr;  // opens the providers register
  // Tab 5: the withholdings (DataGrid4, txtAnticipo, dpFechaR ... cmdGrabarR, cmdCancelarR), and the
  // window's own button in the panel's row.
  declaraciones::PanelRetenciones* Retenciones = nullptr;
  QPushButton* cmdPasaje = nullptr;  // "Copiar Retenciones a otra DD.JJ."

  // The binders of the tabs 3 and 4 (over the recordsets their loaders run).
  ui::Binder* BinderPagos = nullptr;
  ui::Binder* BinderProveedores = nullptr;

  // ---- Window state.
  bool Modificando = false;
  QVariant MarcadorCabecera;  // the row current when a header edit began; none when the list was empty
  bool EsUltimaDDJJ = false;
  Edicion edicion = Edicion::Ninguna;

  // ---- Events.
  void Form_Load();
  void cmdOtroContrib_Click();
  void DataGrid1_RowColChange(int lastRow, int lastCol);
  void txtAnioDDJJ_LostFocus();
  void txtDepositado_LostFocus(int index);
  void dpFecha_Change(int index);
  void SSTab1_Click(int previousTab);
  void cmdSalir_Click();
  // Header tab.
  void cmdAgregarC_Click();
  void cmdModifC_Click();
  void cmdBajasC_Click();
  void cmdGrabarC_Click();
  void cmdCancelarC_Click();
  void cmdImprimirAnual_Click();
  void cmdPasajeDatos_Click() {}
  // Payments tab.
  void cmdModifP_Click();
  void cmdGrabarP_Click();
  void cmdCancelarP_Click();
  // Providers tab.
  void cmdAgregarPr_Click();
  void cmdModifPr_Click();
  void cmdBajasPr_Click();
  void cmdGrabarPr_Click();
  void cmdCancelarPr_Click();
  void cmdProveedores_Click();
  // Withholdings tab: the copy to another declaration of the year.
  void cmdPasaje_Click();

  // ---- Loaders.
  void Cargar_Cabeceras(bool pRecargar, bool pLimpiar);
  void Cargar_Montos_Imponibles();
  void Cargar_Pagos();
  void Cargar_Proveedores_DDJJ();
  void Cargar_Combo_Proveedores();

  // ---- Modes, captions and enabling.
  void Mostrar_DDJJ_Seleccionada();
  void Alternar_Habilitacion_DDJJ(bool modificando);
  void Titulo_Marcos_DDJJ(const QString& caption);
  void Habilitar_Meses_Imponibles();
  void Habilitar_Meses_Pagos();
  // Sets every control's enabled state from the mode, the chosen declaration and the rate.
  void Aplicar_Habilitacion();
  EstadoVentana Estado() const;

  // Tabs 0 and 1 on, tabs 2 to 5 when the taxpayer has a declaration (with the rest of the enabling).
  void Habilitar_Solapas_Segun_Cabeceras();

 protected:
  void reject() override;

 private:
  void Construir();
  QWidget* ConstruirCabeceras();
  QWidget* ConstruirCabecera();
  QWidget* ConstruirMontos();
  QWidget* ConstruirPagos();
  QWidget* ConstruirProveedores();
  QWidget* ConstruirRetenciones();
  // A panel's mode (amounts or withholdings): the window's edit, the frames' caption and every control's
  // state.
  void Seguir_Panel(core::PanelRegistro::Modo modo, Edicion agregar, Edicion modificar, const QString& tituloAgregar,
                    const QString& tituloModificar);
  void Conectar();
  // A validation refusal: a critical box titled "Atención", then the focus on the control.
  void Rechazar(const QString& mensaje, const QString& foco);
  // Starts an edit of a tab: its binder stops following the recordset, the controls are enabled for the
  // edit and the frames take the caption.
  void Empezar_Edicion(Edicion e, ui::Binder* binder, const QString& caption);
  // Back to the consult mode after a tab's Save or Cancel.
  void Terminar_Edicion();
  bool EnEdicionCabecera() const {
    return edicion == Edicion::AgregarCabecera || edicion == Edicion::ModificarCabecera;
  }
  // The chosen declaration's keys and period (none without a current header).
  bool HayCabecera() const;
  QVariantList ClaveCabecera() const;
  // A delete of the current row of a tab, after the question answered OK, on the shared connection;
  // its failure is shown with the error's description. False when the question was not answered OK:
  // then nothing was done and the caller leaves the tab as it is.
  bool Borrar(const QString& pregunta, const QString& sql, const QVariantList& params);
  static void Enfocar(QWidget* control);
  // Stores the header being edited (UPDATE, or INSERT with its payments row and the copy) in one
  // transaction; throws on failure with nothing stored.
  void Grabar_Cabecera();
  // Deletes the current declaration's rows from the seven tables in one transaction.
  void Borrar_Declaracion(const QVariant& anio, const QVariant& nro);
  // The blank header: year 0, number 0, both periods today, no description.
  void Cabecera_En_Blanco();
  // Leaves the header edit: the consult mode's caption and enabled states.
  void Salir_De_Edicion_Cabecera();
  void Enfocar_Solapa_Cabecera();

  bool cargando_ = false;           // the header list is being run again
};

}  // namespace annual
