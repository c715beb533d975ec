// Entorno.h — the program's shared settings: folders, user, edition and the
// locale's separators.  Filled once at start-up by the main window; tests
// fill their own.
#pragma once

#include <QChar>
#include <QString>

namespace orv {

struct Entorno {
    QString RutaPrograma;          // folder of the executable (program folder)
    QString DirectorioDatos;       // per-user data folder
    QString DirectorioTemporales;  // DirectorioDatos + "/Temporales"
    QString UsuarioPrograma;       // the account's full name, or its login
    QString TextoEdicion = QStringLiteral("2024");
    QChar SeparadorDecimal = QLatin1Char('.');
    QChar SeparadorMiles = QLatin1Char(',');
    int ExcelNoInstalado = 0;      // the workbook writer is always there
    int VersionExcel = 16;
};

// The one instance of the running program.
Entorno& ElEntorno();

// The account's full name, or its login name when no full name is set.
QString NombreUsuarioSistema();

// Hands the heap's free memory back to the system (after large blocks,
// such as a whole project's arrays, were released), what every thread
// freed included: all threads allocate from the one heap.
void DevuelvaMemoriaLibre();

// Work that allocates and frees blocks of many megabytes over and over (a
// picture effect's buffers, the PDF writer's page streams) asks for this
// before it starts: blocks up to 64 MB come from the heap and up to 128 MB
// of freed room stays there for the next block, instead of each block being
// mapped and faulted in anew.  What is kept goes back with
// DevuelvaMemoriaLibre when the work ends.  The one place where the
// allocator's settings are made.
void ConserveBloquesGrandes();

}  // namespace orv
