#pragma once
// Errors of the data layer. Every failure carries a number and a description, as the windows expect:
// a key violation carries kErrDuplicateKey and nothing else does.
#include <QString>

#include "platform/sys/error.h"

namespace db {

constexpr quint32 kErrDuplicateKey = 0x80004005u;  // primary-key or unique violation
constexpr quint32 kErrSql = 0x80040E14u;           // syntax error, missing table or column, other engine error
constexpr quint32 kErrLocked = 0x80040E31u;        // database busy or locked by another connection
constexpr quint32 kErrIo = 0x80040E4Du;            // file missing, unreadable, disk full, corrupt
constexpr quint32 kErrBofEof = 0x800A0BCDu;        // no current row (BOF or EOF)
constexpr quint32 kErrObjectOpen = 0x800A0E79u;    // operation not allowed when the object is open
constexpr quint32 kErrObjectClosed = 0x800A0E78u;  // operation not allowed when the object is closed
constexpr quint32 kErrItemNotFound = 0x800A0CC1u;  // no such field
constexpr quint32 kErrArgument = 0x800A0BB9u;      // malformed criterion or sort text
constexpr quint32 kErrTypeMismatch = 0x800A000Du;  // a value that is no number for a numeric column

// The number is kept as the base shows it (signed: 0x80004005 is -2147467259); Number() here gives it
// back as the unsigned code the constants above name, for comparing with them.
class DbError : public sys::Error {
 public:
  DbError(quint32 number, QString description)
      : sys::Error(static_cast<qint32>(number), std::move(description)) {}
  quint32 Number() const { return static_cast<quint32>(sys::Error::Number()); }
  bool IsDuplicateKey() const { return Number() == kErrDuplicateKey; }
};

}  // namespace db
