/*
 * Translates a mask into a Qt input mask and, beside it, a list of slots with one entry per shown
 * character. The reading and writing methods walk the slots and the displayed text by the same
 * index, which is how they tell literals from typed characters. With no mask the slots are empty
 * and the box acts as a plain line edit.
 */
#include "platform/ui/maskededit.h"

#include "platform/ui/controls.h"

namespace ui {
namespace {

// Characters that Qt's input masks read as mask characters; as literals they are escaped.
const QString kQtMaskChars = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");

}  // namespace

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) {
  // textEdited comes from the user's edits and not from setText, so the zero mark survives changes
  // made by code.
  connect(this, &QLineEdit::textEdited, this, [this] { zero_ = false; });
  SelectOnEntry(this);
}

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent) : MaskedEdit(parent) { SetMask(mask); }

void MaskedEdit::SetMask(const QString& mask) {
  mask_ = mask;
  slots_.clear();
  QString qt;
  for (int i = 0; i < mask.size(); ++i) {
    QChar c = mask[i];
    bool literal = true;
    QChar qtChar;
    // A backslash that ends the mask has nothing to escape and stays a literal itself.
    if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
      c = mask[++i];
    } else if (c == QLatin1Char('#') || c == QLatin1Char('9')) {
      literal = false;
      qtChar = QLatin1Char('0');  // a digit, not required: a box may be partly typed
    } else if (c == QLatin1Char('?')) {
      literal = false;
      qtChar = QLatin1Char('a');
    } else if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
      literal = false;
      qtChar = QLatin1Char('n');
    } else if (c == QLatin1Char('&') || c == QLatin1Char('C')) {
      literal = false;
      qtChar = QLatin1Char('x');
    }
    slots_.push_back({literal, c});
    if (literal) {
      if (kQtMaskChars.contains(c)) qt += QLatin1Char('\\');
      qt += c;
    } else {
      qt += qtChar;
    }
  }
  // The part after the semicolon makes a space the blank character: "#####-#" becomes "00000-0; ".
  setInputMask(mask.isEmpty() ? QString() : qt + QStringLiteral("; "));
}

// For placeholders only; callers skip literals first. A space never fits, since it stands for an
// untyped place.
bool MaskedEdit::Accepts(const Slot& slot, QChar c) const {
  switch (slot.ch.unicode()) {
    case '#':
    case '9': return c.isDigit();
    case '?': return c.isLetter();
    case 'A':
    case 'a': return c.isLetterOrNumber();
    default: return !c.isSpace();
  }
}

// Needs at least one 0, so empty text is not zero; SetText relies on this when it calls itself
// with an empty string.
bool MaskedEdit::IsZero(const QString& text) const {
  bool digitsOnly = !slots_.empty();
  for (const Slot& slot : slots_)
    if (!slot.literal && slot.ch != QLatin1Char('#') && slot.ch != QLatin1Char('9')) digitsOnly = false;
  if (!digitsOnly) return false;
  bool zero = false;
  for (QChar c : text) {
    if (c == QLatin1Char('0')) {
      zero = true;
    } else if (c.isDigit()) {
      return false;
    } else if (!c.isSpace() && c != QLatin1Char('-') && c != QLatin1Char('/') && c != QLatin1Char('.')) {
      return false;
    }
  }
  return zero;
}

QString MaskedEdit::Text() const {
  if (slots_.empty()) return QLineEdit::text();
  if (IsEmpty()) return QString();
  // displayText keeps the blanks that QLineEdit::text() drops, so each character stays at its
  // slot's index.
  QString shown = displayText();
  shown = shown.leftJustified(static_cast<int>(slots_.size()), QLatin1Char(' '), true);
  return shown;
}

QString MaskedEdit::FormattedText() const {
  if (slots_.empty()) return QLineEdit::text();
  if (!IsEmpty()) return Text();
  QString blank;
  for (const Slot& slot : slots_) blank += slot.literal ? slot.ch : QLatin1Char(' ');
  return blank;
}

QString MaskedEdit::ClipText() const {
  if (slots_.empty()) return QLineEdit::text();
  const QString shown = displayText();
  QString clip;
  for (int i = 0; i < static_cast<int>(slots_.size()) && i < shown.size(); ++i)
    if (!slots_[i].literal && shown[i] != QLatin1Char(' ')) clip += shown[i];
  return clip;
}

void MaskedEdit::SetText(const QString& text) {
  if (slots_.empty()) {
    setText(text);
    return;
  }
  if (IsZero(text)) {
    // A number box set to 0 by the program shows empty: a 0 left in the check digit's place would be
    // kept in front of what the user types next.
    SetText(QString());
    // Set after the nested call, which clears the mark.
    zero_ = true;
    return;
  }
  zero_ = false;
  const int n = static_cast<int>(slots_.size());
  QString layout(n, QLatin1Char(' '));
  for (int i = 0; i < n; ++i)
    if (slots_[i].literal) layout[i] = slots_[i].ch;

  // Length alone is not enough: "1234567" is as long as "#####-#" but has a 6 where the dash
  // belongs, so it is filled from the right as "23456-7", losing the 1.
  bool laidOut = text.size() == n;
  for (int i = 0; laidOut && i < n; ++i)
    if (slots_[i].literal && text[i] != slots_[i].ch) laidOut = false;

  if (laidOut) {
    // A character that doesn't fit leaves its own place blank and the others don't shift:
    // "12A45-6" gives "12 45-6".
    for (int i = 0; i < n; ++i)
      if (!slots_[i].literal) layout[i] = Accepts(slots_[i], text[i]) ? text[i] : QLatin1Char(' ');
  } else {
    // The characters that fit, right-aligned into the placeholders.
    int t = static_cast<int>(text.size()) - 1;
    for (int i = n - 1; i >= 0 && t >= 0; --i) {
      if (slots_[i].literal) continue;
      while (t >= 0 && !Accepts(slots_[i], text[t])) --t;
      if (t < 0) break;
      layout[i] = text[t--];
    }
  }
  setText(layout);
  setCursorPosition(0);
}

}  // namespace ui
