#pragma once
// frmActividadesxContribuyente ("Actividades por Contribuyente"): the economic activities of the active
// taxpayer (the current row of rsContribuyentes), one row of ActividadesContribuyente per code list and
// activity type, kept in the register window.
//
// An activity is a code of one activity code list (Nomenclador 1, 2 or 3), a type number (1 the main
// activity, any other a secondary one) and a start date with an optional end date. The taxpayer, the
// code list and the type number identify the row: the code list cannot change once saved, the type
// number can (Save looks for another row with the new number).
//
// Save checks, in screen order: code list, type, activity code, start date; the code list that the
// start year calls for (1999 or earlier: 1, 2000 to 2016: 2, 2017 or later: 3); a start not before the
// taxpayer's registration; a new type number not used by another activity of the code list; an end
// not before the start and not before the month of the last monthly advance declared for the activity.
//
// The activity code is checked against the code list when the focus leaves its box, except when the
// user is leaving the record with "Cancelar" (or "Salir"). A code that skipped the check that way and
// was not checked since is looked up by Save, so that no unknown code is ever written. An activity with
// declared amounts, annual or monthly, cannot be deleted; deleting the main activity warns that
// another one must be made main.
#include <QString>
#include <QVariant>

#include "shell/ventana_registro.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataCombo;
class NullableDateEdit;
}

namespace registers {

class frmActividadesxContribuyente : public core::VentanaRegistro {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 42;

  explicit frmActividadesxContribuyente(QWidget* parent = nullptr);

  // Opens the window modally over the active taxpayer (help context 0: the window's own) and unloads
  // it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0) { MostrarModal<frmActividadesxContribuyente>(parent, helpContext); }

  // The code list that an activity starting in that year belongs to.
  static int NomencladorDelAnio(int anio);

  ui::DataCombo* dcNomenclador = nullptr;
  QLineEdit* txtTipoActividad = nullptr;
  QLabel* lblTipoActividadAyuda = nullptr;  // "(1). Principal,  (Otro Nº). Secundaria"
  QLineEdit* txtActividad = nullptr;
  QPushButton* cmdAyudaActividad = nullptr;  // "...."
  QLineEdit* txtNombre = nullptr;            // the activity's name, always disabled
  ui::NullableDateEdit* dpFechaInicio = nullptr;
  ui::NullableDateEdit* dpFechaFinalizacion = nullptr;

  // True from "Agregar" until the new activity is saved or cancelled.
  bool Agregando = false;
  // The type number of the row when "Modificar" began.
  int TipoActividadAnterior = 0;

  void cmdGrabar_Click() override;
  void cmdCancelar_Click() override;
  void cmdAyudaActividad_Click();
  void txtActividad_LostFocus();
  void dcNomenclador_Change();

 protected:
  bool Validar() override;
  QString Confirmacion_Borrado() override;
  void Completar() override;
  bool Tiene_Datos_Relacionados() override;
  void Borrar_Registro() override;
  void Preparar_Nuevo() override;
  void Preparar_Modificacion() override;
  void Antes_De_Cancelar() override;
  void Tras_Enlazar() override;
  void DataGrid1_RowColChange(int lastRow, int lastCol) override;

 private:
  // The active taxpayer's number and registration date.
  static QVariant NIbrutosActivo();
  static QVariant FechaInscripcionActiva();
  // The code list chosen in the combo (Null when none).
  QVariant NomencladorElegido() const;
  void MostrarNombreDeFila();
  // Looks the typed code up in the chosen code list: shows its name, or refuses it with its message and
  // the focus back on the code box. Returns whether the code exists.
  bool Verificar_Actividad(const QVariant& nomenclador, qlonglong actividad);
  // The typed code's name in the description box without any message (empty when the list lacks it);
  // a code found needs no check at Save.
  void Mostrar_Nombre_Sin_Aviso();

  // The code box was left for "Cancelar" without its check, and the record is still being edited.
  bool actividadSinVerificar_ = false;
};

}  // namespace registers
