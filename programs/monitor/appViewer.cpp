#include "appViewer.h"

#include "LumoPrompt.h"
#include "NetPacket.h"
#include "QuarnNetIo.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The station list asks for room for all three columns (and a host name of
// usual length), so the monitor shows area, program and computer at first
// sight instead of hiding the computer behind a horizontal scroll bar.
class StationTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    QSize sizeHint() const override
    {
        QSize hint = QTreeWidget::sizeHint();
        int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < columnCount(); ++c) {
            int column = qMax(header()->sectionSizeHint(c), sizeHintForColumn(c));
            // The computer column, last, also fits a host name of usual length.
            if (c == columnCount() - 1)
                column = qMax(column, fontMetrics().averageCharWidth() * 16);
            width += column;
        }
        hint.setWidth(qMax(hint.width(), width));
        return hint;
    }
};

} // namespace

appViewer::appViewer(QWidget *parent, QuarnNetIo *transport) : QWidget(parent), m_transport(transport)
{
    QVBoxLayout *layout = new QVBoxLayout(this);
    QHBoxLayout *row = new QHBoxLayout();
    m_title = new QLabel(QString(), this);
    m_count = new QLabel(QStringLiteral("0"), this);
    row->addWidget(m_title);
    row->addWidget(m_count);
    row->addStretch();
    layout->addLayout(row);

    m_tree = new StationTree(this);
    m_tree->setColumnCount(3);
    m_tree->setRootIsDecorated(false);
    m_tree->setSortingEnabled(true);
    layout->addWidget(m_tree);

    if (!m_transport) {
        m_transport = new QuarnNetIo(Spaeher, 0, 0);
        m_ownsTransport = true;
        m_transport->startNetIo();
    }

    connect(m_transport, &QuarnNetIo::newApp, this, &appViewer::newApp);
    connect(m_transport, &QuarnNetIo::appLost, this, &appViewer::appLost);
    connect(m_transport, &QuarnNetIo::Warning, this, &appViewer::Warning);

    languageChanged();
    appDetails();
}

appViewer::~appViewer()
{
    if (m_ownsTransport)
        delete m_transport;
}

void appViewer::languageChanged()
{
    m_tree->setHeaderLabels(QStringList() << tr("Fläche") << tr("    Programm   ") << tr("Rechner"));
    for (int c = 0; c < m_tree->columnCount(); ++c)
        m_tree->resizeColumnToContents(c);
    m_title->setText(tr("gefundene Quarn Komponenten:"));
}

void appViewer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChanged();
    QWidget::changeEvent(event);
}

void appViewer::appDetails()
{
    m_tree->clear();
    const QList<AppLocation> stations = m_transport->apps();
    for (const AppLocation &app : stations) {
        QTreeWidgetItem *item = new QTreeWidgetItem(m_tree, StationItemType);
        // The monitor and programs without an address have no area.
        if (app.address.kind != Spaeher)
            item->setText(0, QString::number(app.address.Flaeche));
        item->setText(1, QString::fromLatin1(app.address.typeName()));
        // Plain item text: a host name from the network is never read as markup.
        item->setText(2, QString::fromUtf8(app.host, int(qstrnlen(app.host, sizeof app.host))));
        item->setTextAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    m_count->setText(QString::number(stations.size()));
    // Long host names stay readable.
    for (int c = 0; c < m_tree->columnCount(); ++c)
        m_tree->resizeColumnToContents(c);
    m_tree->updateGeometry();
}

void appViewer::newApp(const AppLocation &) { appDetails(); }

void appViewer::appLost(const AppLocation &app)
{
    qDebug("app %d.%d.%d at '%s' lost!!!", app.address.kind, app.address.Flaeche, app.address.number,
           netLogText(app.host).constData());
    appDetails();
}

void appViewer::Warning(const QString &text)
{
    if (m_warningOpen)
        return;
    m_warningOpen = true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("NetIoWarning"), text, QMessageBox::Ok);
    LumoPrompt::ask(&box);
    m_warningOpen = false;
}
