#pragma once
// The cache of Lua class tables by script path: the module is required once and its hooks
// are read once. Cleared when the Lua host goes away.
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/lua/Table.h"

namespace CV::Lua {

using LuaTable = engine::lua::Table;

class LuaBindingPool {
public:
    class IndexedTableData {
    public:
        explicit IndexedTableData(LuaTable table);
        ~IndexedTableData() { Dispose(); }
        IndexedTableData(const IndexedTableData&) = delete;
        IndexedTableData& operator=(const IndexedTableData&) = delete;

        const LuaTable& table() const { return m_Table; }
        operator const LuaTable&() const { return m_Table; }

        engine::lua::Function<void(const LuaTable&)> OnCtor;
        engine::lua::Function<void(const LuaTable&)> OnInit;
        engine::lua::Function<void(const LuaTable&, bool)> OnActiveChanged;
        engine::lua::Function<void(const LuaTable&)> OnDestroy;

        // The class table's function of that name as T, cached by name: a name first asked
        // for as another type gives null. Null when there is no such function.
        template <typename T>
        const T* GetDelegate(const std::string& name);

        void Dispose();

    private:
        struct Cached {
            std::type_index type;
            std::shared_ptr<void> function;
        };
        LuaTable m_Table;
        std::unique_ptr<std::map<std::string, Cached, std::less<>>> m_DynamicDelegates;
    };

    // The entry of a script path; requires the module the first time. Throws when the
    // module fails or does not return a table (nothing is cached then).
    static IndexedTableData& LoadIndexedTable(const std::string& path);
    template <typename T>
    static const T* TryGetDelegate(const std::string& path, const std::string& name) {
        return LoadIndexedTable(path).GetDelegate<T>(name);
    }
    static void Clear();
    static std::size_t Count() { return s_IndexedTablePool.size(); }

private:
    static inline std::map<std::string, std::unique_ptr<IndexedTableData>, std::less<>> s_IndexedTablePool;
};

template <typename T>
const T* LuaBindingPool::IndexedTableData::GetDelegate(const std::string& name) {
    if (!m_DynamicDelegates) m_DynamicDelegates = std::make_unique<std::map<std::string, Cached, std::less<>>>();
    if (auto it = m_DynamicDelegates->find(name); it != m_DynamicDelegates->end())
        return it->second.type == std::type_index(typeid(T)) ? static_cast<const T*>(it->second.function.get()) : nullptr;
    if (!m_Table) return nullptr;
    engine::lua::Ref value = m_Table.Get<engine::lua::Ref>(name);
    if (value.Type() != LUA_TFUNCTION) return nullptr;
    auto function = std::make_shared<T>(std::move(value));
    const T* result = function.get();
    m_DynamicDelegates->emplace(name, Cached{std::type_index(typeid(T)), std::move(function)});
    return result;
}

}  // namespace CV::Lua
