// The change rules of the taxpayer window's dependent fields. They react to the user changing a combo, a
// date or the agent number of the record being edited: they show, hide, enable and fill the fields that
// depend on it, and may change other fields of the record (a company gets the marital status "No
// corresponde", a registration date after the cessation date clears the cessation). What depends on
// what is decided by the plain functions of reglas_contribuyente.h; these handlers apply it. Every such
// change goes into the controls, which Save writes; nothing here touches the recordset. In view mode
// the rules stay quiet: what is shown for the current row is the row display's business, and browsing
// changes nothing.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/dataenvironment.h"
#include "platform/db/recordset.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/events.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/nullable_date_edit.h"
#include "taxpayers/frmcontribuyente.h"

namespace taxpayers {

using core::de;

namespace {

constexpr int kEtiquetaEfectua = 20;       // "Efectua Retenciones"
constexpr int kEtiquetaFechaEstado = 23;   // "Fecha Estado Firma:"

QLabel* EtiquetaCampo(QWidget* ventana, int indice) {
  return ventana->findChild<QLabel*>(ui::ArrayName(QStringLiteral("lblFieldLabel"), indice));
}

}  // namespace

bool frmContribuyente::ReglasActivas() const { return silencio_ == 0 && Panel().EnEdicion(); }

void frmContribuyente::ConectarReglas() {
  const auto regla = [this](QWidget* control, void (frmContribuyente::*handler)()) {
    ui::OnChange(control, [this, handler] {
      if (ReglasActivas()) Panel().Proteger([this, handler] { (this->*handler)(); });
    });
  };
  regla(dcTipoEmpresa, &frmContribuyente::dcTipoEmpresa_Change);
  regla(dcEstadoCivil, &frmContribuyente::dcEstadoCivil_Change);
  regla(dcEstadoFirma, &frmContribuyente::dcEstadoFirma_Change);
  regla(txtNroAgenteRetencion, &frmContribuyente::txtNroAgenteRetencion_Change);
  regla(dpFechaCese, &frmContribuyente::dpFechaCese_Change);
  regla(dpFechaInscripcion, &frmContribuyente::dpFechaInscripcion_Change);
  regla(dcTD, &frmContribuyente::dcTD_Change);
  regla(txtND, &frmContribuyente::txtND_Change);
}

// Company type: the owner's document exists for a one-owner firm; a company has no spouse and a fixed
// marital status; the signer defaults to the taxpayer's name, or to the owner.
void frmContribuyente::dcTipoEmpresa_Change() {
  const qint64 tipo = Codigo(dcTipoEmpresa);
  const bool hayIntegrantes = Posicionar_Titular();
  const db::Recordset& m = de().rsIntegrantesFirma;
  DatosDependientes datos;
  datos.tipoEmpresa = tipo;
  datos.agregando = Agregando;
  datos.hayIntegrantes = hayIntegrantes;
  const CamposDependientes campos = Dependientes(datos);
  const CambioTipoEmpresa cambio = AlCambiarTipoEmpresa(tipo);
  const bool unipersonal = campos.documentoTitular;

  lblDocIF->setVisible(unipersonal);
  lblDocIF->setEnabled(unipersonal);
  dcTD->setVisible(unipersonal);
  txtND->setVisible(unipersonal);
  dcTD->setEnabled(campos.documentoTitularEditable);
  txtND->setEnabled(campos.documentoTitularEditable);

  if (cambio.ocultaConyuge) {
    for (QWidget* w : {static_cast<QWidget*>(txtConyuge), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(dcTipoDocC), static_cast<QWidget*>(txtNroDocC)})
      w->setVisible(false);
  }
  if (cambio.suscriptorEsElNombre) ui::SetBoxText(txtSuscriptor, txtNombre->text());

  if (hayIntegrantes) {
    dcTD->SetBoundValue(m.Value(QStringLiteral("TipoDoc")));
    txtND->SetText(Nueve(m.Value(QStringLiteral("NroDoc"))));
    if (unipersonal) {
      dcTipoDocS->SetBoundValue(m.Value(QStringLiteral("TipoDoc")));
      txtNroDocS->setText(QString::number(Numero(m.Value(QStringLiteral("NroDoc")))));
    }
  } else {
    dcTD->SetBoundValue(0);
    txtND->SetText(QString());
    if (unipersonal && Agregando) {
      // A new one-owner taxpayer: the owner's document is the middle of the C.U.I.T.
      const qint64 documento = txtCuit->ClipText().mid(2, 8).toLongLong();
      txtND->SetText(QString::number(documento));
    }
  }

  if (ui::OwnEnabled(dcTD)) Panel().Enfocar(dcTD);
  if (cambio.estadoCivil) dcEstadoCivil->SetBoundValue(*cambio.estadoCivil);
  dcEstadoCivil->setEnabled(campos.estadoCivilEditable);
}

// Marital status: the spouse exists for a married owner.
void frmContribuyente::dcEstadoCivil_Change() {
  DatosDependientes datos;
  datos.estadoCivil = Codigo(dcEstadoCivil);
  const bool casado = Dependientes(datos).conyuge;
  txtConyuge->setVisible(casado);
  txtConyuge->setEnabled(casado);
  Label3->setVisible(casado);
  lblNombreConyuge->setVisible(casado);
  for (QWidget* w : {static_cast<QWidget*>(dcTipoDocC), static_cast<QWidget*>(txtNroDocC)}) {
    w->setVisible(casado);
    w->setEnabled(casado);
  }
  Label3->setEnabled(casado);
  lblNombreConyuge->setEnabled(casado);

  if (casado) {
    if (Posicionar_Titular()) {
      const db::Recordset& m = de().rsIntegrantesFirma;
      dcTipoDocC->SetBoundValue(m.Value(QStringLiteral("TipoDocC")));
      txtNroDocC->SetText(Nueve(m.Value(QStringLiteral("NroDocC"))));
      txtConyuge->setText(m.Text(QStringLiteral("NombreC")));
    } else {
      dcTipoDocC->SetBoundValue(0);
      txtNroDocC->SetText(QString());
      txtConyuge->setText(QString());
    }
  }
  if (!ui::OwnEnabled(txtConyuge)) {
    txtConyuge->setText(QString());
    dcTipoDocC->SetBoundValue(0);
    txtNroDocC->SetText(QString());
  } else {
    Panel().Enfocar(txtConyuge);
  }
}

// Firm state: a state other than normal needs its date (Save demands it).
void frmContribuyente::dcEstadoFirma_Change() {
  DatosDependientes datos;
  datos.estadoFirma = Codigo(dcEstadoFirma);
  const bool conEstado = Dependientes(datos).fechaEstadoFirma;
  if (QLabel* l = EtiquetaCampo(this, kEtiquetaFechaEstado)) l->setVisible(conEstado);
  dpFechaEstadoFirma->setVisible(conEstado);
  dpFechaEstadoFirma->setEnabled(conEstado);
  if (conEstado) Panel().Enfocar(dpFechaEstadoFirma);
}

// Withholding agent: only an agent can say whether it withholds.
void frmContribuyente::txtNroAgenteRetencion_Change() {
  DatosDependientes datos;
  datos.nroAgenteRetencion = Digitos(txtNroAgenteRetencion);
  const bool agente = Dependientes(datos).efectuaRetenciones;
  if (QLabel* l = EtiquetaCampo(this, kEtiquetaEfectua)) l->setVisible(agente);
  chkEfectuaRetenciones->setVisible(agente);
  chkEfectuaRetenciones->setEnabled(agente);
  if (!agente) {
    chkEfectuaRetenciones->setChecked(false);
  } else if (!txtNroAgenteRetencion->hasFocus()) {
    // While the user is still typing the number the focus stays in its box (the check box comes next
    // in the tab order).
    Panel().Enfocar(chkEfectuaRetenciones);
  }
}

// Cessation: the cause exists only with a cessation date.
void frmContribuyente::dpFechaCese_Change() {
  DatosDependientes datos;
  datos.hayCese = !dpFechaCese->IsNull();
  const bool cese = Dependientes(datos).causaCese;
  Label5->setVisible(cese);
  dcCausaCese->setVisible(cese);
  dcCausaCese->setEnabled(cese);
}

// Registration date: a cessation before the registration is dropped, with its cause.
void frmContribuyente::dpFechaInscripcion_Change() {
  if (dpFechaCese->IsNull() || dpFechaInscripcion->IsNull()) return;
  if (AnulaCese(dpFechaInscripcion->Date(), dpFechaCese->Date())) {
    dpFechaCese->SetValue(QVariant());
    dpFechaCese_Change();
  }
}

// The signer of the declarations defaults to the owner.
void frmContribuyente::dcTD_Change() { dcTipoDocS->SetText(dcTD->Text()); }

void frmContribuyente::txtND_Change() { ui::SetBoxText(txtNroDocS, txtND->ClipText()); }

}  // namespace taxpayers
