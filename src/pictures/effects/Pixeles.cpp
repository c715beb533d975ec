// Pixeles.cpp — pixel buffers, their conversion to and from QImage, and
// the row-band splitter.
#include "Pixeles.h"

#include "platform/Entorno.h"
#include "platform/HilosDeTrabajo.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace orv::efectos {

BufferPixeles::BufferPixeles(int ancho, int alto) {
    if (ancho < 1 || alto < 1) return;
    Ancho = ancho;
    Alto = alto;
    Bytes.assign(4u * static_cast<std::size_t>(ancho) * static_cast<std::size_t>(alto), 0);
}

bool BufferPixeles::Forma(int ancho, int alto) const {
    return ancho > 0 && alto > 0 && Ancho == ancho && Alto == alto &&
           Bytes.size() == 4u * static_cast<std::size_t>(ancho) * static_cast<std::size_t>(alto);
}

bool FormaValida(int ancho, int alto, std::initializer_list<const BufferPixeles*> buffers) {
    if (ancho < 1 || alto < 1) return false;
    for (const BufferPixeles* b : buffers)
        if (b == nullptr || !b->Forma(ancho, alto)) return false;
    return true;
}

BufferPixeles DesdeImagen(const QImage& imagen) {
    // Every effect allocates and frees several buffers of a few megabytes;
    // handed back to the system at once, each new buffer would cost
    // thousands of page faults and the picture take several times longer
    // than its arithmetic.  The screen that runs the effect gives the room
    // back when it ends.
    ConserveBloquesGrandes();
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) return {};
    const QImage img = ComoRGB32(imagen);
    BufferPixeles b;
    b.Ancho = img.width();
    b.Alto = img.height();
    const std::size_t fila = 4u * static_cast<std::size_t>(b.Ancho);
    b.Bytes.reserve(fila * static_cast<std::size_t>(b.Alto));
    // Format_RGB32 keeps each pixel as 0xffRRGGBB: in memory blue, green, red, 255.
    // The bottom row goes first.
    for (int y = b.Alto - 1; y >= 0; --y) {
        const uchar* o = img.constScanLine(y);
        b.Bytes.insert(b.Bytes.end(), o, o + fila);
    }
    return b;
}

QImage ComoRGB32(const QImage& imagen) {
    return imagen.format() == QImage::Format_RGB32 ? imagen : imagen.convertToFormat(QImage::Format_RGB32);
}

void FilaOpaca(std::uint8_t* d, int ancho) {
    for (int x = 0; x < ancho; ++x) d[4 * x + 3] = 255;
}

QImage AImagen(const BufferPixeles& b) {
    if (b.Vacio() || !b.Forma(b.Ancho, b.Alto)) return {};
    QImage img(b.Ancho, b.Alto, QImage::Format_RGB32);
    if (img.isNull()) return {};
    // Format_RGB32 keeps blue, green, red, 255 in memory: the buffer's row as
    // it is, with the fourth byte made 255.
    std::uint8_t* base = img.bits();
    const std::size_t paso = static_cast<std::size_t>(img.bytesPerLine()), fila = 4u * static_cast<std::size_t>(b.Ancho);
    for (int y = 0; y < b.Alto; ++y) {
        std::uint8_t* d = base + static_cast<std::size_t>(b.Alto - 1 - y) * paso;
        std::memcpy(d, b.Fila(y), fila);
        FilaOpaca(d, b.Ancho);
    }
    return img;
}


namespace {
inline std::uint32_t LuzPalabra(std::uint32_t p) {
    return (299 * ((p >> 16) & 0xFFu) + 587 * ((p >> 8) & 0xFFu) + 114 * (p & 0xFFu) + 500) / 1000;
}
}  // namespace

// Three loads a pixel and nothing to compute: one pixel at a time is
// faster than the vector instructions' gathers.
__attribute__((optimize("no-tree-vectorize"))) void FilaPorPalabras(const std::uint8_t* __restrict o,
                                                                    std::uint8_t* __restrict d, int ancho,
                                                                    const std::uint32_t* __restrict t0,
                                                                    const std::uint32_t* __restrict t1,
                                                                    const std::uint32_t* __restrict t2) {
    for (int x = 0; x < ancho; ++x) {
        const std::uint32_t p = LeaPixel(o + 4 * x);
        EscribaPixel(d + 4 * x, (p & 0xFF000000u) | t0[p & 0xFFu] | t1[(p >> 8) & 0xFFu] | t2[(p >> 16) & 0xFFu]);
    }
}

ORV_TAMBIEN_AVX2 void FilaPorLuz(const std::uint8_t* __restrict o, std::uint8_t* __restrict d, int ancho,
                                 const std::uint32_t* __restrict t3) {
    for (int x = 0; x < ancho; ++x) {
        const std::uint32_t p = LeaPixel(o + 4 * x);
        EscribaPixel(d + 4 * x, (p & 0xFF000000u) | t3[LuzPalabra(p)]);
    }
}

ORV_TAMBIEN_AVX2 void FilaPorPalabrasYLuz(const std::uint8_t* __restrict o, std::uint8_t* __restrict d, int ancho,
                                          const std::uint32_t* __restrict t0, const std::uint32_t* __restrict t1,
                                          const std::uint32_t* __restrict t2, const std::uint32_t* __restrict t3) {
    for (int x = 0; x < ancho; ++x) {
        const std::uint32_t p = LeaPixel(o + 4 * x);
        EscribaPixel(d + 4 * x, (p & 0xFF000000u) | t0[p & 0xFFu] | t1[(p >> 8) & 0xFFu] | t2[(p >> 16) & 0xFFu] |
                                    t3[LuzPalabra(p)]);
    }
}

namespace {
int hilosFijados = 0;
bool anchasPermitidas = true;
}  // namespace

bool InstruccionesAnchas() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool hay = __builtin_cpu_supports("avx2");
    return hay && anchasPermitidas;
#else
    return false;
#endif
}

void PermitirInstruccionesAnchas(bool permitir) { anchasPermitidas = permitir; }

void FijarHilos(int hilos) { hilosFijados = hilos < 0 ? 0 : hilos; }

int Hilos() {
    if (hilosFijados > 0) return hilosFijados;
    return static_cast<int>(std::min(ElSistemaHilos().Nucleos(), 32u));
}

namespace {

// The report of the passes made on this thread (see AvisoPorFilas).
thread_local const AvisoProgreso* avisoFilas = nullptr;

}  // namespace

AvisoPorFilas::AvisoPorFilas(AvisoProgreso aviso) : aviso_(std::move(aviso)), anterior_(avisoFilas) {
    avisoFilas = aviso_ ? &aviso_ : nullptr;
}

AvisoPorFilas::~AvisoPorFilas() { avisoFilas = anterior_; }

void AviseFilas(int hechas, int alto) {
    if (avisoFilas) (*avisoFilas)(hechas, alto);
}

namespace {

// The workers of ParaleloFilas, started once and kept for the program's
// life.  A job is cut into more pieces than there are workers; whoever is
// free takes the next piece, the calling thread too, so a worker that the
// system starts late only takes what is left (on a busy machine the caller
// may do everything itself) and never delays the end of the job.
class Reparto {
public:
    static Reparto& Uno() {
        static Reparto r;
        return r;
    }
    // The workers stopped, to be started again by the next job.
    void Detenga() {
        {
            const std::lock_guard<std::mutex> l(m_);
            cerrar_ = true;
        }
        hay_.notify_all();
        obreros_.Espere();
        const std::lock_guard<std::mutex> l(m_);
        cerrar_ = false;
        arrancado_ = false;
    }
    // False when another job is running (then the caller works alone).
    bool Ejecute(int alto, int piezas, const std::function<void(int, int)>& trabajo) {
        std::uint64_t g;
        {
            const std::lock_guard<std::mutex> l(m_);
            if (trabajo_ != nullptr) return false;
            if (!arrancado_) Arranque();
            trabajo_ = &trabajo;
            alto_ = alto;
            piezas_ = piezas;
            siguiente_ = 0;
            hechas_ = 0;
            filasHechas_ = 0;
            g = ++generacion_;
        }
        hay_.notify_all();
        Trabaje(g, avisoFilas);
        std::unique_lock<std::mutex> l(m_);
        if (avisoFilas) {
            // The caller reports the rows done while the workers end theirs.
            while (!fin_.wait_for(l, std::chrono::milliseconds(40), [&] { return hechas_ == piezas_; })) {
                const int filas = filasHechas_;
                l.unlock();
                (*avisoFilas)(filas, alto);
                l.lock();
            }
        } else {
            fin_.wait(l, [&] { return hechas_ == piezas_; });
        }
        trabajo_ = nullptr;
        // A piece that threw on any thread throws here, once every piece
        // is done.
        if (fallo_) std::rethrow_exception(std::exchange(fallo_, nullptr));
        return true;
    }

private:
    Reparto() = default;
    ~Reparto() { Detenga(); }
    // As many workers as the system gives (perhaps none: the caller then
    // takes every piece).
    void Arranque() {
        arrancado_ = true;
        const int obreros = std::max(1, static_cast<int>(std::min(ElSistemaHilos().Nucleos(), 32u)) - 1);
        obreros_.Inicie(static_cast<std::size_t>(obreros), [this](std::size_t) { Obrero(); });
    }
    void Obrero() {
        std::uint64_t vista = 0;
        for (;;) {
            std::uint64_t g;
            {
                std::unique_lock<std::mutex> l(m_);
                hay_.wait(l, [&] { return cerrar_ || (trabajo_ != nullptr && generacion_ != vista); });
                if (cerrar_) return;
                g = vista = generacion_;
            }
            Trabaje(g, nullptr);
        }
    }
    // Takes pieces of job g until none is left; the caller reports the rows
    // done through `aviso` after each of its pieces.
    void Trabaje(std::uint64_t g, const AvisoProgreso* aviso) {
        for (;;) {
            int k;
            const std::function<void(int, int)>* t;
            {
                const std::lock_guard<std::mutex> l(m_);
                if (trabajo_ == nullptr || generacion_ != g || siguiente_ >= piezas_) return;
                k = siguiente_++;
                t = trabajo_;
            }
            const int desde = static_cast<int>(static_cast<long long>(alto_) * k / piezas_);
            const int hasta = static_cast<int>(static_cast<long long>(alto_) * (k + 1) / piezas_);
            try {
                (*t)(desde, hasta);
            } catch (...) {
                const std::lock_guard<std::mutex> l(m_);
                if (!fallo_) fallo_ = std::current_exception();
            }
            int filas = 0;
            int alto = 0;
            {
                const std::lock_guard<std::mutex> l(m_);
                filasHechas_ += hasta - desde;
                filas = filasHechas_;
                alto = alto_;
                if (++hechas_ == piezas_) fin_.notify_all();
            }
            if (aviso) (*aviso)(filas, alto);
        }
    }

    std::mutex m_;
    std::condition_variable hay_, fin_;
    HilosDeTrabajo obreros_;
    bool arrancado_ = false;
    std::exception_ptr fallo_;
    const std::function<void(int, int)>* trabajo_ = nullptr;
    int alto_ = 0, piezas_ = 0, siguiente_ = 0, hechas_ = 0, filasHechas_ = 0;
    std::uint64_t generacion_ = 0;
    bool cerrar_ = false;
};

}  // namespace

void DetengaObreros() { Reparto::Uno().Detenga(); }

void ParaleloFilas(int alto, const std::function<void(int, int)>& trabajo) {
    if (alto <= 0) return;
    // Bands of at least 16 rows, two for each core so that a late core
    // leaves little behind.
    const int hilos = Hilos();
    if (avisoFilas) {
        // Reported: finer bands (eight a core), so that the caller, which
        // reports between its bands, is never long without a report.
        const int piezas = std::min(std::max(1, 8 * hilos), std::max(1, alto / 16));
        if (hilos > 1 && piezas > 1 && Reparto::Uno().Ejecute(alto, piezas, trabajo)) return;
        const int bandas = std::min(64, std::max(1, alto / 16));
        for (int k = 0; k < bandas; ++k) {
            const int hasta = static_cast<int>(static_cast<long long>(alto) * (k + 1) / bandas);
            trabajo(static_cast<int>(static_cast<long long>(alto) * k / bandas), hasta);
            (*avisoFilas)(hasta, alto);
        }
        return;
    }
    const int piezas = std::min(hilos <= 1 ? 1 : 2 * hilos, std::max(1, alto / 16));
    if (piezas <= 1 || !Reparto::Uno().Ejecute(alto, piezas, trabajo)) trabajo(0, alto);
}

}  // namespace orv::efectos
