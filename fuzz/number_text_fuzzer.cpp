// The number text rules on arbitrary input. A text that reads as a number must give a finite
// double whose text reads back to a double with the very same text; the bytes taken as a
// double must give a text that reads back to the same text too. Nothing may raise but the
// conversion error of a text that is no number.
#include "base/Exception.h"
#include "base/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

// A finite value's text reads back, and the value read has the same text.
void ExpectTextReadsBack(double value) {
    const std::string text = FloatToText(value);
    const std::optional<double> read = TryTextToFloat(text);
    if (!read)
        Fail("a number's text does not read back", text);
    if (FloatToText(*read) != text)
        Fail("a number's text reads back to another text", text);
    if (std::fabs(*read - value) > std::fabs(value) * 1e-14)
        Fail("a number's text reads back to a distant value", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = TryTextToFloat(text);
    try {
        const double converted = TextToFloat(text);
        if (!value || std::memcmp(&converted, &*value, sizeof converted) != 0)
            Fail("the two readers disagree", std::string(text));
    } catch (const EConvertError&) {
        if (value)
            Fail("a number was refused", std::string(text));
    }
    if (value) {
        if (!std::isfinite(*value))
            Fail("a text read as a value that is not finite", std::string(text));
        ExpectTextReadsBack(*value);
    }
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        if (std::isfinite(raw))
            ExpectTextReadsBack(raw);
    }
    return 0;
}
