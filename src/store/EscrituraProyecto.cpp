// EscrituraProyecto.cpp — writing the building project file: the save of
// the whole model, the save under another name, and the branch fields the
// analysis reads and writes row by row.
#include "ArchivoProyecto.h"

#include "FilasProyecto.h"
#include "GeneralADO.h"
#include "RangosProyecto.h"

#include "platform/ArchivosTemporales.h"
#include "platform/BaseNueva.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/NumeroFila.h"
#include "platform/Textos.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <unordered_map>

namespace orv {

namespace {

QString SinFila(int i) {
    return QStringLiteral("El Ramal %1 no tiene Fila en el Archivo del Proyecto.").arg(i);
}

QString NoAbierto() { return QStringLiteral("El Archivo del Proyecto no está Abierto."); }

// The lines of every branch (fixtures or fittings) into one table, branch
// by branch in position order; `fila(k, i)` gives the values of line k of
// branch i.
template <class F>
bool EscribaLineas(InsercionLotes& q, Conexion& c, const QString& tabla, const QStringList& campos,
                   const Arreglo<std::int16_t>& lineas, int n, F fila, const AvisoProgreso& aviso) {
    int total = 0;
    for (int i = 1; i <= n; ++i) total += ContarLineas(lineas, i);
    if (!q.Preparar(c, tabla, campos, total)) return false;
    for (int i = 1; i <= n; ++i) {
        AviseFila(aviso, i, n, kRamalesPorAviso);
        const int cuantas = ContarLineas(lineas, i);
        for (int k = 1; k <= cuantas; ++k) {
            if (!q.Fila()) return false;
            fila(k, i);
        }
    }
    return q.Terminar();
}

// Rewrites DatosGenerales, DatosRamales, DatosNodos, DatosPiezas and
// DatosConexiones of `c` from the model, inside the caller's transaction;
// `filasRamal` gets the row id of each branch's new row.  Sets NumeroNodos
// = N + 1 and rebuilds NombreNodo.  On failure, the reason in *error (the
// caller undoes the transaction).  `aviso` hears how far the rewrite has
// gone: each table emptied, the branches and their nodes row by row, then
// the fixture and fitting lines branch by branch (the commit is the
// caller's).
bool EscribaTablas(ModeloProyecto& m, Conexion& c, Arreglo<long long>& filasRamal, QString* error,
                   const AvisoProgreso& aviso = {}) {
    const EtapasProgreso etapas(aviso, {1, 1, 4, 4});
    etapas.Avance(0);
    auto fallar = [&](const QString& donde) {
        if (error) *error = donde + QStringLiteral(": ") + c.UltimoError();
        return false;
    };
    // General data.
    if (!c.Ejecutar(QStringLiteral("DELETE * FROM DatosGenerales"))) return fallar(QStringLiteral("DatosGenerales"));
    const Valor fecha = m.FechaProyecto.isValid() ? Valor(TextoFecha(m.FechaProyecto)) : Valor();
    if (!c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales (Proyecto, Calculista, Cliente, Fecha, "
                                   "Comentario, OpcionUsoPiezas, OpcionPresionInicial, Valor1, Valor2, "
                                   "Valor3, Velocidad, OpcionDiametro, DiametroMinimo, OpcionPerdidas, "
                                   "CoeficienteC, OpcionPresionM, PresionM, Ubicacion) VALUES "
                                   "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                                   "?16, ?17, ?18)"),
                    {m.NombreProyecto, m.Calculista, m.Cliente, fecha, m.ComentarioProyecto,
                     Valor(int(m.OpcionUsoPiezas)), Valor(int(m.OpcionPresionInicial)), m.Valor1, m.Valor2,
                     m.Valor3, m.Velocidad, Valor(int(m.OpcionDiametro)), Valor(m.DiametroMinimo ? 1 : 0),
                     Valor(int(m.OpcionPerdidas)), m.CoeficienteC, Valor(m.OpcionPresionM ? 1 : 0),
                     m.PresionM, m.UbicacionProyecto}))
        return fallar(QStringLiteral("DatosGenerales"));

    int vaciadas = 0;
    for (const char* tabla : {"DatosRamales", "DatosNodos", "DatosPiezas", "DatosConexiones"}) {
        if (!c.Ejecutar(QStringLiteral("DELETE * FROM ") + Citar(QLatin1String(tabla)))) return fallar(QLatin1String(tabla));
        etapas.Avance(0, ++vaciadas, 4);
    }
    etapas.Avance(1);

    const int n = m.NumeroRamales;
    filasRamal.Borrar();
    if (n < 1) return true;
    // Rows go in batches (one multi-row INSERT per hundred rows).
    InsercionLotes q;
    auto fallo = [&](const QString& tabla) {
        if (error) *error = tabla + QStringLiteral(": ") + q.UltimoError();
        return false;
    };

    // Branches, then their nodes: one report every kRamalesPorAviso rows.
    const AvisoProgreso avisoRamales = etapas.De(1);
    const int filasRamales = 2 * n + 1;
    const QString ramales = QStringLiteral("DatosRamales");
    if (!q.Preparar(c, ramales,
                    {"Numero", "NodoI", "Nodoj", "longitudReal", QStringLiteral("OpcionDiseño"), "ValvulaR",
                     "Comentario", "Predimensionado", "Reduccion", "NPiezas", "NConexiones"},
                    n))
        return fallo(ramales);
    for (int i = 1; i <= n; ++i) {
        AviseFila(avisoRamales, i, filasRamales, kRamalesPorAviso);
        if (!q.Fila()) return fallo(ramales);
        q.Entero(i);
        // Labels lose the spaces around them (tabs and other characters stay).
        q.Texto(QuiteBlancos(ValorEn(m.NodoI, i)));
        q.Texto(QuiteBlancos(ValorEn(m.NodoJ, i)));
        q.Real(ValorEn(m.LongitudReal, i));
        q.Entero(ValorEn(m.OpcionDiseno, i));
        q.Real(ValorEn(m.ValvulaR, i));
        q.Texto(ValorEn(m.ComentarioRamales, i));
        q.Texto(ValorEn(m.Predimensionado, i));
        const QString reduccion = ValorEn(m.Reduccion, i);
        if (QuiteBlancos(reduccion).isEmpty()) q.Nulo();
        else q.Texto(reduccion);
        q.Entero(ContarLineas(m.NPiezas, i));
        q.Entero(ContarLineas(m.NConexiones, i));
    }
    if (!q.Terminar()) return fallo(ramales);
    // The rows just written are the branches' rows from now on.
    filasRamal.Redimensionar(n);
    {
        const QString id = ColumnaIdFila(c, ramales);
        Sentencia s;
        if (id.isEmpty() || !s.Preparar(c, QStringLiteral("SELECT %1, Numero FROM DatosRamales").arg(id))) {
            if (error) *error = ramales + QStringLiteral(": ") + (id.isEmpty() ? SinIdentificadorDeFilas(ramales) : s.UltimoError());
            return false;
        }
        while (s.Siguiente()) {
            const long long i = s.Columna(1).toLongLong();
            if (i >= 1 && i <= n) filasRamal[static_cast<int>(i)] = s.Columna(0).toLongLong();
        }
    }

    // Nodes: NombreNodo is rebuilt from the branches.
    m.NumeroNodos = static_cast<std::int16_t>(std::min(n + 1, 32767));
    m.NombreNodo.Redimensionar(n + 1);
    m.NombreNodo[1] = ValorEn(m.NodoI, 1);
    for (int i = 1; i <= n; ++i) m.NombreNodo[i + 1] = ValorEn(m.NodoJ, i);
    const QString nodos = QStringLiteral("DatosNodos");
    if (!q.Preparar(c, nodos, {"Numero", "Nodo", "CotaPiso"}, n + 1)) return fallo(nodos);
    for (int k = 1; k <= n + 1; ++k) {
        AviseFila(avisoRamales, n + k, filasRamales, kRamalesPorAviso);
        if (!q.Fila()) return fallo(nodos);
        q.Entero(k);
        q.Texto(m.NombreNodo[k]);
        q.Real(ValorEn(m.CotaPiso, k));
    }
    if (!q.Terminar()) return fallo(nodos);

    // Fixture lines.
    etapas.Avance(2);
    const QString piezas = QStringLiteral("DatosPiezas");
    if (!EscribaLineas(q, c, piezas, {"Ramal", "Clave", "Pieza", "UnidadesGasto", "Cantidad", "Posicion"},
                       m.NPiezas, n, [&](int k, int i) {
                           q.Entero(i);
                           q.Entero(ValorEn(m.ClavePieza, k, i));
                           q.Texto(ValorEn(m.NombrePieza, k, i));
                           q.Real(ValorEn(m.UnidadesGastoPieza, k, i));
                           q.Entero(ValorEn(m.CantidadPieza, k, i));
                           q.Entero(k);
                       }, etapas.De(2)))
        return fallo(piezas);

    // Fitting lines.
    etapas.Avance(3);
    const QString conexiones = QStringLiteral("DatosConexiones");
    if (!EscribaLineas(q, c, conexiones,
                       {"Ramal", "Clave", "Conexion", "LongitudEquivalente", "Cantidad", "OpcionAutomatico",
                        "Posicion"},
                       m.NConexiones, n, [&](int k, int i) {
                           q.Entero(i);
                           q.Entero(ValorEn(m.ClaveConexion, k, i));
                           q.Texto(ValorEn(m.NombreConexion, k, i));
                           q.Real(ValorEn(m.LongitudEquivalente, k, i));
                           q.Entero(ValorEn(m.CantidadConexion, k, i));
                           q.Entero(ValorEn(m.OpcionAutomatico, k, i) ? 1 : 0);
                           q.Entero(k);
                       }, etapas.De(3)))
        return fallo(conexiones);
    etapas.Termine();
    return true;
}

// Whether branch `ramal`'s row id is still its row: the row of place
// `ramal` in the order of Numero, the rule by which the load gave it the
// branch (a row renumbered, or another row under its id, is not).
class LugaresRamales {
public:
    QString Lea(Conexion& c) {
        FilasNumeradas filas;
        const QString fallo = LeaNumeros(c, QStringLiteral("DatosRamales"), "Ramal", {"NodoI", "Nodoj"}, filas,
                                         kMaximoRamales, kMaximoRamales);
        for (std::size_t r = 0; r < filas.ids.size(); ++r) lugar_.emplace(filas.ids[r], filas.lugar[r]);
        return fallo;
    }
    bool EsSuya(long long fila, int ramal) const {
        const auto it = lugar_.find(fila);
        return it != lugar_.end() && it->second == ramal;
    }

private:
    std::unordered_map<long long, int> lugar_;
};

}  // namespace

bool LeerCampoRamales(ModeloProyecto& m, const QString& campo, Arreglo<Valor>& valores, QString* error) {
    auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    const int n = std::max<int>(m.NumeroRamales, 0);
    valores.Redimensionar(n);
    Conexion& c = m.Archivo.Base();
    if (!c.EstaAbierta()) return falla(NoAbierto());
    const QString id = ColumnaIdFila(c, QStringLiteral("DatosRamales"));
    if (id.isEmpty()) return falla(SinIdentificadorDeFilas(QStringLiteral("DatosRamales")));
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT %1, %2 FROM DatosRamales").arg(id, Citar(campo))))
        return falla(q.UltimoError());
    // Each row's value goes straight to its branch (the first row of an id
    // counts): the branches by row id, looked up as the rows come (a row no
    // branch has is passed over).
    std::vector<std::pair<long long, int>> ramales;
    ramales.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        if (m.FilaRamal.Valido(i)) ramales.emplace_back(m.FilaRamal[i], i);
    std::sort(ramales.begin(), ramales.end());
    Arreglo<std::uint8_t> leido(n);
    while (q.Siguiente()) {
        const long long fila = q.Columna(0).toLongLong();
        auto it = std::lower_bound(ramales.begin(), ramales.end(), std::pair<long long, int>(fila, 0));
        for (; it != ramales.end() && it->first == fila; ++it) {
            if (leido[it->second]) continue;
            valores[it->second] = q.Columna(1);
            leido[it->second] = 1;
        }
    }
    if (!q.UltimoError().isEmpty()) return falla(q.UltimoError());
    for (int i = 1; i <= n; ++i)
        if (!leido[i]) return falla(SinFila(i));
    return true;
}

namespace {

// The variable of the model that holds a branch field written one by one.
enum class CampoRamal { Ninguno, Comentario, ValvulaR, Predimensionado, Reduccion };

CampoRamal CampoDe(const QString& campo) {
    if (campo == QLatin1String("Comentario")) return CampoRamal::Comentario;
    if (campo == QLatin1String("ValvulaR")) return CampoRamal::ValvulaR;
    if (campo == QLatin1String("Predimensionado")) return CampoRamal::Predimensionado;
    if (campo == QLatin1String("Reduccion")) return CampoRamal::Reduccion;
    return CampoRamal::Ninguno;
}

bool CampoEnModelo(const ModeloProyecto& m, CampoRamal campo, int k) {
    switch (campo) {
    case CampoRamal::Comentario: return m.ComentarioRamales.Valido(k);
    case CampoRamal::ValvulaR: return m.ValvulaR.Valido(k);
    case CampoRamal::Predimensionado: return m.Predimensionado.Valido(k);
    case CampoRamal::Reduccion: return m.Reduccion.Valido(k);
    case CampoRamal::Ninguno: break;
    }
    return false;
}

}  // namespace

Valor CampoRamalDelModelo(const ModeloProyecto& m, const QString& campo, int k) {
    const CampoRamal c = CampoDe(campo);
    if (!CampoEnModelo(m, c, k)) return Valor();
    switch (c) {
    case CampoRamal::Comentario: return Valor(m.ComentarioRamales(k));
    case CampoRamal::ValvulaR: return Valor(m.ValvulaR(k));
    case CampoRamal::Predimensionado: return Valor(m.Predimensionado(k));
    case CampoRamal::Reduccion: return Valor(m.Reduccion(k));
    case CampoRamal::Ninguno: break;
    }
    return Valor();
}

bool AsigneCampoRamal(ModeloProyecto& m, const QString& campo, int k, const Valor& v) {
    const CampoRamal c = CampoDe(campo);
    if (!CampoEnModelo(m, c, k)) return false;
    const QString texto = EsNulo(v) ? QString() : v.toString();
    switch (c) {
    case CampoRamal::Comentario: m.ComentarioRamales(k) = texto; break;
    case CampoRamal::ValvulaR: m.ValvulaR(k) = EsNulo(v) ? 0.0 : v.toDouble(); break;
    case CampoRamal::Predimensionado: m.Predimensionado(k) = texto; break;
    case CampoRamal::Reduccion: m.Reduccion(k) = texto; break;
    case CampoRamal::Ninguno: return false;
    }
    return true;
}

bool GuardarCampoRamales(ModeloProyecto& m, const QString& campo, const std::vector<std::pair<int, Valor>>& valores,
                         QString* error) {
    Conexion& c = m.Archivo.Base();
    auto rechace = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    // What is written into the file goes into the model as well: a field or
    // a branch the model does not hold is not written.
    for (const auto& [ramal, valor] : valores)
        if (!CampoEnModelo(m, CampoDe(campo), ramal))
            return rechace(CampoDe(campo) == CampoRamal::Ninguno
                               ? QStringLiteral("El Campo %1 de los Ramales no se Guarda por Separado.").arg(campo)
                               : SinFila(ramal));
    const auto alModelo = [&] {
        for (const auto& [ramal, valor] : valores) AsigneCampoRamal(m, campo, ramal, valor);
        return true;
    };
    if (!c.EstaAbierta()) return rechace(NoAbierto());
    if (ProtegidoContraEscritura(c.Ruta())) return rechace(TextoProtegidoContraEscritura(c.Ruta()));
    const auto escriba = [&](Conexion& base, QString& motivo) {
        const QString id = ColumnaIdFila(base, QStringLiteral("DatosRamales"));
        if (id.isEmpty()) {
            motivo = SinIdentificadorDeFilas(QStringLiteral("DatosRamales"));
            return false;
        }
        // No branch to write: where the branches' rows lie is not asked.
        if (valores.empty()) return true;
        const QString sql =
            QStringLiteral("UPDATE DatosRamales SET %1 = ?1 WHERE %2 = ?2").arg(Citar(campo), id);
        LugaresRamales lugares;
        if (motivo = lugares.Lea(base); !motivo.isEmpty()) return false;
        for (const auto& [ramal, valor] : valores) {
            if (ramal < 1 || ramal > m.NumeroRamales || !m.FilaRamal.Valido(ramal) ||
                !lugares.EsSuya(m.FilaRamal[ramal], ramal)) {
                motivo = SinFila(ramal);
                return false;
            }
            if (!base.Ejecutar(sql, {valor, Valor(m.FilaRamal[ramal])})) {
                motivo = base.UltimoError();
                return false;
            }
            if (base.FilasCambiadas() != 1) {
                motivo = SinFila(ramal);
                return false;
            }
        }
        return true;
    };
    QString motivo;
    if (!c.EnTransaccion()) {
        // The one write in place of the open file.
        if (m.Archivo.EscribaEnSuLugar(ClaseProyecto(), escriba, motivo) == EscrituraEnSuLugar::Hecha) return alModelo();
        return rechace(motivo);
    }
    // Inside the caller's transaction, which the caller commits.
    if (!c.IniciarTransaccion()) return rechace(c.UltimoError());
    EscrituraVigilada vigilada;
    if (!vigilada.Compruebe(c, c.Ruta(), m.Archivo.Huella)) {
        c.DeshacerTransaccion();
        return rechace(vigilada.Motivo());
    }
    if (!escriba(c, motivo)) {
        c.DeshacerTransaccion();
        return rechace(motivo);
    }
    if (!c.ConfirmarTransaccion()) return rechace(c.UltimoError());
    return alModelo();
}

bool SalvarProyecto(ModeloProyecto& m, QString* error, bool* modificadoPorOtro, const AvisoProgreso& aviso) {
    if (modificadoPorOtro) *modificadoPorOtro = false;
    auto rechace = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    // What the load would refuse is never written: the file would not open
    // again and the user could not mend it in the program.
    if (const QString fuera = ValorFueraDeRango(m); !fuera.isEmpty()) return rechace(fuera);
    // Through the one write in place of the open file: a file another
    // program moved, deleted, cut, replaced or changed is not written
    // (the edits go under another name), nor one protected against writing.
    m.TablaProyecto.Cerrar();
    // Progress: the tables rewritten, then the commit.
    const EtapasProgreso etapas(aviso, {10, 1});
    Arreglo<long long> filasRamal;
    QString motivo;
    const EscrituraEnSuLugar hecha = m.Archivo.EscribaEnSuLugar(ClaseProyecto(), [&](Conexion& c, QString& porque) {
        if (!c.SoloTablasPropias(TablasProyecto(), &porque)) return false;
        if (!EscribaTablas(m, c, filasRamal, &porque, etapas.De(0))) return false;
        etapas.Avance(1);
        return true;
    }, motivo);
    if (hecha != EscrituraEnSuLugar::Hecha) {
        if (modificadoPorOtro) *modificadoPorOtro = hecha == EscrituraEnSuLugar::Ajena;
        return rechace(motivo);
    }
    etapas.Termine();
    m.FilaRamal = std::move(filasRamal);
    m.AperturaDelModelo = m.Archivo.Base().Apertura();
    return true;
}

bool SalvarProyecto(QString* error) { return SalvarProyecto(Proyecto(), error); }

bool SalvarProyectoComo(ModeloProyecto& m, const QString& destino, QString* error, QString* aviso) {
    if (const QString fuera = ValorFueraDeRango(m); !fuera.isEmpty()) {
        if (error) *error = fuera;
        return false;
    }
    const QString plantilla = QDir(ElEntorno().RutaPrograma).filePath(QStringLiteral("Imagen/Proyecto.orv"));
    m.TablaProyecto.Cerrar();
    // The new file starts as the whole project file as the program holds
    // it (also when the file was moved or deleted since): every table goes
    // along, the project's own pictures of the catalogue among them; the
    // model is then written over its tables.  Only a project the program
    // holds nowhere starts from the template (its pictures are filled again
    // by the branch screens).
    Arreglo<long long> filasRamal;
    auto llene = [&](Conexion& c, QString& motivo) {
        if (!c.IniciarTransaccion()) {
            motivo = c.UltimoError();
            return false;
        }
        if (!EscribaTablas(m, c, filasRamal, &motivo)) {
            c.DeshacerTransaccion();
            return false;
        }
        if (!c.ConfirmarTransaccion()) {
            motivo = c.UltimoError();
            c.DeshacerTransaccion();
            return false;
        }
        return true;
    };
    // The new file is the project's from now on, held.
    if (!m.Archivo.EscribaComo(destino, ClaseProyecto(), plantilla, llene, error, aviso)) return false;
    m.FilaRamal = std::move(filasRamal);
    m.AperturaDelModelo = m.Archivo.Base().Apertura();
    return true;
}

}  // namespace orv
