#pragma once

#include <QString>

class QFile;
class QTextStream;

// Writes the package's generated content: package ini text (back tiles, generated chains
// and option tiles) that the loader reads back as the package's last source, so that
// generated items pass the same readers and checks as written ones.
class KNContentWriter
{
public:
    KNContentWriter() = default;
    ~KNContentWriter();
    KNContentWriter(const KNContentWriter&) = delete;
    KNContentWriter& operator=(const KNContentWriter&) = delete;

    bool open(const QString& path);
    // False when the text could not be written completely; the failure is logged.
    bool close();
    QString fileName() const;

    // Program-made ini text, written as it stands between two line breaks; it may hold
    // several lines. Nothing is written before open or after close.
    void writeLine(const QString& text);

    // The section writers take values that come from a package. A value holding a line
    // break could add sections of its own, so such a write is refused and logged.
    bool writeChain(const QString& tileGuid, const QString& chainedGuids, const QString& values);
    bool writeComponentChain(const QString& tileGuid, const QString& chainedGuids);
    bool writeOptionTile(const QString& guid, const QString& option);
    void writeBackTiles();

private:
    bool acceptsValues(const QString& section, const QStringList& values) const;
    void writeLines(const QStringList& lines);

    QFile* file = nullptr;
    QTextStream* stream = nullptr;
    QString path;
};

// A new reserved guid: "{VLM}", the time as "HHmmss" and three random digits (000 to 998).
QString generatedGuid();
