#pragma once
// Code 128 symbols drawn from the bar-code text the system stores for its bar-code font: "|" (START B),
// the data characters, the check character and "~" (STOP). Each character stands for one symbol value:
// "®" (U+00AE) and a blank are 0, "!" to "z" are their code - 32 (1 to 90), U+00A1 to U+00AC are their
// code - 70 (91 to 102). No font is used: each value is drawn from the standard table of bar and space
// widths.
#include <QList>
#include <QString>

class QPainter;
class QRectF;

namespace report {

// The symbol values of an encoded text, START and STOP included, when the text is a valid code set B
// symbol; otherwise an empty list and, in *problem, what is wrong with it.
QList<int> Code128Values(const QString& encoded, QString* problem);

// The six bar/space widths of a value (seven for STOP, 106), in modules, bar first.
QString Code128Pattern(int value);

// The modules of a symbol from left to right: true for a bar. Quiet zones not included.
QList<bool> Code128Modules(const QList<int>& values);

// Modules of quiet zone on each side of the bars.
inline constexpr int kCode128QuietModules = 10;

// The width of a symbol with its two quiet zones, in mm, for a module of the given width.
double Code128Width(const QList<int>& values, double module);

}  // namespace report
