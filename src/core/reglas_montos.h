#pragma once
// The taxable-amounts tab that both declaration windows hold, as plain rules: what its boxes hold, the
// texts and checks of each window's variant, the rate code of a rate's list text, and the amounts and
// units a saved row takes. The panel (declaraciones::PanelMontos) gathers its controls into DatosMontos,
// calls these and shows the result.
//
// The annual declaration keeps one row per activity and rate with twelve months (boxes txtimponible_0
// to txtimponible_11 and txtUnidades_0 to txtUnidades_11); a monthly advance keeps one month per row
// (boxes txtimponible and txtUnidades).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/currency.h"
#include "core/mensajes_declaraciones.h"
#include "core/rechazo.h"

namespace core {

enum class VarianteMontos { Anual, Mensual };

// A typed amount that a Currency cannot hold (or that is no number at all): refused, never stored as 0.
inline const QString kImponibleNoValido = QStringLiteral("Atención !!!  El Monto Imponible ingresado no es válido");

// What differs between the two windows' tabs, besides their checks.
struct TextosMontos {
  int meses = 12;                // month boxes of a row
  QString tituloConsulta;        // Frame2's caption while browsing
  QString tituloAgregar;         // Frame2's caption while adding
  QString tituloModificar;       // Frame2's caption while modifying
  QString confirmacionBorrado;   // the delete question (OK/Cancel, critical, default Cancel)
  QString tituloBorrado;         // its title
  QString existente;             // a second row with the same activity and rate
};
const TextosMontos& Textos(VarianteMontos variante);

// The objectName of the amount and units boxes of month index i (0 = the first month of the row).
QString CajaImponible(VarianteMontos variante, int i);
QString CajaUnidades(VarianteMontos variante, int i);

// Which boxes of the tab take input. While browsing none does. Adding, the activity and the rate are
// chosen; modifying, they are the row's key and stay closed. An amount box is open for the months of the
// declaration's period (annual; a monthly row is one month), and, annual, not at all while adding when the
// taxpayer has no activity of the year's code list. A units box is open with its amount box when the
// rate is charged per unit; a monthly row being modified keeps its units open when it has stored units.
enum class EdicionMontos { Ninguna, Agregar, Modificar };
struct EstadoMontos {
  EdicionMontos edicion = EdicionMontos::Ninguna;
  int mesDesde = 1;                 // annual: months of the declaration's period
  int mesHasta = 12;
  bool sinActividades = false;      // annual: the year's code list offers the taxpayer no activity
  bool porUnidad = false;           // the rate chosen is charged per unit
  bool unidadesGuardadas = false;   // monthly, modifying: the row has units other than 0
};
// The enabled state of dcActividad, dcAlicuota and every amount and units box, by objectName.
QHash<QString, bool> HabilitacionMontos(VarianteMontos variante, const EstadoMontos& estado);

// The rate code that a rate's list text carries in its characters 2 and 3 ("(03) - % ..." is 3); 0 when
// they hold no number.
int CodigoDeAlicuota(const QString& detalle);

// What the tab's boxes hold when Save is pressed (one entry per month box).
struct DatosMontos {
  QString actividad;              // the activity combo's text (modifying: the row's own activity)
  QString alicuota;               // the rate combo's text
  int alicuotaActual = 0;         // monthly: the rate of the current row (0: none), which stands in for
                                  // an empty rate combo
  QStringList imponibles;         // the amount boxes
  QStringList unidades;           // the units boxes
  QList<bool> unidadesAbiertas;   // whether each units box takes input (the rate is charged per unit)
};

// Save's checks in their order; the first that fails is returned with the control to focus:
//  1. an activity shown (dcActividad);
//  2. a rate shown (dcAlicuota); the monthly tab also takes the current row's remembered rate;
//  3. every amount readable as a Currency, an empty box being 0 (the first other one's box);
//  4. units: annual, the first month whose units box is open with an amount other than 0 and units
//     below 1; monthly, an open units box below 1, whatever the amount (that month's units box).
std::optional<Rechazo> ValidarMontos(VarianteMontos variante, const DatosMontos& datos);

// The amounts and units a row that passed ValidarMontos is stored with: each amount as typed (an empty
// box is 0), each units box as a whole number. None when an amount cannot be read.
struct MontosLeidos {
  QList<Currency> imponibles;
  QList<qint64> unidades;
};
std::optional<MontosLeidos> LeerMontos(const DatosMontos& datos);

}  // namespace core
