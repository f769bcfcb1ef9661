// The string splitter: empty pieces (delimiters in a row, at the start or the end) produce nothing.
#include "data/StringUtil.h"

StringUtil::Parts StringUtil::strSplit(const std::string& text, const std::string& delimiter) {
    Parts parts;
    std::size_t count = 0;
    std::size_t start = 0;
    auto keep = [&](std::size_t from, std::size_t length) {
        if (length > 0 && count < kMaxParts) parts[count++] = text.substr(from, length);
    };
    if (!delimiter.empty()) {
        for (std::size_t at; (at = text.find(delimiter, start)) != std::string::npos;) {
            keep(start, at - start);
            start = at + delimiter.size();
        }
    }
    keep(start, text.size() - start);
    return parts;
}
