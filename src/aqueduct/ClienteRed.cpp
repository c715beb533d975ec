// ClienteRed.cpp — the network's client in its file (see ClienteRed.h).
#include "ClienteRed.h"

#include "RangosAcueducto.h"

#include "platform/BaseDatos.h"
#include "platform/TablasPropias.h"
#include "platform/LargoTexto.h"

namespace orv {

// Keeps the network's client in a one-row table of its own, apart from the rest of the network
// file. The read hands back its text only when table, column, row and a text cell are all there,
// and otherwise an empty client.
QString LeaClienteRed(Conexion& c, QString& cliente) {
    const QString tabla = QLatin1String(TablaClienteRed);
    QString leido;
    if (c.ExisteTabla(tabla)) {
        Sentencia q;
        if (q.Preparar(c, QStringLiteral("SELECT * FROM %1").arg(Citar(tabla)))) {
            const int columna = q.IndiceColumna(QStringLiteral("Cliente"));
            // The program writes one row; the first is the one read.
            if (columna >= 0 && q.Siguiente() && q.EsTexto(columna)) {
                // The raw UTF-8 is measured before it is converted, and this return comes ahead of
                // the assignment below, so a refusal cannot touch `cliente`.
                if (TextoExcedeMaximo(q.Utf8(columna)))
                    return TextoLargoEn(GeneralesTienen(), QStringLiteral("Cliente"), LargoUtf16(q.Utf8(columna)));
                leido = q.Columna(columna).toString();
            }
        }
    }
    cliente = leido;
    return QString();
}

bool EscribaClienteRed(const QString& cliente, Conexion& c, QString& error) {
    const QString tabla = QLatin1String(TablaClienteRed);
    if (!AsegureTablaPropia(c, tabla, QStringLiteral("Cliente TEXT"), error)) return false;
    // Emptying first keeps the table at one row. A failed insert leaves the delete done, so the
    // caller must roll back its transaction.
    if (!c.Ejecutar(QStringLiteral("DELETE FROM %1").arg(Citar(tabla))) ||
        !c.Ejecutar(QStringLiteral("INSERT INTO %1 (Cliente) VALUES (?1)").arg(Citar(tabla)), {cliente})) {
        error = c.UltimoError();
        return false;
    }
    return true;
}

}  // namespace orv
