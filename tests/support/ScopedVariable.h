#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace sparvel::testing {

// Sets an environment variable for the object's lifetime (no value unsets it),
// then puts back the value it had, or unsets it again when it had none.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        set(value);
    }
    // A null `value` unsets the variable.
    ScopedVariable(std::string name, const char* value)
        : ScopedVariable(std::move(name), value ? std::optional<std::string>(value) : std::nullopt) {}
    ~ScopedVariable() { set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const std::optional<std::string>& value) const {
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace sparvel::testing
