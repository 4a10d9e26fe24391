#pragma once
// Registration numbers (NIbrutos). The agency gives the real numbers; the program hands out provisional
// ones, from 1 upwards, to a taxpayer who has not got a real number yet. The boundary between the two
// is decided here and nowhere else:
//
//   below 1000   provisional: handed out by the "Nº Ing.Brutos p/Inscripción" button and replaced by
//                the real number through "Cambio p/Nº Real";
//   1000         the boundary itself: neither provisional nor real (it cannot be replaced, and it gives
//                no access to the declarations nor needs a VAT type and C.U.I.T.);
//   above 1000   real: the declaration menu items are enabled for it, and saving it demands the VAT
//                type and the C.U.I.T.
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace core {

inline constexpr qint64 kLimiteNumeroProvisorio = 1000;

// Numbers are whole; a value read from elsewhere may carry a fraction (1000.5 is above the boundary).

// A number the program handed out (or may hand out).
constexpr bool EsNumeroProvisorio(double nibrutos) { return nibrutos < kLimiteNumeroProvisorio; }
// A number the agency gave: the declarations are for such taxpayers only.
constexpr bool EsNumeroReal(double nibrutos) { return nibrutos > kLimiteNumeroProvisorio; }

// The number as every printed form shows it: with its last digit, the check digit, after a hyphen
// ("1234567-8"); a provisional number has no check digit and shows plain ("457"). A value held as
// text shows the number it holds; Null, an empty text or a text that is no whole number shows as it is.
QString TextoNumeroInscripcion(const QVariant& nibrutos);
// The name under which the report control offers it to the report files: "format": "NroInscripcion".
inline const QString kFormatoNumeroInscripcion = QStringLiteral("NroInscripcion");

}  // namespace core
