#pragma once
// What a sharing stand-in was asked to share, kept in memory and as one row of
// "shares.log" in the platform folder: service, kind ("image" or "text"), text,
// image path, image size in bytes.
#include <cstddef>
#include <string>

namespace wzplatform {

struct ShareRecord {
    std::string service;
    std::string kind;
    std::string text;
    std::string imagePath;
    std::size_t imageBytes = 0;

    // Appends the record to folder + "shares.log" (folder empty: platformFolder()).
    // A failure is logged and otherwise ignored: the share itself goes on.
    void appendToLog(const std::string& folder) const;
};

}  // namespace wzplatform
