/*
 * Checks on POSIX systems how ReplaceFileContents writes a file. It follows symbolic links and
 * replaces the file a link leads to, and it keeps the link. It refuses FIFOs and circular links,
 * keeps the target's permission bits, and refuses files the current user may not write. Each test
 * works inside a private folder that SetUp makes with mkdtemp and TearDown removes. The permission
 * tests run the save in a child as an unprivileged user, and the child hands its outcome back as
 * an integer code. IniFile is checked the same way.
 */
#ifndef _WIN32

#include "base/TextFile.h"

#include "base/Exception.h"
#include "base/IniFile.h"
#include "support/AsNobody.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own root folder with a "links" and a "files" subfolder, so relative link
// targets such as ../files/x resolve the same way every time.
class TextFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing XXXXXX in place, so it is given the string's own buffer,
        // and pattern then holds the created folder's name.
        std::string pattern = (fs::temp_directory_path() / "textfile-XXXXXX").string();
        // A failed ASSERT here stops the test before any file is touched, so no test writes into
        // the shared temporary folder itself.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "links");
        fs::create_directory(root / "files");
    }
    // remove_all deletes the symbolic links themselves and does not follow them, so cleanup stays
    // inside root.
    void TearDown() override { fs::remove_all(root); }

    // The temporary stream is flushed and closed at the end of the statement, so the bytes are on
    // disk when Write returns; binary mode keeps them unchanged.
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    // A set makes the comparison ignore the order in which the directory lists its entries; it
    // also shows whether a temporary file was left behind.
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    // stat follows links, so this is the mode of the file a link leads to; masking with 07777
    // keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    static unsigned ModeOf(const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    }

    fs::path root;
};

TEST_F(TextFileTest, SavingThroughALinkReplacesTheFileItPointsToAndKeepsTheLink) {
    const fs::path file = root / "files" / "table.dt";
    // The third link's target is stored relative to the links folder, so saving through it passes
    // two links, chain.dt and relative.dt, before it reaches table.dt.
    const struct {
        const char* what;
        fs::path link;
        fs::path pointsTo;
    } cases[] = {
        {"relative link", root / "links" / "relative.dt", fs::path("..") / "files" / "table.dt"},
        {"absolute link", root / "links" / "absolute.dt", file},
        {"link to a link", root / "links" / "chain.dt", "relative.dt"},
    };
    // All links are made before any save, so relative.dt already exists when the chain case goes
    // through it.
    for (const auto& c : cases)
        fs::create_symlink(c.pointsTo, c.link);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is reset before each case, so the Read below can only show what this case
        // wrote.
        Write(file, "old");
        ReplaceFileContents(c.link.string(), std::string("new through the ") + c.what);
        EXPECT_EQ(Read(file), std::string("new through the ") + c.what);
        ASSERT_TRUE(fs::is_symlink(c.link));
        // Comparing the stored target text shows that the link was neither rewritten as an
        // absolute path nor replaced by a regular file.
        EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
    }
    // The temporary files lay beside the file and are gone.
    EXPECT_EQ(Names(root / "files"), (std::set<std::string>{"table.dt"}));
    EXPECT_EQ(Names(root / "links"), (std::set<std::string>{"relative.dt", "absolute.dt", "chain.dt"}));
}

// A FIFO where the file would be, or where a link leads, stays a FIFO: nothing replaces it.
TEST_F(TextFileTest, AFifoInTheFilesPlaceIsRefusedAndKept) {
    const fs::path fifo = root / "files" / "pipe.csv";
    // The FIFO has no reader, so opening it for writing would block; the test therefore also
    // checks that the save is refused without blocking.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink(fifo, root / "links" / "to-pipe.csv");
    for (const fs::path& path : {fifo, root / "links" / "to-pipe.csv"}) {
        try {
            ReplaceFileContents(path.string(), "new");
            // ADD_FAILURE does not stop the test, so the link path is tried even when the direct
            // path wrongly succeeds.
            ADD_FAILURE() << "saved into " << path;
        } catch (const EFileError& error) {
            // The message names the path as it was passed in, which is the link's path in the
            // second round, and adds the reason after a colon.
            EXPECT_EQ(error.Message(), "Cannot create file " + path.string() + ": it is not a regular file");
        }
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
    EXPECT_EQ(Names(root / "files"), std::set<std::string>{"pipe.csv"}) << "no temporary file is left";
}

TEST_F(TextFileTest, ALinkToAMissingFileCreatesThatFile) {
    const fs::path link = root / "links" / "curve.Ps";
    // The relative target does not exist yet, so the save has to create files/curve.Ps at the
    // place the link names.
    fs::create_symlink(fs::path("..") / "files" / "curve.Ps", link);
    ReplaceFileContents(link.string(), "created");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(root / "files" / "curve.Ps"), "created");
}

TEST_F(TextFileTest, LinksThatEndInACircleAreRefused) {
    const fs::path link = root / "links" / "a.dt";
    // a.dt leads to b.dt and b.dt leads back to a.dt, so resolving the path never reaches a file.
    fs::create_symlink("b.dt", link);
    fs::create_symlink("a.dt", root / "links" / "b.dt");
    try {
        ReplaceFileContents(link.string(), "text");
        FAIL() << "no error";
    } catch (const EFileError& error) {
        // The exact comparison requires the message to end right after the path, with no reason
        // after it.
        EXPECT_EQ(error.Message(), "Cannot create file " + link.string());
    }
}

TEST_F(TextFileTest, AReplacedFileKeepsItsPermissionBits) {
    const fs::path file = root / "files" / "settings.INI";
    const fs::path link = root / "links" / "settings.INI";
    fs::create_symlink(file, link);
    // 0604 gives others a right that the group lacks, and 0755 adds execute bits, so a save that
    // applied a default mode would show up here.
    for (const unsigned mode : {0600u, 0640u, 0604u, 0755u}) {
        SCOPED_TRACE(mode);
        Write(file, "old");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        ReplaceFileContents(file.string(), "direct");
        EXPECT_EQ(ModeOf(file), mode);
        ReplaceFileContents(link.string(), "through the link");
        EXPECT_EQ(ModeOf(file), mode);
        EXPECT_EQ(Read(file), "through the link");
    }
}

// What one save by a user who is not root ended in, as the child process reports it.
enum SaveOutcome : int { Saved = 1, RefusedNamingThePath = 2, OtherError = 3 };

// The outcome is returned as a plain int so that it can cross from the child process.
// RefusedNamingThePath is returned only when the message is exactly "Cannot create file " followed
// by the path as given.
int SaveAsChild(const fs::path& path, const std::string& text) {
    try {
        ReplaceFileContents(path.string(), text);
        return Saved;
    } catch (const EFileError& error) {
        return error.Message() == "Cannot create file " + path.string() ? RefusedNamingThePath : OtherError;
    }
}

// The folder is writable by everyone, so that only the file's own permission can refuse the save.
TEST_F(TextFileTest, AFileTheUserMayNotWriteIsRefusedAndKeptAsItWas) {
    const fs::path folder = root / "shared";
    fs::create_directory(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    // mkdtemp makes root with mode 0700, so it is opened to 0755 to let the unprivileged child
    // reach the shared folder.
    ASSERT_EQ(chmod(root.c_str(), 0755), 0);
    const fs::path readOnly = folder / "readonly.Ps";
    const fs::path writable = folder / "writable.Ps";
    const fs::path link = folder / "link.Ps";
    for (const auto& [file, mode] : {std::pair{readOnly, 0444u}, std::pair{writable, 0644u}}) {
        Write(file, "old");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        // Under root the files are handed to NobodyId, so the owner's bits (0444 or 0644) are what
        // decide the child's save. Without root the chown is skipped.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(file.c_str(), NobodyId, NobodyId), 0);
        }
    }
    // The relative link leads to the read-only file, so the second save is refused while passing
    // through a link.
    fs::create_symlink("readonly.Ps", link);

    EXPECT_EQ(RunAsNobody([&] { return SaveAsChild(readOnly, "new"); }), RefusedNamingThePath);
    EXPECT_EQ(RunAsNobody([&] { return SaveAsChild(link, "new"); }), RefusedNamingThePath);
    EXPECT_EQ(RunAsNobody([&] { return SaveAsChild(writable, "new"); }), Saved);

    EXPECT_EQ(Read(readOnly), "old");
    EXPECT_EQ(ModeOf(readOnly), 0444u);
    EXPECT_EQ(Read(writable), "new");
    // Besides the three names, nothing is left in the folder, so the refused saves left no
    // temporary file.
    EXPECT_EQ(Names(folder), (std::set<std::string>{"readonly.Ps", "writable.Ps", "link.Ps"}));
}

TEST_F(TextFileTest, AReadOnlySettingsFileGivesTheSettingsWriteError) {
    const fs::path folder = root / "shared";
    fs::create_directory(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(root.c_str(), 0755), 0);
    const fs::path settings = folder / "thermograph.INI";
    // CR LF line ends are used so that the byte comparison at the end shows that the refused write
    // did not rewrite the file in any form.
    Write(settings, "[Set]\r\nXMax=6\r\n");
    ASSERT_EQ(chmod(settings.c_str(), 0444), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(settings.c_str(), NobodyId, NobodyId), 0);
    }

    const int outcome = RunAsNobody([&] {
        try {
            IniFile(settings.string()).WriteInteger("Set", "XMax", 9);
            return Saved;
        } catch (const EIniFileError& error) {
            // IniFile reports the refusal as EIniFileError with its own "Unable to write to"
            // wording rather than passing the file layer's message on.
            return error.Message() == "Unable to write to " + settings.string() ? RefusedNamingThePath
                                                                                : OtherError;
        }
    });
    EXPECT_EQ(outcome, RefusedNamingThePath);
    EXPECT_EQ(Read(settings), "[Set]\r\nXMax=6\r\n");
}

} // namespace

#endif
