#pragma once

#include <functional>

// Lets events run until the condition holds or the time is up; answers the condition.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000);
