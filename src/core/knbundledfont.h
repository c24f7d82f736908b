#pragma once

#include <QString>

// The font that ships inside the program. Package texts name fonts of the machines they
// were authored on; those families are answered with the bundled font, so a laid-out
// report measures the same everywhere. The stored texts keep the names they were given.
class KNBundledFont
{
public:
    // The family of the bundled font, registered on first use; empty outside a GUI
    // application or when the font cannot be read.
    static QString family();
    // Substitutes the bundled font for the families of the built-in styles that are not
    // installed. Safe to call any number of times.
    static void substituteMissingFamilies();
};
