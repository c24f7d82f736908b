// Compares the value resolver's own arithmetic with the script engine it stands in for: a byte
// of the arithmetic alphabet stands for itself and any other picks one of it, and both must
// give the same integer.

#include "knvalueresolver.h"

#include "fuzzsupport.h"

#include <QJSEngine>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kAlphabet[] = "0123456789+-*/%() \t0179+-*/%()";
// Longer texts and deeper nesting are refused before any evaluation.
const size_t kLongest = 256;
const int kDeepest = 64;

QJSEngine* engine = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication("fuzz_arithmetic");
    engine = new QJSEngine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kLongest)
        return 0;
    QString text;
    int nesting = 0;
    for (size_t i = 0; i < size; ++i) {
        const size_t letters = sizeof(kAlphabet) - 1;
        const char ch = data[i] && std::memchr(kAlphabet, data[i], letters) ? char(data[i]) : kAlphabet[data[i] % letters];
        nesting += ch == '(' ? 1 : ch == ')' ? -1 : 0;
        if (nesting > kDeepest)
            return 0;
        text += QLatin1Char(ch);
    }
    if (text.trimmed().isEmpty())
        return 0;
    const int ours = evaluateExpression(QLatin1Char('{') + text + QLatin1Char('}'), nullptr, QVariant());
    const int reference = engine->evaluate(text).toInt();
    if (ours != reference) {
        std::fprintf(stderr, "\"%s\": %d, the engine says %d\n", qPrintable(text), ours, reference);
        std::abort();
    }
    return 0;
}
