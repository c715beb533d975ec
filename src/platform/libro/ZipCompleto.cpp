// ZipCompleto.cpp — zip files read back part by part (each XML part as it inflates) and one part written anew.
#include "ZipCompleto.h"
#include "platform/HilosDeTrabajo.h"

#include <QFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

namespace {

constexpr std::size_t Bloque = 256 * 1024;
constexpr ZPOS64_T Limite32 = 0xFFFFFFFFu;

bool EsXml(const std::string& n) {
    const auto termina = [&n](std::string_view f) { return n.size() >= f.size() && n.compare(n.size() - f.size(), f.size(), f) == 0; };
    return termina(".xml") || termina(".rels");
}

bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An XML document given a piece at a time, read by hand as its bytes come
// (the parts of a large workbook run to hundreds of megabytes, and a
// general reader costs many times their inflating): whether it is well
// formed to its end, every tag closed by its own name, every attribute
// quoted, every reference one of the five the language defines or a
// character's number; and, for a sheet, whether it holds every row it was
// given, each once and in order, every cell naming its own row, and as many
// cells as it was given.
class DocumentoXml {
public:
    explicit DocumentoXml(const FilasHoja* hoja) : hoja_(hoja) {
        if (hoja_) tramo_ = hoja_->tramos.begin();
    }

    void Agregue(const char* b, std::size_t n) {
        const char* const fin = b + n;
        while (b < fin && !mal_) b = Paso(b, fin);
    }

    // Whether the document ended before it was whole: well formed as far
    // as it went, its root not yet closed (or something after it not).
    bool Cortado() const { return !mal_ && !(fin_ && estado_ == Estado::Texto); }

    bool Entero() const {
        if (!fin_ || mal_ || estado_ != Estado::Texto) return false;
        if (!hoja_) return true;
        return tramo_ == hoja_->tramos.end() && (!hoja_->celdasContadas || celdas_ == hoja_->celdas);
    }

private:
    enum class Estado : std::uint8_t {
        Texto,         // between tags
        Menor,         // after '<'
        Apertura,      // a start tag's name
        Etiqueta,      // inside a start tag, between its attributes
        Atributo,      // an attribute's name
        TrasAtributo,  // blanks after it, before '='
        Igual,         // after '=', before the quote
        Valor,         // the quoted value
        TrasValor,     // after the closing quote
        Vacia,         // after '/' in a start tag
        Cierre,        // an end tag's name
        TrasCierre,    // blanks after it, before '>'
        Entidad,       // a reference, after '&'
        Marca,         // after "<!"
        Comentario,
        Instruccion,
        Cdata,
    };

    // Whether a byte may be part of a name, by a table of the 256.
    static bool DeNombre(char c) {
        static const std::array<bool, 256> tabla = [] {
            std::array<bool, 256> t{};
            for (int i = 0; i < 256; ++i) {
                const char x = static_cast<char>(i);
                t[static_cast<std::size_t>(i)] = !Blanco(x) && x != '<' && x != '>' && x != '/' && x != '=' && x != '"' &&
                                                 x != '\'' && x != '&' && x != '?' && x != '!';
            }
            return t;
        }();
        return tabla[static_cast<unsigned char>(c)];
    }

    // One step from `b`: as many bytes as the state takes at once.
    const char* Paso(const char* b, const char* fin) {
        switch (estado_) {
        case Estado::Texto: {
            if (hondura_ == 0) {
                // Outside the root only blanks (and comments and
                // instructions before it).
                for (; b < fin; ++b) {
                    if (*b == '<' && !fin_) {
                        estado_ = Estado::Menor;
                        return b + 1;
                    }
                    if (!Blanco(*b)) {
                        mal_ = true;
                        return fin;
                    }
                }
                return fin;
            }
            // Up to the next tag; a reference on the way.
            const auto* menor = static_cast<const char*>(std::memchr(b, '<', static_cast<std::size_t>(fin - b)));
            const char* hasta = menor ? menor : fin;
            if (const auto* y = static_cast<const char*>(std::memchr(b, '&', static_cast<std::size_t>(hasta - b)))) {
                volver_ = Estado::Texto;
                entidad_.clear();
                estado_ = Estado::Entidad;
                return y + 1;
            }
            if (!menor) return fin;
            estado_ = Estado::Menor;
            return menor + 1;
        }
        case Estado::Menor:
            if (*b == '/') {
                if (hondura_ == 0) return Mal(fin);
                nombre_.clear();
                estado_ = Estado::Cierre;
            } else if (*b == '!') {
                marca_.clear();
                estado_ = Estado::Marca;
            } else if (*b == '?') {
                previo_ = 0;
                estado_ = Estado::Instruccion;
            } else if (DeNombre(*b)) {
                if (hondura_ == 0 && raiz_) return Mal(fin);   // a second root
                nombre_.assign(1, *b);
                estado_ = Estado::Apertura;
            } else {
                return Mal(fin);
            }
            return b + 1;
        case Estado::Apertura: {
            const char* e = b;
            while (e < fin && DeNombre(*e)) ++e;
            nombre_.append(b, static_cast<std::size_t>(e - b));
            if (e == fin) return fin;
            EmpieceElemento();
            return Fuera(e, Estado::Etiqueta);
        }
        case Estado::Etiqueta:
            for (; b < fin; ++b) {
                if (Blanco(*b)) continue;
                if (*b == '>') return AbraElemento(false, b + 1);
                if (*b == '/') {
                    estado_ = Estado::Vacia;
                    return b + 1;
                }
                if (!DeNombre(*b)) return Mal(fin);
                atributo_.assign(1, *b);
                estado_ = Estado::Atributo;
                return b + 1;
            }
            return fin;
        case Estado::Atributo: {
            const char* e = b;
            while (e < fin && DeNombre(*e)) ++e;
            atributo_.append(b, static_cast<std::size_t>(e - b));
            if (e == fin) return fin;
            if (Blanco(*e)) estado_ = Estado::TrasAtributo;
            else if (*e == '=') estado_ = Estado::Igual;
            else return Mal(fin);
            conR_ = interes_ && atributo_ == "r";
            return e + 1;
        }
        case Estado::TrasAtributo:
            for (; b < fin && Blanco(*b); ++b) {}
            if (b == fin) return fin;
            if (*b != '=') return Mal(fin);
            estado_ = Estado::Igual;
            return b + 1;
        case Estado::Igual:
            for (; b < fin && Blanco(*b); ++b) {}
            if (b == fin) return fin;
            if (*b != '"' && *b != '\'') return Mal(fin);
            comilla_ = *b;
            if (conR_) {
                valorR_.clear();
                hayR_ = true;
            }
            estado_ = Estado::Valor;
            return b + 1;
        case Estado::Valor: {
            const char* e = b;
            while (e < fin && *e != comilla_ && *e != '<' && *e != '&') ++e;
            if (conR_) {
                if (valorR_.size() + static_cast<std::size_t>(e - b) > 16) return Mal(fin);
                valorR_.append(b, static_cast<std::size_t>(e - b));
            }
            if (e == fin) return fin;
            if (*e == comilla_) {
                estado_ = Estado::TrasValor;
                return e + 1;
            }
            // A row's or a cell's number is digits and letters.
            if (*e == '<' || conR_) return Mal(fin);
            volver_ = Estado::Valor;
            entidad_.clear();
            estado_ = Estado::Entidad;
            return e + 1;
        }
        case Estado::TrasValor:
            conR_ = false;
            if (Blanco(*b)) estado_ = Estado::Etiqueta;
            else if (*b == '/') estado_ = Estado::Vacia;
            else if (*b == '>') return AbraElemento(false, b + 1);
            else return Mal(fin);
            return b + 1;
        case Estado::Vacia:
            if (*b != '>') return Mal(fin);
            return AbraElemento(true, b + 1);
        case Estado::Cierre: {
            const char* e = b;
            while (e < fin && DeNombre(*e)) ++e;
            nombre_.append(b, static_cast<std::size_t>(e - b));
            return e == fin ? fin : Fuera(e, Estado::TrasCierre);
        }
        case Estado::TrasCierre:
            for (; b < fin && Blanco(*b); ++b) {}
            if (b == fin) return fin;
            if (*b != '>') return Mal(fin);
            return CierreElemento(b + 1, fin);
        case Estado::Entidad:
            for (; b < fin; ++b) {
                if (*b == ';') {
                    if (!EntidadValida()) return Mal(fin);
                    estado_ = volver_;
                    return b + 1;
                }
                // A name or a number: anything else (a blank, a '<') is a
                // bare '&', not a reference cut short.
                const bool letra = (*b >= 'a' && *b <= 'z') || (*b >= 'A' && *b <= 'Z') || (*b >= '0' && *b <= '9') || *b == '#';
                if (entidad_.size() >= 12 || !letra) return Mal(fin);
                entidad_ += *b;
            }
            return fin;
        case Estado::Marca:
            // "<!--" a comment, "<![CDATA[" literal text; nothing else (a
            // document type has no place in these parts).
            marca_ += *b;
            if (marca_ == "--") {
                previo_ = 0;
                previo2_ = 0;
                estado_ = Estado::Comentario;
            } else if (marca_ == "[CDATA[") {
                if (hondura_ == 0) return Mal(fin);
                previo_ = 0;
                previo2_ = 0;
                estado_ = Estado::Cdata;
            } else if (std::string_view("--").substr(0, marca_.size()) != marca_ &&
                       std::string_view("[CDATA[").substr(0, marca_.size()) != marca_) {
                return Mal(fin);
            }
            return b + 1;
        case Estado::Comentario:
        case Estado::Cdata: {
            const char cierre = estado_ == Estado::Comentario ? '-' : ']';
            for (; b < fin; ++b) {
                if (*b == '>' && previo_ == cierre && previo2_ == cierre) {
                    estado_ = Estado::Texto;
                    return b + 1;
                }
                previo2_ = previo_;
                previo_ = *b;
            }
            return fin;
        }
        case Estado::Instruccion:
            for (; b < fin; ++b) {
                if (*b == '>' && previo_ == '?') {
                    estado_ = Estado::Texto;
                    return b + 1;
                }
                previo_ = *b;
            }
            return fin;
        }
        return Mal(fin);
    }

    const char* Mal(const char* fin) {
        mal_ = true;
        return fin;
    }
    // Leaves a name at `b`, which the next state reads.
    const char* Fuera(const char* b, Estado siguiente) {
        estado_ = siguiente;
        return b;
    }

    bool EntidadValida() const {
        const std::string& e = entidad_;
        if (e == "amp" || e == "lt" || e == "gt" || e == "quot" || e == "apos") return true;
        if (e.size() < 2 || e[0] != '#') return false;
        const bool hex = e[1] == 'x';
        const std::size_t desde = hex ? 2 : 1;
        if (e.size() <= desde) return false;
        for (std::size_t i = desde; i < e.size(); ++i) {
            const char c = e[i];
            const bool digito = c >= '0' && c <= '9';
            if (!(digito || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))))) return false;
        }
        return true;
    }

    // The start tag's name read: whether its attribute r is to be read.
    void EmpieceElemento() {
        hayR_ = false;
        conR_ = false;
        interes_ = datos_ && ((hondura_ == 2 && nombre_ == "row") || (hondura_ == 3 && enFila_ && nombre_ == "c"));
    }

    static bool Numero(std::string_view s, std::uint32_t& n) {
        if (s.empty() || s.size() > 9 || s[0] == '0') return false;
        n = 0;
        for (const char c : s) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + static_cast<std::uint32_t>(c - '0');
        }
        return true;
    }

    const char* AbraElemento(bool vacia, const char* siguiente) {
        estado_ = Estado::Texto;
        if (hondura_ == 0) raiz_ = true;
        if (hoja_ && interes_) {
            if (hondura_ == 2) {
                // A row: the next one given, numbered as given (a row
                // without its number follows the one before).
                std::uint32_t n = fila_ + 1;
                if (hayR_ && !Numero(valorR_, n)) return Mal(siguiente);
                if (tramo_ == hoja_->tramos.end()) return Mal(siguiente);
                if (n != tramo_->first + dentroTramo_) return Mal(siguiente);
                if (++dentroTramo_ == tramo_->second) {
                    ++tramo_;
                    dentroTramo_ = 0;
                }
                fila_ = n;
                enFila_ = !vacia;
            } else {
                // A cell of the row, its reference naming the row.
                ++celdas_;
                if (hayR_) {
                    std::size_t i = 0;
                    while (i < valorR_.size() && valorR_[i] >= 'A' && valorR_[i] <= 'Z') ++i;
                    std::uint32_t n = 0;
                    if (i == 0 || i > 3 || !Numero(std::string_view(valorR_).substr(i), n) || n != fila_) return Mal(siguiente);
                }
            }
        } else if (hoja_ && datos_ && hondura_ == 2) {
            return Mal(siguiente);   // something else among the rows
        }
        if (hondura_ == 1 && nombre_ == "sheetData") datos_ = !vacia;
        if (vacia) {
            fin_ = fin_ || hondura_ == 0;
            return siguiente;
        }
        largos_.push_back(static_cast<std::uint32_t>(nombre_.size()));
        pila_ += nombre_;
        ++hondura_;
        return siguiente;
    }

    const char* CierreElemento(const char* siguiente, const char* fin) {
        estado_ = Estado::Texto;
        if (hondura_ == 0) return Mal(fin);
        const std::size_t largo = largos_.back();
        if (nombre_.size() != largo || pila_.compare(pila_.size() - largo, largo, nombre_) != 0) return Mal(fin);
        pila_.resize(pila_.size() - largo);
        largos_.pop_back();
        --hondura_;
        if (hondura_ == 2) enFila_ = false;
        if (hondura_ == 1) datos_ = false;
        if (hondura_ == 0) fin_ = true;
        return siguiente;
    }

    const FilasHoja* hoja_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>>::const_iterator tramo_;
    std::uint32_t dentroTramo_ = 0;
    std::uint32_t fila_ = 0;
    std::uint64_t celdas_ = 0;
    bool datos_ = false, enFila_ = false, interes_ = false, hayR_ = false, conR_ = false;

    Estado estado_ = Estado::Texto;
    Estado volver_ = Estado::Texto;
    bool fin_ = false, mal_ = false, raiz_ = false;
    int hondura_ = 0;
    char comilla_ = '"', previo_ = 0, previo2_ = 0;
    std::string nombre_, atributo_, valorR_, entidad_, marca_, pila_;
    std::vector<std::uint32_t> largos_;
};

struct CierreUnz {
    void operator()(void* u) const { unzClose(u); }
};
using Unz = std::unique_ptr<void, CierreUnz>;

Unz AbraZip(const QString& ruta) { return Unz(unzOpen64(QFile::encodeName(ruta).constData())); }

// The record of the part where the zip stands, with its name.
bool InfoActual(unzFile u, unz_file_info64& info, std::string& nombre) {
    if (unzGetCurrentFileInfo64(u, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    nombre.assign(info.size_filename, '\0');
    return unzGetCurrentFileInfo64(u, &info, nombre.data(), info.size_filename, nullptr, 0, nullptr, 0) == UNZ_OK;
}

// Reads the part where the zip stands whole, handing its bytes to
// `entregue`: inflated to its stated size with its stated CRC, and an XML
// part a whole document (a sheet, when `hoja` names it, up to its last row):
// one that ends before its document does was cut short; one that ends
// where it does but is not well formed, or lacks or adds rows or cells, was
// written wrong.
FallaZip LeaParte(unzFile u, const unz_file_info64& info, const std::string& nombre, const FilasHoja* hoja,
                  std::vector<char>& bloque, const Salida& entregue = {}, const std::function<void(std::size_t)>& leidos = {}) {
    if ((info.flag & 1) != 0 || (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
        return FallaZip::Contenido;
    if (unzOpenCurrentFile(u) != UNZ_OK) return FallaZip::Corta;
    std::optional<DocumentoXml> xml;
    if (EsXml(nombre) || hoja) xml.emplace(hoja);
    ZPOS64_T total = 0;
    int n = 0;
    while ((n = unzReadCurrentFile(u, bloque.data(), static_cast<unsigned>(bloque.size()))) > 0) {
        total += static_cast<ZPOS64_T>(n);
        if (xml) xml->Agregue(bloque.data(), static_cast<std::size_t>(n));
        if (entregue && !entregue(bloque.data(), static_cast<std::size_t>(n))) {
            unzCloseCurrentFile(u);
            return FallaZip::Contenido;
        }
        if (leidos) leidos(static_cast<std::size_t>(n));
    }
    // The CRC is checked on closing, once every byte was read.
    const int cierre = unzCloseCurrentFile(u);
    if (n < 0 || cierre != UNZ_OK || total != info.uncompressed_size) return FallaZip::Corta;
    if (xml && !xml->Entero()) return xml->Cortado() ? FallaZip::ParteCortada : FallaZip::ParteMal;
    return FallaZip::Ninguna;
}

// The most parts a zip written here may have: minizip 1.1 counts 65,535
// or more in the closing record as 65,535 without writing the zip64 record
// that holds the true count, and its reader then cannot tell where such a
// directory ends.
constexpr ZPOS64_T MaximoPartes = 0xFFFE;

// Walks the parts of an open zip, giving each its record and name; stops
// at the first that `cada` does not take (returning what it said).
FallaZip RecorraPartes(unzFile u, const std::function<FallaZip(const unz_file_info64&, const std::string&)>& cada) {
    int e = unzGoToFirstFile(u);
    if (e != UNZ_OK) return FallaZip::Corta;   // no parts: no workbook either
    unz_file_info64 info{};
    std::string nombre;
    ZPOS64_T vistas = 0;
    for (; e == UNZ_OK; e = unzGoToNextFile(u), ++vistas) {
        if (!InfoActual(u, info, nombre)) return FallaZip::Corta;
        const FallaZip f = cada(info, nombre);
        if (f != FallaZip::Ninguna) return f;
    }
    if (e == UNZ_END_OF_LIST_OF_FILE) return FallaZip::Ninguna;
    // A directory of 65,535 parts or more counted without its zip64 record
    // (as minizip 1.1 writes it) ends where this reader cannot tell: not a
    // fault of its bytes.
    unz_global_info64 global{};
    const bool sinCuenta = unzGetGlobalInfo64(u, &global) == UNZ_OK && global.number_entry == 0xFFFF && vistas >= 0xFFFF;
    return sinCuenta ? FallaZip::Contenido : FallaZip::Corta;
}

void Diga(FallaZip* falla, FallaZip f) {
    if (falla) *falla = f;
}

}  // namespace

FallaZip RevisionZip(const QString& ruta, const std::vector<FilasHoja>& hojas, const std::vector<std::string>& propias,
                     const AvanceRevision& avance) {
    const Unz u = AbraZip(ruta);
    if (!u) return FallaZip::Corta;
    // The directory first: where each part to read lies, its record and
    // name, in the zip's order.
    struct Parte {
        ZPOS64_T lugar;
        unz_file_info64 info;
        std::string nombre;
        const FilasHoja* hoja;
    };
    std::vector<Parte> partes;
    std::vector<bool> vistas(hojas.size(), false);
    std::vector<bool> vistasPropias(propias.size(), false);
    std::uint64_t porLeer = 0;
    const FallaZip directorio = RecorraPartes(u.get(), [&](const unz_file_info64& info, const std::string& nombre) {
        if (const auto p = std::find(propias.begin(), propias.end(), nombre); p != propias.end()) {
            vistasPropias[static_cast<std::size_t>(p - propias.begin())] = true;
            return FallaZip::Ninguna;
        }
        const auto hoja = std::find_if(hojas.begin(), hojas.end(), [&](const FilasHoja& h) { return h.parte == nombre; });
        const FilasHoja* esta = nullptr;
        if (hoja != hojas.end()) {
            esta = &*hoja;
            vistas[static_cast<std::size_t>(hoja - hojas.begin())] = true;
        }
        partes.push_back({unzGetOffset64(u.get()), info, nombre, esta});
        porLeer += info.uncompressed_size;
        return FallaZip::Ninguna;
    });
    if (avance) avance(0, porLeer);

    // The parts are read at once on a few threads, each with its own handle
    // on the file, the largest first: a workbook's time is then about that
    // of its largest sheet.  The answer is that of the first part, in the
    // zip's order, found wrong (a part after it need not be read).
    std::vector<std::size_t> orden(partes.size());
    for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), [&partes](std::size_t a, std::size_t b) {
        return partes[a].info.uncompressed_size > partes[b].info.uncompressed_size;
    });
    std::vector<FallaZip> resultados(partes.size(), FallaZip::Ninguna);
    std::atomic<std::size_t> siguiente{0};
    std::atomic<std::size_t> primeraFalla{partes.size()};
    std::mutex avisando;
    std::uint64_t leido = 0;   // under avisando
    std::exception_ptr excepcion;
    // Each thread adds its bytes and tells the sum under one lock: the sums
    // are told in the order they grow, so the bar never goes back and the
    // last thing told is the whole.
    const std::function<void(std::size_t)> leidos = [&](std::size_t n) {
        const std::lock_guard<std::mutex> l(avisando);
        leido += n;
        avance(std::min(leido, porLeer), porLeer);
    };
    // Each thread reads through a handle of its own on the file; the
    // calling thread through the one the directory was read with.  A thread
    // that cannot open the file (no handle left) leaves its parts to the
    // others: the calling thread reads whatever nobody else took.
    const auto trabaje = [&](unzFile abierto) {
        try {
            Unz propio;
            if (!abierto) {
                propio = AbraZip(ruta);
                if (!propio) return;
                abierto = propio.get();
            }
            std::vector<char> bloque(Bloque);
            for (std::size_t k = siguiente++; k < orden.size(); k = siguiente++) {
                const std::size_t i = orden[k];
                if (i > primeraFalla.load()) continue;
                FallaZip r = FallaZip::Corta;
                if (unzSetOffset64(abierto, partes[i].lugar) == UNZ_OK)
                    r = LeaParte(abierto, partes[i].info, partes[i].nombre, partes[i].hoja, bloque, {},
                                 avance ? leidos : std::function<void(std::size_t)>());
                resultados[i] = r;
                if (r == FallaZip::Ninguna) continue;
                std::size_t antes = primeraFalla.load();
                while (i < antes && !primeraFalla.compare_exchange_weak(antes, i)) {
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> l(avisando);
            if (!excepcion) excepcion = std::current_exception();
            primeraFalla.store(0);
        }
    };
    // As many threads as the system has cores, up to three more: the parts
    // are read the same by any number of them.
    const std::size_t hilos = std::min<std::size_t>({partes.size(), ElSistemaHilos().Nucleos(), 4});
    {
        HilosDeTrabajo otros;
        if (hilos > 1) otros.Inicie(hilos - 1, [&](std::size_t) { trabaje(nullptr); });
        trabaje(u.get());
        otros.Espere();
    }
    if (excepcion) std::rethrow_exception(excepcion);
    if (primeraFalla.load() < partes.size()) return resultados[primeraFalla.load()];
    if (directorio != FallaZip::Ninguna) return directorio;
    // A sheet the workbook was given, or a part written here, that it does
    // not hold.
    const auto todas = [](const std::vector<bool>& v) { return std::find(v.begin(), v.end(), false) == v.end(); };
    return todas(vistas) && todas(vistasPropias) ? FallaZip::Ninguna : FallaZip::Contenido;
}

bool ZipCompleto(const QString& ruta, const std::vector<FilasHoja>& hojas) {
    return RevisionZip(ruta, hojas) == FallaZip::Ninguna;
}

std::optional<QByteArray> LeaParteZip(const QString& ruta, const std::string& nombre, FallaZip* falla) {
    Diga(falla, FallaZip::Corta);
    const Unz u = AbraZip(ruta);
    if (!u) return std::nullopt;
    std::vector<char> bloque(Bloque);
    std::optional<QByteArray> leida;
    FallaZip f = RecorraPartes(u.get(), [&](const unz_file_info64& info, const std::string& n) {
        if (n != nombre) return FallaZip::Ninguna;
        QByteArray r;
        r.reserve(static_cast<qsizetype>(std::min<ZPOS64_T>(info.uncompressed_size, 64u << 20)));
        const FallaZip e = LeaParte(u.get(), info, n, nullptr, bloque, [&r](const char* b, std::size_t k) {
            r.append(b, static_cast<qsizetype>(k));
            return true;
        });
        if (e == FallaZip::Ninguna) leida = std::move(r);
        // Found: the walk ends here either way.
        return e == FallaZip::Ninguna ? FallaZip::Contenido : e;
    });
    if (leida) f = FallaZip::Ninguna;
    else if (f == FallaZip::Ninguna) f = FallaZip::Contenido;   // no such part
    Diga(falla, f);
    return leida;
}

namespace {

struct CierreZip {
    void operator()(void* z) const { zipClose(z, nullptr); }
};

// A part's extra field without its zip64 block (the writer makes its own
// where the part needs one).
void SinZip64(std::vector<char>& extra) {
    int largo = static_cast<int>(extra.size());
    if (largo > 0 && zipRemoveExtraInfoBlock(extra.data(), &largo, 0x0001) == ZIP_OK) extra.resize(static_cast<std::size_t>(largo));
}

}  // namespace

bool ReemplaceParteZip(const QString& origen, const QString& destino, const std::string& nombre,
                       const std::function<bool(const Salida& salida)>& escriba, FallaZip* falla) {
    const Unz u = AbraZip(origen);
    if (!u) {
        Diga(falla, FallaZip::Corta);
        return false;
    }
    // The part is there, and the zip can be written whole, before anything
    // is written.
    bool hay = false;
    ZPOS64_T partes = 0;
    FallaZip f = RecorraPartes(u.get(), [&](const unz_file_info64&, const std::string& n) {
        hay = hay || n == nombre;
        ++partes;
        return FallaZip::Ninguna;
    });
    if (f != FallaZip::Ninguna || !hay || partes > MaximoPartes) {
        Diga(falla, f != FallaZip::Ninguna ? f : FallaZip::Contenido);
        return false;
    }
    // The destination keeps its own file (whoever holds it open holds this).
    std::unique_ptr<void, CierreZip> z(zipOpen64(QFile::encodeName(destino).constData(), APPEND_STATUS_CREATE));
    if (!z) {
        Diga(falla, FallaZip::Escritura);
        return false;
    }
    std::vector<char> bloque(Bloque);
    f = RecorraPartes(u.get(), [&](const unz_file_info64& info, const std::string& n) {
        std::vector<char> central(info.size_file_extra), comentario(info.size_file_comment + 1, '\0');
        unz_file_info64 i{};
        if (unzGetCurrentFileInfo64(u.get(), &i, nullptr, 0, central.data(), info.size_file_extra, comentario.data(),
                                    info.size_file_comment) != UNZ_OK)
            return FallaZip::Corta;
        if ((info.flag & 1) != 0) return FallaZip::Contenido;
        SinZip64(central);
        zip_fileinfo datos{};
        datos.dosDate = info.dosDate;
        datos.internal_fa = info.internal_fa;
        datos.external_fa = info.external_fa;
        // Its sizes go in its local header: no descriptor after its data;
        // the level bits follow the level given.
        const uLong banderas = info.flag & ~uLong(0x000E);
        const char* nota = info.size_file_comment > 0 ? comentario.data() : nullptr;
        if (n == nombre) {
            // The new part, deflated at the fastest level: a part written
            // anew is long, repetitive XML, which it still packs to a few
            // hundredths.
            if (zipOpenNewFileInZip4_64(z.get(), n.c_str(), &datos, nullptr, 0, central.data(), static_cast<uInt>(central.size()),
                                        nota, Z_DEFLATED, Z_BEST_SPEED, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                        info.version, banderas, 0) != ZIP_OK)
                return FallaZip::Escritura;
            bool escrito = true, cabe = true;
            ZPOS64_T tamano = 0;
            const Salida salida = [&](const char* b, std::size_t k) {
                for (std::size_t hecho = 0; hecho < k && escrito && cabe;) {
                    const auto pieza = static_cast<unsigned>(std::min<std::size_t>(k - hecho, UINT_MAX / 2));
                    tamano += pieza;
                    cabe = tamano < Limite32;
                    escrito = cabe && zipWriteInFileInZip(z.get(), b + hecho, pieza) == ZIP_OK;
                    hecho += pieza;
                }
                return escrito && cabe;
            };
            const bool dado = escriba(salida);
            if (!escrito) return FallaZip::Escritura;
            if (!dado || !cabe) return FallaZip::Contenido;
            return zipCloseFileInZip(z.get()) == ZIP_OK ? FallaZip::Ninguna : FallaZip::Escritura;
        }
        // Any other part as it stands, its compressed bytes copied.
        int metodo = 0, nivel = 0;
        if (unzOpenCurrentFile2(u.get(), &metodo, &nivel, 1) != UNZ_OK) return FallaZip::Corta;
        std::vector<char> local(static_cast<std::size_t>(std::max(0, unzGetLocalExtrafield(u.get(), nullptr, 0))));
        if (!local.empty() && unzGetLocalExtrafield(u.get(), local.data(), static_cast<unsigned>(local.size())) != static_cast<int>(local.size()))
            return FallaZip::Corta;
        SinZip64(local);
        const bool grande = info.uncompressed_size >= Limite32 || info.compressed_size >= Limite32;
        if (zipOpenNewFileInZip4_64(z.get(), n.c_str(), &datos, local.data(), static_cast<uInt>(local.size()), central.data(),
                                    static_cast<uInt>(central.size()), nota, metodo, nivel, 1, -MAX_WBITS, 8,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, info.version, banderas, grande ? 1 : 0) != ZIP_OK)
            return FallaZip::Escritura;
        ZPOS64_T copiados = 0;
        int k = 0;
        while ((k = unzReadCurrentFile(u.get(), bloque.data(), static_cast<unsigned>(bloque.size()))) > 0) {
            copiados += static_cast<ZPOS64_T>(k);
            if (zipWriteInFileInZip(z.get(), bloque.data(), static_cast<unsigned>(k)) != ZIP_OK) return FallaZip::Escritura;
        }
        unzCloseCurrentFile(u.get());
        if (k < 0 || copiados != info.compressed_size) return FallaZip::Corta;
        return zipCloseFileInZipRaw64(z.get(), info.uncompressed_size, info.crc) == ZIP_OK ? FallaZip::Ninguna
                                                                                         : FallaZip::Escritura;
    });
    // The zip's own comment, as it was.
    unz_global_info64 global{};
    std::vector<char> comentario;
    if (unzGetGlobalInfo64(u.get(), &global) == UNZ_OK && global.size_comment > 0) {
        comentario.assign(global.size_comment + 1, '\0');
        if (unzGetGlobalComment(u.get(), comentario.data(), global.size_comment + 1) < 0) comentario.clear();
    }
    const int cerrado = zipClose(z.release(), comentario.empty() ? nullptr : comentario.data());
    if (f == FallaZip::Ninguna && cerrado != ZIP_OK) f = FallaZip::Escritura;
    Diga(falla, f);
    return f == FallaZip::Ninguna;
}

}  // namespace orv
