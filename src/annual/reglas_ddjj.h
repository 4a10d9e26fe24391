#pragma once
// The rules of the annual declaration's header, as plain functions over plain values: the period a year
// proposes, the checks of the header's Save and of the new-declaration dialog's Save, the number a new
// declaration takes, the texts that show the selected declaration, and the payments total. The window
// and the dialog gather their controls, call these and show the result.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/rechazo.h"

namespace annual {

// The taxpayer's dates the rules read; an invalid date means the taxpayer has none.
struct FechasContribuyente {
  QDate inscripcion;
  QDate cese;
};

using core::Rechazo;

// ---- Messages.
extern const QString kAnioObligatorio;        // "Atención !!!  El Anio DD.JJ. es de ingreso obligatorio"
extern const QString kDesdeNulo;
extern const QString kHastaNulo;
extern const QString kAniosPeriodoDistintos;
extern const QString kInscripcionPosterior;   // also the dialog's registration-year refusal
extern const QString kHastaPosteriorCese;
extern const QString kAnioPeriodos;           // followed by the year box's text
extern const QString kCesadoAnio;             // followed by the year of cessation
extern const QString kSinAlicuotas;
extern const QString kCesoAnterioridad;       // the dialog's cessation refusal
extern const QString kProvisorioSinDDJJ;
extern const QString kCabeceraExistente;      // "Atención !!!  Cabecera de DD.JJ. Existente"
extern const QString kDDJJExistente;          // "Atención !!!  DD.JJ. Existente"
extern const QString kNoEsLaUltima;           // "no es la ultima"
extern const QString kTituloBorrado;          // "Borrado de DD.JJ."
extern const QString kOriginal;               // "Original"
extern const QString kRectificativa;          // "Rectificativa"

// The value of a box's leading number, as the year and number boxes are read (sys::Val): "2005" is
// 2005, "" and "abc" are 0.
int ValorEntero(const QString& texto);

// The period a year proposes: 1 January to 31 December, starting on the registration date when the
// taxpayer registered that year and ending on the cessation date when it ceased that year.
struct Periodo {
  QDate desde;
  QDate hasta;
};
Periodo PeriodoPropuesto(int anio, const FechasContribuyente& fechas);

// The year box of the window, after the box is left with a year other than 0: a taxpayer that ceased in
// an earlier year is refused with the year of cessation.
std::optional<QString> RechazoCese(int anio, const FechasContribuyente& fechas);

// The number a new declaration of a year takes from the highest number on file (none: the original).
struct Numeracion {
  int numero;
  QString etiqueta;  // "Original" or "Rectificativa"
};
Numeracion NumeroSiguiente(const std::optional<int>& ultimoNumero);

// The header Save's checks in their order; the first that fails is returned. desde and hasta are the
// date pickers' values (a QDate, or Null when the picker holds no date).
std::optional<Rechazo> ValidarCabecera(const QString& anioTexto, const QVariant& desde, const QVariant& hasta,
                                       const FechasContribuyente& fechas);

// The new-declaration dialog's Save checks in their order (the focus always goes to the year box). A
// year of 0 is refused as a missing year: the dialog never stores a header without a year.
std::optional<Rechazo> ValidarNuevaDDJJ(const QString& anioTexto, const FechasContribuyente& fechas);

// The texts of the selected declaration: panel 1 and panel 2 of the main window's second status bar
// and the label beside the number.
QString TextoPanelAnio(const QVariant& anio);
QString TextoPanelNumero(const QVariant& numero);
QString EtiquetaNumero(const QVariant& numero);

// The delete's question for a declaration.
QString ConfirmacionBorrado(const QVariant& anio, const QVariant& numero);

// How the window shows an amount: two decimals and thousands separators ("1,234.50" under "." decimals).
inline const QString kFormatoImporte = QStringLiteral("#,##0.00");

// The payments total over the thirteen boxes (twelve deposits and other payments), each read by
// core::LeerImporte: an empty box counts as, and becomes, "0". Returns the sum, shown with
// kFormatoImporte, and the boxes' texts afterwards. When a box holds no amount (a letter, a sign behind
// the digits) the total is empty: the save refuses that box, and no total is shown that leaves it out.
struct TotalDePagos {
  QString total;
  QStringList textos;
};
TotalDePagos SumarPagos(const QStringList& textos);

}  // namespace annual
