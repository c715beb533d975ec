// TextosEntrada.cpp — questions and captions of the data screens.
#include "TextosEntrada.h"

namespace orv {

namespace {
QString Etiqueta(const Arreglo<QString>& a, int i) { return a.Valido(i) ? a(i) : QString(); }
}  // namespace

QString MensajeEliminarRamal(const ModeloProyecto& m, int k) {
    return QStringLiteral("Eliminar el Ramal-> ( ") + QString::number(k) + QStringLiteral(" )") +
           QLatin1Char('\n') + QStringLiteral("I = ( ") + Etiqueta(m.NodoI, k) + QStringLiteral(" )  J = ( ") +
           Etiqueta(m.NodoJ, k) + QStringLiteral(" )") + QLatin1Char('\n') +
           QStringLiteral("¿Esta Usted Seguro de Elimar el Ramal?");
}

QString MensajeInsertarRamal(int k) {
    return QStringLiteral("¿Insertar un Nuevo Ramal en la Posición: ( ") + QString::number(k) +
           QStringLiteral(" )?");
}

QString MensajeErrorSalvar(const QString& titulo, const QString& detalle) {
    QString t = QStringLiteral("No se Pudo Salvar el Proyecto: ") + titulo.trimmed();
    if (!detalle.trimmed().isEmpty()) t += QLatin1Char('\n') + detalle.trimmed();
    t += QLatin1Char('\n') + QStringLiteral("Los Cambios Siguen en Pantalla sin Salvar...");
    return t;
}

QString CaptionProyecto(const QString& textoEdicion, const QString& titulo) {
    return (QStringLiteral("Orv-Miravel ") + textoEdicion + QStringLiteral("    Proyecto: [ ") + titulo +
            QStringLiteral(" ]"))
        .toUpper();
}

QString CaptionProyectoAbierto(const QString& textoEdicion, const QString& titulo) {
    return (QStringLiteral("Orv-Miravel ") + textoEdicion + QStringLiteral("   Proyecto: [") + titulo +
            QStringLiteral(" ]"))
        .toUpper();
}

}  // namespace orv
