#pragma once

// Shared by the display window's tests and its benchmark: the stations that
// drive the display over loopback (each test runs in a network namespace of
// its own), the records they send, and the recorder that answers every modal
// question of the window.

#include "../net/ProtocolTestSupport.h"
#include "../widgets/WidgetTestSupport.h"

#include "LumoPrompt.h"
#include "LumoTools.h"
#include "NetMessages.h"
#include "QuarnNetIo.h"
#include "QuarnProtocol.h"
#include "StartErgebnisList.h"
#include "TrainingsData.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <functional>

namespace DisplayTest {

const QuarnAddress kDisplay(Anzeige, 1, 0);

// A next starter as the chief judge's station announces it.
inline NetStarterLong nextStarter(int nr, int category, const char *kategorie, const char *name,
                                  const char *club = "RV Musterstadt", int exercises = 20)
{
    return WidgetTest::starterRecord(nr, name, club, kategorie, category, quint32(15000 + nr), exercises, "BDR", "GER");
}

inline NetStarter runningScore(int nr, int points, int progress, int state = 1, const char *name = "")
{
    return WidgetTest::scoreRecord(nr, points, state, progress, name, points / 2);
}

inline QByteArray nextStarterPayload(const NetStarterLong &s) { return starterPayload(s); }

inline QByteArray siegerehrungPayload(int category, int limit)
{
    return Vec(QuarnMsg::GroupAnzeige, QuarnMsg::MsgSiegerehrung, 4).be16(0, category).be16(2, limit);
}

// The result rows of the protocol tests.
using ::fillResults;
using ::Result;

// A station of the hall: its own transport and protocol on loopback. Every
// message waits until the display has acknowledged it, so the display has
// handled it when the call returns.
struct Station {
    // clock: the time the protocol puts into its messages; the transport
    // keeps the real time, so that stations stay alive for each other.
    Station(const QuarnAddress &own, const char *host, const LumoClock *clock = nullptr)
        : io(0, 0, 0, protoOptions(host)), protocol(&io), address(own)
    {
        if (clock)
            protocol.setClock(clock);
        io.setOwnAddress(own.kind, own.Flaeche, own.number);
        QObject::connect(&io, &QuarnNetIo::TxSuccess, [this](int sequence) { delivered << sequence; });
    }

    bool meet(QuarnNetIo &display, int timeoutMs = 15000)
    {
        const QuarnAddress target = display.ownAddress();
        return QTest::qWaitFor([&]() { return io.hasApp(target) && display.hasApp(address); }, timeoutMs);
    }

    // Waits for the acknowledgement of the message that `sequence` names.
    bool deliver(int sequence, int timeoutMs = 15000)
    {
        if (sequence <= 0)
            return false;
        return QTest::qWaitFor([&]() { return delivered.contains(sequence); }, timeoutMs);
    }
    bool send(const QByteArray &payload, const QuarnAddress &to = kDisplay)
    {
        return deliver(io.sendUserData(payload.constData(), ulong(payload.size()), &to));
    }

    QuarnNetIo io;
    QuarnProtocol protocol;
    QuarnAddress address;
    QList<int> delivered;
};

// Answers every modal question: message boxes with their first button,
// every other dialog by the given answer (rejected without one), and
// remembers what was asked. Message boxes of the library's messageBox()
// are recorded as well.
class PromptRecorder {
public:
    struct Seen {
        QString className;
        QString title;
        QString text;
        int depth; // 1 for a box opened while no other was open
    };

    PromptRecorder()
    {
        LumoPrompt::setHandler([this](QDialog *d) { answer(d); });
        setMessageBoxHandler([this](const QString &text, QMessageBox::Icon) {
            seen << Seen{QStringLiteral("messageBox"), {}, text, 1};
        });
    }
    ~PromptRecorder()
    {
        LumoPrompt::setHandler(LumoPrompt::Handler());
        setMessageBoxHandler(MessageBoxHandler());
    }

    QStringList texts(const QString &className) const
    {
        QStringList list;
        for (const Seen &s : seen)
            if (s.className == className)
                list << s.text;
        return list;
    }
    int count(const QString &className) const { return texts(className).size(); }

    QList<Seen> seen;
    // Runs inside the box, before it is answered.
    std::function<void(QDialog *)> during;
    // Answers dialogs other than message boxes.
    std::function<void(QDialog *)> dialogAnswer;

private:
    void answer(QDialog *d)
    {
        ++m_depth;
        Seen s{QString::fromLatin1(d->metaObject()->className()), d->windowTitle(), QString(), m_depth};
        auto *box = qobject_cast<QMessageBox *>(d);
        if (box)
            s.text = box->text();
        seen << s;
        if (during)
            during(d);
        if (box) {
            if (!box->buttons().isEmpty())
                box->buttons().first()->click();
        } else if (dialogAnswer) {
            dialogAnswer(d);
        }
        --m_depth;
    }
    int m_depth = 0;
};

// Whether a label inside the widget shows the text.
inline bool showsText(const QWidget *widget, const QString &text)
{
    const QList<QLabel *> labels = widget->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (label->isVisibleTo(widget) && label->text() == text)
            return true;
    return false;
}

} // namespace DisplayTest
