// PaginasVista.cpp — the preview's pages, packed and unpacked.
#include "PaginasVista.h"

#include "ComposicionMedida.h"
#include "ErrorReporte.h"

#include "platform/HilosDeTrabajo.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

namespace orv::reportes {

namespace {

enum : unsigned char {
    MismaY = 1,        // the top of the stroke is the previous one's
    MismoAlto = 2,     // and so is its height
    ConAncho = 4,      // a measured one-line text
    ConTexto = 8,
    Latino = 16,       // a text of one byte a letter (ISO 8859-1)
    Conocido = 32,     // a text (its width, its number) of the table of repeated texts
    Debajo = 64,       // the top of the stroke is the bottom of the previous one
    ConFuente = 128,   // a text with its own text or its fields uncut (Trazo::fuente, Trazo::entero: their places among the kept ones) after its lines
};

// The texts kept once for the pages that repeat them (a fixture's name, a
// branch's number, a usual value): the first ones met, up to a bound, so
// that a report of texts all different costs no more than its texts.
constexpr std::size_t MaximoConocidos = 1 << 16;
constexpr qsizetype LargoConocido = 48;

// The deflated blocks are kept in stretches of this size.
constexpr std::size_t TamanoTrozo = 1 << 20;

// A fast level: the pages of a block repeat each other so much that the
// slower levels gain little (the first three are zlib's fast ones; the
// second deflates these pages best of them).
constexpr int NivelBloques = 2;

void Entero(std::string& b, std::size_t v) {
    while (v >= 0x80) {
        b.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    b.push_back(static_cast<char>(v));
}

template <class T>
void Bytes(std::string& b, const T& v) {
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads what Entero and Bytes wrote; a packed page that does not read back
// whole is an error of the program, never shown as a page.
class Lector {
public:
    Lector(const char* p, std::size_t n) : p_(p), fin_(p + n) {}
    std::size_t Entero() {
        std::size_t v = 0;
        for (int corrimiento = 0; corrimiento < 64; corrimiento += 7) {
            const auto c = static_cast<unsigned char>(Byte());
            v |= static_cast<std::size_t>(c & 0x7F) << corrimiento;
            if (!(c & 0x80)) return v;
        }
        Falle();
    }
    char Byte() {
        if (p_ >= fin_) Falle();
        return *p_++;
    }
    template <class T>
    T Valor() {
        if (static_cast<std::size_t>(fin_ - p_) < sizeof(T)) Falle();
        T v;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    QString Latino(std::size_t n) {
        if (static_cast<std::size_t>(fin_ - p_) < n) Falle();
        QString t = QString::fromLatin1(p_, static_cast<qsizetype>(n));
        p_ += n;
        return t;
    }
    QString Texto(std::size_t n) {
        if (static_cast<std::size_t>(fin_ - p_) / 2 < n) Falle();
        QString t(static_cast<qsizetype>(n), Qt::Uninitialized);
        std::memcpy(t.data(), p_, n * 2);
        p_ += n * 2;
        return t;
    }
    bool AlFinal() const { return p_ == fin_; }
    std::size_t Quedan() const { return static_cast<std::size_t>(fin_ - p_); }
    [[noreturn]] static void Falle() {
        throw ErrorReporte(ErrorFormatoReporte, QStringLiteral("Una página guardada de la vista previa no se pudo leer."));
    }

private:
    const char* p_;
    const char* fin_;
};

// What a stroke shares with others of its kind: everything but its place,
// text, number, measured width and picture.
struct Estilo {
    unsigned char clase, alinea, marcas;
    float letra, grosor;
    int decimales;
    QRgb color, fondo, borde;
    QString patron;

    explicit Estilo(const Trazo& t)
        : clase(static_cast<unsigned char>(t.clase)),
          alinea(static_cast<unsigned char>(t.alinea)),
          marcas(static_cast<unsigned char>(t.negrita | t.cursiva << 1 | t.conFondo << 2 | t.conBorde << 3 |
                                            t.esNumero << 4 | t.repetido << 5)),
          letra(t.letra),
          grosor(t.grosor),
          decimales(t.decimales),
          color(t.color),
          fondo(t.fondo),
          borde(t.borde),
          patron(t.patron) {}
    bool operator==(const Estilo& o) const {
        return clase == o.clase && alinea == o.alinea && marcas == o.marcas &&
               std::memcmp(&letra, &o.letra, sizeof letra) == 0 && std::memcmp(&grosor, &o.grosor, sizeof grosor) == 0 &&
               decimales == o.decimales && color == o.color && fondo == o.fondo && borde == o.borde && patron == o.patron;
    }
};

struct HashEstilo {
    std::size_t operator()(const Estilo& e) const {
        std::uint32_t l, g;
        std::memcpy(&l, &e.letra, sizeof l);
        std::memcpy(&g, &e.grosor, sizeof g);
        std::uint64_t h = e.clase | e.alinea << 8 | e.marcas << 16;
        for (std::uint64_t x : {std::uint64_t(l), std::uint64_t(g), std::uint64_t(std::uint32_t(e.decimales)),
                                std::uint64_t(e.color), std::uint64_t(e.fondo), std::uint64_t(e.borde),
                                std::uint64_t(qHash(e.patron))})
            h = (h ^ x) * 0x100000001B3ull;
        return static_cast<std::size_t>(h);
    }
};

// The same number to the bit (a place is kept as it was laid out).
bool Igual(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct HashColumna {
    std::size_t operator()(const std::pair<double, double>& c) const {
        std::uint64_t a, b;
        std::memcpy(&a, &c.first, sizeof a);
        std::memcpy(&b, &c.second, sizeof b);
        return std::hash<std::uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
    }
};

// Columns told apart to the bit, as Igual does.
struct MismaColumna {
    bool operator()(const std::pair<double, double>& a, const std::pair<double, double>& b) const {
        return Igual(a.first, b.first) && Igual(a.second, b.second);
    }
};

// Whether every letter of the text takes one byte in ISO 8859-1.
bool EsLatino(const QString& t) {
    for (const QChar c : t)
        if (c.unicode() > 0xFF) return false;
    return true;
}

// A repeated text as the table of repeated texts keeps it: its width, its
// number, then its letters, one byte each when they all fit, else two.
void EscribaConocido(std::string& b, const QString& texto, float ancho, double valor) {
    b.clear();
    Bytes(b, ancho);
    Bytes(b, valor);
    const bool latino = EsLatino(texto);
    b.push_back(static_cast<char>(latino));
    if (latino)
        for (const QChar c : texto) b.push_back(static_cast<char>(c.unicode()));
    else
        b.append(reinterpret_cast<const char*>(texto.utf16()), static_cast<std::size_t>(texto.size()) * 2);
}

// Finds a repeated text in the table by its bytes while the pages are
// packed: open addressing over twice as many places as the table may
// hold texts, each place the number of a text.
class IndiceConocidos {
public:
    IndiceConocidos() : lugares_(2 * MaximoConocidos, Vacio) {}
    // The number of the text written in `clave` (EscribaConocido), added
    // to the table when new and there is room; `npos` when not in it.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t Busque(const std::string& clave, std::vector<char>& textos, std::vector<std::uint32_t>& inicios) {
        const std::size_t mascara = lugares_.size() - 1;
        for (std::size_t i = qHash(QByteArrayView(clave.data(), static_cast<qsizetype>(clave.size()))) & mascara;;
             i = (i + 1) & mascara) {
            const std::uint32_t j = lugares_[i];
            if (j == Vacio) {
                if (inicios.size() - 1 >= MaximoConocidos) return npos;
                lugares_[i] = static_cast<std::uint32_t>(inicios.size() - 1);
                textos.insert(textos.end(), clave.begin(), clave.end());
                inicios.push_back(static_cast<std::uint32_t>(textos.size()));
                return lugares_[i];
            }
            const std::size_t largo = inicios[j + 1] - inicios[j];
            if (largo == clave.size() && std::memcmp(textos.data() + inicios[j], clave.data(), largo) == 0) return j;
        }
    }

private:
    static constexpr std::uint32_t Vacio = 0xFFFFFFFFu;
    std::vector<std::uint32_t> lugares_;
};

// Hands the blocks of packed pages, in their order, to `selle` on a thread
// of its own, so that the walk goes on while they are deflated; on the
// calling thread when the system gives no thread.  A few blocks wait at
// most: beyond them the walk waits for room.  Every way out stops the
// thread and waits for it.
class DeflacionAparte {
public:
    explicit DeflacionAparte(std::function<void(std::string&)> selle) : selle_(std::move(selle)) {
        conHilo_ = hilo_.Inicie(1, [this](std::size_t) { Trabaje(); }) == 1;
    }
    DeflacionAparte(const DeflacionAparte&) = delete;
    DeflacionAparte& operator=(const DeflacionAparte&) = delete;
    ~DeflacionAparte() {
        {
            const std::lock_guard<std::mutex> l(m_);
            fin_ = abandono_ = true;
        }
        cv_.notify_all();
    }

    // Takes the block (left empty).
    void Entregue(std::string& bloque) {
        if (conHilo_) {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [&] { return cola_.size() < EnEspera || fallo_; });
            if (!fallo_) {
                cola_.push_back(std::move(bloque));
                bloque.clear();
                cv_.notify_all();
                return;
            }
            l.unlock();
            Termine();                 // throws what the thread failed with
            throw std::bad_alloc();    // (a thread that failed always threw)
        }
        selle_(bloque);
        bloque.clear();
    }
    // Waits until every block handed has been deflated; throws what
    // deflating one threw.
    void Termine() {
        if (!conHilo_) return;
        {
            const std::lock_guard<std::mutex> l(m_);
            fin_ = true;
        }
        cv_.notify_all();
        conHilo_ = false;
        hilo_.Espere();
    }

private:
    static constexpr std::size_t EnEspera = 8;
    void Trabaje() {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            cv_.wait(l, [&] { return !cola_.empty() || fin_; });
            if (cola_.empty() || abandono_) return;
            std::string bloque = std::move(cola_.front());
            cola_.pop_front();
            cv_.notify_all();
            l.unlock();
            try {
                selle_(bloque);
            } catch (...) {
                l.lock();
                fallo_ = true;
                cv_.notify_all();
                throw;
            }
            l.lock();
        }
    }
    std::function<void(std::string&)> selle_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::string> cola_;
    bool fin_ = false, abandono_ = false, fallo_ = false;
    bool conHilo_ = false;
    HilosDeTrabajo hilo_;   // last: waited for before the rest goes
};

}  // namespace

PaginasVista::PaginasVista(const Plantilla& p, const std::vector<DatosReporte>& datos, const AvisoProgreso& aviso)
    : plantilla_(p), datos_(datos) {
    std::unordered_map<Estilo, std::size_t, HashEstilo> estilos;
    std::unordered_map<std::pair<double, double>, std::size_t, HashColumna, MismaColumna> columnas;
    std::unordered_map<qint64, std::size_t> imagenes;
    IndiceConocidos conocidos;
    inicioConocidos_.assign(1, 0);
    std::string b, abierto, clave;
    ImagenesReporte decodificadas;
    RecorridoPaginas recorrido;
    // The blocks are deflated apart while the walk goes on: until it ends,
    // only that thread touches what holds them.
    DeflacionAparte deflacion([this](std::string& bloque) { SelleBloque(bloque); });
    // The count is not known yet: the pages come without their headers and
    // footers, placed when each page is shown.
    recorrido.soloCuerpo = true;
    RecorraPaginas(
        p, datos, 0,
        [&](const Pagina& pg, std::size_t) {
            b.clear();
            b.push_back(static_cast<char>(pg.horizontal));
            std::size_t cuerpo = 0;
            for (const Trazo& t : pg.trazos) cuerpo += t.zona == Trazo::Zona::Cuerpo;
            Entero(b, cuerpo);
            double y = 0, alto = 0;
            for (const Trazo& t : pg.trazos) {
                if (t.zona != Trazo::Zona::Cuerpo) continue;
                const auto e = estilos.try_emplace(Estilo(t), estilos_.size());
                if (e.second) {
                    Trazo estilo;
                    estilo.clase = t.clase;
                    estilo.alinea = t.alinea;
                    estilo.negrita = t.negrita;
                    estilo.cursiva = t.cursiva;
                    estilo.conFondo = t.conFondo;
                    estilo.conBorde = t.conBorde;
                    estilo.esNumero = t.esNumero;
                    estilo.repetido = t.repetido;
                    estilo.letra = t.letra;
                    estilo.grosor = t.grosor;
                    estilo.decimales = t.decimales;
                    estilo.color = t.color;
                    estilo.fondo = t.fondo;
                    estilo.borde = t.borde;
                    estilo.patron = t.patron;
                    estilos_.push_back(std::move(estilo));
                }
                Entero(b, e.first->second);
                const auto c = columnas.try_emplace({t.r.x(), t.r.width()}, columnas_.size());
                if (c.second) columnas_.emplace_back(t.r.x(), t.r.width());
                Entero(b, c.first->second);
                unsigned char marca = 0;
                if (Igual(t.r.y(), y)) marca |= MismaY;
                else if (Igual(t.r.y(), y + alto)) marca |= Debajo;
                if (Igual(t.r.height(), alto)) marca |= MismoAlto;
                if (t.ancho != -1) marca |= ConAncho;
                std::size_t conocido = IndiceConocidos::npos;
                if (!t.texto.isEmpty()) {
                    marca |= ConTexto;
                    if (t.texto.size() <= LargoConocido) {
                        EscribaConocido(clave, t.texto, t.ancho, t.valor);
                        conocido = conocidos.Busque(clave, conocidos_, inicioConocidos_);
                        if (conocido != IndiceConocidos::npos) marca = (marca & ~ConAncho) | Conocido;
                    }
                    if (!(marca & Conocido) && EsLatino(t.texto)) marca |= Latino;
                    if (!t.fuente.isEmpty() || !t.entero.isEmpty()) marca |= ConFuente;
                }
                b.push_back(static_cast<char>(marca));
                if (!(marca & (MismaY | Debajo))) Bytes(b, t.r.y());
                if (!(marca & MismoAlto)) Bytes(b, t.r.height());
                y = t.r.y();
                alto = t.r.height();
                if (t.esNumero && !(marca & Conocido)) Bytes(b, t.valor);
                if (marca & ConAncho) Bytes(b, t.ancho);
                if (marca & Conocido) {
                    Entero(b, conocido);
                } else if (marca & ConTexto) {
                    Entero(b, static_cast<std::size_t>(t.texto.size()));
                    if (marca & Latino)
                        for (const QChar c : t.texto) b.push_back(static_cast<char>(c.unicode()));
                    else
                        b.append(reinterpret_cast<const char*>(t.texto.utf16()), static_cast<std::size_t>(t.texto.size()) * 2);
                }
                if (marca & ConFuente) {
                    // The field's text, the same on every page its lines
                    // run on, is kept once for all of them; so is the text
                    // with its fields uncut.  Their places: the first (from
                    // 1, 0 none) twice over, one more with the second, which follows.
                    const auto guarde = [&](const QString& x) {
                        const bool misma = !fuentes_.empty() && fuentes_.back().constData() == x.constData() &&
                                           fuentes_.back().size() == x.size();
                        if (!misma) {
                            fuentes_.push_back(x);
                            bytes_ += static_cast<std::size_t>(x.size()) * 2 + sizeof(QString);
                            medida::CuenteCaracteres(x.size());
                        }
                        return fuentes_.size();
                    };
                    const std::size_t fuente = t.fuente.isEmpty() ? 0 : guarde(t.fuente);
                    Entero(b, fuente * 2 + (t.entero.isEmpty() ? 0 : 1));
                    if (!t.entero.isEmpty()) Entero(b, guarde(t.entero) - 1);
                }
                if (t.clase == Trazo::Clase::Imagen) {
                    if (t.imagen.isNull()) {
                        Entero(b, 0);
                    } else {
                        const auto i = imagenes.try_emplace(t.imagen.cacheKey(), imagenes_.size());
                        if (i.second) imagenes_.push_back(t.imagen);
                        Entero(b, i.first->second + 1);
                    }
                }
            }
            // A block is at most a few megabytes; one that a length of
            // four bytes cannot tell does not fit in memory either.
            if (abierto.size() + b.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
            paquetes_.push_back(static_cast<std::uint32_t>(b.size()));
            abierto += b;
            empaquetados_ += b.size();
            if (paquetes_.size() % PaginasPorBloque == 0) deflacion.Entregue(abierto);
            return true;
        },
        &decodificadas, aviso, &recorrido);
    if (!abierto.empty()) deflacion.Entregue(abierto);
    deflacion.Termine();
    if (bloques_.size() != (paquetes_.size() + PaginasPorBloque - 1) / PaginasPorBloque) Lector::Falle();
    plantillas_ = std::move(recorrido.plantillas);
    grupos_ = std::move(recorrido.grupos);
    // Nothing is copied to a tighter fit: at the end of the walk such a
    // copy would be the most the preview ever holds, and room reserved
    // but never written takes no memory.
    bytes_ += paquetes_.size() * sizeof(std::uint32_t) + bloques_.size() * sizeof(Bloque);
    if (plantillas_.size() != paquetes_.size()) Lector::Falle();
}

void PaginasVista::SelleBloque(std::string& abierto) {
    const QByteArray z = qCompress(reinterpret_cast<const uchar*>(abierto.data()), static_cast<qsizetype>(abierto.size()),
                                   NivelBloques);
    if (z.isEmpty()) throw std::bad_alloc();
    const auto largo = static_cast<std::size_t>(z.size());
    // Kept in large stretches: few allocations, none among the walk's own.
    if (trozos_.empty() || trozos_.back().size() + largo > trozos_.back().capacity()) {
        trozos_.emplace_back();
        trozos_.back().reserve(std::max(TamanoTrozo, largo));
    }
    std::vector<char>& t = trozos_.back();
    bloques_.push_back({trozos_.size() - 1, t.size(), largo});
    t.insert(t.end(), z.constData(), z.constData() + largo);
    bytes_ += largo;
    abierto.clear();
}

const QByteArray& PaginasVista::Inflado(std::size_t bloque) {
    if (bloqueInflado_ == bloque + 1) return inflado_;
    if (bloque >= bloques_.size()) Lector::Falle();
    const Bloque& q = bloques_[bloque];
    bloqueInflado_ = 0;
    inflado_ = QByteArray();   // never two blocks held at once
    inflado_ = qUncompress(reinterpret_cast<const uchar*>(trozos_[q.trozo].data() + q.inicio),
                           static_cast<qsizetype>(q.largo));
    // The blocks are this program's own, deflated whole: one that does
    // not inflate found no memory for its pages.
    if (inflado_.isEmpty()) throw std::bad_alloc();
    bloqueInflado_ = bloque + 1;
    return inflado_;
}

const Pagina& PaginasVista::Una(std::size_t k) {
    for (auto it = desplegadas_.begin(); it != desplegadas_.end(); ++it)
        if (it->k == k) {
            // Relinked to the front, not moved: the page stays where it
            // lies, and what was handed out for it stays valid.
            desplegadas_.splice(desplegadas_.begin(), desplegadas_, it);
            return desplegadas_.front().pagina;
        }
    // Laid out apart, then linked in: a page that cannot be laid out
    // leaves the pages held as they were.
    std::list<Desplegada> nueva(1);
    nueva.front().k = k;
    Despliegue(k, nueva.front().pagina);
    desplegadas_.splice(desplegadas_.begin(), nueva);
    if (desplegadas_.size() > PaginasRecordadas) desplegadas_.pop_back();
    return desplegadas_.front().pagina;
}

void PaginasVista::Recorra(const std::function<bool(const Pagina&, std::size_t)>& cada) {
    // Each page laid out for the walk alone: the pages shown stay as they are.
    Pagina pg;
    for (std::size_t k = 0; k < paquetes_.size(); ++k) {
        Despliegue(k, pg);
        if (!cada(pg, k)) return;
    }
}

void PaginasVista::Despliegue(std::size_t k, Pagina& pg) {
    if (k >= paquetes_.size()) Lector::Falle();
    // The page lies after the pages before it in its block.
    const std::size_t primera = k - k % PaginasPorBloque;
    std::size_t inicio = 0;
    for (std::size_t j = primera; j < k; ++j) inicio += paquetes_[j];
    const QByteArray& bloque = Inflado(k / PaginasPorBloque);
    if (inicio + paquetes_[k] > static_cast<std::size_t>(bloque.size())) Lector::Falle();
    Lector l(bloque.constData() + inicio, paquetes_[k]);
    pg.trazos.clear();
    pg.horizontal = l.Byte() != 0;
    const std::size_t n = l.Entero();
    pg.trazos.reserve(n + 16);
    double y = 0, alto = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t e = l.Entero();
        const std::size_t c = l.Entero();
        if (e >= estilos_.size() || c >= columnas_.size()) Lector::Falle();
        Trazo t = estilos_[e];
        const auto marca = static_cast<unsigned char>(l.Byte());
        if (marca & Debajo) y += alto;
        else if (!(marca & MismaY)) y = l.Valor<double>();
        if (!(marca & MismoAlto)) alto = l.Valor<double>();
        t.r = QRectF(columnas_[c].first, y, columnas_[c].second, alto);
        if (t.esNumero && !(marca & Conocido)) t.valor = l.Valor<double>();
        if (marca & ConAncho) t.ancho = l.Valor<float>();
        if (marca & Conocido) {
            const std::size_t j = l.Entero();
            if (j + 1 >= inicioConocidos_.size()) Lector::Falle();
            Lector r(conocidos_.data() + inicioConocidos_[j], inicioConocidos_[j + 1] - inicioConocidos_[j]);
            t.ancho = r.Valor<float>();
            t.valor = r.Valor<double>();
            const bool latino = r.Byte() != 0;
            t.texto = latino ? r.Latino(r.Quedan()) : r.Texto(r.Quedan() / 2);
            if (!r.AlFinal()) Lector::Falle();
        } else if (marca & ConTexto) {
            t.texto = (marca & Latino) ? l.Latino(l.Entero()) : l.Texto(l.Entero());
        }
        if (marca & ConFuente) {
            const std::size_t f = l.Entero();
            if (f / 2 > fuentes_.size()) Lector::Falle();
            if (f / 2 > 0) t.fuente = fuentes_[f / 2 - 1];
            if (f % 2) {
                const std::size_t e = l.Entero();
                if (e >= fuentes_.size()) Lector::Falle();
                t.entero = fuentes_[e];
            }
        }
        if (t.clase == Trazo::Clase::Imagen) {
            const std::size_t img = l.Entero();
            if (img > imagenes_.size()) Lector::Falle();
            if (img > 0) t.imagen = imagenes_[img - 1];
        }
        pg.trazos.push_back(std::move(t));
    }
    if (!l.AlFinal()) Lector::Falle();
    CierrePagina(plantilla_, datos_, plantillas_[k], k, paquetes_.size(), pg);
}

}  // namespace orv::reportes
