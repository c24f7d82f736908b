#pragma once

#include "knmessagemanager.h"
#include "knstatusfield.h"

// The project's file in the status bars of the editor and of the report: the file name,
// elided in its middle, or one text while the project has no file. It follows the project
// on the bus by itself, so every bar shows the same.
class KNProjectFileField : public KNStatusField
{
    Q_OBJECT

public:
    explicit KNProjectFileField(QWidget* parent);

    // What the field reads while the project has no file.
    static QString noFileText();
    // Reads the "no file" text until the project names its file again.
    void showNoFile();

public Q_SLOTS:
    void message(KNMessageManager::_Message code, const QVariant& value);

private:
    void showProjectFile();
};
