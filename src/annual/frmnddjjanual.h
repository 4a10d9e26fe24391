#pragma once
// frmNDDJJAnual ("Nueva DD.JJ. Anual"): the dialog that creates the header of a new annual declaration
// of the active taxpayer (the current row of rsContribuyentes): the original of a year, or its next
// rectification. Leaving the year box checks that the year has rates and numbers the declaration
// (highest number of that year + 1, or 0); Grabar checks the year against the taxpayer's registration
// and cessation, stores the header with its period and its empty payments row and, for a
// rectification, offers to copy the previous declaration's data, all in one transaction: after a
// failure nothing of it stays and the dialog stays open for another try.
//
// While it is shown rsHeadDDJJAnual holds the taxpayer's declarations; after a save its current row is
// the new header.
#include <QDialog>
#include <QString>
#include <functional>

#include "annual/reglas_ddjj.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace annual {

class frmNDDJJAnual : public QDialog {
  Q_OBJECT

 public:
  static const QString kCaption;  // "Nueva DD.JJ. Anual"

  explicit frmNDDJJAnual(QWidget* parent = nullptr);

  // Shows the dialog modally over the active taxpayer and unloads it; returns true when a declaration
  // was stored (rsHeadDDJJAnual's current row is then the new header), false on Cancelar.
  static bool Mostrar(QWidget* parent);

  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;         // "Año:"
  QLineEdit* txtAnioDDJJ = nullptr;
  QLabel* lblFieldLabel = nullptr;  // "Nº DDJJ:"
  QLineEdit* txtNroDDJJ = nullptr;
  QLabel* Label2 = nullptr;         // "Original" or "Rectificativa"
  QPushButton* cmdGrabar = nullptr;
  QPushButton* cmdCancelar = nullptr;

  void Form_Load();
  void Enlazar_Cabecera_Nueva();
  void txtAnioDDJJ_LostFocus();
  void cmdGrabar_Click();
  void cmdCancelar_Click();

  // Whether the last Grabar stored a declaration.
  bool Grabada() const { return grabada_; }

 protected:
  void reject() override;

 private:
  // The year rules: rates for the year, then the number. False (message shown) when the year has no
  // rates.
  bool Numerar(int anio);
  void Rechazar(const QString& mensaje);

  bool grabada_ = false;
};

}  // namespace annual
