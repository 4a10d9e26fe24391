#pragma once
// The failure of a print request: a description for the caller to show that names the report file and
// what is wrong in it (an element, a dataset, a column, a statement that failed). Its number is
// kErrReport.
#include <QString>

#include "platform/sys/error.h"

namespace report {

constexpr qint64 kErrReport = 20500;

class ReportError : public sys::Error {
 public:
  explicit ReportError(QString description) : sys::Error(kErrReport, std::move(description)) {}
};

}  // namespace report
