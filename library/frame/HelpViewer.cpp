#include "HelpViewer.h"

#include "LanguageManager.h"
#include "LumoIcons.h"
#include "LumoTools.h"

#include <QDebug>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

HelpViewer *theViewer = nullptr;

bool openOnDesktop(const QUrl &url) { return QDesktopServices::openUrl(url); }

HelpViewer::UrlOpener &urlOpener()
{
    static HelpViewer::UrlOpener opener = openOnDesktop;
    return opener;
}

// The page shown, without the anchor, as the name the search paths resolve.
QString currentPage(const QTextBrowser *browser) { return browser->source().fileName(); }

} // namespace

HelpViewer::HelpViewer() : QWidget(nullptr)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *tools = new QHBoxLayout;
    layout->addLayout(tools);

    setWindowTitle(QString::asprintf("%s HelpViewer", "Fenko2008-Qt"));

    m_backButton = new QPushButton(getIcon(LumoIcon::Previous, false), QString(), this);
    m_forwardButton = new QPushButton(getIcon(LumoIcon::Next, false), QString(), this);
    auto *homeButton = new QPushButton(getIcon(LumoIcon::Home, false), QString(), this);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_forwardButton->setObjectName(QStringLiteral("forwardButton"));
    homeButton->setObjectName(QStringLiteral("homeButton"));
    tools->addWidget(m_backButton);
    tools->addWidget(m_forwardButton);
    tools->addWidget(homeButton);
    m_backButton->setEnabled(false);
    m_forwardButton->setEnabled(false);

    tools->addStretch();
    tools->addSpacing(20);
    auto *label = new QLabel(tr("Suchtext:  "), this);
    label->setObjectName(QStringLiteral("searchLabel"));
    tools->addWidget(label);
    m_searchEdit = new QLineEdit(this);
    tools->addWidget(m_searchEdit);
    tools->addSpacing(10);

    m_browser = new QTextBrowser(this);
    // Every link comes to checkAnchorClicked(), which decides what the
    // program shows itself and what may go to the desktop.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(m_browser);

    connect(m_searchEdit, &QLineEdit::returnPressed, this, &HelpViewer::search);
    connect(m_browser, &QTextBrowser::backwardAvailable, this, &HelpViewer::setBackwardAvailable);
    connect(m_browser, &QTextBrowser::forwardAvailable, this, &HelpViewer::setForwardAvailable);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::checkAnchorClicked);
    connect(m_backButton, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forwardButton, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(homeButton, &QPushButton::clicked, m_browser, &QTextBrowser::home);

    resize(640, 700);
    m_browser->setFocus(Qt::OtherFocusReason);
}

HelpViewer::~HelpViewer()
{
    if (theViewer == this)
        theViewer = nullptr;
}

HelpViewer *HelpViewer::create()
{
    if (!theViewer)
        theViewer = new HelpViewer;
    return theViewer;
}

HelpViewer *HelpViewer::viewer() { return theViewer; }

void HelpViewer::setUrlOpener(UrlOpener opener) { urlOpener() = opener ? std::move(opener) : UrlOpener(openOnDesktop); }

void HelpViewer::showAnchor(const QString &anchor)
{
    HelpViewer *v = create();
    if (!anchor.isEmpty())
        v->m_browser->scrollToAnchor(anchor);
    if (v->isMinimized())
        v->showNormal();
    v->show();
    v->raise();
}

void HelpViewer::showAnchor(const char *anchor)
{
    QString text;
    showAnchor(fromCString(text, anchor));
}

void HelpViewer::setSource(const QString &file)
{
    HelpViewer *v = create();
    qDebug() << "HelpViewer::setSource" << file;
    const LanguageInfo *lang = LanguageManager::current();
    v->m_browser->setSearchPaths({lang->code, QStringLiteral("."), lang->secondCode.toUpper(), QStringLiteral("DE")});
    v->m_browser->setSource(QUrl::fromLocalFile(file));
}

void HelpViewer::setBackwardAvailable(bool available) { m_backButton->setEnabled(available); }

void HelpViewer::setForwardAvailable(bool available) { m_forwardButton->setEnabled(available); }

void HelpViewer::search()
{
    const QString text = m_searchEdit->text();
    if (m_browser->find(text))
        return;
    QTextCursor cursor = m_browser->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(cursor);
    m_browser->find(text);
}

void HelpViewer::checkAnchorClicked(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile() || scheme.isEmpty()) {
        // Another help page or an anchor of this one.
        m_browser->setSource(url);
    } else if (scheme == QLatin1String("setlang")) {
        // Reload the page from the directory of the (meanwhile changed)
        // current language. The queued pair runs after this click is done;
        // the detour over a name that does not exist makes the browser load
        // the page afresh instead of only scrolling in the old one. Both are
        // local-file URLs like every page: a bare relative URL would be
        // resolved against the working directory and skip the language's
        // own help file.
        const QString page = currentPage(m_browser);
        setSource(page);
        QMetaObject::invokeMethod(m_browser, "setSource", Qt::QueuedConnection,
                                  Q_ARG(QUrl, QUrl::fromLocalFile(QStringLiteral("dummy"))));
        QMetaObject::invokeMethod(m_browser, "setSource", Qt::QueuedConnection, Q_ARG(QUrl, QUrl::fromLocalFile(page)));
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
               scheme == QLatin1String("mailto")) {
        urlOpener()(url);
    } else {
        // A help file is a document from disk: a link into any other scheme
        // (a custom URL handler, a network share) is not followed.
        qDebug() << "HelpViewer: link not followed" << url.toString();
    }
}

void HelpViewer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "HelpViewer::changeEvent" << LanguageManager::current()->code;
        if (auto *label = findChild<QLabel *>(QStringLiteral("searchLabel")))
            label->setText(tr("Suchtext:  "));
        const QString page = currentPage(m_browser);
        if (!page.isEmpty()) {
            setSource(QStringLiteral("dummy"));
            setSource(page);
        }
    }
    QWidget::changeEvent(event);
}
