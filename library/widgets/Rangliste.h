#pragma once

#include <QString>
#include <QWidget>

class LumoTextView;
class ResizeLabel;

// One page of a result or overview list for the hall: a bold title over an
// HTML page that scrolls slowly from top to bottom. endPage() tells the owner
// that the page has been read to its end, so it can put up the next one.
class Rangliste : public QWidget {
    Q_OBJECT

public:
    explicit Rangliste(QWidget *parent = nullptr);

    // A null page is no page: endPage() comes at once so the owner moves on.
    void showPage(const QString &title, const QString &html);
    // Pages set after this get the font at which a line of n characters fills
    // the width (n <= 0: the page itself decides).
    void setFitChars(int n);

signals:
    void endPage();

public slots:
    void moveToTop();

private:
    LumoTextView *m_view;
    ResizeLabel *m_title;
};
