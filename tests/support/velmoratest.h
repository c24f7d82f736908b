#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional> // tests hold one environment per test function in a std::optional

// A private application folder for one test: a fresh copy of the run-time tree in a
// temporary folder, with VELMORA_APP_DIR pointing at it for the test's lifetime.
class VelmoraTestEnvironment
{
public:
    VelmoraTestEnvironment();
    ~VelmoraTestEnvironment();

    bool isValid() const;
    QString appDir() const;                    // with a trailing "/"
    QString path(const QString& relative) const;

    static QString fixturePath(const QString& relative);

    // Writes a text file (folders created); returns false on failure.
    static bool writeFile(const QString& path, const QByteArray& content);
    static QByteArray readFile(const QString& path);

    // Points the log manager at this folder's data/logs/main.txt and empties it; returns its path.
    QString useMainLog() const;
    // The whole main log of this environment as text.
    QString mainLogText() const;
    // The lines of a log file without their 11-character time stamps.
    static QStringList logLines(const QString& path);

private:
    QTemporaryDir dir;
    QByteArray previousAppDir;
    bool hadAppDir;
};

// Every pixel of a picture row by row, so that a failed comparison shows where.
QList<QRgb> pixelsOf(const QImage& image);
