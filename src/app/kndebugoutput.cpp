/*
 * Keeps one process-wide pointer to the debug panel, which it never deletes itself.
 */
#include "kndebugoutput.h"

KNDebugOutput* KNDebugOutput::instance()
{
    static KNDebugOutput* holder = new KNDebugOutput;
    return holder;
}

KNDebugWidget* KNDebugOutput::widget() const
{
    return m_widget;
}

void KNDebugOutput::setWidget(KNDebugWidget* widget)
{
    m_widget = widget;
}
