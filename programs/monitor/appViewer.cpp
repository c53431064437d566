#include "appViewer.h"

#include "LumoPrompt.h"
#include "LumoTools.h"
#include "NetPacket.h"
#include "QuarnNetIo.h"

#include <QCollator>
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

// The host name as every station reads it: UTF-8, or Latin-1 from an older
// sender, without a character its sender cut in half at the field's end.
QString hostText(const AppLocation &app)
{
    static_assert(sizeof app.host == QuarnNet::HostSize, "the host field of the packets");
    QString host;
    return fromCString(host, app.host, QuarnNet::HostSize);
}

// Host names sort as the user's language sorts them; the collation key is
// made once per row, so sorting a long list compares bytes, not texts.
QCollatorSortKey hostSortKey(const QString &host)
{
    static const QCollator collator;
    return collator.sortKey(host);
}

// Areas and kinds sort by their numbers ("9" before "15"); whatever the
// sorted column leaves equal is ordered by the other columns, so the list
// keeps one order.
class StationItem : public QTreeWidgetItem {
public:
    // The host name is read once, for the cell and for its sort key.
    explicit StationItem(const AppLocation &app) : StationItem(app, hostText(app)) {}
    StationItem(const AppLocation &app, const QString &host)
        : QTreeWidgetItem(appViewer::StationItemType),
          // No area sorts before area 0: the monitor and programs without
          // an address have none.
          m_area(app.address.kind == Spaeher ? -1 : int(app.address.Flaeche)),
          m_kind(app.address.kind * 256 + app.address.number), m_host(hostSortKey(host))
    {
        const QuarnAddress &a = app.address;
        if (a.kind != Spaeher)
            setText(0, QString::number(a.Flaeche));
        setText(1, QString::fromLatin1(a.typeName()));
        // Plain item text: a host name from the network is never read as markup.
        setText(2, host);
        setTextAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
    }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        if (other.type() != appViewer::StationItemType)
            return QTreeWidgetItem::operator<(other);
        const StationItem &o = static_cast<const StationItem &>(other);
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        auto host = [&]() { return m_host.compare(o.m_host); };
        switch (column) {
        case 1:
            if (m_kind != o.m_kind)
                return m_kind < o.m_kind;
            if (m_area != o.m_area)
                return m_area < o.m_area;
            return host() < 0;
        case 2: {
            const int h = host();
            if (h != 0)
                return h < 0;
            return std::make_tuple(m_area, m_kind) < std::make_tuple(o.m_area, o.m_kind);
        }
        default:
            if (m_area != o.m_area)
                return m_area < o.m_area;
            if (m_kind != o.m_kind)
                return m_kind < o.m_kind;
            return host() < 0;
        }
    }

    // The width each cell needs, measured once when the row is shown.
    int width[3] = {0, 0, 0};

private:
    int m_area;
    int m_kind;
    QCollatorSortKey m_host;
};

} // namespace

// The station list keeps the width each column's contents need up to date
// row by row: a new station measures its own three cells, a lost one takes
// its widths away, and nothing measures every row again. The columns fit
// their contents, and the list asks for room for all three, so the monitor
// shows area, program and computer at first sight instead of hiding the
// computer behind a horizontal scroll bar.
class StationTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    void rowAdded(StationItem *item)
    {
        ensurePolished();
        const QStyleOptionViewItem option = viewOptions();
        for (int c = 0; c < Columns; ++c) {
            const QModelIndex index = indexFromItem(item, c);
            item->width[c] = itemDelegate(index)->sizeHint(option, index).width();
            ++m_widths[c][item->width[c]];
        }
    }

    void rowRemoved(const StationItem *item)
    {
        for (int c = 0; c < Columns; ++c) {
            auto it = m_widths[c].find(item->width[c]);
            if (it != m_widths[c].end() && --it.value() <= 0)
                m_widths[c].erase(it);
        }
    }

    void rowsCleared()
    {
        for (auto &widths : m_widths)
            widths.clear();
    }

    // Widest cell of the column, 0 without rows.
    int contentWidth(int column) const { return m_widths[column].isEmpty() ? 0 : m_widths[column].lastKey(); }

    // Every column as wide as its widest cell or its header, whichever is wider.
    void fitColumns()
    {
        for (int c = 0; c < Columns; ++c)
            header()->resizeSection(c, qMax(contentWidth(c), header()->sectionSizeHint(c)));
    }

    QSize sizeHint() const override
    {
        QSize hint = QTreeWidget::sizeHint();
        int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < Columns; ++c) {
            int column = qMax(header()->sectionSizeHint(c), contentWidth(c));
            // The computer column, last, also fits a host name of usual length.
            if (c == Columns - 1)
                column = qMax(column, fontMetrics().averageCharWidth() * 16);
            width += column;
        }
        hint.setWidth(qMax(hint.width(), width));
        return hint;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QTreeWidget::changeEvent(event);
        if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange)
            return;
        // Another font or style measures every cell anew.
        rowsCleared();
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (topLevelItem(i)->type() == appViewer::StationItemType)
                rowAdded(static_cast<StationItem *>(topLevelItem(i)));
        fitColumns();
    }

private:
    static constexpr int Columns = 3;
    // Per column: how many cells need each width.
    QMap<int, int> m_widths[Columns];
};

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
    m_tree->setUniformRowHeights(true);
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

QTreeWidget *appViewer::tree() const { return m_tree; }

appViewer::~appViewer()
{
    if (m_ownsTransport)
        delete m_transport;
}

void appViewer::languageChanged()
{
    m_tree->setHeaderLabels(QStringList() << tr("Fläche") << tr("    Programm   ") << tr("Rechner"));
    m_tree->fitColumns();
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
    m_tree->rowAdded(item);
    m_rows.insert(key, item);
}

void appViewer::appDetails()
{
    m_batch.stop();
    m_changes.clear();
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    m_tree->rowsCleared();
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
            m_tree->rowRemoved(static_cast<StationItem *>(item));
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
    m_tree->fitColumns();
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
