// TesalImagen.cpp — the effect procedures: picture in, buffer, library
// operation with its fixed settings, picture out.
#include "TesalImagen.h"

#include "AjusteColor.h"
#include "Bilateral.h"
#include "Caricatura.h"
#include "Dibujo.h"
#include "Dithering.h"
#include "EfectosRGB.h"
#include "Pixeles.h"

namespace orv::efectos {

namespace {
constexpr std::uint32_t Blanco = 16777215;   // &HFFFFFF
}

QImage AjusteColores(const QImage& imagen, int saturacion, int brillo, int contraste, std::uint8_t afilado) {
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return {};
    // ColorAdjustments unless all three amounts are 0, then SharpenFilter on
    // its result when asked for; each from picture to picture.
    QImage resultado = imagen;
    if (saturacion != 0 || brillo != 0 || contraste != 0) {
        const TrabajoAjuste t(saturacion, brillo, contraste, GrisAjuste);
        resultado = ImagenPorFilas(imagen, [&t](const std::uint8_t* o, std::uint8_t* d, int ancho, int) { t.Fila(o, d, ancho); });
    }
    if (afilado > 0) return ImagenAfilada(resultado, afilado);
    if (saturacion == 0 && brillo == 0 && contraste == 0) return AImagen(DesdeImagen(imagen));
    return resultado;
}

QImage EfectoBilateral(const QImage& imagen) {
    BufferPixeles resultado = DesdeImagen(imagen);
    if (resultado.Vacio()) return {};
    ApliqueFiltroBilateral(resultado, resultado.Ancho, resultado.Alto);
    return AImagen(resultado);
}

QImage EfectoCaricatura(const QImage& imagen) {
    const BufferPixeles pixelesFiltro = DesdeImagen(imagen);
    if (pixelesFiltro.Vacio()) return {};
    return AImagen(Caricatura(pixelesFiltro));
}

QImage EfectoDibujoLapiz(const QImage& imagen) {
    // PencilPlusCALC (source, copy, W, H, 100, &HFFFFFF, 0, 0), from the picture to the result.
    return ImagenLapiz(imagen, 100, Blanco);
}

QImage EfectoEscalaGrises(const QImage& imagen) {
    // GrayscaleCAL (source, result, W, H, 1, 0.5, &HFFFFFF, 0, 1, 0, 0), row by row.
    const TrabajoGris t(1, 0.5, Blanco);
    return ImagenPorFilas(imagen, [&t](const std::uint8_t* o, std::uint8_t* d, int ancho, int) { t.Fila(o, d, ancho); });
}

QImage EfectoRGB(const QImage& imagen, int n) {
    // RGBEffectsCALC (source, result, W, H, n, 180, 1, 1, 1, 0, 0), row by row
    // from the picture to the result.
    return ImagenRGB(imagen, n, 180);
}

QImage EfectoCineNegro(const QImage& imagen) {
    // FilmNoirCALC (source, result, W, H, &HFFFFFF, 50, 50, 50, 50, 0, 0, 1, 1, 1, 0), row by row.
    if (imagen.isNull()) return {};
    const TrabajoCineNegro t(imagen.width(), imagen.height(), Blanco, 50, 50, 50, 50);
    return ImagenPorFilas(imagen, [&t](const std::uint8_t* o, std::uint8_t* d, int ancho, int y) { t.Fila(o, d, ancho, y); });
}

QImage EfectoImagen3D(const QImage& imagen) {
    // ModernArtSculture (source, result, auxiliary, W, H, 80, -1, 0, 0), from the picture to the result.
    return ImagenRelieve(imagen, 80, -1);
}

QImage EfectoDithering(const QImage& imagen, int metodo, std::uint8_t color, std::int16_t nivel) {
    // From the picture to the result, row by row.
    return ImagenDithering(imagen, metodo, color, nivel);
}

const QStringList& NombresEfectosRGB() {
    static const QStringList nombres = [] {
        QStringList l = {
            "Dark Green", "Dark Blue", "Dark Red", "Lava", "Flame", "Atmosphere", "Alien", "Neon", "Radiactive",
            "Thermograph", "Steel", "Nocturne", "Metalic", "Freeze", "Shadow Red", "Shadow Green", "Shadow Blue",
            "Aqua", "Dream", "Dream-Blue", "Dream-Yellow", "Dream-Red", "Synthesize", "Ocean", "Rainbow", "Sepia",
            "Sepia Antique", "No Red", "No Green", "No Blue", "Only Blue", "Only Green", "Only Red",
            "Swap RGB (G, R, B)", "Swap RGB (G, B, R)", "Swap RGB (R, B, G)", "Swap RGB (B, R, G)",
            "Swap RGB (B, G, R)", "Inverse Blue", "Inverse Green", "Inverse Red", "Inverse Blue-Red",
            "Inverse Red-Green", "Inverse Blue-Green", "Swap Blue and Red", "Swap Blue and Green",
            "Swap Red and Green", "Afrika", "Invert RGB", "Invert CYMK", "Invert HUE", "Compound Invert", "Aquarel",
            "Charcoal", "Dark Moon", "High Flame", "Liquid", "Dark Neon", "Purple Rain", "Spooky", "Total Eclipse",
            "Unreal", "Yellow", "Solid Greys", "Red X-Ray", "Green X-Ray", "Blue X-Ray", "Night Red", "Night Green",
            "Night Blue", "Night Brown", "Deep Green", "Deep Blue", "Deep Red", "Carnival"};
        for (int k = 1; k <= 37; ++k)
            if (k != 10) l << QStringLiteral("Tesal Effect (%1)").arg(k);
        return l;
    }();
    return nombres;
}

namespace {
struct MetodoDithering {
    const char* nombre;
    std::int16_t nivel;
};
constexpr MetodoDithering Metodos[13] = {
    {"Floyd-SteinbergA", 14}, {"Floyd-SteinbergB", 12}, {"Stucki", 70},         {"Burkes", 50},
    {"Sierra", 75},           {"Jarvis et al", 75},     {"Atkinson", 8},        {"Half tone 1", 15},
    {"Half tone 2", 15},      {"Line 1", 15},           {"Line 2", 18},         {"Ordered (Bayer 4x4)", 110},
    {"Ordered (Bayer 8x8)", 110}};
}  // namespace

const QStringList& NombresDithering() {
    static const QStringList nombres = [] {
        QStringList l;
        for (const MetodoDithering& m : Metodos) l << QString::fromLatin1(m.nombre);
        return l;
    }();
    return nombres;
}

std::int16_t NivelDitheringDe(int metodo) { return metodo >= 1 && metodo <= 13 ? Metodos[metodo - 1].nivel : 0; }

}  // namespace orv::efectos
