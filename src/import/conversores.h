#pragma once
// The value converters of the imports: a field value of a foreign table (Null, a number, a text or a
// date) turned into the value that is bound into the database. They show nothing and keep no state; a
// value that cannot be converted raises db::DbError (number 13 for a value of the wrong kind, 6 for a
// whole number out of range), which the caller reports.
#include <QDate>
#include <QString>
#include <QVariant>

namespace importacion {

constexpr quint32 kErrTipos = 13;         // the value is not of the kind asked for
constexpr quint32 kErrDesbordamiento = 6;  // a whole number outside -32768..32767

// Null gives 0; a number or numeric text goes to the nearest whole number (an exact half to the even
// one) and must lie within -32768..32767; any other value is an error.
int NuloEntero(const QVariant& v);

// Null gives 0; a number is taken as it is; numeric text is read as a number ("." or "," as decimal
// point); any other value gives 0.
double NuloDoble(const QVariant& v);

// Null gives the empty text; anything else its text, unchanged.
QString NuloTexto(const QVariant& v);

// Null gives 31 December 2100; a date (or date and time) gives the day; a text that reads as a date
// (2004-03-05 or 05/03/2004) gives that day; any other value is an error.
QDate CFNDa(const QVariant& v);

// The document-type code of an old document-type abbreviation, compared whole and case-sensitive:
// "DNI" and "DIN" 96; "LE ", "L.E", "LE." 89; "LC ", "L.C", "LC." 90; "CI ", "C.I", "CI." 51; "PAS" 94;
// anything else, Null included, 66.
int CodigoTipoDoc(const QVariant& v);

}  // namespace importacion
