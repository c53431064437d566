#include "SpaeherMainWindow.h"

#include "StatisticWindow.h"
#include "appViewer.h"
#include "ifViewer.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

SpaeherMainWindow::SpaeherMainWindow(QWidget *parent, const QuarnNetOptions &options) : QFrame(parent)
{
    // The monitor stays a station of kind 0 for its whole run: it claims no
    // address, sends no DATA and decodes no application message.
    m_transport = new QuarnNetIo(Spaeher, 0, 0, options);
    if (!m_transport->startNetIo())
        qDebug("starting NetIO failed");

    QVBoxLayout *layout = new QVBoxLayout(this);
    m_stations = new appViewer(this, m_transport);
    layout->addWidget(m_stations);

    QHBoxLayout *row = new QHBoxLayout();
    m_detailsButton = new QPushButton(this);
    m_statisticButton = new QPushButton(this);
    row->addStretch();
    row->addWidget(m_detailsButton);
    row->addStretch();
    row->addWidget(m_statisticButton);
    row->addStretch();
    layout->addLayout(row);

    m_interfaces = new ifViewer(this, options.platform);
    m_interfaces->hide();
    layout->addWidget(m_interfaces);

    connect(m_detailsButton, &QPushButton::clicked, this, &SpaeherMainWindow::toggleDetails);
    connect(m_statisticButton, &QPushButton::clicked, this, &SpaeherMainWindow::toggleStatistic);

    m_statistic = new StatisticWindow(nullptr, m_transport, options.clock);
    m_statistic->hide();

    languageChanged();
}

SpaeherMainWindow::~SpaeherMainWindow()
{
    // The program leaves its window to process exit; a frame that is
    // deleted (tests, orderly shutdown) takes its top-level statistics window
    // and the transport with it. The station viewer only borrows the
    // transport and lets go of it with the transport's signals.
    delete m_statistic;
    m_statistic = nullptr;
    delete m_transport;
    m_transport = nullptr;
}

void SpaeherMainWindow::languageChanged()
{
    m_detailsButton->setText(tr("Details"));
    m_statisticButton->setText(tr("Statistik"));
}

void SpaeherMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChanged();
    QFrame::changeEvent(event);
}

void SpaeherMainWindow::toggleDetails()
{
    m_interfaces->setVisible(m_interfaces->isHidden());
    // The main window grows and shrinks with the interface list.
    layout()->activate();
    QWidget *top = window();
    if (top->layout()) {
        top->layout()->invalidate();
        top->layout()->activate();
    }
    top->adjustSize();
}

void SpaeherMainWindow::toggleStatistic()
{
    if (m_statistic->isVisible()) {
        m_statistic->hide();
        return;
    }
    m_statistic->showNormal();
    m_statistic->show();
    m_statistic->raise();
    m_statistic->activateWindow();
}
