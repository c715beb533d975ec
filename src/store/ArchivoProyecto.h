// ArchivoProyecto.h — the building project file (*.plm): open it, load the
// whole file into the model, write the whole model back.
//
// Tables: DatosGenerales (one row), DatosRamales (N rows), DatosNodos (N + 1
// rows), DatosPiezas and DatosConexiones (one row per fixture or fitting
// line, with its branch and position), ImgPiezas and ImgConexiones (pictures,
// kept by the fixture and fitting screens; the store leaves them alone).
#pragma once

#include "ModeloProyecto.h"

#include "platform/Progreso.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace orv {

// The project's file ready to be read (ArchivoAbierto::ParaLeer): the held
// connection while it holds the file (also when it was moved or deleted
// since), otherwise the file under its name opened and held anew, the
// fingerprint taken.  A missing file or one that is not a database leaves
// it not open; nothing is reported.
void AbrirBaseProyecto(ModeloProyecto& modelo);
void AbrirBaseProyecto();

// Loads the file on the open connection Archivo.Base() into the model (callers
// reset the model first with ValoresIniciales), taking the file's
// fingerprint before anything is read (ArchivoAbierto::AnoteLectura).  A missing column, a Null,
// a value that cannot be converted or an option outside its choices
// (OpcionUsoPiezas 0..3, OpcionPresionInicial, OpcionDiametro and
// OpcionPerdidas 0..2, OpcionDiseño 0..1) or a line quantity outside
// 0..32767 (the range its cell takes) leaves the variable at its reset
// value.
// Leaves the file held and TablaProyecto closed.
//
// A file is refused (false, the Spanish reason in *motivo, the model reset
// with ValoresIniciales and the connection let go, so that nothing can be
// written to it) when it is not open (missing, not a database), lacks the
// table DatosGenerales or DatosRamales, has a view or a trigger under a project table's
// name, holds more than 32766 branch rows, or holds a number outside the
// range of its field (see below), or a branch or node Numero that is no whole
// number (LeerNumeroFila, the rule network files follow too; the message
// names the branch or node by its labels).  Branches and nodes are taken in
// the order of their Numero's value (OrdenDeFilas), whether the file holds
// it as a number or as text; each branch's row id is kept in FilaRamal, and
// every later read or write of the branch's row goes by it.
//
// Bounds after a load with N >= 1 branch rows: NodoI/NodoJ 0..N+1, the other
// per-branch arrays 0..N, the fixture and fitting arrays 0..30 by 0..N, the
// node arrays 0..N+1 and NumeroNodos = N + 1 (missing node rows give floor
// elevation 0).  NPiezas(i) and NConexiones(i) are held within 0..30 and to
// the lines of the branch actually in the file, so positions
// 1..NPiezas(i) / 1..NConexiones(i) always hold loaded lines.  N is at most
// 32766, so that the node count fits in 16 bits.
//
// Every number is held to its field's range rule (RangosProyecto), the one
// the screens' boxes and cells use: a number they would refuse refuses the
// file, named with its field and value.  A general value the chosen options
// do not use (CampoEnUso: its box disabled, never read by the analysis) is
// the exception: out of its range it keeps its reset value, with a notice.  An option outside its choices and
// a line quantity outside 0..32767 keep the reset value; each is described
// in *avisos (the load's notices, for the user), so that no value changes
// unseen.  `aviso` hears how far the load has gone (tables read of all).
bool LeerProyecto(ModeloProyecto& modelo, QString* motivo = nullptr, QStringList* avisos = nullptr,
                  const AvisoProgreso& aviso = {});
bool LeerProyecto(QString* motivo = nullptr, QStringList* avisos = nullptr);

// The fixture (or fitting) lines the branches of the file say they hold,
// each branch's count held to 0..30; 0 when it cannot be read.  What a pass
// over those lines is to take, known without reading them.
qint64 LineasDeRamales(Conexion& c, bool conexiones);

// The value of a row's Numero (DatosRamales, DatosNodos) as an SQL
// expression (ExpresionNumeroFila): in a file the load took, it is worth
// the value the load read, whether held as a number or as text.
const QString& ExpresionNumero();

// One column of DatosRamales (one of the program's own column names) for
// branches 1..N, each read from the branch's row (FilaRamal), Null for
// Null.  False, with the reason in *error, when a branch has no row in the
// file or the file cannot be read.
bool LeerCampoRamales(ModeloProyecto& modelo, const QString& campo, Arreglo<Valor>& valores,
                      QString* error = nullptr);
// Writes each value into the row of its branch (FilaRamal), in one
// transaction (or in the caller's one, when one is open).  A branch without
// a row, a row that is no longer in the file or no longer the branch's (no
// longer the row of its place in the order of Numero), a file protected
// against writing (TextoProtegidoContraEscritura) or one another program
// changed since the model read it (TextoModificadoPorOtroPrograma) or
// moved or deleted since (TextoMovidoOEliminado) is a failure: false with the reason in *error, and the file as it was (its own
// transaction undone).  The program's own writes keep Archivo.Huella.
// The model holds what the file holds: once the write holds, each value is
// the model's too (AsigneCampoRamal), so that a later save or a copy under
// another name, which write the model, carry it.  A field the model does not
// hold per branch is refused before anything is written.
bool GuardarCampoRamales(ModeloProyecto& modelo, const QString& campo,
                         const std::vector<std::pair<int, Valor>>& valores, QString* error = nullptr);

// The branch fields written one by one (GuardarCampoRamales): Comentario,
// ValvulaR, Predimensionado and Reduccion, each with its variable of the
// model.  The model's value of `campo` for branch k (Null: an empty text,
// or no such field or branch), and setting it (Null: empty text, or 0 for
// ValvulaR); false, and nothing set, for a field the model does not hold
// per branch or a branch outside its arrays.
Valor CampoRamalDelModelo(const ModeloProyecto& modelo, const QString& campo, int k);
bool AsigneCampoRamal(ModeloProyecto& modelo, const QString& campo, int k, const Valor& valor);

// The tables the project loader reads and the saver rewrites.
const QStringList& TablasProyecto();
// What a project file holds (ArchivoAbierto.h): the tables without which a
// file is no project, and the tables of its pictures.
const ClaseArchivo& ClaseProyecto();

// Rewrites DatosGenerales, DatosRamales, DatosNodos, DatosPiezas and
// DatosConexiones from the model, in one transaction: either every table is
// rewritten or the file is left exactly as it was.  Sets NumeroNodos = N + 1
// and rebuilds NombreNodo.  Returns false with the reason in *error on
// failure; does not touch ProyectoModificado.
//
// The write goes through Archivo.EscribaEnSuLugar, and leaves TablaProyecto
// closed.  Refused before anything is written: a value the load would
// refuse, a file with a view or a trigger under a project table's name, a
// file protected against writing (TextoProtegidoContraEscritura), and a file
// another program changed, cut or replaced since the model opened or read
// it (TextoModificadoPorOtroPrograma, *modificadoPorOtro true;
// HuellaArchivo.h): the other program's work is never overwritten; a file
// moved or deleted since (TextoMovidoOEliminado, *modificadoPorOtro true
// too): nothing is made where it was, the user saves under another name.  A model that never opened
// or read the file has nothing to compare and writes it.  `aviso` hears how
// far the rewrite has gone: once for each table emptied, then in every
// stage at least once every kRamalesPorAviso branches written (their rows
// and nodes, their fixture lines, their fitting lines).
inline constexpr int kRamalesPorAviso = 64;
bool SalvarProyecto(ModeloProyecto& modelo, QString* error = nullptr, bool* modificadoPorOtro = nullptr,
                    const AvisoProgreso& aviso = {});
bool SalvarProyecto(QString* error = nullptr);

// Writes the model whole as a new project file `destino`: a copy of the
// current file as the program holds it (ArchivoAbierto::EscribaComo, also
// when the file was moved, deleted or replaced since it was opened, so
// every table goes along, the pictures ImgPiezas and ImgConexiones among
// them) with the model written over its tables; from the template
// Imagen/Proyecto.orv when the program holds no file at all, or holds one
// another program cut (with every table it still yields; *aviso then says
// which pictures could not be carried).  It
// takes its name only once complete: on failure `destino` is as it was and
// *error says why.  The current file is never touched; its own name is
// refused while a file stands there (NombrePropioOcupado), and taken (the file put back) when
// nothing does.  On success `destino` is the model's file from then on
// (ArchivoAbierto::EscribaComo: its path and title, held open, its
// fingerprint taken).
bool SalvarProyectoComo(ModeloProyecto& modelo, const QString& destino, QString* error = nullptr,
                        QString* aviso = nullptr);

}  // namespace orv
