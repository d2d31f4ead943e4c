/*
 * Gathers the words of a text file into records and converts their values when asked. An
 * unindented line starts a record and indented lines add to the latest one, so their order in the
 * file matters. Values stay text until an accessor reads them, and a missing or malformed one goes
 * to error(), which adds the record's kind, names and place in the file.
 */
#include "records.h"

#include "text_file.h"

namespace draw {

// A key without any words counts as missing too, which is why word() can take the first one.
const std::vector<std::string>& Record::words(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty()) error("missing '" + key + "'");
    return it->second;
}

// The default covers only an absent key: one that is present but empty still fails.
std::string Record::word(const std::string& key, const std::string& otherwise) const {
    return has(key) ? word(key) : otherwise;
}

double Record::number(const std::string& key, size_t index) const {
    const auto& w = words(key);
    if (index >= w.size()) error("'" + key + "' needs " + std::to_string(index + 1) + " numbers");
    try {
        return std::stod(w[index]);
    } catch (const std::exception&) {
        error("'" + key + "' is not a number: " + w[index]);
    }
}

double Record::numberOr(const std::string& key, double otherwise) const {
    return has(key) ? number(key) : otherwise;
}

Rgba Record::colour(const std::string& key) const {
    try {
        return parseColour(word(key));
    } catch (const std::runtime_error& e) {
        error(e.what());
    }
}

void Record::error(const std::string& message) const {
    std::string who = kind;
    for (const auto& n : names) who += " " + n;
    fail(file, line, who + ": " + message);
}

std::vector<Record> readRecords(const std::filesystem::path& path) {
    std::vector<Record> records;
    for (const Line& line : readLines(path)) {
        if (line.indent == 0) {
            Record r;
            r.kind = line.words[0].text;
            r.file = path;
            r.line = line.number;
            for (size_t i = 1; i < line.words.size(); ++i) {
                const std::string& w = line.words[i].text;
                // Only the first '=' splits, so "a=b=c" is key "a" with value "b=c".
                const size_t eq = w.find('=');
                if (eq == std::string::npos)
                    r.names.push_back(w);
                else
                    r.values[w.substr(0, eq)] = {w.substr(eq + 1)};
            }
            records.push_back(std::move(r));
        } else {
            if (records.empty()) fail(path, line.number, "a value before the first record");
            auto& values = records.back().values[line.words[0].text];
            // A repeated key replaces the earlier values and does not add to them.
            values.clear();
            for (size_t i = 1; i < line.words.size(); ++i) values.push_back(line.words[i].text);
        }
    }
    return records;
}

}  // namespace draw
