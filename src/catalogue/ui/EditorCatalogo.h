// EditorCatalogo.h — the catalogue entry editors NewPieza (fixtures) and
// NewConexion (fittings): one entry at a time, the scroll bar walking the
// table in key order, "Crear" for a new entry, "Salvar" writing it.
//
// The editor works on the recordset its browse screen left open; position n
// of the scroll bar is record n and row n of the browse grid.  A save keeps
// the edits on screen and the modified flag raised until the write has
// succeeded: a duplicate key (also when an existing entry is re-keyed), a
// key outside 1..10000 or a failed write is reported and nothing is lost.
// After a save that places an entry elsewhere in key order (a new or
// re-keyed entry) the browse grid is filled again, so that its rows keep
// showing the records at their positions.
#pragma once

#include "catalogue/Catalogo.h"

#include <QDialog>

#include <cstdint>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class OrvDouble;
class OrvLong;
class OrvPicture;
class OrvToolTip;
class OrvVScroll;
class PantallaCatalogo;

class EditorCatalogo : public PantallaModal {
    Q_OBJECT
public:
    EditorCatalogo(TablaCatalogo tabla, PantallaCatalogo* navegador, QWidget* padre = nullptr,
                   EstadoBasesDatos& bases = BasesDatos());

    QGroupBox* Frame1;
    OrvLong* LongInteger1;    // Clave
    QLineEdit* Text1;         // Nombre
    QGroupBox* Frame2;        // fixtures: "Piezas de Uso Privado"; fittings: "Longitud Equivalemte"
    QGroupBox* Frame3;        // fixtures: "Piezas de Uso Público" (fittings: none)
    OrvDouble* Double1;
    OrvDouble* Double2 = nullptr;
    OrvDouble* Double3 = nullptr;
    OrvDouble* Double4 = nullptr;
    QLabel* LSLabel2 = nullptr;   // fittings: "Automático"
    OrvPicture* Picture1;
    QPushButton* LSButton7;   // attach picture
    QPushButton* LSButton6;   // remove picture
    QPushButton* LSButton5;   // export picture
    QPushButton* LSButton3;   // Crear
    QPushButton* LSButton2;   // Salvar
    QPushButton* LSButton1;   // Retorno
    OrvVScroll* VScroll1;
    OrvToolTip* Tip1;

    bool NuevoRegistro = false;
    bool DatosModificados = false;
    std::uint8_t MoviendoBarra = 0;

    TablaCatalogo Tabla() const { return tabla_; }

    // Shows the record at the scroll bar's value.
    void ColoquePantalla();
    // Writes the entry (SalvarPieza / SalvarConexion).  True when it was
    // written; otherwise the reason was shown and the editor keeps its data.
    bool SalvarEntrada();

    // Whether the entry has a picture as the editor shows it (attached,
    // removed, or the stored one unless it could not be read).
    bool TieneFoto() const;
    // The stored picture has been read (or there is none).
    bool FotoLlego() const { return fotoLlego_ || fotoCambiada_; }

    void Crear();
    void Salvar();
    void AnexarImagen();
    void QuitarImagen();
    void ExportarImagen();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Recordset& Registros() const;
    // The save question; false when the caller must stay (Cancelar, or Sí
    // with a save that did not go through).
    bool PreguntaSalvar();
    // The key box as typed: false (with its message) when it is no key.
    bool ClaveValida(bool conMensaje);
    void AntesDeMover(int nuevo, bool& cancelar);
    void AlMover(int valor);
    QString Texto(const char* pieza, const char* conexion) const;

    // The view shows `foto` (the stored picture), read where it lies.
    void MuestreFotoArchivo(const FotoDiferida& foto);
    // The picture attached or removed (null) in the editor.
    void CambieFoto(const QImage& imagen);
    // The whole picture as it would be saved, read now when it is the stored one.
    QImage FotoCompleta() const;

    // The stored picture of the entry shown and what became of it: the view
    // holds only its thumbnail; once attached or removed, the view holds
    // the new picture itself.
    FotoDiferida fotoArchivo_;
    std::shared_ptr<PedidoFoto> pedidoFoto_;
    bool fotoCambiada_ = false;
    bool fotoIlegible_ = false;
    bool fotoLlego_ = true;

    TablaCatalogo tabla_;
    PantallaCatalogo* navegador_;
    EstadoBasesDatos& bases_;
    bool llenando_ = false;
    bool preguntandoAlMover_ = false;
};

class NewPieza : public EditorCatalogo {
    Q_OBJECT
public:
    explicit NewPieza(PantallaCatalogo* navegador = nullptr, QWidget* padre = nullptr,
                      EstadoBasesDatos& bases = BasesDatos())
        : EditorCatalogo(TablaCatalogo::Piezas, navegador, padre, bases) {}
    bool SalvarPieza() { return SalvarEntrada(); }
};

class NewConexion : public EditorCatalogo {
    Q_OBJECT
public:
    explicit NewConexion(PantallaCatalogo* navegador = nullptr, QWidget* padre = nullptr,
                         EstadoBasesDatos& bases = BasesDatos())
        : EditorCatalogo(TablaCatalogo::Conexiones, navegador, padre, bases) {}
    bool SalvarConexion() { return SalvarEntrada(); }
};

}  // namespace orv
