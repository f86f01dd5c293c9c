/*
 * Turns a parsed description into live components under the root form. Read checks the class,
 * fills the form's own properties, then walks the nested objects with an explicit stack: each one
 * is made by its registered factory, placed, and given its properties by ReadProperties.
 * Components call back into the typed converters (Int, Color, Event and the like), which check the
 * kind of the value and raise through Fail. Fail names the object from currentObject_, which
 * ReadProperties sets, so the converters count on running inside it. Loaded runs only when the
 * whole tree stands.
 */
#include "form_reader.h"

#include <QFile>

#include "class_registry.h"
#include "control.h"
#include "exceptions.h"
#include "form.h"
#include "picture_loader.h"

FormReader::FormReader(TForm* root, std::string sourceName) : root_(root), source_(std::move(sourceName)) {}

void FormReader::ReadFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError("Descrição de formulário não encontrada: " + fileName.toStdString());
    const QByteArray text = file.readAll();
    // The parser gets a view into text, which lives until this statement ends; the tree keeps its
    // own strings, so nothing points into text afterwards.
    Read(ParseFormDescription(std::string_view(text.constData(), text.size()), source_));
}

void FormReader::Read(const FormObject& tree) {
    // A description of another class is refused before anything on the form has changed.
    if (tree.className != root_->ClassName())
        throw EReadError(source_ + ": a descrição é de " + tree.className + ", não de " + root_->ClassName());
    root_->SetName(tree.name);
    ReadProperties(root_, tree);

    // Depth first: the order of the objects in the description is the order the form owns them in.
    // A control goes into the nearest enclosing container; any other component is handed the component
    // of the object it is nested in (a report band takes its printables so).
    struct Pending {
        const FormObject* object;
        TWinControl* parent;
        TComponent* enclosing;
    };
    std::vector<Pending> stack;
    // Pushed in reverse so that the first child is popped first: for A (holding A1) and B the
    // stack gives A, A1, B.
    for (auto it = tree.children.rbegin(); it != tree.children.rend(); ++it)
        stack.push_back({&*it, root_, root_});
    while (!stack.empty()) {
        // A copy, because pop_back and the pushes below would invalidate a reference into the
        // stack. The object itself lives in the tree and stays put.
        Pending next = stack.back();
        stack.pop_back();
        const FormObject& object = *next.object;
        ComponentFactory factory = FindComponentClass(object.className);
        if (!factory)
            throw EReadError(source_ + "(" + std::to_string(object.line) + "): classe " + object.className +
                             " não encontrada");
        // The factory gets root_ however deep the object is nested; nesting decides only the
        // parent or the enclosing component.
        TComponent* component = factory(root_);
        component->SetName(object.name);
        // Placement comes before ReadProperties, so a component already has its parent or band
        // when its properties arrive.
        if (auto* control = dynamic_cast<TControl*>(component)) {
            if (next.parent) control->SetParent(next.parent);
        } else if (!component->SetParentComponent(next.enclosing)) {
            throw EReadError(source_ + "(" + std::to_string(object.line) + "): " + object.className +
                             " não pode ficar dentro de " + next.enclosing->ClassName());
        }
        ReadProperties(component, object);
        auto* container = dynamic_cast<TWinControl*>(component);
        // An object that is not a TWinControl passes its own parent on, so a control nested in it
        // lands in the container further up. The enclosing component is the object itself either
        // way.
        for (auto it = object.children.rbegin(); it != object.children.rend(); ++it)
            stack.push_back({&*it, container ? container : next.parent, component});
    }
    // Loaded waits for the full tree, so a component may look at its siblings there; the form
    // comes last.
    for (int i = 0; i < root_->ComponentCount(); ++i) root_->Components(i)->Loaded();
    root_->Loaded();
}

void FormReader::ReadProperties(TComponent* component, const FormObject& object) {
    // An unnamed object is reported by its class name.
    currentObject_ = object.name.empty() ? object.className : object.name;
    for (const FormProperty& property : object.properties) {
        // Tag is handled here for every component, so ReadProperty never sees it.
        if (property.name == "Tag")
            component->SetTag(static_cast<int>(Int(property.value)));
        else if (!component->ReadProperty(property.name, property.value, *this))
            throw EReadError(source_ + "(" + std::to_string(property.line) + "): " + currentObject_ +
                             " não tem a propriedade " + property.name);
    }
}

void FormReader::Fail(const FormValue& value, const std::string& problem) const {
    throw EReadError(source_ + "(" + std::to_string(value.line) + "): " + currentObject_ + ": " + problem);
}

int64_t FormReader::Int(const FormValue& v) const {
    if (v.kind != FormValue::Kind::Integer) Fail(v, "esperado um número inteiro");
    return v.integer;
}

double FormReader::Float(const FormValue& v) const {
    // A whole number is accepted where a fraction is allowed (3 gives 3.0), but Int refuses 3.0.
    if (v.kind == FormValue::Kind::Integer) return static_cast<double>(v.integer);
    if (v.kind != FormValue::Kind::Float) Fail(v, "esperado um número");
    return v.number;
}

// True is at index 1; an identifier other than these two raises inside Enum.
bool FormReader::Bool(const FormValue& v) const { return Enum(v, {"False", "True"}) == 1; }

QString FormReader::QStr(const FormValue& v) const {
    if (v.kind != FormValue::Kind::String) Fail(v, "esperado um texto");
    return QString::fromUtf8(v.text.data(), static_cast<qsizetype>(v.text.size()));
}

AnsiString FormReader::Str(const FormValue& v) const { return QStringToAnsi(QStr(v)); }

const std::string& FormReader::Ident(const FormValue& v) const {
    if (v.kind != FormValue::Kind::Identifier) Fail(v, "esperado um nome");
    return v.text;
}

std::vector<std::string> FormReader::SetItems(const FormValue& v) const {
    if (v.kind != FormValue::Kind::Set) Fail(v, "esperado um conjunto");
    std::vector<std::string> items;
    for (const FormValue& item : v.items) items.push_back(item.text);
    return items;
}

std::vector<AnsiString> FormReader::Strings(const FormValue& v) const {
    if (v.kind != FormValue::Kind::List) Fail(v, "esperada uma lista de textos");
    std::vector<AnsiString> items;
    // Each item goes through Str, so an item that is not a string is reported with its own line.
    for (const FormValue& item : v.items) items.push_back(Str(item));
    return items;
}

// A colour is either a number, taken as it is, or a name known to ColorFromName.
TColor FormReader::Color(const FormValue& v) const {
    if (v.kind == FormValue::Kind::Integer) return static_cast<TColor>(v.integer);
    TColor color;
    if (!ColorFromName(Ident(v).c_str(), color)) Fail(v, "cor desconhecida: " + v.text);
    return color;
}

TCursor FormReader::Cursor(const FormValue& v) const {
    const std::string& name = Ident(v);
    if (name == "crDefault") return crDefault;
    if (name == "crArrow") return crArrow;
    if (name == "crIBeam") return crIBeam;
    if (name == "crHandPoint") return crHandPoint;
    Fail(v, "cursor desconhecido: " + name);
}

TAlign FormReader::Align(const FormValue& v) const {
    // The index is cast directly, so this list must keep the order of TAlign: "alLeft" gives 3.
    return static_cast<TAlign>(Enum(v, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}));
}

QImage FormReader::Picture(const FormValue& v) const {
    const QString name = QStr(v);
    const QString base = QString::fromStdString(source_);
    // The folder comes from source_, not from the name given to ReadFile: "forms/main" leads to
    // "forms/pictures/", and a source without a slash to "pictures/".
    const int slash = base.lastIndexOf('/');
    return LoadPicture((slash >= 0 ? base.left(slash + 1) : QString()) + "pictures/" + name);
}

TNotifyEvent FormReader::Event(const FormValue& v) const {
    // A handler name is resolved while reading, so a missing method stops the load instead of
    // surfacing at the first click.
    TNotifyEvent handler = root_->FindMethod(Ident(v));
    if (!handler) Fail(v, "o formulário não tem o método " + v.text);
    return handler;
}

FormReader::FontStyle FormReader::FontStyles(const FormValue& v) const {
    // Starts with no style set, so an empty set gives plain text.
    FontStyle style;
    for (const std::string& item : SetItems(v)) {
        if (item == "fsBold")
            style.bold = true;
        else if (item == "fsItalic")
            style.italic = true;
        else if (item == "fsUnderline")
            style.underline = true;
        else
            Fail(v, "estilo de fonte desconhecido: " + item);
    }
    return style;
}

// The comparison is exact, including case. With {"bsSolid", "bsClear"}, "bsClear" gives 1 and
// "bsclear" raises. Callers cast the index to an enum, so the order of names matters.
int FormReader::Enum(const FormValue& v, std::initializer_list<const char*> names) const {
    const std::string& name = Ident(v);
    int index = 0;
    for (const char* candidate : names) {
        if (name == candidate) return index;
        ++index;
    }
    Fail(v, "valor desconhecido: " + name);
}
