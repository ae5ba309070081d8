// Arbitrary bytes as a meter's reply to each kind of poll. A reply is taken only when it is
// the poll's own, well-formed data reply; its value must then lie within what its data
// characters can say, and a taken reply must be taken again when built afresh from its data.
#include "meter/MeterFrames.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace MeterFrames;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct PollKind {
    char identifier1;
    char identifier2;
    std::size_t dataLength;
    std::int32_t (*read)(std::string_view);
    std::int32_t largest;
};

const PollKind kinds[] = {
    {'P', 'V', 4, ReadFourCharacterValue, 9999}, {'P', '2', 4, ReadFourCharacterValue, 9999},
    {'#', '3', 4, ReadFourCharacterValue, 9999}, {'r', '1', 5, ReadRateValue, 99999},
    {'l', '8', 5, ReadLevelTimeValue, 99999},    {'t', '4', 5, ReadLevelTimeValue, 99999},
};

Frame DataReply(const PollKind& kind, std::string_view data) {
    Frame reply{STX, static_cast<std::uint8_t>(kind.identifier1),
                static_cast<std::uint8_t>(kind.identifier2)};
    reply.insert(reply.end(), data.begin(), data.end());
    reply.push_back(ETX);
    std::uint8_t check = 0;
    for (std::size_t i = 1; i < reply.size(); ++i)
        check ^= reply[i];
    reply.push_back(check);
    return reply;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Frame reply(data, data + size);
    for (const PollKind& kind : kinds) {
        const std::optional<std::string_view> taken =
            PollReplyData(reply, kind.identifier1, kind.identifier2, kind.dataLength);
        // The data of the fuzzer's bytes read as this kind's reply, taken or not.
        if (size >= 3 + kind.dataLength) {
            const std::string_view any(reinterpret_cast<const char*>(data) + 3, kind.dataLength);
            kind.read(any);
            const bool ownReply =
                PollReplyData(DataReply(kind, any), kind.identifier1, kind.identifier2, kind.dataLength)
                    .has_value();
            if (taken && !ownReply)
                Fail("a taken reply is refused when built afresh");
        }
        if (!taken)
            continue;
        if (taken->size() != kind.dataLength || reply[1] != static_cast<std::uint8_t>(kind.identifier1) ||
            reply[2] != static_cast<std::uint8_t>(kind.identifier2))
            Fail("a reply of another poll or length was taken");
        const std::int32_t value = kind.read(*taken);
        if (value > kind.largest || value < -kind.largest)
            Fail("a value beyond its data characters");
    }
    return 0;
}
