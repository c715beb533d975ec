// Bilateral.cpp — weight tables, bilateral smoothing and the contour pass.
#include "Bilateral.h"

#include <cmath>

namespace orv::efectos {

void CalculeDominioEspacial(Tabla<double>& tabla, Matriz<double>& kernel, std::int16_t s) {
    if (s == 0) return;
    if (tabla.Bajo() > 0 || tabla.Alto() < 200 || kernel.Bajo() > -10 || kernel.Alto() < 10) return;
    const auto dos = static_cast<std::int16_t>(2 * s);
    for (int d = 0; d <= 200; ++d) tabla(d) = std::exp(-static_cast<double>(d) / dos);
    for (int i = -10; i <= 10; ++i)
        for (int j = -10; j <= 10; ++j) kernel(i, j) = tabla(i * i + j * j);
}

double SpreadRango(double s, int k) {
    if (s == 0) s = 0.00001;
    switch (k) {
    case 0: return 2 * s * s;
    case 1: return 2 * s;
    case 2: return s;
    case 3: return 3 * s;
    case 4: return 2 * std::atan(1.0) * s;
    default: return s;
    }
}

double PesoRango(double x, double t, int k) {
    switch (k) {
    case 0: return std::exp(-x * x / t);
    case 1: return std::exp(-(std::pow(x, 3) / std::pow(t, 3)));
    case 2: return std::exp(-x / t);
    case 3: return std::max(0.0, 1 - x / t);
    case 4: return std::cos(std::atan(1.0) * x / t);
    default: return 0;
    }
}

void CalculeDominioIntensidad(Tabla<double>& A, Matriz<double>& B, double s, std::uint8_t k) {
    const double t = SpreadRango(s, k);
    A.Dimensionar(0, 255);
    if (k <= 4) {
        for (int d = 0; d <= 255; ++d) {
            const double v = PesoRango(d / 255.0, t, k);
            if (k == 4 && v < 0) break;   // this entry and every later one stay 0
            A(d) = v;
        }
    }
    B.Dimensionar(0, 255);
    for (int a = 0; a <= 255; ++a)
        for (int b = 0; b <= 255; ++b) B(a, b) = 100 * A(std::abs(a - b));
}

void BetterImage(const BufferPixeles& fuente, BufferPixeles& destino, const Matriz<double>& rango,
                 const Matriz<double>& kernel, int ajusteA, std::int16_t ajusteB, int ultimaColumna, int ultimaFila,
                 int) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&fuente, &destino})) return;
    if (rango.Bajo() > 0 || rango.Alto() < 255 || kernel.Vacia()) return;
    const int rx = std::clamp(ajusteA, 0, std::min(10, std::min(-kernel.Bajo(), kernel.Alto())));
    const int ry = std::clamp<int>(ajusteB, 0, std::min(10, std::min(-kernel.Bajo(), kernel.Alto())));
    // The window's spatial weights, row by row: espacial[(dy + ry) * ancho + dx + rx].
    const int anchoVentana = 2 * rx + 1;
    std::vector<double> espacial(static_cast<std::size_t>(anchoVentana * (2 * ry + 1)));
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) espacial[static_cast<std::size_t>((dy + ry) * anchoVentana + dx + rx)] = kernel(dx, dy);
    ParaleloFilas(H, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) {
            const int y0 = std::max(0, y - ry), y1 = std::min(ultimaFila, y + ry);
            std::uint8_t* d = destino.Fila(y);
            for (int x = 0; x < W; ++x) {
                const int x0 = std::max(0, x - rx), x1 = std::min(ultimaColumna, x + rx);
                const std::uint8_t* c = fuente.Fila(y) + 4 * x;
                for (int k = 0; k < 3; ++k) {
                    const int vc = c[k];
                    const double* pesoRango = &rango(vc, 0);   // the row of the centre's value
                    double suma = 0, pesos = 0;
                    for (int yy = y0; yy <= y1; ++yy) {
                        const std::uint8_t* f = fuente.Fila(yy) + k;
                        const double* e = espacial.data() + (yy - y + ry) * anchoVentana + rx;   // e[dx], dx = -rx..rx
                        for (int xx = x0; xx <= x1; ++xx) {
                            const int v = f[4 * xx];
                            const double w = e[xx - x] * pesoRango[v];
                            suma += w * v;
                            pesos += w;
                        }
                    }
                    d[4 * x + k] = pesos > 0 ? RecorteReal(suma / pesos) : static_cast<std::uint8_t>(vc);
                }
                d[4 * x + 3] = c[3];
            }
        }
    });
}

namespace {
// Luminance and Sobel gradient of every pixel into the records.
void Gradientes(const BufferPixeles& imagen, std::vector<RegistroContorno>& r) {
    const int W = imagen.Ancho, H = imagen.Alto;
    r.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), RegistroContorno{});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            r[static_cast<std::size_t>(y) * W + x].Luminancia = LumaReal(imagen(0, x, y), imagen(1, x, y), imagen(2, x, y));
    GradienteSobel(r, W, H, [](int, int, RegistroContorno&) {});
}
}  // namespace

void ContourImage(const BufferPixeles& imagen, std::vector<RegistroContorno>& datosContorno,
                  std::vector<RegistroBorde>& datosBordes, BufferPixeles& contorno, double ganancia, double factor,
                  double& desplazamiento, int ultimaColumna, int ultimaFila) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&imagen, &contorno})) return;
    if (ganancia == 0 && desplazamiento == 0) {   // every d is 0: nothing to measure
        std::fill(contorno.Bytes.begin(), contorno.Bytes.end(), 0);
        return;
    }
    Gradientes(imagen, datosContorno);
    datosBordes.assign(datosContorno.size(), RegistroBorde{});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * W + x;
            const double g2 = datosContorno[i].Gx * datosContorno[i].Gx + datosContorno[i].Gy * datosContorno[i].Gy;
            datosBordes[i].Magnitud = std::sqrt(g2);
            const std::uint8_t d = RecorteReal(255 * (ganancia * g2 * factor + desplazamiento));
            datosBordes[i].Contorno = d;
            contorno(0, x, y) = contorno(1, x, y) = contorno(2, x, y) = d;
            contorno(3, x, y) = 0;
        }
}

void ContourApply(BufferPixeles& imagen, const BufferPixeles& contorno, int ultimaColumna, int ultimaFila) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&imagen, &contorno})) return;
    for (std::size_t i = 0; i < imagen.Bytes.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            imagen.Bytes[i + k] = static_cast<std::uint8_t>(DivRedondeo(imagen.Bytes[i + k] * (255 - contorno.Bytes[i + k]), 255));
}

void EjecuteFiltroBilateral(const BufferPixeles& fuente, BufferPixeles& destino, int ancho, int alto) {
    if (!FormaValida(ancho, alto, {&fuente, &destino})) return;
    const ParametrosBilateral p;
    Tabla<double> distancias(0, 200);
    Matriz<double> kernel(-10, 10);
    const int ultimaColumna = ancho - 1, ultimaFila = alto - 1;
    BufferPixeles filtrado(ancho, alto);
    const BufferPixeles& pixelesFiltro = fuente;
    BufferPixeles contorno(ancho, alto);
    // Working data of the contour pass, sized by the pass when it needs them.
    std::vector<RegistroContorno> datosContorno;
    std::vector<RegistroBorde> datosBordes;
    CalculeDominioEspacial(distancias, kernel, 10);
    Tabla<double> rangoA;
    Matriz<double> rangoB;
    CalculeDominioIntensidad(rangoA, rangoB, p.DispersionRango, static_cast<std::uint8_t>(p.ClaseRango));
    BetterImage(pixelesFiltro, filtrado, rangoB, kernel, p.AjusteA, p.AjusteB, ultimaColumna, ultimaFila, 0);
    double desplazamiento = p.DesplazamientoContorno;
    ContourImage(filtrado, datosContorno, datosBordes, contorno, p.GananciaContorno * 0.00004,
                 1.0 - p.DesplazamientoContorno, desplazamiento, ultimaColumna, ultimaFila);
    ContourApply(filtrado, contorno, ultimaColumna, ultimaFila);
    destino = std::move(filtrado);
}

void ApliqueFiltroBilateral(BufferPixeles& buffer, int ancho, int alto) {
    if (!buffer.Forma(ancho, alto)) return;
    BufferPixeles trabajo(ancho, alto);
    EjecuteFiltroBilateral(buffer, trabajo, ancho, alto);
    buffer = std::move(trabajo);
}

}  // namespace orv::efectos
