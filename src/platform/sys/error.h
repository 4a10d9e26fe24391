#pragma once
// The base of every failure the program's layers raise: a number and a description, as the error boxes
// show them ("Error " and the number as a title, or the number, a separator and the description). A
// handler that only shows the failure catches sys::Error; one that tells failures apart catches the
// layer's own class (db::DbError, report::ReportError, dbf::Error, importacion::FalloImportacion).
//
// The number is the one the user sees: a signed 32-bit value, so a data-layer failure 0x80004005 reads
// -2147467259, as the program has always shown it.
#include <QString>
#include <QtGlobal>
#include <exception>
#include <string>

namespace sys {

class Error : public std::exception {
 public:
  Error(qint64 number, QString description)
      : number_(number), description_(std::move(description)), what_(description_.toStdString()) {}
  qint64 Number() const { return number_; }
  const QString& Description() const { return description_; }
  // The description in UTF-8.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  qint64 number_;
  QString description_;
  std::string what_;
};

// The text a box shows for a failure: a layer's error by its description, any other standard exception by
// its what(), which the program's own texts reach as UTF-8 (QString::toStdString).
inline QString TextoDe(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->Description();
  return QString::fromUtf8(e.what());
}

}  // namespace sys
