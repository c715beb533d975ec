// Pixeles.h — the pixel buffer every image effect works on, and the few
// helpers the effect families share.
//
// A buffer holds W x H pixels of 4 bytes: blue, green, red and a fourth byte
// that carries no colour.  The byte of channel c of the pixel at column x and
// row y lies at c + 4x + 4Wy, with no padding between rows; row 0 is the
// BOTTOM row of the picture and row H-1 the top one (a 32-bit bitmap with
// positive height).  QImage appears only in the two conversions below.
//
// Every operation of the families checks that the W and H it is given match
// its buffers and does nothing otherwise, so no call can read or write outside
// a buffer, whatever the size (1 x 1, 1 x N and N x 1 included).
#pragma once

#include "platform/Entorno.h"
#include "platform/Progreso.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// A function compiled twice, plain and with the 256-bit instructions, the
// copy the processor can run chosen when the program starts.  Only for
// loops of whole numbers or of exact single operations: both copies give
// the same result.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ORV_TAMBIEN_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define ORV_TAMBIEN_AVX2
#endif

namespace orv::efectos {

struct BufferPixeles {
    int Ancho = 0;
    int Alto = 0;
    std::vector<std::uint8_t> Bytes;

    BufferPixeles() = default;
    // A zeroed buffer of W x H pixels (nothing when either is below 1).
    BufferPixeles(int ancho, int alto);

    bool Vacio() const { return Bytes.empty(); }
    // True when the buffer really holds W x H pixels.
    bool Forma(int ancho, int alto) const;

    std::size_t Desplazamiento(int c, int x, int y) const {
        return static_cast<std::size_t>(c) + 4u * static_cast<std::size_t>(x) +
               4u * static_cast<std::size_t>(Ancho) * static_cast<std::size_t>(y);
    }
    std::uint8_t& operator()(int c, int x, int y) { return Bytes[Desplazamiento(c, x, y)]; }
    std::uint8_t operator()(int c, int x, int y) const { return Bytes[Desplazamiento(c, x, y)]; }
    std::uint8_t* Fila(int y) { return Bytes.data() + 4u * static_cast<std::size_t>(Ancho) * y; }
    const std::uint8_t* Fila(int y) const { return Bytes.data() + 4u * static_cast<std::size_t>(Ancho) * y; }
};

// The picture read into a buffer (converted to 32 bits; the fourth byte as
// Qt delivers it for an opaque picture, 255).  A null picture gives an empty buffer.
BufferPixeles DesdeImagen(const QImage& imagen);
// The buffer as an opaque 32-bit picture (the fourth byte is ignored).
QImage AImagen(const BufferPixeles& b);

// Sizes of a call checked against its buffers: both positive and every
// buffer of that shape.
bool FormaValida(int ancho, int alto, std::initializer_list<const BufferPixeles*> buffers);

// ---- arithmetic shared by the families ----
inline std::uint8_t Recorte(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
// Nearest whole number, halves away from zero, then clamped to 0..255.
// Written with two selections and no branch (a NaN gives 0), so that loops
// over pixels stay straight.
inline std::uint8_t RecorteReal(double v) {
    const double c = v > 0.0 ? (v < 255.0 ? v : 255.0) : 0.0;
    return static_cast<std::uint8_t>(static_cast<int>(c + 0.5));
}
// n / d rounded to the nearest whole number, halves away from zero (d > 0).
inline int DivRedondeo(int n, int d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }
inline long long DivRedondeo(long long n, long long d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }
// Luminance of a pixel, 0..255: (299 R + 587 G + 114 B) / 1000, rounded.
inline int Luma(int b, int g, int r) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }
// The same without rounding, as a real value 0..255.
inline double LumaReal(int b, int g, int r) { return (299.0 * r + 587.0 * g + 114.0 * b) / 1000.0; }
// A pixel as one 32-bit word, its bytes in memory order (blue, green, red,
// fourth), for loops that look a whole pixel up at once.
inline std::uint32_t PalabraPixel(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t cuarto) {
    const std::uint8_t p[4] = {b, g, r, cuarto};
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
// The fourth byte of the pixel at p, in its place within the pixel's word.
inline std::uint32_t CuartoByte(const std::uint8_t* p) { return PalabraPixel(0, 0, 0, p[3]); }
inline std::uint32_t LeaPixel(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline void EscribaPixel(std::uint8_t* p, std::uint32_t w) { std::memcpy(p, &w, 4); }

// Rows of pixels looked up as words: each pixel's result is the OR of
// t0[blue], t1[green], t2[red] (FilaPorPalabras), of t3[L] with L its
// luminance (FilaPorLuz), or of all four, and of its fourth byte.  Written
// so that the compiler runs several pixels at a time, with the 256-bit
// instructions where the processor has them: whole numbers only, so the
// same result either way.
void FilaPorPalabras(const std::uint8_t* o, std::uint8_t* d, int ancho, const std::uint32_t* t0, const std::uint32_t* t1,
                     const std::uint32_t* t2);
void FilaPorLuz(const std::uint8_t* o, std::uint8_t* d, int ancho, const std::uint32_t* t3);
void FilaPorPalabrasYLuz(const std::uint8_t* o, std::uint8_t* d, int ancho, const std::uint32_t* t0,
                         const std::uint32_t* t1, const std::uint32_t* t2, const std::uint32_t* t3);

// Asks memory for `bytes` bytes from p ahead of their use, to be read or
// to be written.  A picture larger than the caches is otherwise read at the
// pace of the processor's own guesses, and its rows cost more each than a
// small picture's; asked for a few rows ahead, they arrive while the
// current ones are worked out.
inline void PidaParaLeer(const std::uint8_t* p, std::size_t bytes) {
    for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(p + k, 0);
}
inline void PidaParaEscribir(std::uint8_t* p, std::size_t bytes) {
    for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(p + k, 1);
}

// Integer coordinate kept inside 0..ultimo (the edge pixel repeats).
inline int Dentro(int v, int ultimo) { return v < 0 ? 0 : (v > ultimo ? ultimo : v); }

// Work that maps each row of a picture to the same row of the result, run
// straight from the picture to a new picture, in bands over the cores:
// fila(o, d, W, y) gets row y of the buffer layout (y = 0 the bottom row) of
// the source and fills that row of the result, all four bytes of each pixel.
// The result is what AImagen gives of the buffer the same rows would fill
// (opaque 32-bit), without the two conversions; a null picture gives a null one.
template <class Fila>
QImage ImagenPorFilas(const QImage& imagen, const Fila& fila);

// The rows of a pixel buffer or of a picture in the buffer layout: row y
// (y = 0 the bottom row) starts at base + y paso.  A picture's rows run from
// the top, so its base is its last row and its step negative.
struct Filas {
    std::uint8_t* base = nullptr;
    std::ptrdiff_t paso = 0;
    std::uint8_t* operator()(int y) const { return base + static_cast<std::ptrdiff_t>(y) * paso; }
    static Filas De(BufferPixeles& b) { return {b.Bytes.data(), 4 * static_cast<std::ptrdiff_t>(b.Ancho)}; }
    static Filas De(const BufferPixeles& b) { return De(const_cast<BufferPixeles&>(b)); }
    // img must be Format_RGB32 and not shared when written through.
    static Filas De(QImage& img) {
        return {img.bits() + static_cast<std::ptrdiff_t>(img.height() - 1) * img.bytesPerLine(), -static_cast<std::ptrdiff_t>(img.bytesPerLine())};
    }
    static Filas De(const QImage& img) {
        return {const_cast<std::uint8_t*>(img.constBits()) + static_cast<std::ptrdiff_t>(img.height() - 1) * img.bytesPerLine(),
                -static_cast<std::ptrdiff_t>(img.bytesPerLine())};
    }
};

// A picture as Format_RGB32 (the same picture when it already is).
QImage ComoRGB32(const QImage& imagen);

// Row of W pixels made opaque: the fourth byte 255, as AImagen draws it.
void FilaOpaca(std::uint8_t* d, int ancho);

// Runs trabajo(desde, hasta) over the rows 0..alto-1 split in bands of at
// least 16 rows, about two per core, shared out among workers kept from one
// call to the next.  Only for work whose rows do not depend on each other:
// the result is the same, bit for bit, as one pass over all rows.  A call
// made while another runs (from another thread) works in one pass.
void ParaleloFilas(int alto, const std::function<void(int desde, int hasta)>& trabajo);
// The number of cores ParaleloFilas counts on (1 forces one pass; 0 restores the default).
void FijarHilos(int hilos);
int Hilos();
// The workers of ParaleloFilas stopped; the next call starts them again
// (a test starts them under conditions of its own).
void DetengaObreros();

// While alive, the passes over the rows that the effects make on this
// thread say how far each has gone through `aviso`: rows done of the
// picture's rows, reported from this thread only (never from a worker),
// between bands of rows and while the workers finish theirs.  ParaleloFilas
// then cuts its job finer, so that the reports come often; the rows are
// worked out just the same, and the result is the same bit for bit.  One
// at a time per thread: a newer one stands in for the older until it goes.
class AvisoPorFilas {
public:
    explicit AvisoPorFilas(AvisoProgreso aviso);
    ~AvisoPorFilas();
    AvisoPorFilas(const AvisoPorFilas&) = delete;
    AvisoPorFilas& operator=(const AvisoPorFilas&) = delete;

private:
    AvisoProgreso aviso_;
    const AvisoProgreso* anterior_;
};
// For a pass that runs its rows one after another on the calling thread:
// `hechas` rows of `alto` are done (nothing without an AvisoPorFilas).
void AviseFilas(int hechas, int alto);

// True when the processor has the 256-bit vector instructions (AVX2) that the
// smoothing loops use for four pixels at a time, and they are allowed.  The
// plain loops give the same result, bit for bit; tests switch the wide ones
// off to compare both.
bool InstruccionesAnchas();
void PermitirInstruccionesAnchas(bool permitir);

template <class Fila>
QImage ImagenPorFilas(const QImage& imagen, const Fila& fila) {
    ConserveBloquesGrandes();
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return {};
    const QImage img = ComoRGB32(imagen);
    const int W = img.width(), H = img.height();
    QImage r(W, H, QImage::Format_RGB32);
    if (r.isNull()) return {};
    // Row pointers taken once, before the bands start: bits() may detach.
    const std::uint8_t* origen = img.constBits();
    std::uint8_t* destino = r.bits();
    const std::size_t pasoO = static_cast<std::size_t>(img.bytesPerLine()), pasoD = static_cast<std::size_t>(r.bytesPerLine());
    ParaleloFilas(H, [&](int desde, int hasta) {
        for (int y = desde; y < hasta; ++y) {
            const std::size_t arriba = static_cast<std::size_t>(H - 1 - y);   // the picture's rows run from the top
            if (y + 2 < hasta) {
                PidaParaLeer(origen + (arriba - 2) * pasoO, 4u * static_cast<std::size_t>(W));
                PidaParaEscribir(destino + (arriba - 2) * pasoD, 4u * static_cast<std::size_t>(W));
            }
            std::uint8_t* d = destino + arriba * pasoD;
            fila(origen + arriba * pasoO, d, W, y);
            FilaOpaca(d, W);
        }
    });
    return r;
}

}  // namespace orv::efectos
