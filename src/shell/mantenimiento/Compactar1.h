// Compactar1.h — the maintenance screen "Reparar y Compactar Archivos de
// Obras o Base Datos": a folder tree, the database files of the chosen
// folder (projects, town networks, the catalogue), and a run that checks
// and compacts every selected file in place (CompactacionArchivos.h).
//
// RegistreCompactar1() plugs the screen into the main window's command
// table ("Compactar1") and hands CompactarBase's failures to MostrarMensaje.
#pragma once

#include <QDialog>
#include <QString>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;
class QFileSystemModel;

namespace orv {

class CarpetaEnArbol;

class OrvToolTip;

class Compactar1 : public PantallaModal {
    Q_OBJECT
public:
    explicit Compactar1(QWidget* padre = nullptr);

    QGroupBox* LSFrame1;
    QTreeView* FolderView1;
    QListWidget* FileView1;
    QWidget* LSPanel1;
    QPushButton* SSCommand1;   // select all
    QPushButton* LSButton1;    // clear all
    QPushButton* Command2;     // accept
    QPushButton* Command1;     // cancel
    QProgressBar* ProgressBar1;
    QLabel* LSLabel1;
    OrvToolTip* Tip1;

    QString CarpetaActual;
    // Progress values shown during the last run, one per selected file.
    QList<double> AvancesMostrados;
    int ArchivosReemplazados = 0;

    void MuestreCarpeta(const QString& carpeta);   // as a click in the tree
    void Aceptar();                                // Command2

private:
    void RecargueLista();
    QFileSystemModel* carpetas_;
    CarpetaEnArbol* enArbol_;   // the tree follows the folder shown
};

// "¡Se Repararon Y Compactaron ( n ) Archivos con Exito!"
QString MensajeFinCompactacion(int reemplazados);

// The command of the main window and the failure notice of CompactarBase.
void RegistreCompactar1();

}  // namespace orv
