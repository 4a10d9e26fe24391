-- VORKAL database schema (SQLite): 33 tables and 8 work tables.
-- Dates are TEXT YYYY-MM-DD (ISO); yes/no columns INTEGER 0/1; amounts and percentages REAL;
-- codes and whole numbers INTEGER. Every numeric column defaults to 0; text columns to Null.
-- Name-like columns are COLLATE NOCASE (the program installs a Spanish collation under that name).
-- A key of one whole-number column is declared INT, not INTEGER: an INTEGER key would become the row's
-- own number, which the engine makes up when the key is missing or Null (ignoring the default 0). As INT
-- the key keeps its default, refuses Null and is unique like every other key.
-- The loader wraps this file in a transaction; no BEGIN/COMMIT here.

-- ---------------------------------------------------------------- taxpayer and declaration tables

CREATE TABLE Contribuyentes (
    NIbrutos               INT     NOT NULL DEFAULT 0,
    Nombre                 TEXT COLLATE NOCASE,
    DomicilioFiscal        TEXT,
    CodPostalFiscal        INTEGER DEFAULT 0,
    CodSubPostalFiscal     INTEGER DEFAULT 0,
    CalleFiscal            INTEGER DEFAULT 0,
    PuertaFiscal           TEXT,
    PisoFiscal             TEXT,
    DptoFiscal             TEXT,
    CodPostalNFiscal       TEXT,
    BarrioFiscal           TEXT,
    BarrioFiscalCod        INTEGER DEFAULT 0,
    TeFiscal               TEXT,
    NombreFantasia         TEXT COLLATE NOCASE,
    DomicilioComercial     TEXT,
    CodPostalComercial     INTEGER DEFAULT 0,
    CodSubPostalComercial  INTEGER DEFAULT 0,
    CalleComercial         INTEGER DEFAULT 0,
    PuertaComercial        TEXT,
    PisoComercial          TEXT,
    DptoComercial          TEXT,
    CodPostalNComercial    TEXT,
    BarrioComercial        TEXT,
    BarrioComercialCod     INTEGER DEFAULT 0,
    TeComercial            TEXT,
    EstadoCivil            INTEGER DEFAULT 0,
    TipoIva                INTEGER DEFAULT 0,
    Cuit                   TEXT,
    Sicop                  INTEGER DEFAULT 0,
    TipoEmpresa            INTEGER DEFAULT 0,
    FechaInscripcion       TEXT,
    EstadoFirma            INTEGER DEFAULT 0,
    FechaEstadoFirma       TEXT,
    NroAgenteRetencion     INTEGER DEFAULT 0,
    EfectuaRetenciones     INTEGER DEFAULT 0,
    CantidadSucursales     INTEGER DEFAULT 0,
    TipoIngreso            INTEGER DEFAULT 0,
    FechaCese              TEXT,
    CausaCese              INTEGER DEFAULT 0,
    Suscriptor             TEXT,
    TipoDocS               INTEGER DEFAULT 0,
    NroDocS                INTEGER DEFAULT 0,
    EnCaracter             TEXT,
    PRIMARY KEY (NIbrutos)
);

CREATE TABLE IntegrantesFirma (
    NIbrutos      INTEGER NOT NULL DEFAULT 0,
    TipoDoc       INTEGER NOT NULL DEFAULT 0,
    NroDoc        INTEGER NOT NULL DEFAULT 0,
    Nombre        TEXT COLLATE NOCASE,
    CodPostal     INTEGER DEFAULT 0,
    CodSubPostal  INTEGER DEFAULT 0,
    Calle         INTEGER DEFAULT 0,
    Puerta        TEXT,
    Piso          TEXT,
    Dpto          TEXT,
    CodPostalN    TEXT,
    Domicilio     TEXT,
    Cargo         TEXT,
    EstadoCivil   INTEGER DEFAULT 0,
    TipoDocC      INTEGER DEFAULT 0,
    NroDocC       INTEGER DEFAULT 0,
    NombreC       TEXT COLLATE NOCASE,
    PRIMARY KEY (NIbrutos, TipoDoc, NroDoc)
);

CREATE TABLE ActividadesContribuyente (
    NIbrutos           INTEGER NOT NULL DEFAULT 0,
    Nomenclador        INTEGER NOT NULL DEFAULT 0,
    TipoActividad      INTEGER NOT NULL DEFAULT 0,
    Actividad          INTEGER DEFAULT 0,
    FechaInicio        TEXT,
    FechaFinalizacion  TEXT,
    PRIMARY KEY (NIbrutos, Nomenclador, TipoActividad)
);

CREATE TABLE Actividades (
    Nomenclador       INTEGER NOT NULL DEFAULT 0,
    Actividad         INTEGER NOT NULL DEFAULT 0,
    Nombre            TEXT COLLATE NOCASE,
    DetalleIncluye    TEXT,
    DetalleNoIncluye  TEXT,
    PRIMARY KEY (Nomenclador, Actividad)
);

CREATE TABLE AlicuotasxActividad (
    AnioDDJJ      INTEGER NOT NULL DEFAULT 0,
    Actividad     INTEGER NOT NULL DEFAULT 0,
    Alicuota      INTEGER NOT NULL DEFAULT 0,
    Importe       REAL DEFAULT 0,
    MontoMinimo   REAL DEFAULT 0,
    MontoxUnidad  REAL DEFAULT 0,
    Maximo        REAL DEFAULT 0,
    PRIMARY KEY (AnioDDJJ, Actividad, Alicuota)
);

CREATE TABLE TSAnioNomenclador (
    AnioDDJJ     INT     NOT NULL DEFAULT 0,
    Nomenclador  INTEGER DEFAULT 0,
    PRIMARY KEY (AnioDDJJ)
);

CREATE TABLE TSNomenclador (
    Nomenclador  INT     NOT NULL DEFAULT 0,
    Descripcion  TEXT COLLATE NOCASE,
    PRIMARY KEY (Nomenclador)
);

CREATE TABLE TSParametros (
    Tipo         INT     NOT NULL DEFAULT 0,
    Descripcion  TEXT COLLATE NOCASE,
    Valor        INTEGER DEFAULT 0,
    PRIMARY KEY (Tipo)
);

CREATE TABLE Vencimientos (
    AnioAnticipo  INTEGER NOT NULL DEFAULT 0,
    Anticipo      INTEGER NOT NULL DEFAULT 0,
    FechaVto      TEXT,
    PorcInteres   REAL DEFAULT 0,
    PRIMARY KEY (AnioAnticipo, Anticipo)
);

CREATE TABLE Cotizacion (
    Fecha       TEXT NOT NULL,
    Moneda      INTEGER NOT NULL DEFAULT 0,
    Cotizacion  REAL DEFAULT 0,
    PRIMARY KEY (Moneda, Fecha)
);

CREATE TABLE Proveedores (
    Proveedor     INT     NOT NULL DEFAULT 0,
    Nombre        TEXT COLLATE NOCASE,
    Domicilio     TEXT,
    CodPostal     INTEGER DEFAULT 0,
    CodSubPostal  INTEGER DEFAULT 0,
    Calle         INTEGER DEFAULT 0,
    Puerta        TEXT,
    Piso          TEXT,
    Dpto          TEXT,
    CodPostalN    TEXT,
    NIbrutos      TEXT,
    Cuit          TEXT,
    PRIMARY KEY (Proveedor)
);

CREATE TABLE AgentesRetencion (
    AgenteRetencion  INT     NOT NULL DEFAULT 0,
    Nombre           TEXT COLLATE NOCASE,
    Marca            TEXT,
    PRIMARY KEY (AgenteRetencion)
);

CREATE TABLE HeadDDJJAnual (
    NIbrutos      INTEGER NOT NULL DEFAULT 0,
    AnioDDJJ      INTEGER NOT NULL DEFAULT 0,
    NroDDJJ       INTEGER NOT NULL DEFAULT 0,
    PeriodoDesde  TEXT,
    PeriodoHasta  TEXT,
    Descripcion   TEXT COLLATE NOCASE,
    PRIMARY KEY (NIbrutos, AnioDDJJ, NroDDJJ)
);

CREATE TABLE PagosDDJJ (
    NIbrutos       INTEGER NOT NULL DEFAULT 0,
    AnioDDJJ       INTEGER NOT NULL DEFAULT 0,
    NroDDJJ        INTEGER NOT NULL DEFAULT 0,
    OtrosPagos     REAL DEFAULT 0,
    Fecha_1        TEXT,
    Depositado_1   REAL DEFAULT 0,
    Fecha_2        TEXT,
    Depositado_2   REAL DEFAULT 0,
    Fecha_3        TEXT,
    Depositado_3   REAL DEFAULT 0,
    Fecha_4        TEXT,
    Depositado_4   REAL DEFAULT 0,
    Fecha_5        TEXT,
    Depositado_5   REAL DEFAULT 0,
    Fecha_6        TEXT,
    Depositado_6   REAL DEFAULT 0,
    Fecha_7        TEXT,
    Depositado_7   REAL DEFAULT 0,
    Fecha_8        TEXT,
    Depositado_8   REAL DEFAULT 0,
    Fecha_9        TEXT,
    Depositado_9   REAL DEFAULT 0,
    Fecha_10       TEXT,
    Depositado_10  REAL DEFAULT 0,
    Fecha_11       TEXT,
    Depositado_11  REAL DEFAULT 0,
    Fecha_12       TEXT,
    Depositado_12  REAL DEFAULT 0,
    PRIMARY KEY (NIbrutos, AnioDDJJ, NroDDJJ)
);

CREATE TABLE MontosImponiblesDDJJAnual (
    NIbrutos     INTEGER NOT NULL DEFAULT 0,
    AnioDDJJ     INTEGER NOT NULL DEFAULT 0,
    NroDDJJ      INTEGER NOT NULL DEFAULT 0,
    Actividad    INTEGER NOT NULL DEFAULT 0,
    Alicuota     INTEGER NOT NULL DEFAULT 0,
    Imponible1   REAL DEFAULT 0,
    Imponible2   REAL DEFAULT 0,
    Imponible3   REAL DEFAULT 0,
    Imponible4   REAL DEFAULT 0,
    Imponible5   REAL DEFAULT 0,
    Imponible6   REAL DEFAULT 0,
    Imponible7   REAL DEFAULT 0,
    Imponible8   REAL DEFAULT 0,
    Imponible9   REAL DEFAULT 0,
    Imponible10  REAL DEFAULT 0,
    Imponible11  REAL DEFAULT 0,
    Imponible12  REAL DEFAULT 0,
    Unidades1    REAL DEFAULT 0,
    Unidades2    REAL DEFAULT 0,
    Unidades3    REAL DEFAULT 0,
    Unidades4    REAL DEFAULT 0,
    Unidades5    REAL DEFAULT 0,
    Unidades6    REAL DEFAULT 0,
    Unidades7    REAL DEFAULT 0,
    Unidades8    REAL DEFAULT 0,
    Unidades9    REAL DEFAULT 0,
    Unidades10   REAL DEFAULT 0,
    Unidades11   REAL DEFAULT 0,
    Unidades12   REAL DEFAULT 0,
    Nomenclador  INTEGER DEFAULT 0,
    PRIMARY KEY (NIbrutos, AnioDDJJ, NroDDJJ, Actividad, Alicuota)
);

CREATE TABLE ProveedoresxDDJJ (
    NIbrutos    INTEGER NOT NULL DEFAULT 0,
    AnioDDJJ    INTEGER NOT NULL DEFAULT 0,
    NroDDJJ     INTEGER NOT NULL DEFAULT 0,
    Proveedor   INTEGER NOT NULL DEFAULT 0,
    ModoCompra  INTEGER DEFAULT 0,
    PRIMARY KEY (NIbrutos, AnioDDJJ, NroDDJJ, Proveedor)
);

CREATE TABLE RetencionesxDDJJ (
    NIbrutos         INTEGER NOT NULL DEFAULT 0,
    AnioDDJJ         INTEGER NOT NULL DEFAULT 0,
    NroDDJJ          INTEGER NOT NULL DEFAULT 0,
    Anticipo         INTEGER NOT NULL DEFAULT 0,
    Fecha            TEXT NOT NULL,
    Comprobante      TEXT NOT NULL,
    AgenteRetencion  INTEGER NOT NULL DEFAULT 0,
    ImporteRetenido  REAL DEFAULT 0,
    PRIMARY KEY (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, Fecha, AgenteRetencion, Comprobante)
);

CREATE TABLE HeadDDJJMensual (
    NIbrutos          INTEGER NOT NULL DEFAULT 0,
    AnioDDJJ          INTEGER NOT NULL DEFAULT 0,
    NroDDJJ           INTEGER NOT NULL DEFAULT 0,
    Anticipo          INTEGER NOT NULL DEFAULT 0,
    NroAnticipo       INTEGER NOT NULL DEFAULT 0,
    FechaPago         TEXT,
    TotalRetenciones  REAL DEFAULT 0,
    OtrosAnticipos    REAL DEFAULT 0,
    OtrosPagos        REAL DEFAULT 0,
    TasaInteres       REAL DEFAULT 0,
    TotalIntereses    REAL DEFAULT 0,
    TotalPago         REAL DEFAULT 0,
    SaldoAnterior     REAL DEFAULT 0,
    Marca             INTEGER DEFAULT 0,
    Saldo             REAL DEFAULT 0,
    Moneda            INTEGER DEFAULT 0,
    PRIMARY KEY (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo)
);

CREATE TABLE MontoImponibleDDJJMensual (
    NIbrutos          INTEGER NOT NULL DEFAULT 0,
    AnioDDJJ          INTEGER NOT NULL DEFAULT 0,
    NroDDJJ           INTEGER NOT NULL DEFAULT 0,
    Anticipo          INTEGER NOT NULL DEFAULT 0,
    NroAnticipo       INTEGER NOT NULL DEFAULT 0,
    Nomenclador       INTEGER DEFAULT 0,
    Actividad         INTEGER NOT NULL DEFAULT 0,
    Alicuota          INTEGER NOT NULL DEFAULT 0,
    ImponibleMensual  REAL DEFAULT 0,
    Unidades          REAL DEFAULT 0,
    PRIMARY KEY (NIbrutos, AnioDDJJ, NroDDJJ, Anticipo, NroAnticipo, Actividad, Alicuota)
);

CREATE TABLE SaldosAnteriores (
    NIbrutos        INTEGER NOT NULL DEFAULT 0,
    Anticipo        INTEGER NOT NULL DEFAULT 0,
    Saldo           REAL DEFAULT 0,
    SaldoRetencion  REAL DEFAULT 0,
    PRIMARY KEY (NIbrutos, Anticipo)
);

-- ---------------------------------------------------------------- reference tables

CREATE TABLE TSLocalidades (
    CodPostal     INTEGER NOT NULL DEFAULT 0,
    CodSubPostal  INTEGER NOT NULL DEFAULT 0,
    Localidad     TEXT NOT NULL COLLATE NOCASE,
    Provincia     INTEGER DEFAULT 0,
    PRIMARY KEY (CodPostal, CodSubPostal, Localidad)
);

CREATE TABLE TSProvincias (
    Provincia  INT     NOT NULL DEFAULT 0,
    Nombre     TEXT COLLATE NOCASE,
    PRIMARY KEY (Provincia)
);

CREATE TABLE TSCalles (
    CodPostal     INTEGER NOT NULL DEFAULT 0,
    CodSubPostal  INTEGER NOT NULL DEFAULT 0,
    Calle         INTEGER NOT NULL DEFAULT 0,
    Nombre        TEXT COLLATE NOCASE,
    PRIMARY KEY (CodPostal, CodSubPostal, Calle)
);

CREATE TABLE TSBarrios (
    CodPostal     INTEGER NOT NULL DEFAULT 0,
    CodSubPostal  INTEGER NOT NULL DEFAULT 0,
    Barrio        INTEGER NOT NULL DEFAULT 0,
    Nombre        TEXT COLLATE NOCASE,
    PRIMARY KEY (CodPostal, CodSubPostal, Barrio)
);

CREATE TABLE TSTipoIva (
    TipoIva      INT     NOT NULL DEFAULT 0,
    Abreviatura  TEXT,
    Detalle      TEXT COLLATE NOCASE,
    PRIMARY KEY (TipoIva)
);

CREATE TABLE TSCausaCese (
    CausaCese  INT     NOT NULL DEFAULT 0,
    Detalle    TEXT COLLATE NOCASE,
    PRIMARY KEY (CausaCese)
);

CREATE TABLE TSEstadoCivil (
    EstadoCivil  INT     NOT NULL DEFAULT 0,
    Detalle      TEXT COLLATE NOCASE,
    PRIMARY KEY (EstadoCivil)
);

CREATE TABLE TSTipoEmpresa (
    TipoEmpresa  INT     NOT NULL DEFAULT 0,
    Detalle      TEXT COLLATE NOCASE,
    PRIMARY KEY (TipoEmpresa)
);

CREATE TABLE TSEstadoFirma (
    EstadoFirma  INT     NOT NULL DEFAULT 0,
    Detalle      TEXT COLLATE NOCASE,
    PRIMARY KEY (EstadoFirma)
);

CREATE TABLE TSTipoIngreso (
    TipoIngreso  INT     NOT NULL DEFAULT 0,
    Detalle      TEXT COLLATE NOCASE,
    PRIMARY KEY (TipoIngreso)
);

CREATE TABLE TSModoCompra (
    ModoCompra  INT     NOT NULL DEFAULT 0,
    Detalle     TEXT COLLATE NOCASE,
    PRIMARY KEY (ModoCompra)
);

CREATE TABLE TSTipoDocumento (
    TipoDoc      INT     NOT NULL DEFAULT 0,
    Abreviatura  TEXT,
    PRIMARY KEY (TipoDoc)
);

CREATE TABLE TSMonedas (
    Moneda        INT     NOT NULL DEFAULT 0,
    Denominacion  TEXT COLLATE NOCASE,
    Abreviatura   TEXT,
    Simbolo       TEXT,
    PRIMARY KEY (Moneda)
);

-- ---------------------------------------------------------------- report work tables

CREATE TABLE tmpHeadDDJJMensual (
    NIbrutos          INTEGER DEFAULT 0,
    AnioDDJJ          INTEGER DEFAULT 0,
    NroDDJJ           INTEGER DEFAULT 0,
    Anticipo          INTEGER DEFAULT 0,
    NroAnticipo       INTEGER DEFAULT 0,
    FechaPago         TEXT,
    TotalImpuesto     REAL DEFAULT 0,
    DifMinimo         REAL DEFAULT 0,
    SaldoAnterior     REAL DEFAULT 0,
    OtrosPagos        REAL DEFAULT 0,
    OtrosAnticipos    REAL DEFAULT 0,
    TotalRetenciones  REAL DEFAULT 0,
    TasaInteres       REAL DEFAULT 0,
    TotalIntereses    REAL DEFAULT 0,
    TotalPago         REAL DEFAULT 0,
    FechaVto          TEXT,
    MontoLetras       TEXT,
    SiVaBarra3        INTEGER DEFAULT 0,
    Moneda            INTEGER DEFAULT 0,
    Extra1            TEXT,
    Extra2            TEXT,
    Extra3            TEXT,
    Barra_1           TEXT,
    Barra_2           TEXT,
    Barra_3           TEXT,
    SBarra_1          TEXT,
    SBarra_2          TEXT,
    SBarra_3          TEXT,
    ImporteDepositar  REAL DEFAULT 0
);

-- The activity lines of the printed advance, with each line's tax worked out when they are written.
CREATE TABLE tmpMovDDJJMensual (
    Linea             INTEGER NOT NULL DEFAULT 0,
    Actividad         INTEGER DEFAULT 0,
    Nombre            TEXT,
    Alicuota          INTEGER DEFAULT 0,
    Importe           REAL DEFAULT 0,
    ImponibleMensual  REAL DEFAULT 0,
    Impuesto          REAL DEFAULT 0,
    PRIMARY KEY (Linea)
);

CREATE TABLE tmp1219Head (
    Hoja           INT     NOT NULL DEFAULT 0,
    NIbrutos       INTEGER DEFAULT 0,
    TipoForm       INTEGER DEFAULT 0,
    FechaCese      TEXT,
    CausaCese      INTEGER DEFAULT 0,
    Lugar          TEXT,
    Fecha          TEXT,
    Observaciones  TEXT,
    Anticipo       INTEGER DEFAULT 0,
    Anio           INTEGER DEFAULT 0,
    Importe        REAL DEFAULT 0,
    Monto          REAL DEFAULT 0,
    PRIMARY KEY (Hoja)
);

CREATE TABLE tmp1219Body1 (
    Hoja          INT     NOT NULL DEFAULT 0,
    Actividad1    INTEGER DEFAULT 0,
    Nombre1       TEXT,
    FechaInicio1  TEXT,
    FechaFinal1   TEXT,
    TipoAct1      TEXT,
    Actividad2    INTEGER DEFAULT 0,
    Nombre2       TEXT,
    FechaInicio2  TEXT,
    FechaFinal2   TEXT,
    TipoAct2      TEXT,
    Actividad3    INTEGER DEFAULT 0,
    Nombre3       TEXT,
    FechaInicio3  TEXT,
    FechaFinal3   TEXT,
    TipoAct3      TEXT,
    Actividad4    INTEGER DEFAULT 0,
    Nombre4       TEXT,
    FechaInicio4  TEXT,
    FechaFinal4   TEXT,
    TipoAct4      TEXT,
    Actividad5    INTEGER DEFAULT 0,
    Nombre5       TEXT,
    FechaInicio5  TEXT,
    FechaFinal5   TEXT,
    TipoAct5      TEXT,
    Actividad6    INTEGER DEFAULT 0,
    Nombre6       TEXT,
    FechaInicio6  TEXT,
    FechaFinal6   TEXT,
    TipoAct6      TEXT,
    PRIMARY KEY (Hoja)
);

CREATE TABLE tmp1219Body2 (
    Hoja          INTEGER DEFAULT 0,
    Doc1          TEXT,
    Nombre1       TEXT,
    Domicilio1    TEXT,
    Cargo1        TEXT,
    EstadoCivil1  INTEGER DEFAULT 0,
    DocC1         TEXT,
    NombreC1      TEXT,
    Doc2          TEXT,
    Nombre2       TEXT,
    Domicilio2    TEXT,
    Cargo2        TEXT,
    EstadoCivil2  INTEGER DEFAULT 0,
    DocC2         TEXT,
    NombreC2      TEXT,
    Doc3          TEXT,
    Nombre3       TEXT,
    Domicilio3    TEXT,
    Cargo3        TEXT,
    EstadoCivil3  INTEGER DEFAULT 0,
    DocC3         TEXT,
    NombreC3      TEXT
);

CREATE TABLE tmpHoja (
    Hoja          INTEGER DEFAULT 0,
    NIbrutos      INTEGER DEFAULT 0,
    AnioDDJJ      INTEGER DEFAULT 0,
    NroDDJJ       INTEGER DEFAULT 0,
    Actividad1    INTEGER DEFAULT 0,
    Nombre1       TEXT,
    ImpAlicuota1  REAL DEFAULT 0,
    Actividad2    INTEGER DEFAULT 0,
    Nombre2       TEXT,
    ImpAlicuota2  REAL DEFAULT 0,
    Actividad3    INTEGER DEFAULT 0,
    Nombre3       TEXT,
    ImpAlicuota3  REAL DEFAULT 0,
    Actividad4    INTEGER DEFAULT 0,
    Nombre4       TEXT,
    ImpAlicuota4  REAL DEFAULT 0,
    Actividad5    INTEGER DEFAULT 0,
    Nombre5       TEXT,
    ImpAlicuota5  REAL DEFAULT 0,
    Actividad6    INTEGER DEFAULT 0,
    Nombre6       TEXT,
    ImpAlicuota6  REAL DEFAULT 0,
    Linea1        INTEGER,
    Linea2        INTEGER,
    Linea3        INTEGER,
    Linea4        INTEGER,
    Linea5        INTEGER,
    Linea6        INTEGER
);

CREATE TABLE tmpRubroII (
    Hoja        INTEGER DEFAULT 0,
    Mes         INTEGER DEFAULT 0,
    NombreMes   TEXT,
    Imponible1  REAL DEFAULT 0,
    Imponible2  REAL DEFAULT 0,
    Imponible3  REAL DEFAULT 0,
    Imponible4  REAL DEFAULT 0,
    Imponible5  REAL DEFAULT 0,
    Imponible6  REAL DEFAULT 0
);

CREATE TABLE tmpRubroIII (
    Hoja         INTEGER DEFAULT 0,
    Mes          INTEGER DEFAULT 0,
    Fecha        TEXT,
    Impuesto     REAL DEFAULT 0,
    DifMinimo    REAL DEFAULT 0,
    Retenciones  REAL DEFAULT 0,
    Depositado   REAL DEFAULT 0
);

CREATE TABLE tmpTRubroIII (
    NIbrutos     INTEGER DEFAULT 0,
    AnioDDJJ     INTEGER DEFAULT 0,
    NroDDJJ      INTEGER DEFAULT 0,
    Impuesto     REAL DEFAULT 0,
    DifMinimo    REAL DEFAULT 0,
    Retenciones  REAL DEFAULT 0,
    Depositado   REAL DEFAULT 0,
    OtrosPagos   REAL DEFAULT 0,
    Lugar        TEXT,
    Fecha        TEXT,
    NroControl   INTEGER DEFAULT 0
);

-- ---------------------------------------------------------------- indexes beyond the keys
-- MuestraHeadDDJJMensual and the monthly printing select the advances of one year and month.
CREATE INDEX ixHeadDDJJMensualAnioMes ON HeadDDJJMensual (AnioDDJJ, Anticipo);
CREATE INDEX ixRetencionesxDDJJAnioMes ON RetencionesxDDJJ (AnioDDJJ, Anticipo);
