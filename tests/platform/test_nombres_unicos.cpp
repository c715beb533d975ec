// Every class of the program is defined in one place.  Two classes of one
// name in one namespace, each in its own library, compile and link without
// a word, but they share their inline members: the linker keeps one
// destructor for both, and the other class's objects are freed with the
// wrong layout (the data screen's picture cache was once taken down as the
// catalogue's).  The sources under src/ are read as the compiler sees their
// scopes: comments, literals and preprocessor lines aside, the classes
// defined at namespace or class scope outside an unnamed namespace.
#include "LecturaFuentes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Token {
    std::string texto;   // an identifier, "::" or one character
};

std::vector<Token> Tokens(const std::string& s) {
    std::vector<Token> t;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalpha(c) || c == '_') {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            t.push_back({s.substr(i, j - i)});
            i = j;
        } else if (std::isdigit(c)) {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == '\'')) ++j;
            i = j;
        } else if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            t.push_back({"::"});
            i += 2;
        } else {
            t.push_back({std::string(1, s[i])});
            ++i;
        }
    }
    return t;
}

// The classes, structs and unions a source file defines, by their full
// name, outside unnamed namespaces and function bodies.
std::set<std::string> ClasesDefinidas(const std::string& texto) {
    const std::vector<Token> t = Tokens(orv::pruebas::SinComentariosNiLiterales(texto));
    struct Ambito {
        enum Clase { Espacio, Tipo, Bloque } clase;
        std::string nombre;
    };
    std::vector<Ambito> pila;
    std::set<std::string> clases;
    auto nombreCompleto = [&](const std::string& nombre, bool* visible) {
        std::string r;
        *visible = true;
        for (const Ambito& a : pila) {
            if (a.clase == Ambito::Bloque || a.nombre.empty()) *visible = false;
            r += a.nombre + "::";
        }
        return r + nombre;
    };
    std::vector<Ambito> pendientes;   // the scope the next '{' opens
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::string& x = t[i].texto;
        if (x == "namespace") {
            std::string nombre;
            std::size_t j = i + 1;
            while (j < t.size() && t[j].texto != "{" && t[j].texto != "=" && t[j].texto != ";") nombre += t[j++].texto;
            if (j < t.size() && t[j].texto == "{") {
                pila.push_back({Ambito::Espacio, nombre});
                i = j;
            }
            continue;
        }
        if ((x == "class" || x == "struct" || x == "union") && !(i > 0 && t[i - 1].texto == "enum")) {
            std::size_t j = i + 1;
            // attributes and alignment before the name
            while (j < t.size() && (t[j].texto == "[" || t[j].texto == "alignas")) {
                int profundidad = 0;
                do {
                    if (t[j].texto == "[" || t[j].texto == "(") ++profundidad;
                    if (t[j].texto == "]" || t[j].texto == ")") --profundidad;
                    ++j;
                } while (j < t.size() && profundidad > 0);
            }
            if (j >= t.size() || !(std::isalpha(static_cast<unsigned char>(t[j].texto[0])) || t[j].texto[0] == '_'))
                continue;
            const std::string nombre = t[j].texto;
            std::size_t k = j + 1;
            if (k < t.size() && t[k].texto == "final") ++k;
            if (k >= t.size() || (t[k].texto != "{" && t[k].texto != ":")) continue;   // a use, a declaration
            while (k < t.size() && t[k].texto != "{" && t[k].texto != ";") ++k;
            if (k >= t.size() || t[k].texto != "{") continue;
            bool visible = false;
            const std::string completo = nombreCompleto(nombre, &visible);
            if (visible) clases.insert(completo);
            pila.push_back({Ambito::Tipo, nombre});
            i = k;
            continue;
        }
        if (x == "{") pila.push_back({Ambito::Bloque, "{}"});
        else if (x == "}" && !pila.empty()) pila.pop_back();
    }
    return clases;
}

TEST(NombresUnicos, TheScannerSeesWhatTheCompilerSees) {
    const std::set<std::string> vistas = ClasesDefinidas(R"(
#include <x>
#define MACRO struct Oculta {
namespace orv {
class A;                       // declared only
struct B : public Base<int, 2> { struct Interna { int x; }; };
class C final { void f() { struct Local {}; } };
template <class T> class D { };
struct E::Impl { };            // a nested class defined outside
enum class F { Uno };
namespace { struct Anonima {}; }
namespace datos::tabla { union G { int i; float f; }; }
const char* s = "struct Texto {";  /* class Comentada { */
struct stat st{};
}  // namespace orv
)");
    const std::set<std::string> esperadas = {"orv::B", "orv::B::Interna", "orv::C", "orv::D", "orv::datos::tabla::G"};
    EXPECT_EQ(vistas, esperadas);
}

TEST(NombresUnicos, EveryClassOfTheProgramIsDefinedOnce) {
    std::map<std::string, std::vector<std::string>> donde;
    const fs::path raiz = fs::path(ORV_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(raiz)) << raiz;
    int archivos = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(raiz)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream texto;
        texto << f.rdbuf();
        ++archivos;
        for (const std::string& c : ClasesDefinidas(texto.str()))
            donde[c].push_back(fs::relative(e.path(), raiz).string());
    }
    ASSERT_GT(archivos, 0);
    for (const auto& [clase, archivosDeClase] : donde) {
        std::string lista;
        for (const std::string& a : archivosDeClase) lista += " " + a;
        EXPECT_EQ(archivosDeClase.size(), 1u) << clase << " is defined in" << lista;
    }
}

}  // namespace
