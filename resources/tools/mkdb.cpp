// orv-mkdb: builds an SQLite database file from SQL text, at build time.
//
//   orv-mkdb OUTPUT.orv RESOURCE_DIR file1.sql [file2.sql ...]
//
// The SQL files run in order inside one transaction on a new, empty file
// (an existing OUTPUT is replaced).  The SQL function archivo('path') returns
// the bytes of a file below RESOURCE_DIR as a blob, so pictures kept in
// resources/ can be put into Foto fields.  Paths outside RESOURCE_DIR are
// refused.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

static fs::path g_raiz;

static void FuncionArchivo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const unsigned char* t = sqlite3_value_text(argv[0]);
    if (!t) { sqlite3_result_null(ctx); return; }
    fs::path p = fs::weakly_canonical(g_raiz / reinterpret_cast<const char*>(t));
    auto rel = p.lexically_relative(g_raiz);
    if (rel.empty() || rel.native().rfind("..", 0) == 0) {
        sqlite3_result_error(ctx, "archivo(): path outside the resource folder", -1);
        return;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) { sqlite3_result_error(ctx, ("archivo(): cannot read " + p.string()).c_str(), -1); return; }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sqlite3_result_blob(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: orv-mkdb OUTPUT RESOURCE_DIR file.sql...\n");
        return 2;
    }
    const fs::path salida = argv[1];
    g_raiz = fs::weakly_canonical(argv[2]);
    const fs::path temporal = salida.string() + ".tmp";
    std::error_code ec;
    fs::remove(temporal, ec);
    fs::create_directories(salida.parent_path(), ec);

    sqlite3* db = nullptr;
    if (sqlite3_open(temporal.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "orv-mkdb: cannot create %s\n", temporal.c_str());
        return 1;
    }
    sqlite3_create_function(db, "archivo", 1, SQLITE_UTF8, nullptr, FuncionArchivo, nullptr, nullptr);
    std::string sql = "BEGIN;\n";
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) { std::fprintf(stderr, "orv-mkdb: cannot read %s\n", argv[i]); sqlite3_close(db); return 1; }
        std::stringstream ss;
        ss << in.rdbuf();
        sql += ss.str();
        sql += "\n";
    }
    sql += "COMMIT;\n";
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "orv-mkdb: %s: %s\n", salida.c_str(), err ? err : "?");
        sqlite3_free(err);
        sqlite3_close(db);
        fs::remove(temporal, ec);
        return 1;
    }
    sqlite3_exec(db, "VACUUM;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    fs::rename(temporal, salida, ec);
    if (ec) { std::fprintf(stderr, "orv-mkdb: cannot write %s\n", salida.c_str()); return 1; }
    return 0;
}
