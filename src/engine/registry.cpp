/*
 * Holds the table of component types for the whole process and finds an entry by registered name
 * or by C++ class. Registry::add() takes its entry from insert(), which makes a new one or empties
 * an existing one, and then fills it in. The two maps and the lookups hand out plain pointers into
 * entries that types_ owns.
 */
#include "engine/registry.h"

#include <stdexcept>

namespace engine {

Registry& registry() {
    static Registry r;
    return r;
}

TypeInfo& Registry::insert(std::string name, std::type_index type) {
    if (auto it = by_name_.find(name); it != by_name_.end()) {
        if (it->second->cpp_type != type) throw std::logic_error("component name registered twice: " + name);
        // Registering again (another test, another register call) replaces the description.
        TypeInfo& t = *it->second;
        // The entry keeps its address, id and place in types_, so pointers handed out earlier
        // still lead to it.
        t.fields.clear();
        t.ops.clear();
        t.field_index.clear();
        t.op_index.clear();
        t.indexed_as.clear();
        t.init = nullptr;
        return t;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cpp_type = type;
    info->indexed_as.clear();
    // The id is the entry's index in types_: the third type registered gets 2.
    info->id = static_cast<uint32_t>(types_.size());
    TypeInfo& t = *info;
    types_.push_back(std::move(info));
    by_name_.emplace(std::move(name), &t);
    by_type_.emplace(type, &t);  // the first name of a class is its own
    return t;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    auto it = field_index.find(n);
    return it == field_index.end() ? nullptr : fields[it->second].get();
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    auto it = op_index.find(n);
    return it == op_index.end() ? nullptr : &ops[it->second];
}

}  // namespace engine
