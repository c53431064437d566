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
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

constexpr int SortRole = Qt::UserRole + 1;

// The station list asks for room for all three columns, so the monitor
// shows area, program and computer at first sight instead of hiding the
// computer behind a horizontal scroll bar.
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

// Areas and kinds sort by their numbers ("9" before "15"); whatever the
// sorted column leaves equal is ordered by the other columns, so the list
// keeps one order.
class StationItem : public QTreeWidgetItem {
public:
    StationItem(const AppLocation &app) : QTreeWidgetItem(appViewer::StationItemType)
    {
        const QuarnAddress &a = app.address;
        // The monitor and programs without an address have no area.
        if (a.kind != Spaeher)
            setText(0, QString::number(a.Flaeche));
        setText(1, QString::fromLatin1(a.typeName()));
        // Plain item text: a host name from the network is never read as markup.
        setText(2, QString::fromUtf8(app.host, int(qstrnlen(app.host, sizeof app.host))));
        setTextAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
        // No area sorts before area 0.
        setData(0, SortRole, a.kind == Spaeher ? -1 : int(a.Flaeche));
        setData(1, SortRole, a.kind * 256 + a.number);
    }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const int area = data(0, SortRole).toInt(), otherArea = other.data(0, SortRole).toInt();
        const int kind = data(1, SortRole).toInt(), otherKind = other.data(1, SortRole).toInt();
        const int host = QString::localeAwareCompare(text(2), other.text(2));
        switch (column) {
        case 1: return std::make_tuple(kind, area, host) < std::make_tuple(otherKind, otherArea, 0);
        case 2: return std::make_tuple(host, area, kind) < std::make_tuple(0, otherArea, otherKind);
        default: return std::make_tuple(area, kind, host) < std::make_tuple(otherArea, otherKind, 0);
        }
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
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(m_tree);

    m_batch.setSingleShot(true);
    connect(&m_batch, &QTimer::timeout, this, &appViewer::applyChanges);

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

QByteArray appViewer::rowKey(const AppLocation &app)
{
    const quint16 key = app.address.key();
    QByteArray k(reinterpret_cast<const char *>(&key), sizeof key);
    k.append(app.host, int(qstrnlen(app.host, sizeof app.host)));
    return k;
}

void appViewer::addRow(const AppLocation &app)
{
    const QByteArray key = rowKey(app);
    if (m_rows.contains(key))
        return;
    StationItem *item = new StationItem(app);
    m_tree->addTopLevelItem(item);
    m_rows.insert(key, item);
}

void appViewer::appDetails()
{
    m_batch.stop();
    m_changes.clear();
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    m_rows.clear();
    const QList<AppLocation> stations = m_transport->apps();
    for (const AppLocation &app : stations)
        addRow(app);
    finishUpdate();
}

void appViewer::queue(const AppLocation &app, bool added)
{
    m_changes.append({app, added});
    if (m_batch.isActive())
        return;
    // The first change after a quiet spell is shown at once; those that
    // follow within the batch time wait for it and are shown together.
    const qint64 since = m_lastUpdate.isValid() ? m_lastUpdate.elapsed() : BatchMs;
    if (since >= BatchMs)
        applyChanges();
    else
        m_batch.start(int(BatchMs - since));
}

void appViewer::applyChanges()
{
    if (m_changes.isEmpty())
        return;
    const QVector<Change> changes = std::move(m_changes);
    m_changes.clear();
    m_tree->setUpdatesEnabled(false);
    m_tree->setSortingEnabled(false);
    for (const Change &c : changes) {
        if (c.added) {
            addRow(c.app);
        } else if (QTreeWidgetItem *item = m_rows.take(rowKey(c.app))) {
            delete item;
        }
    }
    finishUpdate();
    m_tree->setUpdatesEnabled(true);
}

void appViewer::finishUpdate()
{
    // Sorted once for all rows of the update.
    m_tree->setSortingEnabled(true);
    m_count->setText(QString::number(m_rows.size()));
    // Whole host names: the columns fit their contents, and the window grows
    // (never beyond the screen) when the list asks for more room.
    for (int c = 0; c < m_tree->columnCount(); ++c)
        m_tree->resizeColumnToContents(c);
    m_tree->updateGeometry();
    QWidget *top = window();
    const int missing = m_tree->sizeHint().width() - m_tree->width();
    if (missing > 0 && top->isVisible() && !(top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        int width = top->width() + missing;
        if (const QScreen *screen = top->screen())
            width = qMin(width, screen->availableGeometry().width());
        if (width > top->width())
            top->resize(width, top->height());
    }
    m_lastUpdate.start();
}

void appViewer::newApp(const AppLocation &app) { queue(app, true); }

void appViewer::appLost(const AppLocation &app)
{
    qDebug("app %d.%d.%d at '%s' lost!!!", app.address.kind, app.address.Flaeche, app.address.number,
           netLogText(app.host).constData());
    queue(app, false);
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
