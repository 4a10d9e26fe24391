#pragma once
// frmMigrarDatos ("Migrar Datos a otra DD.JJ."): copies every withholding of the annual declaration that
// frmHeadDDJJ shows (the source, remembered when the window opens) into another declaration of the same
// taxpayer and year that has none yet (the target, chosen in the grid). The grid lists the year's other
// declarations, the highest number first, through rsHeadDDJJAnual filtered; the annual window runs its
// list again when this window closes.
//
// The copy runs in one transaction: it reads the target's rows and the source's rows from the table
// itself, so a withholding whose agent is no longer on file still counts and is still copied, and a
// failure leaves the target as it was, ready for another try.
#include <QDialog>
#include <QVariant>

#include "platform/db/connection.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataGrid;
}

namespace annual {

// A declaration's keys.
struct ClaveDDJJ {
  QVariant nibrutos;
  QVariant anio;
  QVariant nro;
};

// Copies the source's withholdings into the target in one transaction. Returns false, writing nothing,
// when the target already holds withholdings; throws db::DbError (nothing written) on a failure.
bool CopiarRetenciones(db::Connection& cn, const ClaveDDJJ& origen, const ClaveDDJJ& destino);

class frmMigrarDatos : public QDialog {
  Q_OBJECT

 public:
  static const QString kCaption;  // "Migrar Datos a otra DD.JJ."

  // Opens over the current row of rsHeadDDJJAnual, the source.
  explicit frmMigrarDatos(QWidget* parent = nullptr);
  ~frmMigrarDatos() override;

  QGroupBox* Frame3 = nullptr;
  QLineEdit* txtAnioDDJJ = nullptr;
  QLineEdit* txtNroDDJJ = nullptr;
  QLabel* lblDDJJ = nullptr;
  QLabel* Label1 = nullptr;
  ui::DataGrid* DataGrid1 = nullptr;
  QPushButton* cmdGrabar = nullptr;
  QPushButton* cmdSalir = nullptr;

  void Form_Load();
  void cmdGrabar_Click();
  void cmdSalir_Click();

  const ClaveDDJJ& Origen() const { return origen_; }

 private:
  ClaveDDJJ origen_;
};

}  // namespace annual
