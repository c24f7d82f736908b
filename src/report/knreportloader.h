#pragma once

#include <QObject>

class KNTilePackageInformation;

// Adds a report package to the open project or takes it away again. The live objects are
// left alone: the project is written without its report state and reopened, so the board,
// the packages and the report are rebuilt from scratch.
class KNReportLoader : public QObject
{
    Q_OBJECT

public:
    KNReportLoader();

    // Lets the user pick one of the game's report packages and adds it.
    void chooseReport();
    // Asks, then removes the project's first report package.
    void removeReport();
    void loadReport(KNTilePackageInformation* package, bool add);
};
