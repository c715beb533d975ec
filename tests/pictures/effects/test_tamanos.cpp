// Every effect on pictures of 1 x 1, 1 x N, N x 1 and odd sizes (run this
// under AddressSanitizer to see that nothing reads outside a buffer), and
// the same result, bit for bit, whether the rows are split over cores or not.
#include "Fotos.h"
#include "pictures/effects/Pixeles.h"
#include "pictures/effects/TesalImagen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace orv::efectos;
using namespace orv::pruebas;

namespace {

using Efecto = std::function<QImage(const QImage&)>;

std::vector<std::pair<std::string, Efecto>> TodosLosEfectos() {
    std::vector<std::pair<std::string, Efecto>> v = {
        {"ajuste", [](const QImage& i) { return AjusteColores(i, 40, -30, 25, 60); }},
        {"bilateral", EfectoBilateral},
        {"caricatura", EfectoCaricatura},
        {"lapiz", EfectoDibujoLapiz},
        {"grises", EfectoEscalaGrises},
        {"cine negro", EfectoCineNegro},
        {"3D", EfectoImagen3D},
    };
    for (int n = 1; n <= 111; ++n) v.push_back({"rgb " + std::to_string(n), [n](const QImage& i) { return EfectoRGB(i, n); }});
    for (int m = 1; m <= 13; ++m)
        for (int c : {0, 1})
            v.push_back({"dithering " + std::to_string(m) + "/" + std::to_string(c), [m, c](const QImage& i) {
                             return EfectoDithering(i, m, static_cast<std::uint8_t>(c), NivelDitheringDe(m));
                         }});
    return v;
}

}  // namespace

TEST(Tamanos, CadaEfectoEnImagenesMinimasYDeMedidasImpares) {
    const std::pair<int, int> medidas[] = {{1, 1}, {1, 7}, {7, 1}, {2, 1}, {1, 2}, {3, 2}, {5, 3}, {4, 4}};
    const auto efectos = TodosLosEfectos();
    for (auto [W, H] : medidas) {
        const QImage foto = FotoSintetica(W, H);
        for (const auto& [nombre, efecto] : efectos) {
            const QImage r = efecto(foto);
            EXPECT_EQ(r.size(), foto.size()) << nombre << " " << W << "x" << H;
        }
    }
    for (const auto& [nombre, efecto] : efectos) EXPECT_TRUE(efecto(QImage()).isNull()) << nombre;
}

TEST(Tamanos, ElMismoResultadoConUnNucleoQueConTodos) {
    const QImage foto = FotoSintetica(61, 97);   // enough rows for several bands, odd sizes
    const auto efectos = TodosLosEfectos();
    std::vector<QImage> repartido;
    for (const auto& e : efectos) repartido.push_back(e.second(foto));
    FijarHilos(1);
    for (std::size_t i = 0; i < efectos.size(); ++i)
        EXPECT_EQ(efectos[i].second(foto), repartido[i]) << efectos[i].first;
    FijarHilos(0);
    // And the same again: no state is kept between runs.
    for (std::size_t i = 0; i < efectos.size(); i += 9) EXPECT_EQ(efectos[i].second(foto), repartido[i]) << efectos[i].first;
}

TEST(Tamanos, DosEfectosALaVezDesdeDosHilosDanLoMismoQueUnoSolo) {
    // The cores are shared by one set of workers: a second caller at the
    // same time must still get its whole picture, the same bits.
    const QImage foto = FotoSintetica(203, 151);
    const auto efectos = TodosLosEfectos();
    std::vector<QImage> solo;
    for (const auto& e : efectos) solo.push_back(e.second(foto));
    std::vector<QImage> a(efectos.size()), b(efectos.size());
    std::thread otro([&] {
        for (std::size_t i = 0; i < efectos.size(); ++i) b[i] = efectos[i].second(foto);
    });
    for (std::size_t i = 0; i < efectos.size(); ++i) a[i] = efectos[i].second(foto);
    otro.join();
    for (std::size_t i = 0; i < efectos.size(); ++i) {
        EXPECT_EQ(a[i], solo[i]) << efectos[i].first;
        EXPECT_EQ(b[i], solo[i]) << efectos[i].first;
    }
}

TEST(Tamanos, ImagenesDeOtrosFormatosSeLeenComoColorOpaco) {
    QImage indexada = FotoSintetica(9, 5).convertToFormat(QImage::Format_Indexed8);
    QImage alfa = FotoSintetica(9, 5).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(EfectoEscalaGrises(indexada).size(), QSize(9, 5));
    EXPECT_EQ(EfectoRGB(alfa, 49), EfectoRGB(FotoSintetica(9, 5), 49));
}
