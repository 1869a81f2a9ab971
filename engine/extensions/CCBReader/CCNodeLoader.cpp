/*
 * Turns one parsed node description into an engine node and supplies the fallback handlers that
 * derived loaders end their name checks with. Control runs from loadCCNode through parseProperties
 * to dispatchProperty, whose switch on the property type picks both the conversion and the virtual
 * handler to call. The handlers here compare the name and set the node, or do nothing, so a name
 * that no loader knows is dropped without an error. CCNodeLoader adds no fields of its own: what a
 * handler needs comes in its arguments.
 */
#include "extensions/CCBReader/CCNodeLoader.h"

#include <cstring>

#include "extensions/CCBReader/CCBReader.h"
#include "platform/CCCommon.h"

namespace cocos2d {
namespace extension {

namespace {

// Compares the text, case included; == on the two pointers would compare addresses instead.
// Neither argument may be null.
bool is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

}  // namespace

// The parent is passed along for conversions only; the new node is not added to it here.
CCNode* CCNodeLoader::loadCCNode(CCNode* pParent, CCBReader* pCCBReader, const CCBNodeInfo& info) {
    CCNode* node = createCCNode(pParent, pCCBReader);
    // Stops before the properties, because the handlers use the node without checking it for null.
    if (!node) return nullptr;
    parseProperties(node, pParent, pCCBReader, info);
    return node;
}

void CCNodeLoader::parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                   const CCBNodeInfo& info) {
    // File order matters when a name occurs twice: both values are handed on, and the later one is
    // set last.
    for (const CCBProperty& property : info.properties) {
        // Skipped before dispatch, so nothing is converted or loaded for these properties either.
        if (property.platform == CCBPlatform::Mac || property.extra) continue;
        dispatchProperty(pNode, pParent, property, pCCBReader);
    }
}

CCNode* CCNodeLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader) {
    (void)pParent;
    (void)pCCBReader;
    return CCNode::create();
}

// Unpacks the value by its declared type, converts it where the type needs the reader, and calls
// one virtual handler, so a derived loader's override runs first. The name, the strings and the
// small arrays handed over belong to the property or to this call's stack; a handler that wants to
// keep them must copy them.
void CCNodeLoader::dispatchProperty(CCNode* pNode, CCNode* pParent, const CCBProperty& p, CCBReader* r) {
    const char* name = p.name.c_str();
    const CCBValue& v = p.value;
    // A std::get for an alternative the value does not hold would throw, so a mismatched property
    // is left out and the rest of the node still loads.
    if (!ccbValueFitsType(v, p.type)) return;  // the format layer keeps them in step; be safe
    switch (p.type) {
        case CCBPropType::Position:
            // The conversion uses the parent, not the node being built, so the same stored
            // position can give different points under different parents.
            onHandlePropTypePosition(pNode, pParent, name,
                                     r->convertPosition(std::get<CCBPosition>(v), pParent), r);
            break;
        case CCBPropType::Size:
            onHandlePropTypeSize(pNode, pParent, name, r->convertSize(std::get<CCBSize>(v), pParent), r);
            break;
        case CCBPropType::Point: {
            const CCBPoint& pt = std::get<CCBPoint>(v);
            onHandlePropTypePoint(pNode, pParent, name, CCPoint(pt.x, pt.y), r);
            break;
        }
        // Holds the same CCBPoint as Point but has its own handler, so the declared type, not the
        // stored value, decides where a property goes.
        case CCBPropType::PointLock: {
            const CCBPoint& pt = std::get<CCBPoint>(v);
            onHandlePropTypePointLock(pNode, pParent, name, CCPoint(pt.x, pt.y), r);
            break;
        }
        case CCBPropType::ScaleLock: {
            float scale[2];
            // Fills both floats before the handler sees them: index 0 is scale x, index 1 is scale
            // y.
            r->convertScale(std::get<CCBScale>(v), scale);
            onHandlePropTypeScaleLock(pNode, pParent, name, scale, r);
            break;
        }
        case CCBPropType::Degrees:
            onHandlePropTypeDegrees(pNode, pParent, name, std::get<float>(v), r);
            break;
        case CCBPropType::Float:
            onHandlePropTypeFloat(pNode, pParent, name, std::get<float>(v), r);
            break;
        case CCBPropType::FloatScale:
            onHandlePropTypeFloatScale(pNode, pParent, name, r->convertFloatScale(std::get<CCBFloatScale>(v)),
                                       r);
            break;
        case CCBPropType::FloatXY: {
            const CCBPoint& pt = std::get<CCBPoint>(v);
            // The handler gets a bare pointer, so the order is the contract: a stored point of
            // (10, 5) reaches "skew" as 10 for x and 5 for y.
            float xy[2] = {pt.x, pt.y};
            onHandlePropTypeFloatXY(pNode, pParent, name, xy, r);
            break;
        }
        case CCBPropType::Integer:
            onHandlePropTypeInteger(pNode, pParent, name, std::get<int>(v), r);
            break;
        case CCBPropType::IntegerLabeled:
            onHandlePropTypeIntegerLabeled(pNode, pParent, name, std::get<int>(v), r);
            break;
        case CCBPropType::FloatVar: {
            const CCBFloatVar& fv = std::get<CCBFloatVar>(v);
            // Value first, variance second: a value of 3 with a variance of 1 arrives as {3, 1}.
            float values[2] = {fv.value, fv.variance};
            onHandlePropTypeFloatVar(pNode, pParent, name, values, r);
            break;
        }
        case CCBPropType::Check:
            onHandlePropTypeCheck(pNode, pParent, name, std::get<bool>(v), r);
            break;
        case CCBPropType::SpriteFrame:
            // The frame is loaded before the handler looks at the name, so the loading is done
            // even when the handler then ignores the property.
            onHandlePropTypeSpriteFrame(pNode, pParent, name,
                                        r->loadSpriteFrame(std::get<CCBSpriteFrameRef>(v)), r);
            break;
        case CCBPropType::Texture:
            onHandlePropTypeTexture(pNode, pParent, name, r->loadTexture(std::get<std::string>(v)), r);
            break;
        case CCBPropType::Byte:
            onHandlePropTypeByte(pNode, pParent, name, std::get<unsigned char>(v), r);
            break;
        case CCBPropType::Color3: {
            const CCBColor3& c = std::get<CCBColor3>(v);
            onHandlePropTypeColor3(pNode, pParent, name, ccc3(c.r, c.g, c.b), r);
            break;
        }
        case CCBPropType::Color4FVar: {
            const CCBColor4FVar& c = std::get<CCBColor4FVar>(v);
            // Index 0 is the colour itself and index 1 its variance, both as four floats.
            ccColor4F colors[2] = {ccc4f(c.r, c.g, c.b, c.a), ccc4f(c.rVar, c.gVar, c.bVar, c.aVar)};
            onHandlePropTypeColor4FVar(pNode, pParent, name, colors, r);
            break;
        }
        case CCBPropType::Flip: {
            const CCBFlip& f = std::get<CCBFlip>(v);
            bool flip[2] = {f.x, f.y};
            onHandlePropTypeFlip(pNode, pParent, name, flip, r);
            break;
        }
        case CCBPropType::BlendMode: {
            const CCBBlendFunc& b = std::get<CCBBlendFunc>(v);
            // The stored factors are cast to GLenum unchanged, so the file must hold the GL values
            // themselves.
            onHandlePropTypeBlendFunc(pNode, pParent, name,
                                      ccBlendFunc{static_cast<GLenum>(b.src), static_cast<GLenum>(b.dst)}, r);
            break;
        }
        case CCBPropType::FntFile:
            onHandlePropTypeFntFile(pNode, pParent, name, std::get<std::string>(v).c_str(), r);
            break;
        case CCBPropType::String:
            onHandlePropTypeString(pNode, pParent, name, std::get<std::string>(v).c_str(), r);
            break;
        case CCBPropType::Text:
            onHandlePropTypeText(pNode, pParent, name, std::get<std::string>(v).c_str(), r);
            break;
        case CCBPropType::FontTTF:
            onHandlePropTypeFontTTF(pNode, pParent, name, std::get<std::string>(v).c_str(), r);
            break;
        case CCBPropType::CCBFile:
            // The sub-file is read before the handler is called, and the base handler drops the
            // resulting node. A loader that wants the sub-scene must override
            // onHandlePropTypeCCBFile and take the node there.
            onHandlePropTypeCCBFile(pNode, pParent, name, r->readSubFile(std::get<std::string>(v), pParent),
                                    r);
            break;
        // Listed by name instead of under a default label, so a compiler that checks switches over
        // enums can point out a new type with no case.
        case CCBPropType::Block:
        case CCBPropType::BlockControl:
        case CCBPropType::Animation:
            break;  // selectors are wired in code; frame animations come from code as well
    }
}

void CCNodeLoader::onHandlePropTypePosition(CCNode* pNode, CCNode*, const char* pPropertyName,
                                            CCPoint pPosition, CCBReader*) {
    if (is(pPropertyName, "position")) pNode->setPosition(pPosition);
}

void CCNodeLoader::onHandlePropTypePoint(CCNode* pNode, CCNode*, const char* pPropertyName, CCPoint pPoint,
                                         CCBReader*) {
    if (is(pPropertyName, "anchorPoint")) pNode->setAnchorPoint(pPoint);
}

// Empty like the other handlers without a body below: CCNode has no property of this type to set,
// yet derived loaders can still pass unknown names down to it.
void CCNodeLoader::onHandlePropTypePointLock(CCNode*, CCNode*, const char*, CCPoint, CCBReader*) {}

// Subclasses with sizes of their own must pass "contentSize" down to here, or the node keeps the
// size it was created with.
void CCNodeLoader::onHandlePropTypeSize(CCNode* pNode, CCNode*, const char* pPropertyName, CCSize pSize,
                                        CCBReader*) {
    if (is(pPropertyName, "contentSize")) pNode->setContentSize(pSize);
}

void CCNodeLoader::onHandlePropTypeScaleLock(CCNode* pNode, CCNode*, const char* pPropertyName,
                                             float* pScaleLock, CCBReader*) {
    // Reads exactly two floats, so a caller must pass an array of at least that length.
    if (is(pPropertyName, "scale")) {
        pNode->setScaleX(pScaleLock[0]);
        pNode->setScaleY(pScaleLock[1]);
    }
}

void CCNodeLoader::onHandlePropTypeFloat(CCNode*, CCNode*, const char*, float, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeDegrees(CCNode* pNode, CCNode*, const char* pPropertyName, float pDegrees,
                                           CCBReader*) {
    if (is(pPropertyName, "rotation")) pNode->setRotation(pDegrees);
}

void CCNodeLoader::onHandlePropTypeFloatScale(CCNode*, CCNode*, const char*, float, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeFloatXY(CCNode* pNode, CCNode*, const char* pPropertyName, float* pFloat,
                                           CCBReader*) {
    if (is(pPropertyName, "skew")) {
        pNode->setSkewX(pFloat[0]);
        pNode->setSkewY(pFloat[1]);
    }
}

void CCNodeLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode*, const char* pPropertyName, int pInteger,
                                           CCBReader*) {
    // Code finds nodes by this tag, so a changed value in the scene file can break such a lookup.
    if (is(pPropertyName, "tag")) pNode->setTag(pInteger);
}

void CCNodeLoader::onHandlePropTypeIntegerLabeled(CCNode*, CCNode*, const char*, int, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeFloatVar(CCNode*, CCNode*, const char*, float*, CCBReader*) {}

// Both names are booleans that any node can have, which is why the layer and menu item loaders end
// their own checks with a call to this handler.
void CCNodeLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode*, const char* pPropertyName, bool pCheck,
                                         CCBReader*) {
    if (is(pPropertyName, "visible")) {
        pNode->setVisible(pCheck);
    } else if (is(pPropertyName, "ignoreAnchorPointForPosition")) {
        pNode->ignoreAnchorPointForPosition(pCheck);
    }
}

void CCNodeLoader::onHandlePropTypeSpriteFrame(CCNode*, CCNode*, const char*, CCSpriteFrame*, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeTexture(CCNode*, CCNode*, const char*, CCTexture2D*, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeByte(CCNode*, CCNode*, const char*, unsigned char, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeColor3(CCNode*, CCNode*, const char*, ccColor3B, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeColor4FVar(CCNode*, CCNode*, const char*, ccColor4F*, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeFlip(CCNode*, CCNode*, const char*, bool*, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeBlendFunc(CCNode*, CCNode*, const char*, ccBlendFunc, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeFntFile(CCNode*, CCNode*, const char*, const char*, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeString(CCNode*, CCNode*, const char*, const char*, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeText(CCNode*, CCNode*, const char*, const char*, CCBReader*) {}

void CCNodeLoader::onHandlePropTypeFontTTF(CCNode*, CCNode*, const char*, const char*, CCBReader*) {}

// The node argument may be null when the sub-file could not be read, so an override has to check
// it before use.
void CCNodeLoader::onHandlePropTypeCCBFile(CCNode*, CCNode*, const char*, CCNode*, CCBReader*) {}

}  // namespace extension
}  // namespace cocos2d
