#pragma once

// Publishes the running competition on the live-ticker web service: it
// registers the competition there (date, place, name and the competition
// password the user types), takes the competition ID the service answers,
// and from then on posts the starters, running scores, final results and
// pauses of the three riding areas, a full upload of all result lists and a
// finished mark per discipline. All HTTP goes through the process-wide
// HttpEngine; every reply of a request without receiver arrives here.
//
// The password lives in memory only: it travels as the form field
// "Benutzer" (which the engine masks in its log) and is never shown, logged
// or stored.

#include "Competition.h"
#include "NetMessages.h"
#include "QuarnAddress.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

class ACStartResult;
struct FlaecheState;
class HttpEngine;
class LumoClock;
class NetStore;
class QNetworkReply;

class LiveTicker : public QObject {
    Q_OBJECT
public:
    // The service's pages, appended to the base address without separator.
    static const char RegistrationPage[];
    static const char UploadPage[];
    static const char OverviewPage[];
    static const char DefaultBaseUrl[];
    static constexpr int DefaultIntervalMs = 30000;

    // The store is not owned and may be null (then nothing is known to
    // upload in full). "--url=" in the arguments (exactly one argument containing it)
    // replaces the base address. The clock gives today, the riding time, the
    // time of the office messages and the upload pacing (null: the real
    // clock; not owned).
    LiveTicker(NetStore *store, const QStringList &arguments, const LumoClock *clock);

    // The upload interval of running scores from "--interval=" (seconds) when
    // exactly one argument contains it; otherwise current.
    static int intervalFromArguments(const QStringList &arguments, int current = DefaultIntervalMs);

    QString baseUrl() const { return m_baseUrl; }
    // -1 off, 0 registering, above 0 the competition ID of the service.
    int tickerId() const { return m_tickerId; }
    bool showErrorsHere() const { return m_showErrors; }
    const Competition &competition() const { return m_competition; }

    // Posts that area's starter and score (a final score outside a pause
    // twice). Nothing before the service gave a competition ID.
    void AnzeigeWertung(const FlaecheState *state);
    // Posts every result entry of the received result lists, and the
    // finished mark of every discipline whose entries are all final.
    void uploadAll();

    // The pacing of the running scores, records[0..2] being areas 1..3: a
    // score of the area has arrived with this state. When the upload
    // interval has passed since the last pass, every area with a starter
    // worth uploading goes up; otherwise a final score goes up at once and a
    // running one waits for the next pass.
    void scoreReceived(const FlaecheState *records, int area, int state);
    // Every area (records[0..2]) with a starter worth uploading: given > 0.
    void uploadAreas(const FlaecheState *records);
    void setUploadInterval(int ms) { m_intervalMs = ms; }
    int uploadInterval() const { return m_intervalMs; }

public slots:
    void setActive(bool on);
    // A competition received over the LAN; ignored once the user confirmed
    // one.
    void setWettkampf(const Competition &competition);
    // Asks for the competition and the password and posts the registration.
    void sendWettkampf();
    void httpResponse(QNetworkReply *reply);
    void displayWettID();
    void disziFinished(const QString &name);

signals:
    void active(bool on);
    void connected();
    void sendTextMessage(const NetTextMessage &message, const QuarnAddress &to);

private:
    QUrl pageUrl(const char *page) const;
    void post(const QUrlQuery &form);
    void fullUpload(const ACStartResult &entry, const QString &title);
    void officeMessage(int type, const QString &text);
    void failure(const QString &officeError, const QString &shownError);

    NetStore *m_store;
    const LumoClock *m_clock;
    HttpEngine *m_engine;
    QString m_baseUrl;
    int m_tickerId = -1;
    Competition m_competition;
    QString m_password;
    bool m_confirmed = false;
    bool m_showErrors = false;
    bool m_asking = false; // the registration questions are open
    int m_intervalMs = DefaultIntervalMs;
    qint64 m_passStartMs = 0; // monotonic time of the last upload pass
};
