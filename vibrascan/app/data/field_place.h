#pragma once
// Where a field of a file came from, as a message names it: a fixed text, or a
// callable that builds the text only when the field is refused. A reader that
// names every field of a large file would otherwise spend most of its time
// formatting places that no message shows.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace vibrascan {

class FieldPlace {
public:
    FieldPlace(std::string_view text) : text_(text) {}
    FieldPlace(const std::string& text) : text_(text) {}
    FieldPlace(const char* text) : text_(text) {}
    // `describe` must outlive the place (a callable passed to the call that
    // takes the place does).
    template <typename Describe>
        requires std::is_invocable_r_v<std::string, const Describe&>
    FieldPlace(const Describe& describe)
        : describe_(&describe),
          call_([](const void* d) { return std::string((*static_cast<const Describe*>(d))()); })
    {
    }

    std::string text() const { return call_ ? call_(describe_) : std::string(text_); }

private:
    std::string_view text_;
    const void* describe_ = nullptr;
    std::string (*call_)(const void*) = nullptr;
};

}  // namespace vibrascan
