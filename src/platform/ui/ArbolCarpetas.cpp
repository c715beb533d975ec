// ArbolCarpetas.cpp — the folder tree that follows its folder.
#include "ArbolCarpetas.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QTimer>
#include <QTreeView>

namespace orv {

CarpetaEnArbol::CarpetaEnArbol(QTreeView* arbol, QFileSystemModel* modelo)
    : QObject(arbol), arbol_(arbol), modelo_(modelo) {
    arbol_->installEventFilter(this);
    // Each folder on the way to the current one that comes in pushes it
    // down: the tree follows it until the whole way is read.
    connect(modelo_, &QFileSystemModel::directoryLoaded, this, [this](const QString& leida) {
        const QString actual = QDir::cleanPath(carpeta_);
        const QString carpeta = QDir::cleanPath(leida);
        if (actual.isEmpty()) return;
        if (actual == carpeta || actual.startsWith(carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/')))
            QTimer::singleShot(0, this, [this] { Vea(); });
    });
}

void CarpetaEnArbol::Fije(const QString& carpeta) {
    carpeta_ = carpeta;
    const QModelIndex i = modelo_->index(carpeta);
    if (i.isValid()) {
        arbol_->setCurrentIndex(i);
        arbol_->expand(i);
    }
    Vea();
}

void CarpetaEnArbol::Vea() {
    const QModelIndex i = modelo_->index(carpeta_);
    if (carpeta_.isEmpty() || !i.isValid() || !arbol_->isVisible()) return;
    if (arbol_->currentIndex() != i) arbol_->setCurrentIndex(i);
    // Shown whole: it stays where it is when it already is.
    if (arbol_->viewport()->rect().contains(arbol_->visualRect(i))) return;
    arbol_->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

bool CarpetaEnArbol::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == arbol_ && (e->type() == QEvent::Show || e->type() == QEvent::Resize))
        QTimer::singleShot(0, this, [this] { Vea(); });
    return QObject::eventFilter(objeto, e);
}

}  // namespace orv
