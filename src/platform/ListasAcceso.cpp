// ListasAcceso.cpp — reading and writing a file's access list as the system
// keeps it (see the header).
#include "ListasAcceso.h"

#include <cerrno>
#include <cstdint>

#include <sys/xattr.h>

namespace orv {

namespace {

const char Acceso[] = "system.posix_acl_access";
const char PorDefecto[] = "system.posix_acl_default";

// The kept form: a version (2), then entries of a tag, the rights and an
// id, little-endian, 4 + 8 n bytes.
constexpr std::uint32_t Version = 2;
constexpr std::uint16_t Dueno = 0x01, Grupo = 0x04, Mascara = 0x10, Otros = 0x20;
constexpr std::uint16_t Ejecutar = 0x01;

std::uint32_t Lea32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
           static_cast<std::uint32_t>(b[3]) << 24;
}
std::uint16_t Lea16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}
void Escriba16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

// Whether the error only says there is no list (none set, or a file
// system without them).
bool SinLista(int e) { return e == ENODATA || e == ENOTSUP || e == EOPNOTSUPP; }

// Reads the attribute `nombre` of `fd` (or of `ruta`, or of the folder).
bool LeaAtributo(int fd, const QByteArray& ruta, const char* nombre, QByteArray* valor) {
    valor->clear();
    for (int intento = 0; intento < 4; ++intento) {
        const ssize_t largo = fd >= 0 ? ::fgetxattr(fd, nombre, nullptr, 0) : ::getxattr(ruta.constData(), nombre, nullptr, 0);
        if (largo < 0) return SinLista(errno);
        if (largo == 0) return true;
        valor->resize(largo);
        const ssize_t leido = fd >= 0 ? ::fgetxattr(fd, nombre, valor->data(), valor->size())
                                      : ::getxattr(ruta.constData(), nombre, valor->data(), valor->size());
        if (leido >= 0) {
            valor->resize(leido);
            return true;
        }
        if (errno != ERANGE) {   // changed meanwhile: asked again
            valor->clear();
            return SinLista(errno);
        }
    }
    valor->clear();
    errno = EAGAIN;
    return false;
}

}  // namespace

bool LeaListaAcceso(int fd, const QByteArray& ruta, QByteArray* lista) { return LeaAtributo(fd, ruta, Acceso, lista); }

bool PongaListaAcceso(int fd, const QByteArray& lista) {
    if (!lista.isEmpty()) return ::fsetxattr(fd, Acceso, lista.constData(), lista.size(), 0) == 0;
    return ::fremovexattr(fd, Acceso) == 0 || SinLista(errno);
}

bool ListaArchivoNuevo(int carpeta, QByteArray* lista) {
    if (!LeaAtributo(carpeta, {}, PorDefecto, lista)) return false;
    if (lista->isEmpty()) return true;
    if (lista->size() < 4 || (lista->size() - 4) % 8 != 0 || Lea32(lista->constData()) != Version) {
        lista->clear();
        errno = EINVAL;
        return false;
    }
    // As the system makes a file with mode 0666: the owner's, the mask's
    // (the owning group's when there is no mask) and the others' rights
    // lose the right to execute; the named entries are bounded by the mask.
    const bool conMascara = [&] {
        for (qsizetype p = 4; p < lista->size(); p += 8)
            if (Lea16(lista->constData() + p) == Mascara) return true;
        return false;
    }();
    for (qsizetype p = 4; p < lista->size(); p += 8) {
        const std::uint16_t etiqueta = Lea16(lista->constData() + p);
        if (etiqueta == Dueno || etiqueta == Otros || etiqueta == (conMascara ? Mascara : Grupo))
            Escriba16(lista->data() + p + 2, static_cast<std::uint16_t>(Lea16(lista->constData() + p + 2) & ~Ejecutar));
    }
    return true;
}

}  // namespace orv
