/*
 * Drives the upload to the live-ticker web service. setActive(true) moves the ticker ID from -1 to
 * 0 and schedules sendWettkampf, which asks for the competition and the password and posts the
 * registration form. Every reply of the shared engine comes to httpResponse, which reads the last
 * numeric line of the body. On the registration page a positive number becomes the ticker ID,
 * displayWettID tells the user, the retry count rises and uploadAll posts every result list. From
 * then on scoreReceived paces the running scores, while AnzeigeWertung, fullUpload and
 * disziFinished build the forms. A network error, a negative answer or a missing ID goes through
 * failure, which switches the ticker off.
 */
#include "LiveTicker.h"

#include "ACStartResult.h"
#include "FlaecheState.h"
#include "HttpEngine.h"
#include "LumoClock.h"
#include "LumoDebug.h"
#include "LumoPrompt.h"
#include "LumoTools.h"
#include "NetStore.h"
#include "ProgramArguments.h"
#include "WettkampfDialog.h"
#include "WettkampfEdit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkReply>
#include <QTimer>

// pageUrl joins base and page with no separator, so a base given by --url= needs its own trailing
// '/' for the page to land inside its directory.
const char LiveTicker::RegistrationPage[] = "wettbewerbe_eingabe.php";
const char LiveTicker::UploadPage[] = "livedaten_eingabe.php";
const char LiveTicker::OverviewPage[] = "liveticker.php";
const char LiveTicker::DefaultBaseUrl[] = "http://liveticker.fenko-quarn.org/";

namespace {

// While registering one attempt: a wrong password must not be tried again.
const int RegistrationAttempts = 1;
// Uploads get several attempts, but only after the ID has arrived: httpResponse switches the
// engine from RegistrationAttempts to this count.
const int UploadAttempts = 6;

// The box title of every question and message.
QString title() { return QStringLiteral("Liveticker"); }

// Points of the forms: hundredths as a decimal number in single precision,
// "123.45" for 12345, "0" for 0.
QString pointsValue(int hundredths) { return QString::number(double(float(hundredths) / 100.0f), 'g', 6); }

// Every '+' in the name becomes '&'. The parameter is a copy, so the caller's name stays as it
// was.
QString starterText(QString name) { return name.replace(QLatin1Char('+'), QLatin1Char('&')); }

// A form field with its value as typed. A query takes "%" followed by hex
// digits for an encoded character, so a literal "%" must go in encoded;
// the engine then percent-encodes every value completely.
void addField(QUrlQuery &form, const char *key, const QString &value)
{
    // Example: a club typed as "10% Team" goes in as "10%25 Team", which the query reads back as
    // the literal "10% Team".
    form.addQueryItem(QString::fromLatin1(key), QString(value).replace(QLatin1Char('%'), QLatin1String("%25")));
}

// A start counts as done only in the final, attest or absent state. Any other state is still
// waiting or running.
bool isFinished(int state) { return state == StateFinal || state == StateAttest || state == StateAbsent; }

} // namespace

LiveTicker::LiveTicker(NetStore *store, const QStringList &arguments, const LumoClock *clock)
    : QObject(nullptr), m_store(store), m_clock(LumoClock::orSystem(clock)), m_engine(HttpEngine::instance()),
      m_baseUrl(QString::fromLatin1(DefaultBaseUrl))
{
    // The date starts as today, so the registration dialog opens with it when no competition came
    // over the LAN.
    m_competition.Datum = m_clock->today();
    // Replies of requests made elsewhere arrive here as well. httpResponse tells the registration
    // reply apart from uploads only by its URL.
    connect(m_engine, &HttpEngine::finished, this, &LiveTicker::httpResponse);
    // The engine is shared: the ticker's posts wait the standard time.
    m_engine->setTimeout(HttpEngine::DefaultTimeoutMs);
    // The value is null unless exactly one argument contains "--url=", and then the base address
    // keeps its default.
    const QString url = singleArgumentValue(arguments, QStringLiteral("--url="));
    if (!url.isNull()) {
        // The engine fetches web addresses only; any other would fail with
        // the first post, long after the start.
        if (!HttpEngine::isFetchable(QUrl(url + QString::fromLatin1(RegistrationPage)))) {
            LumoDebug::warnUser(QStringLiteral("--url=%1 is no http or https address - ignored").arg(url));
        } else {
            m_baseUrl = url;
            qDebug().noquote() << "BASE_URL changed to:" << m_baseUrl;
        }
    }
    // The pacing clock starts here, so the first running scores wait one full interval before a
    // pass goes up.
    m_passStartMs = m_clock->monotonicMs();
}

// Example: "--interval=15" gives 15000 ms. "--interval=abc" is no decimal number and gives 0,
// which makes every received score start a full pass. A negative number only lets final scores
// through (see scoreReceived).
int LiveTicker::intervalFromArguments(const QStringList &arguments, int current)
{
    const QString value = singleArgumentValue(arguments, QStringLiteral("--interval="));
    if (value.isNull())
        return current;
    bool isNumber = false;
    const int seconds = value.toInt(&isNumber, 10);
    return isNumber ? seconds * 1000 : 0;
}

QUrl LiveTicker::pageUrl(const char *page) const { return QUrl(m_baseUrl + QString::fromLatin1(page)); }

// Every upload goes to the upload page. Only sendWettkampf posts to the registration page, and it
// calls the engine directly.
void LiveTicker::post(const QUrlQuery &form) { m_engine->post(pageUrl(UploadPage), form); }

// --- switching and registration ----------------------------------------------

void LiveTicker::setActive(bool on)
{
    qDebug("LiveTicker::setActive %d", int(on));
    if (on) {
        // Only the off state (-1) starts a registration. A second "on" while registering or
        // registered keeps the ID and just emits active(true) again.
        if (m_tickerId < 0) {
            m_tickerId = 0;
            m_password.clear();
            // The dialogs open only after this call has returned to the event loop, not inside
            // whoever switched the ticker on.
            QTimer::singleShot(10, this, &LiveTicker::sendWettkampf);
            m_engine->setMaxAttempts(RegistrationAttempts);
        } else {
            qDebug("LiveTicker::setActive already activated!");
        }
        emit active(true);
    } else {
        m_engine->clearQueue();
        // -1 makes AnzeigeWertung, uploadAll and disziFinished do nothing, and httpResponse
        // ignores a registration answer that arrives late.
        m_tickerId = -1;
        emit active(false);
    }
}

void LiveTicker::setWettkampf(const Competition &competition)
{
    if (m_confirmed) {
        qDebug("Wettkampf already entered, ignoring setWettkampf !!");
        return;
    }
    m_competition = competition;
    qDebug("LiveTicker::setWettkampf !!");
}

void LiveTicker::sendWettkampf()
{
    // Only while registering, and one question at a time: the dialogs run
    // nested event loops in which the menu can switch the ticker again.
    if (m_tickerId != 0 || m_asking)
        return;
    m_asking = true;
    // Clears m_asking on every return path, including the early returns after a dialog found the
    // ticker switched off.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_asking};

    QString error;
    // The dialog opens for the first registration, and again when a confirmed competition has no
    // name.
    if (!m_confirmed || m_competition.Name.isEmpty()) {
        // Set before the dialog opens, so a competition that arrives over the LAN while the dialog
        // is open is dropped by setWettkampf and cannot overwrite the one being edited.
        m_confirmed = true;
        WettkampfDialog dialog(nullptr, m_clock);
        dialog.setModal(true);
        dialog.editor()->competition() = m_competition;
        dialog.editor()->setCompetition(&m_competition);
        if (LumoPrompt::exec(&dialog) != QDialog::Accepted) {
            // A cancelled dialog leaves the competition unconfirmed, so LAN competitions are taken
            // again and the next registration asks once more.
            m_confirmed = false;
            setActive(false);
            return;
        }
        m_competition = dialog.editor()->competition();
        // simplified trims the name and collapses inner whitespace, e.g. "  Cup   A " becomes "Cup
        // A". A name of blanks only becomes empty and leads to the error.
        m_competition.Name = m_competition.Name.simplified();
        if (m_competition.Name.isEmpty()) {
            error = tr("Ohne <b>Wettkampfname</b> kann keine Verbindung zum Server aufgebaut "
                       "werden.<br>Starten Sie den Liveticker neu und geben den Wettkampf ein.");
            m_confirmed = false;
        }
        if (m_tickerId != 0)
            return; // switched off meanwhile
    }

    if (error.isEmpty()) {
        QInputDialog input;
        input.setModal(true);
        input.setWindowTitle(title());
        input.setLabelText(tr("Bitte geben Sie das Kennwort für den Wettkampf ein."));
        input.setTextEchoMode(QLineEdit::Password);
        // The field is blanked before and after the question, so the typed password does not stay
        // in the dialog's text value.
        input.setTextValue(QString());
        const bool accepted = LumoPrompt::exec(&input) == QDialog::Accepted;
        m_password = accepted ? input.textValue() : QString();
        input.setTextValue(QString());
        if (m_tickerId != 0)
            return; // switched off meanwhile
        // An empty password counts like a cancelled question: nothing is posted and the warning
        // below switches the ticker off.
        if (accepted && !m_password.isEmpty()) {
            QUrlQuery form;
            addField(form, "Datum", m_competition.Datum.toString(QStringLiteral("yyyy-MM-dd")));
            addField(form, "Ort", m_competition.Ort);
            addField(form, "Name", m_competition.Name.simplified());
            // The password travels as the field "Benutzer", both here and in every upload form.
            addField(form, "Benutzer", m_password);
            m_engine->post(pageUrl(RegistrationPage), form);
        } else {
            error = tr("Ohne <b>Kennwort</b> kann keine Verbindung zum Server aufgebaut werden.<br>"
                       "Starten Sie den Liveticker neu und geben ein Kennwort ein.");
        }
    }

    // Both a missing name and a missing password end here. The user is warned and setActive(false)
    // sets the ID back to -1.
    if (!error.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, title(), error, QMessageBox::Ok);
        LumoPrompt::exec(&box);
        setActive(false);
    }
}

// --- replies -----------------------------------------------------------------

void LiveTicker::httpResponse(QNetworkReply *reply)
{
    if (!reply)
        return;
    // The error as the competition office reads it (German, as every
    // station sends it) and as this station shows it.
    QString error;
    QString shownError;
    // Registration and upload replies differ only in their page URL.
    const bool registration = reply->request().url() == pageUrl(RegistrationPage);
    if (reply->error() != QNetworkReply::NoError) {
        // The engine's own texts are markup; a network error may quote the
        // server, so it is shown as text. An error status is told by the
        // ticker's own words: German to the office, as every text it sends.
        shownError = qobject_cast<InvalidReply *>(reply) ? reply->errorString() : reply->errorString().toHtmlEscaped();
        const QString status = statusError(*reply, false);
        error = status.isEmpty() ? shownError : status.toHtmlEscaped();
    } else {
        // Anything after the first NUL byte of the body is dropped before the text is split into
        // lines.
        QByteArray body = reply->readAll();
        const int nul = body.indexOf('\0');
        if (nul >= 0)
            body.truncate(nul);
        const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The service's answer is the last line that is a number.
        bool found = false;
        int value = 0;
        // The scan runs backwards and stops at the first line that parses as a decimal integer
        // after trimming. Example: the lines "OK", "17", "done" give 17. A line that is not a
        // number leaves found false and is skipped.
        for (int i = lines.size() - 1; i >= 0 && !found; --i)
            value = lines.at(i).simplified().toInt(&found, 10);
        // A body with no numeric line counts as 0. For a registration that means no ID; for an
        // upload, no error.
        if (!found)
            value = 0;

        // A negative answer is an error code from the service on either page. Example: -5 gives
        // code 5, which has bit 4 set and so shows the wrong-password text; -3 gives
        // "Fehlerwert=3".
        if (value < 0) {
            const int code = -value;
            if (code & 4) {
                static const char wrongPassword[] = QT_TR_NOOP(
                    "Der Wettkampf konnte <b>nicht beim Liveticker angemeldet</b> werden.<br><br><b>Sie haben ein "
                    "falsches Kennwort eingegeben</b><br><br>Bitte starten Sie den Liveticker erneut und geben das "
                    "richtige Kennwort ein.");
                // The office gets the untranslated source text, while this station shows the
                // translation in its own language.
                error = QString::fromUtf8(wrongPassword);
                shownError = tr(wrongPassword);
            } else {
                static const char errorValue[] = QT_TR_NOOP("Fehlerwert=%1");
                error = QString::fromUtf8(errorValue).arg(code);
                shownError = tr(errorValue).arg(code);
            }
        } else if (registration) {
            if (m_tickerId != 0) {
                qDebug("LiveTicker::httpResponse: registration answer while not registering, ignored");
                return;
            }
            if (value == 0) {
                // Without an ID nothing could be uploaded: no success.
                static const char noId[] = QT_TR_NOOP("Der Liveticker hat <b>keine Wettkampf-ID</b> zurückgegeben.");
                error = QString::fromUtf8(noId);
                shownError = tr(noId);
            } else {
                // The ID is stored first, because displayWettID and uploadAll both require it to
                // be above 0.
                m_tickerId = value;
                // The information box opens only after this handler has returned. It does nothing
                // if the ticker was switched off by then.
                QTimer::singleShot(0, this, &LiveTicker::displayWettID);
                m_engine->setMaxAttempts(UploadAttempts);
                uploadAll();
                emit connected();
                return;
            }
        } else {
            // Only the registration gives the competition ID.
            if (value > 0)
                qDebug("LiveTicker::httpResponse: number %d in an upload answer, ignored", value);
            // Upload answers of 0 or above end here without any message.
            return;
        }
    }

    // Reached by a network error, a negative error code or a registration answer without ID.
    failure(error, shownError);
}

void LiveTicker::failure(const QString &officeError, const QString &shownError)
{
    static const char head[] = QT_TR_NOOP("Es ist ein <b>Verbindungsfehler zum Liveticker</b> aufgetreten:");
    static const char tail[] = QT_TR_NOOP("Der liveticker wurde angehalten! <br>Bitte prüfen Sie die "
                                          "Internetverbindung und starten den Liveticker erneut.");
    const auto message = [](const QString &headText, const QString &errorText, const QString &tailText) {
        return headText + QStringLiteral("<br><b>") + errorText + QStringLiteral("</b>") +
               QStringLiteral("<br><br><font color=\"red\">") + tailText;
    };
    bool showBox = true;
    // Any ID other than 0 (registering) sends the office message; while registering, only this
    // station is told.
    if (m_tickerId != 0) {
        // Registered: the competition office learns of it; this station
        // only when the user asked for it.
        officeMessage(3, message(QString::fromUtf8(head), officeError, QString::fromUtf8(tail)));
        showBox = m_showErrors;
    }
    if (showBox) {
        QMessageBox box(QMessageBox::Critical, title(), message(tr(head), shownError, tr(tail)), QMessageBox::Ok);
        LumoPrompt::exec(&box);
    }
    // Every failure switches the ticker off. The user has to start it again and register anew.
    setActive(false);
}

void LiveTicker::officeMessage(int type, const QString &text)
{
    NetTextMessage message;
    // Only the time of day of the injected clock goes into the message.
    message.time = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs()).time();
    message.type = type;
    message.text = text;
    emit sendTextMessage(message, QuarnAddress(3, 0, 0));
}

void LiveTicker::displayWettID()
{
    // The ID also has to be above 0 here, because the user may have switched off before this
    // deferred call ran.
    if (m_tickerId <= 0)
        return; // stopped before the news could be told
    QString site = m_baseUrl;
    // The links shown always use https, even when the base address is plain http. The competition
    // link adds "?ID_Wettbewerb=" and the ID to the overview page.
    site.replace(QStringLiteral("http://"), QStringLiteral("https://"));
    const QString overview = site + QString::fromLatin1(OverviewPage);
    const QString page = overview + QStringLiteral("?ID_Wettbewerb=") + QString::number(m_tickerId);
    static const char registered[] =
        QT_TR_NOOP("Sie haben den Wettkampf <b>erfolgreich beim Liveticker angemeldet</b>.<br><br>Der "
                   "Wettkampf kann direkt unter <a href=\"%1\">%1</a> verfolgt werden.<br><br>Die Übersicht "
                   "aller Wettkämpfe ist unter <a href=\"%2\">%2</a> verfügbar");
    QMessageBox info(QMessageBox::Information, title(), tr(registered).arg(page, overview), QMessageBox::Ok);
    LumoPrompt::exec(&info);
    // The office reads the news in German, as every station sends it.
    officeMessage(1, QString::fromUtf8(registered).arg(page, overview));

    QMessageBox question(
        QMessageBox::Question, title(),
        tr("Sollen evtl. auftretende Verbingungsfehler auch hier auf dem Punktblick signalisiert werden?"),
        QMessageBox::Yes | QMessageBox::No);
    question.setDefaultButton(QMessageBox::No);
    // Only Yes lets later failures show a box here. The default is No, and any other way of
    // closing the box counts as No.
    m_showErrors = LumoPrompt::ask(&question) == question.button(QMessageBox::Yes);
}

// --- uploads -----------------------------------------------------------------

void LiveTicker::AnzeigeWertung(const FlaecheState *record)
{
    // Nothing goes up before the service gave the competition ID.
    if (m_tickerId <= 0 || !record)
        return;
    const int state = record->state();
    const int nummer = record->startnummer();
    if (state == StateAttest)
        qDebug("LiveTicker::AnzeigeWertung: %d ATTEST!", nummer);
    else if (state >= StateAbsent)
        qDebug("LiveTicker::AnzeigeWertung: %d FEHLT!", nummer);
    // final is true for every state from StateFinal upward, not only for StateFinal itself.
    const bool final = state >= StateFinal;
    qDebug("LiveTicker::AnzeigeWertung isFinal(%d) pause(%d)", int(final), int(record->pause));

    const int points = record->punkte();
    QString ridden;
    // Example: a running score of 12345 goes as "123.45" and a running -50 as "0". A final score
    // goes as it is, attest as "-1", and any other state past final as "-2".
    if (state < StateFinal)
        ridden = pointsValue(points > 0 ? points : 0);
    else if (state == StateFinal)
        ridden = pointsValue(points);
    else if (state == StateAttest)
        ridden = QStringLiteral("-1");
    else
        ridden = QStringLiteral("-2");

    QUrlQuery form;
    addField(form, "Startnummer", QString::number(nummer));
    addField(form, "ID_Wettbewerb", QString::number(m_tickerId));
    // During a pause the starter is the word "Pause" and the club stays empty, and no second post
    // follows below.
    addField(form, "Starter", record->pause ? QStringLiteral("Pause") : starterText(record->name()));
    addField(form, "Verein", record->pause ? QString() : record->club());
    addField(form, "ausgefahren", ridden);
    addField(form, "aufgestellt", pointsValue(record->given));
    // The discipline name comes from the store by category; without a store it is empty.
    addField(form, "Disziplin", m_store ? m_store->disziName(record->category()) : QString());
    addField(form, "Benutzer", m_password);
    // Only unfinished starts carry a riding time, in seconds, taken from the record's clock at
    // this moment.
    if (state < StateFinal)
        addField(form, "Fahrzeit_sec", QString::number(record->elapsed(m_clock->now())));
    post(form);

    if (final && !record->pause) {
        qDebug("LiveTicker::AnzeigeWertung result: %d %s %s", nummer, qUtf8Printable(record->name()),
               qUtf8Printable(record->club()));
        post(form);
    }
}

void LiveTicker::fullUpload(const ACStartResult &entry, const QString &title)
{
    QString ridden;
    // A waiting or running entry goes up as "0" with riding time -100. A final result below 1
    // hundredth goes as 0.
    switch (entry.state) {
    case StateAttest: ridden = QStringLiteral("-1"); break;
    case StateAbsent: ridden = QStringLiteral("-2"); break;
    case StateFinal: ridden = pointsValue(entry.result >= 1 ? entry.result : 0); break;
    default: ridden = QStringLiteral("0");
    }
    QUrlQuery form;
    addField(form, "Startnummer", QString::number(entry.startnummer));
    addField(form, "ID_Wettbewerb", QString::number(m_tickerId));
    addField(form, "Starter", starterText(entry.name));
    // Several clubs are joined, e.g. two clubs A and B give "A / B".
    addField(form, "Verein", entry.clubs.join(QStringLiteral(" / ")));
    addField(form, "ausgefahren", ridden);
    addField(form, "aufgestellt", pointsValue(entry.aufgestellt));
    addField(form, "Disziplin", title);
    addField(form, "Benutzer", m_password);
    if (!isFinished(entry.state))
        addField(form, "Fahrzeit_sec", QStringLiteral("-100"));
    post(form);
}

void LiveTicker::uploadAll()
{
    if (m_tickerId <= 0 || !m_store)
        return;
    // Discipline 3 has no contests.
    static const int disciplines[] = {1, 2, 4, 5, 6, 7};
    // 6 disciplines × 2 genders × 7 age classes: 84 lists are fetched, each by its category code,
    // and every entry is posted.
    for (const int diszi : disciplines) {
        for (int gender = 1; gender <= 2; ++gender) {
            for (int ak = 1; ak <= 7; ++ak) {
                QString listTitle;
                ACStartResultlist list;
                m_store->getDisziList(listTitle, list, categoryCode(diszi, gender, ak), 0, false);
                bool allFinished = true;
                for (const ACStartResult &entry : qAsConst(list.rows)) {
                    fullUpload(entry, listTitle);
                    allFinished = allFinished && isFinished(entry.state);
                }
                // An empty list is never marked finished, and a single unfinished entry holds the
                // mark back.
                if (!list.rows.isEmpty() && allFinished)
                    disziFinished(listTitle);
            }
        }
    }
}

void LiveTicker::disziFinished(const QString &name)
{
    // The store's signal reaches this slot at any time, so the ID check stops marks before
    // registration or after switching off.
    if (m_tickerId <= 0 || name.isEmpty())
        return;
    QUrlQuery form;
    addField(form, "Startnummer", QStringLiteral("0"));
    addField(form, "ID_Wettbewerb", QString::number(m_tickerId));
    addField(form, "Starter", QStringLiteral("0"));
    addField(form, "Verein", QStringLiteral("0"));
    addField(form, "ausgefahren", QStringLiteral("0"));
    addField(form, "aufgestellt", QStringLiteral("0"));
    addField(form, "Disziplin", name);
    addField(form, "Benutzer", m_password);
    // Every starter field is "0". Only the discipline name and beendet=1 carry the mark.
    addField(form, "beendet", QStringLiteral("1"));
    post(form);
}

// --- pacing ------------------------------------------------------------------

void LiveTicker::uploadAreas(const FlaecheState *records)
{
    if (!records)
        return;
    // Indices 0..2 are areas 1..3. An area whose given value is 0 or below is skipped.
    for (int i = 0; i < 3; ++i)
        if (records[i].given > 0)
            AnzeigeWertung(&records[i]);
}

void LiveTicker::scoreReceived(const FlaecheState *records, int area, int state)
{
    if (!records || area < 1 || area > 3)
        return;
    const qint64 now = m_clock->monotonicMs();
    // A negative interval compares as huge: only final scores then go up.
    if (quint64(now - m_passStartMs) >= quint64(qint64(m_intervalMs))) {
        // The pass start is reset before the upload, so the next pass counts from this score.
        m_passStartMs = now;
        uploadAreas(records);
    } else if (state > 3) {
        AnzeigeWertung(&records[area - 1]);
    }
}
