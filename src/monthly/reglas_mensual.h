#pragma once
// The rules of the monthly declaration window as plain functions over plain values: the numbering of a
// new advance, the checks of its month and of a taxable amount, the texts that show what is selected,
// the carried balance that posting writes, and the amounts the attach window shows. The windows gather
// their controls, call these and show the result; the withholdings' rules are core/reglas_retencion.h,
// shared with the annual window.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/aviso.h"
#include "core/currency.h"
#include "core/mensajes_declaraciones.h"

namespace monthly {

// ---------------------------------------------------------------- messages

using core::kTituloAtencion;
using core::kTituloBorradoRegistros;

using core::kAnticipoObligatorio;
inline const QString kAnticipoMeses =
    QStringLiteral("Atención !!!  El Nº de Anticipo debe coincidir con los meses del año");
inline const QString kAnticipoFueraDeRango =
    QStringLiteral("Atención !!!  El Anticipo esta fuera del rango ingresado en la DD.JJ.");
inline const QString kAnticipoSinAfectar = QStringLiteral(
    "Atención !!! existe un anticipo para el mismo mes sin actualizar; debe AFECTAR el anterior antes de cargar el "
    "Rectificativo. Se CANCELA la operación");
inline const QString kAnticipoExistente = QStringLiteral("Atención !!!  Anticipo Existente");
inline const QString kAnticipoActualizado =
    QStringLiteral("Atención !!!  Operación cancelada\rEl Anticipo há sido Actualizado");
inline const QString kConfirmaBorradoAnticipo = QStringLiteral("¿Confirma el Borrado del Anticipo Mensual ?");
inline const QString kContribuyenteInscripcion = QStringLiteral(
    "Atención !!!  El Nº del Contribuyente seleccionado es para Inscripción, por lo tanto, no se le pueden "
    "ingresar DD.JJ. - Selección Cancelada");

inline const QString kAnticipoAfectado = QStringLiteral("Atención !!!  El anticipo ya fué afecta a la DD.JJ. Anual");
using core::kActividadObligatoria;
using core::kAlicuotaObligatoria;
using core::kRequiereUnidades;
using core::kAlicuotaExistente;

inline const QString kSinActividades = QStringLiteral("Atención !!!  El anticipo seleccionado no posee actividades");
inline const QString kOperacionExitosa = QStringLiteral("La Operación se realizó con Exito");

// ---------------------------------------------------------------- advances

// "Original" for version 0, "Rectificativo" for any later one.
QString TipoAnticipo(qint64 nroAnticipo);

// The newest version of a month in an annual declaration.
struct VersionMes {
  qint64 NroAnticipo = 0;
  bool Marca = false;  // posted
};

// The number a new advance of the month takes: 0 "Original" when the month has none; the newest
// version + 1 "Rectificativo" when that one is posted; refused while the newest one is not posted.
struct Numeracion {
  qint64 NroAnticipo = 0;
  QString tipo;
  bool rechazada = false;
};
Numeracion Numerar_Anticipo(const std::optional<VersionMes>& ultima);

// The Save checks of a new advance's month, in order: empty, not 1 to 12, outside the months of the
// declaration's period (an empty end of the period does not limit). Returns the refusal, or "".
QString Validar_Mes_Anticipo(const QString& texto, const QDate& periodoDesde, const QDate& periodoHasta);

// ---------------------------------------------------------------- the second status bar

QString Panel_DDJJ_Anio(const QVariant& anioDDJJ);        // "  DD.JJ. Anual Seleccionada - Año: 2024"
QString Panel_DDJJ_Numero(qint64 nroDDJJ);                 // " Nº: 0   Original" / " Nº: 2   Rectificativa"
QString Panel_Anticipo(const QVariant& anticipo);          // "  Anticipo Mensual Seleccionado: 3"
inline const QString kPanelSinAnticipo = QStringLiteral("  Anticipo Mensual Seleccionado:  Ninguno");
QString Panel_Anticipo_Numero(qint64 nroAnticipo);         // " Nº: 1   Rectificativo"

// The caption of the attach/detach button for the chosen advance: empty for a Null mark; "Afecta el
// Anticipo a la DD.JJ." for an advance not yet posted (the button stays disabled until it is printed);
// "Desafecta el Anticipo de la DD.JJ." for a posted one.
QString Caption_Actualiza(const QVariant& marca, bool tieneFechaPago);

// (the taxable amounts' and the withholdings' rules are core/reglas_montos.h and core/reglas_retencion.h,
// shared with the annual window)

// ---------------------------------------------------------------- posting

// The carried balance of a posted month: the advance's balance less its withholdings, never below 0,
// and the part of the balance that the withholdings covered.
struct SaldoArrastre {
  Currency saldo;
  Currency saldoRetencion;
};
SaldoArrastre Calcula_Saldo_Arrastre(Currency saldo, Currency totalRetenciones);

// The year's other payments after a month is detached: less the last posted version's, never below 0.
Currency OtrosPagos_Desafectados(Currency otrosPagosAnio, Currency otrosPagosAnticipo);

// The amounts the attach window shows, each already at the two decimals it is shown with.
struct ImportesAfectar {
  Currency impuesto;
  Currency difMinimo;
  Currency subtotal;
  Currency impDepositar;
  Currency saldoFinal;
};
struct DatosAfectar {
  Currency minimo;
  QString impuesto;  // as Calcula_Impuesto_Anticipo gives it; a text that a Currency cannot hold throws
                     // sys::Error (a tax beyond the range of amounts is never shown as 0)
  Currency saldoAnterior, totalRetenciones, otrosAnticipos, otrosPagos, totalPago, totalIntereses;
};
ImportesAfectar Calcula_Importes_Afectar(const DatosAfectar& d);

// An amount at two decimals, as "#,##0.00" shows it (half away from zero).
Currency DosDecimales(Currency c);

}  // namespace monthly
