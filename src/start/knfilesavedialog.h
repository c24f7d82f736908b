#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

// The program's own save dialog, and the one function through which every file name to save
// is chosen.
class KNFileSaveDialog : public QFileDialog
{
    Q_OBJECT

public:
    KNFileSaveDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
    // Remembers the window geometry.
    ~KNFileSaveDialog() override;

    // The native dialog when the settings ask for it, else this one; "" when the user cancels.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter);

    // The suffixes a filter offers, in its order and without "*.": "Pictures (*.jpg *.png)"
    // gives jpg and png.
    static QStringList filterSuffixes(const QString& filter);
    // A typed name keeps its own suffix when that is one of accepted, in any case; otherwise
    // "." + added is appended, so "plan.v2" becomes "plan.v2.knv" while "plan.KNV" stays.
    // Only the last suffix counts: a dot elsewhere in the name is part of the name.
    static QString withSuffix(const QString& name, const QStringList& accepted, const QString& added);
    // withSuffix with the filter's suffixes, adding its first one.
    static QString withFilterSuffix(const QString& name, const QString& filter);
    // For files a reader lists by one exact suffix: a name ending in it in another case
    // gets it as given ("x.PACK" becomes "x.pack"), any other name gets it appended.
    static QString withExactSuffix(const QString& name, const QString& suffix);
    // The suffixes the picture writer knows, in any case: a picture name ending in one keeps it.
    static const QStringList& pictureSuffixes();
};
