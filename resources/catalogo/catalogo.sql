-- Catalogue of sanitary fixtures and fittings (BD_Piezas_Conexiones.mdb),
-- template BDPiezasConexiones.orv.  Yes/no columns hold 0 or 1; Foto holds
-- the whole bytes of a BMP file (Null when none).
--
-- Fixtures 1 to 21 are fixed (21 is the sub-branch entry).  Keys 1 to 14
-- and 20 are the fixtures the quick-add buttons of the fixtures screen
-- place, each named as its button's tool-tip names it; 15 to 19 are other
-- common fixtures; 22 is the bathroom with a flush-valve WC, an ordinary
-- entry past the fixed ones.  Their fixture units are those of the usual sanitary
-- norm for the design of water supply in buildings: private and public
-- use, total demand and cold or hot water alone (the pantry sink, 8, is
-- taken as a kitchen sink in private use and a little less in public use).
--
-- Fittings 1 to 11 are automatic: the analysis takes their equivalent
-- length from its own table by the branch's diameter, so the stored length
-- is only indicative (the 3/4" value).  Fitting 12 is the special fitting
-- whose name and length are typed when it is placed.

CREATE TABLE Piezas (
  ClavePieza INTEGER NOT NULL UNIQUE,
  NombrePieza TEXT,
  PrivadoTotal REAL,
  PrivadoFriaCaliente REAL,
  PublicoTotal REAL,
  PublicoFriaCaliente REAL,
  ExisteFoto INTEGER,
  Foto BLOB
);

CREATE TABLE Conexiones (
  ClaveConexion INTEGER NOT NULL UNIQUE,
  NombreConexion TEXT,
  LongitudEquivalente REAL,
  Automatico INTEGER,
  ExisteFoto INTEGER,
  Foto BLOB
);

INSERT INTO Piezas VALUES (1, 'BAÑERA', 2, 1.5, 4, 3, 1, archivo('catalogo/fotos/p01.bmp'));
INSERT INTO Piezas VALUES (2, 'BATEA', 3, 2, 4, 3, 1, archivo('catalogo/fotos/p02.bmp'));
INSERT INTO Piezas VALUES (3, 'BIDET', 1, 0.75, 2, 1.5, 1, archivo('catalogo/fotos/p03.bmp'));
INSERT INTO Piezas VALUES (4, 'DUCHA', 2, 1.5, 4, 3, 1, archivo('catalogo/fotos/p04.bmp'));
INSERT INTO Piezas VALUES (5, 'EXCUSADO DE TANQUE', 3, 3, 5, 5, 1, archivo('catalogo/fotos/p05.bmp'));
INSERT INTO Piezas VALUES (6, 'EXCUSADO DE VÁLVULA', 6, 6, 10, 10, 1, archivo('catalogo/fotos/p06.bmp'));
INSERT INTO Piezas VALUES (7, 'FREGADERO', 2, 1.5, 4, 3, 1, archivo('catalogo/fotos/p07.bmp'));
INSERT INTO Piezas VALUES (8, 'FREGADERO PANTRY', 2, 1.5, 3, 2, 1, archivo('catalogo/fotos/p08.bmp'));
INSERT INTO Piezas VALUES (9, 'LAVAPLATOS AUTOMÁTICO', 2, 1.5, 4, 3, 1, archivo('catalogo/fotos/p09.bmp'));
INSERT INTO Piezas VALUES (10, 'LAVAMANOS', 1, 0.75, 2, 1.5, 1, archivo('catalogo/fotos/p10.bmp'));
INSERT INTO Piezas VALUES (11, 'LAVAMOPAS', 3, 2, 4, 3, 1, archivo('catalogo/fotos/p11.bmp'));
INSERT INTO Piezas VALUES (12, 'LAVADORA AUTOMÁTICA', 2, 1.5, 4, 3, 1, archivo('catalogo/fotos/p12.bmp'));
INSERT INTO Piezas VALUES (13, 'URINARIO DE TANQUE', 3, 3, 3, 3, 1, archivo('catalogo/fotos/p13.bmp'));
INSERT INTO Piezas VALUES (14, 'URINARIO DE VÁLVULA', 5, 5, 5, 5, 1, archivo('catalogo/fotos/p14.bmp'));
INSERT INTO Piezas VALUES (15, 'BEBEDERO', 1, 1, 2, 2, 1, archivo('catalogo/fotos/p15.bmp'));
INSERT INTO Piezas VALUES (16, 'SALA DE BAÑO CON WC DE TANQUE', 6, 4.5, 8, 6, 1, archivo('catalogo/fotos/p16.bmp'));
INSERT INTO Piezas VALUES (17, 'MEDIO BAÑO CON WC DE TANQUE', 4, 3.5, 6, 5, 1, archivo('catalogo/fotos/p17.bmp'));
INSERT INTO Piezas VALUES (18, 'DUCHA DE VESTUARIO', 2, 1.5, 4, 3, 1, archivo('catalogo/fotos/p18.bmp'));
INSERT INTO Piezas VALUES (19, 'FREGADERO DE RESTAURANTE', 4, 3, 4, 3, 1, archivo('catalogo/fotos/p19.bmp'));
INSERT INTO Piezas VALUES (20, 'CONEXIÓN MANGUERA', 2, 2, 3, 3, 1, archivo('catalogo/fotos/p20.bmp'));
INSERT INTO Piezas VALUES (21, 'SUB-RAMAL', 0, 0, 0, 0, 1, archivo('catalogo/fotos/p21.bmp'));
INSERT INTO Piezas VALUES (22, 'SALA DE BAÑO CON WC DE VÁLVULA', 8, 6, 10, 8, 1, archivo('catalogo/fotos/p22.bmp'));

INSERT INTO Conexiones VALUES (1, 'LLAVE DE PASO ABIERTA', 6.7, 1, 1, archivo('catalogo/fotos/c01.bmp'));
INSERT INTO Conexiones VALUES (2, 'LLAVE DE ANGULO ABIERTA', 3.66, 1, 1, archivo('catalogo/fotos/c02.bmp'));
INSERT INTO Conexiones VALUES (3, 'LLAVE DE COMPUERTA ABIERTA', 0.15, 1, 1, archivo('catalogo/fotos/c03.bmp'));
INSERT INTO Conexiones VALUES (4, 'CODO DE 45 GRADOS', 0.31, 1, 1, archivo('catalogo/fotos/c04.bmp'));
INSERT INTO Conexiones VALUES (5, 'CODO DE 90 GRADOS', 0.64, 1, 1, archivo('catalogo/fotos/c05.bmp'));
INSERT INTO Conexiones VALUES (6, 'CODO DE 90 GRADOS MEDIO', 0.55, 1, 1, archivo('catalogo/fotos/c06.bmp'));
INSERT INTO Conexiones VALUES (7, 'CODO DE 90 GRADOS LARGO', 0.40, 1, 1, archivo('catalogo/fotos/c07.bmp'));
INSERT INTO Conexiones VALUES (8, 'CODO DE 90 GRADOS RECTO', 1.37, 1, 1, archivo('catalogo/fotos/c08.bmp'));
INSERT INTO Conexiones VALUES (9, 'CODO DE 180 GRADOS', 1.53, 1, 1, archivo('catalogo/fotos/c09.bmp'));
INSERT INTO Conexiones VALUES (10, 'TEE NORMAL (PASO DIRECTO)', 0.40, 1, 1, archivo('catalogo/fotos/c10.bmp'));
INSERT INTO Conexiones VALUES (11, 'TEE NORMAL (SALIDA LATERAL)', 1.37, 1, 1, archivo('catalogo/fotos/c11.bmp'));
INSERT INTO Conexiones VALUES (12, 'CONEXIÓN ESPECIAL', 0, 0, 1, archivo('catalogo/fotos/c12.bmp'));
