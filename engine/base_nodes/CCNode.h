#pragma once
// The scene-graph node. A node owns (retains) its children; children are kept in the order
// they were added until the next visit() (every frame, or sortAllChildren()) sorts them by
// z-order, equal z-orders keeping their order of arrival (reorderChild counts as a new
// arrival). A node is "running" while it is part of the running scene: onEnter and onExit
// switch that state for the whole subtree, and a node that is not running has its
// actions and timers paused (an action or timer started on it waits until it enters).
//
// Geometry: the position is where the anchor point lies in the parent's space (unless
// the anchor is ignored for positioning, as layers and scenes do, in which case it is where
// the lower-left corner lies). Rotation is in degrees, clockwise; scales may be negative.
//
// Headless: visit() sorts and walks the visible tree and draw() does nothing; everything
// else (transforms, bounding boxes, conversions) is computed as on screen.
#include <string>

#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "include/ccTypes.h"

namespace cocos2d {

class CCScheduler;
class CCActionManager;
class CCAction;
class CCTouch;

enum {
    // Tag of a node that has none.
    kCCNodeTagInvalid = -1,
};

class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;

    virtual bool init();
    static CCNode* create();

    // One line describing the node for scene dumps: "<type> tag=.. z=.. visible=.. pos=(x,y)
    // size=(w,h)", then " rot=.." and " scale=(x,y)" when they are not the identity.
    // Subclasses append what they show (colour nodes their colour, labels their text).
    virtual std::string describe();
    // The class name used in dumps ("CCNode", "CCLayer", "WzLayer"), from the dynamic type.
    std::string typeName() const;

    // Z-order and arrival
    virtual void setZOrder(int zOrder);
    virtual void _setZOrder(int z) { m_nZOrder = z; }
    virtual int getZOrder() const { return m_nZOrder; }
    virtual void setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
    virtual float getVertexZ() const { return m_fVertexZ; }
    void setOrderOfArrival(unsigned int uOrderOfArrival) { m_uOrderOfArrival = uOrderOfArrival; }
    unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }

    // Geometry
    virtual void setScaleX(float fScaleX);
    virtual float getScaleX() const { return m_fScaleX; }
    virtual void setScaleY(float fScaleY);
    virtual float getScaleY() const { return m_fScaleY; }
    virtual void setScale(float scale);
    virtual void setScale(float fScaleX, float fScaleY);
    // The x scale; meaningful when both scales are equal.
    virtual float getScale() const;
    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition() const { return m_obPosition; }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return m_obPosition.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return m_obPosition.y; }
    // Game addition: positions the node in the middle of its parent's content (from both
    // content sizes); a node without a parent logs and stays put.
    virtual void centerInParent();
    virtual void setSkewX(float fSkewX);
    virtual float getSkewX() const { return m_fSkewX; }
    virtual void setSkewY(float fSkewY);
    virtual float getSkewY() const { return m_fSkewY; }
    // Anchor in [0, 1] of the content size; (0, 0) for plain nodes.
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    virtual const CCPoint& getAnchorPoint() const { return m_obAnchorPoint; }
    virtual const CCPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const CCSize& contentSize);
    virtual const CCSize& getContentSize() const { return m_obContentSize; }
    virtual void setRotation(float fRotation);
    virtual float getRotation() const { return m_fRotation; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

    // Visibility
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool isVisible() const { return m_bVisible; }

    // Children. Adding a child that already has a parent (or a null child) is refused with
    // a log line. Adding to a running node makes the child enter at once.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    // The first child with the tag in the current child order, or null.
    CCNode* getChildByTag(int tag);
    // Never null: an empty array for a node without children.
    virtual CCArray* getChildren();
    unsigned int getChildrenCount() const;
    virtual void setParent(CCNode* parent) { m_pParent = parent; }
    virtual CCNode* getParent() const { return m_pParent; }

    // Removal: the child exits (when running), is cleaned up when asked (its actions and
    // timers are removed, through its whole subtree) and is released by this node.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Gives the child a new z-order; it moves behind the children of equal z.
    virtual void reorderChild(CCNode* child, int zOrder);
    // Stable sort by (z-order, arrival); runs in visit() when the order changed.
    virtual void sortAllChildren();

    // Tag and user data
    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int nTag) { m_nTag = nTag; }
    virtual void* getUserData() { return m_pUserData; }
    virtual void setUserData(void* pUserData) { m_pUserData = pUserData; }
    // Retained while set.
    virtual CCObject* getUserObject() { return m_pUserObject; }
    virtual void setUserObject(CCObject* pUserObject);

    // Running state
    virtual bool isRunning() const { return m_bRunning; }
    // Children first, then this node's actions and timers resume.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // This node's actions and timers pause, then the children exit.
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Removes this node's actions and timers and those of its whole subtree.
    virtual void cleanup();

    // Headless drawing: draw() does nothing, visit() sorts children and walks the visible
    // subtree.
    virtual void draw() {}
    virtual void visit();

    // Bounding box of the content in the parent's space.
    CCRect boundingBox();

    // Actions
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    // Starts the action on this node; returns it.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    // Timers
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler() { return m_pScheduler; }
    bool isScheduled(SEL_SCHEDULE selector);
    // update(dt) every frame at priority 0, or at the given priority (lower runs first).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Every frame, every interval seconds, or repeat + 1 times after delay.
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    // Once, after delay seconds.
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    // Pauses and resumes this node's timers, update and actions (not its children's).
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();

    // Transforms
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    // As above, relative to the anchor point.
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    // The touch's GL location in this node's space.
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);

    // Game addition: position = center - size / 2, so a node anchored at (0, 0) whose content
    // size is size ends up centred on center.
    void setCenter(CCPoint center, CCSize size);

protected:
    void detachChild(CCNode* child, bool doCleanup);
    void insertChild(CCNode* child, int z);
    void childrenAlloc();
    void markTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }

    float m_fRotation = 0;
    float m_fScaleX = 1;
    float m_fScaleY = 1;
    float m_fVertexZ = 0;
    CCPoint m_obPosition;
    float m_fSkewX = 0;
    float m_fSkewY = 0;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    int m_nZOrder = 0;
    CCArray* m_pChildren = nullptr;  // created on first use
    CCNode* m_pParent = nullptr;     // borrowed: the parent owns this node
    int m_nTag = kCCNodeTagInvalid;
    void* m_pUserData = nullptr;
    CCObject* m_pUserObject = nullptr;            // retained
    CCScheduler* m_pScheduler = nullptr;          // retained
    CCActionManager* m_pActionManager = nullptr;  // retained
    bool m_bRunning = false;
    bool m_bTransformDirty = true;
    bool m_bInverseDirty = true;
    bool m_bVisible = true;
    bool m_bIgnoreAnchorPointForPosition = false;
    bool m_bReorderChildDirty = false;
    unsigned int m_uOrderOfArrival = 0;
};

}  // namespace cocos2d
