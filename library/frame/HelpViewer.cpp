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

    backButton = new QPushButton(getIcon(LumoIcon::Previous, false), QString(), this);
    forwardButton = new QPushButton(getIcon(LumoIcon::Next, false), QString(), this);
    auto *homeButton = new QPushButton(getIcon(LumoIcon::Home, false), QString(), this);
    backButton->setObjectName(QStringLiteral("backButton"));
    forwardButton->setObjectName(QStringLiteral("forwardButton"));
    homeButton->setObjectName(QStringLiteral("homeButton"));
    tools->addWidget(backButton);
    tools->addWidget(forwardButton);
    tools->addWidget(homeButton);
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);

    tools->addStretch();
    tools->addSpacing(20);
    auto *label = new QLabel(tr("Suchtext:  "), this);
    label->setObjectName(QStringLiteral("searchLabel"));
    tools->addWidget(label);
    searchEdit = new QLineEdit(this);
    tools->addWidget(searchEdit);
    tools->addSpacing(10);

    browser = new QTextBrowser(this);
    // Every link comes to checkAnchorClicked(), which decides what the
    // program shows itself and what may go to the desktop.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(browser);

    connect(searchEdit, &QLineEdit::returnPressed, this, &HelpViewer::search);
    connect(browser, &QTextBrowser::backwardAvailable, this, &HelpViewer::setBackwardAvailable);
    connect(browser, &QTextBrowser::forwardAvailable, this, &HelpViewer::setForwardAvailable);
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpViewer::checkAnchorClicked);
    connect(backButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(forwardButton, &QPushButton::clicked, browser, &QTextBrowser::forward);
    connect(homeButton, &QPushButton::clicked, browser, &QTextBrowser::home);

    resize(640, 700);
    browser->setFocus(Qt::OtherFocusReason);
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
        v->browser->scrollToAnchor(anchor);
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
    v->browser->setSearchPaths({lang->code, QStringLiteral("."), lang->secondCode.toUpper(), QStringLiteral("DE")});
    v->browser->setSource(QUrl::fromLocalFile(file));
}

void HelpViewer::setBackwardAvailable(bool available) { backButton->setEnabled(available); }

void HelpViewer::setForwardAvailable(bool available) { forwardButton->setEnabled(available); }

void HelpViewer::search()
{
    const QString text = searchEdit->text();
    if (browser->find(text))
        return;
    QTextCursor cursor = browser->textCursor();
    cursor.movePosition(QTextCursor::Start);
    browser->setTextCursor(cursor);
    browser->find(text);
}

void HelpViewer::checkAnchorClicked(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile() || scheme.isEmpty()) {
        // Another help page or an anchor of this one.
        browser->setSource(url);
    } else if (scheme == QLatin1String("setlang")) {
        // Reload the page from the directory of the (meanwhile changed)
        // current language. The queued pair runs after this click is done;
        // the detour over a name that does not exist makes the browser load
        // the page afresh instead of only scrolling in the old one. Both are
        // local-file URLs like every page: a bare relative URL would be
        // resolved against the working directory and skip the language's
        // own help file.
        const QString page = currentPage(browser);
        setSource(page);
        QMetaObject::invokeMethod(browser, "setSource", Qt::QueuedConnection,
                                  Q_ARG(QUrl, QUrl::fromLocalFile(QStringLiteral("dummy"))));
        QMetaObject::invokeMethod(browser, "setSource", Qt::QueuedConnection, Q_ARG(QUrl, QUrl::fromLocalFile(page)));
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
        const QString page = currentPage(browser);
        if (!page.isEmpty()) {
            setSource(QStringLiteral("dummy"));
            setSource(page);
        }
    }
    QWidget::changeEvent(event);
}
