// The regional-settings switch: eight items set one by one, then the four separators read back.
#include "platform/sys/regional_switch.h"

#include <exception>
#include <vector>

#include "platform/sys/regional.h"

namespace sys {
namespace {

// One row of the switch: what to set, to which value, and what to tell the user if it is refused.
struct ItemValue {
  RegionalItem item;
  QString value;
  QString failure;  // message stored when the item cannot be set
};

// Sets the items in order; a refused item leaves its message and the next item is still tried.
void SetItems(const std::vector<ItemValue>& items, QString& mensaje) {
  for (const ItemValue& iv : items) {
    // Each refusal overwrites the text, so with several refused items the last one's message
    // remains. A success doesn't clear it.
    if (!SetRegionalItem(iv.item, iv.value)) mensaje = iv.failure;
  }
}

bool SameMark(RegionalItem item, const QString& mark) {
  // Compares first characters only. Two empty marks match, while an empty one against "." does
  // not.
  return GetRegionalItem(item).left(1) == mark.left(1);
}

// Reads the separators back: decimal, monetary decimal, thousands, monetary thousands; the first
// mismatch ends the check.
bool SeparatorsInForce(const QString& decimal, const QString& monetaryDecimal, const QString& thousands,
                       const QString& monetaryThousands) {
  return SameMark(RegionalItem::DecimalSeparator, decimal) &&
         SameMark(RegionalItem::MonetaryDecimalSeparator, monetaryDecimal) &&
         SameMark(RegionalItem::ThousandsSeparator, thousands) &&
         SameMark(RegionalItem::MonetaryThousandsSeparator, monetaryThousands);
}

// All parameters are strings, so swapped arguments would compile unnoticed. The order of the rows
// is the order of setting, and so decides which failure message survives.
std::vector<ItemValue> Items(const QString& shortDate, const QString& longDate, const QString& decimal,
                             const QString& thousands, const QString& time,
                             const QString& monetaryDecimal, const QString& monetaryThousands,
                             const QString& currency) {
  return {
      {RegionalItem::ShortDate, shortDate, QStringLiteral("Error al setear fecha corta.")},
      {RegionalItem::LongDate, longDate, QStringLiteral("Error al setear fecha larga.")},
      {RegionalItem::DecimalSeparator, decimal, QStringLiteral("Error al setear separador de decimales.")},
      {RegionalItem::ThousandsSeparator, thousands, QStringLiteral("Error al setear separador de miles.")},
      {RegionalItem::TimeFormat, time, QStringLiteral("Error al setear formato de hora.")},
      {RegionalItem::MonetaryDecimalSeparator, monetaryDecimal,
       QStringLiteral("Error al setear separador de decimales de moneda.")},
      {RegionalItem::MonetaryThousandsSeparator, monetaryThousands,
       QStringLiteral("Error al setear separador de miles de moneda.")},
      {RegionalItem::CurrencySymbol, currency, QStringLiteral("Error al setear símbolo de moneda.")},
  };
}

}  // namespace

// The caller must pass an empty mensaje: text left from before makes the result false even when
// every item was set. On failure nothing is rolled back, and the items already accepted stay in
// force.
bool Setear_Configuracion_Regional(QString& mensaje) {
  try {
    const QString decimal = QStringLiteral(".");
    const QString thousands = QStringLiteral(",");
    SetItems(Items(QStringLiteral("dd/MM/yyyy"), QStringLiteral("dddd, d' de 'MMMM' de 'yyyy"), decimal,
                   thousands, QStringLiteral("HH:mm:ss"), decimal, thousands, QStringLiteral("$")),
             mensaje);
    // Both tests count. A refused date format shows only in mensaje, since just the separators are
    // read back; and a refused separator that already had the wanted value passes the comparison
    // but still leaves its message.
    return SeparatorsInForce(decimal, decimal, thousands, thousands) && mensaje.isEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

// Same steps and the same demand for an empty mensaje, but the values come from the capture. For a
// user with a decimal comma, "." in force goes back to "," and the check then compares "," with
// ",".
bool Restaurar_Configuracion_Regional(QString& mensaje) {
  try {
    // The user's own formats, every one of them, as found at start.
    const QString decimal = UserRegionalItem(RegionalItem::DecimalSeparator);
    const QString thousands = UserRegionalItem(RegionalItem::ThousandsSeparator);
    const QString monetaryDecimal = UserRegionalItem(RegionalItem::MonetaryDecimalSeparator);
    const QString monetaryThousands = UserRegionalItem(RegionalItem::MonetaryThousandsSeparator);
    SetItems(Items(UserRegionalItem(RegionalItem::ShortDate), UserRegionalItem(RegionalItem::LongDate),
                   decimal, thousands, UserRegionalItem(RegionalItem::TimeFormat), monetaryDecimal,
                   monetaryThousands, UserRegionalItem(RegionalItem::CurrencySymbol)),
             mensaje);
    // The monetary marks are checked against their own captured values, which are stored apart
    // from the plain ones.
    return SeparatorsInForce(decimal, monetaryDecimal, thousands, monetaryThousands) && mensaje.isEmpty();
  } catch (const std::exception&) {
    // An exception leaves mensaje as it stood, so false can come back with no text to show.
    return false;
  }
}

}  // namespace sys
