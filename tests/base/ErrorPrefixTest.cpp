/*
 * Checks WithErrorPrefix, which runs an operation and, if it throws, raises again with the prefix
 * before the message. Each Exception kind keeps its dynamic type. std::bad_alloc becomes a plain
 * Exception saying Out of memory, and a successful operation runs and raises nothing.
 */
#include "base/ErrorPrefix.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

namespace {

// Each failure comes out with the prefix in front of its message and, for the kinds the window
// tells apart, as the same kind.
TEST(ErrorPrefix, PutsThePrefixInFrontKeepingTheKind) {
    // Each case pairs a throwing operation with the exact dynamic type and full message expected
    // after prefixing.
    struct Case {
        std::function<void()> fail;
        const std::type_info& kind;
        const char* message;
    };
    const Case cases[] = {
        {[] { throw EFileError("no file"); }, typeid(EFileError), "At A: no file"},
        {[] { throw EConvertError("no number"); }, typeid(EConvertError), "At A: no number"},
        {[] { throw ERangeError("too short"); }, typeid(ERangeError), "At A: too short"},
        {[] { throw Exception("failed"); }, typeid(Exception), "At A: failed"},
        {[] { throw std::bad_alloc(); }, typeid(Exception), "At A: Out of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            WithErrorPrefix("At A: ", c.fail);
            ADD_FAILURE() << "nothing raised";
        } catch (const Exception& error) {
            EXPECT_EQ(typeid(error), c.kind);
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST(ErrorPrefix, RaisesNothingWhenTheOperationSucceeds) {
    bool ran = false;
    EXPECT_NO_THROW(WithErrorPrefix("At A: ", [&] { ran = true; }));
    EXPECT_TRUE(ran);
}

} // namespace
