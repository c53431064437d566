#pragma once

#include <QDialog>

class QAbstractButton;

// One large button (flag and name) per installed language. Picking a
// language without a complete translation first asks whether German or
// English stands in for the missing texts.
class LanguageDialog : public QDialog {
    Q_OBJECT

public:
    explicit LanguageDialog(bool withReglement, QWidget *parent = nullptr);

public slots:
    void languageSelected(QAbstractButton *button);
};
