#pragma once

#include <QList>
#include <QSpinBox>

// A spin box that steps over a list of skipped values in the direction of the change.
class KNSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit KNSpinBox(QWidget* parent = nullptr);

    void setSkippedValues(const QList<int>& values);
    // The first value from `value` on, stepping up or down, that is not skipped; `value`
    // itself when the steps leave the range.
    int adjustedValue(int value, bool upward) const;

Q_SIGNALS:
    void valueAdjusted(int value);

public Q_SLOTS:
    void valueChanged(int value);

private:
    int lastValue;
    QList<int> skippedValues;
};
