#include "ArtManifest.h"

#include "textures/CCImage.h"
#include "textures/CCPlistValue.h"
#include "textures/CCPlistXml.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace demoart {

namespace {

bool readInt(const std::string& word, int low, int high, int& out) {
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(word);
    return out >= low && out <= high;
}

bool readColour(const std::string& word, Colour& out) {
    std::vector<int> parts;
    std::stringstream in(word);
    std::string part;
    while (std::getline(in, part, ',')) {
        int value = 0;
        if (!readInt(part, 0, 255, value)) return false;
        parts.push_back(value);
    }
    if (parts.size() != 3 && parts.size() != 4) return false;
    out.r = static_cast<unsigned char>(parts[0]);
    out.g = static_cast<unsigned char>(parts[1]);
    out.b = static_cast<unsigned char>(parts[2]);
    out.a = static_cast<unsigned char>(parts.size() == 4 ? parts[3] : 255);
    return true;
}

// A relative path that stays below the output folder.
bool safePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return path.back() != '/';
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Solid colour with a one-point border at 60 % brightness, so placeholders show their bounds.
std::vector<unsigned char> paint(int width, int height, const Colour& c) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = edge ? static_cast<unsigned char>(c.r * 6 / 10) : c.r;
            p[1] = edge ? static_cast<unsigned char>(c.g * 6 / 10) : c.g;
            p[2] = edge ? static_cast<unsigned char>(c.b * 6 / 10) : c.b;
            p[3] = c.a;
        }
    }
    return pixels;
}

bool makeParent(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) error = file.parent_path().string() + ": " + ec.message();
    return !ec;
}

bool saveImage(std::vector<unsigned char> pixels, int width, int height, bool keepAlpha,
               const std::filesystem::path& file, std::string& error) {
    if (!makeParent(file, error)) return false;
    cocos2d::CCImage* image = new cocos2d::CCImage();
    bool ok = image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()),
                                       cocos2d::CCImage::kFmtRawData, width, height, 8) &&
              image->saveToFile(file.string().c_str(), !keepAlpha);
    image->release();
    if (!ok) error = file.string() + ": cannot write the image";
    return ok;
}

bool saveText(const std::string& text, const std::filesystem::path& file, std::string& error) {
    if (!makeParent(file, error)) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) error = file.string() + ": cannot write the file";
    return static_cast<bool>(out);
}

std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

std::string size(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

}  // namespace

bool parseManifest(const std::string& text, Manifest& out, std::string& error) {
    out = Manifest();
    Manifest manifest;
    std::stringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(number) + ": " + reason;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::stringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        if (w.empty()) continue;

        const std::string& kind = w[0];
        if (kind == "image" || kind == "frame") {
            if (w.size() != 5) return fail(kind + " takes NAME WIDTH HEIGHT COLOUR");
            int width = 0, height = 0;
            Colour colour;
            if (!readInt(w[2], 1, kMaxSide, width) || !readInt(w[3], 1, kMaxSide, height))
                return fail("sizes must be whole numbers from 1 to " + std::to_string(kMaxSide));
            if (!readColour(w[4], colour)) return fail("bad colour \"" + w[4] + "\"");
            if (kind == "image") {
                if (!safePath(w[1])) return fail("bad path \"" + w[1] + "\"");
                if (!endsWith(w[1], ".png") && !endsWith(w[1], ".jpg"))
                    return fail("an image must end in .png or .jpg");
                manifest.images.push_back(Image{w[1], width, height, colour});
            } else {
                if (manifest.sheets.empty()) return fail("frame outside a sheet");
                if (w[1].find('/') != std::string::npos) return fail("a frame name has no folder");
                for (const Frame& f : manifest.sheets.back().frames) {
                    if (f.name == w[1]) return fail("frame \"" + w[1] + "\" twice in one sheet");
                }
                manifest.sheets.back().frames.push_back(Frame{w[1], width, height, colour, 0, 0});
            }
        } else if (kind == "sheet") {
            if (w.size() != 2) return fail("sheet takes PATH.plist");
            if (!safePath(w[1]) || !endsWith(w[1], ".plist")) return fail("bad sheet path \"" + w[1] + "\"");
            manifest.sheets.push_back(Sheet{w[1], {}, 0, 0});
        } else if (kind == "blob") {
            int bytes = 0;
            if (w.size() != 3) return fail("blob takes PATH BYTES");
            if (!safePath(w[1])) return fail("bad path \"" + w[1] + "\"");
            if (!readInt(w[2], 0, 1 << 20, bytes)) return fail("bytes must be from 0 to 1048576");
            manifest.blobs.push_back(Blob{w[1], bytes});
        } else {
            return fail("unknown kind \"" + kind + "\"");
        }
    }
    for (const Sheet& sheet : manifest.sheets) {
        if (sheet.frames.empty()) {
            error = sheet.plistPath + ": a sheet needs at least one frame";
            return false;
        }
    }
    out = std::move(manifest);
    return true;
}

void layoutSheet(Sheet& sheet) {
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (Frame& frame : sheet.frames) {
        if (x > 0 && x + frame.width > kMaxSide) {
            y += rowHeight + kFramePadding;
            x = 0;
            rowHeight = 0;
        }
        frame.x = x;
        frame.y = y;
        x += frame.width + kFramePadding;
        rowHeight = std::max(rowHeight, frame.height);
        width = std::max(width, frame.x + frame.width);
    }
    sheet.width = width;
    sheet.height = y + rowHeight;
}

std::string texturePath(const Sheet& sheet) {
    return sheet.plistPath.substr(0, sheet.plistPath.size() - 6) + ".png";
}

std::string sheetPlist(const Sheet& sheet) {
    using cocos2d::CCPlistValue;
    CCPlistValue frames = CCPlistValue::dict();
    for (const Frame& f : sheet.frames) {
        CCPlistValue entry = CCPlistValue::dict();
        entry.set("frame", CCPlistValue::string(rect(f.x, f.y, f.width, f.height)));
        entry.set("offset", CCPlistValue::string("{0,0}"));
        entry.set("rotated", CCPlistValue::boolean(false));
        entry.set("sourceColorRect", CCPlistValue::string(rect(0, 0, f.width, f.height)));
        entry.set("sourceSize", CCPlistValue::string(size(f.width, f.height)));
        frames.set(f.name, entry);
    }
    std::string texture = std::filesystem::path(texturePath(sheet)).filename().string();
    CCPlistValue metadata = CCPlistValue::dict();
    metadata.set("format", CCPlistValue::integer(2));
    metadata.set("realTextureFileName", CCPlistValue::string(texture));
    metadata.set("size", CCPlistValue::string(size(sheet.width, sheet.height)));
    metadata.set("textureFileName", CCPlistValue::string(texture));
    CCPlistValue root = CCPlistValue::dict();
    root.set("frames", frames);
    root.set("metadata", metadata);
    return cocos2d::CCPlistXml::write(root);
}

bool writeManifest(const Manifest& manifest, const std::string& folder, std::string& error) {
    const std::filesystem::path base(folder);
    for (const Image& image : manifest.images) {
        bool jpeg = endsWith(image.path, ".jpg");
        if (!saveImage(paint(image.width, image.height, image.colour), image.width, image.height, !jpeg,
                       base / image.path, error))
            return false;
    }
    for (Sheet sheet : manifest.sheets) {
        layoutSheet(sheet);
        std::vector<unsigned char> texture(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
        for (const Frame& f : sheet.frames) {
            std::vector<unsigned char> pixels = paint(f.width, f.height, f.colour);
            for (int row = 0; row < f.height; ++row) {
                std::copy_n(&pixels[static_cast<size_t>(row) * f.width * 4], static_cast<size_t>(f.width) * 4,
                            &texture[(static_cast<size_t>(f.y + row) * sheet.width + f.x) * 4]);
            }
        }
        if (!saveImage(std::move(texture), sheet.width, sheet.height, true, base / texturePath(sheet), error))
            return false;
        if (!saveText(sheetPlist(sheet), base / sheet.plistPath, error)) return false;
    }
    for (const Blob& blob : manifest.blobs) {
        if (!saveText(std::string(static_cast<size_t>(blob.bytes), '\0'), base / blob.path, error))
            return false;
    }
    return true;
}

}  // namespace demoart
