/*
 * Checks that a file saved through KNSafeSave is either replaced whole or left as it was, with no
 * stray file beside it. writeWith() sends a payload through one of six ways of writing, and
 * expectedBytes() builds the same content in memory without the helper, so the two must stay in
 * step. The full-disk tests repeat a save in a child process under a file size limit, which enters
 * through write(). The payload functions must give the same bytes at each call, since parent and
 * child build them separately.
 */
#include "knsafesave.h"
#include "limitedchild.h"
#include "velmoratest.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QRandomGenerator>
#include <QTextStream>
#include <QtTest>

#include <cstdio>

namespace {

// Twelve bytes, shorter than any payload, so that old and new content cannot be mistaken for each
// other.
const QByteArray kOldContent = "old content\n";

QByteArray bytesPayload()
{
    QByteArray bytes;
    // Each number becomes nine digits and a line feed, 17 giving "000000017", so the payload is
    // 4000 * 10 = 40000 bytes, and a lost or doubled piece shows up in the comparison.
    for (int i = 0; i < 4000; ++i)
        bytes += QByteArray::number(i).rightJustified(9, '0') + '\n';
    return bytes;
}

void writeRecords(QDataStream& out)
{
    // Results of the single writes are not looked at here: the caller learns of a failure from
    // finish(out).
    for (int i = 0; i < 3000; ++i)
        out << QStringLiteral("record %1").arg(i) << qint32(i);
}

void writeLines(QTextStream& out)
{
    // The accented letter takes two bytes in UTF-8, so the file is longer than its number of
    // characters and a wrong encoding would show.
    for (int i = 0; i < 3000; ++i)
        out << "line " << i << " é\n";
}

// Noise, so that the encoded picture is larger than its buffer.
QImage noisePicture()
{
    QImage picture(64, 64, QImage::Format_ARGB32);
    // The fixed seed makes the noise repeatable. A random one would give the child process another
    // picture, and the size limit worked out by the parent would no longer fit it.
    QRandomGenerator random(17);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate());
    }
    return picture;
}

// Each way of writing through the helper; the error text goes to error on failure.
bool writeWith(const QString& writer, const QString& path, QString* error)
{
    // 12000 of the 40000 bytes, few enough to wait in Qt's buffer. A full disk is then noticed
    // only when the buffer is written out, unlike in the large call below.
    if (writer == "one call")
        return KNSafeSave::writeFile(path, bytesPayload().left(12000), error);
    if (writer == "one large call")
        return KNSafeSave::writeFile(path, bytesPayload(), error);
    // No format is named here, while expectedBytes() encodes as PNG, so the helper has to arrive
    // at PNG for the path out.png.
    if (writer == "picture")
        return KNSafeSave::savePicture(path, noisePicture(), nullptr, -1, error);

    // The remaining writers drive the helper step by step: open, write, finish. written carries
    // the first failure through to the end, and the error text is fetched while save still exists.
    KNSafeSave save(path);
    bool written = save.open();
    if (written && writer == "bytes in pieces") {
        const QByteArray payload = bytesPayload();
        // 4000 writes of ten bytes. The loop stops at the first refused write, and finish() is
        // then skipped, so save is destroyed unfinished.
        for (int at = 0; written && at < payload.size(); at += 10)
            written = save.write(payload.mid(at, 10));
        written = written && save.finish();
    } else if (written && writer == "data stream") {
        QDataStream out(save.device());
        writeRecords(out);
        // finish() is given the stream itself, because writeRecords() reports nothing and a failed
        // write has to come out here.
        written = save.finish(out);
    } else if (written && writer == "text stream") {
        QTextStream out(save.device());
        writeLines(out);
        // A text stream holds text back in a buffer of its own, so the device alone does not have
        // all of it yet. Passing the stream lets the helper deal with that rest before the file is
        // completed.
        written = save.finish(out);
    }
    *error = save.errorString();
    return written;
}

QByteArray expectedBytes(const QString& writer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (writer == "one call")
        return bytesPayload().left(12000);
    if (writer == "bytes in pieces" || writer == "one large call")
        return bytesPayload();
    if (writer == "picture") {
        noisePicture().save(&buffer, "png");
    } else if (writer == "data stream") {
        QDataStream out(&buffer);
        writeRecords(out);
    } else {
        // The stream lives only in this block: its destructor flushes the remaining text into
        // buffer, which is why the data is read after the block.
        QTextStream out(&buffer);
        writeLines(out);
    }
    return buffer.data();
}

// Each writer of writeWith() with the name of the file it writes.
QList<QPair<QString, QString>> writers()
{
    // "one large call" goes past Qt's buffer: its bytes go to the disk at once, and a full
    // disk cuts them short.
    return {{"bytes in pieces", "out.bin"}, {"data stream", "out.bin"}, {"text stream", "out.txt"},
            {"one call", "out.bin"},        {"one large call", "out.bin"}, {"picture", "out.png"}};
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so that a temporary file left behind under a dotted name would
    // be noticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class TestSafeSave : public QObject
{
    Q_OBJECT

public:
    // Run in a child whose files cannot grow past a limit: writes arguments[1] with the
    // writer arguments[0] and prints the helper's error text.
    Q_INVOKABLE bool write(const QStringList& arguments)
    {
        QString error;
        const bool written = writeWith(arguments.value(0), arguments.value(1), &error);
        // Standard output is how the reason gets back to the parent process, which looks for it
        // among the lines of the child's output.
        std::printf("%s\n", qPrintable(error));
        return written;
    }

private Q_SLOTS:
    void writers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("name");
        for (const auto& [writer, name] : writers())
            QTest::newRow(qPrintable(writer)) << writer << name;
    }

    // Qt Test finds the rows of a test by its name plus "_data", hence this forwarder to the
    // shared table.
    void replacesTheFileWhole_data() { writers_data(); }

    void replacesTheFileWhole()
    {
        QFETCH(QString, writer);
        QFETCH(QString, name);
        VelmoraTestEnvironment env;
        const QString path = env.path(name);
        QVERIFY(VelmoraTestEnvironment::writeFile(path, kOldContent));

        QString error;
        QVERIFY2(writeWith(writer, path, &error), qPrintable(error));
        QCOMPARE(error, QString());
        QCOMPARE(VelmoraTestEnvironment::readFile(path), expectedBytes(writer));
        // The saved file must be the only one left in the folder, so a temporary file has to be
        // gone by now.
        QCOMPARE(filesIn(env.appDir()), QStringList{name});
    }

    // The disk fills up at the last byte, or half-way, wherever the writer's bytes are then
    // (Qt's buffer, a stream's, a write past both): the old file stays and the reason is the
    // system's, never Qt's "Unknown error".
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("halfWay");
        for (const auto& [writer, name] : writers()) {
            QTest::addRow("%s, last byte", qPrintable(writer)) << writer << name << false;
            QTest::addRow("%s, half-way", qPrintable(writer)) << writer << name << true;
        }
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        QFETCH(QString, name);
        QFETCH(bool, halfWay);
        VelmoraTestEnvironment env;
        const QString path = env.path(name);
        QVERIFY(VelmoraTestEnvironment::writeFile(path, kOldContent));
        // The limits are derived from the true size. For "one call" that is 12000 bytes, so the
        // child may write up to 11999 bytes in the first row and 6000 in the second.
        const qint64 size = expectedBytes(writer).size();
        // Guards the test itself: a payload no longer than the old content would make a poor
        // full-disk case.
        QVERIFY(size > kOldContent.size());

        // The limit applies to the child alone, so the parent can go on reading and writing files
        // normally. The system refuses a write past the limit with "File too large", which stands
        // in for a full disk.
        const LimitedRun run = runWithFileSizeLimit(halfWay ? size / 2 : size - 1, "write", {writer, path});
        QVERIFY2(run.ran, qPrintable(run.output));
        QVERIFY2(!run.succeeded, qPrintable(run.output));
        // The child prints the reason on a line of its own, maybe after Qt's own notices.
        QVERIFY2(run.output.split('\n').contains("File too large"), qPrintable(run.output));
        QCOMPARE(VelmoraTestEnvironment::readFile(path), kOldContent);
        QCOMPARE(filesIn(env.appDir()), QStringList{name});

        // The same save with room for every byte goes through.
        QVERIFY(runWithFileSizeLimit(size, "write", {writer, path}).succeeded);
        QCOMPARE(VelmoraTestEnvironment::readFile(path), expectedBytes(writer));
    }

    void abandonedSavesKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("failed by the writer") << "fail" << "bad record";
        QTest::newRow("cancelled") << "cancel" << "Cancelled";
        QTest::newRow("destroyed unfinished") << "destroy" << "";
        QTest::newRow("picture that cannot be encoded") << "picture" << "could not be encoded";
    }

    void abandonedSavesKeepTheOldFile()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        VelmoraTestEnvironment env;
        const QString path = env.path("out.bin");
        QVERIFY(VelmoraTestEnvironment::writeFile(path, kOldContent));

        QString error;
        if (how == "picture") {
            // The old file must survive this too, although the failure lies in the encoding and
            // not in the disk.
            QVERIFY(!KNSafeSave::savePicture(path, noisePicture(), "no-such-format", -1, &error));
        } else {
            // save ends with this block, before the file is looked at below. In the "destroy" row
            // nothing else ends the save, so the destructor itself has to discard the new content.
            KNSafeSave save(path);
            QVERIFY(save.open());
            QVERIFY(save.write("new content"));
            if (how == "fail") {
                save.fail("bad record");
                // Once failed, the save refuses further data, so a writer that carries on after an
                // error cannot revive it.
                QVERIFY(!save.write("more"));
            } else if (how == "cancel") {
                save.cancel();
            }
            // After fail() or cancel() the failure sticks: finish() returns false instead of
            // putting the partial content in place. The text is copied now because save is gone
            // after the block.
            if (how != "destroy") {
                QVERIFY(save.failed());
                QVERIFY(!save.finish());
                error = save.errorString();
            }
        }
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(VelmoraTestEnvironment::readFile(path), kOldContent);
        QCOMPARE(filesIn(env.appDir()), QStringList{"out.bin"});
    }

    void unopenableTargetSaysWhy()
    {
        VelmoraTestEnvironment env;
        QString error;
        QVERIFY(!KNSafeSave::writeFile(env.path("missing/out.bin"), "data", &error));
        QVERIFY(!error.isEmpty());
        // The helper reports the missing folder and does not create it.
        QVERIFY(!QFileInfo::exists(env.path("missing")));

        KNSafeSave save(env.path("missing/out.bin"));
        QVERIFY(!save.open());
        // Going on after a failed open() is allowed. Both calls return false, and neither replaces
        // the reason open() gave, which equals the one from the single call above.
        QVERIFY(!save.write("data"));
        QVERIFY(!save.finish());
        QCOMPARE(save.errorString(), error);
    }

    void finishedSaveStaysDone()
    {
        VelmoraTestEnvironment env;
        const QString path = env.path("out.bin");
        KNSafeSave save(path);
        QVERIFY(save.open());
        QVERIFY(save.write("new content"));
        QVERIFY(save.finish());
        // A cancel after a successful finish() comes too late to matter: the file stays, no
        // failure is recorded, and a repeated finish() reports success again.
        save.cancel();
        QVERIFY(save.finish());
        QVERIFY(!save.failed());
        QCOMPARE(save.errorString(), QString());
        QCOMPARE(VelmoraTestEnvironment::readFile(path), QByteArray("new content"));
    }
};

VELMORA_TEST_MAIN(TestSafeSave)
#include "tst_safesave.moc"
