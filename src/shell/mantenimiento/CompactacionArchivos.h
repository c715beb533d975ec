// CompactacionArchivos.h — repair and compaction of the program's database
// files in place (building projects, town networks, the catalogue), without
// widgets.
//
// Repair is a check, never a rewrite: PRAGMA integrity_check on the file; a
// damaged file is reported with the engine's own message and left as it is
// (no row is dropped to make it "pass").  Compaction of a sound file:
//
//   1. a second connection takes the file's write lock (BEGIN IMMEDIATE), so
//      no other program can change it while it is copied; a file another
//      program is writing is refused as "in use";
//   2. CompactarBase copies it with VACUUM INTO into a new file in the same
//      folder (same file system, so the last step is a rename);
//   3. the copy is checked: integrity_check, and every table of the source
//      with the same number of rows;
//   4. the copy takes the original's permissions and is renamed over it
//      (atomic: a reader sees the old file or the new one, never a mix).
//
// Any failure removes the copy and leaves the original byte for byte.
//
// The copy and the engine's own temporary file are named and held as every
// temporary file of the program (platform/ArchivosTemporales.h): a copy left
// by a compaction that was killed goes the next time the program writes
// into that folder.  The temporary folder: the program empties only the
// files that it created itself in this run (ArchivosTemporales()); a file
// somebody else put in Temporales is never touched.
//
// An empty file (0 bytes) is no database: the engine would take it for a
// new, empty one; it is refused and left as it is.
#pragma once

#include "platform/ArchivosTemporales.h"
#include "store/GeneralADO.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orv {

struct ResultadoCompactacion {
    bool Correcto = false;
    bool Reportado = false;   // CompactarBase already showed its own failure
    int Numero = 0;           // engine or system error number
    QString Descripcion;      // Spanish text, with the engine's message
    qint64 BytesAntes = 0;
    qint64 BytesDespues = 0;
};

// The engine's answer to PRAGMA integrity_check: "ok" when sound, else its
// messages one per line.  A file that cannot be opened as a database gives
// the open error.  `correcto` says whether the file passed.
QString VerifiqueIntegridad(const QString& ruta, bool* correcto, int* numero = nullptr);

// Checks and compacts `ruta` in place (steps above).
ResultadoCompactacion RepareYCompacte(EstadoBasesDatos& estado, const QString& ruta);
ResultadoCompactacion RepareYCompacte(const QString& ruta);

// Test seam: runs on the compacted copy before it is checked (a test
// truncates it to stand for a full disk).  Empty in the program.
std::function<void(const QString& copia)>& AntesDeVerificarCopia();


}  // namespace orv
