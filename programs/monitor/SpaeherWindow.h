#pragma once

// Main window of Lauscher, the network monitor.

#include "ApplicationWindow.h"
#include "QuarnNetIo.h"

class SpaeherMainWindow;

class SpaeherWindow : public ApplicationWindow {
    Q_OBJECT
public:
    explicit SpaeherWindow(const QuarnNetOptions &options = QuarnNetOptions());
    ~SpaeherWindow() override;

    SpaeherMainWindow *frame() const { return m_frame; }

    // The text of the about box.
    static QString aboutText();

public slots:
    void about() override;

private:
    SpaeherMainWindow *m_frame = nullptr;
};
