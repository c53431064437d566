#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ACStartResultlist;
class LumoTextView;
class ResizeLabel;

// One page of a result or overview list for the hall: a bold title over an
// HTML page that scrolls slowly from top to bottom. endPage() tells the owner
// that the page has been read to its end, so it can put up the next one.
class Rangliste : public QWidget {
    Q_OBJECT

public:
    explicit Rangliste(QWidget *parent = nullptr);

    // Writes a page's title and HTML in the language in force.
    using PageWriter = std::function<void(QString &title, QString &html)>;

    // A null page is no page: endPage() comes at once so the owner moves on.
    void showPage(const QString &title, const QString &html);
    // The page the writer gives, shown as above; a change of language has
    // it written again, so that no header or title of it stays in the
    // language of before (a page that comes out different starts again
    // from the top). The writer is kept until the next page.
    void showPage(const PageWriter &write);
    // A page of the rows as they are now (mode and mask as for
    // ACStartResultlist::toHtml), written in the language in force whenever
    // it changes; the title is asked for anew each time (a category's name
    // comes from the rule book, which changes with the language too).
    void showRows(const std::function<QString()> &title, const ACStartResultlist &list, int mode, int mask);
    // Pages set after this get the font at which a line of n characters fills
    // the width (n <= 0: the page itself decides).
    void setFitChars(int n);

signals:
    void endPage();

protected:
    void changeEvent(QEvent *e) override;

public slots:
    void moveToTop();

private:
    void setPage(const QString &title, const QString &html);

    LumoTextView *m_view;
    ResizeLabel *m_title;
    PageWriter m_write;
    QString m_html;        // the page last set
    bool m_sample = false; // ... and it is the sample of the constructor
};
