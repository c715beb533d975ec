-- Trabajo.orv: work database of the building reports (Trabajo.mdb).
-- Every table is emptied and refilled by the report that uses it.
CREATE TABLE DatosGenerales (
  Proyecto TEXT, Ubicacion TEXT, Calculista TEXT, Fecha TEXT, Comentario TEXT,
  Empresa TEXT, FormatoColor INTEGER, Titulo1 TEXT, Titulo2 TEXT, Version TEXT, Opcion1 INTEGER,
  AlturaTanque REAL, OpcionPresionInicial INTEGER, Valor1 REAL, Valor2 REAL, Valor3 REAL,
  PresionMinima REAL, Caudal REAL, NodoDesfaborable TEXT, Monto1 REAL
);
CREATE TABLE ImpreUnidadesGasto (
  Numero INTEGER, Nodoj TEXT, NodoI TEXT, Descripcion TEXT, Cantidad INTEGER,
  PorPieza REAL, SubTotal REAL, Total REAL, Gasto REAL, Final INTEGER,
  -- printing aids: the branch number where the grid shows it, the labels of
  -- the row's branch on every row of its block, and its first row; the
  -- number of the row's branch on every row of its block (the block's group)
  Ramal INTEGER, RamalNodoj TEXT, RamalNodoI TEXT, Inicio INTEGER, NumeroRamal INTEGER
);
CREATE TABLE ImpreLongitudesEquivalentes (
  Numero INTEGER, NodoI TEXT, Nodoj TEXT, Descripcion TEXT, Diametro TEXT,
  Cantidad REAL, PorPieza REAL, SubTotal REAL, Total REAL, Final INTEGER,
  Ramal INTEGER, RamalNodoI TEXT, RamalNodoj TEXT, Inicio INTEGER, NumeroRamal INTEGER
);
CREATE TABLE ImprePresiones (
  Numero INTEGER, NodoI TEXT, Nodoj TEXT, Caudal REAL, Diametro TEXT, longitudReal REAL,
  LongitudEquivalente REAL, LongitudTotal REAL, Velocidad REAL, PerdidaUnitaria REAL,
  PerdidaTotal REAL, CotaP_Atras REAL, CotaP_Adelante REAL, RestaCotas REAL, ValvulaR REAL,
  CargaDisponible REAL, TipoReporte TEXT,
  -- marks of the results screen: the branch ends at the critical node, its
  -- end pressure is negative, or above the project's maximum
  Critico INTEGER, Negativa INTEGER, PresionAlta INTEGER
);
CREATE TABLE ImpreComputosPiezas (Descripcion TEXT, Cantidad INTEGER);
CREATE TABLE ImpreComputosConexiones (Descripcion TEXT, Cantidad INTEGER);
CREATE TABLE ImpreComputosReducciones (Descripcion TEXT, Cantidad INTEGER);
CREATE TABLE ImpreComputosTuberias (Descripcion TEXT, Cantidad REAL);
CREATE TABLE TanqueHidroneumatico (
  Metodo TEXT, Caudal REAL, Porcentaje REAL, Dotacion REAL, NumeroPiezas INTEGER,
  FactorPeerlees REAL, NumeroMetodo INTEGER, PresionMinima REAL, PresionMaxima REAL,
  Arranques REAL, Succion REAL, OpcionK REAL, QB REAL, VolumenTotal REAL, VolumenMinimo REAL,
  VolumenUtil REAL, VolumenMaximo REAL, PotenciaBomba REAL, PotenciaMotor REAL
);
-- The pre-sizing report's own rows: the pre-sizing grid of the results
-- screen (fixture units, probable flow, theoretical and assumed diameter
-- with their velocities, branch comment).
CREATE TABLE ImprePredimensionado (
  Numero INTEGER, NodoI TEXT, Nodoj TEXT, UnidadesGasto REAL, Caudal REAL,
  DiametroTeorico TEXT, VelocidadTeorica REAL, DiametroAsumido TEXT, VelocidadAsumida REAL,
  Comentario TEXT,
  -- the assumed diameter differs from the theoretical one
  DiametroCambiado INTEGER
);
