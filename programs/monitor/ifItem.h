#pragma once

// One row of the interface list; it paints its colour from the interface's
// current state, so a row follows its interface up and down without updates.

#include <QListWidgetItem>

class ExtendedNetworkInterface;

class ifItem : public QListWidgetItem {
public:
    // The interface belongs to the viewer's interface manager, which never
    // drops one.
    ifItem(QListWidget *list, const ExtendedNetworkInterface *iface);

    const ExtendedNetworkInterface *interface() const { return m_iface; }

    QVariant data(int role) const override;

private:
    const ExtendedNetworkInterface *m_iface;
};
