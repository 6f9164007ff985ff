// Readable names for rows of parameterised tests.
#pragma once

#include <cctype>
#include <string>

namespace korva::test {

/// The row's `name` member with every character other than a letter or digit as '_'.
struct RowName {
    std::string operator()(const auto& row) const {
        std::string name = row.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name.empty() ? std::string("empty") : name;
    }
};

} // namespace korva::test
