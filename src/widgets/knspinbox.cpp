/*
 * Each change runs through valueChanged(), which either accepts the value and emits
 * valueAdjusted(), or sets the adjusted one and so runs again.
 */
#include "knspinbox.h"

#include <QDebug>

KNSpinBox::KNSpinBox(QWidget* parent)
    : QSpinBox(parent)
    , lastValue(value())
{
    connect(this, SIGNAL(valueChanged(int)), this, SLOT(valueChanged(int)));
}

void KNSpinBox::setSkippedValues(const QList<int>& values)
{
    skippedValues = values;
}

// With 3 skipped, going up from 2 gives 4 and going down from 4 gives 2.
int KNSpinBox::adjustedValue(int value, bool upward) const
{
    int candidate = value;
    while (candidate >= minimum() && candidate <= maximum()) {
        if (!skippedValues.contains(candidate))
            return candidate;
        // Stopping at the limit also keeps the step from overflowing int.
        if (candidate == (upward ? maximum() : minimum()))
            break;
        candidate += upward ? 1 : -1;
    }
    return value;
}

void KNSpinBox::valueChanged(int value)
{
    const bool upward = value > lastValue;
    const int adjusted = adjustedValue(value, upward);
    qDebug().nospace() << "Value changed : " << value << ", adjusted : " << adjusted << " - " << upward;
    qDebug().nospace() << "\tMin : " << minimum() << ", max : " << maximum();
    // lastValue moves only on acceptance, so the nested run sees the same direction.
    if (adjusted == value) {
        lastValue = value;
        Q_EMIT valueAdjusted(value);
        return;
    }
    // Runs this slot again for the adjusted value.
    setValue(adjusted);
}
