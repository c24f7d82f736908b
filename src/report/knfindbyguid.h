#pragma once

#include <QList>
#include <QString>

// The first record of the list whose guid() equals the guid; null when none has it.
template<typename T>
T* findByGuid(const QList<T*>& records, const QString& guid)
{
    for (T* record : records) {
        if (record->guid() == guid)
            return record;
    }
    return nullptr;
}
