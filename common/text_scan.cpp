#include "common/text_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/text_lines.h"

namespace common {

namespace {

// Bytes below 0x20 but for tab, LF, VT, FF and CR, and DEL; NUL too where
// it is no character.
constexpr std::array<bool, 256> controlBytes(NulBytes nul)
{
    std::array<bool, 256> control{};
    for (int c = 0; c < 0x20; ++c)
        control[std::size_t(c)] = c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r';
    control[0] = nul == NulBytes::NotText;
    control[0x7f] = true;
    return control;
}

// The control bytes, and those from 0x80 on where `beyondAscii`.
constexpr std::array<bool, 256> soughtBytes(NulBytes nul, bool beyondAscii)
{
    std::array<bool, 256> sought = controlBytes(nul);
    for (std::size_t c = 0x80; c < sought.size(); ++c)
        sought[c] = beyondAscii;
    return sought;
}

// Whether any of the 64 bytes from `block` is sought, the first control byte
// below tab being `lowest`: sixteen bytes at a time.
template <unsigned char lowest, bool beyondAscii>
bool blockHoldsSought(const unsigned char* block)
{
    using Bytes = unsigned char __attribute__((vector_size(16)));
    Bytes found{};
    for (int i = 0; i < 64; i += 16) {
        Bytes c;
        std::memcpy(&c, block + i, sizeof c);
        const Bytes belowTab = static_cast<Bytes>(c - lowest) < static_cast<unsigned char>('\t' - lowest);
        const Bytes belowBlank = static_cast<Bytes>(c - static_cast<unsigned char>('\r' + 1))
                                 < static_cast<unsigned char>(0x20 - '\r' - 1);
        // DEL, and where sought every byte above it.
        const Bytes fromDelete = beyondAscii ? static_cast<Bytes>(c >= static_cast<unsigned char>(0x7f))
                                             : static_cast<Bytes>(c == static_cast<unsigned char>(0x7f));
        found |= belowTab | belowBlank | fromDelete;
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The offset of the first sought byte of `text`, or its size.
template <NulBytes nul, bool beyondAscii>
std::size_t firstSoughtAt(std::string_view text)
{
    static constexpr std::array<bool, 256> isSought = soughtBytes(nul, beyondAscii);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at + 64 <= text.size() &&
           !blockHoldsSought<nul == NulBytes::Characters ? 1 : 0, beyondAscii>(bytes + at))
        at += 64;
    for (; at < text.size() && !isSought[bytes[at]]; ++at) {
    }
    return at;
}

// The scan of one slice: the search stops at the first byte beyond ASCII
// only to go on for control bytes alone.
template <NulBytes nul>
TextScan scanSlice(std::string_view text)
{
    const std::size_t at = firstSoughtAt<nul, true>(text);
    if (at == text.size() || static_cast<unsigned char>(text[at]) < 0x80)
        return {at, text.size()};
    return {at + 1 + firstSoughtAt<nul, false>(text.substr(at + 1)), at};
}

// The same for a text of many megabytes in slices on all threads: an ASCII
// matrix file of half a gigabyte, whose records are parsed on all threads,
// spent a tenth of its read in the search on one. A slice's first byte
// beyond ASCII stands after a control byte of an earlier slice only where
// that control byte refuses the text anyway.
template <TextScan (*scan)(std::string_view)>
TextScan scanInSlices(std::string_view text)
{
    constexpr std::size_t sliceBytes = std::size_t{4} << 20;
    if (text.size() < 2 * sliceBytes)
        return scan(text);
    const auto slices = static_cast<long long>((text.size() + sliceBytes - 1) / sliceBytes);
    std::size_t control = text.size(), beyondAscii = text.size();
#pragma omp parallel for schedule(dynamic, 1) reduction(min : control, beyondAscii)
    for (long long slice = 0; slice < slices; ++slice) {
        const std::size_t from = static_cast<std::size_t>(slice) * sliceBytes;
        const std::string_view part = text.substr(from, sliceBytes);
        const TextScan found = scan(part);
        if (found.control != part.size())
            control = std::min(control, from + found.control);
        if (found.beyondAscii != part.size())
            beyondAscii = std::min(beyondAscii, from + found.beyondAscii);
    }
    return {control, beyondAscii};
}

template <NulBytes nul>
TextScan controlsOnly(std::string_view text)
{
    return {firstSoughtAt<nul, false>(text), text.size()};
}

}  // namespace

std::optional<ControlByte> firstControlByte(std::string_view text, NulBytes nul)
{
    const std::size_t at = firstControlOffset(text, nul);
    if (at == text.size())
        return std::nullopt;
    return controlByteAt(text, at);
}

std::size_t firstControlOffset(std::string_view text, NulBytes nul)
{
    return (nul == NulBytes::Characters ? scanInSlices<controlsOnly<NulBytes::Characters>>(text)
                                        : scanInSlices<controlsOnly<NulBytes::NotText>>(text))
        .control;
}

ControlByte controlByteAt(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    LineCursor cursor(text);
    std::string_view skipped;
    while (cursor.next(skipped) && cursor.position() <= text.data() + offset)
        ++line;
    return ControlByte{line, static_cast<unsigned char>(text[offset])};
}

TextScan scanText(std::string_view text, NulBytes nul)
{
    return nul == NulBytes::Characters ? scanInSlices<scanSlice<NulBytes::Characters>>(text)
                                       : scanInSlices<scanSlice<NulBytes::NotText>>(text);
}

}  // namespace common
