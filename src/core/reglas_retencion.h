#pragma once
// The rules of the withholdings tab ("Ret./Percep.") that the annual and the monthly declaration windows
// share: what the tab's boxes hold, what each window does differently (its variant: texts, frame, key
// columns, which checks apply), and the Save's checks in the window's order. No widgets: the panel
// (declaraciones::PanelRetenciones) gathers its boxes into a Retencion, calls Validar and shows the
// refusal with core::MostrarRechazo.
//
// A withholding is a row of RetencionesxDDJJ: the annual declaration's key, the advance (month) it is
// declared in, its date, voucher, agent and amount. The annual window types the advance in the tab; the
// monthly window declares it in the advance it shows (the header's month), so its checks of the typed
// advance do not apply there.
#include <QDate>
#include <QString>
#include <optional>

#include "core/mensajes_declaraciones.h"
#include "core/numero_agente.h"
#include "core/rechazo.h"

namespace core {

// What the tab's boxes hold when Save is pressed.
struct Retencion {
  QString anticipo;     // the advance's month as typed (annual: the tab's box; monthly: the header's box)
  QDate fecha;          // invalid: the picker holds no date
  QString comprobante;  // the voucher as typed
  QString agente;       // the agent box's digits
  QString importe;      // the amount as typed
  // Whether the agent number is registered; only asked while adding (a modified row keeps its agent).
  bool agenteRegistrado = true;
};

// The chosen annual declaration: its year and period (an invalid date: that end of the period is open).
struct DeclaracionRetencion {
  int anio = 0;
  QDate desde;
  QDate hasta;
};

// What one window's tab does its own way.
struct VarianteRetencion {
  enum class Ventana { Anual, Mensual };
  Ventana ventana = Ventana::Anual;
  int solapa = 0;                  // the tab's index in the window's SSTab1
  QString marco;                   // objectName of the frame around the inputs
  QString tituloAgregar;           // the frame's caption while adding
  QString tituloModificar;         // the frame's caption while modifying
  QString tituloConsulta;          // the frame's caption while browsing
  QString existente;               // the duplicate-key message of Save
  QString confirmaBorrado;         // the delete question (titled kTituloBorradoRegistros)
  QString anioDistinto;            // the refusal of a date in another year
  bool anticipoEnSolapa = false;   // the advance is typed in the tab and checked first
  QString focoAnticipo;            // where the advance's refusal sends the focus ("" : it stays)
  QString focoAlAgregar;           // the control that Add focuses
};

// Messages of one window only.
inline const QString kAnticipoInvalido = QStringLiteral("Atención !!!  Debe ingresar un Nº de anticipo válido");
inline const QString kFechaRetencionInvalida =
    QStringLiteral("Atención !!!  Fecha de la Retención no válida para la DD.JJ.");
inline const QString kAnioRetencion = QStringLiteral("Atención !!!  El Año de la Retención debe coincidir con el de la DD.JJ.");
inline const QString kRetencionExistenteDDJJ = QStringLiteral("Atención !!!  Retención para DD.JJ. Existente");
inline const QString kRetencionExistenteAnticipo = QStringLiteral("Atención !!!  Retención Existente");
inline const QString kBorrarRetencionDDJJ = QStringLiteral("¿Confirma el Borrado de la Retención afectada a la DD.JJ. ?");
inline const QString kBorrarRetencionAnticipo =
    QStringLiteral("¿Confirma el Borrado de la Retención afectada al Anticipo Mensual ?");

// The annual window's tab 5 (Frame5, rsRetencionesxDDJJ) and the monthly window's tab 3 (Frame3,
// rsRetencionesxDDJJxAnticipo).
const VarianteRetencion& RetencionAnual();
const VarianteRetencion& RetencionMensual();

// The Save's checks in the window's order; the first that fails is returned with the objectName of the
// control to correct. Annual: the advance (empty; outside the period's months), then the shared checks;
// monthly: the shared checks alone, the advance being the header's. Shared: a date; not after the
// period's last day; in the declaration's year; declared in the advance of its month or of a later month
// of the period (dates in the period's first month, or before it, in any); a voucher whose number is not
// 0; an agent number other than 0; an amount (an empty text, and a text that is no amount a Currency can
// hold, both refused with kImporteObligatorio); last, while adding, an agent that is registered.
std::optional<Rechazo> Validar(const VarianteRetencion& v, const Retencion& r, const DeclaracionRetencion& d);

// The key filter of the amount withheld: digits, Backspace, one decimal separator (Valida_Tecla_Numerica)
// and one "-"; a refused key gives 0.
int TeclaImporteRetenido(const QString& texto, int key);

// What a change of the agent box asks for: nothing for no number; the agent's name when it is found;
// while adding, the refusal kAgenteInexistente once a number that no agent has is complete (a number
// still being typed, or one the list shows, only shows the name when it is found).
enum class AgenteCambiado { Nada, MostrarNombre, Rechazar };
AgenteCambiado AlCambiarAgente(const NumeroAgente& agente, bool hallado, bool agregando);

}  // namespace core
