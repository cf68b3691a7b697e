#pragma once
#include <atomic>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace sparvel {

// An optional, immutable text whose copies share one allocation. Many
// candidates carry the same cache folder or group key; each holding its own
// copy cost a heap string per file. Reads like std::optional<std::string>;
// assigning a new value replaces the shared text, never changes it. One
// pointer wide: the count of its holders lives with the text.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::nullopt_t) {}
    SharedText(std::string text) : text_(new Shared{std::move(text)}) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}
    SharedText(std::optional<std::string> text) {
        if (text) text_ = new Shared{std::move(*text)};
    }
    SharedText(const SharedText& other) noexcept : text_(other.text_) {
        if (text_) text_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText(SharedText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    SharedText& operator=(SharedText other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~SharedText() { release(); }

    bool has_value() const { return text_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const std::string& operator*() const { return text_->text; }
    const std::string* operator->() const { return &text_->text; }
    const std::string& value() const {
        if (!text_) throw std::bad_optional_access();
        return text_->text;
    }
    std::string value_or(std::string fallback) const { return text_ ? text_->text : std::move(fallback); }
    void reset() {
        release();
        text_ = nullptr;
    }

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
    struct Shared {
        const std::string text;
        std::atomic<size_t> holders{1};
    };

    void release() {
        if (text_ && text_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete text_;
    }

    Shared* text_ = nullptr;
};

}  // namespace sparvel
