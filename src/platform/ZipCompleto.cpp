#include "ZipCompleto.h"

#include <QFile>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>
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

// An XML document given a piece at a time: whether it is well formed to its
// end; and, for a sheet, the number of its last row.
class DocumentoXml {
public:
    explicit DocumentoXml(bool hoja) : hoja_(hoja) {}

    void Agregue(const char* b, std::size_t n) {
        if (mal_) return;
        if (fin_) {
            // Past the root only blanks (the reader has taken its part).
            mal_ = !std::all_of(b, b + n, Blanco);
            return;
        }
        lector_.addData(QByteArray(b, static_cast<qsizetype>(n)));
        Avance();
    }
    bool Entero() const { return fin_ && !mal_; }
    std::uint32_t UltimaFila() const { return ultimaFila_; }

private:
    void Avance() {
        static const QString Principal = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
        while (!lector_.atEnd()) {
            switch (lector_.readNext()) {
            case QXmlStreamReader::StartElement:
                ++hondura_;
                if (!hoja_ || lector_.namespaceUri() != Principal) break;
                if (hondura_ == 2 && lector_.name() == u"sheetData") datos_ = true;
                else if (datos_ && hondura_ == 3 && lector_.name() == u"row") {
                    // A row without its number follows the one before.
                    const QXmlStreamAttributes atributos = lector_.attributes();
                    const QStringView r = atributos.value(QStringLiteral("r"));
                    bool ok = true;
                    ultimaFila_ = r.isEmpty() ? ultimaFila_ + 1 : r.toUInt(&ok);
                    mal_ = mal_ || !ok;
                }
                break;
            case QXmlStreamReader::EndElement:
                if (hondura_ == 2) datos_ = false;
                --hondura_;
                break;
            case QXmlStreamReader::EndDocument:
                fin_ = true;
                return;
            default:
                break;
            }
        }
        // The reader stops at the end of what it was given: more may follow.
        if (lector_.hasError() && lector_.error() != QXmlStreamReader::PrematureEndOfDocumentError) mal_ = true;
    }

    QXmlStreamReader lector_;
    bool hoja_;
    bool datos_ = false;
    bool fin_ = false;
    bool mal_ = false;
    int hondura_ = 0;
    std::uint32_t ultimaFila_ = 0;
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
// part a whole document (a sheet, when `hoja` names it, up to its last row).
FallaZip LeaParte(unzFile u, const unz_file_info64& info, const std::string& nombre, const FilasHoja* hoja,
                  std::vector<char>& bloque, const Salida& entregue = {}) {
    if ((info.flag & 1) != 0 || (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
        return FallaZip::Contenido;
    if (unzOpenCurrentFile(u) != UNZ_OK) return FallaZip::Corta;
    std::optional<DocumentoXml> xml;
    if (EsXml(nombre) || hoja) xml.emplace(hoja != nullptr);
    ZPOS64_T total = 0;
    int n = 0;
    while ((n = unzReadCurrentFile(u, bloque.data(), static_cast<unsigned>(bloque.size()))) > 0) {
        total += static_cast<ZPOS64_T>(n);
        if (xml) xml->Agregue(bloque.data(), static_cast<std::size_t>(n));
        if (entregue && !entregue(bloque.data(), static_cast<std::size_t>(n))) {
            unzCloseCurrentFile(u);
            return FallaZip::Contenido;
        }
    }
    // The CRC is checked on closing, once every byte was read.
    const int cierre = unzCloseCurrentFile(u);
    if (n < 0 || cierre != UNZ_OK || total != info.uncompressed_size) return FallaZip::Corta;
    if (xml && !xml->Entero()) return FallaZip::ParteCortada;
    if (hoja && xml->UltimaFila() != hoja->ultimaFila) return FallaZip::ParteCortada;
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

FallaZip RevisionZip(const QString& ruta, const std::vector<FilasHoja>& hojas) {
    const Unz u = AbraZip(ruta);
    if (!u) return FallaZip::Corta;
    std::vector<char> bloque(Bloque);
    std::vector<bool> vistas(hojas.size(), false);
    const FallaZip f = RecorraPartes(u.get(), [&](const unz_file_info64& info, const std::string& nombre) {
        const auto hoja = std::find_if(hojas.begin(), hojas.end(), [&](const FilasHoja& h) { return h.parte == nombre; });
        const FilasHoja* esta = nullptr;
        if (hoja != hojas.end()) {
            esta = &*hoja;
            vistas[static_cast<std::size_t>(hoja - hojas.begin())] = true;
        }
        return LeaParte(u.get(), info, nombre, esta, bloque);
    });
    if (f != FallaZip::Ninguna) return f;
    // A sheet the workbook was given and does not hold.
    return std::find(vistas.begin(), vistas.end(), false) == vistas.end() ? FallaZip::Ninguna : FallaZip::Contenido;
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
