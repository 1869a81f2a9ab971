#pragma once
// The small text format of the platform's stored files (keychain items, user defaults,
// the analytics and share logs). A record file is a header line "<magic> <row count>"
// followed by exactly that many rows, every line ending in "\n". A row is a list of
// fields separated by single blanks; in a field, "%", blanks, control bytes and DEL
// are written as "%XX" (upper-case hex), every other byte (UTF-8 included) as it is.
// A missing final newline, a wrong count or a bad escape marks the file as corrupt,
// so a torn or truncated file is never read as a shorter valid one.
#include <string>
#include <vector>

namespace wzplatform {

class RecordFile {
public:
    using Row = std::vector<std::string>;

    static std::string escape(const std::string& field);
    // False on a malformed escape; out then holds only part of the text.
    static bool unescape(const std::string& text, std::string& out);

    static std::string formatRow(const Row& row);
    static bool parseRow(const std::string& line, Row& row);

    static std::string format(const std::string& magic, const std::vector<Row>& rows);
    // False with a short reason (never the file's content) when the text is not a
    // complete record file of that magic.
    static bool parse(const std::string& magic, const std::string& text, std::vector<Row>& rows,
                      std::string& error);
};

}  // namespace wzplatform
