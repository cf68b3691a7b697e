#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace sparvel {

// An optional, immutable text whose copies share one allocation. Many
// candidates carry the same cache folder or group key; each holding its own
// copy cost a heap string per file. Reads like std::optional<std::string>;
// assigning a new value replaces the shared text, never changes it.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::nullopt_t) {}
    SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}
    SharedText(std::optional<std::string> text) {
        if (text) text_ = std::make_shared<const std::string>(std::move(*text));
    }

    bool has_value() const { return text_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const std::string& operator*() const { return *text_; }
    const std::string* operator->() const { return text_.get(); }
    const std::string& value() const {
        if (!text_) throw std::bad_optional_access();
        return *text_;
    }
    std::string value_or(std::string fallback) const { return text_ ? *text_ : std::move(fallback); }
    void reset() { text_.reset(); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        if (!a || !b) return !a && !b;
        return a.text_ == b.text_ || *a == *b;
    }
    friend bool operator==(const SharedText& a, std::nullopt_t) { return !a; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a && *a == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a && *a == b; }
    friend bool operator==(const SharedText& a, const std::optional<std::string>& b) {
        return b ? a == *b : !a;
    }

private:
    std::shared_ptr<const std::string> text_;
};

}  // namespace sparvel
