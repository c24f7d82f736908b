#pragma once

#include <QObject>

// Checks a package folder or packed file chosen by the user: loads it in full into a
// scratch package with the log redirected to its own file, then shows that log or says
// that no error was found. The current package and project stay untouched.
class KNPackageTester : public QObject
{
    Q_OBJECT

public:
    // True when the test log holds no error line; false when the user cancels or the
    // package has errors. The main log is current again afterwards.
    bool testPackage(bool folder);
    // Loads the package in full into a scratch package, then runs on it the tree and chain
    // checks with which a project load can still refuse it.
    bool loadPackage(const QString& path, bool folder);
};
