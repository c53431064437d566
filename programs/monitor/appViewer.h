#pragma once

// The stations the transport knows, with their area, program and computer,
// and the transport's warnings for the user.

#include "QuarnAddress.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QuarnNetIo;
class StationTree;

class appViewer : public QWidget {
    Q_OBJECT
public:
    // Type of the station rows of the tree.
    static constexpr int StationItemType = 1000;
    // Stations that come and go are shown at most this often: a flood of
    // them costs a few list updates a second, not one per station.
    static constexpr int BatchMs = 250;

    // Without a transport the viewer makes one of its own (kind 0) and owns it.
    appViewer(QWidget *parent, QuarnNetIo *transport);
    ~appViewer() override;

    QTreeWidget *tree() const;
    QLabel *countLabel() const { return m_count; }
    QuarnNetIo *transport() const { return m_transport; }

public slots:
    void languageChanged();
    void newApp(const AppLocation &app);
    void appLost(const AppLocation &app);
    // Builds the whole list again from the transport's station table.
    void appDetails();
    // One warning box at a time: a warning that arrives while one is open
    // is dropped, so a warning repeated with every heartbeat does not pile up.
    void Warning(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Change {
        AppLocation app;
        bool added;
    };
    static QByteArray rowKey(const AppLocation &app);
    void queue(const AppLocation &app, bool added);
    void applyChanges();
    void addRow(const AppLocation &app);
    void finishUpdate();

    QuarnNetIo *m_transport = nullptr;
    StationTree *m_tree = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_title = nullptr;
    bool m_warningOpen = false;
    bool m_ownsTransport = false;
    QHash<QByteArray, QTreeWidgetItem *> m_rows;
    QVector<Change> m_changes;
    QTimer m_batch;
    QElapsedTimer m_lastUpdate;
};
