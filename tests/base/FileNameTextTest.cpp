/*
 * Checks the file-name helpers. WithDefaultExtension adds the extension only when the last path
 * component has no dot, so dots in folder names do not count, while a trailing dot counts as an
 * extension.
 */
#include "base/FileNameText.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameTextTest, TheExtensionIsAddedWhenTheFileNameItselfHasNone) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"saved", "saved.Ps"},
        {"runs.2026/saved", "runs.2026/saved.Ps"},
        {"/home/op/runs.2026/saved", "/home/op/runs.2026/saved.Ps"},
        {"./saved", "./saved.Ps"},
        {"saved.Ps", "saved.Ps"},
        {"saved.txt", "saved.txt"},
        {"runs.2026/saved.old", "runs.2026/saved.old"},
        {"runs/saved.", "runs/saved."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithDefaultExtension(c.path, ".Ps"), c.expected) << c.path;
        // FileNameHasExtension must hold exactly for the paths WithDefaultExtension leaves
        // unchanged.
        EXPECT_EQ(FileNameHasExtension(c.path), std::string(c.path) == c.expected) << c.path;
    }
}

TEST(FileNameTextTest, TheFileNameIsThePathsLastComponent) {
    EXPECT_EQ(FileNameOf("/home/op/runs.2026/saved.Ps"), "saved.Ps");
    EXPECT_EQ(FileNameOf("saved.Ps"), "saved.Ps");
    // A path ending in a separator has an empty file name.
    EXPECT_EQ(FileNameOf("runs/"), "");
    EXPECT_EQ(FileNameOf(""), "");
}

} // namespace
