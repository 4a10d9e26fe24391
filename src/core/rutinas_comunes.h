#pragma once
// Rutinas_Comunes: the small routines every window shares. Key filters for amount boxes, the text of
// SQL number and date literals, zero padding and digit extraction, the two tax-number check digits and
// the amount in Spanish words. None of them keeps state or shows anything; the only shared value they
// read is SeparadorDecimal. The check digits return their refusal (core::Aviso); the routines of the
// same VB names that show it in a box, and the unbinding of data combos, are in shell/rutinas_comunes.h.
//
// Key filters take the box's current text and the key code (the character's code, 8 for Backspace) and
// return the key to let it through or 0 to swallow it, so the windows' KeyPress handlers and the tests
// call the same function.
#include <QString>
#include <QVariant>

#include "core/aviso.h"

// The decimal separator in force (one character): another name for the program's regional formats'
// own (sys::Regional().decimal), never a copy of it. The numeric key filter, OFormato and the monthly
// tax routines read it.
extern const QString& SeparadorDecimal;

// A digit 0 to 9, and a character that a typed amount may use as its decimal point: ".", "," or
// SeparadorDecimal.
bool EsDigito(QChar c);
bool EsSeparador(QChar c);

// The user's answer to the payment form's question whether the printed advance is posted into its
// annual declaration: 0 when nothing was answered, 6 (Yes) or 7 (No). The print starters set it to 0
// before showing the payment form and pass it to the posting once the form has closed.
int RespuestaAfectar();
void SetRespuestaAfectar(int respuesta);

// KeyPress filter of amount boxes: digits and Backspace pass, and the decimal separator in force passes
// while the box's text holds none (wherever the caret is and whatever is selected). Everything else is
// swallowed, the other separator (the thousands separator) included. The keypad's decimal key reaches it
// as the separator in force (the amount boxes' key rule, platform/ui/events.h).
int Valida_Tecla_Numerica(const QString& text, int keyAscii);

// A number as typed, as the text of an SQL number literal: "." as decimal point, no thousands separator.
// The rightmost "." or "," (or SeparadorDecimal) is the decimal point, the ones to its left are dropped,
// digits and "-" stay where they are, everything else is dropped: "1.234,56" and "1,234.56" give
// "1234.56", "1.234" gives "1.234", " $ 1 234,5 " gives "1234.5", "abc" gives "".
QString OFormato(const QString& numero);

// The digits of a text, in order (the text is trimmed first).
QString Solo_Numeros(const QString& texto);
// As Solo_Numeros, but a text that is empty or all blanks gives "00000000".
QString Solo_Numeros_Ceros(const QString& texto);

// A date as a Jet date literal, month first: 7 March 2016 gives "#03/07/2016#". Takes a QDate, a
// QDateTime, or text holding a date (ISO "yyyy-mm-dd", or day first "dd/mm/yyyy"); anything else, Null
// included, gives "".
QString Formato_Fecha(const QVariant& fecha);

// The number's decimal text with "0" in front up to the width; a longer text is returned unchanged.
QString RellenaCeros(qint64 numero, int ancho);

// The C.U.I.T. check digit (modulus 11). Takes the text as typed, hyphens and blanks of untyped
// positions included; blanks that pad a number on the left count as zeros. A box partly typed is
// incomplete; one with nothing typed in is null. A refusal is shown with OK only, the exclamation icon
// and the title "Error".
namespace core {
Resultado Verifica_Cuit(const QString& cuit);
}

// Document types 20 to 33 are C.U.I.T. prefixes: such a document is checked with Valida_Cuit on the
// type code followed by the document number's nine positions (Cuit_De_Documento; a number kept without
// its leading zeros gets them back as blanks, which the check reads as zeros).
bool Es_Tipo_Cuit(qint64 tipoDoc);
QString Cuit_De_Documento(qint64 tipoDoc, const QString& digitos);

// The registration-number check digit: six or seven digits, the last one the check digit.
namespace core {
Resultado Verifica_Inscripcion(const QString& numero);
}

// A group of up to three digits in upper-case Spanish words ("CIENTO VEINTIUN"); four or more characters
// give "Máximo permitido: 999". The word for one is "UN" followed by the suffix.
QString Centenas_En_Letras(const QString& grupo, const QString& sufijo = QString());

// A whole number of up to nine digits in upper-case Spanish words, by millions, thousands and units
// ("UN MILLON UN MIL"); more than nine characters give "Máximo permitido: 999999999". The suffix goes
// after the word for one in the last group only.
QString Monto_En_Letras(const QString& monto, const QString& sufijo = QString());

namespace core {
// The place of issue that the printing windows take ("Emitido en:"): its longest text, in the widest
// letters of the print font, prints whole at the size of its label, on two lines, in the place's box of
// every form that carries it (the names of localities reach 35 characters).
inline constexpr int kLargoLugarEmision = 40;
}  // namespace core
