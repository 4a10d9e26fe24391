/*
 * Lets the user enter a date that may also be empty, in two layers: a masked text box that decides
 * when typed text counts as a date, and a widget that adds the tick, the calendar button and the
 * Null value. The inner box reports through dateChanged and leftInvalid, and the outer widget
 * turns these into one stored value. Show() changes the controls silently, so a caller that wants
 * listeners told runs Announce() after it.
 */
#include "platform/ui/nullable_date_edit.h"

#include "platform/sys/variant.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QToolButton>

#include "platform/sys/vbformat.h"
#include "platform/ui/msgbox.h"

namespace ui {

// ---------------------------------------------------------------- DateBox

namespace {

const QString kDateMask = QStringLiteral("##/##/####");

}  // namespace

DateBox::DateBox(QWidget* parent) : MaskedEdit(kDateMask, parent) {
  // While the user types, the dates passed on the way (01/02/2210 on the way to 01/02/2015) are not
  // announced: the date counts once its last digit is typed or the box is left.
  connect(this, &QLineEdit::textEdited, this, [this] {
    // The caret must have reached the end of the mask, position 10. An emptied box has no mask,
    // and without the first test its size of 0 would be met by any caret position.
    if (!Mask().isEmpty() && cursorPosition() >= Mask().size()) Commit();
  });
}

void DateBox::Commit() {
  const QDate d = date();
  // Enter followed by leaving the box announces a date once. The date is noted before the signal,
  // so a handler that sets it again causes no second one.
  if (!d.isValid() || d == announced_) return;
  announced_ = d;
  emit dateChanged(d);
}

QDate DateBox::date() const {
  const QString t = Text();
  // A blank means a place is still open. The parser then refuses whole texts that are no real day,
  // such as 31/02/2027.
  if (t.size() != 10 || t.contains(QLatin1Char(' '))) return QDate();
  return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

void DateBox::setDate(const QDate& d) {
  // Year 10000 would need eleven characters, one more than the mask holds.
  if (d.isValid() && d.year() >= 1 && d.year() <= 9999) {
    if (Mask().isEmpty()) SetMask(kDateMask);
    SetText(d.toString(QStringLiteral("dd/MM/yyyy")));
    Commit();
  } else {
    // No date: a blank box, without the slashes.
    announced_ = QDate();
    // Emptying sends no dateChanged, but with announced_ cleared the same date is announced again
    // when it is set later.
    SetMask(QString());
    setText(QString());
  }
}

void DateBox::ShowCalendar() {
  if (!isEnabled() || isReadOnly()) return;
  auto* popup = new QCalendarWidget(this);
  popup->setWindowFlags(Qt::Popup);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setObjectName(QStringLiteral("calendar"));
  popup->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
  const QDate shown = date().isValid() ? date() : (announced_.isValid() ? announced_ : QDate::currentDate());
  popup->setSelectedDate(shown);
  QPointer<DateBox> self(this);
  const auto choose = [self, popup](const QDate& d) {
    if (self) {
      self->setDate(d);
      // The popup reason tells focusInEvent() to keep the entry date noted before the calendar
      // opened.
      self->setFocus(Qt::PopupFocusReason);
    }
    popup->close();
  };
  connect(popup, &QCalendarWidget::clicked, this, choose);
  connect(popup, &QCalendarWidget::activated, this, choose);
  popup->move(mapToGlobal(rect().bottomLeft()));
  popup->show();
  popup->setFocus(Qt::PopupFocusReason);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
  const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
  if (event->key() == Qt::Key_F4 || altDown) {
    ShowCalendar();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (date().isValid())
      Commit();
    else
      emit leftInvalid();
  }
  MaskedEdit::keyPressEvent(event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason) atEntry_ = date();
  MaskedEdit::focusInEvent(event);
}

// Disabling the box while it has the focus also brings an event here. Without the isEnabled()
// test, unticking would report the blank text as invalid and raise the message.
void DateBox::focusOutEvent(QFocusEvent* event) {
  MaskedEdit::focusOutEvent(event);
  // A calendar or a menu of the box takes the focus for a while: the box is not left.
  if (event->reason() == Qt::PopupFocusReason || !isEnabled()) return;
  if (date().isValid())
    Commit();
  else
    emit leftInvalid();
}

// ---------------------------------------------------------------- NullableDateEdit

QString NullableDateEdit::InvalidDateMessage() {
  return QStringLiteral("Atención !!! La fecha ingresada no es válida (dd/mm/aaaa).");
}

NullableDateEdit::NullableDateEdit(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), date_(new DateBox(this)), calendar_(new QToolButton(this)) {
  check_->setObjectName(QStringLiteral("check"));
  date_->setObjectName(QStringLiteral("date"));
  calendar_->setObjectName(QStringLiteral("calendarButton"));
  calendar_->setArrowType(Qt::DownArrow);
  // A click on the button leaves the focus in the date box, so a half-typed text is not judged
  // before the calendar opens.
  calendar_->setFocusPolicy(Qt::NoFocus);
  // Wide enough for the whole date and a caret.
  date_->setMinimumWidth(date_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(check_);
  layout->addWidget(date_, 1);
  layout->addWidget(calendar_);
  setFocusPolicy(Qt::NoFocus);
  Show(QVariant());

  connect(check_, &QCheckBox::toggled, this, [this](bool on) {
    if (updating_) return;
    Show(on ? QVariant(lastDate_.isValid() ? lastDate_ : QDate::currentDate()) : QVariant());
    if (on) date_->setFocus(Qt::OtherFocusReason);
    Announce();
  });
  connect(date_, &DateBox::dateChanged, this, [this](const QDate& d) {
    if (updating_ || !check_->isChecked()) return;
    lastDate_ = d;
    Announce();
  });
  connect(date_, &DateBox::leftInvalid, this, &NullableDateEdit::Refuse);
  connect(calendar_, &QToolButton::clicked, date_, &DateBox::ShowCalendar);
}

QVariant NullableDateEdit::Value() const {
  if (!check_->isChecked()) return QVariant();
  const QDate d = date_->date();
  if (d.isValid()) return d;
  // While a text is half typed, callers get the last whole date instead of a broken one.
  return lastDate_.isValid() ? QVariant(lastDate_) : QVariant();
}

QDate NullableDateEdit::Date() const { return Value().toDate(); }

bool NullableDateEdit::IsNull() const { return sys::IsNullValue(Value()); }

void NullableDateEdit::SetValue(const QVariant& value) {
  const QDate d = sys::IsNullValue(value) ? QDate() : sys::ToDate(value);
  Show(d.isValid() ? QVariant(d) : QVariant());
  Announce();
}

void NullableDateEdit::Show(const QVariant& value) {
  // setChecked() and setDate() emit their signals at once. The flag makes both handlers return
  // early, so lastDate_ and the announcements stay under the caller's control.
  updating_ = true;
  const QDate d = value.toDate();
  if (d.isValid()) {
    lastDate_ = d;
    check_->setChecked(true);
    date_->setEnabled(true);
    calendar_->setEnabled(true);
    date_->setDate(d);
  } else {
    check_->setChecked(false);
    date_->setDate(QDate());
    date_->setEnabled(false);
    calendar_->setEnabled(false);
  }
  updating_ = false;
}

// A text that is no date is refused where the user sees it, and the date the box held when the user
// entered it comes back: what is stored is always a date the user typed whole.
void NullableDateEdit::Refuse() {
  if (!check_->isChecked()) return;
  MsgBox(InvalidDateMessage(), vbOKOnly | vbCritical, QStringLiteral("Atención"));
  // lastDate_ may already be a date typed during this visit. Enter with 15/02/2027, type
  // 30/01/2031, change it to 31/02/2031 and press Tab: 15/02/2027 comes back, not 30/01/2031.
  const QDate back = date_->EntryDate().isValid() ? date_->EntryDate() : lastDate_;
  Show(back.isValid() ? QVariant(back) : QVariant());
  Announce();
}

void NullableDateEdit::Announce() {
  const QVariant now = Value();
  const bool same = sys::IsNullValue(now) ? sys::IsNullValue(announced_) : (!sys::IsNullValue(announced_) && now == announced_);
  if (same) return;
  // Noted before the signals go out, so a handler that sets the same value again ends at the test
  // above instead of looping.
  announced_ = now;
  emit Change();
  emit valueChanged(now);
}

}  // namespace ui
