/*
 * Maps class names to factory functions; a later registration under the same name replaces the
 * earlier one.
 */
#include "class_registry.h"

#include <map>

namespace {
std::map<std::string, ComponentFactory>& Registry() {
    // Built on first call, so registering during static initialisation works.
    static std::map<std::string, ComponentFactory> registry;
    return registry;
}
}  // namespace

void RegisterComponentClass(const std::string& className, ComponentFactory factory) {
    Registry()[className] = factory;
}

ComponentFactory FindComponentClass(const std::string& className) {
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : it->second;
}
