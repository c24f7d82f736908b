#pragma once

#include <QString>

class QDataStream;
class QFileDevice;
class QIODevice;
class QImage;
class QSaveFile;
class QTextStream;

// Writes a file so that it is either replaced whole or left as it was. Qt's QSaveFile
// buffers writes and, in Qt 6.4, commits even when the last buffered flush failed, which
// replaces the target with a cut-off file; this helper flushes and checks first.
//
//   KNSafeSave save(path);
//   if (!save.open()) ...;
//   QDataStream out(save.device()); ...
//   if (!save.finish(out)) report(save.errorString());
//
// The first failure sticks: later writes are refused and finish() cancels. A save that is
// destroyed without finish() is cancelled.
class KNSafeSave
{
public:
    explicit KNSafeSave(const QString& fileName);
    ~KNSafeSave();
    KNSafeSave(const KNSafeSave&) = delete;
    KNSafeSave& operator=(const KNSafeSave&) = delete;

    QString fileName() const;

    // Opens the temporary file beside the target; false (with errorString) on failure.
    bool open();

    // The device to write to once open() succeeded (for streams and picture writers).
    QIODevice* device() const;

    // Writes every byte or marks the save failed.
    bool write(const QByteArray& data);

    // Marks the save failed with a reason (a stream's bad status, a picture that did not
    // encode); finish() will then cancel.
    void fail(const QString& reason);
    bool failed() const;

    // Flushes, checks every error, then replaces the target; on any failure the target is
    // left untouched and false is returned.
    bool finish();
    // The same after checking the stream that wrote to device(); a text stream is flushed
    // first, since it holds back what it was given.
    bool finish(const QDataStream& stream);
    bool finish(QTextStream& stream);

    // Abandons the save, leaving the target untouched; nothing once finish() has run.
    void cancel();

    // Why the save failed, as the system put it (for example "File too large"); empty
    // while nothing failed.
    QString errorString() const;

    // One-call forms. error receives the reason on failure.
    static bool writeFile(const QString& fileName, const QByteArray& data, QString* error = nullptr);
    static bool savePicture(const QString& fileName, const QImage& image, const char* format = nullptr,
                            int quality = -1, QString* error = nullptr);
    // A failure message for the user followed by the system's reason on a line of its own;
    // the message alone when there is no reason.
    static QString withReason(const QString& message, const QString& reason);
    // Why a write to file (open for writing) failed, as the system put it. Qt gives a write
    // that a full disk cut short no reason ("Unknown error"): the failed file is written once
    // more, which meets the same disk and brings the system's. otherwise (or "Unknown write
    // error") when there is none.
    static QString writeFailure(QFileDevice& file, const QString& otherwise = QString());

private:
    void failWithDeviceError(const QString& otherwise);
    void discard();

    QSaveFile* file;
    QString reason;
    bool finished = false;
};
