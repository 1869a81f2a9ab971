/*
 * Creates the parameter object and hands it to the autorelease pool.
 */
#include "UserInfoParam.h"

UserInfoParam::UserInfoParam() = default;

UserInfoParam::~UserInfoParam() = default;

UserInfoParam* UserInfoParam::create() {
    UserInfoParam* param = new UserInfoParam();
    param->autorelease();
    return param;
}
