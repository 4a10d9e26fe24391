#pragma once
// Code 128, code set B, written for the payment form's bar-code font: the text that the font draws as
// the symbol of a digit string. The font's start character is "|", its stop character "~", and the
// characters it draws for the values it cannot show as themselves are "®" (the blank, and a check value
// of 0) and "¡" to "¬" (check values 91 to 102).
//
// This module uses nothing else of the program.
#include <QString>

namespace printing {

// The text for the bar-code font: "|" + the characters (a blank written as "®") + the check character +
// "~". The check is the start value 104 plus each character's value (its code less 32) times its
// position, modulo 103. Characters outside codes 32 to 122 cannot be encoded: the result is then "" and
// *ok false.
QString Codificar_Code128(const QString& texto, bool* ok = nullptr);

}  // namespace printing
