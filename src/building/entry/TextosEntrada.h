// TextosEntrada.h — the questions the data screen asks, built from the model.
#pragma once

#include "store/ModeloProyecto.h"

#include <QString>

namespace orv {

// "Eliminar el Ramal-> ( k )" with the two labels of the branch.
QString MensajeEliminarRamal(const ModeloProyecto& m, int k);
// "¿Insertar un Nuevo Ramal en la Posición: ( k )?"
QString MensajeInsertarRamal(int k);

// The question before a lower branch count drops branches that hold
// something: "El Número de Ramales pasa de 9 a 7: se Eliminan los Ramales
// 8 a 9, 2 de ellos con Datos..." and "¿Esta Usted Seguro de Eliminar los
// Ramales?".
QString MensajeReducirRamales(int antes, int despues, int conDatos);

inline const QString TituloEliminarRamales = QStringLiteral("Eliminar Ramales...");
inline const QString TituloInsertarRamales = QStringLiteral("Insertar Ramales en la Red...");

// The save question of the data screen.
inline const QString MensajeSalvarCambios = QStringLiteral(
    "Los Datos del Proyecto han sido Modificados...\n¿Desea Salvar los Cambios Realizados?");
inline const QString TituloSalvarModificaciones = QStringLiteral("Salvar las Modificaciones...");

// The save question of the node elevations dialog.
inline const QString MensajeSalvarCotas = QStringLiteral(
    "Las Cotas de Piso han Sido Modificadas...\n¿Desea Salvar los Cambios Realizados?");
inline const QString TituloSalvarCotas = QStringLiteral("Salvar las Cotas de Piso...");

// A save that failed.
QString MensajeErrorSalvar(const QString& titulo, const QString& detalle);
inline const QString TituloErrorSalvar = QStringLiteral("Error al Salvar el Proyecto...");

// The caption of the data screens: "ORV-MIRAVEL 2024    PROYECTO: [ x.plm ]".
QString CaptionProyecto(const QString& textoEdicion, const QString& titulo);
// The form used after another project is opened from the data screen.
QString CaptionProyectoAbierto(const QString& textoEdicion, const QString& titulo);

}  // namespace orv
