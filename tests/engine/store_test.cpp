/*
 * Exercises the key-value Store, in memory and on a SQLite file, and the functions that pick and
 * create the data directory. File tests work in a temporary folder, write through a Store, and
 * check the result either by reopening the file or through a separate SQLite connection that sees
 * only committed data. Later groups damage the file before opening it, or kill a writing process
 * and compare what survived with what it had reported. Where a test reopens the file, the earlier
 * Store is destroyed first, since that is what commits pending writes and closes the file.
 */
#include "engine/store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/data_dir.h"
#include "engine/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// ---- helpers -----------------------------------------------------------------------

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDir {
public:
    // The process id keeps test programs running side by side apart, and the counter separates
    // directories within one process. Outside a running test there is no test info, so the name
    // ends in "x". Anything left under the same name by an earlier process is cleared first.
    TempDir() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("separ-store-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                 "-" + safe_name(info ? info->name() : "x"));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    // Parameterised tests have a slash in their name, which would otherwise make a nested
    // directory whose parent the destructor leaves behind.
    static std::string safe_name(std::string s) {
        for (char& c : s)
            if (c == '/') c = '_';
        return s;
    }
    fs::path path_;
};

// Stream buffer iterators copy every byte, whitespace included. A file that cannot be opened reads
// as an empty string.
std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The folder must already exist.
void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A separate SQLite connection to the store's file, the way another reader sees it.
class RawDb {
public:
    // The create flag lets damage cases build a database from nothing. SQLite normally hands back
    // a handle even when opening fails, so the error text can be read from it and the destructor
    // still has to close it.
    explicit RawDb(const fs::path& p) {
        if (sqlite3_open_v2(p.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            ADD_FAILURE() << "cannot open " << p << ": " << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    // The destructor closes the handle, so a copy would close it twice.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Rows as key -> "i:<int>" or "s:<text>".
    std::map<std::string, std::string> rows() {
        std::map<std::string, std::string> out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM settings", -1, &s,
                               nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The length comes from SQLite and not from a terminating zero, because a key may
            // contain a zero byte, as kNulKey does.
            const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            // Kind 0 marks an integer row, and other kinds are read as text. The prefix keeps the
            // integer 12 ("i:12") distinct from the string "12" ("s:12").
            if (sqlite3_column_int(s, 1) == 0) {
                out[key] = "i:" + std::to_string(sqlite3_column_int64(s, 2));
            } else {
                out[key] =
                    "s:" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)),
                                       static_cast<std::size_t>(sqlite3_column_bytes(s, 3)));
            }
        }
        sqlite3_finalize(s);
        return out;
    }

    // Gives the first column of the first row. A failed statement, or one without rows, gives an
    // "<error: ...>" text instead, so a comparison with the expected value fails and shows the
    // reason.
    std::string text(const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            out = std::string("<error: ") + sqlite3_errmsg(db_) + ">";
        sqlite3_finalize(s);
        return out;
    }

    void exec(const char* sql) {
        char* err = nullptr;
        // SQLite allocates the message, so it has to be released with sqlite3_free.
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (err ? err : "?");
            sqlite3_free(err);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// Directory order is unspecified, so the result is sorted to make indexing into it repeatable.
std::vector<fs::path> entries_starting_with(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Searching backwards from position 0 can match only at the start of the line, so a prefix found
// further in does not count.
int count_lines_starting(const LogCapture& cap, std::string_view prefix) {
    int n = 0;
    for (const auto& l : cap.lines)
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

// ---- values and type rules ------------------------------------------------------------

TEST(Store, MissingKeysReadDefaults) {
    auto store = Store::in_memory();
    EXPECT_EQ(store->get_int("Coins"), 0);
    EXPECT_EQ(store->get_int("Coins", 17), 17);
    EXPECT_EQ(store->get_string("stage1"), "");
    EXPECT_EQ(store->get_string("stage1", "Locked"), "Locked");
    // Reading with a default must not store that default: after the four reads above the key is
    // still absent.
    EXPECT_FALSE(store->has_key("Coins"));
    EXPECT_EQ(store->size(), 0u);
    EXPECT_TRUE(store->file().empty());
}

// The two types share one key space and nothing is converted. Reading a key as the other type
// gives the caller's default, just as if the key were missing, and a write of the other type
// replaces the old value.
TEST(Store, KeyHoldsTheTypeOfItsLastWrite) {
    auto store = Store::in_memory();
    store->set_int("a", 5);
    EXPECT_EQ(store->get_int("a"), 5);
    EXPECT_EQ(store->get_string("a", "def"), "def");  // an int read as a string
    EXPECT_TRUE(store->has_key("a"));
    store->set_string("a", "x");
    EXPECT_EQ(store->get_int("a", 7), 7);  // a string read as an int
    EXPECT_EQ(store->get_string("a"), "x");
    store->set_int("a", -3);
    EXPECT_EQ(store->get_int("a"), -3);
    EXPECT_EQ(store->get_string("a"), "");
    store->set_string("num", "12");  // a numeric string is still a string
    EXPECT_EQ(store->get_int("num", -1), -1);
    // "a" was written three times but is one key; "num" is the other.
    EXPECT_EQ(store->size(), 2u);
}

TEST(Store, DeleteKeyAndDeleteAll) {
    auto store = Store::in_memory();
    store->set_int("a", 1);
    store->set_string("b", "two");
    store->delete_key("a");
    EXPECT_FALSE(store->has_key("a"));
    EXPECT_EQ(store->get_int("a", 9), 9);
    // Deleting an unknown key must be harmless and leave the other keys alone.
    store->delete_key("never-there");
    EXPECT_TRUE(store->has_key("b"));
    store->delete_all();
    EXPECT_FALSE(store->has_key("b"));
    EXPECT_EQ(store->size(), 0u);
    store->set_int("c", 3);  // usable after delete_all
    EXPECT_EQ(store->get_int("c"), 3);
}

// The in-memory store counts commits by the same rule as a file: one for the frame with a change,
// none for a save with nothing pending.
TEST(Store, InMemoryCommitsLikeAFile) {
    auto store = Store::in_memory();
    store->set_int("a", 1);
    store->commit_frame();
    EXPECT_EQ(store->commit_count(), 1u);
    store->save();
    EXPECT_EQ(store->commit_count(), 1u);
    EXPECT_EQ(store->get_int("a"), 1);
}

// ---- files ------------------------------------------------------------------------------

class StoreFile : public ::testing::Test {
protected:
    // Must be declared before file, whose initialiser uses it; members are initialised in
    // declaration order.
    TempDir dir;
    fs::path file = dir.path() / "settings.db";
};

// Values that are awkward for SQL or text handling.
const std::string kPersian = "این مرحله قفل شده است";
// The quote would end a string literal if keys were pasted into SQL text instead of being bound.
const std::string kSqlKey = "a'); DROP TABLE settings; --";
// The length is given because construction from a plain literal would stop at the zero byte and
// keep only "nul". The 7 is 3 + 1 + 3.
const std::string kNulKey = std::string("nul\0key", 7);

TEST_F(StoreFile, PersistsAcrossCloseAndReopen) {
    {
        auto store = Store::open(file);
        store->set_int("Coins", 1500);
        store->set_int("min", INT_MIN);
        store->set_int("max", INT_MAX);
        store->set_string("stage2", "UnLocked");
        store->set_string("persian", kPersian);
        store->set_string(kSqlKey, "value with 'quotes'");
        store->set_string(kNulKey, std::string("a\0b", 3));
        store->set_string("", "empty key");
        store->set_string("empty", "");
        store->set_int("gone", 1);
        store->commit_frame();
        // The key was committed by the frame before, so this delete has to remove a row that is
        // already in the file.
        store->delete_key("gone");
        store->commit_frame();
    }
    EXPECT_FALSE(fs::exists(dir.path() / "settings.db-wal"));  // checkpointed at close
    auto store = Store::open(file);
    EXPECT_EQ(store->file(), file);
    EXPECT_EQ(store->get_int("Coins"), 1500);
    EXPECT_EQ(store->get_int("min"), INT_MIN);
    EXPECT_EQ(store->get_int("max"), INT_MAX);
    EXPECT_EQ(store->get_string("stage2"), "UnLocked");
    EXPECT_EQ(store->get_string("persian"), kPersian);
    EXPECT_EQ(store->get_string(kSqlKey), "value with 'quotes'");
    EXPECT_EQ(store->get_string(kNulKey), std::string("a\0b", 3));
    EXPECT_EQ(store->get_string(""), "empty key");
    EXPECT_TRUE(store->has_key("empty"));
    // A stored empty string is a value of its own: the default "x" must not replace it.
    EXPECT_EQ(store->get_string("empty", "x"), "");
    EXPECT_FALSE(store->has_key("gone"));
    // Coins, min, max, stage2, persian, the SQL key, the zero-byte key, the empty key and "empty"
    // make nine.
    EXPECT_EQ(store->size(), 9u);
    // WAL mode is recorded in the database file, so a new connection reports it too.
    EXPECT_EQ(RawDb(file).text("PRAGMA journal_mode"), "wal");
}

// The five rows are already in the file when delete_all runs, and the new key follows in the same
// frame. Only that key may survive the reopening.
TEST_F(StoreFile, DeleteAllPersists) {
    {
        auto store = Store::open(file);
        for (int i = 0; i < 5; ++i) store->set_int("k" + std::to_string(i), i);
        store->commit_frame();
        store->delete_all();
        store->set_string("IsFirstTime", "true");
        store->commit_frame();
    }
    auto store = Store::open(file);
    EXPECT_EQ(store->size(), 1u);
    EXPECT_EQ(store->get_string("IsFirstTime"), "true");
}

// Neither commit_frame nor save is called, so leaving the block is what writes the value.
TEST_F(StoreFile, DestructorCommitsPendingWrites) {
    {
        auto store = Store::open(file);
        store->set_int("Coins", 42);
    }
    EXPECT_EQ(Store::open(file)->get_int("Coins"), 42);
}

TEST_F(StoreFile, WritesAreReadBeforeTheyAreCommitted) {
    auto store = Store::open(file);
    // A second connection sees only committed data, which makes it the witness for when a write
    // really reaches the file.
    RawDb raw(file);
    store->set_int("Coins", 10);
    EXPECT_EQ(store->get_int("Coins"), 10);  // served from the cache at once
    EXPECT_TRUE(store->has_pending());
    EXPECT_TRUE(raw.rows().empty());  // not in the file yet
    store->commit_frame();
    EXPECT_FALSE(store->has_pending());
    EXPECT_EQ(raw.rows(), (std::map<std::string, std::string>{{"Coins", "i:10"}}));
}

TEST_F(StoreFile, CommitFrameWritesOneTransactionAndNothingWhenUnchanged) {
    auto store = Store::open(file);
    RawDb raw(file);
    const fs::path wal = dir.path() / "settings.db-wal";
    EXPECT_EQ(store->commit_count(), 0u);
    // A frame without changes must not count as a commit.
    store->commit_frame();  // nothing to do
    EXPECT_EQ(store->commit_count(), 0u);

    for (int i = 0; i < 10; ++i) store->set_int("k" + std::to_string(i), i);
    store->set_int("k3", 33);  // the same key twice in a frame
    store->commit_frame();
    EXPECT_EQ(store->commit_count(), 1u);
    auto rows = raw.rows();
    // Eleven writes to ten keys give ten rows, and the last write to k3 wins.
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows["k3"], "i:33");

    // New commits go to the WAL file while the store is open. Comparing its size and bytes shows
    // that the unchanged frames below wrote nothing, which the commit counter alone could not
    // prove.
    const auto wal_size = fs::file_size(wal);
    const std::string wal_bytes = read_bytes(wal);
    store->commit_frame();
    store->set_int("k0", 0);  // the value it already holds: no change
    store->set_int("k3", 33);
    store->delete_key("missing");
    store->commit_frame();
    EXPECT_EQ(store->commit_count(), 1u);
    EXPECT_EQ(fs::file_size(wal), wal_size);
    EXPECT_EQ(read_bytes(wal), wal_bytes);

    // delete_all and deletes apply in order within the frame's one transaction.
    store->set_int("before", 1);
    // Clears the pending "before" as well as the ten committed rows. Of the writes after it, "s"
    // is deleted again and "t" ends as an integer, which leaves k1 and t.
    store->delete_all();
    store->set_int("k1", 100);
    store->set_string("s", "first");
    store->delete_key("s");
    store->set_string("t", "one");
    store->set_int("t", 2);
    store->commit_frame();
    EXPECT_EQ(store->commit_count(), 2u);
    EXPECT_EQ(raw.rows(), (std::map<std::string, std::string>{{"k1", "i:100"}, {"t", "i:2"}}));

    // delete_all of what is left empties the file too.
    store->delete_all();
    // A frame holding nothing but a delete_all is still a change, so it has to commit and raise
    // the count to 3.
    store->commit_frame();
    EXPECT_TRUE(raw.rows().empty());
    EXPECT_EQ(store->commit_count(), 3u);
}

TEST_F(StoreFile, SaveCommitsNow) {
    auto store = Store::open(file);
    RawDb raw(file);
    store->set_string("stage3", "UnLocked");
    // The row must be visible to the other connection without waiting for commit_frame.
    store->save();
    EXPECT_EQ(store->commit_count(), 1u);
    EXPECT_EQ(raw.rows()["stage3"], "s:UnLocked");
    store->set_int("Coins", 5);
    store->commit_frame();
    store->save();  // nothing pending: syncs what the frame committed, no new transaction
    EXPECT_EQ(store->commit_count(), 2u);
    EXPECT_EQ(raw.rows()["Coins"], "i:5");
    EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
}

TEST_F(StoreFile, CreatesItsFolder) {
    const fs::path nested = dir.path() / "a" / "b" / "settings.db";
    // The temporary store is destroyed at the end of the statement, which commits the value before
    // the next line opens the file again.
    Store::open(nested)->set_int("x", 1);
    EXPECT_EQ(Store::open(nested)->get_int("x"), 1);
}

// A zero-length file holds nothing worth rescuing, so it is used in place: no error is logged and
// nothing is renamed.
TEST_F(StoreFile, EmptyFileIsAFreshStoreNotDamage) {
    write_bytes(file, "");
    LogCapture cap;
    auto store = Store::open(file);
    store->set_int("x", 1);
    store->commit_frame();
    EXPECT_EQ(count_lines_starting(cap, "error:"), 0);
    EXPECT_TRUE(entries_starting_with(dir.path(), "settings.db.damaged").empty());
}

TEST_F(StoreFile, NoFileCanBeMadeRunsInMemoryWithAWarning) {
    write_bytes(dir.path() / "plain-file", "x");
    LogCapture cap;
    // A regular file stands where the folder should be, so the path cannot be created by any user,
    // root included.
    auto store = Store::open(dir.path() / "plain-file" / "settings.db");
    EXPECT_NE(store->warning().find("cannot create"), std::string::npos) << store->warning();
    EXPECT_NE(store->warning().find("will not be kept"), std::string::npos) << store->warning();
    EXPECT_EQ(count_lines_starting(cap, "error: store:"), 1);
    store->set_int("Coins", 5);
    // With no file behind the store there is nothing that can fail to be written, so save still
    // reports success.
    EXPECT_TRUE(store->save());
    EXPECT_EQ(store->get_int("Coins"), 5);
    EXPECT_EQ(read_bytes(dir.path() / "plain-file"), "x");
}

TEST_F(StoreFile, LeftoverJournalOfAMissingFileIsKeptAside) {
    // SQLite pairs a WAL file with its database by name, so a stale one must be out of the way
    // before a new settings.db takes that name. Its bytes are kept under another name.
    write_bytes(dir.path() / "settings.db-wal", "stale wal bytes");
    LogCapture cap;
    auto store = Store::open(file);
    EXPECT_EQ(store->size(), 0u);
    EXPECT_TRUE(cap.contains("leftover"));
    const auto moved = entries_starting_with(dir.path(), "settings.db.orphaned-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_bytes(moved[0]), "stale wal bytes");
}

// ---- damage ------------------------------------------------------------------------------

// A real store file of several pages, closed cleanly.
void make_store_file(const fs::path& file) {
    // The 400 values of 200 bytes come to 80,000 bytes, enough for the cases below that need
    // several pages to cut or overwrite.
    auto store = Store::open(file);
    for (int i = 0; i < 400; ++i)
        store->set_string("key" + std::to_string(i),
                          std::string(200, static_cast<char>('a' + i % 26)));
    store->commit_frame();
}

// The maker is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};
// GoogleTest finds this function through the argument's namespace, so it has to stay in the same
// one as Damage.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }  // the case's name, not its bytes

const Damage kDamages[] = {
    {"garbage",
     [](const fs::path& f) {
         std::string s;
         for (int i = 0; i < 300; ++i) s += "this is not a database. ";
         write_bytes(f, s);
     }},
    {"garbage_with_wal",
     [](const fs::path& f) {
         write_bytes(f, std::string(8192, '\x5a'));
         // Gives the test its case with a second file, which has to be moved together with the
         // database.
         write_bytes(fs::path(f.string() + "-wal"), "not a wal either");
     }},
    {"truncated",
     [](const fs::path& f) {
         make_store_file(f);
         // The header at the front survives, but it describes a database larger than the file now
         // is.
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"overwritten_pages",
     [](const fs::path& f) {
         make_store_file(f);
         std::string bytes = read_bytes(f);
         ASSERT_GT(bytes.size(), 6u * 4096);
         // Overwrites every third byte between the first and the last 4096 bytes. The header stays
         // valid, so the damage shows only when later pages are read.
         for (std::size_t i = 4096; i < bytes.size() - 4096; i += 3) bytes[i] = '\x7f';
         write_bytes(f, bytes);
     }},
    {"bad_header",
     [](const fs::path& f) {
         make_store_file(f);
         std::string bytes = read_bytes(f);
         bytes.replace(0, 16, "SQLite format 2");  // the magic string, wrong
         write_bytes(f, bytes);
     }},
    {"foreign_database",
     [](const fs::path& f) {
         RawDb raw(f);
         // A sound SQLite file that lacks the store's own table is handled like damage.
         raw.exec("CREATE TABLE scores (name TEXT, points INTEGER)");
     }},
    {"wrong_columns",
     [](const fs::path& f) {
         RawDb raw(f);
         raw.exec("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT)");
         // With the store's own application id and version in place, only the columns can show
         // that the table is wrong.
         raw.exec("PRAGMA application_id = 1397051474");  // ours ("SEPR")
         raw.exec("PRAGMA user_version = 1");
     }},
    {"row_breaking_the_schema",
     [](const fs::path& f) {
         make_store_file(f);
         RawDb raw(f);
         // Holds for this connection only, so the insert has to use the same one. Without it the
         // table's check would refuse the row. SQLite can hold 9999999999, but it is above INT_MAX
         // (2147483647) and does not fit the int that get_int returns.
         raw.exec("PRAGMA ignore_check_constraints = ON");
         raw.exec("INSERT INTO settings VALUES ('big', 0, 9999999999, NULL)");
     }},
};

// StoreFile already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StoreDamage : public StoreFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreDamage, MovedAsideAndStartsFresh) {
    GetParam().make(file);
    // The bytes have to be taken before Store::open, which moves the file away and puts a new one
    // in its place.
    const std::string damaged_bytes = read_bytes(file);
    const fs::path wal = dir.path() / "settings.db-wal";
    const bool had_wal = fs::exists(wal);
    const std::string wal_bytes = had_wal ? read_bytes(wal) : "";

    LogCapture cap;
    auto store = Store::open(file);

    // The damaged file is kept, byte for byte, under a dated name.
    const auto moved = entries_starting_with(dir.path(), "settings.db.damaged-");
    ASSERT_FALSE(moved.empty());
    // A moved WAL file has the same name plus "-wal" and so sorts after the database, which makes
    // the first entry the database itself.
    const fs::path aside = moved[0];
    const std::string suffix =
        aside.filename().string().substr(std::string("settings.db.damaged-").size());
    EXPECT_EQ(suffix.size(), 15u) << suffix;  // YYYYMMDD-HHMMSS
    EXPECT_EQ(read_bytes(aside), damaged_bytes);
    if (had_wal) {
        // The WAL keeps the matching name, so the pair still belongs together for anyone trying to
        // recover it.
        EXPECT_EQ(read_bytes(aside.string() + "-wal"), wal_bytes);
    }

    // One error naming both paths.
    EXPECT_EQ(count_lines_starting(cap, "error:"), 1) << ::testing::PrintToString(cap.lines);
    EXPECT_TRUE(cap.contains(file.string()));
    EXPECT_TRUE(cap.contains(aside.string()));

    // A fresh, working store in the original place.
    EXPECT_EQ(store->size(), 0u);
    store->set_int("Coins", 7);
    store->commit_frame();
    // Closes the new store first, so that the next open reads what really reached the file.
    store.reset();
    LogCapture again;
    // The replacement must be accepted as a normal store and not be taken for damage in its turn.
    EXPECT_EQ(Store::open(file)->get_int("Coins"), 7);
    EXPECT_EQ(count_lines_starting(again, "error:"), 0);
    EXPECT_EQ(RawDb(file).text("PRAGMA integrity_check"), "ok");
}

// The names become part of the test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, StoreDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The dated names count in whole seconds, so two quick failures can ask for the same one. The
// different fill letters show that both files survived.
TEST_F(StoreFile, SecondDamageInTheSameSecondGetsAnotherName) {
    LogCapture cap;
    write_bytes(file, std::string(5000, 'x'));
    // The new store is closed at once, so the file can be overwritten without an open connection
    // on it.
    Store::open(file).reset();
    write_bytes(file, std::string(5000, 'y'));
    Store::open(file).reset();
    EXPECT_EQ(count_lines_starting(cap, "error:"), 2);
    const auto moved = entries_starting_with(dir.path(), "settings.db.damaged-");
    ASSERT_EQ(moved.size(), 2u);  // neither damaged file was overwritten
    EXPECT_NE(read_bytes(moved[0]), read_bytes(moved[1]));
}

// ---- crash ---------------------------------------------------------------------------------

// Reads frame numbers from the pipe until `want` is reached, EOF or the timeout.
// Returns the last frame read (or `last` unchanged).
int read_frames(int fd, int last, int want, int timeout_ms) {
    // A read may end in the middle of an int, so the leftover bytes wait here for the next read.
    // Everything that arrived is consumed, so the result can be larger than want.
    std::string pending;
    char buf[4096];
    while (last < want) {
        pollfd p{fd, POLLIN, 0};
        // The timeout applies to each wait and not to the whole call. Zero means it ran out, a
        // negative value that poll failed.
        if (poll(&p, 1, timeout_ms) <= 0) break;
        const ssize_t n = read(fd, buf, sizeof buf);
        // Zero is end of file, which comes once every write end of the pipe is closed.
        if (n <= 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(int)) {
            int frame;
            std::memcpy(&frame, pending.data(), sizeof frame);
            pending.erase(0, sizeof frame);
            last = frame;
        }
    }
    return last;
}

// The child: writes frames forever, reporting each committed frame through the pipe.
[[noreturn]] void crash_child(const fs::path& file, int report_fd) {
    try {
        auto store = Store::open(file);
        // Carries on after the last frame in the file, so each round extends the same data. A new
        // store gives -1 and starts at frame 0.
        for (int frame = store->get_int("frame", -1) + 1;; ++frame) {
            store->set_int("frame", frame);
            store->set_int("k" + std::to_string(frame), frame);
            // Seven keys are rewritten in turn with changing lengths. Frame 705 writes s5 with 100
            // + 105 letters followed by "705", 208 characters in all, which lets the parent
            // recognise the frame from the value.
            store->set_string("s" + std::to_string(frame % 7),
                              std::string(static_cast<std::size_t>(100 + frame % 300), 'x') +
                                  std::to_string(frame));
            // Mixes deletes into the commits: frame 10 removes "k9-tmp", which frame 9 committed.
            if (frame % 5 == 0) store->delete_key("k" + std::to_string(frame - 1) + "-tmp");
            store->set_int("k" + std::to_string(frame) + "-tmp", -frame);
            store->commit_frame();
            // The report must come after the commit. The parent relies on every number it reads
            // being in the file already.
            if (write(report_fd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame))
                _exit(3);
        }
    } catch (...) {
        // Leaves without running the exit handlers copied from the parent, and the catch keeps an
        // exception from unwinding into a second copy of the test runner.
        _exit(2);
    }
}

TEST_F(StoreFile, KilledMidLoopLosesAtMostTheUncommittedFrame) {
    // Kept across rounds because the child continues the numbering of the round before.
    int last_reported = -1;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            crash_child(file, fds[1]);
        }
        // The parent must drop its own write end, or the pipe would never reach end of file after
        // the child dies.
        close(fds[1]);
        // The first round waits for frame 199. Later rounds ask for 297 and 394 frames beyond the
        // last report, so each kill comes after fresh commits.
        const int want = last_reported + 200 + round * 97;
        int last = read_frames(fds[0], last_reported, want, 30000);
        usleep(static_cast<useconds_t>(round * 700));  // land somewhere else in the loop
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Empties the pipe once the child is gone. Without this, last could lag behind the file
        // and the upper bound below would fail for no reason.
        last = read_frames(fds[0], last, INT_MAX, 1000);  // reports written before the kill
        close(fds[0]);
        // If the child ended by itself, the data would say nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own, status " << status;
        ASSERT_GE(last, want) << "the child stopped reporting";
        last_reported = last;

        EXPECT_EQ(RawDb(file).text("PRAGMA integrity_check"), "ok");
        LogCapture cap;
        // Closed at the end of each round, so no SQLite connection is open when the next round
        // forks; SQLite connections must not be carried across a fork.
        auto store = Store::open(file);
        EXPECT_EQ(count_lines_starting(cap, "error:"), 0) << ::testing::PrintToString(cap.lines);
        const int frame = store->get_int("frame", -1);
        // Every reported frame is there; at most the one being committed came too.
        EXPECT_GE(frame, last);
        EXPECT_LE(frame, last + 1);
        // These keys are never deleted, so a gap would mean that a committed frame from this or an
        // earlier round was lost.
        for (int k = 0; k <= frame; ++k) ASSERT_EQ(store->get_int("k" + std::to_string(k), -1), k);
        // The following frame must be wholly absent: the frame counter and its keys belong to one
        // transaction.
        EXPECT_FALSE(store->has_key("k" + std::to_string(frame + 1)));
        EXPECT_EQ(store->get_int("k" + std::to_string(frame) + "-tmp", 0), -frame);
        const std::string s = store->get_string("s" + std::to_string(frame % 7));
        // Tail and length must both come from the same frame as the counter. An older value under
        // this key would end in another number.
        EXPECT_EQ(s.substr(s.size() - std::to_string(frame).size()), std::to_string(frame));
        EXPECT_EQ(s.size(),
                  100u + static_cast<std::size_t>(frame % 300) + std::to_string(frame).size());
    }
}

// ---- data directory ------------------------------------------------------------------------

TEST(DataDir, ResolvesFromTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute xdg wins; an empty or relative one is ignored in favour of .local/share under
    // home. If home is not absolute either, the result is an empty path. So "relative/dir" with
    // "/home/u" gives "/home/u/.local/share/separ".
    const Case cases[] = {
        {"/data", "/home/u", "/data/separ"},
        {"", "/home/u", "/home/u/.local/share/separ"},
        {"relative/dir", "/home/u", "/home/u/.local/share/separ"},
        {"", "", ""},
        {"", "home-relative", ""},
        {"/x/", "", "/x/separ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data_dir_for(c.xdg, c.home).lexically_normal(),
                  fs::path(c.expected).lexically_normal())
            << c.xdg << " | " << c.home;
}

TEST(DataDir, EnsureDirCreatesAndRejectsFiles) {
    TempDir dir;
    const fs::path nested = dir.path() / "one" / "two";
    ensure_dir(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    ensure_dir(nested);  // already there: fine
    write_bytes(dir.path() / "file", "x");
    // An existing path is enough only if it is a directory.
    EXPECT_THROW(ensure_dir(dir.path() / "file"), DataDirError);
}

TEST(DataDir, DefaultUsesXdgDataHome) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const fs::path got = default_data_dir();
    // A variable that was unset is removed again rather than set to an empty string, so later
    // tests see the environment as it was.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(got, dir.path() / "separ");
    // Asking for the default directory also creates it; the test itself made only the parent.
    EXPECT_TRUE(fs::is_directory(got));
}

}  // namespace
}  // namespace engine
