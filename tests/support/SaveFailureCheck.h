#pragma once

#include "base/Exception.h"

#include <gtest/gtest.h>

#include <string>

// Runs the save, which must fail with "Error Saving Data - Cannot create file <path>: " and the
// system's reason: posixReason on POSIX; on Windows the system's words differ, so there only
// that some follow is checked.
template <typename Save>
void ExpectSaveCannotCreate(Save&& save, const std::string& path, const std::string& posixReason) {
    try {
        save();
        ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
        const std::string prefix = "Error Saving Data - Cannot create file " + path + ": ";
#ifdef _WIN32
        (void)posixReason;
        EXPECT_EQ(error.Message().rfind(prefix, 0), 0u) << error.Message();
#else
        EXPECT_EQ(error.Message(), prefix + posixReason);
#endif
    }
}
