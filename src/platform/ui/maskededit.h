#pragma once
// A masked edit box: a line edit that takes its characters into the placeholders of a mask such as
// "##-########-#" (C.U.I.T.), "######-#" (registration number), "#####-#" (withholding agent) or
// "########-#" (document), and keeps the mask's literals in place.
//
// Mask characters: '#' and '9' a digit, '?' a letter, 'A' and 'a' a letter or digit, '&' and 'C' any
// character; '\' makes the next character a literal; every other character is a literal.
// Untyped placeholders show as blanks. The box selects its whole text when it gets the focus and on
// every mouse click into it (ui::SelectOnEntry), so that a number typed after a click fills the box from
// its first place ("100014" gives 10001-4 in "#####-#").
#include <QLineEdit>
#include <vector>

namespace ui {

class MaskedEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit MaskedEdit(QWidget* parent = nullptr);
  explicit MaskedEdit(const QString& mask, QWidget* parent = nullptr);

  void SetMask(const QString& mask);
  QString Mask() const { return mask_; }

  // The text with its literals, untyped placeholders as blanks ("20-12345678-9", "  1001-2");
  // "" while nothing at all is typed.
  QString Text() const;
  // The text as the box shows it, also when nothing is typed: the literals with blanks in every untyped
  // placeholder ("  -        - " for an empty C.U.I.T. box). Check-digit routines read this form.
  QString FormattedText() const;
  // The typed characters alone, without literals or blanks ("20123456789", "10012").
  QString ClipText() const;
  // Puts a text into the box. A text laid out like the mask (same length, literals in place) fills it
  // position by position; any other text gives its characters that fit the placeholders, filled from
  // the right, as a number is ("10012" in "######-#" shows "  1001-2"). "" empties the box, and so does
  // the number 0 in a box of digits ("0", "000000-0"): the box shows empty and takes what is typed.
  void SetText(const QString& text);
  // True when no placeholder is typed.
  bool IsEmpty() const { return ClipText().isEmpty(); }
  // True while the box shows empty the 0 the program set (the binder reads 0 from it); the user's first
  // edit ends it.
  bool HoldsZero() const { return zero_ && IsEmpty(); }

 private:
  struct Slot {
    bool literal;
    QChar ch;    // the literal, or the mask character of a placeholder
  };
  bool Accepts(const Slot& slot, QChar c) const;
  bool IsZero(const QString& text) const;

  QString mask_;
  std::vector<Slot> slots_;
  bool zero_ = false;
};

}  // namespace ui
