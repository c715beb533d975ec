// TitulosVentanas.h — the captions of the windows that name the held file:
// each window's own form around the file's title, in one place.
#pragma once

#include <QString>

namespace orv {

enum class FormaTitulo {
    // The main window (building) and the project data screen:
    // "ORV-MIRAVEL 2024    PROYECTO: [ x.plm ]".
    Edificacion,
    // The fixtures and fittings screens and the project data screen after
    // it opened another project: "ORV-MIRAVEL 2024   PROYECTO: [x.plm ]".
    EdificacionAbierta,
    // The results screen: "RESULTADO DEL ANÁLISIS  PROYECTO: [ x.plm ]".
    Resultados,
    // The results and tank screens after they opened a project themselves:
    // "RESULTADO DEL ANÁLISIS     PROYECTO: [ x.plm ]".
    ResultadosAbierto,
    // The take-off screen: "CÓMPUTOS   PROYECTO: [ x.plm ] ".
    Computos,
    // The main window (town networks): "ORV-MIRAVEL 2024 (REDES)    PROYECTO: [ x.acu ]".
    Acueducto,
    // The main window once the town results screen closed:
    // "ORV-ACUEDUCTOS    PROYECTO:[ x.acu ]".
    AcueductoResultados,
    // The town data and results screens: "REDES DE ZURUVODERA   PROYECTO: [ x.acu ]".
    RedesZuruvodera,
};

// The caption of the form for the file titled `tituloArchivo` (empty: no
// file), in upper case, the edition text where the form has it.
QString TituloVentana(FormaTitulo forma, const QString& tituloArchivo);
// The same with the edition text given.
QString TituloVentana(FormaTitulo forma, const QString& textoEdicion, const QString& tituloArchivo);

}  // namespace orv
