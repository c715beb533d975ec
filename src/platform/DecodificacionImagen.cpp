// DecodificacionImagen.cpp — BMP and JPEG bytes checked before and after decoding (the BMP the
// program writes is made in CodificacionBmp.cpp).
#include "DecodificacionImagen.h"

#include "FilasBmp.h"
#include "Progreso.h"

#include <QBuffer>
#include <QImageReader>
#include <QLocale>
#include <QLoggingCategory>
#include <QMutex>
#include <QtEndian>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <list>
#include <vector>
#include <algorithm>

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
QString TextoFotoDemasiadoLarga(qint64 bytes) {
    return QStringLiteral("La imagen guardada ocupa %1 MB: pasa del máximo de %2 MB que se puede leer.")
        .arg(QLocale::c().toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1))
        .arg(QLocale::c().toString(static_cast<double>(MaximoBytesFoto()) / (1024.0 * 1024.0), 'f', 1));
}
QString TextoNoEsImagen() { return QStringLiteral("Los datos guardados no son una imagen."); }

namespace {
std::atomic<qint64>& LimiteBytesFoto() {
    static std::atomic<qint64> limite{MaximoBytesFotoPorDefecto};
    return limite;
}
}  // namespace

qint64 MaximoBytesFoto() { return LimiteBytesFoto().load(); }
qint64 FijeMaximoBytesFoto(qint64 bytes) { return LimiteBytesFoto().exchange(qMax<qint64>(bytes, 0)); }

void PermitaImagenesMaximas() {
    constexpr qint64 mega = 1024 * 1024;
    constexpr int necesarios = static_cast<int>((MaximoPixelesImagen * 4 + mega - 1) / mega);
    if (QImageReader::allocationLimit() > 0 && QImageReader::allocationLimit() < necesarios)
        QImageReader::setAllocationLimit(necesarios);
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

namespace {

// A BMP whose form FilasBmp.h decodes, held whole in memory: its form and
// palette taken from its bytes (an empty form otherwise).
FormaFilas FormaEnMemoria(const uchar* d, qint64 largo, const RevisionBmp& r) {
    FormaFilas f = FormaFilasDe(d, largo, largo, r);
    if (f.fila > 0) ConPaleta(f, d + f.inicioPaleta);
    return f;
}

QImage BmpDirecto(const uchar* d, qint64 largo, const RevisionBmp& r) {
    const FormaFilas f = FormaEnMemoria(d, largo, r);
    if (f.fila == 0) return QImage();
    return FilasEnteras(r, f, [&](int y) { return d + InicioFila(r, f, y); }, {});
}

QImage BmpDirectoReducido(const uchar* d, qint64 largo, const RevisionBmp& r, QSize caja) {
    const FormaFilas f = FormaEnMemoria(d, largo, r);
    if (f.fila == 0) return QImage();
    return FilasReducidas(r, f, caja, [&](int y) { return d + InicioFila(r, f, y); }, {});
}

// The picture of the form `f` read a piece at a time through `leer` (its
// palette, then each row as it is asked for): whole, or fitted into a valid
// `caja`.  A null image when a piece cannot be read.
QImage FilasLeidas(const LectorTramos& leer, const RevisionBmp& r, FormaFilas f, QSize caja, const AvisoProgreso& aviso) {
    QByteArray paleta(static_cast<qsizetype>(LargoPaleta(f)), Qt::Uninitialized);
    if (!paleta.isEmpty() && !leer(f.inicioPaleta, paleta.size(), paleta.data())) return QImage();
    ConPaleta(f, reinterpret_cast<const uchar*>(paleta.constData()));
    std::vector<uchar> fila(static_cast<std::size_t>(f.fila));
    const FilaBmp filaEn = [&](int y) -> const uchar* {
        return leer(InicioFila(r, f, y), f.fila, reinterpret_cast<char*>(fila.data())) ? fila.data() : nullptr;
    };
    return caja.isValid() && !caja.isEmpty() ? FilasReducidas(r, f, caja, filaEn, aviso) : FilasEnteras(r, f, filaEn, aviso);
}

}  // namespace

QString RevisionCabecera(const QByteArray& inicio, qint64 largo, bool soloBmp, const QByteArray& final) {
    if (largo > MaximoBytesFoto()) return TextoFotoDemasiadoLarga(largo);
    if (inicio.startsWith("BM")) {
        const RevisionBmp r = RevisarBmp(inicio.left(LargoCabecerasBmp), largo);
        switch (r.Estado) {
            case EstadoBmp::NoEsBmp: return soloBmp ? TextoNoEsImagenBmp() : TextoNoEsImagen();
            case EstadoBmp::Danado: return TextoImagenDanada();
            case EstadoBmp::DemasiadoGrande: return TextoImagenDemasiadoGrande(r.Ancho, r.Alto);
            case EstadoBmp::Valido: return QString();
        }
    }
    if (soloBmp) return TextoNoEsImagenBmp();
    QBuffer origen;
    origen.setData(inicio);
    if (!origen.open(QIODevice::ReadOnly)) return TextoImagenDanada();
    QImageReader lector(&origen);
    lector.setDecideFormatFromContent(true);
    const QByteArray formato = lector.format().toLower();
    if (formato.isEmpty()) return TextoNoEsImagen();
    if (formato == "jpeg" || formato == "jpg") {
        if (!final.isEmpty() && !final.contains("\xFF\xD9")) return TextoJpegIncompleta();
        // The size in the headers, when the first bytes reach it.
        const QSize t = lector.size();
        if (t.isValid() && qint64{t.width()} * t.height() > MaximoPixelesImagen)
            return TextoImagenDemasiadoGrande(t.width(), t.height());
    }
    return QString();
}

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
    // Bytes held in memory are read where they lie.
    if (auto* memoria = qobject_cast<QBuffer*>(&origen)) {
        const QByteArray& b = memoria->data();
        const qint64 largo = b.size() - comienzo;
        QImage directa = BmpDirecto(reinterpret_cast<const uchar*>(b.constData()) + comienzo, largo, r);
        if (!directa.isNull()) {
            origen.seek(origen.size());
            return directa;
        }
    } else if (!origen.isSequential()) {
        // A file: its rows read one at a time straight into the image.
        const QByteArray cabeceras = origen.peek(LargoCabecerasBmp);
        const FormaFilas f = FormaFilasDe(reinterpret_cast<const uchar*>(cabeceras.constData()), cabeceras.size(),
                                          origen.size() - comienzo, r);
        if (f.fila > 0) {
            const LectorTramos leer = [&](qint64 desde, qint64 n, char* destino) {
                return origen.seek(comienzo + desde) && origen.read(destino, n) == n;
            };
            const QImage leida = FilasLeidas(leer, r, f, QSize(), {});
            if (leida.isNull()) return falla(TextoImagenDanada());
            origen.seek(origen.size());
            return leida;
        }
    }
    PermitaImagenesMaximas();
    QImage imagen;
    QImageReader decodificador(&origen, QByteArray("bmp"));
    if (!decodificador.read(&imagen) || imagen.isNull()) return falla(TextoImagenDanada());
    return imagen;
}

namespace {

// The pictures decoded from stored bytes, by content and rule.
class Recordadas {
public:
    struct Clave {
        qsizetype largo;
        size_t h1, h2;
        int regla;
        int ancho = 0, alto = 0;   // the box it was fitted into; 0: the whole picture
        bool operator==(const Clave&) const = default;
    };
    static Clave ClaveDe(const QByteArray& bytes, int regla) {
        const QByteArrayView v(bytes);
        return {bytes.size(), qHash(v, 0x9e3779b97f4a7c15ULL), qHash(v, 0x6a09e667f3bcc908ULL), regla};
    }

    // `previsto`: the bytes the image will take, when its headers tell
    // (0 otherwise): room is made for it before it is decoded, so that what
    // is kept never stands above the bound while it is being decoded.
    template <class Decodificar>
    QImage Busque(const Clave& k, qint64 previsto, QString* error, bool* decodificada, Decodificar decodificar) {
        if (decodificada) *decodificada = false;
        {
            QMutexLocker l(&m_);
            for (auto it = lista_.begin(); it != lista_.end(); ++it) {
                if (it->clave == k) {
                    lista_.splice(lista_.begin(), lista_, it);   // the most recent first
                    if (error && lista_.front().imagen.isNull()) *error = lista_.front().error;
                    return lista_.front().imagen;
                }
            }
            if (previsto > 0) Recorte(std::max<qint64>(0, limite_ - previsto));
        }
        QString motivo;
        QImage imagen = DecodifiqueSinGuardar(&motivo, decodificada, decodificar);
        if (error && imagen.isNull()) *error = motivo;
        QMutexLocker l(&m_);
        Guarde(k, imagen, motivo);
        return imagen;
    }
    // The image kept under `k`, when there is one (the most recent now).
    bool Tenga(const Clave& k, QImage* imagen, QString* error) {
        QMutexLocker l(&m_);
        for (auto it = lista_.begin(); it != lista_.end(); ++it) {
            if (it->clave == k) {
                lista_.splice(lista_.begin(), lista_, it);
                *imagen = lista_.front().imagen;
                if (error && imagen->isNull()) *error = lista_.front().error;
                return true;
            }
        }
        return false;
    }
    // An image of the same picture kept whole or fitted into a box that
    // holds `ancho` x `alto`, the smallest such (the most recent now).
    bool TengaMayor(const Clave& k, int ancho, int alto, QImage* imagen) {
        QMutexLocker l(&m_);
        auto mejor = lista_.end();
        for (auto it = lista_.begin(); it != lista_.end(); ++it) {
            const Clave& c = it->clave;
            if (c.largo != k.largo || c.h1 != k.h1 || c.h2 != k.h2 || c.regla != k.regla || it->imagen.isNull()) continue;
            if (c.ancho != 0 && (c.ancho < ancho || c.alto < alto)) continue;
            if (mejor == lista_.end() || it->imagen.sizeInBytes() < mejor->imagen.sizeInBytes()) mejor = it;
        }
        if (mejor == lista_.end()) return false;
        lista_.splice(lista_.begin(), lista_, mejor);
        *imagen = lista_.front().imagen;
        return true;
    }
    // A decoding counted among the others but not kept: for a holder that
    // keeps what it makes of the image, not the image.
    template <class Decodificar>
    QImage DecodifiqueSinGuardar(QString* error, bool* decodificada, Decodificar decodificar) {
        QString motivo;
        QImage imagen = decodificar(&motivo);
        if (error && imagen.isNull()) *error = motivo;
        if (decodificada) *decodificada = true;
        QMutexLocker l(&m_);
        ++decodificadas_;
        return imagen;
    }
    // An image whose bytes were just written from it: kept as if decoded.
    void Recuerde(const Clave& k, const QImage& imagen) {
        QMutexLocker l(&m_);
        for (auto it = lista_.begin(); it != lista_.end(); ++it) {
            if (it->clave == k) {
                total_ -= it->imagen.sizeInBytes();
                lista_.erase(it);
                break;
            }
        }
        Guarde(k, imagen, QString());
    }
    int Decodificadas() {
        QMutexLocker l(&m_);
        return decodificadas_;
    }
    int Guardadas() {
        QMutexLocker l(&m_);
        return static_cast<int>(lista_.size());
    }
    qint64 Bytes() {
        QMutexLocker l(&m_);
        return total_;
    }
    void Olvidar() {
        QMutexLocker l(&m_);
        lista_.clear();
        total_ = 0;
    }
    qint64 FijeLimite(qint64 bytes) {
        QMutexLocker l(&m_);
        const qint64 antes = limite_;
        limite_ = qMax<qint64>(bytes, 0);
        Recorte(limite_);
        return antes;
    }
    qint64 Limite() {
        QMutexLocker l(&m_);
        return limite_;
    }
    void HagaLugar(qint64 bytes) {
        QMutexLocker l(&m_);
        // A picture that takes more than the bound by itself leaves nothing kept.
        if (bytes > 0) Recorte(std::max<qint64>(0, limite_ - bytes));
    }

private:
    // Under the lock: the image kept as the most recent, then the least
    // recent dropped until the total is within the bound.  An image larger
    // than the bound by itself is handed out, never kept.
    void Guarde(const Clave& k, const QImage& imagen, const QString& motivo) {
        const qint64 tamano = imagen.sizeInBytes();
        if (tamano > limite_) return;
        lista_.push_front({k, imagen, motivo});
        total_ += tamano;
        Recorte(limite_);
    }
    // Under the lock: the least recently asked for dropped until `hasta` bytes.
    void Recorte(qint64 hasta) {
        while (total_ > hasta && !lista_.empty()) {
            total_ -= lista_.back().imagen.sizeInBytes();
            lista_.pop_back();
        }
    }

    struct Recordada {
        Clave clave;
        QImage imagen;
        QString error;
    };
    QMutex m_;
    std::list<Recordada> lista_;
    qint64 total_ = 0;
    qint64 limite_ = MemoriaImagenesRecordadas;
    int decodificadas_ = 0;
};

Recordadas& LasRecordadas() {
    static Recordadas r;
    return r;
}

// The bytes a BMP's image will take once decoded (four a point at most),
// judged on its headers; 0 for anything else.
qint64 TamanoPrevisto(const QByteArray& bytes) {
    if (!bytes.startsWith("BM")) return 0;
    const RevisionBmp r = RevisarBmp(bytes.left(LargoCabecerasBmp), bytes.size());
    return r.Estado == EstadoBmp::Valido ? r.Ancho * r.Alto * 4 : 0;
}

enum Regla { ReglaBmp = 1, ReglaGuardada = 2 };

QImage LeaBmpSinRecordar(const QByteArray& bytes, QString* error) {
    QBuffer origen;
    origen.setData(bytes);
    if (!origen.open(QIODevice::ReadOnly)) {
        if (error) *error = TextoImagenDanada();
        return QImage();
    }
    return LeaBmp(origen, error);
}

// The BMP fitted into `caja`: read reduced where its form allows it, else
// decoded whole and then reduced (the whole picture let go at once).
QImage LeaBmpReducidaSinRecordar(const QByteArray& bytes, QSize caja, QString* error) {
    const RevisionBmp r = RevisarBmp(bytes.left(LargoCabecerasBmp), bytes.size());
    if (r.Estado == EstadoBmp::Valido) {
        QImage i = BmpDirectoReducido(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), r, caja);
        if (!i.isNull()) return i;
    }
    return Ajustada(LeaBmpSinRecordar(bytes, error), caja);
}

}  // namespace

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

QImage LeaJpeg(QIODevice& origen, QString* error, QSize maximo) {
    auto falla = [error](const QString& texto) {
        if (error) *error = texto;
        return QImage();
    };
    // A whole JPEG ends with its end-of-image marker (perhaps followed by padding).
    const qint64 comienzo = origen.pos();
    const qint64 fin = origen.size();
    if (!origen.seek(qMax(comienzo, fin - LargoFinalJpeg))) return falla(TextoImagenDanada());
    const QByteArray cola = origen.read(LargoFinalJpeg);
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
    // Wanted smaller: the decoder reduces it as it decodes (a fraction of
    // the work), then to the exact size, smoothly.
    if (maximo.isValid() && (ancho > maximo.width() || alto > maximo.height()))
        decodificador.setScaledSize(QSize(static_cast<int>(ancho), static_cast<int>(alto)).scaled(maximo, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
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

namespace {

QImage LeaImagenGuardadaSinRecordar(const QByteArray& bytes, QString* error) {
    QBuffer origen;
    origen.setData(bytes);
    QImage imagen;
    if (origen.open(QIODevice::ReadOnly)) {
        switch (FormatoDe(origen)) {
            case FormatoImagen::Bmp: return LeaBmp(origen, error);
            case FormatoImagen::Jpeg: return LeaJpeg(origen, error);
            case FormatoImagen::Otro: {
                // Only a kind the toolkit names from the first bytes is read.
                if (!RevisionCabecera(bytes.left(LargoInicioFoto), bytes.size(), false).isEmpty()) {
                    if (error) *error = TextoImagenDanada();
                    return QImage();
                }
                imagen.loadFromData(bytes);
                break;
            }
        }
    }
    if (imagen.isNull() && error) *error = TextoImagenDanada();
    return imagen;
}

// Pictures up to this many points are kept whole even where they are drawn
// smaller (a catalogue's usual pictures).
constexpr qint64 kPuntosSinReducir = 1024 * 1024;

// The points of the picture the bytes hold, as its headers tell (0 when
// they tell none: the picture is then decoded as it comes).
qint64 PuntosPrevistos(const QByteArray& bytes) {
    if (bytes.startsWith("BM")) {
        const RevisionBmp r = RevisarBmp(bytes.left(LargoCabecerasBmp), bytes.size());
        return r.Estado == EstadoBmp::Valido ? r.Ancho * r.Alto : 0;
    }
    QBuffer origen;
    origen.setData(bytes);
    if (!origen.open(QIODevice::ReadOnly)) return 0;
    QImageReader lector(&origen);
    lector.setDecideFormatFromContent(true);
    const QSize t = lector.size();
    return t.isValid() ? qint64{t.width()} * t.height() : 0;
}

// The same fitted into `caja`: a BMP read reduced, a JPEG decoded reduced
// by its decoder, any other decoded whole and then reduced.
QImage LeaImagenGuardadaReducidaSinRecordar(const QByteArray& bytes, QSize caja, QString* error) {
    QBuffer origen;
    origen.setData(bytes);
    if (origen.open(QIODevice::ReadOnly)) {
        switch (FormatoDe(origen)) {
            case FormatoImagen::Bmp: return LeaBmpReducidaSinRecordar(bytes, caja, error);
            case FormatoImagen::Jpeg: return Ajustada(LeaJpeg(origen, error, caja), caja);
            case FormatoImagen::Otro: break;
        }
    }
    return Ajustada(LeaImagenGuardadaSinRecordar(bytes, error), caja);
}

// A stored picture longer than any the rule takes is refused on its length,
// before its bytes are hashed or looked at.
bool DemasiadoLarga(const QByteArray& bytes, QString* error) {
    if (bytes.size() <= MaximoBytesFoto()) return false;
    if (error) *error = TextoFotoDemasiadoLarga(bytes.size());
    return true;
}

}  // namespace

QImage LeaBmp(const QByteArray& bytes, QString* error) {
    if (DemasiadoLarga(bytes, error)) return QImage();
    return FotoGuardada(bytes, FotoGuardada::Regla::Bmp).Imagen(error);
}

QImage LeaImagenGuardada(const QByteArray& bytes, QString* error) {
    if (DemasiadoLarga(bytes, error)) return QImage();
    return FotoGuardada(bytes, FotoGuardada::Regla::Guardada).Imagen(error);
}

QImage LeaImagenGuardadaReducida(const QByteArray& bytes, QSize maximo, QString* error) {
    if (DemasiadoLarga(bytes, error)) return QImage();
    return FotoGuardada(bytes, FotoGuardada::Regla::Guardada).ImagenReducida(maximo, error, nullptr, false);
}

bool LeidaPorFilas(const QByteArray& inicio, qint64 largo) {
    if (!inicio.startsWith("BM")) return false;
    const QByteArray cabeceras = inicio.left(LargoCabecerasBmp);
    const RevisionBmp r = RevisarBmp(cabeceras, largo);
    return FormaFilasDe(reinterpret_cast<const uchar*>(cabeceras.constData()), cabeceras.size(), largo, r).fila > 0;
}

bool ReducidaPorFilas(const QByteArray& inicio, qint64 largo) {
    if (!LeidaPorFilas(inicio, largo)) return false;
    const RevisionBmp r = RevisarBmp(inicio.left(LargoCabecerasBmp), largo);
    return r.Ancho * r.Alto > kPuntosSinReducir;
}

QImage LeaImagenGuardadaPorTramos(const LectorTramos& leer, qint64 largo, QSize caja, bool soloBmp, QString* error,
                                  const AvisoProgreso& aviso) {
    auto falla = [error](const QString& texto) {
        if (error) *error = texto;
        return QImage();
    };
    if (largo <= 0) return falla(soloBmp ? TextoNoEsImagenBmp() : TextoNoEsImagen());
    if (largo > MaximoBytesFoto() || largo > std::numeric_limits<int>::max()) return falla(TextoFotoDemasiadoLarga(largo));
    auto tramo = [&](qint64 desde, qint64 n) {
        QByteArray b(static_cast<qsizetype>(n), Qt::Uninitialized);
        if (n > 0 && !leer(desde, n, b.data())) return QByteArray();
        return b;
    };
    // The headers first: bytes that are no picture, or a picture too large,
    // are never read further.
    const QByteArray inicio = tramo(0, std::min<qint64>(largo, soloBmp ? LargoCabecerasBmp : LargoInicioFoto));
    if (inicio.isEmpty()) return falla(TextoImagenDanada());
    QByteArray final;
    if (!soloBmp && !inicio.startsWith("BM") && largo > inicio.size())
        final = tramo(std::max<qint64>(0, largo - LargoFinalJpeg), std::min<qint64>(largo, LargoFinalJpeg));
    if (const QString motivo = RevisionCabecera(inicio, largo, soloBmp, final.isEmpty() ? inicio : final);
        !motivo.isEmpty())
        return falla(motivo);
    Avise(aviso, 0, 1);
    if (inicio.startsWith("BM")) {
        const QByteArray cabeceras = inicio.left(LargoCabecerasBmp);
        const RevisionBmp r = RevisarBmp(cabeceras, largo);
        const FormaFilas f = FormaFilasDe(reinterpret_cast<const uchar*>(cabeceras.constData()), cabeceras.size(), largo, r);
        if (f.fila > 0) {
            // The palette, then only the rows the picture is made of, one at a time.
            QImage i = LasRecordadas().DecodifiqueSinGuardar(nullptr, nullptr, [&](QString*) {
                return FilasLeidas(leer, r, f, caja, aviso);
            });
            if (i.isNull()) return falla(TextoImagenDanada());
            Avise(aviso, 1, 1);
            return i;
        }
    }
    // Any other picture is read whole, a piece at a time, and decoded as it
    // stands; its bar moves with the reading.
    constexpr qint64 kTramo = 4 * 1024 * 1024;
    QByteArray todos(static_cast<qsizetype>(largo), Qt::Uninitialized);
    for (qint64 desde = 0; desde < largo; desde += kTramo) {
        const qint64 n = std::min(kTramo, largo - desde);
        if (!leer(desde, n, todos.data() + desde)) return falla(TextoImagenDanada());
        Avise(aviso, desde + n, 2 * largo);
    }
    QImage i = LeaImagenGuardadaReducida(todos, caja, error);
    Avise(aviso, 1, 1);
    return i;
}

int ImagenesRecordadas::Decodificadas() { return LasRecordadas().Decodificadas(); }
int ImagenesRecordadas::Guardadas() { return LasRecordadas().Guardadas(); }
qint64 ImagenesRecordadas::Bytes() { return LasRecordadas().Bytes(); }
void ImagenesRecordadas::Olvidar() { LasRecordadas().Olvidar(); }
qint64 ImagenesRecordadas::FijeLimite(qint64 bytes) { return LasRecordadas().FijeLimite(bytes); }
qint64 ImagenesRecordadas::Limite() { return LasRecordadas().Limite(); }
void ImagenesRecordadas::HagaLugar(qint64 bytes) { LasRecordadas().HagaLugar(bytes); }

namespace {
int NumeroRegla(FotoGuardada::Regla r) { return r == FotoGuardada::Regla::Bmp ? ReglaBmp : ReglaGuardada; }
}  // namespace

FotoGuardada::FotoGuardada(const QByteArray& bytes, Regla regla) : bytes_(bytes), regla_(regla) {
    const Recordadas::Clave k = Recordadas::ClaveDe(bytes_, NumeroRegla(regla_));
    largo_ = k.largo;
    h1_ = k.h1;
    h2_ = k.h2;
}

FotoGuardada FotoGuardada::Escrita(const QByteArray& bytes, const QImage& imagen) {
    FotoGuardada f(bytes, Regla::Bmp);
    if (!bytes.isEmpty() && !imagen.isNull())
        LasRecordadas().Recuerde({f.largo_, f.h1_, f.h2_, ReglaBmp}, imagen);
    return f;
}

FotoGuardada FotoGuardada::LeaNombrada(const QByteArray& nombre, const LectorTramos& leer, qint64 largo, Regla regla,
                                       QSize caja, QImage* imagen, QString* error) {
    FotoGuardada f;
    f.regla_ = regla;
    f.largo_ = static_cast<qsizetype>(largo);
    // Seeds of their own: a name never stands for the bytes of a picture.
    const QByteArrayView v(nombre);
    f.h1_ = qHash(v, 0x510e527fade682d1ULL);
    f.h2_ = qHash(v, 0x9b05688c2b3e6c1fULL);
    const bool soloBmp = regla == Regla::Bmp;
    *imagen = LeaImagenGuardadaPorTramos(leer, largo, caja, soloBmp, error);
    if (!imagen->isNull() && caja.isValid() && !caja.isEmpty())
        LasRecordadas().Recuerde({f.largo_, f.h1_, f.h2_, NumeroRegla(regla), caja.width(), caja.height()}, *imagen);
    return f;
}

bool FotoGuardada::MismosBytes(const QByteArray& otros) const {
    if (bytes_.isEmpty() && largo_ > 0) {
        if (otros.size() != largo_) return false;
        const Recordadas::Clave k = Recordadas::ClaveDe(otros, NumeroRegla(regla_));
        return k.h1 == h1_ && k.h2 == h2_;
    }
    return bytes_.constData() == otros.constData() || bytes_ == otros;
}

FotoGuardada FotoGuardada::SinBytes(LectorBytes leer) const {
    FotoGuardada f(*this);
    f.bytes_ = QByteArray();
    f.lector_ = std::move(leer);
    return f;
}

QImage FotoGuardada::Imagen(QString* error, bool* decodificada) const {
    const int regla = NumeroRegla(regla_);
    if (bytes_.isEmpty() && largo_ > 0) {
        // Held without its bytes: the kept image, else the bytes read again.
        if (decodificada) *decodificada = false;
        QImage imagen;
        if (LasRecordadas().Tenga({largo_, h1_, h2_, regla}, &imagen, error)) return imagen;
        if (!lector_) return {};
        return FotoGuardada(lector_(), regla_).Imagen(error, decodificada);
    }
    const QByteArray& bytes = bytes_;
    // The room made beforehand counts the stored bytes too: they are held
    // while the image is decoded.
    const qint64 previsto = TamanoPrevisto(bytes);
    return LasRecordadas().Busque({largo_, h1_, h2_, regla}, previsto > 0 ? previsto + bytes.size() : 0, error,
                                  decodificada,
                                  [&](QString* motivo) {
                                      return regla == ReglaBmp ? LeaBmpSinRecordar(bytes, motivo)
                                                               : LeaImagenGuardadaSinRecordar(bytes, motivo);
                                  });
}

QImage FotoGuardada::ImagenReducida(QSize caja, QString* error, bool* decodificada, bool guardeEntera) const {
    if (!caja.isValid() || caja.isEmpty()) return Imagen(error, decodificada);
    const int regla = NumeroRegla(regla_);
    const Recordadas::Clave reducida{largo_, h1_, h2_, regla, caja.width(), caja.height()};
    if (decodificada) *decodificada = false;
    QImage imagen;
    if (LasRecordadas().Tenga(reducida, &imagen, error)) return imagen;
    // A refusal kept for the picture stands for every size.
    if (LasRecordadas().Tenga({largo_, h1_, h2_, regla}, &imagen, error) && imagen.isNull()) return imagen;
    // The picture kept whole or for a larger box: fitted from it, nothing
    // decoded.
    if (LasRecordadas().TengaMayor(reducida, caja.width(), caja.height(), &imagen)) {
        imagen = Ajustada(imagen, caja);
        LasRecordadas().Recuerde(reducida, imagen);
        return imagen;
    }
    if (bytes_.isEmpty() && largo_ > 0) {
        if (!lector_) return {};
        return FotoGuardada(lector_(), regla_).ImagenReducida(caja, error, decodificada);
    }
    const QByteArray& bytes = bytes_;
    // A picture of few points is decoded whole and kept whole: it serves
    // every size at once, for less than a large one's reduced copy; for a
    // holder that keeps the fitted image, decoded whole and let go once
    // fitted.
    if (PuntosPrevistos(bytes) <= kPuntosSinReducir) {
        if (guardeEntera) return Ajustada(Imagen(error, decodificada), caja);
        return Ajustada(LasRecordadas().DecodifiqueSinGuardar(error, decodificada, [&](QString* motivo) {
            return regla == ReglaBmp ? LeaBmpSinRecordar(bytes, motivo) : LeaImagenGuardadaSinRecordar(bytes, motivo);
        }), caja);
    }
    return LasRecordadas().Busque(reducida, 0, error, decodificada, [&](QString* motivo) {
        return regla == ReglaBmp ? LeaBmpReducidaSinRecordar(bytes, caja, motivo)
                                 : LeaImagenGuardadaReducidaSinRecordar(bytes, caja, motivo);
    });
}

}  // namespace orv
