#include "Rangliste.h"

#include "ACStartResult.h"
#include "LumoTextView.h"
#include "ResizeLabel.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// The page shown before the owner sets one: what a ranking looks like, with
// struck-out, bold and grey rows.
QString samplePage()
{
    QString html = QStringLiteral("<html><table border=\"0\" width=\"100%\">");
    for (int i = 1; i <= 24; ++i) {
        QString open;
        QString close;
        if (i == 4) {
            open = QStringLiteral("<s>");
            close = QStringLiteral("</s>");
        } else if (i == 6) {
            open = QStringLiteral("<b>");
            close = QStringLiteral("</b>");
        } else if (i == 1 || i == 2 || i == 3 || i == 5) {
            open = QStringLiteral("<font color=\"#2f2f2f\">");
            close = QStringLiteral("</font>");
        }
        const QString starter = Rangliste::tr("Starter #%1 auf dieser Fl&auml;che.").arg(i);
        html += QString::asprintf("<tr><td>%s1%02d%s</td><td>%s%s%s</td>"
                                  "<td align=\"right\">%s123.12%s</td></tr>",
                                  qPrintable(open), i, qPrintable(close), qPrintable(open), qUtf8Printable(starter),
                                  qPrintable(close), qPrintable(open), qPrintable(close));
    }
    html += QStringLiteral("</table></html>");
    return html;
}

} // namespace

Rangliste::Rangliste(QWidget *parent) : QWidget(parent)
{
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    setFont(bold);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    m_title = new ResizeLabel(this);
    m_title->setFont(bold);
    m_title->setSizePercent(QSize(0, 10));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The title's font is fitted to a tenth of the page's height; the page
    // view, which asks for all of it, must leave the title that tenth.
    layout->addWidget(m_title, 1);

    m_view = new LumoTextView(this, 3.0);
    connect(m_view, &LumoTextView::endPage, this, &Rangliste::endPage);
    m_view->setFitMode(LumoTextView::FitWidth);
    m_view->setSizePercent(QSize(90, 100));
    layout->addWidget(m_view, 9);

    // The sample is no page of the owner's: set as it stands, not started
    // as a page, but written anew in another language all the same.
    m_write = [](QString &title, QString &html) {
        title = tr("<html>Fl&auml;che 1</html>");
        html = samplePage();
    };
    m_sample = true;
    QString title;
    m_write(title, m_html);
    m_title->setText(title);
    m_view->setText(m_html);
}

void Rangliste::showPage(const QString &title, const QString &html)
{
    m_write = nullptr;
    setPage(title, html);
}

void Rangliste::showPage(const PageWriter &write)
{
    m_write = write;
    QString title;
    QString html;
    if (m_write)
        m_write(title, html);
    setPage(title, html);
}

void Rangliste::showRows(const std::function<QString()> &title, const ACStartResultlist &list, int mode, int mask)
{
    showPage([title, list, mode, mask](QString &pageTitle, QString &html) {
        pageTitle = title();
        ACStartResultlist page = list;
        page.toHtml(html, mode, mask);
    });
}

void Rangliste::setPage(const QString &title, const QString &html)
{
    m_sample = false;
    m_title->setText(title);
    if (!html.isNull())
        m_html = html;
    m_view->newText(html);
    if (html.isNull())
        emit endPage();
}

void Rangliste::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange && m_write) {
        QString title;
        QString html;
        m_write(title, html);
        m_title->setText(title);
        // The same page again would only start it over.
        if (!html.isNull() && html != m_html) {
            m_html = html;
            if (m_sample)
                m_view->setText(html);
            else
                m_view->newText(html);
        }
    }
    QWidget::changeEvent(e);
}

void Rangliste::moveToTop() { m_view->newText(QString()); }

void Rangliste::setFitChars(int n) { m_view->setFitText(n > 0 ? QString(n, QLatin1Char('X')) : QString()); }
