#pragma once

// The dialog in which a program claims its address on the LAN: the riding
// area, or for the information and training-times programs a unique number,
// and for a judge terminal also the judge's number and student mode. The
// caller runs it modally and reads the new address from the transport when
// it comes back Accepted.

#include <QDialog>

class QComboBox;
class QPushButton;
class QToolButton;
class QuarnNetIo;

class ConnectDialog : public QDialog {
    Q_OBJECT

public:
    // appKind: the kind the program claims (AppKind); io: not owned.
    ConnectDialog(QWidget *parent, int appKind, QuarnNetIo *io);
    ~ConnectDialog() override;

public slots:
    // OK: claims the chosen address; the dialog stays open when another
    // station holds it (the transport's Warning says so).
    void change();
    // Cancel: rejected while the program holds no address of its kind yet,
    // otherwise accepted with the address it holds.
    void cancel();
    // The station table changed: a judge terminal offers student mode only
    // while an instructor station runs.
    void appChange();

private:
    // OK stays disabled until every box has a choice, so nothing claims
    // area 0 because the user chose nothing.
    void updateOk();
    // The judge's name for the instructor station; empty when the user
    // cancelled the question.
    QString askJudgeName();

    QComboBox *m_areaBox = nullptr;
    QComboBox *m_juryBox = nullptr; // judge terminals only
    int m_appKind;
    QuarnNetIo *m_io;
    QToolButton *m_studentButton = nullptr; // judge terminals only
    QPushButton *m_ok = nullptr;
};
