#pragma once
// Ties a window's input controls to the columns of a recordset, as data-bound controls were.
//
// Each bound control keeps its column in the dynamic property "DataField"; a control whose DataField
// has been emptied (Desvincula_Controles does that to data combos) is unbound: it is neither refreshed
// nor written any more, until it is bound again.
//
// - Refresh() copies the current row (or the pending new row) into the controls; without a row the
//   controls are emptied. The binder refreshes by itself whenever the recordset moves, and refreshes
//   the controls of the columns whose values change (an Update, a value set by code).
// - Write() copies into the recordset, with SetValue, the value of every control that differs from what
//   the last refresh put into it. It starts an edit of the current row when none is pending. Nothing is
//   written to the database: the window's Update does that.
// - While suspended (SetSuspended(true), a window in edit mode) the binder does not follow the recordset
//   at all, so nothing the user typed is overwritten by a cursor move, a rollback or a requery; an
//   explicit Refresh() or RefreshField() still works. After a successful save the window refreshes
//   (Refresh()), so that what was saved becomes what the controls started from.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "platform/db/recordset.h"

class QWidget;

namespace ui {

// How a text control's text stands for its column's value.
enum class BindAs {
  Auto,    // line edits and text boxes: Text; masked boxes: Text (with literals)
  Text,    // the text as it is (a masked box's text with its literals)
  Digits,  // a masked box's typed characters alone, as text
  Number,  // a whole or decimal number; an empty box is Null
};

class Binder : public QObject {
  Q_OBJECT
 public:
  explicit Binder(QObject* parent = nullptr);

  // The recordset the controls are bound to (their data source); nullptr empties the controls.
  void SetRecordset(db::Recordset* rs);
  db::Recordset* Recordset() const { return rs_; }

  // Binds a control to a column, replacing any earlier binding of the control. Controls: QLineEdit,
  // MaskedEdit, QPlainTextEdit, QTextEdit (plain text), QCheckBox (0/1), NullableDateEdit (ISO date
  // text or Null), DataCombo (its bound value), QLabel (shown only, never written). The control shows
  // the current row at once.
  void Bind(QWidget* control, const QString& field, BindAs as = BindAs::Auto);
  void Unbind(QWidget* control);
  void UnbindAll();
  QList<QWidget*> Controls() const;

  void Refresh();
  // Refreshes only the controls bound to one column, also while suspended.
  void RefreshField(const QString& field);
  void Write();
  // True when some bound control differs from what the last refresh put into it.
  bool Dirty() const;

  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool Suspended() const { return suspended_; }

 private:
  struct Binding {
    QPointer<QWidget> control;
    BindAs as;
    QVariant shown;  // the control's value right after it was last refreshed
    QVariant seen;   // the column's value it was refreshed from
  };

  void OnCurrentChanged();
  void OnValuesChanged();
  bool HasRow() const;
  QVariant ColumnValue(const QString& field) const;
  void RefreshOne(int index);
  void RefreshChanged();
  static QString FieldOf(const Binding& b);
  static void Show(const Binding& b, const QVariant& value);
  static QVariant Read(const Binding& b);

  QPointer<db::Recordset> rs_;
  QList<Binding> bindings_;
  bool suspended_ = false;
  bool refreshing_ = false;  // controls are being refreshed (their handlers may change the row)
  bool again_ = false;       // the row changed meanwhile
};

}  // namespace ui
