// ProyectoPrueba.h — hand-made building projects for the results-screen
// tests: a model with every array sized as after a load, results sized for
// it, and a project file made from the program's template.
#pragma once

#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QString>

namespace orv::pruebas {

// n branches A-B, B-C, ... with every array sized; assumed label "3/4".
orv::ModeloProyecto Modelo(int n);
// Results sized for n branches, chain-like node numbers.
orv::ResultadosAnalisis Resultados(int n);

// Sets branch i's labels, length and one fixture (key 1, `unidades` units).
void Ramal(orv::ModeloProyecto& m, int i, const char* nodoI, const char* nodoJ, double longitud,
           double unidades);

// Copies the template Proyecto.orv to `ruta`, writes one DatosRamales row
// per branch of the model (Numero, labels, length, valve, comment and the
// assumed label, Null when empty) and opens m.Archivo.Base() on it.
bool CrearArchivo(orv::ModeloProyecto& m, const QString& ruta);

// Saves the model as a complete project file at `ruta` (the template, then
// SalvarProyecto); the model's ArchivoProyecto and title become that file.
bool GuardarProyecto(orv::ModeloProyecto& m, const QString& ruta);

// A text field of a branch's row; "<null>" for Null, "<none>" without a row.
QString CampoRamal(const QString& ruta, int ramal, const QString& campo);

}  // namespace orv::pruebas
