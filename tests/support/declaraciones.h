#pragma once
// Rows of the declaration tables laid out by tests: taxpayers with their activities, annual declarations
// with their payments row, monthly advances with their lines, and withholdings. Values are bound.
#include <QString>
#include <QVariant>

namespace testsupport {

void InsertTaxpayer(qint64 nib, const QString& nombre);
// An activity of the taxpayer (the type number is the row's place in its code list).
void InsertActivity(qint64 nib, int nomenclador, int tipo, qint64 actividad, const QString& inicio,
                    const QVariant& fin = QVariant());
// An annual declaration and its payments row.
void InsertAnnual(qint64 nib, int anio, int nro, const QString& desde, const QString& hasta);
// A monthly advance: only its key and mark unless told otherwise.
void InsertAdvance(qint64 nib, int anio, int nro, int mes, int nroAnticipo, bool marca = false,
                   const QVariant& fechaPago = QVariant());
// A taxable-amount line of an advance (list 3 codes for years after 2016).
void InsertLine(qint64 nib, int anio, int nro, int mes, int nroAnticipo, qint64 actividad, int alicuota,
                double imponible, int unidades = 0, int nomenclador = 3);
void InsertWithholding(qint64 nib, int anio, int nro, int mes, const QString& fecha, const QString& comprobante,
                       qint64 agente, double importe);

}  // namespace testsupport
