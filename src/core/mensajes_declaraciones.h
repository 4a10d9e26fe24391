#pragma once
// The texts that the annual and the monthly declaration windows both show when they refuse a
// withholding or a taxable amount, and the title of their delete boxes: written once, so that the two
// windows always say the same.
#include <QString>

namespace core {

inline const QString kTituloBorradoRegistros = QStringLiteral("Borrado de Registros");
inline const QString kAnticipoObligatorio = QStringLiteral("Atención !!!  El Nº de Anticipo es de ingreso obligatorio");
inline const QString kActividadObligatoria = QStringLiteral("Atención !!!  La Actividad es de ingreso obligatorio");
inline const QString kAlicuotaObligatoria = QStringLiteral("Atención !!!  La Alícuota es de ingreso obligatorio");
inline const QString kRequiereUnidades = QStringLiteral("Atención !!!  La Actividad requiere que se ingresen Unidades");
inline const QString kAlicuotaExistente = QStringLiteral("Atención !!!  Alícuota para la Actividad Existente");
inline const QString kFechaRetencionNula = QStringLiteral("Atención !!!  La Fecha de la Retención no debe ser nula");
inline const QString kFechaRetencionMayor = QStringLiteral("Atención !!!  La Fecha de la Retención no puede ser mayor al Periodo Hasta de la DD.JJ.");
inline const QString kAnticipoNoCorresponde = QStringLiteral("Atención !!!  Nº de Anticipo No correspondiente");
inline const QString kComprobanteObligatorio = QStringLiteral("Atención !!!  El Nº de Comprobante es de ingreso obligatorio");
inline const QString kAgenteInvalido = QStringLiteral("Atención !!!  Debe seleccionar un Agente de Retención válido");
inline const QString kImporteObligatorio = QStringLiteral("Atención !!!  Debe ingresar el importe retenido");
inline const QString kAgenteInexistente = QStringLiteral("Atención !!!  Agente de Retención Inexistente");

}  // namespace core
