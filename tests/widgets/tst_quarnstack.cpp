#include <QtTest>

#include "ManualClock.h"
#include "NetStore.h"
#include "QuarnProtocol.h"
#include "QuarnStack.h"
#include "ReglementDB.h"
#include "WidgetTestSupport.h"

// The LAN stack of the score windows: what it tells the window, and that
// its store has taken a message before anything the window connects later
// sees it.
namespace {

class Window : public QObject {
    Q_OBJECT

public:
    QStringList warnings;
    int stationChanges = 0;

public slots:
    void Warning(const QString &text) { warnings << text; }
    void appConnectionChanged() { ++stationChanges; }
};

} // namespace

class tst_quarnstack : public QObject {
    Q_OBJECT

private slots:
    void build()
    {
        QuarnNetOptions options;
        options.hostName = QStringLiteral("stack");
        QuarnStack stack(0, 0, 0, options);
        QVERIFY(!stack.protocol() && !stack.store());

        Window window;
        ManualClock time;
        ReglementDB rulebook;
        stack.build(&window, &time, &rulebook);
        QVERIFY(stack.protocol() && stack.store());
        QCOMPARE(stack.store()->reglement, &rulebook);

        emit stack.io().Warning(QStringLiteral("duplicated Application"));
        QCOMPARE(window.warnings, QStringList{"duplicated Application"});
        const AppLocation chief{QuarnAddress(Chief, 2, 0)};
        emit stack.io().newApp(chief);
        emit stack.io().appLost(chief);
        QCOMPARE(window.stationChanges, 2);

        // A receiver connected after the stack finds the starter stored.
        int rowSeen = -2;
        connect(stack.protocol(), &QuarnProtocol::NextStarterReceived, &window,
                [&](const NetStarterLong *, const QuarnAddress &) { rowSeen = stack.store()->indexOf(207); });
        const NetStarterLong starter = WidgetTest::starterRecord(207, "Jana Beispiel", "RSV Nirgendheim", "1er Frauen");
        emit stack.protocol()->NextStarterReceived(&starter, chief.address);
        QVERIFY2(rowSeen >= 0, qPrintable(QString::number(rowSeen)));
    }
};

QTEST_MAIN(tst_quarnstack)
#include "tst_quarnstack.moc"
