/*
 * Each row computes its text and background on every data() request from the interface it points
 * to. A repaint of the list is therefore enough to show a changed state.
 */
#include "ifItem.h"

#include "IfManager.h"

#include <QBrush>
#include <QColor>

ifItem::ifItem(QListWidget *list, const ExtendedNetworkInterface *iface) : QListWidgetItem(list), m_iface(iface) {}

QVariant ifItem::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QStringLiteral("> %1 <").arg(m_iface->humanReadableName());
    // The checks run in order. A disconnected interface is red even if it is loopback, a loopback
    // is yellow before its suitability is asked, and a connected but unsuitable one is red too.
    case Qt::BackgroundRole: {
        QColor colour;
        if (!m_iface->isConnected())
            colour = QColor(QStringLiteral("#Ff4040"));
        else if (m_iface->isLoopback())
            colour = QColor(QStringLiteral("yellow"));
        else if (m_iface->isSuitable())
            colour = QColor(QStringLiteral("#00E900"));
        else
            colour = QColor(QStringLiteral("#Ff4040"));
        return QBrush(colour.lighter(150));
    }
    default: return QListWidgetItem::data(role);
    }
}
