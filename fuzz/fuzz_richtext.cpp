// Feeds arbitrary rich text of a package to the text engines of layers and report blocs.

#include "fuzzsupport.h"
#include "richtextinput.h"

namespace {

RichTextInputProvider* provider = nullptr;
QImage* canvas = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication("fuzz_richtext");
    provider = new RichTextInputProvider;
    canvas = new QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runRichTextInput(data, size, provider, canvas);
    return 0;
}
