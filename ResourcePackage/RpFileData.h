#pragma once
// One heap byte buffer with its length: what every resource read hands back. Whoever
// receives an RpFileData from the loader or the manager owns it and deletes it.

namespace cocos2d {

class RpFileData {
public:
    // Reads the whole file at `path` opened with `mode` (an fopen mode). With 'b' in the
    // mode the buffer holds exactly the bytes read; otherwise a NUL follows them (not
    // counted in the size). A file that cannot be opened or is not a regular file leaves
    // the buffer null and the size 0.
    RpFileData(const char* path, const char* mode);
    // Takes ownership of `bytes`, allocated with new[].
    RpFileData(unsigned char* bytes, unsigned long size);
    ~RpFileData();

    RpFileData(const RpFileData&) = delete;
    RpFileData& operator=(const RpFileData&) = delete;

    unsigned char* getBytes() const { return m_bytes; }
    unsigned long getSize() const { return m_size; }

private:
    unsigned char* m_bytes = nullptr;
    unsigned long m_size = 0;
};

}  // namespace cocos2d
