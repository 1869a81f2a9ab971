#pragma once
// Writes an encrypted database file from a plain SQLite file or from SQL text. The file is
// built under a temporary name beside the target, read back with the key, and only then
// renamed over the target, so a failed run leaves an existing target as it was.
#include "sqlcodec/PageCipher.h"

#include <string>
#include <vector>

namespace wzdb {

class EncryptedDatabaseWriter {
public:
    struct Options {
        std::string outPath;
        // Exactly one source: a plain database file, or SQL files run in order.
        std::string fromDatabase;
        std::vector<std::string> sqlFiles;
        wz::sqlcodec::PageOneLayout layout = wz::sqlcodec::PageOneLayout::PlainHeader;
        // For SQL sources; 0 keeps SQLite's default. A plain source keeps its own page size.
        int pageSize = 0;
        std::string key;
    };

    struct Result {
        bool ok = false;
        std::string error;  // never holds the key
        long long pages = 0;
        int pageSize = 0;
    };

    static Result write(const Options& options);
};

}  // namespace wzdb
