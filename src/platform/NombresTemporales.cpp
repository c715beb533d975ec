// NombresTemporales.cpp — the names of the program's temporary files and
// the file a path names through its links: what the temporary files and
// the clean-up of leftovers both go by (see ArchivosTemporales.h).
#include "ArchivosTemporales.h"
#include "ArchivosTemporalesInterno.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace temporales {

namespace {

const QLatin1String Prefijo(".~orv-");
const QLatin1String Sufijo(".tmp");

}  // namespace

QString NombreAzar() {
    static const char letras[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString n = Prefijo;
    for (int i = 0; i < LetrasAzar; ++i) n += QLatin1Char(letras[QRandomGenerator::global()->bounded(36)]);
    return n + Sufijo;
}

}  // namespace temporales

using namespace temporales;

bool EsNombreTemporal(const QString& nombre) {
    if (nombre.size() != Prefijo.size() + LetrasAzar + Sufijo.size()) return false;
    if (!nombre.startsWith(Prefijo) || !nombre.endsWith(Sufijo)) return false;
    for (int i = Prefijo.size(); i < Prefijo.size() + LetrasAzar; ++i) {
        const QChar c = nombre.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

QString NombreTemporalNuevo(const QString& carpeta) {
    const QDir d(carpeta);
    QString ruta;
    do {
        ruta = d.filePath(NombreAzar());
    } while (QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink());
    return ruta;
}

QString DestinoReal(const QString& ruta) {
    QString r = QFileInfo(ruta).absoluteFilePath();
    // As the system follows links: 40 of them at most.
    for (int paso = 0; paso <= 40; ++paso) {
        const QByteArray n = Nativo(r);
        struct stat st{};
        if (::lstat(n.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (paso == 0) return r;
            // The file a link names, in its folder as the system names it
            // (a folder reached through links is the same folder).
            const QFileInfo info(r);
            const QString carpeta = QFileInfo(info.absolutePath()).canonicalFilePath();
            return carpeta.isEmpty() ? r : QDir(carpeta).filePath(info.fileName());
        }
        QByteArray destino(static_cast<int>(std::max<off_t>(st.st_size, 255)) + 1, Qt::Uninitialized);
        const ssize_t largo = ::readlink(n.constData(), destino.data(), static_cast<std::size_t>(destino.size()));
        if (largo < 0 || largo >= destino.size()) return {};
        destino.truncate(static_cast<int>(largo));
        const QString nombre = QFile::decodeName(destino);
        r = QDir::isAbsolutePath(nombre) ? QDir::cleanPath(nombre)
                                         : QDir::cleanPath(QFileInfo(QFileInfo(r).absolutePath()).canonicalFilePath() +
                                                           QLatin1Char('/') + nombre);
    }
    return {};
}

}  // namespace orv
