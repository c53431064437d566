/*
 * Shows the interfaces of the viewer's own interface manager as a coloured list, with a details
 * box for the one selected. The manager's signals add rows and repaint them. Selecting a row
 * stores its interface pointer in m_selected, and showDetails reads that interface anew on each
 * call, so the box follows every rescan. The rows and m_selected point into the manager's
 * interfaces.
 */
#include "ifViewer.h"

#include "LumoIcons.h"
#include "LumoPrompt.h"
#include "ifItem.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHostInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

ifViewer::ifViewer(QWidget *parent, IfPlatform *platform) : QWidget(parent), m_manager(nullptr, platform)
{
    QVBoxLayout *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    layout->addWidget(m_title);
    m_list = new QListWidget(this);
    layout->addWidget(m_list);

    m_details = new QGroupBox(this);
    QGridLayout *grid = new QGridLayout(m_details);
    m_stateCaption = new QLabel(m_details);
    m_state = new QLabel(QStringLiteral("????"), m_details);
    m_state->setAutoFillBackground(true);
    m_addressCaption = new QLabel(m_details);
    m_address = new QLabel(QStringLiteral("????"), m_details);
    m_mediumCaption = new QLabel(m_details);
    m_medium = new QLabel(m_details);
    m_internet = new QLabel(m_details);
    m_icon = new QLabel(m_details);
    m_icon->setMinimumSize(32, 32);
    m_internetButton = new QPushButton(getIcon(LumoIcon::Internet, false), QStringLiteral("Internet"), m_details);
    grid->addWidget(m_stateCaption, 0, 0);
    grid->addWidget(m_state, 0, 1);
    grid->addWidget(m_addressCaption, 0, 2);
    grid->addWidget(m_address, 0, 3);
    grid->addWidget(m_mediumCaption, 1, 0);
    grid->addWidget(m_medium, 1, 1);
    grid->addWidget(m_internet, 1, 3);
    grid->addWidget(m_icon, 2, 1);
    grid->addWidget(m_internetButton, 2, 3);
    layout->addWidget(m_details);
    connect(m_internetButton, &QPushButton::clicked, this, &ifViewer::checkInternet);

    // The captions are set before anything is selected; showDetails then returns early and only
    // repaints the empty list.
    languageChanged();

    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current, QListWidgetItem *) { detailSelect(current); });
    connect(&m_manager, &IfManager::newIface, this, &ifViewer::newIface);
    connect(&m_manager, &IfManager::ifUp, this, &ifViewer::ifUp);
    connect(&m_manager, &IfManager::ifDown, this, &ifViewer::ifDown);
    connect(&m_manager, &IfManager::rescaned, this, &ifViewer::showDetails);

    // Rows are only ever added by newIface, so every connection above has to exist before this
    // first rescan.
    m_manager.rescan();
    // Clears any current row, so no interface is selected at start. The details keep their
    // placeholder text until the user picks a row.
    m_list->setCurrentRow(-1);
}

ifViewer::~ifViewer()
{
    // The rows point into the manager's interfaces; they go first.
    m_list->clear();
}

void ifViewer::languageChanged()
{
    // The local host name is read again with every language change.
    m_title->setText(tr("Netzwerkinterface") + QStringLiteral("@") + QHostInfo::localHostName());
    m_stateCaption->setText(tr("Status:"));
    m_addressCaption->setText(tr("IP Adresse:"));
    m_mediumCaption->setText(tr("Medium:"));
    showDetails();
}

void ifViewer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChanged();
    QWidget::changeEvent(event);
}

// The constructor puts the row into the list, which owns it.
void ifViewer::newIface(const ExtendedNetworkInterface *iface) { new ifItem(m_list, iface); }

void ifViewer::ifUp(const ExtendedNetworkInterface *iface)
{
    qDebug() << iface->name() << "went up";
    // Rows read their interface's state when painted, so repainting the viewport recolours them.
    // The details box is not refreshed here.
    m_list->viewport()->update();
}

void ifViewer::ifDown(const ExtendedNetworkInterface *iface)
{
    qDebug() << iface->name() << "went DOWN";
    m_list->viewport()->update();
}

void ifViewer::detailSelect(QListWidgetItem *item)
{
    // A null item, when there is no current row, clears the selection. The cast holds because
    // newIface is the only code that adds rows, and each of them is an ifItem.
    const ifItem *row = static_cast<const ifItem *>(item);
    m_selected = row ? row->interface() : nullptr;
    showDetails();
}

void ifViewer::showDetails()
{
    // Repaints the rows even without a selection, so rescans and language changes recolour the
    // list.
    m_list->viewport()->update();
    if (!m_selected)
        return;
    const ExtendedNetworkInterface *iface = m_selected;
    m_details->setTitle(iface->humanReadableName());
    m_icon->clear();

    // Type 1 and types 4 to 6 get only a state text and no icon. Any other type first gets the
    // error icon. That icon is replaced by the wired one for type 2, or the wireless one
    // otherwise, but only when the interface is suitable.
    const int type = iface->type();
    if (type == 1) {
        m_state->setText(tr("nur LOCAL"));
    } else if (type == 4 || type == 5 || type == 6) {
        m_state->setText(tr("ungeeignet"));
    } else {
        m_icon->setPixmap(QIcon::fromTheme(QStringLiteral("network-error")).pixmap(32, 32));
        if (iface->isSuitable()) {
            m_state->setText(tr("Aktive"));
            const QString name = type == 2 ? QStringLiteral("network-wired") : QStringLiteral("network-wireless");
            m_icon->setPixmap(QIcon::fromTheme(name).pixmap(32, 32));
        } else if (iface->isConnected()) {
            m_state->setText(tr("KEIN multicast"));
        } else {
            m_state->setText(tr("nicht verbunden"));
        }
    }

    const QHostAddress ip = iface->ipv4Address();
    // A null address leaves the field empty instead of showing the placeholder.
    m_address->setText(ip.isNull() ? QString() : ip.toString());
    m_medium->setText(iface->typeName());
    // The mark appears only for the interface the manager returns as its default one, compared by
    // pointer.
    m_internet->setText(iface == m_manager.defaultInterface() ? QStringLiteral("Internet connected") : QString());
}

void ifViewer::checkInternet()
{
    QString report;
    // The manager fills the report text, with 5000 passed as the limit. The report is then shown
    // in an information box.
    m_manager.checkInternet(report, 5000);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Internet"), report, QMessageBox::Ok, this);
    LumoPrompt::ask(&box);
}
