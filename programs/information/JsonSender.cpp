/*
 * Forwards the Quarn protocol's events (the traffic light, the clock, the next starter, a
 * judgement, the rank, a pause, a record) as small JSON objects in UDP datagrams to one address
 * and port that the user enters. JsonText builds each object field by field, in the order the
 * fields are added, quoting and escaping strings and inserting numbers as they are. head() starts
 * every message with the area and the command. setActive() must switch sending on through its
 * dialog; until then every handler returns at once.
 */
#include "JsonSender.h"

#include "LumoPrompt.h"
#include "LumoProps.h"
#include "LumoPunkte.h"
#include "LumoTools.h"
#include "QuarnProtocol.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUdpSocket>

namespace {

// Ports below this belong to the system's services.
constexpr int FirstUserPort = 1024;

// Text of a fixed-size character field of a protocol record; the field's size is passed along with
// it.
QString cText(const char *field, int size)
{
    QString text;
    return fromCString(text, field, size);
}

} // namespace

// --- JsonText ----------------------------------------------------------------

JsonText &JsonText::number(const char *key, qint64 value)
{
    // Stored as decimal digits without quotes, so the receiver reads a JSON number.
    m_fields.append({QString::fromLatin1(key), QString::number(value)});
    return *this;
}

// Inserted verbatim, so the caller must hand over valid JSON number text, such as what points()
// returns.
JsonText &JsonText::numberText(const char *key, const QString &value)
{
    m_fields.append({QString::fromLatin1(key), value});
    return *this;
}

// Quoted after escaping, so quotes, backslashes and controls in the value cannot end the string
// early.
JsonText &JsonText::string(const char *key, const QString &value)
{
    m_fields.append({QString::fromLatin1(key), QLatin1Char('"') + escaped(value) + QLatin1Char('"')});
    return *this;
}

// One field per line, indented two spaces, with a comma after each field except the last. For
// example, head(2, "stopClock") gives "{", then "  \"area\": 2,", then "  \"comand\":
// \"stopClock\"", then "}". With no fields the result is "{\n}\n". Keys are not checked, so a
// duplicate is written twice.
QString JsonText::text() const
{
    QString text = QStringLiteral("{\n");
    for (int i = 0; i < m_fields.size(); ++i) {
        text += QStringLiteral("  \"") + m_fields.at(i).first + QStringLiteral("\": ") + m_fields.at(i).second;
        if (i + 1 < m_fields.size())
            text += QLatin1Char(',');
        text += QLatin1Char('\n');
    }
    text += QStringLiteral("}\n");
    return text;
}

QString JsonText::escaped(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // The line and paragraph separators end a line in JavaScript.
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// The configured decimal separator is replaced first, and then any comma. For example, "12,50"
// becomes "12.50" whichever of the two the displays use.
QString JsonText::points(int hundredths)
{
    // The points text of the displays, with "." whatever separator they show.
    QString text = QString::fromLatin1(punkteToText(hundredths));
    text.replace(QLatin1Char(LumoProps::getDezimalSeparator()), QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // A value too wide for the displays is cut; a cut right after the mark
    // would be no number.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// --- JsonSender --------------------------------------------------------------

JsonSender::JsonSender(QuarnProtocol *protocol) : QObject(nullptr), m_socket(new QUdpSocket(this))
{
    // The connections are direct, so each handler runs at once in the thread that emits the
    // protocol's signal.
    connect(protocol, &QuarnProtocol::AmpelReceived, this, &JsonSender::AmpelReceived, Qt::DirectConnection);
    connect(protocol, &QuarnProtocol::startClockReceived, this, &JsonSender::startClockReceived, Qt::DirectConnection);
    connect(protocol, &QuarnProtocol::stopClockReceived, this, &JsonSender::stopClockReceived, Qt::DirectConnection);
    connect(protocol, &QuarnProtocol::resetClockReceived, this, &JsonSender::resetClockReceived, Qt::DirectConnection);
    connect(protocol, &QuarnProtocol::NextStarterReceived, this, &JsonSender::NextStarterReceived,
            Qt::DirectConnection);
    connect(protocol, &QuarnProtocol::AnzeigeWertungReceived, this, &JsonSender::AnzeigeWertungReceived,
            Qt::DirectConnection);
    connect(protocol, &QuarnProtocol::PlatzReceived, this, &JsonSender::PlatzReceived, Qt::DirectConnection);
    connect(protocol, &QuarnProtocol::PauseReceived, this, &JsonSender::PauseReceived, Qt::DirectConnection);
    connect(protocol, &QuarnProtocol::RecordReceived, this, &JsonSender::RecordReceived, Qt::DirectConnection);
}

// Sending stops as soon as this is called, so nothing is sent while the dialog is open. It stays
// off when the dialog is closed without OK.
void JsonSender::setActive(bool on)
{
    m_active = false;
    if (on) {
        QDialog dialog;
        dialog.setModal(true);
        auto *form = new QFormLayout(&dialog);
        form->addRow(new QLabel(tr("Bitte geben Sie die Verbindungsparameter\ndes Emplängers ein."), &dialog));
        auto *addressEdit = new QLineEdit(&dialog);
        addressEdit->setObjectName(QStringLiteral("address"));
        form->addRow(tr("IP-adresse:"), addressEdit);
        auto *portEdit = new QLineEdit(&dialog);
        portEdit->setObjectName(QStringLiteral("port"));
        form->addRow(tr("Port:"), portEdit);
        auto *row = new QHBoxLayout();
        row->addStretch(10);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        row->addWidget(ok);
        form->addRow(row);

        if (LumoPrompt::exec(&dialog) == QDialog::Accepted) {
            // Only a numeric address: a host name would need a lookup.
            if (!m_address.setAddress(addressEdit->text().trimmed()))
                m_address.clear();
            bool isNumber = false;
            // Text that is not a base-10 number leaves the port at 0, which the range check below
            // then refuses.
            int port = portEdit->text().toInt(&isNumber, 10);
            if (!isNumber)
                port = 0;
            // A port beyond 16 bits is refused, not folded onto another one.
            if (m_address.isNull() || port < FirstUserPort || port > 65535) {
                // A refused input also forgets the previous port.
                m_port = 0;
                QMessageBox box(QMessageBox::Critical, QStringLiteral("JSON sender"),
                                tr("Die Parameter sind ungültig. <br>Der Sender wird nicht gestartet."),
                                QMessageBox::Ok);
                LumoPrompt::exec(&box);
            } else {
                m_port = quint16(port);
                m_active = true;
            }
        }
    }
    // Emitted on every call, with the outcome, including when the dialog was cancelled.
    emit active(m_active);
}

void JsonSender::send(const QString &text)
{
    if (!m_active)
        return;
    // A lost datagram is not retried: the next event follows soon enough.
    m_socket->writeDatagram(text.toUtf8(), m_address, m_port);
}

// Every message starts with these two fields. The key is spelled "comand" as it stands.
JsonText JsonSender::head(int area, const char *comand)
{
    JsonText json;
    json.number("area", area).string("comand", QString::fromLatin1(comand));
    return json;
}

void JsonSender::AmpelReceived(bool red, const QuarnAddress &from)
{
    if (!m_active)
        return;
    send(head(from.Flaeche, "ampel").string("value", red ? QStringLiteral("red") : QStringLiteral("green")).text());
}

void JsonSender::startClockReceived(int seconds, const QuarnAddress &from)
{
    if (!m_active)
        return;
    send(head(from.Flaeche, "startClock").number("offset", seconds).text());
    // After a clock start, a second datagram sets the traffic light to "none".
    send(head(from.Flaeche, "ampel").string("value", QStringLiteral("none")).text());
}

void JsonSender::stopClockReceived(const QuarnAddress &from)
{
    if (!m_active)
        return;
    send(head(from.Flaeche, "stopClock").text());
}

void JsonSender::resetClockReceived(const QuarnAddress &from)
{
    if (!m_active)
        return;
    send(head(from.Flaeche, "resetClock").text());
}

void JsonSender::NextStarterReceived(const NetStarterLong *starter, const QuarnAddress &from)
{
    // A null starter sends nothing.
    if (!m_active || !starter)
        return;
    send(head(from.Flaeche, "competitor")
             .number("startnumber", starter->Startnummer)
             .string("name", cText(starter->WbName, sizeof starter->WbName))
             .numberText("given", JsonText::points(qint32(starter->aufgestellt)))
             .string("disciplin", cText(starter->Kategorie, sizeof starter->Kategorie))
             .string("club", cText(starter->Vereine, sizeof starter->Vereine))
             .string("federation", cText(starter->Verband, sizeof starter->Verband))
             .string("nation", cText(starter->Nation, sizeof starter->Nation))
             .text());
}

void JsonSender::AnzeigeWertungReceived(const NetStarter *starter, const QuarnAddress &from)
{
    if (!m_active || !starter)
        return;
    // "isFinal" is 1 when the starter's State is above 3, and 0 otherwise.
    send(head(from.Flaeche, "judgement")
             .number("startnumber", starter->Startnummer)
             .string("name", cText(starter->Name, sizeof starter->Name))
             .numberText("points", JsonText::points(starter->Punkte))
             .number("isFinal", starter->State > 3 ? 1 : 0)
             .text());
}

void JsonSender::PlatzReceived(int place, const QuarnAddress &from)
{
    if (!m_active)
        return;
    send(head(from.Flaeche, "rank").number("value", place).text());
}

void JsonSender::PauseReceived(bool on, const QuarnAddress &from)
{
    if (!m_active)
        return;
    send(head(from.Flaeche, "pause").string("value", on ? QStringLiteral("start") : QStringLiteral("end")).text());
}

void JsonSender::RecordReceived(int number, const QString &text)
{
    if (!m_active)
        return;
    // The record message names no sender: its area field carries the start
    // number the record belongs to.
    send(head(number, "record").string("text", text).text());
}
