// TitulosVentanas.cpp — the captions that name the held file.
#include "TitulosVentanas.h"

#include "platform/Entorno.h"

namespace orv {

// Builds window captions by placing the file's title between an opening text chosen by form and a
// closing bracket. This overload takes the edition text from the program's environment and passes
// it to the other, which does the work.
QString TituloVentana(FormaTitulo forma, const QString& tituloArchivo) {
    return TituloVentana(forma, ElEntorno().TextoEdicion, tituloArchivo);
}

QString TituloVentana(FormaTitulo forma, const QString& textoEdicion, const QString& tituloArchivo) {
    const QString programa = QStringLiteral("Orv-Miravel ") + textoEdicion;
    QString antes;
    // The closing is shared by the forms; only Computos replaces it, to add a trailing space.
    QString despues = QStringLiteral(" ]");
    switch (forma) {
    case FormaTitulo::Edificacion: antes = programa + QStringLiteral("    Proyecto: [ "); break;
    case FormaTitulo::EdificacionAbierta: antes = programa + QStringLiteral("   Proyecto: ["); break;
    case FormaTitulo::Resultados: antes = QStringLiteral("Resultado del Análisis  Proyecto: [ "); break;
    case FormaTitulo::ResultadosAbierto: antes = QStringLiteral("Resultado del Análisis     Proyecto: [ "); break;
    case FormaTitulo::Computos:
        antes = QStringLiteral("Cómputos   Proyecto: [ ");
        despues = QStringLiteral(" ] ");
        break;
    case FormaTitulo::Acueducto: antes = programa + QStringLiteral(" (Redes)    Proyecto: [ "); break;
    case FormaTitulo::AcueductoResultados: antes = QStringLiteral("Orv-ACUEDUCTOS    Proyecto:[ "); break;
    case FormaTitulo::RedesZuruvodera: antes = QStringLiteral("Redes de Zuruvodera   Proyecto: [ "); break;
    }
    // Upper case is applied after joining, so the file's title changes too: "x.plm" appears as
    // "X.PLM".
    return (antes + tituloArchivo + despues).toUpper();
}

}  // namespace orv
