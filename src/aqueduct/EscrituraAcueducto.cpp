// EscrituraAcueducto.cpp — writing the network file: the save in place of
// the held file and the save under another name, both rewriting the three
// tables (and the program's own tables beside them) from the model.
#include "ArchivoAcueducto.h"

#include "NumeracionNodos.h"
#include "ClienteRed.h"
#include "OrigenesNodos.h"
#include "RangosAcueducto.h"

#include "platform/BaseNueva.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/Textos.h"
#include "platform/RoundOrv.h"

#include <QDir>

#include <algorithm>

namespace orv {

namespace {

QString NoSePudoSalvar() { return QStringLiteral("No se Pudo Salvar el Proyecto:\n"); }

// Rewrites the three tables of `c` from the model, inside the caller's
// transaction (which the caller undoes on failure).
ResultadoArchivo EscribaTablas(ModeloAcueducto& m, Conexion& c) {
    auto falla = [&](const QString& paso) {
        return ResultadoArchivo::Falla(QStringLiteral("No se Pudo Salvar el Proyecto (%1):\n%2").arg(paso, MotivoArchivoAcu(c.UltimoError())));
    };

    for (const char* tabla : {"Generales", "Tramos", "Nodos"})
        if (!c.Ejecutar(QStringLiteral("DELETE * FROM ") + Citar(QLatin1String(tabla)))) return falla(QLatin1String(tabla));

    const Valor delta = m.CasoPorcentaje == 1 ? Valor(m.DeltaPorcentaje) : Valor(0);
    if (!c.Ejecutar(QStringLiteral("INSERT INTO Generales (Proyecto, Ubicacion, Calculista, Fecha, Comentario, "
                                   "OpcionConsumo, OpcionDiametro, C, CasoPorcentaje, DeltaPorcentaje, FactorQMax, "
                                   "FactorIncendio, LitrosIncendio, NumeroTramos) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"),
                    {m.ProyectoAcueducto, m.UbicacionAcueducto, m.CalculistaAcueducto, TextoFecha(m.FechaAcueducto),
                     m.ComentarioAcueducto, int(m.OpcionConsumo), int(m.OpcionDiametroAcu), int(m.CoeficienteCAcu),
                     int(m.CasoPorcentaje), delta, m.FactorQMax, m.FactorIncendio, m.LitrosIncendio,
                     int(m.NumeroTramos)}))
        return falla(QStringLiteral("Generales"));

    // The rows go in batches, many to one INSERT, as the project save writes them.
    InsercionLotes lote;
    auto fallaLote = [&](const QString& paso) {
        const QString e = MotivoArchivoAcu(lote.UltimoError().isEmpty() ? c.UltimoError() : lote.UltimoError());
        return ResultadoArchivo::Falla(QStringLiteral("No se Pudo Salvar el Proyecto (%1):\n%2").arg(paso, e));
    };
    const int nt = std::max<int>(m.NumeroTramos, 0);
    AjusteTramos(m);
    const QString tramos = QStringLiteral("Tramos");
    if (!lote.Preparar(c, tramos, {"Numero", "Inicio", "Final", "Longitud", "Diametro", "CoeficienteC", "Demanda"}, nt))
        return fallaLote(tramos);
    for (int i = 1; i <= nt; ++i) {
        if (!lote.Fila()) return fallaLote(tramos);
        lote.Entero(i);
        lote.Texto(QuiteBlancos(m.InicioTramo[i]));
        lote.Texto(QuiteBlancos(m.FinalTramo[i]));
        lote.Real(RoundOrv(m.LongitudTramo[i], 2));
        lote.Real(RoundOrv(m.DiametroTramo[i], 3));
        lote.Entero(m.CoeficienteCTramo[i]);
        lote.Real(RoundOrv(m.DemandaTramo[i], 3));
    }
    if (!lote.Terminar()) return fallaLote(tramos);

    QString error;
    if (!ArmeNodosAcueducto(m, &error)) return ResultadoArchivo::Falla(error);
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    m.NombreNodoAcu.RedimensionarPreservando(nn);
    m.ConsumoMedioNodo.RedimensionarPreservando(nn);
    m.CotaTerrenoNodo.RedimensionarPreservando(nn);
    m.CotaBombaEstanqueNodo.RedimensionarPreservando(nn);
    const QString nodos = QStringLiteral("Nodos");
    if (!lote.Preparar(c, nodos, {"Numero", "Nodos", "ConsumoMedio", "CotaTerreno", "CotaBombaEstanque"}, nn))
        return fallaLote(nodos);
    for (int k = 1; k <= nn; ++k) {
        if (!lote.Fila()) return fallaLote(nodos);
        lote.Entero(k);
        lote.Texto(QuiteBlancos(m.NombreNodoAcu[k]));
        lote.Real(RoundOrv(m.ConsumoMedioNodo[k], 3));
        if (CotaTerrenoVacia(m, k))   // never given: an empty cell, which reads as 0 where it is not told apart
            lote.Nulo();
        else
            lote.Real(RoundOrv(m.CotaTerrenoNodo[k], 2));
        lote.Real(RoundOrv(m.CotaBombaEstanqueNodo[k], 2));
    }
    if (!lote.Terminar()) return fallaLote(nodos);
    if (QString e; !EscribaOrigenesNodos(m, c, e))
        return ResultadoArchivo::Falla(QStringLiteral("No se Pudo Salvar el Proyecto (%1):\n%2").arg(QLatin1String(TablaOrigenesNodos), MotivoArchivoAcu(e)));
    if (QString e; !EscribaClienteRed(m.ClienteAcueducto, c, e))
        return ResultadoArchivo::Falla(QStringLiteral("No se Pudo Salvar el Proyecto (%1):\n%2").arg(QLatin1String(TablaClienteRed), MotivoArchivoAcu(e)));
    return {};
}

}  // namespace

ResultadoArchivo SalvarProyectoAcueducto(ModeloAcueducto& m) {
    // What the load would refuse is never written: the file keeps what it held.
    if (const QString fuera = ValorFueraDeRango(m); !fuera.isEmpty()) return ResultadoArchivo::Falla(NoSePudoSalvar() + fuera);
    // Through the one write in place of the open file: a file another
    // program moved, deleted, cut, replaced or changed is not written (the
    // edits go under another name); one the load would refuse neither.
    ResultadoArchivo escrito;
    bool escritas = false;   // the tables written: what fails then is the commit
    QString motivo;
    const EscrituraEnSuLugar hecha = m.Archivo.EscribaEnSuLugar(ClaseRed(), [&](Conexion& c, QString& porque) {
        if (porque = ReparosArchivoRed(c); !porque.isEmpty()) {
            escrito = ResultadoArchivo::Falla(QStringLiteral("No se Puede Abrir el Archivo de la Red:\n") + m.Archivo.Ruta + QLatin1Char('\n') + porque);
            return false;
        }
        escrito = EscribaTablas(m, c);
        porque = escrito.Mensaje;
        escritas = escrito.Correcto;
        return escrito.Correcto;
    }, motivo);
    if (hecha == EscrituraEnSuLugar::Ajena) {
        ResultadoArchivo r = ResultadoArchivo::Falla(NoSePudoSalvar() + motivo);
        r.ModificadoPorOtro = true;
        return r;
    }
    if (hecha == EscrituraEnSuLugar::Fallo) {
        if (!escrito.Correcto) return escrito;
        if (escritas) return ResultadoArchivo::Falla(QStringLiteral("No se Pudo Salvar el Proyecto (Confirmación):\n") + MotivoArchivoAcu(motivo));
        return ResultadoArchivo::Falla(NoSePudoSalvar() + MotivoArchivoAcu(motivo));
    }
    m.DatosAcueductoModificados = false;
    m.AperturaDelModelo = m.Archivo.Base().Apertura();
    return {};
}

ResultadoArchivo SalvarProyectoAcueductoComo(ModeloAcueducto& m, const QString& destino) {
    QString aviso;
    if (const QString fuera = ValorFueraDeRango(m); !fuera.isEmpty()) return ResultadoArchivo::Falla(fuera);
    const QString plantilla = QDir(ElEntorno().RutaPrograma).filePath(QStringLiteral("Imagen/Malla.orv"));
    ResultadoArchivo escrito;
    QString error;
    // The new file starts as the whole network file as the program holds it
    // (also when it was moved or deleted since), the model written over its
    // tables; then it is the network's file, held.
    const bool hecho = m.Archivo.EscribaComo(destino, ClaseRed(), plantilla, [&](Conexion& c, QString& motivo) {
        if (!c.IniciarTransaccion()) {
            motivo = MotivoArchivoAcu(c.UltimoError());
            return false;
        }
        escrito = EscribaTablas(m, c);
        if (!escrito.Correcto || !c.ConfirmarTransaccion()) {
            if (escrito.Correcto) escrito = ResultadoArchivo::Falla(MotivoArchivoAcu(c.UltimoError()));
            c.DeshacerTransaccion();
            motivo = escrito.Mensaje;
            return false;
        }
        return true;
    }, &error, &aviso);
    if (!hecho) return ResultadoArchivo::Falla(escrito.Correcto ? error : escrito.Mensaje);
    m.DatosAcueductoModificados = false;
    m.AperturaDelModelo = m.Archivo.Base().Apertura();
    ResultadoArchivo r;
    r.Aviso = aviso;
    return r;
}

}  // namespace orv
