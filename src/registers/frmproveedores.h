#pragma once
// frmProveedores ("Proveedores"): the providers that taxpayers name in their annual declarations, one row
// of the table Proveedores per provider code, kept in the register window.
//
// A provider has a code, a name (which never holds "-"), an address entered through the shared address
// entry (locality from the look-up; street, door, floor and flat for the catalogued locality 6300/0, a
// free domicile for every other), the new-style postal code, the gross-income registration number and
// the C.U.I.T. (stored with the mask's hyphens, "##-########-#").
//
// Save checks, in screen order: code, name, locality, then the domicile (free layout) or the street and
// the door (catalogue layout), a registration number of at least 6 characters and a C.U.I.T. that passes
// Valida_Cuit (an empty or partly typed one is refused). In the catalogue layout the stored domicile is
// the street's name, a blank and the door. After a save the list is re-sorted by name and the saved row
// stays current. A provider named in any declaration cannot be deleted. "Buscar" finds the first
// provider whose name begins with the typed text, taken literally.
#include <QString>

#include "shell/ventana_registro.h"

class QLineEdit;

namespace ui {
class MaskedEdit;
}

namespace taxpayers {
class Domicilio;
}

namespace registers {

class frmProveedores : public core::VentanaRegistro {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 38;

  explicit frmProveedores(QWidget* parent = nullptr);

  // Opens the window modally (help context 0: the window's own) and unloads it when it closes.
  static void Mostrar(QWidget* parent, int helpContext = 0) { MostrarModal<frmProveedores>(parent, helpContext); }

  QLineEdit* txtProveedor = nullptr;
  QLineEdit* txtNombre = nullptr;
  QLineEdit* txtNIbrutos = nullptr;
  ui::MaskedEdit* txtCuit = nullptr;

  // The address entry (txtLocalidad, txtProvincia, cmdLocalidad, txtDomicilio, dcCalle, txtPuerta,
  // txtPiso, txtDpto, txtCodPostalN and the hidden txtCodPostal, txtCodSubPostal).
  taxpayers::Domicilio* Domicilio() const { return domicilio_; }

 protected:
  bool Validar() override;
  void Completar() override;
  QString Confirmacion_Borrado() override;
  bool Tiene_Datos_Relacionados() override;
  void Preparar_Nuevo() override;
  void Tras_Enlazar() override;
  // The row display: the address layout and the locality and province of the current provider.
  void DataGrid1_RowColChange(int lastRow, int lastCol) override;

 private:
  taxpayers::Domicilio* domicilio_ = nullptr;
};

}  // namespace registers
