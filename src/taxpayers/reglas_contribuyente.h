#pragma once
// The rules of the taxpayer window as plain functions over plain records, without widgets: which
// dependent fields exist for a taxpayer (the owner's document of a one-owner firm, the spouse of a
// married owner, the date of the firm's state, the withholding flag of an agent, the cause of a
// cessation), what a change of the firm type or of the registration date does to other fields, and the
// checks of Save in screen order. frmContribuyente gathers its controls into these records, calls the
// functions and shows the result.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/aviso.h"
#include "core/rechazo.h"

namespace taxpayers {

// ---- Codes of the reference tables that the rules test.
// TSTipoEmpresa
inline constexpr qint64 kSociedadDeHecho = 0;
inline constexpr qint64 kUnipersonal = 1;        // one-owner firm: the owner's document
inline constexpr qint64 kSociedadComercial = 2;  // company: no spouse, marital status "No corresponde"
// TSEstadoCivil
inline constexpr qint64 kSoltero = 1;            // what a new taxpayer starts with
inline constexpr qint64 kCasado = 2;             // married: the spouse
inline constexpr qint64 kNoCorresponde = 3;      // a company's
// TSEstadoFirma
inline constexpr qint64 kEstadoFirmaNormal = 0;  // any other state needs its date

// ---- Dependent fields.

// What the dependent fields depend on: the record as shown or being edited.
struct DatosDependientes {
  qint64 tipoEmpresa = kSociedadDeHecho;
  qint64 estadoCivil = kSoltero;
  qint64 estadoFirma = kEstadoFirmaNormal;
  qint64 nroAgenteRetencion = 0;  // 0: not a withholding agent
  bool hayCese = false;           // a cessation date is set
  bool agregando = false;         // a new taxpayer is being added
  bool hayIntegrantes = false;    // the taxpayer has firm members already
};

// Which dependent fields exist (are shown, and enabled while editing).
struct CamposDependientes {
  bool documentoTitular = false;          // owner's document type and number (one-owner firm)
  bool documentoTitularEditable = false;  // ... typed here: a new taxpayer, or one without members yet
  bool estadoCivilEditable = false;       // the marital status is the owner's (one-owner firm)
  bool conyuge = false;                   // spouse's name and document (married)
  bool fechaEstadoFirma = false;          // date of the firm's state (a state other than normal)
  bool efectuaRetenciones = false;        // whether the agent withholds (a withholding agent)
  bool causaCese = false;                 // cessation cause (a cessation date)
};

CamposDependientes Dependientes(const DatosDependientes& datos);

// What a change of the firm type does to other fields.
struct CambioTipoEmpresa {
  bool ocultaConyuge = false;                 // a company has no spouse
  bool suscriptorEsElNombre = false;          // the signer defaults to the taxpayer's name
  std::optional<qint64> estadoCivil;          // the marital status it forces, if any
};
CambioTipoEmpresa AlCambiarTipoEmpresa(qint64 tipoEmpresa);

// A registration date after the cessation date drops the cessation (with its cause).
bool AnulaCese(const QDate& fechaInscripcion, const QDate& fechaCese);

// The cessation cause of a taxpayer who never ceased: the column's default, what a new taxpayer stores.
inline constexpr qint64 kSinCausaCese = 0;

// The cessation cause Save stores. With a cessation date, the cause chosen (none chosen: Null, which the
// checks refuse before anything is stored). Without one, kSinCausaCese, whatever cause the combo still
// holds from a date that was ticked and unticked again, so that the taxpayer reads everywhere as one who
// never ceased.
QVariant CausaCeseGrabada(const QDate& fechaCese, const std::optional<qint64>& causaElegida);

// ---- The checks of Save.

// The fields a check sends the user to.
enum class CampoContribuyente {
  NIbrutos, Nombre,
  LocalidadFiscal, DomicilioFiscal, CalleFiscal, PuertaFiscal, TipoIva, Cuit,
  LocalidadComercial, DomicilioComercial, CalleComercial, PuertaComercial,
  TipoEmpresa, FechaInscripcion, EstadoCivil, Conyuge, TipoDocConyuge, NroDocConyuge, FechaEstadoFirma,
  NroAgenteRetencion, TipoIngreso, TipoDocTitular, NroDocTitular, FechaCese, CausaCese, Suscriptor,
  EnCaracter, TipoDocSuscriptor, NroDocSuscriptor,
};

// Tabs of the window that the checks send the user to.
inline constexpr int kSolapaFiscal = 1;
inline constexpr int kSolapaComercial = 2;
inline constexpr int kSolapaGeneral = 3;

// One address as the checks read it.
struct DomicilioFicha {
  QString localidad;      // the locality's name as shown; empty: none chosen
  bool catalogo = false;  // a locality with a street catalogue: street and door instead of the text
  QString domicilio;      // the address text (localities without a catalogue)
  bool calleElegida = false;
  QString puerta;
};

// The form as Save checks it. A combo with no row chosen is an empty optional; a document number is the
// digits typed (0: none); the texts are the boxes' texts.
struct FichaContribuyente {
  QString nibrutos;                   // the digits of the number box
  bool verificaInscripcion = true;    // false while the button offers "Cambio p/Nº Real" (provisional)
  QString nombre;
  DomicilioFicha fiscal;
  std::optional<qint64> tipoIva;
  QString cuit;                       // the digits typed in the masked box (its clip text)
  DomicilioFicha comercial;
  std::optional<qint64> tipoEmpresa;
  QDate fechaInscripcion;             // null: none
  std::optional<qint64> estadoCivil;
  QString conyuge;
  std::optional<qint64> tipoDocConyuge;
  QString nroDocConyuge;              // the digits typed
  std::optional<qint64> estadoFirma;
  QDate fechaEstadoFirma;
  QString nroAgenteRetencion;         // the digits typed
  std::optional<qint64> tipoIngreso;
  std::optional<qint64> tipoDocTitular;
  QString nroDocTitular;              // the digits typed
  QDate fechaCese;
  std::optional<qint64> causaCese;
  QString suscriptor;
  QString enCaracter;
  std::optional<qint64> tipoDocSuscriptor;
  qint64 nroDocSuscriptor = 0;
};

// The control of the window that a field's refusal puts the focus on, by its objectName.
QString NombreControl(CampoContribuyente campo);

// A refusal is a core::Rechazo: the message (the window's own, critical and titled "Atención", or the
// check-digit routine's with its icon and title), the control by its objectName and the tab.
using core::Rechazo;

// The checks in screen order, in two parts: the company data up to the income type, then (after the
// window has composed the catalogue addresses) the owner, the cessation and the signer. The first check
// that fails is returned; nothing when every check passes.
std::optional<Rechazo> VerificaDatos(const FichaContribuyente& ficha);
std::optional<Rechazo> VerificaTitularYSuscriptor(const FichaContribuyente& ficha);

}  // namespace taxpayers
