// The text-file import on a database made from data/: the worked example row by row, the refusals of the
// first pass and Cancel (nothing written, no error file), a clean import of an LF-only file, file
// failures (a folder, a named pipe and a device among them), a line far over the bound, bound agent
// names, the TipoActividad of an activity added, a failure half-way that rolls everything back and says
// so, and the rules kept for a second run and for ended activities.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <exception>
#include <memory>

#include "core/dataenvironment.h"
#include "import/archivo_texto.h"
#include "import/archivo_texto_importacion.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"

using core::de;
using namespace importacion;

namespace {

const QDate kHoy(2026, 12, 12);

QByteArray Ancho(const QByteArray& texto, int ancho) { return texto.left(ancho).leftJustified(ancho, ' '); }

// A withholding line of taxpayer 23456, year 2024, every field padded to its width.
QByteArray LineaRetencion(const QByteArray& mes, const QByteArray& agente, const QByteArray& nombre,
                     const QByteArray& comprobante, const QByteArray& fecha, const QByteArray& importe,
                     const QByteArray& nib = "0023456") {
  return "1" + Ancho(nib, 7) + "2024" + Ancho(mes, 2) + Ancho(agente, 6) + Ancho(nombre, 40) +
         Ancho(comprobante, 13) + Ancho(fecha, 10) + Ancho(importe, 12);
}
// A taxable-amount line of taxpayer 23456, year 2024.
QByteArray LineaMonto(const QByteArray& mes, const QByteArray& actividad, const QByteArray& alicuota,
                 const QByteArray& unidades, const QByteArray& imponible) {
  return "2" + QByteArray("0023456") + "2024" + Ancho(mes, 2) + Ancho(actividad, 6) + Ancho(alicuota, 10) +
         Ancho(unidades, 3) + Ancho(imponible, 12);
}

const QByteArray kBanco = "BANCO PROVINCIAL DEL SUR S.A.";

// The tables the import writes.
const QStringList kTablas = {"RetencionesxDDJJ", "AgentesRetencion", "HeadDDJJMensual",
                             "MontoImponibleDDJJMensual", "ActividadesContribuyente", "HeadDDJJAnual",
                             "PagosDDJJ"};

// Every row of a table as "v1|v2|..." (Null as NULL), in the order of the table's columns.
QStringList Filas(const QString& tabla) {
  db::Recordset rs;
  rs.Open(de().cn, QStringLiteral("SELECT * FROM ") + tabla);
  QStringList filas;
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList valores;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const QVariant v = rs.Value(i);
      valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    }
    filas << valores.join(QLatin1Char('|'));
  }
  filas.sort();
  return filas;
}

// The rows of every written table.
QMap<QString, QStringList> Instantanea() {
  QMap<QString, QStringList> todo;
  for (const QString& t : kTablas) todo.insert(t, Filas(t));
  return todo;
}

// The rows that `despues` has and `antes` had not, per table (tables without new rows left out).
QMap<QString, QStringList> Agregadas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& despues) {
  QMap<QString, QStringList> nuevas;
  for (auto it = despues.begin(); it != despues.end(); ++it) {
    QStringList filas = it.value();
    for (const QString& f : antes.value(it.key())) filas.removeOne(f);
    if (!filas.isEmpty()) nuevas.insert(it.key(), filas);
  }
  return nuevas;
}

// The empty payments row of a declaration.
QString FilaPagos(int nro) {
  QString fila = QStringLiteral("23456|2024|%1|0").arg(nro);
  for (int m = 1; m <= 12; ++m) fila += QStringLiteral("|NULL|0");
  return fila;
}

}  // namespace

class TstImportacionTexto : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;
  QStringList preguntas_;
  QList<int> respuestas_;
  QString informe_;

  QString RutaErrores(const QString& nombre = QStringLiteral("Import_0023456.err")) const {
    return QDir(db_->Folder()).absoluteFilePath(nombre);
  }
  QString Archivo(const QByteArray& contenido, const QString& nombre = QStringLiteral("entrada.txt")) {
    const QString ruta = QDir(db_->Folder()).absoluteFilePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(ruta));
    f.write(contenido);
    return ruta;
  }
  static QByteArray Crlf(const QList<QByteArray>& lineas) {
    QByteArray b;
    for (const QByteArray& l : lineas) b += l + "\r\n";
    return b;
  }
  QByteArray ArchivoErrores(const QString& nombre = QStringLiteral("Import_0023456.err")) const {
    QFile f(RutaErrores(nombre));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<none>");
    return f.readAll();
  }
  // Runs one import of the file as the window does; the failure, if any, comes back.
  std::exception_ptr Importar(const QString& ruta) {
    ImportacionTexto importacion(
        db_->Folder(),
        [this](const QString& pregunta) {
          preguntas_ << pregunta;
          return respuestas_.isEmpty() ? int(ui::vbYes) : respuestas_.takeFirst();
        },
        [this](const QString& texto, bool reemplazar) {
          if (reemplazar)
            informe_ = texto;
          else
            informe_ += texto;
        },
        kHoy);
    try {
      importacion.Ejecutar(ruta);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    testsupport::Exec("INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (23456, 'PEREZ JUAN')");
    testsupport::Exec("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                      "VALUES (23456, 2024, 0, '2024-01-01', '2024-12-31')");
    testsupport::Exec("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (23456, 2024, 0)");
    testsupport::ActivateTaxpayer(23456);
    preguntas_.clear();
    respuestas_.clear();
    informe_.clear();
  }

  void cleanup() { db_.reset(); }

  void workedExamplePostsExactlyTheseRows() {
    const QByteArray l1 = LineaRetencion("05", "100014", kBanco, "0000000012345", "20/05/2024", "000000004550");
    const QByteArray l2 = LineaMonto("05", "471121", "2,00", "000", "000001234567");
    const QByteArray l3 = LineaRetencion("05", "100014", kBanco, "0000000012346", "31/04/2024", "000000001000");
    const QByteArray l4 = LineaMonto("05", "473001", "3.00", "001", "0000012345AB");
    const QByteArray l5 = LineaRetencion("05", "000000", "", "0000000012347", "20/05/2024", "000000001000");
    QCOMPARE(l1.size(), 95);
    QCOMPARE(l2, QByteArray("200234562024054711212,00      000000001234567"));
    QCOMPARE(l4, QByteArray("200234562024054730013.00      0010000012345AB"));
    const QMap<QString, QStringList> antes = Instantanea();
    respuestas_ << ui::vbNo;

    QVERIFY(!Importar(Archivo(Crlf({l1, l2, l3, l4, l5}))));

    QCOMPARE(preguntas_, QStringList{QStringLiteral("Para agregar los datos a la DD.JJ. 2024/0 < Si > \r"
                                                    "Para Agregarlos a una nueva DD.JJ. < No > \r"
                                                    "Para cancelar la operación < Cancelar >")});
    QMap<QString, QStringList> esperadas;
    esperadas["RetencionesxDDJJ"] = QStringList{"23456|2024|1|5|2024-05-20|0000000012345|100014|45.5"};
    esperadas["HeadDDJJMensual"] = QStringList{"23456|2024|1|5|0|NULL|0|0|0|0|0|0|0|0|0|0"};
    esperadas["MontoImponibleDDJJMensual"] = QStringList{"23456|2024|1|5|0|3|471121|2|12345.67|0"};
    esperadas["ActividadesContribuyente"] = QStringList{"23456|3|0|471121|2026-12-12|NULL"};
    esperadas["HeadDDJJAnual"] = QStringList{"23456|2024|1|2024-01-01|2024-12-31|NULL"};
    esperadas["PagosDDJJ"] = QStringList{FilaPagos(1)};
    QCOMPARE(Agregadas(antes, Instantanea()), esperadas);

    QCOMPARE(ArchivoErrores(), l3 + " D\xed" "a de la retenci\xf3n nulo\r\n" + l4 + " Monto Imponible erroneo\r\n" +
                                   l5 + " Agente de Retenci\xf3n nulo\r\n");
    QCOMPARE(informe_, " Iniciando chequeos previos ..... \r\n\r\n Importando Datos ..... \r\n\r\n"
                       " Se Importaron:  \r\n     1    Retenciones\r\n     1    Actividades al Contribuyente\r\n"
                       "     1    Montos Imponibles\r\n\r\n Se produjeron algunos errores, verifique los mismos en " +
                           RutaErrores());
  }

  // The refusals of the first pass write nothing, ask nothing and make no error file.
  void firstPassRefusalsWriteNothing_data() {
    QTest::addColumn<QByteArray>("primera");
    QTest::addColumn<bool>("sinContribuyente");
    QTest::addColumn<QString>("mensaje");
    const QByteArray valida = LineaRetencion("05", "100014", kBanco, "1", "20/05/2024", "100");
    QTest::newRow("otro contribuyente") << LineaRetencion("05", "100014", kBanco, "1", "20/05/2024", "100", "0023457")
                                        << false << msg::kOtroContribuyente;
    QTest::newRow("ninguno activo") << valida << true << msg::kOtroContribuyente;
    QTest::newRow("año sin alícuotas") << QByteArray("10023456199005") << false << msg::kSinAlicuotas;
    QTest::newRow("año sin nomenclador") << QByteArray("10023456204005") << false << msg::kSinNomenclador;
  }
  void firstPassRefusalsWriteNothing() {
    QFETCH(QByteArray, primera);
    QFETCH(bool, sinContribuyente);
    QFETCH(QString, mensaje);
    testsupport::Exec("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe) "
                      "VALUES (2040, 471121, 1, 3.5)");
    if (sinContribuyente) de().rsContribuyentes.Close();
    const QMap<QString, QStringList> antes = Instantanea();

    QVERIFY(!Importar(Archivo(Crlf({primera, LineaMonto("05", "471121", "2,00", "0", "100")}))));

    QCOMPARE(informe_, " Iniciando chequeos previos ..... \r\n\r\n" + mensaje + "\r\n\r\n");
    QVERIFY(preguntas_.isEmpty());
    QCOMPARE(Instantanea(), antes);
    QVERIFY(QDir(db_->Folder()).entryList({"*.err"}).isEmpty());
  }

  void cancelAtTheQuestionWritesNothing() {
    const QMap<QString, QStringList> antes = Instantanea();
    respuestas_ << ui::vbCancel;
    QVERIFY(!Importar(Archivo(Crlf({LineaRetencion("05", "100014", kBanco, "1", "20/05/2024", "100")}))));
    QCOMPARE(preguntas_.size(), 1);
    QCOMPARE(informe_, QStringLiteral(" Iniciando chequeos previos ..... \r\n\r\n"));
    QCOMPARE(Instantanea(), antes);
    QVERIFY(QDir(db_->Folder()).entryList({"*.err"}).isEmpty());
  }

  // Lines ended by LF alone, nothing rejected, added to the existing declaration: an empty error file,
  // no new header, the new agent marked 'M'.
  void lfOnlyFileWithoutRejectionsLeavesAnEmptyErrorFile() {
    const QByteArray archivo = LineaRetencion("03", "100014", kBanco, "77", "10/03/2024", "000000010000") + "\n" +
                               LineaRetencion("04", "555555", "AGENTE NUEVO", "78", "10/04/2024", "5") + "\n" +
                               LineaMonto("03", "473001", "3", "0", "000000100000") + "\n" +
                               LineaMonto("04", "473001", "2,00", "0", "000000200000") + "\n";
    const QMap<QString, QStringList> antes = Instantanea();
    respuestas_ << ui::vbYes;

    QVERIFY(!Importar(Archivo(archivo)));

    QCOMPARE(ArchivoErrores(), QByteArray());
    QVERIFY(informe_.endsWith(" Se Importaron:  \r\n     1    Agentes de Retención \r\n     2    Retenciones\r\n"
                              "     1    Actividades al Contribuyente\r\n     2    Montos Imponibles\r\n\r\n"
                              " El proceso concluyó con éxito"));
    const QMap<QString, QStringList> nuevas = Agregadas(antes, Instantanea());
    QCOMPARE(nuevas.value("RetencionesxDDJJ"),
             (QStringList{"23456|2024|0|3|2024-03-10|77|100014|100", "23456|2024|0|4|2024-04-10|78|555555|0.05"}));
    QCOMPARE(nuevas.value("AgentesRetencion"), QStringList{"555555|" + Ancho("AGENTE NUEVO", 40) + "|M"});
    QCOMPARE(nuevas.value("MontoImponibleDDJJMensual"),
             (QStringList{"23456|2024|0|3|0|3|473001|1|1000|0", "23456|2024|0|4|0|3|473001|2|2000|0"}));
    QVERIFY(!nuevas.contains("HeadDDJJAnual"));
    QVERIFY(!nuevas.contains("PagosDDJJ"));
  }

  // A file problem is a failure with its number, before anything is written or any error file exists.
  void fileProblemsFailBeforeAnythingIsWritten_data() {
    QTest::addColumn<QString>("cual");
    QTest::addColumn<qint64>("numero");
    QTest::newRow("sin ruta") << "" << qint64(52);
    QTest::newRow("no existe") << "no existe" << qint64(53);
    QTest::newRow("vacío") << "vacío" << qint64(62);
    QTest::newRow("carpeta") << "carpeta" << qint64(75);
    // Neither waits for a writer nor reads on without end.
    QTest::newRow("tubería con nombre") << "tubería" << qint64(75);
    QTest::newRow("dispositivo") << "dispositivo" << qint64(75);
  }
  void fileProblemsFailBeforeAnythingIsWritten() {
    QFETCH(QString, cual);
    QFETCH(qint64, numero);
    QString ruta;
    if (cual == "no existe") ruta = QDir(db_->Folder()).absoluteFilePath("falta.txt");
    if (cual == "vacío") ruta = Archivo(QByteArray());
    if (cual == "carpeta") ruta = db_->Folder();
    if (cual == "tubería") {
      ruta = QDir(db_->Folder()).absoluteFilePath("tuberia.txt");
      QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
    }
    if (cual == "dispositivo") ruta = QStringLiteral("/dev/zero");
    const QMap<QString, QStringList> antes = Instantanea();

    const std::exception_ptr fallo = Importar(ruta);

    QVERIFY(fallo);
    const DescripcionFallo d = DescribirFallo(fallo);
    QCOMPARE(d.numero, numero);
    if (!ruta.isEmpty()) QVERIFY2(d.descripcion.contains(QDir::toNativeSeparators(ruta)), qPrintable(d.descripcion));
    QCOMPARE(Instantanea(), antes);
    QVERIFY(QDir(db_->Folder()).entryList({"*.err"}).isEmpty());
  }

  // Names are bound: an apostrophe, or text that would be SQL, is stored as written and marked 'M'.
  void agentNamesAreStoredAsWritten_data() {
    QTest::addColumn<QByteArray>("nombre");
    QTest::newRow("apóstrofo") << QByteArray("O'HIGGINS HNOS. S.R.L.");
    QTest::newRow("texto de SQL") << QByteArray("X','A');DELETE FROM AgentesRetencion;--");
    QTest::newRow("CP1252") << QByteArray("PE\xd1" "A \x93" "EL TALA\x94");
  }
  void agentNamesAreStoredAsWritten() {
    QFETCH(QByteArray, nombre);
    const qint64 agentes = testsupport::CountRows("AgentesRetencion");
    QVERIFY(!Importar(Archivo(Crlf({LineaRetencion("05", "777777", nombre, "1", "20/05/2024", "100")}))));
    QCOMPARE(testsupport::CountRows("AgentesRetencion"), agentes + 1);
    QCOMPARE(testsupport::Scalar("SELECT Nombre FROM AgentesRetencion WHERE AgenteRetencion = 777777").toString(),
             DesdeCp1252(Ancho(nombre, 40)));
    QCOMPARE(testsupport::Scalar("SELECT Marca FROM AgentesRetencion WHERE AgenteRetencion = 777777").toString(),
             QStringLiteral("M"));
  }

  // Two activities the taxpayer lacks, added in the file's order: each takes the TipoActividad after
  // that of the taxpayer's last activity in the register's order (code list descending, then type), 0
  // without any, moved on past the types the import's code list (3) already holds. Type 1 is the
  // principal activity: an added one never takes it while the taxpayer has activities in another list.
  void newActivitiesAreNumberedOnFromTheLastOne_data() {
    QTest::addColumn<QString>("existentes");  // (Nomenclador, TipoActividad, Actividad) rows
    QTest::addColumn<QList<int>>("tipos");    // of 471121 and 473001; none: the import fails
    QTest::newRow("todas en la lista 2") << "(2, 0, 11110), (2, 1, 11120), (2, 2, 522110)" << QList<int>{3, 4};
    QTest::newRow("una en una lista menor, dos nuevas") << "(3, 0, 451111), (2, 5, 522110)" << QList<int>{6, 7};
    QTest::newRow("sin actividades") << "" << QList<int>{0, 1};
    QTest::newRow("lista 3 con tres y lista 2 con una")
        << "(3, 0, 451111), (3, 1, 472111), (3, 2, 477101), (2, 0, 522110)" << QList<int>{3, 4};
    // The register does not list an activity the code list lacks; its type is taken all the same.
    QTest::newRow("tipo tomado por una actividad fuera del nomenclador") << "(3, 0, 999999)" << QList<int>{1, 2};
    QTest::newRow("tipo 255 no cabe en un byte") << "(2, 255, 522110)" << QList<int>{};
  }
  void newActivitiesAreNumberedOnFromTheLastOne() {
    QFETCH(QString, existentes);
    QFETCH(QList<int>, tipos);
    if (!existentes.isEmpty()) {
      testsupport::Exec("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, "
                        "FechaInicio) SELECT 23456, column1, column2, column3, '2010-01-01' FROM (VALUES " +
                        existentes + ")");
    }
    const QMap<QString, QStringList> antes = Instantanea();

    const std::exception_ptr fallo = Importar(Archivo(Crlf({LineaMonto("05", "471121", "2,00", "0", "100"),
                                                            LineaMonto("05", "473001", "3.00", "0", "100")})));

    if (tipos.isEmpty()) {
      QVERIFY(fallo);
      QCOMPARE(DescribirFallo(fallo).numero, qint64(6));
      QCOMPARE(Instantanea(), antes);
      return;
    }
    QVERIFY(!fallo);
    QCOMPARE(ArchivoErrores(), QByteArray());
    QCOMPARE(Agregadas(antes, Instantanea()).value("ActividadesContribuyente"),
             (QStringList{QStringLiteral("23456|3|%1|471121|2026-12-12|NULL").arg(tipos[0]),
                          QStringLiteral("23456|3|%1|473001|2026-12-12|NULL").arg(tipos[1])}));
    QVERIFY(informe_.contains("     2    Actividades al Contribuyente"));
  }

  // A line far longer than any record is rejected as of a wrong length, and the error file gets it cut at
  // the bound; the lines around it are read as usual, the first line's fields included.
  void aLineOverTheBoundIsRejectedCutAtIt_data() {
    QTest::addColumn<int>("donde");
    QTest::newRow("primera") << 0;
    QTest::newRow("en medio") << 1;
    QTest::newRow("última, sin fin de línea") << 2;
  }
  void aLineOverTheBoundIsRejectedCutAtIt() {
    QFETCH(int, donde);
    // A valid withholding followed by 1 MB of blanks.
    const QByteArray larga =
        LineaRetencion("06", "100014", kBanco, "0000000000099", "20/06/2024", "000000000700") +
        QByteArray(1024 * 1024, ' ');
    QList<QByteArray> lineas = {LineaRetencion("05", "100014", kBanco, "0000000000001", "20/05/2024", "100"),
                                LineaMonto("05", "471121", "2,00", "0", "100")};
    lineas.insert(donde, larga);
    QByteArray archivo = Crlf(lineas);
    if (donde == 2) archivo.chop(2);

    QVERIFY(!Importar(Archivo(archivo)));

    QCOMPARE(ArchivoErrores(), larga.left(kLargoMaximoLinea) + " Formato incompleto\r\n");
    QCOMPARE(testsupport::CountRows("RetencionesxDDJJ", "NIbrutos = 23456"), qint64(1));
    QCOMPARE(testsupport::CountRows("MontoImponibleDDJJMensual", "NIbrutos = 23456"), qint64(1));
    QVERIFY(informe_.contains("     1    Retenciones\r\n"));
  }

  // An activity ended before December of the import's year is added again; one still running then is not.
  void activityEndedBeforeDecemberIsAddedAgain_data() {
    QTest::addColumn<QString>("fin");
    QTest::addColumn<bool>("agregada");
    QTest::newRow("sin fin") << QString() << false;
    QTest::newRow("termina en diciembre") << "2024-12-31" << false;
    QTest::newRow("termina el año siguiente") << "2025-03-31" << false;
    QTest::newRow("terminó en junio") << "2024-06-30" << true;
  }
  void activityEndedBeforeDecemberIsAddedAgain() {
    QFETCH(QString, fin);
    QFETCH(bool, agregada);
    testsupport::Exec("INSERT INTO ActividadesContribuyente (NIbrutos, Nomenclador, TipoActividad, Actividad, "
                      "FechaInicio, FechaFinalizacion) VALUES (23456, 3, 0, 471121, '2020-01-01', ?)",
                      {fin.isEmpty() ? QVariant() : QVariant(fin)});
    QVERIFY(!Importar(Archivo(Crlf({LineaMonto("05", "471121", "2,00", "0", "100"), LineaMonto("06", "471121", "2,00", "0", "100")}))));
    QCOMPARE(testsupport::CountRows("ActividadesContribuyente", "NIbrutos = 23456"), qint64(agregada ? 2 : 1));
    QVERIFY(informe_.contains("Actividades al Contribuyente") == agregada);
  }

  // A statement that fails half-way, or the new declaration's rows failing after the pass, leave every
  // table as it was; the failure is described, no summary is written and the report says that nothing
  // was imported.
  void failureHalfWayRollsEverythingBack_data() {
    QTest::addColumn<QString>("preparar");
    QTest::newRow("en la pasada") << "CREATE TRIGGER falla BEFORE INSERT ON MontoImponibleDDJJMensual "
                                     "WHEN NEW.Anticipo = 7 BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END";
    QTest::newRow("al cerrar la declaración nueva")
        << "INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (23456, 2024, 1)";
  }
  void failureHalfWayRollsEverythingBack() {
    QFETCH(QString, preparar);
    testsupport::Exec(preparar);
    const QMap<QString, QStringList> antes = Instantanea();
    respuestas_ << ui::vbNo;
    const QByteArray archivo = Crlf({LineaRetencion("05", "300124", "OTRO", "5", "20/05/2024", "100"),
                                     LineaRetencion("06", "888888", "AGENTE NUEVO", "6", "20/06/2024", "100"),
                                     LineaMonto("05", "471121", "2,00", "0", "100"), LineaMonto("07", "471121", "2,00", "0", "100"),
                                     LineaMonto("08", "471121", "1,00", "0", "100"), "X"});

    const std::exception_ptr fallo = Importar(Archivo(archivo));

    QVERIFY(fallo);
    const DescripcionFallo d = DescribirFallo(fallo);
    QVERIFY(d.numero < 0);  // a data-layer error, as a signed 32-bit number
    QCOMPARE(Instantanea(), antes);
    QVERIFY(!informe_.contains("Se Importaron"));
    QCOMPARE(informe_, " Iniciando chequeos previos ..... \r\n\r\n Importando Datos ..... \r\n\r\n"
                       " Se produjo un error: no se importó ningún dato ..... Proceso Cancelado \r\n\r\n");
    QCOMPARE(de().cn.TransactionLevel(), 0);
  }

  void dataErrorNumberIsSigned32Bit() {
    const DescripcionFallo d = DescribirFallo(std::make_exception_ptr(db::DbError(db::kErrDuplicateKey, "x")));
    QCOMPARE(d.numero, qint64(-2147467259));
    QCOMPARE(d.descripcion, QStringLiteral("x"));
  }

  // A second run of the same file into the same declaration: its withholdings are already recorded, its
  // amounts go again under a new rectifying advance of the month.
  void secondRunPostsAmountsUnderANewAdvance() {
    const QString ruta = Archivo(Crlf({LineaRetencion("05", "100014", kBanco, "9", "20/05/2024", "100"),
                                       LineaMonto("05", "471121", "2,00", "0", "100"), LineaMonto("05", "471121", "2,00", "0", "100")}));
    respuestas_ << ui::vbYes << ui::vbYes;
    QVERIFY(!Importar(ruta));
    QCOMPARE(ArchivoErrores(), LineaMonto("05", "471121", "2,00", "0", "100") + " Monto Imponible existente\r\n");
    QVERIFY(!Importar(ruta));
    QCOMPARE(ArchivoErrores(), LineaRetencion("05", "100014", kBanco, "9", "20/05/2024", "100") +
                                   " Retenci\xf3n existente\r\n" + LineaMonto("05", "471121", "2,00", "0", "100") +
                                   " Monto Imponible existente\r\n");
    QCOMPARE(testsupport::CountRows("RetencionesxDDJJ", "NIbrutos = 23456"), qint64(1));
    QCOMPARE(Filas("HeadDDJJMensual").size(), 2);
    QCOMPARE(testsupport::CountRows("MontoImponibleDDJJMensual", "NroAnticipo = 1"), qint64(1));
  }

  // The file's percentage is compared with the stored one as currency values.
  void rateIsComparedAsCurrency() {
    testsupport::Exec("UPDATE AlicuotasxActividad SET Importe = 0.1 + 0.2 WHERE AnioDDJJ = 2024 AND Actividad = 473001 "
                      "AND Alicuota = 2");
    QVERIFY(!Importar(Archivo(Crlf({LineaMonto("05", "473001", "0,30", "0", "100")}))));
    QCOMPARE(ArchivoErrores(), QByteArray());
    QCOMPARE(testsupport::Scalar("SELECT Alicuota FROM MontoImponibleDDJJMensual WHERE Actividad = 473001").toInt(), 2);
  }

  // A "/" at positions 2-8 of the first line cannot lead the error file out of the program folder.
  void slashInPositions2To8StaysInTheProgramFolder() {
    QVERIFY(!Importar(Archivo(Crlf({"123456/x" + LineaRetencion("05", "100014", kBanco, "1", "20/05/2024", "100").mid(8)}))));
    // The line itself passes: its numeric value at 2-8 is the taxpayer's.
    QCOMPARE(ArchivoErrores("Import_23456_x.err"), QByteArray());
    QCOMPARE(testsupport::CountRows("RetencionesxDDJJ", "NIbrutos = 23456"), qint64(1));
  }
};

QTEST_GUILESS_MAIN(TstImportacionTexto)
#include "tst_archivo_texto_importacion.moc"
