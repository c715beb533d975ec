// Caricatura.cpp — the cartoon chain.
#include "Caricatura.h"

#include <cmath>
#include <type_traits>

namespace orv::efectos {

void zInitSpatialDomainC(Tabla<double>& tabla, Matriz<double>& kernel, double s) {
    if (!(s > 0)) return;
    if (tabla.Bajo() > 0 || tabla.Alto() < 1800 || kernel.Bajo() > -30 || kernel.Alto() < 30) return;
    for (int d = 0; d <= 1800; ++d) tabla(d) = std::exp(-static_cast<double>(d) / s);
    for (int i = -30; i <= 30; ++i)
        for (int j = -30; j <= 30; ++j) kernel(i, j) = tabla(i * i + j * j);
}

void zInitIntensityDomainC(Tabla<double>& tabla, double s, std::int16_t k) {
    if (tabla.Bajo() > -25500 || tabla.Alto() < 25500) tabla.Dimensionar(-25500, 25500);
    const double t = SpreadRango(s, k);
    bool cortado = false;
    for (int v = 0; v <= 25500; ++v) {
        double w = 0;
        if (!cortado && k >= 0 && k <= 4) {
            w = PesoRango(v / 25500.0, t, k);
            if (k == 4 && w < 0) {
                cortado = true;
                w = 0;
            }
        }
        tabla(v) = w;
        tabla(-v) = w;
    }
}

void DravikHistogramEQUC(BufferPixeles& fuente, BufferPixeles& salida, Tabla<std::int32_t>& h1,
                         Tabla<std::int32_t>& h2, Tabla<std::int32_t>& h3, int ultimaColumna, int ultimaFila,
                         double f) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&fuente, &salida})) return;
    Tabla<std::int32_t>* tablas[3] = {&h1, &h2, &h3};
    const long long n = static_cast<long long>(W) * H;
    std::uint8_t mapa[3][256];
    for (int k = 0; k < 3; ++k) {
        Tabla<std::int32_t>& h = *tablas[k];
        h.Dimensionar(0, 255);
        for (std::size_t i = static_cast<std::size_t>(k); i < fuente.Bytes.size(); i += 4) ++h(fuente.Bytes[i]);
        long long acumulado = 0, minimo = -1;
        for (int v = 0; v < 256; ++v) {
            acumulado += h(v);
            if (minimo < 0 && h(v) > 0) minimo = h(v);
            const double e = n > minimo ? std::floor(255.0 * (acumulado - minimo) / (n - minimo) + 0.5) : v;
            mapa[k][v] = RecorteReal(v + f * (e - v));
        }
    }
    for (std::size_t i = 0; i < fuente.Bytes.size(); i += 4) {
        for (int k = 0; k < 3; ++k) salida.Bytes[i + k] = mapa[k][fuente.Bytes[i + k]];
        salida.Bytes[i + 3] = fuente.Bytes[i + 3];
    }
    fuente.Bytes = salida.Bytes;
}

void DrawCartoonizerP(BufferPixeles& destino, std::vector<RegistroCaricatura>& registros,
                      std::vector<double>& trabajo1, std::vector<double>& trabajo2, const BufferPixeles& fuente,
                      const Tabla<double>& rango, const Matriz<double>& kernel, int mediaAncho, int mediaAlto, int llenar,
                      int ultimaColumna, int ultimaFila, std::int16_t ultimoCanal) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&fuente, &destino})) return;
    if (rango.Bajo() > -25500 || rango.Alto() < 25500 || kernel.Vacia()) return;
    const int limite = std::min(30, std::min(-kernel.Bajo(), kernel.Alto()));
    const int rx = std::clamp(mediaAncho, 0, limite), ry = std::clamp(mediaAlto, 0, limite);
    const int canales = std::clamp<int>(ultimoCanal, 0, 2) + 1;
    const std::size_t N = static_cast<std::size_t>(W) * H;
    trabajo1.assign(fuente.Bytes.begin(), fuente.Bytes.end());
    trabajo2.assign(4 * N, 0.0);
    // Luminance in hundredths, so a difference is the range table's index once rounded.
    std::vector<double> luz(N);
    const double* pesoRango = &rango(0);
    const int anchoVentana = 2 * rx + 1;
    std::vector<double> espacial(static_cast<std::size_t>(anchoVentana * (2 * ry + 1)));
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) espacial[static_cast<std::size_t>((dy + ry) * anchoVentana + dx + rx)] = kernel(dx, dy);
    for (int p = 0; p < PasadasCaricatura; ++p) {
        for (std::size_t i = 0; i < N; ++i)
            luz[i] = 100.0 * ((299.0 * trabajo1[4 * i + 2] + 587.0 * trabajo1[4 * i + 1] + 114.0 * trabajo1[4 * i]) / 1000.0);
        // One pass over the rows desde..hasta, with the number of colour channels fixed.
        auto pasada = [&](auto nCanales, int desde, int hasta) {
            constexpr int C = decltype(nCanales)::value;
            for (int y = desde; y < hasta; ++y) {
                const int y0 = std::max(0, y - ry), y1 = std::min(ultimaFila, y + ry);
                for (int x = 0; x < W; ++x) {
                    const int x0 = std::max(0, x - rx), x1 = std::min(ultimaColumna, x + rx);
                    const std::size_t c = static_cast<std::size_t>(y) * W + x;
                    // The index of a difference d is floor(d + 0.5), rounded halves up;
                    // shifted by 25500 so the truncation works on a positive number.
                    const double base = 25500.5 - luz[c];
                    double suma[C] = {}, pesos = 0;
                    for (int yy = y0; yy <= y1; ++yy) {
                        const double* e = espacial.data() + (yy - y + ry) * anchoVentana + rx;   // e[dx], dx = -rx..rx
                        const std::size_t fila = static_cast<std::size_t>(yy) * W;
                        for (int xx = x0; xx <= x1; ++xx) {
                            const std::size_t q = fila + xx;
                            const int indice = static_cast<int>(luz[q] + base) - 25500;
                            const double w = e[xx - x] * pesoRango[indice];
                            pesos += w;
                            const double* t = &trabajo1[4 * q];
                            for (int k = 0; k < C; ++k) suma[k] += w * t[k];
                        }
                    }
                    for (int k = 0; k < 4; ++k)
                        trabajo2[4 * c + k] = (k < C && pesos > 0) ? suma[k < C ? k : 0] / pesos : trabajo1[4 * c + k];
                }
            }
        };
        ParaleloFilas(H, [&](int desde, int hasta) {
            if (canales == 3)
                pasada(std::integral_constant<int, 3>{}, desde, hasta);
            else if (canales == 2)
                pasada(std::integral_constant<int, 2>{}, desde, hasta);
            else
                pasada(std::integral_constant<int, 1>{}, desde, hasta);
        });
        trabajo1.swap(trabajo2);
    }
    for (std::size_t i = 0; i < N; ++i) {
        for (int k = 0; k < 3; ++k) destino.Bytes[4 * i + k] = RecorteReal(trabajo1[4 * i + k]);
        destino.Bytes[4 * i + 3] = fuente.Bytes[4 * i + 3];
    }
    if (llenar != 0) {
        registros.assign(N, RegistroCaricatura{});
        for (std::size_t i = 0; i < N; ++i)
            registros[i].Luminancia = LumaReal(destino.Bytes[4 * i], destino.Bytes[4 * i + 1], destino.Bytes[4 * i + 2]);
    }
}

void ContourBySobel(std::vector<RegistroCaricatura>& registros, BufferPixeles& bordes, double umbral, double suavidad,
                    int ultimaColumna, int ultimaFila, std::int16_t) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&bordes})) return;
    if (registros.size() != static_cast<std::size_t>(W) * H) return;
    const double escala = suavidad > 0 ? suavidad * 255.0 : 1e-9;
    GradienteSobel(registros, W, H, [&](int x, int y, const RegistroCaricatura& p) {
        const double s = std::clamp((std::sqrt(p.Gx * p.Gx + p.Gy * p.Gy) - umbral) / escala, 0.0, 1.0);
        const std::uint8_t e = RecorteReal(255.0 * (1.0 - s));
        bordes(0, x, y) = bordes(1, x, y) = bordes(2, x, y) = e;
        bordes(3, x, y) = 0;
    });
}

void QuantizeLuminanceC(BufferPixeles& imagen, const std::vector<RegistroCaricatura>&, int ultimaColumna,
                        int ultimaFila, int n, double m) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&imagen}) || n < 2) return;
    for (std::size_t i = 0; i < imagen.Bytes.size(); i += 4) {
        std::uint8_t* p = &imagen.Bytes[i];
        const double L = LumaReal(p[0], p[1], p[2]);
        const int q = std::min(n - 1, static_cast<int>(std::floor(L * n / 256.0)));
        const double Lq = q * 255.0 / (n - 1);
        const double L2 = m * L + (1 - m) * Lq;
        for (int k = 0; k < 3; ++k) p[k] = L > 0 ? RecorteReal(p[k] * L2 / L) : RecorteReal(L2);
    }
}

void ContourApplyC(BufferPixeles& imagen, const BufferPixeles& bordes, int ultimaColumna, int ultimaFila) {
    const int W = ultimaColumna + 1, H = ultimaFila + 1;
    if (!FormaValida(W, H, {&imagen, &bordes})) return;
    for (std::size_t i = 0; i < imagen.Bytes.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            imagen.Bytes[i + k] = static_cast<std::uint8_t>(DivRedondeo(imagen.Bytes[i + k] * bordes.Bytes[i + k], 255));
}

BufferPixeles Caricatura(const BufferPixeles& entrada) {
    if (entrada.Vacio()) return {};
    const ParametrosCaricatura p;
    const int W = entrada.Ancho, H = entrada.Alto;
    const int ultimaColumna = W - 1, ultimaFila = H - 1;
    const std::int16_t ultimoCanal = 3;
    BufferPixeles pixelesFiltro = entrada;
    BufferPixeles caricatura(W, H), bordes(W, H), ecualizado(W, H);
    std::vector<double> trabajo1, trabajo2;
    std::vector<RegistroCaricatura> registros;   // filled by the smoothing
    Tabla<std::int32_t> h1, h2, h3;
    Tabla<double> espacial(0, 1800);
    Matriz<double> kernel(-30, 30);
    zInitSpatialDomainC(espacial, kernel, p.DispersionEspacial);
    Tabla<double> rango(-25500, 25500);
    zInitIntensityDomainC(rango, p.DispersionRango, p.ClaseRango);
    DravikHistogramEQUC(pixelesFiltro, ecualizado, h1, h2, h3, ultimaColumna, ultimaFila, p.FactorEcualizacion);
    DrawCartoonizerP(caricatura, registros, trabajo1, trabajo2, pixelesFiltro, rango, kernel, p.MediaAncho, p.MediaAlto,
                     p.LlenarRegistros, ultimaColumna, ultimaFila, ultimoCanal);
    ContourBySobel(registros, bordes, p.UmbralBorde, p.SuavidadBorde, ultimaColumna, ultimaFila, ultimoCanal);
    QuantizeLuminanceC(caricatura, registros, ultimaColumna, ultimaFila, p.Niveles, p.MezclaNiveles);
    ContourApplyC(caricatura, bordes, ultimaColumna, ultimaFila);
    return caricatura;
}

}  // namespace orv::efectos
