// ArchivosTemporalesInterno.h — what the temporary file, the clean-up of
// leftovers, the whole-file copy and the names of temporary files share: a
// path in the system's form, the reason of a failed call, the length of the
// random part of the names and a new such name, the replacement's test
// seam and the identity of a file.  Only their files include it.
#pragma once

#include "ArchivosTemporales.h"
#include "HuellaArchivo.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <cstdint>

namespace orv::temporales {

constexpr int LetrasAzar = 12;

// A new name of the temporary files' pattern (not yet looked for).
QString NombreAzar();

// The clean-up of RetireTemporalesAnteriores in the open folder `dir`.
int RetireEnCarpeta(int dir);

// The picture folder `nombre` of the open folder `dir` removed by the
// clean-up's rules: each of the program's pictures in it as a leftover,
// then the folder when nothing else is left in it; a folder another process
// holds, or one of whose pictures is held, stays whole.
void RetireCarpetaImagenes(int dir, const QString& nombre);
// Of the picture folders `carpetas` of the page `pagina` in the open folder
// `dir`, those the page does not name, removed the same way (beside a page
// that cannot be read, every folder stays).
void RetireImagenesSinNombrar(int dir, const QString& pagina, const QStringList& carpetas);

inline QByteArray Nativo(const QString& ruta) { return QFile::encodeName(ruta); }

inline QString TextoSistema(int e) { return TextoErrorSistema(e); }

inline void Avise(const char* paso, const QString& ruta) {
    if (ObservadorReemplazo()) ObservadorReemplazo()(paso, ruta);
}

// Two looks at a file by the one rule of "the same file" (HuellaArchivo.h).
inline bool MismoNodo(const struct stat& a, const struct stat& b) {
    return orv::MismoNodo(static_cast<std::uint64_t>(a.st_dev), static_cast<std::uint64_t>(a.st_ino),
                          static_cast<std::uint64_t>(b.st_dev), static_cast<std::uint64_t>(b.st_ino));
}

}  // namespace orv::temporales
