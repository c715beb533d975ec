// TextosEntrada.cpp — questions and captions of the data screens.
#include "TextosEntrada.h"

#include "store/TitulosVentanas.h"

namespace orv {

namespace {
// An index outside the array gives an empty label, so a question can still be built for a branch
// without one.
QString Etiqueta(const Arreglo<QString>& a, int i) { return a.Valido(i) ? a(i) : QString(); }
}  // namespace

QString MensajeEliminarRamal(const ModeloProyecto& m, int k) {
    return QStringLiteral("Eliminar el Ramal-> ( ") + QString::number(k) + QStringLiteral(" )") +
           QLatin1Char('\n') + QStringLiteral("I = ( ") + Etiqueta(m.NodoI, k) + QStringLiteral(" )  J = ( ") +
           Etiqueta(m.NodoJ, k) + QStringLiteral(" )") + QLatin1Char('\n') +
           QStringLiteral("¿Esta Usted Seguro de Elimar el Ramal?");
}

// Expects `despues` below `antes`, since the branches dropped are the last ones, despues + 1 to
// antes. From 12 to 9 it names 10 a 12; from 12 to 11 the difference is 1 and it names 12 alone.
QString MensajeReducirRamales(int antes, int despues, int conDatos) {
    const QString ramales = antes - despues == 1
                                ? QStringLiteral("se Elimina el Ramal ( %1 )").arg(antes)
                                : QStringLiteral("se Eliminan los Ramales ( %1 ) a ( %2 )").arg(despues + 1).arg(antes);
    // Used only when several branches go; with a single one the text lists what is lost with it
    // and `conDatos` plays no part.
    const QString datos = conDatos == 1 ? QStringLiteral("Uno de ellos tiene Datos") : QStringLiteral("%1 de ellos tienen Datos").arg(conDatos);
    // The numbers are filled in before the other pieces are appended, so each arg() sees just this
    // sentence's own markers.
    return QStringLiteral("El Número de Ramales pasa de %1 a %2: ").arg(antes).arg(despues) + ramales + QLatin1Char('\n') +
           (antes - despues == 1 ? QStringLiteral("con sus Nodos, Piezas y Conexiones") : datos + QStringLiteral(" (Nodos, Piezas o Conexiones)")) +
           QStringLiteral("...") + QLatin1Char('\n') + QStringLiteral("¿Esta Usted Seguro de Eliminar los Ramales?");
}

QString MensajeInsertarRamal(int k) {
    return QStringLiteral("¿Insertar un Nuevo Ramal en la Posición: ( ") + QString::number(k) +
           QStringLiteral(" )?");
}

// The detail gets a line of its own only when something is left after trimming, so an empty reason
// leaves no blank line before the closing sentence.
QString MensajeErrorSalvar(const QString& titulo, const QString& detalle) {
    QString t = QStringLiteral("No se Pudo Salvar el Proyecto: ") + titulo.trimmed();
    if (!detalle.trimmed().isEmpty()) t += QLatin1Char('\n') + detalle.trimmed();
    t += QLatin1Char('\n') + QStringLiteral("Los Cambios Siguen en Pantalla sin Salvar...");
    return t;
}

QString CaptionProyecto(const QString& textoEdicion, const QString& titulo) {
    return TituloVentana(FormaTitulo::Edificacion, textoEdicion, titulo);
}

QString CaptionProyectoAbierto(const QString& textoEdicion, const QString& titulo) {
    return TituloVentana(FormaTitulo::EdificacionAbierta, textoEdicion, titulo);
}

}  // namespace orv
