#pragma once
// frmContribuyente ("Contribuyentes - Régimen General"): the taxpayer register. One row of the table
// Contribuyentes per taxpayer, browsed in the grid of the first tab and edited on three tabs of fields.
// The window works on the shared recordset rsContribuyentes, whose current row is the program's active
// taxpayer: whatever row is current when the window closes is the taxpayer the rest of the program sees.
//
// It opens in one of two modes, given to it by whoever opens it (core::ModoVentana): as the register
// (Add, "Mod./Baja", Delete, Save and Cancel shown) or as a picker (only browsing, Select and Exit).
// Select makes the browsed row the active taxpayer (panel 1 of the main window and the menu gating);
// Exit returns to the row that was current at opening (or the last one saved or modified).
//
// Tabs of SSTab1: 0 "Contribuyentes" (DataGrid1), 1 "Datos Fiscales" (Frame1: identity, tax data and
// the fiscal address), 2 "Datos Comerciales" (Frame2: trade name and commercial address), 3 "Datos
// Generales" (Frame3: company data, owner and spouse, cessation; Frame4: the signer of the declarations).
//
// Dependent fields: several fields exist only for some taxpayers (the owner's document of a one-owner
// firm, the spouse of a married owner, the date of the firm's state, the withholding flag of an agent,
// the cause of a cessation). In view mode only what is shown and hidden follows the current row (the row
// display); the change rules, which also write into the record being edited, run only on the user's
// changes in edit mode, so browsing never changes a stored taxpayer.
//
// The owner and spouse fields are not bound: they show the firm member whose Cargo is 'Titular' (the
// first member in name order when none is), and Save writes that member's row.
//
// Save checks the form in screen order and writes everything of one save (the taxpayer row, the owner's
// row, the provisional number reserved, members and activities carried to a replaced number) in one
// transaction: a failure leaves the database as it was and the window in edit mode with everything typed.
#include <QString>
#include <QVariant>

#include "shell/ventana_registro.h"
#include "shell/ventanas.h"
#include "taxpayers/reglas_contribuyente.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataCombo;
class MaskedEdit;
class NullableDateEdit;
}  // namespace ui

namespace taxpayers {

class Domicilio;

class frmContribuyente : public core::VentanaRegistro {
  Q_OBJECT

 public:
  // F1 topic as the picker; the main menu opens the register with 12.
  static constexpr int kHelpContext = 30;
  static constexpr int kHelpContextRegistro = 12;

  static const QString kCaption;                  // "Contribuyentes - Régimen General"
  static const QString kTituloConsultar;          // "  Consultar Contribuyente  "
  static const QString kTituloAgregar;            // "  Agregar Contribuyente  "
  static const QString kTituloModificar;          // "  Modificar Contribuyente  "
  static const QString kCaptionProvisorio;        // "Nº Ing.Brutos p/Inscripción"
  static const QString kCaptionNumeroReal;        // "Cambio p/Nº Real"
  static const QString kRecuerdeProvisorio;       // "¡¡ Recuerde !!  El Nº de Inscripción asignado ..."
  static const QString kSinNumerosProvisorios;    // no free provisional number is left
  static const QString kConfirmaBorrado;          // "¿Confirma el Borrado del Contribuyente con ..."
  static const QString kTituloBorrado;            // "Borrado de Contribuyentes"
  static const QString kExistente;                // "Atención !!!  Contribuyente Existente"
  static const QString kRecuerdeCompletar;        // "Recuerde !!  Para completar la carga ..."

  explicit frmContribuyente(QWidget* parent = nullptr, core::ModoVentana modo = core::ModoVentana::Registro);
  ~frmContribuyente() override;

  // Opens the window modally in the given mode and unloads it when it closes. helpContext 0: the
  // window's own topic. Returns QDialog::Accepted when a taxpayer was selected.
  static int Mostrar(QWidget* parent, core::ModoVentana modo, int helpContext = 0);

  // The mode it was opened in.
  core::ModoVentana Modo() const { return modo_; }

  // ---- Controls (objectName = member name).
  QTabWidget* SSTab1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QGroupBox* Frame4 = nullptr;

  // Tab 1.
  ui::MaskedEdit* txtNIbrutos = nullptr;
  QPushButton* cmdNIBrutosFicticio = nullptr;
  QLineEdit* txtNombre = nullptr;
  ui::MaskedEdit* txtCuit = nullptr;
  ui::DataCombo* dcTipoIva = nullptr;
  QCheckBox* chkSicop = nullptr;
  Domicilio* DomicilioFiscal = nullptr;
  QLineEdit* txtTeFiscal = nullptr;
  // Tab 2.
  QLineEdit* txtNombreFantasia = nullptr;
  Domicilio* DomicilioComercial = nullptr;
  QLineEdit* txtTeComercial = nullptr;
  // Tab 3.
  ui::DataCombo* dcTipoEmpresa = nullptr;
  ui::NullableDateEdit* dpFechaInscripcion = nullptr;
  ui::DataCombo* dcEstadoCivil = nullptr;
  QLineEdit* txtCantidadSucursales = nullptr;
  ui::MaskedEdit* txtNroAgenteRetencion = nullptr;
  QCheckBox* chkEfectuaRetenciones = nullptr;
  ui::DataCombo* dcEstadoFirma = nullptr;
  ui::NullableDateEdit* dpFechaEstadoFirma = nullptr;
  ui::DataCombo* dcTipoIngreso = nullptr;
  ui::NullableDateEdit* dpFechaCese = nullptr;
  ui::DataCombo* dcCausaCese = nullptr;
  ui::DataCombo* dcTD = nullptr;          // owner's document type (unbound)
  ui::MaskedEdit* txtND = nullptr;        // owner's document number (unbound)
  QLineEdit* txtConyuge = nullptr;        // spouse's name (unbound)
  ui::DataCombo* dcTipoDocC = nullptr;    // spouse's document type (unbound)
  ui::MaskedEdit* txtNroDocC = nullptr;   // spouse's document number (unbound)
  QLineEdit* txtSuscriptor = nullptr;
  ui::DataCombo* dcTipoDocS = nullptr;
  QLineEdit* txtNroDocS = nullptr;
  QLineEdit* txtEnCaracter = nullptr;
  // Labels that the rules show and hide (besides lblFieldLabel_20 and lblFieldLabel_23).
  QLabel* lblDocIF = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* lblNombreConyuge = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;

  // ---- Form state.
  // The taxpayer that Cancel, Exit and the end of Save and Delete return to (0: none).
  qint64 NIbrutosRetorno = 0;
  // True while a new taxpayer is being added.
  bool Agregando = false;
  // The displayed row's number before any edit (0 while adding); Save compares it to renumber.
  qint64 NIbrutosAnterior = 0;

  // ---- Handlers.
  void cmdBorrar_Click() override;
  void cmdGrabar_Click() override;
  void cmdCancelar_Click() override;
  void cmdSeleccion_Click() override;
  void cmdSalir_Click() override;
  void cmdNIBrutosFicticio_Click();

  // The change rules (run by the controls' change events in edit mode only).
  void dcTipoEmpresa_Change();
  void dcEstadoCivil_Change();
  void dcEstadoFirma_Change();
  void txtNroAgenteRetencion_Change();
  void dpFechaCese_Change();
  void dpFechaInscripcion_Change();
  void dcTD_Change();
  void txtND_Change();

  // The row display: shows and hides the dependent fields for the current row and fills the unbound
  // ones (owner, spouse, localities).
  void DataGrid1_RowColChange(int lastRow, int lastCol) override;

  // Tabs 1 to 3 are enabled while the register has rows (or a new one is being added).
  void Habilitar_Solapas();
  // The caption of Frame1, Frame2 and Frame3.
  void Titulo_Marcos(const QString& caption);

 protected:
  bool Validar() override;
  QString Confirmacion_Borrado() override;
  void Preparar_Nuevo() override;
  void Preparar_Modificacion() override;
  void Antes_De_Cancelar() override;
  void Tras_Enlazar() override;
  void Titulo(const QString& caption) override;

 private:
  class Silencio;  // code is setting controls: the change rules stay quiet

  void Construir();
  void ConstruirSolapaFiscal();
  void ConstruirSolapaComercial();
  void ConstruirSolapaGeneral();
  void ConectarReglas();

  // Whether a change event is the user's change of a record being edited.
  bool ReglasActivas() const;
  // The enabled states that depend on the record (Add and Modify).
  void Habilitar_Dependientes();
  // View mode after Save or Cancel: every field disabled, whatever the rules had left.
  void Deshabilitar_Campos();
  // The firm member whose data the owner and spouse fields show: the 'Titular', else the first one.
  // Leaves rsIntegrantesFirma on it; false when the taxpayer has no members.
  bool Posicionar_Titular();
  // Makes NIbrutosRetorno current (the first row when it is gone).
  void Buscar_Retorno();
  // The lowest provisional number from `desde` upwards that no taxpayer has (0 when none is left).
  qint64 Numero_Provisorio_Libre(qint64 desde);

  // Save, in steps.
  void Grabar_Filas(qint64 numero, bool& mostrarRecuerde);
  void Grabar_Titular(qint64 anterior);
  void Insertar_Titular(qint64 numero);
  // The form gathered for the save's checks (a refusal is shown by core::MostrarRechazo).
  FichaContribuyente Ficha() const;
  // What the dependent fields depend on, read from the controls of the record being edited.
  DatosDependientes DatosActuales();

  // Values as the rules and checks read them: a Null or non-numeric value counts as 0.
  static qint64 Numero(const QVariant& valor);
  static qint64 Codigo(const ui::DataCombo* combo);     // the chosen row's code
  static bool Vacio(const ui::DataCombo* combo);        // no row chosen
  static qint64 Digitos(const ui::MaskedEdit* box);     // the number typed in a masked box
  // A document number as nine characters, right-aligned with leading blanks ("" for Null).
  static QString Nueve(const QVariant& numero);
  static bool EsTitular(const QVariant& cargo);

  core::ModoVentana modo_;
  int silencio_ = 0;
  // The provisional number that the button put into the number box in this edit (0: none).
  qint64 provisorioDelBoton_ = 0;
};

}  // namespace taxpayers
