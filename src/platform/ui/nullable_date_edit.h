#pragma once
// A date picker that can be empty: a check box beside a date box (dd/mm/yyyy). Unticked, the value is
// Null and the date box is blank and disabled; ticking it gives the date shown before it was cleared,
// or today's.
//
// The date box is typed like a masked box: entering it (by Tab or by a mouse click) and every click
// into it select the whole date, so that typing from the day replaces it (20122026 gives 20/12/2026);
// after the arrow keys have moved the caret each digit overwrites the position under it, and the slashes
// stay in place. The date is read from the whole text once it is a real date, never section by section
// against the month shown before: typing 30012031 over 15/02/2027 gives 30/01/2031, and the dates passed
// on the way are not announced (no handler sees 30/01/2027 on the way). A text that is no
// date when the box is left (or Enter is pressed) is refused in a box, and the last date comes back.
// F4, Alt+Down or the arrow button beside the box open a calendar.
#include <QDate>
#include <QVariant>
#include <QWidget>

#include "platform/ui/maskededit.h"

class QCheckBox;
class QToolButton;

namespace ui {

// The date box of the picker.
class DateBox : public MaskedEdit {
  Q_OBJECT
 public:
  explicit DateBox(QWidget* parent = nullptr);

  // The date the box's text stands for; invalid while the text is no whole, real date. It is announced
  // (dateChanged) when the program sets it, and when the user has typed its last digit, leaves the box,
  // presses Enter or chooses it in the calendar.
  QDate date() const;
  // Shows the date; an invalid date empties the box.
  void setDate(const QDate& date);
  QString displayFormat() const { return QStringLiteral("dd/MM/yyyy"); }
  // Opens the calendar under the box; choosing a day puts it into the box.
  void ShowCalendar();
  // The date the box held when the user entered it (invalid when none).
  QDate EntryDate() const { return atEntry_; }

 signals:
  // The box holds another real date (set, typed whole, or chosen).
  void dateChanged(const QDate& date);
  // The box was left with a text that is no date.
  void leftInvalid();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Commit();
  QDate announced_;
  QDate atEntry_;
};

class NullableDateEdit : public QWidget {
  Q_OBJECT
 public:
  explicit NullableDateEdit(QWidget* parent = nullptr);

  // A QDate, or a Null QVariant when the box is unticked.
  QVariant Value() const;
  QDate Date() const;  // invalid when Null
  bool IsNull() const;
  // Takes a QDate, a QDateTime or ISO text 'YYYY-MM-DD'; Null, an empty text or anything that is no
  // date empties the picker.
  void SetValue(const QVariant& value);

  QCheckBox* CheckBox() const { return check_; }
  DateBox* DateEdit() const { return date_; }

  // The text of the box that refuses a typed text that is no date.
  static QString InvalidDateMessage();

 signals:
  // The value changed, by the user or by code.
  void Change();
  void valueChanged(const QVariant& value);

 private:
  void Show(const QVariant& value);
  void Announce();
  void Refuse();

  QCheckBox* check_;
  DateBox* date_;
  QToolButton* calendar_;
  QDate lastDate_;       // the last whole date of the box (shown again when a typed text is refused)
  QVariant announced_;   // the value last announced
  bool updating_ = false;
};

}  // namespace ui
