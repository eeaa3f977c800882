#pragma once
// Links from one component to a piece that is not built yet, by registered type name and
// field or operation name. A piece that exists is called through its header; only the
// links whose other side is still missing come here. A missing type, field or operation is
// logged as an error once (as the engine logs a hook's failure), so a misspelt name and a
// piece not yet built both show; an object that simply lacks the component is no error.
// The game keeps every such link in one table, which a test holds against the registry.
#include <string_view>

#include "engine/value.h"

namespace engine {

class Component;
class SceneObject;

struct PendingLink {
    enum class Kind { Type, Field, Operation };
    std::string_view type;    // the registered component type
    std::string_view member;  // the field or operation; empty for the type alone
    Kind kind = Kind::Type;
    // What under src/ makes the piece due once it exists: its folder ("infantry"), or its
    // header without ".h" when the folder is already there ("missiles/FireScudMissile").
    std::string_view due_with;
};

// The link's component on the object, or null: without one, or when its type is not registered.
Component* pending_component(SceneObject& o, const PendingLink& link);
// The first such component on the object or below it, inactive ones too.
Component* pending_component_below(SceneObject& o, const PendingLink& link);
// Sets the link's field; false when the type does not describe it or the value does not fit.
bool pending_set(Component& c, const PendingLink& field, const Value& v);
// A bool field; `fallback` when the type does not describe it.
bool pending_bool(const Component& c, const PendingLink& field, bool fallback);
// Calls the link's operation; false when the type does not register it.
bool pending_invoke(Component& c, const PendingLink& op, const Value& arg = {});
// For a link that can only be made through the piece's class (a value no message carries):
// the component when there is one, with the call logged once as not built.
void pending_unbuilt(SceneObject& o, const PendingLink& link);

}  // namespace engine
