#pragma once
// The control number's header term and final step, shared by the printed form and the diskette file.
#include <QtGlobal>

namespace annual_print {

// The program's version as it enters the control number: major × 100 + minor × 10 + revision.
constexpr int kTerminoVersion = VORKAL_VERSION_MAJOR * 100 + VORKAL_VERSION_MINOR * 10 + VORKAL_VERSION_PATCH;

// The header term of the control number's sum: the keys, 1 for an original declaration (number 0) and
// the version term. An original and its first rectification give the same term.
double TerminoCabecera(qint64 nibrutos, qint64 anio, qint64 nroDDJJ);

// The control number's final step: the sum divided by 0.0739125, rounded to a whole number with halves
// to the even neighbour, and its last four digits (the value modulo 10000; a value below 100 is itself).
int NroControlFinal(double suma);

}  // namespace annual_print
