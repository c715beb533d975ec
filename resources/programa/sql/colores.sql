-- BDColores.orv: the colours offered by the program, as stored colour
-- values (&H00BBGGRR) with their red, green and blue parts.
CREATE TABLE Colores (
  Numero INTEGER PRIMARY KEY, Nombre TEXT NOT NULL,
  Rojo INTEGER NOT NULL, Verde INTEGER NOT NULL, Azul INTEGER NOT NULL, Valor INTEGER NOT NULL
);
INSERT INTO Colores (Numero, Nombre, Rojo, Verde, Azul, Valor) VALUES
  (1, 'Blanco', 255, 255, 255, 16777215),
  (2, 'Negro', 0, 0, 0, 0),
  (3, 'Crema de Ayuda', 255, 244, 214, 14087423),
  (4, 'Verde Claro', 202, 255, 227, 14942154),
  (5, 'Rosa Claro', 255, 225, 225, 14803455),
  (6, 'Azul Claro', 213, 227, 244, 16049109),
  (7, 'Lila Claro', 240, 225, 255, 16769520),
  (8, 'Amarillo Pálido', 255, 255, 234, 15400959),
  (9, 'Rojo', 255, 0, 0, 255),
  (10, 'Verde', 0, 128, 0, 32768),
  (11, 'Azul', 0, 0, 255, 16711680),
  (12, 'Gris', 128, 128, 128, 8421504),
  (13, 'Rosa de Diámetros', 251, 225, 225, 14803451),
  (14, 'Azul Marino', 0, 0, 128, 8388608);
