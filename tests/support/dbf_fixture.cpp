/*
 * Builds dBase tables in memory and writes them through shapelib. CarpetaAnterior collects rows by
 * table and field name, turns each table into a TablaDbf with its values in field order, and has
 * that write the file. TablaDbf encodes the texts when a row is added and pads them to the field
 * width when the file is written. Failures while creating, defining or renaming a file are thrown
 * as runtime_error.
 */
#include "support/dbf_fixture.h"

#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <stdexcept>

namespace testsupport {

namespace {

// Any other code page, the empty one included, is encoded as CP850, so a table that declares no
// code page still holds CP850 bytes.
const char* Codec(const QByteArray& codePage) {
  if (codePage == "LDID/87" || codePage == "LDID/3") return "windows-1252";
  if (codePage == "LDID/1") return "IBM437";
  return "IBM850";
}

}  // namespace

TablaDbf::TablaDbf(QList<CampoDbf> campos, QByteArray codePage)
    : campos_(std::move(campos)), codePage_(std::move(codePage)) {}

QByteArray TablaDbf::Codificar(const QString& texto) const {
  QStringEncoder enc(Codec(codePage_));
  return enc.encode(texto);
}

// Encodes with the table's code page and hands over to FilaCruda, which takes bytes as they are
// and so can also store ones that no text would produce.
TablaDbf& TablaDbf::Fila(const QStringList& valores, bool borrada) {
  QList<QByteArray> crudos;
  for (const QString& v : valores) crudos << Codificar(v);
  return FilaCruda(crudos, borrada);
}

TablaDbf& TablaDbf::FilaCruda(const QList<QByteArray>& valores, bool borrada) {
  // filas_ and borradas_ run in parallel: Escribir reads both with the same row number, so they
  // must grow together.
  filas_.push_back(valores);
  borradas_.push_back(borrada);
  return *this;
}

QString TablaDbf::Escribir(const QString& carpeta, const QString& archivo) const {
  QDir dir(carpeta);
  QString base = archivo;
  // Shapelib creates the file with a lower-case .dbf extension, whatever was asked for. For
  // "CONTRIB.DBF" the base is "CONTRIB", creado ends in CONTRIB.dbf and destino in CONTRIB.DBF,
  // and the rename at the end gives the file the requested spelling.
  if (base.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) base.chop(4);
  const QString creado = dir.filePath(base + QStringLiteral(".dbf"));
  const QString destino = dir.filePath(archivo);
  // Both spellings are cleared first, because QFile::rename does not overwrite an existing file.
  QFile::remove(creado);
  QFile::remove(destino);
  DBFHandle h = DBFCreateEx(QFile::encodeName(creado).constData(),
                            codePage_.isEmpty() ? "LDID/87" : codePage_.constData());
  if (!h) throw std::runtime_error("DBFCreateEx failed");
  for (const CampoDbf& c : campos_) {
    // The native type letter is passed through, so D and L fields keep their type in the header.
    if (DBFAddNativeFieldType(h, c.nombre.toLatin1().constData(), c.tipo, c.ancho, c.decimales) < 0)
      throw std::runtime_error("DBFAddNativeFieldType failed");
  }
  for (int r = 0; r < static_cast<int>(filas_.size()); ++r) {
    for (int f = 0; f < campos_.size(); ++f) {
      const CampoDbf& c = campos_[f];
      // A row shorter than the field list is filled up with blank fields.
      QByteArray v = f < filas_[r].size() ? filas_[r][f] : QByteArray();
      // Numbers are padded on the left: "12" in a field of width 4 becomes two spaces and 12. An
      // empty number becomes all blanks, not zero. The next line pads the other types on the right
      // and leaves these alone, as they already have full width.
      if ((c.tipo == 'N' || c.tipo == 'F') && v.size() < c.ancho) v = QByteArray(c.ancho - v.size(), ' ') + v;
      if (v.size() < c.ancho) v += QByteArray(c.ancho - v.size(), ' ');
      DBFWriteAttributeDirectly(h, r, f, v.data());
    }
    // The deleted flag is set after the fields are written; the row stays in the file with its
    // contents.
    if (borradas_[r]) DBFMarkRecordDeleted(h, r, 1);
  }
  DBFClose(h);
  // A .cpg file beside the table would name a code page of its own and could contradict the
  // language byte, so none is left there.
  QFile::remove(dir.filePath(base + QStringLiteral(".cpg")));
  if (codePage_.isEmpty()) {  // no code page: the language byte 29 is 0
    // Done after DBFClose, so that shapelib has finished writing the header. ReadWrite keeps the
    // rest of the file, where WriteOnly alone would truncate it.
    QFile f(creado);
    if (f.open(QIODevice::ReadWrite) && f.seek(29)) f.write(QByteArray(1, '\0'));
  }
  if (creado != destino && !QFile::rename(creado, destino)) throw std::runtime_error("rename failed");
  return destino;
}

// ---------------------------------------------------------------- CarpetaAnterior

const QStringList& CarpetaAnterior::Tablas() {
  static const QStringList t = {QStringLiteral("AGRETENC"), QStringLiteral("PROVEDOR"), QStringLiteral("CONTRIB"),
                                QStringLiteral("INTFIRMA"), QStringLiteral("ACTXCONT"), QStringLiteral("CABDDJJ"),
                                QStringLiteral("MOVDDJJ"),  QStringLiteral("PAGODDJJ"), QStringLiteral("RETEDDJJ"),
                                QStringLiteral("PROVDDJJ"), QStringLiteral("HEADANTI"), QStringLiteral("MOVANTI")};
  return t;
}

// Finds the layout by table name in any case. The first six tables return their whole list; the
// other six start from the common key and append their own fields.
QList<CampoDbf> CarpetaAnterior::Campos(const QString& tabla) {
  auto C = [](const char* n, int w) { return CampoDbf{QString::fromLatin1(n), 'C', w, 0}; };
  auto N = [](const char* n, int w, int d = 0) { return CampoDbf{QString::fromLatin1(n), 'N', w, d}; };
  auto D = [](const char* n) { return CampoDbf{QString::fromLatin1(n), 'D', 8, 0}; };
  auto L = [](const char* n) { return CampoDbf{QString::fromLatin1(n), 'L', 1, 0}; };
  // Identifies a declaration in the six detail tables. CABDDJJ lists the same four fields itself,
  // because there codrectif comes last, after the observations.
  const QList<CampoDbf> clave = {N("NIBrutos", 10), N("AnioDDJJ", 4), N("NroDDJJ", 2), C("CodRectif", 1)};
  const QString t = tabla.toUpper();
  if (t == QLatin1String("AGRETENC")) return {N("agretenc", 8), C("Nombre", 40), C("Marca", 1)};
  if (t == QLatin1String("PROVEDOR"))
    return {N("Proveedor", 8), C("Nombre", 40), N("CodPostal", 4), C("domicilio", 40), C("Cuit", 13),
            N("NIbrutos", 10)};
  if (t == QLatin1String("CONTRIB"))
    return {N("NIbrutos", 10), C("Nombre", 40),   N("CodPostalf", 4), C("domiciliof", 40), C("barriof", 30),
            C("tef", 20),      N("tipoiva", 1),   C("Cuit", 13),      C("sicop", 1),       C("TipEmpresa", 1),
            D("Fechinscr"),    C("estcivil", 1),  C("nombrefant", 40), N("CodPostal", 4),   C("domicilio", 40),
            C("barrio", 30),   C("te", 20),       N("cantsuc", 3),    N("nagretenc", 8),   C("Efectret", 1),
            C("estado", 1),    D("fechestado"),   C("Conyuge", 40)};
  if (t == QLatin1String("INTFIRMA"))
    return {N("NIBrutos", 10), C("CodDoc", 3), N("nrodoc", 10), C("Nombre", 40), C("domicilio", 40), C("Cargo", 20)};
  if (t == QLatin1String("ACTXCONT"))
    return {N("NIBrutos", 10), N("milenio", 1), N("Tipo", 2), N("Actividad", 8), D("Fechinicio")};
  if (t == QLatin1String("CABDDJJ"))
    return {N("NIBrutos", 10), N("AnioDDJJ", 4), N("NroDDJJ", 2), D("periodod"), D("periodoh"),
            C("observ_1", 60),  C("observ_2", 60), C("codrectif", 1)};
  QList<CampoDbf> c = clave;
  if (t == QLatin1String("MOVDDJJ")) {
    c << N("Actividad", 8) << N("Alicuota", 2);
    // dBase field names hold at most ten characters, which ImpSetiemb, ImpNoviemb and ImpDiciemb
    // fill completely.
    for (const char* m : {"ImpEnero", "ImpFebrero", "ImpMarzo", "ImpAbril", "ImpMayo", "ImpJunio", "ImpJulio",
                          "ImpAgosto", "ImpSetiemb", "ImpOctubre", "ImpNoviemb", "ImpDiciemb"})
      c << N(m, 14, 2);
    c << N("unidades", 6);
  } else if (t == QLatin1String("PAGODDJJ")) {
    c << N("OtrosPagos", 14, 2);
    // Dates and deposits alternate: Fecha_1, Deposit_1, Fecha_2 and so on to Deposit_12. That
    // makes 24 fields after the four of the key and OtrosPagos, 29 in all.
    for (int i = 1; i <= 12; ++i) {
      c << CampoDbf{QStringLiteral("Fecha_%1").arg(i), 'D', 8, 0};
      c << CampoDbf{QStringLiteral("Deposit_%1").arg(i), 'N', 14, 2};
    }
  } else if (t == QLatin1String("RETEDDJJ")) {
    c << N("Anticipo", 2) << D("fecha") << N("agretenc", 8) << N("ncomprob", 12) << N("impretenc", 14, 2);
  } else if (t == QLatin1String("PROVDDJJ")) {
    c << N("Proveedor", 8) << N("Modocompra", 2);
  } else if (t == QLatin1String("HEADANTI")) {
    c << N("mesanticip", 2) << N("Anticipo", 2) << D("fechapago") << N("OtrosPagos", 14, 2)
      << N("Otrosantic", 14, 2) << N("totretenc", 14, 2) << N("tasaint", 8, 4) << N("intereses", 14, 2)
      << N("totPago", 14, 2) << L("Marca");
  } else if (t == QLatin1String("MOVANTI")) {
    c << N("mesanticip", 2) << N("Anticipo", 2) << N("Actividad", 8) << N("Alicuota", 2) << N("unidades", 6)
      << N("impmensual", 14, 2) << N("milenio", 1);
  } else {
    throw std::runtime_error("unknown old table");
  }
  return c;
}

CarpetaAnterior::CarpetaAnterior(QByteArray codePage) : codePage_(std::move(codePage)) {}

CarpetaAnterior& CarpetaAnterior::Fila(const QString& tabla, const ValoresDbf& valores, bool borrada) {
  // Rows are filed under the upper-case name, which is how Tabla looks them up, and keep the order
  // in which they were added.
  filas_[tabla.toUpper()].push_back({valores, borrada});
  return *this;
}

CarpetaAnterior& CarpetaAnterior::SinCampo(const QString& tabla, const QString& campo) {
  // Omissions add up over several calls and take effect when Tabla builds the field list, so they
  // also apply to rows added earlier.
  sinCampo_[tabla.toUpper()] << campo.toUpper();
  return *this;
}

TablaDbf CarpetaAnterior::Tabla(const QString& tabla) const {
  const QString t = tabla.toUpper();
  QList<CampoDbf> campos;
  const auto fuera = sinCampo_.find(t);
  // An omitted field disappears from the header and from the rows alike, since both follow this
  // reduced list; a value given for it is ignored.
  for (const CampoDbf& c : Campos(t))
    if (fuera == sinCampo_.end() || !fuera->second.contains(c.nombre.toUpper())) campos << c;
  TablaDbf out(campos, codePage_);
  // A table without rows is still returned, with its fields alone.
  const auto it = filas_.find(t);
  if (it != filas_.end()) {
    for (const auto& [valores, borrada] : it->second) {
      QHash<QString, QString> porNombre;
      // Names are folded to upper case on both sides, so a value given as "nibrutos" reaches the
      // field NIBrutos. A field that was not given yields an empty string, which is written as
      // blanks.
      for (auto v = valores.begin(); v != valores.end(); ++v) porNombre.insert(v.key().toUpper(), v.value());
      QStringList fila;
      for (const CampoDbf& c : campos) fila << porNombre.value(c.nombre.toUpper());
      out.Fila(fila, borrada);
    }
  }
  return out;
}

void CarpetaAnterior::Escribir(const QString& carpeta) const {
  for (const QString& t : Tablas()) Tabla(t).Escribir(carpeta, t + QStringLiteral(".DBF"));
}

}  // namespace testsupport
