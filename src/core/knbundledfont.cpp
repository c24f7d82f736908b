/*
 * Loads the font from the program's resources and lets it stand in for style families the machine
 * lacks. substituteMissingFamilies() takes the name from family() and does nothing when that is
 * empty.
 */
#include "knbundledfont.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

QString KNBundledFont::family()
{
    // Fonts exist only in a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString();
    // Runs once, and only after the application check: a call made too early returns empty without
    // fixing that result, whereas a failed load is remembered as empty.
    static const QString bundled = [] {
        const int fontId = QFontDatabase::addApplicationFont(QStringLiteral(":/font/keystroke"));
        const QStringList families = fontId < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(fontId);
        return families.isEmpty() ? QString() : families.first();
    }();
    return bundled;
}

void KNBundledFont::substituteMissingFamilies()
{
    const QString bundled = family();
    if (bundled.isEmpty())
        return;
    // The caption style of item lists and the label style of board miniatures.
    static const char* const kStyleFamilies[] = {"Cascadia Mono Semibold", "DwarvenAxeBBW00-Regular"};
    const QStringList installed = QFontDatabase::families();
    for (const char* name : kStyleFamilies) {
        const QString styleFamily = QString::fromLatin1(name);
        // Skipping a family that already has the substitute keeps its list unchanged on repeated
        // calls.
        if (!installed.contains(styleFamily, Qt::CaseInsensitive) && !QFont::substitutes(styleFamily).contains(bundled))
            QFont::insertSubstitution(styleFamily, bundled);
    }
}
