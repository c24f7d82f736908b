/*
 * Sends GET requests through one network manager and judges each reply when it finishes.
 * download() returns at once; checkProgress() aborts a reply that passes the size limit, and
 * fileDownloaded() turns the finished reply into body, file, error text and signals. Body and
 * outcome belong to the object and are replaced by each finished reply, while the target and the
 * size mark travel on the reply.
 */
#include "knfiledownloader.h"

#include "knlogger.h"
#include "knsafesave.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Each reply carries its own target, so a body never lands in the target of a later request.
const char* const kTargetProperty = "knTargetFile";
const char* const kTooLargeProperty = "knTooLarge";

} // namespace

KNFileDownloader::KNFileDownloader(QObject* parent)
    : QObject(parent)
    , success(false)
    , timeout(defaultTransferTimeout)
    , sizeLimit(defaultMaximumSize)
{
    connect(&manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(fileDownloaded(QNetworkReply*)));
}

void KNFileDownloader::download(const QUrl& url, const QString& targetFile)
{
    this->url = url;
    this->targetFile = targetFile;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeout);
    QNetworkReply* reply = manager.get(request);
    reply->setProperty(kTargetProperty, targetFile);
    connect(reply, &QNetworkReply::downloadProgress, this, &KNFileDownloader::checkProgress);
}

void KNFileDownloader::checkProgress(qint64 received, qint64 total)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply->property(kTooLargeProperty).toBool())
        return;
    // The total is -1 while the length is unknown; then only the bytes received can pass the
    // limit.
    if (received > sizeLimit || total > sizeLimit) {
        // Set before abort(), which can emit finished() before it returns: without the mark,
        // replyError() would report the cancelled request as a timeout.
        reply->setProperty(kTooLargeProperty, true);
        reply->abort();
    }
}

QString KNFileDownloader::replyError(QNetworkReply* reply) const
{
    if (reply->property(kTooLargeProperty).toBool())
        return tr("the reply is larger than %1 bytes").arg(sizeLimit);
    // A reply without an HTTP status, as for a local file, leaves this invalid and is judged by
    // its network error alone.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return tr("the server answered HTTP %1").arg(status.toInt());
    // Only the transfer timeout cancels a request that was not too large.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return tr("no answer within %1 ms").arg(timeout);
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    return QString();
}

void KNFileDownloader::fileDownloaded(QNetworkReply* reply)
{
    // Deferred because the reply is still in use here, below and by the code that emitted the
    // signal.
    reply->deleteLater();
    const QString target = reply->property(kTargetProperty).toString();

    QString error = replyError(reply);
    QByteArray received;
    if (error.isEmpty()) {
        received = reply->readAll();
        // Catches a body over the limit that no progress report stopped.
        if (received.size() > sizeLimit)
            error = tr("the reply is larger than %1 bytes").arg(sizeLimit);
    }
    // Must be set before writeBody(), which writes this member. It is kept when that write fails,
    // so saveToFile() can still try another path. An empty body is an error only when there is a
    // target.
    body = error.isEmpty() ? received : QByteArray();
    if (error.isEmpty() && !target.isEmpty()) {
        QString reason;
        if (received.isEmpty())
            error = tr("the reply is empty");
        else if (!writeBody(target, &reason))
            error = tr("cannot write %1: %2").arg(target, reason);
    }

    success = error.isEmpty();
    lastError = error;
    if (!success)
        KNLogger().error(tr("Download of %1 failed: %2.").arg(reply->url().toString(), error));
    emit downloadFinished(success, lastError);
    emit downloaded();
}

bool KNFileDownloader::saveToFile(const QString& path)
{
    QString reason;
    if (writeBody(path, &reason))
        return true;
    // An empty path or empty body fails without a log entry, as no write was attempted.
    if (!path.isEmpty() && !body.isEmpty())
        KNLogger().error(tr("Cannot write %1: %2.").arg(path, reason));
    return false;
}

bool KNFileDownloader::writeBody(const QString& path, QString* reason) const
{
    if (path.isEmpty() || body.isEmpty())
        return false;
    return KNSafeSave::writeFile(path, body, reason);
}

QByteArray KNFileDownloader::data() const
{
    return body;
}

bool KNFileDownloader::succeeded() const
{
    return success;
}

QString KNFileDownloader::errorString() const
{
    return lastError;
}

void KNFileDownloader::setTransferTimeout(int milliseconds)
{
    // Read when a request is made, so one under way keeps the timeout it started with.
    timeout = milliseconds;
}

int KNFileDownloader::transferTimeout() const
{
    return timeout;
}

void KNFileDownloader::setMaximumSize(qint64 bytes)
{
    // Read at each check, so a new limit also applies to a reply under way.
    sizeLimit = bytes;
}

qint64 KNFileDownloader::maximumSize() const
{
    return sizeLimit;
}
