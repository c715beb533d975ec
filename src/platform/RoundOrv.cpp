// RoundOrv.cpp — the rounding used by every calculation and writer.
#include "RoundOrv.h"

#include <charconv>
#include <cmath>
#include <string>

namespace orv {

double RoundOrvPorTexto(double x, int decimales) {
    if (!std::isfinite(x) || x == 0.0) return std::isfinite(x) ? 0.0 : x;
    const bool negativo = std::signbit(x);
    const double a = std::fabs(x);

    // Shortest text that reads back as a: "d.ddddde+XX".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string texto(buf, res.ptr);
    const auto e = texto.find('e');
    std::string digitos;
    for (std::size_t i = 0; i < e; ++i)
        if (texto[i] != '.') digitos += texto[i];
    int exponente = 0;
    {
        const char* p = texto.c_str() + e + 1;
        if (*p == '+') ++p;   // from_chars takes a minus sign only
        std::from_chars(p, texto.c_str() + texto.size(), exponente);
    }

    // a = 0.D1D2D3... x 10^(exponente + 1); keep the digits up to the wanted decimal.
    const long conservar = static_cast<long>(exponente) + 1 + decimales;
    if (conservar >= static_cast<long>(digitos.size())) return x;  // nothing to drop
    if (conservar < 0) return 0.0;

    const bool subir = digitos[static_cast<std::size_t>(conservar)] >= '5';
    std::string mantenidos = digitos.substr(0, static_cast<std::size_t>(conservar));
    int exp10 = exponente + 1;  // value = 0.mantenidos x 10^exp10
    if (subir) {
        int i = static_cast<int>(mantenidos.size()) - 1;
        while (i >= 0 && mantenidos[static_cast<std::size_t>(i)] == '9') {
            mantenidos[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++mantenidos[static_cast<std::size_t>(i)];
        } else {
            mantenidos.insert(mantenidos.begin(), '1');
            ++exp10;
        }
    }
    if (mantenidos.empty() || mantenidos.find_first_not_of('0') == std::string::npos) return 0.0;

    // Read back without the C library's locale: "0.268e1" is 2.68 whatever
    // decimal separator the user's desktop sets.
    const std::string salida = "0." + mantenidos + "e" + std::to_string(exp10);
    double r = 0.0;
    const auto leido = std::from_chars(salida.data(), salida.data() + salida.size(), r);
    if (leido.ec != std::errc()) return x;   // cannot happen: the digits came from a finite value
    return negativo ? -r : r;
}

}  // namespace orv
