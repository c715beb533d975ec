-- Typical flat of the building: master bathroom, second bathroom, kitchen
-- and laundry (22 fixture units), fed at a given pressure from the riser
-- through a pressure-reducing valve at its entrance.  The entrance pipe and
-- the laundry pipe keep the diameters the designer chose.
INSERT INTO DatosGenerales (Proyecto, Calculista, Cliente, Fecha, Comentario, OpcionUsoPiezas, OpcionPresionInicial, Valor1, Valor2, Valor3, Velocidad, OpcionDiametro, DiametroMinimo, OpcionPerdidas, CoeficienteC, OpcionPresionM, PresionM, Ubicacion) VALUES ('Edificio Residencial - Apartamento Tipo', 'Ing. María Fernanda Rivas', 'Inversiones Altamira C.A.', '19/06/2024', 'Distribución interna del apartamento tipo.', 0, 1, 7.0, 24.0, 3.0, 1.5, 2, 1, 0, 140.0, 0, 0.0, 'Av. Principal de Los Palos Grandes, Caracas');
INSERT INTO DatosRamales VALUES (1, 'M', 'A', 2.0, 0, 4.0, 'Entrada del apartamento con válvula reductora', '1', NULL, 0, 2);
INSERT INTO DatosRamales VALUES (2, 'A', 'B', 5.0, 0, 0.0, 'Cocina', NULL, NULL, 2, 2);
INSERT INTO DatosRamales VALUES (3, 'B', 'C', 3.5, 0, 0.0, 'Lavadero', '1', NULL, 2, 1);
INSERT INTO DatosRamales VALUES (4, 'A', 'D', 6.0, 0, 0.0, 'Pasillo de las habitaciones', NULL, NULL, 0, 2);
INSERT INTO DatosRamales VALUES (5, 'D', 'E', 3.0, 0, 0.0, 'Baño principal', NULL, NULL, 2, 2);
INSERT INTO DatosRamales VALUES (6, 'D', 'F', 4.5, 0, 0.0, 'Baño secundario', NULL, NULL, 1, 2);
INSERT INTO DatosNodos VALUES (1, 'M', 0.3);
INSERT INTO DatosNodos VALUES (2, 'A', 0.3);
INSERT INTO DatosNodos VALUES (3, 'B', 1.0);
INSERT INTO DatosNodos VALUES (4, 'C', 1.0);
INSERT INTO DatosNodos VALUES (5, 'D', 0.3);
INSERT INTO DatosNodos VALUES (6, 'E', 2.0);
INSERT INTO DatosNodos VALUES (7, 'F', 2.0);
INSERT INTO DatosPiezas VALUES (2, 7, 'FREGADERO', 2.0, 1, 1);
INSERT INTO DatosPiezas VALUES (2, 9, 'LAVAPLATOS AUTOMÁTICO', 2.0, 1, 2);
INSERT INTO DatosPiezas VALUES (3, 2, 'BATEA', 3.0, 1, 1);
INSERT INTO DatosPiezas VALUES (3, 12, 'LAVADORA AUTOMÁTICA', 2.0, 1, 2);
INSERT INTO DatosPiezas VALUES (5, 16, 'SALA DE BAÑO CON WC DE TANQUE', 6.0, 1, 1);
INSERT INTO DatosPiezas VALUES (5, 3, 'BIDET', 1.0, 1, 2);
INSERT INTO DatosPiezas VALUES (6, 16, 'SALA DE BAÑO CON WC DE TANQUE', 6.0, 1, 1);
INSERT INTO DatosConexiones VALUES (1, 3, 'LLAVE DE COMPUERTA ABIERTA', 0.15, 1, 1, 1);
INSERT INTO DatosConexiones VALUES (1, 5, 'CODO DE 90 GRADOS', 0.64, 1, 1, 2);
INSERT INTO DatosConexiones VALUES (2, 5, 'CODO DE 90 GRADOS', 0.64, 3, 1, 1);
INSERT INTO DatosConexiones VALUES (2, 11, 'TEE NORMAL (SALIDA LATERAL)', 1.37, 1, 1, 2);
INSERT INTO DatosConexiones VALUES (3, 5, 'CODO DE 90 GRADOS', 0.64, 2, 1, 1);
INSERT INTO DatosConexiones VALUES (4, 5, 'CODO DE 90 GRADOS', 0.64, 2, 1, 1);
INSERT INTO DatosConexiones VALUES (4, 10, 'TEE NORMAL (PASO DIRECTO)', 0.4, 1, 1, 2);
INSERT INTO DatosConexiones VALUES (5, 5, 'CODO DE 90 GRADOS', 0.64, 4, 1, 1);
INSERT INTO DatosConexiones VALUES (5, 3, 'LLAVE DE COMPUERTA ABIERTA', 0.15, 1, 1, 2);
INSERT INTO DatosConexiones VALUES (6, 5, 'CODO DE 90 GRADOS', 0.64, 4, 1, 1);
INSERT INTO DatosConexiones VALUES (6, 3, 'LLAVE DE COMPUERTA ABIERTA', 0.15, 1, 1, 2);
INSERT INTO ImgPiezas VALUES (2, 1, archivo('catalogo/fotos/p02.bmp'));
INSERT INTO ImgPiezas VALUES (3, 1, archivo('catalogo/fotos/p03.bmp'));
INSERT INTO ImgPiezas VALUES (7, 1, archivo('catalogo/fotos/p07.bmp'));
INSERT INTO ImgPiezas VALUES (9, 1, archivo('catalogo/fotos/p09.bmp'));
INSERT INTO ImgPiezas VALUES (12, 1, archivo('catalogo/fotos/p12.bmp'));
INSERT INTO ImgPiezas VALUES (16, 1, archivo('catalogo/fotos/p16.bmp'));
INSERT INTO ImgConexiones VALUES (3, 1, archivo('catalogo/fotos/c03.bmp'));
INSERT INTO ImgConexiones VALUES (5, 1, archivo('catalogo/fotos/c05.bmp'));
INSERT INTO ImgConexiones VALUES (10, 1, archivo('catalogo/fotos/c10.bmp'));
INSERT INTO ImgConexiones VALUES (11, 1, archivo('catalogo/fotos/c11.bmp'));
