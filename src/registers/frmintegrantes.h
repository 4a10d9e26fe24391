#pragma once
// frmIntegrantes ("Integrantes de Firma"): the members of the active taxpayer's firm (the current row of
// rsContribuyentes), one row of IntegrantesFirma per document type and number, kept in the register
// window.
//
// A member has a document (type and number: the row's key), a name, an address entered through the
// shared address entry (locality from the look-up; street and door for the catalogued locality, a typed
// domicile elsewhere), a position in the firm and a marital status; a married member also has the
// spouse's name and document. Document types 20 to 33 are C.U.I.T. prefixes: the type code followed by
// the nine digits of the number must then pass the C.U.I.T. check digit. Document numbers are stored as
// their digits (a whole number), and the delete finds the row by its key with bound values.
//
// A single-owner firm (TipoEmpresa 1) keeps exactly its owner, whose row the taxpayer register writes
// from the taxpayer's own data: once that row exists, adding, modifying and deleting members are
// refused here.
#include <QString>
#include <QVariant>

#include "shell/ventana_registro.h"

class QLabel;
class QLineEdit;

namespace taxpayers {
class Domicilio;
}

namespace ui {
class DataCombo;
class MaskedEdit;
}

namespace registers {

class frmIntegrantes : public core::VentanaRegistro {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 47;
  static constexpr int kEstadoCivilCasado = 2;
  static constexpr int kEmpresaUnipersonal = 1;

  explicit frmIntegrantes(QWidget* parent = nullptr);

  // Opens the window modally over the active taxpayer (help context 0: the window's own) and unloads
  // it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0) { MostrarModal<frmIntegrantes>(parent, helpContext); }


  ui::DataCombo* dcTipoDoc = nullptr;
  ui::MaskedEdit* txtNroDoc = nullptr;  // "########-#"
  QLineEdit* txtNombre = nullptr;
  taxpayers::Domicilio* domicilio = nullptr;  // txtLocalidad, cmdLocalidad, txtDomicilio, dcCalle ...
  QLineEdit* txtCargo = nullptr;
  ui::DataCombo* dcEstadoCivil = nullptr;
  QLabel* lblNombreC = nullptr;  // "Nombre Conyuge:"
  QLineEdit* txtNombreC = nullptr;
  QLabel* Label44 = nullptr;  // "Doc. Conyuge:"
  ui::DataCombo* dcTipoDocC = nullptr;
  ui::MaskedEdit* txtNroDocC = nullptr;  // "########-#"

  void cmdAgregar_Click() override;
  void cmdLocalidad_Click();
  void Formato_Domicilio(const QVariant& codPostal, const QVariant& codSubPostal);
  void dcEstadoCivil_Change();

 protected:
  bool Validar() override;
  QString Confirmacion_Borrado() override;
  void Completar() override;
  bool Rechaza_Modificar() override;
  bool Rechaza_Borrar() override;
  void Borrar_Registro() override;
  void Preparar_Nuevo() override;
  void Antes_De_Cancelar() override;
  void Tras_Enlazar() override;
  void DataGrid1_RowColChange(int lastRow, int lastCol) override;

 private:
  static QVariant NIbrutosActivo();
  // A single-owner firm whose member is already present.
  bool UnipersonalConIntegrante() const;
  // Shows (or hides) the spouse's controls and their captions.
  void MostrarConyuge(bool casado);
};

}  // namespace registers
