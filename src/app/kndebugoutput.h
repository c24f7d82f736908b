#pragma once

class KNDebugWidget;

// Holds the debug panel of dock 6 while it is open.
class KNDebugOutput
{
public:
    static KNDebugOutput* instance();

    KNDebugWidget* widget() const;
    void setWidget(KNDebugWidget* widget);

private:
    KNDebugWidget* m_widget = nullptr;
};
