#include "platform/dbf/table.h"

#include <shapefil.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace dbf {

namespace {

// shapelib opens files by the name it makes itself ("<base>.dbf", then "<base>.DBF") and reports its
// complaints on stderr. The hooks below open the file we found instead, refuse the code-page side file
// (old folders carry the code page in the header) and keep the complaints for the error we raise.
thread_local QByteArray t_realPath;
thread_local QString t_complaint;

SAFile OpenHook(const char* filename, const char* access) {
  const size_t n = std::strlen(filename);
  if (n >= 4 && qstrnicmp(filename + n - 4, ".dbf", 4) == 0)
    return reinterpret_cast<SAFile>(std::fopen(t_realPath.constData(), access));
  return nullptr;
}

void ErrorHook(const char* message) {
  if (t_complaint.isEmpty()) t_complaint = QString::fromLocal8Bit(message);
}

QString EncodingOf(const char* codePage) {
  const QByteArray cp = codePage ? QByteArray(codePage).trimmed().toUpper() : QByteArray();
  if (cp == "LDID/3" || cp == "LDID/87") return QStringLiteral("windows-1252");
  if (cp == "LDID/1") return QStringLiteral("IBM437");
  return QStringLiteral("IBM850");
}

QString BaseName(const QString& name) {
  QString n = name.trimmed();
  if (n.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) n.chop(4);
  return n;
}

}  // namespace

QString Table::FindFile(const QString& folder, const QString& name) {
  const QString wanted = BaseName(name) + QStringLiteral(".dbf");
  const QDir dir(folder);
  const QFileInfo exact(dir.filePath(wanted));
  if (exact.isFile()) return exact.absoluteFilePath();
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& fi : entries)
    if (fi.fileName().compare(wanted, Qt::CaseInsensitive) == 0) return fi.absoluteFilePath();
  return QString();
}

Table::Table(const QString& folder, const QString& name) : name_(BaseName(name).toUpper()) {
  path_ = FindFile(folder, name);
  if (path_.isEmpty()) {
    throw Error(QStringLiteral("No se encuentra la tabla %1 (%1.DBF) en la carpeta '%2'.")
                    .arg(name_, QDir::toNativeSeparators(folder)));
  }
  const QFileInfo info(path_);
  const QString shown = QDir::toNativeSeparators(path_);

  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.FOpen = &OpenHook;
  hooks.Error = &ErrorHook;
  t_realPath = QFile::encodeName(path_);
  t_complaint.clear();
  DBFHandle h = DBFOpenLL(t_realPath.constData(), "rb", &hooks);
  if (!h) {
    QString why = t_complaint.isEmpty() ? QStringLiteral("no es una tabla o no se puede leer") : t_complaint;
    throw Error(QStringLiteral("El archivo '%1' no se puede abrir como tabla: %2.").arg(shown, why));
  }
  struct Closer {
    DBFHandle h;
    ~Closer() { DBFClose(h); }
  } closer{h};

  const qint64 expected = qint64(h->nHeaderLength) + qint64(h->nRecords) * qint64(h->nRecordLength);
  if (h->nFields <= 0 || h->nRecordLength <= 0 || h->nRecords < 0 || h->nHeaderLength < 32) {
    throw Error(QStringLiteral("El archivo '%1' no es una tabla válida.").arg(shown));
  }
  if (info.size() < expected) {
    throw Error(QStringLiteral("El archivo '%1' está incompleto: su encabezado anuncia %2 registros (%3 bytes) "
                               "y el archivo tiene %4 bytes.")
                    .arg(shown)
                    .arg(h->nRecords)
                    .arg(expected)
                    .arg(info.size()));
  }

  encoding_ = EncodingOf(DBFGetCodePage(h));
  recordLength_ = h->nRecordLength;
  int sum = 1;
  for (int i = 0; i < h->nFields; ++i) {
    char fname[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(h, i, fname, &width, &decimals);
    Field f;
    f.name = QString::fromLatin1(fname).trimmed();
    f.type = DBFGetNativeFieldType(h, i);
    f.width = width;
    f.decimals = decimals;
    f.offset = h->panFieldOffset[i];
    sum += width;
    fields_.push_back(f);
  }
  if (sum > recordLength_) throw Error(QStringLiteral("El archivo '%1' no es una tabla válida.").arg(shown));

  // The records are read in one piece, then the deleted ones are dropped in place: one read of the file
  // rather than a seek and a read for every record.
  const qint64 recordsSize = qint64(h->nRecords) * recordLength_;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(h->nHeaderLength)) {
    throw Error(QStringLiteral("El archivo '%1' no se puede leer: %2.").arg(shown, file.errorString()));
  }
  data_.resize(recordsSize);
  qint64 got = 0;
  while (got < recordsSize) {
    const qint64 n = file.read(data_.data() + got, recordsSize - got);
    if (n <= 0) break;
    got += n;
  }
  if (got < recordsSize) {
    throw Error(QStringLiteral("El archivo '%1' no se puede leer en el registro %2%3")
                    .arg(shown)
                    .arg(got / recordLength_ + 1)
                    .arg(file.errorString().isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + file.errorString()));
  }
  recordNumbers_.reserve(h->nRecords);
  char* kept = data_.data();
  for (int i = 0; i < h->nRecords; ++i) {
    const char* rec = data_.constData() + qsizetype(i) * recordLength_;
    if (rec[0] == '*') continue;  // deleted
    if (kept != rec) std::memmove(kept, rec, recordLength_);
    kept += recordLength_;
    recordNumbers_.push_back(i + 1);
  }
  data_.truncate(kept - data_.constData());
  QStringDecoder decoder(encoding_.toLatin1().constData());
  for (int b = 0; b < 256; ++b) {
    decoder.resetState();
    const char c = static_cast<char>(b);
    const QString one = decoder.isValid() ? decoder.decode(QByteArrayView(&c, 1)) : QString(QLatin1Char(c));
    chars_[b] = one.size() == 1 ? one.at(0) : QChar(QChar::ReplacementCharacter);
  }
}

Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

int Table::FindField(const QString& name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

int Table::RequireField(const QString& name) const {
  const int i = FindField(name);
  const QString shown = QDir::toNativeSeparators(path_);
  if (i < 0) {
    throw Error(QStringLiteral("La tabla %1 ('%2') no tiene el campo %3.").arg(name_, shown, name.toUpper()));
  }
  switch (fields_[i].type) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
      return i;
    default:
      throw Error(QStringLiteral("El campo %3 de la tabla %1 ('%2') es de tipo %4 (memo, general o binario) y "
                                 "no se puede importar.")
                      .arg(name_, shown, fields_[i].name.toUpper(), QString(QLatin1Char(fields_[i].type))));
  }
}

QByteArray Table::Raw(int row, int field) const {
  const Field& f = fields_[field];
  return QByteArray(data_.constData() + qsizetype(row) * recordLength_ + f.offset, f.width);
}

Error Table::FieldError(int row, int field, const QString& what) const {
  return Error(QStringLiteral("Archivo '%1', registro %2, campo %3: %4")
                   .arg(QDir::toNativeSeparators(path_))
                   .arg(RecordNumber(row))
                   .arg(fields_[field].name.toUpper(), what));
}

namespace {

// The field's bytes without the blanks (and NULs) around them.
QByteArrayView Trim(const char* p, int n) {
  int b = 0, e = n;
  while (b < e && (p[b] == ' ' || p[b] == '\0')) ++b;
  while (e > b && (p[e - 1] == ' ' || p[e - 1] == '\0')) --e;
  return QByteArrayView(p + b, e - b);
}

bool ParseDouble(QByteArrayView t, double* v) {
  const char* b = t.data();
  const char* e = b + t.size();
  if (b < e && *b == '+') ++b;
  const auto r = std::from_chars(b, e, *v);
  return r.ec == std::errc() && r.ptr == e;
}

int Digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

}  // namespace

QVariant Table::Value(int row, int field) const {
  const Field& f = fields_[field];
  const char* p = data_.constData() + qsizetype(row) * recordLength_ + f.offset;
  switch (f.type) {
    case 'C': {
      QString t(f.width, Qt::Uninitialized);
      QChar* out = t.data();
      for (int i = 0; i < f.width; ++i) out[i] = chars_[static_cast<unsigned char>(p[i])];
      return QVariant(t);
    }
    case 'N':
    case 'F': {
      const QByteArrayView t = Trim(p, f.width);
      bool stars = true;
      for (char c : t) stars = stars && c == '*';
      if (t.isEmpty() || stars) return QVariant();
      double v = 0;
      if (!ParseDouble(t, &v))
        throw FieldError(row, field, QStringLiteral("'%1' no es un número.").arg(QString::fromLatin1(t)));
      return QVariant(v);
    }
    case 'D': {
      const QByteArrayView t = Trim(p, f.width);
      if (t.isEmpty() || t == "00000000" || t == "0") return QVariant();
      QDate d;
      if (t.size() == 8) {
        const int y = Digits(t.data(), 4), m = Digits(t.data() + 4, 2), dd = Digits(t.data() + 6, 2);
        if (y >= 0 && m >= 0 && dd >= 0) d = QDate(y, m, dd);
      }
      if (!d.isValid())
        throw FieldError(row, field, QStringLiteral("'%1' no es una fecha válida.").arg(QString::fromLatin1(t)));
      return QVariant(d);
    }
    case 'L': {
      switch (f.width > 0 ? p[0] : ' ') {
        case 'T': case 't': case 'Y': case 'y': return QVariant(true);
        case 'F': case 'f': case 'N': case 'n': return QVariant(false);
        case '?': case ' ': case '\0': return QVariant();
        default:
          throw FieldError(row, field,
                           QStringLiteral("'%1' no es un valor lógico.").arg(QString::fromLatin1(p, f.width)));
      }
    }
    default:
      throw FieldError(row, field, QStringLiteral("el tipo de campo %1 no se puede leer.").arg(QLatin1Char(f.type)));
  }
}

}  // namespace dbf
