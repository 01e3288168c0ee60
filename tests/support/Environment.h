#ifndef VELMORA_TESTS_SUPPORT_ENVIRONMENT_H
#define VELMORA_TESTS_SUPPORT_ENVIRONMENT_H

// Environment variables set or removed for a scope (SDL reads its drivers
// from them when a subsystem starts): each variable's value, or its absence,
// as the guard first found it comes back when the guard goes.
//
//   EnvironmentGuard env;
//   env.set("SDL_AUDIODRIVER", "disk");

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace velmora
{
namespace testing
{

class EnvironmentGuard
{
public:
    EnvironmentGuard() = default;
    ~EnvironmentGuard()
    {
        for (auto it = Saved.rbegin(); it != Saved.rend(); ++it)
        {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    void set(const std::string& name, const std::string& value)
    {
        remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name)
    {
        remember(name);
        unsetenv(name.c_str());
    }

private:
    struct Entry
    {
        std::string name;
        bool had;
        std::string value;
    };

    void remember(const std::string& name)
    {
        for (const Entry& e : Saved)
            if (e.name == name)
                return;
        const char* old = std::getenv(name.c_str());
        Saved.push_back({name, old != nullptr, old ? old : ""});
    }

    std::vector<Entry> Saved;
};

} // namespace testing
} // namespace velmora

#endif
