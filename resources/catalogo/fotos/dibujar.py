#!/usr/bin/env python3
"""Draws the small pictures of the catalogue's fixed entries as 24-bit BMP
files (64 x 48 pixels): one pictogram per fixture (p01..p22) and per fitting
(c01..c12).  Run it from this folder after changing a drawing; the BMP files
are kept beside it so that the build needs nothing but the files."""
import math
import struct

W, H = 64, 48
FONDO = (250, 250, 246)
PORCELANA = (255, 255, 255)
CONTORNO = (60, 70, 90)
METAL = (150, 160, 175)
TUBO = (90, 130, 190)
AGUA = (70, 150, 230)
BRONCE = (190, 140, 60)
ROJO = (200, 60, 60)


class Lienzo:
    def __init__(self):
        self.p = [[FONDO for _ in range(W)] for _ in range(H)]

    def punto(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c, borde=CONTORNO):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                en_borde = borde and (y in (int(y0), int(y1)) or x in (int(x0), int(x1)))
                self.punto(x, y, borde if en_borde else c)

    def elipse(self, cx, cy, rx, ry, c, borde=CONTORNO, mitad=None):
        for y in range(H):
            for x in range(W):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if mitad == 'abajo' and y < cy:
                    continue
                if mitad == 'arriba' and y > cy:
                    continue
                if d <= 1.0:
                    interior = ((x - cx) / max(rx - 1.2, 0.5)) ** 2 + ((y - cy) / max(ry - 1.2, 0.5)) ** 2
                    self.punto(x, y, c if (interior <= 1.0 or not borde) else borde)

    def linea(self, x0, y0, x1, y1, c, grosor=1.0):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            r = grosor / 2.0
            for dy in range(-int(r) - 1, int(r) + 2):
                for dx in range(-int(r) - 1, int(r) + 2):
                    if dx * dx + dy * dy <= r * r + 0.25:
                        self.punto(x + dx, y + dy, c)

    def arco(self, cx, cy, r, a0, a1, c, grosor):
        pasos = 40
        for i in range(pasos):
            t0 = math.radians(a0 + (a1 - a0) * i / pasos)
            t1 = math.radians(a0 + (a1 - a0) * (i + 1) / pasos)
            self.linea(cx + r * math.cos(t0), cy - r * math.sin(t0),
                       cx + r * math.cos(t1), cy - r * math.sin(t1), c, grosor)

    def gotas(self, x0, y0, n=3):
        for i in range(n):
            self.linea(x0 + i * 5, y0, x0 + i * 5 - 1, y0 + 4, AGUA, 1.5)

    def guardar(self, nombre):
        fila = (W * 3 + 3) & ~3
        datos = bytearray()
        for y in range(H - 1, -1, -1):
            r = bytearray()
            for (cr, cg, cb) in self.p[y]:
                r += bytes((cb, cg, cr))
            r += b'\0' * (fila - W * 3)
            datos += r
        cabecera = struct.pack('<2sIHHI', b'BM', 54 + len(datos), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(datos), 2835, 2835, 0, 0)
        with open(nombre, 'wb') as f:
            f.write(cabecera + info + datos)


def grifo(l, x, y):
    l.linea(x, y, x, y - 6, METAL, 2)
    l.linea(x, y - 6, x + 6, y - 6, METAL, 2)


def wc(l, valvula=False):
    if valvula:
        l.linea(14, 4, 14, 22, METAL, 3)
        l.rect(10, 10, 18, 14, METAL)
    else:
        l.rect(8, 6, 24, 22, PORCELANA)
    l.elipse(36, 28, 18, 9, PORCELANA)
    l.elipse(36, 28, 11, 5, AGUA, borde=None)
    l.rect(28, 34, 42, 44, PORCELANA)


def lavamanos(l, cx=32, cy=22, rx=20, ry=14):
    l.elipse(cx, cy, rx, ry, PORCELANA, mitad='abajo')
    l.linea(cx - rx, cy, cx + rx, cy, CONTORNO, 1.5)
    l.elipse(cx, cy + 3, max(rx - 6, 3), max(ry - 6, 2), AGUA, borde=None, mitad="abajo")
    grifo(l, cx, cy - 1)
    l.rect(cx - 3, cy + ry, cx + 3, 46, PORCELANA)


def ducha(l):
    l.linea(10, 44, 10, 8, METAL, 2.5)
    l.linea(10, 8, 30, 8, METAL, 2.5)
    l.elipse(32, 12, 8, 4, METAL, mitad='abajo')
    for i in range(5):
        l.linea(26 + i * 3, 18, 22 + i * 4, 40, AGUA, 1.2)


def banera(l):
    l.rect(4, 20, 60, 38, PORCELANA)
    l.rect(8, 24, 56, 34, AGUA, borde=None)
    l.linea(10, 38, 8, 44, CONTORNO, 2)
    l.linea(54, 38, 56, 44, CONTORNO, 2)
    grifo(l, 50, 20)


def fregadero(l, dos=True):
    l.rect(4, 22, 60, 28, (220, 220, 210))
    l.rect(10, 28, 30, 40, METAL)
    if dos:
        l.rect(34, 28, 54, 40, METAL)
    grifo(l, 32, 22)


def bebedero(l):
    l.rect(20, 20, 44, 46, PORCELANA)
    l.elipse(32, 20, 12, 5, METAL)
    l.arco(30, 20, 6, 0, 150, AGUA, 1.5)


def urinario(l, valvula=False):
    l.elipse(32, 28, 12, 18, PORCELANA)
    l.elipse(32, 32, 7, 10, AGUA, borde=None)
    if valvula:
        l.linea(32, 2, 32, 10, METAL, 3)
    else:
        l.rect(24, 2, 40, 8, PORCELANA)


def lavadora(l, platos=False):
    l.rect(12, 4, 52, 46, PORCELANA)
    l.linea(12, 12, 52, 12, CONTORNO, 1)
    if platos:
        for i in range(4):
            l.linea(18, 18 + i * 6, 46, 18 + i * 6, METAL, 2)
    else:
        l.elipse(32, 29, 12, 12, (200, 220, 240))
        l.elipse(32, 29, 7, 7, AGUA, borde=None)


def subramal(l):
    l.linea(4, 24, 40, 24, TUBO, 5)
    l.linea(28, 24, 28, 44, TUBO, 5)
    l.linea(40, 24, 56, 12, ROJO, 2)
    l.linea(56, 12, 50, 12, ROJO, 2)
    l.linea(56, 12, 54, 18, ROJO, 2)


def llave(l, angulo=False, compuerta=False):
    if angulo:
        l.linea(4, 30, 32, 30, TUBO, 6)
        l.linea(32, 30, 32, 46, TUBO, 6)
    else:
        l.linea(2, 30, 62, 30, TUBO, 6)
    l.elipse(32, 30, 9, 8, BRONCE)
    l.linea(32, 22, 32, 10, METAL, 2.5)
    if compuerta:
        l.elipse(32, 9, 10, 3, ROJO)
    else:
        l.linea(24, 10, 40, 10, ROJO, 3)


def codo(l, grados, radio=14, grosor=7):
    if grados == 45:
        l.linea(4, 40, 30, 40, TUBO, grosor)
        l.linea(30, 40, 52, 18, TUBO, grosor)
    elif grados == 180:
        l.linea(4, 12, 40, 12, TUBO, grosor)
        l.arco(40, 24, 12, -90, 90, TUBO, grosor)
        l.linea(4, 36, 40, 36, TUBO, grosor)
    else:
        l.linea(4, 40, 48 - radio, 40, TUBO, grosor)
        l.arco(48 - radio, 40 - radio, radio, -90, 0, TUBO, grosor)
        l.linea(48, 40 - radio, 48, 4, TUBO, grosor)


def tee(l, lateral=False):
    l.linea(2, 30, 62, 30, TUBO, 7)
    l.linea(32, 30, 32, 6, TUBO, 7)
    flecha = ROJO
    if lateral:
        l.linea(10, 30, 30, 30, flecha, 2)
        l.linea(32, 28, 32, 12, flecha, 2)
    else:
        l.linea(8, 30, 56, 30, flecha, 2)


def especial(l):
    l.linea(2, 26, 62, 26, TUBO, 7)
    l.rect(22, 14, 42, 38, BRONCE)
    l.linea(27, 20, 37, 32, CONTORNO, 2)
    l.linea(37, 20, 27, 32, CONTORNO, 2)


# Keys 1 to 14 and 20 are those of the quick-add buttons of the fixtures
# screen, each button placing the fixture its tool-tip names; 21 is the
# sub-branch line; 22, the bathroom with a flush-valve WC, is an ordinary
# entry past the fixed ones.
piezas = {
    1: banera,
    2: lambda l: (l.rect(8, 18, 56, 44, (215, 215, 205)), l.rect(14, 22, 50, 36, AGUA, borde=None), grifo(l, 30, 18)),
    3: lambda l: (lavamanos(l, 32, 26, 14, 10), l.gotas(28, 8)),
    4: ducha,
    5: lambda l: wc(l),
    6: lambda l: wc(l, valvula=True),
    7: lambda l: fregadero(l),
    8: lambda l: pantry(l),
    9: lambda l: lavadora(l, platos=True),
    10: lambda l: lavamanos(l),
    11: lambda l: (l.rect(14, 26, 50, 46, (215, 215, 205)), grifo(l, 26, 24), l.gotas(30, 12)),
    12: lambda l: lavadora(l),
    13: lambda l: urinario(l),
    14: lambda l: urinario(l, valvula=True),
    15: bebedero,
    16: lambda l: (lavamanos(l, 14, 22, 10, 8), wc_pequeno(l), l.linea(58, 6, 58, 44, METAL, 2)),
    17: lambda l: (lavamanos(l, 16, 22, 12, 8), wc_pequeno(l)),
    18: lambda l: (ducha(l), l.rect(44, 30, 60, 46, (215, 215, 205))),
    19: lambda l: fregadero(l, dos=False),
    20: lambda l: (l.linea(4, 40, 40, 40, (70, 150, 70), 4), l.arco(40, 30, 10, -90, 90, (70, 150, 70), 4), grifo(l, 10, 30), l.gotas(44, 8)),
    21: subramal,
    22: lambda l: (lavamanos(l, 14, 22, 10, 8), wc_pequeno(l, valvula=True), l.linea(58, 6, 58, 44, METAL, 2)),
}


def pantry(l):
    # A small single bowl set in a counter, with a tall spout.
    l.rect(2, 24, 62, 30, (220, 220, 210))
    l.rect(22, 30, 42, 42, METAL)
    l.linea(32, 24, 32, 8, METAL, 2)
    l.linea(32, 8, 40, 8, METAL, 2)
    l.linea(40, 8, 40, 12, METAL, 2)
    l.gotas(39, 15, 1)


def wc_pequeno(l, valvula=False):
    if valvula:
        l.linea(34, 6, 34, 20, METAL, 3)
    else:
        l.rect(28, 6, 40, 18, PORCELANA)
    l.elipse(40, 28, 12, 7, PORCELANA)
    l.elipse(40, 28, 7, 3, AGUA, borde=None)
    l.rect(35, 33, 45, 44, PORCELANA)


conexiones = {
    1: lambda l: llave(l),
    2: lambda l: llave(l, angulo=True),
    3: lambda l: llave(l, compuerta=True),
    4: lambda l: codo(l, 45),
    5: lambda l: codo(l, 90),
    6: lambda l: codo(l, 90, radio=18),
    7: lambda l: codo(l, 90, radio=24),
    8: lambda l: codo(l, 90, radio=3),
    9: lambda l: codo(l, 180),
    10: lambda l: tee(l),
    11: lambda l: tee(l, lateral=True),
    12: especial,
}

for clave, dibujo in piezas.items():
    l = Lienzo()
    dibujo(l)
    l.guardar('p%02d.bmp' % clave)
for clave, dibujo in conexiones.items():
    l = Lienzo()
    dibujo(l)
    l.guardar('c%02d.bmp' % clave)
