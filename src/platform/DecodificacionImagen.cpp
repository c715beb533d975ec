// DecodificacionImagen.cpp — BMP and JPEG bytes checked before and after decoding.
#include "DecodificacionImagen.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QtEndian>

#include <cstdlib>
#include <cstring>

namespace orv {

QString TextoImagenDanada() { return QStringLiteral("La imagen está dañada y no se puede leer."); }
QString TextoNoEsImagenBmp() { return QStringLiteral("El archivo no es una imagen BMP."); }
QString TextoImagenDemasiadoGrande(qint64 ancho, qint64 alto) {
    return QStringLiteral("La imagen es demasiado grande: %1 x %2 puntos (el máximo es de %3 millones de puntos).")
        .arg(ancho)
        .arg(alto)
        .arg(MaximoPixelesImagen / 1000000);
}
QString TextoJpegIncompleta() { return QStringLiteral("La imagen JPG está incompleta (el archivo está cortado)."); }

void PermitaImagenesMaximas() {
    constexpr qint64 mega = 1024 * 1024;
    constexpr int necesarios = static_cast<int>((MaximoPixelesImagen * 4 + mega - 1) / mega);
    if (QImageReader::allocationLimit() > 0 && QImageReader::allocationLimit() < necesarios)
        QImageReader::setAllocationLimit(necesarios);
}


RevisionBmp RevisarBmp(const QByteArray& inicio, qint64 largo) {
    RevisionBmp r;
    const qint64 leidos = qMin<qint64>(inicio.size(), largo);
    // The file header (14 bytes) and the size of the picture header.
    if (leidos < 18 || inicio[0] != 'B' || inicio[1] != 'M') return r;
    const auto* p = reinterpret_cast<const uchar*>(inicio.constData());
    const quint32 cabecera = qFromLittleEndian<quint32>(p + 14);
    if (cabecera != 12 && cabecera != 40 && cabecera != 52 && cabecera != 56 && cabecera != 64 && cabecera != 108 &&
        cabecera != 124)
        return r;
    r.Estado = EstadoBmp::Danado;
    const bool antigua = cabecera == 12;                 // the oldest header: 16-bit sizes
    const qint64 finCampos = antigua ? 26 : 14 + 24;    // through the compression's image size
    if (leidos < finCampos) return r;
    const quint32 inicioPixeles = qFromLittleEndian<quint32>(p + 10);
    qint64 ancho, altoFirmado;
    int planos, bits;
    quint32 compresion = 0, tamanoDatos = 0;
    if (antigua) {
        ancho = qFromLittleEndian<quint16>(p + 18);
        altoFirmado = qFromLittleEndian<quint16>(p + 20);
        planos = qFromLittleEndian<quint16>(p + 22);
        bits = qFromLittleEndian<quint16>(p + 24);
    } else {
        ancho = qFromLittleEndian<qint32>(p + 18);
        altoFirmado = qFromLittleEndian<qint32>(p + 22);
        planos = qFromLittleEndian<quint16>(p + 26);
        bits = qFromLittleEndian<quint16>(p + 28);
        compresion = qFromLittleEndian<quint32>(p + 30);
        tamanoDatos = qFromLittleEndian<quint32>(p + 34);
    }
    const qint64 alto = std::llabs(static_cast<long long>(altoFirmado));
    r.Ancho = ancho;
    r.Alto = alto;
    if (ancho <= 0 || alto <= 0 || planos != 1) return r;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return r;
    // 0 plain rows, 1 run lengths of bytes, 2 of nibbles, 3 plain rows under colour masks.
    const bool rle = compresion == 1 || compresion == 2;
    if (compresion > 3 || (compresion == 1 && bits != 8) || (compresion == 2 && bits != 4) ||
        (compresion == 3 && bits != 16 && bits != 32) || (rle && altoFirmado < 0))
        return r;
    if (ancho * alto > MaximoPixelesImagen) {
        r.Estado = EstadoBmp::DemasiadoGrande;
        return r;
    }
    // The pixel data start after the headers, the colour masks a plain
    // information header is followed by, and the palette of a picture of
    // 8 bits or fewer (its used colours, 3 bytes each under the oldest
    // header, 4 otherwise), and lie whole inside the file.
    qint64 inicioMinimo = 14 + static_cast<qint64>(cabecera);
    if (compresion == 3 && cabecera == 40) inicioMinimo += 12;
    if (bits <= 8) {
        const quint32 usados = !antigua && leidos >= 50 ? qFromLittleEndian<quint32>(p + 46) : 0;
        const qint64 colores = usados > 0 && usados < (1u << bits) ? usados : (1LL << bits);
        inicioMinimo += colores * (antigua ? 3 : 4);
    }
    if (inicioPixeles < inicioMinimo || inicioPixeles >= largo) return r;
    const qint64 datos = largo - inicioPixeles;
    if (rle) {
        if (tamanoDatos > datos) return r;
    } else {
        const qint64 fila = (ancho * bits + 31) / 32 * 4;
        if (fila * alto > datos) return r;
    }
    r.InicioPixeles = inicioPixeles;
    r.Rle = compresion == 1 ? 8 : compresion == 2 ? 4 : 0;
    r.Estado = EstadoBmp::Valido;
    return r;
}

namespace {

// True when the run-length data reach their end-of-picture mark, or fill
// every row, before they run out: each code and each literal run (padded to
// a word) lies whole inside `datos`.
bool RleCompleto(const QByteArray& datos, qint64 alto, bool nibbles) {
    const auto* d = reinterpret_cast<const uchar*>(datos.constData());
    const qint64 n = datos.size();
    qint64 i = 0, y = 0;
    while (y < alto) {
        if (i + 2 > n) return false;
        const int cuenta = d[i], codigo = d[i + 1];
        i += 2;
        if (cuenta > 0) continue;                 // a run of one value
        if (codigo == 0) {                        // end of the row
            ++y;
        } else if (codigo == 1) {                 // end of the picture
            return true;
        } else if (codigo == 2) {                 // a jump right and down
            if (i + 2 > n) return false;
            y += d[i + 1];
            i += 2;
        } else {                                  // literal values
            qint64 bytes = nibbles ? (codigo + 1) / 2 : codigo;
            bytes += bytes & 1;
            if (i + bytes > n) return false;
            i += bytes;
        }
    }
    return true;
}

}  // namespace

QImage LeaBmp(QIODevice& origen, QString* error) {
    auto falla = [error](const QString& texto) {
        if (error) *error = texto;
        return QImage();
    };
    const qint64 comienzo = origen.pos();
    const RevisionBmp r = RevisarBmp(origen.peek(LargoCabecerasBmp), origen.size() - comienzo);
    switch (r.Estado) {
        case EstadoBmp::NoEsBmp: return falla(TextoNoEsImagenBmp());
        case EstadoBmp::Danado: return falla(TextoImagenDanada());
        case EstadoBmp::DemasiadoGrande: return falla(TextoImagenDemasiadoGrande(r.Ancho, r.Alto));
        case EstadoBmp::Valido: break;
    }
    if (r.Rle != 0) {
        const QByteArray todo = origen.peek(origen.size() - comienzo);
        if (!RleCompleto(todo.mid(r.InicioPixeles), r.Alto, r.Rle == 4)) return falla(TextoImagenDanada());
    }
    PermitaImagenesMaximas();
    QImage imagen;
    QImageReader decodificador(&origen, QByteArray("bmp"));
    if (!decodificador.read(&imagen) || imagen.isNull()) return falla(TextoImagenDanada());
    return imagen;
}

QImage LeaBmp(const QByteArray& bytes, QString* error) {
    QBuffer origen;
    origen.setData(bytes);
    if (!origen.open(QIODevice::ReadOnly)) {
        if (error) *error = TextoImagenDanada();
        return QImage();
    }
    return LeaBmp(origen, error);
}

namespace {

// While it lives, the JPEG decoder's reports of corrupt data are caught
// (and kept off the program's log): libjpeg fills what it cannot decode
// with grey and only warns.
//
// A read inside a read (a log handler that shows a picture) gets a watcher
// of its own while the outer one's filter and handler stay installed; the
// outer watcher is active again when the inner one ends.  (The toolkit
// writes what is logged inside a log handler straight to the error output,
// so such an inner read cannot see its own decoder's reports.)
class VigiaJpeg {
public:
    VigiaJpeg() : exterior_(activo_) {
        activo_ = this;
        if (exterior_) return;
        filtroPrevio_ = QLoggingCategory::installFilter(&Filtro);
        manejadorPrevio_ = qInstallMessageHandler(&Manejador);
    }
    ~VigiaJpeg() {
        activo_ = exterior_;
        if (exterior_) return;
        qInstallMessageHandler(manejadorPrevio_);
        QLoggingCategory::installFilter(filtroPrevio_);
    }
    VigiaJpeg(const VigiaJpeg&) = delete;
    VigiaJpeg& operator=(const VigiaJpeg&) = delete;
    bool Corrupta() const { return corrupta_; }

private:
    static constexpr const char* kCategoria = "qt.gui.imageio.jpeg";
    static bool EsDelDecodificador(const char* categoria) {
        return categoria && std::strcmp(categoria, kCategoria) == 0;
    }
    static void Filtro(QLoggingCategory* categoria) {
        if (filtroPrevio_) filtroPrevio_(categoria);
        if (EsDelDecodificador(categoria->categoryName())) categoria->setEnabled(QtWarningMsg, true);
    }
    static void Manejador(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
        if (activo_ && EsDelDecodificador(contexto.category)) {
            // Stray bytes between markers are common in camera files and
            // harm no point of the picture: only missing data counts.
            const bool sobrantes = texto.contains(QLatin1String("extraneous bytes"));
            if ((texto.startsWith(QLatin1String("Corrupt JPEG data")) && !sobrantes) ||
                texto.startsWith(QLatin1String("Premature end of JPEG file")))
                activo_->corrupta_ = true;
            return;
        }
        if (manejadorPrevio_) manejadorPrevio_(tipo, contexto, texto);
    }
    static inline VigiaJpeg* activo_ = nullptr;
    static inline QLoggingCategory::CategoryFilter filtroPrevio_ = nullptr;
    static inline QtMessageHandler manejadorPrevio_ = nullptr;
    VigiaJpeg* const exterior_;   // the watcher of the read this one is inside
    bool corrupta_ = false;
};

}  // namespace

QImage LeaJpeg(QIODevice& origen, QString* error) {
    auto falla = [error](const QString& texto) {
        if (error) *error = texto;
        return QImage();
    };
    // A whole JPEG ends with its end-of-image marker (perhaps followed by padding).
    const qint64 comienzo = origen.pos();
    const qint64 fin = origen.size();
    if (!origen.seek(qMax(comienzo, fin - 4096))) return falla(TextoImagenDanada());
    const QByteArray cola = origen.read(4096);
    origen.seek(comienzo);
    if (!cola.contains("\xFF\xD9")) return falla(TextoJpegIncompleta());
    QImageReader lector(&origen, "jpeg");
    const qint64 ancho = lector.size().width(), alto = lector.size().height();
    if (ancho <= 0 || alto <= 0) return falla(TextoImagenDanada());
    if (ancho * alto > MaximoPixelesImagen) return falla(TextoImagenDemasiadoGrande(ancho, alto));
    PermitaImagenesMaximas();
    QImage imagen;
    origen.seek(comienzo);
    QImageReader decodificador(&origen, "jpeg");
    VigiaJpeg vigia;
    if (!decodificador.read(&imagen) || imagen.isNull() || vigia.Corrupta()) return falla(TextoImagenDanada());
    return imagen;
}

FormatoImagen FormatoDe(QIODevice& origen) {
    const qint64 comienzo = origen.pos();
    if (origen.peek(2) == "BM") return FormatoImagen::Bmp;
    QImageReader sonda(&origen);
    sonda.setDecideFormatFromContent(true);
    const QByteArray formato = sonda.format().toLower();
    origen.seek(comienzo);
    if (formato == "bmp") return FormatoImagen::Bmp;
    if (formato == "jpeg" || formato == "jpg") return FormatoImagen::Jpeg;
    return FormatoImagen::Otro;
}

QImage LeaImagenGuardada(const QByteArray& bytes, QString* error) {
    QBuffer origen;
    origen.setData(bytes);
    QImage imagen;
    if (origen.open(QIODevice::ReadOnly)) {
        switch (FormatoDe(origen)) {
            case FormatoImagen::Bmp: return LeaBmp(origen, error);
            case FormatoImagen::Jpeg: return LeaJpeg(origen, error);
            case FormatoImagen::Otro: imagen.loadFromData(bytes); break;
        }
    }
    if (imagen.isNull() && error) *error = TextoImagenDanada();
    return imagen;
}

}  // namespace orv
