// EscrituraCatalogo.cpp — saving and deleting catalogue entries, each in one
// transaction with bound values.
#include "EscrituraCatalogo.h"

#include "platform/Textos.h"

#include <sqlite3.h>

#include <cmath>

namespace orv {

namespace {

// Saves and deletes catalogue entries through the recordset shared with the screens, and words the
// messages for refusals. SalveEntrada and EliminarEntrada first make the checks that need no
// write, then open one transaction on BaseCatalogo, change the record, and commit or roll back.
// Every outcome travels back in an Escritura: Falla builds a plain refusal, FallaBase one that
// carries the database's text and code. Both functions move the recordset's current record, so a
// caller can't count on the position it had before.
Escritura Falla(ResultadoEscritura r) {
    Escritura e;
    e.Resultado = r;
    return e;
}

// Must run before DeshacerTransaccion: SQLite's extended error code describes the latest call on
// the connection, so a rollback in between would replace the code of the real failure. A given
// text wins over the connection's own, and a fixed text stands in when both are empty.
Escritura FallaBase(Conexion& base, const QString& texto) {
    Escritura e;
    e.Resultado = ResultadoEscritura::Error;
    e.Error = texto.isEmpty() ? base.UltimoError() : texto;
    sqlite3* db = base.Manejador();
    e.Numero = db ? sqlite3_extended_errcode(db) : base.UltimoCodigo();
    if (e.Error.isEmpty()) e.Error = QStringLiteral("Error en la Base de Datos");
    return e;
}

// The name of the entry of the file that holds `clave`, when one does.
bool BusqueClave(Conexion& base, const DefinicionCatalogo& d, int clave, QString* nombre, QString* error) {
    Sentencia s;
    if (!s.Preparar(base, QStringLiteral("SELECT ") + Citar(d.CampoNombre) + QStringLiteral(" FROM ") + Citar(d.Tabla) +
                              QStringLiteral(" WHERE ") + Citar(d.CampoClave) + QStringLiteral(" = ?1"))) {
        *error = s.UltimoError();
        // False has two meanings, told apart by `error`: a text means the query failed, an empty
        // one that the key is free. The caller has to test it before going on.
        return false;
    }
    s.EnlazarEntero(1, clave);
    if (s.Siguiente()) {
        *nombre = s.Columna(0).toString().trimmed();
        return true;
    }
    *error = s.UltimoError();
    return false;
}

// Position of the entry with this key in the (key-ordered) recordset, 0 when absent.
int PosicionDeClave(Recordset& tabla, TablaCatalogo t, int clave) {
    // Reads record by record because the key goes through ClaveDelRegistro. The current record
    // moves along and stays on the match, or on the last record when there is none.
    for (int n = 1; n <= tabla.RecordCount(); ++n) {
        tabla.SetAbsolutePosition(n);
        if (ClaveDelRegistro(tabla, t) == clave) return n;
    }
    return 0;
}

}  // namespace

Escritura SalveEntrada(EstadoBasesDatos& e, TablaCatalogo t, bool nuevo, int posicion, const DatosEntrada& d) {
    const DefinicionCatalogo& def = Definicion(t);
    Recordset& tabla = TablaDe(e, t);
    Conexion& base = e.BaseCatalogo;
    if (!base.EstaAbierta() || !tabla.EstaAbierto())
        return FallaBase(base, QStringLiteral("La Base de Datos de Piezas y Conexiones no está abierta"));
    if (ArchivoReemplazado(base)) return Falla(ResultadoEscritura::Reemplazado);
    // The range is tested before the cast below, since converting a double that doesn't fit an int
    // is undefined.
    if (!ClaveEnRango(d.Clave)) return Falla(ResultadoEscritura::ClaveInvalida);
    const int clave = static_cast<int>(d.Clave);
    const int valores = t == TablaCatalogo::Piezas ? 4 : 1;
    // Fittings use just Valores[0], so the other three are not judged for them. isfinite is needed
    // beside the sign test because NaN < 0 is false and would pass.
    for (int k = 0; k < valores; ++k)
        if (!std::isfinite(d.Valores[k]) || d.Valores[k] < 0) return Falla(ResultadoEscritura::ValorInvalido);

    int claveActual = 0;
    if (!nuevo) {
        if (posicion < 1 || posicion > tabla.RecordCount())
            return FallaBase(base, QStringLiteral("No hay registro actual"));
        tabla.SetAbsolutePosition(posicion);
        claveActual = ClaveDelRegistro(tabla, t);
    }
    // Fixed entries keep their key and name (and fittings their length).
    const bool escribeClave = nuevo || claveActual > def.UltimaFija;
    // With UltimaFija = 21, saving entry 22 under key 30 gives true and leads to the duplicate
    // check and the later Requery. Saving it under 22 again gives false, so it doesn't collide
    // with itself. Entry 21 gives false whatever the key box holds.
    const bool cambiaClave = nuevo || (escribeClave && clave != claveActual);
    if (cambiaClave) {
        QString nombre, error;
        if (BusqueClave(base, def, clave, &nombre, &error)) {
            Escritura r = Falla(ResultadoEscritura::ClaveDuplicada);
            r.NombreExistente = nombre;
            return r;
        }
        if (!error.isEmpty()) return FallaBase(base, error);
    }

    if (!base.IniciarTransaccion()) return FallaBase(base, QString());
    if (nuevo)
        tabla.AddNew();
    else
        tabla.SetAbsolutePosition(posicion);
    bool ok = true;
    // After the first failed assignment the rest do nothing, so a single test of `ok` before
    // Update covers them all.
    auto asigne = [&](const QString& campo, const Valor& v) { ok = ok && tabla.AsignarCampo(campo, v); };
    if (escribeClave) {
        asigne(def.CampoClave, clave);
        asigne(def.CampoNombre, NombreNormalizado(d.Nombre));
    }
    if (t == TablaCatalogo::Piezas) {
        // The four units are written for fixed fixtures too; only key and name are withheld from
        // those.
        asigne(QStringLiteral("PrivadoTotal"), d.Valores[0]);
        asigne(QStringLiteral("PrivadoFriaCaliente"), d.Valores[1]);
        asigne(QStringLiteral("PublicoTotal"), d.Valores[2]);
        asigne(QStringLiteral("PublicoFriaCaliente"), d.Valores[3]);
    } else if (escribeClave) {
        asigne(QStringLiteral("LongitudEquivalente"), d.Valores[0]);
        asigne(QStringLiteral("Automatico"), false);
    }
    if (d.FotoSinCambio && !nuevo) {
        // ExisteFoto is worked out again from whether Foto is Null, so a flag that disagreed with
        // the stored picture is put right by the save. A new record has no stored picture to keep,
        // hence the test of `nuevo`.
        asigne(QStringLiteral("ExisteFoto"), !tabla.CampoNulo(tabla.IndiceCampo(QStringLiteral("Foto"))));
    } else if (ok && !d.Foto.isNull()) {
        ok = SalvarFoto(tabla, d.Foto);
        if (!ok) {
            tabla.CancelUpdate();
            base.DeshacerTransaccion();
            return FallaBase(base, QStringLiteral("No se pudo guardar la imagen de la entrada"));
        }
        asigne(QStringLiteral("ExisteFoto"), true);
    } else {
        // Also reached when an earlier assignment failed; asigne then does nothing and the failure
        // is handled just below.
        asigne(QStringLiteral("Foto"), Valor());
        asigne(QStringLiteral("ExisteFoto"), false);
    }
    if (!ok || !tabla.Update()) {
        // Error text and row state are taken before CancelUpdate, so the result doesn't depend on
        // what cancelling does to them.
        const QString error = tabla.UltimoError();
        const bool cambiada = tabla.FilaCambiada();
        tabla.CancelUpdate();
        Escritura r = cambiada ? Falla(ResultadoEscritura::Cambiado) : FallaBase(base, error);
        // The file may have been replaced after the check at the start; that is then the more
        // useful answer than a general write error.
        if (!cambiada && ArchivoReemplazado(base)) r = Falla(ResultadoEscritura::Reemplazado);
        base.DeshacerTransaccion();
        return r;
    }
    if (!base.ConfirmarTransaccion()) {
        Escritura r = FallaBase(base, QString());
        base.DeshacerTransaccion();
        tabla.Requery();   // the recordset must show the file as it stayed
        return r;
    }

    Escritura r;
    r.Resultado = ResultadoEscritura::Escrito;
    if (cambiaClave) {
        // The entry takes its place in key order.
        tabla.Requery();
        // With keys 1 to 25, changing 22 to 30 moves the entry from position 22 to 25.
        r.Posicion = PosicionDeClave(tabla, t, clave);
    } else {
        r.Posicion = posicion;
    }
    // Position 0 means the key was not found after reading again; the recordset is then left where
    // the search ended.
    if (r.Posicion > 0) tabla.SetAbsolutePosition(r.Posicion);
    return r;
}

Escritura EliminarEntrada(EstadoBasesDatos& e, TablaCatalogo t, int posicion) {
    Recordset& tabla = TablaDe(e, t);
    Conexion& base = e.BaseCatalogo;
    if (!base.EstaAbierta() || !tabla.EstaAbierto())
        return FallaBase(base, QStringLiteral("La Base de Datos de Piezas y Conexiones no está abierta"));
    if (posicion < 1 || posicion > tabla.RecordCount())
        return FallaBase(base, QStringLiteral("No hay registro actual"));
    tabla.SetAbsolutePosition(posicion);
    const int clave = ClaveDelRegistro(tabla, t);
    // A key that ClaveDelRegistro reports as 0, being out of range, is not protected, so such a
    // record can be deleted.
    if (clave >= 1 && clave <= Definicion(t).UltimaProtegida) return Falla(ResultadoEscritura::Protegida);
    if (ArchivoReemplazado(base)) return Falla(ResultadoEscritura::Reemplazado);
    if (!base.IniciarTransaccion()) return FallaBase(base, QString());
    if (!tabla.Delete()) {
        // As in SalveEntrada, the result is built before the rollback so that it keeps the code of
        // the failed deletion.
        Escritura r = tabla.FilaCambiada() ? Falla(ResultadoEscritura::Cambiado) : FallaBase(base, tabla.UltimoError());
        if (!tabla.FilaCambiada() && ArchivoReemplazado(base)) r = Falla(ResultadoEscritura::Reemplazado);
        base.DeshacerTransaccion();
        return r;
    }
    if (!base.ConfirmarTransaccion()) {
        Escritura r = FallaBase(base, QString());
        base.DeshacerTransaccion();
        tabla.Requery();
        return r;
    }
    Escritura r;
    r.Resultado = ResultadoEscritura::Escrito;
    // This is the place the deleted entry had, not that of an entry still there.
    r.Posicion = posicion;
    return r;
}

QString MensajeClaveDuplicada(TablaCatalogo t, int clave, const QString& nombre) {
    const QString inicio = t == TablaCatalogo::Piezas ? QStringLiteral("Clave de la Pieza = ")
                                                      : QStringLiteral("Clave de la Conexión = ");
    return inicio + QString::number(clave) + QLatin1Char('\n') + nombre + QLatin1Char('\n') +
           QStringLiteral("Esta Clave ya Existe en la Base de Datos!");
}

QString EncabezadoClaveDuplicada(TablaCatalogo t, bool nuevo) {
    if (t == TablaCatalogo::Piezas)
        return nuevo ? QStringLiteral("Crear Nueva Pieza...") : QStringLiteral("Modificar Pieza...");
    return nuevo ? QStringLiteral("Crear Nueva Conexión...") : QStringLiteral("Modificar Conexión...");
}

// Takes the key as text, because what was typed may be a fraction or a number too large for an
// int.
QString MensajeClaveInvalida(TablaCatalogo t, const QString& clave) {
    const QString inicio = t == TablaCatalogo::Piezas ? QStringLiteral("Clave de la Pieza = ")
                                                      : QStringLiteral("Clave de la Conexión = ");
    // arg applies to this literal alone, not to the joined text, so a "%1" typed in the key box is
    // not replaced.
    return inicio + clave + QLatin1Char('\n') +
           QStringLiteral("La Clave debe ser un Número Entero entre %1 y %2!").arg(ClaveMinima).arg(ClaveMaxima);
}

QString MensajeError(const Escritura& r) { return MensajeFalla(r.Error); }

QString MensajeCatalogoCambiado(TablaCatalogo t, int clave, bool eliminar) {
    const bool piezas = t == TablaCatalogo::Piezas;
    return QStringLiteral("Otro programa cambió la Base de Datos de Piezas y Conexiones:") + QLatin1Char('\n') +
           (piezas ? QStringLiteral("la Pieza de Clave ( %1 ) ya no está donde se leyó.")
                   : QStringLiteral("la Conexión de Clave ( %1 ) ya no está donde se leyó."))
               .arg(clave) +
           QLatin1Char('\n') +
           (eliminar ? QStringLiteral("No se eliminó nada.") : QStringLiteral("No se salvó nada.")) +
           QStringLiteral(" Se muestra de nuevo lo que el archivo tiene ahora.");
}

QString EncabezadoCatalogoCambiado() { return QStringLiteral("Base de Datos Cambiada..."); }

}  // namespace orv
