#pragma once
// File helpers of the platform stand-ins: where their files live, owner-only folders,
// and the one way a stored file is replaced (never half-written, never lost).
#include <string>

namespace wzplatform {

// The engine's writable folder followed by "platform/", where every stand-in keeps its
// files unless it was given a folder of its own.
std::string platformFolder();

// Creates the folder and its missing parents; a new folder is 0700, an existing one
// loses any access of group and others. False, with the reason in *error, when it cannot be made.
bool makePrivateFolder(const std::string& path, std::string* error);

enum class ReadStatus { Ok, Missing, Failed };
ReadStatus readWholeFile(const std::string& path, std::string& out, std::string* error);

// Replaces the file by bytes: they go to a fresh 0600 temporary file in the same folder,
// which is synced and renamed over the old one, and the folder is synced. On any failure
// the old file stays as it was and the temporary file is removed.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

// Appends one line (a "\n" is added) to a log file, creating it 0600.
bool appendLine(const std::string& path, const std::string& line, std::string* error);

}  // namespace wzplatform
