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
#include "core/frmmenu.h"
#include "core/rutinas_comunes.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/binder.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/nullable_date_edit.h"
#include "taxpayers/domicilio.h"
#include "taxpayers/frmcontribuyente.h"

namespace taxpayers {

using core::de;

namespace {

// Tabs of SSTab1 that the checks send the user to.
constexpr int kSolapaFiscal = 1;
constexpr int kSolapaComercial = 2;
constexpr int kSolapaGeneral = 3;

const QString kNombreObligatorio = QStringLiteral("Atención !!!  El Nombre del Contribuyente es de ingreso obligatorio");
const QString kLocalidadFiscal =
    QStringLiteral("Atención !!!  La Localidad Fiscal del Contribuyente es de ingreso obligatorio");
const QString kDomicilioFiscal =
    QStringLiteral("Atención !!!  El Domicilio Fiscal del Contribuyente es de ingreso obligatorio");
const QString kCalleFiscal = QStringLiteral("Atención !!!  La Calle Fiscal del Contribuyente es de ingreso obligatorio");
const QString kPuertaFiscal =
    QStringLiteral("Atención !!!  El Nº de Puerta Fiscal del Contribuyente es de ingreso obligatorio");
const QString kTipoIva = QStringLiteral("Atención !!!  El Tipo de IVA del Contribuyente es de ingreso obligatorio");
const QString kLocalidadComercial =
    QStringLiteral("Atención !!!  La Localidad Comercial del Contribuyente es de ingreso obligatorio");
const QString kDomicilioComercial =
    QStringLiteral("Atención !!!  El Domicilio Comercial del Contribuyente es de ingreso obligatorio");
const QString kCalleComercial =
    QStringLiteral("Atención !!!  La Calle Comercial del Contribuyente es de ingreso obligatorio");
const QString kPuertaComercial =
    QStringLiteral("Atención !!!  El Nº de Puerta Comercial del Contribuyente es de ingreso obligatorio");
const QString kTipoEmpresa =
    QStringLiteral("Atención !!!  El Tipo de Empresa del Contribuyente es de ingreso obligatorio");
const QString kFechaInscripcion = QStringLiteral("Atención !!!  La Fecha de Inscripción no debe ser nula");
const QString kEstadoCivil = QStringLiteral("Atención !!!  El Estado Civil del Contribuyente es de ingreso obligatorio");
const QString kNombreConyuge = QStringLiteral("Atención !!!  El Nombre del Conyuge es de ingreso obligatorio");
const QString kTipoDocConyuge =
    QStringLiteral("Atención !!!  El tipo de documento del Conyuge es de ingreso obligatorio");
const QString kNroDocConyuge = QStringLiteral("Atención !!!  El Nº de Documento del Conyuge es de ingreso obligatorio");
const QString kFechaEstadoFirma = QStringLiteral("Atención !!!  Debe ingresar la fecha del Estado de Firma");
const QString kTipoIngreso = QStringLiteral("Atención !!!  El Tipo de Ingreso es de ingreso obligatorio");
const QString kTipoDocIntegrante =
    QStringLiteral("Atención !!!  El tipo de documento del Integrante de firma es de ingreso obligatorio");
const QString kNroDocIntegrante =
    QStringLiteral("Atención !!!  El Nº de Documento del Integrante de Firma es de ingreso obligatorio");
const QString kFechaCese =
    QStringLiteral("Atención !!!  La Fecha de Cese no puede ser menor que la fecha de Inscripción");
const QString kCausaCese = QStringLiteral("Atención !!!  Debe seleccionar una Causa de Cese");
const QString kInscripcionIncorrecta = QStringLiteral("Atención !!!  Nº de Inscripción incorrecto");
const QString kSuscriptor =
    QStringLiteral("Atención !!!  El Nombre del Suscriptor de la DD.JJ. es de ingreso obligatorio");
const QString kEnCaracter = QStringLiteral("Atención !!!  Este campo es de ingreso obligatorio");
const QString kTipoDocSuscriptor =
    QStringLiteral("Atención !!!  El tipo de documento del Suscriptor de la DD.JJ. es de ingreso obligatorio");
const QString kNroDocSuscriptor =
    QStringLiteral("Atención !!!  El Nº de Documento del Suscriptor de la DD.JJ. es de ingreso obligatorio");

// Document types 20 to 33 are C.U.I.T. prefixes: the type and the number make up a C.U.I.T.
// The C.U.I.T. as it is stored: two digits, "-", eight digits, "-", the check digit. A taxpayer without
// C.U.I.T. stores the two hyphens alone.
QString CuitAlmacenado(const QString& digitos) {
  return digitos.left(2) + QLatin1Char('-') + digitos.mid(2, 8) + QLatin1Char('-') + digitos.mid(10, 1);
}

qint64 Entero(const QString& texto) { return static_cast<qint64>(Domicilio::Numero(texto)); }

}  // namespace

bool frmContribuyente::Foco_En(int solapa, QWidget* foco) {
  SSTab1->setCurrentIndex(solapa);
  Enfocar(foco);
  return false;
}

bool frmContribuyente::Rechazar_En(int solapa, const QString& mensaje, QWidget* foco) {
  ui::MsgBox(mensaje, ui::vbCritical, core::kTituloAtencion);
  return Foco_En(solapa, foco);
}

// The checks in screen order; the first that fails shows its message (or the check-digit routine's own)
// and sends the user to its tab and control. Between the checks of the company data and those of the
// owner, the catalogue addresses are composed.
bool frmContribuyente::Validar() {
  const qint64 numero = Digitos(txtNIbrutos);
  const bool numeroReal = numero > kPrimerNumeroReal;

  // Tab 1: identity, tax data and fiscal address.
  if (cmdNIBrutosFicticio->text() != kCaptionNumeroReal && !Valida_Inscripcion(txtNIbrutos->ClipText()))
    return Foco_En(kSolapaFiscal, txtNIbrutos);
  // 0 stands for "no taxpayer active" in the settings and the menu: no taxpayer may have it.
  if (numero == 0) return Rechazar_En(kSolapaFiscal, kInscripcionIncorrecta, txtNIbrutos);
  if (txtNombre->text().isEmpty()) return Rechazar_En(kSolapaFiscal, kNombreObligatorio, txtNombre);
  if (DomicilioFiscal->txtLocalidad->text().isEmpty())
    return Rechazar_En(kSolapaFiscal, kLocalidadFiscal, DomicilioFiscal->cmdLocalidad);
  if (!DomicilioFiscal->EsCatalogo()) {
    if (DomicilioFiscal->txtDomicilio->text().isEmpty())
      return Rechazar_En(kSolapaFiscal, kDomicilioFiscal, DomicilioFiscal->txtDomicilio);
  } else {
    if (Vacio(DomicilioFiscal->dcCalle)) return Rechazar_En(kSolapaFiscal, kCalleFiscal, DomicilioFiscal->dcCalle);
    if (DomicilioFiscal->txtPuerta->text().isEmpty())
      return Rechazar_En(kSolapaFiscal, kPuertaFiscal, DomicilioFiscal->txtPuerta);
  }
  if (numeroReal) {
    if (Vacio(dcTipoIva)) return Rechazar_En(kSolapaFiscal, kTipoIva, dcTipoIva);
    if (!Valida_Cuit(txtCuit->ClipText())) return Foco_En(kSolapaFiscal, txtCuit);
  }

  // Tab 2: commercial address.
  if (DomicilioComercial->txtLocalidad->text().isEmpty())
    return Rechazar_En(kSolapaComercial, kLocalidadComercial, DomicilioComercial->cmdLocalidad);
  if (!DomicilioComercial->EsCatalogo()) {
    if (DomicilioComercial->txtDomicilio->text().isEmpty())
      return Rechazar_En(kSolapaComercial, kDomicilioComercial, DomicilioComercial->txtDomicilio);
  } else {
    if (Vacio(DomicilioComercial->dcCalle))
      return Rechazar_En(kSolapaComercial, kCalleComercial, DomicilioComercial->dcCalle);
    if (DomicilioComercial->txtPuerta->text().isEmpty())
      return Rechazar_En(kSolapaComercial, kPuertaComercial, DomicilioComercial->txtPuerta);
  }

  // Tab 3: company data, owner and spouse, cessation, signer.
  if (Vacio(dcTipoEmpresa)) return Rechazar_En(kSolapaGeneral, kTipoEmpresa, dcTipoEmpresa);
  if (dpFechaInscripcion->IsNull()) return Rechazar_En(kSolapaGeneral, kFechaInscripcion, dpFechaInscripcion);
  if (Vacio(dcEstadoCivil)) return Rechazar_En(kSolapaGeneral, kEstadoCivil, dcEstadoCivil);
  if (Codigo(dcEstadoCivil) == 2) {
    if (txtConyuge->text().isEmpty()) return Rechazar_En(kSolapaGeneral, kNombreConyuge, txtConyuge);
    if (Vacio(dcTipoDocC)) return Rechazar_En(kSolapaGeneral, kTipoDocConyuge, dcTipoDocC);
    if (Digitos(txtNroDocC) == 0) return Rechazar_En(kSolapaGeneral, kNroDocConyuge, txtNroDocC);
    const qint64 tipo = Codigo(dcTipoDocC);
    if (Es_Tipo_Cuit(tipo) && !Valida_Cuit(Cuit_De_Documento(tipo, txtNroDocC->ClipText())))
      return Foco_En(kSolapaGeneral, txtNroDocC);
  }
  if (Codigo(dcEstadoFirma) != 0 && dpFechaEstadoFirma->IsNull())
    return Rechazar_En(kSolapaGeneral, kFechaEstadoFirma, dpFechaEstadoFirma);
  if (Digitos(txtNroAgenteRetencion) != 0 && !Valida_Inscripcion(txtNroAgenteRetencion->ClipText()))
    return Foco_En(kSolapaGeneral, txtNroAgenteRetencion);
  if (Vacio(dcTipoIngreso)) return Rechazar_En(kSolapaGeneral, kTipoIngreso, dcTipoIngreso);

  DomicilioFiscal->Componer();
  DomicilioComercial->Componer();

  if (Codigo(dcTipoEmpresa) == 1) {
    if (Vacio(dcTD)) return Rechazar_En(kSolapaGeneral, kTipoDocIntegrante, dcTD);
    if (Digitos(txtND) == 0) return Rechazar_En(kSolapaGeneral, kNroDocIntegrante, txtND);
    const qint64 tipo = Codigo(dcTD);
    if (Es_Tipo_Cuit(tipo) && !Valida_Cuit(Cuit_De_Documento(tipo, txtND->ClipText())))
      return Foco_En(kSolapaGeneral, txtND);
  }
  if (!dpFechaCese->IsNull()) {
    if (dpFechaInscripcion->Date() > dpFechaCese->Date()) return Rechazar_En(kSolapaGeneral, kFechaCese, dpFechaCese);
    if (Vacio(dcCausaCese)) return Rechazar_En(kSolapaGeneral, kCausaCese, dcCausaCese);
  }
  if (txtSuscriptor->text().isEmpty()) return Rechazar_En(kSolapaGeneral, kSuscriptor, txtSuscriptor);
  if (txtEnCaracter->text().isEmpty()) return Rechazar_En(kSolapaGeneral, kEnCaracter, txtEnCaracter);
  if (Vacio(dcTipoDocS)) return Rechazar_En(kSolapaGeneral, kTipoDocSuscriptor, dcTipoDocS);
  if (Entero(txtNroDocS->text()) == 0) return Rechazar_En(kSolapaGeneral, kNroDocSuscriptor, txtNroDocS);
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
  rs.Update();  // a number that already exists fails here

  const qint64 anterior = NIbrutosAnterior;
  const bool unipersonal = Codigo(dcTipoEmpresa) == 1;
  const bool hayIntegrantes =
      !Agregando && ExistenFilas(QStringLiteral("SELECT * FROM IntegrantesFirma WHERE NIbrutos = ?"), {anterior});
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
  if (!EnEdicion()) return;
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
    error = QString::fromLocal8Bit(e.what());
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
      if (ui::OwnEnabled(txtNIbrutos)) Enfocar(txtNIbrutos);
    } else {
      ui::MsgBox(error);
    }
    return;
  }

  if (mostrarRecuerde) ui::MsgBox(kRecuerdeCompletar, ui::vbCritical, core::kTituloAtencion);

  // Back to view mode with the saved taxpayer active.
  Volver_A_Vista();
  Deshabilitar_Campos();
  ui::SetFrameCaption(Frame1, QString());
  Agregando = false;
  provisorioDelBoton_ = 0;
  cmdNIBrutosFicticio->setVisible(false);
  cmdNIBrutosFicticio->setText(kCaptionProvisorio);

  NIbrutosRetorno = numero;
  Enlazar_Controles();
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
