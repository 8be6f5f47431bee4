#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The type column keeps a value read with another type from being misread (an int read as a float).
constexpr const char* StringType = "string";
constexpr const char* IntType = "int";
constexpr const char* FloatType = "float";

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string path;          // the database in use, or the one that failed to open
    bool pinned = false;       // set by Prefs::Open: stay on `path` instead of following the data directory
    std::string dataDirectory; // the data directory `path` was found in, when not pinned
    // Counts every change of what a read could answer: a store, a delete, another database.
    std::uint64_t revision = 0;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Store() { CloseDatabase(); }

    void CloseDatabase()
    {
        for (sqlite3_stmt** st : {&select, &upsert, &remove, &removeAll}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }
};

Store& TheStore()
{
    static Store store;
    return store;
}

struct Failure {
    int code;
    std::string message;
};

// Leaves the statement ready for its next use however the current one ends.
struct ResetOnExit {
    sqlite3_stmt* st;
    ~ResetOnExit()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

void BindText(sqlite3_stmt* st, int index, const std::string& text)
{
    // The texts outlive the statement's use: it is reset before the call returns.
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Runs one statement to its end; the first column of the first row, if any, goes to `firstText`.
int Run(sqlite3* db, const char* sql, std::string* firstText = nullptr)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    bool first = true;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && first && firstText) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        if (rc == SQLITE_ROW) first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<Failure> TryOpen(Store& s, const std::string& path)
{
    int rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&s](int code) {
        Failure f{code, s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(code)};
        s.CloseDatabase();
        return f;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(s.db, 2000);
    std::string check;
    if ((rc = Run(s.db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        s.CloseDatabase();
        return Failure{SQLITE_CORRUPT, check};
    }
    rc = Run(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                   "WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail(rc);
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&s.select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&s.upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
    };
    for (const auto& [st, sql] : statements)
        if ((rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr)) != SQLITE_OK)
            return fail(rc);
    // Only now, so a file found unfit above is moved aside as it was. WAL with full sync: a set is
    // in the log on disk when it returns, and survives the process being killed (or the device
    // losing power) right after.
    if ((rc = Run(s.db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = Run(s.db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    return std::nullopt;
}

// Faults of the file itself (not of the disk or of another process holding it), which a fresh
// database cures. A table of another shape shows up as a plain error when preparing.
bool IsFileFault(int code)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_ERROR: return true;
    default: return false;
    }
}

std::string Timestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames the database (and its log files, so they are not replayed into the new one) to a free
// "<path>.corrupt-<timestamp>" name. Returns that name, or nothing when the file could not move.
std::optional<std::string> MoveAside(const std::string& path)
{
    std::string aside = path + ".corrupt-" + Timestamp();
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

void OpenAt(Store& s, const std::string& path)
{
    ++s.revision;
    s.path = path;
    auto failure = TryOpen(s, path);
    if (!failure) return;
    std::error_code ec;
    if (IsFileFault(failure->code) && fs::exists(path, ec)) {
        auto aside = MoveAside(path);
        if (!aside) {
            Log::Error("Prefs: " + path + " cannot be read (" + failure->message +
                       ") nor moved aside; settings will not be kept");
            return;
        }
        Log::Error("Prefs: " + path + " cannot be read (" + failure->message + "); moved it to " + *aside +
                   " and started an empty one");
        failure = TryOpen(s, path);
        if (!failure) return;
    }
    Log::Error("Prefs: cannot open " + path + " (" + failure->message + "); settings will not be kept");
}

// The open database, opening (or switching to) the data directory's one when not pinned. A path
// that failed is not retried until the data directory changes.
sqlite3* Database(Store& s)
{
    if (!s.pinned && (s.path.empty() || Application::DataDirectory() != s.dataDirectory)) {
        s.dataDirectory = Application::DataDirectory();
        std::string wanted = (fs::path(s.dataDirectory) / Prefs::FileName).string();
        if (wanted != s.path) {
            s.CloseDatabase();
            OpenAt(s, wanted);
        }
    }
    return s.db;
}

template <typename T, typename Read> T Get(const std::string& key, const char* type, T defaultValue, Read read)
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (!Database(s)) return defaultValue;
    ResetOnExit reset{s.select};
    BindText(s.select, 1, key);
    int rc = sqlite3_step(s.select);
    if (rc == SQLITE_ROW) {
        const unsigned char* stored = sqlite3_column_text(s.select, 0);
        if (stored && std::string_view(reinterpret_cast<const char*>(stored)) == type)
            return read(s.select).value_or(defaultValue);
    } else if (rc != SQLITE_DONE) {
        Log::Error("Prefs: cannot read \"" + key + "\" from " + s.path + ": " + sqlite3_errmsg(s.db));
    }
    return defaultValue;
}

template <typename Bind> void Set(const std::string& key, const char* type, Bind bindValue)
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (!Database(s)) {
        Log::Error("Prefs: cannot store \"" + key + "\": " + s.path + " is not open");
        return;
    }
    ++s.revision;
    ResetOnExit reset{s.upsert};
    BindText(s.upsert, 1, key);
    sqlite3_bind_text(s.upsert, 2, type, -1, SQLITE_STATIC);
    bindValue(s.upsert, 3);
    if (sqlite3_step(s.upsert) != SQLITE_DONE)
        Log::Error("Prefs: cannot store \"" + key + "\" in " + s.path + ": " + sqlite3_errmsg(s.db));
}

void RunKeyed(sqlite3_stmt* Store::*which, const std::string* key, const char* what)
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (!Database(s)) return;
    ++s.revision;
    sqlite3_stmt* st = s.*which;
    ResetOnExit reset{st};
    if (key) BindText(st, 1, *key);
    if (sqlite3_step(st) != SQLITE_DONE)
        Log::Error(std::string("Prefs: cannot ") + what + " in " + s.path + ": " + sqlite3_errmsg(s.db));
}

} // namespace

void Prefs::SetString(const std::string& key, const std::string& value)
{
    Set(key, StringType, [&value](sqlite3_stmt* st, int index) { BindText(st, index, value); });
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue)
{
    return Get<std::string>(key, StringType, defaultValue, [](sqlite3_stmt* st) -> std::optional<std::string> {
        if (sqlite3_column_type(st, 1) != SQLITE_TEXT) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
    });
}

void Prefs::SetInt(const std::string& key, int value)
{
    Set(key, IntType, [value](sqlite3_stmt* st, int index) { sqlite3_bind_int(st, index, value); });
}

int Prefs::GetInt(const std::string& key, int defaultValue)
{
    return Get<int>(key, IntType, defaultValue, [](sqlite3_stmt* st) -> std::optional<int> {
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return std::nullopt;
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    });
}

void Prefs::SetFloat(const std::string& key, float value)
{
    Set(key, FloatType, [value](sqlite3_stmt* st, int index) { sqlite3_bind_double(st, index, value); });
}

float Prefs::GetFloat(const std::string& key, float defaultValue)
{
    return Get<float>(key, FloatType, defaultValue, [](sqlite3_stmt* st) -> std::optional<float> {
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(st, 1));
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN(); // SQLite keeps NaN as NULL
        default: return std::nullopt;
        }
    });
}

bool Prefs::HasKey(const std::string& key)
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (!Database(s)) return false;
    ResetOnExit reset{s.select};
    BindText(s.select, 1, key);
    return sqlite3_step(s.select) == SQLITE_ROW;
}

void Prefs::DeleteKey(const std::string& key) { RunKeyed(&Store::remove, &key, "delete a key"); }

void Prefs::DeleteAll() { RunKeyed(&Store::removeAll, nullptr, "delete all keys"); }

void Prefs::Save()
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (!Database(s)) return;
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) Log::Warning("Prefs: checkpoint of " + s.path + " failed: " + sqlite3_errmsg(s.db));
}

void Prefs::Open(const std::string& path)
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseDatabase();
    s.pinned = true;
    s.dataDirectory.clear();
    OpenAt(s, path);
}

std::optional<std::vector<Prefs::Entry>> Prefs::ReadAll(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    auto fail = [&](const std::string& what) -> std::optional<std::vector<Entry>> {
        error = what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string());
        sqlite3_close(db);
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fail("no such file");
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return fail("cannot open");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK)
        return fail("not a settings database");
    std::vector<Entry> entries;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto column = [st](int i) {
            const unsigned char* text = sqlite3_column_text(st, i);
            return text ? std::string(reinterpret_cast<const char*>(text),
                                      static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
                        : std::string(sqlite3_column_type(st, i) == SQLITE_NULL ? "NaN" : "");
        };
        entries.push_back({column(0), column(1), column(2)});
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail("cannot read");
    sqlite3_close(db);
    return entries;
}

void Prefs::Close()
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseDatabase();
    s.pinned = false;
    s.path.clear();
    s.dataDirectory.clear();
    ++s.revision;
}

std::uint64_t Prefs::Revision()
{
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Database(s);
    return s.revision;
}

} // namespace engine
