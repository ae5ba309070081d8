#include "base/Cp936Text.h"

#include "base/Exception.h"

#include <cerrno>
#include <iconv.h>
#include <string_view>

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

// Code page 936 has the euro sign as the single byte 0x80, which GB18030 gives two bytes instead
// and refuses as a byte of its own; both directions map it around the conversion.
const char EuroByte = '\x80';
const std::string_view EuroUtf8 = "\xE2\x82\xAC";

class Converter {
public:
    Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {
        if (handle == reinterpret_cast<iconv_t>(-1))
            throw EConvertError(std::string("No text conversion from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input and appends it to output. A byte that does not convert raises, named by its
    // offset plus firstOffset, unless it is the euro byte and euroText is given: then euroText
    // stands for it.
    void Append(std::string& output, std::string_view input, std::size_t firstOffset, const char* inputName,
                std::string_view euroText = {}) {
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::size_t written = output.size();
        output.resize(written + input.size() * 2 + 16);
        while (inLeft > 0) {
            char* out = output.data() + written;
            std::size_t outLeft = output.size() - written;
            const std::size_t result = iconv(handle, InputPointer{&in}, &inLeft, &out, &outLeft);
            written = output.size() - outLeft;
            if (result != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            // iconv stops only between characters, so a euro byte here is one of its own.
            if (errno == EILSEQ && *in == EuroByte && !euroText.empty()) {
                output.resize(written);
                output += euroText;
                written = output.size();
                output.resize(written + inLeft * 2 + 16);
                ++in;
                --inLeft;
                continue;
            }
            throw EConvertError(std::string("The text is not valid ") + inputName + " at byte " +
                                std::to_string(firstOffset + input.size() - inLeft));
        }
        output.resize(written);
    }

private:
    iconv_t handle;
};

} // namespace

std::string Utf8ToCp936(const std::string& utf8) {
    Converter converter(FileEncoding, "UTF-8");
    std::string cp936;
    const std::string_view text = utf8;
    std::size_t begin = 0;
    for (std::size_t euro; (euro = text.find(EuroUtf8, begin)) != std::string_view::npos;
         begin = euro + EuroUtf8.size()) {
        converter.Append(cp936, text.substr(begin, euro - begin), begin, "UTF-8");
        cp936 += EuroByte;
    }
    converter.Append(cp936, text.substr(begin), begin, "UTF-8");
    return cp936;
}

std::string Cp936ToUtf8(const std::string& cp936) {
    std::string utf8;
    Converter("UTF-8", FileEncoding).Append(utf8, cp936, 0, "code page 936 text", EuroUtf8);
    return utf8;
}
