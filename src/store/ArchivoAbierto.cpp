// ArchivoAbierto.cpp — the current file, held open.
#include "ArchivoAbierto.h"

#include "GeneralADO.h"

#include "platform/Acompanantes.h"
#include "platform/ArchivosTemporales.h"
#include "platform/BaseNueva.h"
#include "platform/Textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace orv {

namespace {

QString Absoluta(const QString& ruta) { return ruta.isEmpty() ? QString() : QFileInfo(ruta).absoluteFilePath(); }

std::vector<SeguidorTitulo*>& Seguidores() {
    static std::vector<SeguidorTitulo*> s;
    return s;
}

// Whether the open file reads as its kind: every table of its model is
// there and its first row can be read.
bool LeeComoSuClase(Conexion& c, const ClaseArchivo& clase) {
    if (!c.EstaAbierta()) return false;
    for (const QString& tabla : clase.Tablas) {
        Sentencia q;
        if (!q.Preparar(c, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(Citar(tabla)))) return false;
        q.Siguiente();
        if (!q.UltimoError().isEmpty()) return false;
    }
    return true;
}

bool ArchivoDeSuClase(const QString& archivo, const ClaseArchivo& clase) {
    Conexion c;
    return c.Abrir(archivo) && LeeComoSuClase(c, clase);
}

// The columns of `tabla` as a statement over `c` sees them; empty when it
// cannot be read.
QStringList Columnas(Conexion& c, const QString& tabla) {
    Sentencia q;
    QStringList columnas;
    if (!q.Preparar(c, QStringLiteral("SELECT * FROM ") + Citar(tabla))) return columnas;
    for (int k = 0; k < q.Columnas(); ++k) columnas << q.NombreColumna(k);
    return columnas;
}

// Every row of `tabla` of `origen` that `destino` has a column for, in
// place of what `destino` held; false, `destino`'s table as it was, when
// any row cannot be read whole.  Each column is read under the name
// `origen` gives it and written under `destino`'s own spelling of it.
bool CopieTabla(Conexion& origen, Conexion& destino, const QString& tabla) {
    const QStringList deOrigen = Columnas(origen, tabla);
    QStringList leidas, escritas;
    for (const QString& suya : Columnas(destino, tabla))
        for (const QString& columna : deOrigen)
            if (suya.compare(columna, Qt::CaseInsensitive) == 0) {
                leidas << Citar(columna);
                escritas << Citar(suya);
                break;
            }
    if (leidas.isEmpty()) return false;
    Sentencia leer, escribir;
    QStringList marcas;
    for (int k = 1; k <= leidas.size(); ++k) marcas << QStringLiteral("?%1").arg(k);
    if (!leer.Preparar(origen, QStringLiteral("SELECT %1 FROM %2").arg(leidas.join(QLatin1Char(',')), Citar(tabla))))
        return false;
    if (!destino.IniciarTransaccion()) return false;
    const bool copiada = [&] {
        if (!destino.Ejecutar(QStringLiteral("DELETE FROM ") + Citar(tabla))) return false;
        if (!escribir.Preparar(destino, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(Citar(tabla), escritas.join(QLatin1Char(',')),
                                                 marcas.join(QLatin1Char(',')))))
            return false;
        while (leer.Siguiente()) {
            for (int k = 0; k < leidas.size(); ++k) escribir.Enlazar(k + 1, leer.Columna(k));
            if (!escribir.Ejecutar()) return false;
        }
        return leer.UltimoError().isEmpty();
    }();
    leer.Liberar();
    escribir.Liberar();
    if (!copiada || !destino.ConfirmarTransaccion()) {
        if (destino.EnTransaccion()) destino.DeshacerTransaccion();
        return false;
    }
    return true;
}

// The temporary file `temporal` made a copy of `plantilla` holding every
// table of the held `origen` that still reads whole (a file cut by another
// program reads as far as it still goes); the tables that do not are named
// in `perdidas`.
bool RehagaDesdePlantilla(Conexion& origen, const QString& plantilla, ArchivoTemporal& temporal, QStringList& perdidas,
                          QString& motivo) {
    if (!EscribaPlantilla(plantilla, temporal, motivo)) return false;
    Conexion c;
    if (!c.Abrir(temporal.Ruta())) {
        motivo = c.UltimoError();
        return false;
    }
    QStringList tablas;
    {
        Sentencia q;
        if (!q.Preparar(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"))) {
            motivo = q.UltimoError();
            return false;
        }
        while (q.Siguiente()) tablas << q.Columna(0).toString();
    }
    // A file shorter than its header says is read as far as it goes.
    origen.Ejecutar(QStringLiteral("PRAGMA writable_schema = ON"));
    for (const QString& tabla : tablas)
        if (!CopieTabla(origen, c, tabla)) perdidas << tabla;
    origen.Ejecutar(QStringLiteral("PRAGMA writable_schema = OFF"));
    c.Cerrar();
    return true;
}

}  // namespace

SeguidorTitulo::SeguidorTitulo(const ArchivoAbierto& archivo, std::function<void(const ArchivoAbierto&)> aviso)
    : archivo_(archivo), aviso_(std::move(aviso)) {
    Seguidores().push_back(this);
}

SeguidorTitulo::~SeguidorTitulo() { std::erase(Seguidores(), this); }

void ArchivoAbierto::AviseSiCambio(const QString& rutaAntes) const {
    if (Ruta == rutaAntes) return;
    // A follower told may close its window and take others with it: each
    // is told only while it is still there.
    const std::vector<SeguidorTitulo*> copia = Seguidores();
    for (SeguidorTitulo* s : copia) {
        const auto& vivos = Seguidores();
        if (std::find(vivos.begin(), vivos.end(), s) == vivos.end()) continue;
        if (&s->archivo_ == this || s->archivo_.MismaRetencion(*this)) s->aviso_(*this);
    }
}

ArchivoAbierto::ArchivoAbierto() : base_(std::make_shared<Conexion>()) {}

ArchivoAbierto& ArchivoAbierto::operator=(const ArchivoAbierto& otro) {
    if (this == &otro) return *this;
    const QString antes = Ruta;
    Ruta = otro.Ruta;
    Titulo = otro.Titulo;
    Huella = otro.Huella;
    base_ = otro.base_;
    AviseSiCambio(antes);
    return *this;
}

ArchivoAbierto& ArchivoAbierto::operator=(ArchivoAbierto&& otro) {
    if (this == &otro) return *this;
    const QString antes = Ruta;
    Ruta = std::move(otro.Ruta);
    Titulo = std::move(otro.Titulo);
    Huella = std::move(otro.Huella);
    base_ = std::move(otro.base_);
    AviseSiCambio(antes);
    return *this;
}

void ArchivoAbierto::HagaActual(const QString& ruta) {
    const QString antes = Ruta;
    const QString nueva = Absoluta(ruta);
    const bool mismo = nueva == Ruta && Retiene();
    Ruta = nueva;
    Titulo = QFileInfo(nueva).fileName();
    if (!mismo) {
        Huella = HuellaArchivo{};
        Base().Cerrar();
    }
    ParaLeer();
    AviseSiCambio(antes);
}

bool ArchivoAbierto::Elija(const QString& ruta, QString& motivo) {
    motivo = AcompananteAjeno(Absoluta(ruta));
    if (!motivo.isEmpty()) return false;
    HagaActual(ruta);
    return true;
}

bool ArchivoAbierto::Retiene() const { return !Ruta.isEmpty() && RetieneArchivo(Base(), Huella, Ruta); }

Conexion& ArchivoAbierto::ParaLeer() {
    if (!Retiene()) {
        Huella = HuellaArchivo{};
        AbrirBase(Base(), Ruta);
    }
    AnoteLectura();
    return Base();
}

void ArchivoAbierto::AnoteLectura() {
    const HuellaArchivo ahora = HuellaDe(Ruta);
    if (Huella.Ruta != ahora.Ruta || !Huella.Existe || MismoNodo(Huella, ahora)) Huella = TomeHuella(Base(), Ruta);
}

void ArchivoAbierto::Tome(const QString& destino) {
    const QString antes = Ruta;
    Base().Cerrar();
    Huella = HuellaArchivo{};
    Ruta = Absoluta(destino);
    Titulo = QFileInfo(Ruta).fileName();
    AbrirBase(Base(), Ruta);
    Huella = TomeHuella(Base(), Ruta);
    AviseSiCambio(antes);
}

bool ArchivoAbierto::Sostiene() {
    if (Ruta.isEmpty()) return false;
    if (Base().EstaAbierta() && Absoluta(Base().Ruta()) == Ruta) return true;
    // Let go before a replace or never opened: the file under the name is
    // held anew only while it is still the one the fingerprint was taken of.
    const HuellaArchivo ahora = HuellaDe(Ruta);
    if (!ahora.Existe || (Huella.Existe && Huella.Ruta == Ruta && !MismoNodo(Huella, ahora))) return false;
    AbrirBase(Base(), Ruta);
    return Base().EstaAbierta();
}

EscrituraEnSuLugar ArchivoAbierto::EscribaEnSuLugar(const ClaseArchivo& clase, const Llenado& escriba,
                                                    QString& motivo, bool transaccionPropia) {
    auto ajena = [&](const QString& texto) {
        motivo = texto;
        return EscrituraEnSuLugar::Ajena;
    };
    auto falla = [&](const QString& texto) {
        motivo = texto.trimmed().isEmpty() ? TextoEscrituraIncompleta() : texto;
        return EscrituraEnSuLugar::Fallo;
    };
    if (Ruta.isEmpty()) {
        // A connection opened without a current file has no fingerprint to
        // ask: what it holds is written as it is.
        Conexion& sola = Base();
        if (!sola.EstaAbierta()) return falla(QStringLiteral("No hay un archivo abierto."));
        if (transaccionPropia) return escriba(sola, motivo) ? EscrituraEnSuLugar::Hecha : falla(motivo);
        if (!sola.IniciarTransaccion()) return falla(sola.UltimoError());
        if (!escriba(sola, motivo)) {
            if (sola.EnTransaccion()) sola.DeshacerTransaccion();
            return falla(motivo);
        }
        if (!sola.ConfirmarTransaccion()) {
            const QString texto = sola.UltimoError();
            if (sola.EnTransaccion()) sola.DeshacerTransaccion();
            return falla(texto);
        }
        return EscrituraEnSuLugar::Hecha;
    }
    // Another file under the name, or none: not a byte goes there.
    const bool anotada = Huella.Existe && Huella.Ruta == Ruta;
    if (MovidoOEliminado(Huella, Ruta)) return ajena(TextoMovidoOEliminado());
    if (anotada && !MismoNodo(Huella, HuellaDe(Ruta))) return ajena(TextoModificadoPorOtroPrograma());
    // The one rule of every writer of a user's file.
    if (ProtegidoContraEscritura(Ruta)) return falla(TextoProtegidoContraEscritura(Ruta));
    Conexion& c = Base();
    if (!c.EstaAbierta() || c.EnTransaccion() || Absoluta(c.Ruta()) != Ruta) AbrirBase(c, Ruta);
    // Cut or emptied in place: the file's size moved on from the
    // fingerprint and it no longer reads as its kind.  (A file that stands as
    // it was read is refused for its own reason.)
    const auto recortado = [&] {
        return anotada && HuellaDe(Ruta).Bytes != Huella.Bytes && !LeeComoSuClase(c, clase);
    };
    if (!c.EstaAbierta()) return falla(QStringLiteral("No se puede abrir el archivo ") + Ruta + QStringLiteral(": ") + c.UltimoError());
    if (!c.IniciarTransaccion()) {
        // A file cut by another program may no longer even open a transaction.
        const QString texto = c.UltimoError();
        return recortado() ? ajena(TextoModificadoPorOtroPrograma()) : falla(texto);
    }
    EscrituraVigilada vigilada;
    if (!vigilada.Compruebe(c, Ruta, Huella)) {
        c.DeshacerTransaccion();
        return ajena(vigilada.Motivo());
    }
    if (recortado()) {
        c.DeshacerTransaccion();
        return ajena(TextoModificadoPorOtroPrograma());
    }
    if (transaccionPropia) {
        c.DeshacerTransaccion();
        if (!escriba(c, motivo)) return falla(motivo);
    } else {
        if (!escriba(c, motivo)) {
            if (c.EnTransaccion()) c.DeshacerTransaccion();
            return falla(motivo);
        }
        if (!c.ConfirmarTransaccion()) {
            const QString texto = c.UltimoError();
            if (c.EnTransaccion()) c.DeshacerTransaccion();
            return falla(texto);
        }
    }
    // Another program may put another file under the name while the write
    // runs (renamed over it): what was written went into the file the
    // connection holds, which no name leads to any more.  It stays held as
    // the program's own (a Save As writes it whole, the edits in it), and
    // the other program's file is neither adopted nor touched.
    if (OtroArchivoBajoSuNombre(c))
        return ajena(HuellaDe(Ruta).Existe ? TextoReemplazadoPorOtroPrograma() : TextoMovidoOEliminado());
    vigilada.Anote(c, Ruta, Huella);
    return EscrituraEnSuLugar::Hecha;
}

bool ArchivoAbierto::CopieComo(const QString& destino, const ClaseArchivo& clase, QString& motivo) {
    if (NombrePropioOcupado(Ruta, Titulo, destino)) {
        motivo = QStringLiteral("El archivo elegido es el mismo del proyecto.");
        return false;
    }
    // Not held open (let go before a replace, or never opened): the file
    // under the name, byte for byte, while it is still the one the
    // fingerprint was taken of and reads as its kind.
    if (!Base().EstaAbierta() || Absoluta(Base().Ruta()) != Ruta) {
        const HuellaArchivo ahora = HuellaDe(Ruta);
        const bool otro = Huella.Existe && Huella.Ruta == Ruta && !MismoNodo(Huella, ahora);
        if (ahora.Existe && !otro && ArchivoDeSuClase(Ruta, clase)) {
            if (!CopieArchivoEntero(Ruta, destino, &motivo)) {
                if (motivo.trimmed().isEmpty())
                    motivo = QStringLiteral("No se pudo copiar el archivo ") + QDir::toNativeSeparators(Ruta);
                return false;
            }
            Tome(destino);
            return true;
        }
    }
    QString error;
    if (!EscribaDesdeLoRetenido(destino, clase, QString(), {}, &error, nullptr)) {
        motivo = error.trimmed().isEmpty() ? TextoEscrituraIncompleta() : error;
        return false;
    }
    Tome(destino);
    return true;
}

bool ArchivoAbierto::EscribaComo(const QString& destino, const ClaseArchivo& clase, const QString& plantilla,
                                 const Llenado& llene, QString* error, QString* aviso) {
    if (aviso) aviso->clear();
    if (NombrePropioOcupado(Ruta, Titulo, destino)) {
        if (error) *error = QStringLiteral("El archivo elegido es el mismo del proyecto.");
        return false;
    }
    if (!EscribaDesdeLoRetenido(destino, clase, plantilla, llene, error, aviso)) return false;
    Tome(destino);
    return true;
}

bool ArchivoAbierto::EscribaDesdeLoRetenido(const QString& destino, const ClaseArchivo& clase,
                                            const QString& plantilla, const Llenado& llene, QString* error,
                                            QString* aviso) {
    // Only a file the program holds nowhere starts from the template alone;
    // without a model to write over it, there is nothing to save.
    const bool sinModelo = !llene;
    if (!Sostiene()) {
        if (!sinModelo) return EscribaBaseNueva(plantilla, destino, llene, error);
        if (error)
            *error = MovidoOEliminado(Huella, Ruta) ? TextoMovidoOEliminado()
                                                   : QStringLiteral("No existe el archivo: ") + QDir::toNativeSeparators(Ruta);
        return false;
    }
    // The held file whole, when it still reads as its kind; otherwise the
    // template with every table the held file still yields.
    QStringList perdidas;
    const auto base = [&](ArchivoTemporal& temporal, QString& motivo) {
        QString copia;
        if (CopieEnArchivoVacio(Base(), temporal.Ruta(), copia)) {
            if (ArchivoDeSuClase(temporal.Ruta(), clase)) return true;
        } else if (LeeComoSuClase(Base(), clase)) {
            // The held file reads whole: the copy failed for the new file's
            // own reason (a full disk, the account's file-size limit), and
            // the template would fail for it too.
            motivo = copia;
            return false;
        }
        // What is left of a file another program cut: with no model to
        // write over it, a file without its data is not written at all.
        if (sinModelo) {
            motivo = QStringLiteral("Otro programa recortó el archivo que se tenía abierto: sus datos ya no se pueden "
                                    "leer completos.");
            return false;
        }
        return RehagaDesdePlantilla(Base(), plantilla, temporal, perdidas, motivo);
    };
    const Llenado nada = [](Conexion&, QString&) { return true; };
    if (!EscribaBaseNueva(base, destino, sinModelo ? nada : llene, error)) return false;
    QStringList imagenes;
    for (const QString& t : perdidas)
        if (clase.Imagenes.contains(t, Qt::CaseInsensitive)) imagenes << t;
    if (aviso && !imagenes.isEmpty())
        *aviso = QStringLiteral("Las imágenes %1 no se pudieron llevar al archivo nuevo: otro programa recortó el "
                                "archivo que se tenía abierto.")
                     .arg(DeArticulo(clase.Nombre.isEmpty() ? QStringLiteral("el proyecto") : clase.Nombre));
    return true;
}

bool ArchivoAbierto::Entero(const ClaseArchivo& clase) const {
    // Asked without holding anything anew: a file not held open is read
    // through a connection of its own, closed at once.
    if (Base().EstaAbierta() && Absoluta(Base().Ruta()) == Ruta) return LeeComoSuClase(Base(), clase);
    return !Ruta.isEmpty() && ArchivoDeSuClase(Ruta, clase);
}

void ArchivoAbierto::Suelte() { Base().Cerrar(); }

void ArchivoAbierto::Cierre() {
    const QString antes = Ruta;
    Base().Cerrar();
    Ruta.clear();
    Titulo.clear();
    Huella = HuellaArchivo{};
    AviseSiCambio(antes);
}

bool MismoTitulo(const QString& a, const QString& b) { return a.trimmed().toUpper() == b.trimmed().toUpper(); }

bool NombrePropioOcupado(const QString& archivo, const QString& titulo, const QString& destino) {
    if (!archivo.isEmpty() && !QFileInfo::exists(archivo)) return false;
    return MismoTitulo(QFileInfo(destino).fileName(), titulo) || MismoArchivo(archivo, destino);
}

}  // namespace orv
