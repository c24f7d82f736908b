#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSize>
#include <QStringList>

class KNCountingPainter;
class KNTilePackage;
class KNTilePackageBitmap;
class KNTilePackageCompositionLayer;
class QPixmap;

// A named, layered picture of a package. It keeps the lines of its section and draws
// itself on demand, parsing every layer afresh so that references take their current values.
class KNTilePackageComposition : public QObject
{
    Q_OBJECT

public:
    // A line that failed while drawing: its code, the text that goes with code 21, and the
    // line as the package wrote it, so that the reader can point at its source.
    struct Failure
    {
        int code = 0;
        QString text;
        QStringList line;
    };

    explicit KNTilePackageComposition(KNTilePackage* package);
    ~KNTilePackageComposition() override;

    // Takes one line of the section: layer lines go to their layer, the rest are settings.
    bool parseLine(const QStringList& line);
    bool applySetting(const QStringList& line);
    // Stops at the first line that fails.
    bool applySettings();
    // Null when absent and not to be created.
    KNTilePackageCompositionLayer* layer(int number, bool create);
    // The size of the picture of a "bitmap" layer line; invalid for any other line.
    QSize layerSize(KNTilePackageCompositionLayer* layer, const QStringList& line);
    QSize computeSize();

    // Replaces the target's contents; a size of 0 leaves the target as it was.
    void render(QPixmap* target);
    void renderLayers(KNCountingPainter* painter, QPixmap* target);
    // Draws into a new picture stored in the package under bitmapName (the guid when empty).
    KNTilePackageBitmap* renderAsBitmap(const QString& bitmapName);
    bool updateForReport(int pass);
    bool isValid() const;
    // Returns false.
    bool setError(int code, const QString& text);
    void clearLayers();

    // Records the failing line of a layer's parse with the layer's or this composition's
    // code; returns false.
    bool recordFailure(const QStringList& line, const KNTilePackageCompositionLayer* layer);
    // The failures of the last drawing.
    QList<Failure> failures() const;

    KNTilePackage* package() const;
    QString guid() const;
    QString name() const;
    void setName(const QString& guid);
    int errorCode() const;
    QString errorText() const;
    bool isDynamic() const;
    void setDynamic(bool dynamic);
    QStringList savePath() const;
    void setSavePath(const QStringList& tokens);
    QMap<int, QString> reportUpdates() const;
    void setReportUpdate(int pass, const QString& condition);
    QSize size() const;
    QSize cellSize() const;
    QColor baseColor() const;
    QList<QStringList> settingLines() const;
    QMap<int, KNTilePackageCompositionLayer*> layers() const;

private:
    void savePicture(const QPixmap& picture);

    KNTilePackage* m_package;
    bool dynamic = false;
    QSize m_size;
    QSize m_cellSize = QSize(25, 25);
    QString m_guid;
    QColor m_baseColor = Qt::transparent;
    QString m_errorText;
    int m_errorCode = 0;
    QStringList m_savePath;
    QList<QStringList> m_settingLines;
    QMap<int, QString> m_reportUpdates;
    QMap<int, KNTilePackageCompositionLayer*> m_layers;
    QList<Failure> drawFailures;
    // Set while this composition draws: a "*" reference back to it would never end.
    bool drawing = false;
};
