#pragma once
// What the second store platform's observer hands to the game: the session of a log-in,
// the result of its start, and a log-out.
class StoreLoginGlue {
public:
    // Keeps the session id in the client state; user id and name are only logged.
    static void loginSuccessfulCallBack(const char* userId, const char* userName, const char* sessionId);
    static void setResult(int result);
    // Logs out like the first platform: back to a fresh login screen, the process goes on.
    static void logout();
};
