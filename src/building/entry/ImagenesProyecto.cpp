// ImagenesProyecto.cpp — the project's picture tables: reading a picture,
// the refill from the catalogue and the per-key rewrite of a branch save.
#include "ImagenesProyecto.h"

#include "platform/DecodificacionImagen.h"
#include "store/BaseDatosCatalogo.h"

namespace orv {

namespace {

bool Verdadero(const Valor& v) {
    if (EsNulo(v)) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toLongLong() != 0;
    }
    return v.toLongLong() != 0;
}

int& Revision() {
    static int r = 0;
    return r;
}

void Anote(QString* error, const QString& texto) {
    if (error) *error = texto;
}

}  // namespace

int RevisionImagenesProyecto() { return Revision(); }

QString TablaImagenes(ClaseEntrada clase) {
    return clase == ClaseEntrada::Piezas ? QStringLiteral("ImgPiezas") : QStringLiteral("ImgConexiones");
}

FotoLeida LeaFotoRegistro(const Recordset& tabla) {
    FotoLeida f;
    const int posicion = tabla.AbsolutePosition();
    const int cFoto = tabla.IndiceCampo(QStringLiteral("Foto"));
    if (posicion < 1 || cFoto < 0 || !Verdadero(tabla.Campo(QStringLiteral("ExisteFoto"))) || tabla.CampoNulo(cFoto))
        return f;
    // A Foto field holds the whole bytes of a BMP file: anything else (another
    // format, a cut file, garbage) is not a picture of the project.  The rule
    // is the one for the catalogue's pictures and a captured file, judged
    // here on the headers alone.
    qint64 largo = -1;
    const QByteArray inicio = tabla.InicioCampo(posicion, cFoto, LargoCabecerasBmp, &largo);
    if (largo < 0) {
        // Not a blob, or a row no longer holding its key: no picture of it.
        f.estado = tabla.LargoCampo(cFoto) < 0 && !tabla.CampoNulo(cFoto) ? FotoLeida::Ilegible : FotoLeida::SinFoto;
        return f;
    }
    if (!RevisionCabecera(inicio, largo, true).isEmpty()) {
        f.estado = FotoLeida::Ilegible;
        return f;
    }
    f.estado = FotoLeida::ConFoto;
    f.foto = FotoDiferida(UbicacionEn(tabla, posicion));
    f.comoEscritor = CabeceraComoCodifiqueBmp(inicio, largo);
    return f;
}

void AbrirTablaImagenes(Conexion& proyecto, Recordset& tabla, ClaseEntrada clase) {
    tabla.Abrir(proyecto, TablaImagenes(clase), {QStringLiteral("Foto")}, QStringLiteral("Clave"));
}

ResultadoRelleno RellenarImagenesProyecto(Conexion& proyecto, EstadoBasesDatos& bd, ClaseEntrada clase,
                                          QString* error) {
    const bool piezas = clase == ClaseEntrada::Piezas;
    if (piezas) AbrirTablaPiezas(bd);
    else AbrirTablaConexiones(bd);
    Recordset& catalogo = TablaCatalogo(bd, clase);
    if (!catalogo.EstaAbierto() || catalogo.RecordCount() < 1) return ResultadoRelleno::CatalogoVacio;
    if (!proyecto.EstaAbierta()) {
        Anote(error, QStringLiteral("El archivo del proyecto no está abierto"));
        return ResultadoRelleno::Fallo;
    }
    const QString tabla = TablaImagenes(clase);
    const int cClave = catalogo.IndiceCampo(piezas ? QStringLiteral("ClavePieza") : QStringLiteral("ClaveConexion"));
    const int cExiste = catalogo.IndiceCampo(QStringLiteral("ExisteFoto"));
    const int cFoto = catalogo.IndiceCampo(QStringLiteral("Foto"));

    if (!proyecto.IniciarTransaccion()) {
        Anote(error, proyecto.UltimoError());
        return ResultadoRelleno::Fallo;
    }
    auto falla = [&](const QString& texto) {
        Anote(error, texto);
        proyecto.DeshacerTransaccion();
        catalogo.MoveFirst();
        return ResultadoRelleno::Fallo;
    };
    if (!proyecto.Ejecutar(QStringLiteral("DELETE * FROM ") + tabla)) return falla(proyecto.UltimoError());
    Sentencia agregar;
    if (!agregar.Preparar(proyecto, QStringLiteral("INSERT INTO ") + tabla +
                                        QStringLiteral(" (Clave, ExisteFoto, Foto) VALUES (?1, ?2, ?3)")))
        return falla(agregar.UltimoError());
    for (catalogo.MoveFirst(); !catalogo.Eof(); catalogo.MoveNext()) {
        agregar.Enlazar(1, catalogo.Campo(cClave));
        // A field longer than any picture is no picture: it is not read.
        if (catalogo.LargoCampo(cFoto) > MaximoBytesFoto()) {
            agregar.EnlazarEntero(2, 0);
            agregar.EnlazarNulo(3);
        } else {
            agregar.Enlazar(2, catalogo.Campo(cExiste));
            agregar.Enlazar(3, catalogo.Campo(cFoto));
        }
        if (!agregar.Ejecutar()) return falla(agregar.UltimoError());
    }
    agregar.Liberar();
    if (!proyecto.ConfirmarTransaccion()) return falla(proyecto.UltimoError());
    ++Revision();
    catalogo.MoveFirst();
    return ResultadoRelleno::Rellenada;
}

bool ImagenesProyectoVacias(Conexion& proyecto, ClaseEntrada clase) {
    Sentencia s;
    if (!s.Preparar(proyecto, QStringLiteral("SELECT 1 FROM ") + TablaImagenes(clase) + QStringLiteral(" LIMIT 1")))
        return true;
    return !s.Siguiente();
}

bool EscribaFotosClaves(Conexion& proyecto, ClaseEntrada clase, const std::vector<FotoClave>& fotos,
                        QString* error) {
    if (fotos.empty()) return true;
    if (!proyecto.EstaAbierta()) {
        Anote(error, QStringLiteral("El archivo del proyecto no está abierto"));
        return false;
    }
    const QString tabla = TablaImagenes(clase);
    Sentencia cambiar, agregar;
    if (!cambiar.Preparar(proyecto, QStringLiteral("UPDATE ") + tabla +
                                        QStringLiteral(" SET Foto = ?1, ExisteFoto = ?2 WHERE rowid = "
                                                       "(SELECT min(rowid) FROM ") +
                                        tabla + QStringLiteral(" WHERE Clave = ?3)")) ||
        !agregar.Preparar(proyecto, QStringLiteral("INSERT INTO ") + tabla +
                                        QStringLiteral(" (Clave, ExisteFoto, Foto) VALUES (?3, ?2, ?1)"))) {
        Anote(error, cambiar.UltimoError().isEmpty() ? agregar.UltimoError() : cambiar.UltimoError());
        return false;
    }
    if (!proyecto.IniciarTransaccion()) {
        Anote(error, proyecto.UltimoError());
        return false;
    }
    auto falla = [&](const QString& texto) {
        Anote(error, texto);
        cambiar.Liberar();
        agregar.Liberar();
        proyecto.DeshacerTransaccion();
        return false;
    };
    for (const FotoClave& f : fotos) {
        // The bytes of one picture at a time, let go once written.
        QByteArray bytes;
        if (!f.foto.Vacia() && !f.foto.EsNinguna()) {
            QString motivo;
            const QByteArray leidos = f.foto.Bytes(&motivo);
            if (leidos.isEmpty()) continue;   // unreadable now: the key stays as it is
            bytes = ComoCodifiqueBmp(FotoGuardada(leidos)).Bytes();
            if (bytes.isEmpty()) continue;
        } else if (!f.imagen.isNull()) {
            bytes = CodifiqueBmp(f.imagen);
            if (bytes.isEmpty()) return falla(QStringLiteral("No se pudo codificar la imagen de la clave %1").arg(f.clave));
        }
        for (Sentencia* s : {&cambiar, &agregar}) {
            if (bytes.isEmpty()) s->EnlazarNulo(1);
            else s->Enlazar(1, bytes);
            s->EnlazarEntero(2, bytes.isEmpty() ? 0 : 1);
            s->EnlazarEntero(3, f.clave);
        }
        if (!cambiar.Ejecutar()) return falla(cambiar.UltimoError());
        if (proyecto.FilasCambiadas() == 0 && f.agregar && !agregar.Ejecutar()) return falla(agregar.UltimoError());
    }
    cambiar.Liberar();
    agregar.Liberar();
    if (!proyecto.ConfirmarTransaccion()) {
        Anote(error, proyecto.UltimoError());
        proyecto.DeshacerTransaccion();
        return false;
    }
    ++Revision();
    return true;
}

void FotosTabla::Cargar(Recordset& tabla, const QString& campoClave) {
    fotos_.clear();
    cargada_ = true;
    if (!tabla.EstaAbierto()) return;
    const int cClave = tabla.IndiceCampo(campoClave);
    if (cClave < 0) return;
    for (tabla.MoveFirst(); !tabla.Eof(); tabla.MoveNext()) {
        bool ok = false;
        const int clave = tabla.Campo(cClave).toInt(&ok);
        if (!ok || fotos_.contains(clave)) continue;
        fotos_.insert(clave, LeaFotoRegistro(tabla));
    }
    tabla.MoveFirst();
}

const FotoLeida* FotosTabla::Foto(int clave) const {
    const auto it = fotos_.constFind(clave);
    return it == fotos_.constEnd() ? nullptr : &it.value();
}

void FotosTabla::Fijar(int clave, const FotoLeida& foto, bool agregada) {
    auto it = fotos_.find(clave);
    if (it == fotos_.end()) {
        if (!agregada) return;
        it = fotos_.insert(clave, FotoLeida());
    }
    *it = foto;
}

FotoDiferida FotoParaMostrar(const FotosTabla& proyecto, const FotosTabla& catalogo, int clave) {
    if (const FotoLeida* f = proyecto.Foto(clave)) {
        if (f->estado == FotoLeida::ConFoto) return f->foto;
        if (f->estado == FotoLeida::Ilegible) return {};
    }
    const FotoLeida* c = catalogo.Foto(clave);
    return c && c->estado == FotoLeida::ConFoto ? c->foto : FotoDiferida();
}

}  // namespace orv
