// ApoyoReportes.h — what the report tests share: a data folder the
// environment points at for the length of a test, work databases and files
// copied from the program's templates, a grid of cell texts, the rows of a
// query as text, copies of projects and networks with texts and labels as
// long as the data screens take them, a report written in every format,
// and the fixture of the reports printed by other programs.
#pragma once

#include "LectoresExternos.h"

#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/TrabajoResultados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace orv::pruebas {

// Copies the program's template Imagen/<plantilla> to `ruta` (its folder
// made), writable; returns `ruta`.
inline QString CopiePlantilla(const QString& plantilla, const QString& ruta) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile::remove(ruta);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + plantilla, ruta)) << plantilla.toStdString();
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    return ruta;
}

// With ORV_CAPTURAS set to a folder, a copy of `archivo` is kept there to
// be looked at; does nothing otherwise.
inline void GuardeCaptura(const QString& archivo) {
    const QString carpeta = qEnvironmentVariable("ORV_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    const QString copia = QDir(carpeta).filePath(QFileInfo(archivo).fileName());
    QFile::remove(copia);
    QFile::copy(archivo, copia);
}

// The rows of a query, one text per row with its fields joined by '|'
// (Null reads `nulo`).
inline QStringList FilasConsulta(const QString& base, const QString& sql, const QString& nulo = QStringLiteral("NULL")) {
    orv::Conexion c;
    EXPECT_TRUE(c.Abrir(base)) << base.toStdString();
    orv::Sentencia s;
    EXPECT_TRUE(s.Preparar(c, sql)) << s.UltimoError().toStdString();
    QStringList filas;
    while (s.Siguiente()) {
        QStringList campos;
        for (int i = 0; i < s.Columnas(); ++i) campos << (s.EsNula(i) ? nulo : s.Columna(i).toString());
        filas << campos.join(QLatin1Char('|'));
    }
    return filas;
}

// A grid made of rows of cell texts (columns from 1).
struct Rejilla {
    std::vector<QStringList> filas;
    orv::reportes::RejillaTexto Texto() const {
        return {[this] { return static_cast<int>(filas.size()); },
                [this](int c, int f) { return filas.at(static_cast<std::size_t>(f - 1)).value(c - 1); }};
    }
};

// A temporary data folder with the given subfolders: the environment's data
// folder, program folder and user name point at it until the end of the
// test, when the environment is put back as it was.
class CarpetaDatos {
public:
    explicit CarpetaDatos(std::initializer_list<const char*> subcarpetas) : guardado_(orv::ElEntorno()) {
        orv::Entorno& e = orv::ElEntorno();
        e.DirectorioDatos = dir_.path();
        e.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        e.UsuarioPrograma = QStringLiteral("Ingeniería Pérez");
        for (const char* sub : subcarpetas) QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    }
    ~CarpetaDatos() { orv::ElEntorno() = guardado_; }
    CarpetaDatos(const CarpetaDatos&) = delete;
    CarpetaDatos& operator=(const CarpetaDatos&) = delete;

    bool Valida() const { return dir_.isValid(); }
    QString Ruta(const QString& relativo) const { return dir_.filePath(relativo); }
    // Imagen/<plantilla> of the program copied to <relativo> in the folder.
    QString Copie(const QString& plantilla, const QString& relativo) const {
        return CopiePlantilla(plantilla, Ruta(relativo));
    }

private:
    QTemporaryDir dir_;
    orv::Entorno guardado_;
};

// A text of exactly `largo` characters made of words, ending in a letter.
inline QString TextoDeLargo(const QString& palabras, int largo) {
    QString r = palabras.repeated(largo / static_cast<int>(palabras.size()) + 2).left(largo);
    while (r.back() == QLatin1Char(' ') || r.back() == QLatin1Char(',')) r.back() = QLatin1Char('x');
    return r;
}

// A project's name and location as long as the data screens take them.
inline QString ProyectoLargo() {
    return TextoDeLargo(QStringLiteral("Edificio Residencial Torre Norte - Servicios Generales, Conserjería y Áreas Comunes, "), 150);
}
inline QString UbicacionLarga() {
    return TextoDeLargo(QStringLiteral("Avenida Principal de Los Palos Grandes con Calle Santa Teresa, Caracas, "), 150);
}

// The general data of the project or work database `c` given the long
// name and location.
inline void DatosGeneralesLargos(orv::Conexion& c) {
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET Proyecto = ?1, Ubicacion = ?2"), {ProyectoLargo(), UbicacionLarga()}));
}

// The node labels of the copy `ruta` of a building project (`edificio`:
// its branches' ends and its nodes) or of a town network (its tramos' ends
// and its nodes) renamed: each label, trimmed, becomes nombre(n), n
// counting from 0 in the order the labels are met; a building's blank
// label stays blank.  The new labels, as the renaming holds them.
inline QStringList RenombreEtiquetas(const QString& ruta, bool edificio, const std::function<QString(int)>& nombre) {
    orv::Conexion c;
    EXPECT_TRUE(c.Abrir(ruta));
    QHash<QString, QString> nuevo;
    auto etiqueta = [&](const QString& viejo) {
        const QString v = viejo.trimmed();
        if (edificio && v.isEmpty()) return v;
        if (!nuevo.contains(v)) nuevo.insert(v, nombre(static_cast<int>(nuevo.size())));
        return nuevo.value(v);
    };
    // Each table's query of its rows, and the update of a row's labels:
    // two ends, then one.
    const char* const extremos[2][2] = {
        {"SELECT Numero, NodoI, Nodoj FROM DatosRamales", "UPDATE DatosRamales SET NodoI = ?1, Nodoj = ?2 WHERE Numero = ?3"},
        {"SELECT Numero, Inicio, Final FROM Tramos", "UPDATE Tramos SET Inicio = ?1, Final = ?2 WHERE Numero = ?3"}};
    const char* const nodos[2][2] = {{"SELECT Numero, Nodo FROM DatosNodos", "UPDATE DatosNodos SET Nodo = ?1 WHERE Numero = ?2"},
                                     {"SELECT Numero, Nodos FROM Nodos", "UPDATE Nodos SET Nodos = ?1 WHERE Numero = ?2"}};
    const int k = edificio ? 0 : 1;
    for (const QString& fila : FilasConsulta(ruta, QString::fromLatin1(extremos[k][0]))) {
        const QStringList f = fila.split(QLatin1Char('|'));
        EXPECT_TRUE(c.Ejecutar(QString::fromLatin1(extremos[k][1]), {etiqueta(f[1]), etiqueta(f[2]), f[0].toInt()}));
    }
    for (const QString& fila : FilasConsulta(ruta, QString::fromLatin1(nodos[k][0]))) {
        const QStringList f = fila.split(QLatin1Char('|'));
        EXPECT_TRUE(c.Ejecutar(QString::fromLatin1(nodos[k][1]), {etiqueta(f[1]), f[0].toInt()}));
    }
    c.Cerrar();
    return QStringList(nuevo.cbegin(), nuevo.cend());
}

// A report written in every format into the folder `carpeta`, as
// <nombre>.pdf, .htm, .rtf and .xlsx.
struct Exportados {
    QString pdf, htm, rtf, xlsx;
};

inline Exportados ExporteEnTodos(orv::reportes::Reporte& r, const QString& carpeta, const QString& nombre) {
    const QDir d(carpeta);
    const Exportados e{d.filePath(nombre + QStringLiteral(".pdf")), d.filePath(nombre + QStringLiteral(".htm")),
                       d.filePath(nombre + QStringLiteral(".rtf")), d.filePath(nombre + QStringLiteral(".xlsx"))};
    for (const auto& [formato, archivo] : {std::pair{orv::reportes::SalidaPdf, e.pdf}, std::pair{orv::reportes::SalidaHtml, e.htm},
                                          std::pair{orv::reportes::SalidaRtf, e.rtf}, std::pair{orv::reportes::SalidaHoja, e.xlsx}})
        r.Exportar(formato, archivo);
    return e;
}

// The fixture of the reports printed by other programs: a data folder with
// the given subfolders, the edition's text of the program's line, numbers
// with a decimal comma and a thousands point where `comaDecimal`, and the
// programs that print (Chromium, LibreOffice; empty where not installed).
class ReportesImpresos : public ::testing::Test {
protected:
    ReportesImpresos(std::initializer_list<const char*> subcarpetas, bool comaDecimal)
        : dir_(subcarpetas), comaDecimal_(comaDecimal) {}

    void SetUp() override {
        ASSERT_TRUE(dir_.Valida());
        if (comaDecimal_) {
            orv::ElEntorno().SeparadorDecimal = QLatin1Char(',');
            orv::ElEntorno().SeparadorMiles = QLatin1Char('.');
        }
        orv::ElEntorno().TextoEdicion = QStringLiteral("2024");
        chromium_ = Chromium();
        soffice_ = LibreOffice();
    }

    CarpetaDatos dir_;
    QString chromium_, soffice_;

private:
    bool comaDecimal_;
};

}  // namespace orv::pruebas
