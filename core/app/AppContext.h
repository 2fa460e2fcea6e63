#pragma once

#include <QObject>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Holds the process's shared objects (the providers): each is created on
// first use with get<T>() and kept until the context ends. A type T is
// constructed as T(AppContext&) when it has such a constructor, else T().
// Objects are destroyed in the reverse order of their creation.
class AppContext {
public:
    AppContext() = default;
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    // The context of the running program; tests make their own and install it.
    static AppContext &instance();
    static void setInstance(AppContext *context);

    template<typename T>
    T &get()
    {
        const std::type_index key(typeid(T));
        if (auto it = m_objects.find(key); it != m_objects.end())
            return *static_cast<T *>(it->second.get());
        T *object;
        if constexpr (std::is_constructible_v<T, AppContext &>)
            object = new T(*this);
        else
            object = new T();
        m_objects.emplace(key, Holder(object, [](void *p) { delete static_cast<T *>(p); }));
        m_order.push_back(key);
        return *object;
    }

    // Destroys every object, in the reverse order of creation.
    void clear();

    template<typename T>
    bool has() const
    {
        return m_objects.count(std::type_index(typeid(T))) > 0;
    }

private:
    using Holder = std::unique_ptr<void, void (*)(void *)>;
    std::unordered_map<std::type_index, Holder> m_objects;
    std::vector<std::type_index> m_order;
};
