// CaminoImagen.cpp — record 3 of CaminoImagen.orv.
#include "CaminoImagen.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "shell/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

namespace orv {

namespace {
// Records count from 1, so record 3 begins after two whole ones, at byte 256.
constexpr int InicioRegistro3 = 2 * LongitudRegistroCamino;

bool EsAscii(const QByteArray& b) {
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
}  // namespace

// Built on the first call; every caller then shares the same object.
EstadoFotos& Fotos() {
    static EstadoFotos estado;
    return estado;
}

QString ArchivoCaminoImagen() {
    return QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("CaminoImagen.orv"));
}

QString LeaCaminoImagen(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    // Only the two count bytes must exist (258 bytes in all): a last record cut short is still
    // read, and the count is checked below against the bytes that really came.
    if (f.size() < InicioRegistro3 + 2 || !f.seek(InicioRegistro3)) return QString();
    const QByteArray registro = f.read(LongitudRegistroCamino);
    if (registro.size() < 2) return QString();
    const int largo = qFromLittleEndian<quint16>(registro.constData());
    if (largo > MaximoBytesCamino || largo > registro.size() - 2) return QString();
    const QByteArray bytes = registro.mid(2, largo);
    // UTF-8 goes first because it can fail: a lone E9 byte followed by an ASCII letter is invalid
    // there and falls through to Windows-1252, which reads it as "é".
    if (!EsAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texto = utf8(bytes);
        if (!utf8.hasError()) return texto;
    }
    return DecodifiqueWindows1252(bytes);
}

bool EscribaCaminoImagen(const QString& archivo, const QString& carpeta, QString* error) {
    bool cabe = false;
    QByteArray bytes = CodifiqueWindows1252(carpeta, &cabe);
    if (!cabe) bytes = carpeta.toUtf8();
    // The limit counts encoded bytes, so a path that fell back to UTF-8 may reach it with fewer
    // than 126 characters.
    if (bytes.size() > MaximoBytesCamino) {
        if (error)
            *error = QStringLiteral("La carpeta tiene un nombre demasiado largo para recordarla (más de %1 caracteres).")
                         .arg(MaximoBytesCamino);
        return false;
    }
    QByteArray contenido;
    {
        QFile f(archivo);
        if (f.exists() && f.open(QIODevice::ReadOnly)) contenido = f.readAll();
    }
    // Zeros fill a missing or short file up to 384 bytes, so the writes below stay inside the
    // buffer; a longer file keeps its extra bytes.
    if (contenido.size() < InicioRegistro3 + LongitudRegistroCamino)
        contenido.append(QByteArray(InicioRegistro3 + LongitudRegistroCamino - contenido.size(), '\0'));
    qToLittleEndian<quint16>(static_cast<quint16>(bytes.size()), contenido.data() + InicioRegistro3);
    // Equal lengths are swapped, so nothing after the path shifts.
    contenido.replace(InicioRegistro3 + 2, bytes.size(), bytes);
    QString motivo;
    if (!ReemplaceContenido(archivo, contenido, &motivo)) {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo ") + archivo + QStringLiteral(": ") + motivo;
        return false;
    }
    return true;
}

}  // namespace orv
