#pragma once
// The rules of the annual declaration window's tabs "Montos Imponibles", "Pagos" and "Proveedores", as
// plain functions over plain values: the checks of each tab's Save, the rate code a rate's list text
// carries, the months a declaration's period opens, and which control of the window is enabled in each
// mode (the tab "Ret./Percep." included). The window gathers its controls, calls these and shows the
// result; the withholdings' own rules are core/reglas_retencion.h, shared with the monthly window.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "annual/reglas_ddjj.h"
#include "core/mensajes_declaraciones.h"

namespace annual {

// ---- Messages.
extern const QString kPagoAnteriorAlMes;      // "Atención !!!  La fecha del pago no puede ser anterior al mes correspondiente"
extern const QString kPagoOtroAnio;           // "Atención !!!  El pago no se corresponde con el Anio de la DD.JJ."
extern const QString kPagoNoValido;           // a deposited amount that cannot be read
using core::kActividadObligatoria;
using core::kAlicuotaObligatoria;
using core::kRequiereUnidades;
using core::kAlicuotaExistente;
extern const QString kProveedorObligatorio;
extern const QString kModoCompraObligatorio;
extern const QString kProveedorExistente;     // "Atención !!!  Proveedor para DD.JJ. Existente"
using core::kTituloBorradoRegistros;
extern const QString kBorrarProveedor;

// The months a declaration's period covers: from the month of its first day to the month of its last.
struct Meses {
  int desde = 1;
  int hasta = 12;
  bool Incluye(int mes) const { return mes >= desde && mes <= hasta; }
};
Meses MesesDelPeriodo(const QDate& desde, const QDate& hasta);

// ---- Payments. The Save's check over the twelve payment dates (index 0 = January; Null when a month
// has none): months of the period only, in calendar order, the first wrong one reported with the focus
// on its picker.
std::optional<Rechazo> ValidarPagos(int anioDDJJ, const Meses& periodo, const QVariantList& fechas);

// The thirteen deposited amounts (index 12: the other payments) as Save stores them, each as typed (an
// empty box is 0); the first that a Currency cannot hold is refused with the focus on its box.
std::optional<Rechazo> ValidarDepositos(const QStringList& textos);

// ---- Providers.
std::optional<Rechazo> ValidarProveedor(const QString& proveedor, const QString& modoCompra);

// The copy's question from one declaration to another.
QString ConfirmacionCopia(const QString& anioOrigen, const QString& nroOrigen, const QVariant& anioDestino,
                          const QVariant& nroDestino);
extern const QString kTituloMigracion;      // "Migración de Datos"
extern const QString kDestinoConDatos;      // refusal of a target that already holds withholdings
extern const QString kCopiaRealizada;       // "La Copia de Datos se ha realizado con éxito"

// ---- Enabling. What the window is doing.
enum class Edicion {
  Ninguna,
  AgregarCabecera,
  ModificarCabecera,
  AgregarMontos,
  ModificarMontos,
  ModificarPagos,
  AgregarProveedor,
  ModificarProveedor,
  AgregarRetencion,
  ModificarRetencion,
};

struct EstadoVentana {
  Edicion edicion = Edicion::Ninguna;
  bool hayCabeceras = false;   // the taxpayer has a declaration
  bool esUltima = false;       // the chosen one is the latest of its year
  Meses periodo;               // of the chosen declaration
  bool sinActividades = false; // the taxpayer has no activity of the year's code list: no month takes an
                               // amount while adding (a row being modified keeps its own activity)
  bool porUnidad = false;      // the rate chosen on the amounts tab is charged per unit
};

// The enabled state of every control, frame and tab the modes switch, by objectName ("tab_N" for the
// tabs of SSTab1). In the consult mode no input is enabled; an edit enables its own tab, frame, inputs
// (within the period and the rate), Save and Cancel, and nothing else.
QHash<QString, bool> Habilitacion(const EstadoVentana& estado);

}  // namespace annual
