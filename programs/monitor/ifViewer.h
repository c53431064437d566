#pragma once

// This computer's network interfaces from an interface manager of its own,
// with a coloured state per interface, the details of the selected one and
// the Internet check.

#include "IfManager.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class ifViewer : public QWidget {
    Q_OBJECT
public:
    // The platform (not owned; null: the real system) answers the interface
    // manager's questions beyond Qt.
    explicit ifViewer(QWidget *parent, IfPlatform *platform = nullptr);
    ~ifViewer() override;

    QListWidget *list() const { return m_list; }
    QGroupBox *details() const { return m_details; }
    QLabel *stateLabel() const { return m_state; }
    QLabel *addressLabel() const { return m_address; }
    QLabel *mediumLabel() const { return m_medium; }
    QLabel *internetLabel() const { return m_internet; }
    QPushButton *internetButton() const { return m_internetButton; }
    IfManager &manager() { return m_manager; }
    const ExtendedNetworkInterface *selected() const { return m_selected; }

public slots:
    void languageChanged();
    void detailSelect(QListWidgetItem *item);
    void showDetails();
    void newIface(const ExtendedNetworkInterface *iface);
    void ifUp(const ExtendedNetworkInterface *iface);
    void ifDown(const ExtendedNetworkInterface *iface);
    void checkInternet();

protected:
    void changeEvent(QEvent *event) override;

private:
    IfManager m_manager;
    QListWidget *m_list = nullptr;
    QGroupBox *m_details = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_stateCaption = nullptr;
    QLabel *m_addressCaption = nullptr;
    QLabel *m_mediumCaption = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_medium = nullptr;
    QLabel *m_internet = nullptr;
    QLabel *m_icon = nullptr;
    QPushButton *m_internetButton = nullptr;
    const ExtendedNetworkInterface *m_selected = nullptr;
};
