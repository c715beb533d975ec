-- Tables of a building project file (*.plm) and of its template Proyecto.orv,
-- which also serves as the report work database Proyecto.mdb.
-- Yes/no columns hold 0 or 1.

CREATE TABLE DatosGenerales (
  Proyecto TEXT,
  Calculista TEXT,
  Cliente TEXT,
  Fecha TEXT,
  Comentario TEXT,
  OpcionUsoPiezas INTEGER,
  OpcionPresionInicial INTEGER,
  Valor1 REAL,
  Valor2 REAL,
  Valor3 REAL,
  Velocidad REAL,
  OpcionDiametro INTEGER,
  DiametroMinimo INTEGER,
  OpcionPerdidas INTEGER,
  CoeficienteC REAL,
  OpcionPresionM INTEGER,
  PresionM REAL,
  Ubicacion TEXT,
  FormatoColor INTEGER,
  Empresa TEXT,
  Titulo TEXT
);

CREATE TABLE DatosRamales (
  Numero INTEGER,
  NodoI TEXT,
  Nodoj TEXT,
  longitudReal REAL,
  "OpcionDiseño" INTEGER,
  ValvulaR REAL,
  Comentario TEXT,
  Predimensionado TEXT,
  Reduccion TEXT,
  NPiezas INTEGER,
  NConexiones INTEGER
);

CREATE TABLE DatosNodos (
  Numero INTEGER,
  Nodo TEXT,
  CotaPiso REAL
);

CREATE TABLE DatosPiezas (
  Ramal INTEGER,
  Clave INTEGER,
  Pieza TEXT,
  UnidadesGasto REAL,
  Cantidad INTEGER,
  Posicion INTEGER
);

CREATE TABLE DatosConexiones (
  Ramal INTEGER,
  Clave INTEGER,
  Conexion TEXT,
  LongitudEquivalente REAL,
  Cantidad INTEGER,
  OpcionAutomatico INTEGER,
  Posicion INTEGER
);

CREATE TABLE ImgPiezas (
  Clave INTEGER,
  ExisteFoto INTEGER,
  Foto BLOB
);

CREATE TABLE ImgConexiones (
  Clave INTEGER,
  ExisteFoto INTEGER,
  Foto BLOB
);

CREATE INDEX DatosRamalesNumero ON DatosRamales (Numero);
CREATE INDEX DatosNodosNumero ON DatosNodos (Numero);
CREATE INDEX DatosPiezasRamal ON DatosPiezas (Ramal, Posicion);
CREATE INDEX DatosConexionesRamal ON DatosConexiones (Ramal, Posicion);
