-- VORKAL shipped reference data (made-up sample data of a provincial gross-income tax agency).
-- Runs after schema.sql; the loader wraps it in a transaction. No taxpayers, no declarations,
-- no providers and no currency quotes are shipped: those belong to the user.
-- Dates are ISO text YYYY-MM-DD.

-- ---------------------------------------------------------------- parameters
-- Tipo 1: next provisional registration number (below 1000) that the taxpayer window offers;
-- saving a taxpayer with it stores Valor + 1 here. Rows 1 to 12 belong to the user, rows above 12
-- are replaced by the updater.
INSERT INTO TSParametros (Tipo, Descripcion, Valor) VALUES
 (1,  'Nº de Inscripción Provisorio', 5),
 (13, 'Año de las Tablas de Referencia', 2025);

-- ---------------------------------------------------------------- document types
-- 0 = none; 20 to 33 = C.U.I.T. prefixes (the number is the rest of the C.U.I.T.);
-- 51, 66, 89, 90, 94, 96 are the codes that the earlier-version import maps to.
INSERT INTO TSTipoDocumento (TipoDoc, Abreviatura) VALUES
 (0,  'S/D'),
 (20, 'CUIT 20'), (21, 'CUIT 21'), (22, 'CUIT 22'), (23, 'CUIT 23'), (24, 'CUIT 24'),
 (25, 'CUIT 25'), (26, 'CUIT 26'), (27, 'CUIT 27'), (28, 'CUIT 28'), (29, 'CUIT 29'),
 (30, 'CUIT 30'), (31, 'CUIT 31'), (32, 'CUIT 32'), (33, 'CUIT 33'),
 (51, 'CI'),
 (66, 'OTRO'),
 (89, 'LE'),
 (90, 'LC'),
 (94, 'PAS'),
 (96, 'DNI');

-- ---------------------------------------------------------------- marital status
-- 1 single ("S" in the diskette file), 2 married (requires the spouse), 3 does not apply
-- (what a firm of type 2 gets), others "O".
INSERT INTO TSEstadoCivil (EstadoCivil, Detalle) VALUES
 (1, 'Soltero/a'),
 (2, 'Casado/a'),
 (3, 'No corresponde'),
 (4, 'Viudo/a'),
 (5, 'Divorciado/a');

-- ---------------------------------------------------------------- firm types
-- 1 = single-owner firm ("U"); 2 = company, marital status fixed to 3; 0 = partnership.
INSERT INTO TSTipoEmpresa (TipoEmpresa, Detalle) VALUES
 (0, 'Sociedad de Hecho'),
 (1, 'Unipersonal'),
 (2, 'Sociedad Comercial / Persona Jurídica');

-- ---------------------------------------------------------------- firm states
-- 0 = no state (" " in the diskette file), 1 = "C", 2 = "Q".
INSERT INTO TSEstadoFirma (EstadoFirma, Detalle) VALUES
 (0, 'Normal'),
 (1, 'Concurso Preventivo'),
 (2, 'Quiebra');

-- ---------------------------------------------------------------- income types
-- 1 = "P" in the diskette file, any other = "D".
INSERT INTO TSTipoIngreso (TipoIngreso, Detalle) VALUES
 (1, 'Percibido'),
 (2, 'Devengado');

-- ---------------------------------------------------------------- cessation causes
-- 7 is also (re)written by the updater.
INSERT INTO TSCausaCese (CausaCese, Detalle) VALUES
 (1, 'Cese Definitivo de Actividades'),
 (2, 'Fallecimiento del Titular'),
 (3, 'Transferencia de Fondo de Comercio'),
 (4, 'Fusión o Escisión de Sociedades'),
 (5, 'Traslado a otra Jurisdicción'),
 (6, 'Disolución de la Sociedad'),
 (7, 'Alta Convenio Multilateral');

-- ---------------------------------------------------------------- VAT conditions
-- 5 is also (re)written by the updater.
INSERT INTO TSTipoIva (TipoIva, Abreviatura, Detalle) VALUES
 (1, 'R.I.',   'Responsable Inscripto'),
 (2, 'R.N.I.', 'Responsable No Inscripto'),
 (3, 'Exento', 'Exento'),
 (4, 'Monot.', 'Responsable Monotributo'),
 (5, 'MSoci',  'Monotributo Social'),
 (6, 'N.R.',   'No Responsable'),
 (7, 'C.F.',   'Consumidor Final');

-- ---------------------------------------------------------------- purchase modes
INSERT INTO TSModoCompra (ModoCompra, Detalle) VALUES
 (1, 'Compras en la Provincia'),
 (2, 'Compras en otras Provincias'),
 (3, 'Importaciones'),
 (4, 'Compras en Consignación');

-- ---------------------------------------------------------------- currencies
-- 0 = Pesos: the default of a new advance (HeadDDJJMensual.Moneda defaults to 0), the code the
-- earlier-version import writes, and the code for which the third bar code of the payment form
-- depends on the number of activity lines. The others are quasi-currencies worth at most one
-- peso (the quote register refuses quotes above 1).
INSERT INTO TSMonedas (Moneda, Denominacion, Abreviatura, Simbolo) VALUES
 (0, 'Pesos',                              'Pesos', '$'),
 (1, 'Bonos Provinciales de Cancelación',  'BOPRO', 'B$'),
 (2, 'Letras de Cancelación Nacional',     'LECAN', 'L$'),
 (3, 'Certificados de Crédito Fiscal',     'CECRE', 'C$');

-- ---------------------------------------------------------------- provinces
INSERT INTO TSProvincias (Provincia, Nombre) VALUES
 (1,  'Buenos Aires'),
 (2,  'Catamarca'),
 (3,  'Chaco'),
 (4,  'Chubut'),
 (5,  'Ciudad Autónoma de Buenos Aires'),
 (6,  'Córdoba'),
 (7,  'Corrientes'),
 (8,  'Entre Ríos'),
 (9,  'Formosa'),
 (10, 'Jujuy'),
 (11, 'La Pampa'),
 (12, 'La Rioja'),
 (13, 'Mendoza'),
 (14, 'Misiones'),
 (15, 'Neuquén'),
 (16, 'Río Negro'),
 (17, 'Salta'),
 (18, 'San Juan'),
 (19, 'San Luis'),
 (20, 'Santa Cruz'),
 (21, 'Santa Fe'),
 (22, 'Santiago del Estero'),
 (23, 'Tierra del Fuego'),
 (24, 'Tucumán');

-- ---------------------------------------------------------------- localities
-- 6300/0 is the capital of the province, the only locality with street and barrio catalogues.
-- Every (CodPostal, CodSubPostal) pair names one locality.
INSERT INTO TSLocalidades (CodPostal, CodSubPostal, Localidad, Provincia) VALUES
 (6300, 0, 'SANTA ROSA', 11),
 (6300, 1, 'SANTA ROSA (ZONA QUINTAS)', 11),
 (6300, 2, 'SANTA ROSA (ZONA RURAL)', 11),
 (6301, 0, 'MIGUEL RIGLOS', 11),
 (6303, 0, 'TOAY', 11),
 (6305, 0, 'ATALIVA ROCA', 11),
 (6307, 0, 'MACACHÍN', 11),
 (6311, 0, 'GUATRACHÉ', 11),
 (6313, 0, 'WINIFREDA', 11),
 (6319, 0, 'VICTORICA', 11),
 (6323, 0, 'SANTA ISABEL', 11),
 (6326, 0, 'ANGUIL', 11),
 (6330, 0, 'CATRILÓ', 11),
 (6333, 0, 'QUEMÚ QUEMÚ', 11),
 (6360, 0, 'GENERAL PICO', 11),
 (6360, 1, 'GENERAL PICO (ZONA RURAL)', 11),
 (6369, 0, 'TRENEL', 11),
 (6380, 0, 'EDUARDO CASTEX', 11),
 (6200, 0, 'REALICÓ', 11),
 (6205, 0, 'INGENIERO LUIGGI', 11),
 (6221, 0, 'INTENDENTE ALVEAR', 11),
 (8200, 0, 'GENERAL ACHA', 11),
 (8201, 0, 'VEINTICINCO DE MAYO', 11),
 (8204, 0, 'BERNASCONI', 11),
 (8208, 0, 'JACINTO ARAUZ', 11),
 (1000, 0, 'CIUDAD AUTÓNOMA DE BUENOS AIRES', 5),
 (1900, 0, 'LA PLATA', 1),
 (7600, 0, 'MAR DEL PLATA', 1),
 (8000, 0, 'BAHÍA BLANCA', 1),
 (6450, 0, 'PEHUAJÓ', 1),
 (5000, 0, 'CÓRDOBA', 6),
 (5800, 0, 'RÍO CUARTO', 6),
 (2000, 0, 'ROSARIO', 21),
 (3000, 0, 'SANTA FE', 21),
 (5500, 0, 'MENDOZA', 13),
 (5600, 0, 'SAN RAFAEL', 13),
 (5700, 0, 'SAN LUIS', 19),
 (8300, 0, 'NEUQUÉN', 15),
 (8500, 0, 'VIEDMA', 16),
 (8332, 0, 'GENERAL ROCA', 16),
 (4400, 0, 'SALTA', 17),
 (4000, 0, 'SAN MIGUEL DE TUCUMÁN', 24);

-- ---------------------------------------------------------------- streets of 6300/0
INSERT INTO TSCalles (CodPostal, CodSubPostal, Calle, Nombre) VALUES
 (6300, 0, 1,  'SAN MARTIN'),
 (6300, 0, 2,  'BELGRANO'),
 (6300, 0, 3,  'RIVADAVIA'),
 (6300, 0, 4,  'MORENO'),
 (6300, 0, 5,  'SARMIENTO'),
 (6300, 0, 6,  'MITRE'),
 (6300, 0, 7,  'PELLEGRINI'),
 (6300, 0, 8,  'ALVEAR'),
 (6300, 0, 9,  'LAVALLE'),
 (6300, 0, 10, 'ALSINA'),
 (6300, 0, 11, 'ALBERDI'),
 (6300, 0, 12, 'SAAVEDRA'),
 (6300, 0, 13, 'URQUIZA'),
 (6300, 0, 14, 'ESPAÑA'),
 (6300, 0, 15, 'ITALIA'),
 (6300, 0, 16, 'FRANCIA'),
 (6300, 0, 17, 'CHILE'),
 (6300, 0, 18, 'URUGUAY'),
 (6300, 0, 19, 'BRASIL'),
 (6300, 0, 20, 'PARAGUAY'),
 (6300, 0, 21, '9 DE JULIO'),
 (6300, 0, 22, '25 DE MAYO'),
 (6300, 0, 23, 'HIPOLITO YRIGOYEN'),
 (6300, 0, 24, 'LEANDRO N. ALEM'),
 (6300, 0, 25, 'JUAN B. JUSTO'),
 (6300, 0, 26, 'LISANDRO DE LA TORRE'),
 (6300, 0, 27, 'GENERAL PAZ'),
 (6300, 0, 28, 'CORONEL GIL'),
 (6300, 0, 29, 'QUINTANA'),
 (6300, 0, 30, 'GARIBALDI'),
 (6300, 0, 31, 'AVELLANEDA'),
 (6300, 0, 32, 'ESTRADA'),
 (6300, 0, 33, 'AV. PRESIDENTE PERON'),
 (6300, 0, 34, 'AV. SANTIAGO MARZO'),
 (6300, 0, 35, 'AV. UNIVERSITARIA'),
 (6300, 0, 36, 'AV. DE LOS PIONEROS'),
 (6300, 0, 37, 'LOS CALDENES'),
 (6300, 0, 38, 'LOS ALGARROBOS'),
 (6300, 0, 39, 'RAUL B. DIAZ'),
 (6300, 0, 40, 'FLORENCIO SANCHEZ');

-- ---------------------------------------------------------------- barrios of 6300/0
INSERT INTO TSBarrios (CodPostal, CodSubPostal, Barrio, Nombre) VALUES
 (6300, 0, 1,  'CENTRO'),
 (6300, 0, 2,  'VILLA ALONSO'),
 (6300, 0, 3,  'VILLA DEL BUSTO'),
 (6300, 0, 4,  'VILLA SANTILLAN'),
 (6300, 0, 5,  'VILLA PARQUE'),
 (6300, 0, 6,  'EL FARO'),
 (6300, 0, 7,  'LOS HORNOS'),
 (6300, 0, 8,  'SAN CAYETANO'),
 (6300, 0, 9,  'AEROPUERTO'),
 (6300, 0, 10, 'LA LAGUNA'),
 (6300, 0, 11, 'PLAN 5000'),
 (6300, 0, 12, 'ZONA NORTE'),
 (6300, 0, 13, 'ZONA SUR'),
 (6300, 0, 14, 'PARQUE INDUSTRIAL');

-- ---------------------------------------------------------------- withholding agents
-- Numbers are six digits shown as five digits, hyphen, check digit; the last digit is the Valida_Inscripcion check
-- digit (weights 7,1,3,9,7 on the five digits, units of each product summed, units of the sum).
INSERT INTO AgentesRetencion (AgenteRetencion, Nombre, Marca) VALUES
 (100014, 'BANCO PROVINCIAL DEL SUR S.A.', 'A'),
 (100021, 'BANCO COOPERATIVO DEL CALDENAL LTDO.', 'A'),
 (100151, 'DISTRIBUIDORA PAMPEANA DEL OESTE S.A.', 'A'),
 (100236, 'SUPERMERCADOS LA ESTANCIA S.R.L.', 'A'),
 (100472, 'ACOPIADORA CEREALERA DEL MEDANO S.A.', 'A'),
 (100588, 'COOPERATIVA AGRICOLA GANADERA LOS TALAS LTDA.', 'A'),
 (101024, 'MINISTERIO DE OBRAS Y SERVICIOS PUBLICOS', 'A'),
 (101192, 'DIRECCION PROVINCIAL DE VIALIDAD', 'A'),
 (102300, 'MUNICIPALIDAD DE LA CAPITAL', 'A'),
 (103457, 'ENERGIA DEL LITORAL PAMPEANO S.A.', 'A'),
 (104566, 'TELECOMUNICACIONES DEL CENTRO S.A.', 'A'),
 (105675, 'FRIGORIFICO EL AGUARIBAY S.A.', 'A'),
 (200110, 'COMBUSTIBLES DEL ATUEL S.A.', 'A'),
 (200240, 'LACTEOS LA HUELLA S.A.', 'A'),
 (200387, 'TARJETA REGIONAL DE CREDITO S.A.', 'A'),
 (300124, 'CORRALON Y MATERIALES EL OESTE S.R.L.', 'A'),
 (300278, 'TRANSPORTES DEL DESIERTO S.A.', 'A'),
 (301059, 'CAJA PROVINCIAL DE SEGUROS', 'A');

-- ---------------------------------------------------------------- activity code lists
-- 1: start years 1999 and earlier; 2: 2000 to 2016; 3: 2017 and later.
INSERT INTO TSNomenclador (Nomenclador, Descripcion) VALUES
 (1, 'Nomenclador 1 - Código Fiscal (hasta 1999)'),
 (2, 'Nomenclador 2 - Actividades 2000 (2000 a 2016)'),
 (3, 'Nomenclador 3 - Actividades Económicas (desde 2017)');

WITH RECURSIVE anios(AnioDDJJ) AS (
    SELECT 1999 UNION ALL SELECT AnioDDJJ + 1 FROM anios WHERE AnioDDJJ < 2027
)
INSERT INTO TSAnioNomenclador (AnioDDJJ, Nomenclador)
SELECT AnioDDJJ, CASE WHEN AnioDDJJ <= 1999 THEN 1 WHEN AnioDDJJ <= 2016 THEN 2 ELSE 3 END
FROM anios;

-- ---------------------------------------------------------------- activities
-- Activity codes are unique across the three lists (AlicuotasxActividad has no Nomenclador).
-- List 1: four digits; list 2: five or six digits ending in 0; list 3: six digits ending in 1 to 9.
INSERT INTO Actividades (Nomenclador, Actividad, Nombre, DetalleIncluye, DetalleNoIncluye) VALUES
 (1, 1110, 'Cultivo de cereales y oleaginosas', 'Trigo, maíz, girasol, sorgo, soja y demás granos.', 'Servicios de cosecha por cuenta de terceros.'),
 (1, 1120, 'Cría de ganado bovino', 'Cría, recría e invernada de hacienda vacuna.', 'Producción de leche.'),
 (1, 1130, 'Producción de leche', 'Tambos y venta de leche fluida sin elaborar.', 'Elaboración de productos lácteos.'),
 (1, 1210, 'Servicios agrícolas por cuenta de terceros', 'Siembra, fumigación, cosecha y enfardado por contrato.', 'Alquiler de maquinaria sin operario.'),
 (1, 2010, 'Explotación de canteras', 'Extracción de piedra, arena, arcilla y tosca.', 'Fabricación de ladrillos.'),
 (1, 3110, 'Elaboración de productos de panadería', 'Pan, facturas, galletitas y masas.', 'Venta al por menor sin elaboración propia.'),
 (1, 3120, 'Elaboración de productos lácteos', 'Quesos, manteca, crema y dulce de leche.', 'Producción primaria de leche.'),
 (1, 3130, 'Elaboración de bebidas', 'Bebidas gaseosas, jugos, sodas y aguas.', 'Fraccionamiento de vinos.'),
 (1, 3310, 'Aserraderos y carpinterías', 'Aserrado de madera, aberturas y muebles.', 'Venta de muebles de terceros.'),
 (1, 3810, 'Fabricación de productos metálicos', 'Herrería, tornería, estructuras y tanques.', 'Reparación de maquinaria agrícola.'),
 (1, 4110, 'Generación y distribución de energía eléctrica', 'Generación, transmisión y distribución de electricidad.', 'Instalaciones eléctricas domiciliarias.'),
 (1, 5000, 'Construcción', 'Edificios, viviendas y obras de ingeniería civil.', 'Venta de materiales de construcción.'),
 (1, 6110, 'Venta al por mayor de productos alimenticios', 'Distribución de alimentos y bebidas a comercios.', 'Venta al consumidor final.'),
 (1, 6120, 'Venta al por mayor de cereales y semillas', 'Acopio y comercialización de granos.', 'Producción propia de cereales.'),
 (1, 6210, 'Venta al por menor de productos alimenticios', 'Almacenes, autoservicios y despensas.', 'Supermercados mayoristas.'),
 (1, 6220, 'Venta al por menor de carnes', 'Carnicerías, granjas y pescaderías.', 'Faena de animales.'),
 (1, 6230, 'Venta al por menor de prendas de vestir', 'Tiendas de ropa, calzado y marroquinería.', 'Confección de prendas.'),
 (1, 6240, 'Venta al por menor de artículos de ferretería', 'Ferreterías, pinturerías y corralones.', 'Venta al por mayor.'),
 (1, 6250, 'Venta al por menor de combustibles', 'Estaciones de servicio y expendio de combustibles.', 'Refinación de petróleo.'),
 (1, 6260, 'Venta de automotores', 'Venta de vehículos nuevos y usados, repuestos.', 'Reparación de automotores.'),
 (1, 6310, 'Restaurantes y bares', 'Restaurantes, bares, confiterías y rotiserías.', 'Servicio de comidas para empresas.'),
 (1, 6320, 'Hoteles y alojamientos', 'Hoteles, hosterías, moteles y residenciales.', 'Alquiler de inmuebles por temporada.'),
 (1, 7110, 'Transporte de cargas por carretera', 'Fletes, mudanzas y transporte de hacienda.', 'Transporte de pasajeros.'),
 (1, 7120, 'Transporte en taxis y remises', 'Servicio de taxis, remises y autos al instante.', 'Transporte de cargas.'),
 (1, 7200, 'Comunicaciones', 'Telefonía, correo y transmisión de datos.', 'Venta de equipos de comunicación.'),
 (1, 8100, 'Bancos y entidades financieras', 'Bancos, cajas de crédito y financieras.', 'Casas de cambio.'),
 (1, 8200, 'Seguros', 'Compañías de seguros y reaseguros.', 'Productores asesores de seguros.'),
 (1, 8310, 'Servicios profesionales', 'Abogados, contadores, ingenieros y arquitectos.', 'Servicios médicos.'),
 (1, 8320, 'Alquiler de inmuebles', 'Alquiler de viviendas, locales y campos.', 'Intermediación inmobiliaria.'),
 (1, 9410, 'Salas de juegos y esparcimiento', 'Salas de juegos, bingos y máquinas electrónicas.', 'Quinielas y loterías oficiales.'),
 (1, 9510, 'Servicios de reparación', 'Reparación de automotores, electrodomésticos y calzado.', 'Venta de repuestos.'),
 (1, 9520, 'Peluquerías y salones de belleza', 'Peluquerías, barberías y centros de estética.', 'Venta de cosméticos.'),

 (2, 11110,  'Cultivo de cereales', 'Trigo, maíz, cebada, avena, centeno y sorgo.', 'Cultivo de oleaginosas.'),
 (2, 11120,  'Cultivo de oleaginosas', 'Girasol, soja, maní y colza.', 'Cultivo de cereales.'),
 (2, 12110,  'Cría de ganado bovino', 'Cría, recría e invernada de ganado vacuno.', 'Engorde a corral (feed lot) por cuenta de terceros.'),
 (2, 12120,  'Producción de leche bovina', 'Tambos.', 'Elaboración de productos lácteos.'),
 (2, 14010,  'Servicios agrícolas', 'Labranza, siembra, pulverización y cosecha por cuenta de terceros.', 'Alquiler de maquinaria sin operario.'),
 (2, 141100, 'Extracción de piedra, arena y arcillas', 'Canteras y extracción de áridos.', 'Fabricación de cemento y cal.'),
 (2, 154110, 'Elaboración de productos de panadería', 'Pan, facturas, prepizzas y productos de pastelería.', 'Venta de productos de panadería de terceros.'),
 (2, 152020, 'Elaboración de quesos y otros productos lácteos', 'Quesos, ricota, manteca, crema y dulce de leche.', 'Producción primaria de leche.'),
 (2, 155490, 'Elaboración de bebidas no alcohólicas', 'Gaseosas, aguas, sodas y jugos.', 'Elaboración de cerveza.'),
 (2, 201000, 'Aserrado y cepillado de madera', 'Aserraderos y tratamiento de la madera.', 'Fabricación de muebles.'),
 (2, 289990, 'Fabricación de productos metálicos n.c.p.', 'Herrería de obra, rejas, portones y estructuras.', 'Fabricación de maquinaria.'),
 (2, 401110, 'Generación de energía eléctrica', 'Generación de energía térmica, eólica y solar.', 'Distribución de energía.'),
 (2, 401300, 'Distribución de energía eléctrica', 'Distribución y comercialización de electricidad.', 'Generación de energía.'),
 (2, 452100, 'Construcción de edificios', 'Obras de viviendas, edificios y sus reformas.', 'Obras viales.'),
 (2, 452200, 'Obras de ingeniería civil', 'Rutas, puentes, redes de agua y cloacas.', 'Construcción de edificios.'),
 (2, 501110, 'Venta de vehículos automotores nuevos', 'Concesionarias de autos, camionetas y camiones nuevos.', 'Venta de vehículos usados.'),
 (2, 501210, 'Venta de vehículos automotores usados', 'Compraventa de autos usados.', 'Venta de vehículos nuevos.'),
 (2, 505000, 'Venta al por menor de combustibles', 'Estaciones de servicio.', 'Venta al por mayor de combustibles.'),
 (2, 512110, 'Venta al por mayor de cereales y oleaginosas', 'Acopio y comercialización de granos.', 'Producción de granos.'),
 (2, 512220, 'Venta al por mayor de alimentos y bebidas', 'Distribuidoras mayoristas de alimentos.', 'Supermercados.'),
 (2, 521110, 'Venta en supermercados', 'Supermercados e hipermercados con venta de alimentos.', 'Almacenes y despensas.'),
 (2, 521200, 'Venta en almacenes y despensas', 'Almacenes, autoservicios y despensas.', 'Supermercados.'),
 (2, 522110, 'Venta al por menor de carnes', 'Carnicerías y granjas.', 'Frigoríficos.'),
 (2, 523310, 'Venta al por menor de prendas de vestir', 'Tiendas de ropa, lencería y ropa de trabajo.', 'Confección de prendas.'),
 (2, 523610, 'Venta al por menor de artículos de ferretería', 'Ferreterías, pinturerías y sanitarios.', 'Corralones de materiales.'),
 (2, 551210, 'Servicios de alojamiento en hoteles', 'Hoteles, hosterías y apart hoteles.', 'Alquiler de cabañas sin servicios.'),
 (2, 552110, 'Servicios de restaurantes', 'Restaurantes, parrillas y cantinas.', 'Bares y confiterías.'),
 (2, 552120, 'Servicios de bares y confiterías', 'Bares, confiterías, cafeterías y pubs.', 'Restaurantes.'),
 (2, 602210, 'Servicio de taxis y remises', 'Taxis, remises y autos de alquiler con chofer.', 'Transporte de cargas.'),
 (2, 602300, 'Transporte automotor de cargas', 'Fletes, camiones y transporte de hacienda.', 'Transporte de pasajeros.'),
 (2, 642020, 'Servicios de telefonía', 'Telefonía fija, móvil e internet.', 'Venta de aparatos telefónicos.'),
 (2, 652110, 'Servicios de la banca comercial', 'Bancos comerciales y entidades financieras.', 'Casas de cambio.'),
 (2, 660100, 'Seguros', 'Compañías de seguros.', 'Productores asesores de seguros.'),
 (2, 701010, 'Alquiler de inmuebles propios', 'Locación de viviendas, locales y oficinas.', 'Intermediación inmobiliaria.'),
 (2, 741100, 'Servicios jurídicos', 'Estudios jurídicos y notariales.', 'Servicios contables.'),
 (2, 741200, 'Servicios de contabilidad y auditoría', 'Estudios contables y de auditoría.', 'Servicios jurídicos.'),
 (2, 924910, 'Servicios de salas de juego', 'Salas de juegos, bingos y máquinas tragamonedas.', 'Loterías oficiales.'),
 (2, 930200, 'Servicios de peluquería y belleza', 'Peluquerías y centros de estética.', 'Servicios médicos.'),

 (3, 11111,  'Cultivo de trigo', 'Producción de trigo en grano.', 'Molienda de trigo.'),
 (3, 11112,  'Cultivo de maíz', 'Producción de maíz en grano y para silo.', 'Elaboración de alimentos balanceados.'),
 (3, 11211,  'Cultivo de soja', 'Producción de soja en grano.', 'Acopio de granos de terceros.'),
 (3, 11291,  'Cultivo de girasol', 'Producción de girasol.', 'Elaboración de aceites.'),
 (3, 14113,  'Cría de ganado bovino', 'Cría, recría e invernada de ganado vacuno.', 'Engorde a corral.'),
 (3, 14121,  'Producción de leche bovina', 'Tambos.', 'Elaboración de productos lácteos.'),
 (3, 16112,  'Servicios de cosecha mecánica', 'Cosecha de granos por cuenta de terceros.', 'Venta de maquinaria agrícola.'),
 (3, 81001,  'Extracción de rocas ornamentales y áridos', 'Canteras de piedra, arena y canto rodado.', 'Fabricación de productos minerales.'),
 (3, 107121, 'Elaboración de pan y productos de panadería', 'Panaderías con elaboración propia.', 'Venta de pan de terceros.'),
 (3, 105020, 'Elaboración de quesos', 'Quesos de todo tipo.', 'Producción primaria de leche.'),
 (3, 110492, 'Elaboración de bebidas gaseosas', 'Gaseosas y aguas saborizadas.', 'Elaboración de cerveza.'),
 (3, 161001, 'Aserrado y cepillado de madera', 'Aserraderos.', 'Fabricación de muebles.'),
 (3, 259999, 'Fabricación de productos metálicos n.c.p.', 'Herrería de obra y estructuras metálicas.', 'Fabricación de maquinaria.'),
 (3, 351311, 'Distribución de energía eléctrica', 'Distribución y comercialización de electricidad.', 'Generación de energía.'),
 (3, 410011, 'Construcción de edificios residenciales', 'Viviendas y edificios de departamentos.', 'Obras viales.'),
 (3, 421001, 'Construcción de obras viales', 'Rutas, calles, puentes y pavimentos.', 'Construcción de edificios.'),
 (3, 451111, 'Venta de autos nuevos', 'Concesionarias de automóviles nuevos.', 'Venta de autos usados.'),
 (3, 451211, 'Venta de autos usados', 'Compraventa de automóviles usados.', 'Venta de autos nuevos.'),
 (3, 473001, 'Venta al por menor de combustibles', 'Estaciones de servicio.', 'Venta al por mayor de combustibles.'),
 (3, 462131, 'Venta al por mayor de cereales y oleaginosas', 'Acopiadores de granos.', 'Producción de granos.'),
 (3, 463191, 'Venta al por mayor de alimentos', 'Distribuidoras mayoristas de alimentos.', 'Supermercados.'),
 (3, 471121, 'Venta en supermercados', 'Supermercados con predominio de alimentos.', 'Almacenes.'),
 (3, 471191, 'Venta en almacenes y autoservicios', 'Almacenes, despensas y autoservicios.', 'Supermercados.'),
 (3, 472111, 'Venta al por menor de carnes', 'Carnicerías.', 'Frigoríficos.'),
 (3, 477101, 'Venta al por menor de prendas de vestir', 'Tiendas de ropa.', 'Confección de prendas.'),
 (3, 475201, 'Venta al por menor de artículos de ferretería', 'Ferreterías y pinturerías.', 'Corralones de materiales.'),
 (3, 551021, 'Servicios de alojamiento en hoteles', 'Hoteles y hosterías.', 'Alquiler de cabañas sin servicios.'),
 (3, 561011, 'Servicios de restaurantes y cantinas', 'Restaurantes y parrillas.', 'Bares.'),
 (3, 561014, 'Servicios de bares y confiterías', 'Bares, confiterías y cafeterías.', 'Restaurantes.'),
 (3, 492181, 'Servicio de taxis y remises', 'Taxis y remises.', 'Transporte de cargas.'),
 (3, 492299, 'Transporte automotor de cargas', 'Fletes y transporte de cargas en general.', 'Transporte de pasajeros.'),
 (3, 612001, 'Servicios de telefonía móvil', 'Telefonía celular e internet móvil.', 'Venta de equipos.'),
 (3, 641941, 'Servicios de la banca minorista', 'Bancos comerciales.', 'Casas de cambio.'),
 (3, 651111, 'Seguros de vida', 'Compañías de seguros de vida.', 'Productores asesores de seguros.'),
 (3, 681098, 'Alquiler de inmuebles propios', 'Locación de inmuebles urbanos y rurales.', 'Intermediación inmobiliaria.'),
 (3, 691001, 'Servicios jurídicos', 'Estudios jurídicos.', 'Servicios notariales.'),
 (3, 692001, 'Servicios de contabilidad', 'Estudios contables y auditoría.', 'Servicios jurídicos.'),
 (3, 920009, 'Servicios de salas de juego', 'Salas de juegos y máquinas tragamonedas.', 'Loterías oficiales.'),
 (3, 960201, 'Servicios de peluquería', 'Peluquerías y barberías.', 'Centros de estética médica.');

-- ---------------------------------------------------------------- rates per activity and year
-- Base rates of 2015; every year 2015 to 2027 repeats them with the same percentage and the
-- minimum and per-unit amounts scaled by the factor of the year (rounded to whole pesos).
-- MontoxUnidad and Maximo: per-unit minimum that applies when the units exceed Maximo.
WITH RECURSIVE
anios(AnioDDJJ) AS (
    SELECT 2015 UNION ALL SELECT AnioDDJJ + 1 FROM anios WHERE AnioDDJJ < 2027
),
factor(AnioDDJJ, F) AS (VALUES
    (2015, 1.00), (2016, 1.35), (2017, 1.70), (2018, 2.20), (2019, 3.20), (2020, 4.30),
    (2021, 6.00), (2022, 9.00), (2023, 18.00), (2024, 60.00), (2025, 90.00), (2026, 115.00),
    (2027, 135.00)
),
base(Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo) AS (VALUES
    -- list 1
    (1110, 1, 1.00, 100, 0, 0),
    (1120, 1, 1.00, 100, 0, 0),
    (1130, 1, 1.00, 100, 0, 0),
    (1210, 1, 2.50, 120, 0, 0),
    (2010, 1, 1.50, 120, 0, 0),
    (3110, 1, 1.50, 100, 0, 0),
    (3120, 1, 1.50, 120, 0, 0),
    (3130, 1, 1.50, 120, 0, 0),
    (3310, 1, 1.50, 100, 0, 0),
    (3810, 1, 1.50, 100, 0, 0),
    (4110, 1, 4.00, 400, 0, 0),
    (5000, 1, 2.50, 150, 0, 0),
    (5000, 2, 1.50, 150, 0, 0),
    (6110, 1, 3.00, 200, 0, 0),
    (6110, 2, 1.50, 150, 0, 0),
    (6120, 1, 2.00, 200, 0, 0),
    (6210, 1, 3.50, 100, 0, 0),
    (6210, 2, 2.00, 80, 0, 0),
    (6220, 1, 3.00, 100, 0, 0),
    (6230, 1, 3.50, 120, 0, 0),
    (6240, 1, 3.50, 120, 0, 0),
    (6250, 1, 3.00, 300, 0, 0),
    (6250, 2, 2.00, 200, 0, 0),
    (6260, 1, 3.00, 300, 0, 0),
    (6310, 1, 3.50, 150, 0, 0),
    (6320, 1, 3.00, 200, 25, 8),
    (7110, 1, 2.00, 150, 0, 0),
    (7120, 1, 2.00, 100, 60, 1),
    (7200, 1, 5.00, 400, 0, 0),
    (8100, 1, 6.00, 1000, 0, 0),
    (8100, 2, 7.50, 1000, 0, 0),
    (8200, 1, 4.00, 500, 0, 0),
    (8310, 1, 3.50, 120, 0, 0),
    (8320, 1, 3.50, 100, 0, 0),
    (9410, 1, 10.00, 1500, 120, 10),
    (9510, 1, 3.00, 100, 0, 0),
    (9520, 1, 3.00, 80, 0, 0),
    -- list 2
    (11110, 1, 1.00, 100, 0, 0),
    (11120, 1, 1.00, 100, 0, 0),
    (12110, 1, 1.00, 100, 0, 0),
    (12120, 1, 1.00, 100, 0, 0),
    (14010, 1, 2.50, 120, 0, 0),
    (141100, 1, 1.50, 120, 0, 0),
    (154110, 1, 1.50, 100, 0, 0),
    (152020, 1, 1.50, 120, 0, 0),
    (155490, 1, 1.50, 120, 0, 0),
    (201000, 1, 1.50, 100, 0, 0),
    (289990, 1, 1.50, 100, 0, 0),
    (401110, 1, 4.00, 400, 0, 0),
    (401300, 1, 4.00, 400, 0, 0),
    (452100, 1, 2.50, 150, 0, 0),
    (452100, 2, 1.50, 150, 0, 0),
    (452200, 1, 2.50, 200, 0, 0),
    (501110, 1, 3.00, 300, 0, 0),
    (501210, 1, 3.50, 200, 0, 0),
    (505000, 1, 3.00, 300, 0, 0),
    (505000, 2, 2.00, 200, 0, 0),
    (512110, 1, 2.00, 200, 0, 0),
    (512220, 1, 3.00, 200, 0, 0),
    (512220, 2, 1.50, 150, 0, 0),
    (521110, 1, 3.50, 500, 0, 0),
    (521110, 2, 2.00, 300, 0, 0),
    (521110, 3, 1.00, 200, 0, 0),
    (521200, 1, 3.50, 100, 0, 0),
    (521200, 2, 2.00, 80, 0, 0),
    (522110, 1, 3.00, 100, 0, 0),
    (523310, 1, 3.50, 120, 0, 0),
    (523610, 1, 3.50, 120, 0, 0),
    (551210, 1, 3.00, 200, 25, 8),
    (552110, 1, 3.50, 150, 0, 0),
    (552120, 1, 3.50, 120, 0, 0),
    (602210, 1, 2.00, 100, 60, 1),
    (602300, 1, 2.00, 150, 0, 0),
    (642020, 1, 5.00, 400, 0, 0),
    (652110, 1, 6.00, 1000, 0, 0),
    (652110, 2, 7.50, 1000, 0, 0),
    (660100, 1, 4.00, 500, 0, 0),
    (701010, 1, 3.50, 100, 0, 0),
    (741100, 1, 3.50, 120, 0, 0),
    (741200, 1, 3.50, 120, 0, 0),
    (924910, 1, 10.00, 1500, 120, 10),
    (930200, 1, 3.00, 80, 0, 0),
    -- list 3
    (11111, 1, 1.00, 100, 0, 0),
    (11112, 1, 1.00, 100, 0, 0),
    (11211, 1, 1.00, 100, 0, 0),
    (11291, 1, 1.00, 100, 0, 0),
    (14113, 1, 1.00, 100, 0, 0),
    (14121, 1, 1.00, 100, 0, 0),
    (16112, 1, 2.50, 120, 0, 0),
    (81001, 1, 1.50, 120, 0, 0),
    (107121, 1, 1.50, 100, 0, 0),
    (105020, 1, 1.50, 120, 0, 0),
    (110492, 1, 1.50, 120, 0, 0),
    (161001, 1, 1.50, 100, 0, 0),
    (259999, 1, 1.50, 100, 0, 0),
    (351311, 1, 4.00, 400, 0, 0),
    (410011, 1, 2.50, 150, 0, 0),
    (410011, 2, 1.50, 150, 0, 0),
    (421001, 1, 2.50, 200, 0, 0),
    (451111, 1, 3.00, 300, 0, 0),
    (451211, 1, 3.50, 200, 0, 0),
    (473001, 1, 3.00, 300, 0, 0),
    (473001, 2, 2.00, 200, 0, 0),
    (462131, 1, 2.00, 200, 0, 0),
    (463191, 1, 3.00, 200, 0, 0),
    (463191, 2, 1.50, 150, 0, 0),
    (471121, 1, 3.50, 500, 0, 0),
    (471121, 2, 2.00, 300, 0, 0),
    (471121, 3, 1.00, 200, 0, 0),
    (471191, 1, 3.50, 100, 0, 0),
    (471191, 2, 2.00, 80, 0, 0),
    (472111, 1, 3.00, 100, 0, 0),
    (477101, 1, 3.50, 120, 0, 0),
    (475201, 1, 3.50, 120, 0, 0),
    (551021, 1, 3.00, 200, 25, 8),
    (561011, 1, 3.50, 150, 0, 0),
    (561014, 1, 3.50, 120, 0, 0),
    (492181, 1, 2.00, 100, 60, 1),
    (492299, 1, 2.00, 150, 0, 0),
    (612001, 1, 5.00, 400, 0, 0),
    (641941, 1, 6.00, 1000, 0, 0),
    (641941, 2, 7.50, 1000, 0, 0),
    (651111, 1, 4.00, 500, 0, 0),
    (681098, 1, 3.50, 100, 0, 0),
    (691001, 1, 3.50, 120, 0, 0),
    (692001, 1, 3.50, 120, 0, 0),
    (920009, 1, 10.00, 1500, 120, 10),
    (960201, 1, 3.00, 80, 0, 0)
)
INSERT INTO AlicuotasxActividad (AnioDDJJ, Actividad, Alicuota, Importe, MontoMinimo, MontoxUnidad, Maximo)
SELECT a.AnioDDJJ, b.Actividad, b.Alicuota, b.Importe,
       CAST(ROUND(b.MontoMinimo * f.F) AS INTEGER) * 1.0,
       CAST(ROUND(b.MontoxUnidad * f.F) AS INTEGER) * 1.0,
       b.Maximo * 1.0
FROM anios a
JOIN factor f ON f.AnioDDJJ = a.AnioDDJJ
CROSS JOIN base b;

-- ---------------------------------------------------------------- due dates and interest
-- The advance of month m is due on the 15th of month m + 1 (the advance of December on
-- 15 January of the next year), moved to the following Monday when the 15th is a Saturday or
-- a Sunday. PorcInteres is the monthly interest percentage of the calendar month of FechaVto.
WITH RECURSIVE
anios(AnioAnticipo) AS (
    SELECT 2015 UNION ALL SELECT AnioAnticipo + 1 FROM anios WHERE AnioAnticipo < 2027
),
meses(Anticipo) AS (
    SELECT 1 UNION ALL SELECT Anticipo + 1 FROM meses WHERE Anticipo < 12
),
tasas(AnioAnticipo, PorcInteres) AS (VALUES
    (2015, 2.00), (2016, 2.00), (2017, 2.50), (2018, 2.50), (2019, 3.00), (2020, 3.00),
    (2021, 3.00), (2022, 3.50), (2023, 4.00), (2024, 4.00), (2025, 3.00), (2026, 3.00),
    (2027, 3.00)
),
base AS (
    SELECT a.AnioAnticipo, m.Anticipo,
           date(printf('%04d-%02d-15', a.AnioAnticipo, m.Anticipo), '+1 month') AS Dia15
    FROM anios a CROSS JOIN meses m
)
INSERT INTO Vencimientos (AnioAnticipo, Anticipo, FechaVto, PorcInteres)
SELECT b.AnioAnticipo, b.Anticipo,
       CASE strftime('%w', b.Dia15)
            WHEN '6' THEN date(b.Dia15, '+2 days')
            WHEN '0' THEN date(b.Dia15, '+1 day')
            ELSE b.Dia15 END,
       t.PorcInteres
FROM base b JOIN tasas t ON t.AnioAnticipo = b.AnioAnticipo;
