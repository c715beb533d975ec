// ImpresionEnumeraciones.h — what a failing check prints of a scoped
// enumeration's value: its name ("orv::ClaseDialogo::AbrirArchivo"), not
// its bytes; a value without a name as its type and number.  The names are
// read at compile time from the compiler's own text of each value, so a new
// enumerator prints by name with nothing to add here.  Every test program
// takes this header (its library puts it before every source).
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orv::pruebas {

namespace enumeraciones {

// Values from 0 to this (less one) are looked up by name.
inline constexpr int Tope = 64;

// A scoped enumeration (the only kind gtest prints by its bytes).
template <typename E>
concept Acotada = std::is_enum_v<E> && !std::is_convertible_v<E, std::underlying_type_t<E>>;

// The compiler's text of the template argument: "... [with auto V = orv::X::Y; ...]"
// for a named value, "... [with auto V = (orv::X)7; ...]" for one without.
template <auto V>
constexpr std::string_view TextoValor() {
    const std::string_view f = __PRETTY_FUNCTION__;
    const std::string_view clave = "V = ";
    const std::size_t i = f.find(clave);
    if (i == std::string_view::npos) return {};
    const std::size_t desde = i + clave.size();
    const std::size_t hasta = f.find_first_of(";]", desde);
    const std::string_view t = f.substr(desde, hasta == std::string_view::npos ? f.size() - desde : hasta - desde);
    return !t.empty() && t.front() == '(' ? std::string_view() : t;
}

template <typename T>
constexpr std::string_view TextoTipo() {
    const std::string_view f = __PRETTY_FUNCTION__;
    const std::string_view clave = "T = ";
    const std::size_t i = f.find(clave);
    if (i == std::string_view::npos) return "enumeration";
    const std::size_t desde = i + clave.size();
    const std::size_t hasta = f.find_first_of(";]", desde);
    return f.substr(desde, hasta == std::string_view::npos ? f.size() - desde : hasta - desde);
}

template <typename E, std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> Nombres(std::index_sequence<I...>) {
    return {TextoValor<static_cast<E>(I)>()...};
}

template <typename E>
inline constexpr auto NombresDe = Nombres<E>(std::make_index_sequence<Tope>());

}  // namespace enumeraciones

// Printed by name (found through the enumeration's own namespace: see the
// declarations below); taken by reference as the library's own printer is,
// so that the constraint decides between the two.
template <typename E>
    requires enumeraciones::Acotada<E>
void PrintTo(const E& valor, std::ostream* os) {
    const auto n = static_cast<long long>(static_cast<std::underlying_type_t<E>>(valor));
    if (n >= 0 && n < enumeraciones::Tope) {
        const std::string_view nombre = enumeraciones::NombresDe<E>[static_cast<std::size_t>(n)];
        if (!nombre.empty()) {
            *os << nombre;
            return;
        }
    }
    *os << enumeraciones::TextoTipo<E>() << '(' << n << ')';
}

}  // namespace orv::pruebas

// A failing check finds the printer through the namespace of the value it
// prints: every namespace of the program that declares enumerations, and a
// test's own (this header is in every source, so its unnamed namespaces are
// the test's).
namespace {
using orv::pruebas::PrintTo;
}
namespace orv {
using pruebas::PrintTo;
namespace {
using pruebas::PrintTo;
}
}  // namespace orv
namespace orv::analisis {
using pruebas::PrintTo;
}
namespace orv::excel {
using pruebas::PrintTo;
}
namespace orv::reportes {
using pruebas::PrintTo;
}
