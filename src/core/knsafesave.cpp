#include "knsafesave.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Qt's text for a device error it was given no reason for, in the language in use.
QString reasonlessError()
{
    return QFile().errorString();
}

} // namespace

KNSafeSave::KNSafeSave(const QString& fileName)
    : file(new QSaveFile(fileName))
{
}

KNSafeSave::~KNSafeSave()
{
    if (!finished)
        cancel();
    delete file;
}

QString KNSafeSave::fileName() const
{
    return file->fileName();
}

bool KNSafeSave::open()
{
    if (file->open(QIODevice::WriteOnly))
        return true;
    fail(file->errorString());
    finished = true;
    return false;
}

QIODevice* KNSafeSave::device() const
{
    return file;
}

bool KNSafeSave::write(const QByteArray& data)
{
    if (!reason.isEmpty())
        return false;
    if (file->write(data) == data.size())
        return true;
    fail(writeFailure(*file));
    return false;
}

void KNSafeSave::fail(const QString& why)
{
    if (reason.isEmpty())
        reason = why.isEmpty() ? QCoreApplication::translate("KNSafeSave", "Unknown write error") : why;
}

bool KNSafeSave::failed() const
{
    return !reason.isEmpty();
}

bool KNSafeSave::finish()
{
    if (finished)
        return reason.isEmpty();
    finished = true;
    if (!file->isOpen()) {
        fail(QCoreApplication::translate("KNSafeSave", "The file is not open"));
        return false;
    }
    if (reason.isEmpty() && (!file->flush() || file->error() != QFileDevice::NoError))
        fail(writeFailure(*file));
    if (!reason.isEmpty()) {
        discard();
        return false;
    }
    // Nothing is left in the buffer, so commit() only closes, syncs and renames.
    if (!file->commit()) {
        fail(file->errorString());
        return false;
    }
    return true;
}

bool KNSafeSave::finish(const QDataStream& stream)
{
    if (stream.status() != QDataStream::Ok)
        failWithDeviceError(QCoreApplication::translate("KNSafeSave", "The data could not be written"));
    return finish();
}

bool KNSafeSave::finish(QTextStream& stream)
{
    stream.flush();
    if (stream.status() != QTextStream::Ok)
        failWithDeviceError(QCoreApplication::translate("KNSafeSave", "The text could not be written"));
    return finish();
}

void KNSafeSave::cancel()
{
    if (finished)
        return;
    finished = true;
    fail(QCoreApplication::translate("KNSafeSave", "Cancelled"));
    discard();
}

void KNSafeSave::failWithDeviceError(const QString& otherwise)
{
    // A writer that stops on a full disk should report the disk, not itself.
    fail(writeFailure(*file, otherwise));
}

void KNSafeSave::discard()
{
    if (!file->isOpen())
        return;
    file->cancelWriting();
    file->commit(); // removes the temporary file; the target stays as it was
}

QString KNSafeSave::errorString() const
{
    return reason;
}

bool KNSafeSave::writeFile(const QString& fileName, const QByteArray& data, QString* error)
{
    KNSafeSave save(fileName);
    const bool ok = save.open() && save.write(data) && save.finish();
    if (!ok && error)
        *error = save.errorString();
    return ok;
}

bool KNSafeSave::savePicture(const QString& fileName, const QImage& image, const char* format, int quality,
                             QString* error)
{
    // The writer cannot see the target's name through the temporary file, so the suffix
    // chooses the format here.
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    KNSafeSave save(fileName);
    bool ok = save.open();
    if (ok && !image.save(save.device(), format ? format : suffix.constData(), quality))
        save.failWithDeviceError(QCoreApplication::translate("KNSafeSave", "The picture could not be encoded"));
    ok = ok && save.finish();
    if (!ok && error)
        *error = save.errorString();
    return ok;
}

QString KNSafeSave::writeFailure(QFileDevice& file, const QString& otherwise)
{
    const auto known = [&file] {
        return file.error() != QFileDevice::NoError && file.errorString() != reasonlessError();
    };
    // What a short write left in the buffer, else one byte more: the file is failed anyway.
    if (!known() && file.isOpen() && file.isWritable() && file.flush()) {
        file.write("\n", 1);
        file.flush();
    }
    if (known())
        return file.errorString();
    return otherwise.isEmpty() ? QCoreApplication::translate("KNSafeSave", "Unknown write error") : otherwise;
}

QString KNSafeSave::withReason(const QString& message, const QString& reason)
{
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}
