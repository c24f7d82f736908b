#pragma once

#include <QObject>

class KNBoard;
class KNLogger;
class KNSaveState;
class KNTextItemDatabase;
class KNTilePackage;
class KNTilePackageConfig;
class KNTilePackageCount;
class Korvane;

// Owns the objects of the current project. Components ask for them every time instead of
// keeping them, since a new document or a package clearing replaces them.
class KNRessourceManager : public QObject
{
    Q_OBJECT

public:
    static KNRessourceManager* instance();
    ~KNRessourceManager() override;

    KNTilePackageCount* tileCount() const;
    KNSaveState* saveState() const;
    KNTilePackage* tilePackage() const;
    Korvane* mainWindow() const;
    void setMainWindow(Korvane* window);
    KNTextItemDatabase* textItemDatabase() const;
    KNBoard* board() const;
    KNLogger* logger() const;

    // Makes the project empty with a new board and package; receivers of the messages sent
    // after the reset (from MSG_BOARD_RESIZED on) see the new ones. Always true.
    bool resetProject();
    // Replaces the current package by an empty placeholder package; sends nothing.
    void resetPackage();

private:
    KNRessourceManager();

    KNTilePackageCount* m_tileCount;
    KNSaveState* m_saveState;
    KNTilePackage* m_tilePackage;
    Korvane* m_mainWindow = nullptr;
    KNTilePackageConfig* defaultConfig;
    KNTextItemDatabase* m_textItemDatabase;
    KNBoard* m_board;
    KNLogger* m_logger;
};
