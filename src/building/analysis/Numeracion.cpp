// Numeracion.cpp — branch numbering check and node numbers.
//
// A building network is a tree of branches between labelled nodes, listed so
// that it can be walked from the source.  Node 1 is the start of branch 1
// (the source); the end of branch i is node i + 1.  Branch j starts at the
// node its start label names: the end node of the branch that ends at that
// label, or node 1 when the label is the source.  Three rules are checked: no
// branch from the second on starts and ends at the same label; the network
// is a tree, so no label ends two branches and no branch from the second on
// ends at the source label; and every branch starts at the source or at the
// end of an earlier branch.
//
// Labels are compared exactly (case-sensitive, no trimming).  Every look-up
// of a label goes through a hash of the end labels met so far, so the check
// is linear in the number of branches.

#include "Analisis.h"
#include "IndiceEtiquetas.h"

#include "platform/Textos.h"

#include <new>
#include <stdexcept>

namespace orv {

EstadoAnalisis EstadoAnalisis::Error(QString texto, QString encabezado, QString titulo) {
    EstadoAnalisis e;
    e.Correcto = false;
    e.Mensaje.Texto = std::move(texto);
    e.Mensaje.Encabezado = std::move(encabezado);
    e.Mensaje.Titulo = std::move(titulo);
    return e;
}

namespace {

// Node numbers of the branch starts; conectado(j) = 1 when branch j starts at
// the source or at the end of an earlier branch (when asked for).
void NumereNodos(const ModeloProyecto& m, Arreglo<std::int16_t>& inicio, Arreglo<std::int16_t>* conectado) {
    const int N = m.NumeroRamales;
    inicio.Redimensionar(N + 1);
    if (conectado) conectado->Redimensionar(N + 1);
    if (N < 1) return;
    inicio(1) = 1;
    const QString& fuente = m.NodoI(1);
    IndiceEtiquetas finales(m);  // end label -> first branch ending there
    for (int j = 2; j <= N; ++j) {
        finales.Agregue(j - 1);
        const QString& etiqueta = m.NodoI(j);
        bool unido = true;
        if (etiqueta == m.NodoJ(j - 1)) {            // continues the branch before
            inicio(j) = static_cast<std::int16_t>(j);
        } else if (const int anterior = finales.Busque(etiqueta); anterior > 0) {
            inicio(j) = static_cast<std::int16_t>(anterior + 1);
        } else if (etiqueta == fuente) {
            inicio(j) = 1;
        } else {
            inicio(j) = static_cast<std::int16_t>(j);  // loose: reported by the check
            unido = false;
        }
        if (conectado && unido) (*conectado)(j) = 1;
    }
}

}  // namespace

void NumereNodosInicio(const ModeloProyecto& m, Arreglo<std::int16_t>& inicio) { NumereNodos(m, inicio, nullptr); }

namespace {

MensajeAnalisis MensajeNumeracion(QString texto) {
    MensajeAnalisis msj;
    msj.Texto = std::move(texto);
    msj.Encabezado = QStringLiteral("Error en la Numeración...");
    return msj;
}

EstadoAnalisis Violacion(ResultadosAnalisis& r, QString texto) {
    r.ErrorNumeracion = 1;
    EstadoAnalisis e;
    e.Correcto = false;
    e.Mensaje = MensajeNumeracion(std::move(texto));
    return e;
}

EstadoAnalisis FallaAtrapada(int numero, const QString& descripcion) {
    return EstadoAnalisis::Error(MensajeFalla(descripcion),
                                 QStringLiteral("Error ") + QString::number(numero),
                                 QStringLiteral("Control de Errores Ocurridos"));
}

EstadoAnalisis Verifique(const ModeloProyecto& m, ResultadosAnalisis& r) {
    const int N = m.NumeroRamales;
    r.ErrorNumeracion = 0;
    r.NumeroNodoJ.Redimensionar(N + 1);
    for (int i = 1; i <= N; ++i) r.NumeroNodoJ(i) = static_cast<std::int16_t>(i + 1);
    // The numbering also tells which branches start at the source or at the
    // end of an earlier branch.
    NumereNodos(m, r.NumeroNodoI, &r.NodoConectado);
    if (N < 1) return EstadoAnalisis::Bien();

    // Equal labels, from the second branch on; the first one met is reported.
    for (int j = 2; j <= N; ++j) {
        if (m.NodoJ(j) == m.NodoI(j)) {
            return Violacion(r, QStringLiteral("Existe un Error en la Numeración de los Ramales...\n")
                                    + QStringLiteral("Ramal-> ") + QString::number(j)
                                    + QStringLiteral("   ( I ) = ") + m.NodoI(j)
                                    + QStringLiteral("  ó  ") + QStringLiteral(" ( J ) = ") + m.NodoJ(j)
                                    + QStringLiteral("\n¡Debe Corregir el Error para realizar el Análisis!"));
        }
    }

    // A tree: one branch ends at each label, none at the source.  A loop
    // would give a node two feeding branches, and the flows of the one
    // after the first would go to the wrong branch.
    {
        IndiceEtiquetas finales(m);
        const QString& fuente = m.NodoI(1);
        for (int j = 1; j <= N; ++j) {
            const QString& etiqueta = m.NodoJ(j);
            if (j >= 2 && etiqueta == fuente) {
                return Violacion(r, QStringLiteral("Existe un Error en la Numeración de los Ramales...\n")
                                        + QStringLiteral("El Nodo-> ( ") + etiqueta
                                        + QStringLiteral(" ) es el Inicio del Ramal: 1 y el Final del Ramal: ")
                                        + QString::number(j)
                                        + QStringLiteral("\n¡La Red no puede Volver a su Nodo de Inicio!\n")
                                        + QStringLiteral("¡Debe Corregir el Error para realizar el Análisis!"));
            }
            if (const int anterior = finales.Busque(etiqueta); anterior > 0) {
                return Violacion(r, QStringLiteral("Existe un Error en la Numeración de los Ramales...\n")
                                        + QStringLiteral("El Nodo-> ( ") + etiqueta
                                        + QStringLiteral(" ) es el Final de los Ramales: ")
                                        + QString::number(anterior) + QStringLiteral(" y ")
                                        + QString::number(j)
                                        + QStringLiteral("\n¡Un Nodo no puede ser el Final de más de un Ramal!\n")
                                        + QStringLiteral("¡Debe Corregir el Error para realizar el Análisis!"));
            }
            finales.Agregue(j);
        }
    }

    // Connection: a branch starts at the source or at the end of an earlier branch.
    r.NodoConectado(1) = 1;
    r.NodoConectado(N + 1) = 1;
    for (int k = 1; k <= N + 1; ++k) {
        if (r.NodoConectado(k) == 0) {
            return Violacion(r, QStringLiteral("El Nodo-> ( ") + m.NodoI(k) + QStringLiteral("  del Ramal: ")
                                    + QString::number(k) + QStringLiteral(" )\n")
                                    + QStringLiteral("¡Este Nodo está Desconectado!\n")
                                    + QStringLiteral("Debe Corregir el Error para Realizar el Análisis..."));
        }
    }
    return EstadoAnalisis::Bien();
}

}  // namespace

EstadoAnalisis VerifiqueNumeracionRamales(const ModeloProyecto& m, ResultadosAnalisis& r) {
    // Every failure inside the check is trapped and shown with its number.
    try {
        return Verifique(m, r);
    } catch (const std::out_of_range&) {
        return FallaAtrapada(9, QStringLiteral("El subíndice está fuera del intervalo"));
    } catch (const std::bad_alloc&) {
        return FallaAtrapada(7, QStringLiteral("Memoria insuficiente"));
    } catch (const std::exception&) {
        return FallaAtrapada(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    }
}

EstadoAnalisis VerifiqueNumeracionRamales() { return VerifiqueNumeracionRamales(Proyecto(), Resultados()); }

}  // namespace orv
