// EdicionAcueducto.cpp — tramo count, insertion and deletion, C, case texts,
// sources and the reversal of negative tramos.
#include "EdicionAcueducto.h"

#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <vector>

#include <algorithm>
#include <cmath>

namespace orv {

// Edits the parallel arrays that describe the tramos, gives the screens their small display rules,
// and reverses tramos whose computed flow is negative. Tramos are numbered from 1, and each edit
// resizes or shifts the input arrays together with NumeroTramos, so that one index means the same
// tramo in all of them. The reversal needs the flows left by CalculeMalla; it writes the file
// first and swaps the labels in the model only once that write has succeeded.
bool ExisteFuenteAcu(const ModeloAcueducto& m) {
    const int nn = std::min<int>(m.NumeroNodosAcu, m.CotaBombaEstanqueNodo.Ultimo());
    for (int i = 1; i <= nn; ++i)
        if (m.CotaBombaEstanqueNodo[i] > 0) return true;
    return false;
}

void CambieNumeroTramos(ModeloAcueducto& m, int n, std::int16_t cDefecto) {
    n = std::clamp(n, 0, MaximoTramosAcu);
    const int antes = std::max<int>(m.NumeroTramos, 0);
    AjusteTramos(m);   // the arrays as they stand
    m.NumeroTramos = static_cast<std::int16_t>(n);
    AjusteTramos(m);
    // Going from 3 tramos to 5 empties 4 and 5; when the count shrinks or stays, the loop does not
    // run.
    for (int t = antes + 1; t <= n; ++t) {
        m.InicioTramo[t].clear();
        m.FinalTramo[t].clear();
        m.LongitudTramo[t] = 0;
        m.DiametroTramo[t] = 0;
        m.CoeficienteCTramo[t] = 0;
        m.DemandaTramo[t] = 0;
    }
    // Must follow the emptying above: the added tramos get their C here, through the 0 just
    // stored.
    for (int t = 1; t <= n; ++t)
        if (m.CoeficienteCTramo[t] == 0) m.CoeficienteCTramo[t] = cDefecto;
}

namespace {

// `n` is the size after the insertion, and `posicion` lies in 1..n. Values move from the top down
// so that none is overwritten before it is copied: with n = 4 and posicion = 2, a[4] takes a[3],
// a[3] takes a[2], then a[2] takes `valor`.
template <typename T>
void Inserte(Arreglo<T>& a, int n, int posicion, const T& valor) {
    a.RedimensionarPreservando(n);
    for (int t = n; t > posicion; --t) a[t] = a[t - 1];
    a[posicion] = valor;
}

// Here `n` is the size before the removal. With n = 4 and posicion = 2, a[2] takes a[3], a[3]
// takes a[4], and the array is cut to 3; removing the last one only cuts.
template <typename T>
void Quite(Arreglo<T>& a, int n, int posicion) {
    for (int t = posicion; t < n; ++t) a[t] = a[t + 1];
    a.RedimensionarPreservando(n - 1);
}

}  // namespace

bool InserteTramo(ModeloAcueducto& m, int posicion, std::int16_t cDefecto) {
    const int antes = std::max<int>(m.NumeroTramos, 0);
    // posicion = antes + 1 is allowed and appends at the end.
    if (antes >= MaximoTramosAcu || posicion < 1 || posicion > antes + 1) return false;
    AjusteTramos(m);
    const int n = antes + 1;
    Inserte(m.InicioTramo, n, posicion, QString());
    Inserte(m.FinalTramo, n, posicion, QString());
    Inserte(m.LongitudTramo, n, posicion, 0.0);
    Inserte(m.DiametroTramo, n, posicion, 0.0);
    Inserte(m.CoeficienteCTramo, n, posicion, cDefecto);
    Inserte(m.DemandaTramo, n, posicion, 0.0);
    m.NumeroTramos = static_cast<std::int16_t>(n);
    return true;
}

bool EliminarTramo(ModeloAcueducto& m, int posicion) {
    const int n = std::max<int>(m.NumeroTramos, 0);
    if (posicion < 1 || posicion > n) return false;
    AjusteTramos(m);
    Quite(m.InicioTramo, n, posicion);
    Quite(m.FinalTramo, n, posicion);
    Quite(m.LongitudTramo, n, posicion);
    Quite(m.DiametroTramo, n, posicion);
    Quite(m.CoeficienteCTramo, n, posicion);
    Quite(m.DemandaTramo, n, posicion);
    m.NumeroTramos = static_cast<std::int16_t>(n - 1);
    return true;
}

QString UnidadDiametroAcu(int opcionDiametro) {
    switch (opcionDiametro) {
        case 2: return QStringLiteral("mm");
        case 3: return QStringLiteral("plg");
        default: return QStringLiteral("m");
    }
}

QStringList TextosCasosDemanda(const ModeloAcueducto& m, QChar decimal) {
    auto f = [decimal](double v) { return FormatearNumero(v, 2, decimal, QChar(), false); };
    return {QStringLiteral("Qm = Consumo Medio"),
            QStringLiteral("Q Máximo = ") + f(m.FactorQMax) + QStringLiteral(" x Qm"),
            QStringLiteral("Q Incendio = ") + f(m.FactorIncendio) + QStringLiteral(" Qm +  ") + f(m.LitrosIncendio) +
                QStringLiteral("  ")};
}

// A flow of -0.0004 is blank here, yet HayCaudalNegativo still counts it, since that test does not
// round.
bool CaudalEnBlanco(double caudal) { return RoundOrv(caudal, 3) == 0; }

// The sign of the loss is kept: -1.5 m over 300 m gives -5. A tramo outside either result array
// gives 0.
double PerdidaPorMil(const ModeloAcueducto& m, int t) {
    if (!m.LongitudCalculo.Valido(t) || !m.PerdidaTramo.Valido(t)) return 0;
    const double lc = m.LongitudCalculo[t];
    if (!(lc > 0)) return 0;
    return RoundOrv(m.PerdidaTramo[t] * 1000 / lc, 3);
}

// Bounded by the flow array too, so a network with no flows computed yet answers false.
bool HayCaudalNegativo(const ModeloAcueducto& m) {
    const int nt = std::min<int>(m.NumeroTramos, m.CaudalTramo.Ultimo());
    for (int i = 1; i <= nt; ++i)
        if (m.CaudalTramo[i] < 0) return true;
    return false;
}

ResultadoInversion InviertaTramosNegativos(ModeloAcueducto& m) {
    ResultadoInversion r;
    auto falla = [&r](const QString& texto) {
        r.Correcto = false;
        r.Invertidos = 0;
        r.Mensaje = texto;
        return r;
    };
    // Through the one write in place of the open file: a file another
    // program moved, deleted, cut, replaced or changed is not written.
    std::vector<int> invertidos;
    QString motivo;
    // The lambda does all the work on the file; returning false with a reason in `porque` gives up
    // the write.
    const EscrituraEnSuLugar hecha = m.Archivo.EscribaEnSuLugar(ClaseRed(), [&](Conexion& c, QString& porque) {
        if (porque = ReparosArchivoRed(c); !porque.isEmpty()) {
            porque = QStringLiteral("No se Puede Abrir el Archivo de la Red:\n") + m.Archivo.Ruta + QLatin1Char('\n') + porque;
            return false;
        }
        auto falle = [&porque](const QString& texto) {
            porque = texto;
            return false;
        };
        // The row of each tramo: the i-th row in the order the load reads them
        // (a row's Numero may be missing, repeated or out of step), so that
        // every update goes to the row the tramo was read from; a row that no
        // longer holds the tramo's labels is not its row.
        const QString id = IdFilasAcu(c, "Tramos");
        struct Fila { long long rowid; QString inicio, fin; };
        std::vector<Fila> fila;
        {
            std::vector<Fila> escritas;
            std::vector<NumeroFila> claves;
            Sentencia q;
            if (!q.Preparar(c, QStringLiteral("SELECT %1, Numero, Inicio, Final FROM Tramos ORDER BY %1").arg(id)))
                return falle(MotivoArchivoAcu(q.UltimoError()));
            // `escritas` and `claves` grow in step, so the positions OrdenDeFilas returns for the
            // keys also index the rows.
            while (q.Siguiente()) {
                escritas.push_back({q.Columna(0).toLongLong(), QuiteBlancos(q.Columna(2).toString()), QuiteBlancos(q.Columna(3).toString())});
                NumeroFila k;
                LeerNumeroFila(q.Columna(1), k);   // one the load refuses goes first: its labels still decide
                claves.push_back(k);
            }
            // Siguiente also ends the loop on an error; without this test a partial list of rows
            // would pass for the whole table.
            if (!q.UltimoError().isEmpty()) return falle(MotivoArchivoAcu(q.UltimoError()));
            for (int r : OrdenDeFilas(claves)) fila.push_back(std::move(escritas[static_cast<std::size_t>(r)]));
        }
        // Tramo i is fila[i - 1]. Labels are compared with their blanks stripped on both sides,
        // and null means the tramo has no row to update.
        auto filaDe = [&](int i) -> const Fila* {
            if (static_cast<std::size_t>(i) > fila.size()) return nullptr;
            const Fila& f = fila[static_cast<std::size_t>(i) - 1];
            return f.inicio == QuiteBlancos(m.InicioTramo[i]) && f.fin == QuiteBlancos(m.FinalTramo[i]) ? &f : nullptr;
        };
        AjusteTramos(m);
        const int nt = std::min<int>(m.NumeroTramos, m.CaudalTramo.Ultimo());
        Sentencia s;
        if (!s.Preparar(c, QStringLiteral("UPDATE Tramos SET Inicio = ?1, Final = ?2 WHERE %1 = ?3").arg(id)))
            return falle(MotivoArchivoAcu(s.UltimoError()));
        for (int i = 1; i <= nt; ++i) {
            // A tramo skipped here never enters `invertidos`, so the model leaves it unswapped as
            // well.
            const Fila* f = m.CaudalTramo[i] < 0 ? filaDe(i) : nullptr;
            if (!f) continue;
            // The end label goes to Inicio and the start label to Final: A to B with -3.2 l/s is
            // stored as B to A.
            s.EnlazarTexto(1, QuiteBlancos(m.FinalTramo[i]));
            s.EnlazarTexto(2, QuiteBlancos(m.InicioTramo[i]));
            s.EnlazarEntero(3, f->rowid);
            if (!s.Ejecutar())
                return falle(QStringLiteral("No se Pudo Invertir el Tramo %1:\n%2").arg(i).arg(MotivoArchivoAcu(s.UltimoError())));
            if (c.FilasCambiadas() != 1)   // the row is no longer in the file
                return falle(QStringLiteral("No se Pudo Invertir el Tramo %1:\nSu fila ya no está en el Archivo.").arg(i));
            invertidos.push_back(i);
        }
        return true;
    }, motivo);
    // The list may already hold tramos updated before the failure; it is emptied because those
    // updates do not stand.
    if (hecha != EscrituraEnSuLugar::Hecha) {
        invertidos.clear();
        falla(motivo);
        r.ModificadoPorOtro = hecha == EscrituraEnSuLugar::Ajena;
        return r;
    }
    // Only labels are swapped: CaudalTramo keeps its negative sign until CalculeMalla runs again,
    // and a second reversal before that would swap them back.
    for (int i : invertidos) std::swap(m.InicioTramo[i], m.FinalTramo[i]);
    r.Invertidos = static_cast<int>(invertidos.size());
    return r;
}

}  // namespace orv
