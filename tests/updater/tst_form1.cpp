// The updater: start-up, schema upgrade, font step and reference-table refresh, driven through its
// window Form1 over program folders the tests lay out.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"
#include "platform/sys/archivo.h"
#include "platform/sys/regional.h"
#include "support/dbdump.h"
#include "support/messages.h"
#include "support/testdb.h"
#include "updater/actualizacion.h"
#include "updater/form1.h"

using actualizacion::Form1;

namespace {

// Runs the updater on a temporary folder holding the user's database and, where the case needs it,
// an update database, then reads the files back to see what changed. A test lays out and alters
// the databases, loads the form through Cargado, clicks its start button, and closes the form's
// connection or destroys the form before reading results. Hooks set in init turn the end of the
// program into a count and external commands into a list. The tables listed here are dumped whole
// before and after a run, so an unwanted change to one of their rows shows up as a difference.
const QStringList kReferencia = {"TSAnioNomenclador", "TSNomenclador", "Actividades",   "TSParametros",
                                 "AlicuotasxActividad", "Vencimientos", "TSBarrios",   "TSCalles",
                                 "AgentesRetencion",  "TSCausaCese",   "TSTipoIva"};

// Dumps are keyed by table name, so comparing two maps compares all eleven tables at once and a
// mismatch in one of them fails the test.
QMap<QString, QString> Referencia(const QString& ruta) {
  QMap<QString, QString> m;
  for (const QString& t : kReferencia) m.insert(t, testsupport::DumpTable(ruta, t));
  return m;
}

// The connection lives only for this call. Values in p are bound to the question marks of the
// statement, so a text reaches the database exactly as the test wrote it.
void Exec(const QString& ruta, const QString& sql, const QVariantList& p = {}) {
  db::Connection cn;
  cn.Open(ruta);
  cn.Execute(sql, p);
}

QVariant Scalar(const QString& ruta, const QString& sql) {
  db::Connection cn;
  cn.Open(ruta);
  return cn.Scalar(sql);
}

// name|type|notnull|default|pk of every column, by name.
QStringList Columnas(const QString& ruta, const QString& tabla, bool enOrden) {
  db::Connection cn;
  cn.Open(ruta);
  // Joins the columns with line feeds and splits them again, one string per column. ifnull is
  // needed because joining text with NULL gives NULL in SQLite, and group_concat would then
  // silently leave out each column without a default. A table that does not exist gives a list
  // with one empty string.
  QStringList c = cn.Scalar(QStringLiteral("SELECT group_concat(name||'|'||type||'|'||\"notnull\"||'|'||ifnull(dflt_value,'-')||'|'||pk, "
                                           "char(10)) FROM pragma_table_info(?)"),
                            {tabla})
                      .toString()
                      .split(QLatin1Char('\n'));
  // Sorting lets a table whose columns were added at the end match a fresh one that declares them
  // elsewhere. With enOrden true the position of the columns counts as well.
  if (!enOrden) c.sort();
  return c;
}

// The database before any upgrade: without the columns the updater adds and without tmp1219Body1.
void SinActualizar(const QString& ruta, bool parcial) {
  // The partial case removes one column from the middle of the set, so the upgrade has to look for
  // each column by itself: finding Barra_1 does not mean SBarra_2 is there.
  const QStringList barras = parcial ? QStringList{"SBarra_2"}
                                     : QStringList{"Barra_1", "Barra_2", "Barra_3", "SBarra_1", "SBarra_2", "SBarra_3"};
  for (const QString& c : barras) Exec(ruta, QStringLiteral("ALTER TABLE tmpHeadDDJJMensual DROP COLUMN ") + c);
  // The same idea for the signatory's columns: in the partial case only NroDocS is missing while
  // the other three remain.
  const QStringList firmante = parcial ? QStringList{"NroDocS"} : QStringList{"Suscriptor", "EnCaracter", "TipoDocS", "NroDocS"};
  for (const QString& c : firmante) Exec(ruta, QStringLiteral("ALTER TABLE Contribuyentes DROP COLUMN ") + c);
  if (!parcial) {
    Exec(ruta, QStringLiteral("ALTER TABLE ActividadesContribuyente DROP COLUMN FechaFinalizacion"));
    Exec(ruta, QStringLiteral("DROP TABLE tmp1219Body1"));
    // What the forms laid out in sheets read.
    Exec(ruta, QStringLiteral("ALTER TABLE tmpHeadDDJJMensual DROP COLUMN ImporteDepositar"));
    // Removes Linea1 to Linea6, one statement each, as SQLite drops one column per ALTER TABLE.
    for (int n = 1; n <= 6; ++n) Exec(ruta, QStringLiteral("ALTER TABLE tmpHoja DROP COLUMN Linea%1").arg(n));
    Exec(ruta, QStringLiteral("DROP TABLE tmpMovDDJJMensual"));
  }
}

}  // namespace

class TstForm1 : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  // Takes the place of the user's data folder through XDG_DATA_HOME, so the font step writes here
  // and not into the account running the tests.
  std::unique_ptr<QTemporaryDir> fuentes_;
  std::unique_ptr<Form1> w_;
  // Times the updater asked for the program to end: one after a success or a refused start, zero
  // when a run fails and the window stays.
  int fines_ = 0;
  // Commands the updater asked to run, each as program and arguments joined by spaces; none is
  // really executed.
  QStringList ejecutados_;

  QString Carpeta() const { return dir_->path(); }
  QString Usuario() const { return QDir(Carpeta()).filePath("VORKAL.mdb"); }
  QString Actualizacion() const { return QDir(Carpeta()).filePath("aVORKAL.mdb"); }

  // Both databases come from the same scripts, and the update one then gets update.sql on top.
  // They therefore start with the same tables, and a test makes them differ only by its own
  // statements.
  void HacerBases() {
    db::CreateDatabaseIfMissing(Usuario(), testsupport::DatabaseScripts());
    db::CreateDatabaseIfMissing(Actualizacion(),
                                testsupport::DatabaseScripts() << QStringLiteral(VORKAL_DATA_DIR "/update.sql"));
  }
  // The new form is built before the assignment destroys the previous one. A test that opens the
  // updater twice resets w_ first, so that two forms never have the same database open.
  Form1& Abrir() {
    w_ = std::make_unique<Form1>();
    w_->show();
    return *w_;
  }
  // For tests about what happens after loading. A failed load stops the whole test program with
  // the text of the last box, since going on would only give misleading failures. The reference is
  // valid until w_ is reset or replaced.
  Form1& Cargado() {
    Form1& f = Abrir();
    if (!f.Form_Load()) qFatal("the updater did not load: %s", qPrintable(ui::testing::LastMessage().prompt));
    return f;
  }

 private slots:
  // The folder, the data folder and the hooks are all in place before a test creates its form,
  // because Form_Load already depends on the program folder and may end the program.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    fuentes_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", fuentes_->path().toLocal8Bit());
    Form1::SetCarpetaPrograma(Carpeta());
    fines_ = 0;
    ejecutados_.clear();
    // Ending the program only adds one here, so the test keeps running and can check whether and
    // how often it was asked.
    ui::SetEndProgram([this] { ++fines_; });
    Form1::SetEjecutor([this](const QString& p, const QStringList& a) {
      ejecutados_ << p + QLatin1Char(' ') + a.join(QLatin1Char(' '));
      return 0;
    });
    ui::testing::SetTestMode(true);
    ui::testing::ClearLog();
  }
  // The form goes first, while its folder and the hooks it may call still exist; the temporary
  // folders go last, once nothing has their files open.
  void cleanup() {
    w_.reset();
    ui::SetEndProgram({});
    Form1::SetEjecutor({});
    Form1::SetCarpetaPrograma(QString());
    qunsetenv("XDG_DATA_HOME");
    fuentes_.reset();
    dir_.reset();
  }

  void StartUp_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("ready") << "ok";
    QTest::newRow("no database") << "sinbase";
    QTest::newRow("a file of garbage") << "basura";
    QTest::newRow("on a diskette") << "A:";
    QTest::newRow("lower-case a: is no diskette") << "a:";
  }
  void StartUp() {
    QFETCH(QString, caso);
    if (caso == "ok") HacerBases();
    if (caso == "basura") {
      QFile f(Usuario());
      // The text comes to 2900 bytes, more than the 100-byte header of an SQLite file, so the file
      // is refused for its content and not for being empty or short.
      QVERIFY(f.open(QIODevice::WriteOnly));
      for (int i = 0; i < 100; ++i) f.write("esto no es una base de datos\n");
    }
    QString carpeta = Carpeta();
    // Gives A:\VORKAL or a:\VORKAL. Only the capital letter counts as a diskette; the other path
    // goes on to the search for the database and ends in the message that it was not found.
    if (caso == "A:" || caso == "a:") carpeta = caso + QStringLiteral("\\VORKAL");
    Form1::SetCarpetaPrograma(carpeta);
    Form1& f = Abrir();
    const bool ok = f.Form_Load();
    QVERIFY(f.windowTitle().startsWith(QStringLiteral("Revoduvudoze VORKAL  -  Versión ")));
    if (caso == "ok") {
      QVERIFY(ok);
      QVERIFY(f.Cmd_Iniciar->isEnabled());
      QVERIFY(!f.ProgressBar1->isVisible());
      QCOMPARE(ui::testing::Log().size(), 0);
      QCOMPARE(fines_, 0);
      return;
    }
    // Every refused start has the same outcome: Form_Load returns false, the end is asked for
    // once, the start button is disabled and exactly one box is shown. Only the text and style of
    // the box depend on the case.
    QVERIFY(!ok);
    QCOMPARE(fines_, 1);
    QVERIFY(!f.Cmd_Iniciar->isEnabled());
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord m = ui::testing::LastMessage();
    if (caso == "A:") {
      QCOMPARE(m.prompt, Form1::kDisquete);
      QCOMPARE(m.buttons, int(ui::vbCritical));
    } else if (caso == "sinbase" || caso == "a:") {
      QCOMPARE(m.prompt, Form1::TextoBaseNoEncontrada(QDir::toNativeSeparators(carpeta)));
      QCOMPARE(m.buttons, int(ui::vbOKOnly));
      // SQLite normally creates a file that it is asked to open and cannot find, so this checks
      // that a start without a database leaves none behind.
      QVERIFY(!QFile::exists(Usuario()));
    } else {
      QVERIFY2(m.prompt.contains(QStringLiteral(" - ")), qPrintable(m.prompt));
      // The message is an error number, a dash and a description. Only the form is checked, as the
      // number can be negative and the description comes from the database layer.
      QVERIFY(m.prompt.at(0) == QLatin1Char('-') || m.prompt.at(0).isDigit());
    }
  }

  // After a run each database has the columns of a fresh one (names, declared types and defaults; added
  // columns stand at the end) and an empty tmp1219Body1 in order; the notice and the font step come only
  // where the table was absent and the bar-code columns were added.
  void SchemaUpgrade_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("aviso");
    QTest::addColumn<bool>("fuente");
    QTest::newRow("before any upgrade") << "antes" << true << true;
    QTest::newRow("fully upgraded") << "nueva" << false << false;
    QTest::newRow("partly upgraded") << "parcial" << false << true;
  }
  void SchemaUpgrade() {
    QFETCH(QString, caso);
    QFETCH(bool, aviso);
    QFETCH(bool, fuente);
    HacerBases();
    QTemporaryDir fresca;
    const QString nueva = testsupport::MakeDatabase(fresca);
    // Gives the table a row, so the count of zero after the run shows that an existing table is
    // emptied too. It must come before SinActualizar, which may drop the table.
    Exec(Usuario(), "INSERT INTO tmp1219Body1 (Hoja) VALUES (1)");
    if (caso != "nueva") SinActualizar(Usuario(), caso == "parcial");
    // Inserted after the columns were dropped, so the row is older than the columns the upgrade
    // adds and shows which values they give to existing rows.
    Exec(Usuario(), "INSERT INTO Contribuyentes (NIbrutos, Nombre) VALUES (1234, 'ANTES')");
    // Any file will do under the font's name, as the test checks only that it arrives.
    QFile::copy(QStringLiteral(VORKAL_DATA_DIR "/schema.sql"), QDir(Carpeta()).filePath(actualizacion::kArchivoFuente));

    Form1& f = Cargado();
    f.Cmd_Iniciar_Click();
    QCOMPARE(ui::testing::LastMessage().prompt, Form1::kExito);
    QCOMPARE(fines_, 1);
    f.dbUsuario.Close();

    for (const char* t : {"tmpHeadDDJJMensual", "Contribuyentes", "ActividadesContribuyente", "tmpHoja", "tmpMovDDJJMensual"})
      QCOMPARE(Columnas(Usuario(), t, false), Columnas(nueva, t, false));
    // Order counts here, unlike in the tables above, because a missing tmp1219Body1 is created
    // whole instead of gaining columns at its end.
    QCOMPARE(Columnas(Usuario(), "tmp1219Body1", true), Columnas(nueva, "tmp1219Body1", true));
    QCOMPARE(Scalar(Usuario(), "SELECT count(*) FROM tmp1219Body1").toInt(), 0);
    QCOMPARE(Scalar(Usuario(), "SELECT TipoDocS || '/' || NroDocS FROM Contribuyentes WHERE NIbrutos = 1234").toString(),
             QStringLiteral("0/0"));
    QCOMPARE(testsupport::Prompts().contains(Form1::kTemporal), aviso);
    const QString carpetaFuentes = QDir(fuentes_->path()).filePath("fonts");
    // The partial case separates the two conditions: SBarra_2 is missing, so the font is
    // installed, but tmp1219Body1 is there, so no notice appears.
    QCOMPARE(ejecutados_, fuente ? QStringList{"fc-cache -f " + carpetaFuentes} : QStringList{});
    QCOMPARE(QFile::exists(QDir(carpetaFuentes).filePath(actualizacion::kArchivoFuente)), fuente);
  }

  void AMissingFontFileChangesNothingElse() {
    HacerBases();
    // Without the bar-code columns the font step is due, yet no font file was put in the program
    // folder. The run must still end in success.
    SinActualizar(Usuario(), false);
    Form1& f = Cargado();
    f.Cmd_Iniciar_Click();
    QCOMPARE(ui::testing::LastMessage().prompt, Form1::kExito);
    QCOMPARE(ejecutados_.size(), 1);  // the registration runs; the copy found nothing to copy
    QVERIFY(!QFile::exists(QDir(fuentes_->path()).filePath("fonts/" + actualizacion::kArchivoFuente)));
  }

  // A font copy that the disk cuts short leaves the font installed before whole, and no stray file; with
  // room, the copy replaces it whole.
  void AFontCopyCutShortKeepsTheEarlierFont() {
    QTemporaryDir origen;
    const QString fuente = QDir(origen.path()).filePath(actualizacion::kArchivoFuente);
    // Far longer than the 100 bytes the simulated disk accepts below, so the first copy is certain
    // to be cut short.
    const QByteArray nueva(20000, 'N');
    {
      QFile f(fuente);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write(nueva), nueva.size());
    }
    const QString carpeta = QDir(fuentes_->path()).filePath("fonts");
    QVERIFY(QDir().mkpath(carpeta));
    const QString instalada = QDir(carpeta).filePath(actualizacion::kArchivoFuente);
    {
      QFile f(instalada);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write("ANTERIOR"), 8);
    }
    auto Contenido = [&instalada] {
      QFile f(instalada);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // Simulates a disk that fills up after 100 bytes; -1 lifts the limit again. It is lifted
    // before the checks, so a failed check cannot leave it on for later tests.
    sys::testing::DiscoLlenoTras(100);
    actualizacion::CopiaArchivo(fuente, carpeta);
    sys::testing::DiscoLlenoTras(-1);
    QCOMPARE(Contenido(), QByteArray("ANTERIOR"));
    // The folder must hold the installed font and nothing else, which would reveal a partly
    // written file under another name.
    QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList{actualizacion::kArchivoFuente});

    actualizacion::CopiaArchivo(fuente, carpeta);
    QCOMPARE(Contenido(), nueva);
  }

  void TheShippedUpdateChangesNoReferenceRow() {
    HacerBases();
    const auto antes = Referencia(Usuario());
    Cargado().Cmd_Iniciar_Click();
    QCOMPARE(ui::testing::LastMessage().prompt, Form1::kExito);
    QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("VORKAL"));  // the program sets its own at start
    // Destroys the form before the dumps are taken, and before Cargado builds the next one.
    w_.reset();
    QCOMPARE(Referencia(Usuario()), antes);
    // A second run leaves the same dumps.
    Cargado().Cmd_Iniciar_Click();
    w_.reset();
    QCOMPARE(Referencia(Usuario()), antes);
  }

  void RefreshesTheRows() {
    HacerBases();
    const QString u = Actualizacion();
    // An existing activity rewritten ("M"), one left ("X"), a new one; list 3 comes back whole.
    const QVariant act = Scalar(Usuario(), "SELECT Actividad FROM Actividades WHERE Nomenclador = 1 LIMIT 1");
    const QVariant act2 = Scalar(Usuario(), "SELECT Actividad FROM Actividades WHERE Nomenclador = 1 LIMIT 1 OFFSET 1");
    // Counted before the rows are deleted below, and required to be above zero: with an empty list
    // the final comparison would hold without anything being restored.
    const int lista3 = Scalar(Usuario(), "SELECT count(*) FROM Actividades WHERE Nomenclador = 3").toInt();
    QVERIFY(lista3 > 0);
    Exec(u, "UPDATE Actividades SET Nombre = 'NUEVO NOMBRE', DetalleIncluye = 'SI', DetalleNoIncluye = 'NO', Operacion = 'M' "
            "WHERE Nomenclador = 1 AND Actividad = ?", {act});
    Exec(u, "UPDATE Actividades SET Nombre = 'NO SE USA', Operacion = 'X' WHERE Nomenclador = 1 AND Actividad = ?", {act2});
    Exec(u, "INSERT INTO Actividades (Nomenclador, Actividad, Nombre, Operacion) VALUES (1, 999999, 'NUEVA', 'M')");
    // Leaves gaps in list 3 of the user's database only. The update database still has every row,
    // so the count returns to lista3 only if the refresh brings back the missing ones.
    Exec(Usuario(), "DELETE FROM Actividades WHERE Nomenclador = 3 AND rowid % 2 = 0");
    // Agents: an existing one keeps name and mark, a new one gets 'A' whatever its own mark.
    Exec(Usuario(), "INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (77, 'DEL USUARIO', 'M')");
    Exec(u, "INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (77, 'DE LA AGENCIA', 'A')");
    Exec(u, "INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES (78, 'NUEVO', 'M')");
    // A Null due date; amounts with decimals; a street with an apostrophe.
    Exec(u, "INSERT INTO Vencimientos (AnioAnticipo, Anticipo, FechaVto, PorcInteres) VALUES (2040, 1, NULL, 0.5)");
    Exec(u, "INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo) "
            "VALUES (2017, 999999, 9, 0.5, 1234.56, 0.25, 7.75)");
    // The doubled apostrophe is SQL's way of writing one, so the stored name is O'Higgins. The
    // refresh has to carry it over without its quote ending a text early.
    Exec(u, "INSERT INTO TSCalles (CodPostal, CodSubPostal, Calle, Nombre) VALUES (6300, 0, 9999, 'O''Higgins')");
    // An empty table in the update is an instruction as well: the user's TSBarrios must end up
    // empty, not keep its old rows.
    Exec(u, "DELETE FROM TSBarrios");
    Exec(Usuario(), "UPDATE TSCausaCese SET Detalle = 'OTRA' WHERE CausaCese = 7");
    Exec(Usuario(), "DELETE FROM TSTipoIva WHERE TipoIva = 5");
    // With a decimal comma, an amount turned into text for a statement would become 0,5, which SQL
    // reads as two values. The amounts checked below must arrive unchanged whatever the desktop's
    // format.
    sys::CaptureUserFormats(QLocale(QLocale::Spanish, QLocale::Argentina));  // a desktop writing "0,5"

    Form1& f = Cargado();
    f.Cmd_Iniciar_Click();
    QCOMPARE(ui::testing::LastMessage().prompt, Form1::kExito);
    QVERIFY(f.ProgressBar1->value() <= f.ProgressBar1->maximum());
    f.dbUsuario.Close();
    sys::CaptureUserFormats(QLocale::system());

    QCOMPARE(Scalar(Usuario(), QStringLiteral("SELECT Nombre||'|'||DetalleIncluye||'|'||DetalleNoIncluye FROM Actividades "
                                              "WHERE Nomenclador = 1 AND Actividad = %1").arg(act.toString())).toString(),
             QStringLiteral("NUEVO NOMBRE|SI|NO"));
    QVERIFY(Scalar(Usuario(), QStringLiteral("SELECT Nombre FROM Actividades WHERE Nomenclador = 1 AND Actividad = %1")
                                  .arg(act2.toString())).toString() != QLatin1String("NO SE USA"));
    QCOMPARE(Scalar(Usuario(), "SELECT Nombre FROM Actividades WHERE Actividad = 999999").toString(), QStringLiteral("NUEVA"));
    QCOMPARE(Scalar(Usuario(), "SELECT count(*) FROM Actividades WHERE Nomenclador = 3").toInt(), lista3);
    // Agent 77 exists on both sides and keeps the user's name and its M. Agent 78 comes only from
    // the update, where it is marked M, and is stored with A.
    QCOMPARE(Scalar(Usuario(), "SELECT group_concat(Nombre||':'||Marca) FROM AgentesRetencion WHERE AgenteRetencion IN (77, 78)")
                 .toString(),
             QStringLiteral("DEL USUARIO:M,NUEVO:A"));
    // quote puts text in quotes and leaves numbers bare, so this checks the types too: the Null
    // due date became the text 2100-12-31, and the interest is still a number.
    QCOMPARE(Scalar(Usuario(), "SELECT quote(FechaVto)||'|'||quote(PorcInteres) FROM Vencimientos WHERE AnioAnticipo = 2040")
                 .toString(),
             QStringLiteral("'2100-12-31'|0.5"));
    QCOMPARE(Scalar(Usuario(), "SELECT Importe||'|'||MontoMinimo||'|'||MontoxUnidad||'|'||Maximo FROM AlicuotasxActividad "
                               "WHERE Actividad = 999999").toString(),
             QStringLiteral("0.5|1234.56|0.25|7.75"));
    QCOMPARE(Scalar(Usuario(), "SELECT Nombre FROM TSCalles WHERE Calle = 9999").toString(), QStringLiteral("O'Higgins"));
    QCOMPARE(Scalar(Usuario(), "SELECT count(*) FROM TSBarrios").toInt(), 0);
    QCOMPARE(Scalar(Usuario(), "SELECT Detalle FROM TSCausaCese WHERE CausaCese = 7").toString(),
             QStringLiteral("Alta Convenio Multilateral"));
    QCOMPARE(Scalar(Usuario(), "SELECT Detalle||'|'||Abreviatura FROM TSTipoIva WHERE TipoIva = 5").toString(),
             QStringLiteral("Monotributo Social|MSoci"));
  }

  // A due date goes into the user's database as the date it is, its time of day dropped; a text that
  // is no whole date (more digits glued to it, a day that does not exist) stops the refresh with nothing
  // changed, never stored as another date.
  void DueDates_data() {
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("guardada");  // empty: the refresh fails
    QTest::newRow("ISO") << "2004-03-05" << "'2004-03-05'";
    QTest::newRow("with its time") << "2004-03-05 10:30:00" << "'2004-03-05'";
    // Read as 5 March; a month-first reading would store 3 May.
    QTest::newRow("day first") << "05/03/2004" << "'2004-03-05'";
    QTest::newRow("last day of the year") << "2004-12-31" << "'2004-12-31'";
    QTest::newRow("29 February") << "2004-02-29" << "'2004-02-29'";
    // The first ten characters are a valid date, 2004-03-05, so a reader that merely cut the text
    // to that length would accept it. The five-digit year below sets the same trap with
    // 05/03/2004.
    QTest::newRow("a digit glued to the day") << "2004-03-051" << "";
    QTest::newRow("a five-digit year") << "05/03/20045" << "";
    // 2005 is not a leap year, so this must be refused and not rolled over to 1 March.
    QTest::newRow("no such day") << "2005-02-29" << "";
  }
  void DueDates() {
    QFETCH(QString, fecha);
    QFETCH(QString, guardada);
    HacerBases();
    Exec(Actualizacion(), "INSERT INTO Vencimientos (AnioAnticipo, Anticipo, FechaVto, PorcInteres) VALUES (2040, 1, ?, 0.5)",
         {fecha});
    const auto antes = Referencia(Usuario());
    Form1& f = Cargado();
    f.Cmd_Iniciar_Click();
    f.dbUsuario.Close();
    // After a refused date the program does not end and the dumps of all reference tables are
    // equal, so tables refreshed before the bad row was met must have been undone too.
    if (guardada.isEmpty()) {
      QVERIFY2(ui::testing::LastMessage().prompt != Form1::kExito, qPrintable(ui::testing::LastMessage().prompt));
      QCOMPARE(fines_, 0);
      QCOMPARE(Referencia(Usuario()), antes);
      return;
    }
    QCOMPARE(ui::testing::LastMessage().prompt, Form1::kExito);
    QCOMPARE(Scalar(Usuario(), "SELECT quote(FechaVto) FROM Vencimientos WHERE AnioAnticipo = 2040").toString(), guardada);
  }

  void NothingHalfDone_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("a parameter the user's database keeps") << "parametro";
    QTest::newRow("no update database") << "sinactualizacion";
    QTest::newRow("another connection writing") << "bloqueo";
  }
  void NothingHalfDone() {
    QFETCH(QString, caso);
    HacerBases();
    SinActualizar(Usuario(), false);
    if (caso == "parametro") Exec(Actualizacion(), "INSERT INTO TSParametros (Tipo, Descripcion, Valor) VALUES (1, 'X', 1)");
    if (caso == "sinactualizacion") QVERIFY(QFile::remove(Actualizacion()));
    // Taken after SinActualizar. None of the tables the schema phase alters is among those dumped,
    // so the comparison at the end holds even though the schema changes stay.
    const auto antes = Referencia(Usuario());
    db::Connection otra;
    if (caso == "bloqueo") {
      otra.Open(Usuario());
      otra.BeginTrans();
      // Changes no value, but an UPDATE makes SQLite take the write lock, and the open transaction
      // keeps it. Beginning the transaction alone might not lock anything yet.
      otra.Execute("UPDATE TSParametros SET Valor = Valor");
    }
    Form1& f = Cargado();
    f.Cmd_Iniciar_Click();
    // Released only once the click has returned, so the lock covers the whole run, schema phase
    // included.
    if (caso == "bloqueo") otra.RollbackTrans();
    const ui::MsgRecord m = ui::testing::LastMessage();
    QVERIFY2(m.prompt.contains(QStringLiteral(": ")) && m.prompt != Form1::kExito, qPrintable(m.prompt));
    QCOMPARE(m.buttons, int(ui::vbOKOnly));
    // A failed run leaves the window open with its start button disabled: the user can read what
    // happened, but cannot start again from the same window.
    QCOMPARE(fines_, 0);
    QVERIFY(f.isVisible());
    QVERIFY(!f.Cmd_Iniciar->isEnabled());
    QVERIFY(f.ProgressBar1->value() <= f.ProgressBar1->maximum());
    f.dbUsuario.Close();
    otra.Close();
    QCOMPARE(Referencia(Usuario()), antes);
    // Opening the missing update database must not create an empty one in its place.
    QVERIFY(!QFile::exists(Actualizacion()) || caso != "sinactualizacion");
    if (caso == "bloqueo") {  // the schema phase could not write either
      QVERIFY(!Columnas(Usuario(), "Contribuyentes", false).join(' ').contains("Suscriptor"));
    } else {  // the schema changes stay
      QVERIFY(Columnas(Usuario(), "Contribuyentes", false).join(' ').contains("NroDocS"));
      // As a signed 32-bit number 0x80004005 is -2147467259, and the message starts with that
      // text. A missing update database may be reported under another number.
      QVERIFY(m.prompt.startsWith(QString::number(qint32(0x80004005))) || caso == "sinactualizacion");
    }
  }
};

QTEST_MAIN(TstForm1)
#include "tst_form1.moc"
