#pragma once
// The first screen, and the one a log-out returns to: the animated title picture, the
// server list fetched from the gate in a drop-down table, and the login button, which logs
// in with the store platform's token. A new account goes on to the tutorial fight (the
// screen stays underneath and opens role creation when the fight reports "CreateRole");
// an existing one to the main hub, which replaces the screen.
//
// A full screen in the root layer's screen container, pushed by the game scene at start-up
// (create(false)) and by the store platform's log-out (create(true)). Main thread only.
#include "WzLayer.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "mesk.pb.h"

#include <memory>
#include <vector>

namespace cocos2d {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class LoginLayer : public WzLayer,
                   public cocos2d::extension::CCTableViewDataSource,
                   public cocos2d::extension::CCTableViewDelegate {
public:
    // Tags: the contract with the tests and the guide.
    static constexpr int kLoginButtonTag = 1;
    static constexpr int kTableViewTag = 1;
    // The main hub's tag in the screen container.
    static constexpr int kMainHubTag = 5;
    // Result of a login reply for an account without a role yet.
    static constexpr int kNewAccountResult = 1005;
    // Result of a server-list reply that holds the list.
    static constexpr int kServerListOk = 0;
    // The engine user default with the id of the server of the last login attempt.
    static constexpr const char* kServerIdKey = "ID";
    // The first-run sound switches.
    static constexpr const char* kSoundSeededKey = "IsExistSound";
    static constexpr const char* kSoundBgKey = "SoundBG";
    static constexpr const char* kSoundEffectKey = "SoundEffect";
    // "CreateRole": the tutorial fight has ended.
    static constexpr const char* kCreateRoleNotification = "CreateRole";
    // Sheets the screen loads; the first is removed again when the screen goes.
    static constexpr const char* kStartSheet = "start/start.plist";
    static constexpr const char* kPublicSheet = "public/public.plist";
    static constexpr const char* kMapSheet = "map/map.plist";
    static constexpr const char* kFont = "FZLTHJW--GB1-0";
    static constexpr float kFontSize = 24;
    // A row of the server list, in points.
    static constexpr float kRowWidth = 374;
    static constexpr float kRowHeight = 60;
    // The drop-down's height and the time it takes to open or close.
    static constexpr float kListHeight = 200;
    static constexpr float kListSlideSeconds = 0.3f;

    // Null when init fails; otherwise autoreleased. The caller pushes it.
    static LoginLayer* create(bool afterLogout);
    explicit LoginLayer(bool afterLogout);
    ~LoginLayer() override;

    // Builds the screen and asks the gate for the server list.
    bool init() override;
    void initServerList();
    void onHttpRequestServerList(cocos2d::extension::CCHttpClient* client,
                                 cocos2d::extension::CCHttpResponse* response);
    // Takes the reply's servers and chooses the remembered one, or the first.
    void initServerData(GetServersResp* reply);
    void menuLoginCallback(cocos2d::CCObject* sender, unsigned int* event);
    // A reply that arrives once the screen has left the screen container (a log-out put a
    // fresh login screen there) only ends its wait.
    void onHttpRequestLogin(cocos2d::extension::CCHttpClient* client,
                            cocos2d::extension::CCHttpResponse* response);
    // Observer of "CreateRole": role creation takes the screen's place, when this screen
    // started the tutorial fight (a fresh screen after a log-out ignores the old one's end).
    void createRole(cocos2d::CCObject* object);

    // Touches: the screen claims every touch that its button and list (one priority ahead)
    // leave; a touch that ends on the bar opens or closes the list.
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // The list's rows: the server list's size (0 while there is none), 374 x 60 each, a
    // fresh cell per call with the row's index as its tag.
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table,
                                          unsigned int index) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int index) override;
    // A row was touched: its server becomes the chosen one and the list closes.
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView* view) override;
    // The choice of a row by its index; an index outside the list does nothing.
    void chooseServer(int index);

    // What the player sees and has chosen (tests and the guide).
    const std::vector<Server>* getServerList() const { return m_serverList.get(); }
    int getSelectedIndex() const { return m_selectedIndex; }
    cocos2d::CCSprite* getBar() const { return m_bar; }
    cocos2d::CCSprite* getArrow() const { return m_arrow; }
    cocos2d::CCSprite* getListPanel() const { return m_listPanel; }
    cocos2d::extension::CCTableView* getTableView() const { return m_tableView; }
    cocos2d::extension::CCControlButton* getLoginButton() const { return m_loginButton; }
    cocos2d::CCLabelTTF* getZoneLabel() const { return m_zoneLabel; }
    cocos2d::CCLabelTTF* getNameLabel() const { return m_nameLabel; }
    cocos2d::CCLabelTTF* getStatusLabel() const { return m_statusLabel; }
    bool isAfterLogout() const { return m_afterLogout; }
    bool isLoginInFlight() const { return m_loginInFlight; }

    // The text of a server status; null for a status without one.
    static const char* statusText(int status);
    // The gate's address, where the server list always comes from.
    static std::string gateAddress();

protected:
    // Hand-overs to the screens that follow this one: the main hub (MainLayer), role
    // creation, the tutorial fight. Each returns the next screen, or null when it cannot be
    // made (tests replace them).
    virtual cocos2d::CCLayer* createMainHub();
    virtual cocos2d::CCLayer* createRoleScreen(int serverId);
    // The local tutorial fight of a new account; no request goes to the server.
    virtual void startTutorialFight();

private:
    void buildPicture();
    void buildLoginButton();
    void showServerOnBar(const Server& server);
    void slideList(bool open);
    void enterMainHub();

    std::unique_ptr<std::vector<Server>> m_serverList;
    int m_selectedIndex = -1;
    bool m_afterLogout = false;
    bool m_loginInFlight = false;
    bool m_tutorialStarted = false;
    // Children of the screen (or of the bar), owned by the node tree.
    cocos2d::CCSprite* m_bar = nullptr;
    cocos2d::CCSprite* m_arrow = nullptr;
    cocos2d::CCLabelTTF* m_zoneLabel = nullptr;
    cocos2d::CCLabelTTF* m_nameLabel = nullptr;
    cocos2d::CCLabelTTF* m_statusLabel = nullptr;
    cocos2d::CCSprite* m_listPanel = nullptr;
    cocos2d::extension::CCTableView* m_tableView = nullptr;
    cocos2d::extension::CCControlButton* m_loginButton = nullptr;
};
