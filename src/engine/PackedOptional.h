#pragma once
#include <cstring>
#include <optional>
#include <type_traits>

namespace sparvel {

// An optional number in as few bytes as it takes (the value's bytes and one
// flag, no padding), for values a scan keeps in every one of hundreds of
// thousands of candidates. Reads like std::optional, gives its value by
// value, and converts to std::optional wherever one is expected.
template <typename Number>
class PackedOptional {
    static_assert(std::is_arithmetic_v<Number>);

public:
    PackedOptional() = default;
    PackedOptional(std::nullopt_t) {}
    PackedOptional(Number value) { set(value); }
    PackedOptional(const std::optional<Number>& value) {
        if (value) set(*value);
    }

    bool has_value() const { return present_; }
    explicit operator bool() const { return present_; }
    Number operator*() const {
        Number value;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }
    Number value() const { return std::optional<Number>(*this).value(); }
    Number value_or(Number fallback) const { return present_ ? **this : fallback; }
    void reset() { present_ = false; }
    operator std::optional<Number>() const { return present_ ? std::optional<Number>(**this) : std::nullopt; }

    friend bool operator==(const PackedOptional& a, const PackedOptional& b) {
        return std::optional<Number>(a) == std::optional<Number>(b);
    }
    friend bool operator==(const PackedOptional& a, std::nullopt_t) { return !a.present_; }
    friend bool operator==(const PackedOptional& a, Number b) { return a.present_ && *a == b; }

private:
    void set(Number value) {
        std::memcpy(bytes_, &value, sizeof value);
        present_ = true;
    }

    unsigned char bytes_[sizeof(Number)] = {};
    bool present_ = false;
};

}  // namespace sparvel
