#pragma once
// A data-bound combo box: its list is the rows of a row-source recordset, it shows one column of them
// (the list field) and stands for another (the bound column). Its value is the bound column's value of
// the chosen row. The data field it is bound to lives in the dynamic property "DataField"; an empty data
// field means the combo is unbound (see Binder).
//
// Typing on the closed list selects the first item whose text begins with the letters typed in quick
// succession; in the editable style the text box completes the item being typed.
#include <QComboBox>
#include <QPointer>
#include <QVariant>

#include "platform/ui/recordset_model.h"

namespace ui {

class DataCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit DataCombo(QWidget* parent = nullptr);

  // The list: the rows of `rowSource`, showing `listField`, standing for `boundColumn`. The combo keeps
  // following the recordset (a requery refreshes the list and keeps the chosen value when it is still
  // listed). nullptr empties the list.
  void SetRowSource(db::Recordset* rowSource, const QString& listField, const QString& boundColumn);
  db::Recordset* RowSource() const { return model_->Recordset(); }
  QString ListField() const { return listField_; }
  QString BoundColumn() const { return boundColumn_; }

  // The data field (dynamic property "DataField").
  QString DataField() const;
  void SetDataField(const QString& field);

  // The bound column's value of the chosen row; Null when nothing is chosen.
  QVariant BoundValue() const;
  // Chooses the row whose bound value equals `value` (numbers compare as numbers, so "0" finds 0);
  // nothing is chosen when no row has it, or for Null.
  void SetBoundValue(const QVariant& value);
  // The bound value as text ("" when nothing is chosen), and choosing by it.
  QString BoundText() const;
  void SetBoundText(const QString& text) { SetBoundValue(text.isEmpty() ? QVariant() : QVariant(text)); }

  // The text shown. Setting it chooses the first row showing that text (case-insensitive); in the
  // editable style an unlisted text stays typed, otherwise nothing is chosen.
  QString Text() const { return currentText(); }
  void SetText(const QString& text);

  // The row of the list whose bound value equals `value`, -1 when none.
  int FindBound(const QVariant& value) const;

 signals:
  // The chosen row or the typed text changed, by the user or by code.
  void Change();

 private:
  void OnListReset();

  RecordsetModel* model_;
  QString listField_;
  QString boundColumn_;
  QVariant wanted_;    // the value to choose again when the list is read again
  QVariant current_;   // the bound value of the row chosen last
  bool keepWanted_ = false;  // the choice is being made for wanted_ (which stays, listed or not)
  bool resetting_ = false;   // the list is being read again
};

// True when two stored values are the same key: both Null, equal numbers (also when one is numeric
// text), or equal texts.
bool SameKey(const QVariant& a, const QVariant& b);

}  // namespace ui
