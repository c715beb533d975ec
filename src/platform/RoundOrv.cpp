#include "RoundOrv.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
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
    const int exponente = std::atoi(texto.c_str() + e + 1);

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

    std::string salida = "0." + mantenidos + "e" + std::to_string(exp10);
    double r = std::strtod(salida.c_str(), nullptr);
    return negativo ? -r : r;
}

}  // namespace orv
