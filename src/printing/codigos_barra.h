#pragma once
// The three digit strings of the payment form's bar codes, from the advance, its work-table row and its
// activity lines.
//
//   bar code 1 (40 digits): taxpayer 0000000, the year's last two digits 00, declaration 0, month 00,
//     version 0, withholdings in whole units 00000, subtotal × 100 00000000, amount to pay × 100
//     00000000 (0 when not above 0), interest × 100 000000 (0 when not above 0);
//   bar code 2: the blocks of lines 1 to 3 and "8"; bar code 3: the blocks of lines 4 to 6 and the
//     currency code. A block is activity 000000, rate code 00 and taxable amount in whole units 00000;
//     a missing line is thirteen zeros. Lines after the sixth are in no bar code.
//
// Each field is its number rounded to a whole number with leading zeros to the field's width; a number
// that needs more digits keeps them all, which would shift every later field of the symbol, so such a
// field (and a negative one) is named in CodigosBarra::camposExcedidos for the caller to refuse.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/currency.h"

namespace printing {

struct DatosBarra {
  qint64 NIbrutos = 0;
  QString AnioDDJJ;          // the year as text: its last two characters are used
  qint64 NroDDJJ = 0;
  qint64 Anticipo = 0;
  qint64 NroAnticipo = 0;
  Currency TotalRetenciones;  // of the work-table row
  Currency Subtotal;          // the number in txtSubtotal
  Currency TotalPago;         // of the work-table row
  Currency TotalIntereses;    // of the work-table row
  QString Moneda;             // the payment currency's code
};

struct LineaBarra {
  qint64 Actividad = 0;
  qint64 Alicuota = 0;
  Currency ImponibleMensual;
};

struct CodigosBarra {
  QString codigo1;
  QString codigo2;
  QString codigo3;
  Currency TotalImponible;        // sum of the taxable amounts of the first six lines
  QStringList camposExcedidos;    // fields that do not fit their width, or are negative
};

// The block of one line (nullptr: a missing line).
QString BloqueActividad(const LineaBarra* linea, QStringList* excedidos = nullptr);

// The three digit strings; the lines in the order the advance's command gives them.
CodigosBarra Armar_Codigos_Barra(const DatosBarra& datos, const std::vector<LineaBarra>& lineas);

}  // namespace printing
