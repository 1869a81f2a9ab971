#pragma once
// Placeholder art for the demo: a manifest names every asset the screens load, with a
// size and a colour, and the generator writes solid images with a darker border, sprite
// sheets (an XML property list of format 2 with its packed PNG texture) and filler files.
//
//     image start/start.jpg 960 640 40,60,120        a loose image (.png or .jpg)
//     sheet start/start.plist                        opens a sheet; texture start/start.png
//     frame start_cloud.png 160 80 240,240,250,200   a frame of the open sheet
//     blob movie.mp4 64                              a filler file of that many bytes
//     armature effects/hero 24 80 135 200,60,40      opens a skeletal armature: FOLDER/NAME,
//                                                    frame rate, size and colour of its body
//     movement attack 12 once a@6 b@9                a movement of the open armature: name,
//                                                    length in frames, loop or once, labels
//                                                    LABEL@FRAME (0 to length - 1)
//
// An armature writes FOLDER/NAME_skeleton.xml (the runtime's XML skeleton, armature and
// movements named NAME), FOLDER/NAME_texture.xml (its atlas, named NAME, one sub-texture
// NAME_body) and the atlas image FOLDER/NAME_texture.png.
// "#" starts a comment. Colours are r,g,b or r,g,b,a (0-255). Paths are relative to the
// output folder and may not climb out of it.
#include <string>
#include <vector>

namespace demoart {

struct Colour {
    unsigned char r = 0, g = 0, b = 0, a = 255;
};

struct Frame {
    std::string name;
    int width = 0;
    int height = 0;
    Colour colour;
    // Placement in the sheet's texture, set by layoutSheet.
    int x = 0;
    int y = 0;
};

struct Sheet {
    std::string plistPath;
    std::vector<Frame> frames;
    // The texture's size, set by layoutSheet.
    int width = 0;
    int height = 0;
};

struct Image {
    std::string path;
    int width = 0;
    int height = 0;
    Colour colour;
};

struct Blob {
    std::string path;
    int bytes = 0;
};

// A particle system's settings file: a small steady emitter of one texture, which may be a
// path relative to the settings file's folder.
struct Particle {
    std::string path;
    std::string texture;
};

struct Label {
    std::string name;
    int frame = 0;
};

struct Movement {
    std::string name;
    int frames = 0;
    bool loop = false;
    // By frame, at most one a frame.
    std::vector<Label> labels;
};

struct ArmatureArt {
    // FOLDER/NAME, as in "effects/hero".
    std::string base;
    int frameRate = 0;
    int width = 0;
    int height = 0;
    Colour colour;
    std::vector<Movement> movements;
};

struct Manifest {
    std::vector<Image> images;
    std::vector<Sheet> sheets;
    std::vector<Blob> blobs;
    std::vector<ArmatureArt> armatures;
    std::vector<Particle> particles;
};

// Longest movement and highest frame rate an armature line may give.
constexpr int kMaxMovementFrames = 10000;
constexpr int kMaxFrameRate = 120;

// Largest side of an image or frame, and of a sheet's texture row.
constexpr int kMaxSide = 2048;
// Gap between frames in a texture, so sampling never bleeds into a neighbour.
constexpr int kFramePadding = 2;

// False with "line N: reason" in `error` on the first bad line.
bool parseManifest(const std::string& text, Manifest& out, std::string& error);

// Places the frames in rows of at most kMaxSide points, in manifest order.
void layoutSheet(Sheet& sheet);

// The texture path of a sheet: the plist path with ".plist" replaced by ".png".
std::string texturePath(const Sheet& sheet);

// The sheet's property list (frames and metadata, format 2) as XML text. Call after layoutSheet.
std::string sheetPlist(const Sheet& sheet);

// The armature's name (the part of `base` after its folder) and its three files.
std::string armatureName(const ArmatureArt& armature);
std::string skeletonPath(const ArmatureArt& armature);
std::string atlasPath(const ArmatureArt& armature);
std::string atlasImagePath(const ArmatureArt& armature);
// The skeleton and atlas files as XML text.
std::string skeletonXml(const ArmatureArt& armature);
std::string atlasXml(const ArmatureArt& armature);

// Writes every asset below `folder`. False, with the failing path in `error`, on the first
// file that cannot be written.
bool writeManifest(const Manifest& manifest, const std::string& folder, std::string& error);

}  // namespace demoart
