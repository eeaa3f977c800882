#include "engine/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("SEPR") and gives the version of the schema below.
constexpr int kApplicationId = 0x53455052;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema = R"sql(
CREATE TABLE settings (
    key        TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),
    kind       INTEGER NOT NULL CHECK (kind IN (0, 1)),
    int_value  INTEGER,
    text_value TEXT,
    CHECK ((kind = 0 AND typeof(int_value) = 'integer'
                     AND int_value BETWEEN -2147483648 AND 2147483647
                     AND text_value IS NULL)
        OR (kind = 1 AND typeof(text_value) = 'text' AND int_value IS NULL))
) WITHOUT ROWID;
)sql";

constexpr int kKindInt = 0;
constexpr int kKindText = 1;

// How long a statement waits for a lock held by another connection.
constexpr int kBusyTimeoutMs = 250;

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

using Value = std::variant<int, std::string>;

// An SQLite call failed; `code` is its (extended) result code.
class SqlFailure : public std::runtime_error {
public:
    SqlFailure(int rc, const std::string& what) : std::runtime_error(what), code(rc) {}
    int code;
};

// The file exists but is not a usable store; the message says why.
class Damaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file can be read but not written (it, or its folder, is read-only).
class ReadOnly : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;

struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

[[noreturn]] void fail(sqlite3* db, int rc, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqlFailure(rc, message);
}

StmtPtr prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) fail(db, rc, sql);
    return stmt;
}

void exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, sql);
}

// The first column of the first row of a query, as text ("" when no row).
std::string query_text(sqlite3* db, const char* sql) {
    StmtPtr stmt = prepare(db, sql);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) fail(db, rc, sql);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0)))
                : std::string();
}

int64_t query_int(sqlite3* db, const char* sql) {
    StmtPtr stmt = prepare(db, sql);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return 0;
    if (rc != SQLITE_ROW) fail(db, rc, sql);
    return sqlite3_column_int64(stmt.get(), 0);
}

std::string column_string(sqlite3_stmt* stmt, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
    const int n = sqlite3_column_bytes(stmt, col);
    return p && n > 0 ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

std::string shown_key(std::string_view s) {
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    out += s.substr(0, kMax);
    if (s.size() > kMax) out += "...";
    out += "\"";
    return out;
}

// Newlines folded and the text cut short, for a log line.
std::string one_line(std::string s) {
    constexpr std::size_t kMax = 200;
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    if (s.size() > kMax) s = s.substr(0, kMax) + "...";
    return s;
}

void create_schema(sqlite3* db) {
    exec(db, "BEGIN IMMEDIATE");
    try {
        exec(db, kCreateSchema);
        exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
        exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Checks that an existing database is a sound store of ours, or makes the schema in
// an empty one. Throws Damaged with the reason otherwise.
void check_or_create_schema(sqlite3* db) {
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &raw, nullptr);
        StmtPtr stmt(raw);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW) fail(db, rc, "reading the file");
        std::string first = column_string(stmt.get(), 0);
        if (first != "ok") throw Damaged("integrity check failed: " + one_line(first));
    }
    const int64_t app_id = query_int(db, "PRAGMA application_id");
    const int64_t version = query_int(db, "PRAGMA user_version");
    const int64_t objects = query_int(db, "SELECT count(*) FROM sqlite_master");
    if (app_id == 0 && version == 0 && objects == 0) {
        create_schema(db);
        return;
    }
    if (app_id != kApplicationId)
        throw Damaged("not a settings store (application id " + std::to_string(app_id) + ")");
    if (version != kSchemaVersion)
        throw Damaged("unknown schema version " + std::to_string(version));
    // Columns: (cid, name, type, notnull, dflt_value, pk).
    StmtPtr info = prepare(db, "PRAGMA table_info(settings)");
    const char* expected[] = {"key", "kind", "int_value", "text_value"};
    std::size_t n = 0;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        const std::string name = column_string(info.get(), 1);
        const bool pk = sqlite3_column_int(info.get(), 5) != 0;
        if (n >= std::size(expected) || name != expected[n] || pk != (n == 0))
            throw Damaged("wrong schema (column " + shown_key(name) + ")");
        ++n;
    }
    if (rc != SQLITE_DONE) fail(db, rc, "PRAGMA table_info");
    if (n != std::size(expected)) throw Damaged("wrong schema (table settings missing or short)");
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
    return buf;
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

bool exists_no_follow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// A name next to `file` that is free for it and for its companion files.
fs::path free_aside_name(const fs::path& file, std::string_view label) {
    const fs::path base = with_suffix(file, "." + std::string(label) + "-" + timestamp());
    for (int n = 1;; ++n) {
        const fs::path candidate = n == 1 ? base : with_suffix(base, "-" + std::to_string(n));
        bool taken = exists_no_follow(candidate);
        for (const char* c : kCompanions)
            taken = taken || exists_no_follow(with_suffix(candidate, c));
        if (!taken) return candidate;
    }
}

// Renames `from` (when it exists) and its companion files to `to` + the same suffix.
void rename_with_companions(const fs::path& from, const fs::path& to) {
    if (exists_no_follow(from)) fs::rename(from, to);
    for (const char* c : kCompanions) {
        const fs::path companion = with_suffix(from, c);
        if (exists_no_follow(companion)) fs::rename(companion, with_suffix(to, c));
    }
}

}  // namespace

// ---- the implementation ------------------------------------------------------

struct Store::Impl {
    fs::path file;        // empty in memory
    std::string warning;  // why this store keeps nothing in `file`; empty when it does
    DbPtr db;       // declared before the statements: they are finalized first
    StmtPtr begin, commit, rollback, upsert, erase, erase_all;

    std::unordered_map<std::string, Value, StringHash, std::equal_to<>> cache;
    std::unordered_set<std::string, StringHash, std::equal_to<>> dirty;  // changed keys
    bool clear_pending = false;  // delete_all() before the dirty keys
    bool unsynced = false;       // committed without a sync since the last durable point
    uint64_t commits = 0;

    void mark_dirty(std::string_view key) {
        if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    }

    void prepare_statements() {
        sqlite3* d = db.get();
        begin = prepare(d, "BEGIN IMMEDIATE");
        commit = prepare(d, "COMMIT");
        rollback = prepare(d, "ROLLBACK");
        upsert = prepare(
            d,
            "INSERT INTO settings (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, "
            "int_value = excluded.int_value, text_value = excluded.text_value");
        erase = prepare(d, "DELETE FROM settings WHERE key = ?1");
        erase_all = prepare(d, "DELETE FROM settings");
    }

    // Reads every row into the cache; a row that breaks the schema is damage.
    void load() { load_from(db.get()); }
    void load_from(sqlite3* source) {
        StmtPtr stmt = prepare(source, "SELECT key, kind, int_value, text_value FROM settings");
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = stmt.get();
            // Types first: reading a column may convert it.
            const int key_type = sqlite3_column_type(s, 0);
            const int kind_type = sqlite3_column_type(s, 1);
            const int int_type = sqlite3_column_type(s, 2);
            const int text_type = sqlite3_column_type(s, 3);
            if (key_type != SQLITE_TEXT) throw Damaged("a key that is not text");
            if (kind_type != SQLITE_INTEGER) throw Damaged("a kind that is not an integer");
            std::string key = column_string(s, 0);
            const int64_t kind = sqlite3_column_int64(s, 1);
            if (kind == kKindInt && int_type == SQLITE_INTEGER && text_type == SQLITE_NULL) {
                const int64_t v = sqlite3_column_int64(s, 2);
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                    throw Damaged("value of key " + shown_key(key) + " out of range");
                cache.emplace(std::move(key), static_cast<int>(v));
            } else if (kind == kKindText && text_type == SQLITE_TEXT && int_type == SQLITE_NULL) {
                cache.emplace(std::move(key), column_string(s, 3));
            } else {
                throw Damaged("bad row for key " + shown_key(key));
            }
        }
        if (rc != SQLITE_DONE) fail(source, rc, "reading the settings");
    }

    // Steps a statement that returns no rows; false (with the message) on failure.
    bool run(sqlite3_stmt* stmt, std::string& error) {
        const int rc = sqlite3_step(stmt);
        const bool ok = rc == SQLITE_DONE;
        if (!ok) error = sqlite3_errmsg(db.get());
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return ok;
    }

    bool write_transaction(std::string& error) {
        if (!run(begin.get(), error)) return false;
        bool ok = true;
        if (clear_pending) ok = run(erase_all.get(), error);
        for (auto k = dirty.begin(); ok && k != dirty.end(); ++k) {
            const std::string& key = *k;
            const auto it = cache.find(key);
            sqlite3_stmt* s = it == cache.end() ? erase.get() : upsert.get();
            sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (it != cache.end()) {
                if (const int* v = std::get_if<int>(&it->second)) {
                    sqlite3_bind_int(s, 2, kKindInt);
                    sqlite3_bind_int(s, 3, *v);
                    sqlite3_bind_null(s, 4);
                } else {
                    const std::string& text = std::get<std::string>(it->second);
                    sqlite3_bind_int(s, 2, kKindText);
                    sqlite3_bind_null(s, 3);
                    sqlite3_bind_text64(s, 4, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
                }
            }
            ok = run(s, error);
        }
        if (ok) ok = run(commit.get(), error);
        if (!ok && !sqlite3_get_autocommit(db.get())) {
            std::string ignored;
            run(rollback.get(), ignored);
        }
        return ok;
    }

    bool sync_now() {
        // Syncs the WAL, copies it into the database file and syncs that. Another
        // connection reading (busy) only delays the copy: the WAL itself is synced.
        const int rc = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                 nullptr, nullptr);
        if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            unsynced = false;
            return true;
        }
        const std::string msg = sqlite3_errmsg(db.get());
        log_once("store-sync:" + file.string() + ":" + msg, LogLevel::Error,
                 "store: could not sync the settings in " + file.string() + ": " + msg);
        return false;
    }

    bool commit_pending(bool durable) {
        if (!clear_pending && dirty.empty()) return durable && unsynced ? sync_now() : true;
        // With synchronous=FULL, the commit syncs the WAL: this frame and every
        // earlier one are durable afterwards.
        if (durable) sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        std::string error;
        const bool ok = write_transaction(error);
        if (durable) sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (!ok) {
            log_once("store-commit:" + file.string() + ":" + error, LogLevel::Error,
                     "store: could not commit the settings to " +
                         (warning.empty() && !file.empty() ? file.string() : std::string("memory")) + ": " +
                         error + " (will retry)");
            return false;
        }
        ++commits;
        clear_pending = false;
        dirty.clear();
        unsynced = !durable;
        return true;
    }
};

namespace {

using Impl = Store::Impl;

std::unique_ptr<Impl> open_memory() {
    auto impl = std::make_unique<Impl>();
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    impl->db.reset(raw);
    if (rc != SQLITE_OK) fail(raw, rc, "opening an in-memory store");
    create_schema(impl->db.get());
    impl->prepare_statements();
    return impl;
}

// Opens and checks the file. Throws Damaged (the file is unusable), SqlFailure (a
// failure of SQLite) or filesystem_error.
std::unique_ptr<Impl> open_file(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    const std::string name = fs::absolute(file).string();  // never ":memory:" or a URI
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(name.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    impl->db.reset(raw);
    if (rc != SQLITE_OK) fail(raw, rc, "opening " + name);
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be sound, closing must not checkpoint a WAL into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (sqlite3_db_readonly(db, "main") == 1) throw ReadOnly("the file is read-only");
    check_or_create_schema(db);
    const std::string mode = query_text(db, "PRAGMA journal_mode=WAL");
    if (mode != "wal")
        log_warning("store: " + file.string() + " runs in journal mode " + mode + ", not WAL");
    exec(db, "PRAGMA synchronous=NORMAL");
    impl->load();
    impl->prepare_statements();
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return impl;
}

bool is_lock_failure(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// What SQLite says when the bytes of the file are not a sound database.
bool is_damage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// "file:" URI of a path, for opening it immutable.
std::string file_uri(const fs::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    return uri + "?immutable=1";
}

// Reads the settings of `file` without writing anything next to it: read-only, and when
// that cannot open the journal files (a read-only folder), as an unchanging file.
bool read_values(const fs::path& file, Impl& into, std::string& why) {
    const std::string name = fs::absolute(file).string();
    for (const bool immutable : {false, true}) {
        sqlite3* raw = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        const int rc = sqlite3_open_v2(immutable ? file_uri(file).c_str() : name.c_str(), &raw, flags, nullptr);
        DbPtr db(raw);
        try {
            if (rc != SQLITE_OK) fail(raw, rc, "opening " + name);
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            into.cache.clear();
            into.load_from(raw);
            return true;
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    into.cache.clear();
    return false;
}

constexpr const char* kNotKept = " The game runs on the settings in memory: changes in this run will not be kept.";

// A store in memory for this run, standing in for `file`: with the settings read from it
// when `with_values`. Logs `warning` (what failed, what to do) once.
std::unique_ptr<Impl> stand_in(const fs::path& file, std::string warning, bool with_values) {
    auto impl = open_memory();
    impl->file = file;
    std::string why;
    if (with_values && !read_values(file, *impl, why))
        warning += " The stored settings could not be read either (" + why +
                   "), so this run starts from fresh ones; the file is left as it is.";
    impl->warning = "store: " + warning;
    log_error(impl->warning);
    return impl;
}

// Removes what a failed creation of `file` left: an empty file and journal files (there
// were none before: leftovers are moved aside first).
void remove_failed_creation(const fs::path& file) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0) fs::remove(file, ec);
    for (const char* c : kCompanions) fs::remove(with_suffix(file, c), ec);
}

bool has_companions(const fs::path& file) {
    bool any = false;
    for (const char* c : kCompanions) any = any || exists_no_follow(with_suffix(file, c));
    return any;
}


// A store in a new `file` (`made_here`: nothing was there before, so a failed attempt
// removes what it left); settings in memory, with a warning, when it cannot be made.
std::unique_ptr<Impl> create_file(const fs::path& file, bool made_here) {
    const std::string shown = file.string();
    // Leftover -wal/-shm files of a vanished database would be replayed into the new one;
    // keep them aside.
    if (made_here && has_companions(file)) {
        try {
            const fs::path aside = free_aside_name(file, "orphaned");
            rename_with_companions(file, aside);
            log_warning("store: moved the leftover journal files of the missing " + shown + " aside to " +
                        aside.string() + "-*");
        } catch (const std::exception& e) {
            return stand_in(file, "cannot move the leftover journal files of the missing " + shown + " aside (" +
                                      e.what() + ")." + kNotKept, false);
        }
    }
    std::string reason;
    try {
        return open_file(file);
    } catch (const SqlFailure& e) {
        if (is_lock_failure(e.code)) throw StoreError("store: " + shown + " is locked by another process: " + e.what());
        reason = e.what();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (made_here) remove_failed_creation(file);
    return stand_in(file, "cannot create " + shown + " (" + reason + ")." + kNotKept +
                              " Check that its folder is writable and the disk has room.", false);
}

// A damaged `file` (`reason` says how) moved aside, and a fresh store in its place.
std::unique_ptr<Impl> replace_damaged(const fs::path& file, const std::string& reason) {
    const std::string shown = file.string();
    // The connection is closed by now (without a checkpoint): move the file aside.
    fs::path aside;
    try {
        aside = free_aside_name(file, "damaged");
        rename_with_companions(file, aside);
    } catch (const std::exception& e) {
        return stand_in(file, "the settings file " + shown + " is damaged (" + reason + ") and cannot be moved aside (" +
                                  e.what() + ")." + kNotKept, false);
    }
    log_error("store: the settings file " + shown + " is damaged (" + reason + "); moved it aside to " +
              aside.string() + " and started with fresh settings");
    try {
        return open_file(file);
    } catch (const std::exception& e) {
        remove_failed_creation(file);
        return stand_in(file, "cannot create a fresh " + shown + " (" + e.what() + ")." + kNotKept, false);
    }
}

// The player's existing `file`. Only real damage moves it aside; any other failure keeps
// it and plays on its settings in memory.
std::unique_ptr<Impl> open_existing(const fs::path& file) {
    const std::string shown = file.string();
    std::string reason;
    bool damaged = false, read_only = false;
    try {
        return open_file(file);
    } catch (const SqlFailure& e) {
        if (is_lock_failure(e.code))
            throw StoreError("store: " + shown + " is locked by another process (is the game running already?): " +
                             e.what());
        damaged = is_damage(e.code);
        read_only = (e.code & 0xff) == SQLITE_READONLY;
        reason = e.what();
    } catch (const Damaged& e) {
        damaged = true;
        reason = e.what();
    } catch (const ReadOnly& e) {
        read_only = true;
        reason = e.what();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (damaged) return replace_damaged(file, reason);
    if (read_only)
        return stand_in(file, "the settings file " + shown + " or its folder is read-only (" + reason +
                                  "): the game runs with the stored settings, but changes in this run will not be "
                                  "kept. Make both writable to keep them.", true);
    return stand_in(file, "cannot use the settings file " + shown + " (" + reason + "); it is left as it is." +
                              kNotKept + " Free disk space or check the file, then start the game again.", true);
}

}  // namespace


// ---- Store -------------------------------------------------------------------------

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() {
    if (impl_) impl_->commit_pending(true);
}

std::unique_ptr<Store> Store::in_memory() {
    try {
        return std::unique_ptr<Store>(new Store(open_memory()));
    } catch (const std::exception& e) {
        throw StoreError(std::string("store: ") + e.what());
    }
}

std::unique_ptr<Store> Store::open(const fs::path& file) {
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);  // a failure shows up below
    }
    // An empty file with no journal beside it holds nothing of the player's: it is what a
    // creation that failed leaves, and is made into a store like a missing file.
    std::error_code ec;
    const bool exists = exists_no_follow(file);
    const bool empty_leftover = exists && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec &&
                                !has_companions(file);
    return std::unique_ptr<Store>(
        new Store(!exists || empty_leftover ? create_file(file, !exists) : open_existing(file)));
}

int Store::get_int(std::string_view key, int def) const {
    const auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

std::string Store::get_string(std::string_view key, std::string_view def) const {
    const auto it = impl_->cache.find(key);
    if (it != impl_->cache.end())
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

void Store::set_int(std::string_view key, int value) {
    auto& cache = impl_->cache;
    const auto it = cache.find(key);
    if (it == cache.end()) {
        cache.emplace(std::string(key), value);
    } else {
        const int* old = std::get_if<int>(&it->second);
        if (old && *old == value) return;
        it->second = value;
    }
    impl_->mark_dirty(key);
}

void Store::set_string(std::string_view key, std::string_view value) {
    auto& cache = impl_->cache;
    const auto it = cache.find(key);
    if (it == cache.end()) {
        cache.emplace(std::string(key), std::string(value));
    } else {
        const auto* old = std::get_if<std::string>(&it->second);
        if (old && *old == value) return;
        it->second = std::string(value);
    }
    impl_->mark_dirty(key);
}

bool Store::has_key(std::string_view key) const {
    return impl_->cache.find(key) != impl_->cache.end();
}

void Store::delete_key(std::string_view key) {
    const auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return;
    impl_->cache.erase(it);
    impl_->mark_dirty(key);
}

void Store::delete_all() {
    if (impl_->cache.empty()) return;  // the dirty keys delete what is left in the file
    impl_->cache.clear();
    impl_->dirty.clear();
    impl_->clear_pending = true;
}

bool Store::save() { return impl_->commit_pending(true); }

void Store::commit_frame() { impl_->commit_pending(false); }

std::size_t Store::size() const { return impl_->cache.size(); }

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->cache.size());
    for (const auto& [key, value] : impl_->cache) {
        Entry& e = out.emplace_back();
        e.key = key;
        if (const int* i = std::get_if<int>(&value)) {
            e.is_int = true;
            e.int_value = *i;
        } else {
            e.text = std::get<std::string>(value);
        }
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

bool Store::has_pending() const { return impl_->clear_pending || !impl_->dirty.empty(); }

std::uint64_t Store::commit_count() const { return impl_->commits; }

const fs::path& Store::file() const { return impl_->file; }

const std::string& Store::warning() const { return impl_->warning; }

}  // namespace engine
