// LecturaFuentes.h — the program's sources read as the compiler sees
// them, for the tests that check a rule over every file of src/.
#pragma once

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv::pruebas {

// The text with comments, string and character literals (raw ones too) and
// preprocessor lines blanked out, line breaks kept.
inline std::string SinComentariosNiLiterales(const std::string& s) {
    std::string r(s.size(), ' ');
    std::size_t i = 0;
    bool inicioLinea = true;
    auto copie = [&](std::size_t a, std::size_t b) {
        for (std::size_t k = a; k < b && k < s.size(); ++k)
            if (s[k] == '\n') r[k] = '\n';
    };
    while (i < s.size()) {
        const char c = s[i];
        if (inicioLinea && c == '#') {   // a directive, with its continued lines
            std::size_t j = i;
            while (j < s.size() && !(s[j] == '\n' && (j == 0 || s[j - 1] != '\\'))) ++j;
            copie(i, j);
            i = j;
            continue;
        }
        if (c == '\n') {
            r[i++] = '\n';
            inicioLinea = true;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) inicioLinea = false;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const std::size_t fin = s.find("*/", i + 2);
            const std::size_t j = fin == std::string::npos ? s.size() : fin + 2;
            copie(i, j);
            i = j;
            continue;
        }
        if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_'))) {
            const std::size_t abre = s.find('(', i + 2);
            if (abre != std::string::npos) {
                const std::string cierre = ")" + s.substr(i + 2, abre - i - 2) + "\"";
                const std::size_t fin = s.find(cierre, abre);
                const std::size_t j = fin == std::string::npos ? s.size() : fin + cierre.size();
                copie(i, j);
                i = j;
                continue;
            }
        }
        if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != c && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
            copie(i, j + 1);
            i = j + 1;
            continue;
        }
        r[i] = c;
        ++i;
    }
    return r;
}

// The whole text of a file.
inline std::string TextoDe(const std::filesystem::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    std::stringstream texto;
    texto << f.rdbuf();
    return texto.str();
}

}  // namespace orv::pruebas
