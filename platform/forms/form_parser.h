// Form descriptions in the object text syntax: "object Name: TClass ... end", properties, string lists,
// sets, collections and nested objects. The parser only builds the tree; the reader gives it meaning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FormProperty;

struct FormValue {
    enum class Kind { Integer, Float, String, Identifier, Set, List, Collection };
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    double number = 0;
    std::string text;                                // String (UTF-8) or Identifier
    std::vector<FormValue> items;                    // Set (identifiers) or List
    std::vector<std::vector<FormProperty>> entries;  // Collection items
    int line = 0;
};

struct FormProperty {
    std::string name;  // may be dotted: "Font.Color", "Lines.Strings"
    FormValue value;
    int line = 0;
};

struct FormObject {
    std::string name;  // empty for an unnamed component
    std::string className;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
    int line = 0;
};

// Raises EReadError "<source>(<line>): <problem>" on a syntax error.
FormObject ParseFormDescription(std::string_view text, const std::string& sourceName);
