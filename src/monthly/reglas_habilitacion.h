#pragma once
// Which controls of the monthly declaration window accept input, from what the window is doing and what
// is chosen: a plain function over a plain record, no widgets. The window gathers its state into an
// EstadoMensual, calls Habilitacion and sets every control of the result by its objectName.
//
// The rule behind it: an advance may be added, deleted or printed, and its taxable amounts and
// withholdings changed, only on the latest annual declaration of its year and the newest version of its
// month. While an edit is open only its own tab, frame, inputs, Save and Cancel accept input; the grids,
// the action buttons and "Salir" wait until it is saved or cancelled.
#include <QHash>
#include <QString>

namespace monthly {

// What the window is doing.
enum class Edicion {
  Ninguna,      // browsing
  Anticipo,     // adding an advance (tab "DD.JJ. Mensual")
  Montos,       // adding or modifying a taxable amount (tab "Monto Imponible")
  Retenciones,  // adding or modifying a withholding (tab "Ret./Percep.")
};

struct EstadoMensual {
  Edicion edicion = Edicion::Ninguna;
  bool hayAnuales = false;       // the taxpayer has an annual declaration
  bool hayAnticipos = false;     // the chosen declaration has advances
  bool esUltimaDDJJ = false;     // the chosen declaration is the latest of its year
  bool esUltimoAnticipo = false; // the chosen advance is the newest version of its month (with no advances:
                                 // as esUltimaDDJJ, so that the first one can be added)
  // The chosen advance may be attached or detached by hand: it has been printed (it has a payment date)
  // and no later version of its month exists.
  bool anticipoActualizable = false;
  bool numeracionRechazada = false;  // the month typed for a new advance may not take a rectification yet
};

// The enabled state of every control, frame and tab the window switches, by objectName ("tab_N" for the
// tabs of SSTab1). Whether the advance is posted plays no part: the delete and the taxable-amount
// operations refuse a posted advance themselves, and its withholdings stay editable.
QHash<QString, bool> Habilitacion(const EstadoMensual& estado);

}  // namespace monthly
