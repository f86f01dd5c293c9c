// TObject and TComponent: named, tagged components owned by another component in creation order.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ansi_string.h"

struct FormValue;
class FormReader;  // only named here: the reader lives in the forms family, above

class TObject {
public:
    virtual ~TObject() = default;
    // Class name as the form description spells it ("TSpeedButton").
    virtual const char* ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const char* ClassName() const override { return "TComponent"; }

    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    TComponent* Owner() const { return owner_; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* FindComponent(const AnsiString& name) const;

    // Sets a published property from a form description; false when the class has no such property
    // (the reader itself sets Tag, which every component has).
    virtual bool ReadProperty(const std::string&, const FormValue&, FormReader&) { return false; }
    // A component that is not a control, nested in the description inside another object: the reader
    // hands it the component of that object. False when it cannot stand there.
    virtual bool SetParentComponent(TComponent*) { return true; }
    // Frees the owned components, the last created first. A derived class whose members those components
    // may still reach calls it from its own destructor.
    void DestroyComponents();

    // Called by the form reader once the whole description has been read.
    virtual void Loaded() {}

private:
    AnsiString name_;
    int tag_ = 0;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;  // owned, in creation order
};

// dynamic_cast shorthand for "Sender is TSpeedButton".
template <class T>
T* As(TObject* object) {
    return dynamic_cast<T*>(object);
}
