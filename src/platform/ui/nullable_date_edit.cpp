#include "platform/ui/nullable_date_edit.h"

#include "platform/sys/variant.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

#include "platform/sys/vbformat.h"

namespace ui {
namespace {

// The lowest date of the box stands for "no date": it shows as a blank.
const QDate kBlankDate(1600, 12, 31);

}  // namespace

NullableDateEdit::NullableDateEdit(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), date_(new QDateEdit(this)) {
  check_->setObjectName(QStringLiteral("check"));
  date_->setObjectName(QStringLiteral("date"));
  date_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  date_->setCalendarPopup(true);
  date_->setMinimumDate(kBlankDate);
  date_->setSpecialValueText(QStringLiteral(" "));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(check_);
  layout->addWidget(date_, 1);
  setFocusPolicy(Qt::NoFocus);
  Show(QVariant());

  connect(check_, &QCheckBox::toggled, this, [this](bool on) {
    if (updating_) return;
    Show(on ? QVariant(lastDate_.isValid() ? lastDate_ : QDate::currentDate()) : QVariant());
    if (on) date_->setFocus(Qt::OtherFocusReason);
    Announce();
  });
  connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (updating_ || !check_->isChecked() || d == kBlankDate) return;
    lastDate_ = d;
    Announce();
  });
}

QVariant NullableDateEdit::Value() const {
  if (!check_->isChecked() || date_->date() == kBlankDate) return QVariant();
  return date_->date();
}

QDate NullableDateEdit::Date() const { return Value().toDate(); }

bool NullableDateEdit::IsNull() const { return sys::IsNullValue(Value()); }

void NullableDateEdit::SetValue(const QVariant& value) {
  const QDate d = sys::IsNullValue(value) ? QDate() : sys::ToDate(value);
  Show(d.isValid() && d > kBlankDate ? QVariant(d) : QVariant());
  Announce();
}

void NullableDateEdit::Show(const QVariant& value) {
  updating_ = true;
  const QDate d = value.toDate();
  if (d.isValid()) {
    lastDate_ = d;
    check_->setChecked(true);
    date_->setEnabled(true);
    date_->setDate(d);
  } else {
    check_->setChecked(false);
    date_->setDate(kBlankDate);
    date_->setEnabled(false);
  }
  updating_ = false;
}

void NullableDateEdit::Announce() {
  const QVariant now = Value();
  const bool same = sys::IsNullValue(now) ? sys::IsNullValue(announced_) : (!sys::IsNullValue(announced_) && now == announced_);
  if (same) return;
  announced_ = now;
  emit Change();
  emit valueChanged(now);
}

}  // namespace ui
