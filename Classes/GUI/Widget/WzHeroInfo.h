#pragma once
// The hero stat panel the hero screens put beside the animated figure. The small form
// (equipment and upgrade screens) shows life, attack and speed with their equipment bonuses,
// the server's fight power, an experience bar and the level over the maximum level; after an
// upgrade its bar runs from the old experience to the new one across level-ups. The medium
// form (evolution screen) shows the base stats, a fight power computed here, the level and
// the skill icon. The detail form is the layer's own init; no screen builds it.
//
// The panel borrows the model (the screen owns it) and reads it only while it builds. Its
// content size is its background's, centred on the panel's origin: callers place the panel
// by its centre. A missing picture costs only that picture. Main thread only.
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include <vector>

namespace cocos2d {
class CCLabelTTF;
class CCProgressTimer;
class CCSprite;
}  // namespace cocos2d

class HeroModel;

class WzHeroInfo : public cocos2d::CCLayer {
public:
    // Art and texts.
    static constexpr const char* kSmallBackground = "weapons_bg.png";
    static constexpr const char* kMidBackground = "evolution_bg.png";
    static constexpr const char* kMidStatsBox = "evolution_bg2.png";
    static constexpr const char* kDetailBackgroundFile = "person/detail.png";
    static constexpr const char* kDetailTitle = "detail_text.png";
    static constexpr const char* kDetailLine = "detail_line.png";
    static constexpr const char* kDetailStatsBox = "detail_bg.png";
    static constexpr const char* kLifeIcon = "life_icon.png";
    static constexpr const char* kAttackIcon = "attack_icon.png";
    static constexpr const char* kSpeedIcon = "speed_icon.png";
    static constexpr const char* kFightPowerCaption = "battle_text.png";
    static constexpr const char* kExpBackgroundFile = "main/experience_bg.png";
    static constexpr const char* kExpBarFile = "main/experience.png";
    static constexpr const char* kSkillIconFolder = "skill_icon/";
    static constexpr const char* kLifeCaption = "生命:";
    static constexpr const char* kAttackCaption = "攻击:";
    static constexpr const char* kSpeedCaption = "敏捷:";
    static constexpr const char* kSkillCaption = "技能:";
    static constexpr const char* kLevelFormat = "LV%d/%d";
    static constexpr const char* kBonusFormat = "(+%d)";
    static constexpr const char* kTextFont = "FZLTHJW--GB1-0";
    static constexpr const char* kNumberFont = "Arial-BoldMT";
    // The detail form's fixed sample texts.
    static constexpr const char* kDetailDescription = "前排坦克, 能肉输出对魔族伤害提升7%";
    static constexpr const char* kDetailFightPower = "2343";
    static constexpr int kMidBackgroundTag = 100;
    static constexpr int kSkillIconTag = 100;
    // The bar runs at 50 percentage points a second; a whole level takes 2 s.
    static constexpr float kBarSpeed = 50;

    // One run of the experience bar, and the whole animation after an upgrade.
    struct BarRun {
        float from;
        float to;
        float seconds;
    };
    struct BarPlan {
        float shown;               // what the bar shows before any run
        std::vector<BarRun> runs;  // in order; empty: no animation
        bool eased;                // the whole sequence sine-out eased
    };
    // The experience percentage: 100 × exp / expMax; a record without an allowance
    // (expMax 0 or less) has nothing left to fill and shows a full bar.
    static float experiencePercent(int exp, int expMax);
    // The bar's animation from startPercent of oldLevel to percent of level (0 start: none).
    static BarPlan planBar(float startPercent, int oldLevel, int level, float percent);
    // The medium form's fight power: the integer part of (atk + hp / 10) + spd / 0.6, the
    // first sum in single precision, the rest in double.
    static int midFightPower(int atk, int hp, int spd);

    // The small form; `levelledUp` is accepted and has no effect. Null without a model.
    static WzHeroInfo* createSmallInfo(HeroModel* model, float startPercent, int oldLevel, bool levelledUp);
    // The medium form. Null without a model.
    static WzHeroInfo* createMidInfo(HeroModel* model);

    explicit WzHeroInfo(HeroModel* model);
    ~WzHeroInfo() override;

    // The detail form; false without a model.
    bool init() override;
    bool initSmallInfo(float startPercent, int oldLevel, bool levelledUp);
    bool initMidInfo();
    // Fight power and experience of the detail form (1), or placed as form 2.
    void initFightExp(int form);
    // The three stat rows in the stats box: form 2 for the medium form, else the detail form.
    void initHeroInfoNumber(int form);

    // What the panel shows (tests and diagnostics).
    cocos2d::CCSprite* getBackground() const { return background; }
    cocos2d::CCSprite* getStatsBox() const { return statsBox; }
    cocos2d::CCLabelTTF* getFightPowerLabel() const { return fightPowerLabel; }
    cocos2d::CCLabelTTF* getLevelLabel() const { return levelLabel; }
    cocos2d::CCProgressTimer* getExpBar() const { return expBar; }

private:
    // The background as the panel's content, centred on the panel's origin.
    bool addBackground(cocos2d::CCSprite* sprite);
    // A sprite frame's picture, or a blank sprite when the frame is missing (noted once).
    static cocos2d::CCSprite* frameOrBlank(const char* frame);
    static cocos2d::CCSprite* fileOrBlank(const char* file);
    // The bar over its background (made here unless already made), showing `shown`.
    void addExpBar(const cocos2d::CCPoint& at, float shown);
    // An icon at its centre with caption, value and (small form) bonus labels.
    cocos2d::CCSprite* addStatRow(cocos2d::CCNode* parent, const char* icon, const char* caption, int value,
                                  const int* bonus, float fontSize, float valueGap);
    // The fight-power caption with its number, anchor (0, 0.5) at `at`.
    void addFightPower(const cocos2d::CCPoint& at, const char* number, float fontSize);
    int maxLevel() const;
    int level() const;

    cocos2d::CCSprite* background = nullptr;  // children of the panel, which owns them
    cocos2d::CCSprite* statsBox = nullptr;
    cocos2d::CCLabelTTF* fightPowerLabel = nullptr;
    cocos2d::CCLabelTTF* levelLabel = nullptr;
    cocos2d::CCSprite* expBackground = nullptr;
    cocos2d::CCProgressTimer* expBar = nullptr;
    HeroModel* model = nullptr;  // borrowed from the screen
};
