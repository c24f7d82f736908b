#pragma once

#include <QTemporaryFile>

// A temporary file that exists on disk, with its name fixed, as soon as it is constructed,
// so that it can be written by name. Removed with the object.
class KNTemporaryFiles : public QTemporaryFile
{
public:
    KNTemporaryFiles();
};
