// The label of one row of a table of test cases, for SCOPED_TRACE: its index and what it says, so a
// failure names its row even when several rows start with the same word.
//
//     for (std::size_t i = 0; i < std::size(cases); ++i) {
//         const Case& c = cases[i];
//         SCOPED_TRACE(RowLabel(i, c.event));
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace lf_test {

namespace detail {

inline void Put(std::ostringstream& out, const std::vector<std::string>& words) {
    for (const std::string& word : words) out << ' ' << word;
}

template <class Part>
void Put(std::ostringstream& out, const Part& part) {
    if constexpr (std::is_same_v<Part, bool>) {
        out << ' ' << (part ? "true" : "false");
    } else {
        out << ' ' << part;
    }
}

}  // namespace detail

// "row 3: 딜레이 0.5": the index, then each part (a word list is written word by word).
template <class... Parts>
std::string RowLabel(std::size_t index, const Parts&... parts) {
    std::ostringstream out;
    out << "row " << index << ':';
    (detail::Put(out, parts), ...);
    return out.str();
}

}  // namespace lf_test

using lf_test::RowLabel;
