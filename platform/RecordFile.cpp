/*
 * Converts lists of string fields to text lines and back. Writing goes from format() through
 * formatRow() to escape(); reading goes from parse() through parseRow() to unescape(). Since
 * escape() leaves no raw blank or newline in a field, the reader can split on those two characters
 * before decoding anything.
 */
#include "RecordFile.h"

#include <cstdlib>

namespace wzplatform {

namespace {

const char kHex[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes an unsigned char because UTF-8 bytes would be negative in a signed char and pass for
// control bytes.
bool needsEscape(unsigned char c) {
    return c == '%' || c == ' ' || c < 0x20 || c == 0x7F;
}

}  // namespace

std::string RecordFile::escape(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (char ch : field) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            // The high half of the byte comes first: a blank, 0x20, becomes "%20" and a percent
            // sign "%25".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

bool RecordFile::unescape(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must exist: "%4" has size 2 and fails at i = 0, while "%41" has size 3
            // and gives "A".
            if (i + 2 >= text.size()) return false;
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>((hi << 4) | lo);
            i += 2;
        } else if (needsEscape(c)) {
            return false;  // a raw blank or control byte inside a field
        } else {
            out += text[i];
        }
    }
    return true;
}

std::string RecordFile::formatRow(const Row& row) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i) line += ' ';
        line += escape(row[i]);
    }
    return line;
}

bool RecordFile::parseRow(const std::string& line, Row& row) {
    row.clear();
    std::size_t start = 0;
    // Each pass pushes a field before testing for the end, so "a  b" with two blanks gives "a", ""
    // and "b", and an empty line gives one empty field.
    while (true) {
        std::size_t blank = line.find(' ', start);
        std::string field;
        if (!unescape(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start),
                      field)) {
            return false;
        }
        row.push_back(field);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return true;
}

std::string RecordFile::format(const std::string& magic, const std::vector<Row>& rows) {
    std::string text = magic + " " + std::to_string(rows.size()) + "\n";
    for (const Row& row : rows) text += formatRow(row) + "\n";
    return text;
}

bool RecordFile::parse(const std::string& magic, const std::string& text, std::vector<Row>& rows,
                       std::string& error) {
    rows.clear();
    if (text.empty()) {
        error = "empty file";
        return false;
    }
    // This check also guarantees that each find() in the loop below succeeds, so start always
    // moves forward.
    if (text.back() != '\n') {
        error = "truncated (no final newline)";
        return false;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    const std::string& header = lines.front();
    // The blank is part of the comparison, so magic "REC" does not accept a header "RECORD 1".
    if (header.compare(0, magic.size() + 1, magic + " ") != 0) {
        error = "not a " + magic + " file";
        return false;
    }
    std::string countText = header.substr(magic.size() + 1);
    char* end = nullptr;
    unsigned long count = std::strtoul(countText.c_str(), &end, 10);
    // strtoul itself accepts a sign, so signs are refused here; *end rejects trailing text such as
    // "3x".
    if (countText.empty() || *end != '\0' || countText[0] == '-' || countText[0] == '+') {
        error = "bad row count";
        return false;
    }
    if (count != lines.size() - 1) {
        error = "expected " + std::to_string(count) + " rows, found " + std::to_string(lines.size() - 1);
        return false;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Row row;
        if (!parseRow(lines[i], row)) {
            error = "bad escape in row " + std::to_string(i);
            // Rows already parsed are discarded, so a caller never sees part of a corrupt file.
            rows.clear();
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace wzplatform
