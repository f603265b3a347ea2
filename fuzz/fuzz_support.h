#pragma once
// What every reader fuzz target shares: the input as a file in a folder of its
// own, and the state a reader owns as bytes, so that a failed read can be shown
// to have left the model as it was.

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <libalglib/ap.h>

namespace fuzz {

// The fuzz input as a file named `name` in a temporary folder of this process,
// which nothing else writes to.
class InputFile {
public:
    InputFile(const std::uint8_t* data, std::size_t size, std::string_view name = "input.dat");
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& folder() const;

private:
    std::filesystem::path path_;
};

// An input whose INCLUDE could name a file outside the input's folder (any
// file of the machine, or a device that never ends): one that holds the word
// INCLUDE, in any case, and a path separator. A target whose reader follows
// INCLUDE passes it over.
inline bool mayIncludeFromElsewhere(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.find_first_of("/\\") == std::string::npos)
        return false;
    for (char& c : bytes)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return bytes.find("INCLUDE") != std::string::npos;
}

// The bytes of a state, compared before and after a read. Floating-point values
// compare bit for bit, so a NaN stays equal to itself. Targets add operator<<
// for the records that hold lists or texts.
class StateBytes {
public:
    void raw(const void* data, std::size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    bool operator==(const StateBytes&) const = default;

private:
    std::string bytes_;
};

template <class T>
    requires std::is_trivially_copyable_v<T>
StateBytes& operator<<(StateBytes& out, const T& value)
{
    out.raw(&value, sizeof value);
    return out;
}

StateBytes& operator<<(StateBytes& out, const std::string& text);
StateBytes& operator<<(StateBytes& out, const alglib::real_2d_array& m);
StateBytes& operator<<(StateBytes& out, const alglib::complex_2d_array& m);
StateBytes& operator<<(StateBytes& out, const alglib::real_1d_array& v);

template <class T>
StateBytes& operator<<(StateBytes& out, const std::vector<T>& items)
{
    out << items.size();
    if constexpr (std::is_trivially_copyable_v<T>) {
        if (!items.empty())
            out.raw(items.data(), items.size() * sizeof(T));
    } else {
        for (const T& item : items)
            out << item;
    }
    return out;
}

template <class T, std::size_t N>
    requires(!std::is_trivially_copyable_v<T>)
StateBytes& operator<<(StateBytes& out, const std::array<T, N>& items)
{
    for (const T& item : items)
        out << item;
    return out;
}

// A failed read changed what it promises to leave alone: stops the fuzzer with
// the input that did it.
[[noreturn]] void brokenPromise(const char* reader);

inline void checkUnchanged(bool read, const StateBytes& before, const StateBytes& after, const char* reader)
{
    if (!read && !(before == after))
        brokenPromise(reader);
}

// Runs `read(model, path)` on the input with `model` a copy from `fresh()`, and
// stops the fuzzer when a failed read changed `state(model)`. Gives the model
// an accepted read left, for the target's own checks.
template <class Fresh, class State, class Read>
auto fuzzModelReader(const std::uint8_t* data, std::size_t size, const char* reader, Fresh fresh, State state,
                     Read read) -> std::optional<decltype(fresh())>
{
    const InputFile input(data, size);
    auto model = fresh();
    const StateBytes before = state(model);
    const bool done = read(model, input.path());
    checkUnchanged(done, before, state(model), reader);
    if (!done)
        return std::nullopt;
    return model;
}

}  // namespace fuzz
