// ArranqueDatos.h — the data folder of the start-up: choosing it, creating
// its sub-folders, restoring missing examples and templates, resetting the
// four work databases, and the locale's number separators.
//
// Headless: the main window calls these in its load; tests call them on a
// temporary base folder and a program folder of their own.
#pragma once

#include "platform/ArchivosTemporales.h"

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace orv {

struct Entorno;

// Sub-folders of the data folder, in the order they are created.
const QStringList& SubcarpetasDatos();

struct ArchivoPlantilla {
    QString Fuente;    // under the program folder
    QString Destino;   // under the data folder
};
// Files restored only when missing, in order: the catalogue first.
const std::vector<ArchivoPlantilla>& ArchivosRestaurados();

struct BaseTrabajoPlantilla {
    QString Borrar;    // deleted first when it exists (under the data folder)
    QString Fuente;    // template under the program folder
    QString Destino;   // replaced from the template
};
// The four work databases reset at every start, in order.
const std::vector<BaseTrabajoPlantilla>& BasesTrabajo();

// What a start could not make in the data folder, and why, in the order met.
class NoCreados {
public:
    void Anote(const QString& ruta, const QString& porque);
    int Cuantos() const { return static_cast<int>(lista_.size()); }
    // As a sentence for the user (empty when all were made): the first with
    // its full path and why, then the next few by their place in the data
    // folder `datos`, and "y N archivos más" for the rest.
    QString Texto(const QString& datos) const;

private:
    std::vector<std::pair<QString, QString>> lista_;
};

inline constexpr char CarpetaEmpresa[] = "Orv Software";
inline constexpr char CarpetaPrograma[] = "Orv-Miravel 2024";

// Chooses DirectorioDatos under `base` (the per-user data location), or
// under `documentos` when "<base>/Orv Software" cannot be created; then
// checks the folders and resets the work databases.  Returns, as a sentence
// for the user, what of the data folder it could not make and why (a full
// disk, a file-size limit...: NoCreados::Texto), and in `cuantos` how many
// files or folders that was; empty when all were made.
QString DirectorioTrabajo(Entorno& e, const QString& base, const QString& documentos, int* cuantos = nullptr);

// Clears the leftovers of earlier runs from the system's temporary folder,
// creates the data folder and its sub-folders (clearing theirs, then those
// of the folders noted by RetireTemporalesCarpetasAnotadas), runs
// VerificaTapizOrv and restores missing files.  A folder it cannot make
// stops it; every missing file is tried, one that cannot be made keeping
// none of the others out.  False when anything was not made (`motivo`,
// when given and still empty, says what and why; `noCreados` gets each);
// DirectorioTemporales is set once "Temporales" exists.
bool VerifiqueDirectorios(Entorno& e, QString* motivo = nullptr);
bool VerifiqueDirectorios(Entorno& e, NoCreados& noCreados);

// Deletes the data folder's copy of the default wallpaper when its length
// differs from the template's by more than 10 bytes.  When the template
// itself is missing the copy is kept (nothing could replace it).
void VerificaTapizOrv(const Entorno& e);

// Deletes the ".mbd" leftovers and copies each work database's template
// over its target.  A missing template leaves the previous database,
// except Resultados.mdb, which is deleted before its copy.  Every copy
// that failed is named in `motivo` (when given and still empty) or noted
// in `noCreados`.  Each copy takes its name whole but is not flushed to
// disk (Vaciado::Borrador): they are scratch, made again at the next start.
void RestablezcaBasesTrabajo(const Entorno& e, QString* motivo = nullptr);
void RestablezcaBasesTrabajo(const Entorno& e, NoCreados& noCreados);

// Copies `fuente` to `destino` through a temporary file in the target
// folder and an atomic rename; the copy is writable by its owner.  On
// failure `motivo` (when given) says why.
bool CopieArchivo(const QString& fuente, const QString& destino, bool reemplazar, QString* motivo = nullptr,
                  Vaciado vaciado = Vaciado::Duradero);

// The locale's decimal and thousands separators, one character each.  A
// locale without grouping, or whose grouping equals its decimal sign,
// gets "," (or "." when the decimal sign is ",") as thousands separator.
std::pair<QChar, QChar> SeparadoresLocale(const QLocale& l);
void SeparadorPrograma(Entorno& e, const QLocale& l = QLocale());

}  // namespace orv
