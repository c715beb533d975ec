// TablaComandos.cpp — tools, menus, button bar and the command registry.
#include "TablaComandos.h"

#include <QHash>

namespace orv {

// Holds the fixed tables that describe the main window's commands, and the changeable registry of
// functions that carry them out. Menus and button bar name tools by identifier; BusqueHerramienta
// turns an identifier into its row, and the row's Procedimiento is the key under which
// ComandoRegistrado finds the function. The tables are built on their first use and handed out by
// constant reference, so references and pointers into them stay good while the program runs. The
// registry is shared by the whole program and must be filled before a command is looked up.
const std::vector<DefinicionHerramienta>& TablaHerramientas() {
    // Identifiers must be unique, since the search stops at the first match. Procedures may
    // repeat: ID_M1_Eliminar and ID_A_Eliminar both run "EliminarProyectos", so one registration
    // serves both modes.
    static const std::vector<DefinicionHerramienta> t = {
        {"ID_M1_Nuevo", "CREAR PROYECTO DE MIRAVEL...", " CREAR UN PROYECTO DE MIRAVEL ", "NuevoProyecto"},
        {"ID_M1_Abrir", "ABRIR PROYECTO EXISTENTE...", " ABRIR UN PROYECTO EXISTENTE ", "AbrirProyecto"},
        {"ID_M1_Modificar", "EDITAR LOS DATOS DEL PROYECTO...", " Modificar los Datos del Proyecto ", "ModificarProyecto"},
        {"ID_M1_SalvarComo", "SALVAR COMO...", " Salvar el Proyecto con otro Nombre ", "SalvarComo"},
        {"ID_M1_Eliminar", "ELIMINAR PROYECTOS...", " Eliminar Proyectos Existentes ", "EliminarProyectos"},
        {"ID_M1_Salida", "SALIDA DEL PROGRAMA", "", "Salida"},
        {"ID_M2_AnalisisRed", "ANÁLISIS DE LA RED DE MIRAVEL...", " ANÁLISIS DE LA RED DE MIRAVEL ", "ResultadosAnalisis"},
        {"ID_M2_TanqueH", "CÁLCULO DEL TANQUE HIDRONEUMÁTICO...", " CÁLCULO DEL TANQUE HIDRONEUMÁTICO ", "TanqueHidroneumatico"},
        {"ID_M2_Computos", "CÓMPUTOS DE LOS MATERIALES...", " CÓMPUTOS DE LOS MATERIALES ", "ComputosRed"},
        {"ID_M3_Piezas", "BASE DE DATOS DE PIEZAS SANITARIAS...", " BASE DE DATOS DE PIEZAS SANITARIAS ", "BDPiezas"},
        {"ID_M3_Conexiones", "BASE DE DATOS DE CONEXIONES EN TUBERÍAS...", " BASE DE DATOS DE CONEXIONES EN TUBERÍAS ", "BDConexiones"},
        {"ID_M4_ImprimirHojas", "IMPRESIÓN DE HOJAS DE TRABAJO...", " Imprimir las Hojas de Trabajo ", "ImpreHojas"},
        {"ID_M4_Configurar", "CONFIGURACIÓN DEL PROGRAMA..", " CONFIGURACIÓN DEL PROGRAMA ", "ConfigurarPrograma"},
        {"ID_M5_Reparar", "REPARAR Y COMPACTAR ARCHIVOS...", " Reparar y Compactar Archivos ", "RepararArchivos"},
        {"ID_M5_Respaldar", "RESPALDAR Y COPIAR PROYECTOS...", " RESPALDAR Y COPIAR PROYECTOS ", "RespaldarProyectos"},
        {"ID_TemasAyuda", "TEMAS DE AYUDA...", " Temas de Ayuda de Miravel ", "TemasAyuda"},
        {"ID_Manual", "MANUAL DEL PROGRAMA...", " MANUAL DEL PROGRAMA EN PDF ", "ManualPrograma"},
        {"ID_Ejemplos", "EJEMPLOS DEL PROGRAMA...", " EJEMPLOS DEL PROGRAMA ", "VerEjemplos"},
        {"ID_Sobre", "SOBRE Orv-MIRAVEL...", " Sobre Orv-Miravel ", "Sobre"},
        {"ID_Explorador", "Explorador", " Explorador de Windows ", "ExploradorWindows"},
        {"ID_A_Nuevo", "CREAR PROYECTO DE ACUEDUCTOS...", " CREAR UN NUEVO PROYECTO DE ACUEDUCTOS ", "ACUNuevoProyecto"},
        {"ID_A_Abrir", "&ABRIR UN PROYECTO EXISTENTE...", " &ABRIR UN PROYECTO EXISTENTE ", "ACUAbrirProyecto"},
        {"ID_A_Modificar", "EDITAR LOS DATOS DEL PROYECTO...", " EDITAR LOS DATOS DEL PROYECTO ", "ACUModificarProyecto"},
        {"ID_A_Salvar", "SALVAR COMO...", "", "SalvarComoACU"},
        {"ID_A_Eliminar", "ELIMINAR PROYECTOS...", " ELIMINAR PROYECTOS ", "EliminarProyectos"},
        {"ID_A_Analisis", "ANÁLISIS Y DISEÑO DE LA RED DE ACUEDUCTOS...", " ANÁLISIS Y DISEÑO DE LA RED DE ACUEDUCTOS ", "ACUResultados"},
    };
    return t;
}

// Compares identifiers exactly, upper and lower case included. Gives null for an unknown one, and
// also for "/" and for menu identifiers such as "ID_M1_Proyecto", which have no row in the tool
// table; callers walking a menu or the bar must test for that.
const DefinicionHerramienta* BusqueHerramienta(const QString& id) {
    for (const auto& h : TablaHerramientas()) {
        if (h.Id == id) return &h;
    }
    return nullptr;
}

// The building menus come first, then the aqueduct ones with Acueducto true. A tool may sit in
// several menus: ID_M4_Configurar is in MIRAVEL, UTILITARIOS and ACUEDUCTOS, so a change to its
// row shows in all three.
const std::vector<DefinicionMenu>& MenusPrincipales() {
    static const std::vector<DefinicionMenu> m = {
        {"ID_M1_Proyecto", "MIRAVEL", false,
         {"ID_M1_Nuevo", "ID_M1_Abrir", "ID_M1_Modificar", "/", "ID_M1_SalvarComo", "/", "ID_M1_Eliminar", "/",
          "ID_M4_Configurar", "/", "ID_M1_Salida"}},
        {"ID_M2_Resultados", "RESULTADOS", false,
         {"ID_M1_Modificar", "/", "ID_M2_AnalisisRed", "/", "ID_M2_TanqueH", "/", "ID_M2_Computos"}},
        {"ID_M3_BaseDatos", "&BASE_DATOS", false, {"ID_M3_Piezas", "/", "ID_M3_Conexiones"}},
        {"ID_M4_Utilitarios", "UTILITARIOS", false, {"ID_M4_ImprimirHojas", "/", "ID_M4_Configurar"}},
        {"ID_M5_Mantenimiento", "MANTENIMIENTO", false, {"ID_M5_Reparar", "/", "ID_M5_Respaldar"}},
        {"ID_Ayuda", "AYUDA", false, {"ID_TemasAyuda", "/", "ID_Manual", "/", "ID_Ejemplos", "/", "ID_Sobre"}},
        {"ID_A_Proyecto", "ACUEDUCTOS", true,
         {"ID_A_Nuevo", "ID_A_Abrir", "ID_A_Modificar", "/", "ID_A_Salvar", "/", "ID_A_Eliminar", "ID_M4_Configurar",
          "ID_M1_Salida"}},
        {"ID_A_Resultados", "&RESULTADOS", true, {"ID_A_Modificar", "/", "ID_A_Analisis"}},
        {"ID_A_Utilitarios", "&UTILITARIOS", true, {"ID_M4_ImprimirHojas"}},
        {"ID_A_Mantenimiento", "&MANTENIMIENTO", true, {"ID_M5_Reparar", "/", "ID_M5_Respaldar"}},
        {"ID_A_Ayuda", "AYUDA", true, {"ID_TemasAyuda", "/", "ID_Manual", "/", "ID_Ejemplos", "/", "ID_Sobre"}},
    };
    return m;
}

// Carries the tools of both modes in one row; the two mode lists below tell which of them belong
// to one mode. Those in neither list, such as ID_M5_Reparar or ID_Manual, are common to both.
// ID_Explorador is in no menu, so the bar is its one place in these tables.
const QStringList& BarraBotones() {
    static const QStringList b = {
        "ID_M1_Abrir", "/", "ID_M1_Nuevo", "/", "ID_M1_Modificar", "/", "ID_M2_AnalisisRed", "ID_M2_TanqueH",
        "ID_M2_Computos", "/", "ID_M3_Piezas", "ID_M3_Conexiones", "/", "ID_A_Abrir", "/", "ID_A_Nuevo", "/",
        "ID_A_Modificar", "/", "ID_A_Analisis", "/", "ID_M5_Reparar", "/", "ID_M5_Respaldar", "/", "ID_TemasAyuda",
        "/", "ID_Manual", "/", "ID_Ejemplos", "/", "ID_Explorador",
    };
    return b;
}

// Mixes two kinds of identifier: six menus first, then eight tools. A tool found in a menu but not
// on the bar, such as ID_M1_SalvarComo, has no entry of its own here.
const QStringList& HerramientasEdificacion() {
    static const QStringList l = {
        "ID_M1_Proyecto", "ID_M2_Resultados", "ID_M3_BaseDatos", "ID_M4_Utilitarios", "ID_M5_Mantenimiento",
        "ID_Ayuda", "ID_M1_Nuevo", "ID_M1_Abrir", "ID_M1_Modificar", "ID_M2_AnalisisRed", "ID_M2_TanqueH",
        "ID_M2_Computos", "ID_M3_Piezas", "ID_M3_Conexiones",
    };
    return l;
}

// Five menus and four tools, with ID_A_Mantenimiento at the end, after the tools.
const QStringList& HerramientasAcueducto() {
    static const QStringList l = {
        "ID_A_Proyecto", "ID_A_Resultados", "ID_A_Utilitarios", "ID_A_Ayuda", "ID_A_Nuevo",
        "ID_A_Abrir", "ID_A_Modificar", "ID_A_Analisis", "ID_A_Mantenimiento",
    };
    return l;
}

const QStringList& HerramientasInicialmenteDeshabilitadas() {
    static const QStringList l = {"ID_M1_SalvarComo", "ID_A_Salvar"};
    return l;
}

// These names must match the registered ones letter for letter. "Compactar1" is the one entry that
// is no tool's Procedimiento: ID_M5_Reparar carries "RepararArchivos", so a search by the tool's
// own procedure does not lead to it.
const QStringList& ProcedimientosExternos() {
    static const QStringList l = {
        "NuevoProyecto", "AbrirProyecto", "ModificarProyecto", "SalvarComo", "EliminarProyectos",
        "ResultadosAnalisis", "TanqueHidroneumatico", "ComputosRed", "BDPiezas", "BDConexiones", "ImpreHojas",
        "Compactar1", "ACUNuevoProyecto", "ACUAbrirProyecto", "ACUModificarProyecto", "SalvarComoACU",
        "ACUResultados",
    };
    return l;
}

// Created on first use, so a registration works however early it runs. There is no lock: keep
// registration and lookup on one thread.
static QHash<QString, AccionComando>& Registro() {
    static QHash<QString, AccionComando> r;
    return r;
}

// A second registration under the same name replaces the first. The name is not checked against
// ProcedimientosExternos, so a misspelt one is stored and simply never matches its tool.
void RegistreComando(const QString& procedimiento, AccionComando accion) {
    Registro().insert(procedimiento, std::move(accion));
}

// An unregistered name gives an empty function; test it before the call, as calling an empty
// std::function throws. The result is a copy, so it stays usable even if the registry is emptied
// while it runs.
AccionComando ComandoRegistrado(const QString& procedimiento) { return Registro().value(procedimiento); }

// Afterwards each lookup gives an empty function until commands are registered again.
void OlvideComandos() { Registro().clear(); }

}  // namespace orv
