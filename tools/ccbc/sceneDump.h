#pragma once
// A readable, stable text form of a scene-file tree: one line per node and per property,
// indented by depth. Used by `ccbc --dump` and by tests to compare trees by eye.
#include "extensions/CCBReader/CCBDocument.h"

#include <string>

namespace ccbc {

std::string dumpDocument(const cocos2d::extension::CCBDocument& doc);
std::string dumpValue(const cocos2d::extension::CCBValue& value);

}  // namespace ccbc
