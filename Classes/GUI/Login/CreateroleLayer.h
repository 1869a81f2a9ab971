#pragma once
// Role creation: a new player picks one of two figures and types a nickname, and the screen
// asks the server to create the character (user/createByAccountId). It opens after the
// tutorial fight of a new account, pushed by the login screen into the root layer's screen
// container; a good reply carries the new character's whole login reply, which the screen
// stores before the main hub takes its place. A rejected name (1006) keeps the screen and
// the typed name. Main thread only.
//
// Figure 0 is shown with the female marker and figure 1 with the male one; the chosen
// figure's number is what the request sends. Each figure's image is what the player
// touches to choose it; the chosen figure shows its bobbing name plate under a glow instead.
#include "WzLayer.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"

#include <string>

namespace cocos2d {
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class CreateroleLayer : public WzLayer, public cocos2d::extension::CCEditBoxDelegate {
public:
    // Tags of "ccb/name.ccbi": the contract with the scene file.
    static constexpr const char* kSceneFile = "ccb/name.ccbi";
    static constexpr int kRandomNameButtonTag = 1;
    static constexpr int kCreateButtonTag = 2;
    static constexpr int kFigure0ImageTag = 7;
    static constexpr int kFigure1ImageTag = 8;
    // The sheet of the markers, plates and glow; removed again when the screen goes.
    static constexpr const char* kSheet = "name/creat_front.plist";
    static constexpr const char* kNameBackground = "name_bg.png";
    static constexpr const char* kMaleMarker = "name_male.png";
    static constexpr const char* kFemaleMarker = "name_female.png";
    static constexpr const char* kFigure0Plate = "creat_plate_0.png";
    static constexpr const char* kFigure1Plate = "creat_plate_1.png";
    static constexpr const char* kGlowFrameFormat = "creat_front_%d.png";
    static constexpr int kGlowFrames = 8;
    static constexpr const char* kGlowBack1 = "name/creat_back_1.png";
    static constexpr const char* kGlowBack2 = "name/creat_back_2.png";
    // The nickname box.
    static constexpr const char* kPlaceholder = "请输入您的昵称";
    static constexpr int kMaxNameLength = 7;
    static constexpr const char* kFont = "FZLTHJW--GB1-0";
    static constexpr int kFontSize = 24;
    // Tips.
    static constexpr const char* kEmptyNameTip = "请输入昵称";
    static constexpr const char* kNameRejectedTip = "该昵称不可用，请换一个";
    // Result of a create reply whose nickname the server refused.
    static constexpr int kNameRejectedResult = 1006;
    // Z-orders of the glow stack over the chosen figure.
    static constexpr int kGlowBack2Z = 8;
    static constexpr int kGlowFrontZ = 9;
    static constexpr int kGlowBack1Z = 11;
    static constexpr int kPlateZ = 12;

    // Null when initInfo fails; otherwise autoreleased. The caller pushes it (tag 0).
    static CreateroleLayer* create(int serverId);
    CreateroleLayer();
    ~CreateroleLayer() override;

    // Builds the screen for the server chosen on the login screen; figure 0 is chosen.
    bool initInfo(int serverId);
    // Shows a figure as chosen; nothing for -1.
    void ChooseRole(int figure);
    // Moves the glow over a figure; nothing for -1.
    void RefreshAni(int figure);
    // The create button: a tip for an empty name, otherwise the create request (one at a time).
    void CreateBtnCall(cocos2d::CCObject* sender, unsigned int* event);
    void onHttpRequestLogin(cocos2d::extension::CCHttpClient* client,
                            cocos2d::extension::CCHttpResponse* response);

    // The nickname box: the name is what the box holds when editing ends.
    void editBoxEditingDidBegin(cocos2d::extension::CCEditBox* editBox) override;
    void editBoxTextChanged(cocos2d::extension::CCEditBox* editBox, const std::string& text) override;
    void editBoxEditingDidEnd(cocos2d::extension::CCEditBox* editBox) override;
    void editBoxReturn(cocos2d::extension::CCEditBox* editBox) override;

    // Touches: the screen claims every touch its buttons and box leave; a touch that ends
    // on a figure's image chooses that figure (figure 0 last, so it wins where both lie).
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;
    // The choice a touch ending at `location` (world space) makes.
    void chooseAt(const cocos2d::CCPoint& location);

    // What the player sees and has chosen (tests).
    int getChosenFigure() const { return m_chosenFigure; }
    const std::string& getNickname() const { return m_nickname; }
    int getServerId() const { return m_serverId; }
    bool isRequestInFlight() const { return m_requestInFlight; }
    cocos2d::extension::CCEditBox* getEditBox() const { return m_editBox; }
    cocos2d::CCSprite* getMaleMarker() const { return m_maleMarker; }
    cocos2d::CCSprite* getFemaleMarker() const { return m_femaleMarker; }
    cocos2d::CCNode* getFigureImage(int figure) const {
        return figure == 1 ? m_figure1Image : m_figure0Image;
    }
    cocos2d::CCSprite* getPlate(int figure) const { return figure == 1 ? m_figure1Plate : m_figure0Plate; }
    cocos2d::CCSprite* getGlowFront() const { return m_glowFront; }
    cocos2d::CCSprite* getGlowBack(int which) const { return which == 1 ? m_glowBack1 : m_glowBack2; }
    cocos2d::CCNode* getSceneRoot() const { return m_sceneRoot; }
    cocos2d::extension::CCControlButton* getCreateButton() const { return m_createButton; }
    // Home positions of the plates (they bob around them).
    cocos2d::CCPoint plateHome(int figure) const;

protected:
    // The hand-over to the main hub once the character exists (tests replace it).
    virtual cocos2d::CCLayer* createMainHub();

private:
    void readScene();
    void buildEditBox();
    void wireButtons();
    void buildPlatesAndGlow();
    void enterMainHub();
    void showNameRejected();

    cocos2d::extension::CCEditBox* m_editBox = nullptr;
    // Children of the box, the screen or the scene root, owned by the node tree.
    cocos2d::CCSprite* m_maleMarker = nullptr;
    cocos2d::CCSprite* m_femaleMarker = nullptr;
    cocos2d::CCNode* m_figure1Image = nullptr;
    cocos2d::CCSprite* m_figure1Plate = nullptr;
    cocos2d::CCSprite* m_figure0Plate = nullptr;
    cocos2d::CCNode* m_figure0Image = nullptr;
    std::string m_nickname;
    int m_chosenFigure = -1;
    cocos2d::CCSprite* m_glowFront = nullptr;
    cocos2d::CCSprite* m_glowBack2 = nullptr;
    cocos2d::CCSprite* m_glowBack1 = nullptr;
    cocos2d::CCNode* m_sceneRoot = nullptr;
    int m_serverId = 0;
    cocos2d::extension::CCControlButton* m_createButton = nullptr;
    bool m_requestInFlight = false;
    // The account the create request named; its reply must be about it.
    int m_sentAccountId = 0;
};
