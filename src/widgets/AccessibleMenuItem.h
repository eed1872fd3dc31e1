#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

// What a screen reader reads of a menu item that has a shortcut, the program's own in place of
// Qt's. Qt gives the shortcut as the item's whole key binding ("Ctrl+P"); readers take a binding
// as "access key;key path;shortcut" and speak only the third part, so the items were heard without
// their shortcuts. Here the binding is ";;Ctrl+P", and the rest is read from the item as Qt reads
// it: its caption, place, state and press action.
//
// adopt() gives every such item made from then on this interface (items without a shortcut, and
// the titles of the menu bar, keep Qt's).
class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleMenuItem(QMenu* menu, QAction* action);

    static void adopt();

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};
