/*
 * Reads, replaces and appends files through POSIX calls, and makes folders that only their owner
 * can enter. Failures come back in the return value, with the reason in the optional error string.
 * A replacement is written beside its target and renamed over it, so a reader finds either the old
 * bytes or the new ones, while appendLine() adds to the file in place.
 */
#include "privatefiles.h"

#include "platform/CCFileUtils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wzplatform {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Reads errno, so it must run before any other call that could change it.
void setError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write() may take fewer bytes than asked: if 3000 of 5000 go out, the next round starts
        // at byte 3000 with 2000 left. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A bare file name has no parent; "." keeps the temporary file's path from starting at the root.
std::string parentOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

}  // namespace

std::string platformFolder() {
    return cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath() + "platform/";
}

bool makePrivateFolder(const std::string& path, std::string* error) {
    std::filesystem::path folder(path);
    // "x/platform/" ends in an empty name. Dropping it makes "x" the parent, so that mkdir below
    // creates "platform" itself with mode 0700.
    if (folder.has_parent_path() && folder.filename().empty()) folder = folder.parent_path();
    std::error_code ec;
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot create " + folder.parent_path().string() + ": " + ec.message();
        return false;
    }
    // An existing entry is accepted here, but it may be a file, which the S_ISDIR check then
    // refuses.
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        setError(error, "cannot create " + folder.string());
        return false;
    }
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        setError(error, "cannot stat " + folder.string());
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (error) *error = folder.string() + " is not a folder";
        return false;
    }
    // Owner-only means no access for group and others; the owner's own bits are left as
    // they are, so a folder made read-only on purpose stays so.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), st.st_mode & 0700) != 0) {
        setError(error, "cannot make " + folder.string() + " private");
        return false;
    }
    return true;
}

// Only ENOENT counts as Missing; out is empty after Missing and Failed alike.
ReadStatus readWholeFile(const std::string& path, std::string& out, std::string* error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        setError(error, "cannot open " + path);
        return ReadStatus::Failed;
    }
    char buffer[4096];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, "cannot read " + path);
            ::close(fd);
            out.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    std::string folder = parentOf(path);
    // mkostemp fills in the six X's in place. Staying in the target's folder keeps the rename
    // within one file system, where it is atomic.
    std::string temp = folder + "/." + std::filesystem::path(path).filename().string() + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot create a temporary file in " + folder);
        return false;
    }
    bool ok = ::fchmod(fd, kFileMode) == 0;
    if (!ok) setError(error, "cannot set the mode of " + temp);
    // Each step runs only while ok holds, so the first error is the one reported, and the
    // descriptor is closed in either case.
    if (ok && !(ok = writeAll(fd, bytes.data(), bytes.size()))) setError(error, "cannot write " + temp);
    // The bytes must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (ok && !(ok = ::fsync(fd) == 0)) setError(error, "cannot sync " + temp);
    if (::close(fd) != 0 && ok) {
        ok = false;
        setError(error, "cannot close " + temp);
    }
    if (ok && !(ok = ::rename(temp.c_str(), path.c_str()) == 0)) setError(error, "cannot replace " + path);
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder's entry is on disk; a failure here
    // leaves the new file in place, so it is not reported as a lost write.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool appendLine(const std::string& path, const std::string& line, std::string* error) {
    // O_APPEND puts each write at the file's current end. The mode applies only on creation; an
    // existing log keeps its own.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        setError(error, "cannot open " + path);
        return false;
    }
    std::string text = line + "\n";
    bool ok = writeAll(fd, text.data(), text.size());
    if (!ok) setError(error, "cannot write " + path);
    if (::close(fd) != 0 && ok) {
        ok = false;
        setError(error, "cannot close " + path);
    }
    return ok;
}

}  // namespace wzplatform
