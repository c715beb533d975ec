// ArchivoTapiz.cpp — reading, correcting and writing Tapiz.orv.
#include "ArchivoTapiz.h"

#include "Windows1252.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace orv {

// Turns the wallpaper and tool-tip settings into a fixed block of 128-byte records and back, and
// settles the values a start-up runs with. Reading pads short input with zeros and decodes each
// record at its own offset; writing encodes the whole block in memory before the file is replaced.
// The record numbers and widths used by the decoder and the encoder must stay in step. The
// start-up reading sits on top of both: it loads the file, corrects out-of-range values in memory,
// and writes the defaults when the stored path names no file.
QString RutaArchivoTapiz(const QString& directorioDatos) {
    return QDir(directorioDatos).filePath(QStringLiteral("Tapiz.orv"));
}

QString RutaTapizDefecto(const QString& directorioDatos) {
    return QDir(directorioDatos).filePath(QStringLiteral("Tapices/TapizOrv.jpg"));
}

// Fields not set here keep their zero initial values, and CodifiqueTapiz writes them out as zeros.
ConfiguracionTapiz TapizPorDefecto(const QString& directorioDatos) {
    ConfiguracionTapiz c;
    c.ArchivoTapiz = RutaTapizDefecto(directorioDatos);
    c.ColorFondoAyuda = ColorFondoAyudaDefecto;
    return c;
}

namespace {

// The record n (1-based), padded with zeros when the file is short.
QByteArray Registro(const QByteArray& bytes, int n) {
    QByteArray r = bytes.mid((n - 1) * LongitudRegistroTapiz, LongitudRegistroTapiz);
    // The padding lets the readers below take up to four bytes without a bounds check. With a
    // 200-byte file, record 2 has 72 bytes and gets 56 zeros; record 3 is all zeros.
    r.append(QByteArray(LongitudRegistroTapiz - r.size(), '\0'));
    return r;
}

std::int16_t Leer16(const QByteArray& r) { return qFromLittleEndian<qint16>(r.constData()); }
std::uint32_t Leer32(const QByteArray& r) { return qFromLittleEndian<quint32>(r.constData()); }
std::uint8_t Leer8(const QByteArray& r) { return static_cast<std::uint8_t>(r.at(0)); }

// Record n starts at (n - 1) * 128, so record 3 is at byte 256. The buffer must already have its
// full size, since nothing here extends it.
void Poner16(QByteArray& b, int n, std::int16_t v) {
    qToLittleEndian<qint16>(v, b.data() + (n - 1) * LongitudRegistroTapiz);
}
void Poner32(QByteArray& b, int n, std::uint32_t v) {
    qToLittleEndian<quint32>(v, b.data() + (n - 1) * LongitudRegistroTapiz);
}
void Poner8(QByteArray& b, int n, std::uint8_t v) { b[(n - 1) * LongitudRegistroTapiz] = static_cast<char>(v); }
// Reading takes any non-zero value as true, so a stored 1 is accepted and becomes -1 when written
// again.
std::int16_t Booleano(bool v) { return v ? -1 : 0; }

// The wallpaper path in its record: Windows-1252 when every character has a
// byte there, UTF-8 otherwise (a folder "Michał" or "Иван").
QByteArray CodifiqueRuta(const QString& ruta) {
    bool ok = false;
    const QByteArray b = CodifiqueWindows1252(ruta, &ok);
    return ok ? b : ruta.toUtf8();
}

// Bytes that are valid UTF-8 and not plain ASCII are read as UTF-8 (a
// Windows-1252 text with letters such as "ñ" is never valid UTF-8); anything
// else, older records included, as Windows-1252.
QString DecodifiqueRuta(const QByteArray& b) {
    bool ascii = true;
    for (char ch : b)
        if (static_cast<unsigned char>(ch) >= 0x80) { ascii = false; break; }
    if (!ascii) {
        const QString u = QString::fromUtf8(b);
        // Invalid sequences decode to the replacement character and would not give the same bytes
        // back, so either test sends the text to Windows-1252.
        if (u.toUtf8() == b && !u.contains(QChar::ReplacementCharacter)) return u;
    }
    return DecodifiqueWindows1252(b);
}

}  // namespace

ConfiguracionTapiz DecodifiqueTapiz(const QByteArray& bytes) {
    ConfiguracionTapiz c;
    const QByteArray r1 = Registro(bytes, 1);
    const int largo = Leer16(r1);
    // Counts the path bytes really present, without the two of the length. A 10-byte file has 8,
    // so a stored length of 20 is refused instead of taking padding zeros into the path.
    const int disponibles = std::max(0, static_cast<int>(std::min<qsizetype>(bytes.size(), LongitudRegistroTapiz)) - 2);
    if (largo > 0 && largo <= MaximoRutaTapiz && largo <= disponibles) {
        c.ArchivoTapiz = DecodifiqueRuta(r1.mid(2, largo));
    }
    c.AlineacionVertical = Leer16(Registro(bytes, 2));
    c.AlineacionHorizontal = Leer16(Registro(bytes, 3));
    c.AjustarTapiz = Leer16(Registro(bytes, 4)) != 0;
    c.EfectoTapiz = Leer8(Registro(bytes, 5));
    c.AjusteProporcional = Leer16(Registro(bytes, 6)) != 0;
    c.TamanoLetraAyuda = Leer8(Registro(bytes, 7));
    c.ColorFondoAyuda = Leer32(Registro(bytes, 8));
    c.ColorLetraAyuda = Leer32(Registro(bytes, 9));
    c.AyudaCentrada = Leer16(Registro(bytes, 10)) != 0;
    c.AyudaTradicional = Leer16(Registro(bytes, 11)) != 0;
    return c;
}

// The limit counts encoded bytes, not characters: 126 "ñ" fit in Windows-1252, but 64 Cyrillic
// letters need 128 bytes in UTF-8 and do not.
bool RutaCabeEnTapiz(const QString& ruta) { return CodifiqueRuta(ruta).size() <= MaximoRutaTapiz; }

bool CodifiqueTapiz(const ConfiguracionTapiz& c, QByteArray& bytes) {
    const QByteArray ruta = CodifiqueRuta(c.ArchivoTapiz);
    // Refused before `bytes` is touched, so the caller's buffer keeps its content.
    if (ruta.size() > MaximoRutaTapiz) return false;
    bytes = QByteArray(LongitudRegistroTapiz * RegistrosTapiz, '\0');
    Poner16(bytes, 1, static_cast<std::int16_t>(ruta.size()));
    // Replaces as many bytes as it inserts, so the later records do not move. A path of 126 bytes
    // fills record 1 exactly.
    bytes.replace(2, ruta.size(), ruta);
    Poner16(bytes, 2, c.AlineacionVertical);
    Poner16(bytes, 3, c.AlineacionHorizontal);
    Poner16(bytes, 4, Booleano(c.AjustarTapiz));
    Poner8(bytes, 5, c.EfectoTapiz);
    Poner16(bytes, 6, Booleano(c.AjusteProporcional));
    Poner8(bytes, 7, c.TamanoLetraAyuda);
    Poner32(bytes, 8, c.ColorFondoAyuda);
    Poner32(bytes, 9, c.ColorLetraAyuda);
    Poner16(bytes, 10, Booleano(c.AyudaCentrada));
    Poner16(bytes, 11, Booleano(c.AyudaTradicional));
    return true;
}

bool LeaTapiz(const QString& ruta, ConfiguracionTapiz& c) {
    QFile f(ruta);
    if (!f.exists()) {
        // An absent file is created empty, as opening it for records does.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) f.close();
        // The result is true even if the empty file could not be created, since NewOnly's outcome
        // is not passed on.
        c = ConfiguracionTapiz();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        c = ConfiguracionTapiz();
        return false;
    }
    // Reads at most 1408 bytes; anything after the eleventh record is ignored.
    c = DecodifiqueTapiz(f.read(LongitudRegistroTapiz * RegistrosTapiz));
    return true;
}

bool EscribaTapiz(const QString& ruta, const ConfiguracionTapiz& c, QString* motivo) {
    QByteArray bytes;
    if (!CodifiqueTapiz(c, bytes)) {
        if (motivo)
            *motivo = QStringLiteral("la ruta de la imagen no cabe en el archivo (a lo más %1 bytes)").arg(MaximoRutaTapiz);
        return false;
    }
    return ReemplaceContenido(ruta, bytes, motivo);
}

QString MensajeTapizNoGuardado(const QString& archivo, const QString& motivo) {
    QString m = QStringLiteral("No se Puede Guardar la Configuración en el Archivo:\n") + archivo;
    if (!motivo.trimmed().isEmpty()) m += QLatin1Char('\n') + ComoOracion(motivo);
    return m;
}

ConfiguracionTapiz LeaConfiguracionArranque(const QString& directorioDatos, QString& imagen, bool* escribioDefectos,
                                            bool* noEscrito, QString* motivo) {
    const QString archivo = RutaArchivoTapiz(directorioDatos);
    ConfiguracionTapiz c;
    LeaTapiz(archivo, c);
    if (c.EfectoTapiz > 27) c.EfectoTapiz = 0;
    if (c.AlineacionVertical < 0 || c.AlineacionVertical > 2) c.AlineacionVertical = 0;
    if (c.AlineacionHorizontal < 0 || c.AlineacionHorizontal > 2) c.AlineacionHorizontal = 0;
    // Only `imagen` gets the trimmed path; the returned configuration keeps it as stored.
    const QString ruta = c.ArchivoTapiz.trimmed();
    bool defectos = false;
    bool fallo = false;
    if (!ruta.isEmpty() && QFileInfo(ruta).isFile()) {
        imagen = ruta;
    } else {
        // The values read stay in force for this run; the defaults count from the next start.
        fallo = !EscribaTapiz(archivo, TapizPorDefecto(directorioDatos), motivo);
        // Only the path changes here; alignments, effect and the other values remain those read
        // from the file.
        c.ArchivoTapiz = RutaTapizDefecto(directorioDatos);
        imagen = c.ArchivoTapiz;
        defectos = true;
    }
    if (c.TamanoLetraAyuda > 4) c.TamanoLetraAyuda = 0;
    // This correction is not written back. With a new, empty file this run uses 0xEAFFFF, while
    // the defaults just saved hold ColorFondoAyudaDefecto for the next start.
    if (c.ColorFondoAyuda == 0) c.ColorFondoAyuda = 0xEAFFFF;
    if (escribioDefectos) *escribioDefectos = defectos;
    if (noEscrito) *noEscrito = fallo;
    return c;
}

}  // namespace orv
