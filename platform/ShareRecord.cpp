/*
 * Appends one share as a formatted row to shares.log, making the private folder first because the
 * append creates the file but not its folder.
 */
#include "ShareRecord.h"

#include "privatefiles.h"
#include "RecordFile.h"
#include "platform/CCCommon.h"

namespace wzplatform {

void ShareRecord::appendToLog(const std::string& folder) const {
    std::string dir = folder.empty() ? platformFolder() : folder;
    // The file name is joined directly, so "/tmp/x" must first become "/tmp/x/".
    if (dir.back() != '/') dir += '/';
    std::string error;
    RecordFile::Row row{service, kind, text, imagePath, std::to_string(imageBytes)};
    if (!makePrivateFolder(dir, &error) ||
        !appendLine(dir + "shares.log", RecordFile::formatRow(row), &error)) {
        cocos2d::CCLog("%s: share not recorded (%s)", service.c_str(), error.c_str());
    }
}

}  // namespace wzplatform
