// Herramientas.cpp — tools by identifier, menus, bars and one click signal.
#include "Herramientas.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace orv {

// Keeps the tools in a hash by identifier and hands the same action to menus and bars. Tools must
// be registered before the menus that list them, and both before the bars, because an identifier
// not yet known is skipped silently. Clicks by the user and by Pulsar both leave through
// ToolClick.
RegistroHerramientas::RegistroHerramientas(QObject* padre) : QObject(padre) {}

QAction* RegistroHerramientas::Herramienta(const QString& id, const QString& titulo, const QString& ayuda,
                                          const QIcon& icono) {
    // The first registration wins: a later title, help text or icon for the same identifier is
    // ignored.
    if (QAction* a = acciones_.value(id)) return a;
    auto* a = new QAction(icono, titulo, this);
    a->setObjectName(id);
    // Without help text the tip is the title less its mnemonic marks, so "&Abrir" gives "Abrir".
    a->setToolTip(ayuda.isEmpty() ? QString(titulo).remove(QLatin1Char('&')) : ayuda);
    a->setStatusTip(ayuda.trimmed());
    connect(a, &QAction::triggered, this, [this, id] { emit ToolClick(id); });
    acciones_.insert(id, a);
    return a;
}

QMenu* RegistroHerramientas::Menu(const QString& id, const QString& titulo, const QStringList& elementos) {
    QMenu* m = menus_.value(id);
    if (!m) {
        m = new QMenu(titulo);
        m->setObjectName(id);
        m->menuAction()->setObjectName(id);
        m->setToolTipsVisible(true);
        menus_.insert(id, m);
        // Sharing the tools' hash lets a menu be an item of another menu and be hidden or disabled
        // by its identifier.
        acciones_.insert(id, m->menuAction());
        // The menu is created without a parent widget, so its deletion is tied to the end of the
        // registry.
        connect(this, &QObject::destroyed, m, &QObject::deleteLater);
    }
    // A second call for the same menu appends its items after those already there.
    for (const QString& e : elementos) {
        if (e == QLatin1String("/")) {
            m->addSeparator();
        } else if (QAction* a = acciones_.value(e)) {
            m->addAction(a);
        }
    }
    return m;
}

void RegistroHerramientas::LlenarBarraMenu(QMenuBar* barra, const QStringList& menus) {
    for (const QString& id : menus) {
        if (QMenu* m = menus_.value(id)) barra->addMenu(m);
    }
}

void RegistroHerramientas::LlenarBarraBotones(QToolBar* barra, const QStringList& elementos) {
    for (const QString& e : elementos) {
        if (e == QLatin1String("/")) {
            barra->addSeparator();
        } else if (QAction* a = acciones_.value(e)) {
            barra->addAction(a);
        }
    }
    // The bar is remembered, not owned: it must outlive later calls that hide or show tools.
    barras_ << barra;
    OrdenarSeparadores();
}

QAction* RegistroHerramientas::Accion(const QString& id) const { return acciones_.value(id); }
QMenu* RegistroHerramientas::MenuDe(const QString& id) const { return menus_.value(id); }

QStringList RegistroHerramientas::Identificadores() const {
    QStringList l = acciones_.keys();
    l.sort();
    return l;
}

void RegistroHerramientas::Visible(const QString& id, bool visible) {
    if (QAction* a = acciones_.value(id)) {
        a->setVisible(visible);
        OrdenarSeparadores();
    }
}

bool RegistroHerramientas::EsVisible(const QString& id) const {
    QAction* a = acciones_.value(id);
    return a && a->isVisible();
}

void RegistroHerramientas::Habilitado(const QString& id, bool habilitado) {
    if (QAction* a = acciones_.value(id)) a->setEnabled(habilitado);
}

bool RegistroHerramientas::EstaHabilitado(const QString& id) const {
    QAction* a = acciones_.value(id);
    return a && a->isEnabled();
}

void RegistroHerramientas::Pulsar(const QString& id) {
    QAction* a = acciones_.value(id);
    if (a && a->isVisible() && a->isEnabled() && !a->menu()) a->trigger();
}

void RegistroHerramientas::OrdenarSeparadores() {
    for (QToolBar* barra : barras_) {
        QAction* pendiente = nullptr;
        bool hayVisible = false;
        // A separator is shown only once a visible tool follows it and another came before. With
        // A, /, B hidden, /, C, / the second separator replaces the first as pending and C shows
        // it; the last one finds no tool after it and stays hidden.
        for (QAction* a : barra->actions()) {
            if (a->isSeparator()) {
                a->setVisible(false);
                if (hayVisible) pendiente = a;
                continue;
            }
            if (!a->isVisible()) continue;
            if (pendiente) pendiente->setVisible(true);
            pendiente = nullptr;
            hayVisible = true;
        }
    }
}

}  // namespace orv
