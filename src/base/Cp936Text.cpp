/*
 * Converts between UTF-8 and GB18030 with iconv, one converter opened per call and closed when the
 * call returns; both directions share one loop that grows the output as needed.
 */
#include "base/Cp936Text.h"

#include "base/Exception.h"

#include <cerrno>
#include <iconv.h>

namespace {

// GB18030 is code page 936 extended to every Unicode character.
const char* const FileEncoding = "GB18030";

// iconv's input argument is char** on some systems and const char** on others; this converts to
// whichever it takes (iconv never writes the input).
struct InputPointer {
    char** pointer;
    operator char**() const { return pointer; }
    operator const char**() const { return const_cast<const char**>(pointer); }
};

class Converter {
public:
    // iconv_open signals an unsupported pair by returning (iconv_t)-1.
    Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {
        if (handle == reinterpret_cast<iconv_t>(-1))
            throw EConvertError(std::string("No text conversion from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Convert(const std::string& input, const char* inputName) {
        // Starts at twice the input plus 16 bytes: 216 for 100 bytes of input.
        std::string output(input.size() * 2 + 16, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::size_t written = 0;
        while (inLeft > 0) {
            // Recomputed each pass because resizing may move the buffer.
            char* out = output.data() + written;
            std::size_t outLeft = output.size() - written;
            const std::size_t result = iconv(handle, InputPointer{&in}, &inLeft, &out, &outLeft);
            written = output.size() - outLeft;
            if (result != static_cast<std::size_t>(-1))
                break;
            // Output full: the buffer doubles and conversion resumes where it stopped, keeping
            // what is already written.
            if (errno == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            // The offset counts bytes already consumed: with 10 bytes of input and 3 left, byte 7.
            throw EConvertError(std::string("The text is not valid ") + inputName + " at byte " +
                                std::to_string(input.size() - inLeft));
        }
        // Empty input skips the loop and gives an empty string.
        output.resize(written);
        return output;
    }

private:
    iconv_t handle;
};

} // namespace

std::string Utf8ToCp936(const std::string& utf8) {
    return Converter(FileEncoding, "UTF-8").Convert(utf8, "UTF-8");
}

std::string Cp936ToUtf8(const std::string& cp936) {
    return Converter("UTF-8", FileEncoding).Convert(cp936, "code page 936 text");
}
