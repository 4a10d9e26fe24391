#pragma once
// Small table files of the earlier version, written by the tests themselves through shapelib's writer
// (no binary fixture is kept in the sources).
//
// TablaDbf describes one file: its fields (name, type, width, decimals), its rows as the raw text of each
// field, the deleted flags and the code page. Texts given as QString are encoded with the table's code
// page; numbers are written right-aligned as dBase does, dates as "YYYYMMDD" and blanks as blanks, all
// raw, so that what is written is exactly what the text says.
//
// CarpetaAnterior is a whole folder of the earlier version: the twelve tables the import reads, each
// with the fields the import reads, and rows given by field name (fields not given are blank).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace testsupport {

struct CampoDbf {
  QString nombre;
  char tipo = 'C';
  int ancho = 10;
  int decimales = 0;
};

class TablaDbf {
 public:
  // codePage: "LDID/2" (CP850), "LDID/87" (CP1252), "LDID/1" (CP437), or "" for none.
  explicit TablaDbf(QList<CampoDbf> campos, QByteArray codePage = "LDID/2");

  TablaDbf& Fila(const QStringList& valores, bool borrada = false);
  TablaDbf& FilaCruda(const QList<QByteArray>& valores, bool borrada = false);

  // Writes the table as carpeta/archivo (any case; an existing file is replaced); returns its path.
  QString Escribir(const QString& carpeta, const QString& archivo) const;

  const QList<CampoDbf>& Campos() const { return campos_; }
  int Filas() const { return static_cast<int>(filas_.size()); }

 private:
  QByteArray Codificar(const QString& texto) const;
  QList<CampoDbf> campos_;
  QByteArray codePage_;
  std::vector<QList<QByteArray>> filas_;
  std::vector<bool> borradas_;
};

using ValoresDbf = QHash<QString, QString>;  // field name (any case) -> raw text

class CarpetaAnterior {
 public:
  // The twelve tables the import reads.
  static const QStringList& Tablas();
  // The fields of one of them, as the earlier version laid them out.
  static QList<CampoDbf> Campos(const QString& tabla);

  explicit CarpetaAnterior(QByteArray codePage = "LDID/2");

  CarpetaAnterior& Fila(const QString& tabla, const ValoresDbf& valores, bool borrada = false);
  // Leaves a field out of a table (a folder whose table lacks it).
  CarpetaAnterior& SinCampo(const QString& tabla, const QString& campo);

  // Writes every table as carpeta/NAME.DBF.
  void Escribir(const QString& carpeta) const;
  // The table as it would be written.
  TablaDbf Tabla(const QString& tabla) const;

 private:
  QByteArray codePage_;
  std::map<QString, std::vector<std::pair<ValoresDbf, bool>>> filas_;
  std::map<QString, QStringList> sinCampo_;
};

}  // namespace testsupport
