/*
 * Turns a line-based text description of placeholder art into files on disk in two stages:
 * parseManifest checks the whole text and fills a Manifest, then writeManifest paints and saves
 * what it lists. The second stage leans on the parser's checks, because path endings are cut by
 * length, names go into XML unescaped, and label order decides how a movement is split.
 * layoutSheet must run before sheetPlist, as it sets the frame positions and sheet size that the
 * plist and the texture share. Failures of either stage reach the caller as false plus a text in
 * error.
 */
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

// Accepts plain digits only, so signs, spaces and decimals fail. The nine-digit limit keeps the
// value at or below 999999999, which fits a 32-bit int, so std::stoi cannot throw. When the range
// test fails, out has already been overwritten.
bool readInt(const std::string& word, int low, int high, int& out) {
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(word);
    return out >= low && out <= high;
}

// Reads R,G,B or R,G,B,A, each from 0 to 255; "255,128,0" gets alpha 255. An empty part, as in
// "1,,3", fails in readInt. The parts are collected first, so out changes only on success.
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
    // std::getline yields no empty last part for "a/b/", so a trailing slash has to be caught
    // here.
    return path.back() != '/';
}

// Names that go into XML attributes and file names unescaped.
bool plainName(const std::string& name) {
    return !name.empty() && name.size() <= 64 &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-") ==
               std::string::npos;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Solid colour with a one-point border at 60 % brightness, so placeholders show their bounds.
std::vector<unsigned char> paint(int width, int height, const Colour& c) {
    // Four bytes per pixel, row after row with no padding. The cast comes first so that the whole
    // product is computed as size_t.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Multiplying before dividing keeps the precision in whole numbers: 200 gives 1200 /
            // 10 = 120, whereas 6 / 10 on its own would be 0. Alpha is the same on the border as
            // inside, and an image one or two points wide is all border.
            p[0] = edge ? static_cast<unsigned char>(c.r * 6 / 10) : c.r;
            p[1] = edge ? static_cast<unsigned char>(c.g * 6 / 10) : c.g;
            p[2] = edge ? static_cast<unsigned char>(c.b * 6 / 10) : c.b;
            p[3] = c.a;
        }
    }
    return pixels;
}

// The error_code form reports trouble through ec instead of throwing. A folder that already exists
// is not an error, so this can run before each file.
bool makeParent(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) error = file.parent_path().string() + ": " + ec.message();
    return !ec;
}

// Expects width * height * 4 bytes of pixels. saveToFile's second argument asks for RGB output,
// hence the negated keepAlpha.
bool saveImage(std::vector<unsigned char> pixels, int width, int height, bool keepAlpha,
               const std::filesystem::path& file, std::string& error) {
    if (!makeParent(file, error)) return false;
    cocos2d::CCImage* image = new cocos2d::CCImage();
    bool ok = image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()),
                                       cocos2d::CCImage::kFmtRawData, width, height, 8) &&
              image->saveToFile(file.string().c_str(), !keepAlpha);
    // Gives up the reference taken by new. It runs whether or not the save worked, so no path may
    // return between the two.
    image->release();
    if (!ok) error = file.string() + ": cannot write the image";
    return ok;
}

bool saveText(const std::string& text, const std::filesystem::path& file, std::string& error) {
    if (!makeParent(file, error)) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so a write that fails only at that point still shows in
    // the stream state tested next. Binary mode keeps the line ends and zero bytes as given.
    out.close();
    if (!out) error = file.string() + ": cannot write the file";
    return static_cast<bool>(out);
}

// Plist form of a rectangle, origin then size: rect(2, 0, 32, 16) gives "{{2,0},{32,16}}".
std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

std::string size(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

}  // namespace

// Builds into a local Manifest and moves it to out only at the very end, so after a failure out is
// empty rather than half filled. Parsing stops at the first bad line.
bool parseManifest(const std::string& text, Manifest& out, std::string& error) {
    out = Manifest();
    Manifest manifest;
    std::stringstream in(text);
    std::string line;
    int number = 0;
    // The block that frame and movement lines belong to.
    enum class Open { kNone, kSheet, kArmature } open = Open::kNone;
    // Captures number by reference, so the message names the line being read when it is called,
    // not the one at which the lambda was made.
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(number) + ": " + reason;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // A '#' starts a comment anywhere, even inside a word. Blank and comment lines are skipped
        // only after number has been raised, so reported line numbers match the text.
        std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::stringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        if (w.empty()) continue;

        const std::string& kind = w[0];
        // These two share the same four arguments and checks. An image leaves open unchanged, so
        // frames may go on after it; the same holds for blob and particle lines.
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
                // kSheet is set only after a sheet has been pushed, so back() below always has an
                // element. An armature line closes the sheet for further frames.
                if (open != Open::kSheet) return fail("frame outside a sheet");
                if (w[1].find('/') != std::string::npos) return fail("a frame name has no folder");
                // Frame names become dictionary keys in sheetPlist, where two equal names could
                // not both be kept.
                for (const Frame& f : manifest.sheets.back().frames) {
                    if (f.name == w[1]) return fail("frame \"" + w[1] + "\" twice in one sheet");
                }
                // The two zeros are the position, which stays unset until layoutSheet runs.
                manifest.sheets.back().frames.push_back(Frame{w[1], width, height, colour, 0, 0});
            }
        } else if (kind == "sheet") {
            if (w.size() != 2) return fail("sheet takes PATH.plist");
            // The ".plist" ending is required because texturePath cuts off exactly that many
            // characters.
            if (!safePath(w[1]) || !endsWith(w[1], ".plist")) return fail("bad sheet path \"" + w[1] + "\"");
            manifest.sheets.push_back(Sheet{w[1], {}, 0, 0});
            open = Open::kSheet;
        } else if (kind == "blob") {
            int bytes = 0;
            if (w.size() != 3) return fail("blob takes PATH BYTES");
            if (!safePath(w[1])) return fail("bad path \"" + w[1] + "\"");
            if (!readInt(w[2], 0, 1 << 20, bytes)) return fail("bytes must be from 0 to 1048576");
            manifest.blobs.push_back(Blob{w[1], bytes});
        } else if (kind == "particle") {
            if (w.size() != 3) return fail("particle takes PATH.plist TEXTURE");
            if (!safePath(w[1]) || !endsWith(w[1], ".plist")) return fail("bad particle path \"" + w[1] + "\"");
            if (!safePath(w[2])) return fail("bad texture path \"" + w[2] + "\"");
            manifest.particles.push_back(Particle{w[1], w[2]});
        } else if (kind == "armature") {
            if (w.size() != 6) return fail("armature takes FOLDER/NAME RATE WIDTH HEIGHT COLOUR");
            ArmatureArt armature;
            armature.base = w[1];
            std::string::size_type slash = w[1].rfind('/');
            // The slash test must come before substr: npos + 1 wraps to 0 and would take the whole
            // word as the name. For "hero/knight" only "knight" has to be plain, since that part
            // is written into the XML.
            if (!safePath(w[1]) || slash == std::string::npos || !plainName(w[1].substr(slash + 1)))
                return fail("bad armature \"" + w[1] + "\" (FOLDER/NAME)");
            if (!readInt(w[2], 1, kMaxFrameRate, armature.frameRate))
                return fail("the frame rate must be a whole number from 1 to " +
                            std::to_string(kMaxFrameRate));
            if (!readInt(w[3], 1, kMaxSide, armature.width) || !readInt(w[4], 1, kMaxSide, armature.height))
                return fail("sizes must be whole numbers from 1 to " + std::to_string(kMaxSide));
            if (!readColour(w[5], armature.colour)) return fail("bad colour \"" + w[5] + "\"");
            // The base decides all three output paths, so a second armature with the same one
            // would overwrite the files of the first.
            for (const ArmatureArt& other : manifest.armatures) {
                if (other.base == armature.base) return fail("armature \"" + w[1] + "\" twice");
            }
            manifest.armatures.push_back(armature);
            open = Open::kArmature;
        } else if (kind == "movement") {
            if (open != Open::kArmature) return fail("movement outside an armature");
            if (w.size() < 4) return fail("movement takes NAME FRAMES loop|once [LABEL@FRAME ...]");
            Movement movement;
            movement.name = w[1];
            if (!plainName(movement.name)) return fail("bad movement name \"" + w[1] + "\"");
            if (!readInt(w[2], 1, kMaxMovementFrames, movement.frames))
                return fail("frames must be whole numbers from 1 to " + std::to_string(kMaxMovementFrames));
            if (w[3] != "loop" && w[3] != "once") return fail("a movement is loop or once");
            movement.loop = w[3] == "loop";
            for (size_t i = 4; i < w.size(); ++i) {
                std::string::size_type at = w[i].find('@');
                Label label;
                // The missing '@' is ruled out first, since the substr calls depend on its
                // position. In a 10-frame movement "hit@3" gives label "hit" on frame 3, and
                // "hit@10" fails because the last frame is 9.
                if (at == std::string::npos || !plainName(w[i].substr(0, at)) ||
                    !readInt(w[i].substr(at + 1), 0, movement.frames - 1, label.frame))
                    return fail("bad label \"" + w[i] + "\" (LABEL@FRAME, frames from 0 to " +
                                std::to_string(movement.frames - 1) + ")");
                label.name = w[i].substr(0, at);
                // Each stretch in skeletonXml carries one event, and two labels on one frame would
                // produce a stretch of zero length.
                for (const Label& other : movement.labels) {
                    if (other.frame == label.frame)
                        return fail("two labels on frame " + std::to_string(label.frame));
                }
                movement.labels.push_back(label);
            }
            // Labels may be written in any order, but skeletonXml takes each label's frame as the
            // end of the stretch before it, so they must ascend.
            std::sort(movement.labels.begin(), movement.labels.end(),
                      [](const Label& a, const Label& b) { return a.frame < b.frame; });
            for (const Movement& other : manifest.armatures.back().movements) {
                if (other.name == movement.name)
                    return fail("movement \"" + w[1] + "\" twice in one armature");
            }
            manifest.armatures.back().movements.push_back(movement);
        } else {
            return fail("unknown kind \"" + kind + "\"");
        }
    }
    // These checks wait for the end of the text because frames and movements come on lines after
    // their block opens. No single line is at fault, so the error names the path instead.
    for (const Sheet& sheet : manifest.sheets) {
        if (sheet.frames.empty()) {
            error = sheet.plistPath + ": a sheet needs at least one frame";
            return false;
        }
    }
    for (const ArmatureArt& armature : manifest.armatures) {
        if (armature.movements.empty()) {
            error = armature.base + ": an armature needs at least one movement";
            return false;
        }
    }
    out = std::move(manifest);
    return true;
}

// Packs frames in list order into rows, left to right. If kMaxSide were 100 and kFramePadding 2,
// widths 60, 30 and 20 would put the first two at x 0 and 62; the third would end at 94 + 20 =
// 114, so it starts a new row at x 0, 2 below the tallest frame so far.
void layoutSheet(Sheet& sheet) {
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (Frame& frame : sheet.frames) {
        // The x > 0 test keeps a frame as wide as the limit from leaving an empty row above it.
        // The parser caps the width at kMaxSide, so a frame at x 0 fits.
        if (x > 0 && x + frame.width > kMaxSide) {
            y += rowHeight + kFramePadding;
            x = 0;
            rowHeight = 0;
        }
        frame.x = x;
        frame.y = y;
        x += frame.width + kFramePadding;
        rowHeight = std::max(rowHeight, frame.height);
        // Measured to the frame's right edge, not to x, so the padding after the last frame does
        // not widen the sheet.
        width = std::max(width, frame.x + frame.width);
    }
    sheet.width = width;
    sheet.height = y + rowHeight;
}

std::string texturePath(const Sheet& sheet) {
    // 6 is the length of ".plist", so "ui/icons.plist" becomes "ui/icons.png". A shorter path
    // would make the subtraction wrap, which the parser's check on the ending rules out.
    return sheet.plistPath.substr(0, sheet.plistPath.size() - 6) + ".png";
}

std::string sheetPlist(const Sheet& sheet) {
    using cocos2d::CCPlistValue;
    CCPlistValue frames = CCPlistValue::dict();
    for (const Frame& f : sheet.frames) {
        CCPlistValue entry = CCPlistValue::dict();
        entry.set("frame", CCPlistValue::string(rect(f.x, f.y, f.width, f.height)));
        // Frames are packed whole and upright, so the offset is zero, nothing is rotated, and the
        // source rectangle and size equal the frame's own size.
        entry.set("offset", CCPlistValue::string("{0,0}"));
        entry.set("rotated", CCPlistValue::boolean(false));
        entry.set("sourceColorRect", CCPlistValue::string(rect(0, 0, f.width, f.height)));
        entry.set("sourceSize", CCPlistValue::string(size(f.width, f.height)));
        frames.set(f.name, entry);
    }
    // Only the file name goes into the metadata, because the texture is written to the same folder
    // as the plist.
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

// All emitters get the same fixed settings and differ only in their texture. Its path is stored as
// the manifest gives it, folders included, unlike the sheet's texture name.
std::string particlePlist(const Particle& particle) {
    using cocos2d::CCPlistValue;
    CCPlistValue root = CCPlistValue::dict();
    root.set("emitterType", CCPlistValue::integer(0));
    root.set("maxParticles", CCPlistValue::integer(20));
    root.set("duration", CCPlistValue::real(-1));
    root.set("particleLifespan", CCPlistValue::real(2));
    root.set("speed", CCPlistValue::real(20));
    root.set("startParticleSize", CCPlistValue::real(16));
    root.set("finishParticleSize", CCPlistValue::real(4));
    root.set("blendFuncSource", CCPlistValue::integer(770));
    root.set("blendFuncDestination", CCPlistValue::integer(1));
    root.set("textureFileName", CCPlistValue::string(particle.texture));
    return cocos2d::CCPlistXml::write(root);
}

// "hero/knight" gives "knight". Without a slash, npos + 1 wraps to 0 and the whole base is
// returned.
std::string armatureName(const ArmatureArt& armature) {
    return armature.base.substr(armature.base.rfind('/') + 1);
}

std::string skeletonPath(const ArmatureArt& armature) {
    return armature.base + "_skeleton.xml";
}

std::string atlasPath(const ArmatureArt& armature) {
    return armature.base + "_texture.xml";
}

std::string atlasImagePath(const ArmatureArt& armature) {
    return armature.base + "_texture.png";
}

// Describes one bone showing one picture, named after the armature plus "_body". atlasXml must use
// the same name for its region, or the bone would refer to a picture the atlas does not list.
std::string skeletonXml(const ArmatureArt& armature) {
    const std::string name = armatureName(armature);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dragonBones name=\"" + name +
                      "\" frameRate=\"" + std::to_string(armature.frameRate) + "\" version=\"2.3\">\n";
    xml += "  <armature name=\"" + name + "\">\n    <b name=\"body\" parent=\"\"><d name=\"" + name +
           "_body\"/></b>\n  </armature>\n";
    xml += "  <animation name=\"" + name + "\">\n";
    for (const Movement& movement : armature.movements) {
        xml += "    <mov name=\"" + movement.name + "\" dr=\"" + std::to_string(movement.frames) +
               "\" to=\"0\" lp=\"" + (movement.loop ? "1" : "0") + "\">\n     ";
        // Movement frames from each label to the next; an unlabelled stretch first when the
        // first label is not on frame 0.
        int start = 0;
        std::string event;
        // Writes the frames from start up to end, with the label that began them as the event. For
        // 10 frames with a@3 and b@7 the calls write dr 3 with no event, dr 4 with a, and dr 3
        // with b, adding up to 10. A first label on frame 0 makes an empty stretch without event,
        // which is skipped.
        auto stretch = [&](int end) {
            if (end <= start && event.empty()) return;
            xml += " <f dr=\"" + std::to_string(end - start) + "\"" +
                   (event.empty() ? "" : " evt=\"" + event + "\"") + "/>";
        };
        for (const Label& label : movement.labels) {
            // The stretch before the label has to be written first, while start and event still
            // describe it.
            stretch(label.frame);
            start = label.frame;
            event = label.name;
        }
        // Closes the last stretch, or writes the whole movement when there are no labels. Labels
        // end at frames - 1, so at least one frame is left.
        stretch(movement.frames);
        xml += "\n    </mov>\n";
    }
    xml += "  </animation>\n</dragonBones>\n";
    return xml;
}

// The atlas image holds a single picture, so its one region starts at 0,0 and covers the full
// size. The image is named without its folder because it lies beside this file.
std::string atlasXml(const ArmatureArt& armature) {
    const std::string name = armatureName(armature);
    const std::string image = std::filesystem::path(atlasImagePath(armature)).filename().string();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas name=\"" + name + "\" imagePath=\"" +
           image + "\">\n  <SubTexture name=\"" + name + "_body\" x=\"0\" y=\"0\" width=\"" +
           std::to_string(armature.width) + "\" height=\"" + std::to_string(armature.height) +
           "\"/>\n</TextureAtlas>\n";
}

// Stops at the first failure and leaves the files already written in place. Parent folders are
// made as needed, and text files that exist are replaced.
bool writeManifest(const Manifest& manifest, const std::string& folder, std::string& error) {
    const std::filesystem::path base(folder);
    for (const Image& image : manifest.images) {
        bool jpeg = endsWith(image.path, ".jpg");
        // Only a ".jpg" path drops alpha; JPEG has no channel for it.
        if (!saveImage(paint(image.width, image.height, image.colour), image.width, image.height, !jpeg,
                       base / image.path, error))
            return false;
    }
    // Taken by value because layoutSheet writes positions and the size into the sheet, while the
    // manifest is const.
    for (Sheet sheet : manifest.sheets) {
        layoutSheet(sheet);
        // Starts as all zeros, so the padding and any unused area stay fully transparent.
        std::vector<unsigned char> texture(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
        for (const Frame& f : sheet.frames) {
            std::vector<unsigned char> pixels = paint(f.width, f.height, f.colour);
            for (int row = 0; row < f.height; ++row) {
                // Copies one row at a time, since a sheet row is usually longer than a frame row.
                // In a sheet 64 wide, row 1 of a frame at 34,0 starts at byte (1 * 64 + 34) * 4 =
                // 392.
                std::copy_n(&pixels[static_cast<size_t>(row) * f.width * 4], static_cast<size_t>(f.width) * 4,
                            &texture[(static_cast<size_t>(f.y + row) * sheet.width + f.x) * 4]);
            }
        }
        if (!saveImage(std::move(texture), sheet.width, sheet.height, true, base / texturePath(sheet), error))
            return false;
        if (!saveText(sheetPlist(sheet), base / sheet.plistPath, error)) return false;
    }
    for (const Blob& blob : manifest.blobs) {
        // The file is filled with zero bytes; a count of 0 gives an empty file.
        if (!saveText(std::string(static_cast<size_t>(blob.bytes), '\0'), base / blob.path, error))
            return false;
    }
    for (const Particle& particle : manifest.particles) {
        if (!saveText(particlePlist(particle), base / particle.path, error)) return false;
    }
    for (const ArmatureArt& armature : manifest.armatures) {
        if (!saveImage(paint(armature.width, armature.height, armature.colour), armature.width,
                       armature.height, true, base / atlasImagePath(armature), error) ||
            !saveText(atlasXml(armature), base / atlasPath(armature), error) ||
            !saveText(skeletonXml(armature), base / skeletonPath(armature), error))
            return false;
    }
    return true;
}

}  // namespace demoart
