#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

// Fetches one URL with an HTTP GET on the event loop, keeps the body and optionally writes
// it to a file. Only a complete, successful reply is kept or written: a failed request
// leaves the data empty and an existing target file as it was.
class KNFileDownloader : public QObject
{
    Q_OBJECT

public:
    static const int defaultTransferTimeout = 30000;            // ms without any byte moving
    static const qint64 defaultMaximumSize = 256 * 1024 * 1024; // bytes

    explicit KNFileDownloader(QObject* parent = nullptr);

    // An empty target keeps the body in memory only.
    void download(const QUrl& url, const QString& targetFile = QString());
    // Writes the data to path as a whole; false for an empty path, empty data or a failed write.
    bool saveToFile(const QString& path);
    QByteArray data() const;

    // Outcome of the last finished reply.
    bool succeeded() const;
    QString errorString() const;

    void setTransferTimeout(int milliseconds);
    int transferTimeout() const;
    void setMaximumSize(qint64 bytes);
    qint64 maximumSize() const;

Q_SIGNALS:
    // Once per finished reply, after the data has been stored and, with a target, written.
    void downloaded();
    // Just before downloaded(), with the outcome.
    void downloadFinished(bool success, const QString& errorText);

public Q_SLOTS:
    void fileDownloaded(QNetworkReply* reply);

private Q_SLOTS:
    void checkProgress(qint64 received, qint64 total);

private:
    QString replyError(QNetworkReply* reply) const;
    bool writeBody(const QString& path, QString* reason) const;

    QUrl url;
    QString targetFile;
    QByteArray body;
    bool success;
    QString lastError;
    int timeout;
    qint64 sizeLimit;
    QNetworkAccessManager manager;
};
