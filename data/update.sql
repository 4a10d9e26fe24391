-- The update database aVORKAL.mdb that the updater reads, made from a database built with schema.sql and
-- seed.sql: the nine reference tables the refresh reads, holding the shipped reference rows that a
-- refresh may replace (rates of 2017 only, parameters above 12, code lists per year and due dates from
-- 2004), and the column Operacion of Actividades ('M' rewrites an activity the user's database has).
-- The loader wraps this file in a transaction; no BEGIN/COMMIT here.

DELETE FROM AlicuotasxActividad WHERE AnioDDJJ <> 2017;
DELETE FROM TSParametros WHERE Tipo <= 12;
DELETE FROM TSAnioNomenclador WHERE AnioDDJJ < 2004;
DELETE FROM Vencimientos WHERE AnioAnticipo < 2004;
ALTER TABLE Actividades ADD COLUMN Operacion TEXT;

DROP TABLE Contribuyentes;
DROP TABLE IntegrantesFirma;
DROP TABLE ActividadesContribuyente;
DROP TABLE Cotizacion;
DROP TABLE Proveedores;
DROP TABLE HeadDDJJAnual;
DROP TABLE PagosDDJJ;
DROP TABLE MontosImponiblesDDJJAnual;
DROP TABLE ProveedoresxDDJJ;
DROP TABLE RetencionesxDDJJ;
DROP TABLE HeadDDJJMensual;
DROP TABLE MontoImponibleDDJJMensual;
DROP TABLE SaldosAnteriores;
DROP TABLE TSLocalidades;
DROP TABLE TSProvincias;
DROP TABLE TSTipoIva;
DROP TABLE TSCausaCese;
DROP TABLE TSEstadoCivil;
DROP TABLE TSTipoEmpresa;
DROP TABLE TSEstadoFirma;
DROP TABLE TSTipoIngreso;
DROP TABLE TSModoCompra;
DROP TABLE TSTipoDocumento;
DROP TABLE TSMonedas;
DROP TABLE tmpHeadDDJJMensual;
DROP TABLE tmp1219Head;
DROP TABLE tmp1219Body1;
DROP TABLE tmp1219Body2;
DROP TABLE tmpHoja;
DROP TABLE tmpRubroII;
DROP TABLE tmpRubroIII;
DROP TABLE tmpTRubroIII;
