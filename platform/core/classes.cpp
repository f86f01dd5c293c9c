/*
 * Keeps strings in a vector and calls OnChange after each Add, Clear or Assign, when the new
 * content is already in place.
 */
#include "classes.h"

#include <string>

#include "exceptions.h"

AnsiString TStringList::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return items_[index];
}

void TStringList::Add(const AnsiString& s) {
    items_.push_back(s);
    Changed();
}

void TStringList::Clear() {
    items_.clear();
    Changed();
}

void TStringList::Assign(const std::vector<AnsiString>& items) {
    items_ = items;
    Changed();
}

void TStringList::Changed() {
    // Without a handler, changes go unreported.
    if (OnChange) OnChange();
}
