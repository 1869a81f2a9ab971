#pragma once
// Shared set-up of the visual-node tests: a fresh engine (test driver) over a temporary
// resource folder, and writers for the images and sprite sheets the tests load.
#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCFileUtils.h"
#include "testing/TestDriver.h"
#include "textures/CCImage.h"
#include "textures/CCPlistValue.h"
#include "textures/CCPlistXml.h"

namespace visualtest {

// A frame of a sheet written in the plist format 2.
struct SheetFrame {
    std::string name;
    cocos2d::CCRect rect;
    cocos2d::CCPoint offset;
    cocos2d::CCSize sourceSize;
    bool rotated = false;
};

class AssetFolder {
public:
    AssetFolder() {
        cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setFileSource(nullptr);
        files->removeAllPaths();
        files->setDefaultResourceRootPath(dir.str());
        files->setWritablePath((dir.path() / "writable").string());
    }
    ~AssetFolder() {
        cocos2d::CCFileUtils::sharedFileUtils()->setFileSource(nullptr);
        cocos2d::CCFileUtils::purgeFileUtils();
    }

    // A PNG of w × h opaque pixels of one colour.
    void png(const std::string& relative, int w, int h, unsigned char r = 200, unsigned char g = 100,
             unsigned char b = 50) const {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = 255;
        }
        cocos2d::CCImage image;
        image.initWithImageData(px.data(), static_cast<int>(px.size()), cocos2d::CCImage::kFmtRawData, w, h,
                                8);
        dir.write(relative, "");
        image.saveToFile((dir.path() / relative).string().c_str(), false);
    }

    void text(const std::string& relative, const std::string& bytes) const { dir.write(relative, bytes); }

    void plist(const std::string& relative, const cocos2d::CCPlistValue& root) const {
        dir.write(relative, cocos2d::CCPlistXml::write(root));
    }

    // A format-2 sheet; textureFileName empty leaves the metadata without one.
    void sheet(const std::string& relative, const std::vector<SheetFrame>& frames,
               const std::string& textureFileName = "") const {
        using cocos2d::CCPlistValue;
        CCPlistValue root = CCPlistValue::dict();
        CCPlistValue entries = CCPlistValue::dict();
        for (const SheetFrame& f : frames) {
            CCPlistValue entry = CCPlistValue::dict();
            entry.set("frame", CCPlistValue::string(rectText(f.rect)));
            entry.set("offset", CCPlistValue::string(pairText(f.offset.x, f.offset.y)));
            entry.set("rotated", CCPlistValue::boolean(f.rotated));
            entry.set("sourceSize", CCPlistValue::string(pairText(f.sourceSize.width, f.sourceSize.height)));
            entries.set(f.name, entry);
        }
        root.set("frames", entries);
        CCPlistValue metadata = CCPlistValue::dict();
        metadata.set("format", CCPlistValue::integer(2));
        if (!textureFileName.empty()) metadata.set("textureFileName", CCPlistValue::string(textureFileName));
        root.set("metadata", metadata);
        plist(relative, root);
    }

    static std::string pairText(float a, float b) { return "{" + num(a) + "," + num(b) + "}"; }
    static std::string rectText(const cocos2d::CCRect& r) {
        return "{" + pairText(r.origin.x, r.origin.y) + "," + pairText(r.size.width, r.size.height) + "}";
    }

    wztest::TempDir dir;

private:
    static std::string num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};

// The engine reset around each test, over its own asset folder.
struct VisualTest {
    AssetFolder assets;
    cocos2d::headless::TestDriver driver;
};

}  // namespace visualtest
