#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QVariantList>

class KNTilePackageInformation;
class KNXOverPackage;

// A text for a command line: each UTF-16 unit as "/" and four lower-case hexadecimal digits,
// so that commas, quotes and line breaks survive the project file's list syntax.
QString encodeScriptText(const QString& text);

// The board script of a project: the board size and the command lines that rebuild the board,
// with the package blocks and cross-over records that the project file stores. Reading and
// running scripts come with the project files.
class KNScript
{
public:
    KNScript() = default;
    ~KNScript();
    KNScript(const KNScript&) = delete;
    KNScript& operator=(const KNScript&) = delete;

    KNTilePackageInformation* packageInformation() const;
    void setPackageInformation(KNTilePackageInformation* information);
    QList<KNTilePackageInformation*> addOnPackages() const;
    void setAddOnPackages(const QList<KNTilePackageInformation*>& packages);
    QList<KNXOverPackage*> crossOvers() const;
    // The script owns the records it is given; earlier ones are deleted.
    void setCrossOvers(const QList<KNXOverPackage*>& crossOvers);

    QSize boardSize() const;
    void setBoardSize(const QSize& cells);
    int commandCount() const;
    // The line [type, parameters...]; empty for an index out of range.
    QVariantList command(int index) const;
    void addCommand(int type, const QVariantList& parameters);

private:
    KNTilePackageInformation* information = nullptr;
    QList<KNTilePackageInformation*> addOns;
    QList<KNXOverPackage*> xOvers;
    QSize cells = QSize(50, 50);
    QList<QVariantList> commands;
};
