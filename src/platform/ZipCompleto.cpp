#include "ZipCompleto.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

namespace {

std::uint32_t Le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8;
}

std::uint32_t Le32(const char* p) { return Le16(p) | Le16(p + 2) << 16; }

struct Parte {
    std::string nombre;
    std::uint32_t metodo = 0, crc = 0, comprimido = 0, tamano = 0, local = 0;
};

bool EsXml(const std::string& n) {
    const auto termina = [&n](const char* s) {
        const std::string f(s);
        return n.size() >= f.size() && n.compare(n.size() - f.size(), f.size(), f) == 0;
    };
    return termina(".xml") || termina(".rels");
}

bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The root element of an XML text whose beginning is `inicio` and whose
// end is `fin` is closed: "</raiz>" at the end, or "<raiz .../>" alone.
bool RaizCerrada(const std::string& inicio, const std::string& fin) {
    std::size_t i = 0;
    for (;;) {
        while (i < inicio.size() && Blanco(inicio[i])) ++i;
        if (i + 1 >= inicio.size() || inicio[i] != '<') return false;
        if (inicio[i + 1] == '?' || inicio[i + 1] == '!') {
            const std::size_t cierre = inicio.find('>', i);
            if (cierre == std::string::npos) return false;
            i = cierre + 1;
            continue;
        }
        break;
    }
    std::size_t j = i + 1;
    while (j < inicio.size() && !Blanco(inicio[j]) && inicio[j] != '>' && inicio[j] != '/') ++j;
    const std::string raiz = inicio.substr(i + 1, j - i - 1);
    if (raiz.empty() || j >= inicio.size()) return false;
    std::size_t k = fin.size();
    while (k > 0 && Blanco(fin[k - 1])) --k;
    const std::string cola = fin.substr(0, k);
    const std::string cierre = "</" + raiz + ">";
    if (cola.size() >= cierre.size() && cola.compare(cola.size() - cierre.size(), cierre.size(), cierre) == 0)
        return true;
    // One element closed in itself: its first '>' is the text's last.
    const std::size_t primero = inicio.find('>', j);
    return primero != std::string::npos && primero >= 1 && inicio[primero - 1] == '/' &&
           inicio.size() == fin.size() && primero + 1 == k;
}

// Reads the part's bytes, inflating them when deflated, and checks their
// size, their CRC and, for XML, the closing of the root.
bool ParteCompleta(QFile& f, const Parte& p, const Salida& entregue = {}) {
    char cabecera[30];
    if (!f.seek(p.local) || f.read(cabecera, 30) != 30 || Le32(cabecera) != 0x04034b50) return false;
    const qint64 datos = qint64(p.local) + 30 + Le16(cabecera + 26) + Le16(cabecera + 28);
    if (datos + qint64(p.comprimido) > f.size() || !f.seek(datos)) return false;
    if (p.metodo != 0 && p.metodo != 8) return false;
    if (p.metodo == 0 && p.comprimido != p.tamano) return false;

    constexpr std::size_t Bloque = 1 << 20;
    constexpr std::size_t Guardado = 4096;   // of the beginning and of the end
    std::vector<char> entrada(Bloque), salida(Bloque);
    std::string inicio, fin;
    uLong crc = crc32(0L, Z_NULL, 0);
    std::uint64_t total = 0;
    const auto oiga = [&](const char* b, std::size_t n) {
        if (entregue) entregue(b, n);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(b), static_cast<uInt>(n));
        total += n;
        if (inicio.size() < Guardado) inicio.append(b, std::min(n, Guardado - inicio.size()));
        if (n >= Guardado) {
            fin.assign(b + n - Guardado, Guardado);
        } else {
            fin.append(b, n);
            if (fin.size() > Guardado) fin.erase(0, fin.size() - Guardado);
        }
    };

    z_stream z{};
    if (p.metodo == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    std::uint64_t quedan = p.comprimido;
    int estado = Z_OK;
    bool bien = true;
    while (bien && quedan > 0) {
        const qint64 n = f.read(entrada.data(), static_cast<qint64>(std::min<std::uint64_t>(quedan, Bloque)));
        if (n <= 0) {
            bien = false;
            break;
        }
        quedan -= static_cast<std::uint64_t>(n);
        if (p.metodo == 0) {
            oiga(entrada.data(), static_cast<std::size_t>(n));
            continue;
        }
        z.next_in = reinterpret_cast<Bytef*>(entrada.data());
        z.avail_in = static_cast<uInt>(n);
        while (z.avail_in > 0 && estado != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef*>(salida.data());
            z.avail_out = static_cast<uInt>(Bloque);
            estado = inflate(&z, Z_NO_FLUSH);
            if (estado != Z_OK && estado != Z_STREAM_END) {
                bien = false;
                break;
            }
            oiga(salida.data(), Bloque - z.avail_out);
        }
        if (estado == Z_STREAM_END && (z.avail_in > 0 || quedan > 0)) bien = false;
    }
    if (p.metodo == 8) {
        if (estado != Z_STREAM_END) bien = false;
        inflateEnd(&z);
    }
    if (!bien || total != p.tamano || crc != p.crc) return false;
    return !EsXml(p.nombre) || RaizCerrada(inicio, fin);
}

}  // namespace

namespace {

// The parts a zip file lists in its central directory, in its order, each
// with its record there; and where that directory starts and how long it
// is.  False for a file whose closing record is not where it belongs or
// whose directory does not read whole (or needs zip64).
struct Directorio {
    std::vector<Parte> partes;
    std::vector<std::string> registros;   // each part's record, as it stands
    qint64 inicio = 0, tamano = 0;
};

bool LeaDirectorio(QFile& f, Directorio& d) {
    const qint64 tamano = f.size();
    constexpr qint64 Registro = 22;
    if (tamano < Registro) return false;
    const qint64 desde = std::max<qint64>(0, tamano - (Registro + 65535));
    if (!f.seek(desde)) return false;
    const QByteArray cola = f.readAll();
    if (cola.size() != tamano - desde) return false;
    qint64 inicioDirectorio = -1, tamanoDirectorio = 0;
    std::uint32_t partes = 0;
    for (qsizetype i = cola.size() - Registro; i >= 0; --i) {
        const char* r = cola.constData() + i;
        if (Le32(r) != 0x06054b50) continue;
        if (i + Registro + Le16(r + 20) != cola.size()) continue;
        partes = Le16(r + 10);
        tamanoDirectorio = Le32(r + 12);
        inicioDirectorio = Le32(r + 16);
        if (inicioDirectorio + tamanoDirectorio != desde + i) return false;
        break;
    }
    if (inicioDirectorio < 0 || !f.seek(inicioDirectorio)) return false;
    const QByteArray directorio = f.read(tamanoDirectorio);
    if (directorio.size() != tamanoDirectorio) return false;
    qsizetype i = 0;
    for (std::uint32_t k = 0; k < partes; ++k) {
        if (i + 46 > directorio.size()) return false;
        const char* e = directorio.constData() + i;
        if (Le32(e) != 0x02014b50) return false;
        Parte p;
        p.metodo = Le16(e + 10);
        p.crc = Le32(e + 16);
        p.comprimido = Le32(e + 20);
        p.tamano = Le32(e + 24);
        const std::uint32_t nombre = Le16(e + 28), extra = Le16(e + 30), comentario = Le16(e + 32);
        p.local = Le32(e + 42);
        if (i + 46 + nombre + extra + comentario > directorio.size()) return false;
        p.nombre.assign(e + 46, nombre);
        // Sizes that do not fit the record (zip64) are not written here.
        if (p.comprimido == 0xFFFFFFFFu || p.tamano == 0xFFFFFFFFu || p.local == 0xFFFFFFFFu) return false;
        d.partes.push_back(std::move(p));
        d.registros.emplace_back(e, 46 + nombre + extra + comentario);
        i += 46 + nombre + extra + comentario;
    }
    if (i != directorio.size() || d.partes.empty()) return false;
    d.inicio = inicioDirectorio;
    d.tamano = tamanoDirectorio;
    return true;
}

void PongaLe16(std::string& s, std::size_t en, std::uint32_t v) {
    s[en] = static_cast<char>(v & 0xFF);
    s[en + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PongaLe32(std::string& s, std::size_t en, std::uint32_t v) {
    PongaLe16(s, en, v & 0xFFFF);
    PongaLe16(s, en + 2, v >> 16);
}

}  // namespace

bool ZipCompleto(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    Directorio d;
    if (!LeaDirectorio(f, d)) return false;
    for (const Parte& p : d.partes)
        if (!ParteCompleta(f, p)) return false;
    return true;
}

std::optional<QByteArray> LeaParteZip(const QString& ruta, const std::string& nombre) {
    QFile f(ruta);
    Directorio d;
    if (!f.open(QIODevice::ReadOnly) || !LeaDirectorio(f, d)) return std::nullopt;
    for (const Parte& p : d.partes) {
        if (p.nombre != nombre) continue;
        QByteArray r;
        if (!ParteCompleta(f, p, [&r](const char* b, std::size_t n) {
                r.append(b, static_cast<qsizetype>(n));
                return true;
            }))
            return std::nullopt;
        return r;
    }
    return std::nullopt;
}

bool ReemplaceParteZip(const QString& origen, const QString& destino, const std::string& nombre,
                       const std::function<bool(const Salida& salida)>& escriba) {
    QFile f(origen);
    Directorio d;
    if (!f.open(QIODevice::ReadOnly) || !LeaDirectorio(f, d)) return false;
    const auto cual = std::find_if(d.partes.begin(), d.partes.end(), [&](const Parte& p) { return p.nombre == nombre; });
    if (cual == d.partes.end()) return false;
    const std::size_t reemplazada = static_cast<std::size_t>(cual - d.partes.begin());
    // Each part's bytes run from its local header to the next part's (or
    // to the directory): header, data and any descriptor after them.
    std::vector<qint64> bordes;
    for (const Parte& p : d.partes) bordes.push_back(p.local);
    bordes.push_back(d.inicio);
    std::sort(bordes.begin(), bordes.end());
    auto fin = [&bordes](qint64 local) { return *std::upper_bound(bordes.begin(), bordes.end(), local); };

    // The destination keeps its own file (whoever holds it open holds this).
    QFile nuevo(destino);
    if (!nuevo.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    constexpr qint64 Bloque = 1 << 20;
    bool bien = true;
    auto escribe = [&](const char* b, qint64 n) { bien = bien && nuevo.write(b, n) == n; };
    std::vector<std::string> registros = d.registros;
    for (std::size_t k = 0; k < d.partes.size() && bien; ++k) {
        if (k == reemplazada) continue;
        const qint64 desde = d.partes[k].local, hasta = fin(desde);
        PongaLe32(registros[k], 42, static_cast<std::uint32_t>(nuevo.pos()));
        if (!f.seek(desde)) return false;
        for (qint64 quedan = hasta - desde; quedan > 0 && bien;) {
            const QByteArray b = f.read(std::min(quedan, Bloque));
            if (b.isEmpty()) return false;
            escribe(b.constData(), b.size());
            quedan -= b.size();
        }
    }
    // The new part last: its header with the sizes and CRC filled in once
    // its bytes are written, deflated as they come.
    const qint64 local = nuevo.pos();
    std::string& registro = registros[reemplazada];
    std::string cabecera(30, '\0');
    PongaLe32(cabecera, 0, 0x04034b50);
    PongaLe16(cabecera, 4, 20);
    PongaLe16(cabecera, 6, 0);
    PongaLe16(cabecera, 8, 8);
    PongaLe16(cabecera, 10, Le16(registro.data() + 12));   // time and date as they were
    PongaLe16(cabecera, 12, Le16(registro.data() + 14));
    PongaLe16(cabecera, 26, static_cast<std::uint32_t>(nombre.size()));
    cabecera += nombre;
    escribe(cabecera.data(), static_cast<qint64>(cabecera.size()));
    z_stream z{};
    // The fastest deflate: a part written anew is long, repetitive XML,
    // which it still packs to a few hundredths.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    std::vector<char> comprimidos(Bloque);
    uLong crc = crc32(0L, Z_NULL, 0);
    std::uint64_t tamano = 0, comprimido = 0;
    auto desinfle = [&](const char* b, std::size_t n, int modo) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b));
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(comprimidos.data());
            z.avail_out = static_cast<uInt>(comprimidos.size());
            if (deflate(&z, modo) == Z_STREAM_ERROR) return false;
            const std::size_t hechos = comprimidos.size() - z.avail_out;
            escribe(comprimidos.data(), static_cast<qint64>(hechos));
            comprimido += hechos;
        } while (z.avail_out == 0 && bien);
        return bien;
    };
    const Salida salida = [&](const char* b, std::size_t n) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(b), static_cast<uInt>(n));
        tamano += n;
        return desinfle(b, n, Z_NO_FLUSH);
    };
    const bool escrita = escriba(salida) && desinfle("", 0, Z_FINISH);
    deflateEnd(&z);
    if (!escrita || !bien || tamano >= 0xFFFFFFFFu || comprimido >= 0xFFFFFFFFu) return false;
    const qint64 despues = nuevo.pos();
    PongaLe32(cabecera, 14, static_cast<std::uint32_t>(crc));
    PongaLe32(cabecera, 18, static_cast<std::uint32_t>(comprimido));
    PongaLe32(cabecera, 22, static_cast<std::uint32_t>(tamano));
    bien = bien && nuevo.seek(local);
    escribe(cabecera.data(), 30);
    bien = bien && nuevo.seek(despues);
    // The directory: every record as it stood, at the part's new place.
    PongaLe16(registro, 8, 0);
    PongaLe16(registro, 10, 8);
    PongaLe32(registro, 16, static_cast<std::uint32_t>(crc));
    PongaLe32(registro, 20, static_cast<std::uint32_t>(comprimido));
    PongaLe32(registro, 24, static_cast<std::uint32_t>(tamano));
    PongaLe32(registro, 42, static_cast<std::uint32_t>(local));
    const qint64 inicio = nuevo.pos();
    for (const std::string& r : registros) escribe(r.data(), static_cast<qint64>(r.size()));
    const qint64 largo = nuevo.pos() - inicio;
    if (!bien || inicio >= 0xFFFFFFFFLL) return false;
    std::string cierre(22, '\0');
    PongaLe32(cierre, 0, 0x06054b50);
    PongaLe16(cierre, 8, static_cast<std::uint32_t>(registros.size()));
    PongaLe16(cierre, 10, static_cast<std::uint32_t>(registros.size()));
    PongaLe32(cierre, 12, static_cast<std::uint32_t>(largo));
    PongaLe32(cierre, 16, static_cast<std::uint32_t>(inicio));
    escribe(cierre.data(), 22);
    return bien && nuevo.flush() && nuevo.error() == QFileDevice::NoError;
}

}  // namespace orv
