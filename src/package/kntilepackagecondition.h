#pragma once

class KNTilePackage;
class KNTilePackageSettings;

// Whether the groups after the last "[conditions]" group are read.
class KNTilePackageCondition
{
public:
    explicit KNTilePackageCondition(KNTilePackage* package);

    bool holds() const;
    // The condition holds again (end of a conditions block or of a source file).
    void reset();
    bool skips() const;
    // Reads the "@condition" keys of the open conditions group: the block holds when one of
    // them is satisfied. Each key lists preset keys and "@" package guids, "!" negating one.
    bool evaluate(KNTilePackageSettings* reader);

private:
    bool m_holds = true;
    KNTilePackage* package;
};
