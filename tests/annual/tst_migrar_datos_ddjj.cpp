// Migrar_Datos_DDJJ, the copy of declaration n - 1 into its new rectification n: nothing for an
// original, nothing on "No", every kind of row on "Yes" (taxable amounts, the payments row with its
// Null dates, withholdings and providers whose partner rows are missing, advances with their mark and
// their own lines), amounts unchanged whatever the separators in force, and, from both saves that call
// it, no row of n left after a failure in the middle and a second Save that works.
#include <QtTest>
#include <memory>

#include "platform/sys/regional.h"
#include "annual/frmheadddjj.h"
#include "annual/frmnddjjanual.h"
#include "core/dataenvironment.h"
#include "platform/sys/regional.h"
#include "shell/rutinas_comunes.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox.h"
#include "support/gui.h"
#include "support/messages.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QTabWidget>

using core::de;
using testsupport::ActivateTaxpayer;
using testsupport::CountRows;
using testsupport::Exec;
using testsupport::Prompts;

namespace {

constexpr qint64 kNib = 2500;
constexpr int kAnio = 2016;

// Every column of each table but the declaration number: what n must hold of n - 1 (a mark is posted or
// not: a Null mark is copied as not posted).
struct Tabla {
  const char* nombre;
  const char* columnas;
};
const Tabla kTablas[] = {
    {"MontosImponiblesDDJJAnual",
     "NIbrutos, AnioDDJJ, Actividad, Alicuota, Imponible1, Imponible2, Imponible3, Imponible4, Imponible5, Imponible6, "
     "Imponible7, Imponible8, Imponible9, Imponible10, Imponible11, Imponible12, Unidades1, Unidades2, Unidades3, "
     "Unidades4, Unidades5, Unidades6, Unidades7, Unidades8, Unidades9, Unidades10, Unidades11, Unidades12, Nomenclador"},
    {"PagosDDJJ",
     "NIbrutos, AnioDDJJ, OtrosPagos, Fecha_1, Depositado_1, Fecha_2, Depositado_2, Fecha_3, Depositado_3, Fecha_4, "
     "Depositado_4, Fecha_5, Depositado_5, Fecha_6, Depositado_6, Fecha_7, Depositado_7, Fecha_8, Depositado_8, Fecha_9, "
     "Depositado_9, Fecha_10, Depositado_10, Fecha_11, Depositado_11, Fecha_12, Depositado_12"},
    {"RetencionesxDDJJ", "NIbrutos, AnioDDJJ, Anticipo, Fecha, Comprobante, AgenteRetencion, ImporteRetenido"},
    {"ProveedoresxDDJJ", "NIbrutos, AnioDDJJ, Proveedor, ModoCompra"},
    {"HeadDDJJMensual",
     "NIbrutos, AnioDDJJ, Anticipo, NroAnticipo, FechaPago, TotalRetenciones, OtrosAnticipos, OtrosPagos, TasaInteres, "
     "TotalIntereses, TotalPago, SaldoAnterior, IFNULL(Marca, 0) <> 0, Saldo, Moneda"},
    {"MontoImponibleDDJJMensual",
     "NIbrutos, AnioDDJJ, Anticipo, NroAnticipo, Nomenclador, Actividad, Alicuota, ImponibleMensual, Unidades"},
};

qint64 Filas(const char* tabla, int nro) {
  return CountRows(QLatin1String(tabla), QStringLiteral("NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?"),
                   {kNib, kAnio, nro});
}

// Rows of n - 1 that n does not hold exactly (Nulls compare equal), and the other way round.
qint64 Diferencias(const Tabla& t, int nro) {
  const QString sel = QStringLiteral("SELECT %1 FROM %2 WHERE NIbrutos = %3 AND AnioDDJJ = %4 AND NroDDJJ = %5")
                          .arg(QLatin1String(t.columnas), QLatin1String(t.nombre))
                          .arg(kNib)
                          .arg(kAnio);
  const QString a = sel.arg(nro - 1), b = sel.arg(nro);
  return testsupport::Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM (%1 EXCEPT %2)) + "
                                            "(SELECT COUNT(*) FROM (%2 EXCEPT %1))")
                                 .arg(a, b))
      .toLongLong();
}

qint64 FilasDeN(int nro) {
  qint64 n = CountRows(QStringLiteral("HeadDDJJAnual"), QStringLiteral("NIbrutos = ? AND AnioDDJJ = ? AND NroDDJJ = ?"),
                       {kNib, kAnio, nro});
  for (const Tabla& t : kTablas) n += Filas(t.nombre, nro);
  return n;
}

// Declaration n with every kind of row, including the awkward ones.
void Declaracion(int nro) {
  const QVariantList k = {kNib, kAnio, nro};
  Exec(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, PeriodoDesde, PeriodoHasta) "
                      "VALUES (?, ?, ?, '2016-01-01', '2016-12-31')"),
       k);
  Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, OtrosPagos, Fecha_1, Depositado_1, Fecha_2, "
                      "Depositado_2, Fecha_3, Depositado_3, Depositado_12) "
                      "VALUES (?, ?, ?, 10.05, '2016-02-15', 1500.55, NULL, 20.1, '2016-04-15', NULL, 0.01)"),
       k);
  for (const QVariantList& r : {QVariantList{611001, 1, 1234.56, 0.1, 3, 3}, QVariantList{611001, 2, QVariant(), 99.99, 0, 3},
                                QVariantList{620002, 1, 7, 8, 1.5, 3}})
    Exec(QStringLiteral("INSERT INTO MontosImponiblesDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota, "
                        "Imponible1, Imponible12, Unidades6, Nomenclador) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         k + r);
  Exec(QStringLiteral("INSERT INTO AgentesRetencion (AgenteRetencion, Nombre) VALUES (10010, 'AGENTE') "
                      "ON CONFLICT DO NOTHING"));
  // One agent on file, one no longer; a voucher with an apostrophe.
  for (const QVariantList& r : {QVariantList{1, QStringLiteral("2016-01-20"), QStringLiteral("O'NEIL-0001"), 10010, 12.34},
                                QVariantList{2, QStringLiteral("2016-02-20"), QStringLiteral("B-2"), 99999, QVariant()}})
    Exec(QStringLiteral("INSERT INTO RetencionesxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, Comprobante, "
                        "AgenteRetencion, ImporteRetenido) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         k + r);
  // A provider without its register row.
  Exec(QStringLiteral("INSERT INTO ProveedoresxDDJJ (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor, ModoCompra) "
                      "VALUES (?, ?, ?, 4242, 2)"),
       k);
  // Month 3: advance 0 paid and posted, advance 1 unpaid and not posted; month 4 with a Null mark.
  for (const QVariantList& r : {QVariantList{3, 0, QStringLiteral("2016-04-15"), 100.5, 1},
                                QVariantList{3, 1, QVariant(), 0.3, 0}, QVariantList{4, 0, QVariant(), QVariant(), QVariant()}})
    Exec(QStringLiteral("INSERT INTO HeadDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, FechaPago, "
                        "TotalPago, Marca, TasaInteres) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 2.5)"),
         k + r);
  for (const QVariantList& r : {QVariantList{3, 0, 611001, 1, 1000.01}, QVariantList{3, 0, 620002, 1, 2.5},
                                QVariantList{3, 1, 611001, 1, 1100.99}})
    Exec(QStringLiteral("INSERT INTO MontoImponibleDDJJMensual (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, "
                        "Actividad, Alicuota, ImponibleMensual, Nomenclador) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 3)"),
         k + r);
}

// What both saves write before the copy: the header of n and its payments row with the keys only.
void NuevaVacia(int nro) {
  Exec(QStringLiteral("INSERT INTO HeadDDJJAnual (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?, ?, ?)"), {kNib, kAnio, nro});
  Exec(QStringLiteral("INSERT INTO PagosDDJJ (NIbrutos, AnioDDJJ, NroDDJJ) VALUES (?, ?, ?)"), {kNib, kAnio, nro});
}

const QString kPregunta = QStringLiteral("¿Confirma que se actualicen los datos de la DD.JJ. 2016/1 con la DD.JJ. 2016/0 ?");

}  // namespace

class TstMigrarDatosDDJJ : public QObject {
  Q_OBJECT

  std::unique_ptr<testsupport::TestDatabase> db_;
  QString separador_;

 private slots:
  void init() {
    db_ = std::make_unique<testsupport::TestDatabase>();
    QVERIFY(db_->IsValid());
    Exec(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion) VALUES (?, 'MIGRA SA', "
                        "'2000-01-01')"),
         {kNib});
    ActivateTaxpayer(kNib);
    separador_ = sys::Regional().decimal;
  }
  void cleanup() {
    sys::Regional().decimal = separador_;
    ui::testing::ClearDialogs();
    db_.reset();
  }

  void original() {
    Declaracion(0);
    de().HeadDDJJAnual(kNib);
    de().rsHeadDDJJAnual.MoveLast();
    const qint64 antes = CountRows(QStringLiteral("MontosImponiblesDDJJAnual"));
    Migrar_Datos_DDJJ(QStringLiteral("2016"), QStringLiteral("0"));
    QVERIFY(ui::testing::Log().isEmpty());
    QCOMPARE(CountRows(QStringLiteral("MontosImponiblesDDJJAnual")), antes);
    QVERIFY(de().rsHeadDDJJAnual.Eof() == false);
    QCOMPARE(de().rsHeadDDJJAnual.AbsolutePosition(), de().rsHeadDDJJAnual.RecordCount() - 1);
  }

  void respuestaNo() {
    Declaracion(0);
    NuevaVacia(1);
    ui::testing::QueueAnswer(ui::vbNo);
    Migrar_Datos_DDJJ(QStringLiteral("2016"), QStringLiteral("1"));
    COMPARE_ONLY_MESSAGE(kPregunta, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2,
                         QStringLiteral("Migración de Datos"));
    QCOMPARE(FilasDeN(1), 2);  // the header and its payments row
    QCOMPARE(testsupport::Scalar(QStringLiteral("SELECT Depositado_1 FROM PagosDDJJ WHERE NroDDJJ = 1")).toDouble(), 0.0);
  }

  // Whatever decimal separator is in force, the amounts arrive as stored.
  void respuestaSi_data() {
    QTest::addColumn<QString>("separador");
    QTest::newRow("point") << QStringLiteral(".");
    QTest::newRow("comma") << QStringLiteral(",");
  }
  void respuestaSi() {
    QFETCH(QString, separador);
    sys::Regional().decimal = separador;
    Declaracion(0);
    NuevaVacia(1);
    ui::testing::QueueAnswer(ui::vbYes);
    Migrar_Datos_DDJJ(QStringLiteral("2016"), QStringLiteral("1"));
    QCOMPARE(Prompts(), QStringList{kPregunta});
    for (const Tabla& t : kTablas) {
      QCOMPARE(Filas(t.nombre, 1), Filas(t.nombre, 0));
      QVERIFY2(Diferencias(t, 1) == 0, t.nombre);
    }
    QCOMPARE(Filas("HeadDDJJMensual", 1), 3);
    QCOMPARE(Filas("MontoImponibleDDJJMensual", 1), 3);
    QCOMPARE(testsupport::Scalar(QStringLiteral("SELECT Depositado_1 FROM PagosDDJJ WHERE NroDDJJ = 1")).toDouble(), 1500.55);
    QVERIFY(testsupport::Scalar(QStringLiteral("SELECT Fecha_2 FROM PagosDDJJ WHERE NroDDJJ = 1")).isNull());
    QCOMPARE(testsupport::Scalar(QStringLiteral("SELECT Comprobante FROM RetencionesxDDJJ WHERE NroDDJJ = 1 AND "
                                                "AgenteRetencion = 10010"))
                 .toString(),
             QStringLiteral("O'NEIL-0001"));
    QCOMPARE(testsupport::Scalar(QStringLiteral("SELECT group_concat(Marca, '') FROM (SELECT Marca FROM HeadDDJJMensual "
                                                "WHERE NroDDJJ = 1 ORDER BY Anticipo, NroAnticipo)"))
                 .toString(),
             QStringLiteral("100"));
    // The header list comes back unfiltered, n - 1's rows untouched.
    QCOMPARE(de().rsHeadDDJJAnual.Filter(), QString());
    QCOMPARE(de().rsHeadDDJJAnual.RecordCount(), 2);
    QCOMPARE(FilasDeN(0), 1 + 1 + 3 + 2 + 1 + 3 + 3);
  }

  // Copying twice would duplicate rows: the engine refuses and nothing of the second copy stays.
  void copiaRepetida() {
    Declaracion(0);
    NuevaVacia(1);
    ui::testing::QueueAnswer(ui::vbYes);
    Migrar_Datos_DDJJ(QStringLiteral("2016"), QStringLiteral("1"));
    const qint64 antes = FilasDeN(1);
    ui::testing::QueueAnswer(ui::vbYes);
    QVERIFY_THROWS_EXCEPTION(db::DbError, Migrar_Datos_DDJJ(QStringLiteral("2016"), QStringLiteral("1")));
    QCOMPARE(FilasDeN(1), antes);
  }

  // From the window's Save: a failure in the middle of the copy takes back the header, its payments row
  // and everything copied; the edit stays open and a second Save works.
  void fallaDesdeLaVentana() {
    Declaracion(0);
    Exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON HeadDDJJMensual WHEN NEW.NroDDJJ = 1 "
                        "BEGIN SELECT RAISE(ABORT, 'falla al copiar'); END"));
    annual::frmHeadDDJJ w;
    w.show();
    w.SSTab1->setCurrentIndex(1);
    testsupport::ClickEnabled(&w, QStringLiteral("cmdAgregarC"));
    testsupport::Retype(w.txtAnioDDJJ, QStringLiteral("2016"));
    w.txtAnioDDJJ_LostFocus();
    QCOMPARE(w.txtNroDDJJ->text(), QStringLiteral("1"));
    ui::testing::ClearLog();
    ui::testing::QueueAnswer(ui::vbYes);
    testsupport::ClickEnabled(&w, QStringLiteral("cmdGrabarC"));
    QCOMPARE(Prompts().size(), 2);
    QVERIFY(Prompts().last().contains(QStringLiteral("falla al copiar")));
    QCOMPARE(FilasDeN(1), 0);
    QVERIFY(w.cmdGrabarC->isEnabled());
    Exec(QStringLiteral("DROP TRIGGER falla"));
    ui::testing::ClearLog();
    ui::testing::QueueAnswer(ui::vbYes);
    testsupport::ClickEnabled(&w, QStringLiteral("cmdGrabarC"));
    QCOMPARE(Prompts(), QStringList{kPregunta});
    for (const Tabla& t : kTablas) QVERIFY2(Diferencias(t, 1) == 0, t.nombre);
    QCOMPARE(de().rsHeadDDJJAnual.Long(QStringLiteral("NroDDJJ")), 1);
  }

  void fallaDesdeElDialogo() {
    Declaracion(0);
    Exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON ProveedoresxDDJJ WHEN NEW.NroDDJJ = 1 "
                        "BEGIN SELECT RAISE(ABORT, 'falla al copiar'); END"));
    annual::frmNDDJJAnual d;
    d.show();
    testsupport::Retype(d.txtAnioDDJJ, QStringLiteral("2016"));
    d.txtAnioDDJJ_LostFocus();
    ui::testing::QueueAnswer(ui::vbYes);
    d.cmdGrabar_Click();
    QVERIFY(Prompts().last().contains(QStringLiteral("falla al copiar")));
    QCOMPARE(FilasDeN(1), 0);
    QVERIFY(!d.Grabada());
    Exec(QStringLiteral("DROP TRIGGER falla"));
    ui::testing::QueueAnswer(ui::vbYes);
    d.cmdGrabar_Click();
    QVERIFY(d.Grabada());
    for (const Tabla& t : kTablas) QVERIFY2(Diferencias(t, 1) == 0, t.nombre);
  }
};

QTEST_MAIN(TstMigrarDatosDDJJ)
#include "tst_migrar_datos_ddjj.moc"
