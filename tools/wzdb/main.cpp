// wzdb: builds an encrypted game-data database. See usage() for the options.
#include "EncryptedDatabaseWriter.h"
#include "Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// For a command line that was understood but a run that could not finish, such as unreadable
// settings or a failed write.
constexpr int kExitFailed = 1;
// For a command line that does not parse or lacks --out.
constexpr int kExitUsage = 2;

void usage() {
    std::fprintf(
        stderr,
        "usage: wzdb --out FILE (--from-db PLAIN.sqlite | --sql FILE [--sql FILE ...])\n"
        "            [--layout plain-header|whole-page] [--page-size N]\n"
        "            [--key KEY | --settings FILE.ini]\n"
        "The key is --key, else the setting db.key (environment WZ_DB_KEY, or the INI file).\n"
        "plain-header (the default) keeps page-1 bytes 16-23 readable; whole-page is the older layout.\n"
        "A plain source keeps its page size; --page-size applies to SQL sources.\n");
}

}  // namespace

// Parses the options, then settles the key, then calls write once. Option spelling and number
// syntax are checked here; the choice of source and the power-of-two rule are left to write, so
// those mistakes end with exit code 1, not 2.
int main(int argc, char** argv) {
    wzdb::EncryptedDatabaseWriter::Options options;
    std::string settingsFile;
    bool keyGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not treat it as an option.
        // A value starting with dashes is accepted as it is.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        bool ok = true;
        if (arg == "--out") {
            ok = value(options.outPath);
        } else if (arg == "--from-db") {
            ok = value(options.fromDatabase);
        } else if (arg == "--sql") {
            ok = value(text);
            options.sqlFiles.push_back(text);
        } else if (arg == "--layout") {
            ok = value(text);
            if (text == "plain-header") {
                options.layout = wz::sqlcodec::PageOneLayout::PlainHeader;
            } else if (text == "whole-page") {
                options.layout = wz::sqlcodec::PageOneLayout::WholePage;
            } else {
                ok = false;
            }
        } else if (arg == "--page-size") {
            ok = value(text);
            char* end = nullptr;
            long size = std::strtol(text.c_str(), &end, 10);
            // "4096" passes, while "4096x" fails because parsing stops at the x. 0 is refused
            // although it means the default inside Options. 5000 passes here and is refused by
            // write.
            ok = ok && !text.empty() && *end == '\0' && size > 0 && size <= 65536;
            options.pageSize = static_cast<int>(size);
        } else if (arg == "--key") {
            ok = value(options.key);
            // Keeps an explicit empty key apart from no key at all: the setting does not replace
            // it, and write refuses it.
            keyGiven = true;
        } else if (arg == "--settings") {
            ok = value(settingsFile);
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "wzdb: bad argument %s\n", arg.c_str());
            usage();
            return kExitUsage;
        }
    }
    if (options.outPath.empty()) {
        usage();
        return kExitUsage;
    }
    // Loading waits until the loop is over, so the place of --settings among the options does not
    // matter. A file that cannot be loaded ends the run even when --key was given.
    if (!settingsFile.empty() && !wz::Settings::instance().loadFile(settingsFile)) {
        std::fprintf(stderr, "wzdb: cannot read settings %s\n", settingsFile.c_str());
        return kExitFailed;
    }
    if (!keyGiven) options.key = wz::Settings::instance().get("db.key");

    wzdb::EncryptedDatabaseWriter::Result result = wzdb::EncryptedDatabaseWriter::write(options);
    if (!result.ok) {
        std::fprintf(stderr, "wzdb: %s\n", result.error.c_str());
        return kExitFailed;
    }
    std::printf("wrote %s: %lld pages of %d bytes, %s layout\n", options.outPath.c_str(), result.pages,
                result.pageSize,
                options.layout == wz::sqlcodec::PageOneLayout::PlainHeader ? "plain-header" : "whole-page");
    return 0;
}
