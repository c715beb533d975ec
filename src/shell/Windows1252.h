// Windows1252.h — text of the fixed-record files (Tapiz.orv and the like),
// which is stored in the Windows-1252 code page.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

QString DecodifiqueWindows1252(const QByteArray& bytes);
// False in *ok when a character has no Windows-1252 byte (it becomes '?').
QByteArray CodifiqueWindows1252(const QString& texto, bool* ok = nullptr);

}  // namespace orv
