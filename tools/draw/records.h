#pragma once
// Records of named values, the shape of customers.txt and beard_styles.txt:
//
//   customer 1          a record: kind and name on an unindented line,
//     skin #f2c49b      then one indented "key value..." line per value;
//   style p1 3 moustache=walrus chin=none    or key=value words inline.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace draw {

class Record {
public:
    std::string kind;
    std::vector<std::string> names;  // the words after the kind
    std::filesystem::path file;
    int line = 0;
    std::map<std::string, std::vector<std::string>> values;

    bool has(const std::string& key) const { return values.count(key) != 0; }
    const std::vector<std::string>& words(const std::string& key) const;
    std::string word(const std::string& key) const { return words(key).at(0); }
    std::string word(const std::string& key, const std::string& otherwise) const;
    double number(const std::string& key, size_t index = 0) const;
    double numberOr(const std::string& key, double otherwise) const;
    Rgba colour(const std::string& key) const;
    [[noreturn]] void error(const std::string& message) const;
};

std::vector<Record> readRecords(const std::filesystem::path& path);

}  // namespace draw
