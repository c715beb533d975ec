// TablaUnica.cpp — the recordset's reading of its source text: a small
// tokenizer of SQL texts, enough to recognise a SELECT of one table's rows
// (whose rowid can then be read beside them).
#include "BaseDatosInterno.h"

namespace orv::detalle {

namespace {

struct Token {
    enum Tipo { Palabra, Identificador, Cadena, Simbolo } tipo;
    QString texto;   // words: as written; identifiers: without quotes
    int inicio = 0, fin = 0;
    int nivel = 0;   // parenthesis depth
};

// Blanks and comments give no token, so callers compare and scan texts without minding the layout.
// Nothing is rejected: an unclosed quote or block comment runs to the end of the text. Numbers
// come out as words, and 1.5 as three tokens.
std::vector<Token> Tokenizar(const QString& sql) {
    std::vector<Token> t;
    int i = 0, nivel = 0;
    const int n = sql.size();
    auto esPalabra = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
               c.unicode() >= 0x80;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int f = sql.indexOf(QLatin1String("*/"), i + 2);
            i = f < 0 ? n : f + 2;
            continue;
        }
        Token k;
        k.inicio = i;
        k.nivel = nivel;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            c == QLatin1Char('[')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString v;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == cierre) {
                    // A doubled quote stands for one: 'it''s' gives it's. Brackets have no such
                    // escape and end at the first ].
                    if (cierre != QLatin1Char(']') && j + 1 < n && sql[j + 1] == cierre) {
                        v += cierre;
                        j += 2;
                        continue;
                    }
                    break;
                }
                v += sql[j++];
            }
            k.tipo = c == QLatin1Char('\'') ? Token::Cadena : Token::Identificador;
            k.texto = v;
            i = j < n ? j + 1 : n;
        } else if (esPalabra(c)) {
            int j = i;
            while (j < n && esPalabra(sql[j])) ++j;
            k.tipo = Token::Palabra;
            k.texto = sql.mid(i, j - i);
            i = j;
        } else {
            k.tipo = Token::Simbolo;
            k.texto = QString(c);
            ++i;
            if (c == QLatin1Char('(')) ++nivel;
            // Both parentheses carry the depth outside them: the tokens of (a) get 0, 1, 0.
            if (c == QLatin1Char(')')) { --nivel; k.nivel = nivel; }
        }
        k.fin = i;
        t.push_back(k);
    }
    return t;
}

// A quoted name does not match, so a column written "from" is not taken for the keyword.
bool EsPalabra(const Token& t, const char* palabra) {
    return t.tipo == Token::Palabra && t.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Walks the tokens once: SELECT, the first FROM outside parentheses, one table, an optional alias,
// then the rest. "SELECT a FROM t WHERE b = 1" gives `tabla` t and `insercion` 9, the offset of
// FROM. `insercion` may be set even when the answer is false, so read both only after true.
bool AnalizarTablaUnica(const QString& sql, QString& tabla, int& insercion) {
    const std::vector<Token> t = Tokenizar(sql);
    if (t.empty() || !EsPalabra(t[0], "SELECT")) return false;
    std::size_t i = 1;
    // A rowid added to the columns would make each row distinct.
    if (i < t.size() && EsPalabra(t[i], "DISTINCT")) return false;
    // find FROM at depth 0
    for (; i < t.size(); ++i)
        if (t[i].nivel == 0 && EsPalabra(t[i], "FROM")) break;
    if (i >= t.size()) return false;
    insercion = t[i].inicio;   // after the last result column: ordinals keep their meaning
    ++i;
    if (i >= t.size() || (t[i].tipo != Token::Palabra && t[i].tipo != Token::Identificador)) return false;
    QString nombre = t[i].texto;
    ++i;
    if (i + 1 < t.size() && t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String(".")) {
        // Only the main schema passes: main.t gives t, temp.t is refused.
        if (nombre.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0) return false;
        if (t[i + 1].tipo != Token::Palabra && t[i + 1].tipo != Token::Identificador) return false;
        nombre = t[i + 1].texto;
        i += 2;
    }
    // A name followed by a parenthesis is a table-valued function, not a plain table.
    if (i < t.size() && t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String("(")) return false;
    static const char* const prohibidas[] = {"JOIN", "NATURAL", "LEFT", "RIGHT", "FULL", "INNER",
                                             "CROSS", "OUTER", "GROUP", "HAVING", "UNION",
                                             "INTERSECT", "EXCEPT", "WINDOW", "INDEXED",
                                             "VALUES"};
    // optional alias
    if (i < t.size() && EsPalabra(t[i], "AS")) i += 2;
    else if (i < t.size() && (t[i].tipo == Token::Identificador ||
                              (t[i].tipo == Token::Palabra && !EsPalabra(t[i], "WHERE") &&
                               !EsPalabra(t[i], "ORDER") && !EsPalabra(t[i], "LIMIT"))))
        ++i;
    // A join word right after the table is first taken as its alias, and the next token then fails
    // here: in "FROM t JOIN u", JOIN passes as the alias and u is refused. The comma of "FROM t,
    // u" fails here too.
    if (i < t.size() && !(EsPalabra(t[i], "WHERE") || EsPalabra(t[i], "ORDER") ||
                          EsPalabra(t[i], "LIMIT") ||
                          (t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String(";"))))
        return false;
    for (; i < t.size(); ++i) {
        // Words inside parentheses belong to an expression or a subquery, so "WHERE id IN (SELECT
        // ...)" may hold a JOIN or a UNION of its own.
        if (t[i].nivel != 0) continue;
        if (t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String(",")) {
            // a comma at depth 0 after WHERE/ORDER is fine (ORDER BY a, b);
            // a comma right in the FROM list was rejected above.
            continue;
        }
        for (const char* p : prohibidas)
            if (EsPalabra(t[i], p)) return false;
        // Comments gave no tokens, so "; -- fin" still passes while a second statement does not.
        if (t[i].tipo == Token::Simbolo && t[i].texto == QLatin1String(";")) {
            // only blanks may follow
            if (i + 1 < t.size()) return false;
        }
    }
    tabla = nombre;
    return true;
}


// Compares token by token: spacing, comments, letter case and the quoting of names do not count,
// so "select A from [t]" equals "SELECT a FROM t". Strings must agree in case too.
bool MismoTextoSql(const QString& a, const QString& b) {
    const std::vector<Token> ta = Tokenizar(a), tb = Tokenizar(b);
    if (ta.size() != tb.size()) return false;
    for (std::size_t i = 0; i < ta.size(); ++i) {
        // A bare name reads as a word, a quoted one as a name: the same name.
        const bool nombreA = ta[i].tipo == Token::Palabra || ta[i].tipo == Token::Identificador;
        const bool nombreB = tb[i].tipo == Token::Palabra || tb[i].tipo == Token::Identificador;
        if (nombreA != nombreB || (!nombreA && ta[i].tipo != tb[i].tipo)) return false;
        // The kinds already agree at this point, so testing `ta` for a string settles it for both.
        if (ta[i].texto.compare(tb[i].texto, ta[i].tipo == Token::Cadena ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

}  // namespace orv::detalle
