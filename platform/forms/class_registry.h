// Component classes that a form description may name, created by their registered class name.
#pragma once

#include <string>

class TComponent;
using ComponentFactory = TComponent* (*)(TComponent* owner);

void RegisterComponentClass(const std::string& className, ComponentFactory factory);
ComponentFactory FindComponentClass(const std::string& className);  // nullptr when unknown

// Registers the layer's own controls; safe to call more than once.
void RegisterStandardComponents();

template <class T>
void RegisterComponentClass(const std::string& className) {
    RegisterComponentClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
