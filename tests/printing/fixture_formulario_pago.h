#pragma once
// The reference rows the payment form's tests lay out: two activities with their 2007 rates (111111:
// 3.00 %, minimum 150.00; 222222: 3.50 %, minimum 80.00), the due dates of March and April 2007 (10/04
// at 3 % a month, 10/05 at 2.4 %) and one quote of currency 1 (3.10 on 30/04/2007, written here
// directly: the quotes register caps quotes at 1). No taxpayer and no advance.
#include "support/testdb.h"

inline void ReferenciasFormularioPago() {
  using testsupport::Exec;
  Exec("DELETE FROM Vencimientos");
  Exec("DELETE FROM Cotizacion");
  Exec("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (9, 111111, 'Venta de herramientas')");
  Exec("INSERT INTO Actividades (Nomenclador, Actividad, Nombre) VALUES (9, 222222, 'Reparaciones')");
  Exec("INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo) "
       "VALUES (2007, 111111, 1, 3, 150, 0, 0), (2007, 222222, 2, 3.5, 80, 0, 0)");
  Exec("INSERT INTO Vencimientos (AnioAnticipo, Anticipo, FechaVto, PorcInteres) VALUES (2007, 3, '2007-04-10', 3), "
       "(2007, 4, '2007-05-10', 2.4)");
  Exec("INSERT INTO Cotizacion (Moneda, Fecha, Cotizacion) VALUES (1, '2007-04-30', 3.1)");
}
