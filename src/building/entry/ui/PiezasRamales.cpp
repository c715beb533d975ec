// PiezasRamales.cpp — the texts and quick-add keys of the fixtures screen.
#include "PiezasRamales.h"

#include "DatosRamales.h"

namespace orv {

// Supplies the wording, column sizes and quick-add keys that turn the shared branch-entry screen
// into the one for fixtures; the class adds no behaviour of its own. Textos builds the whole set
// by value, the constructor hands it to PantallaEntradasRamal, and MostrarPiezasRamales creates
// the screen and passes it to the shared MostrarEntradasRamal.
TextosEntradas PiezasRamales::Textos() {
    TextosEntradas t;
    t.Clase = ClaseEntrada::Piezas;
    t.Marco = QStringLiteral("Piezas Sanitarias en los Ramales");
    t.EncabezadoValor = QStringLiteral("Unidades\nde Gasto");
    t.EncabezadoCuenta = QStringLiteral("No de\nPiezas");
    // Both headings above contain a line break, so this height has to leave room for two lines of
    // text.
    t.AltoEncabezado = 25;
    t.AnchoDescripcion = 36.5;
    t.BotonEliminarTodo = QStringLiteral("Eliminar T.");
    t.BotonCatalogo = QStringLiteral("Piezas");
    t.BotonImagenes = QStringLiteral("Imagen");
    const QString s = QStringLiteral("Piezas Sanitarias");
    // The order is the list's own, not that of the keys: 9 comes last, after 21, and 15 to 19 have
    // no entry. The first entry carries its own title instead of the shared s.
    t.Rapidos = {
        {1, QStringLiteral("Piezas Ramales"), QStringLiteral("Anexar Bañera. ")},
        {2, s, QStringLiteral("Anexar Batea. ")},
        {3, s, QStringLiteral("Anexar Bidet. ")},
        {4, s, QStringLiteral("Anexar Ducha. ")},
        {5, s, QStringLiteral("Anexar Excusado de Tanque. ")},
        {6, s, QStringLiteral("Anexar Excusado de Válvula. ")},
        {7, s, QStringLiteral("Anexar Fregadero. ")},
        {8, s, QStringLiteral("Anexar Fregadero Pantry. ")},
        {10, s, QStringLiteral("Anexar Lavamanos. ")},
        {11, s, QStringLiteral("Anexar Lavamopas. ")},
        {12, s, QStringLiteral("Anexar Lavadora Automática. ")},
        {13, s, QStringLiteral("Anexar Urinario de Tanque. ")},
        {14, s, QStringLiteral("Anexar Urinario de Válvula. ")},
        {20, s, QStringLiteral("Anexar Conexión Manguera. ")},
        {21, s, QStringLiteral("Anexar las Unidades de Gasto de un Sub-Ramal. ")},
        {9, s, QStringLiteral("Anexar Lavaplatos Automático. ")},
    };
    t.ClaveNombre = ClaveSubRamal;
    t.EliminarTodoPrefijo = QStringLiteral("Ramal-> ( ");
    t.EliminarTodoPregunta = QStringLiteral("Eliminar las Piezas del Ramal Seleccionado?");
    t.EliminarTodoTitulo = QStringLiteral("Eliminar Todas las Piezas Sanitarias...");
    // Prefix and suffix are kept apart so that a key can stand between them: 7 reads "Clave de la
    // Pieza : ( 7 )".
    t.NoExistePrefijo = QStringLiteral("Clave de la Pieza : ( ");
    t.NoExisteSufijo = QStringLiteral(" )");
    t.NoExisteTituloBoton = QStringLiteral("Base de Datos de Piezas...");
    t.NoExisteTituloTecleada = QStringLiteral("Base de Datos de Piezas...");
    t.ReemplazarPrefijo = QStringLiteral("Reemplazar la Pieza Sanitaria: ");
    t.ReemplazarPor = QStringLiteral("Por la Pieza: ");
    t.ReemplazarTitulo = QStringLiteral("Piezas Sanitarias...");
    t.NombreBotonPrompt = QStringLiteral("Clave 21\n\n\n\n\nEntre el Nombre del Sub-Ramal o Pieza Sanitaria:");
    t.NombreBotonTitulo = QStringLiteral("Nueva Pieza o Sub-Ramal");
    t.NombreTecleadaPrompt = QStringLiteral("Entre el Nombre del Sub-Ramal:");
    t.NombreTecleadaTitulo = QStringLiteral("Sub-Ramales Conectados");
    t.EliminarPrefijo = QStringLiteral("Clave de la Pieza = ( ");
    t.EliminarSufijo = QStringLiteral(" )");
    t.EliminarPregunta = QStringLiteral("¿Eliminar la Pieza Seleccionada?");
    t.EliminarTitulo = QStringLiteral("Eliminar Piezas del Ramal...");
    t.ActualizarPregunta = QStringLiteral("¿Actualizar las Imagenes de las Piezas Sanitarias del \n"
                                          "Proyecto con los de la Base de Datos?");
    t.ActualizarTitulo = QStringLiteral("Actualizar las Imágenes...");
    t.MenuCatalogo = QStringLiteral("Base de Datos de Piezas Sanitarias...");
    t.MenuEliminar = QStringLiteral("Eliminar la Pieza Seleccionada");
    // The tips are told apart by position alone: next, previous, find, print. In each, a bar parts
    // the short title from the longer text.
    t.TipsPasos = {QStringLiteral("Siguiente Ramal|Ir al siguiente ramal."),
                   QStringLiteral("Ramal Anterior|Ir al ramal anterior."),
                   QStringLiteral("Buscar Ramal|Buscar un ramal en la red."),
                   QStringLiteral("Imprimir las Piezas|Imprimir las piezas en los ramales.")};
    t.TipImagenes = QStringLiteral("Actualiza las imagenes de la piezas sanitarias.");
    return t;
}

// Textos() runs as an argument of the base constructor, before this object exists, so it has to
// stay static and use no members.
PiezasRamales::PiezasRamales(DatosRamales* datos, QWidget* padre)
    : PantallaEntradasRamal(Textos(), datos, padre) {}

// The data screen is both the data source and the Qt parent. The local is destroyed on return and
// takes itself off its parent's list of children, so the parent does not delete it a second time.
void MostrarPiezasRamales(DatosRamales& datos) {
    PiezasRamales pantalla(&datos, &datos);
    MostrarEntradasRamal(pantalla);
}

}  // namespace orv
