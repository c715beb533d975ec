// The general reports' work tables: the take-off and the tank from their
// screens' texts (wide quantities, texts that are not numbers), the
// catalogue heading row, the copy of a saved project (a path with an
// apostrophe, a project without general data), one transaction per refill
// and no row of one report left in the next; and the reports read back
// from their PDF.
#include "ReportesGeneralesPrueba.h"

#include "platform/LargoTexto.h"

using namespace reportes_generales_prueba;

TEST(ReportesGeneralesTipos, TitulosPlantillasYBases) {
    struct Caso {
        int tipo;
        const char* titulo;
        const char* plana;
        const char* conFoto;
        const char* base;
    };
    const Caso casos[] = {
        {1, "COMPUTOS DE MATERIALES", "Computos.rpt", "Computos.rpt", "Trabajo.mdb"},
        {2, "TANQUE HIDRONEUMÁTICO", "Hidroneumatico.rpt", "Hidroneumatico.rpt", "Trabajo.mdb"},
        {3, "BASE DE DATOS DE PIEZAS SANITARIAS", "BDPiezas.rpt", "BDPiezasFoto.rpt", "Trabajo.mdb"},
        {4, "BASE DE DATOS DE CONEXIONES", "BDConexiones.rpt", "BDConexionesFoto.rpt", "Trabajo.mdb"},
        {5, "DATOS GENERALES DEL PROYECTO", "DatosProyecto.rpt", "DatosProyecto.rpt", "Proyecto.mdb"},
        {6, "PIEZAS SANITARIAS EN LOS RAMALES", "PiezasRamales.rpt", "PiezasRamalesFoto.rpt", "Proyecto.mdb"},
        {7, "CONEXIONES EN LOS RAMALES", "ConexionesRamales.rpt", "ConexionesRamalesFoto.rpt", "Proyecto.mdb"},
    };
    Entorno e;
    e.DirectorioDatos = QStringLiteral("/datos");
    for (const Caso& c : casos) {
        EXPECT_EQ(TituloGeneral(c.tipo), QString::fromUtf8(c.titulo));
        EXPECT_EQ(PlantillaGeneral(c.tipo, false), QString::fromUtf8(c.plana));
        EXPECT_EQ(PlantillaGeneral(c.tipo, true), QString::fromUtf8(c.conFoto));
        EXPECT_EQ(OfreceImagenes(c.tipo), c.tipo == 3 || c.tipo == 4 || c.tipo == 6 || c.tipo == 7);
        EXPECT_EQ(BaseGeneral(c.tipo, e), QStringLiteral("/datos/Trabajo/") + QString::fromUtf8(c.base));
        // Every template reads as a template.
        EXPECT_NO_THROW(Reporte::Abrir(RutaPlantilla(PlantillaGeneral(c.tipo, true))));
        EXPECT_NO_THROW(Reporte::Abrir(RutaPlantilla(PlantillaGeneral(c.tipo, false))));
    }
}

TEST_F(ReportesGenerales, ComputosGuardaCantidadesGrandesYLasImprime) {
    Rejilla piezas{{{"LAVAMANOS", "40.000"}, {"WC CON TANQUE", "3"}}};
    Rejilla conexiones{{{"CODO 90° 3/4\"", "70.001"}}};
    Rejilla reducciones;   // empty: its table is still rewritten
    Rejilla tuberias{{{"TUBERÍA DE 3/4\"", "1.234,56"}}};
    // Something from a former report in the reducers' table.
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(trabajo_));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImpreComputosReducciones VALUES ('VIEJA', 1)")));
    }
    OpcionesGenerales o;
    o.tipo = 1;
    o.titulo = QStringLiteral("   CÓMPUTOS DEL EDIFICIO  ");
    LleneComputos(trabajo_, o, {piezas.Texto(), conexiones.Texto(), reducciones.Texto(), tuberias.Texto()}, m_, e_);

    EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Descripcion, Cantidad FROM ImpreComputosPiezas")),
              (QStringList{QStringLiteral("LAVAMANOS|40000"), QStringLiteral("WC CON TANQUE|3")}));
    EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Cantidad FROM ImpreComputosConexiones")), QStringList{QStringLiteral("70001")});
    EXPECT_TRUE(Filas(trabajo_, QStringLiteral("SELECT * FROM ImpreComputosReducciones")).isEmpty());
    EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Cantidad FROM ImpreComputosTuberias")), QStringList{QStringLiteral("1234.56")});
    EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Proyecto, Ubicacion, Calculista, Fecha, Empresa, Titulo1, FormatoColor, "
                                             "Version FROM DatosGenerales")),
              QStringList{QStringLiteral("Edificio Las Acacias|Mérida|Ing. Núñez|09/03/2026|Ingeniería Pérez|"
                                         "CÓMPUTOS DEL EDIFICIO|1|2024")});

    const QString texto = orv::pruebas::TextoPdf(Pdf(QStringLiteral("Computos.rpt"), [&](Reporte& r) { r.UbicarTablas(trabajo_); },
                                               QStringLiteral("computos.pdf")));
    for (const QString& s : {QStringLiteral("CÓMPUTOS DEL EDIFICIO"), QStringLiteral("Edificio Las Acacias"),
                             FormatearPatron(40000, QStringLiteral("#,##0")), FormatearPatron(70001, QStringLiteral("#,##0")),
                             FormatearPatron(1234.56, QStringLiteral("#,##0.00")), QStringLiteral("TUBERÍAS")})
        EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
}

TEST_F(ReportesGenerales, CantidadQueNoEsNumeroSeInformaYNadaCambia) {
    Rejilla buena{{{"LAVAMANOS", "2"}}};
    OpcionesGenerales o;
    o.titulo = QStringLiteral("PRIMERO");
    LleneComputos(trabajo_, o, {buena.Texto(), buena.Texto(), buena.Texto(), buena.Texto()}, m_, e_);

    const char* malas[] = {"dos", "", "1,2,3"};
    for (const char* mala : malas) {
        Rejilla piezas{{{"DUCHA", "5"}, {"BIDET", mala}}};
        o.titulo = QStringLiteral("SEGUNDO");
        try {
            LleneComputos(trabajo_, o, {piezas.Texto(), buena.Texto(), buena.Texto(), buena.Texto()}, m_, e_);
            ADD_FAILURE() << "accepted: " << mala;
        } catch (const ErrorReporte& err) {
            EXPECT_EQ(err.Numero(), ErrorRellenoTablas);
            EXPECT_TRUE(err.Descripcion().contains(QStringLiteral("fila 2 de las piezas sanitarias"))) << err.Descripcion().toStdString();
        }
        // The former report stays whole.
        EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Titulo1 FROM DatosGenerales")), QStringList{QStringLiteral("PRIMERO")});
        EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Descripcion FROM ImpreComputosPiezas")),
                  QStringList{QStringLiteral("LAVAMANOS")});
    }
}

TEST_F(ReportesGenerales, TanquePorMetodoSoloLosDatosDelMetodoYTipoDeTanque) {
    struct Caso {
        int metodo;
        int tipoTanque;
        const char* fila;   // Caudal|Porcentaje|Dotacion|NumeroPiezas|FactorPeerlees|NumeroMetodo|OpcionK
    };
    const Caso casos[] = {
        {1, 1, "2.5|50|~|~|~|1|0.1"},
        {2, 2, "~|~|1500|~|~|2|0.054"},
        {3, 1, "~|~|~|40000|1.5|3|0.1"},
    };
    for (const Caso& c : casos) {
        FuenteHidro f;
        f.datos.MetodoHidro = static_cast<std::int16_t>(c.metodo);
        f.datos.CaudalMaximoHidro = 2.5;
        f.datos.PorcentajeHidro = 50;
        f.datos.DotacionHidro = 1500;
        f.datos.NumeroPiezasHidro = 40000;
        f.datos.FactorPeerlees = 1.5;
        f.datos.PresionMinimaHidro = 14;
        f.datos.PresionMaximaHidro = 28;
        f.datos.ArranquesHidro = 6;
        f.datos.SuccionHidro = 3;
        f.datos.TipoTanqueHidro = static_cast<std::int16_t>(c.tipoTanque);
        f.resultados = {QStringLiteral("1,25"), QStringLiteral("1.234,50"), QStringLiteral("123,45"), QStringLiteral("300,00"),
                        QStringLiteral("423,45"), QStringLiteral("0,75"), QStringLiteral("1,00")};
        OpcionesGenerales o;
        o.tipo = 2;
        o.titulo = QStringLiteral(" TANQUE ");
        LleneHidroneumatico(trabajo_, o, f, m_, e_);
        EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Caudal, Porcentaje, Dotacion, NumeroPiezas, FactorPeerlees, "
                                                 "NumeroMetodo, OpcionK FROM TanqueHidroneumatico")),
                  QStringList{QString::fromUtf8(c.fila)})
            << c.metodo;
        EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Metodo FROM TanqueHidroneumatico")),
                  QStringList{TextoMetodoHidro(c.metodo)});
        EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT QB, VolumenTotal, VolumenMinimo, VolumenUtil, VolumenMaximo, "
                                                 "PotenciaBomba, PotenciaMotor, PresionMinima, Arranques FROM TanqueHidroneumatico")),
                  QStringList{QStringLiteral("1.25|1234.5|123.45|300|423.45|0.75|1|14|6")});
    }
    EXPECT_TRUE(TextoMetodoHidro(3).contains(QStringLiteral("Piezas  Sanitarias")));
    EXPECT_TRUE(TextoMetodoHidro(0).isEmpty());

    // The last one (method 3, 40,000 fixtures, vertical) printed.
    const QString texto = orv::pruebas::TextoPdf(
        Pdf(QStringLiteral("Hidroneumatico.rpt"), [&](Reporte& r) { r.UbicarTablas(trabajo_); }, QStringLiteral("tanque.pdf")));
    for (const QString& s : {QStringLiteral("TANQUE"), FormatearPatron(40000, QStringLiteral("#,##0")),
                             QStringLiteral("Método de Peerless"), QStringLiteral("Vertical"),
                             FormatearPatron(1234.5, QStringLiteral("#,##0.00"))})
        EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Dotación Diaria")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Horizontal")));

    // A result box that does not read as a number is reported; the row stays.
    FuenteHidro mala;
    mala.resultados = {QStringLiteral("1,25"), QStringLiteral("---")};
    try {
        LleneHidroneumatico(trabajo_, OpcionesGenerales{}, mala, m_, e_);
        ADD_FAILURE();
    } catch (const ErrorReporte& err) {
        EXPECT_EQ(err.Numero(), ErrorRellenoTablas);
        EXPECT_TRUE(err.Descripcion().contains(QStringLiteral("el volumen total")));
    }
    EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT NumeroPiezas FROM TanqueHidroneumatico")), QStringList{QStringLiteral("40000")});
}

TEST_F(ReportesGenerales, CatalogoSoloEncabezadoYTablasDelCatalogoVivo) {
    // A former take-off left project data in the heading row.
    Rejilla una{{{"X", "1"}}};
    LleneComputos(trabajo_, OpcionesGenerales{}, {una.Texto(), una.Texto(), una.Texto(), una.Texto()}, m_, e_);
    OpcionesGenerales o;
    o.tipo = 3;
    o.color = false;
    o.titulo = QStringLiteral("  PIEZAS DEL CATÁLOGO ");
    LleneCatalogo(trabajo_, o, e_);
    EXPECT_EQ(Filas(trabajo_, QStringLiteral("SELECT Proyecto, Empresa, FormatoColor, Titulo1, Version FROM DatosGenerales")),
              QStringList{QStringLiteral("~|~|0|PIEZAS DEL CATÁLOGO|2024")});

    const QString catalogo = Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(catalogo));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE Piezas SET NombrePieza = 'LAVAMANOS DE PRUEBA' WHERE ClavePieza = 3")));
    }
    auto ubicar = [&](Reporte& r) {
        r.UbicarTablas(catalogo);
        r.UbicarTabla(QStringLiteral("DatosGenerales"), trabajo_);
    };
    for (const char* p : {"BDPiezas.rpt", "BDPiezasFoto.rpt"}) {
        const QString pdf = Pdf(QString::fromLatin1(p), ubicar, QString::fromLatin1(p) + QStringLiteral(".pdf"));
        const QString texto = orv::pruebas::TextoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("PIEZAS DEL CATÁLOGO"))) << p;
        EXPECT_TRUE(texto.contains(QStringLiteral("LAVAMANOS DE PRUEBA"))) << p;
        // The picture variant carries the pictures; the plain one none.
        const QStringList imagenes = orv::pruebas::Ejecute(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (QString::fromLatin1(p).contains(QStringLiteral("Foto"))) EXPECT_GT(imagenes.size(), 2 + 10) << p;
        else EXPECT_EQ(imagenes.size(), 2) << p;   // the two heading lines of the list
    }
    // The text formats carry the rows of the picture variant (and its
    // pictures: VarianteConImagenesLasLlevaEnHtmlRtfYHoja).
    for (int formato : {2, 3, 4}) {
        auto r = Reporte::Abrir(RutaPlantilla(QStringLiteral("BDPiezasFoto.rpt")));
        ubicar(*r);
        const QString archivo = dir_.filePath(QStringLiteral("piezas_foto.%1").arg(formato));
        ASSERT_NO_THROW(r->Exportar(formato, archivo));
        EXPECT_GT(QFileInfo(archivo).size(), 1000) << formato;
    }
}

// The catalogue's report reads the live file under the rule its screens
// read it by: a fitting name of 32,000 characters is taken, one of 32,001
// stops the fitting report with the message naming it (the fixtures still
// print), and the file is not written.
TEST_F(ReportesGenerales, CatalogoConUnTextoMasLargoQueLaReglaNoSeImprime) {
    const QString catalogo = Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
    // The data folder of that catalogue.
    e_.DirectorioDatos = QFileInfo(QFileInfo(catalogo).absolutePath()).absolutePath();
    for (const int largo : {32000, 32001}) {
        SCOPED_TRACE(largo);
        {
            Conexion c;
            ASSERT_TRUE(c.Abrir(catalogo));
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE Conexiones SET NombreConexion = "
                                                  "replace(hex(zeroblob(%1)), '00', 'C') WHERE ClaveConexion = 12")
                                       .arg(largo)));
        }
        const auto contenido = [&catalogo] {
            QFile f(catalogo);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray antes = contenido();
        ASSERT_FALSE(antes.isEmpty());
        OpcionesGenerales o;
        o.tipo = 3;
        EXPECT_NO_THROW(LleneCatalogo(trabajo_, o, e_));
        o.tipo = 4;
        if (largo <= MaximoTextoCampo) {
            EXPECT_NO_THROW(LleneCatalogo(trabajo_, o, e_));
        } else {
            try {
                LleneCatalogo(trabajo_, o, e_);
                ADD_FAILURE() << "the fitting report was filled";
            } catch (const ErrorReporte& err) {
                EXPECT_EQ(err.Numero(), ErrorBaseDatos);
                EXPECT_TRUE(err.Descripcion().contains(
                    QStringLiteral("La Conexión de Clave 12 \"CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC...\" de la Tabla "
                                   "Conexiones tiene un texto de 32001 caracteres en NombreConexion: el máximo es 32000.")))
                    << err.Descripcion().left(400).toStdString();
            }
        }
        EXPECT_EQ(contenido(), antes);
    }
}

// The catalogue's report prints a picture only where the browse screen
// shows one: a Foto of zeros, a cut BMP, a PNG and a JPEG print none (each
// flagged ExisteFoto), the real BMP prints, in every picture variant.
TEST_F(ReportesGenerales, CatalogoImprimeSoloLasImagenesQueLaPantallaMuestra) {
    OpcionesGenerales o;
    o.tipo = 3;
    LleneCatalogo(trabajo_, o, e_);
    const QString catalogo = Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
    const QByteArray bmp = FotoBmp();
    ASSERT_FALSE(bmp.isEmpty());
    const QImage imagen = QImage::fromData(bmp, "BMP");
    ASSERT_FALSE(imagen.isNull());
    auto codificada = [&](const char* formato) {
        QByteArray b;
        QBuffer buffer(&b);
        EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
        EXPECT_TRUE(imagen.save(&buffer, formato));
        return b;
    };
    struct Caso {
        int clave;
        const char* nombre;
        QByteArray foto;
        bool imprime;
    };
    const Caso casos[] = {
        {1, "ceros", QByteArray(3 * 1024 * 1024, '\0'), false},
        {2, "BMP cortado", bmp.left(bmp.size() / 2), false},
        {3, "PNG", codificada("PNG"), false},
        {4, "JPEG", codificada("JPG"), false},
        {5, "BMP", bmp, true},
    };
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(catalogo));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE Piezas SET ExisteFoto = 0, Foto = NULL")));
        for (const Caso& k : casos)
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE Piezas SET ExisteFoto = 1, Foto = ?1 WHERE ClavePieza = ?2"),
                                   {k.foto, k.clave}));
    }
    auto r = Reporte::Abrir(RutaPlantilla(QStringLiteral("BDPiezasFoto.rpt")));
    r->UbicarTablas(catalogo);
    r->UbicarTabla(QStringLiteral("DatosGenerales"), trabajo_);
    // The picture boxes in the order of the rows, key 1 first.
    std::vector<QImage> cajas;
    for (const Pagina& pg : r->Paginas().paginas)
        for (const Trazo& t : pg.trazos)
            if (t.clase == Trazo::Clase::Imagen) cajas.push_back(t.imagen);
    ASSERT_GE(cajas.size(), std::size(casos));
    for (const Caso& k : casos) {
        const QImage& i = cajas[static_cast<std::size_t>(k.clave - 1)];
        EXPECT_EQ(!i.isNull(), k.imprime) << k.nombre;
        if (k.imprime) {
            EXPECT_EQ(i.width() * imagen.height(), i.height() * imagen.width()) << k.nombre;
        }
    }
    EXPECT_EQ(std::count_if(cajas.begin(), cajas.end(), [](const QImage& i) { return !i.isNull(); }), 1);
    // The PDF, read by another program, holds that one picture alone.
    const QString pdf = Pdf(QStringLiteral("BDPiezasFoto.rpt"),
                            [&](Reporte& x) {
                                x.UbicarTablas(catalogo);
                                x.UbicarTabla(QStringLiteral("DatosGenerales"), trabajo_);
                            },
                            QStringLiteral("catalogo_fotos.pdf"));
    EXPECT_EQ(orv::pruebas::Ejecute(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                  .size(),
              2 + 1);
}

TEST_F(ReportesGenerales, CopiaDelProyectoConApostrofeEnLaRutaYSinRestosDelAnterior) {
    const QString a = Proyecto(QStringLiteral("O'Brien/Edificio 'A'.plm"), QStringLiteral("ALFA"), 3);
    const QString b = Proyecto(QStringLiteral("Otra/B.plm"), QStringLiteral("BETA"), 1);
    OpcionesGenerales o;
    o.tipo = 6;
    o.color = false;
    o.titulo = QStringLiteral("  PIEZAS  ");
    LleneProyecto(proyecto_, o, a, e_);
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Proyecto, Titulo, Empresa, FormatoColor FROM DatosGenerales")),
              QStringList{QStringLiteral("ALFA|PIEZAS|Ingeniería Pérez|0")});
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT count(*) FROM DatosRamales")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT count(*) FROM DatosNodos")), QStringList{QStringLiteral("4")});
    // The picture rows come without their bytes: the picture printed is
    // held by FotosPiezasRamales alone.
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, ExisteFoto, Foto IS NULL FROM ImgPiezas")),
              QStringList{QStringLiteral("3|1|1")});

    const QString pdfA = Pdf(QStringLiteral("PiezasRamalesFoto.rpt"),
                             [&](Reporte& r) { r.UbicarTablas(proyecto_); r.UbicarSubreportes(proyecto_); },
                             QStringLiteral("alfa.pdf"));
    const QString textoA = orv::pruebas::TextoPdf(pdfA);
    EXPECT_TRUE(textoA.contains(QStringLiteral("ALFA LAVAMANOS")));
    // One picture per row: the three fixtures of key 3.
    EXPECT_EQ(orv::pruebas::Ejecute(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfA}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2 + 3);
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Ramal, Clave, Pieza, ExisteFoto FROM ImprePiezasRamales")),
              (QStringList{QStringLiteral("1|3|ALFA LAVAMANOS|1"), QStringLiteral("2|3|ALFA LAVAMANOS|1"),
                           QStringLiteral("3|3|ALFA LAVAMANOS|1")}));
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Ramal, Conexion, OpcionAutomatico, ExisteFoto FROM ImpreConexionesRamales")),
              (QStringList{QStringLiteral("1|ALFA CODO|1|~"), QStringLiteral("2|ALFA CODO|1|~"), QStringLiteral("3|ALFA CODO|1|~")}));
    // The picture of a key is held once, whatever the rows that show it.
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, length(Foto) > 100 FROM FotosPiezasRamales")),
              QStringList{QStringLiteral("3|1")});
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT count(*) FROM FotosConexionesRamales")), QStringList{QStringLiteral("0")});

    // The next report of another project holds nothing of the first.
    o.tipo = 5;
    LleneProyecto(proyecto_, o, b, e_);
    for (const char* tabla : {"DatosGenerales", "DatosRamales", "DatosPiezas", "DatosConexiones", "DatosNodos", "ImgPiezas",
                              "ImprePiezasRamales", "ImpreConexionesRamales", "FotosPiezasRamales"}) {
        const QStringList filas = Filas(proyecto_, QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla));
        EXPECT_FALSE(filas.join(QLatin1Char('\n')).contains(QStringLiteral("ALFA"))) << tabla;
    }
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT count(*) FROM DatosRamales")), QStringList{QStringLiteral("1")});
    const QString textoB = orv::pruebas::TextoPdf(Pdf(QStringLiteral("DatosProyecto.rpt"),
                                                [&](Reporte& r) { r.UbicarTablas(proyecto_); }, QStringLiteral("beta.pdf")));
    EXPECT_TRUE(textoB.contains(QStringLiteral("BETA ramal 1")));
    EXPECT_TRUE(textoB.contains(QStringLiteral("Ingeniería Pérez")));
    EXPECT_FALSE(textoB.contains(QStringLiteral("ALFA")));
}

// The entries of the branches with their pictures: the work database holds
// the picture of each key once (the first row of the key that has one),
// and the pages show the same texts and the same pictures, row by row, as
// a table that carries the picture in every row.
TEST_F(ReportesGenerales, FotosDeLosRamalesUnaPorClaveYLasMismasPaginas) {
    const QString ruta = Proyecto(QStringLiteral("Fotos.plm"), QStringLiteral("ALFA"), 4);
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        QFile otra(QStringLiteral(ORV_SOURCE_DIR "/resources/catalogo/fotos/p05.bmp"));
        ASSERT_TRUE(otra.open(QIODevice::ReadOnly));
        // Key 5: its first row has no picture, the second has; key 9 has none.
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (5, 0, NULL)")));
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (5, 1, ?1)"), {otra.readAll()}));
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (9, 0, NULL)")));
        for (int i = 1; i <= 4; ++i) {
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosPiezas VALUES (?1, 5, 'ALFA DUCHA', 1, 2, 1)"), {i}));
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosPiezas VALUES (?1, 9, 'ALFA BIDET', 1, 1, 1)"), {i}));
        }
    }
    OpcionesGenerales o;
    o.tipo = 6;
    LleneProyecto(proyecto_, o, ruta, e_);
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT count(*) FROM ImprePiezasRamales")), QStringList{QStringLiteral("12")});
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, length(Foto) > 100 FROM FotosPiezasRamales ORDER BY Clave")),
              (QStringList{QStringLiteral("3|1"), QStringLiteral("5|1")}));

    // The same report over a table with the picture in every row, taken
    // from the project itself.
    Conexion w;
    ASSERT_TRUE(w.Abrir(proyecto_));
    ASSERT_TRUE(w.Ejecutar(QStringLiteral("ATTACH DATABASE ?1 AS p"), {ruta}));
    ASSERT_TRUE(w.Ejecutar(QStringLiteral(
        "CREATE TABLE FilasConFoto AS SELECT r.*, (SELECT i.Foto FROM p.ImgPiezas i WHERE i.Clave = r.Clave "
        "AND i.ExisteFoto <> 0 AND i.Foto IS NOT NULL ORDER BY i.rowid LIMIT 1) AS Foto FROM ImprePiezasRamales r ORDER BY r.rowid")));
    w.Cerrar();
    QFile plantilla(RutaPlantilla(QStringLiteral("PiezasRamalesFoto.rpt")));
    ASSERT_TRUE(plantilla.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(plantilla.readAll());
    ASSERT_TRUE(texto.contains(QStringLiteral("clave=Clave | {FotosPiezasRamales.Foto}")));
    texto.replace(QStringLiteral("clave=Clave | {FotosPiezasRamales.Foto}"), QStringLiteral("| {Foto}"));
    texto.replace(QStringLiteral("tabla ImprePiezasRamales"), QStringLiteral("tabla FilasConFoto"));
    const QString porFila = dir_.filePath(QStringLiteral("PorFila.rpt"));
    {
        QFile f(porFila);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    auto exporte = [&](const QString& rpt, const QString& nombre) {
        auto r = Reporte::Abrir(rpt);
        r->UbicarTablas(proyecto_);
        const QString pdf = dir_.filePath(nombre);
        r->Exportar(1, pdf);
        return pdf;
    };
    const QString pdfPorClave = exporte(RutaPlantilla(QStringLiteral("PiezasRamalesFoto.rpt")), QStringLiteral("por_clave.pdf"));
    const QString pdfPorFila = exporte(porFila, QStringLiteral("por_fila.pdf"));
    const QString textoPorClave = orv::pruebas::TextoPdf(pdfPorClave);
    EXPECT_TRUE(textoPorClave.contains(QStringLiteral("ALFA DUCHA")));
    EXPECT_EQ(textoPorClave, orv::pruebas::TextoPdf(pdfPorFila));
    // Every row of keys 3 and 5 shows its picture: 8 pictures, each where
    // the table with pictures per row puts it.
    auto imagenes = [](const QString& pdf) {
        QStringList l = orv::pruebas::Ejecute(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        l = l.mid(2);
        for (QString& x : l) x = x.simplified().section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + x.simplified().section(QLatin1Char(' '), 3, 5);
        return l;
    };
    EXPECT_EQ(imagenes(pdfPorClave).size(), 8);
    EXPECT_EQ(imagenes(pdfPorClave), imagenes(pdfPorFila));
}

// A picture field of the project that is no picture (megabytes of zeros,
// a BMP whose headers do not agree with its length, a picture of another
// kind) is judged on its first bytes and copied as none: the work tables
// hold no bytes of it and its rows print without a picture, as the screens
// show them; the real picture of key 3 goes byte for byte.
TEST_F(ReportesGenerales, CampoQueNoEsImagenSeJuzgaPorSuCabeceraYNoSeCopia) {
    const QString ruta = Proyecto(QStringLiteral("NoFotos.plm"), QStringLiteral("BETA"), 3);
    QByteArray danada = FotoBmp();
    danada.chop(danada.size() / 2);
    QImage png(20, 10, QImage::Format_RGB32);
    png.fill(Qt::red);
    QByteArray otra;
    {
        QBuffer b(&otra);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        ASSERT_TRUE(png.save(&b, "PNG"));
    }
    struct Caso {
        int clave;
        QByteArray foto;
    };
    const Caso casos[] = {{7, QByteArray(6 * 1024 * 1024, '\0')}, {8, danada}, {9, otra}};
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        for (const Caso& k : casos) {
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (?1, 1, ?2)"), {k.clave, k.foto}));
            for (int i = 1; i <= 3; ++i)
                EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosPiezas VALUES (?1, ?2, 'BETA OTRA', 1, 1, 1)"),
                                       {i, k.clave}));
        }
    }
    OpcionesGenerales o;
    o.tipo = 6;
    o.imagenes = true;
    LleneProyecto(proyecto_, o, ruta, e_);
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, hex(Foto) FROM FotosPiezasRamales ORDER BY Clave")),
              QStringList{QStringLiteral("3|") + QString::fromLatin1(FotoBmp().toHex().toUpper())});
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, ExisteFoto, Foto IS NULL FROM ImgPiezas ORDER BY rowid")),
              (QStringList{QStringLiteral("3|1|1"), QStringLiteral("7|0|1"), QStringLiteral("8|0|1"), QStringLiteral("9|0|1")}));
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, ifnull(ExisteFoto, 0) FROM ImprePiezasRamales WHERE Ramal = 1 "
                                              "ORDER BY rowid")),
              (QStringList{QStringLiteral("3|1"), QStringLiteral("7|0"), QStringLiteral("8|0"), QStringLiteral("9|0")}));
}

// The refill copies only the pictures the report prints, and stores each
// once: of the picture variant's class, the first picture of each key a
// branch names, in the table the report reads.  The rows of the picture
// tables come without their bytes (a key no branch names, a second row of
// a key, the other class, a variant without pictures, the printed picture
// itself), so the work database does not hold the project's pictures twice.
TEST_F(ReportesGenerales, ElRellenoCopiaSoloLasImagenesQueElReporteImprime) {
    const QString ruta = Proyecto(QStringLiteral("Solo.plm"), QStringLiteral("GAMA"), 2);
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        for (int k : {4, 5, 3})   // 4 and 5: no branch names them; a second row of key 3
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (?1, 1, ?2)"), {k, FotoBmp()}));
        for (int k : {2, 9})
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgConexiones VALUES (?1, 1, ?2)"), {k, FotoBmp()}));
    }
    struct Caso {
        int tipo;
        bool imagenes;
        QStringList piezas, conexiones;   // Clave|bytes of the pictures stored for the report
    };
    const QString foto = QString::number(FotoBmp().size());
    const Caso casos[] = {
        {6, true, {QStringLiteral("3|") + foto}, {}},
        {7, true, {}, {QStringLiteral("2|") + foto}},
        {6, false, {}, {}},
        {5, true, {}, {}},
    };
    for (const Caso& k : casos) {
        OpcionesGenerales o;
        o.tipo = k.tipo;
        o.imagenes = k.imagenes;
        LleneProyecto(proyecto_, o, ruta, e_);
        EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, length(Foto) FROM FotosPiezasRamales ORDER BY rowid")),
                  k.piezas)
            << k.tipo << ' ' << k.imagenes;
        EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, length(Foto) FROM FotosConexionesRamales ORDER BY rowid")),
                  k.conexiones)
            << k.tipo << ' ' << k.imagenes;
        EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, ExisteFoto, Foto IS NULL FROM ImgPiezas ORDER BY rowid")),
                  (QStringList{QStringLiteral("3|1|1"), QStringLiteral("4|1|1"), QStringLiteral("5|1|1"),
                               QStringLiteral("3|1|1")}))
            << k.tipo << ' ' << k.imagenes;
        EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, ExisteFoto, Foto IS NULL FROM ImgConexiones ORDER BY rowid")),
                  (QStringList{QStringLiteral("2|1|1"), QStringLiteral("9|1|1")}))
            << k.tipo << ' ' << k.imagenes;
        // Every row still says that its key has a picture.
        EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT DISTINCT Clave, ExisteFoto FROM ImprePiezasRamales")),
                  QStringList{QStringLiteral("3|1")})
            << k.tipo << ' ' << k.imagenes;
        // No picture's bytes anywhere else in the work database.
        EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT (SELECT count(Foto) FROM ImgPiezas) + "
                                                  "(SELECT count(Foto) FROM ImgConexiones)")),
                  QStringList{QStringLiteral("0")});
    }
    // The printed picture, byte for byte, once.
    OpcionesGenerales o;
    o.tipo = 6;
    LleneProyecto(proyecto_, o, ruta, e_);
    EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Clave, hex(Foto) FROM FotosPiezasRamales")),
              QStringList{QStringLiteral("3|") + QString::fromLatin1(FotoBmp().toHex().toUpper())});
}

TEST_F(ReportesGenerales, ProyectoSinDatosGeneralesOSinArchivoSeInformaYNadaCambia) {
    const QString bueno = Proyecto(QStringLiteral("Bueno.plm"), QStringLiteral("BUENO"), 2);
    const QString vacio = Proyecto(QStringLiteral("Vacio.plm"), QStringLiteral("VACIO"), 2, false);
    OpcionesGenerales o;
    o.tipo = 5;
    LleneProyecto(proyecto_, o, bueno, e_);
    struct Caso {
        QString archivo;
        const char* motivo;
    };
    const Caso casos[] = {
        {vacio, "no tiene datos generales"},
        {QString(), "no ha sido guardado"},
        {dir_.filePath(QStringLiteral("NoExiste.plm")), "no ha sido guardado"},
    };
    for (const Caso& c : casos) {
        try {
            LleneProyecto(proyecto_, o, c.archivo, e_);
            ADD_FAILURE() << c.motivo;
        } catch (const ErrorReporte& err) {
            EXPECT_EQ(err.Numero(), ErrorRellenoTablas);
            EXPECT_TRUE(err.Descripcion().contains(QString::fromUtf8(c.motivo))) << err.Descripcion().toStdString();
        }
        EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT Proyecto FROM DatosGenerales")), QStringList{QStringLiteral("BUENO")});
        EXPECT_EQ(Filas(proyecto_, QStringLiteral("SELECT count(*) FROM DatosRamales")), QStringList{QStringLiteral("2")});
    }
}

// The picture variants carry their pictures in every format that can hold
// them: the HTML page links picture files written beside it, the rich
// text embeds them, the workbook has each beside its row.
TEST_F(ReportesGenerales, VarianteConImagenesLasLlevaEnHtmlRtfYHoja) {
    OpcionesGenerales o;
    o.tipo = 3;
    LleneCatalogo(trabajo_, o, e_);
    const QString catalogo = Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
    auto r = Reporte::Abrir(RutaPlantilla(QStringLiteral("BDPiezasFoto.rpt")));
    r->UbicarTablas(catalogo);
    r->UbicarTabla(QStringLiteral("DatosGenerales"), trabajo_);
    int imagenes = 0;
    for (const Pagina& pg : r->Paginas().paginas)
        for (const Trazo& t : pg.trazos)
            if (t.clase == Trazo::Clase::Imagen && !t.imagen.isNull()) ++imagenes;
    ASSERT_GT(imagenes, 10);

    auto lea = [](const QString& ruta) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        return f.readAll();
    };

    // HTML: one <img> per picture, each a file beside the page that reads as a picture.
    const QString html = dir_.filePath(QStringLiteral("exportados/piezas con fotos.htm"));
    QDir().mkpath(dir_.filePath(QStringLiteral("exportados")));
    r->Exportar(2, html);
    const QString pagina = QString::fromUtf8(lea(html));
    QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    int enlaces = 0;
    for (auto it = img.globalMatch(pagina); it.hasNext();) {
        const QString src = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
        EXPECT_FALSE(QFileInfo(src).isAbsolute()) << src.toStdString();
        const QImage leida(QFileInfo(html).dir().filePath(src));
        EXPECT_FALSE(leida.isNull()) << src.toStdString();
        ++enlaces;
    }
    EXPECT_EQ(enlaces, imagenes);

    // RTF: every picture embedded (the catalogue's drawings as PNG),
    // readable at its pixel size.
    const QString rtf = dir_.filePath(QStringLiteral("piezas.rtf"));
    r->Exportar(4, rtf);
    const QString texto = QString::fromLatin1(lea(rtf));
    QRegularExpression pict(QStringLiteral("\\{\\\\pict\\\\pngblip\\\\picw(\\d+)\\\\pich(\\d+)\\\\picwgoal\\d+\\\\pichgoal\\d+\\s+([0-9a-f\\s]+)\\}"));
    int embebidas = 0;
    for (auto it = pict.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        const QImage leida = QImage::fromData(QByteArray::fromHex(m.captured(3).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1()));
        EXPECT_EQ(leida.width(), m.captured(1).toInt());
        EXPECT_EQ(leida.height(), m.captured(2).toInt());
        ++embebidas;
    }
    EXPECT_EQ(embebidas, imagenes);

    // Workbook: each picture anchored in a row that holds its fixture's key
    // and name, read with openpyxl and the file's own drawing part.
    const QString libro = dir_.filePath(QStringLiteral("piezas.xlsx"));
    r->Exportar(3, libro);
    static const QString guion = QStringLiteral(
        "import sys, zipfile, re, openpyxl\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "media = [n for n in z.namelist() if n.startswith('xl/media/')]\n"
        "assert media and all(z.read(n)[:8] == b'\\x89PNG\\r\\n\\x1a\\n' for n in media)\n"
        "d = z.read('xl/drawings/drawing1.xml').decode()\n"
        "for a in re.findall(r'<xdr:from><xdr:col>(\\d+)</xdr:col>.*?<xdr:row>(\\d+)</xdr:row>', d):\n"
        "    fila = int(a[1]) + 1\n"
        "    textos = [str(c.value) for c in ws[fila] if c.value is not None]\n"
        "    print('%d|%d|%s' % (fila, len(textos), ' / '.join(textos)))\n");
    int codigo = -1;
    const QStringList anclas = orv::pruebas::LineasDePython(guion, libro, &codigo);
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(anclas.size(), imagenes);
    for (const QString& a : anclas) EXPECT_GE(a.section(QLatin1Char('|'), 1, 1).toInt(), 2) << a.toStdString();
}

// The workbook shows every text whole, as the page prints it: a text wider
// than its columns in the workbook's font either has its column widened
// (a fixture's name, a heading) or wraps in a row tall enough for its lines
// (the project and location lines over the table).  Read with openpyxl;
// a text's width is taken as one column unit a letter, 1.3 a capital, at
// the workbook's 11 points, and a line as 15 points tall, both in
// proportion to the cell's own size (the sheet keeps the page's sizes).
TEST_F(ReportesGenerales, LaHojaMuestraCadaTextoEntero) {
    const QString ruta = Proyecto(QStringLiteral("Textos.plm"),
                                  QStringLiteral("Sede Administrativa de la Gerencia de Servicios Generales y Conserjería"), 3);
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET Ubicacion = ?1"),
                               {QStringLiteral("Avenida Francisco de Miranda, Los Palos Grandes, Caracas")}));
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosPiezas SET Pieza = 'SALA DE BAÑO COMPLETA' WHERE Ramal = 1")));
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosPiezas SET Pieza = 'URINARIO DE VÁLVULA FLUXÓMETRO' WHERE Ramal = 2")));
    }
    auto r = ReporteDeFotos(ruta);
    const QString libro = dir_.filePath(QStringLiteral("textos.xlsx"));
    r->Exportar(3, libro);
    static const QString guion = QStringLiteral(
        "import sys, math, openpyxl\n"
        "from openpyxl.utils import get_column_letter\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "def ancho(col):\n"
        "    d = ws.column_dimensions.get(get_column_letter(col))\n"
        "    return d.width if d is not None and d.width else 8.43\n"
        "tramos = {}\n"
        "for m in ws.merged_cells.ranges:\n"
        "    tramos[(m.min_row, m.min_col)] = sum(ancho(c) for c in range(m.min_col, m.max_col + 1))\n"
        "for fila in ws.iter_rows():\n"
        "    for c in fila:\n"
        "        if not isinstance(c.value, str):\n"
        "            continue\n"
        "        tramo = tramos.get((c.row, c.column), ancho(c.column))\n"
        "        escala = (c.font.sz or 11) / 11.0\n"
        "        lineas = 0\n"
        "        for l in c.value.split('\\n'):\n"
        "            largo = escala * sum(1.3 if x.isupper() else 1.0 for x in l)\n"
        "            lineas += max(1, math.ceil(largo / tramo)) if c.alignment.wrap_text else (1 if largo <= tramo else 0)\n"
        "        alto = ws.row_dimensions[c.row].height or 15\n"
        "        entero = lineas > 0 and alto >= 15 * escala * lineas - 0.5\n"
        "        print('%s|%s|%d|%.1f|%.1f|%d' % (c.value.replace('\\n', ' / '), c.coordinate, entero, tramo, alto,\n"
        "                                     bool(c.alignment.wrap_text)))\n");
    int codigo = -1;
    const QStringList celdas = orv::pruebas::LineasDePython(guion, libro, &codigo);
    ASSERT_EQ(codigo, 0);
    for (const QString& c : celdas) EXPECT_EQ(c.section(QLatin1Char('|'), 2, 2), QStringLiteral("1")) << c.toStdString();
    const QString todo = celdas.join(QLatin1Char('\n'));
    for (const char* largo : {"Conserjería", "Caracas", "SALA DE BAÑO COMPLETA", "URINARIO DE VÁLVULA FLUXÓMETRO", "Pieza Sanitaria"})
        EXPECT_TRUE(todo.contains(QString::fromUtf8(largo))) << largo << "\n" << todo.toStdString();
}
