#pragma once
// The one client of the game server. Each server action has a send function taking the
// requesting object, one of its member callbacks (taking the CCHttpClient* and the
// CCHttpResponse*) and the action's values; it builds one POST to
// baseUrl + "/" + module + "/" + action with the single header "version:1.1" and a form
// body "p0=..&p1=..", hands it to the engine's HTTP client and returns at once. The reply
// reaches the callback later, on the main thread; decoding it is the callback's business
// (WzModel). p0 is the player's character id except in the start-up and account actions.
//
// Values go out raw, byte for byte (UTF-8 text, braces, colons and commas as they stand), as
// the server reads them. Only "&", "=", "%", "+" and control bytes are written as %XX, so text
// typed by a player cannot add or change a parameter.
// One instance for the process (CCSingleton); main thread only.
#include "CCSingleton.h"
#include "cocoa/CCHttpSelector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cocos2d {
class CCObject;
namespace extension {
class CCHttpRequest;
}
}  // namespace cocos2d

class Server;

class RequestCenter : public cocos2d::CCSingleton<RequestCenter> {
public:
    using Target = cocos2d::CCObject*;
    using Callback = cocos2d::extension::SEL_HttpResponse;

    // The settings of the gate address: scheme http, host (no built-in value), port
    // (8100 unless set) and the path every server address ends with.
    static constexpr const char* kGateHostSetting = "server.gate_host";
    static constexpr const char* kGatePortSetting = "server.gate_port";
    static constexpr int kDefaultGatePort = 8100;
    static constexpr const char* kServerPath = "/meskw";
    // The one header every request carries.
    static constexpr const char* kVersionHeader = "version:1.1";
    // The tip shown when a server list entry is not a usable address.
    static constexpr const char* kBadServerTip = "服务器地址有误，请选择其他服务器";

    RequestCenter();
    ~RequestCenter() override;
    RequestCenter(const RequestCenter&) = delete;
    RequestCenter& operator=(const RequestCenter&) = delete;

    // The server base address: the gate address until the login screen picks a server.
    std::string baseUrl;
    // While true, every request built raises the waiting overlay's count by one. The
    // hero-upgrade screen clears it around its upgrade request, the campaign map around its
    // gold report; a request sent without it releases no count when answered.
    bool showLoading = true;
    // While it lives, requests are built without the waiting overlay; the choice is back as
    // it was when it goes, whatever becomes of the requests' replies.
    class WithoutOverlay {
    public:
        explicit WithoutOverlay(RequestCenter* center) : m_center(center), m_before(center->showLoading) {
            center->showLoading = false;
        }
        ~WithoutOverlay() { m_center->showLoading = m_before; }
        WithoutOverlay(const WithoutOverlay&) = delete;
        WithoutOverlay& operator=(const WithoutOverlay&) = delete;

    private:
        RequestCenter* m_center;
        bool m_before;
    };

    // Server addresses. An ip of a server list is a host name, an IPv4 literal or a
    // bracketed IPv6 literal, optionally behind "http://" or "https://", and nothing else;
    // the port is 1 to 65535.
    static bool isValidServerAddress(const std::string& ip, int port);
    // Makes the server's "<ip>:<port>/meskw" the base address, or refuses a bad entry with
    // a floating tip and a log line and keeps the old one. Returns whether it was taken.
    bool useServer(const Server& server);

    // A new POST (reference count 1, owned by the caller) for module/action with the
    // values up to the first null, raising the overlay's count when showLoading is set.
    cocos2d::extension::CCHttpRequest* makeRequestURL(const char* module, const char* action,
                                                      const char* value0, ...);

    // Start-up and account actions: p0 is not the character id.
    void sendServerLisetInfo(Target target, Callback callback);
    void sendCreateUserName(Target target, Callback callback, int a, int b, int c, const char* name);
    void sendPlatformLogin(Target target, Callback callback, const char* module, const char* action,
                           int serverId, const char* token, const char* extra);
    void sendWeiboCreate(Target target, Callback callback, const char* module, const char* action,
                         const char* s);
    void sendWeiboBind(Target target, Callback callback, const char* module, const char* action,
                       const char* s1, const char* s2, const char* s3);

    // p0 alone.
    void sendOnlyLabelInfo(Target target, Callback callback, const char* module, const char* action);
    void sendGetFriendList(Target target, Callback callback, const char* module, const char* action);
    void sendGetSummonInfo(Target target, Callback callback, const char* module, const char* action);
    void sendCheckInfo(Target target, Callback callback, const char* module, const char* action);
    void sendCollectionInfo(Target target, Callback callback, const char* module, const char* action);
    void sendSosInfo(Target target, Callback callback, const char* module, const char* action);
    void sendQuitFormation(Target target, Callback callback, const char* module, const char* action);

    // p0, p1 = the int.
    void sendoneIntLabelInfo(Target target, Callback callback, const char* module, const char* action, int a);
    void sendSellHero(Target target, Callback callback, const char* module, const char* action, int a);
    void sendquitArmy(Target target, Callback callback, const char* module, const char* action, int a);
    void sendjoinArmy(Target target, Callback callback, const char* module, const char* action, int a);
    void sendevolveHero(Target target, Callback callback, const char* module, const char* action, int a);
    void sendRefreshInfo(Target target, Callback callback, const char* module, const char* action, int a);
    void sendBuyHeroInfo(Target target, Callback callback, const char* module, const char* action, int a);
    void sendSosBuyOrBattleInfo(Target target, Callback callback, const char* module, const char* action,
                                int a);

    // More values; a null text ends the values early.
    void sendtwoIntLabelInfo(Target target, Callback callback, const char* module, const char* action, int a,
                             int b);
    void sendOneStrLabelInfo(Target target, Callback callback, const char* module, const char* action,
                             const char* s);
    void sendequipHero(Target target, Callback callback, const char* module, const char* action, int a,
                       const char* s);
    void sendStartBattle(Target target, Callback callback, const char* module, const char* action, int a,
                         int b, const char* s, const char* t, int c);
    void sendEndBattle(Target target, Callback callback, const char* module, const char* action, int a,
                       const char* s, std::int64_t fightId);
    void sendCancelBattle(Target target, Callback callback, const char* module, const char* action, int a,
                          const char* s, std::int64_t fightId);

    // With a request tag: the decimal text of the last int, which shared handlers compare.
    void sendMissionAndActivityList(Target target, Callback callback, const char* module, const char* action,
                                    int tag);
    void sendGetSystemMessageList(Target target, Callback callback, const char* module, const char* action,
                                  int tag);
    void sendSkillUpgrade(Target target, Callback callback, const char* module, const char* action, int a,
                          int tag);
    void sendDrawMissionAward(Target target, Callback callback, const char* module, const char* action, int a,
                              int tag);
    void sendDrawDailyMissionAward(Target target, Callback callback, const char* module, const char* action,
                                   int a, int tag);
    void sendExchangeByLan(Target target, Callback callback, const char* module, const char* action, int a,
                           int tag);
    void sendSkillSave(Target target, Callback callback, const char* module, const char* action,
                       const char* s, int tag);
    void sendJoinSoul(Target target, Callback callback, const char* module, const char* action, int a, int b,
                      int tag);
    void sendReceiveSystemMessage(Target target, Callback callback, const char* module, const char* action,
                                  int a, int b, int tag);
    void sendHadreadSystemMessage(Target target, Callback callback, const char* module, const char* action,
                                  int a, int b, int tag);
    void sendSweepRequest(Target target, Callback callback, const char* module, const char* action, int a,
                          int b, int tag);
    void sendBuyGoods(Target target, Callback callback, const char* module, const char* action, int a, int b,
                      int c, int tag);
    void sendSellGoods(Target target, Callback callback, const char* module, const char* action, int a, int b,
                       int c, int d, int tag);

private:
    // The values up to the first null become p0, p1, ...
    cocos2d::extension::CCHttpRequest* build(const char* module, const char* action,
                                             const std::vector<const char*>& values);
    // Without a tag the engine's default (empty) tag stays.
    void send(Target target, Callback callback, const char* module, const char* action,
              const std::vector<const char*>& values, std::optional<int> tag = std::nullopt);
    // Character-bound actions: the character id, then the values. Without a stored login
    // nothing is sent (and the overlay is not raised), with a log line.
    void sendForCharacter(Target target, Callback callback, const char* module, const char* action,
                          std::vector<const char*> values, std::optional<int> tag = std::nullopt);
};
