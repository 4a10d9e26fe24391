// Save of the taxpayer window: the checks in screen order, the composed catalogue addresses, and the
// writes of one save (the taxpayer row, the owner's row of a one-owner firm, the provisional number
// reserved, members and activities carried to a replaced number) in one transaction.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <exception>

#include "core/dataenvironment.h"
#include "shell/frmmenu.h"
#include "shell/rutinas_comunes.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "taxpayers/domicilio.h"
#include "platform/sys/val.h"
#include "platform/sys/variant.h"
#include "taxpayers/frmcontribuyente.h"
#include "taxpayers/reglas_contribuyente.h"

namespace taxpayers {

using core::de;

namespace {

// The C.U.I.T. as it is stored: two digits, "-", eight digits, "-", the check digit. A taxpayer without
// C.U.I.T. stores the two hyphens alone.
QString CuitAlmacenado(const QString& digitos) {
  return digitos.left(2) + QLatin1Char('-') + digitos.mid(2, 8) + QLatin1Char('-') + digitos.mid(10, 1);
}

qint64 Entero(const QString& texto) { return sys::ValEntero(texto); }

// A combo's chosen code; empty when no row is chosen.
std::optional<qint64> CodigoElegido(const ui::DataCombo* combo) {
  const QVariant v = combo->BoundValue();
  if (sys::IsNullValue(v)) return std::nullopt;
  return sys::ValEntero(v);
}

DomicilioFicha FichaDe(const Domicilio* d) {
  DomicilioFicha f;
  f.localidad = d->txtLocalidad->text();
  f.catalogo = d->EsCatalogo();
  f.domicilio = d->txtDomicilio->text();
  f.calleElegida = !sys::IsNullValue(d->dcCalle->BoundValue());
  f.puerta = d->txtPuerta->text();
  return f;
}

}  // namespace

FichaContribuyente frmContribuyente::Ficha() const {
  FichaContribuyente f;
  f.nibrutos = txtNIbrutos->ClipText();
  f.verificaInscripcion = cmdNIBrutosFicticio->text() != kCaptionNumeroReal;
  f.nombre = txtNombre->text();
  f.fiscal = FichaDe(DomicilioFiscal);
  f.tipoIva = CodigoElegido(dcTipoIva);
  f.cuit = txtCuit->ClipText();
  f.comercial = FichaDe(DomicilioComercial);
  f.tipoEmpresa = CodigoElegido(dcTipoEmpresa);
  f.fechaInscripcion = dpFechaInscripcion->IsNull() ? QDate() : dpFechaInscripcion->Date();
  f.estadoCivil = CodigoElegido(dcEstadoCivil);
  f.conyuge = txtConyuge->text();
  f.tipoDocConyuge = CodigoElegido(dcTipoDocC);
  f.nroDocConyuge = txtNroDocC->ClipText();
  f.estadoFirma = CodigoElegido(dcEstadoFirma);
  f.fechaEstadoFirma = dpFechaEstadoFirma->IsNull() ? QDate() : dpFechaEstadoFirma->Date();
  f.nroAgenteRetencion = txtNroAgenteRetencion->ClipText();
  f.tipoIngreso = CodigoElegido(dcTipoIngreso);
  f.tipoDocTitular = CodigoElegido(dcTD);
  f.nroDocTitular = txtND->ClipText();
  f.fechaCese = dpFechaCese->IsNull() ? QDate() : dpFechaCese->Date();
  f.causaCese = CodigoElegido(dcCausaCese);
  f.suscriptor = txtSuscriptor->text();
  f.enCaracter = txtEnCaracter->text();
  f.tipoDocSuscriptor = CodigoElegido(dcTipoDocS);
  f.nroDocSuscriptor = Entero(txtNroDocS->text());
  return f;
}

// The checks in screen order (reglas_contribuyente.h); the first that fails shows its message and sends
// the user to its tab and control. Between the checks of the company data and those of the owner, the
// catalogue addresses are composed.
bool frmContribuyente::Validar() {
  if (const auto r = VerificaDatos(Ficha())) return core::MostrarRechazo(this, *r);
  DomicilioFiscal->Componer();
  DomicilioComercial->Componer();
  if (const auto r = VerificaTitularYSuscriptor(Ficha())) return core::MostrarRechazo(this, *r);
  return true;
}

// ---------------------------------------------------------------- writes

void frmContribuyente::Insertar_Titular(qint64 numero) {
  de().cn.Execute(
      QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, CodPostal, CodSubPostal, "
                     "Calle, Puerta, Piso, Dpto, CodPostalN, Domicilio, Cargo, EstadoCivil, TipoDocC, NroDocC, "
                     "NombreC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {numero, Codigo(dcTD), Digitos(txtND), txtNombre->text(), Entero(DomicilioFiscal->txtCodPostal->text()),
       Entero(DomicilioFiscal->txtCodSubPostal->text()), Codigo(DomicilioFiscal->dcCalle),
       DomicilioFiscal->txtPuerta->text(), DomicilioFiscal->txtPiso->text(), DomicilioFiscal->txtDpto->text(),
       DomicilioFiscal->txtCodPostalN->text(), DomicilioFiscal->txtDomicilio->text(), QStringLiteral("Titular"),
       Codigo(dcEstadoCivil), Codigo(dcTipoDocC), Digitos(txtNroDocC), txtConyuge->text()});
}

// The owner's row of a one-owner firm that already has members follows the form: the member whose Cargo
// is 'Titular' (or, when none is, the member with the owner's document); it is inserted when missing.
// No other member is touched.
void frmContribuyente::Grabar_Titular(qint64 anterior) {
  db::Connection& cn = de().cn;
  const QString campos = QStringLiteral(
      "UPDATE IntegrantesFirma SET Nombre = ?, CodPostal = ?, CodSubPostal = ?, Calle = ?, Puerta = ?, Piso = ?, "
      "Dpto = ?, CodPostalN = ?, Domicilio = ?, EstadoCivil = ?, NombreC = ?, TipoDocC = ?, NroDocC = ? ");
  const QVariantList valores = {
      txtNombre->text(), Entero(DomicilioFiscal->txtCodPostal->text()),
      Entero(DomicilioFiscal->txtCodSubPostal->text()), Codigo(DomicilioFiscal->dcCalle),
      DomicilioFiscal->txtPuerta->text(), DomicilioFiscal->txtPiso->text(), DomicilioFiscal->txtDpto->text(),
      DomicilioFiscal->txtCodPostalN->text(), DomicilioFiscal->txtDomicilio->text(), Codigo(dcEstadoCivil),
      txtConyuge->text(), Codigo(dcTipoDocC), Digitos(txtNroDocC)};
  int filas = cn.Execute(campos + QStringLiteral("WHERE NIbrutos = ? AND UPPER(TRIM(Cargo)) = 'TITULAR'"),
                         valores + QVariantList{anterior});
  if (filas == 0) {
    filas = cn.Execute(campos + QStringLiteral("WHERE NIbrutos = ? AND TipoDoc = ? AND NroDoc = ?"),
                       valores + QVariantList{anterior, Codigo(dcTD), Digitos(txtND)});
  }
  // Inserted under the number the members have now; the renumbering that follows carries it along.
  if (filas == 0) Insertar_Titular(anterior);
}

void frmContribuyente::Grabar_Filas(qint64 numero, bool& mostrarRecuerde) {
  db::Recordset& rs = Registros();
  db::Connection& cn = de().cn;
  // A failed save dropped the new row with its transaction: it is opened again, and the controls, which
  // kept everything typed, are written into it once more.
  if (Agregando && rs.EditMode() != db::adEditAdd) rs.AddNew();
  Binder1->Write();
  rs.SetValue(QStringLiteral("Cuit"), CuitAlmacenado(txtCuit->ClipText()));
  // A cessation date unticked before the save leaves no cause behind, whatever the hidden combo holds.
  rs.SetValue(QStringLiteral("CausaCese"),
              CausaCeseGrabada(dpFechaCese->IsNull() ? QDate() : dpFechaCese->Date(), CodigoElegido(dcCausaCese)));
  rs.Update();  // a number that already exists fails here

  const qint64 anterior = NIbrutosAnterior;
  const bool unipersonal = Dependientes(DatosActuales()).documentoTitular;
  const bool hayIntegrantes =
      !Agregando &&
      Panel().ExistenFilas(QStringLiteral("SELECT * FROM IntegrantesFirma WHERE NIbrutos = ?"), {anterior});
  if (!hayIntegrantes) {
    if (unipersonal) Insertar_Titular(numero);
    // The provisional number offered by the button in this edit is now taken.
    if (Agregando && provisorioDelBoton_ != 0 && numero == provisorioDelBoton_) {
      cn.Execute(QStringLiteral("UPDATE TSParametros SET Valor = ? WHERE Tipo = 1 AND (Valor IS NULL OR Valor <= ?)"),
                 {numero + 1, numero});
    }
    mostrarRecuerde = true;
  } else if (unipersonal) {
    Grabar_Titular(anterior);
  }

  // A provisional number replaced by the real one: members and activities follow the taxpayer.
  if (!Agregando && anterior != 0 && anterior != numero) {
    cn.Execute(QStringLiteral("UPDATE IntegrantesFirma SET NIbrutos = ? WHERE NIbrutos = ?"), {numero, anterior});
    cn.Execute(QStringLiteral("UPDATE ActividadesContribuyente SET NIbrutos = ? WHERE NIbrutos = ?"),
               {numero, anterior});
  }
}

void frmContribuyente::cmdGrabar_Click() {
  if (!Panel().EnEdicion()) return;
  if (!Validar()) return;

  if (txtCantidadSucursales->text().isEmpty()) txtCantidadSucursales->setText(QStringLiteral("0"));
  if (txtNroAgenteRetencion->IsEmpty()) txtNroAgenteRetencion->SetText(QStringLiteral("0"));
  const qint64 numero = Digitos(txtNIbrutos);

  db::Recordset& rs = Registros();
  db::Connection& cn = de().cn;
  bool mostrarRecuerde = false;
  bool fallo = false;
  bool duplicado = false;
  QString error;
  try {
    db::Transaction tx(cn);
    Grabar_Filas(numero, mostrarRecuerde);
    tx.Commit();
  } catch (const db::DbError& e) {
    fallo = true;
    duplicado = e.IsDuplicateKey();
    error = e.Description();
  } catch (const std::exception& e) {
    fallo = true;
    error = sys::TextoDe(e);
  }
  if (fallo) {
    // Nothing of this save stays (the guard rolled it back); the record stays in edit with everything
    // typed. A rollback that failed adds its text to the box.
    error = db::WithRollbackFailures(error);
    try {
      if (Agregando && rs.EditMode() != db::adEditAdd) rs.AddNew();
    } catch (const db::DbError& e) {
      error += QStringLiteral("\r\n") + e.Description();
    }
    if (duplicado) {
      ui::MsgBox(kExistente, ui::vbCritical, core::kTituloAtencion);
      SSTab1->setCurrentIndex(kSolapaFiscal);
      if (ui::OwnEnabled(txtNIbrutos)) Panel().Enfocar(txtNIbrutos);
    } else {
      ui::MsgBox(error);
    }
    return;
  }

  if (mostrarRecuerde) ui::MsgBox(kRecuerdeCompletar, ui::vbCritical, core::kTituloAtencion);

  // Back to view mode with the saved taxpayer active.
  Panel().Volver_A_Vista();
  Deshabilitar_Campos();
  ui::SetFrameCaption(Frame1, QString());
  Agregando = false;
  provisorioDelBoton_ = 0;
  cmdNIBrutosFicticio->setVisible(false);
  cmdNIBrutosFicticio->setText(kCaptionProvisorio);

  NIbrutosRetorno = numero;
  Panel().Enlazar_Controles();
  DataGrid1_RowColChange(1, 1);
  if (rs.HasCurrent()) {
    core::SetPanel1(core::TextoContribuyenteActivo(rs.Value(QStringLiteral("NIbrutos")),
                                                   rs.Value(QStringLiteral("Nombre"))));
    core::Habilita_Menu(rs.Value(QStringLiteral("NIbrutos")));
  }
  SSTab1->setCurrentIndex(0);
  Habilitar_Solapas();
  DataGrid1->setFocus(Qt::OtherFocusReason);
}

}  // namespace taxpayers
