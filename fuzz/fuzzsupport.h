#pragma once

// What every fuzz target needs before its first input: an offscreen GUI application and a
// way to write the input as a file of a package.

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

// Qt's own warnings about odd input (a font of no size, say) repeat on every run and would
// bury the fuzzer's lines; critical and fatal messages still show.
inline void quietQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Never destroyed: at exit Qt's thread storage is gone before a static application's
// destructor would release the font database that the loads have set up.
inline void startFuzzApplication(const char* name)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtWarnings);
    static int argc = 1;
    static QByteArray programName(name);
    static char* argv[] = {programName.data(), nullptr};
    new QGuiApplication(argc, argv);
}

inline bool writeFuzzFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
