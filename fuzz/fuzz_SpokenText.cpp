// The spoken form of a tutor's answer, and of one formula, from any text.
#include "FuzzInput.h"
#include "Student/Tutor/SpokenText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    SpokenText::of(text);
    SpokenText::mathWords(text);
    return 0;
}
