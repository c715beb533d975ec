-- Report tables of the work database Proyecto.mdb (template
-- ProyectoReportes.orv, made of the project tables above and these): the
-- fixtures and fittings of every branch, each with the picture the project
-- keeps for its key, for the reports that show them row by row.
CREATE TABLE ImprePiezasRamales (
  Ramal INTEGER,
  Clave INTEGER,
  Pieza TEXT,
  UnidadesGasto REAL,
  Cantidad INTEGER,
  ExisteFoto INTEGER,
  Foto BLOB
);

CREATE TABLE ImpreConexionesRamales (
  Ramal INTEGER,
  Clave INTEGER,
  Conexion TEXT,
  LongitudEquivalente REAL,
  Cantidad INTEGER,
  OpcionAutomatico INTEGER,
  ExisteFoto INTEGER,
  Foto BLOB
);
