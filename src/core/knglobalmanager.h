#pragma once

#include <QObject>

class QPixmap;

// Holds the picture shown wherever a picture is missing.
class KNGlobalManager : public QObject
{
    Q_OBJECT

public:
    static KNGlobalManager* instance();
    ~KNGlobalManager() override;

    // Owned by the holder.
    QPixmap* defaultPicture() const;

private:
    KNGlobalManager();

    QPixmap* picture;
};
