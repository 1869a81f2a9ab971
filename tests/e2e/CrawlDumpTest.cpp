// The crawl's reading of a dump, on small dumps written as wzclient prints them: which screen
// is on top, what a player can touch there, and the faults of the layout it must report.
#include "CrawlDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2ecrawl::SceneDump;

// A node line of a dump: indent, type and fields, its box and, when it takes touches, when.
std::string line(int depth, const std::string& typeAndFields, const std::string& world,
                 const std::string& touch = "") {
    return std::string(static_cast<size_t>(depth) * 2, ' ') + typeAndFields + " anchor=(0.5,0.5) world=(" +
           world + ")" + (touch.empty() ? "" : " touch=" + touch) + "\n";
}

std::string button(int depth, int tag, const std::string& world, const std::string& touch,
                   bool enabled = true) {
    return line(depth,
                "extension::CCControlButton tag=" + std::to_string(tag) +
                    " z=0 visible=1 pos=(0,0) size=(44,44) state=1 enabled=" + (enabled ? "1" : "0") +
                    " highlighted=0 selected=0 pushed=0",
                world, touch);
}

std::string node(int depth, const std::string& type, int tag, int z, const std::string& world,
                 const std::string& touch = "", bool visible = true) {
    return line(depth,
                type + " tag=" + std::to_string(tag) + " z=" + std::to_string(z) +
                    " visible=" + (visible ? "1" : "0") + " pos=(0,0) size=(960,640)",
                world, touch);
}

const std::string kWindow = "0,0,960,640";

// The hub with the campaign map's frame over it, its top bar's "+" asked first of all, and the
// rob shop opened over the map: its close under the frame's "+", a button past the window's
// edge, a hidden button, and a disabled one. `tips` goes in the tip container; `plus` is the
// place of the frame's "+" in the serving order.
std::string robShopOverTheMap(const std::string& tips = "", int plus = 0) {
    return "--- scene\n" + node(0, "CCScene", -1, 0, kWindow) + node(1, "RootLayer", -1, 0, kWindow) +
           node(2, "CCNode", -1, 1, "0,0,0,0") + node(3, "MainLayer", 5, 0, kWindow, "1@9") +
           button(4, 130, "800,0,920,120", "1@8") + node(2, "WzCommonUI", 101, 1, kWindow, "1@7") +
           button(3, 13, "908,590,952,634", "-10000@" + std::to_string(plus)) +
           node(2, "CCNode", -1, 3, "0,0,0,0") + node(3, "WzCommonUI", 0, 0, kWindow, "1@6") +
           node(4, "CCLayer", 2, 0, kWindow) + node(5, "ShoppingLayer", 12, 0, kWindow, "-9@5") +
           button(6, 999, "882,562,938,618", "-10@4") + button(6, 5, "940,300,1000,360", "-10@3") +
           button(6, 6, "100,100,200,200", "-10@2", false) + node(6, "CCNode", 7, 0, "0,0,0,0", "", false) +
           button(7, 8, "300,300,400,400", "-10@1") + node(2, "CCNode", -1, 8, "0,0,0,0") + tips +
           node(2, "CCNode", -1, 10, "0,0,0,0") + "---\n";
}

TEST(CrawlDumpTest, TheTopScreenOffersItsShownEnabledControlsAndItsLayoutFaults) {
    const SceneDump dump = SceneDump::parse(robShopOverTheMap());
    const std::vector<e2ecrawl::Layer> layers = e2ecrawl::screensOf(dump, 960, 640);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].name, "MainLayer");
    EXPECT_EQ(layers[1].name, "map:WzCommonUI");
    EXPECT_EQ(layers[2].name, "ShoppingLayer");
    const e2ecrawl::Layer top = e2ecrawl::topOf(dump, layers, 960, 640);
    EXPECT_EQ(top.name, "ShoppingLayer");

    std::vector<std::string> ids;
    for (const e2ecrawl::Target& t : e2ecrawl::targetsOf(dump, top.node)) ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"CCLayer#2/ShoppingLayer/CCControlButton#999",
                                             "CCLayer#2/ShoppingLayer/CCControlButton#5"}))
        << "neither the disabled button nor the one in a hidden node";

    const std::vector<e2ecrawl::LayoutFault> faults = e2ecrawl::layoutFaults(dump, top.node, 960, 640);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].control, "CCLayer#2/ShoppingLayer/CCControlButton#999");
    EXPECT_NE(faults[0].what.find("lies under CCControlButton#13"), std::string::npos) << faults[0].what;
    EXPECT_EQ(faults[1].control, "CCLayer#2/ShoppingLayer/CCControlButton#5");
    EXPECT_NE(faults[1].what.find("lies off the window"), std::string::npos) << faults[1].what;
    // The shop holds the window at -9, yet the frame's "+" below is asked first; the hub's
    // button, asked after the shop, is not reached through it.
    EXPECT_EQ(faults[2].control, "ShoppingLayer");
    EXPECT_NE(faults[2].what.find("CCControlButton#13 \"\" (908,590)-(952,634) (priority -10000)"),
              std::string::npos)
        << faults[2].what;
    EXPECT_EQ(faults[2].what.find("#130"), std::string::npos) << faults[2].what;
}

// What a tip is to the walk: a floating text is no screen, a dialog is, and so is a card that
// takes every touch though it offers no control; a control below it that is asked first takes
// touches through it, unless the tip's own control at that place is asked before.
TEST(CrawlDumpTest, ATipIsAScreenWhenItOffersAControlOrHoldsTheWindow) {
    struct Case {
        const char* what;
        std::string tip;
        int plus;  // the frame's "+" in the serving order
        const char* top;
        size_t faults;
    };
    const std::string card = "PersonDetailLayer";
    const std::vector<Case> cases = {
        {"a floating text", node(3, "CCSprite", -1, 1000, "400,300,560,340"), 0, "ShoppingLayer", 3},
        {"a card asked before the frame's \"+\"", node(3, card, -1, 0, kWindow, "-129@0"), 1,
         "tip:PersonDetailLayer", 0},
        {"a card asked after the frame's \"+\"", node(3, card, -1, 0, kWindow, "-129@1"), 0,
         "tip:PersonDetailLayer", 1},
        {"a dialog whose own \"+\" is asked first",
         node(3, "WzConfirmDialog", -1, 0, kWindow, "-200@3") + button(4, 13, "908,590,952,634", "-10000@0") +
             button(4, 19, "306,182,454,257", "-201@2"),
         1, "tip:WzConfirmDialog", 0},
    };
    for (const Case& c : cases) {
        const SceneDump dump = SceneDump::parse(robShopOverTheMap(c.tip, c.plus));
        const e2ecrawl::Layer top = e2ecrawl::topOf(dump, e2ecrawl::screensOf(dump, 960, 640), 960, 640);
        EXPECT_EQ(top.name, c.top) << c.what;
        std::string faults;
        for (const auto& f : e2ecrawl::layoutFaults(dump, top.node, 960, 640)) faults += f.what + "\n";
        EXPECT_EQ(e2ecrawl::layoutFaults(dump, top.node, 960, 640).size(), c.faults) << c.what << "\n"
                                                                                     << faults;
    }
}

}  // namespace
