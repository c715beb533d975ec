// Herramientas.h — the toolbar and menu control of a main window: tools
// addressed by string identifiers, menus that are tools themselves, a menu
// bar and button bars built from them, and one click signal for all.
//
// A tool is one QAction: when it stands in several menus and on a button
// bar, enabling or hiding it acts everywhere at once.  A menu is a tool too
// (its QMenu's menu action), so hiding a menu's identifier hides the menu.
// Separators on a button bar that would stand next to each other, or at an
// end, because the tools between them are hidden, are hidden as well.
#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace orv {

class RegistroHerramientas : public QObject {
    Q_OBJECT
public:
    explicit RegistroHerramientas(QObject* padre = nullptr);

    // A command tool; a second call with the same identifier returns the same tool.
    QAction* Herramienta(const QString& id, const QString& titulo, const QString& ayuda = {},
                         const QIcon& icono = {});
    // A menu tool and its items: item identifiers in order, "/" for a separator.
    QMenu* Menu(const QString& id, const QString& titulo, const QStringList& elementos);
    // The menu bar with the given menus, in order.
    void LlenarBarraMenu(QMenuBar* barra, const QStringList& menus);
    // A button bar with the given tools in order, "/" for a separator.
    void LlenarBarraBotones(QToolBar* barra, const QStringList& elementos);

    QAction* Accion(const QString& id) const;   // nullptr for an unknown identifier
    QMenu* MenuDe(const QString& id) const;
    bool Existe(const QString& id) const { return acciones_.contains(id); }
    QStringList Identificadores() const;

    void Visible(const QString& id, bool visible);
    bool EsVisible(const QString& id) const;
    void Habilitado(const QString& id, bool habilitado);
    bool EstaHabilitado(const QString& id) const;

    // Clicks a tool as the user would (nothing for a hidden or disabled one).
    void Pulsar(const QString& id);

signals:
    // The one click event: the identifier of the tool clicked.
    void ToolClick(const QString& id);

private:
    void OrdenarSeparadores();

    QHash<QString, QAction*> acciones_;
    QHash<QString, QMenu*> menus_;
    QList<QToolBar*> barras_;
};

}  // namespace orv
