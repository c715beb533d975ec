// ConexionesRamales.cpp — the texts and quick-add keys of the fittings screen.
#include "ConexionesRamales.h"

#include "DatosRamales.h"

namespace orv {

// Gathers the wording, column sizes and quick-add keys that make the general branch-entry screen
// into the one for fittings. Textos() fills one structure, the constructor hands it to the base
// class, and MostrarConexionesRamales() opens the screen over the data screen. The behaviour
// itself belongs to the base class, so a change here alters what is shown or offered and not how
// entries are handled.
TextosEntradas ConexionesRamales::Textos() {
    TextosEntradas t;
    t.Clase = ClaseEntrada::Conexiones;
    t.Marco = QStringLiteral("Conexiones en los Ramales del Proyecto");
    t.EncabezadoValor = QStringLiteral("Longitud\nEquiv.(m)");
    t.EncabezadoCuenta = QStringLiteral("No. de\nConex.");
    t.AltoEncabezado = 24;
    t.AnchoDescripcion = 35;
    t.BotonEliminarTodo = QStringLiteral("Elimina T.");
    t.BotonCatalogo = QStringLiteral("Conexiones");
    t.BotonImagenes = QStringLiteral("Imágenes");
    const QString s = QStringLiteral("Pieza de Conexión");
    // Each row joins a fitting key with the title and text of its tip. The keys are those of the
    // fittings catalogue, so they must not be renumbered to close the gaps.
    t.Rapidos = {
        {3, s, QStringLiteral("Anexar LLave de Compuerta Abierta. ")},
        {5, s, QStringLiteral("Anexar Codo de 90 Grados Normal. ")},
        {10, s, QStringLiteral("Anexar Tee Normal (Flujo Normal). ")},
        {11, s, QStringLiteral("Anexar Tee Normal (Flujo Invertido). ")},
        // The load gives the special fitting a tip of its own.
        {12, s, QStringLiteral("Anexar longitud equivalente de \nuna conexión especial. ")},
    };
    t.ClaveNombre = ClaveConexionEspecial;
    t.EliminarTodoPrefijo = QStringLiteral("Ramal Seleccionado-> ( ");
    t.EliminarTodoPregunta = QStringLiteral("¿Eliminar Todas las Conexiones del Ramal Seleccionado?");
    t.EliminarTodoTitulo = QStringLiteral("Eliminar Conexiones del Ramal...");
    // The prefix opens a parenthesis that the suffix closes; change the two together.
    t.NoExistePrefijo = QStringLiteral("Clave: ( ");
    t.NoExisteSufijo = QStringLiteral(" )");
    t.NoExisteTituloBoton = QStringLiteral("Base de Datos de Conexiones...");
    t.NoExisteTituloTecleada = QStringLiteral("Base de Datos Conexiones...");
    t.ReemplazarPrefijo = QStringLiteral("Reemplazar: ");
    t.ReemplazarPor = QStringLiteral("Por la Conexión: ");
    t.ReemplazarTitulo = QStringLiteral("Reemplazar Conexiones...");
    // The key is written out in this prompt and in the last quick-add row, while ClaveNombre takes
    // it from a constant. A new key for the special fitting has to be changed in all of them.
    t.NombreBotonPrompt = QStringLiteral("Clave (12)\n\n\n\n\nEntre el Nombre de la Conexión:");
    t.NombreBotonTitulo = QStringLiteral("Longitud Equivalente");
    t.NombreTecleadaPrompt = QStringLiteral("Entre el Nombre de la Conexión:");
    t.NombreTecleadaTitulo = QStringLiteral("Nombre de la Conexión");
    t.EliminarPrefijo = QStringLiteral("Clave de la Conexion = ");
    t.EliminarSufijo = QString();
    t.EliminarPregunta = QStringLiteral("¿Eliminar la Conexión Seleccionada?");
    t.EliminarTitulo = QStringLiteral("Eliminar Conexión en Ramales...");
    t.ActualizarPregunta = QStringLiteral("¿Actualizar las Imagenes de las Conexiones con las de la Base de Datos?");
    t.ActualizarTitulo = QStringLiteral("Actualizar las Imagenes...");
    t.MenuCatalogo = QStringLiteral("Base de Datos de Conexiones");
    t.MenuEliminar = QStringLiteral("Eliminar la Conexión Seleccionada");
    // Each tip holds its title and its text, parted by a bar. The entries carry no key, so only
    // their order tells next, previous, search and print apart.
    t.TipsPasos = {QStringLiteral("Siguiente Ramal|Ir la siguiente ramal."),
                   QStringLiteral("Ramal Anterior|Ir la ramal anterior."),
                   QStringLiteral("Buscar Ramal|Buscar un Ramal"),
                   QStringLiteral("Imprimir Conexiones|Imprimir las conexiones en los ramales.")};
    t.TipImagenes = QStringLiteral("Actualiza las imagenes de las conexiones.");
    return t;
}

// Textos() is static because it runs before the base class is built, when no member of this object
// may be used yet.
ConexionesRamales::ConexionesRamales(DatosRamales* datos, QWidget* padre)
    : PantallaEntradasRamal(Textos(), datos, padre) {}

// The screen lives on the stack and ends with this call. The data screen serves both as its source
// of data and as its parent window.
void MostrarConexionesRamales(DatosRamales& datos) {
    ConexionesRamales pantalla(&datos, &datos);
    MostrarEntradasRamal(pantalla);
}

}  // namespace orv
