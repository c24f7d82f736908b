/*
 * Loads one picture from the program's resources on the first instance() call, which needs the GUI
 * application to exist, as QPixmap does.
 */
#include "knglobalmanager.h"

#include <QPixmap>

KNGlobalManager* KNGlobalManager::instance()
{
    static KNGlobalManager* manager = new KNGlobalManager();
    return manager;
}

KNGlobalManager::KNGlobalManager()
    : picture(new QPixmap(QStringLiteral(":/Korvane/help_faq")))
{
}

KNGlobalManager::~KNGlobalManager()
{
    delete picture;
}

QPixmap* KNGlobalManager::defaultPicture() const
{
    return picture;
}
