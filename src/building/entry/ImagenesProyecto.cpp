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
    if (!Verdadero(tabla.Campo(QStringLiteral("ExisteFoto")))) return f;
    const Valor foto = tabla.Campo(QStringLiteral("Foto"));
    if (EsNulo(foto)) return f;
    f.estado = FotoLeida::Ilegible;
    // A Foto field holds the whole bytes of a BMP file: anything else (another
    // format, a cut file, garbage) is not a picture of the project.  The rule
    // is the one for the catalogue's pictures and a captured file.
    if (foto.typeId() != QMetaType::QByteArray) return f;
    FotoGuardada guardada(foto.toByteArray());
    if (guardada.Imagen().isNull()) return f;
    f.estado = FotoLeida::ConFoto;
    f.foto = guardada;
    return f;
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
        agregar.Enlazar(2, catalogo.Campo(cExiste));
        agregar.Enlazar(3, catalogo.Campo(cFoto));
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
    Recordset r;
    AbrirTabla(proyecto, r, TablaImagenes(clase));
    if (!r.EstaAbierto()) {
        Anote(error, r.UltimoError());
        return false;
    }
    if (!proyecto.IniciarTransaccion()) {
        Anote(error, proyecto.UltimoError());
        return false;
    }
    for (const FotoClave& f : fotos) {
        const bool hallada = r.RecordCount() >= 1 &&
            BuscarRegistro(r, QStringLiteral("Clave=") + QString::number(f.clave)) == ResultadoBusqueda::Encontrado;
        if (!hallada) {
            if (r.RecordCount() >= 1) r.MoveFirst();
            if (!f.agregar) continue;   // no row for the key: nothing is added
            r.AddNew();
            if (!r.AsignarCampo(QStringLiteral("Clave"), f.clave)) {
                Anote(error, r.UltimoError());
                r.CancelUpdate();
                proyecto.DeshacerTransaccion();
                return false;
            }
        }
        bool ok = true;
        const QByteArray guardados = f.foto.Vacia() ? QByteArray() : ComoCodifiqueBmp(f.foto).Bytes();
        if (!guardados.isEmpty() && r.AsignarCampo(QStringLiteral("Foto"), guardados)) {
            ok = r.AsignarCampo(QStringLiteral("ExisteFoto"), 1);
        } else if (f.foto.Vacia() && !f.imagen.isNull() && SalvarFoto(r, f.imagen)) {
            ok = r.AsignarCampo(QStringLiteral("ExisteFoto"), 1);
        } else {
            ok = r.AsignarCampo(QStringLiteral("Foto"), Valor()) && r.AsignarCampo(QStringLiteral("ExisteFoto"), 0);
        }
        if (!ok || !r.Update()) {
            Anote(error, r.UltimoError());
            r.CancelUpdate();
            proyecto.DeshacerTransaccion();
            return false;
        }
    }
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

FotoGuardada FotoGuardadaParaMostrar(const FotosTabla& proyecto, const FotosTabla& catalogo, int clave) {
    if (const FotoLeida* f = proyecto.Foto(clave)) {
        if (f->estado == FotoLeida::ConFoto) return f->foto;
        if (f->estado == FotoLeida::Ilegible) return {};
    }
    const FotoLeida* c = catalogo.Foto(clave);
    return c && c->estado == FotoLeida::ConFoto ? c->foto : FotoGuardada();
}

QImage FotoParaMostrar(const FotosTabla& proyecto, const FotosTabla& catalogo, int clave) {
    return FotoGuardadaParaMostrar(proyecto, catalogo, clave).Imagen();
}

void FotosTabla::Fijar(int clave, const QImage& imagen, bool agregada) {
    auto it = fotos_.find(clave);
    if (it == fotos_.end()) {
        if (!agregada) return;
        it = fotos_.insert(clave, FotoLeida());
    }
    // The very picture kept already: nothing to encode again.
    if (!imagen.isNull() && it->estado == FotoLeida::ConFoto && it->foto.Imagen().cacheKey() == imagen.cacheKey())
        return;
    it->estado = imagen.isNull() ? FotoLeida::SinFoto : FotoLeida::ConFoto;
    it->foto = imagen.isNull() ? FotoGuardada() : FotoGuardada::Escrita(CodifiqueBmp(imagen), imagen);
}

void FotosTabla::Fijar(int clave, const FotoGuardada& foto, bool agregada) {
    auto it = fotos_.find(clave);
    if (it == fotos_.end()) {
        if (!agregada) return;
        it = fotos_.insert(clave, FotoLeida());
    }
    it->estado = foto.Vacia() ? FotoLeida::SinFoto : FotoLeida::ConFoto;
    it->foto = foto;
}

}  // namespace orv
