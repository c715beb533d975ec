// ProcesoNuevo.h — measures taken in a fresh process: the bench runs its
// own program again as a child with the given arguments and reads what the
// child prints; the child's resident memory comes from /proc.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace orv::banco {

// Writes a child's figures to its standard output for the parent, with a
// point for decimals whatever the user's locale: QString::asprintf formats
// numbers as the C locale does, where the C library's printf would write
// the locale's decimal comma (which a parent reading C-locale numbers
// takes for 0).
inline void EscribaCifras(const QString& cifras) {
    std::fputs(cifras.toLatin1().constData(), stdout);
    std::fflush(stdout);
}

// The folders a child made for itself.  A child ends with TermineHijo
// (std::_Exit, which skips every destructor: the measure is taken, the
// tearing down of its screens is not part of it), so it removes them
// first; left behind, every run would leave them in the temporary folder.
inline std::vector<QTemporaryDir*>& CarpetasDelHijo() {
    static std::vector<QTemporaryDir*> carpetas;
    return carpetas;
}
inline void AnoteCarpeta(QTemporaryDir& d) { CarpetasDelHijo().push_back(&d); }
inline void OlvideCarpeta(QTemporaryDir& d) {
    auto& c = CarpetasDelHijo();
    c.erase(std::remove(c.begin(), c.end(), &d), c.end());
}
[[noreturn]] inline void TermineHijo(int codigo) {
    std::fflush(stdout);
    for (QTemporaryDir* d : CarpetasDelHijo()) d->remove();
    std::_Exit(codigo);
}

// The words of a child's output (what EscribaCifras wrote), split at
// blanks; a figure among them is read with Cifra.
inline QList<QByteArray> PalabrasCifras(const std::string& salida) {
    return QByteArray::fromStdString(salida).simplified().split(' ');
}

// A figure written by EscribaCifras, read with a point for decimals
// whatever the locale; false when the word is missing or no number.
inline bool Cifra(const QList<QByteArray>& palabras, qsizetype i, double& valor) {
    if (i >= palabras.size()) return false;
    bool bien = false;
    const double v = palabras[i].toDouble(&bien);
    if (bien) valor = v;
    return bien;
}

// The resident memory of this process now, in MB.
inline double ResidenteMB() {
    long paginas = 0, residentes = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2) residentes = 0;
        std::fclose(f);
    }
    return static_cast<double>(residentes) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A figure of /proc/self/status ("VmRSS", "VmHWM"), in MB.
inline double MemoriaProcesoMB(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray clave = QByteArray(campo) + ':';
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(clave)) return linea.mid(clave.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs `programa` with `argumentos` (the program's name first), its
// standard output into `salida` and its use of resources into `uso`; true
// when it ended by itself with status 0.
inline bool EjecuteHijo(const char* programa, const std::vector<std::string>& argumentos, std::string& salida,
                        rusage& uso) {
    int tubo[2];
    if (pipe(tubo) != 0) return false;
    std::vector<char*> argv;
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(tubo[1], STDOUT_FILENO);
        close(tubo[0]);
        close(tubo[1]);
        execv(programa, argv.data());
        _exit(127);
    }
    close(tubo[1]);
    char buf[256];
    for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) salida.append(buf, static_cast<size_t>(n));
    close(tubo[0]);
    int estado = 0;
    return wait4(pid, &estado, 0, &uso) == pid && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

}  // namespace orv::banco
