#pragma once
// The running scene as a crawl reads it from wzclient's `dump`: the node tree, each node with
// its box in world points and, for a node that takes touches, when the dispatcher asks it;
// the screens stacked on the window, the one on top, what a player can touch on it, and the
// controls that lie off the window or under another control that is asked for the touch first.
// Plain text in, plain values out: no engine code, so it reads any client's dump.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace e2ecrawl {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float midX() const { return (x0 + x1) / 2; }
    float midY() const { return (y0 + y1) / 2; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool inside(const Box& outer) const {
        return x0 >= outer.x0 && y0 >= outer.y0 && x1 <= outer.x1 && y1 <= outer.y1;
    }
    Box clippedTo(const Box& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                std::min(y1, other.y1)};
    }
    Box joined(const Box& other) const {
        if (empty()) return other;
        if (other.empty()) return *this;
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
                std::max(y1, other.y1)};
    }
    std::string text() const {
        std::ostringstream s;
        s << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
        return s.str();
    }
};

// A standard handler is asked after every targeted one.
constexpr int kStandardOrder = INT_MAX;

struct Node {
    int depth = 0;
    int parent = -1;
    std::vector<int> children;
    std::string type;  // without the engine's namespace ("CCControlButton")
    int tag = -1;
    int z = 0;
    bool visible = true;
    bool shown = true;  // it and every ancestor visible
    Box world;
    bool control = false;  // a CCControl: it reads "state=… enabled=…"
    bool enabled = true;   // a control's enabled, a menu's or menu item's "disabled"
    bool menu = false;
    bool menuItem = false;
    bool scroll = false;  // a scroll view: its own size is its view, its box is its content's
    float width = 0, height = 0, contentWidth = 0;
    int direction = -1;  // a scroll view's: 0 across, 1 up and down, 2 both
    int cellIndex = -1;  // a table cell's index
    bool takesTouch = false;
    int priority = 0;
    int order = kStandardOrder;  // place among the targeted handlers, 0 asked first
    std::string text;            // a label's
    std::string frame;           // a sprite's frame or texture
};

namespace detail {

inline std::string field(const std::string& line, const std::string& name) {
    const std::string key = " " + name + "=";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    if (from < line.size() && line[from] == '"') {
        std::string value;
        for (size_t i = from + 1; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            value += line[i];
        }
        return value;
    }
    size_t to = from;
    int depth = 0;
    for (; to < line.size(); ++to) {
        if (line[to] == '(') ++depth;
        if (line[to] == ')') --depth;
        if (line[to] == ' ' && depth == 0) break;
    }
    return line.substr(from, to - from);
}

// "(a,b,…)" as numbers.
inline std::vector<float> numbers(const std::string& value) {
    std::vector<float> out;
    std::string text = value;
    for (char& c : text)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    std::istringstream in(text);
    float v;
    while (in >> v) out.push_back(v);
    return out;
}

// The engine's own node types: a screen of the game's is named after the game's type below one.
inline bool generic(const std::string& type) {
    static const char* const kEngine[] = {
        "CCNode",          "CCNodeRGBA",      "CCLayer",           "CCLayerRGBA",
        "CCLayerColor",    "CCSprite",        "CCSpriteBatchNode", "CCScale9Sprite",
        "CCLabelTTF",      "CCLabelAtlas",    "CCLabelBMFont",     "CCMenu",
        "CCMenuItem",      "CCMenuItemImage", "CCMenuItemSprite",  "CCControl",
        "CCControlButton", "CCTableView",     "CCTableViewCell",   "CCScrollView",
        "CCClippingNode",  "CCProgressTimer", "CCParticleSystem",  "CCParticleSystemQuad",
        "CCParticleSnow",  "CCDrawNode",      "CCRenderTexture",   "CCEditBox",
        "CCScene",         "CCDragonBones",
    };
    if (type.empty()) return true;
    for (const char* engine : kEngine)
        if (type == engine) return true;
    return false;
}

}  // namespace detail

class SceneDump {
public:
    // The text of one dump, from "--- scene" to its closing "---" (other lines are skipped).
    static SceneDump parse(const std::string& text) {
        SceneDump dump;
        std::istringstream in(text);
        std::string line;
        std::vector<int> open;  // the path of nodes down to the last one read
        bool inScene = false;
        while (std::getline(in, line)) {
            if (line == "--- scene") {
                inScene = true;
                continue;
            }
            if (!inScene) continue;
            if (line == "---") break;
            if (line.empty()) continue;
            const size_t indent = line.find_first_not_of(' ');
            if (indent == std::string::npos) continue;
            Node n;
            n.depth = static_cast<int>(indent / 2);
            const std::string body = line.substr(indent);
            n.type = body.substr(0, body.find(' '));
            const size_t colons = n.type.rfind("::");
            if (colons != std::string::npos) n.type = n.type.substr(colons + 2);
            n.tag = std::atoi(detail::field(body, "tag").c_str());
            n.z = std::atoi(detail::field(body, "z").c_str());
            n.visible = detail::field(body, "visible") != "0";
            const std::vector<float> w = detail::numbers(detail::field(body, "world"));
            if (w.size() == 4) n.world = {w[0], w[1], w[2], w[3]};
            const std::vector<float> size = detail::numbers(detail::field(body, "size"));
            if (size.size() == 2) {
                n.width = size[0];
                n.height = size[1];
            }
            n.control =
                body.find(" state=") != std::string::npos && body.find(" enabled=") != std::string::npos;
            if (n.control) n.enabled = detail::field(body, "enabled") == "1";
            n.menu = n.type == "CCMenu";
            n.menuItem = n.type.find("MenuItem") != std::string::npos;
            if (n.menu || n.menuItem) n.enabled = body.find(" disabled") == std::string::npos;
            n.scroll =
                body.find(" offset=(") != std::string::npos && body.find(" content=(") != std::string::npos;
            if (n.scroll) {
                const std::vector<float> content = detail::numbers(detail::field(body, "content"));
                if (!content.empty()) n.contentWidth = content[0];
                n.direction = std::atoi(detail::field(body, "direction").c_str());
            }
            const std::string idx = detail::field(body, "idx");
            if (!idx.empty() && idx != "none") n.cellIndex = std::atoi(idx.c_str());
            const std::string touch = detail::field(body, "touch");
            if (!touch.empty()) {
                n.takesTouch = true;
                n.priority = std::atoi(touch.c_str());
                const size_t at = touch.find('@');
                if (at != std::string::npos && touch.compare(at + 1, 3, "std") != 0)
                    n.order = std::atoi(touch.c_str() + at + 1);
            }
            n.text = detail::field(body, "text");
            n.frame = detail::field(body, "frame");
            if (n.frame.empty()) n.frame = detail::field(body, "texture");
            while (!open.empty() && dump.nodes_[open.back()].depth >= n.depth) open.pop_back();
            n.parent = open.empty() ? -1 : open.back();
            n.shown = n.visible && (n.parent < 0 || dump.nodes_[n.parent].shown);
            const int index = static_cast<int>(dump.nodes_.size());
            if (n.parent >= 0) dump.nodes_[n.parent].children.push_back(index);
            dump.nodes_.push_back(n);
            open.push_back(index);
        }
        return dump;
    }

    const std::vector<Node>& nodes() const { return nodes_; }
    const Node& at(int i) const { return nodes_[static_cast<size_t>(i)]; }
    bool empty() const { return nodes_.empty(); }
    size_t size() const { return nodes_.size(); }

    bool below(int node, int ancestor) const {
        for (int n = at(node).parent; n >= 0; n = at(n).parent)
            if (n == ancestor) return true;
        return false;
    }
    // The nearest ancestor that takes touches, or -1.
    int touchAncestor(int node) const {
        for (int n = at(node).parent; n >= 0; n = at(n).parent)
            if (at(n).takesTouch) return n;
        return -1;
    }
    // The first shown label below the node, a few levels down: a button's title.
    std::string title(int node, int levels = 3) const {
        if (!at(node).text.empty()) return at(node).text;
        if (levels == 0) return "";
        for (int c : at(node).children) {
            if (!at(c).shown) continue;
            const std::string t = title(c, levels - 1);
            if (!t.empty()) return t;
        }
        return "";
    }
    // The frame of the node or of its first child that has one: a button's background.
    std::string look(int node) const {
        if (!at(node).frame.empty()) return at(node).frame;
        for (int c : at(node).children)
            if (!at(c).frame.empty()) return at(c).frame;
        return "";
    }
    // A scroll view's view in world points: its size, scaled as its content is.
    Box view(int node) const {
        const Node& n = at(node);
        const float scale = n.contentWidth > 0 ? (n.world.x1 - n.world.x0) / n.contentWidth : 1.0f;
        return {n.world.x0, n.world.y0, n.world.x0 + n.width * scale, n.world.y0 + n.height * scale};
    }
    // What the node covers on the screen: its box, or for a node of no size (a table cell)
    // the boxes of what it shows, cut to every scroll view it lies in.
    Box area(int node) const {
        Box box = at(node).world;
        if (box.empty()) box = shownArea(node);
        for (int n = at(node).parent; n >= 0; n = at(n).parent)
            if (at(n).scroll) box = box.clippedTo(view(n));
        return box;
    }
    // The name a screen goes by: its own type, or the first type of the game's below it
    // when it is one of the engine's.
    std::string nameOf(int node) const {
        if (!detail::generic(at(node).type) && at(node).type != "WzCommonUI") return at(node).type;
        std::vector<int> queue = at(node).children;
        for (size_t i = 0; i < queue.size(); ++i) {
            const Node& n = at(queue[i]);
            if (!detail::generic(n.type) && n.type != "WzCommonUI") return n.type;
            queue.insert(queue.end(), n.children.begin(), n.children.end());
        }
        return at(node).type;
    }
    // Lines of the dump: the hub's node count.
    size_t count() const { return nodes_.size(); }

private:
    Box shownArea(int node) const {
        Box box;
        for (int c : at(node).children) {
            if (!at(c).shown) continue;
            box = box.joined(at(c).world.empty() ? shownArea(c) : at(c).world);
        }
        return box;
    }

    std::vector<Node> nodes_;
};

// A screen on the window: the node it is drawn from and the name it goes by.
struct Layer {
    int node = -1;
    std::string name;
};

// Battle-scene layers that only show the fight: never a screen of their own.
inline bool fightBackdrop(const std::string& type) {
    return type == "BattleMapLayer" || type == "BattleHeroLayer";
}

// The screens from the bottom up. The game scene: the screens, the map's frame, the dialogs
// (the top one shown, those below hidden), the tip dialogs and the guide, as the root layer
// stacks them. A pushed scene (a fight): "scene", then the layers over the fight.
inline std::vector<Layer> layersOf(const SceneDump& dump) {
    std::vector<Layer> layers;
    if (dump.empty()) return layers;
    const Node& scene = dump.at(0);
    if (scene.children.empty()) return layers;
    const int first = scene.children.front();
    if (dump.at(first).type != "RootLayer") {
        layers.push_back({first, "scene:" + dump.nameOf(first)});
        for (int top : scene.children)
            for (int c : dump.at(top).children) {
                const Node& n = dump.at(c);
                if (!n.shown || fightBackdrop(n.type) || detail::generic(n.type)) continue;
                layers.push_back({c, dump.nameOf(c)});
            }
        return layers;
    }
    // The containers by their z-orders, and the guide and map beside them.
    constexpr int kScreens = 1, kDialogs = 3, kTips = 8, kLoading = 10;
    constexpr int kGuideTag = 100, kMapTag = 101;
    std::map<int, int> containers;
    std::vector<std::pair<int, int>> loose;  // z-order and node of the root's other children
    for (int c : dump.at(first).children) {
        const Node& n = dump.at(c);
        if (n.type == "CCNode" && n.tag == -1 && !containers.count(n.z)) {
            containers[n.z] = c;
        } else {
            loose.push_back({n.z, c});
        }
    }
    auto each = [&](int z, const char* prefix) {
        if (!containers.count(z)) return;
        for (int c : dump.at(containers[z]).children) layers.push_back({c, prefix + dump.nameOf(c)});
    };
    each(kScreens, "");
    for (const auto& [z, c] : loose)
        if (dump.at(c).tag == kMapTag) layers.push_back({c, "map:" + dump.nameOf(c)});
    each(kDialogs, "");
    each(kTips, "tip:");
    for (const auto& [z, c] : loose)
        if (dump.at(c).tag == kGuideTag) layers.push_back({c, "guide"});
    each(kLoading, "loading:");
    // Pages beside the root layer over the whole game (the store platform's user centre).
    for (int c : scene.children)
        if (c != first) layers.push_back({c, dump.nameOf(c)});
    return layers;
}

// A place a player can touch: a control, a menu item, a list's row, a touch sprite.
struct Target {
    int node = -1;
    std::string id;     // its path below its screen, the same from one dump to the next
    std::string label;  // its title, or its background's frame
    Box box;
    int order = kStandardOrder;  // when the dispatcher asks it (or the list or menu it is in)
    bool row = false;            // a list's row: it may run past the window
    float x() const { return box.midX(); }
    float y() const { return box.midY(); }
};

// Sprites a screen hit-tests in its own touch handler, by the screen's type and the sprite's tag.
struct HitSprite {
    const char* screen;
    int tag;
};
inline const std::vector<HitSprite>& hitSprites() {
    static const std::vector<HitSprite> sprites = {
        {"WzCampaignMapLayer", 10001},  // the daily challenge
        {"WzCampaignMapLayer", 10002},  // the raid
        {"WzCampaignMapLayer", 10003},  // the runner
        {"MainUILayer", 1503},          // the leader's head
        {"MainUILayer", 200},           // the padlocks of the hub's slots (slot + 200)
        {"MainUILayer", 201},          {"MainUILayer", 202},        {"MainUILayer", 203},
        {"MainUILayer", 204},          {"MainUILayer", 205},        {"MainUILayer", 206},
        {"MainUILayer", 207},          {"LocalStoreUserCentre", 2},  // the store platform's user centre: its
                                                                     // log-off
        {"LocalStoreUserCentre", 3},                                 // and its back
    };
    return sprites;
}

namespace detail {

// One node of a target's id: a row by its index, a node of the game's by its type alone (the
// tag a screen gets depends on who opened it), an engine node by its type and tag, with its
// place among siblings alike.
inline std::string step(const SceneDump& dump, int node) {
    const Node& n = dump.at(node);
    if (n.cellIndex >= 0) return n.type + "[" + std::to_string(n.cellIndex) + "]";
    const bool own = !generic(n.type);
    std::string s = own ? n.type : n.type + "#" + std::to_string(n.tag);
    const int parent = n.parent;
    if (parent < 0) return s;
    int same = 0;
    for (int c : dump.at(parent).children) {
        if (c == node) break;
        if (dump.at(c).type == n.type && (own || dump.at(c).tag == n.tag)) ++same;
    }
    return same ? s + "." + std::to_string(same) : s;
}

inline std::string pathBelow(const SceneDump& dump, int node, int top) {
    std::vector<std::string> parts;
    for (int n = node; n >= 0 && n != top; n = dump.at(n).parent) parts.push_back(step(dump, n));
    std::string id;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) id += (id.empty() ? "" : "/") + *it;
    return id;
}

inline int orderAt(const SceneDump& dump, int node) {
    if (dump.at(node).takesTouch) return dump.at(node).order;
    const int a = dump.touchAncestor(node);
    return a < 0 ? kStandardOrder : dump.at(a).order;
}

inline void collect(const SceneDump& dump, int node, int top, std::vector<Target>& out) {
    const Node& n = dump.at(node);
    if (!n.shown) return;
    bool target = false;
    bool row = false;
    if (n.control) {
        // A control that the dispatcher asks itself, or one in a list that hands touches on.
        const int a = dump.touchAncestor(node);
        target = n.enabled && (n.takesTouch || (a >= 0 && dump.at(a).scroll));
    } else if (n.menuItem) {
        const int menu = n.parent;
        target =
            n.enabled && menu >= 0 && dump.at(menu).menu && dump.at(menu).takesTouch && dump.at(menu).enabled;
    } else if (n.cellIndex >= 0) {
        const int a = dump.touchAncestor(node);
        target = a >= 0 && dump.at(a).scroll;
        row = true;
    } else if (n.type == "WzTouchSprite") {
        // A sprite its layer hit-tests, on content that scrolls (the campaign map's chapters).
        target = dump.touchAncestor(node) >= 0;
        row = true;
    }
    for (const HitSprite& h : hitSprites()) {
        if (target || n.tag != h.tag) continue;
        for (int a = n.parent; a >= 0; a = dump.at(a).parent)
            if (dump.at(a).type == h.screen && dump.at(a).takesTouch) target = true;
    }
    // A hero standing on the hub: its layer takes a touch on the figure, which is a point on the
    // ground (its feet) with no box of its own.
    const bool standing = n.type == "CCDragonBones" && n.parent >= 0 &&
                          dump.at(n.parent).type == "MainUILayer" && dump.at(n.parent).takesTouch;
    target = target || standing;
    if (target) {
        Target t;
        t.node = node;
        t.id = pathBelow(dump, node, top);
        t.label = dump.title(node);
        if (t.label.empty()) t.label = dump.look(node);
        t.box = standing ? Box{n.world.x0 - 40, n.world.y0 + 10, n.world.x0 + 40, n.world.y0 + 130}
                         : dump.area(node);
        t.order = orderAt(dump, node);
        t.row = row;
        if (!t.box.empty()) out.push_back(t);
    }
    // A control's children are its own look; a row's are controls of their own.
    if (n.control && !n.children.empty() && target) return;
    for (int c : n.children) collect(dump, c, top, out);
}

}  // namespace detail

// What a player can touch on the screen drawn from `top`, in drawing order.
inline std::vector<Target> targetsOf(const SceneDump& dump, int top) {
    std::vector<Target> out;
    if (top >= 0) detail::collect(dump, top, top, out);
    return out;
}

// A popup a screen adds to itself (a share popup over a result): a layer of the game's that
// covers the window and holds controls of its own, asked for touches before every other
// control of the screen, so that those lie under it.
inline std::vector<int> popupsIn(const SceneDump& dump, int layer, float width, float height) {
    std::vector<int> popups;
    const std::vector<Target> all = targetsOf(dump, layer);
    for (int i = layer + 1; i < static_cast<int>(dump.size()) && dump.below(i, layer); ++i) {
        const Node& n = dump.at(i);
        if (!n.shown || !n.takesTouch || detail::generic(n.type)) continue;
        if (n.world.x1 - n.world.x0 < width * 0.9f || n.world.y1 - n.world.y0 < height * 0.9f) continue;
        bool own = false, others = false, before = true;
        for (const Target& t : all) {
            if (dump.below(t.node, i)) {
                own = true;
            } else {
                others = true;
                before = before && n.order < t.order;
            }
        }
        if (own && others && before) popups.push_back(i);
    }
    return popups;
}

// The screens with the popups they hold, each right above its screen.
inline std::vector<Layer> screensOf(const SceneDump& dump, float width, float height) {
    std::vector<Layer> out;
    for (const Layer& l : layersOf(dump)) {
        out.push_back(l);
        if (l.name.rfind("scene:", 0) == 0) continue;  // its layers are listed on their own
        for (int p : popupsIn(dump, l.node, width, height)) out.push_back({p, dump.nameOf(p)});
    }
    return out;
}

// What holds the window for a screen: the first of it, or of the nodes below it, that takes
// touches over all of the window (a modal screen's own touch layer); -1 when none does.
inline int holderOf(const SceneDump& dump, int layer, float width, float height) {
    int holder = -1;
    for (int i = layer; i < static_cast<int>(dump.size()) && (i == layer || dump.below(i, layer)); ++i) {
        const Node& n = dump.at(i);
        if (!n.shown || !n.takesTouch) continue;
        if (n.world.x0 > 0.5f || n.world.y0 > 0.5f || n.world.x1 < width - 0.5f || n.world.y1 < height - 0.5f)
            continue;
        if (holder < 0 || n.order < dump.at(holder).order) holder = i;
    }
    return holder;
}

// Whether a layer is a screen the player meets: a tip is one when it offers something to
// touch or holds the window (a card that a touch closes), not when it is a floating text.
inline bool isScreen(const SceneDump& dump, const Layer& layer, float width, float height) {
    if (!dump.at(layer.node).shown) return false;
    if (layer.name.rfind("tip:", 0) != 0) return true;
    return !targetsOf(dump, layer.node).empty() || holderOf(dump, layer.node, width, height) >= 0;
}

// The screen on top: the last one of the stack that is shown.
inline Layer topOf(const SceneDump& dump, const std::vector<Layer>& layers, float width, float height) {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (isScreen(dump, *it, width, height)) return *it;
    return {};
}

// Something on the top screen a player cannot use as it shows.
struct LayoutFault {
    std::string control;  // its id on the screen, or the lower control's description
    std::string label;
    Box box;
    std::string what;
};

// Whatever takes touches on the whole window, with when it is asked.
struct Taker {
    int node;
    int list;  // the list whose row it is, or -1
    Box box;
    int order;
    int priority;
    std::string label;
};

inline std::vector<Taker> takersOf(const SceneDump& dump) {
    std::vector<Taker> takers;
    for (int i = 0; i < static_cast<int>(dump.size()); ++i) {
        const Node& n = dump.at(i);
        if (!n.shown) continue;
        if (n.control && n.enabled && n.takesTouch) {
            takers.push_back({i, -1, dump.area(i), n.order, n.priority, dump.title(i)});
        } else if (n.menuItem && n.enabled && n.parent >= 0 && dump.at(n.parent).takesTouch &&
                   dump.at(n.parent).enabled) {
            const Node& menu = dump.at(n.parent);
            takers.push_back({i, -1, dump.area(i), menu.order, menu.priority, dump.title(i)});
        } else if (n.cellIndex >= 0) {
            const int list = dump.touchAncestor(i);
            if (list >= 0 && dump.at(list).scroll)
                takers.push_back(
                    {i, list, dump.area(i), dump.at(list).order, dump.at(list).priority, dump.title(i)});
        }
    }
    return takers;
}

inline std::string describeTaker(const SceneDump& dump, const Taker& o) {
    std::ostringstream s;
    s << dump.at(o.node).type << "#" << dump.at(o.node).tag << " \"" << o.label << "\" " << o.box.text()
      << " (priority " << o.priority << ")";
    return s.str();
}

// Every target of the top screen inside the window (a list's rows excepted: a list may run
// past it), and none whose centre another control, menu item or list row takes first: a
// handler the dispatcher asks before the target's own, not the list the target lies in. And
// when the top screen holds the whole window (it takes touches over all of it), no control
// of a screen below it that the dispatcher asks before it: that control would take a touch
// through the screen on top.
inline std::vector<LayoutFault> layoutFaults(const SceneDump& dump, int top, float width, float height) {
    std::vector<LayoutFault> faults;
    const std::vector<Target> targets = targetsOf(dump, top);
    const std::vector<Taker> takers = takersOf(dump);
    const Box window{-0.5f, -0.5f, width + 0.5f, height + 0.5f};
    for (const Target& t : targets) {
        if (!t.row && !t.box.inside(window))
            faults.push_back({t.id, t.label, t.box, "lies off the window " + window.text()});
        for (const Taker& o : takers) {
            if (o.node == t.node || o.order >= t.order || o.box.empty()) continue;
            if (dump.below(t.node, o.node) || dump.below(o.node, t.node)) continue;
            if (o.list >= 0 && dump.below(t.node, o.list)) continue;  // a control in a row of its list
            if (!o.box.contains(t.x(), t.y())) continue;
            faults.push_back({t.id, t.label, t.box,
                              "lies under " + describeTaker(dump, o) + ", asked for the touch first"});
            break;
        }
    }
    const int holder = holderOf(dump, top, width, height);
    if (holder < 0) return faults;
    std::string through;
    for (const Taker& o : takers) {
        if (dump.below(o.node, top) || o.order >= dump.at(holder).order || o.box.clippedTo(window).empty())
            continue;
        // A control of the top screen asked before it at its centre takes that touch itself.
        bool shielded = false;
        for (const Taker& p : takers)
            shielded = shielded || (dump.below(p.node, top) && p.order < o.order &&
                                    p.box.contains(o.box.midX(), o.box.midY()));
        if (!shielded) through += (through.empty() ? "" : ", ") + describeTaker(dump, o);
    }
    if (!through.empty())
        faults.push_back(
            {dump.at(holder).type, "", dump.at(holder).world,
             "holds the window at priority " + std::to_string(dump.at(holder).priority) +
                 ", but controls of the screens below are asked for a touch before it and take it "
                 "through this screen: " +
                 through});
    return faults;
}

}  // namespace e2ecrawl
