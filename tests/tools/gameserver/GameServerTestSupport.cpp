/*
 * Gives the tests a real HTTP client for the loopback server and a decoder for its framed replies.
 * post and get make a fresh httplib client for each call and turn its result into an Answer, which
 * keeps a failed connection apart from an HTTP error. rawExchange goes around httplib to send
 * bytes exactly as written. decode then splits an answer's body and parses its two parts.
 */
#include "GameServerTestSupport.h"

#include "GameServer.h"
#include "ReplyFrame.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gstest {

namespace {
// Bounds for a broken server, never measured: a healthy one answers at once.
constexpr time_t kTimeoutSeconds = 30;

httplib::Client client(int port) {
    httplib::Client c(wz::gameserver::kLoopbackHost, port);
    c.set_connection_timeout(kTimeoutSeconds);
    c.set_read_timeout(kTimeoutSeconds);
    return c;
}

Answer answer(const httplib::Result& result) {
    Answer a;
    // Without a response the answer keeps its defaults: not connected, status 0, empty body.
    if (!result) return a;
    a.connected = true;
    a.status = result->status;
    a.body = result->body;
    return a;
}
}  // namespace

Answer post(int port, const std::string& path, const std::string& body) {
    httplib::Client c = client(port);
    return answer(c.Post(path.c_str(), httplib::Headers{{"version", "1.1"}}, body,
                         "application/x-www-form-urlencoded"));
}

Answer get(int port, const std::string& path) {
    httplib::Client c = client(port);
    return answer(c.Get(path.c_str()));
}

std::string rawExchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return std::string();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, wz::gameserver::kLoopbackHost, &addr.sin_addr);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        std::size_t sent = 0;
        while (sent < request.size()) {
            // send may take only part of the bytes, so the loop goes on from `sent`.
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, 0);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return reply;
}

bool decode(const std::string& body, RespHead* head, google::protobuf::Message* message) {
    std::string headBytes, messageBytes;
    if (!wz::gameserver::splitReply(body, &headBytes, &messageBytes)) return false;
    head->Clear();
    // Partial parsing accepts messages whose required fields are missing, which an emptied reply
    // may well be.
    if (!head->ParsePartialFromString(headBytes)) return false;
    // A null `message` means that the caller expects a header alone, so any bytes behind the
    // header then fail the decode.
    if (message) {
        message->Clear();
        if (!message->ParsePartialFromString(messageBytes)) return false;
    } else if (!messageBytes.empty()) {
        return false;
    }
    return true;
}

}  // namespace gstest
