// ArbolCarpetas.h — a folder tree that shows the folder it is set to.
//
// A QFileSystemModel reads each folder on its own thread after the tree
// shows: the current folder is not there yet when it is set, and every
// folder on the way that comes in moves it down.  CarpetaEnArbol selects
// the folder and keeps it in view until the whole way is read, and again
// each time the tree is shown.
#pragma once

#include <QObject>
#include <QString>

class QFileSystemModel;
class QTreeView;

namespace orv {

class CarpetaEnArbol final : public QObject {
public:
    CarpetaEnArbol(QTreeView* arbol, QFileSystemModel* modelo);
    // Selects `carpeta` in the tree and brings it into view, now and as
    // the folders on its way are read.
    void Fije(const QString& carpeta);
    QString Carpeta() const { return carpeta_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void Vea();
    QTreeView* arbol_;
    QFileSystemModel* modelo_;
    QString carpeta_;
};

}  // namespace orv
