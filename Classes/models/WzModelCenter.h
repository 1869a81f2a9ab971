#pragma once
// The client's copy of the player's state: the whole login reply, which screens read and
// change in place after their own replies, the id indexes built at each login, the last
// reply header, the elite-stage attempts, the newbie-guide flags and the values the store
// platform hands over. One instance for the process (CCSingleton); login and logout do not
// recreate it. Main thread only.
#include "CCSingleton.h"
#include "mesk.pb.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HeroModel;

class WzModelCenter : public cocos2d::CCSingleton<WzModelCenter> {
public:
    // Chapters and stages of the elite table, both counted from 1.
    static constexpr int kEliteChapters = 10;
    static constexpr int kEliteStages = 10;

    // Attempts of one elite stage: left today and the daily total.
    struct EliteTimes {
        int num = 0;
        int total = 0;
    };

    WzModelCenter();
    ~WzModelCenter() override;
    WzModelCenter(const WzModelCenter&) = delete;
    WzModelCenter& operator=(const WzModelCenter&) = delete;

    // Login reply: null before the first login and after logout. The object stays the same
    // across a second login (its content is replaced), so screens may keep the pointer
    // while logged in.
    LoginResp* getLoginInfo() { return loginInfo.get(); }
    // Decodes a login reply body into the stored reply (created on first use) and rebuilds
    // the indexes; a null body does nothing. A body that does not decode leaves the stored
    // reply cleared. Hero models of the stored reply find their hero in the new one; the elite
    // attempts and their reset cost of the login before are gone.
    void initLoginInfo(const std::vector<char>* data);
    // Whether a login or role-creation reply names the character it logs in: its `characters`
    // with an id. Without one there is nobody to act for, so such a reply stores nothing.
    static bool holdsCharacter(const LoginResp& login);
    // The sex that picks the player's own figure in a talk. Before role creation the stored login
    // holds an account and no character, whose sex of 0 names no figure the player chose: the
    // first figure then stands for the player, as the tutorial's own hero.
    static constexpr int kFigureBeforeRole = 1;
    int ownFigureSex();
    // Logout: the login reply and the indexes go; hero models of the stored reply have no
    // record from now on. The header, the elite table, the guide flags and the store values
    // stay.
    void DeleteAllData();
    // Which login the client is in: a new value at every stored login and every logout. A
    // request carries the value it was sent in, and its reply changes nothing once the value
    // has moved on (WzModel::replyBody).
    unsigned sessionSerial() const { return sessions; }

    // Id indexes of the last login, null when no login reply is stored. For each id the
    // first element with it counts. equipIdMap: Equip id to its equips_equips row;
    // robotFMap: Robot id to its RobotF inside the stored login reply.
    const std::map<int, int>* getEquipIdMap() const { return equipIdMap.get(); }
    const std::map<int, RobotF*>* getRobotFMap() const { return robotFMap.get(); }

    // The daily counter of a type (CounterType) in the stored login reply: where several
    // share the type, the last one in the list counts, for reading, showing and lowering
    // alike. Null before login or when the reply has none of that type.
    CharDailyCounter* getDailyCounter(int type);
    // The same rule over a given login reply.
    static CharDailyCounter* getDailyCounter(LoginResp& login, int type);
    static const CharDailyCounter* getDailyCounter(const LoginResp& login, int type);

    // The last reply header that arrived; never null.
    void setRespHead(const RespHead& head);
    RespHead* getRespHead() { return &lastHead; }

    // Newbie guide: guideEnabled while a guide runs; guideShow once a screen has been set up
    // during it, so the guide may show its pointer effects.
    void SetGuideShow();
    bool guideShow = false;
    bool guideEnabled = false;

    // Elite attempts by chapter and stage (1 to 10 each). Numbers outside the table are
    // ignored with a log line; reading them gives zero attempts.
    void setEliteTimesInfo(int chapter, int stage, int value);
    EliteTimes getEliteTimes(int chapter, int stage) const;
    // Takes a chapter's attempts and the reset cost from an EliteFightTimesResp: cell i is
    // stage i + 1. Cells beyond the tenth are ignored with a log line.
    void fillEliteTimes(int chapter, const EliteFightTimesResp& reply);
    // The cost of resetting the elite attempts, from the last EliteFightTimesResp.
    int eliteResetCost = 0;

    // Store platform: the login token sent with the log-in request (null clears it).
    void setLoginInfo(const char* token);
    std::string getloginToken() const { return loginToken; }
    // A second store platform's session id and state (3 while an id is held, 0 after it is
    // cleared, or the result its start reported).
    void setStoreSessionId(const char* sessionId);
    void setStoreInitResult(int result);
    const std::string* getStoreSessionId() const { return storeSessionId.get(); }
    int getStoreState() const { return storeState; }

private:
    friend class HeroModel;
    // For hero models, which hold a hero of the stored reply by its id and login.
    bool holdsRobotF(const RobotF* robotF) const;
    unsigned loginSerial() const { return logouts; }
    // The first record of the hero in the stored reply, found at each call; null when the
    // hero is not there or the login `serial` has ended.
    RobotF* storedRobotF(int heroId, unsigned serial) const;
    // Where the instance is in its life, so hero models outliving it at exit do not reach it.
    enum class Life { NotYet, Alive, Gone };
    static Life life;

    void rebuildIndexes();
    bool eliteCellInRange(int chapter, int stage, const char* caller) const;

    std::unique_ptr<LoginResp> loginInfo;
    std::unique_ptr<std::map<int, int>> equipIdMap;
    std::unique_ptr<std::map<int, RobotF*>> robotFMap;  // points into loginInfo
    RespHead lastHead;
    std::array<std::array<EliteTimes, kEliteStages>, kEliteChapters> eliteTimes{};
    std::unique_ptr<std::string> storeSessionId;
    int storeState = 0;
    std::string loginToken;
    unsigned logouts = 0;   // counts DeleteAllData calls: each one ends a login
    unsigned sessions = 0;  // counts stored logins and logouts
};
