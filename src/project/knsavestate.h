#pragma once

#include <QObject>
#include <QStringList>

// The project document: its file name and the state it was last saved in. Opening,
// saving and the other document commands come with the project files.
class KNSaveState : public QObject
{
    Q_OBJECT

public:
    KNSaveState() = default;

    // The state that decides whether the project changed. For now: the level locks and
    // visibility and the export settings.
    QStringList signature() const;
    // The current state counts as saved.
    void takeSnapshot();
    bool isModified() const;
    QString fileName() const;

private:
    QString m_fileName;
    QStringList savedSignature;
};
