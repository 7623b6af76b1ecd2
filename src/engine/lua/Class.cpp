/*
 * Builds the Lua side of bound types. BeginType creates a type's tables and keeps them as registry
 * references in its TypeInfo, so it must run before the calls that add members or link a base.
 * Properties are stored in the member tables as light userdata pointing at their PropertyEntry,
 * which is how the index functions tell them from ordinary values. LinkBase chains the member
 * tables to those of the base, so inherited lookups need no copying. Events are reached through
 * small proxies that share one metatable per environment.
 */
#include "engine/lua/Class.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/lua/StackGuard.h"

namespace engine::lua {

namespace {

// The content of an event userdata. The object that owns the event is kept in the userdata's first
// user value, not here.
struct EventProxy {
    EventEntry* entry;
};

constexpr std::uintptr_t kLuaFunctionTag = 0x4C7561;  // "Lua"

int BoxGc(lua_State* L) {
    auto* box = static_cast<Box*>(lua_touserdata(L, 1));
    if (box && box->holder) {
        Holder* holder = box->holder;
        // The box is emptied before the destructor runs, so a script that still reaches it during
        // finalisation finds no object, and a second call does nothing.
        box->holder = nullptr;
        box->fixed = nullptr;
        // Only the destructor is called: the holder was built inside the userdata, whose memory
        // Lua frees.
        holder->~Holder();
    }
    return 0;
}

int BoxToString(lua_State* L) {
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto* box = static_cast<Box*>(lua_touserdata(L, 1));
    void* object = box ? box->Object() : nullptr;
    if (object) lua_pushfstring(L, "%s: %p", type->name.c_str(), object);
    else lua_pushfstring(L, "%s: destroyed", type->name.c_str());
    return 1;
}

// A negative result means that an error value is on top of the stack, which the caller raises with
// lua_error.
int RunAccessor(lua_State* L, FunctionEntry* accessor) { return accessor->run(L, accessor); }

// __index of instances and of class tables: upvalue 1 is the members table (falling back to
// the base's); a property runs its getter, anything else is the table's value.
int MemberIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    // The lookup is not raw, so a key missing here is sought in the base's table through the chain
    // set by LinkBase.
    if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* property = static_cast<PropertyEntry*>(lua_touserdata(L, -1));
        // Removes the entry again so that the getter finds the object and key where Lua passed
        // them.
        lua_pop(L, 1);
        if (!property->getter) return luaL_error(L, "'%s' is write-only", property->name.c_str());
        int n = RunAccessor(L, property->getter);
        return n >= 0 ? n : lua_error(L);
    }
    return 1;
}

// Writes key 2 through a property's setter when upvalue 1 names one. Answers false, with the
// looked-up value left on the stack, when the key is no property.
bool SetThroughProperty(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) return false;
    auto* property = static_cast<PropertyEntry*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!property->setter) luaL_error(L, "'%s' is read-only", property->name.c_str());
    lua_settop(L, 3);
    if (RunAccessor(L, property->setter) < 0) lua_error(L);
    return true;
}

// __newindex of instances: only properties with a setter can be written.
int InstanceNewIndex(lua_State* L) {
    if (SetThroughProperty(L)) return 0;
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    // A key that is not a string is named by its type, so obj[1] = 2 reports 'number'.
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
    return luaL_error(L, "cannot set '%s' on %s: no such member", key, type->name.c_str());
}

// __newindex of class tables: static properties; anything else is stored in the table.
int StaticNewIndex(lua_State* L) {
    if (SetThroughProperty(L)) return 0;
    // With the looked-up value gone, the stack is table, key, value, as lua_rawset needs. The raw
    // write does not enter this function again. The value lands in the class table alone, so
    // derived classes do not inherit it.
    lua_pop(L, 1);
    lua_rawset(L, 1);
    return 0;
}

// __call of class tables: T(...) is T.New(...).
int CallNew(lua_State* L) {
    lua_pushliteral(L, "New");
    if (lua_gettable(L, 1) != LUA_TFUNCTION) {
        auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
        return luaL_error(L, "%s has no constructor", type->name.c_str());
    }
    // New takes the place of the class table, which is thereby dropped from the arguments: T, 1,
    // 2, New becomes New, 1, 2 and is called with 2 arguments. Afterwards only the results are
    // left on the stack.
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

EventProxy* ToProxy(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    // Comparing with the environment's one proxy metatable proves the userdata's layout before its
    // memory is read as an EventProxy.
    lua_rawgeti(L, LUA_REGISTRYINDEX, EnvCore::From(L)->eventProxyMeta);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same ? static_cast<EventProxy*>(lua_touserdata(L, index)) : nullptr;
}

// Reports a bad call by leaving a message on the stack and returning -1; EventAdd and EventRemove
// raise it.
int EventCall(lua_State* L, bool add) {
    EventProxy* proxy = ToProxy(L, 1);
    const char* verb = add ? "Add" : "Remove";
    if (!proxy) {
        lua_pushfstring(L, "bad self to '%s' (event expected; call it as event:%s(fn))", verb, verb);
        return -1;
    }
    if (lua_type(L, 2) != LUA_TFUNCTION) {
        lua_pushfstring(L, "bad argument #1 to '%s:%s' (function expected, got %s)", proxy->entry->name.c_str(), verb,
                        ValueTypeName(L, 2));
        return -1;
    }
    lua_settop(L, 2);
    // The entry finds the proxy at 1, the function at 2 and the owner at 3; for a static event the
    // owner is nil.
    lua_getiuservalue(L, 1, 1);
    return add ? proxy->entry->Add(L) : proxy->entry->Remove(L);
}

int EventAdd(lua_State* L) {
    int n = EventCall(L, true);
    return n >= 0 ? n : lua_error(L);
}

int EventRemove(lua_State* L) {
    int n = EventCall(L, false);
    return n >= 0 ? n : lua_error(L);
}

int EventToString(lua_State* L) {
    EventProxy* proxy = ToProxy(L, 1);
    lua_pushfstring(L, "event %s", proxy ? proxy->entry->name.c_str() : "?");
    return 1;
}

// The entry must be an EventEntry, as the cast is unchecked. With withOwner set, the owner must be
// at stack index 1.
int PushProxy(lua_State* L, FunctionEntry* entry, bool withOwner) {
    auto* proxy = static_cast<EventProxy*>(lua_newuserdatauv(L, sizeof(EventProxy), 1));
    proxy->entry = static_cast<EventEntry*>(entry);
    lua_rawgeti(L, LUA_REGISTRYINDEX, EnvCore::From(L)->eventProxyMeta);
    lua_setmetatable(L, -2);
    if (withOwner) {
        // The reference keeps the owner's userdata alive as long as a script holds the proxy, as
        // in local e = obj.Changed.
        lua_pushvalue(L, 1);
        lua_setiuservalue(L, -2, 1);
    }
    return 1;
}

// Leaves the table at `path` (created where missing) on the stack.
void PushPathTable(lua_State* L, std::string_view path) {
    lua_pushglobaltable(L);
    std::size_t start = 0;
    // Equality is allowed so that an empty path or a trailing dot yields an empty part and is
    // refused: for "A." the second round starts at 2, the length.
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty()) {
            lua_pop(L, 1);
            throw std::logic_error("lua: bad type name '" + std::string(path) + "'");
        }
        lua_pushlstring(L, part.data(), part.size());
        // Raw access, because a table on the path may be the class table of another type, whose
        // metatable would run MemberIndex or find inherited members.
        int type = lua_rawget(L, -2);
        if (type == LUA_TNIL) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);
            // The stack is parent, new table, key, new table, so -4 is the parent and one new
            // table stays on top.
            lua_rawset(L, -4);
        } else if (type != LUA_TTABLE) {
            lua_pop(L, 2);
            throw std::logic_error("lua: '" + std::string(path) + "' is taken by a value that is not a table");
        }
        // Drops the parent, so one table is on the stack after each round.
        lua_remove(L, -2);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
}

// The upvalues must already be on top and are consumed. A negative table index is counted with the
// finished closure on the stack, so -2 is the value that lay just below the upvalues.
void SetClosureField(lua_State* L, int table, const char* name, lua_CFunction fn, int upvalues) {
    lua_pushcclosure(L, fn, upvalues);
    lua_setfield(L, table, name);
}

// Switches the type, and every type derived from it, to indexing through MemberIndex.
void UseIndexFunction(lua_State* L, TypeInfo* type) {
    // A type switched earlier has had its derived types switched too, and LinkBase takes care of
    // those linked later.
    if (type->indexFunction) return;
    type->indexFunction = true;
    lua_rawgeti(L, LUA_REGISTRYINDEX, type->metatable);
    lua_rawgeti(L, LUA_REGISTRYINDEX, type->instanceMembers);
    SetClosureField(L, -2, "__index", MemberIndex, 1);
    lua_pop(L, 1);
    for (TypeInfo* derived : type->derived) UseIndexFunction(L, derived);
}

}  // namespace

namespace detail {

std::shared_ptr<EnvCore> CoreOf(lua_State* L) { return EnvCore::From(L)->shared_from_this(); }

engine::DelegateKey LuaFunctionKey(lua_State* L, int index) {
    // The address does not keep the function alive, so the key identifies it only while something
    // else refers to it.
    return {EnvCore::From(L), reinterpret_cast<std::uintptr_t>(lua_topointer(L, index)), kLuaFunctionTag};
}

TypeInfo* BeginType(lua_State* L, std::string_view fullName, TypeKind kind, std::type_index type, int slot) {
    EnvCore* core = EnvCore::From(L);
    bool created = false;
    TypeInfo* info = core->types.Add(fullName, kind, type, slot, created);
    // A repeated call for a known type returns its record and leaves its tables as they are.
    if (!created) return info;
    StackGuard guard(L);
    const char* name = info->name.c_str();
    if (kind != TypeKind::Enum) {
        lua_newtable(L);  // metatable of the boxes
        int meta = lua_gettop(L);
        lua_pushlightuserdata(L, info);
        // This mark is what ToBox looks for, so a userdata without it is not taken for a box.
        lua_rawsetp(L, meta, &kTypeKey);
        lua_pushcfunction(L, BoxGc);
        lua_setfield(L, meta, "__gc");
        lua_pushstring(L, name);
        lua_setfield(L, meta, "__name");
        lua_pushstring(L, name);
        lua_setfield(L, meta, "__metatable");  // scripts cannot reach or change it
        lua_pushlightuserdata(L, info);
        SetClosureField(L, meta, "__tostring", BoxToString, 1);
        lua_newtable(L);  // instance members
        int members = lua_gettop(L);
        // While a type has no properties, __index is the plain member table and Lua resolves
        // methods without calling C; UseIndexFunction changes that later.
        lua_pushvalue(L, members);
        lua_setfield(L, meta, "__index");
        lua_pushvalue(L, members);
        lua_pushlightuserdata(L, info);
        SetClosureField(L, meta, "__newindex", InstanceNewIndex, 2);
        // luaL_ref pops the top value, so the references are taken in reverse order of creation:
        // members, then metatable.
        info->instanceMembers = luaL_ref(L, LUA_REGISTRYINDEX);
        info->metatable = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_newtable(L);  // static members
    int statics = lua_gettop(L);
    PushPathTable(L, fullName);
    // An enum gets a plain class table, with no constructor call and no property lookup.
    if (kind != TypeKind::Enum) {
        lua_newtable(L);
        int classMeta = lua_gettop(L);
        // Static lookups go through MemberIndex from the start, so a static property added later
        // needs no switch.
        lua_pushvalue(L, statics);
        SetClosureField(L, classMeta, "__index", MemberIndex, 1);
        lua_pushvalue(L, statics);
        lua_pushlightuserdata(L, info);
        SetClosureField(L, classMeta, "__newindex", StaticNewIndex, 2);
        lua_pushlightuserdata(L, info);
        SetClosureField(L, classMeta, "__call", CallNew, 1);
        lua_pushstring(L, name);
        lua_setfield(L, classMeta, "__name");
        lua_setmetatable(L, -2);
    }
    info->classTable = luaL_ref(L, LUA_REGISTRYINDEX);
    info->staticMembers = luaL_ref(L, LUA_REGISTRYINDEX);
    return info;
}

void AddFunction(lua_State* L, TypeInfo* type, Where where, const std::string& name, FunctionEntry* entry) {
    StackGuard guard(L);
    static const char* const kPrefix[] = {"s:", "i:", "m:"};
    // The prefix keeps a static and an instance function of one name apart: "s:Find" and "i:Find"
    // never become overloads of each other.
    std::string key = kPrefix[static_cast<int>(where)] + name;
    auto it = type->functions.find(key);
    FunctionEntry* published = entry;
    if (it == type->functions.end()) {
        type->functions.emplace(key, entry);
    } else {
        auto* set = dynamic_cast<OverloadSet*>(it->second);
        // The second function of a name moves the first into a new set, which takes its place in
        // the map; a third simply joins that set.
        if (!set) {
            set = type->Own(std::make_unique<OverloadSet>());
            set->name = entry->name;
            set->kind = entry->kind;
            Prepare(set);
            set->candidates.push_back(it->second);
            it->second = set;
        }
        set->candidates.push_back(entry);
        published = set;
    }
    lua_pushlightuserdata(L, published);
    // Publishing again overwrites the field, so the name leads to the set once there is more than
    // one candidate.
    lua_pushcclosure(L, published->thunk, 1);
    switch (where) {
        case Where::Static:
            // A static function goes into two tables: the class table, where Lua finds it without
            // __index, and the static members, through which derived classes inherit it.
            lua_rawgeti(L, LUA_REGISTRYINDEX, type->classTable);
            lua_pushvalue(L, -2);
            lua_setfield(L, -2, name.c_str());
            lua_pop(L, 1);
            lua_rawgeti(L, LUA_REGISTRYINDEX, type->staticMembers);
            break;
        case Where::Instance:
            lua_rawgeti(L, LUA_REGISTRYINDEX, type->instanceMembers);
            break;
        case Where::Meta:
            lua_rawgeti(L, LUA_REGISTRYINDEX, type->metatable);
            break;
    }
    lua_insert(L, -2);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
}

void AddProperty(lua_State* L, TypeInfo* type, Where where, const std::string& name, PropertyEntry* entry) {
    StackGuard guard(L);
    // The switch is needed because a plain __index table would hand the script the light userdata
    // instead of running the getter.
    if (where == Where::Instance) UseIndexFunction(L, type);
    // A static property stays out of the class table: a key present there would be read and
    // written directly, past MemberIndex and StaticNewIndex.
    lua_rawgeti(L, LUA_REGISTRYINDEX, where == Where::Static ? type->staticMembers : type->instanceMembers);
    lua_pushlightuserdata(L, entry);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
}

void AddConstant(lua_State* L, TypeInfo* type, const std::string& name) {
    // The constant's value is expected on top of the stack and is consumed, which the -1 stands
    // for.
    StackGuard guard(L, -1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, type->classTable);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name.c_str());
    lua_rawgeti(L, LUA_REGISTRYINDEX, type->staticMembers);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, name.c_str());
    // Removes the static members, the class table and the value.
    lua_pop(L, 3);
    AddMember(type, {name, MemberKind::Constant});
}

void AddMember(TypeInfo* type, MemberInfo member) {
    for (const MemberInfo& m : type->members) {
        if (m.name == member.name && m.kind == member.kind) return;  // another overload
    }
    type->members.push_back(std::move(member));
}

void LinkBase(lua_State* L, TypeInfo* type, const TypeInfo* base, void* (*up)(void*)) {
    if (type->kind != TypeKind::Class || base->kind != TypeKind::Class)
        throw std::logic_error("lua: only classes derive from classes");
    // One base is recorded at a time. If C was linked to A and now names B, which already derives
    // from A, B replaces A; if A comes after B, nothing changes.
    if (!type->bases.empty()) {
        const TypeInfo* current = type->bases.front().base;
        // Binders run in any order: one that knows only a farther base may come first, so a
        // nearer base replaces it and a farther one later leaves the nearer in place.
        if (current == base || current->IsA(base)) return;
        if (!base->IsA(current))
            throw std::logic_error("lua: " + type->name + " derives from " + current->name + ", not from " + base->name);
        auto& siblings = const_cast<TypeInfo*>(current)->derived;
        // The former base must forget the type, which it now reaches through the nearer one.
        std::erase(siblings, type);
        type->bases.clear();
    }
    if (base->IsA(type)) throw std::logic_error("lua: " + type->name + " cannot derive from itself");
    type->bases.push_back({base, up});
    const_cast<TypeInfo*>(base)->derived.push_back(type);
    StackGuard guard(L);
    // The base may have gained properties before this link, and they need MemberIndex in the
    // derived type as well.
    if (base->indexFunction) UseIndexFunction(L, type);
    const std::pair<int, int> chains[] = {{type->instanceMembers, base->instanceMembers},
                                          {type->staticMembers, base->staticMembers}};
    for (auto [own, inherited] : chains) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, own);
        // A new metatable is set at each link, so the chain to a replaced base disappears with the
        // old one.
        lua_createtable(L, 0, 1);
        lua_rawgeti(L, LUA_REGISTRYINDEX, inherited);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
    }
}

int PushEventProxy(lua_State* L, FunctionEntry* entry) { return PushProxy(L, entry, true); }
int PushStaticEventProxy(lua_State* L, FunctionEntry* entry) { return PushProxy(L, entry, false); }

const std::string& CheckMetamethodName(const std::string& name) {
    static const char* const kReserved[] = {"__index", "__newindex", "__gc", "__metatable", "__name", "__mode", "__close"};
    // Only the start of the name is tested, so "__add" passes and "add" throws.
    if (name.rfind("__", 0) != 0) throw std::logic_error("lua: '" + name + "' is not a metamethod");
    // These names carry the layer's own work, such as property access and the destruction of
    // holders, and a bound function under one of them would displace it.
    for (const char* reserved : kReserved) {
        if (name == reserved) throw std::logic_error("lua: '" + name + "' is managed by the binding layer");
    }
    return name;
}

}  // namespace detail

// Called once per Env: the shared metatable of event proxies.
int CreateEventProxyMeta(lua_State* L) {
    lua_newtable(L);
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, EventAdd);
    lua_setfield(L, -2, "Add");
    lua_pushcfunction(L, EventRemove);
    lua_setfield(L, -2, "Remove");
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, EventToString);
    lua_setfield(L, -2, "__tostring");
    // With this field set, getmetatable gives scripts the text "event", and setmetatable refuses
    // to change the proxy.
    lua_pushliteral(L, "event");
    lua_setfield(L, -2, "__metatable");
    // PushProxy and ToProxy fetch the metatable through the reference in EnvCore, so it has to be
    // stored there before the first event is used.
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace engine::lua
