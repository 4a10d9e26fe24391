/*
 * Decides which dependent fields a taxpayer record has, what a change of firm type or dates does
 * to other fields, and whether the record may be saved. The functions keep no state: each reads
 * its arguments and returns a value, and the caller applies it. The Save checks run as a chain in
 * which the first failure returns a refusal carrying message, control and tab, so later checks may
 * rely on earlier ones having passed. VerificaDatos must pass before VerificaTitularYSuscriptor
 * runs, since the second does not test again for a missing firm type or registration date.
 */
#include "taxpayers/reglas_contribuyente.h"

#include "core/numero_inscripcion.h"
#include "core/rutinas_comunes.h"
#include "platform/sys/val.h"

namespace taxpayers {

namespace {

// VerificaDatos gives this message itself for a number that reads as 0; other refusals of the
// number bring the text of the check-digit routine.
const QString kInscripcionIncorrecta = QStringLiteral("Atención !!!  Nº de Inscripción incorrecto");
const QString kNombreObligatorio = QStringLiteral("Atención !!!  El Nombre del Contribuyente es de ingreso obligatorio");
// The address messages come in a fiscal and a commercial set because VerificaDomicilio takes its
// texts from the caller and serves both tabs.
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
// This text and the next speak of a firm member, but they are used for the owner's document of a
// one-owner firm.
const QString kTipoDocIntegrante =
    QStringLiteral("Atención !!!  El tipo de documento del Integrante de firma es de ingreso obligatorio");
const QString kNroDocIntegrante =
    QStringLiteral("Atención !!!  El Nº de Documento del Integrante de Firma es de ingreso obligatorio");
const QString kFechaCese =
    QStringLiteral("Atención !!!  La Fecha de Cese no puede ser menor que la fecha de Inscripción");
const QString kCausaCese = QStringLiteral("Atención !!!  Debe seleccionar una Causa de Cese");
const QString kSuscriptor =
    QStringLiteral("Atención !!!  El Nombre del Suscriptor de la DD.JJ. es de ingreso obligatorio");
// The text names no field, so the user learns which box is meant only from the focus that the
// refusal sets.
const QString kEnCaracter = QStringLiteral("Atención !!!  Este campo es de ingreso obligatorio");
const QString kTipoDocSuscriptor =
    QStringLiteral("Atención !!!  El tipo de documento del Suscriptor de la DD.JJ. es de ingreso obligatorio");
const QString kNroDocSuscriptor =
    QStringLiteral("Atención !!!  El Nº de Documento del Suscriptor de la DD.JJ. es de ingreso obligatorio");

// The window's own refusal: a critical box titled "Atención".
Rechazo Propio(int solapa, const QString& mensaje, CampoContribuyente foco) {
  // Only message, control and tab are given here; anything else the refusal carries keeps its
  // default.
  return Rechazo{mensaje, NombreControl(foco), solapa};
}

// A check-digit routine's refusal, with its own message, icon and title.
std::optional<Rechazo> En(int solapa, const core::Resultado& resultado, CampoContribuyente foco) {
  // An empty result means that the routine found nothing wrong. It is passed on as an empty
  // optional, so callers can write "if (auto r = En(...)) return r;" and go on to the next check.
  if (!resultado) return std::nullopt;
  return core::RechazoDe(*resultado, NombreControl(foco), solapa);
}

// A document of a type that is a C.U.I.T. prefix must make up a valid C.U.I.T.
core::Resultado VerificaDocumento(qint64 tipo, const QString& digitos) {
  // Other document types have no check digit to test here, so any number passes; that a number was
  // typed at all is checked by the caller beforehand.
  if (!Es_Tipo_Cuit(tipo)) return std::nullopt;
  return core::Verifica_Cuit(Cuit_De_Documento(tipo, digitos));
}

// Checks one address for either tab. Each message is paired with the field that gets the focus, so
// a call must keep the pairs in step: locality, address text, street, door.
std::optional<Rechazo> VerificaDomicilio(int solapa, const DomicilioFicha& d, const QString& localidad,
                                         CampoContribuyente focoLocalidad, const QString& domicilio, CampoContribuyente focoDomicilio,
                                         const QString& calle, CampoContribuyente focoCalle, const QString& puerta,
                                         CampoContribuyente focoPuerta) {
  if (d.localidad.isEmpty()) return Propio(solapa, localidad, focoLocalidad);
  // The locality decides how the rest is entered. Without a street catalogue only the free text is
  // required; with one, street and door are required and the text is not looked at, because the
  // window composes it after VerificaDatos.
  if (!d.catalogo) {
    if (d.domicilio.isEmpty()) return Propio(solapa, domicilio, focoDomicilio);
  } else {
    if (!d.calleElegida) return Propio(solapa, calle, focoCalle);
    if (d.puerta.isEmpty()) return Propio(solapa, puerta, focoPuerta);
  }
  return std::nullopt;
}

}  // namespace

// The names must match the objectName of the window's controls exactly, as the focus is found by
// them. They can't be derived from the enumerator: LocalidadFiscal is the button cmdLocalidadF,
// and TipoDocTitular is dcTD.
QString NombreControl(CampoContribuyente campo) {
  using C = CampoContribuyente;
  switch (campo) {
    case C::NIbrutos: return QStringLiteral("txtNIbrutos");
    case C::Nombre: return QStringLiteral("txtNombre");
    case C::LocalidadFiscal: return QStringLiteral("cmdLocalidadF");
    case C::DomicilioFiscal: return QStringLiteral("txtDomicilioFiscal");
    case C::CalleFiscal: return QStringLiteral("dcCalleFiscal");
    case C::PuertaFiscal: return QStringLiteral("txtPuertaFiscal");
    case C::TipoIva: return QStringLiteral("dcTipoIva");
    case C::Cuit: return QStringLiteral("txtCuit");
    case C::LocalidadComercial: return QStringLiteral("cmdLocalidadC");
    case C::DomicilioComercial: return QStringLiteral("txtDomicilioComercial");
    case C::CalleComercial: return QStringLiteral("dcCalleComercial");
    case C::PuertaComercial: return QStringLiteral("txtPuertaComercial");
    case C::TipoEmpresa: return QStringLiteral("dcTipoEmpresa");
    case C::FechaInscripcion: return QStringLiteral("dpFechaInscripcion");
    case C::EstadoCivil: return QStringLiteral("dcEstadoCivil");
    case C::Conyuge: return QStringLiteral("txtConyuge");
    case C::TipoDocConyuge: return QStringLiteral("dcTipoDocC");
    case C::NroDocConyuge: return QStringLiteral("txtNroDocC");
    case C::FechaEstadoFirma: return QStringLiteral("dpFechaEstadoFirma");
    case C::NroAgenteRetencion: return QStringLiteral("txtNroAgenteRetencion");
    case C::TipoIngreso: return QStringLiteral("dcTipoIngreso");
    case C::TipoDocTitular: return QStringLiteral("dcTD");
    case C::NroDocTitular: return QStringLiteral("txtND");
    case C::FechaCese: return QStringLiteral("dpFechaCese");
    case C::CausaCese: return QStringLiteral("dcCausaCese");
    case C::Suscriptor: return QStringLiteral("txtSuscriptor");
    case C::EnCaracter: return QStringLiteral("txtEnCaracter");
    case C::TipoDocSuscriptor: return QStringLiteral("dcTipoDocS");
    case C::NroDocSuscriptor: return QStringLiteral("txtNroDocS");
  }
  // Reached only by a value outside the enumeration, since every enumerator returns above. Having
  // no default case lets a compiler warn when a new enumerator gets no name.
  return QString();
}

// Each flag is computed afresh from the data, so calling this again after any edit gives a
// consistent set. Example: firm type 1 with members, not adding, gives documentoTitular true but
// documentoTitularEditable false; marital status 2 also turns conyuge on.
CamposDependientes Dependientes(const DatosDependientes& datos) {
  CamposDependientes c;
  const bool unipersonal = datos.tipoEmpresa == kUnipersonal;
  c.documentoTitular = unipersonal;
  // The owner's document is typed only for a one-owner firm that has no member yet; otherwise the owner's
  // member row shows it.
  c.documentoTitularEditable = unipersonal && (datos.agregando || !datos.hayIntegrantes);
  c.estadoCivilEditable = unipersonal;
  c.conyuge = datos.estadoCivil == kCasado;
  c.fechaEstadoFirma = datos.estadoFirma != kEstadoFirmaNormal;
  c.efectuaRetenciones = datos.nroAgenteRetencion != 0;
  c.causaCese = datos.hayCese;
  return c;
}

// Type 2 hides the spouse, forces marital status 3 and leaves the signer alone. Any other type,
// such as 1, makes the signer default to the name and leaves estadoCivil empty, meaning that the
// current status stays. Status 3 also makes VerificaDatos skip the spouse checks.
CambioTipoEmpresa AlCambiarTipoEmpresa(qint64 tipoEmpresa) {
  CambioTipoEmpresa c;
  const bool sociedad = tipoEmpresa == kSociedadComercial;
  c.ocultaConyuge = sociedad;
  c.suscriptorEsElNombre = !sociedad;
  if (sociedad) c.estadoCivil = kNoCorresponde;
  return c;
}

// Both dates must be set for a conflict to exist. The comparison is strict: registration on 10
// March drops a cessation of 9 March but keeps one of 10 March, the same limit that
// VerificaTitularYSuscriptor applies.
bool AnulaCese(const QDate& fechaInscripcion, const QDate& fechaCese) {
  return !fechaInscripcion.isNull() && !fechaCese.isNull() && fechaInscripcion > fechaCese;
}

// With cause 4 chosen, a set date gives 4 and a null date gives 0. The invalid QVariant for a date
// without a cause keeps "not chosen" apart from the stored 0.
QVariant CausaCeseGrabada(const QDate& fechaCese, const std::optional<qint64>& causaElegida) {
  if (fechaCese.isNull()) return kSinCausaCese;
  return causaElegida ? QVariant(*causaElegida) : QVariant();
}

std::optional<Rechazo> VerificaDatos(const FichaContribuyente& f) {
  // Tab 1: identity, tax data and fiscal address.
  if (f.verificaInscripcion) {
    if (auto r = En(kSolapaFiscal, core::Verifica_Inscripcion(f.nibrutos), CampoContribuyente::NIbrutos)) return r;
  }
  // 0 stands for "no taxpayer active" in the settings and the menu: no taxpayer may have it.
  if (sys::ValEntero(f.nibrutos) == 0) return Propio(kSolapaFiscal, kInscripcionIncorrecta, CampoContribuyente::NIbrutos);
  if (f.nombre.isEmpty()) return Propio(kSolapaFiscal, kNombreObligatorio, CampoContribuyente::Nombre);
  if (auto r = VerificaDomicilio(kSolapaFiscal, f.fiscal, kLocalidadFiscal, CampoContribuyente::LocalidadFiscal, kDomicilioFiscal,
                                 CampoContribuyente::DomicilioFiscal, kCalleFiscal, CampoContribuyente::CalleFiscal, kPuertaFiscal,
                                 CampoContribuyente::PuertaFiscal))
    return r;
  // Only a number that core::EsNumeroReal accepts needs an IVA type and a valid C.U.I.T.; for
  // others both may stay blank and the checks go on.
  if (core::EsNumeroReal(sys::ValEntero(f.nibrutos))) {
    if (!f.tipoIva) return Propio(kSolapaFiscal, kTipoIva, CampoContribuyente::TipoIva);
    if (auto r = En(kSolapaFiscal, core::Verifica_Cuit(f.cuit), CampoContribuyente::Cuit)) return r;
  }

  // Tab 2: commercial address.
  if (auto r = VerificaDomicilio(kSolapaComercial, f.comercial, kLocalidadComercial, CampoContribuyente::LocalidadComercial,
                                 kDomicilioComercial, CampoContribuyente::DomicilioComercial, kCalleComercial,
                                 CampoContribuyente::CalleComercial, kPuertaComercial, CampoContribuyente::PuertaComercial))
    return r;

  // Tab 3: company data, spouse, firm state, agent, income type.
  if (!f.tipoEmpresa) return Propio(kSolapaGeneral, kTipoEmpresa, CampoContribuyente::TipoEmpresa);
  if (f.fechaInscripcion.isNull()) return Propio(kSolapaGeneral, kFechaInscripcion, CampoContribuyente::FechaInscripcion);
  if (!f.estadoCivil) return Propio(kSolapaGeneral, kEstadoCivil, CampoContribuyente::EstadoCivil);
  if (*f.estadoCivil == kCasado) {
    if (f.conyuge.isEmpty()) return Propio(kSolapaGeneral, kNombreConyuge, CampoContribuyente::Conyuge);
    if (!f.tipoDocConyuge) return Propio(kSolapaGeneral, kTipoDocConyuge, CampoContribuyente::TipoDocConyuge);
    // The missing number is refused before the check digit is tested, so the user is told that it
    // is required. The type was tested first because VerificaDocumento dereferences it.
    if (sys::ValEntero(f.nroDocConyuge) == 0) return Propio(kSolapaGeneral, kNroDocConyuge, CampoContribuyente::NroDocConyuge);
    if (auto r = En(kSolapaGeneral, VerificaDocumento(*f.tipoDocConyuge, f.nroDocConyuge), CampoContribuyente::NroDocConyuge))
      return r;
  }
  // No state chosen counts as normal, so it needs no date; any other state with a null date is
  // refused.
  if (f.estadoFirma.value_or(kEstadoFirmaNormal) != kEstadoFirmaNormal && f.fechaEstadoFirma.isNull())
    return Propio(kSolapaGeneral, kFechaEstadoFirma, CampoContribuyente::FechaEstadoFirma);
  // A number that reads as 0 means no withholding agent and skips the check; any other must pass
  // the same routine as the taxpayer's own number.
  if (sys::ValEntero(f.nroAgenteRetencion) != 0) {
    if (auto r = En(kSolapaGeneral, core::Verifica_Inscripcion(f.nroAgenteRetencion), CampoContribuyente::NroAgenteRetencion))
      return r;
  }
  if (!f.tipoIngreso) return Propio(kSolapaGeneral, kTipoIngreso, CampoContribuyente::TipoIngreso);
  return std::nullopt;
}

std::optional<Rechazo> VerificaTitularYSuscriptor(const FichaContribuyente& f) {
  // A missing firm type falls back to 0, which skips the owner's checks; VerificaDatos has already
  // refused that case.
  if (f.tipoEmpresa.value_or(kSociedadDeHecho) == kUnipersonal) {
    if (!f.tipoDocTitular) return Propio(kSolapaGeneral, kTipoDocIntegrante, CampoContribuyente::TipoDocTitular);
    if (sys::ValEntero(f.nroDocTitular) == 0) return Propio(kSolapaGeneral, kNroDocIntegrante, CampoContribuyente::NroDocTitular);
    if (auto r = En(kSolapaGeneral, VerificaDocumento(*f.tipoDocTitular, f.nroDocTitular), CampoContribuyente::NroDocTitular))
      return r;
  }
  if (!f.fechaCese.isNull()) {
    // Equal dates pass, so a taxpayer may cease on the day of registration. The cause is required
    // only when there is a cessation date.
    if (f.fechaInscripcion > f.fechaCese) return Propio(kSolapaGeneral, kFechaCese, CampoContribuyente::FechaCese);
    if (!f.causaCese) return Propio(kSolapaGeneral, kCausaCese, CampoContribuyente::CausaCese);
  }
  if (f.suscriptor.isEmpty()) return Propio(kSolapaGeneral, kSuscriptor, CampoContribuyente::Suscriptor);
  if (f.enCaracter.isEmpty()) return Propio(kSolapaGeneral, kEnCaracter, CampoContribuyente::EnCaracter);
  if (!f.tipoDocSuscriptor) return Propio(kSolapaGeneral, kTipoDocSuscriptor, CampoContribuyente::TipoDocSuscriptor);
  // This number is already an integer in the record, so it is compared directly, without
  // sys::ValEntero.
  if (f.nroDocSuscriptor == 0) return Propio(kSolapaGeneral, kNroDocSuscriptor, CampoContribuyente::NroDocSuscriptor);
  return std::nullopt;
}

}  // namespace taxpayers
