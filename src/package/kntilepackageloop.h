#pragma once

#include <QMap>
#include <QString>

class KNTilePackage;

// One iterator of a loop: its value at the start of the loop, its step per pass and the
// value it holds now.
struct KNTilePackageLoopIterator
{
    int step = 0;
    int start = 0;
    int current = 0;
};

// The "[loop]" in force while its groups are read again pass after pass: its iterators
// and the dataset whose pages the passes walk.
class KNTilePackageLoop
{
public:
    KNTilePackageLoop(KNTilePackage* package, int maxLoop);

    int maxLoop() const;
    void setMaxLoop(int maxLoop);
    // Passes done so far.
    int pass() const;
    QString dataset() const;
    void setDataset(const QString& guid);

    // Replaces an earlier iterator of the same name.
    void addIterator(const QString& name, int start, int step);
    void restart();
    // Below the maximum, every iterator steps and the pass counts up; returns the pass.
    int next();
    bool atEnd() const;
    // The dataset page that the current pass reads.
    int page() const;
    // 0 for an unknown name.
    int currentValue(const QString& name) const;
    // The new value; an unknown name gives 0 and changes nothing.
    int advance(const QString& name, int delta);

    // Replaces every "<...>" reference, leftmost first: "<%key>" by the key's value in the
    // loop's dataset, "<name[++|--][,width]>" by the iterator's value padded with zeros.
    QString substitute(const QString& text);

    // Changes whenever the loop moves to other values, so that readers know when a value
    // expanded earlier is out of date.
    quint64 revision() const;

private:
    void touch();

    int m_maxLoop;
    int m_pass = 0;
    QString m_dataset;
    KNTilePackage* package;
    QMap<QString, KNTilePackageLoopIterator> iterators;
    quint64 m_revision = 0;
};
