#pragma once
// Address entry, shared by every window that keeps an address: the taxpayer's fiscal and commercial
// addresses, a provider's address and a firm member's address.
//
// The locality is never typed: the look-up button opens frmAyudaLocalidades and copies the chosen
// locality, its postal code, sub-code and province into the address. The rest of the address has two
// layouts. For the one locality whose streets and barrios are catalogued (postal code 6300, sub-code 0)
// the street and the barrio are picked from lists (dcCalle, dcBarrio) and door, floor and flat are typed;
// every other locality gets a free-text domicile and barrio (txtDomicilio, txtBarrio). Both layouts show
// the locality and province (display only, always disabled), the look-up button and the new postal code.
// The postal code and sub-code live in two hidden boxes bound to the owner's columns.
//
// Domicilio is a helper object, not a widget: it finds (by name) or creates the address controls as
// children of the owner window, lays them out where the owner says, binds them to the owner's columns,
// and runs the layout rule, the look-up button, the locality search of a stored address and the
// composition of the domicile at save.
//
// Names, by suffix ("Fiscal", "Comercial" or "" for the provider and the firm member):
//
//   part                        control (suffix "Fiscal")       column (suffix "Fiscal")
//   postal code, sub-code       txtCodPostalFiscal (hidden),     CodPostalFiscal, CodSubPostalFiscal
//                               txtCodSubPostalFiscal (hidden)
//   locality, province          txtLocalidadFiscal,              - (never bound)
//                               txtProvinciaFiscal
//   look-up button "...."       cmdLocalidadF  (cmdLocalidadC, plain cmdLocalidad)
//   free layout                 txtDomicilioFiscal,              DomicilioFiscal,
//                               txtBarrioFiscal                  BarrioFiscal
//   catalogue layout            dcCalleFiscal, dcBarrioFiscal,   CalleFiscal, BarrioFiscalCod,
//                               txtPuertaFiscal, txtPisoFiscal,  PuertaFiscal, PisoFiscal, DptoFiscal
//                               txtDptoFiscal with the labels
//                               lblPuertaF, lblPisoF, lblDptoF (lblPuertaC... for "Comercial"; the plain
//                               address also uses lblPuertaF, lblPisoF, lblDptoF)
//   new postal code             txtCodPostalNFiscal              CodPostalNFiscal
//   captions                    lblLocalidadFiscal "Localidad:", lblProvinciaFiscal "Provincia:",
//                               lblDomicilioFiscal "Domicilio:", lblBarrioFiscal "Barrio:",
//                               lblCodPostalNFiscal "C.Postal Nuevo:"
//
// Only the taxpayer's table has barrio columns; a plain address (provider, firm member) has neither
// txtBarrio nor dcBarrio (nor their caption) unless the owner asks for them.
//
// The field controls that the helper creates start disabled, as the register windows' view mode has
// them: the owner's mode switch (ui::ToggleEnabledByKind) enables them with its other fields. After each
// switch the owner calls Deshabilitar_Visores(), because the locality and province boxes stay disabled
// in both modes. The look-up button is wired by the helper: the owner does not connect it again.
//
// Usage in an owner window (provider):
//
//   domicilio_ = new taxpayers::Domicilio(this, QString());     // plain names: txtDomicilio, dcCalle...
//   int fila = domicilio_->Construir(grid, 3);                  // rows 3.. of the window's QGridLayout
//   ...
//   // Enlazar_Controles, after running the command:
//   binder_->SetRecordset(&core::de().rsProveedores);
//   domicilio_->Enlazar(*binder_);
//   // Row display (grid moved):
//   domicilio_->BuscarLocalidad(core::de().rsProveedores);
//   // Add: domicilio_->LimpiarLocalidad();
//   // Save, after the window's own checks (domicilio_->EsCatalogo() tells which ones apply):
//   domicilio_->Componer();
//   binder_->Write(); rs.Update();
//
// The taxpayer window makes two: Domicilio(this, "Fiscal") on Frame1 and Domicilio(this, "Comercial")
// on Frame2; the two are independent.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Recordset;
}

namespace ui {
class Binder;
class DataCombo;
}

namespace taxpayers {

class Domicilio : public QObject {
  Q_OBJECT

 public:
  // The postal code and sub-code of the catalogued locality.
  static constexpr int kCodPostalCatalogo = 6300;
  static constexpr int kCodSubPostalCatalogo = 0;

  // `ventana` is the owner window: the controls are its children and the look-up opens over it.
  // `sufijo` is "Fiscal", "Comercial" or "" (see above). `conBarrio`: whether the owner's table has the
  // barrio columns; without the argument the taxpayer's addresses have them and a plain one has not.
  Domicilio(QWidget* ventana, const QString& sufijo);
  Domicilio(QWidget* ventana, const QString& sufijo, bool conBarrio);
  ~Domicilio() override;

  QString Sufijo() const { return sufijo_; }
  bool ConBarrio() const { return conBarrio_; }
  // The owner's column of an address part: "CodPostal" -> "CodPostalFiscal", "Barrio" -> "BarrioFiscal",
  // "BarrioCod" -> "BarrioFiscalCod"; the plain address keeps the base names.
  QString Columna(const QString& parte) const;

  // Lays the controls out in the owner's grid from row `fila`, using the columns `columna` (captions)
  // and `columna` + 1 (fields). Returns the first row after the address.
  int Construir(QGridLayout* grid, int fila = 0, int columna = 0);

  // Binds the postal code, sub-code, street, door, floor, flat, new postal code, domicile and, with
  // barrio columns, the barrio text and code to the owner's columns through its binder. The locality and
  // province boxes are never bound.
  void Enlazar(ui::Binder& binder);

  // A value of a postal code or sub-code as a number: a number as it is, a text by its leading number
  // ("6300" gives 6300, "" and "abc" give 0), Null as 0.
  static double Numero(const QVariant& valor);
  // The layout rule: the catalogue layout holds exactly for postal code 6300 with sub-code 0.
  static bool EsCatalogo(const QVariant& codPostal, const QVariant& codSubPostal);
  // Whether the address, by the texts of its hidden postal-code boxes, is in the catalogue layout.
  bool EsCatalogo() const;

  // Shows the controls of the layout that the postal code and sub-code call for and hides those of the
  // other; contents are never touched. The helper also applies it by itself whenever the hidden boxes
  // change (a locality chosen, the binding moving to another row).
  void Formato_Domicilio(const QVariant& codPostal, const QVariant& codSubPostal);

  // The look-up button: shows frmAyudaLocalidades; on a choice copies the locality, postal code,
  // sub-code and province into the address; either way applies the layout rule to the postal-code boxes.
  void cmdLocalidad_Click();

  // The locality of a stored address: applies the layout rule, runs BuscaLocalidadxCC and fills the
  // locality and province boxes (both empty when no locality has those codes).
  void BuscarLocalidad(const QVariant& codPostal, const QVariant& codSubPostal);
  // The same for the current row of the owner's recordset (its postal-code columns); without a current
  // row the locality and province boxes are emptied.
  void BuscarLocalidad(const db::Recordset& rs);

  // The composition at save: in the catalogue layout the domicile box receives the street's name, one
  // blank and the door, and the barrio box the barrio's name; in the free layout nothing changes. The
  // owner's binder then stores them.
  void Componer();

  // Empties the locality and province boxes (a new address).
  void LimpiarLocalidad();
  // Disables the locality and province boxes again (after the owner's mode switch).
  void Deshabilitar_Visores();

  // Every control of the address, captions included.
  QList<QWidget*> Controles() const;

  // The controls (null when the address has no such part: the barrio ones without barrio columns).
  QLineEdit* txtCodPostal = nullptr;
  QLineEdit* txtCodSubPostal = nullptr;
  QLabel* lblLocalidad = nullptr;
  QLineEdit* txtLocalidad = nullptr;
  QPushButton* cmdLocalidad = nullptr;
  QLabel* lblProvincia = nullptr;
  QLineEdit* txtProvincia = nullptr;
  QLabel* lblDomicilio = nullptr;
  QLineEdit* txtDomicilio = nullptr;
  ui::DataCombo* dcCalle = nullptr;
  QLabel* lblBarrio = nullptr;
  QLineEdit* txtBarrio = nullptr;
  ui::DataCombo* dcBarrio = nullptr;
  QLabel* lblPuerta = nullptr;
  QLineEdit* txtPuerta = nullptr;
  QLabel* lblPiso = nullptr;
  QLineEdit* txtPiso = nullptr;
  QLabel* lblDpto = nullptr;
  QLineEdit* txtDpto = nullptr;
  QLabel* lblCodPostalN = nullptr;
  QLineEdit* txtCodPostalN = nullptr;

 signals:
  // A locality was chosen in the look-up and copied into the address.
  void LocalidadElegida();

 private:
  template <typename T>
  T* Tomar(const QString& nombre, bool& creado);
  QLineEdit* Texto(const QString& base, int maximo, bool centrado = false);
  QLabel* Etiqueta(const QString& nombre, const QString& titulo);
  QString Nombre(const QString& base) const { return base + sufijo_; }
  void SeguirCodigos();

  QWidget* ventana_;
  QString sufijo_;
  bool conBarrio_;
};

}  // namespace taxpayers
