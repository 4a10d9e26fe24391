#pragma once
// The failure of a print request: a description for the caller to show that names the report file and
// what is wrong in it (an element, a dataset, a column, a statement that failed).
#include <QString>
#include <exception>
#include <string>

namespace report {

class ReportError : public std::exception {
 public:
  explicit ReportError(QString description)
      : description_(std::move(description)), what_(description_.toStdString()) {}
  const QString& Description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString description_;
  std::string what_;
};

}  // namespace report
