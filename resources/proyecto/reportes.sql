-- Report tables of the work database Proyecto.mdb (template
-- ProyectoReportes.orv, made of the project tables above and these): the
-- fixtures and fittings of every branch, each saying whether the project
-- keeps a picture for its key, and the picture of each key placed, once,
-- for the reports that show them row by row (joined by key on the page).
CREATE TABLE ImprePiezasRamales (
  Ramal INTEGER,
  Clave INTEGER,
  Pieza TEXT,
  UnidadesGasto REAL,
  Cantidad INTEGER,
  ExisteFoto INTEGER
);

CREATE TABLE ImpreConexionesRamales (
  Ramal INTEGER,
  Clave INTEGER,
  Conexion TEXT,
  LongitudEquivalente REAL,
  Cantidad INTEGER,
  OpcionAutomatico INTEGER,
  ExisteFoto INTEGER
);

CREATE TABLE FotosPiezasRamales (
  Clave INTEGER,
  Foto BLOB
);

CREATE TABLE FotosConexionesRamales (
  Clave INTEGER,
  Foto BLOB
);
