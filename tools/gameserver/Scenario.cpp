/*
 * Turns a folder of text files into request handlers on a GameServer. install walks the folder
 * once, groups the files by module and action, and registers at most one handler per action, which
 * tries the cases by their conditions and then falls back to the plain file or the numbered
 * sequence. A file without request values is parsed once during install; one with "${p<n>}" is
 * kept as text, then filled and parsed for each request. Both ways go through parseReply, which
 * makes a Reply from the text. A mistake in a reply's text becomes a logged failure reply and does
 * not stop the install.
 */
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
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
// "${p1}": the request's value p1, in a file that answers for the record the request names.
const char* const kValuePlaceholder = "${p";
// Header result of the reply that stands in for a broken scenario file.
constexpr int kResultBrokenScenario = 500;

// The directive values as raw text; parseReply and install check them later. The two flags tell an
// absent line from an empty one: "# head:" with nothing behind it gives an empty RespHead, while
// no head line at all keeps the default result 200.
struct Directives {
    std::string type;
    std::string head;
    bool headSeen = false;
    std::string frame;
    std::string fault;
    std::string delayMs;
    std::string when;
    bool whenSeen = false;
};

// One value a case file asks of a request: p<index> = one of the values ("p1=21|24").
struct Condition {
    std::size_t index;
    std::vector<std::string> values;
};

// What a file answers: its reply, or, for a file that names the request's values, the reply
// made from them.
using Responder = std::function<Reply(const RecordedRequest& request)>;

// A reply for the requests whose values match all its conditions: the case's file, or its
// numbered files in turn.
struct Case {
    std::vector<Condition> conditions;
    Responder answer;
};

// "\r" counts as blank so that files with Windows line ends read the same: getline splits at "\n"
// and leaves the "\r" on the line.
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
        // Blank lines do not end the block, but the first line with other text does, so a
        // directive placed below message text has no effect.
        if (t[0] != '#') break;
        const std::string body = trim(t.substr(1));
        // Only the first colon splits, so a value may hold colons of its own: "# head: result:
        // 500" gives the key "head" and the value "result: 500".
        const auto colon = body.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = trim(body.substr(0, colon));
        const std::string value = trim(body.substr(colon + 1));
        if (key == "type") {
            d.type = value;
        } else if (key == "head") {
            // Head lines add up, one field or more on each, and the newline keeps them apart for
            // the text parser. Each of the other keys keeps its last value.
            d.head += value + "\n";
            d.headSeen = true;
        } else if (key == "frame") {
            d.frame = value;
        } else if (key == "fault") {
            d.fault = value;
        } else if (key == "delay-ms") {
            d.delayMs = value;
        } else if (key == "when") {
            d.when = value;
            d.whenSeen = true;
        }
    }
    return d;
}

std::string replacePort(std::string text, int port) {
    const std::string placeholder = kPortPlaceholder;
    const std::string value = std::to_string(port);
    // The search resumes behind the inserted digits, so each placeholder is replaced once.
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

// On false, `error` says why and `message` may be partly filled, so callers must give it up.
bool parseText(const std::string& text, Message* message, std::string* error) {
    TextFormat::Parser parser;
    CollectErrors errors;
    // The parser keeps only a pointer to the collector, which must therefore live until the parse
    // is done.
    parser.RecordErrorsTo(&errors);
    // Incomplete messages are allowed: tests serve them to see the client cope.
    parser.AllowPartialMessage(true);
    if (parser.ParseFromString(text, message)) return true;
    *error = errors.text.empty() ? "cannot be read as text format" : errors.text;
    return false;
}

// Takes plain digits only: an empty text, a sign or a space is refused, and `value` is then left
// as it was.
bool parseNumber(const std::string& text, long long* value) {
    if (text.empty() || !std::all_of(text.begin(), text.end(),
                                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    // Nine digits at most keeps stoll from throwing and the result, up to 999999999, within a
    // 32-bit int, so the callers' casts lose nothing.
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

// "login.txt" gives ("login", 0, ""); "login.2.txt" gives ("login", 2, ""); a name that is
// no number, "visit.mage.txt", gives the case ("visit", 0, "mage"), and "produce.slot0.2.txt"
// the case's second reply ("produce", 2, "slot0"); false otherwise.
bool splitFileName(const std::string& name, std::string* action, long long* index, std::string* label) {
    const std::string ext = kExtension;
    // The length test comes first because the subtraction in compare would wrap for a name shorter
    // than the extension. A file named just ".txt" has no action and is refused too.
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    std::vector<std::string> parts;
    std::istringstream stem(name.substr(0, name.size() - ext.size()));
    for (std::string part; std::getline(stem, part, '.');) parts.push_back(part);
    *index = 0;
    label->clear();
    auto nameChars = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
    };
    auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    if (parts.empty() || parts.size() > 3 || !std::all_of(parts.begin(), parts.end(), nameChars))
        return false;
    *action = parts[0];
    std::size_t next = 1;
    // A second part made of digits alone is a number, anything else a label. That is why a case
    // label needs at least one character that is no digit.
    if (next < parts.size() && !digits(parts[next])) *label = parts[next++];
    // Index 0 is reserved for the file without a number, so "login.0.txt" is refused. After a
    // label only a number may follow: "visit.mage.extra.txt" fails here.
    if (next < parts.size() && !(parseNumber(parts[next++], index) && *index != 0)) return false;
    // Parts left over make the name invalid: "login.2.3.txt" reads 2 as the index and then still
    // has the 3.
    return next == parts.size();
}

// "p1=20003 p2=1": the values a case asks of a request; false, saying why, for anything else.
bool parseConditions(const std::string& text, std::vector<Condition>* conditions, std::string* error) {
    // "p1=21|24 p2=1" becomes two conditions, index 1 with the values 21 and 24 and index 2 with
    // the value 1. Blanks separate the conditions, so a value cannot contain one.
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        long long index = 0;
        // The order of these tests matters: substr relies on an "=" that was found behind a
        // leading "p". For "p=1" the number between them is empty and parseNumber refuses it.
        if (word.size() < 3 || word[0] != 'p' || eq == std::string::npos ||
            !parseNumber(word.substr(1, eq - 1), &index)) {
            *error = "\"" + word + "\" is no p<n>=<value>";
            return false;
        }
        Condition c{static_cast<std::size_t>(index), {}};
        std::istringstream values(word.substr(eq + 1));
        for (std::string value; std::getline(values, value, '|');) c.values.push_back(value);
        conditions->push_back(std::move(c));
    }
    if (conditions->empty()) {
        *error = "\"# when:\" names no value";
        return false;
    }
    return true;
}

// Every condition must hold, and a value the request did not send fails its condition. Values are
// compared as text, so "021" does not match a condition that asks for 21.
bool matches(const std::vector<Condition>& conditions, const RecordedRequest& request) {
    for (const Condition& c : conditions) {
        const std::optional<std::string> value = request.param(c.index);
        if (!value || std::find(c.values.begin(), c.values.end(), *value) == c.values.end()) return false;
    }
    return true;
}

// Where the next "${p<n>}" starts at or after `from` ("${port}" is none); npos when none.
std::size_t findValue(const std::string& text, std::size_t from) {
    // The digit test tells the two placeholders apart: in "${port} ${p1}" the hit at 0 is passed
    // over, as an "o" follows it, and 8 is returned.
    const std::string placeholder = kValuePlaceholder;
    for (std::size_t at = text.find(placeholder, from); at != std::string::npos;
         at = text.find(placeholder, at + 1))
        if (at + placeholder.size() < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[at + placeholder.size()])))
            return at;
    return std::string::npos;
}

// The text with every "${p<n>}" replaced by the request's value p<n>; false, saying why, when
// the request lacks the value or it is no whole number (nothing else may enter a reply's text).
bool replaceValues(std::string text, const RecordedRequest& request, std::string* out, std::string* error) {
    // `text` is a working copy, and `out` is written only once every placeholder has been filled.
    const std::string placeholder = kValuePlaceholder;
    for (std::size_t at = findValue(text, 0); at != std::string::npos; at = findValue(text, at)) {
        const std::size_t close = text.find('}', at);
        long long index = 0;
        if (close == std::string::npos ||
            !parseNumber(text.substr(at + placeholder.size(), close - at - placeholder.size()), &index)) {
            *error = "a \"${p\" without its number and \"}\"";
            return false;
        }
        const std::optional<std::string> value = request.param(static_cast<std::size_t>(index));
        long long number = 0;
        // parseNumber takes no sign, so a leading "-" is removed for the check alone and the value
        // goes in as sent: "id: ${p1}" with p1 = "-5" gives "id: -5". A lone "-" and a number of
        // more than nine digits are refused.
        const bool negative = value && !value->empty() && (*value)[0] == '-';
        if (!value || !parseNumber(negative ? value->substr(1) : *value, &number)) {
            *error = "p" + std::to_string(index) + (value ? " is no whole number" : " is not in the request");
            return false;
        }
        text.replace(at, close + 1 - at, *value);
        // Continuing behind the inserted value keeps the request's text from being scanned for
        // placeholders itself.
        at += value->size();
    }
    *out = text;
    return true;
}

// The replies in turn, the last one repeating (not empty).
Responder sequenceOf(std::vector<Responder> responders) {
    // The state is held by a shared_ptr because std::function copies its callable: all copies of
    // the responder must advance the same position, and a mutex cannot be copied.
    struct Sequence {
        std::mutex mutex;
        std::vector<Responder> responders;
        std::size_t next = 0;
    };
    auto sequence = std::make_shared<Sequence>();
    sequence->responders = std::move(responders);
    return [sequence](const RecordedRequest& request) {
        Responder answer;
        {
            // The lock covers only the choice of the responder. The call runs outside it, so a
            // reply that is filled and parsed per request does not hold up other threads.
            std::lock_guard<std::mutex> lock(sequence->mutex);
            // With three replies the calls get 0, 1, 2, 2, 2 and so on. An empty list would make
            // size() - 1 wrap, so callers check for that first.
            answer = sequence->responders[std::min(sequence->next, sequence->responders.size() - 1)];
            ++sequence->next;
        }
        return answer(request);
    };
}

bool isName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}
}  // namespace

// On false, `error` says why and `reply` may already have been assigned, as faults and delays are
// read after the frame is built; callers must not use it then.
bool Scenario::parseReply(const std::string& rawText, int port, Reply* reply, std::string* error) {
    const std::string text = replacePort(rawText, port);
    const Directives d = readDirectives(text);

    RespHead head;
    head.set_result(kResultOk);
    if (d.headSeen) {
        // Head lines replace the default header as a whole: one that sets only a prompt leaves the
        // result unset, not 200.
        head.Clear();
        std::string why;
        if (!parseText(d.head, &head, &why)) {
            *error = "head: " + why;
            return false;
        }
    }

    std::unique_ptr<Message> message;
    if (!d.type.empty() && d.type != "none") {
        // The generated pool knows the message types compiled into the program, looked up by full
        // name.
        const Descriptor* type = DescriptorPool::generated_pool()->FindMessageTypeByName(d.type);
        if (!type) {
            *error = "unknown message type \"" + d.type + "\"";
            return false;
        }
        message.reset(MessageFactory::generated_factory()->GetPrototype(type)->New());
        // The whole file is parsed, directives included, since "#" starts a comment in text
        // format. Line numbers in errors therefore match the file.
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

    // Head lines are still parsed for a headless reply, so a mistake in them is reported, but the
    // header itself is not sent.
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

    // Faults come after framing because truncate counts bytes of the finished body, length prefix
    // included. The other two kinds throw the framed reply away and put a new one in its place,
    // though the message text must still have parsed.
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
            // The count is required here, unlike the status of http-error. 0 leaves an empty body,
            // and a count beyond the body's size changes nothing.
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

    // The delay comes last because a fault may replace the reply, and a delay set earlier would be
    // lost with it.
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

// Returns false only when `folder` is no directory that can be read; trouble with single files is
// logged and the rest is still installed. `port` must be the final one, since it is written into
// the replies.
bool Scenario::install(const std::string& folder, GameServer& server, int port) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        serverLog("scenario folder " + folder + " cannot be read");
        return false;
    }
    // (module, action) -> its files: the numbered ones (0: the single-reply file) and the cases,
    // each with its own numbered files (0: the case's single file).
    struct Files {
        // Both maps are ordered on purpose: index order is the order of serving, and label order
        // decides which case is tried first.
        std::map<long long, fs::path> byIndex;
        std::map<std::string, std::map<long long, fs::path>> cases;
    };
    std::map<std::pair<std::string, std::string>, Files> files;
    // The error_code overloads keep a failing walk from throwing. The loop stops at the error, and
    // the files found until then are still installed.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path relative = fs::relative(it->path(), folder, ec);
        std::string action, label;
        long long index = 0;
        const std::string module = relative.parent_path().string();
        // The module must be a single folder name: a file directly in `folder` has an empty one,
        // and a file two levels down has a path separator in it, so isName refuses both.
        if (!isName(module) || !splitFileName(relative.filename().string(), &action, &index, &label)) {
            serverLog("scenario: ignoring " + relative.string() +
                      " (not <module>/<action>[.<case>][.<n>].txt)");
            continue;
        }
        if (label.empty())
            files[{module, action}].byIndex[index] = it->path();
        else
            files[{module, action}].cases[label][index] = it->path();
    }
    if (ec) serverLog("scenario folder " + folder + ": " + ec.message());

    // A broken file is logged and answered with a failed header naming it.
    auto broken = [&](const std::string& shown, const std::string& error) {
        serverLog("scenario " + shown + ": " + error);
        return Reply::failure(kResultBrokenScenario, "broken scenario file " + shown + ": " + error);
    };
    // A file's answer: its reply, read once, or, when it names the request's values, read for each
    // request with them.
    auto responderOf = [&](const fs::path& file, std::string* text) -> Responder {
        // `text` hands the raw file back to the caller, which looks for the "# when:" line there.
        // For a file that cannot be read it stays empty.
        const std::string shown = fs::relative(file, folder, ec).string();
        std::string error;
        Reply reply = Reply::emptyBody();
        if (!readFile(file, text))
            return [r = broken(shown, "cannot be read")](const RecordedRequest&) { return r; };
        if (findValue(*text, 0) == std::string::npos) {
            // Without request values the text is the same for each request, so a mistake shows up
            // in the log during install. A file with values is first parsed when a request
            // arrives.
            if (!parseReply(*text, port, &reply, &error)) reply = broken(shown, error);
            return [reply](const RecordedRequest&) { return reply; };
        }
        // Captures copies, since it runs after install has returned and its locals are gone.
        return [raw = *text, shown, port](const RecordedRequest& request) {
            std::string filled, why;
            Reply made = Reply::emptyBody();
            if (!replaceValues(raw, request, &filled, &why) || !parseReply(filled, port, &made, &why)) {
                serverLog("scenario " + shown + ": " + why);
                return Reply::failure(kResultBrokenScenario, "broken scenario file " + shown + ": " + why);
            }
            return made;
        };
    };
    // Numbered files in turn (a gap logged); the plain one alone when there are none.
    auto inTurn = [&](const std::string& name, const std::string& plain,
                      std::map<long long, fs::path>& byIndex, std::vector<std::string>* texts) {
        // With "login.txt" beside "login.1.txt" the plain file is dropped from the map, so it
        // takes no turn in the sequence.
        if (byIndex.size() > 1 && byIndex.count(0)) {
            serverLog("scenario " + name + ": numbered files given, " + plain + kExtension + " is ignored");
            byIndex.erase(0);
        }
        std::vector<Responder> answers;
        // Numbering starts at 1, while the plain file alone has index 0 and must not be logged as
        // a gap. For the files 1, 2 and 4 the log names 3 as absent, and file 4 becomes the third
        // reply.
        long long expected = byIndex.empty() || byIndex.begin()->first == 0 ? 0 : 1;
        for (const auto& [index, file] : byIndex) {
            if (index != expected)
                serverLog("scenario " + name + ": no file numbered " + std::to_string(expected) +
                          ", serving the next one in its place");
            expected = index + 1;
            std::string text;
            answers.push_back(responderOf(file, &text));
            if (texts) texts->push_back(text);
        }
        return answers;
    };

    for (auto& [key, found] : files) {
        const std::string name = key.first + "/" + key.second;
        // The texts are not asked for here: a "# when:" line in a file without a label has no
        // effect.
        std::vector<Responder> replies = inTurn(name, key.second, found.byIndex, nullptr);

        std::vector<Case> cases;
        for (auto& [label, byIndex] : found.cases) {
            // A label is entered only together with a file, and inTurn erases index 0 only when
            // others remain, so begin() here and texts.front() below are valid.
            const std::string shown = fs::relative(byIndex.begin()->second, folder, ec).string();
            std::vector<std::string> texts;
            std::vector<Responder> answers = inTurn(name, key.second + "." + label, byIndex, &texts);
            // The case's first file says which requests it answers.
            const Directives d = readDirectives(texts.front());
            Case c;
            std::string error;
            // A case without usable conditions is left out altogether, and its requests go to the
            // remaining cases or the fallback.
            if (!d.whenSeen) {
                serverLog("scenario " + shown + ": a case file needs a \"# when:\" line; ignored");
            } else if (!parseConditions(d.when, &c.conditions, &error)) {
                serverLog("scenario " + shown + ": " + error + "; ignored");
            } else {
                c.answer = sequenceOf(std::move(answers));
                cases.push_back(std::move(c));
            }
        }
        if (cases.empty()) {
            // No usable case means no conditions to test, so the sequence itself is the handler.
            // With no replies either, nothing is registered for this action.
            if (!replies.empty()) server.on(key.first, key.second, sequenceOf(std::move(replies)));
            continue;
        }
        // The first case in name order that the request matches answers; the others go to the
        // plain file or the sequence, which only they advance.
        Responder rest;
        if (!replies.empty()) {
            rest = sequenceOf(std::move(replies));
        } else {
            // Without a plain file, a request that fits no case gets a failure that names its
            // values, so the test shows which case is absent.
            rest = [name](const RecordedRequest& request) {
                const std::string line = request.logLine();
                // Cuts the values out of the log line, which has the secret ones masked already:
                // from "POST /meskw/bag/sell p0=1 p1=2" it keeps " p0=1 p1=2", the text from the
                // first space behind the path.
                const std::size_t values = line.find(' ', line.find(request.path));
                const std::string why = "no reply for " + name +
                                        (values == std::string::npos ? std::string() : line.substr(values));
                serverLog("scenario " + why);
                return Reply::failure(kResultBrokenScenario, why);
            };
        }
        // `cases` and `rest` are copied into the handler, yet each sequence keeps its single
        // shared position. A matched case advances only its own sequence.
        server.on(key.first, key.second, [cases, rest](const RecordedRequest& request) {
            for (const Case& c : cases)
                if (matches(c.conditions, request)) return c.answer(request);
            return rest(request);
        });
    }
    return true;
}

}  // namespace wz::gameserver
