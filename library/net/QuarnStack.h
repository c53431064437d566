#pragma once

// The LAN stack of a window that shows scores: the transport, the protocol
// that decodes what the transport receives, and the store of what the
// competition office sends. They are made in this order, the store last, so
// the store is the first receiver of every decoded message and whatever the
// window connects afterwards sees the store already up to date.
//
// The transport is a member and joins the LAN as soon as it is constructed;
// the protocol and the store live on the heap for the whole run and go
// before the transport that they listen to.

#include "QuarnNetIo.h"

#include <QObject>

class LumoClock;
class NetStore;
class QuarnProtocol;
class ReglementDB;

class QuarnStack {
public:
    QuarnStack(int kind, int area, int number, const QuarnNetOptions &options);
    ~QuarnStack();

    QuarnStack(const QuarnStack &) = delete;
    QuarnStack &operator=(const QuarnStack &) = delete;

    // Connects the transport's warnings and its changes of the station table
    // to the window's Warning(const QString&) and appConnectionChanged(),
    // then builds the protocol (reading time from clock; null: the real
    // one) and the store that reads disciplines from the rule book.
    template <class Window>
    void build(Window *window, const LumoClock *clock, ReglementDB *reglement)
    {
        QObject::connect(&m_io, &QuarnNetIo::Warning, window, &Window::Warning);
        QObject::connect(&m_io, &QuarnNetIo::appLost, window, &Window::appConnectionChanged);
        QObject::connect(&m_io, &QuarnNetIo::newApp, window, &Window::appConnectionChanged);
        create(clock, reglement);
    }

    QuarnNetIo &io() { return m_io; }
    const QuarnNetIo &io() const { return m_io; }
    // Null until build().
    QuarnProtocol *protocol() const { return m_protocol; }
    NetStore *store() const { return m_store; }

private:
    void create(const LumoClock *clock, ReglementDB *reglement);

    QuarnNetIo m_io;
    QuarnProtocol *m_protocol = nullptr;
    NetStore *m_store = nullptr;
};
