#pragma once
// One table file of the earlier version (dBase format), read whole into memory when it is opened.
//
// A table is found in its folder by name without regard to case ("CONTRIB", "Contrib.dbf" and
// "contrib.Dbf" are the same table), and its fields are found by name the same way. The records that are
// not marked deleted are kept in file order, raw, and a field is decoded only when it is asked for:
//   C  the text exactly as stored, padding included (a blank field is " ", never Null), decoded with the
//      table's code page (CP850 unless the header names CP1252 or CP437);
//   N, F  a number (double); blank or all "*" is Null; anything else that is not a number is an error;
//   D  a date from "YYYYMMDD"; blank, "00000000" or "0" is Null; a date that names no day is an error;
//   L  T/t/Y/y true, F/f/N/n false, "?" or blank Null.
// Memo, general and binary fields cannot be read: asking for one is an error naming it.
//
// Every error is a dbf::Error whose description, in Spanish, names the file and, where it applies, the
// record (its number in the file, counting from 1) and the field; its number is kErrTabla.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

#include "platform/sys/error.h"

namespace dbf {

constexpr qint64 kErrTabla = 3001;  // a table file that cannot be read as asked

class Error : public sys::Error {
 public:
  explicit Error(QString description) : sys::Error(kErrTabla, std::move(description)) {}
};

struct Field {
  QString name;      // as the header writes it
  char type = 'C';   // C, N, F, D, L, M ...
  int width = 0;
  int decimals = 0;
  int offset = 0;    // within the record (the deletion flag is byte 0)
};

class Table {
 public:
  // Opens the table `name` (with or without ".dbf", any case) of `folder` and reads its records. A table
  // that is missing, a file that is not a table or is shorter than its header says are errors.
  Table(const QString& folder, const QString& name);
  Table(Table&&) noexcept;
  Table& operator=(Table&&) noexcept;
  ~Table();

  // The real path of the file found on disk and the table's name as asked for (upper case).
  QString FilePath() const { return path_; }
  QString Name() const { return name_; }
  // The code page the texts are decoded with: "IBM850", "windows-1252" or "IBM437".
  QString Encoding() const { return encoding_; }

  // The path of the table file `name` in `folder`, found without regard to case; empty when there is none.
  static QString FindFile(const QString& folder, const QString& name);

  const std::vector<Field>& Fields() const { return fields_; }
  // The index of the field of that name (any case); -1 when the table has none.
  int FindField(const QString& name) const;
  // The index of a field the caller reads: a missing field, or one whose values cannot be read (memo,
  // general, binary), is an error naming table and field.
  int RequireField(const QString& name) const;

  // The records that are not deleted, in file order.
  int RowCount() const { return static_cast<int>(recordNumbers_.size()); }
  // The record's number in the file (1 = first record, deleted ones counted).
  int RecordNumber(int row) const { return recordNumbers_[row]; }
  // The field's value in that row: Null, QString, double, QDate or bool (see above).
  QVariant Value(int row, int field) const;
  // The raw bytes of the field in that row.
  QByteArray Raw(int row, int field) const;

  // An error naming this file, the row's record and the field, with `what` said of it.
  Error FieldError(int row, int field, const QString& what) const;

 private:
  QString path_;
  QString name_;
  QString encoding_;
  std::vector<Field> fields_;
  int recordLength_ = 0;
  QByteArray data_;  // the kept records one after the other, each with its deletion flag
  std::vector<int> recordNumbers_;
  QChar chars_[256];  // the code page: every code page of these files has one byte per character
};

}  // namespace dbf
