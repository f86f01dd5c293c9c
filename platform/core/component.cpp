// Ownership: an owner frees its components, the last created first.
#include "component.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (*it == this) {
                siblings.erase(it);
                break;
            }
        }
    }
}

void TComponent::DestroyComponents() {
    // Read afresh on each pass, as a component's destructor may delete its siblings and so change
    // the list.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Without an owner, its destructor skips the search for an entry already removed.
        last->owner_ = nullptr;
        delete last;
    }
}

// Looks at direct components only; of equal names the one created first wins.
TComponent* TComponent::FindComponent(const AnsiString& name) const {
    for (TComponent* c : components_)
        if (c->Name() == name) return c;
    return nullptr;
}
