#pragma once
// frmHeadDDJJm ("Declaración Jurada Mensual"): the monthly advances of the active taxpayer under one of
// its annual declarations.
//
// Tab "DD.JJ. Anual" lists the taxpayer's annual declarations (the latest of the most recent year first)
// and offers another taxpayer and a new annual declaration (the dialog frmNDDJJAnual, opened by its form
// name). Tab "DD.JJ. Mensual" lists the advances of the chosen declaration and adds and deletes them: the
// first advance of a month is number 0 ("Original"); a later one takes the next number ("Rectificativo")
// and may be added only once the newest one was posted. Tab "Monto Imponible" is the declarations'
// amounts panel (declaraciones::PanelMontos, Montos): the chosen advance's taxable amount per activity
// and rate (activities running in that month only); tab "Ret./Percep." the withholdings of the advance's
// month, which every version of the month shares (the withholdings panel, declaraciones::PanelRetenciones,
// declared in the advance of the header's box txtAnticipo). The annual window places both panels too.
//
// Everything lives in the data environment's recordsets, which stay positioned after the window closes:
// rsHeadDDJJAnual's current row is the chosen declaration, rsHeadDDJJMensual's the chosen advance. The
// main window's second status bar shows both while the window is open.
//
// What accepts input follows from the window's state (the edit open, what is chosen): the table of
// monthly::Habilitacion (reglas_habilitacion.h), applied by Aplicar_Habilitacion. Changes are allowed
// only on the latest declaration of its year and the newest version of a month (Habilitar_Operaciones).
// A posted advance refuses changes to its amounts and its deletion; its month's withholdings stay
// editable.
#include <QDialog>
#include <QString>
#include <QVariant>

#include "monthly/reglas_habilitacion.h"
#include "platform/db/recordset.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace core {
class PanelRegistro;
}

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

namespace monthly {

class frmHeadDDJJm : public QDialog {
  Q_OBJECT

 public:
  static const QString kCaption;  // "Declaración Jurada Mensual"

  explicit frmHeadDDJJm(QWidget* parent = nullptr);
  ~frmHeadDDJJm() override;

  // Opens the window modally on the active taxpayer and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0);

  // ---- Controls.
  QTabWidget* SSTab1 = nullptr;
  // Tab 0
  ui::DataGrid* DataGrid1 = nullptr;
  QPushButton* cmdOtroContrib = nullptr;
  QPushButton* cmdNDDJJ = nullptr;
  // Tab 1
  ui::DataGrid* DataGrid3 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtAnticipo = nullptr;
  QLineEdit* txtNroAnticipo = nullptr;
  QLabel* Label4 = nullptr;
  QPushButton* cmdAgregar = nullptr;
  QPushButton* cmdBorrar = nullptr;
  QPushButton* cmdGrabar = nullptr;
  QPushButton* cmdCancelar = nullptr;
  QPushButton* cmdActualiza = nullptr;
  QPushButton* cmdImprimirAnticipo = nullptr;
  // Tab 2: the taxable amounts (DataGrid2, Frame2, dcActividad, txtDetAct, dcAlicuota, txtimponible,
  // txtUnidades, cmdAgregarMI ...).
  declaraciones::PanelMontos* Montos = nullptr;
  // Tab 3: the withholdings panel (DataGrid4, dpFechaR ... cmdGrabarR, cmdCancelarR) that the annual
  // window places too; its frame is Frame3.
  declaraciones::PanelRetenciones* Retenciones = nullptr;
  QGroupBox* Frame3 = nullptr;

  QPushButton* cmdSalir = nullptr;

  // ---- Window-level values.
  bool EsUltimaDDJJ = false;
  bool EsUltimoAnticipo = false;

  // ---- Handlers (the controls call them through ui::Connect and the On... wirings, which show an error
  // that escapes one; public so that the program's other windows and the tests reach the same code).
  void cmdOtroContrib_Click();
  void cmdNDDJJ_Click();
  void cmdActualiza_Click();
  void cmdImprimirAnticipo_Click();
  void cmdAgregar_Click();
  void txtAnticipo_LostFocus();
  void cmdGrabar_Click();
  void cmdCancelar_Click();
  void cmdBorrar_Click();
  void cmdSalir_Click();

  // ---- Loaders and modes.
  void Cargar_DDJJ_Anuales();
  void Cargar_Anticipos();
  void Cargar_Montos_Imponibles();
  void RefrescaAlicuota();
  void Mostrar_Seleccion();
  // Between browsing (Edicion::Ninguna) and an edit; the controls follow.
  void Alternar_Textos(Edicion edicion);
  // The tabs, or the frames, follow the window's state (the edit open, whether there are declarations and
  // advances); the other controls keep theirs.
  void Habilitar_Tabs();
  void Habilitar_Marcos();
  void Habilitar_Operaciones();
  // Sets the controls of the enabling table from the window's state: all of them, or those whose name
  // begins with `parte` ("tab_" the tabs, "Frame" the frames).
  void Aplicar_Habilitacion(const QString& parte = QString());
  EstadoMensual Estado();
  Edicion EdicionEnCurso() const { return edicion_; }

  // Posting after a print (see afectacion.h), with the answer the payment form left.
  void AfectarDDJJMensual(int& pRespuesta);

 public slots:
  // Escape and the close box: "Salir" while browsing; nothing while an edit is open.
  void reject() override;

 private:
  void Construir();
  QWidget* ConstruirTabAnual();
  QWidget* ConstruirTabMensual();
  QWidget* ConstruirTabMontos();
  QWidget* ConstruirTabRetenciones();
  void Conectar();
  void Form_Load();
  void SSTab1_Click(int tab);
  void DataGrid1_RowColChange();
  void DataGrid3_RowColChange();
  // A panel's mode (amounts or withholdings): while it edits, only its tab and frame (and no way out).
  void Seguir_Panel(const core::PanelRegistro* panel, Edicion edicion);
  // A refusal: a critical box titled "Atención", then the focus on the control (when there is one).
  void Rechazar(const QString& mensaje, QWidget* foco);
  void EnfocarFecha(ui::NullableDateEdit* fecha);
  // A whole-number column at the recordset's current row; 0 without one.
  static qint64 Numero(const db::Recordset& rs, const QString& column);
  bool AnticipoAfectado() const;
  bool HayAnuales() const;
  bool HayAnticipos() const;
  // Whether the chosen advance may be attached or detached by hand.
  bool Puede_Actualizar();

  ui::Binder* binderAnticipo_ = nullptr;
  bool hayPosicionGuardada_ = false;
  db::Recordset::Bookmark PosicionGuardada = 0;
  Edicion edicion_ = Edicion::Ninguna;
  bool numeracionRechazada_ = false;  // the month typed for a new advance may not take a new version
  bool cargando_ = false;        // a loader is moving the recordsets: the grids' handlers wait
};

}  // namespace monthly
