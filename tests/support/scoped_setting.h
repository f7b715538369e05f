// Sets an environment variable for a scope, then puts back what was there.
#pragma once

#include <cstdlib>
#include <string>

class ScopedSetting {
public:
    // A null value removes the variable for the scope.
    ScopedSetting(const char* name, const char* value) : name_(name)
    {
        if (const char* before = std::getenv(name)) before_ = before, hadValue_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedSetting()
    {
        if (hadValue_)
            setenv(name_.c_str(), before_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string name_;
    std::string before_;
    bool hadValue_ = false;
};
