#pragma once

// Tells when a window's first frame is painted: for measuring how long the
// program takes from its start until the hall sees it.

#include <functional>

class QWidget;

// Calls `done` once, after the first paint of `window` or of a widget in it
// has finished.
void onFirstFrame(QWidget *window, std::function<void()> done);
