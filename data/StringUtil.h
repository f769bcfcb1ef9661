// The string splitter the save code and the inventory use to take variable names and bookmarks apart.
#pragma once

#include <array>
#include <string>

class StringUtil {
public:
    static constexpr std::size_t kMaxParts = 100;
    using Parts = std::array<std::string, kMaxParts>;

    StringUtil() = default;
    ~StringUtil() = default;

    // The non-empty pieces of `text` between occurrences of `delimiter`, in order; unused entries stay
    // empty and pieces after the hundredth are dropped. An empty delimiter splits nothing.
    static Parts strSplit(const std::string& text, const std::string& delimiter);
};
