#include "Scenario.h"

#include "GameServer.h"
#include "ServerLog.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace wz::gameserver {

namespace fs = std::filesystem;
using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::TextFormat;

namespace {
const char* const kExtension = ".txt";
const char* const kPortPlaceholder = "${port}";
// Header result of the reply that stands in for a broken scenario file.
constexpr int kResultBrokenScenario = 500;

struct Directives {
    std::string type;
    std::string head;
    bool headSeen = false;
    std::string frame;
    std::string fault;
    std::string delayMs;
};

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Reads "# key: value" lines of the comment block that opens the file. Other
// comment lines are plain comments; the text format parser skips them all.
Directives readDirectives(const std::string& text) {
    Directives d;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t.empty()) continue;
        if (t[0] != '#') break;
        const std::string body = trim(t.substr(1));
        const auto colon = body.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = trim(body.substr(0, colon));
        const std::string value = trim(body.substr(colon + 1));
        if (key == "type") {
            d.type = value;
        } else if (key == "head") {
            d.head += value + "\n";
            d.headSeen = true;
        } else if (key == "frame") {
            d.frame = value;
        } else if (key == "fault") {
            d.fault = value;
        } else if (key == "delay-ms") {
            d.delayMs = value;
        }
    }
    return d;
}

std::string replacePort(std::string text, int port) {
    const std::string placeholder = kPortPlaceholder;
    const std::string value = std::to_string(port);
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), value), at += value.size();
    return text;
}

class CollectErrors : public google::protobuf::io::ErrorCollector {
public:
    void AddError(int line, int column, const std::string& message) override {
        if (text.empty())
            text = "line " + std::to_string(line + 1) + ", column " + std::to_string(column + 1) + ": " +
                   message;
    }
    void AddWarning(int, int, const std::string&) override {}
    std::string text;
};

bool parseText(const std::string& text, Message* message, std::string* error) {
    TextFormat::Parser parser;
    CollectErrors errors;
    parser.RecordErrorsTo(&errors);
    // Incomplete messages are allowed: tests serve them to see the client cope.
    parser.AllowPartialMessage(true);
    if (parser.ParseFromString(text, message)) return true;
    *error = errors.text.empty() ? "cannot be read as text format" : errors.text;
    return false;
}

bool parseNumber(const std::string& text, long long* value) {
    if (text.empty() || !std::all_of(text.begin(), text.end(),
                                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    if (text.size() > 9) return false;
    *value = std::stoll(text);
    return true;
}

bool readFile(const fs::path& file, std::string* text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    return true;
}

// "login.txt" gives ("login", 0); "login.2.txt" gives ("login", 2); false otherwise.
bool splitFileName(const std::string& name, std::string* action, long long* index) {
    const std::string ext = kExtension;
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - ext.size());
    const auto dot = stem.find('.');
    *action = stem.substr(0, dot);
    *index = 0;
    if (dot != std::string::npos && (!parseNumber(stem.substr(dot + 1), index) || *index == 0)) return false;
    return !action->empty() && std::all_of(action->begin(), action->end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

bool isName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}
}  // namespace

bool Scenario::parseReply(const std::string& rawText, int port, Reply* reply, std::string* error) {
    const std::string text = replacePort(rawText, port);
    const Directives d = readDirectives(text);

    RespHead head;
    head.set_result(kResultOk);
    if (d.headSeen) {
        head.Clear();
        std::string why;
        if (!parseText(d.head, &head, &why)) {
            *error = "head: " + why;
            return false;
        }
    }

    std::unique_ptr<Message> message;
    if (!d.type.empty() && d.type != "none") {
        const Descriptor* type = DescriptorPool::generated_pool()->FindMessageTypeByName(d.type);
        if (!type) {
            *error = "unknown message type \"" + d.type + "\"";
            return false;
        }
        message.reset(MessageFactory::generated_factory()->GetPrototype(type)->New());
        if (!parseText(text, message.get(), error)) return false;
    } else {
        // A header-only reply: anything but comments is a mistake worth naming.
        std::istringstream in(text);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string t = trim(line);
            if (!t.empty() && t[0] != '#') {
                *error = "line " + std::to_string(number) + ": message text without a \"# type:\" line";
                return false;
            }
        }
    }

    if (d.frame == "headless") {
        if (!message) {
            *error = "frame: headless needs a message type";
            return false;
        }
        *reply = Reply::headless(*message);
    } else if (!d.frame.empty() && d.frame != "head") {
        *error = "unknown frame \"" + d.frame + "\"";
        return false;
    } else {
        *reply = message ? Reply::framed(head, *message) : Reply::headOnly(head);
    }

    if (!d.fault.empty()) {
        std::istringstream words(d.fault);
        std::string kind, argument;
        words >> kind >> argument;
        long long number = 0;
        if (kind == "empty-body") {
            *reply = Reply::emptyBody();
        } else if (kind == "http-error") {
            if (argument.empty()) argument = "500";
            if (!parseNumber(argument, &number) || number < 100 || number > 599) {
                *error = "fault http-error needs a status from 100 to 599";
                return false;
            }
            *reply = Reply::httpError(static_cast<int>(number));
        } else if (kind == "truncate") {
            if (!parseNumber(argument, &number)) {
                *error = "fault truncate needs a byte count";
                return false;
            }
            *reply = reply->truncatedTo(static_cast<std::size_t>(number));
        } else {
            *error = "unknown fault \"" + d.fault + "\"";
            return false;
        }
    }

    if (!d.delayMs.empty()) {
        long long ms = 0;
        if (!parseNumber(d.delayMs, &ms)) {
            *error = "delay-ms needs a whole number of milliseconds";
            return false;
        }
        *reply = reply->delayedBy(std::chrono::milliseconds(ms));
    }
    return true;
}

bool Scenario::install(const std::string& folder, GameServer& server, int port) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        serverLog("scenario folder " + folder + " cannot be read");
        return false;
    }
    // (module, action) -> index -> file; index 0 is the single-reply file.
    std::map<std::pair<std::string, std::string>, std::map<long long, fs::path>> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path relative = fs::relative(it->path(), folder, ec);
        std::string action;
        long long index = 0;
        const std::string module = relative.parent_path().string();
        if (!isName(module) || !splitFileName(relative.filename().string(), &action, &index)) {
            serverLog("scenario: ignoring " + relative.string() + " (not <module>/<action>[.<n>].txt)");
            continue;
        }
        files[{module, action}][index] = it->path();
    }
    if (ec) serverLog("scenario folder " + folder + ": " + ec.message());

    for (auto& [key, byIndex] : files) {
        const std::string name = key.first + "/" + key.second;
        if (byIndex.size() > 1 && byIndex.count(0)) {
            serverLog("scenario " + name + ": numbered files given, " + key.second + kExtension +
                      " is ignored");
            byIndex.erase(0);
        }
        std::vector<Reply> replies;
        long long expected = byIndex.begin()->first == 0 ? 0 : 1;
        for (const auto& [index, file] : byIndex) {
            if (index != expected)
                serverLog("scenario " + name + ": no file numbered " + std::to_string(expected) +
                          ", serving the next one in its place");
            expected = index + 1;
            const std::string shown = fs::relative(file, folder, ec).string();
            std::string text, error;
            Reply reply = Reply::emptyBody();
            if (!readFile(file, &text)) {
                error = "cannot be read";
            } else if (parseReply(text, port, &reply, &error)) {
                replies.push_back(reply);
                continue;
            }
            serverLog("scenario " + shown + ": " + error);
            replies.push_back(
                Reply::failure(kResultBrokenScenario, "broken scenario file " + shown + ": " + error));
        }
        server.onSequence(key.first, key.second, std::move(replies));
    }
    return true;
}

}  // namespace wz::gameserver
