#pragma once
// The SQLite VFS "wzcodec", layered over the VFS that was the default when it was installed.
// Main database files opened through it pass through unchanged until a key is given; from
// then on every page is decrypted as SQLite reads it and encrypted as SQLite writes it, for
// reads and writes of any offset and length. Journals, WAL and temporary files pass through
// as the VFS below writes them. Each open file carries its own key, so connections never
// share one; the key is set under the connection's own mutex (a file control).
#include "sqlcodec/PageCipher.h"

#include <sqlite3.h>

extern "C" {
// The codec API entry: keys the main database of `db` with `length` key bytes (newer page-1
// layout for what it writes). An empty key leaves the file unencrypted. SQLite reads no page
// before the first statement, so the key may be given right after sqlite3_open. Returns
// SQLITE_OK, or SQLITE_ERROR when the main database was not opened through "wzcodec"
// (call CodecVfs::install() before sqlite3_open).
int sqlite3_key(sqlite3* db, const void* key, int length);
}

namespace wz::sqlcodec {

class CodecVfs {
public:
    static constexpr const char* kName = "wzcodec";

    // Registers "wzcodec" over the current default VFS and makes it the default, once per
    // process; later and concurrent calls do nothing. False when SQLite refused it.
    static bool install();

    // sqlite3_key with a choice of the page-1 layout that later writes use. Reading accepts
    // both layouts whatever is chosen here.
    static int setKey(sqlite3* db, const void* key, int length, PageOneLayout writeLayout);
};

}  // namespace wz::sqlcodec
