-- Tables of a town network file (*.acu) and of its template Malla.orv, which
-- also serves as the report work database Datos.mdb.  The column Usuario of
-- Generales is filled only in that work copy (the user printing the data).

CREATE TABLE Generales (
  Proyecto TEXT,
  Ubicacion TEXT,
  Calculista TEXT,
  Fecha TEXT,
  Comentario TEXT,
  OpcionConsumo INTEGER,
  OpcionDiametro INTEGER,
  C INTEGER,
  CasoPorcentaje INTEGER,
  DeltaPorcentaje REAL,
  FactorQMax REAL,
  FactorIncendio REAL,
  LitrosIncendio REAL,
  NumeroTramos INTEGER,
  Usuario TEXT
);

CREATE TABLE Tramos (
  Numero INTEGER,
  Inicio TEXT,
  Final TEXT,
  Longitud REAL,
  Diametro REAL,
  CoeficienteC INTEGER,
  Demanda REAL
);

CREATE TABLE Nodos (
  Numero INTEGER,
  Nodos TEXT,
  ConsumoMedio REAL,
  CotaTerreno REAL,
  CotaBombaEstanque REAL
);
