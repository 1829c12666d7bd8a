/*
 * Exercises the file helpers on a real file system: whole-file writes, reads, setting damaged
 * files aside, path checks and scratch folders. The fixture gives each of its tests an empty
 * folder and a silent console, and the tests judge a helper by three things: its return value,
 * what read_text_file then finds on disk, and how many entries or console errors were left.
 * Console counts add up over a test, so an expected count includes the steps before it. The tests
 * at the end need no folder of their own and run without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/console.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using namespace quelm;

namespace {

class UserFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name keeps
        // tests of one program apart, as in quelm-files-4242-MissingGoodAndCorruptJson.
        dir_ = fs::temp_directory_path() /
               ("quelm-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left a folder under the same reused process id. Its files would
        // upset the tests that count entries or expect a file to be missing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        con_.set_echo(false);
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes away the write permission of the folder, and without it the entries
        // inside could not be deleted. The error_code forms keep a failed cleanup from throwing
        // out of the teardown.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Counts direct entries only: a subfolder counts as one, and what lies inside it is not looked
    // at.
    int files_in_dir() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }

    fs::path dir_;
    Console con_;
};

}  // namespace

TEST_F(UserFiles, AtomicWriteReplacesWholeAndLeavesNoTempFile) {
    const std::string p = path("settings.json");
    ASSERT_TRUE(atomic_write(p, "{\"a\": 1}", con_));
    ASSERT_TRUE(atomic_write(p, "{\"b\": 2}", con_));
    EXPECT_EQ(read_text_file(p).value_or(""), "{\"b\": 2}");
    // A temp file left by either write would make this 2. The check has to come before the next
    // write, which adds the entry "sub" to the folder.
    EXPECT_EQ(files_in_dir(), 1);
    // Into a folder that does not exist yet.
    ASSERT_TRUE(atomic_write(path("sub/deeper/run.json"), "x", con_));
    EXPECT_EQ(read_text_file(path("sub/deeper/run.json")).value_or(""), "x");
    EXPECT_EQ(con_.error_count(), 0);
}

// A file is read whole, however long, and compared with a text without being copied; a
// folder or a missing file holds no text.
TEST_F(UserFiles, FilesAreReadWholeAndComparedByTheirBytes) {
    std::string big(200000, 'x');
    // Breaks up the run of equal bytes, so that a lost or shifted block is likely to show:
    // position 0 gets 'a', position 997 gets 'j' because 997 % 26 is 9.
    for (size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
    // The explicit length keeps both zero bytes. Built from the literal alone, the string would
    // stop at the first one and hold just "a".
    std::string zeros("a\0b\0", 4);
    for (const std::string& text : {std::string(), std::string("{}"), zeros, big}) {
        SCOPED_TRACE(text.size());
        const std::string p = path("f.json");
        ASSERT_TRUE(atomic_write(p, text, con_));
        // The optional itself is compared, without value_or, so for the empty text a file that
        // could not be read still differs from one that holds nothing.
        EXPECT_EQ(read_text_file(p), text);
        EXPECT_TRUE(file_holds(p, text));
        EXPECT_FALSE(file_holds(p, text + "y")) << "longer";
        if (!text.empty()) {
            EXPECT_FALSE(file_holds(p, text.substr(0, text.size() - 1))) << "shorter";
            std::string last = text;
            // Flipping the lowest bit keeps the length and changes one byte, for example 'x' to
            // 'y', so a comparison of sizes alone cannot pass.
            last.back() = static_cast<char>(last.back() ^ 1);
            EXPECT_FALSE(file_holds(p, last)) << "the last byte differs";
            std::string first = text;
            first.front() = static_cast<char>(first.front() ^ 1);
            EXPECT_FALSE(file_holds(p, first)) << "the first byte differs";
        }
    }
    EXPECT_FALSE(read_text_file(path("missing")).has_value());
    EXPECT_FALSE(file_holds(path("missing"), ""));
    fs::create_directories(path("folder"));
    EXPECT_FALSE(file_holds(path("folder"), ""));
}

TEST_F(UserFiles, InterruptedWriteLeavesTheOldFileWhole) {
    const std::string p = path("save.json");
    ASSERT_TRUE(atomic_write(p, "old contents", con_));

    // A crash mid-write leaves a half temp file behind (ours from an earlier run with
    // this pid, and one of another process): the old file is untouched and the next
    // write still succeeds.
    const std::string mine = p + ".tmp-" + std::to_string(::getpid());
    ASSERT_TRUE(atomic_write(mine, "half a fi", con_));
    ASSERT_TRUE(atomic_write(p + ".tmp-999999", "half", con_));
    EXPECT_EQ(read_text_file(p).value_or(""), "old contents");
    ASSERT_TRUE(atomic_write(p, "new contents", con_));
    EXPECT_EQ(read_text_file(p).value_or(""), "new contents");
    EXPECT_FALSE(file_exists(mine));

    // The temp file cannot be made (its name is taken by a folder): the write fails,
    // says so, and the old file stays as it was.
    fs::create_directory(mine);
    // The folder gets an entry because an empty folder could be cleared away by a plain remove,
    // and the write might then succeed.
    fs::create_directory(mine + "/x");
    EXPECT_FALSE(atomic_write(p, "lost", con_));
    EXPECT_EQ(read_text_file(p).value_or(""), "new contents");
    EXPECT_EQ(con_.error_count(), 1);
    // Frees the name again: create_symlink below throws if something already exists there.
    fs::remove_all(mine);

    // A temp name that is a link elsewhere is not written through.
    const std::string outside = path("outside.txt");
    ASSERT_TRUE(atomic_write(outside, "keep", con_));
    fs::create_symlink(outside, mine);
    ASSERT_TRUE(atomic_write(p, "third", con_));
    EXPECT_EQ(read_text_file(outside).value_or(""), "keep");
    EXPECT_EQ(read_text_file(p).value_or(""), "third");
}

TEST_F(UserFiles, WriteIntoReadOnlyFolderFailsAndKeepsTheOldFile) {
    const std::string p = path("save.json");
    ASSERT_TRUE(atomic_write(p, "old", con_));
    // Reading and entering the folder stay allowed, so the old file can still be checked, but no
    // entry can be created or renamed in it. The permissions of save.json itself are unchanged.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // A superuser may write despite the mode bits, so the failure expected below would not happen.
    // The test is skipped then, and the teardown still runs.
    if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(atomic_write(p, "new", con_));
    EXPECT_EQ(read_text_file(p).value_or(""), "old");
    EXPECT_EQ(con_.error_count(), 1);
}

TEST_F(UserFiles, MissingGoodAndCorruptJson) {
    auto missing = read_user_json(path("none.json"), con_);
    EXPECT_EQ(missing.status, ReadStatus::Absent);
    EXPECT_EQ(files_in_dir(), 0);
    EXPECT_EQ(con_.warn_count() + con_.error_count(), 0);

    ASSERT_TRUE(atomic_write(path("ok.json"), "{\"volume_music\": 5}", con_));
    auto ok = read_user_json(path("ok.json"), con_);
    ASSERT_EQ(ok.status, ReadStatus::Ok);
    EXPECT_EQ(ok.value["volume_music"], 5);

    // Corrupt files are set aside under fresh names, never deleted or overwritten.
    const std::string p = path("settings.json");
    ASSERT_TRUE(atomic_write(p, "{\"a\": ", con_));
    auto first = read_user_json(p, con_);
    EXPECT_EQ(first.status, ReadStatus::Corrupt);
    EXPECT_EQ(first.set_aside, p + ".corrupt-1");
    EXPECT_FALSE(file_exists(p));
    EXPECT_EQ(read_text_file(first.set_aside).value_or(""), "{\"a\": ");

    ASSERT_TRUE(atomic_write(p, "not json either", con_));
    auto second = read_user_json(p, con_);
    EXPECT_EQ(second.status, ReadStatus::Corrupt);
    EXPECT_EQ(second.set_aside, p + ".corrupt-2");
    EXPECT_EQ(read_text_file(first.set_aside).value_or(""), "{\"a\": ");
    EXPECT_EQ(read_text_file(second.set_aside).value_or(""), "not json either");

    // A name already taken by a dangling link is skipped, not replaced.
    fs::create_symlink(path("gone"), p + ".corrupt-3");
    // An empty file is present but is no JSON, so it is set aside like other corrupt text and not
    // taken for an absent one.
    ASSERT_TRUE(atomic_write(p, "", con_));
    auto third = read_user_json(p, con_);
    EXPECT_EQ(third.set_aside, p + ".corrupt-4");
    EXPECT_TRUE(fs::is_symlink(p + ".corrupt-3"));

    // The console names the file and where it went; the next read finds nothing.
    bool named = false;
    for (const auto& l : con_.lines()) named |= l.find(second.set_aside) != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(read_user_json(p, con_).status, ReadStatus::Absent);
}

TEST_F(UserFiles, SetAsideOfMissingFileFailsQuietlyForTheGame) {
    EXPECT_FALSE(set_file_aside(path("nothing"), "old", con_).has_value());
    EXPECT_EQ(con_.error_count(), 1);
    EXPECT_EQ(files_in_dir(), 0);
}

TEST(Files, SafeRelativePaths) {
    struct Case {
        const char* path;
        bool safe;
    } cases[] = {
        {"Sprites/Units/Orc.png", true}, {"a.png", true},       {"./a.png", true},    {"a/./b", true},
        {"...", true},                   {"a..b/c", true},      {"", false},          {"/etc/passwd", false},
        {"..", false},                   {"../secret", false},  {"a/../../b", false}, {"a/..", false},
        {"a\\..\\b", false},             {"a\\b", false},       {"//x", false},
    };
    // Whole path components decide: "..." and "a..b/c" pass, while "a/.." is refused although it
    // would not climb above its start. Backslashes are refused wherever they stand in these cases.
    for (const auto& c : cases) EXPECT_EQ(is_safe_relative_path(c.path), c.safe) << c.path;
    // Length 7 covers the letter, the zero byte and "/../b". The table above holds C strings,
    // which would end at the zero byte and test just "a".
    EXPECT_FALSE(is_safe_relative_path(std::string("a\0/../b", 7)));
}

TEST(Files, JoinAndUserDir) {
    EXPECT_EQ(join_path("a", "b"), "a/b");
    EXPECT_EQ(join_path("a/", "b"), "a/b");
    // An empty first part adds no slash, since "/b" would turn a relative name into an absolute
    // one.
    EXPECT_EQ(join_path("", "b"), "b");
    EXPECT_EQ(resolve_user_dir("/given"), "/given");
}

TEST(Files, ScratchFoldersAreNewAndGoWithAllTheyHold) {
    std::string kept;
    {
        // Both get the same prefix while both are alive, so the difference in their paths has to
        // come from ScratchDir itself.
        ScratchDir a("quelm-scratch-"), b("quelm-scratch-");
        ASSERT_FALSE(a.path().empty());
        ASSERT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_directory(a.path()));
        EXPECT_TRUE(fs::is_empty(a.path()));
        fs::create_directories(fs::path(a.path()) / "deep" / "er");
        Console con;
        con.set_echo(false);
        ASSERT_TRUE(atomic_write(join_path(a.path(), "deep/er/f.json"), "{}", con));
        // Copied out because a is destroyed at the closing brace. Its destructor has to remove a
        // folder that is not empty and is several levels deep.
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}
