#pragma once

// The finished replies the HTTP engine hands to its receivers: one that
// never went on the network, and a copy of one that did, with the body the
// engine took off it.

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

// The answer to a request that never went on the network (internet access
// switched off, an address the engine may not fetch), or that the engine
// cut off for a cause it names. Carries the error and its text and no data;
// it is finished from the start. Its text is markup of the engine's own:
// whatever it quotes from outside is escaped.
class InvalidReply : public QNetworkReply {
    Q_OBJECT
public:
    // Internet access switched off (error 99).
    InvalidReply();
    InvalidReply(NetworkError code, const QString &text, const QUrl &url = QUrl());

    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// Bytes from outside as one line of plain text: read as UTF-8 where they
// are UTF-8 and as Latin-1 otherwise, without controls or direction
// overrides, simplified and cut to at most maxChars characters.
QString outsideLine(const QByteArray &bytes, int maxChars);

// The failure of a reply that the server answered with an error status,
// told from the status code and the server's reason phrase (plain text:
// UTF-8 or Latin-1, without controls or direction overrides, at most 80
// characters), in German or in the user's language; empty for any other
// reply. Qt's own text for it stays English whatever the language.
QString statusError(const QNetworkReply &reply, bool translated = true);

// A finished reply as the engine took it off the network: the request,
// status, headers and error of the reply it copies, and the body the engine
// collected while the reply came in (empty for a download, whose body went
// to its file). An error status is told by statusError().
class BufferedReply : public QNetworkReply {
    Q_OBJECT
public:
    BufferedReply(const QNetworkReply &from, const QByteArray &body);

    void abort() override {}
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    QByteArray m_body;
    qint64 m_read = 0;
};
