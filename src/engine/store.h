#pragma once
// The stored settings: the game's only persisted state, a key-value store of 32-bit
// ints and strings kept in an SQLite file.
//
// - A key holds either an int or a string; the last write decides its type. Reading
//   a key as the other type (or a missing key) gives the default.
// - Reads come from an in-memory copy loaded at open: no SQL per read.
// - Writes change that copy at once and are queued; commit_frame() (called by the
//   engine at the end of every frame) writes the frame's changes in one transaction,
//   and nothing at all when nothing changed. save() commits now and durably.
// - The file is in WAL mode. At open, a file that is not a database, fails
//   PRAGMA integrity_check, or has the wrong schema is renamed to
//   "<file>.damaged-YYYYMMDD-HHMMSS" (with its -wal and -shm files), one error is
//   logged naming both paths, and a fresh store is made. Nothing is ever deleted.
// - Any other failure at open (a read-only file or folder, an I/O error, a full disk)
//   leaves the file as it is: the store then keeps the stored settings (when they can
//   be read) in memory for this run, and warning() says, as logged once, what failed,
//   that changes will not be kept and what to do. An empty file with no journal beside
//   it (what a failed creation leaves) is made into a store like a missing one.
//
// A Store is used from one thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Thrown by Store::open only when the file is locked by another process.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    // A store that lives only as long as the object (SQLite in memory); for tests.
    static std::unique_ptr<Store> in_memory();
    // Opens (or creates) the store in `file`, creating its folder if needed. A damaged
    // file is moved aside and replaced by a fresh store; other failures give a store in
    // memory with a warning() (see above).
    static std::unique_ptr<Store> open(const std::filesystem::path& file);

    ~Store();  // commits what is pending, durably
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int get_int(std::string_view key, int def = 0) const;
    std::string get_string(std::string_view key, std::string_view def = "") const;
    void set_int(std::string_view key, int value);
    void set_string(std::string_view key, std::string_view value);
    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    void delete_all();

    // Commits pending writes now and makes everything committed so far durable
    // (survives power loss, not only a crash of the game).
    // False (and logged) when the settings could not be written.
    bool save();
    // Writes the frame's queued changes in one transaction (nothing if none).
    // A failed commit is logged once per message and retried at the next commit.
    void commit_frame();

    // Number of keys.
    std::size_t size() const;
    // Every key with its value, sorted by key (a recorded run keeps the store it began with).
    struct Entry {
        std::string key;
        bool is_int = false;
        int int_value = 0;
        std::string text;
    };
    std::vector<Entry> entries() const;
    // Whether there are writes not yet committed.
    bool has_pending() const;
    // SQLite transactions committed by this object so far (for tests and benchmarks).
    std::uint64_t commit_count() const;
    // The file, or an empty path for an in-memory store.
    const std::filesystem::path& file() const;
    // Why changes are not kept in file() this run; empty when they are.
    const std::string& warning() const;

    struct Impl;

private:
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
