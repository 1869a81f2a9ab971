#pragma once
// The one layer under the game scene, owner of everything shown outside the battle scenes.
// Four containers stacked by z-order: full screens (1), dialogs (3), floating tips and
// tip dialogs (8) and the waiting overlay (10); beside them, as direct children, the
// newbie-guide overlay (tag 100) and the campaign-map frame (tag 101). It keeps the dialog
// stack (opening a dialog hides the one below, closing shows it again), draws the floating
// text tips every screen uses, and carries a few values the screens share. Each screen, dialog,
// tip dialog and overlay in the containers, the guide and the map's frame is a touch window
// (CCTouchDispatcher): a window drawn above takes the touches it claims before any control
// beneath, whatever the priorities.
//
// The game scene retains the layer as its child; getInstance only remembers it. Every
// operation that needs a container does nothing before init, and every operation that
// takes a node ignores a null node. Main thread only.
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include <list>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class RootLayer : public cocos2d::CCLayer {
public:
    // Z-orders of the containers and direct children.
    static constexpr int kLayerContainerZ = 1;
    static constexpr int kTopContainerZ = 3;
    static constexpr int kTipContainerZ = 8;
    static constexpr int kLoadingContainerZ = 10;
    static constexpr int kGuideZ = 100;
    static constexpr int kCampainMapZ = 1;
    // Tags of the direct children.
    static constexpr int kGuideTag = 100;
    static constexpr int kCampainMapTag = 101;
    // Floating tips: added at this z-order, then raised above every container.
    static constexpr int kTipAddZ = 100;
    static constexpr int kTipZ = 1000;
    static constexpr const char* kTipFont = "FZLTHJW--GB1-0";
    static constexpr float kTipFontSize = 24;
    static constexpr const char* kTipCapImage = "friend/tips_left.png";
    static constexpr const char* kTipMiddleImage = "friend/tips_mid.png";

    static RootLayer* create();
    // The singleton, created with create() on the first call.
    static RootLayer* getInstance();
    ~RootLayer() override;
    bool init() override;

    // Full screens, in the screen container.
    void pushLayer(cocos2d::CCLayer* layer, int tag);
    void removeLayChild();
    void clearLayerContainer();
    int getLayerContainerCount();

    // The dialog stack. framed wraps the node in a new top bar frame (WzCommonUI) given the
    // tag, which also becomes the node's tag; unframed, the node goes in with `tag` as its
    // z-order. dismissDialog(null) closes the top; with a node it closes the framed dialog
    // around it wherever it is in the stack. The stack holds a reference to each entry and
    // forgets entries that have left the dialog container by any other way.
    void addDialog(cocos2d::CCNode* node, bool framed, bool showBackdrop, int tag, bool showTopBar);
    void dismissDialog(cocos2d::CCNode* node, bool unused);
    void dismissAllDialog();
    // Front first: the visible top dialog (tests and diagnostics).
    const std::list<cocos2d::CCNode*>& getDialogStack();

    // Newbie guide and campaign map, direct children of the root.
    void addGuide(cocos2d::CCNode* node);
    void removeGuide();
    void addCampainMapLayer(cocos2d::CCNode* node);
    void removeCampainMapLayer();
    // Every direct child but the four containers (the guide, the campaign map's frame, tips
    // shown on the root itself), with clean-up: what a login put beside its screens.
    void removeLooseChildren();

    // Tip dialogs and the waiting overlay.
    void addTipDialog(cocos2d::CCNode* node, bool unused, int tag);
    void removeTip();
    void addLoading(cocos2d::CCNode* node);
    void removeLoading();

    // A floating text tip centred on (x, y) in `parent` (the root layer when null): shows,
    // waits 0.5 s, fades out while rising 50 over 1 s and removes itself; with
    // removeParent (the last value given to any tip decides), it also removes its parent,
    // unless that parent is the root layer. Missing images are logged once; the text still
    // shows and the tip still goes. While another scene (a battle) is pushed over the
    // parent's, the tip shows on that running scene, at the same place on screen.
    void BounchTip(cocos2d::CCNode* parent, const char* text, float x, float y, bool removeParent);
    // The end of a tip's run.
    void RemoveNode(cocos2d::CCNode* node);

    // Shared values.
    void setSoundStatus(bool bg, bool effect);
    bool getSoundBG();
    bool getSoundEffect();
    void setChooseRole(int role) { chooseRole = role; }
    int GetChooseRole() const { return chooseRole; }
    void setDeviceAccountStatus(bool status) { deviceAccountStatus = status; }
    bool getDeviceAccountStatus() const { return deviceAccountStatus; }
    float GetNetTipPosX() const { return netTipPosX; }
    float GetNetTipPosY() const { return netTipPosY; }

    // Background time: the stamp taken when the application goes to the background, and
    // at the return "synchroTime" posted with the whole seconds spent there as the object's
    // pointer value (0 without a stamp).
    void setPressHomeTime();
    void synchroTime();
    int getPressHomeTime() const { return pressHomeTime; }

    // A microblog authorisation ended: hands it to the open account dialog, the registration
    // dialog (tip container, tag 20) before the settings dialog (framed with tag 2, found as
    // frame 2 / scene root 2 / screen 2). Nothing is open: nothing happens. True.
    static constexpr int kRegistDialogTag = 20;
    static constexpr int kSettingDialogTag = 2;
    bool TipCallBack();

    // Sharing: tells the server that a share succeeded ("user/share") and handles its reply.
    void sendShareFinish();
    void onHttpShareResponse(cocos2d::extension::CCHttpClient* client,
                             cocos2d::extension::CCHttpResponse* response);

    // The containers; null before init (tests and the overlay).
    cocos2d::CCNode* getLoadingContainer() const { return loadingContainer; }
    cocos2d::CCNode* getTipContainer() const { return tipContainer; }
    cocos2d::CCNode* getTopContainer() const { return topContainer; }
    cocos2d::CCNode* getLayerContainer() const { return layerContainer; }

private:
    RootLayer();
    void forgetLeftDialogs();
    void popDialogEntry(std::list<cocos2d::CCNode*>::iterator entry);
    void showTopDialog();
    // The tip's pieces; an image that cannot be loaded gives an empty sprite.
    // Where a tip for `host` is seen; (x, y) follow into the node returned.
    static cocos2d::CCNode* tipHost(cocos2d::CCNode* host, float& x, float& y);
    static cocos2d::CCNode* createTipImage(const char* name);
    static cocos2d::CCNode* createTipLabel(const char* text);

    cocos2d::CCNode* loadingContainer = nullptr;  // children of the root, which owns them
    cocos2d::CCNode* tipContainer = nullptr;
    cocos2d::CCNode* topContainer = nullptr;
    cocos2d::CCNode* layerContainer = nullptr;
    bool soundBG = false;
    bool soundEffect = false;
    int chooseRole = 0;
    float netTipPosX = 0;
    float netTipPosY = 0;
    bool deviceAccountStatus = true;
    std::list<cocos2d::CCNode*> dialogStack;  // retained; front is the top dialog
    bool bounchRemoveParent = false;
    int pressHomeTime = 0;
};
