#include "StoreLoginGlue.h"

#include "Accessplatform.h"
#include "WzModelCenter.h"

void StoreLoginGlue::loginSuccessfulCallBack(const char*, const char*, const char* sessionId) {
    WzModelCenter::getSingleton()->setStoreSessionId(sessionId);
}

void StoreLoginGlue::setResult(int result) {
    WzModelCenter::getSingleton()->setStoreInitResult(result);
}

void StoreLoginGlue::logout() {
    // Ending the process here would drop the player out of the game mid-session.
    Accessplatform::AccessplatformLogout();
}
