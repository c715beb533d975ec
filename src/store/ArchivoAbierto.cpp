// ArchivoAbierto.cpp — the current file, held open.
#include "ArchivoAbierto.h"

#include "GeneralADO.h"

#include "platform/ArchivosTemporales.h"
#include "platform/BaseNueva.h"
#include "platform/Textos.h"

#include <QDir>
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

bool ArchivoAbierto::CopieComo(const QString& destino, QString& motivo) {
    if (NombrePropioOcupado(Ruta, Titulo, destino)) {
        motivo = QStringLiteral("El archivo elegido es el mismo del proyecto.");
        return false;
    }
    if (!CopieArchivoRetenido(Base(), Huella, Ruta, destino, motivo)) {
        if (motivo.trimmed().isEmpty()) motivo = TextoEscrituraIncompleta();
        return false;
    }
    Tome(destino);
    return true;
}

bool ArchivoAbierto::EscribaComo(const QString& destino, const QString& plantilla,
                                 const std::function<bool(Conexion& c, QString& motivo)>& llene, QString* error) {
    if (NombrePropioOcupado(Ruta, Titulo, destino)) {
        if (error) *error = QStringLiteral("El archivo elegido es el mismo del proyecto.");
        return false;
    }
    // Only a file the program holds nowhere starts from the template.
    const bool retenido = Retiene() || QFileInfo(Ruta).isFile();
    const bool escrito =
        retenido ? EscribaBaseNueva(
                       [&](const QString& temporal, QString& motivo) {
                           return CopieRetenidoEnArchivoVacio(Base(), Huella, Ruta, temporal, motivo);
                       },
                       destino, llene, error)
                 : EscribaBaseNueva(plantilla, destino, llene, error);
    if (!escrito) return false;
    Tome(destino);
    return true;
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
