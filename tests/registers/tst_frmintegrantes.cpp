// The firm members of the active taxpayer, frmIntegrantes, driven by its controls: the list and its row
// display (address layout, locality, spouse), the single-owner refusals, the Save checks in screen order
// with the C.U.I.T. check of document types 20 to 33, the address through the locality look-up, the
// spouse controls that follow the marital status, and the delete that removes exactly the chosen member.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/dataenvironment.h"
#include "core/ventanas.h"
#include "platform/db/criteria.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/msgbox.h"
#include "registers/frmintegrantes.h"
#include "support/testdb.h"
#include "taxpayers/frmayudalocalidades.h"

using core::de;
using registers::frmIntegrantes;

namespace {

const QString kUnipersonalAgregar =
    QStringLiteral("Atención !!! El Tipo de Empresa es unipersonal y tiene cargado el Integrante de Firma");
const QString kUnipersonalModificar = QStringLiteral(
    "Atención !!! No se puede realizar la Modificación\rEl Tipo de Empresa del Contribuyente es Unipersonal, "
    "por lo tanto asume los datos del Contribuyente");
const QString kUnipersonalBorrar = QStringLiteral(
    "Atención !!! No se puede realizar la Baja\rEl Tipo de Empresa del Contribuyente es Unipersonal, "
    "por lo tanto asume los datos del Contribuyente");
const QString kDigitoCuit = QStringLiteral("Atención !!! El dígito verificador del número de C.U.I.T. es incorrecto.");
const QString kExistente = QStringLiteral("Atención !!!  Integrante de Firma Existente");

constexpr qint64 kSociedad = 1001;     // partnership (TipoEmpresa 0)
constexpr qint64 kUnipersonal = 3003;  // single-owner firm (TipoEmpresa 1)
constexpr qint64 kOtro = 4004;

}  // namespace

class TstFrmIntegrantes : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<frmIntegrantes> w_;

  // ---- data
  void Contribuyente(qint64 nib, const QString& nombre, int tipoEmpresa) {
    de().cn.Execute(QStringLiteral("INSERT INTO Contribuyentes (NIbrutos, Nombre, FechaInscripcion, TipoEmpresa) "
                                   "VALUES (?, ?, '2000-01-01', ?)"),
                    {nib, nombre, tipoEmpresa});
  }
  struct Miembro {
    int tipo = 96;
    QVariant nro;
    QString nombre;
    int cp = 6360, csp = 0, calle = 0;
    QString puerta, domicilio = QStringLiteral("CALLE 15 Nº 300"), cargo = QStringLiteral("Socio");
    int estado = 1;
    QString nombreC;
    int tipoC = 0;
    qint64 nroC = 0;
  };
  void Integrante(qint64 nib, const Miembro& m) {
    de().cn.Execute(QStringLiteral("INSERT INTO IntegrantesFirma (NIbrutos, TipoDoc, NroDoc, Nombre, CodPostal, "
                                   "CodSubPostal, Calle, Puerta, Piso, Dpto, CodPostalN, Domicilio, Cargo, EstadoCivil, "
                                   "NombreC, TipoDocC, NroDocC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', '', ?, ?, ?, ?, ?, ?)"),
                    {nib, m.tipo, m.nro, m.nombre, m.cp, m.csp, m.calle, m.puerta, m.domicilio, m.cargo, m.estado,
                     m.nombreC, m.tipoC, m.nroC});
  }
  void Activar(qint64 nib) {
    de().Contribuyentes();
    QVERIFY(de().rsContribuyentes.Find(db::Criterion::Equals(QStringLiteral("NIbrutos"), nib)));
  }
  qint64 Filas(const QString& where, const QVariantList& params) {
    return de().cn.Scalar("SELECT COUNT(*) FROM IntegrantesFirma WHERE " + where, params).toLongLong();
  }

  // ---- the window
  void Abrir() {
    w_ = std::make_unique<frmIntegrantes>();
    w_->show();
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
  }
  frmIntegrantes& W() { return *w_; }
  template <typename T = QWidget>
  T* Ctl(const QString& name) {
    T* c = W().findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
  }
  QLineEdit* Txt(const QString& name) { return Ctl<QLineEdit>(name); }
  ui::MaskedEdit* Doc(const QString& name) { return Ctl<ui::MaskedEdit>(name); }
  ui::DataCombo* Dc(const QString& name) { return Ctl<ui::DataCombo>(name); }
  void Click(const QString& name) { QTest::mouseClick(Ctl<QPushButton>(name), Qt::LeftButton); }
  void Type(const QString& name, const QString& text) {
    QLineEdit* e = Txt(name);
    e->clear();
    QTest::keyClicks(e, text);
  }
  // The user picks an entry of a data combo.
  void Elegir(const QString& combo, int valor) { Dc(combo)->setCurrentIndex(Dc(combo)->FindBound(valor)); }
  bool Foco(const QString& name) {
    QWidget* f = QApplication::focusWidget();
    QWidget* c = Ctl(name);
    return f && (f == c || c->isAncestorOf(f));
  }
  bool Visible(const QString& name) { return Ctl(name)->isVisible(); }
  bool EnEdicion() { return Ctl(QStringLiteral("cmdGrabar"))->isEnabled(); }
  QString Caption() { return Ctl<QGroupBox>(QStringLiteral("Frame1"))->title(); }
  QStringList Mensajes() {
    QStringList list;
    for (const ui::MsgRecord& m : ui::testing::Log()) list << m.prompt;
    return list;
  }
  db::Recordset& Rs() { return de().rsIntegrantesFirma; }
  void Seleccionar(const QString& nombre) {
    db::Recordset& rs = Rs();
    rs.MoveFirst();
    QVERIFY(rs.Find(db::Criterion::Equals(QStringLiteral("Nombre"), nombre)));
  }
  // The locality button, answered by choosing that locality in the look-up.
  void ElegirLocalidad(int cp, int csp) {
    ui::testing::OnModal(QStringLiteral("frmAyudaLocalidades"), [cp, csp](QDialog* d) {
      auto* ayuda = qobject_cast<taxpayers::frmAyudaLocalidades*>(d);
      QVERIFY(ayuda);
      db::Recordset& rs = de().rsCargaLocalidad;
      for (int i = 0; i < rs.RecordCount(); ++i) {
        if (rs.ValueAt(i, rs.FieldIndex("CodPostal")).toInt() == cp &&
            rs.ValueAt(i, rs.FieldIndex("CodSubPostal")).toInt() == csp) {
          rs.SetAbsolutePosition(i);
          ayuda->cmdSeleccion->click();
          return;
        }
      }
      QFAIL("locality not listed");
    });
    Click(QStringLiteral("cmdLocalidad"));
  }
  // Add with a member in General Pico (free-text domicile), single; the document as typed.
  void Completar(int tipoDoc, const QString& digitos, const QString& nombre) {
    Elegir(QStringLiteral("dcTipoDoc"), tipoDoc);
    Doc(QStringLiteral("txtNroDoc"))->clear();
    QTest::keyClicks(Doc(QStringLiteral("txtNroDoc")), digitos);
    Type(QStringLiteral("txtNombre"), nombre);
    ElegirLocalidad(6360, 0);
    Type(QStringLiteral("txtDomicilio"), QStringLiteral("CALLE 20 Nº 1234"));
    Type(QStringLiteral("txtCargo"), QStringLiteral("Socio Gerente"));
    Elegir(QStringLiteral("dcEstadoCivil"), 1);
  }

 private slots:
  void initTestCase() { ui::testing::SetTestMode(true); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    de().SetDatabasePath(testsupport::MakeDatabase(*dir_));
    de().EnsureOpen();
    Contribuyente(kSociedad, QStringLiteral("PEREZ Y GOMEZ S.H."), 0);
    Contribuyente(kUnipersonal, QStringLiteral("UNO SOLO"), 1);
    Contribuyente(kOtro, QStringLiteral("OTRA FIRMA"), 0);
    ui::testing::ClearLog();
    ui::testing::ClearDialogs();
  }

  void cleanup() {
    w_.reset();
    de().CloseAll();
    dir_.reset();
  }

  void opensOnTheFirstMemberWithItsRowDisplay() {
    Miembro zapata;
    zapata.nombre = QStringLiteral("ZAPATA LUIS");
    zapata.nro = 22333444;
    Integrante(kSociedad, zapata);
    Miembro alvarez;
    alvarez.tipo = 20;
    alvarez.nro = 123456786;
    alvarez.nombre = QStringLiteral("ALVAREZ JUANA");
    alvarez.cp = 6300;
    alvarez.calle = 1;
    alvarez.puerta = QStringLiteral("123");
    alvarez.domicilio = QStringLiteral("SAN MARTIN 123");
    alvarez.estado = 2;
    alvarez.nombreC = QStringLiteral("ROMERO PEDRO");
    alvarez.tipoC = 96;
    alvarez.nroC = 20111222;
    Integrante(kSociedad, alvarez);
    Miembro ajeno;
    ajeno.nombre = QStringLiteral("AAA DE OTRA FIRMA");
    ajeno.nro = 1;
    Integrante(kOtro, ajeno);
    Activar(kSociedad);
    Abrir();
    frmIntegrantes& w = W();
    QCOMPARE(w.objectName(), QStringLiteral("frmIntegrantes"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Integrantes de Firma"));
    QCOMPARE(Caption(), QString());
    QCOMPARE(Rs().RecordCount(), 2);
    // The first member in name order, shown with its catalogued address and its spouse.
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("ALVAREZ JUANA"));
    QCOMPARE(Dc("dcTipoDoc")->BoundValue().toInt(), 20);
    QCOMPARE(Doc("txtNroDoc")->Text(), QStringLiteral("12345678-6"));
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
    QCOMPARE(Txt("txtProvincia")->text(), QStringLiteral("La Pampa"));
    QVERIFY(Visible("dcCalle"));
    QCOMPARE(Dc("dcCalle")->Text(), QStringLiteral("SAN MARTIN"));
    QVERIFY(Visible("txtPuerta"));
    QVERIFY(!Visible("txtDomicilio"));
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) QVERIFY2(Visible(c), c);
    QCOMPARE(Txt("txtNombreC")->text(), QStringLiteral("ROMERO PEDRO"));
    QCOMPARE(Doc("txtNroDocC")->ClipText(), QStringLiteral("20111222"));
    const int nro = w.DataGrid1->Model()->ColumnOf(QStringLiteral("NroDoc"));
    QCOMPARE(w.DataGrid1->Model()->index(0, nro).data().toString(), QStringLiteral("12345678-6"));
    for (const char* on : {"DataGrid1", "cmdAgregar", "cmdModificar", "cmdBorrar", "cmdSalir"})
      QVERIFY2(Ctl(on)->isEnabled(), on);
    for (const char* off : {"cmdGrabar", "cmdCancelar", "dcTipoDoc", "txtNroDoc", "txtNombre", "cmdLocalidad",
                            "txtLocalidad", "txtProvincia", "dcCalle", "txtCargo", "dcEstadoCivil", "txtNombreC",
                            "dcTipoDocC", "txtNroDocC"})
      QVERIFY2(!Ctl(off)->isEnabled(), off);

    // Another row: free layout, its own locality, no spouse; the stored spouse fields are not touched.
    Seleccionar(QStringLiteral("ZAPATA LUIS"));
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
    QVERIFY(Visible("txtDomicilio"));
    QVERIFY(!Visible("dcCalle"));
    QVERIFY(!Visible("txtPuerta"));
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) QVERIFY2(!Visible(c), c);
    Seleccionar(QStringLiteral("ALVAREZ JUANA"));
    QVERIFY(Visible("txtNombreC"));
    QCOMPARE(Filas("NombreC = 'ROMERO PEDRO' AND TipoDocC = 96 AND NroDocC = 20111222", {}), 1);
    QVERIFY(ui::testing::Log().isEmpty());
  }

  void singleOwnerFirmRefusesAddModifyAndDelete() {
    Miembro titular;
    titular.nombre = QStringLiteral("UNO SOLO");
    titular.nro = 30111222;
    titular.cargo = QStringLiteral("Titular");
    Integrante(kUnipersonal, titular);
    Activar(kUnipersonal);
    Abrir();
    const auto rechazo = [this](const QString& boton, const QString& mensaje) {
      ui::testing::ClearLog();
      Click(boton);
      QCOMPARE(Mensajes(), QStringList{mensaje});
      const ui::MsgRecord m = ui::testing::LastMessage();
      QCOMPARE(m.buttons, int(ui::vbCritical));
      QCOMPARE(m.title, QStringLiteral("Atención"));
      QVERIFY(!EnEdicion());
      QCOMPARE(Caption(), QString());
    };
    rechazo(QStringLiteral("cmdAgregar"), kUnipersonalAgregar);
    rechazo(QStringLiteral("cmdModificar"), kUnipersonalModificar);
    rechazo(QStringLiteral("cmdBorrar"), kUnipersonalBorrar);  // refused before any confirmation
    QCOMPARE(Filas("NIbrutos = ?", {kUnipersonal}), 1);
    QCOMPARE(Rs().RecordCount(), 1);
  }

  void singleOwnerFirmWithoutItsMemberMayAddIt() {
    Activar(kUnipersonal);
    Abrir();
    Click(QStringLiteral("cmdAgregar"));
    QVERIFY(ui::testing::Log().isEmpty());
    QVERIFY(EnEdicion());
    QCOMPARE(Caption(), QStringLiteral("  Agregar Integrantes de Firma  "));
    QVERIFY(Foco(QStringLiteral("dcTipoDoc")));
    Completar(96, QStringLiteral("30111222"), QStringLiteral("UNO SOLO"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NIbrutos = ?", {kUnipersonal}), 1);
    // Now the owner is present: a second member is refused.
    Click(QStringLiteral("cmdAgregar"));
    QCOMPARE(Mensajes(), QStringList{kUnipersonalAgregar});
  }

  // Types 20 to 33 are C.U.I.T. prefixes: the type and the nine digits must pass the check digit.
  void documentNumberAndCuitCheck_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("20 valid") << 20 << QStringLiteral("123456786") << QString();
    QTest::newRow("20 wrong digit") << 20 << QStringLiteral("123456789") << kDigitoCuit;
    QTest::newRow("33 valid") << 33 << QStringLiteral("123456780") << QString();
    QTest::newRow("33 wrong digit") << 33 << QStringLiteral("123456789") << kDigitoCuit;
    QTest::newRow("DNI not checked") << 96 << QStringLiteral("123456789") << QString();
    QTest::newRow("number empty") << 20 << QString()
                                  << QStringLiteral("Atención !!!  El Nº de documento es de ingreso obligatorio");
    QTest::newRow("number zero") << 96 << QStringLiteral("0")
                                 << QStringLiteral("Atención !!!  El Nº de documento es de ingreso obligatorio");
  }
  void documentNumberAndCuitCheck() {
    QFETCH(int, tipo);
    QFETCH(QString, digitos);
    QFETCH(QString, mensaje);
    Activar(kSociedad);
    Abrir();
    Click(QStringLiteral("cmdAgregar"));
    Completar(tipo, digitos, QStringLiteral("LOPEZ MARIA"));
    Click(QStringLiteral("cmdGrabar"));
    if (mensaje.isEmpty()) {
      QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
      QVERIFY(!EnEdicion());
      // The number is stored as its digits, a whole number.
      QCOMPARE(de().cn.Scalar(QStringLiteral("SELECT typeof(NroDoc) FROM IntegrantesFirma WHERE NIbrutos = ? AND "
                                             "TipoDoc = ?"),
                              {kSociedad, tipo})
                   .toString(),
               QStringLiteral("integer"));
      QCOMPARE(Filas("NIbrutos = ? AND TipoDoc = ? AND NroDoc = ? AND Nombre = 'LOPEZ MARIA' AND Cargo = 'Socio Gerente' "
                     "AND CodPostal = 6360 AND CodSubPostal = 0 AND Domicilio = 'CALLE 20 Nº 1234' AND EstadoCivil = 1",
                     {kSociedad, tipo, digitos.toLongLong()}),
               1);
      QCOMPARE(Doc("txtNroDoc")->ClipText(), digitos);
      QVERIFY(!Dc("dcTipoDoc")->isEnabled());
      QVERIFY(!Doc("txtNroDoc")->isEnabled());
    } else {
      QCOMPARE(Mensajes(), QStringList{mensaje});
      QVERIFY(EnEdicion());
      QVERIFY(Foco(QStringLiteral("txtNroDoc")));
      QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 0);
    }
  }

  void requiredFieldsInScreenOrder() {
    Activar(kSociedad);
    Abrir();
    Click(QStringLiteral("cmdAgregar"));
    const auto grabar = [this](const QString& mensaje, const QString& foco) {
      ui::testing::ClearLog();
      Click(QStringLiteral("cmdGrabar"));
      QCOMPARE(Mensajes(), QStringList{mensaje});
      QCOMPARE(ui::testing::LastMessage().title, QStringLiteral("Atención"));
      QVERIFY2(Foco(foco), qPrintable(foco));
      QVERIFY(EnEdicion());
    };
    grabar(QStringLiteral("Atención !!!  El tipo de Documento es de ingreso obligatorio"), QStringLiteral("dcTipoDoc"));
    Elegir(QStringLiteral("dcTipoDoc"), 96);
    grabar(QStringLiteral("Atención !!!  El Nº de documento es de ingreso obligatorio"), QStringLiteral("txtNroDoc"));
    QTest::keyClicks(Doc(QStringLiteral("txtNroDoc")), QStringLiteral("28999888"));
    grabar(QStringLiteral("Atención !!!  El Nombre es de ingreso obligatorio"), QStringLiteral("txtNombre"));
    Type(QStringLiteral("txtNombre"), QStringLiteral("SOSA RAUL"));
    grabar(QStringLiteral("Atención !!!  La Localidad es de ingreso obligatorio"), QStringLiteral("cmdLocalidad"));
    ElegirLocalidad(6300, 1);  // Santa Rosa outside the street catalogue: a typed domicile
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("SANTA ROSA (ZONA QUINTAS)"));
    QVERIFY(Visible("txtDomicilio"));
    grabar(QStringLiteral("Atención !!!  El Domicilio es de ingreso obligatorio"), QStringLiteral("txtDomicilio"));
    Type(QStringLiteral("txtDomicilio"), QStringLiteral("CHACRA 12"));
    grabar(QStringLiteral("Atención !!!  El Cargo es de ingreso obligatorio"), QStringLiteral("txtCargo"));
    Type(QStringLiteral("txtCargo"), QStringLiteral("Socio"));
    grabar(QStringLiteral("Atención !!!  El Estado Civil es de ingreso obligatorio"), QStringLiteral("dcEstadoCivil"));
    Elegir(QStringLiteral("dcEstadoCivil"), 3);
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NroDoc = 28999888 AND Domicilio = 'CHACRA 12' AND CodSubPostal = 1", {}), 1);
  }

  void catalogueAddressNeedsStreetAndDoor() {
    Activar(kSociedad);
    Abrir();
    Click(QStringLiteral("cmdAgregar"));
    Elegir(QStringLiteral("dcTipoDoc"), 96);
    QTest::keyClicks(Doc(QStringLiteral("txtNroDoc")), QStringLiteral("28999888"));
    Type(QStringLiteral("txtNombre"), QStringLiteral("SOSA RAUL"));
    ElegirLocalidad(6300, 0);
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("SANTA ROSA"));
    QCOMPARE(Txt("txtProvincia")->text(), QStringLiteral("La Pampa"));
    QVERIFY(!Txt("txtLocalidad")->isEnabled());
    QVERIFY(Visible("dcCalle"));
    QVERIFY(Visible("txtPuerta"));
    QVERIFY(!Visible("txtDomicilio"));
    Type(QStringLiteral("txtCargo"), QStringLiteral("Socio"));
    Elegir(QStringLiteral("dcEstadoCivil"), 1);
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(Mensajes(), QStringList{QStringLiteral("Atención !!!  La Calle es de ingreso obligatorio")});
    QVERIFY(Foco(QStringLiteral("dcCalle")));
    Elegir(QStringLiteral("dcCalle"), 1);
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(Mensajes(), QStringList{QStringLiteral("Atención !!!  El Nº de Puerta es de ingreso obligatorio")});
    QVERIFY(Foco(QStringLiteral("txtPuerta")));
    Type(QStringLiteral("txtPuerta"), QStringLiteral("123"));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    // The domicile is composed from the street's name and the door.
    QCOMPARE(Filas("NroDoc = 28999888 AND CodPostal = 6300 AND CodSubPostal = 0 AND Calle = 1 AND Puerta = '123' "
                   "AND Domicilio = 'SAN MARTIN 123'",
                   {}),
             1);
  }

  void marriedShowsAndRequiresTheSpouse() {
    Activar(kSociedad);
    Abrir();
    Click(QStringLiteral("cmdAgregar"));
    // A new member starts without a status: no spouse controls.
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) QVERIFY2(!Visible(c), c);
    Completar(96, QStringLiteral("28999888"), QStringLiteral("SOSA RAUL"));
    Elegir(QStringLiteral("dcEstadoCivil"), 2);
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) {
      QVERIFY2(Visible(c), c);
      QVERIFY2(Ctl(c)->isEnabled(), c);
    }
    QVERIFY(Foco(QStringLiteral("txtNombreC")));

    const auto grabar = [this](const QString& mensaje, const QString& foco) {
      ui::testing::ClearLog();
      Click(QStringLiteral("cmdGrabar"));
      QCOMPARE(Mensajes(), QStringList{mensaje});
      QVERIFY2(Foco(foco), qPrintable(foco));
      QVERIFY(EnEdicion());
    };
    grabar(QStringLiteral("Atención !!!  El Nombre del Conyuge es de ingreso obligatorio"), QStringLiteral("txtNombreC"));
    Type(QStringLiteral("txtNombreC"), QStringLiteral("DIAZ ELENA"));
    Elegir(QStringLiteral("dcTipoDocC"), 27);
    Doc(QStringLiteral("txtNroDocC"))->clear();
    grabar(QStringLiteral("Atención !!!  El Nº de Documento del Conyuge es de ingreso obligatorio"),
           QStringLiteral("txtNroDocC"));
    QTest::keyClicks(Doc(QStringLiteral("txtNroDocC")), QStringLiteral("123456789"));
    grabar(kDigitoCuit, QStringLiteral("txtNroDocC"));
    Doc(QStringLiteral("txtNroDocC"))->clear();
    QTest::keyClicks(Doc(QStringLiteral("txtNroDocC")), QStringLiteral("123456780"));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NroDoc = 28999888 AND EstadoCivil = 2 AND NombreC = 'DIAZ ELENA' AND TipoDocC = 27 "
                   "AND NroDocC = 123456780",
                   {}),
             1);
    QVERIFY(Visible("txtNombreC"));  // the saved row is married

    // Modify to single: the spouse controls hide and the spouse is cleared.
    Click(QStringLiteral("cmdModificar"));
    QCOMPARE(Caption(), QStringLiteral("  Modificar Integrante de Firma  "));
    QVERIFY(!Dc("dcTipoDoc")->isEnabled());
    QVERIFY(!Doc("txtNroDoc")->isEnabled());
    QVERIFY(Foco(QStringLiteral("txtNombre")));
    QVERIFY(Txt("txtNombreC")->isEnabled());
    Elegir(QStringLiteral("dcEstadoCivil"), 1);
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC", "Label44"}) {
      QVERIFY2(!Visible(c), c);
      QVERIFY2(!Ctl(c)->isEnabled(), c);
    }
    QCOMPARE(Txt("txtNombreC")->text(), QString());
    QCOMPARE(Dc("dcTipoDocC")->BoundValue().toInt(), 0);
    QCOMPARE(Doc("txtNroDocC")->ClipText(), QStringLiteral("0"));
    ui::testing::ClearLog();
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NroDoc = 28999888 AND EstadoCivil = 1 AND NombreC = '' AND TipoDocC = 0 AND NroDocC = 0", {}), 1);

    // Back to married on the next edit: the spouse controls are usable again.
    Click(QStringLiteral("cmdModificar"));
    Elegir(QStringLiteral("dcEstadoCivil"), 2);
    QVERIFY(Txt("txtNombreC")->isEnabled());
    QVERIFY(Dc("dcTipoDocC")->isEnabled());
    Click(QStringLiteral("cmdCancelar"));
    QVERIFY(!Visible("txtNombreC"));
    QCOMPARE(Filas("EstadoCivil = 1", {}), 1);
  }

  // A status change that disabled the spouse controls while editing one member does not leave them
  // disabled for the next member that is modified.
  void spouseControlsUsableWhenModifyingAMarriedMember() {
    Miembro zapata;
    zapata.nro = 22333444;
    zapata.nombre = QStringLiteral("ZAPATA LUIS");
    Integrante(kSociedad, zapata);
    Miembro alvarez;
    alvarez.nro = 20111222;
    alvarez.nombre = QStringLiteral("ALVAREZ JUANA");
    alvarez.estado = 2;
    alvarez.nombreC = QStringLiteral("ROMERO PEDRO");
    alvarez.tipoC = 96;
    alvarez.nroC = 20333444;
    Integrante(kSociedad, alvarez);
    Activar(kSociedad);
    Abrir();
    Seleccionar(QStringLiteral("ZAPATA LUIS"));
    Click(QStringLiteral("cmdModificar"));
    Elegir(QStringLiteral("dcEstadoCivil"), 3);
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC"}) QVERIFY2(!Ctl(c)->isEnabled(), c);

    Seleccionar(QStringLiteral("ALVAREZ JUANA"));
    Click(QStringLiteral("cmdModificar"));
    for (const char* c : {"txtNombreC", "dcTipoDocC", "txtNroDocC"}) {
      QVERIFY2(Visible(c), c);
      QVERIFY2(Ctl(c)->isEnabled(), c);
    }
    Type(QStringLiteral("txtNombreC"), QStringLiteral("ROMERO PEDRO JOSE"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("Nombre = 'ALVAREZ JUANA' AND NombreC = 'ROMERO PEDRO JOSE' AND TipoDocC = 96 AND NroDocC = 20333444",
                   {}),
             1);
    QCOMPARE(Filas("Nombre = 'ZAPATA LUIS' AND EstadoCivil = 3", {}), 1);
  }

  void duplicateDocumentIsRefused() {
    Miembro m;
    m.tipo = 20;
    m.nro = 123456786;
    m.nombre = QStringLiteral("ALVAREZ JUANA");
    Integrante(kSociedad, m);
    Activar(kSociedad);
    Abrir();
    Click(QStringLiteral("cmdAgregar"));
    Completar(20, QStringLiteral("123456786"), QStringLiteral("OTRA PERSONA"));
    Click(QStringLiteral("cmdGrabar"));
    QCOMPARE(Mensajes(), QStringList{kExistente});
    QCOMPARE(ui::testing::LastMessage().buttons, int(ui::vbCritical));
    QVERIFY(EnEdicion());
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("OTRA PERSONA"));
    // Another number saves.
    ui::testing::ClearLog();
    Doc(QStringLiteral("txtNroDoc"))->clear();
    QTest::keyClicks(Doc(QStringLiteral("txtNroDoc")), QStringLiteral("123456780"));
    Elegir(QStringLiteral("dcTipoDoc"), 33);
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 2);
  }

  void modifyKeepsTheKey() {
    Miembro m;
    m.nro = 22333444;
    m.nombre = QStringLiteral("ZAPATA LUIS");
    Integrante(kSociedad, m);
    Activar(kSociedad);
    Abrir();
    Click(QStringLiteral("cmdModificar"));
    Type(QStringLiteral("txtCargo"), QStringLiteral("Administrador"));
    Click(QStringLiteral("cmdGrabar"));
    QVERIFY2(ui::testing::Log().isEmpty(), qPrintable(ui::testing::LastMessage().prompt));
    QCOMPARE(Filas("TipoDoc = 96 AND NroDoc = 22333444 AND Cargo = 'Administrador' AND EstadoCivil = 1", {}), 1);
    QVERIFY(!Dc("dcTipoDoc")->isEnabled());
    QVERIFY(!Doc("txtNroDoc")->isEnabled());
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
  }

  void cancelDropsTheNewMember() {
    Miembro m;
    m.nro = 22333444;
    m.nombre = QStringLiteral("ZAPATA LUIS");
    Integrante(kSociedad, m);
    Activar(kSociedad);
    Abrir();
    Click(QStringLiteral("cmdAgregar"));
    QCOMPARE(Txt("txtLocalidad")->text(), QString());
    Completar(96, QStringLiteral("11222333"), QStringLiteral("NUEVO"));
    Click(QStringLiteral("cmdCancelar"));
    QVERIFY(!EnEdicion());
    QCOMPARE(Caption(), QString());
    QCOMPARE(Filas("1 = 1", {}), 1);
    QCOMPARE(Txt("txtNombre")->text(), QStringLiteral("ZAPATA LUIS"));
    QCOMPARE(Txt("txtLocalidad")->text(), QStringLiteral("GENERAL PICO"));
    QCOMPARE(Dc("dcTipoDoc")->BoundValue().toInt(), 96);
    QVERIFY(!Dc("dcTipoDoc")->isEnabled());
  }

  // The delete finds the member by its whole key with bound values: a number kept with its hyphen by an
  // earlier version is not read as a subtraction, and no other member goes with it.
  void deleteRemovesExactlyThatMember() {
    Miembro carrizo;
    carrizo.tipo = 20;
    carrizo.nro = QStringLiteral("12345678-6");  // stored as text by an earlier version
    carrizo.nombre = QStringLiteral("CARRIZO ANA");
    Integrante(kSociedad, carrizo);
    Miembro diaz;  // 12345678 - 6 = 12345672
    diaz.tipo = 20;
    diaz.nro = 12345672;
    diaz.nombre = QStringLiteral("DIAZ JOSE");
    Integrante(kSociedad, diaz);
    Miembro mismoNumero;
    mismoNumero.tipo = 96;
    mismoNumero.nro = 123456786;
    mismoNumero.nombre = QStringLiteral("ESPINOSA RITA");
    Integrante(kSociedad, mismoNumero);
    Miembro alvarez;
    alvarez.tipo = 20;
    alvarez.nro = 123456786;
    alvarez.nombre = QStringLiteral("ALVAREZ JUANA");
    Integrante(kSociedad, alvarez);
    Integrante(kOtro, alvarez);  // the same person in another firm
    Activar(kSociedad);
    Abrir();

    Seleccionar(QStringLiteral("CARRIZO ANA"));
    QCOMPARE(Doc("txtNroDoc")->Text(), QStringLiteral("12345678-6"));
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrar"));
    QCOMPARE(ui::testing::Log().size(), 1);
    const ui::MsgRecord ask = ui::testing::LastMessage();
    QCOMPARE(ask.prompt, QStringLiteral("¿Confirma el Borrado del Integrante de Firma CARRIZO ANA ?"));
    QCOMPARE(ask.buttons, int(ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton2));
    QCOMPARE(ask.title, QStringLiteral("Borrado de Registros"));
    QCOMPARE(Filas("Nombre = 'CARRIZO ANA'", {}), 0);
    QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 3);
    QCOMPARE(Rs().RecordCount(), 3);

    ui::testing::ClearLog();
    Seleccionar(QStringLiteral("ALVAREZ JUANA"));
    ui::testing::QueueAnswer(ui::vbOK);
    Click(QStringLiteral("cmdBorrar"));
    QCOMPARE(Filas("NIbrutos = ? AND Nombre = 'ALVAREZ JUANA'", {kSociedad}), 0);
    QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 2);
    QCOMPARE(Filas("NIbrutos = ?", {kOtro}), 1);
    QCOMPARE(Filas("TipoDoc = 96 AND NroDoc = 123456786", {}), 1);

    // Cancel on the confirmation deletes nothing.
    ui::testing::QueueAnswer(ui::vbCancel);
    Click(QStringLiteral("cmdBorrar"));
    QCOMPARE(Filas("NIbrutos = ?", {kSociedad}), 2);
  }

  void menuOpensTheWindowOnTheActiveTaxpayer() {
    Miembro m;
    m.nro = 22333444;
    m.nombre = QStringLiteral("ZAPATA LUIS");
    Integrante(kOtro, m);
    Activar(kOtro);
    core::RegistrarVentana(QStringLiteral("frmIntegrantes"), &frmIntegrantes::Mostrar);
    int filas = -1;
    QString titulo;
    ui::testing::OnModal(QStringLiteral("frmIntegrantes"), [&](QDialog* d) {
      titulo = d->windowTitle();
      filas = de().rsIntegrantesFirma.RecordCount();
    });
    QVERIFY(core::MostrarVentana(QStringLiteral("frmIntegrantes"), nullptr));
    QCOMPARE(titulo, QStringLiteral("Integrantes de Firma"));
    QCOMPARE(filas, 1);
    core::RegistrarVentana(QStringLiteral("frmIntegrantes"), {});
  }
};

QTEST_MAIN(TstFrmIntegrantes)
#include "tst_frmintegrantes.moc"
