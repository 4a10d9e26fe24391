#pragma once
// A date picker that can be empty: a check box beside a date box (dd/mm/yyyy). Unticked, the value is
// Null and the date box is blank and disabled; ticking it gives the date shown before it was cleared,
// or today's.
#include <QDate>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace ui {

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
  QDateEdit* DateEdit() const { return date_; }

 signals:
  // The value changed, by the user or by code.
  void Change();
  void valueChanged(const QVariant& value);

 private:
  void Show(const QVariant& value);
  void Announce();

  QCheckBox* check_;
  QDateEdit* date_;
  QDate lastDate_;       // the date shown before the box was cleared
  QVariant announced_;   // the value last announced
  bool updating_ = false;
};

}  // namespace ui
